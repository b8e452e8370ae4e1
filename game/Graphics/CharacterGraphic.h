#pragma once

#include "engine/BoundingBox.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXMath.h"
#include "game/Defs/DefValueTypes.h"
#include "game/SceneNodes/FOWColorFadeNode.h"
#include "game/SceneNodes/FOWTransparencyFadeNode.h"
#include "game/SceneNodes/OrvaneAnimationNode.h"
#include "game/SceneNodes/SelectableObjectNode.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

class CCubeTextureWrapper;
class CDecalGraphic;
class CMeshMaterial;
class CTextureWrapper;
class IGFXEffectParameter;
class IGFXEffectTechnique;
class IScene;

// The interface id an animated character model answers (CCharacterGraphic).
constexpr uint32_t IID_CHARACTER_GRAPHIC = 15;

// The kinds of animation events a character records and hands its callback.
constexpr int32_t CHARACTER_EVENT_ATTACK_HIT = 0;
constexpr int32_t CHARACTER_EVENT_EFFECT_ATTACH = 1;
constexpr int32_t CHARACTER_EVENT_SWING = 2;
constexpr int32_t CHARACTER_EVENT_CAMERA_SHAKE = 3;
constexpr int32_t CHARACTER_EVENT_DODGE = 4;
// Only the callback hears it; its third argument is the sound's name.
constexpr int32_t CHARACTER_EVENT_PLAY_SOUND = 5;
constexpr int32_t CHARACTER_EVENT_FLAG_COUNT = 6;

// The held-item kind that means none.
constexpr int32_t CHARACTER_NO_HELD_ITEM = 2;

// The decal textures every character starts with.
constexpr const char* CHARACTER_SHADOW_TEXTURE = "Gfx/Decals/UnitShadow.png";
constexpr const char* CHARACTER_CLOTH_SHADOW_TEXTURE = "Gfx/Decals/UnitClothShadow.png";

class CSceneNode;

// (kind, node, argument): argument is null but for the play-sound kind.
using TCharacterAnimationEventCallback = void (*)(int32_t kind, CSceneNode* node, const char* argument);

