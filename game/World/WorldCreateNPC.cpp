// Non-player characters: a champion of a unit type with its party, placed on
// a given or a random empty tile for the champion-NPC player of its
// allegiance.
#include "game/World/World.h"

#include "platform/os/CrtRandom.h"

#include "engine/Core/DebugLog.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Map/MapData.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/World/IGameContext.h"

#include <string>
#include <utility>
#include <vector>

namespace
{
// A random number of 30 bits, for picks among more than 32768 choices.
uint32_t WideRandom()
{
    // The first draw fills bits 15 to 29 and the second bits 0 to 14, so draws of 1 and 5 give
    // 32768 + 5 = 32773.
    return (uint32_t(platform::CrtRand()) << 15) | uint32_t(platform::CrtRand());
}

// The faction of the player when it is a champion-NPC faction, with a
// reference; null otherwise.
CFactionConfig* GetChampNPCFaction(const CPlayer* player)
{
    if (player == nullptr) {
        return nullptr;
    }
    CDataDefObject* faction = player->GetFaction();
    CFactionConfig* config = dynamic_cast<CFactionConfig*>(faction);
    // On a match the reference taken by GetFaction passes to the caller, who must release it.
    // Otherwise it is released below, which also covers a faction that is not a CFactionConfig.
    if (config != nullptr && config->IsChampNPCFaction()) {
        return config;
    }
    if (faction != nullptr) {
        faction->Release();
    }
    return nullptr;
}

// The lowest-numbered player with a champion-NPC faction, whatever its allegiance, or -1.
// CreateNPC falls back on it when FindChampNPCPlayer finds no match.
int32_t FindFirstChampNPCPlayer(const CWorld& world)
{
    for (int32_t i = 0; i < world.GetNumPlayers(); ++i) {
        if (CFactionConfig* faction = GetChampNPCFaction(world.GetPlayer(i))) {
            faction->Release();
            return i;
        }
    }
    return -1;
}
} // namespace

// Walks the players in index order and returns the first champion-NPC player whose faction has
// this allegiance, so with two matches the lower index wins. Returns -1 when there is none.
int32_t CWorld::FindChampNPCPlayer(int32_t allegiance) const
{
    for (int32_t i = 0; i < GetNumPlayers(); ++i) {
        CFactionConfig* faction = GetChampNPCFaction(GetPlayer(i));
        if (faction == nullptr) {
            continue;
        }
        const bool matches = faction->GetAllegiance() == allegiance;
        faction->Release();
        if (matches) {
            return i;
        }
    }
    return -1;
}

