// The player objects of a game and the players of the game set-up with
// their start tile, sovereign, opening resources and a minor faction's city.
#include "game/World/World.h"

#include "platform/os/CrtRandom.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/TimeBlock.h"
#include "game/AI/AIChampNPC.h"
#include "game/AI/AIDifficultyLevel.h"
#include "game/AI/AICreature.h"
#include "game/AI/AIMinor.h"
#include "game/AI/AIOpponent.h"
#include "game/City/City.h"
#include "game/Defs/Faction.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Map/MapData.h"
#include "game/Map/MapSettings.h"
#include "game/Map/MapTileInfo.h"
#include "game/multiplayer/MultiplayerClient.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/Unit.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Player/ResourceQuantity.h"
#include "game/Shell/ComputerSovereignType.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/IGameContext.h"

#include <strings.h>

#include <new>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The difficulty index when the map settings give none.
constexpr int32_t DEFAULT_DIFFICULTY_INDEX = 3;
// How far from its start, in tiles, a minor faction looks for the tile of
// its city: near enough that the city still stands where the map put the
// faction.
constexpr int32_t MINOR_FACTION_FOUNDING_RADIUS = 5;

// Maps the controller kind to the class that plays it. Kinds without a case of their own become
// computer opponents. The object belongs to the caller until AddPlayer takes it, and it is null
// when memory runs out.
CPlayer* AllocatePlayerOfKind(int32_t kind)
{
    switch (kind) {
    case CPlayer::CONTROLLER_HUMAN:
        return new (std::nothrow) CPlayer();
    case CPlayer::CONTROLLER_WILD_CREATURES:
    case CPlayer::CONTROLLER_WILDLANDS:
        return new (std::nothrow) CAICreature();
    case CPlayer::CONTROLLER_CHAMP_NPC:
        return new (std::nothrow) CAIChampNPC();
    case CPlayer::CONTROLLER_MINOR_FACTION:
        return new (std::nothrow) CAIMinor();
    default:
        return new (std::nothrow) CAIOpponent();
    }
}

// The first sovereign type of the registry: the sovereign of a faction
// whose own cannot be found.
CUnitType* FindFallbackSovereignType()
{
    const int32_t count = GetUnitTypeCount();
    for (int32_t i = 0; i < count; ++i) {
        CUnitType* type = GetUnitTypeByIndex(i);
        if (type == nullptr) {
            continue;
        }
        // The matching type is returned with its reference, for the caller to release; the types
        // passed over are released as the loop goes on.
        if (type->IsSovereign() != 0) {
            return type;
        }
        type->Release();
    }
    return nullptr;
}

// Compares without regard to case, as the attribute names of the modifiers are compared too.
bool IsNameListed(const std::vector<std::string>& names, const std::string& name)
{
    for (const std::string& listed : names) {
        if (strcasecmp(listed.c_str(), name.c_str()) == 0) {
            return true;
        }
    }
    return false;
}

// The map settings' minor-factions switch (0 by default).
int32_t AreMinorFactionsEnabled(const CMapSettings* settings)
{
    return settings != nullptr ? settings->GetMinorFactions() : 0;
}

// The sovereign's game modifiers (its unit type's and its own) that ask
// for resources near the start: "StartPositionHasResource" (the resource in
// StrVal, the count in Value) and "StartPositionLacksResource".
void CollectStartPositionResources(CWorldUnit* sovereign, std::vector<std::pair<std::string, int32_t>>& has,
                                   std::vector<std::string>& lacks)
{
    const CUnit* unit = dynamic_cast<const CUnit*>(sovereign);
    if (unit == nullptr) {
        return;
    }
    // The pointers are borrowed from the unit and its type, so the list is good only while the
    // sovereign is held. The type's modifiers come first, then the unit's own, and a resource
    // named in both is collected twice.
    std::vector<const COrvaneGameModifier*> modifiers;
    if (const CUnitType* type = unit->GetUnitType()) {
        modifiers.insert(modifiers.end(), type->GetModifiers().begin(), type->GetModifiers().end());
    }
    modifiers.insert(modifiers.end(), unit->GetGameModifiers().begin(), unit->GetGameModifiers().end());
    for (const COrvaneGameModifier* modifier : modifiers) {
        if (modifier == nullptr || modifier->StrVal.empty()) {
            continue;
        }
        if (strcasecmp(modifier->Attribute.c_str(), "StartPositionHasResource") == 0) {
            const float count = modifier->Value;
            // The fraction is cut off, so 2.7 gives 2. Values of 0 or less, of 1000 or more, and
            // NaN give 0, which keeps the conversion to an integer within range.
            has.emplace_back(modifier->StrVal, count > 0.0f && count < 1000.0f ? int32_t(count) : 0);
        } else if (strcasecmp(modifier->Attribute.c_str(), "StartPositionLacksResource") == 0) {
            lacks.push_back(modifier->StrVal);
        }
    }
}

