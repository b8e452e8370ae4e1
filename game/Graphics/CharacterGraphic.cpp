/*
 * Runs an animated figure on the map: it steps fades, blink, colour pulses and zoom scale, then
 * draws the model with its shadows and HUD. Initialize loads the model and makes the shadow
 * decals; Update works out the scale and places the decals; PreRender, Render and PostRender draw
 * with that scale on the world matrix stack and must run in that order. The transparency fade
 * decides whether the figure is stepped and drawn, the fog colour fade whether it gets an outline.
 * Animation annotations become events kept on the node and handed to a callback.
 */
#include "game/Graphics/CharacterGraphic.h"

#include "engine/Animation/AnimationHKBFileData.h"
#include "engine/Animation/IAnimationController.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/Core/RandomHelpers.h"
#include "engine/ICamera.h"
#include "engine/IScene.h"
#include "engine/Renderer/Handles/CubeTextureWrapper.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/AnimationTypeNames.h"
#include "game/Graphics/CharacterGraphicInternal.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/SceneNodes/CharacterGraphicSettings.h"
#include "game/SceneNodes/DecalGraphic.h"
#include "game/SceneNodes/FOWMaskCells.h"
#include "game/OrvaneShell.h"
#include "game/Screens/FullscreenBackgroundWnd.h"
#include "game/Screens/ScreenCharacterHiding.h"
#include "game/hud/HUDGraphic.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <new>

namespace
{
// The pedestrians' merged file: all its animations are equally likely.
constexpr uint32_t CHARACTER_PACK_LIKELIHOOD = 100;

// Display options read by the character.
constexpr int32_t CHARACTER_OPTION_SHADOWS = 13;
constexpr int32_t CHARACTER_OPTION_UNIT_SCALE = 15;
// "UnitScale" 0 .. 4 multiply the zoom scale by these.
constexpr float CHARACTER_UNIT_SCALE_FACTORS[] = {0.5f, 0.75f, 0.9f, 1.25f, 1.5f};

// The longest step an update animates: a stalled frame does not jump.
constexpr float CHARACTER_MAX_STEP_SECONDS = 0.09f;
// A pulse that falls below this counts as finished, and the next colour takes its turn.
constexpr float CHARACTER_PULSE_FLOOR = 0.0001f;
constexpr float CHARACTER_BLINK_STEP_SECONDS = 1.0f / 60.0f;
constexpr float CHARACTER_BLINK_MIN_SECONDS = 3.0f;
constexpr float CHARACTER_BLINK_MAX_SECONDS = 6.0f;
// Blink states run from 0 to this one. State 0 is the long rest of 3 to 6 seconds; 1, 2 and 3 are
// the short steps of a sixtieth of a second.
constexpr int32_t CHARACTER_BLINK_LAST_STATE = 3;
constexpr float CHARACTER_DISTANCE_EPSILON = 0.001f;
// Compared with the camera's zoom fraction, where 1 is nearest, so a larger value means a closer
// camera.
constexpr float CHARACTER_BOB_MIN_DISTANCE = 0.66f;
constexpr float CHARACTER_TWO_PI = 6.2831853f;
constexpr float CHARACTER_SCALE_EPSILON = 1e-6f;
// The fog a character must be clearer than to get an outline.
constexpr float CHARACTER_OUTLINE_MAX_FOG = 0.35f;

// The cloth shadow has this fixed side, while the ground shadow takes its size from the model's
// bounding box.
constexpr float CHARACTER_CLOTH_SHADOW_SIZE = 200.0f;
constexpr int32_t CHARACTER_CLOTH_SHADOW_HEIGHT_KIND = 1;
constexpr float CHARACTER_CLOTH_SHADOW_BIAS = -250.0f;
constexpr int32_t CHARACTER_DECAL_RESOLUTION = 4;

constexpr const char* CHARACTER_TILE_MASK = "gfx/Tile_Trans_Mask.png";
// World units of a map tile's side, for the tile under the model.
constexpr float CHARACTER_TILE_SIZE = 100.0f;
// Hidden with a transparency below this, the particle effects on the bones
// stop too.
constexpr float CHARACTER_ATTACHMENTS_SHOWN_BELOW = 0.99999f;
// The effects on the bones are drawn this much larger than the figure.
constexpr float CHARACTER_EFFECT_SCALE_LEAD = 0.25f;

// The play-sound tag; the sound's name is what follows it.
constexpr const char CHARACTER_SOUND_TAG[] = "hkplaysfx";
// sizeof counts the closing null character, so one is taken off: the tag is 9 characters long.
constexpr size_t CHARACTER_SOUND_TAG_LENGTH = sizeof(CHARACTER_SOUND_TAG) - 1;

std::string CharacterLower(const std::string& text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

bool CharacterShadowsOptionOn()
{
    // Without preferences (tools, tests) characters keep their shadows.
    const CPrefsOptionTable* options = GetPrefsOptionTable();
    return options == nullptr || options->GetBoolOption(CHARACTER_OPTION_SHADOWS) != 0;
}

int32_t CharacterUnitScaleOption()
{
    // The -1 given without preferences lies outside the factor table, so UpdateZoomScale then
    // applies no unit factor.
    const CPrefsOptionTable* options = GetPrefsOptionTable();
    return options != nullptr ? options->GetIntOption(CHARACTER_OPTION_UNIT_SCALE) : -1;
}

} // namespace

CCharacterGraphic::CCharacterGraphic(const char* modelFile, const char* skeletonFile, const char* effectFile,
                                     int32_t noAnimation)
    : COrvaneAnimationNode(CharacterOrEmpty(modelFile), skeletonFile, CharacterOrEmpty(effectFile), noAnimation),
      CFOWColorFadeNode(GFXColorValue{0.2f, 0.2f, 0.2f, 1.0f}),
      m_BlinkTimer(EyeRandomFloatInRange(CHARACTER_BLINK_MIN_SECONDS, CHARACTER_BLINK_MAX_SECONDS)),
      m_ClothShadowRotation(-CHARACTER_TWO_PI / 4.0f)
{
    // The maps and the mask come from the resource manager. Without one the node is still usable,
    // but these handles stay unset, so code that uses them has to test them first, as Restore does
    // with the mask.
    CResourceManagerRef guard;
    if (guard.Get() == nullptr) {
        return;
    }
    // The loop runs one past the last material id on purpose: the slot at MATERIAL_ID_COUNT takes
    // the map that the name lookup gives for id 0 with its second argument true. The array
    // therefore needs MATERIAL_ID_COUNT + 1 elements.
    for (int32_t id = 0; id <= MATERIAL_ID_COUNT; ++id) {
        const char* name = GetMaterialEnvironmentMapName(id < MATERIAL_ID_COUNT ? id : 0, id == MATERIAL_ID_COUNT);
        if (name != nullptr && name[0] != '\0') {
            m_EnvironmentMaps[id].Attach(guard.Get()->GetCubeTexture(name, true, true));
        }
    }
    m_TileMask.Attach(guard.Get()->GetTexture(CHARACTER_TILE_MASK, true, true));
}

CCharacterGraphic::~CCharacterGraphic() = default;

bool CCharacterGraphic::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    // Each face handed out carries a new reference that the caller must release. The casts to the
    // exact interface matter: with several base classes the faces lie at different addresses, and
    // a plain this stored through the void pointer would be read as the wrong one.
    switch (interfaceId) {
    case IID_CHARACTER_GRAPHIC:
        AddRef();
        *out = static_cast<ICharacterGraphic*>(this);
        return true;
    case IID_FOW_TRANSPARENCY_FADE_NODE:
        AddRef();
        *out = static_cast<IFOWTransparencyFadeNode*>(this);
        return true;
    case IID_FOW_COLOR_FADE_NODE:
        AddRef();
        *out = static_cast<IFOWColorFadeNode*>(this);
        return true;
    case IID_SELECTABLE_OBJECT_NODE:
        AddRef();
        *out = static_cast<CSelectableObjectNode*>(this);
        return true;
    default:
        return COrvaneAnimationNode::QueryInterface(interfaceId, out);
    }
}

