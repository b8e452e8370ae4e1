/*
 * Keeps what a view of one unit should show and works out how much of it has changed. SetUnit,
 * SetCutSceneName and SetAnimation store the new values and raise dirty flags without touching the
 * scene; RefreshScene later does the work those flags ask for. The camera is stored here as well:
 * the camera keys change the stored values and put them on the engine's camera at once through
 * ApplyCamera, which a refresh also uses. GetShownFigure finds the figure inside the unit's node,
 * both for the colour set here and for the refresh. ResetScene drops the figure and marks figure
 * and stage to be built again.
 */
#include "game/Screens/UnitSceneViewWindow.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/ICamera.h"
#include "engine/Renderer/GFXViewMath.h"
#include "engine/SceneNode.h"
#include "game/Defs/DefValueTypes.h"
#include "game/Defs/EffectAttachment.h"
#include "game/Defs/UnitType.h"
#include "game/Graphics/CharacterGraphic.h"
#include "game/Graphics/MultiCharacterGraphic.h"
#include "game/Objects/Unit.h"
#include "game/SceneNodes/GameSceneSink.h"
#include "game/SceneNodes/OrvaneAnimationNode.h"
#include "game/Shell/WorldLighting.h"
#include "platform/os/AsciiText.h"
#include "platform/window/WindowMessages.h"

#include <cmath>
#include <cstdio>

namespace
{
constexpr float UNIT_VIEW_HALF_PI = 1.5707964f;
constexpr float UNIT_VIEW_PI = 3.14159265f;
// One press of Ctrl+C or Ctrl+V widens or narrows the field of view by
// this much (radians, a twentieth of a half turn).
constexpr float UNIT_VIEW_FOV_STEP = 0.15707964f;
// 180 divided by pi; used only for the printed field of view, since the stored angle stays in
// radians.
constexpr float UNIT_VIEW_RADIANS_TO_DEGREES = 57.295776f;
// The camera keys: the key code in the low half of the key-down message's
// parameter, with this bit while Ctrl is held.
constexpr uint32_t UNIT_VIEW_CTRL_BIT = 0x4000;

// Builds a case label at compile time: 'A' is 0x41, so Ctrl+A becomes 0x4041, and the letter
// without Ctrl matches no label.
constexpr uint32_t UnitViewCtrlKey(char letter)
{
    return UNIT_VIEW_CTRL_BIT | uint32_t(letter);
}

// Gives null for a null node or a node without the interface, so callers test only the result. The
// callers attach the result to a SmartPtr, which releases it. TFace must be the type that belongs
// to interfaceId, because the cast from void* checks nothing.
template <class TFace>
TFace* QueryUnitViewFace(CSceneNode* node, uint32_t interfaceId)
{
    void* face = nullptr;
    if (node == nullptr || !node->QueryInterface(interfaceId, &face)) {
        return nullptr;
    }
    return static_cast<TFace*>(face);
}
} // namespace

CUnitSceneViewWindow::CUnitSceneViewWindow(MWin* parent) : CCutSceneViewWindow(parent)
{
    // The world's default light stands in until SetLightDirection is called; a stage with its own
    // light replaces it during a refresh.
    SDefVector3 direction;
    GetDefaultWorldLightDir(direction);
    m_LightDirection[0] = direction.x;
    m_LightDirection[1] = direction.y;
    m_LightDirection[2] = direction.z;
    // The figure stands still before its stage's camera: no turning, no
    // dragging, no wheel zoom (the model view zooms only with a user value).
    SetAutoRotateSpeed(0.0f);
    SetAutoRotate(false);
    SetDragPanEnabled(false);
    SetDragRotateEnabled(false);
    SetUserValue(0);
}

// Lets go of the unit before its figure, and of both before the base class is torn down.
CUnitSceneViewWindow::~CUnitSceneViewWindow()
{
    m_Unit.Reset();
    m_UnitNode.Reset();
}

// Has the form the control factory calls, which is why it takes a memory manager it does not use.
MWin* CUnitSceneViewWindow::Create(MWin* parent, MemManager*, uint16_t id)
{
    auto* window = new CUnitSceneViewWindow(parent);
    window->SetId(id);
    return window;
}

