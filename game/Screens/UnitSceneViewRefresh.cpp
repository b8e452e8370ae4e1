// The unit scene view's rebuild: the cut-scene that stages the unit, the
// unit's figure (built anew, or keeping its animation while it takes over
// new equipment), the stage's lights on every animated part, the queued
// poses, and the camera framing the figure when no stage camera applies.
// Only what the dirty flags of SetUnit, SetCutSceneName, SetAnimation and
// SetCamera ask for is redone.
#include "game/Screens/UnitSceneViewWindow.h"

#include "engine/Animation/AnimationLoopQueueEntry.h"
#include "engine/Animation/AnimationStopAllQueueEntry.h"
#include "engine/Animation/IAnimationNode.h"
#include "engine/Animation/RandomAnimationPlayAndStayQueueEntry.h"
#include "engine/BoundingBox.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/RandomHelpers.h"
#include "engine/Core/SmartPtr.h"
#include "engine/CutScene.h"
#include "engine/CutSceneObject.h"
#include "engine/IBackground.h"
#include "engine/ICamera.h"
#include "engine/ISceneSink.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "game/Defs/AnimationTypeNames.h"
#include "game/Defs/CutScene/CutSceneData.h"
#include "game/Defs/CutScene/CutSceneDataPack.h"
#include "game/Defs/InfoCardBackground.h"
#include "game/Defs/UnitType.h"
#include "game/Graphics/CharacterGraphic.h"
#include "game/Graphics/MultiCharacterGraphic.h"
#include "game/Objects/Unit.h"
#include "game/SceneNodes/GameSceneSink.h"
#include "game/SceneNodes/OrvaneAnimationNode.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Animation types (the animation definitions' numbering).
constexpr int32_t REFRESH_IDLE = 0;
constexpr int32_t REFRESH_EQUIP_IDLE = 2;
constexpr int32_t REFRESH_BATTLE_IDLE = 3;
constexpr int32_t REFRESH_CLOTH_POSE = 11;
constexpr int32_t REFRESH_ATTACK = 17;
constexpr int32_t REFRESH_MIRROR_IDLE = 51;
constexpr int32_t REFRESH_HERO_POSE_RIGHT = 56;
constexpr int32_t REFRESH_EQUIP_IDLE_TWO = 66;
constexpr int32_t REFRESH_EQUIP_IDLE_STAFF = 73;
// The figure builder starts the world map's plain standing idle (its own
// animation ids, not types); the queue below replaces it at once.
constexpr int32_t REFRESH_BUILDER_IDLE = 17;
// A map kind without ground: every figure of the group stands at height 0.
constexpr int32_t REFRESH_FLAT_GROUND = -1;
// A new queue is advanced this far at once, so the first frame drawn
// already shows its pose rather than the model's bind pose.
constexpr float REFRESH_SETTLE_SECONDS = 0.01f;
// The reaction's attack starts this long before the battle idle ends, and
// the pose after it as long before the attack ends.
constexpr float REFRESH_REACTION_OVERLAP = 0.2f;
constexpr float REFRESH_REACTION_FADE_IN = 0.2f;
constexpr float REFRESH_FADE_OUT = 0.5f;
constexpr float REFRESH_HOLD_AFTER_LOOP_BLEND = 0.5f;

template <class TFace>
TFace* QueryRefreshFace(CSceneNode* node, uint32_t interfaceId)
{
    void* face = nullptr;
    if (node == nullptr || !node->QueryInterface(interfaceId, &face)) {
        return nullptr;
    }
    return static_cast<TFace*>(face);
}

// The held poses: idles, the cloth pose, the mirror idles and hero poses,
// the weapon-specific equip idles.
bool IsHeldPoseType(int32_t type)
{
    return type == REFRESH_IDLE || type == REFRESH_EQUIP_IDLE || type == REFRESH_CLOTH_POSE ||
           (type >= REFRESH_MIRROR_IDLE && type <= REFRESH_HERO_POSE_RIGHT) ||
           (type >= REFRESH_EQUIP_IDLE_TWO && type <= REFRESH_EQUIP_IDLE_STAFF);
}

bool IsWeaponEquipIdle(int32_t type)
{
    return type >= REFRESH_EQUIP_IDLE_TWO && type <= REFRESH_EQUIP_IDLE_STAFF;
}