bool CCharacterGraphic::IntersectRay(const GFXVector3& origin, const GFXVector3& direction, std::vector<SRayHit>& results)
{
    return HitTestModel(origin, direction, results);
}

HRESULT CCharacterGraphic::Initialize(IRenderContext* context)
{
    // A context that is not a scene leaves m_Scene null. The model still initializes, but no
    // decals are made and the zoom counts as 0.
    m_Scene = dynamic_cast<IScene*>(context);
    // Nodes attached earlier are dropped before the model is loaded again, so whoever attached
    // them has to attach them anew after Initialize.
    DetachAllNodes(0, 0);
    m_LightMap.Reset();
    if (!m_LightMapName.empty()) {
        m_LightMap.Attach(FetchCharacterTexture(m_LightMapName.c_str()));
    }
    const HRESULT hr = COrvaneAnimationNode::Initialize(context);
    // Comes after the base call because the ground shadow is sized by the bounding box of the
    // loaded model.
    CreateShadowDecals();
    return hr;
}

void CCharacterGraphic::CreateShadowDecals()
{
    // Both switches are read here, when the decals are made. A figure that is to have no shadow
    // decals must have its shadows disabled before Initialize, as CreateCharacterGraphic does.
    if (m_ShadowsEnabled == 0 || !CharacterShadowsOptionOn() || m_Scene == nullptr) {
        return;
    }
    CBoundingBox box;
    GetScaledBoundingBox(&box);
    // The shadow is a square as wide as the longer ground side of the box: a model 40 wide and 60
    // deep gets a decal of 60 by 60. An empty box gives size 0.
    const float size =
        box.IsEmpty() ? 0.0f : std::max(box.GetMax().x - box.GetMin().x, box.GetMax().z - box.GetMin().z);
    const bool scale = m_ScaleOnZoom != 0;
    m_ShadowDecal.Attach(CreateDecalGraphic(m_Scene, 0.0f, 0.0f, 0.0f, size, size, m_ShadowHeightMapKind,
                                            m_ShadowTexture.c_str(), CHARACTER_DECAL_RESOLUTION, 0.0f, false,
                                            scale));
    if (m_ShadowDecal) {
        m_ShadowDecal->SetName("CharacterGraphic_Shadow");
    } else {
        EchoDebugMessage("ERROR: (CCharacterGraphic) Failed to initialize shadow decal graphic.");
    }
    m_ClothShadowDecal.Attach(CreateDecalGraphic(m_Scene, 0.0f, 0.0f, 0.0f, CHARACTER_CLOTH_SHADOW_SIZE,
                                                 CHARACTER_CLOTH_SHADOW_SIZE, CHARACTER_CLOTH_SHADOW_HEIGHT_KIND,
                                                 CHARACTER_CLOTH_SHADOW_TEXTURE, CHARACTER_DECAL_RESOLUTION, 0.0f,
                                                 true, scale));
    if (m_ClothShadowDecal) {
        m_ClothShadowDecal->SetName("CharacterGraphic_ClothShadow");
        m_ClothShadowDecal->SetSlopeScaleBias(CHARACTER_CLOTH_SHADOW_BIAS);
        m_ClothShadowDecal->SetSlopeScaleBiasEnabled(1);
    } else {
        EchoDebugMessage("ERROR: Cloth shadow got effed during creation");
    }
    // The zoom preference is 0 or 1, so the -1 kept here can match neither and the next
    // UpdateZoomScale does its full work. That is needed even with an unmoved camera, because that
    // pass sets the colours of the new decals. The dirty flag likewise makes PlaceDecals position
    // them.
    m_LastCameraDistance = 0.0f;
    m_LastUnitScaleOption = -1;
    m_LastScaleOnZoom = -1;
    m_ShadowDirty = 1;
}

