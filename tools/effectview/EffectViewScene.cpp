#include "tools/effectview/EffectViewScene.h"

#include "engine/Batching/QuadBatch.h"
#include "engine/Core/DebugLog.h"
#include "engine/DXSasEngine/DXSASDrawManagerNode.h"
#include "engine/DrawManagerNodePool.h"
#include "engine/ICamera.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXViewMath.h"
#include "engine/Scene.h"
#include "tools/common/ToolGraphics.h"
#include "tools/effectview/EffectViewNodes.h"

namespace
{
const char* const QUAD_EFFECT = "Gfx\\fx\\fxo\\QuadBatch.fxo";
const char* const GROUND_TEXTURE = "Gfx\\Scene\\Tile128.png";
// A dusk sky: dark enough that glows and fades show.
constexpr float CLEAR[3] = {0.06f, 0.07f, 0.12f};
constexpr float FIELD_OF_VIEW = 0.7853982f;   // radians
constexpr float NEAR_PLANE = 1.0f;
constexpr float FAR_PLANE = 1000.0f;
// From the south and above, onto a point a little over the ground east of
// the origin, so an effect at the origin and a beam running east both fit.
const GFXVector3 EYE = {10.0f, 70.0f, -125.0f};
const GFXVector3 LOOK_AT = {10.0f, 15.0f, 0.0f};
// The model view window names its node after itself.
const char* const VIEW_NODE_NAME = "EffectView_SceneDMNode";

void PlaceCamera(ICamera& camera, int32_t width, int32_t height)
{
    camera.SetYUp(true);
    camera.SetViewport(0, 0, uint32_t(width), uint32_t(height), NEAR_PLANE, FAR_PLANE);
    camera.SetPerspective(FIELD_OF_VIEW, height > 0 ? float(width) / float(height) : 1.0f, NEAR_PLANE, FAR_PLANE);
    camera.SetFreeMode(true);
    camera.SetFreePose(EYE, GFXVec3Normalize(GFXVec3Subtract(LOOK_AT, EYE)));
    camera.Update(0.0f);
}
} // namespace

bool BuildEffectViewScene(int32_t width, int32_t height, SEffectViewScene& built)
{
    built.scene.reset(CreateScene());
    if (!built.scene) {
        EchoDebugMessage("ERROR: effectview: the scene could not be made");
        return false;
    }
    CScene* scene = built.scene.get();
    scene->SetClearColor(CLEAR[0], CLEAR[1], CLEAR[2], 1.0f);
    built.ground.Attach(CreateQuadBatch(QUAD_EFFECT, GROUND_TEXTURE, 0));
    if (!built.ground) {
        EchoDebugMessage("ERROR: effectview: the ground's batch could not be made");
        return false;
    }
    // Flat on the ground, seen from above: no far-to-near order to keep.
    built.ground->SetSortInstances(0);
    built.ground->Initialize(scene);
    SmartPtr<CEffectViewGroundNode> ground(
        new CEffectViewGroundNode(scene, built.ground.Get(), EFFECT_VIEW_GROUND_EXTENT));
    scene->AddNode(ground.Get());
    SmartPtr<CEffectViewEffectsNode> effects(new CEffectViewEffectsNode(scene));
    scene->AddNode(effects.Get());
    PlaceCamera(*scene->GetCamera(), width, height);
    return true;
}

bool DrawEffectViewFrame(SToolGraphics& graphics, SEffectViewScene& built)
{
    CDrawManagerNode* root = TakeNode();
    CDXSASDrawManagerNode* view = CreateDXSASDrawManagerNode(nullptr, nullptr);
    if (root == nullptr || view == nullptr) {
        EchoDebugMessage("ERROR: %s: no draw node for the frame", graphics.tool);
        if (root != nullptr) {
            root->Release();
        }
        return false;
    }
    view->SetName(VIEW_NODE_NAME);
    view->SetRenderContext(built.scene.get());
    uint32_t culled = 0;
    BuildSceneDrawTree(view, built.scene.get(), &culled);
    root->AddChild(view);
    return DrawToolFrame(graphics, root);
}

void ReleaseEffectViewScene(SEffectViewScene& built)
{
    built.scene.reset();
    built.ground.Reset();
}
