/*
 * Scatters environment decals over the map in a random number of tries. Each try takes a random
 * starting point, finds the environment of its tile, draws one of that environment's decal types
 * and adds it at a random size. A try that fails at any step is spent and not repeated, so fewer
 * decals than tries may result. The draws share the C runtime's random sequence, so adding or
 * reordering one changes the maps that follow from a seed.
 */
#include "game/MapGen/MapGenerator.h"

#include "platform/os/CrtRandom.h"
#include "engine/Core/TimeBlock.h"
#include "engine/SectorMapper.h"
#include "game/Defs/Terrain/EnvironmentDecalType.h"
#include "game/Defs/Terrain/EnvironmentType.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Map/MapData.h"
#include "game/OrvaneShell.h"

#include <vector>

namespace
{
constexpr int32_t MAP_GEN_DECAL_ENVIRONMENTS = 3;

// A draw in 0.0 .. 1.0.
float MapGenDecalUnitDraw()
{
    return float(platform::CrtRand()) / 32767.0f;
}

// The decal type a try places, or null: one type must pass its rarity;
// among several, from a drawn start, the first that passes a fresh draw,
// else the one at the start.
CEnvironmentDecalType* MapGenChooseDecalType(const std::vector<CEnvironmentDecalType*>& types)
{
    if (types.empty()) {
        return nullptr;
    }
    if (types.size() == 1) {
        if (types[0] == nullptr) {
            return nullptr;
        }
        // A larger rarity value passes more often: 0.25 passes about one draw in four.
        return MapGenDecalUnitDraw() <= types[0]->GetRarity() ? types[0] : nullptr;
    }
    const size_t count = types.size();
    const size_t start = size_t(platform::CrtRand()) % count;
    for (size_t step = 0; step < count; ++step) {
        // Wraps round the list: with three types and a start of 2 the order is 2, 0, 1. Each type
        // gets its own draw.
        CEnvironmentDecalType* type = types[(start + step) % count];
        if (type != nullptr && type->GetRarity() > MapGenDecalUnitDraw()) {
            return type;
        }
    }
    // Reached when every draw failed. The entry may be null, which the caller tests for.
    return types[start];
}
} // namespace

void CMapGenerator::GenerateDecals()
{
    CMapData* map = m_Map.Get();
    if (map == nullptr || IsBasicMode()) {
        return;
    }
    CTimeBlock timer("MapGenerator::GenerateDecals: ");
    map->GetNumRandomStartingPoints();
    const int32_t tileWidth = m_SectorMapper != nullptr ? m_SectorMapper->GetTileWidth() : int32_t(m_TileWorldWidth);
    const int32_t tileDepth = m_SectorMapper != nullptr ? m_SectorMapper->GetTileHeight() : int32_t(m_TileWorldHeight);

    // Gives 10 to 39 tries.
    const int32_t tries = platform::CrtRand() % 30 + 10;
    for (int32_t attempt = 0; attempt < tries; ++attempt) {
        int32_t x = -1;
        int32_t y = -1;
        if (map->TakeRandomStartingPoint(x, y, 0, 0) == 0 || x < 0 || y < 0) {
            continue;
        }
        const int32_t code = map->GetTileEnvironment(uint32_t(x), uint32_t(y));
        const int32_t category = map->GetTileTerrainCategory(x, y);
        if (code < 0 || code >= MAP_GEN_DECAL_ENVIRONMENTS || category == TERRAIN_CATEGORY_MOUNTAIN ||
            category == TERRAIN_CATEGORY_CLIFF) {
            continue;
        }
        SmartPtr<CEnvironmentType> environment;
        // Attach takes over the returned reference without adding one. The smart pointer must stay
        // in scope until AddDecal, because the decal types are borrowed from the environment.
        environment.Attach(FindEnvironmentForCode(code));
        if (environment.Get() == nullptr) {
            continue;
        }
        std::vector<CEnvironmentDecalType*> types;   // borrowed from the environment
        for (int32_t i = 0; i < environment->GetDecalTypeCount(); ++i) {
            types.push_back(environment->GetDecalType(i));
        }
        const CEnvironmentDecalType* decal = MapGenChooseDecalType(types);
        if (decal == nullptr) {
            continue;
        }
        // A range of 2 to 6 with a draw of 0.5 gives 4. Width and depth use separate draws, so the
        // proportions vary too.
        const float width = decal->GetMinimumWidth() +
                            (decal->GetMaximumWidth() - decal->GetMinimumWidth()) * MapGenDecalUnitDraw();
        const float depth = decal->GetMinimumDepth() +
                            (decal->GetMaximumDepth() - decal->GetMinimumDepth()) * MapGenDecalUnitDraw();
        map->AddDecal(decal->GetTexture().c_str(), decal->GetParticleEffect().c_str(), x * tileWidth, 0,
                      y * tileDepth, depth, width);
    }
}