HRESULT CCharacterGraphic::Update(float seconds)
{
    // The fades are stepped before the early return for hidden figures. A hidden figure that fades
    // back in depends on this: behind that return its fade would stand still and it would never be
    // shown again.
    if (GetFOWTransparencyFadeState() != FOW_TRANSPARENCY_FADE_IDLE) {
        UpdateFOWTransparencyFade(seconds);
        const float transparency = GetFOWTransparency();
        if (m_HideWhenFadedOut != 0 && transparency > CHARACTER_FADED_OUT) {
            SetHidden(true);
            // Hiding a faded-out figure hands its attachments "shown" (see
            // SetHidden): the effects flagged to stop with it stop here.
            StopFlaggedParticleEffects(this);
        } else if (m_ShowWhenFading != 0) {
            SetHidden(false);
        }
        // Passes the new value on to the node's own transparency and to the attached nodes, which
        // the fade step alone does not reach here.
        SetFOWTransparency(transparency);
    }
    if (GetFOWColorFadeState() != FOW_COLOR_FADE_IDLE) {
        UpdateFOWColorFade(seconds);
    }
    const CSceneNode* parent = GetParent();
    if (GetFOWTransparency() > CHARACTER_FADED_OUT || IsHidden() || (parent != nullptr && parent->IsHidden())) {
        return S_OK;
    }
    // The fades above took the full time, while the animation takes the capped step: after a stall
    // of half a second the fade moves on by 0.5 and the animation by 0.09. The speed factor is
    // applied after the cap, so a speed of 2 can step 0.18.
    float step = std::min(seconds, CHARACTER_MAX_STEP_SECONDS);
    if (m_AnimationSpeed != 1.0f) {
        step *= m_AnimationSpeed;
    }
    UpdateColorPulses(step);
    UpdateBlink(step);
    const float distance = UpdateZoomScale();
    m_PhaseTime += step;
    if (m_BobEnabled != 0 && distance > CHARACTER_BOB_MIN_DISTANCE) {
        // Whole turns are taken off so that the phase stays small and the sine precise, without a
        // visible jump: 6.4 becomes about 0.117, which has the same sine.
        while (m_PhaseTime > CHARACTER_TWO_PI) {
            m_PhaseTime -= CHARACTER_TWO_PI;
        }
        GFXMatrix local = *GetLocalMatrix(nullptr);
        // Replaces the height in the local matrix instead of adding to it, so the offset does not
        // build up from frame to frame. With an amplitude of 2 the height swings between -2 and 2,
        // and a height set there by others is lost.
        local.m[13] = std::sin(m_PhaseTime) * m_BobAmplitude;
        SetLocalMatrix(&local);
    }
    // Follows UpdateZoomScale, which may have recoloured the decals, and the bobbing, so that the
    // decals and the HUD are placed after this frame's changes to the figure.
    PlaceDecals(step);
    UpdateHUD(step);
    SetDirty(true);
    return COrvaneAnimationNode::Update(step);
}

void CCharacterGraphic::UpdateColorPulses(float seconds)
{
    if (m_Pulses.empty()) {
        return;
    }
    // The list may have become shorter since the last update, so the index is checked before it is
    // used.
    if (m_PulseIndex >= m_Pulses.size()) {
        m_PulseIndex = 0;
    }
    m_PulseAmount += m_PulseRate * seconds;
    // The fourth component of a pulse colour is the peak its strength climbs to. With a peak of
    // 0.5 and a rate of 1 per second the colour rises for half a second and falls for half a
    // second, then the next colour in the list begins.
    const float top = m_Pulses[m_PulseIndex].rgba[3];
    if (m_PulseAmount >= CHARACTER_PULSE_FLOOR && m_PulseAmount > top) {
        m_PulseAmount = top;
        m_PulseRate = -m_PulseRate;
    } else if (m_PulseAmount < CHARACTER_PULSE_FLOOR) {
        // The rate is negative at the end of a fall; turning its sign lets the next colour start
        // rising from 0. The remainder brings the list back to its first colour after the last.
        m_PulseIndex = (m_PulseIndex + 1) % m_Pulses.size();
        m_PulseAmount = 0.0f;
        m_PulseRate = -m_PulseRate;
    }
}

void CCharacterGraphic::UpdateBlink(float seconds)
{
    if (m_BlinkEnabled == 0) {
        return;
    }
    m_BlinkTimer -= seconds;
    // At most one state is passed in one call, and the timer is set afresh instead of carrying the
    // overshoot over. On a slow frame a blink thus lasts longer but does not skip a state.
    if (m_BlinkTimer >= 1e-5f) {
        return;
    }
    if (m_BlinkState < CHARACTER_BLINK_LAST_STATE) {
        ++m_BlinkState;
        m_BlinkTimer = CHARACTER_BLINK_STEP_SECONDS;
    } else {
        m_BlinkState = 0;
        // Drawing a new pause each time, like the random start in the constructor, keeps a crowd
        // of figures from blinking together.
        m_BlinkTimer = EyeRandomFloatInRange(CHARACTER_BLINK_MIN_SECONDS, CHARACTER_BLINK_MAX_SECONDS);
    }
}

