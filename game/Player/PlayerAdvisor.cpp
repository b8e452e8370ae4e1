#include "game/Player/Player.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/Unit.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

#include <vector>

namespace
{
constexpr int32_t LAST_ADVISOR_SPAWN_LEVEL = 3;

// The first free land tile next to (x, y), row by row; the tile itself when
// none of its neighbours is free.
void FindFreeTileBeside(const CWorld& world, int32_t x, int32_t y, int32_t& outX, int32_t& outY)
{
    outX = x;
    outY = y;
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            const int32_t tx = x + dx;
            const int32_t ty = y + dy;
            if ((dx == 0 && dy == 0) || !world.IsTileOnMap(tx, ty) ||
                world.GetTerrainCategory(tx, ty) != TERRAIN_CATEGORY_LAND || !world.IsTileEmpty(tx, ty)) {
                continue;
            }
            outX = tx;
            outY = ty;
            return;
        }
    }
}

// The champion-NPC player of the allegiance, else the first player whose
// faction is of the champion-NPC kind; -1 when there is none.
int32_t FindAdvisorOwner(const CWorld& world, int32_t allegiance)
{
    const int32_t owner = world.FindChampNPCPlayer(allegiance);
    if (owner != -1) {
        return owner;
    }
    for (int32_t index = 0; index < world.GetNumPlayers(); ++index) {
        const CPlayer* player = world.GetPlayer(index);
        if (player != nullptr && player->GetFactionKind() == CPlayer::FACTION_KIND_CHAMP_NPC) {
            return index;
        }
    }
    return -1;
}
} // namespace

CUnit* CPlayer::CreateStartingNPCAdvisor()
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return nullptr;
    }
    const int32_t allegiance = GetAllegiance();
    std::vector<CUnitType*> candidates;
    int32_t total = 0;
    for (int32_t level = 1; level <= LAST_ADVISOR_SPAWN_LEVEL && candidates.empty(); ++level) {
        CollectNPCSpawnUnitTypes(candidates, &total, level, allegiance, nullptr, 1);
        if (candidates.empty()) {
            EchoDebugMessage("CPlayer::CreateStartingNPCAdvisor: No available spawn level %d NPCs", level);
        }
    }
    if (candidates.empty()) {
        return nullptr;
    }
    // A weighted draw: the first candidate whose weight takes r below 0.
    int32_t roll = total >= 1 ? platform::CrtRand() % total : 0;
    CUnitType* chosen = nullptr;
    for (CUnitType* candidate : candidates) {
        roll -= candidate->GetNPCSpawnLikelihood();
        if (roll < 0) {
            chosen = candidate;
            chosen->AddRef();
            break;
        }
    }
    ReleaseUnitTypes(candidates);
    if (chosen == nullptr) {
        return nullptr;
    }
    // The type is used now (no later spawn picks it again) and introduces
    // itself to this player.
    SetupNPCIntroduction(chosen);
    int32_t homeX = -1;
    int32_t homeY = -1;
    GetHomeTile(homeX, homeY);
    GetSovereignTile(homeX, homeY);
    int32_t x = homeX;
    int32_t y = homeY;
    FindFreeTileBeside(*world, homeX, homeY, x, y);
    const int32_t owner = FindAdvisorOwner(*world, allegiance);
    CWorldUnit* advisor = nullptr;
    if (owner != -1) {
        const int32_t skipStartingEquipment = chosen->IsSovereign() == 0 ? 1 : 0;
        advisor = world->CreateNPCChampion(owner, chosen->GetDisplayName().c_str(), x, y, 1, chosen, 1, -1, -1,
                                           skipStartingEquipment);
    } else {
        EchoDebugMessage("WARNING: CPlayer::CreateStartingNPCAdvisor: no champion NPC player to own %s",
                         chosen->GetInternalName());
    }
    chosen->Release();
    // The world makes champion NPCs as units; it hands them out through its
    // base type.
    CUnit* unit = dynamic_cast<CUnit*>(advisor);
    if (unit == nullptr && advisor != nullptr) {
        advisor->Release();
    }
    return unit;
}