int32_t DrawAnimationIndex(int32_t count)
{
    // The presentation stream: a seeded game draws the same numbers for its
    // rules whether or not a screen shows a unit.
    return count > 0 ? PresentationRand() % count : 0;
}

// Queues onto one animated node of the figure.
class CRefreshQueue
{
public:
    CRefreshQueue(IAnimationNode& node, CSceneNode* target, float speed)
        : m_Node(node), m_Target(target), m_Speed(speed)
    {
    }

    int32_t Count(int32_t type) const { return m_Node.GetAnimationCountOfType(type); }

    void StopAll()
    {
        SmartPtr<CAnimationQueueEntry> entry(new CAnimationStopAllQueueEntry(m_Target, 0.0f, 0.0f));
        m_Node.QueueAnimation(entry.Get());
    }

    // One play; the end time in seconds from now.
    float Loop(float start, int32_t type, int32_t index, float fadeIn, float fadeOut)
    {
        SmartPtr<CAnimationLoopQueueEntry> entry(
            new CAnimationLoopQueueEntry(m_Target, start, type, index, 1, fadeIn, fadeOut, 1, m_Speed));
        m_Node.QueueAnimation(entry.Get());
        return entry->GetDuration();
    }

    void HoldOne(int32_t type, int32_t index)
    {
        SmartPtr<CRandomAnimationPlayAndStayQueueEntry> entry(
            new CRandomAnimationPlayAndStayQueueEntry(m_Target, 0.0f, 0.0f, 1, 0.0f, m_Speed));
        entry->AddCandidate(type, index, m_Node.GetAnimationLikelihood(type, index));
        m_Node.QueueAnimation(entry.Get());
    }

    // Every animation of the type, one chosen by its weight.
    void HoldAll(int32_t type, float start, float blend)
    {
        SmartPtr<CRandomAnimationPlayAndStayQueueEntry> entry(
            new CRandomAnimationPlayAndStayQueueEntry(m_Target, start, blend, 1, blend, m_Speed));
        const int32_t count = Count(type);
        for (int32_t i = 0; i < count; ++i) {
            entry->AddCandidate(type, i, m_Node.GetAnimationLikelihood(type, i));
        }
        m_Node.QueueAnimation(entry.Get());
    }

private:
    IAnimationNode& m_Node;
    CSceneNode* m_Target;   // the node whose queue this is
    float m_Speed;
};
} // namespace

void CUnitSceneViewWindow::RefreshScene()
{
    // The figure is only for the eye, but the character graphics it is made
    // of draw from the thread's game generator (their blinking): what a
    // screen or a portrait shows must not move the numbers of the game's
    // rules, so the generator is put back as it was.
    const platform::CCrtRandStateScope rules;
    bool frameUnit = false;
    SmartPtr<CCutScene> cutScene;
    cutScene.Attach(StageCutScene(&frameUnit));

    if (m_ModelDirty && m_UnitNode) {
        RemoveUnitNode();
    }

    if (m_Unit) {
        const float speed = ApplyUnitBackground();
        RebuildUnitNode();
        SmartPtr<IMultiCharacterGraphic> stack;
        stack.Attach(QueryRefreshFace<IMultiCharacterGraphic>(m_UnitNode.Get(), IID_MULTI_CHARACTER_GRAPHIC));
        if (stack) {
            if (m_EyeTextureDirty) {
                SmartPtr<CSceneNode> figure;
                figure.Attach(GetShownFigure(m_UnitNode.Get(), m_Mounted));
                SmartPtr<ICharacterGraphic> character;
                character.Attach(QueryRefreshFace<ICharacterGraphic>(figure.Get(), IID_CHARACTER_GRAPHIC));
                if (character) {
                    character->SetMaterialTextureSet(MATERIAL_EYES, m_EyeTexture.c_str());
                }
            }
            ApplyFigureOptions(cutScene.Get(), speed);
            if (m_UnitNode->GetParent() == nullptr) {
                AddSceneNode(m_UnitNode.Get());
            }
            if (GetCamera() != nullptr) {
                if (frameUnit && !m_CameraSet) {
                    FrameUnit();
                }
                if (m_CameraSet) {
                    ApplyCamera();
                }
            }
        }
    }

    m_CutSceneDirty = false;
    m_ModelDirty = false;
    m_EquipmentDirty = false;
    m_AnimationDirty = false;
    m_ColorDirty = false;
}

