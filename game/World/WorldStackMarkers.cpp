// Stack markers: a HUD marker over a world-map tile on which several units
// stand, showing how many. The marker is a scene node of the one scene sink.

#include "game/World/World.h"

#include "engine/Core/SceneMatrix.h"
#include "engine/ISceneSink.h"
#include "engine/SceneNode.h"
#include "engine/SectorMapper.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"

#include <cstdio>

namespace
{
constexpr float STACK_MARKER_HEIGHT = 150.0f;
// Counts from this on share one picture ("9+").
constexpr int32_t STACK_MARKER_LAST_COUNT = 9;
// Fog alpha below this: the local player sees the tile now.
constexpr float STACK_MARKER_SEEN_FOG = 0.0001f;

const char* const STACK_MARKER_TEXTURES[STACK_MARKER_LAST_COUNT + 1] = {
    nullptr,
    nullptr,
    "HUD_UnitStack_2.png",
    "HUD_UnitStack_3.png",
    "HUD_UnitStack_4.png",
    "HUD_UnitStack_5.png",
    "HUD_UnitStack_6.png",
    "HUD_UnitStack_7.png",
    "HUD_UnitStack_8.png",
    "HUD_UnitStack_9Plus.png",
};

bool IsTileSeenByLocalPlayer(const CSectorMapper& mapper, int32_t x, int32_t y, int32_t localPlayer)
{
    return mapper.GetTileFogAlpha(x, y, localPlayer) < STACK_MARKER_SEEN_FOG;
}
} // namespace

const char* CWorld::GetStackMarkerTexture(int32_t unitCount, int32_t ownerID)
{
    if (unitCount < 2 || ownerID == -1) {
        return nullptr;
    }
    return STACK_MARKER_TEXTURES[unitCount < STACK_MARKER_LAST_COUNT ? unitCount : STACK_MARKER_LAST_COUNT];
}

void CWorld::SetStackMarker(int32_t x, int32_t y, int32_t unitCount, int32_t ownerID, CSceneNode* parentNode)
{
    const char* texture = GetStackMarkerTexture(unitCount, ownerID);
    if (texture == nullptr) {
        return;
    }
    ISceneSink& sink = GetSceneSink();
    auto existing = TileMarkers.find({x, y});
    if (existing != TileMarkers.end()) {
        sink.SetNodeTexture(existing->second, texture);
        return;
    }
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    char name[48];
    std::snprintf(name, sizeof(name), "StackMarker %d,%d", int(x), int(y));
    SSceneNodeRequest request;
    request.kind = SCENE_NODE_HUD_MARKER;
    request.name = name;
    request.resource = texture;
    request.hud = SCENE_HUD_STACK_MARKER;
    CSceneNode* marker = sink.CreateNode(request);
    if (marker == nullptr) {
        return;
    }
    // Over the tile's far corner from its origin, well above the units.
    const float worldX = float(mapper->TileXToWorld(x, false)) + float(mapper->GetTileWidth()) * 0.5f;
    const float worldZ = float(mapper->TileYToWorld(y, false)) + float(mapper->GetTileHeight()) * 0.5f;
    float matrix[16];
    SetTranslationMatrix(matrix, worldX, STACK_MARKER_HEIGHT, worldZ);
    sink.PlaceNode(marker, matrix);
    CSceneNode* sectorNode = mapper->GetSectorNodeByIndex(mapper->GetSectorIndex(x, y));
    sink.AttachNode(sectorNode != nullptr ? sectorNode : parentNode, marker);
    if (sectorNode != nullptr) {
        sectorNode->Release();
    }
    // A stack forming in the fog must not give the units away.
    sink.ShowNode(marker, IsTileSeenByLocalPlayer(*mapper, x, y, LocalPlayerIndex));
    TileMarkers[{x, y}] = marker;
}

void CWorld::RemoveStackMarker(int32_t x, int32_t y)
{
    auto entry = TileMarkers.find({x, y});
    if (entry == TileMarkers.end()) {
        return;
    }
    GetSceneSink().ReleaseNode(entry->second);
    TileMarkers.erase(entry);
}

void CWorld::RefreshStackMarkerVisibility()
{
    const COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    ISceneSink& sink = GetSceneSink();
    for (const auto& [tile, marker] : TileMarkers) {
        sink.ShowNode(marker, IsTileSeenByLocalPlayer(*mapper, tile.first, tile.second, LocalPlayerIndex));
    }
}

void CWorld::ClearTileMarkersAndEffects()
{
    ISceneSink& sink = GetSceneSink();
    for (auto& entry : TileMarkers) {
        sink.ReleaseNode(entry.second);
    }
    TileMarkers.clear();
    // The effects themselves end with the scene of the game they ran in.
    TileEffects.clear();
    TacticalTileEffects.clear();
}