bool IsOnMap(const CMapData* map, int32_t x, int32_t y)
{
    // The signs are tested before the casts, since a coordinate of -1 would turn into a huge
    // unsigned number.
    return map != nullptr && x >= 0 && y >= 0 && map->IsValidTile(uint32_t(x), uint32_t(y)) != 0;
}
} // namespace

// Builds the player with its faction and, for a computer player, its difficulty, then enters it in
// the world's list. The pointer returned is the world's own player, not an extra reference. Null
// means that no slot, memory or faction was to be had, or that AddPlayer refused it.
CPlayer* CWorld::CreatePlayerObject(const char* factionName, int32_t kind, const char* difficultyName,
                                    int32_t factionSetUp)
{
    if (PlayerCount < 0 || PlayerCount >= int32_t(Players.size())) {
        if (IsGameRunning == 0) {
            return nullptr;
        }
        // A running game may add a player past the slots it started with,
        // but never past MAX_PLAYERS: the per-player tables are that size.
        if (PlayerCount < 0 || PlayerCount >= MAX_PLAYERS) {
            EchoDebugMessage("ERROR: CWorld::CreatePlayerObject: all %d player slots are taken, %s not created",
                             MAX_PLAYERS, factionName != nullptr ? factionName : "");
            return nullptr;
        }
        // The list grows by just the one slot needed: with five slots and PlayerCount at 5 it
        // becomes six long, the new one null until AddPlayer runs.
        Players.resize(size_t(PlayerCount) + 1, nullptr);
    }
    CPlayer* player = AllocatePlayerOfKind(kind);
    if (player == nullptr) {
        EchoDebugMessage("CreatePlayer: out of memory allocating player");
        return nullptr;
    }
    CFactionConfig* definition = FindFactionByName(factionName);
    if (definition == nullptr) {
        // An unknown faction name does not stop the creation; the first faction of the list stands
        // in. Only when that is missing as well is the player deleted.
        definition = GetFactionByIndex(0, 0);
        if (definition == nullptr) {
            delete player;
            EchoDebugMessage("CreatePlayer: No valid faction config found to create player");
            return nullptr;
        }
        EchoDebugMessage("CreatePlayer: Saved faction couldn't be found, initializing using default faction");
    }
    CFaction* faction = CreateFactionFromConfig(definition);
    if (faction == nullptr) {
        delete player;
        definition->Release();
        EchoDebugMessage("CreatePlayer: out of memory allocating faction");
        return nullptr;
    }
    // The player is given the number of the next free slot before AddPlayer runs, so the set-up
    // calls that follow already find its index and controller kind in place.
    player->SetPlayerIndex(PlayerCount);
    player->SetControllerKind(kind);
    player->Initialize();
    player->SetFaction(faction, factionSetUp);
    // A human player is no CAISkeleton and gets no difficulty. For the computer kinds a name that
    // is not recognised falls back on the wild-creature difficulty of the map settings, or on
    // index 3 when there are no settings.
    if (CAISkeleton* computer = dynamic_cast<CAISkeleton*>(player)) {
        const char* difficulty = FindAIDifficultyInternalName(difficultyName);
        if (difficulty == nullptr) {
            const int32_t index =
                MapSettings != nullptr ? MapSettings->GetWildCreatureDifficulty() : DEFAULT_DIFFICULTY_INDEX;
            difficulty = GetAIDifficultyInternalNameByIndex(index);
        }
        if (difficulty != nullptr) {
            EchoDebugMessage("Player faction %s is set to difficulty %s", faction->GetDisplayName().c_str(),
                             difficulty);
            computer->SetDifficultyLevel(difficulty);
        }
    }
    // Read now because the faction is released on the next line, while the major-player count may
    // go up only after AddPlayer has succeeded.
    const bool majorFaction = faction->IsMajorFaction();
    faction->Release();
    definition->Release();
    const int32_t index = AddPlayer(player);
    if (index < 0) {
        return nullptr;   // AddPlayer logged and deleted it
    }
    if (majorFaction) {
        ++MajorPlayerCount;
    }
    // The world remembers one index for each of these two kinds, so a later player of the same
    // kind replaces the earlier one here.
    if (kind == CPlayer::CONTROLLER_WILD_CREATURES) {
        WildCreaturesPlayerIndex = index;
    } else if (kind == CPlayer::CONTROLLER_WILDLANDS) {
        WildlandsPlayerIndex = index;
    }
    // An online game's players take their colours and multiplayer records;
    // a game played alone keeps its own (the client exists in every run).
    if (GetGameContext().IsMultiplayer()) {
        if (CMultiplayerClient* client = GetMultiplayerClient()) {
            client->BindPlayer(player);
        }
    }
    return player;
}