float CCharacterGraphic::UpdateZoomScale()
{
    const ICamera* camera = m_Scene != nullptr ? m_Scene->GetCamera() : nullptr;
    // The camera's zoom as the scale curve measures it: 1 nearest, 0
    // farthest.
    const float distance = camera != nullptr ? camera->GetZoomFraction() : 0.0f;
    const int32_t option = CharacterUnitScaleOption();
    const int32_t preference = IsScaleOnZoom() ? 1 : 0;
    // Nothing that the scale depends on here has changed, so the scale, the shadow colour and the
    // effect factors set earlier stay as they are. Another input changed on its own, such as
    // m_MaximumScale, takes effect at the next change of zoom, option or preference.
    if (std::fabs(distance - m_LastCameraDistance) <= CHARACTER_DISTANCE_EPSILON && option == m_LastUnitScaleOption &&
        preference == m_LastScaleOnZoom) {
        return 0.0f;
    }
    m_LastCameraDistance = distance;
    m_LastUnitScaleOption = option;
    m_LastScaleOnZoom = preference;
    // Scaling with the zoom wins over the constant scale, and the constant scale also steps in
    // when the figure allows zoom scaling but the preference is off. Without global definitions it
    // falls back to 1.
    if (m_ScaleOnZoom != 0 && preference != 0) {
        m_ZoomScale = ScaleByDistance(distance);
    } else if (m_ConstantScale != 0) {
        const COrvaneDefs* defs = GetGlobalDefs();
        m_ZoomScale = defs != nullptr ? defs->GFXScale_Y4 : 1.0f;
    } else {
        m_ZoomScale = 1.0f;
    }
    // The ground shadow fades out towards the zoom at which its level of detail ends. With a
    // threshold of 0.4, a zoom of 0.7 gives (0.7 - 0.4) / (1 - 0.4) = 0.5, and a zoom of 0.4 or
    // less gives 0.
    if (m_ShadowDecal && m_FadeShadowWithZoom != 0 && m_Scene != nullptr) {
        const float z = m_Scene->GetLODThreshold(m_ShadowDecal->GetDecalLODLevel());
        // A threshold of 1 would divide by nothing: the shadow shows fully.
        const float alpha = std::fabs(1.0f - z) > 1e-6f ? std::max((distance - z) / (1.0f - z), 0.0f) : 1.0f;
        m_ShadowDecal->SetDecalColor(1.0f, 1.0f, 1.0f, alpha);
    }
    if (m_ClothShadowDecal) {
        m_ClothShadowDecal->SetDecalColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
    // The option counts only inside the table, which also leaves out the -1 of missing
    // preferences. Option 3 turns a scale of 0.8 into 1.0. The maximum is applied afterwards, so
    // the player's choice cannot push a figure beyond it.
    if (m_ApplyUnitScale != 0 && m_IgnoreUnitScale == 0 && option >= 0 &&
        option < int32_t(std::size(CHARACTER_UNIT_SCALE_FACTORS))) {
        m_ZoomScale *= CHARACTER_UNIT_SCALE_FACTORS[option];
    }
    m_ZoomScale = std::min(m_ZoomScale, m_MaximumScale);
    // The effects on the bones grow with the figure, a little ahead of it;
    // as their factor, so each keeps the size its attachment gives it.
    const float effectFactor = m_ZoomScale + CHARACTER_EFFECT_SCALE_LEAD;
    ForEachAttachedParticleEffect(
        [effectFactor](IParticleEffectNode& effect) { effect.SetEffectScaleFactor(effectFactor); });
    return distance;
}

GFXMatrix CCharacterGraphic::GetAnchorTransform() const
{
    GFXMatrix world;
    if (m_Anchor) {
        m_Anchor->GetWorldMatrix(&world);
    }
    return world;
}

void CCharacterGraphic::PlaceDecals(float seconds)
{
    // The flag is copied first because placing the ground shadow clears it. Reading the member
    // again further down would leave the cloth shadow at its old place.
    const int32_t dirty = m_ShadowDirty;
    if (m_ShadowDecal) {
        if (m_ShadowsEnabled != 0 && dirty != 0) {
            GFXMatrix world = GetAnchorTransform();
            world.m[12] += m_ShadowOffset[0];
            world.m[13] += m_ShadowOffset[1];
            world.m[14] += m_ShadowOffset[2];
            m_ShadowDecal->SetWorldMatrix(world.m);
            m_ShadowDecal->SetDecalTransform(world);
            m_ShadowDecal->SetDecalRotation(m_ShadowRotation);
            // The geometry is rebuilt after the matrix, transform and rotation are set, so that it
            // is made for the new place.
            m_ShadowDecal->RebuildGeometry();
            m_ShadowDirty = 0;
        } else {
            m_ShadowDecal->Update(seconds);
        }
    }
    if (m_ClothShadowDecal) {
        if (m_ShadowsEnabled != 0 && dirty != 0) {
            GFXMatrix world = GetAnchorTransform();
            world.m[12] += m_ClothShadowOffset[0];
            // The height is set, not added as for the ground shadow: the cloth shadow stays at the
            // height of its offset however high the anchor stands.
            world.m[13] = m_ClothShadowOffset[1];
            world.m[14] += m_ClothShadowOffset[2];
            m_ClothShadowDecal->SetWorldMatrix(world.m);
            m_ClothShadowDecal->SetDecalTransform(world);
            m_ClothShadowDecal->SetDecalRotation(m_ClothShadowRotation);
            m_ClothShadowDecal->RebuildGeometry();
        } else {
            m_ClothShadowDecal->Update(seconds);
        }
    }
}

void CCharacterGraphic::UpdateHUD(float seconds)
{
    if (!m_HUD) {
        return;
    }
    void* face = nullptr;
    if (m_HUD->QueryInterface(IID_HUD_GRAPHIC, &face)) {
        // The query served only to learn what kind of node the HUD is, so its reference is given
        // back at once; m_HUD keeps the node alive. A HUD graphic is moved along with the anchor,
        // while another kind of node is just updated.
        static_cast<IHUDGraphic*>(face)->Release();
        GFXMatrix world = GetAnchorTransform();
        world.m[12] += m_HUDOffset[0];
        world.m[13] += m_HUDOffset[1];
        world.m[14] += m_HUDOffset[2];
        m_HUD->SetWorldMatrix(world.m);
    } else {
        m_HUD->Update(seconds);
    }
}

bool CCharacterGraphic::NeedsScaling() const
{
    return m_ScaleOnZoom != 0 || m_ConstantScale != 0 || std::fabs(m_ModelScale - 1.0f) > CHARACTER_SCALE_EPSILON;
}

HRESULT CCharacterGraphic::PreRender(IRenderContext* context)
{
    const HRESULT hr = COrvaneAnimationNode::PreRender(context);
    m_PushedScale = 0;
    if (CRenderStateManager* states = GetRenderStateManager()) {
        const bool apply = states->GetRenderer() != nullptr;
        if (NeedsScaling()) {
            // Model scale and zoom scale multiply: a model scale of 2 at a zoom scale of 0.75 is
            // drawn at 1.5. The scaling is pushed before the placement, and PostRender takes the
            // two off again.
            const GFXMatrix scaling = CharacterScaling(m_ModelScale * m_ZoomScale);
            states->PushWorldMatrix(&scaling, apply);
            // Remembers the push itself, because NeedsScaling could answer differently by the time
            // of PostRender, and a missing or extra pop would shift the matrix stack for whatever
            // is drawn next.
            m_PushedScale = 1;
        }
        states->PushWorldMatrix(&m_Placement, apply);
    }
    return hr;
}

HRESULT CCharacterGraphic::PostRender(IRenderContext* context)
{
    if (CRenderStateManager* states = GetRenderStateManager()) {
        const bool apply = states->GetRenderer() != nullptr;
        states->PopWorldMatrix(apply);
        if (m_PushedScale != 0) {
            states->PopWorldMatrix(apply);
        }
    }
    m_PushedScale = 0;
    return COrvaneAnimationNode::PostRender(context);
}

namespace
{
// A character on the world map would show through a screen over the map:
// the close-up screens (city details, outpost upgrade) say so themselves,
// any other full-screen view by the open count. A portrait rendered into a
// card meanwhile wants its character drawn.
bool IsCharacterHiddenBehindScreens()
{
    // These two screens hide characters even while a portrait is being rendered; the exception for
    // portraits applies only to the count of open popups below.
    if (IsCityDetailsHidingCharacters() || IsOutpostUpgradeHidingCharacters()) {
        return true;
    }
    const COrvaneShell* shell = GetOrvaneShell();
    const bool portrait = shell != nullptr && shell->IsPortraitRendering() != 0;
    return !portrait && GetOpenFullscreenPopupCount() != 0;
}
} // namespace

HRESULT CCharacterGraphic::Render(IRenderContext* context)
{
    // Leaving early here and below does not upset the matrix stack, since the pushes and pops
    // belong to PreRender and PostRender.
    if (m_HideWhileFullScreen != 0 && IsCharacterHiddenBehindScreens()) {
        return S_OK;
    }
    if (GetTransparency() > CHARACTER_FADED_OUT || GetFOWTransparency() > CHARACTER_FADED_OUT) {
        return S_OK;
    }
    auto* scene = dynamic_cast<IScene*>(context);
    const int32_t pass = scene != nullptr ? scene->GetRenderPass() : 0;
    // No outline while the fog colour is still changing or while the fog is thicker than 0.35, so
    // a figure does not stand out sharply from under the fog.
    if (pass == CHARACTER_OUTLINE_PASS &&
        (GetFOWColorFadeState() != FOW_COLOR_FADE_IDLE || GetFOWColorFadeValue() > CHARACTER_OUTLINE_MAX_FOG)) {
        return S_OK;
    }
    // The drawing steps ask the node for the pass it draws in.
    SetRenderPass(pass);
    bool masked = false;
    {
        // The lock covers the writing of the effect parameters and ends with this block, before
        // the base class draws.
        CRecursiveLockGuard hold(GetNodeLock());
        const ICamera* camera = scene != nullptr ? scene->GetCamera() : nullptr;
        if (camera != nullptr) {
            SetCharacterFloat(m_CharacterParameters[CHARACTER_PARAM_NEAR_PLANE].Get(), camera->GetNearPlane());
            SetCharacterFloat(m_CharacterParameters[CHARACTER_PARAM_FAR_PLANE].Get(), camera->GetFarPlane());
        }
        IGFXEffectParameter* view = m_CharacterParameters[CHARACTER_PARAM_VIEW].Get();
        if (CRenderStateManager* states = GetRenderStateManager(); view != nullptr && states != nullptr) {
            view->SetMatrix(states->GetView());
        }
        if (IGFXEffectParameter* outline = m_CharacterParameters[CHARACTER_PARAM_OUTLINE_COLOR].Get()) {
            const GFXVector4 colour{m_OutlineColor[0], m_OutlineColor[1], m_OutlineColor[2], m_OutlineColor[3]};
            outline->SetVector(&colour);
        }
        float cell = FOW_MASK_CELL_NONE;
        if (m_UseTileMask != 0) {
            // Where the model is drawn: a figure shared by many tiles (the
            // designs' pedestrians) is drawn at each instance's place.
            GFXMatrix world;
            if (CRenderStateManager* states = GetRenderStateManager(); states != nullptr && states->GetWorld()) {
                world = *states->GetWorld();
            } else {
                GetWorldMatrix(&world);
            }
            // Finds the middle of the tile under the model. An x of 230 gives floor(2.3) = 2, then
            // 2.5 * 100 = 250. Floor and not a cast to integer, because positions below zero must
            // round down: -30 belongs to the tile centred on -50, where a cast would give 50.
            const float centre[3] = {(std::floor(world.m[12] / CHARACTER_TILE_SIZE) + 0.5f) * CHARACTER_TILE_SIZE,
                                     0.0f,
                                     (std::floor(world.m[14] / CHARACTER_TILE_SIZE) + 0.5f) * CHARACTER_TILE_SIZE};
            if (IGFXEffectParameter* parameter = m_CharacterParameters[CHARACTER_PARAM_TILE_CENTER].Get()) {
                const GFXVector4 value{centre[0], centre[1], centre[2], 1.0f};
                parameter->SetVector(&value);
            }
            cell = GetFOWMaskIndexAt(centre, m_TileMaskFilter);
            masked = m_TileMaskFilter != 0 && cell != FOW_MASK_CELL_NONE;
        }
        // Written even when no tile mask is used: the value for no cell must replace an index left
        // in the parameter by an earlier draw.
        SetCharacterFloat(m_CharacterParameters[CHARACTER_PARAM_MASK_INDEX].Get(), cell);
    }
    const HRESULT hr = COrvaneAnimationNode::Render(context);
    // A masked model stands on a tile cut away for something else: its
    // shadows would show where the model does not. On its game piece the
    // figure stands above the ground: the piece covers its shadow.
    if (!masked && m_DrawnOnMarker == 0 && pass == 0 && m_ShadowDecal && !m_ShadowDecal->IsHidden()) {
        m_ShadowDecal->SetFOWTransparency(GetTransparency());
        m_ShadowDecal->PreRender(context);
        m_ShadowDecal->Render(context);
        m_ShadowDecal->PostRender(context);
    }
    if (!masked && m_ClothShadowDecal) {
        m_ClothShadowDecal->SetFOWTransparency(m_ClothShadowTransparency);
        m_ClothShadowDecal->PreRender(context);
        m_ClothShadowDecal->Render(context);
        m_ClothShadowDecal->PostRender(context);
    }
    if (m_HUD && !m_HUD->IsHidden()) {
        m_HUD->PreRender(context);
        m_HUD->Render(context);
        m_HUD->PostRender(context);
    }
    return hr;
}

HRESULT CCharacterGraphic::Restore()
{
    // Binds the tile mask to the effect as its transparency map. A mask that is absent or not yet
    // loaded is passed over without an error, and the call still reports success.
    IGFXEffectParameter* mask = m_CharacterParameters[CHARACTER_PARAM_TRANSPARENCY_MAP].Get();
    if (mask != nullptr && m_TileMask && m_TileMask->IsLoaded()) {
        SmartPtr<IGFXTexture> texture;
        texture.Attach(m_TileMask->GetTexture());
        if (texture) {
            mask->SetTexture(texture.Get());
        }
    }
    return S_OK;
}

void CCharacterGraphic::ReleaseResources()
{
    if (m_ShadowDecal) {
        m_ShadowDecal->ReleaseResources();
    }
    m_ShadowDecal.Reset();
    m_Anchor.Reset();
    m_HUD.Reset();
    COrvaneAnimationNode::ReleaseResources();
}

GFXMatrix* CCharacterGraphic::GetWorldMatrix(GFXMatrix* out) const
{
    if (out == nullptr) {
        return nullptr;
    }
    // The scale is multiplied in ahead of the local matrix, so it sizes the figure about its own
    // origin and leaves its position alone. The parents' local matrices follow from the nearest
    // upwards.
    GFXMatrix world = *GetLocalMatrix(nullptr);
    if (m_ScaleOnZoom != 0 && std::fabs(m_ZoomScale - 1.0f) > CHARACTER_SCALE_EPSILON) {
        world = GFXMatrixMultiply(CharacterScaling(m_ZoomScale * m_ModelScale), world);
    }
    for (const CSceneNode* parent = GetParent(); parent != nullptr; parent = parent->GetParent()) {
        world = GFXMatrixMultiply(world, *parent->GetLocalMatrix(nullptr));
    }
    *out = world;
    return out;
}

void CCharacterGraphic::SetWorldMatrix(const float* matrix)
{
    COrvaneAnimationNode::SetWorldMatrix(matrix);
    // Moves the shadows only at the next Update, where PlaceDecals sees the flag; several moves
    // within a frame thus cost one rebuild.
    m_ShadowDirty = 1;
}

const CBoundingBox* CCharacterGraphic::GetBoundingBox(CBoundingBox* out)
{
    // The box is worked out anew at each call and kept in the member. The returned pointer refers
    // to that member, so a later call changes what it shows; a caller that needs a lasting box
    // should pass out.
    GetScaledBoundingBox(&m_BoundingBox);
    if (out != nullptr) {
        *out = m_BoundingBox;
    }
    return &m_BoundingBox;
}

void CCharacterGraphic::SetHidden(bool hidden)
{
    // Repeated calls with the same state end here, so the child effects below are not stopped or
    // started again.
    if (hidden == IsHidden()) {
        return;
    }
    // Attachments are hidden only with a figure that is still at least slightly visible. One
    // hidden at a transparency of 1 passes 0 here, as does showing a figure.
    SetAttachmentsHidden(hidden && GetFOWTransparency() < CHARACTER_ATTACHMENTS_SHOWN_BELOW ? 1 : 0);
    for (int32_t i = 0; i < GetChildCount(); ++i) {
        void* face = nullptr;
        CSceneNode* child = GetChild(i);
        if (child != nullptr && child->QueryInterface(IID_PARTICLE_EFFECT_NODE, &face) && face != nullptr) {
            SmartPtr<IParticleEffectNode> effect;
            effect.Attach(static_cast<IParticleEffectNode*>(face));
            if (hidden) {
                effect->Stop();
            } else {
                effect->Start();
            }
        }
    }
    COrvaneAnimationNode::SetHidden(hidden);
}

void CCharacterGraphic::SetFOWTransparency(float value)
{
    CFOWTransparencyFadeNode::SetFOWTransparency(value);
    SetTransparency(value);
    // The lock is held over the count and the whole walk, so that an index stays valid while nodes
    // are attached or detached elsewhere under the same lock. An attached character runs this
    // method too and so hands the value on to its own attachments.
    CRecursiveLockGuard hold(GetNodeLock());
    const int32_t count = GetAttachedNodeCount();
    for (int32_t i = 0; i < count; ++i) {
        // The node comes with a reference of its own.
        SmartPtr<CSceneNode> node;
        node.Attach(GetAttachedNodeAt(i));
        void* face = nullptr;
        if (node && node->QueryInterface(IID_FOW_TRANSPARENCY_FADE_NODE, &face)) {
            auto* fade = static_cast<IFOWTransparencyFadeNode*>(face);
            fade->SetFOWTransparency(value);
            fade->Release();
        }
    }
}

void CCharacterGraphic::SetFogEnabled(bool enabled)
{
    COrvaneAnimationNode::SetFogEnabled(enabled);
    PassOnToCharacters(false, [enabled](CCharacterGraphic& character) { character.SetFogEnabled(enabled); });
}

void CCharacterGraphic::HandleEvent(int32_t kind, int32_t flag, int32_t value)
{
    // Flag and value are stored before the callback runs, so that it finds the new state on the
    // node. The kind is used directly as an index, so a caller must pass one of the event kinds
    // the arrays have room for.
    m_EventFlags[kind] = flag;
    m_EventValues[kind] = value;
    if (m_EventCallback != nullptr) {
        m_EventCallback(kind, this, nullptr);
    }
}

void CCharacterGraphic::OnAnnotation(const SAnimationAnnotation& annotation)
{
    COrvaneAnimationNode::OnAnnotation(annotation);
    // Event names are matched without regard to case, but as whole texts: an entry of the table
    // followed by further characters does not match.
    const std::string name = CharacterLower(annotation.text);
    const int32_t value = annotation.boneIndex;
    struct SEventName
    {
        const char* name;
        int32_t kind;
        int32_t flag;
        bool keepsValue;
    };
    static const SEventName events[] = {
        {"hkattackhiton", CHARACTER_EVENT_ATTACK_HIT, 1, true},
        {"hkattackhitoff", CHARACTER_EVENT_ATTACK_HIT, 0, true},
        {"hkeffectattach", CHARACTER_EVENT_EFFECT_ATTACH, 1, true},
        {"hkeffectdetach", CHARACTER_EVENT_EFFECT_ATTACH, 0, true},
        {"hkswingon", CHARACTER_EVENT_SWING, 1, false},
        {"hkswingoff", CHARACTER_EVENT_SWING, 0, false},
        {"hkcamshakeon", CHARACTER_EVENT_CAMERA_SHAKE, 1, false},
        {"hkcamshakeoff", CHARACTER_EVENT_CAMERA_SHAKE, 0, false},
        {"hkdodgeon", CHARACTER_EVENT_DODGE, 1, false},
        {"hkdodgeoff", CHARACTER_EVENT_DODGE, 0, false},
    };
    for (const SEventName& event : events) {
        if (name == event.name) {
            // Attack and effect events keep the bone index of the annotation, since they concern a
            // certain bone; the others store -1.
            HandleEvent(event.kind, event.flag, event.keepsValue ? value : -1);
            return;
        }
    }
    // The sound's name follows the tag, wherever the tag stands in the
    // event's text.
    const size_t tag = name.find(CHARACTER_SOUND_TAG);
    if (tag != std::string::npos && m_EventCallback != nullptr) {
        // The tag is found in the lowered copy but the name is cut from the original text, so its
        // case survives. Lowering works character by character and keeps the length, so the
        // position fits both: "hkPlaySfxStep" gives "Step".
        const std::string sound = annotation.text.substr(tag + CHARACTER_SOUND_TAG_LENGTH);
        m_EventCallback(CHARACTER_EVENT_PLAY_SOUND, this, sound.c_str());
    }
}

int32_t CCharacterGraphic::FindAnimationIndexByAnimationTypeAndTypeIndex(int32_t type, int32_t typeIndex)
{
    const int32_t count = GetAnimationCountOfType(type);
    // An index beyond the last animation of the type becomes the last one: with 3 animations, 5
    // becomes 2. A type without animations gives -1, and if the base search finds nothing the
    // warning names that clamped value.
    const int32_t clamped = std::min(typeIndex, count - 1);
    const int32_t index = COrvaneAnimationNode::FindAnimationIndexByAnimationTypeAndTypeIndex(type, clamped);
    if (index == -1) {
        const std::string typeName = ::GetAnimationTypeName(type);
        EchoDebugMessage("WARNING: FindAnimationIndexByAnimationTypeAndTypeIndex FAILED to find animation of type %s "
                         "with type index %ld",
                         typeName.c_str(), long(clamped));
    }
    return index;
}

int32_t CCharacterGraphic::AttachNodeToFrameByName(int32_t skeleton, const char* frameName, CSceneNode* node,
                                                   int32_t replace, int32_t recalculateBounds, int32_t childSkeleton,
                                                   const char* childFrameName, int32_t reportMissing)
{
    if (frameName != nullptr && node != nullptr) {
        std::string upper(frameName);
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return char(std::toupper(c)); });
        void* face = nullptr;
        // A character attached to a frame with LEFT anywhere in its name, in upper or lower case,
        // is mirrored before it is attached. Attaching it to another frame later does not undo
        // this.
        if (upper.find("LEFT") != std::string::npos && node->QueryInterface(IID_CHARACTER_GRAPHIC, &face)) {
            auto* character = static_cast<ICharacterGraphic*>(face);
            // The cast assumes that a node answering to this interface id is a CCharacterGraphic;
            // another class that answered to it would break this line.
            static_cast<CCharacterGraphic*>(character)->SetMirrored(1);
            character->Release();
        }
    }
    return COrvaneAnimationNode::AttachNodeToFrameByName(skeleton, frameName, node, replace, recalculateBounds,
                                                         childSkeleton, childFrameName, reportMissing);
}