void CUnitSceneViewWindow::RegisterUserType()
{
    // Registered once; a second registration would be refused anyway.
    static const bool registered = SUCCEEDED(RegisterEFUserType(USER_TYPE_NAME, &CUnitSceneViewWindow::Create));
    (void)registered;
}

// Null counts as an empty name. The flag is raised even for the name already set, so calling this
// again stages the cut-scene anew.
void CUnitSceneViewWindow::SetCutSceneName(const char* name)
{
    m_CutSceneType = name != nullptr ? name : "";
    m_CutSceneDirty = true;
}

// Compares the unit with what was stored at the last call and picks the least work: a new figure,
// or only new equipment on the figure shown. The comparisons need the old values, so each stored
// value is replaced only after its own test, and m_Unit last. A null unit marks the model dirty,
// and the refresh then removes the figure.
void CUnitSceneViewWindow::SetUnit(CUnit* unit)
{
    m_ReactNow = false;
    if (unit != nullptr && unit == m_Unit.Get()) {
        const bool mounted = unit->IsShownMounted();
        // The same unit may have changed since the last call, so its model name is compared too;
        // letter case does not count.
        if (!platform::EqualsNoCase(unit->GetModelName(), m_ModelName)) {
            m_ModelDirty = true;
        } else if (mounted != m_Mounted || (mounted && unit->GetMountName() != m_MountName)) {
            // Mounting, dismounting or another mount: a new figure, and the
            // stage's camera for riders or for those on foot.
            m_ModelDirty = true;
            m_CutSceneDirty = true;
        } else {
            // Same unit, model and mount: the refresh moves the new equipment over and the figure
            // keeps its animation. A changed animation pack or attachment key below still turns
            // this into a full rebuild.
            m_EquipmentDirty = true;
        }
    } else {
        m_ModelDirty = true;
    }

    m_ModelName = unit != nullptr ? unit->GetModelName() : std::string();
    m_Mounted = unit != nullptr && unit->IsShownMounted();
    if (m_Mounted) {
        // The old name stays while the unit is on foot. That does no harm, as the test above reads
        // it only when the unit was mounted before and still is.
        m_MountName = unit->GetMountName();
    }

    if (unit != nullptr) {
        if (const CUnitType* type = unit->GetUnitType()) {
            if (!m_ModelDirty) {
                m_EyeTextureDirty = !platform::EqualsNoCase(m_EyeTexture, type->GetEyeTexture());
            }
            std::string slot1;
            type->GetTexture(1, slot1);
            if (slot1 != m_Slot1Texture) {
                m_TextureDirty = true;
                m_Slot1Texture = slot1;
            }
            const std::string& pack = unit->GetAnimationPackName();
            if (pack != m_AnimationPack) {
                m_ModelDirty = true;
                // A new figure comes with its equipment, so there is nothing left to take over.
                m_EquipmentDirty = false;
                // The first unit shown never reacts: there was no pack before.
                if (!m_AnimationPack.empty()) {
                    m_ReactNow = m_ReactOnChange;
                }
                m_AnimationPack = pack;
            }
            // Effects are part of a figure as it is built, so a change in them asks for a new
            // figure.
            const std::string key = MakeAttachmentKey(*type);
            if (!platform::EqualsNoCase(key, m_AttachmentKey)) {
                m_ModelDirty = true;
                m_AttachmentKey = key;
            }
        }
        m_EyeTexture = unit->GetEyeTextureName();
        // Starts from the stored colour, so a component GetDisplayColor leaves alone does not
        // count as a change.
        float color[4] = {m_Color[0], m_Color[1], m_Color[2], m_Color[3]};
        unit->GetDisplayColor(color);
        if (color[0] != m_Color[0] || color[1] != m_Color[1] || color[2] != m_Color[2] || color[3] != m_Color[3]) {
            for (int i = 0; i < 4; ++i) {
                m_Color[i] = color[i];
            }
            m_ColorDirty = true;
        }
    }
    m_Unit = unit;
}