// Makes the player object, then settles its start tile, sovereign, nearby resources or city, and
// opening stock, in that order, because the later steps use the tile and the sovereign. A start
// tile off the map drops the placed things but still yields a player; null comes back only when
// CreatePlayerObject fails.
CPlayer* CWorld::CreatePlayer(const char* factionName, const char* sovereignTypeName, uint8_t isLocal,
                              const std::vector<CResourceQuantity>* startingResources, int32_t kind,
                              const char* difficultyName, int32_t x, int32_t y)
{
    CTimeBlock timer("CWorld::CreatePlayer ");
    // Kept so that a failed creation can put the local player back.
    const int32_t previousLocalIndex = LocalPlayerIndex;
    if (isLocal != 0) {
        // PlayerCount is the index the new player is about to receive. It is set ahead so that the
        // local index is already right while CreatePlayerObject runs.
        LocalPlayerIndex = PlayerCount;
    }
    CPlayer* player = CreatePlayerObject(factionName, kind, difficultyName, 1);
    if (player == nullptr) {
        // The local index must not name a slot that stayed empty.
        LocalPlayerIndex = previousLocalIndex;
        return nullptr;
    }
    // In the editor the player stays a bare object: it gets no start tile, units or resources, and
    // SetCreated is not reached.
    if (GetGameContext().GetGameType() == IGameContext::GAME_EDITOR) {
        return player;
    }
    const int32_t index = player->GetPlayerIndex();
    // This reference is held to the end of the method, because the name pointers taken from the
    // faction below need it alive.
    CFactionConfig* faction = player->GetFactionConfig();
    const std::string displayName = faction != nullptr ? faction->GetDisplayName() : std::string();

    // One coordinate of -1 is enough to start the search. The place reserved for this player index
    // is tried first, then a random start location, and last a random one with the second flag
    // off.
    if (x == -1 || y == -1) {
        int32_t found = 0;
        if (MapData != nullptr) {
            found = MapData->TakeStartLocationOfPlayer(x, y, index, 1);
            if (found == 0) {
                found = MapData->TakeRandomStartLocation(x, y, 1, 1, 0);
            }
            if (found == 0) {
                found = MapData->TakeRandomStartLocation(x, y, 1, 0, 0);
            }
        }
        if (found == 0) {
            EchoDebugMessage("No valid starting point found for %s.", displayName.c_str());
        }
    }
    player->SetStartTile(x, y);
    // Nothing can stand off the map: a player without a start tile is made
    // without a sovereign, placed resources or a city.
    const bool onMap = IsOnMap(MapData, x, y);
    if (!onMap && faction != nullptr && (faction->IsMajorFaction() || faction->IsMinorFaction())) {
        EchoDebugMessage("WARNING: CWorld::CreatePlayer: start tile %d,%d of %s is off the map, nothing placed",
                         x, y, displayName.c_str());
    }

    CWorldUnit* sovereign = nullptr;
    if (onMap && faction != nullptr && (faction->IsMajorFaction() || faction->IsMinorFaction())) {
        // A sovereign named by the caller comes before the faction's own. The pointer may lead
        // into the faction's string, which the held reference keeps alive.
        const char* typeName =
            sovereignTypeName != nullptr ? sovereignTypeName : faction->GetSovereignUnitType().c_str();
        // A computer player given no sovereign never leads with the one the
        // local player picked.
        std::string computerType;
        if (sovereignTypeName == nullptr && isLocal == 0 && player->IsAI()) {
            // The string is declared outside this block because typeName points into it until the
            // type has been looked up.
            computerType = GetComputerPlayerSovereignType(*faction);
            typeName = computerType.c_str();
        }
        CUnitType* type = FindUnitTypeByName(typeName);
        if (type == nullptr) {
            // An unknown sovereign name still gives the player a leader, namely the first
            // sovereign type in the registry. Only a registry without one leaves the player with
            // no sovereign.
            type = FindFallbackSovereignType();
        }
        if (type == nullptr) {
            EchoDebugMessage("WARNING: Could not find sovereign unit for player: %s", displayName.c_str());
        } else {
            sovereign = CreateChampion(index, type->GetDisplayName().c_str(), x, y, 0, type, 1, NO_ID, -1, 0);
            type->Release();
            if (sovereign != nullptr) {
                player->SetSovereign(dynamic_cast<CUnit*>(sovereign));
            }
        }
    }

    if (onMap && faction != nullptr && faction->IsMajorFaction()) {
        EchoDebugMessage("Placing random resources near player at %d, %d...", x, y);
        if (sovereign != nullptr) {
            std::vector<std::pair<std::string, int32_t>> hasResources;
            std::vector<std::string> lacksResources;
            CollectStartPositionResources(sovereign, hasResources, lacksResources);
            for (const std::pair<std::string, int32_t>& resource : hasResources) {
                // A resource that the sovereign's modifiers ask for and also rule out is not
                // placed: the lacking list wins, even if the two spellings differ in case.
                if (!IsNameListed(lacksResources, resource.first)) {
                    // The modifier's count is the reach of the search around the start.
                    PlaceResourceNearTile(x, y, resource.first.c_str(), resource.second);
                }
            }
        }
    }
    // Released only now, because the modifiers were read from the unit above. It is null for a
    // player that has no sovereign.
    if (sovereign != nullptr) {
        sovereign->Release();
    }

    if (onMap && faction != nullptr && faction->IsMinorFaction()) {
        // A faction without a hub type of its own founds its city with an Outpost, and one without
        // city names passes an empty name on.
        const std::string hubType = faction->GetCapitalHubType().empty() ? "Outpost" : faction->GetCapitalHubType();
        const std::vector<std::string>& cityNames = faction->GetCityNames();
        const std::string cityName = cityNames.empty() ? std::string() : cityNames.front();
        int32_t foundX = -1;
        int32_t foundY = -1;
        CCity* city = nullptr;
        // The map pointer needs no test here, since onMap is true only when there is a map and the
        // tile is valid.
        CMapTileInfo* startTile = MapData->PeekTile(uint32_t(x), uint32_t(y));
        // A founding tile within five tiles of the start is preferred. Failing that, the city goes
        // on the start tile itself if its terrain category is 0; otherwise the faction is left
        // without a city and an error is logged.
        if (FindFoundingTileNear(*player, x, y, MINOR_FACTION_FOUNDING_RADIUS, foundX, foundY) != 0) {
            city = CreateCity(index, cityName.c_str(), NO_ID, foundX, foundY, hubType.c_str(), 0, 1, 1, NO_ID, 1, 0);
        } else if (startTile != nullptr && startTile->GetTerrainCategory() == 0) {
            city = CreateCity(index, cityName.c_str(), NO_ID, x, y, hubType.c_str(), 0, 1, 1, NO_ID, 1, 0);
        } else {
            EchoDebugMessage("ERROR (CWorld::CreatePlayer): Unable to find land tile near major race starting "
                             "location (x:%d,y:%d) to place their Capital City.",
                             x, y);
        }
        // The city was handed over with a reference that is not needed here.
        if (city != nullptr) {
            city->Release();
        }
    }

    if (isLocal != 0) {
        GetGamePresentation().CentreMainMapView(x, y);
    }
    if (startingResources != nullptr) {
        const CAISkeleton* computer = dynamic_cast<const CAISkeleton*>(player);
        // The difficulty stays null for a human player, whose resources are then credited
        // unscaled.
        const char* difficulty = computer != nullptr ? computer->GetDifficultyName() : nullptr;
        for (const CResourceQuantity& quantity : *startingResources) {
            float amount = quantity.GetAmount();
            if (difficulty != nullptr && strcasecmp(quantity.GetResourceName().c_str(), "Gold") == 0) {
                // Only Gold is scaled, and only for computer players: with a factor of 1.5, an
                // opening amount of 100 becomes 150. The cap is passed on unchanged.
                amount *= GetAIDifficultyStartingGoldFactor(difficulty);
            }
            player->AdjustResource(quantity.GetResourceName().c_str(), amount, quantity.IsCapped(), quantity.GetCap(),
                                   1);
        }
    }
    player->AdjustResource("AvailableSpecialists", 0.0f, 0, 0.0f, 1);
    player->RebuildUnitOrderLists();
    // Set once the units, city and resources are in place, so the flag marks a player whose set-up
    // ran to the end.
    player->SetCreated(1);
    if (faction != nullptr) {
        faction->Release();
    }
    return player;
}

