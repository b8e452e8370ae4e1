#include "game/Screens/FrontEnd/SovereignPreview.h"

#include "engine/Core/DebugLog.h"
#include "engine/CutScene.h"
#include "engine/GUI/ModelViewWindow.h"
#include "engine/GUI/SceneViewWindow.h"
#include "engine/ISceneSink.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "game/Defs/CutScene/CutSceneData.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Champion.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/Unit.h"
#include "game/SceneNodes/GameSceneSink.h"
#include "game/World/World.h"

#include <memory>
#include <string>

namespace
{
constexpr const char* PREVIEW_CHARACTER_EFFECT = "gfx/fx/fxo/OrvaneAnimationNode.fxo";
constexpr const char* PREVIEW_SHADOW = "Game/Gfx/Decals/UnitShadow.png";
constexpr float PREVIEW_BLEND_SECONDS = 0.2f;

// The game model puts its nodes through the installed scene sink, which
// in a game is the world map's. While a figure for the view is built, a
// sink over the view's own scene stands in, so the figure's nodes (and the
// models it wears) belong to the view; the sink before comes back after.
class CPreviewSinkScope
{
public:
    explicit CPreviewSinkScope(ISceneSink& sink) : m_Previous(&GetSceneSink()) { SetSceneSink(&sink); }
    ~CPreviewSinkScope() { SetSceneSink(m_Previous); }
    CPreviewSinkScope(const CPreviewSinkScope&) = delete;
    CPreviewSinkScope& operator=(const CPreviewSinkScope&) = delete;

private:
    ISceneSink* m_Previous;
};
} // namespace

CSovereignPreview::CSovereignPreview() = default;

CSovereignPreview::~CSovereignPreview()
{
    Release();
}

CModelViewWindow* CSovereignPreview::GetView() const
{
    return static_cast<CModelViewWindow*>(m_View.Get());
}

void CSovereignPreview::SetView(CModelViewWindow* view)
{
    if (view == GetView()) {
        return;
    }
    Clear();
    m_View.Reset(view);
}

int CSovereignPreview::SetUnitType(CUnitType* type, int32_t animation)
{
    Clear();
    if (type == nullptr || GetView() == nullptr || GetView()->GetScene() == nullptr) {
        return 0;
    }
    m_UnitType = type;
    AttachCutScene();
    SmartPtr<CSceneNode> figure;
    figure.Attach(MakeFigure(*type, animation));
    if (!figure) {
        EchoDebugMessage("WARNING: CSovereignPreview: no figure for the unit type %s", type->GetInternalName());
        Clear();
        return 0;
    }
    m_Figure = figure;
    if (auto* sceneView = dynamic_cast<CSceneViewWindow*>(GetView())) {
        sceneView->AddSceneNode(m_Figure.Get());
    } else {
        GetView()->SetContentNode(m_Figure.Get());
    }
    return 1;
}

void CSovereignPreview::Clear()
{
    if (GetView() != nullptr) {
        auto* sceneView = dynamic_cast<CSceneViewWindow*>(GetView());
        if (m_Figure) {
            if (sceneView != nullptr) {
                sceneView->RemoveSceneNode(m_Figure.Get());
            } else if (GetView()->GetContentNode() == m_Figure.Get()) {
                GetView()->SetContentNode(nullptr);
            }
        }
        if (m_CutScene && sceneView != nullptr) {
            // The window lets go of the cut scene (its cameras leave the
            // scene's list); then what the cut scene put into it goes.
            sceneView->KeepCutScene(nullptr);
            sceneView->ClearScene(false);
        }
    }
    m_Figure.Reset();
    m_CutScene.Reset();
    DestroyPreviewUnit();
    m_Sink.reset();
    m_UnitType.Reset();
}

void CSovereignPreview::Release()
{
    Clear();
    m_View.Reset();
}

CSceneNode* CSovereignPreview::MakeFigure(CUnitType& type, int32_t animation)
{
    m_Sink = std::make_unique<CGameSceneSink>(GetView()->GetScene());
    CPreviewSinkScope scope(*m_Sink);
    if (GetWorld() == nullptr) {
        return MakeModelFigure(type, animation);
    }
    // A champion on no map: id -1 gives it neither a listener nor a sector
    // mapper, and no owner puts it in no player's lists, which are what a
    // save writes.
    CMobileGameObject* made = CreateChampionObject(-1, PREVIEW_UNIT_NAME, 0, &type, nullptr, nullptr, 1);
    auto* champion = dynamic_cast<CChampion*>(made);
    if (champion == nullptr) {
        if (made != nullptr) {
            made->Release();
        }
        return MakeModelFigure(type, animation);
    }
    m_Unit.Attach(champion);
    champion->SetRegistered(false);
    champion->EquipStartingItems(-1);
    return champion->CreateTemporarySceneNode(animation, 0, 1, 0);
}

CSceneNode* CSovereignPreview::MakeModelFigure(CUnitType& type, int32_t animation)
{
    if (type.GetModelPath().empty()) {
        return nullptr;
    }
    ISceneSink& sink = GetSceneSink();
    const std::string name = std::string("TempUnitNode_") + type.GetInternalName();
    SSceneNodeRequest request;
    request.kind = SCENE_NODE_CHARACTER;
    request.name = name.c_str();
    request.resource = type.GetModelPath().c_str();
    request.skeleton = type.GetSkeletonPath().c_str();
    request.effect = PREVIEW_CHARACTER_EFFECT;
    request.overlay = type.GetEyeTexture().c_str();
    request.animationPack = type.GetAnimationPack().c_str();
    request.scale = type.GetModelScale();
    request.shadow = !type.GetShadowImage().empty() ? type.GetShadowImage().c_str() : PREVIEW_SHADOW;
    CSceneNode* figure = sink.CreateNode(request);
    if (figure != nullptr) {
        sink.SetNodeShadows(figure, true);
        sink.PlayNodeAnimation(figure, animation, 0, PREVIEW_BLEND_SECONDS);
    }
    return figure;
}

void CSovereignPreview::AttachCutScene()
{
    auto* sceneView = dynamic_cast<CSceneViewWindow*>(GetView());
    if (sceneView == nullptr) {
        return;
    }
    sceneView->ClearScene(false);
    // Waits for: CUnitSceneViewWindow (the unit's own stage of its cut-scene
    // pack, the post effects of the shell and the portrait's render target)
    m_CutScene.Attach(CreateCutSceneByName(CUT_SCENE_NAME));
    if (m_CutScene) {
        m_CutScene->SetSceneViewWindow(sceneView);
    }
}

void CSovereignPreview::DestroyPreviewUnit()
{
    if (!m_Unit) {
        return;
    }
    // Destroyed, the game object manager's deletion pass frees it; until
    // then nothing lists it, so neither a turn nor a save meets it.
    m_Unit->Destroy(1, 1);
    m_Unit.Reset();
}
