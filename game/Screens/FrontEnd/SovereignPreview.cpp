#include "game/Screens/FrontEnd/SovereignPreview.h"

#include "engine/Core/DebugLog.h"
#include "engine/CutScene.h"
#include "engine/CutSceneCamera.h"
#include "engine/CutSceneObject.h"
#include "engine/GUI/ModelViewWindow.h"
#include "engine/GUI/SceneViewWindow.h"
#include "engine/ICamera.h"
#include "engine/ISceneSink.h"
#include "engine/Renderer/GFXViewMath.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "game/Defs/CutScene/CutSceneData.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/UnitType.h"
#include "game/Graphics/CharacterGraphic.h"
#include "game/Graphics/MultiCharacterGraphic.h"
#include "game/Objects/Champion.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/Unit.h"
#include "game/SceneNodes/GameSceneSink.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr const char* PREVIEW_CHARACTER_EFFECT = "gfx/fx/fxo/OrvaneAnimationNode.fxo";
constexpr const char* PREVIEW_SHADOW = "Game/Gfx/Decals/UnitShadow.png";
constexpr float PREVIEW_BLEND_SECONDS = 0.2f;
constexpr float PREVIEW_HALF_PI = 1.5707964f;
// The slots of a figure's colour table (the unit's table).
constexpr int32_t PREVIEW_COLOUR_SLOTS = 18;
// The stage's camera frames a figure of the sample build (about 84 units
// tall) at model scale 1 with room to spare up to this scale; a type drawn
// larger stands at this scale in the portrait, so it shows whole.
constexpr float PREVIEW_MAX_MODEL_SCALE = 1.15f;

struct SPreviewCharacter
{
    CCharacterGraphic* character = nullptr;
    // Held on another character's frame (a weapon, a shield): keeps its size.
    bool held = false;
};

// Every character graphic of a figure: the node itself, its children, the
// members of a stack (which are no children) and what each character holds
// on its frames. Borrowed: the figure holds them all.
void CollectPreviewCharacters(CSceneNode* node, bool held, std::vector<SPreviewCharacter>& characters)
{
    if (node == nullptr) {
        return;
    }
    if (auto* character = dynamic_cast<CCharacterGraphic*>(node)) {
        characters.push_back({character, held});
        for (int32_t i = 0; i < character->GetAttachedNodeCount(); ++i) {
            SmartPtr<CSceneNode> attached;
            attached.Attach(character->GetAttachedNodeAt(i));
            CollectPreviewCharacters(attached.Get(), true, characters);
        }
    }
    void* face = nullptr;
    if (node->QueryInterface(IID_MULTI_CHARACTER_GRAPHIC, &face)) {
        auto* stack = static_cast<IMultiCharacterGraphic*>(face);
        for (uint32_t i = 0; i < stack->GetMemberCount(); ++i) {
            SmartPtr<CSceneNode> member;
            member.Attach(stack->GetMember(i));
            CollectPreviewCharacters(member.Get(), held, characters);
        }
        stack->Release();
    }
    for (int32_t i = 0; i < node->GetChildCount(); ++i) {
        CollectPreviewCharacters(node->GetChild(i), held, characters);
    }
}

// The faction the sovereign leads (else the one the set-up would give
// him); one reference, or null.
CFactionConfig* FindPreviewFaction(const CUnitType& type)
{
    if (CFactionConfig* led = FindFactionByName(type.GetFactionToLead().c_str())) {
        return led;
    }
    return ChooseFactionForSovereign(type.GetInternalName());
}

// A type's model alone has no unit to take colours from: the faction the
// sovereign leads gives them, the type's own entries win, as a unit of that
// design is coloured. False (and the table untouched) without a faction.
bool GatherPreviewColours(CUnitType& type, float (&colours)[PREVIEW_COLOUR_SLOTS][4])
{
    SmartPtr<CFactionConfig> faction;
    faction.Attach(FindPreviewFaction(type));
    if (!faction) {
        return false;
    }
    faction->GetColorTable(colours, PREVIEW_COLOUR_SLOTS);
    for (const CUnitType::SColorEntry& entry : type.GetColors()) {
        if (entry.slot >= 0 && entry.slot < PREVIEW_COLOUR_SLOTS) {
            std::copy(entry.rgba, entry.rgba + 4, colours[entry.slot]);
        }
    }
    return true;
}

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
    if (view != nullptr) {
        // The figure stands still facing the stage's camera: a turning view
        // would swing the cut scene's camera off the figure.
        view->SetAutoRotate(false);
    }
}

