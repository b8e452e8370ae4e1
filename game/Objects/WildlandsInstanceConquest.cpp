// Whether a wildlands area is conquered, clearing it once it is, and the
// search for a free tile in it.
#include "game/Objects/WildlandsInstance.h"

#include "engine/Core/GridPoint.h"
#include "engine/IEffectManager.h"
#include "engine/SectorMapper.h"
#include "game/City/City.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/WildlandsType.h"
#include "game/Map/MapData.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WildlandsTileObject.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Player/Player.h"
#include "game/World/World.h"
#include "game/Shell/WorldMapViewServices.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <cfloat>
#include <climits>

namespace
{
// Environments the cleared land takes: an Empire's, or any other player's.
constexpr int32_t CLEARED_ENVIRONMENT_EMPIRE = 1;
constexpr int32_t CLEARED_ENVIRONMENT_OTHER = 2;
constexpr float CLEARING_EFFECT_SCALE = 2.0f;

bool IsUnitOfTypeHash(const CBasicGameObject* object, uint32_t hash, const CUnit*& unit)
{
    // The out value is set even when the answer is false, to null or to a unit of another type, so
    // callers may use it only after true.
    unit = dynamic_cast<const CUnit*>(object);
    return unit != nullptr && unit->GetUnitType() != nullptr && uint32_t(unit->GetUnitType()->GetNameHash()) == hash;
}

// The first unit of the world of the guardian's type, any owner: whether
// it exists and is destroyed.
bool IsWorldGuardianDestroyed(const CWorld& world, uint32_t hash)
{
    // Held for the whole walk, including the read of the unit found, so the list cannot change
    // under the loop for others who take the same lock.
    CRecursiveLockGuard hold(world.UnitLock);
    for (const CWorldUnit* object : world.Units) {
        const CUnit* unit = nullptr;
        if (IsUnitOfTypeHash(object, hash, unit)) {
            // The first match decides; later units of the same type are not looked at. No match at
            // all gives false, so a guardian that cannot be found does not count as defeated.
            return unit->IsDestroyed();
        }
    }
    return false;
}

// Half farmland; of the rest, half rugged land and half plain land: the
// game's seeded generator, so every machine clears alike.
const char* DrawClearedTerrain()
{
    if (platform::CrtRand() % 2 == 1) {
        return "Fertile_Land";
    }
    // The second number is drawn only when the first was even, so a tile uses up one or two
    // numbers of the shared sequence. Changing the number of draws shifts every later result.
    return platform::CrtRand() % 2 == 1 ? "Rugged_Land" : "Land";
}
} // namespace

// Reads the state without changing it; CheckConquered acts on the answer. The hut and creature
// conditions ask that nothing remains, so they hold at once for an empty object list, and the
// objects must be gathered before they are tested.
bool CWildlandsInstance::TestCondition() const
{
    const CWorld* world = GetWorld();
    switch (GetConquerCondition()) {
    case CWildlandsType::CONQUER_DEFEAT_GUARDIAN:
        for (const CBasicGameObject* object : m_Objects) {
            const CUnit* unit = nullptr;
            if (IsUnitOfTypeHash(object, m_GuardianHash, unit)) {
                // A guardian listed in the area settles the question, alive or destroyed. The
                // world's units are searched only when the list has none of that type.
                return unit->IsDestroyed();
            }
        }
        return world != nullptr && IsWorldGuardianDestroyed(*world, m_GuardianHash);
    case CWildlandsType::CONQUER_CLEAR_GOODIE_HUTS:
        // A looted hut counts as cleared, as does one that is gone.
        return std::none_of(m_Objects.begin(), m_Objects.end(), [](const CBasicGameObject* object) {
            if (object->GetKind() != GAME_OBJECT_KIND_GOODIE_HUT || object->IsDestroyed()) {
                return false;
            }
            const auto* hut = dynamic_cast<const CGoodieHut*>(object);
            // An object of the hut kind that is not a CGoodieHut counts as still standing and
            // keeps the area unconquered.
            return hut == nullptr || hut->IsLooted() == 0;
        });
    case CWildlandsType::CONQUER_DEFEAT_ALL_CREATURES: {
        const int32_t wildlands = world != nullptr ? world->WildlandsPlayerIndex : -1;
        return std::none_of(m_Objects.begin(), m_Objects.end(), [wildlands](const CBasicGameObject* object) {
            // Only living units of the wildlands player stand in the way; one that now belongs to
            // another player no longer counts.
            return dynamic_cast<const CUnit*>(object) != nullptr && !object->IsDestroyed() &&
                   object->GetOwner() == wildlands;
        });
    }
    case CWildlandsType::CONQUER_BUILD_CITY:
    // Both conditions come down to one test: a city on the origin tile whose owner is not the
    // wildlands player. A city elsewhere in the area does not count.
    case CWildlandsType::CONQUER_CONQUER_CITY: {
        if (world == nullptr) {
            return false;
        }
        CCity* city = world->GetCityAtTile(m_OriginX, m_OriginY);
        if (city == nullptr) {
            return false;
        }
        const bool taken = city->GetOwnerPlayerId() != world->WildlandsPlayerIndex;
        // The owner is read before the city's reference is given back.
        city->Release();
        return taken;
    }
    default:
        return false;
    }
}

int32_t CWildlandsInstance::CheckConquered(int32_t playerIndex)
{
    // Conquest is final: later calls answer 1 without testing the condition or clearing again,
    // whichever player they name.
    if (m_Conquered != 0) {
        return 1;
    }
    if (!TestCondition()) {
        return 0;
    }
    // Set before Clear, so a check made while the land is changing returns at once and does not
    // clear a second time.
    m_Conquered = 1;
    Clear(playerIndex);
    return 1;
}