// The same pair again does nothing, so a running pose is not started over. A refresh may itself
// store the plain equip idle, type 2, when the model lacks the weapon's own: after asking for 70
// and getting 2, asking for 70 again counts as a change.
void CUnitSceneViewWindow::SetAnimation(int32_t type, int32_t index)
{
    if (type == m_AnimationType && index == m_AnimationIndex) {
        return;
    }
    m_AnimationType = type;
    m_AnimationIndex = index;
    m_AnimationDirty = true;
}

// Only stores the pose; m_CameraSet makes the next refresh apply it and keeps FrameUnit from
// replacing it.
void CUnitSceneViewWindow::SetCamera(const float target[3], const float position[3], float fieldOfView)
{
    for (int i = 0; i < 3; ++i) {
        m_CameraTarget[i] = target[i];
        m_CameraPosition[i] = position[i];
    }
    m_FieldOfView = fieldOfView;
    m_CameraSet = true;
}

// The stored numbers stay and GetCamera still returns them. Only the flag falls, so a refresh
// without a cut-scene may frame the unit by its bounds again.
void CUnitSceneViewWindow::ClearCamera()
{
    m_CameraSet = false;
}

// Each output may be null and is then skipped.
void CUnitSceneViewWindow::GetCamera(float target[3], float position[3], float* fieldOfView) const
{
    for (int i = 0; i < 3; ++i) {
        if (target != nullptr) {
            target[i] = m_CameraTarget[i];
        }
        if (position != nullptr) {
            position[i] = m_CameraPosition[i];
        }
    }
    if (fieldOfView != nullptr) {
        *fieldOfView = m_FieldOfView;
    }
}

void CUnitSceneViewWindow::MarkAllDirty()
{
    m_CutSceneDirty = true;
    m_ModelDirty = true;
    m_AnimationDirty = true;
    m_EyeTextureDirty = true;
    m_TextureDirty = true;
    m_ColorDirty = true;
    // The full rebuild covers the equipment, so a separate exchange is not asked for.
    m_EquipmentDirty = false;
}

// Colours the figure shown now and does nothing when there is none. The colour is not stored, so a
// refresh does not repeat it on a later figure.
void CUnitSceneViewWindow::SetCharacterColor(int32_t colorIndex, const float color[4])
{
    SmartPtr<CSceneNode> figure;
    figure.Attach(GetShownFigure(m_UnitNode.Get(), m_Mounted));
    SmartPtr<IOrvaneAnimationNode> animated;
    animated.Attach(QueryUnitViewFace<IOrvaneAnimationNode>(figure.Get(), IID_ORVANE_ANIMATION_NODE));
    if (animated) {
        animated->SetMaterialColor(colorIndex, color);
    }
}

// Takes the figure apart before the scene is cleared: first the members leave the group, then the
// group leaves its parent, then the reference goes. The unit itself stays set, so the next refresh
// can build it again.
void CUnitSceneViewWindow::ResetScene()
{
    if (m_UnitNode) {
        SmartPtr<IMultiCharacterGraphic> stack;
        stack.Attach(QueryUnitViewFace<IMultiCharacterGraphic>(m_UnitNode.Get(), IID_MULTI_CHARACTER_GRAPHIC));
        if (stack) {
            stack->RemoveAllMembers(true, true);
        }
        if (CSceneNode* parent = m_UnitNode->GetParent()) {
            parent->RemoveChild(m_UnitNode.Get());
        }
        m_UnitNode.Reset();
    }
    m_ModelDirty = true;
    // The stage leaves with the scene: the next refresh stages it again.
    m_CutSceneDirty = true;
    ClearScene(false);
}

// Raises no flag: the next refresh that shows a figure reads the value, and a cut-scene's own
// light direction overrides it.
void CUnitSceneViewWindow::SetLightDirection(const float direction[3])
{
    for (int i = 0; i < 3; ++i) {
        m_LightDirection[i] = direction[i];
    }
}

void CUnitSceneViewWindow::UpdateViewport()
{
    GFXViewport viewport = GetWindowViewport();
    viewport.minZ = 0.0f;
    viewport.maxZ = 1.0f;
    // Stored before the camera test, so the viewport is right even while there is no camera.
    StoreViewport(viewport);
    ICamera* camera = GetCamera();
    if (camera == nullptr) {
        return;
    }
    // A unit stands well inside 400 units of the camera: the near and far
    // planes hug it, so its depth is fine-grained.
    camera->SetViewport(viewport.x, viewport.y, viewport.width, viewport.height, VIEW_NEAR, VIEW_FAR);
    camera->CommitView(false);
    camera->SetPitchRange(-UNIT_VIEW_HALF_PI, UNIT_VIEW_HALF_PI);
}