// Adds the minor factions in one of two ways: those recorded with the map at their recorded tiles,
// or else a random choice whose number depends on the map's size. Campaign games, and settings
// with minor factions switched off, get none.
void CWorld::CreateMinorFactionPlayers(const std::vector<CResourceQuantity>* startingResources)
{
    if (GetGameContext().GetGameType() == IGameContext::GAME_CAMPAIGN) {
        return;
    }
    if (MapSettings == nullptr || AreMinorFactionsEnabled(MapSettings) == 0) {
        return;
    }
    // Records from the map replace the random choice completely, even if none of them can be used.
    // A record is skipped when its faction is unknown or not a minor one, and the number wanted by
    // map size does not limit them.
    if (!MapStartMinorFactions.empty()) {
        for (const std::pair<std::pair<int32_t, int32_t>, std::string>& record : MapStartMinorFactions) {
            CFactionConfig* faction = FindFactionByName(record.second.c_str());
            if (faction == nullptr) {
                continue;
            }
            if (faction->IsMinorFaction()) {
                CreatePlayer(record.second.c_str(), nullptr, 0, startingResources,
                             CPlayer::CONTROLLER_MINOR_FACTION, nullptr, record.first.first, record.first.second);
            }
            faction->Release();
        }
        return;
    }
    const COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    // One minor faction for every three sectors across, rounded down: 10 sectors give 3, while 2
    // give 0 and end the method.
    const int32_t wanted = mapper != nullptr ? mapper->GetSectorsAcross() / 3 : 0;
    if (wanted <= 0) {
        return;
    }
    // Each entry holds a reference that the last loop releases.
    std::vector<CFactionConfig*> factions;
    const int32_t count = GetMinorFactionCount();
    for (int32_t i = 0; i < count; ++i) {
        if (CFactionConfig* faction = GetMinorFactionByIndex(i)) {
            factions.push_back(faction);
        }
    }
    // A uniform shuffle (Fisher-Yates) on the game's random numbers.
    for (size_t i = factions.size(); i > 1; --i) {
        // The partner is drawn from positions 0 to i - 1, so an entry may stay where it is.
        // Drawing from the full list every time would make some orders likelier than others.
        const size_t j = size_t(platform::CrtRand()) % i;
        std::swap(factions[i - 1], factions[j]);
    }
    int32_t made = 0;
    for (CFactionConfig* faction : factions) {
        // A faction whose player could not be made does not count, so the next one in the shuffled
        // order gets its turn. Start tiles of -1 let CreatePlayer look for a place.
        if (made < wanted && CreatePlayer(faction->GetInternalName(), nullptr, 0, startingResources,
                                          CPlayer::CONTROLLER_MINOR_FACTION, nullptr, -1, -1) != nullptr) {
            ++made;
        }
        // The loop runs on after enough players have been made, because the factions not chosen
        // must be released too.
        faction->Release();
    }
}