CCutScene* CUnitSceneViewWindow::StageCutScene(bool* frameUnit)
{
    SmartPtr<CCutSceneDataPack> unitPack;
    if (m_Unit && m_Unit->GetUnitType() != nullptr) {
        unitPack.Attach(FindCutSceneDataPackByName(m_Unit->GetUnitType()->GetCutSceneDataPack().c_str()));
    }
    SmartPtr<CCutSceneDataPack> defaultPack;
    defaultPack.Attach(FindCutSceneDataPackByName(DEFAULT_CUT_SCENE_PACK));
    const char* name = unitPack ? unitPack->GetCutSceneNameByType(m_CutSceneType.c_str()) : nullptr;
    if (name == nullptr && defaultPack) {
        name = defaultPack->GetCutSceneNameByType(m_CutSceneType.c_str());
    }
    // A type no pack lists may itself name a cut-scene.
    const std::string cutSceneName = name != nullptr ? name : m_CutSceneType;

    SmartPtr<CCutSceneData> data;
    data.Attach(FindCutSceneDataByName(cutSceneName.c_str()));
    if (!data) {
        EchoDebugMessage("WARNING: No cutscene of internal name %s found, using subpack type name %s.  Will default "
                         "to default camera based on unit bound box",
                         cutSceneName.c_str(), m_CutSceneType.c_str());
        *frameUnit = true;
        return nullptr;
    }
    CCutScene* cutScene = data->CreateCutScene();
    if (cutScene != nullptr && m_CutSceneDirty) {
        if (m_Mounted && m_Unit && !m_Unit->IsShownDismounted()) {
            cutScene->SetActiveCameraByName(MOUNTED_CAMERA_NAME);
        }
        // The stage shown before leaves the scene first: its objects'
        // nodes would stay in the scene with the new stage's.
        if (CCutScene* previous = GetCutScene()) {
            for (CCutSceneObject* object : previous->GetObjects()) {
                SmartPtr<CSceneNode> node;
                node.Attach(object->GetSceneNode());
                if (node) {
                    RemoveSceneNode(node.Get());
                }
            }
        }
        cutScene->SetSceneViewWindow(this);
        ++m_RebuildCounts.stages;
    }
    return cutScene;
}

float CUnitSceneViewWindow::ApplyUnitBackground()
{
    const CUnitType* type = m_Unit->GetUnitType();
    if (!m_CutSceneDirty || m_KeepBackground || type == nullptr) {
        return 1.0f;
    }
    if (const CInfoCardBackground* background = type->GetInfoCardBackground()) {
        // One picture stretched over the view: given as the texture, a small
        // picture is not tiled.
        SmartPtr<CTextureWrapper> texture;
        {
            CResourceManagerRef resources;
            if (resources.Get() != nullptr) {
                texture.Attach(resources.Get()->GetTexture(background->GetImage().c_str(), true, true));
            }
        }
        SetBackgroundImage(background->GetImage().c_str(), !texture, texture.Get());
        SmartPtr<IBackground> backdrop;
        backdrop.Attach(QueryRefreshFace<IBackground>(GetBackgroundNode(), IID_BACKGROUND));
        if (backdrop) {
            backdrop->SetFitFlag(background->GetStretchToFit());
            backdrop->SetUpright(type->GetInfoCardBackgroundFlipped() != 0 ? 0 : 1);
        }
    }
    return type->GetSpeedScale();
}

void CUnitSceneViewWindow::RemoveUnitNode()
{
    SmartPtr<IMultiCharacterGraphic> stack;
    stack.Attach(QueryRefreshFace<IMultiCharacterGraphic>(m_UnitNode.Get(), IID_MULTI_CHARACTER_GRAPHIC));
    if (stack) {
        stack->RemoveAllMembers(true, true);
    }
    RemoveSceneNode(m_UnitNode.Get());
    m_UnitNode.Reset();
}