// Handles the camera keys, then passes the message on to the base class whether or not a key
// matched.
intptr_t CUnitSceneViewWindow::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    if (GetMWinCode(message) == MWIN_KEY_DOWN) {
        // The upper half of the parameter is dropped, as the labels hold only the key and the Ctrl
        // bit.
        const uint32_t key = uint32_t(param & 0xFFFF);
        bool moved = true;
        switch (key) {
        case platform::VK_INSERT:
            EchoDebugMessage("CAMERA POSITION: %f %f %f\nCAMERA TARGET: %f %f %f\nCAMERA FOV (Radians): %f\n"
                             "CAMERA FOV (Degrees): %f",
                             m_CameraPosition[0], m_CameraPosition[1], m_CameraPosition[2], m_CameraTarget[0],
                             m_CameraTarget[1], m_CameraTarget[2], m_FieldOfView,
                             m_FieldOfView * UNIT_VIEW_RADIANS_TO_DEGREES);
            moved = false;
            break;
        case UnitViewCtrlKey('A'):
            m_CameraTarget[0] -= m_CameraStep;
            break;
        case UnitViewCtrlKey('D'):
            m_CameraTarget[0] += m_CameraStep;
            break;
        case UnitViewCtrlKey('Z'):
            m_CameraTarget[1] -= m_CameraStep;
            break;
        case UnitViewCtrlKey('X'):
            m_CameraTarget[1] += m_CameraStep;
            break;
        case UnitViewCtrlKey('Q'):
            m_CameraPosition[0] -= m_CameraStep;
            break;
        case UnitViewCtrlKey('E'):
            m_CameraPosition[0] += m_CameraStep;
            break;
        case UnitViewCtrlKey('F'):
            m_CameraPosition[1] -= m_CameraStep;
            break;
        case UnitViewCtrlKey('R'):
            m_CameraPosition[1] += m_CameraStep;
            break;
        case UnitViewCtrlKey('S'):
            m_CameraPosition[2] -= m_CameraStep;
            break;
        case UnitViewCtrlKey('W'):
            m_CameraPosition[2] += m_CameraStep;
            break;
        case UnitViewCtrlKey('C'):
            // Never a straight angle or more: the projection would turn over.
            m_FieldOfView = m_FieldOfView + UNIT_VIEW_FOV_STEP >= UNIT_VIEW_PI ? UNIT_VIEW_PI : m_FieldOfView + UNIT_VIEW_FOV_STEP;
            break;
        case UnitViewCtrlKey('V'):
            // A step that would reach zero or less gives one step instead, so the angle stays
            // positive.
            m_FieldOfView = m_FieldOfView - UNIT_VIEW_FOV_STEP <= 0.0f ? UNIT_VIEW_FOV_STEP
                                                                        : m_FieldOfView - UNIT_VIEW_FOV_STEP;
            break;
        default:
            moved = false;
            break;
        }
        if (moved) {
            ApplyCamera();
        }
    }
    return CCutSceneViewWindow::HandleMessage(window, message, param, data);
}

CUnitSceneViewWindow::SDirtyFlags CUnitSceneViewWindow::GetDirtyFlags() const
{
    SDirtyFlags flags;
    flags.cutScene = m_CutSceneDirty;
    flags.model = m_ModelDirty;
    flags.equipment = m_EquipmentDirty;
    flags.animation = m_AnimationDirty;
    flags.eyeTexture = m_EyeTextureDirty;
    flags.texture = m_TextureDirty;
    flags.color = m_ColorDirty;
    flags.reactNow = m_ReactNow;
    return flags;
}