void CCharacterGraphic::SetBobAmplitude(float amplitude)
{
    // Setting an amplitude also switches the bobbing on, even for 0, which holds the height at 0.
    m_BobEnabled = 1;
    m_BobAmplitude = amplitude;
}

void CCharacterGraphic::MergeAndLoopAnimationFile(const char* fileName)
{
    CAnimationHKBFileData* file = GetFileData();
    // Must be read before the merge: the count so far is the index of the first animation the pack
    // adds. With 2 animations in the model, the pack starts at 2.
    const uint32_t firstFileAnimation = file != nullptr ? file->GetAnimationCount() : 0;
    m_AnimationPack = CharacterOrEmpty(fileName);
    // The file keeps its kit data: its bindings make the controllers.
    if (!m_AnimationPack.empty() &&
        FAILED(LoadHKBFile(m_AnimationPack.c_str(), -1, -1, 0, CHARACTER_PACK_LIKELIHOOD, nullptr, 1))) {
        EchoDebugMessage("WARNING: CCharacterGraphic::Initialize could not merge animation pack %s into %s",
                         m_AnimationPack.c_str(), GetModelFileName().c_str());
    }
    // Binding comes before the start, which needs a controller for the animation it plays. Both
    // also run after a failed merge, so the figure can still play an animation of its own model.
    BindAllAnimations();
    StartDefaultAnimation(firstFileAnimation);
}

