// The stand-alone graphic of an improvement's design, shown in a scene of
// its own (a build preview) rather than on the map: no icon, no fog, no
// placement on a tile, only the design in the owner's building colours.
#include "game/Objects/Improvement.h"

#include "engine/Core/SceneMatrix.h"
#include "engine/ISceneSink.h"
#include "engine/SceneNode.h"
#include "game/Defs/FactionConfig.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/Defs/MaterialSlots.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <cstdio>

namespace
{
// The three building colours of a faction, in the design's slot order.
constexpr int32_t BUILDING_COLOURS[3] = {CFactionConfig::COLOR_BUILDING_PRIMARY,
                                         CFactionConfig::COLOR_BUILDING_SECONDARY, CFactionConfig::COLOR_BUILDING_ROOF};
} // namespace

void CImprovement::GetOwnerBuildingColours(float rgba[12]) const
{
    for (int32_t i = 0; i < 12; ++i) {
        rgba[i] = 1.0f;
    }
    const CWorld* world = GetWorld();
    const CPlayer* owner = world != nullptr && GetOwner() >= 0 ? world->GetPlayer(GetOwner()) : nullptr;
    CFactionConfig* faction = owner != nullptr ? owner->GetFactionConfig() : nullptr;
    if (faction == nullptr) {
        return;
    }
    for (int32_t i = 0; i < 3; ++i) {
        const uint32_t color = faction->GetPackedColor(BUILDING_COLOURS[i]);
        if (color != CFactionConfig::UNSET_COLOR) {
            UnpackFactionColor(color, rgba + i * 4);
        }
    }
    faction->Release();
}

int CImprovement::CreatePreviewGraphic(CSceneNode* scene)
{
    const std::string& design = GetStateTileDesign();
    if (scene == nullptr || !IsTileDesignRegistered(design.c_str())) {
        return 0;
    }
    ISceneSink& sink = GetSceneSink();
    char name[64];
    std::snprintf(name, sizeof(name), "ImprovementNodeTemp%lu", static_cast<unsigned long>(GetObjectID()));
    SSceneNodeRequest request;
    request.kind = SCENE_NODE_TILE_DESIGN;
    request.name = name;
    request.resource = design.c_str();
    request.effect = TILE_DESIGN_EFFECT;
    CSceneNode* node = sink.CreateNode(request);
    if (node == nullptr) {
        return 0;
    }
    float colours[12];
    GetOwnerBuildingColours(colours);
    sink.SetNodeColours(node, colours, 3);
    float matrix[16];
    BuildMapObjectMatrix(matrix, 0.0f, 0.0f, RotationIndexToAngle(GetRotationIndex()), 0.0f, 0.0f, 0.0f);
    sink.PlaceNode(node, matrix);
    sink.AttachNode(scene, node);
    node->Release();   // the scene keeps its own reference
    return 1;
}