// Places the camera so that a box of this width and height, standing on the ground, fits the view.
// Half the field of view, and that half times the aspect, must lie above zero and below a quarter
// turn for the tangents to be usable. With width 2, height 4, a field of view of a quarter turn
// and aspect 1, the width needs distance 1, but the half height 2 exceeds 1, so the distance
// becomes 2 before the margin is added.
void CUnitSceneViewWindow::FrameBounds(float width, float height, float fieldOfView, float aspect, float target[3],
                                       float position[3])
{
    const float halfHeight = height / 2.0f;
    // Far enough for the width to fit the field of view, and for the
    // height to fit it as the aspect widens or narrows it.
    float distance = (width / 2.0f) / std::tan(fieldOfView / 2.0f);
    const float vertical = std::tan(aspect * fieldOfView / 2.0f);
    if (halfHeight > distance * vertical) {
        distance = halfHeight / vertical;
    }
    distance += FRAMING_MARGIN;
    target[0] = 0.0f;
    target[1] = halfHeight;
    target[2] = 0.0f;
    // The camera stands at the target's height, turned about the vertical axis by FRAMING_ANGLE
    // from the z axis, so it looks level at the figure's middle.
    position[0] = std::sin(FRAMING_ANGLE) * distance;
    position[1] = halfHeight;
    position[2] = std::cos(FRAMING_ANGLE) * distance;
}

// Joins the effects' addresses and values into one string, so that SetUnit can spot a change with
// one comparison. Because the address is included, equal values in another attachment object still
// give another key; no attachments give an empty key.
std::string CUnitSceneViewWindow::MakeAttachmentKey(const CUnitType& type)
{
    std::string key;
    for (const CEffectAttachment* attachment : type.GetEffectAttachments()) {
        if (attachment == nullptr) {
            continue;
        }
        const SDefVector3& position = attachment->GetEffectPosition();
        const SDefVector3& rotation = attachment->GetEffectRotation();
        char text[512];
        std::snprintf(text, sizeof(text), "%p_%s_%s_%f_%f_%f_%f_%f_%f_%f", static_cast<const void*>(attachment),
                      attachment->GetAttachmentPoint().c_str(), attachment->GetEffectName().c_str(), position.x,
                      position.y, position.z, rotation.x, rotation.y, rotation.z, attachment->GetEffectScale());
        key += text;
    }
    return key;
}

// Returns a counted reference the caller must release, or null when the node is no group or has no
// members. On foot the figure is the first member; mounted it is that member's first child that is
// a character, or the member itself if no child is one.
CSceneNode* CUnitSceneViewWindow::GetShownFigure(CSceneNode* unitNode, bool mounted)
{
    SmartPtr<IMultiCharacterGraphic> stack;
    stack.Attach(QueryUnitViewFace<IMultiCharacterGraphic>(unitNode, IID_MULTI_CHARACTER_GRAPHIC));
    if (!stack || stack->GetMemberCount() == 0) {
        return nullptr;
    }
    CSceneNode* first = stack->GetMember(0);
    if (!mounted || first == nullptr) {
        return first;
    }
    // The rider sits on its mount as the mount's child character.
    for (int32_t i = 0; i < first->GetChildCount(); ++i) {
        CSceneNode* child = first->GetChild(i);
        SmartPtr<ICharacterGraphic> character;
        character.Attach(QueryUnitViewFace<ICharacterGraphic>(child, IID_CHARACTER_GRAPHIC));
        if (character) {
            // The child is held before the mount is released, since the mount's reference may be
            // what keeps the child alive.
            child->AddRef();
            first->Release();
            return child;
        }
    }
    return first;
}

void CUnitSceneViewWindow::ApplyCamera()
{
    ICamera* camera = GetCamera();
    if (camera == nullptr) {
        return;
    }
    const GFXVector3 position{m_CameraPosition[0], m_CameraPosition[1], m_CameraPosition[2]};
    const GFXVector3 target{m_CameraTarget[0], m_CameraTarget[1], m_CameraTarget[2]};
    camera->SetFreeMode(true);
    // The camera takes a direction of unit length, not a target point, so position and target must
    // differ.
    camera->SetFreePose(position, GFXVec3Normalize(GFXVec3Subtract(target, position)));
    camera->SetFieldOfView(m_FieldOfView);
    // The field of view reaches the projection at the camera's next update.
    camera->Update(0.0f);
}