void CWildlandsInstance::Clear(int32_t playerIndex)
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    const CPlayer* player = world->GetPlayer(playerIndex);
    const bool playerFound = player != nullptr;
    const bool empire = playerFound && player->IsEmpire();
    CMapData* grid = world->MapData;

    std::vector<CGridPoint> tiles;
    // The box starts inverted, so it stays recognisably empty if no tile of the area is valid.
    int32_t minX = INT_MAX;
    int32_t minY = INT_MAX;
    int32_t maxX = INT_MIN;
    int32_t maxY = INT_MIN;
    for (const CWildlandsTileObject* tile : m_Tiles) {
        const int32_t x = tile->GetTileX();
        const int32_t y = tile->GetTileY();
        // Taken before the validity test, because the claim was made over all of the area's tiles
        // and is withdrawn over the same set.
        tiles.emplace_back(x, y);
        if (grid == nullptr || x < 0 || y < 0 || grid->IsValidTile(uint32_t(x), uint32_t(y)) == 0) {
            continue;
        }
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
        // Tiles that are not land or hold one of the objects asked for keep their terrain and
        // environment. They have already widened the box, so they still count towards the effect's
        // centre.
        if (grid->GetTileTerrainCategory(x, y) != TERRAIN_CATEGORY_LAND ||
            world->IsObjectAtTile(x, y, false, false, false, false, false, false, true, true, false) != 0) {
            continue;
        }
        // Terrain is drawn only for tiles that reach this point, so both the order of m_Tiles and
        // the tests above decide which tile gets which number. If the name is not found, the
        // terrain stays but the environment below still changes.
        if (CTerrainType* terrain = FindTerrainType(DrawClearedTerrain())) {
            grid->ApplyTerrainTypeToTile(uint32_t(x), uint32_t(y), terrain, 0, nullptr);
            terrain->Release();
        }
        world->ChangeTileEnvironment(x, y, empire ? CLEARED_ENVIRONMENT_EMPIRE : CLEARED_ENVIRONMENT_OTHER, 1);
    }

    // False when no valid tile was met, as INT_MAX is above INT_MIN; the effect would have no
    // place to play.
    if (minX <= maxX) {
        if (IEffectManager* effects = GetEffectManager()) {
            float centre[3];
            // Integer halves pick a whole tile: columns 10 to 13 give 23 / 2 = 11. With an
            // irregular area this tile need not belong to it.
            world->GetTileCentre((minX + maxX) / 2, (minY + maxY) / 2, centre);
            const float rotation[3] = {0.0f, 0.0f, 0.0f};
            effects->StartEffect(centre, centre, rotation, "W_ClearWildland_K", GetWorldMapEffectScene(), CLEARING_EFFECT_SCALE, 0.0f,
                                 0, 0, EFFECT_HANDLE_NONE, 0);
        }
    }

    // Only a claim made is given up (see ApplyTerritory).
    CSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper != nullptr && m_TerritoryClaims > 0) {
        const int32_t kind = !playerFound ? CLAIM_INFLUENCE_KIND : (empire ? 1 : 2);
        mapper->AddTerritoryInfluenceTiles(tiles, world->WildlandsPlayerIndex, kind, -FLT_MAX);
    }
    // Withdrawn here directly, because ApplyTerritory returns at once now that m_Conquered is set.
    m_TerritoryClaims = 0;
    ReleaseObjects();
    // Comes last, when the land is changed and the claim and the objects are gone, so the
    // presentation sees the finished state.
    GetGamePresentation().OnWildlandsAreaCleared(m_AreaID);
}

// Takes the first free land tile found, starting at a random row. Only the row is random: columns
// run from 0, so low columns are favoured. The answer describes this moment and reserves nothing.
int32_t CWildlandsInstance::FindRandomFreeTile(int32_t& x, int32_t& y) const
{
    x = -1;
    y = -1;
    const CWorld* world = GetWorld();
    // Also keeps the remainder below from dividing by zero rows, and draws no random number when
    // there is nothing to search.
    if (m_Rows <= 0 || m_Columns <= 0 || m_Tiles.empty() || world == nullptr || world->MapData == nullptr) {
        return 0;
    }
    const int32_t start = platform::CrtRand() % m_Rows;
    for (int32_t step = 0; step < m_Rows; ++step) {
        // Wraps around so each row is tried once: with 5 rows and start 3 the order is 3, 4, 0, 1,
        // 2.
        const int32_t row = (start + step) % m_Rows;
        for (int32_t column = 0; column < m_Columns; ++column) {
            const CWildlandsTileObject* tile = GetGridTile(row, column);
            // Cells stay null where the stamp had no usable tile.
            if (tile == nullptr) {
                continue;
            }
            // The tile object's own map tile: the stamp may have been turned.
            const int32_t tileX = tile->GetTileX();
            const int32_t tileY = tile->GetTileY();
            // Asks for objects with every flag set, so it is stricter than Clear: a tile that
            // Clear would convert may still be refused here.
            if (world->MapData->GetTileTerrainCategory(tileX, tileY) == TERRAIN_CATEGORY_LAND &&
                world->IsObjectAtTile(tileX, tileY, true, true, true, true, true, true, true, true, true) == 0) {
                x = tileX;
                y = tileY;
                return 1;
            }
        }
    }
    return 0;
}