void CUnitSceneViewWindow::RebuildUnitNode()
{
    const bool mounted = m_Unit->IsShownMounted();
    // Nothing to take from a new node: the figure shown stays as it is.
    if (!m_ModelDirty && mounted == m_Mounted && !(m_EquipmentDirty && m_UnitNode)) {
        return;
    }
    if (!m_Sink) {
        m_Sink = std::make_unique<CGameSceneSink>(GetScene());
    }
    m_Sink->SetScene(GetScene());
    SmartPtr<CSceneNode> built;
    {
        CSceneSinkScope scope(*m_Sink);
        built.Attach(m_Unit->CreateTemporarySceneNode(REFRESH_BUILDER_IDLE, 1, m_SingleFigure ? 1 : 0, 1));
    }
    if (!built) {
        // The unit's builder has said why (a type without model names).
        EchoDebugMessage("WARNING: CUnitSceneViewWindow: no figure for the unit %s; the view shows none",
                         m_Unit->GetName().c_str());
    }
    if (m_ModelDirty || mounted != m_Mounted) {
        if (m_UnitNode && m_UnitNode.Get() != built.Get()) {
            RemoveUnitNode();
        }
        m_UnitNode = built;
        m_Mounted = mounted;
        ++m_RebuildCounts.figures;
    } else if (m_EquipmentDirty && m_UnitNode && built) {
        TakeOverEquipment(built.Get());
        ++m_RebuildCounts.equipment;
    }
}

void CUnitSceneViewWindow::TakeOverEquipment(CSceneNode* newNode)
{
    SmartPtr<CSceneNode> oldFigure;
    oldFigure.Attach(GetShownFigure(m_UnitNode.Get(), m_Mounted));
    SmartPtr<CSceneNode> newFigure;
    newFigure.Attach(GetShownFigure(newNode, m_Mounted));
    SmartPtr<IAnimationNode> oldAnimated;
    oldAnimated.Attach(QueryRefreshFace<IAnimationNode>(oldFigure.Get(), IID_ANIMATION_NODE));
    SmartPtr<IAnimationNode> newAnimated;
    newAnimated.Attach(QueryRefreshFace<IAnimationNode>(newFigure.Get(), IID_ANIMATION_NODE));
    if (oldAnimated && newAnimated) {
        // What hangs on the bones: the old figure's goes, the new figure's
        // moves over at the same bones.
        oldAnimated->DetachAllNodes(0, 0);
        newAnimated->TransferAttachedNodes(oldAnimated.Get());
        newAnimated->DetachAllNodes(0, 0);
        // What the figure wears as its children (the items' models): the
        // same exchange.
        while (oldFigure->GetChildCount() > 0) {
            oldFigure->RemoveChild(oldFigure->GetChild(0));
        }
        while (newFigure->GetChildCount() > 0) {
            SmartPtr<CSceneNode> item(newFigure->GetChild(0));
            newFigure->RemoveChild(item.Get());
            oldFigure->AddChild(item.Get());
        }
        oldFigure->SetBoundsDirty();
    }
    SmartPtr<IMultiCharacterGraphic> stack;
    stack.Attach(QueryRefreshFace<IMultiCharacterGraphic>(newNode, IID_MULTI_CHARACTER_GRAPHIC));
    if (stack) {
        stack->RemoveAllMembers(true, true);
    }
}