// How game code sets up a character: scaling rules, shadows, lighting,
// texture sets per material, eye blinking, bobbing, colour pulses, a held
// item and the animation events it has seen. Setters only store: their
// effect shows at the next update or draw. "Passed on" below: every
// character hung on a bone gets the same call; "and children": every child
// scene node that is a character too.
class ICharacterGraphic : public ICoreUnknown
{
public:
    virtual void SetBobEnabled(int32_t enabled) = 0;
    // Both decals get the same pair.
    virtual void SetScaleFlags(int32_t scaleOnZoom, int32_t constantScale) = 0;
    virtual int32_t GetScaleOnZoom() const = 0;
    // A grey metal figurine, lit by colours 1-4; passed on, and children.
    virtual void SetPewter(int32_t pewter) = 0;
    virtual float GetZoomScale() const = 0;
    // Uniform scaling by model scale x zoom scale; nothing without out.
    virtual void GetScaleMatrix(GFXMatrix* out) const = 0;
    virtual void SetBlinkEnabled(int32_t enabled) = 0;
    // The four colours a pewter figurine is lit with: 1 ambient, 2 diffuse,
    // 3 and 4 the rim lights. Packed values are ARGB, 8 bits a channel.
    virtual void SetColor1(const GFXColorValue& colour) = 0;
    virtual void SetColor1(uint32_t argb) = 0;
    virtual void SetColor1(float red, float green, float blue, float alpha) = 0;
    virtual void SetColor2(const GFXColorValue& colour) = 0;
    virtual void SetColor2(uint32_t argb) = 0;
    virtual void SetColor2(float red, float green, float blue, float alpha) = 0;
    virtual void SetColor3(const GFXColorValue& colour) = 0;
    virtual void SetColor3(uint32_t argb) = 0;
    virtual void SetColor3(float red, float green, float blue, float alpha) = 0;
    virtual void SetColor4(const GFXColorValue& colour) = 0;
    virtual void SetColor4(uint32_t argb) = 0;
    virtual void SetColor4(float red, float green, float blue, float alpha) = 0;
    // Alpha becomes 1.
    virtual void SetOutlineColor(float red, float green, float blue) = 0;
    // 0 the shovel in the right hand (whatever hangs on that hand is not
    // drawn meanwhile), 2 none; other kinds change nothing.
    virtual void SetHeldItem(int32_t kind) = 0;
    virtual void SetModelScale(float scale) = 0;
    virtual float GetModelScale() const = 0;
    virtual void SetMaximumScale(float scale) = 0;
    virtual void SetApplyUnitScaleOption(int32_t apply) = 0;
    virtual void SetIgnoreUnitScaleOption(int32_t ignore) = 0;
    virtual int32_t GetIgnoreUnitScaleOption() const = 0;
    virtual void SetShadowsEnabled(int32_t enabled) = 0;
    virtual int32_t GetShadowsEnabled() const = 0;
    virtual void SetShadowOffset(float x, float y, float z) = 0;
    // The figure's place changed from outside (its stack moved or placed it
    // anew): its shadows are laid again at the next update.
    virtual void SetShadowsDirty() = 0;
    virtual void SetShadowRotation(float radians) = 0;
    // Null is taken as empty.
    virtual void SetShadowTextureName(const char* fileName) = 0;
    virtual const char* GetShadowTextureName() const = 0;
    virtual void SetFadeShadowWithZoom(int32_t fade) = 0;
    // On lets go of both decals; off makes them again when there is no
    // shadow decal.
    virtual void SetShadowsSuppressed(int32_t suppressed) = 0;
    // Used when the shadow decal is made.
    virtual void SetShadowHeightMapKind(int32_t kind) = 0;
    // Loaded at the next Initialize; null is taken as empty.
    virtual void SetLightMapName(const char* fileName) = 0;
    virtual const char* GetLightMapName() const = 0;
    // Passed on, and children.
    virtual void SetOwnLighting(int32_t own) = 0;
    // The four colours the character lights itself with (own lighting).
    virtual void SetOwnLightColors(const SDefColor& ambient, const SDefColor& diffuse, const SDefColor& rim0,
                                   const SDefColor& rim1) = 0;
    // Particle effects on the bones stop or start; attached characters
    // pass it down their own attachments.
    virtual void SetAttachmentsHidden(int32_t hidden) = 0;
    // Kept for the caller only (default -1).
    virtual void SetUserValue(int32_t value) = 0;
    virtual int32_t GetUserValue() const = 0;
    virtual void SetAnimationSpeed(float speed) = 0;
    virtual float GetAnimationSpeed() const = 0;
    // Hung from a left bone: outlines are drawn with the other winding.
    virtual void SetMirrored(int32_t mirrored) = 0;
    // Ids 18 and above are ignored. The diffuse texture from the name, the
    // specular and normal ones with "_s" and "_n" before the extension.
    virtual void SetMaterialTextureSet(int32_t materialId, const char* fileName) = 0;
    // Nothing without out.
    virtual void GetPlacementMatrix(GFXMatrix* out) const = 0;
    // The placement matrix becomes the translation (x, 0, z).
    virtual void SetPlacementOffset(float x, float z) = 0;
    virtual void SetHideWhenFadedOut(int32_t hide) = 0;
    virtual void SetShowWhenFading(int32_t show) = 0;
    // The scene node's box scaled by the scale matrix (no translation).
    virtual void GetScaledBoundingBox(CBoundingBox* out) = 0;
    // The place in its stack (default -1); passed on.
    virtual void SetStackIndex(int32_t index) = 0;
    virtual int32_t GetStackIndex() const = 0;
    // Kinds outside 0 .. 5 give 0 and -1.
    virtual int32_t GetAnimationEventFlag(int32_t kind) const = 0;
    virtual int32_t GetAnimationEventValue(int32_t kind) const = 0;
    virtual void SetAnimationEventCallback(TCharacterAnimationEventCallback callback) = 0;
    // Six flags 0, six values -1; -1.
    virtual int32_t ClearAnimationEvents() = 0;
    // Appends an entry; its alpha is also the largest pulse amount. Passed
    // on.
    virtual void AddColorPulse(uint32_t key, float red, float green, float blue, float alpha) = 0;
    // The first entry with the key goes; only when there is none, passed
    // on. The entry now at the pulsing index pulses next (the first one
    // when the index runs past the end).
    virtual void RemoveColorPulse(uint32_t key) = 0;
    // The absolute value with the sign of the current rate.
    virtual void SetColorPulseRate(float rate) = 0;
    // Held with a reference, the previous one released; null clears.
    virtual void SetAnchorNode(CSceneNode* anchor) = 0;
    virtual void SetHUDGraphic(CSceneNode* hud) = 0;
    virtual void SetHUDOffset(float x, float y, float z) = 0;
    // Clips the model with the tile transparency mask; passed on.
    virtual void SetUseTileMask(int32_t use) = 0;
    // The mask filter of the object the model stands for
    // (CTileMaskExclusion::GetMaskFilter; 0: none): on a tile the object
    // does not claim the mask cuts the model away and its shadows go.
    virtual void SetTileMaskExclusion(int32_t maskFilter) = 0;
    virtual void SetHideWhileFullScreen(int32_t hide) = 0;
    virtual IScene* GetScene() const = 0;
    // The unit marker that carries the model (borrowed: the marker holds
    // the model and clears this before it lets go); null for none.
    virtual void SetMarkerGraphic(CSceneNode* marker) = 0;
    // Set by the marker for each draw: on, the model stands on its game
    // piece and its ground shadow is not drawn (the piece stands there).
    virtual void SetDrawnOnMarker(int32_t onMarker) = 0;
};

