#include "game/Graphics/CutSceneTileDesignGraphic.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/CutSceneObject.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "game/Defs/DefValueTypes.h"
#include "game/Graphics/MergedTileDesignGraphic.h"
#include "game/SceneNodes/SceneGraphicFactory.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"

#include <algorithm>

namespace
{
constexpr const char* CUT_SCENE_DESIGN_EFFECT = "gfx/fx/fxo/OrvaneMergedTileDesign.fxo";
// A map kind GetMapHeightAtPosition answers 0 for: a cut scene has no map.
// Not the world's kind 0, which in a running game would stand the design's
// objects on the world's ground at the cut scene's coordinates.
constexpr int32_t CUT_SCENE_FLAT_MAP_KIND = -1;

SDefColor CutSceneDefColor(const SCutSceneColor& colour)
{
    return SDefColor{colour.r, colour.g, colour.b, colour.a};
}
} // namespace

CSceneNode* CreateCutSceneTileDesignGraphic(const SCutSceneTileDesignRequest& request)
{
    const char* textureName = request.terrainTextureName != nullptr ? request.terrainTextureName : "";
    const char* designName = request.designName != nullptr ? request.designName : "";
    // A missing texture or design is said, and the graphic is still asked
    // for with what was found: without a design the factory makes none.
    SmartPtr<CTextureWrapper> texture;
    {
        CResourceManagerRef guard;
        if (guard.Get() != nullptr) {
            texture.Attach(guard.Get()->GetTexture(textureName, true, true));
        }
    }
    if (!texture) {
        EchoDebugMessage("WARNING: Could not find texture %s for tile design in cut scene", textureName);
    }
    SmartPtr<CTileDesign> design;
    design.Attach(FindTileDesign(designName));
    if (!design) {
        EchoDebugMessage("WARNING: Could not find tile design named: %s to use in cut scene", designName);
    }
    SDefColor colours[CTileDesign::COLOR_SLOT_COUNT];
    const int32_t count = std::clamp<int32_t>(request.colourCount, 0, CTileDesign::COLOR_SLOT_COUNT);
    for (int32_t i = 0; i < CTileDesign::COLOR_SLOT_COUNT; ++i) {
        colours[i] = i < count && request.colours != nullptr ? CutSceneDefColor(request.colours[i])
                                                               : SDefColor{1.0f, 1.0f, 1.0f, 1.0f};
    }
    CMergedTileDesignGraphic* graphic = CreateMergedTileDesignGraphic(
        request.scene, CUT_SCENE_DESIGN_EFFECT, design.Get(), colours, CTileDesign::COLOR_SLOT_COUNT, texture.Get(),
        CUT_SCENE_FLAT_MAP_KIND, CutSceneDefColor(request.ambient), CutSceneDefColor(request.diffuse),
        CutSceneDefColor(request.rim0), CutSceneDefColor(request.rim1), 1, 0, 0.0f, 0);
    if (graphic == nullptr) {
        return nullptr;
    }
    graphic->SetWorldMatrix(request.world.m);
    return graphic;
}