void CCharacterGraphic::StartDefaultAnimation(uint32_t firstFileAnimation)
{
    const uint32_t count = GetAnimationCount();
    if (count == 0 || GetSkeletonCount() == 0) {
        return;
    }
    // When the merge added nothing, the count has not grown and the index lies just past the end;
    // the model's first animation is played instead.
    const uint32_t animation = firstFileAnimation < count ? firstFileAnimation : 0;
    SmartPtr<IAnimationController> controller;
    controller.Attach(GetAnimationController(0, int32_t(animation)));
    if (!controller) {
        return;
    }
    // Starts at the crop point, so that the part cut off at the beginning is not played.
    controller->SetLocalTime(controller->GetCropStart());
    controller->SetPlaybackSpeed(1.0f);
    // 0: no cycle limit, the walk loops for as long as the figure lives.
    controller->SetMaxCycles(0);
    controller->EaseIn(0.0f);
    m_DefaultAnimation = int32_t(animation);
}

CCharacterGraphic* CreateCharacterGraphic(IScene* scene, const char* modelFile, const char* animationPack,
                                          const char* effectFile, const float (*colours)[4], int32_t colourCount,
                                          const char* shadowDecal)
{
    if (scene == nullptr) {
        EchoDebugMessage("ERROR: CreateCharacterGraphic - scene ptr is NULL");
        return nullptr;
    }
    CCharacterGraphic* node = new (std::nothrow) CCharacterGraphic(modelFile, nullptr, effectFile, 0);
    if (node == nullptr) {
        EchoDebugMessage("ERROR: CreateCharacterGraphic - failed. out of memory");
        return nullptr;
    }
    // This reference is the one the caller receives with the result and must release. It is also
    // what the Release on the failure path gives back.
    node->AddRef();
    node->SetShadowTextureName(shadowDecal);
    // The tile design draws its pedestrians' shadows itself.
    node->SetShadowsEnabled(0);
    node->SetBlinkEnabled(0);
    // The figures keep the node's own light: the world's direction is the
    // units' and their drawing has never followed it.
    node->SetOwnLighting(1);
    // Extra colours beyond the node's slots are ignored, a negative count is taken as 0, and
    // without an array no colour is set.
    const int32_t kept = colours != nullptr ? std::clamp(colourCount, 0, int32_t(CCharacterGraphic::COLOR_COUNT)) : 0;
    for (int32_t slot = 0; slot < kept; ++slot) {
        node->SetMaterialColor(slot, colours[slot]);
    }
    const HRESULT hr = node->Initialize(scene);
    CAnimationHKBFileData* file = node->GetFileData();
    // A successful call is not enough: a file with neither meshes nor skeletons has nothing to
    // draw and counts as a failure too. Either one of them is accepted.
    if (FAILED(hr) || file == nullptr || (file->GetMeshCount() == 0 && file->GetSkeletonCount() == 0)) {
        EchoDebugMessage("ERROR: CCharacterGraphic::Initialize FAILED to load model: %s",
                         node->GetModelFileName().c_str());
        node->Release();
        return nullptr;
    }
    // The pack is merged after Initialize because it is added to the model's loaded file data. A
    // pack that fails to load logs a warning, and the figure is returned all the same.
    node->MergeAndLoopAnimationFile(animationPack);
    return node;
}