// The scene node of one animated character model (a unit, hero, monster or
// a window's display model) over the game animation node: it scales with
// the zoom and the unit-size option, fades in and out of the fog of war
// (passing the fade on to what hangs on its bones), stands on a shadow
// decal and a larger cloth-map decal, blinks, bobs, pulses its colours and
// hands the animation events it hears to a callback. It draws through the
// character effect with an outline pass, a pewter look, texture sets and
// environment maps per material, blinking eyes, pulsing colours and the
// world's lights (CharacterGraphicDraw.cpp), and may hold an item in its
// right hand. Made by CreateCharacterGraphic (CharacterGraphicFactory.h),
// or in the pedestrians' least form by the overload below.
//
// Threads: as COrvaneAnimationNode. Set up, configured and updated on the
// thread that owns the scene; drawn where the draw manager renders. The
// passing-on operations walk the attached nodes under the engine node's
// lock (GetNodeLock), which is re-entrant: an attached character calls back
// into its own lock, and may reach this node's again.
class CCharacterGraphic : public COrvaneAnimationNode,
                         public ICharacterGraphic,
                         public CFOWTransparencyFadeNode,
                         public CFOWColorFadeNode,
                         public CSelectableObjectNode
{
public:
    static constexpr int32_t COLOR_COUNT = MATERIAL_ID_COUNT;

    // skeletonFile null or empty: the model's own; noAnimation goes to the
    // engine node. The environment maps and the tile mask are fetched here.
    CCharacterGraphic(const char* modelFile, const char* skeletonFile, const char* effectFile, int32_t noAnimation);

    // 15, 42, 43, 44 and 125 give their faces; the rest as the scene node.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    // The model's sections against a picking ray (the selectable face, 51).
    bool IntersectRay(const GFXVector3& origin, const GFXVector3& direction, std::vector<SRayHit>& results) override;
    int32_t AddRef() override { return COrvaneAnimationNode::AddRef(); }
    int32_t Release() override { return COrvaneAnimationNode::Release(); }
    int32_t GetRefCount() const override { return COrvaneAnimationNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { COrvaneAnimationNode::SetKeepAlive(keepAlive); }

    // Scene-node and engine steps.
    // The scene kept, the light map loaded, the game node's Initialize,
    // then the two decals; the game node's result.
    HRESULT Initialize(IRenderContext* context) override;
    // Fades, pulses, blinking, zoom scale, bobbing, decals and HUD, then the
    // engine's animation by at most 0.09 s times the animation speed.
    HRESULT Update(float seconds) override;
    // The local matrix, then the scaling and the placement matrix.
    HRESULT PreRender(IRenderContext* context) override;
    HRESULT PostRender(IRenderContext* context) override;
    HRESULT Render(IRenderContext* context) override;
    HRESULT Restore() override;
    void ReleaseResources() override;
    // Local, scaled with the zoom, times every ancestor.
    GFXMatrix* GetWorldMatrix(GFXMatrix* out) const override;
    void SetWorldMatrix(const float* matrix) override;
    // The scaled box.
    const CBoundingBox* GetBoundingBox(CBoundingBox* out) override;
    void SetHidden(bool hidden) override;
    void OnAnnotation(const SAnimationAnnotation& annotation) override;
    // The index clamped to the type's last animation; a miss is logged.
    int32_t FindAnimationIndexByAnimationTypeAndTypeIndex(int32_t type, int32_t typeIndex) override;
    // A character hung from a bone with "LEFT" in its name is mirrored.
    int32_t AttachNodeToFrameByName(int32_t skeleton, const char* frameName, CSceneNode* node, int32_t replace,
                                    int32_t recalculateBounds, int32_t childSkeleton, const char* childFrameName,
                                    int32_t reportMissing) override;
    // The mix-in's value, the game node's transparency, and every attached
    // node that fades.
    void SetFOWTransparency(float value) override;
    // Passed on to attached characters.
    void SetFogEnabled(bool enabled) override;

    // Drawing steps (graphics thread). The technique of the render pass: the
    // outline technique in pass 3, the pewter one for a figurine, else the
    // section's own; E_FAIL when the effect lacks it.
    HRESULT BeginTechnique(IGFXEffectTechnique* technique) override;
    HRESULT EndTechnique(IGFXEffectTechnique* technique) override;
    // The material's textures, environment map, specular values and colour
    // (pulsing), then its pass: E_INVALIDARG without a material, E_FAIL when
    // the pass is missing or the section is not drawn (a figurine's crest).
    HRESULT BeginSectionPass(uint32_t mesh, const CMeshMaterial* material) override;
    HRESULT EndSectionPass(uint32_t mesh, const CMeshMaterial* material) override;
    // The game node's parameters, then the character's handles and
    // techniques; the game node's failure as it is.
    HRESULT InitializeEffectParameters() override;
    // "_Diffuse" (and "_LightMap" with a light-map name) when a section of
    // the mesh has a texture set; E_FAIL otherwise.
    HRESULT GetTechniqueSuffix(uint32_t mesh, std::string& suffix) override;
    // The world's light direction and rim directions unless the character
    // lights itself; a figurine takes colours 1-4 for its lights.
    void SetLightingParameters(IRenderContext* context) override;
    // The engine's attachments, then the held item into its batch.
    HRESULT RenderAttachedNodes(IRenderContext* context) override;
    // What hangs on the holding hand is not drawn while an item is held.
    HRESULT RenderAttachedNode(IRenderContext* context, CSceneNode* node, int32_t skeleton, int32_t bone,
                               int32_t locator, const GFXMatrix& localMatrix, CRenderStateManager* states) override;

    // ICharacterGraphic.
    void SetBobEnabled(int32_t enabled) override { m_BobEnabled = enabled; }
    void SetScaleFlags(int32_t scaleOnZoom, int32_t constantScale) override;
    int32_t GetScaleOnZoom() const override { return m_ScaleOnZoom; }
    void SetPewter(int32_t pewter) override;
    float GetZoomScale() const override { return m_ZoomScale; }
    void GetScaleMatrix(GFXMatrix* out) const override;
    void SetBlinkEnabled(int32_t enabled) override { m_BlinkEnabled = enabled; }
    void SetColor1(const GFXColorValue& colour) override { m_Colors[0] = colour; }
    void SetColor1(uint32_t argb) override;
    void SetColor1(float red, float green, float blue, float alpha) override;
    void SetColor2(const GFXColorValue& colour) override { m_Colors[1] = colour; }
    void SetColor2(uint32_t argb) override;
    void SetColor2(float red, float green, float blue, float alpha) override;
    void SetColor3(const GFXColorValue& colour) override { m_Colors[2] = colour; }
    void SetColor3(uint32_t argb) override;
    void SetColor3(float red, float green, float blue, float alpha) override;
    void SetColor4(const GFXColorValue& colour) override { m_Colors[3] = colour; }
    void SetColor4(uint32_t argb) override;
    void SetColor4(float red, float green, float blue, float alpha) override;
    void SetOutlineColor(float red, float green, float blue) override;
    void SetHeldItem(int32_t kind) override;
    void SetModelScale(float scale) override { m_ModelScale = scale; }
    float GetModelScale() const override { return m_ModelScale; }
    // These and SetScaleFlags change what the zoom scale is made of: it is
    // worked out anew at once, as a figure in a window may never be updated
    // again (its box would keep the world map's unit size).
    void SetMaximumScale(float scale) override
    {
        m_MaximumScale = scale;
        RefreshZoomScale();
    }
    void SetApplyUnitScaleOption(int32_t apply) override
    {
        m_ApplyUnitScale = apply;
        RefreshZoomScale();
    }
    void SetIgnoreUnitScaleOption(int32_t ignore) override
    {
        m_IgnoreUnitScale = ignore;
        RefreshZoomScale();
    }
    int32_t GetIgnoreUnitScaleOption() const override { return m_IgnoreUnitScale; }
    void SetShadowsEnabled(int32_t enabled) override { m_ShadowsEnabled = enabled; }
    int32_t GetShadowsEnabled() const override { return m_ShadowsEnabled; }
    void SetShadowOffset(float x, float y, float z) override;
    void SetShadowsDirty() override { m_ShadowDirty = 1; }
    void SetShadowRotation(float radians) override;
    void SetShadowTextureName(const char* fileName) override;
    const char* GetShadowTextureName() const override { return m_ShadowTexture.c_str(); }
    void SetFadeShadowWithZoom(int32_t fade) override { m_FadeShadowWithZoom = fade; }
    void SetShadowsSuppressed(int32_t suppressed) override;
    void SetShadowHeightMapKind(int32_t kind) override { m_ShadowHeightMapKind = kind; }
    void SetLightMapName(const char* fileName) override;
    const char* GetLightMapName() const override { return m_LightMapName.c_str(); }
    void SetOwnLighting(int32_t own) override;
    void SetOwnLightColors(const SDefColor& ambient, const SDefColor& diffuse, const SDefColor& rim0,
                           const SDefColor& rim1) override;
    void SetAttachmentsHidden(int32_t hidden) override;
    void SetUserValue(int32_t value) override { COrvaneAnimationNode::SetUserValue(value); }
    int32_t GetUserValue() const override { return COrvaneAnimationNode::GetUserValue(); }
    void SetAnimationSpeed(float speed) override { m_AnimationSpeed = speed; }
    float GetAnimationSpeed() const override { return m_AnimationSpeed; }
    void SetMirrored(int32_t mirrored) override { m_Mirrored = mirrored; }
    void SetMaterialTextureSet(int32_t materialId, const char* fileName) override;
    void GetPlacementMatrix(GFXMatrix* out) const override;
    void SetPlacementOffset(float x, float z) override;
    void SetHideWhenFadedOut(int32_t hide) override { m_HideWhenFadedOut = hide; }
    void SetShowWhenFading(int32_t show) override { m_ShowWhenFading = show; }
    void GetScaledBoundingBox(CBoundingBox* out) override;
    void SetStackIndex(int32_t index) override;
    int32_t GetStackIndex() const override { return m_StackIndex; }
    int32_t GetAnimationEventFlag(int32_t kind) const override;
    int32_t GetAnimationEventValue(int32_t kind) const override;
    void SetAnimationEventCallback(TCharacterAnimationEventCallback callback) override { m_EventCallback = callback; }
    int32_t ClearAnimationEvents() override;
    void AddColorPulse(uint32_t key, float red, float green, float blue, float alpha) override;
    void RemoveColorPulse(uint32_t key) override;
    void SetColorPulseRate(float rate) override;
    void SetAnchorNode(CSceneNode* anchor) override;
    void SetHUDGraphic(CSceneNode* hud) override;
    void SetHUDOffset(float x, float y, float z) override;
    void SetUseTileMask(int32_t use) override;
    void SetTileMaskExclusion(int32_t maskFilter) override { m_TileMaskFilter = maskFilter; }
    void SetHideWhileFullScreen(int32_t hide) override { m_HideWhileFullScreen = hide; }
    IScene* GetScene() const override { return m_Scene; }
    void SetMarkerGraphic(CSceneNode* marker) override { m_MarkerGraphic = marker; }
    void SetDrawnOnMarker(int32_t onMarker) override { m_DrawnOnMarker = onMarker; }
    // Borrowed; null while no marker carries the model.
    CSceneNode* GetMarkerGraphic() const { return m_MarkerGraphic; }
    int32_t IsDrawnOnMarker() const { return m_DrawnOnMarker; }

    // A flying model's vertical sine motion: the bob switch goes on.
    void SetBobAmplitude(float amplitude);
    int32_t IsMirrored() const { return m_Mirrored; }
    int32_t IsPewter() const { return m_Pewter; }

    // For tests and tools.
    CDecalGraphic* GetShadowDecal() const { return m_ShadowDecal.Get(); }
    CDecalGraphic* GetClothShadowDecal() const { return m_ClothShadowDecal.Get(); }
    int32_t GetBlinkState() const { return m_BlinkState; }
    float GetBlinkTimer() const { return m_BlinkTimer; }
    float GetPulseAmount() const { return m_PulseAmount; }
    float GetPulseRate() const { return m_PulseRate; }
    size_t GetPulseIndex() const { return m_PulseIndex; }
    size_t GetColorPulseCount() const { return m_Pulses.size(); }
    const GFXColorValue& GetColor1To4(int32_t index) const { return m_Colors[index & 3]; }
    int32_t GetHeldItem() const { return m_HeldItem; }
    int32_t GetHeldBone() const { return m_HeldBone; }
    int32_t GetUseTileMask() const { return m_UseTileMask; }
    int32_t GetTileMaskFilter() const { return m_TileMaskFilter; }
    // The eyes' frame of the three in their texture: 2 open, 1 half, 0 shut.
    int32_t GetEyeFrame() const;
    float GetPhaseTime() const { return m_PhaseTime; }
    CTextureWrapper* GetMaterialTexture(int32_t materialId) const;
    int32_t GetShadowHeightMapKind() const { return m_ShadowHeightMapKind; }
    const SDefColor* GetOwnLightColors() const { return m_OwnLightColors; }

    // The pedestrians' least form: the animation file merged into the model
    // by the overload of CreateCharacterGraphic below, and the figure's
    // colours as material colours.
    const std::string& GetAnimationPackName() const { return m_AnimationPack; }
    const std::string& GetShadowDecalName() const { return m_ShadowTexture; }
    // The four floats of material colour slot (0 .. 17); null outside.
    const float* GetColor(int32_t slot) const { return GetMaterialColor(slot); }
    // The animation index playing since it was started; -1 for none.
    int32_t GetDefaultAnimation() const { return m_DefaultAnimation; }
    // Merges the file's animations in (logged when it fails), binds every
    // animation and loops the file's first one, the model's first when the
    // file brings none.
    void MergeAndLoopAnimationFile(const char* fileName);

protected:
    ~CCharacterGraphic() override;

private:
    struct SColorPulse
    {
        uint32_t key = 0;
        float rgba[4] = {};
    };
    struct STextureSet
    {
        SmartPtr<CTextureWrapper> diffuse;
        SmartPtr<CTextureWrapper> specular;
        SmartPtr<CTextureWrapper> normal;
    };
    enum ECharacterParameter
    {
        CHARACTER_PARAM_NEAR_PLANE,
        CHARACTER_PARAM_FAR_PLANE,
        CHARACTER_PARAM_OUTLINE_COLOR,
        CHARACTER_PARAM_TILE_CENTER,
        CHARACTER_PARAM_MASK_INDEX,
        CHARACTER_PARAM_TRANSPARENCY_MAP,
        CHARACTER_PARAM_VIEW,
        CHARACTER_PARAM_OUTLINE_SIZE,
        CHARACTER_PARAM_OUTLINE_SIZE_DISTANCE,
        CHARACTER_PARAM_OUTLINE_MAX_DISTANCE,
        CHARACTER_PARAM_ANIMATION_DATA,
        CHARACTER_PARAM_LIGHT_MAP,
        CHARACTER_PARAM_SPECULAR_INTENSITY,
        CHARACTER_PARAM_SPECULAR_EXPONENT,
        CHARACTER_PARAM_ENVIRONMENT_MAP,
        CHARACTER_PARAM_FOW_COLOR_STRENGTH,
        CHARACTER_PARAM_ELAPSED_SECONDS,
        CHARACTER_PARAM_MATERIAL_COLOR,
        CHARACTER_PARAM_TEX_TERRAIN,
        CHARACTER_PARAM_TEX_CREST,
        CHARACTER_PARAM_COUNT
    };
    // The pewter techniques, then the outline techniques, in the order
    // their names are looked up.
    enum ECharacterTechnique
    {
        CHARACTER_TECH_PEWTER_RIGID_WORLD,
        CHARACTER_TECH_PEWTER_RIGID_TANGENT,
        CHARACTER_TECH_PEWTER_SKINNED_WORLD,
        CHARACTER_TECH_PEWTER_SKINNED_TANGENT,
        CHARACTER_TECH_OUTLINE_CCW_SKINNED,
        CHARACTER_TECH_OUTLINE_CCW_RIGID,
        CHARACTER_TECH_OUTLINE_CW_SKINNED,
        CHARACTER_TECH_OUTLINE_CW_RIGID,
        CHARACTER_TECH_COUNT
    };

    void CreateShadowDecals();
    void UpdateColorPulses(float seconds);
    void UpdateBlink(float seconds);
    // The camera distance the zoom scale was found at; 0 when it was not
    // found again this frame.
    float UpdateZoomScale();
    // UpdateZoomScale now, whatever it was last found at; before a scene has
    // the figure its first update works it out.
    void RefreshZoomScale()
    {
        m_LastScaleOnZoom = -1;
        if (m_Scene != nullptr) {
            UpdateZoomScale();
        }
    }
    void PlaceDecals(float seconds);
    void UpdateHUD(float seconds);
    void HandleEvent(int32_t kind, int32_t flag, int32_t value);
    // The anchor's world transform, identity without one.
    GFXMatrix GetAnchorTransform() const;
    bool NeedsScaling() const;
    void StartDefaultAnimation(uint32_t firstFileAnimation);
    // The call for every character hung on a bone, under the node lock;
    // with children also for every child scene node that is a character,
    // after the lock is let go.
    template <class TCall>
    void PassOnToCharacters(bool children, TCall call);

    // Drawing (CharacterGraphicDraw.cpp).
    // The file's meshes are skinned when it has skin bindings.
    bool HasSkinnedMeshes() const;
    IGFXEffectTechnique* ChooseOutlineTechnique() const;
    IGFXEffectTechnique* ChoosePewterTechnique() const;
    // The pass BeginSectionPass begins for the material id outside the
    // outline pass; -1: the section is not drawn.
    int32_t ChooseSectionPass(int32_t materialId) const;
    void SetSectionColour(int32_t materialId);
    void SetSectionTextures(int32_t materialId, const CMeshMaterial& material);

    IScene* m_Scene = nullptr;   // borrowed: the scene outlives its nodes

    // Placement and size.
    float m_ZoomScale = 1.0f;
    float m_ModelScale = 1.0f;
    float m_MaximumScale = std::numeric_limits<float>::max();
    int32_t m_ScaleOnZoom = 0;
    int32_t m_ConstantScale = 0;
    int32_t m_ApplyUnitScale = 1;
    int32_t m_IgnoreUnitScale = 0;
    GFXMatrix m_Placement;
    float m_LastCameraDistance = 0.0f;
    int32_t m_LastUnitScaleOption = -1;
    int32_t m_LastScaleOnZoom = -1;
    int32_t m_BobEnabled = 0;
    float m_BobAmplitude = 0.0f;
    float m_PhaseTime = 0.0f;
    SmartPtr<CSceneNode> m_Anchor;
    CBoundingBox m_BoundingBox;
    int32_t m_PushedScale = 0;   // graphics thread: what PreRender pushed

    // Appearance.
    float m_OutlineColor[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    int32_t m_OwnLighting = 0;
    SDefColor m_OwnLightColors[4];
    GFXColorValue m_Colors[4] = {{1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f},
                                 {1.0f, 1.0f, 1.0f, 1.0f}};
    int32_t m_Pewter = 0;
    float m_AnimationSpeed = 1.0f;
    float m_BlinkTimer = 3.0f;
    int32_t m_BlinkState = 0;
    int32_t m_BlinkEnabled = 1;
    std::vector<SColorPulse> m_Pulses;
    size_t m_PulseIndex = 0;
    float m_PulseRate = 1.0f;
    float m_PulseAmount = 0.0f;
    STextureSet m_TextureSets[MATERIAL_ID_COUNT];
    SmartPtr<CCubeTextureWrapper> m_EnvironmentMaps[MATERIAL_ID_COUNT + 1];
    std::string m_LightMapName;
    SmartPtr<CTextureWrapper> m_LightMap;
    SmartPtr<CTextureWrapper> m_TileMask;
    int32_t m_UseTileMask = 0;
    int32_t m_TileMaskFilter = 0;
    int32_t m_Mirrored = 0;
    int32_t m_HideWhileFullScreen = 0;
    SmartPtr<IGFXEffectParameter> m_CharacterParameters[CHARACTER_PARAM_COUNT];
    SmartPtr<IGFXEffectTechnique> m_CharacterTechniques[CHARACTER_TECH_COUNT];
    // Graphics thread: what BeginTechnique began outside the outline pass.
    SmartPtr<IGFXEffectTechnique> m_BegunTechnique;

    // Shadows.
    SmartPtr<CDecalGraphic> m_ShadowDecal;
    SmartPtr<CDecalGraphic> m_ClothShadowDecal;
    int32_t m_ShadowsEnabled = 1;
    int32_t m_ShadowDirty = 1;
    float m_ShadowOffset[3] = {};
    float m_ShadowRotation = 0.0f;
    float m_ClothShadowOffset[3] = {};
    float m_ClothShadowRotation;
    float m_ClothShadowTransparency = 0.0f;
    std::string m_ShadowTexture = CHARACTER_SHADOW_TEXTURE;
    int32_t m_ShadowHeightMapKind = 0;
    int32_t m_FadeShadowWithZoom = 1;
    int32_t m_HideWhenFadedOut = 0;
    int32_t m_ShowWhenFading = 0;

    // Other.
    SmartPtr<CSceneNode> m_HUD;
    float m_HUDOffset[3] = {};
    int32_t m_EventFlags[CHARACTER_EVENT_FLAG_COUNT] = {};
    int32_t m_EventValues[CHARACTER_EVENT_FLAG_COUNT] = {-1, -1, -1, -1, -1, -1};
    TCharacterAnimationEventCallback m_EventCallback = nullptr;
    int32_t m_HeldItem = CHARACTER_NO_HELD_ITEM;
    int32_t m_HeldBone = 0;
    GFXMatrix m_HeldMatrix;
    int32_t m_StackIndex = 0;

    // The unit marker carrying the model (borrowed, see SetMarkerGraphic).
    CSceneNode* m_MarkerGraphic = nullptr;
    int32_t m_DrawnOnMarker = 0;

    // The pedestrians' least form.
    std::string m_AnimationPack;
    int32_t m_DefaultAnimation = -1;
};

// The pedestrians' least form of a figure: the model with the animation
// file (animationPack, a file merged into the model rather than a pack of
// the definitions) looping its first animation, colours as material
// colours (at most 18), without decals; initialised in the scene with one
// reference for the caller and not registered. Null when the scene is
// missing, memory runs out or the model cannot be loaded (logged).
CCharacterGraphic* CreateCharacterGraphic(IScene* scene, const char* modelFile, const char* animationPack,
                                          const char* effectFile, const float (*colours)[4], int32_t colourCount,
                                          const char* shadowDecal);
