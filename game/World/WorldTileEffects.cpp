// Effects started at a tile of the world or the tactical map, one
// remembered effect per tile.

#include "game/World/World.h"

#include "engine/IEffectManager.h"
#include "engine/SectorMapper.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"

namespace
{
constexpr int32_t TACTICAL_TARGET = 1;
} // namespace

uint32_t CWorld::PlayEffectAtTile(int32_t x, int32_t y, const char* effectName, float scale, int32_t target,
                                  bool remember)
{
    IEffectManager* effects = GetEffectManager();
    const bool tactical = target == TACTICAL_TARGET;
    CMapData* map = tactical ? TacticalMapData : MapData;
    CSectorMapper* mapper =
        tactical ? GetTacticalSectorMapper() : static_cast<CSectorMapper*>(GetWorldSectorMapper());
    if (effects == nullptr || effectName == nullptr || map == nullptr || mapper == nullptr || x < 0 || y < 0 ||
        !map->IsValidTile(uint32_t(x), uint32_t(y))) {
        return 0;
    }
    SEffectStart start;
    start.name = effectName;
    start.position[0] = float(mapper->TileXToWorld(x, true));
    start.position[2] = float(mapper->TileYToWorld(y, true));
    start.position[1] = map->GetTerrainHeightAt(start.position[0], start.position[2], target);
    for (int32_t axis = 0; axis < 3; ++axis) {
        start.target[axis] = start.position[axis];
    }
    start.scale = scale;
    const EffectHandle effect = effects->StartEffect(start);
    if (effect != 0 && remember) {
        auto& remembered = tactical ? TacticalTileEffects : TileEffects;
        auto [entry, added] = remembered.try_emplace({x, y}, effect);
        if (!added) {
            effects->SetEffectState(entry->second, 1);
            entry->second = effect;
        }
    }
    return effect;
}

void CWorld::StopTileEffect(int32_t x, int32_t y, bool tactical)
{
    auto& remembered = tactical ? TacticalTileEffects : TileEffects;
    auto entry = remembered.find({x, y});
    if (entry == remembered.end()) {
        return;
    }
    if (IEffectManager* effects = GetEffectManager()) {
        effects->SetEffectState(entry->second, 1);
    }
    remembered.erase(entry);
}
