// Effects started at a tile of the world or the tactical map, one
// remembered effect per tile.

#include "game/World/World.h"

#include "engine/IEffectManager.h"
#include "engine/SectorMapper.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/WorldMapViewServices.h"

namespace
{
constexpr int32_t TACTICAL_TARGET = 1;
} // namespace

EffectHandle CWorld::PlayEffectAtTile(int32_t x, int32_t y, const char* effectName, float scale, int32_t target,
                                      bool remember)
{
    IEffectManager* effects = GetEffectManager();
    const bool tactical = target == TACTICAL_TARGET;
    CMapData* map = tactical ? TacticalMapData : MapData;
    CSectorMapper* mapper =
        tactical ? GetTacticalSectorMapper() : static_cast<CSectorMapper*>(GetWorldSectorMapper());
    if (effects == nullptr || effectName == nullptr || map == nullptr || mapper == nullptr || x < 0 || y < 0 ||
        !map->IsValidTile(uint32_t(x), uint32_t(y))) {
        return EFFECT_HANDLE_NONE;
    }
    float position[3] = {float(mapper->TileXToWorld(x, true)), 0.0f, float(mapper->TileYToWorld(y, true))};
    position[1] = map->GetTerrainHeightAt(position[0], position[2], target);
    const float rotation[3] = {0.0f, 0.0f, 0.0f};
    const EffectHandle effect =
        effects->StartEffect(position, position, rotation, effectName, GetWorldMapEffectScene(), scale, 0.0f, 0, 0, EFFECT_HANDLE_NONE, 0);
    if (effect != EFFECT_HANDLE_NONE && remember) {
        auto& remembered = tactical ? TacticalTileEffects : TileEffects;
        auto [entry, added] = remembered.try_emplace({x, y}, effect);
        if (!added) {
            // Ending an effect takes it away; hiding it would keep a
            // looping one in the manager for ever.
            effects->RemoveEffect(entry->second);
            entry->second = effect;
        }
    }
    return effect;
}

EffectHandle CWorld::PlayEffectAtPosition(float x, float /*y*/, float z, const char* effectName, float scale,
                                          int32_t mapKind)
{
    IEffectManager* effects = GetEffectManager();
    if (effects == nullptr || effectName == nullptr) {
        return EFFECT_HANDLE_NONE;
    }
    // Callers give the ground position as (x, z); the effect stands on the
    // terrain there whatever height they had in mind.
    const float position[3] = {x, GetMapHeightAtPosition(x, z, mapKind), z};
    const float rotation[3] = {0.0f, 0.0f, 0.0f};
    return effects->StartEffect(position, position, rotation, effectName, GetWorldMapEffectScene(), scale, 0.0f, 0, 0,
                                EFFECT_HANDLE_NONE, 0);
}

void CWorld::StopTileEffect(int32_t x, int32_t y, bool tactical)
{
    auto& remembered = tactical ? TacticalTileEffects : TileEffects;
    auto entry = remembered.find({x, y});
    if (entry == remembered.end()) {
        return;
    }
    if (IEffectManager* effects = GetEffectManager()) {
        effects->RemoveEffect(entry->second);
    }
    remembered.erase(entry);
}