int CSovereignPreview::SetUnitType(CUnitType* type, int32_t animation)
{
    // The preview unit is made by the code that makes the game's champions,
    // which draws (a champion's traits, a stance); a preview must leave the
    // numbers of a game started after it as they were.
    const platform::CCrtRandStateScope rules;
    auto* unitView = dynamic_cast<CUnitSceneViewWindow*>(GetView());
    // The next sovereign on the stage shown: only his figure is built anew.
    // A type of another cut-scene pack may stand on another stage.
    const bool keepStage =
        unitView != nullptr && type != nullptr && m_Unit && m_UnitType &&
        platform::EqualsNoCase(m_UnitType->GetCutSceneDataPack(), type->GetCutSceneDataPack());
    if (!keepStage) {
        Clear();
    }
    if (type == nullptr || GetView() == nullptr || GetView()->GetScene() == nullptr) {
        return 0;
    }
    if (unitView != nullptr) {
        const int32_t animationType = animation == STANDING_IDLE ? IDLE_TYPE : animation;
        return ShowInUnitView(*unitView, *type, animationType, keepStage);
    }
    m_UnitType = type;
    if (animation == STANDING_IDLE) {
        animation = IDLE_ANIMATION;
    }
    AttachCutScene();
    SmartPtr<CSceneNode> figure;
    figure.Attach(MakeFigure(*type, animation));
    if (!figure) {
        EchoDebugMessage("WARNING: CSovereignPreview: no figure for the unit type %s", type->GetInternalName());
        Clear();
        return 0;
    }
    m_Figure = figure;
    StageFigure(*type);
    if (auto* sceneView = dynamic_cast<CSceneViewWindow*>(GetView())) {
        sceneView->AddSceneNode(m_Figure.Get());
    } else {
        GetView()->SetContentNode(m_Figure.Get());
    }
    return 1;
}

int CSovereignPreview::ShowInUnitView(CUnitSceneViewWindow& view, CUnitType& type, int32_t animation,
                                      bool keepStage)
{
    // The unit shown so far stays the view's until the new one is handed
    // over; destroyed then, its figure gone with the refresh.
    SmartPtr<CUnit> previous;
    previous.Attach(m_Unit.Detach());
    m_UnitType = &type;
    m_Unit.Attach(CreatePreviewUnit(type));
    if (!m_Unit) {
        EchoDebugMessage("WARNING: CSovereignPreview: no preview unit for the unit type %s", type.GetInternalName());
        m_Unit = previous;
        Clear();
        return 0;
    }
    // The order the view is driven in: each step reads what the one before
    // recorded, and only RefreshScene builds. On the same stage its camera
    // and cut scene stay.
    if (!keepStage) {
        view.ClearCamera();
        view.SetCutSceneName(CUT_SCENE_NAME);
    }
    view.SetUnit(m_Unit.Get());
    view.SetAnimation(animation, -1);
    view.RefreshScene();
    if (previous) {
        previous->Destroy(1, 1);
    }
    return view.GetUnitNode() != nullptr ? 1 : 0;
}

CUnit* CSovereignPreview::CreatePreviewUnit(CUnitType& type)
{
    // Before any game no world has installed the unit factories yet; they
    // are plain makers, the very ones a world installs.
    if (GetGameObjectFactories().constructUnit[UNIT_CLASS_CHAMPION] == nullptr) {
        RegisterUnitFactories();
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
        return nullptr;
    }
    champion->SetRegistered(false);
    // Without an owner the faction's design colours the figure (hair,
    // gloves, boots), as it colours a unit of that design in the game.
    SmartPtr<CFactionConfig> faction;
    faction.Attach(FindPreviewFaction(type));
    champion->SetDesign(faction.Get());
    champion->EquipStartingItems(-1);
    return champion;
}

CSceneNode* CSovereignPreview::PeekFigureNode() const
{
    if (const auto* unitView = dynamic_cast<const CUnitSceneViewWindow*>(GetView())) {
        return unitView->GetUnitNode();
    }
    return m_Figure.Get();
}