void CUnitSceneViewWindow::ApplyFigureOptions(CCutScene* cutScene, float speed)
{
    SmartPtr<IMultiCharacterGraphic> stack;
    stack.Attach(QueryRefreshFace<IMultiCharacterGraphic>(m_UnitNode.Get(), IID_MULTI_CHARACTER_GRAPHIC));
    stack->SetMapKind(REFRESH_FLAT_GROUND);
    SmartPtr<CSceneNode> first;
    if (stack->GetMemberCount() > 0) {
        first.Attach(stack->GetMember(0));
    }
    if (!first) {
        return;
    }
    SmartPtr<CSceneNode> figure;
    figure.Attach(GetShownFigure(m_UnitNode.Get(), m_Mounted));
    {
        SmartPtr<ICharacterGraphic> character;
        character.Attach(QueryRefreshFace<ICharacterGraphic>(first.Get(), IID_CHARACTER_GRAPHIC));
        if (character) {
            character->SetMaximumScale(1.0f);
        }
        SmartPtr<ICharacterGraphic> worn;
        worn.Attach(QueryRefreshFace<ICharacterGraphic>(figure.Get(), IID_CHARACTER_GRAPHIC));
        if (worn && m_TextureDirty) {
            worn->SetMaterialTextureSet(MATERIAL_SKIN, m_Slot1Texture.c_str());
        }
        SmartPtr<IOrvaneAnimationNode> looks;
        looks.Attach(QueryRefreshFace<IOrvaneAnimationNode>(figure.Get(), IID_ORVANE_ANIMATION_NODE));
        if (looks && m_ColorDirty) {
            looks->SetMaterialColor(MATERIAL_SKIN, m_Color);
        }
        SmartPtr<IAnimationNode> skeleton;
        skeleton.Attach(QueryRefreshFace<IAnimationNode>(first.Get(), IID_ANIMATION_NODE));
        if (skeleton) {
            skeleton->SetDrawSkeleton(0);
        }
    }

    std::vector<SmartPtr<CSceneNode>> animated;
    animated.emplace_back(first);
    if (m_Mounted && figure && figure.Get() != first.Get()) {
        animated.emplace_back(figure);
    }
    for (int32_t i = 0; i < first->GetChildCount(); ++i) {
        CSceneNode* child = first->GetChild(i);
        if (child != figure.Get()) {
            animated.emplace_back(child);
        }
    }
    for (const SmartPtr<CSceneNode>& node : animated) {
        LightAndAnimate(node.Get(), cutScene, speed);
    }
}

void CUnitSceneViewWindow::LightAndAnimate(CSceneNode* node, CCutScene* cutScene, float speed)
{
    SmartPtr<IAnimationNode> animated;
    animated.Attach(QueryRefreshFace<IAnimationNode>(node, IID_ANIMATION_NODE));
    if (animated) {
        animated->SetLightDirection(m_LightDirection[0], m_LightDirection[1], m_LightDirection[2], 1.0f);
        if (cutScene != nullptr) {
            const SCutSceneColor& ambient = cutScene->GetAmbientLight();
            const SCutSceneColor& diffuse = cutScene->GetDiffuseLight();
            const SCutSceneColor& rim0 = cutScene->GetRimLightColor0();
            const SCutSceneColor& rim1 = cutScene->GetRimLightColor1();
            const SVector3& direction = cutScene->GetLightDirection();
            const float rimDirection0[3] = {cutScene->GetRimLightDirection0().x, cutScene->GetRimLightDirection0().y,
                                            cutScene->GetRimLightDirection0().z};
            const float rimDirection1[3] = {cutScene->GetRimLightDirection1().x, cutScene->GetRimLightDirection1().y,
                                            cutScene->GetRimLightDirection1().z};
            animated->SetLightAmbient(ambient.r, ambient.g, ambient.b, ambient.a);
            animated->SetLightDiffuse(diffuse.r, diffuse.g, diffuse.b, diffuse.a);
            animated->SetRimLightDiffuse0(rim0.r, rim0.g, rim0.b, rim0.a);
            animated->SetRimLightDiffuse1(rim1.r, rim1.g, rim1.b, rim1.a);
            animated->SetLightDirection(direction.x, direction.y, direction.z, 1.0f);
            animated->SetRimLightDirection0(rimDirection0);
            animated->SetRimLightDirection1(rimDirection1);
        }
        if (m_ModelDirty || m_AnimationDirty) {
            QueueAnimations(animated.Get(), node, speed);
            const int32_t option = animated->GetAnimationUserFlag();
            animated->SetAnimationUserFlag(0);
            node->Update(REFRESH_SETTLE_SECONDS);
            animated->SetAnimationUserFlag(option);
        }
    }
    SmartPtr<ICharacterGraphic> character;
    character.Attach(QueryRefreshFace<ICharacterGraphic>(node, IID_CHARACTER_GRAPHIC));
    if (character) {
        character->SetOwnLighting(1);
        // The world map's zoom curve, unit size option and distance fog are
        // the map's: the stage's camera is no map camera (its fog drowned
        // the figure in its colour).
        character->SetScaleFlags(0, 0);
        character->SetIgnoreUnitScaleOption(1);
        // A figure in a view does not blink: a portrait draws alike each
        // run, and each blink draws from the game's generator.
        character->SetBlinkEnabled(0);
    }
    SmartPtr<IOrvaneAnimationNode> looks;
    looks.Attach(QueryRefreshFace<IOrvaneAnimationNode>(node, IID_ORVANE_ANIMATION_NODE));
    if (looks) {
        looks->SetFogEnabled(false);
    }
}

