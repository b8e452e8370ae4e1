// The map-start lists: what a map, a stamp or the random placement named for
// the start of the game, turned into objects by the turn-zero set-up.
#include "game/World/World.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/City/CityResourceData.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/QuestLocationType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Map/SubTileData.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WildlandsInstance.h"
#include "game/Player/Player.h"
#include "game/Quests/QuestDefRegistry.h"
#include "game/Quests/QuestLocationChoice.h"
#include "game/World/IGameContext.h"
#include "game/World/ImprovementBuildInfo.h"

#include <cmath>

namespace
{
// True only for a multiplayer player who is not the host; in a single-player game it is false, so
// spawning goes ahead there.
bool IsMapStartClient()
{
    const IGameContext& context = GetGameContext();
    return context.IsMultiplayer() && !context.IsHost();
}

// A new city grows by the hub's "InitialPopulation", else by the game's
// "PlayerStartingPopulation" (truncated).
void GrowNewCity(CCity& city, const CImprovementType& hub)
{
    int32_t amount = hub.GetInitialPopulation();
    if (amount == 0) {
        const COrvaneDefs* defs = GetGlobalDefs();
        const float starting = defs != nullptr ? defs->PlayerStartingPopulation : 0.0f;
        // Converting a float that is infinite, NaN or too large for int32_t is undefined, so such
        // values count as 0. A value of 12.9 becomes 12, while 0.5 becomes 0 and leaves the city
        // as it was created.
        amount = std::isfinite(starting) && std::fabs(starting) < 1.0e6f ? int32_t(starting) : 0;
    }
    if (amount == 0) {
        return;
    }
    CityResourceData* population = city.FindResourceData("Population");
    if (population == nullptr) {
        // A missing entry is created at zero so that the adjustment below gives exactly the
        // amount; an existing one is increased from what it already holds.
        population = city.NewCityResourceData("Population", 0.0f);
    }
    if (population != nullptr) {
        population->AdjustStored(float(amount));
    }
}

// A character standing on a city of its owner is stationed there.
void StationInOwnCity(CWorld& world, CWorldUnit* character)
{
    CUnit* unit = dynamic_cast<CUnit*>(character);
    if (unit == nullptr) {
        return;
    }
    SmartPtr<CCity> city;
    // Attach takes over the reference returned by the lookup, so the smart pointer releases the
    // city on every way out.
    city.Attach(world.GetCityAtTile(unit->GetTileX(), unit->GetTileY()));
    if (city && city->GetOwnerPlayerId() == unit->GetOwner()) {
        unit->SetCity(city.Get());
    }
}
} // namespace

void CWorld::AddMapStartNPC(const SMapStartNPC& record)
{
    MapStartNPCs.push_back(record);
}

void CWorld::AddMapStartCreature(const SMapStartCreature& record)
{
    MapStartCreatures.push_back(record);
}

void CWorld::AddMapStartImprovement(const SMapStartImprovement& record)
{
    MapStartImprovements.push_back(record);
}

void CWorld::AddMapStartQuest(int32_t x, int32_t y, const char* questName)
{
    // A null name is stored as an empty string, because a std::string must not be built from a
    // null pointer.
    MapStartQuests.push_back({{x, y}, questName != nullptr ? questName : ""});
}

void CWorld::AddMapStartMinorFaction(int32_t x, int32_t y, const char* factionName)
{
    MapStartMinorFactions.push_back({{x, y}, factionName != nullptr ? factionName : ""});
}

void CWorld::PlaceMapStartObjects(bool initialQuestLocations)
{
    // The observer runs before the first list is consumed, so it still sees the start records this
    // call is about to place.
    if (TurnZeroObserver != nullptr) {
        TurnZeroObserver(*this);
    }
    // Improvements and cities come first because the NPC and creature steps station units in
    // cities, which must already exist on their tiles.
    PlaceMapStartImprovements();
    SpawnPendingNPCs();
    PlaceTurnZeroNPCCamps();
    PlaceMapStartQuests();
    SpawnMapStartCreatures();
    if (initialQuestLocations && SkipInitialQuestLocations == 0) {
        SpawnInitialQuestLocations();
    }
    PlaceStartingPointGoodieHuts(HUT_KIND_GOODIE_HUTS);
    PlaceStartingPointGoodieHuts(HUT_KIND_MONSTER_LAIRS);
}