void CSovereignPreview::Clear()
{
    const platform::CCrtRandStateScope rules;
    if (auto* unitView = dynamic_cast<CUnitSceneViewWindow*>(GetView())) {
        // The view's figure of the unit and the cut scene's stage go first:
        // the unit is destroyed below.
        if (m_Unit) {
            unitView->ResetScene();
            unitView->SetUnit(nullptr);
        }
    } else if (GetView() != nullptr) {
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
    m_Unit.Attach(CreatePreviewUnit(type));
    if (!m_Unit) {
        return MakeModelFigure(type, animation);
    }
    return m_Unit->CreateTemporarySceneNode(animation, 0, 1, 0);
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

void CSovereignPreview::StageFigure(CUnitType& type)
{
    std::vector<SPreviewCharacter> characters;
    CollectPreviewCharacters(m_Figure.Get(), false, characters);
    // A preview unit's figure has its design's colours; a type's model
    // alone is given them here.
    float colours[PREVIEW_COLOUR_SLOTS][4] = {};
    const bool faction = !m_Unit && GatherPreviewColours(type, colours);
    for (const SPreviewCharacter& entry : characters) {
        CCharacterGraphic* character = entry.character;
        // The world's light, distance fog and zoom curve are the map's: the
        // fog measures from the camera to its target, which a cut scene's
        // free camera holds a step before its eye, so the figure drowned in
        // the fog's colour. The portrait's figure keeps the stage's light,
        // no fog and one size.
        character->SetFogEnabled(false);
        character->SetOwnLighting(1);
        character->SetScaleFlags(0, 0);
        character->SetIgnoreUnitScaleOption(1);
        character->SetBlinkEnabled(0);
        if (faction) {
            for (int32_t slot = 0; slot < PREVIEW_COLOUR_SLOTS && slot < CCharacterGraphic::COLOR_COUNT; ++slot) {
                character->SetMaterialColor(slot, colours[slot]);
            }
        }
        // The items a figure holds keep their size on it.
        if (!entry.held) {
            character->SetModelScale(std::min(character->GetModelScale(), PREVIEW_MAX_MODEL_SCALE));
        }
        if (!m_CutScene) {
            continue;
        }
        const SCutSceneColor& ambient = m_CutScene->GetAmbientLight();
        const SCutSceneColor& diffuse = m_CutScene->GetDiffuseLight();
        const SCutSceneColor& rim0 = m_CutScene->GetRimLightColor0();
        const SCutSceneColor& rim1 = m_CutScene->GetRimLightColor1();
        character->SetLightAmbient(ambient.r, ambient.g, ambient.b, ambient.a);
        character->SetLightDiffuse(diffuse.r, diffuse.g, diffuse.b, diffuse.a);
        character->SetRimLightDiffuse0(rim0.r, rim0.g, rim0.b, rim0.a);
        character->SetRimLightDiffuse1(rim1.r, rim1.g, rim1.b, rim1.a);
        const SVector3& direction = m_CutScene->GetLightDirection();
        character->SetLightDirection(direction.x, direction.y, direction.z, 1.0f);
        const float rimDirection0[3] = {m_CutScene->GetRimLightDirection0().x, m_CutScene->GetRimLightDirection0().y,
                                        m_CutScene->GetRimLightDirection0().z};
        const float rimDirection1[3] = {m_CutScene->GetRimLightDirection1().x, m_CutScene->GetRimLightDirection1().y,
                                        m_CutScene->GetRimLightDirection1().z};
        character->SetRimLightDirection0(rimDirection0);
        character->SetRimLightDirection1(rimDirection1);
    }
}

void CSovereignPreview::AttachCutScene()
{
    auto* sceneView = dynamic_cast<CSceneViewWindow*>(GetView());
    if (sceneView != nullptr) {
        sceneView->ClearScene(false);
    }
    m_CutScene.Attach(CreateCutSceneByName(CUT_SCENE_NAME));
    if (!m_CutScene) {
        return;
    }
    if (sceneView != nullptr) {
        m_CutScene->SetSceneViewWindow(sceneView);
    } else {
        StagePlainView();
    }
}

void CSovereignPreview::StagePlainView()
{
    CModelViewWindow* view = GetView();
    ICamera* camera = view->GetCamera();
    const std::vector<CCutSceneCamera*>& shots = m_CutScene->GetCameras();
    const int32_t active = m_CutScene->GetActiveCamera();
    const CCutSceneCamera* shot = nullptr;
    if (active >= 0 && size_t(active) < shots.size()) {
        shot = shots[size_t(active)];
    } else if (!shots.empty()) {
        shot = shots.front();
    }
    if (camera != nullptr && shot != nullptr) {
        // The view's orbit camera takes the stage camera's pose, as a cut
        // scene's own camera is set up.
        view->SetNearFar(shot->GetNearPlane(), shot->GetFarPlane());
        camera->SetRotation(PREVIEW_HALF_PI, -PREVIEW_HALF_PI);
        camera->SetYUp(true);
        camera->SetFreeMode(true);
        const GFXVector3 position{shot->GetPosition().x, shot->GetPosition().y, shot->GetPosition().z};
        const GFXVector3 lookAt{shot->GetLookAt().x, shot->GetLookAt().y, shot->GetLookAt().z};
        camera->SetFreePose(position, GFXVec3Normalize(GFXVec3Subtract(lookAt, position)));
        camera->SetFieldOfView(shot->GetFieldOfView());
        camera->Update(0.0f);
    }
    for (CCutSceneObject* object : m_CutScene->GetObjects()) {
        const auto* backdrop = dynamic_cast<const CCutSceneObjectBackground*>(object);
        if (backdrop == nullptr || backdrop->GetImageName().empty()) {
            continue;
        }
        // Stretched over the view as the cut scene stretches its backdrop:
        // given as the texture, a small picture is not tiled.
        SmartPtr<CTextureWrapper> texture;
        {
            CResourceManagerRef resources;
            if (resources.Get() != nullptr) {
                texture.Attach(resources.Get()->GetTexture(backdrop->GetImageName().c_str(), true, true));
            }
        }
        const char* image = backdrop->GetImageName().c_str();
        if (backdrop->GetForeground() != 0) {
            view->SetForegroundImage(image, !texture, texture.Get());
        } else {
            view->SetBackgroundImage(image, !texture, texture.Get());
        }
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