void CUnitSceneViewWindow::QueueAnimations(IAnimationNode* node, CSceneNode* target, float speed)
{
    // What the builder or an earlier refresh queued goes: a held pose left
    // in the queue would pick again at its loop's end.
    node->ClearAnimationQueue();
    CRefreshQueue queue(*node, target, speed);
    queue.StopAll();

    if (m_ReactNow) {
        float t = 0.0f;
        if (const int32_t count = queue.Count(REFRESH_BATTLE_IDLE); count > 0) {
            t = queue.Loop(0.0f, REFRESH_BATTLE_IDLE, DrawAnimationIndex(count), REFRESH_REACTION_FADE_IN,
                           REFRESH_FADE_OUT) -
                REFRESH_REACTION_OVERLAP;
        }
        if (const int32_t count = queue.Count(REFRESH_ATTACK); count > 0) {
            t = queue.Loop(t, REFRESH_ATTACK, DrawAnimationIndex(count), REFRESH_REACTION_FADE_IN, REFRESH_FADE_OUT) -
                REFRESH_REACTION_OVERLAP;
        }
        if (queue.Count(m_IdleAfterReaction) > 0) {
            queue.HoldAll(m_IdleAfterReaction, t, REFRESH_REACTION_FADE_IN);
        }
        return;
    }

    const int32_t type = m_AnimationType;
    const int32_t index = m_AnimationIndex;
    if (IsHeldPoseType(type)) {
        if (index >= 0) {
            int32_t count = queue.Count(type);
            if (count == 0 && IsWeaponEquipIdle(type)) {
                // A model without the weapon's equip idle keeps the plain one,
                // for later refreshes too.
                m_AnimationType = REFRESH_EQUIP_IDLE;
                count = queue.Count(REFRESH_EQUIP_IDLE);
                if (count == 0) {
                    EchoDebugMessage("WARNING: Unit %s failed to find an equip idle animation.",
                                     m_Unit->GetName().c_str());
                }
            }
            if (count > 0) {
                queue.HoldOne(m_AnimationType, index);
            }
        } else if (queue.Count(type) > 0) {
            queue.HoldAll(type, 0.0f, 0.0f);
        } else if (IsWeaponEquipIdle(type) && queue.Count(REFRESH_EQUIP_IDLE) > 0) {
            queue.HoldAll(REFRESH_EQUIP_IDLE, 0.0f, 0.0f);
        } else {
            queue.HoldAll(REFRESH_IDLE, 0.0f, 0.0f);
        }
        return;
    }

    float t = 0.0f;
    if (index < 0) {
        if (const int32_t count = queue.Count(type); count > 0) {
            t = queue.Loop(0.0f, type, DrawAnimationIndex(count), 0.0f, REFRESH_FADE_OUT);
        } else {
            EchoDebugMessage("WARNING: Unit scene view could not find animation of type: %s",
                             GetAnimationTypeName(type).c_str());
        }
    } else {
        t = queue.Loop(0.0f, type, index, 0.0f, 0.0f);
    }
    if (queue.Count(m_IdleAfterReaction) > 0) {
        queue.HoldAll(m_IdleAfterReaction, t, REFRESH_HOLD_AFTER_LOOP_BLEND);
    }
}

void CUnitSceneViewWindow::FrameUnit()
{
    ICamera* camera = GetCamera();
    m_UnitNode->SetBoundsDirty();
    m_UnitNode->RecalculateBoundingBox();
    CBoundingBox box;
    m_UnitNode->GetBoundingBox(&box);
    if (box.IsEmpty()) {
        return;
    }
    const float width = std::max(box.GetExtent(0), box.GetExtent(2));
    const float height = box.GetExtent(1);
    FrameBounds(width, height, camera->GetFieldOfView(), camera->GetAspectRatio(), m_CameraTarget, m_CameraPosition);
    m_FieldOfView = camera->GetFieldOfView();
    m_CameraSet = true;
}