// Each record takes one of two ways: with a city name it founds a city whose hub is the named
// type, without one it places a finished improvement. Records with an unknown type or no valid
// owner are skipped.
void CWorld::PlaceMapStartImprovements()
{
    unsigned long cities = 0;
    unsigned long improvements = 0;
    for (const SMapStartImprovement& record : MapStartImprovements) {
        int32_t owner = record.owner;
        if (GetWildlandsTileObject(record.x, record.y) != nullptr) {
            // A wildlands tile overrides the recorded owner. The player check comes afterwards so
            // that it tests the owner really used.
            owner = WildlandsPlayerIndex;
        }
        if (GetPlayer(owner) == nullptr) {
            continue;
        }
        SmartPtr<CImprovementType> type;
        type.Attach(FindImprovementTypeByName(record.typeName.c_str()));
        if (!type) {
            continue;
        }
        if (record.cityName.empty()) {
            if (record.footprintCount <= 0) {
                continue;
            }
            // A plain improvement is placed by its first footprint entry, not by the record's x
            // and y, hence the count check before reading it.
            const SMapStartFootprint& first = record.footprint[0];
            CImprovementBuildInfo request(owner, type.Get());
            request.SetTile(first.x, first.y, SubTileData(first.quarterMask), record.facing);
            request.Founding = 1;
            request.FlagWord = 1;
            request.CostsPaid = 1;
            request.ObjectID = NO_ID;
            CImprovement* made = CreateImprovement(&request);
            if (made != nullptr) {
                made->OnConstructionComplete(1, 0);
                // The owner's list is what the saved game writes: without it
                // a pre-placed improvement would vanish on the first save.
                if (CPlayer* player = GetPlayer(owner)) {
                    player->AddImprovement(made, 1);
                }
                // The reference from CreateImprovement is given up only after the last use of the
                // improvement.
                made->Release();
                ++improvements;
            }
            continue;
        }
        CCity* city = CreateCity(owner, record.cityName.c_str(), NO_ID, record.x, record.y, type->GetInternalName(),
                                 1, 1, 1, NO_ID, 1, 0);
        if (city != nullptr) {
            GrowNewCity(*city, *type);
            city->Release();
            ++cities;
        }
    }
    if (!MapStartImprovements.empty()) {
        DebugMessage("Placed %lu map-start cities and %lu improvements", cities, improvements);
    }
    // Emptying the list, skipped records included, keeps a second call from placing the same
    // things again.
    MapStartImprovements.clear();
}

void CWorld::SpawnMapStartNPCs()
{
    unsigned long made = 0;
    for (const SMapStartNPC& record : MapStartNPCs) {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(record.unitTypeName.c_str()));
        if (!type || type->IsNPCSpawned() != 0) {
            continue;
        }
        // The recorded owner counts if it names an existing player; otherwise the type's
        // allegiance picks one. A wildlands tile, checked next, overrides both.
        int32_t owner = record.owner != -1 && GetPlayerAtIndex(record.owner) != nullptr
                            ? record.owner
                            : FindChampNPCPlayer(type->GetAllegianceIndex());
        CWildlandsInstance* wildlands = GetWildlandsTileObject(record.x, record.y);
        if (wildlands != nullptr) {
            owner = WildlandsPlayerIndex;
        }
        CWorldUnit* character = CreateNPC(type->GetInternalName(), record.x, record.y, record.level,
                                          record.wanderRadius, owner, -1);
        if (character == nullptr) {
            continue;
        }
        if (wildlands != nullptr) {
            wildlands->AddObject(character);
        }
        StationInOwnCity(*this, character);
        // The creation reference is held until the wildlands and the city have been given the
        // character.
        character->Release();
        ++made;
    }
    if (!MapStartNPCs.empty()) {
        DebugMessage("Placed %lu map-start NPCs", made);
    }
    MapStartNPCs.clear();
}

void CWorld::SpawnPendingNPCs()
{
    // A client returns before touching either list, so its records and names stay unspawned.
    if (IsMapStartClient()) {
        return;
    }
    SpawnMapStartNPCs();
    // A name is erased only when its turn to spawn has come. Unknown types, types already spawned
    // and those rated above NPCSpawnRating stay in the list: with a limit of 2.5, a type rated 3
    // waits until a later call finds the limit at 3 or more.
    for (auto name = NPCNamesToSpawn.begin(); name != NPCNamesToSpawn.end();) {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(name->c_str()));
        if (!type || type->IsNPCSpawned() != 0 || float(type->GetSpawnRating()) > NPCSpawnRating) {
            ++name;
            continue;
        }
        CWorldUnit* character = CreateNPC(type->GetInternalName(), -1, -1, 1, -1,
                                          FindChampNPCPlayer(type->GetAllegianceIndex()), -1);
        if (character != nullptr) {
            StationInOwnCity(*this, character);
            character->Release();
        }
        // The name goes even if CreateNPC returned null, so a failed spawn is not tried again.
        // erase returns the next iterator, which is why the loop header has no increment.
        name = NPCNamesToSpawn.erase(name);
    }
}

void CWorld::PlaceMapStartQuests()
{
    // Networked games create no quest locations from the map and drop the records at once.
    if (GetGameContext().GetGameType() == IGameContext::GAME_NETWORKED) {
        MapStartQuests.clear();
        return;
    }
    for (const std::pair<std::pair<int32_t, int32_t>, std::string>& record : MapStartQuests) {
        if (!QuestDefExists(record.second)) {
            continue;
        }
        SmartPtr<CQuestLocationType> type;
        type.Attach(ChooseQuestLocationType(record.second.c_str()));
        if (!type) {
            continue;
        }
        // The location is made for the local player alone, under the quest name of the record.
        CreateQuestLocation(nullptr, record.first.first, record.first.second, type.Get(), {LocalPlayerIndex}, 9,
                            record.second.c_str(), nullptr);
    }
    MapStartQuests.clear();
}