CWorldUnit* CWorld::CreateNPC(const char* unitTypeName, int32_t x, int32_t y, int32_t level, int32_t roamRadius,
                              int32_t playerIndex, int32_t facing)
{
    const IGameContext& context = GetGameContext();
    // In a multiplayer game only the host goes on from here; the other machines get null before a
    // tile is drawn or a unit made.
    if (context.IsMultiplayer() && !context.IsHost()) {
        return nullptr;
    }
    CUnitType* type = FindUnitTypeByName(unitTypeName);
    if (type == nullptr) {
        EchoDebugMessage("WARNING: FindUnitTypeByName() failed for internal name: %s",
                         unitTypeName != nullptr ? unitTypeName : "");
        return nullptr;
    }
    // The tile is searched among all empty tiles at once, so a full map ends
    // the search instead of drawing tiles forever.
    if ((x == -1 || y == -1) && PickRandomEmptyTile(x, y) == 0) {
        EchoDebugMessage("ERROR: CWorld::CreateNPC: no empty tile for NPC %s", type->GetInternalName());
        type->Release();
        return nullptr;
    }
    // An owner index that was passed in is used as it is. Only -1 starts the search, first by the
    // type's allegiance and then for the first champion-NPC player.
    int32_t owner = playerIndex;
    if (owner == -1) {
        owner = FindChampNPCPlayer(type->GetAllegianceIndex());
        if (owner == -1) {
            owner = FindFirstChampNPCPlayer(*this);
            if (owner != -1) {
                EchoDebugMessage("WARNING: NPC %s has an invalid allegiance %s, they will spawn under the first "
                                 "valid NPC player created",
                                 type->GetInternalName(), type->GetAllegianceText().c_str());
            }
        }
        if (owner == -1) {
            EchoDebugMessage("ERROR: CWorld::CreateNPC: no champion NPC player to own NPC %s",
                             type->GetInternalName());
            type->Release();
            return nullptr;
        }
    }
    // The owner decides the class of the whole party: under a champion-NPC faction the units are
    // NPC champions, under another player, which an explicit index can name, they are plain
    // champions.
    CFactionConfig* ownerFaction = GetChampNPCFaction(GetPlayer(owner));
    const int32_t unitClass = ownerFaction != nullptr ? UNIT_CLASS_CODE_NPC_CHAMPION : UNIT_CLASS_CODE_CHAMPION;
    if (ownerFaction != nullptr) {
        ownerFaction->Release();
    }
    // Only a sovereign type gets its starting equipment here. The party members below pass 1 and
    // so skip theirs.
    const int32_t skipStartingEquipment = type->IsSovereign() == 0 ? 1 : 0;
    CWorldUnit* leader = CreateUnitByClass(unitClass, owner, type->GetDisplayName().c_str(), x, y, type,
                                           skipStartingEquipment, level, roamRadius, NO_ID, facing);
    // Only the party keeps the facing asked for; the leader faces freely.
    if (leader != nullptr && facing != -1) {
        leader->SetFacing(-1);
    }
    type->SetNPCSpawned(1);
    CUnit* leaderUnit = dynamic_cast<CUnit*>(leader);
    if (leader != nullptr) {
        for (const std::string& memberName : type->GetNPCPartyMembers()) {
            CUnitType* memberType = FindUnitTypeByName(memberName.c_str());
            if (memberType == nullptr) {
                continue;
            }
            // The name may point into the member type's own strings, so the type is released only
            // after the unit has been created from it.
            const std::string& displayName = memberType->GetDisplayName();
            const char* name = displayName.empty() ? memberType->GetInternalName() : displayName.c_str();
            CWorldUnit* member =
                CreateUnitByClass(unitClass, owner, name, x, y, memberType, 1, level, roamRadius, NO_ID, facing);
            memberType->Release();
            if (member != nullptr) {
                // The party travels as the leader's army.
                if (CUnit* memberUnit = dynamic_cast<CUnit*>(member); leaderUnit != nullptr && memberUnit != nullptr) {
                    leaderUnit->AddArmyMember(memberUnit, 1);
                }
                // The member's reference is dropped whether or not it joined the army. The
                // leader's is kept and goes to the caller with the return value.
                member->Release();
            }
        }
    }
    type->Release();
    return leader;
}

// Draws a tile without looking at what stands on it. Without a map, or with a width or height of
// zero, it returns 0 and leaves both coordinates at -1, which also keeps the modulo from dividing
// by zero.
int32_t CWorld::PickRandomTile(int32_t& x, int32_t& y) const
{
    x = -1;
    y = -1;
    if (MapData == nullptr || MapData->GetWidth() == 0 || MapData->GetHeight() == 0) {
        return 0;
    }
    x = int32_t(WideRandom() % MapData->GetWidth());
    y = int32_t(WideRandom() % MapData->GetHeight());
    return 1;
}

int32_t CWorld::PickRandomEmptyTile(int32_t& x, int32_t& y) const
{
    // Both coordinates are overwritten even if the caller had set one: CreateNPC called with x =
    // 12 and y = -1 gets a tile from the whole map, not from column 12.
    x = -1;
    y = -1;
    if (MapData == nullptr) {
        return 0;
    }
    std::vector<std::pair<int32_t, int32_t>> candidates;
    const int32_t width = int32_t(MapData->GetWidth());
    const int32_t height = int32_t(MapData->GetHeight());
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t column = 0; column < width; ++column) {
            // With all the flags set, a tile counts as empty only if none of the kinds of object
            // that IsObjectAtTile can look for is on it.
            if (IsObjectAtTile(column, row, true, true, true, true, true, true, true, true, true) == 0) {
                candidates.emplace_back(column, row);
            }
        }
    }
    if (candidates.empty()) {
        return 0;
    }
    // One draw over the collected list gives the empty tiles practically equal chances however
    // crowded the map is. The list is not empty here, so the modulo is valid.
    const std::pair<int32_t, int32_t>& tile = candidates[WideRandom() % candidates.size()];
    x = tile.first;
    y = tile.second;
    return 1;
}
