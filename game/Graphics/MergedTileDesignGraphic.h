#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXMath.h"
#include "game/SceneNodes/FOWColorFadeNode.h"
#include "game/SceneNodes/FOWTransparencyFadeNode.h"
#include "game/SceneNodes/OrvaneAnimationNode.h"
#include "game/SceneNodes/SelectableObjectNode.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCubeTextureWrapper;
class CDecalGraphic;
class CLODContainer;
class CMeshMaterial;
class CPropModelType;
class CSceneNode;
class CTextureWrapper;
class CTileDesign;
class CTileDesignObject;
class IGFXEffectParameter;
class IGFXEffectTechnique;
class IScene;
struct SDefColor;

// The interface id a merged tile design graphic answers (the game's draw
// nodes file it with the tile designs).
constexpr uint32_t IID_MERGED_TILE_DESIGN_GRAPHIC = 31;
// A design shows at most this many objects; the effect's height array has
// one entry for each.
constexpr int32_t MERGED_TILE_DESIGN_MAX_OBJECTS = 200;
// A prop turned by less than this on every axis is merged into the model.
constexpr float MERGED_TILE_DESIGN_TURN_LIMIT = 0.001f;

// How the map objects, cities and editors set up the merged graphic of a
// tile design. The setters store; what they change shows at Initialize or
// the next update or draw.
class IMergedTileDesignGraphic : public ICoreUnknown
{
public:
    // Held with a reference (the previous one released); null clears.
    virtual void SetTileDesign(CTileDesign* design) = 0;
    // The map kind heights are read from (GetMapHeightAtPosition), which
    // the decals and the child characters also get.
    virtual void SetMapKind(int32_t kind) = 0;
    virtual void SetGroundDecalEnabled(int32_t enabled, float heightOffset) = 0;
    virtual void SetShadowDecal(int32_t enabled, float heightOffset) = 0;
    // Kept for the callers; the graphic does not read it.
    virtual void SetDesignOption(int32_t option) = 0;
    // Copied (null removes it); the decals are placed again and both decal
    // height offsets grow by height.
    virtual void SetOffsetMatrix(const GFXMatrix* matrix, float height) = 0;
    // False, out untouched, without an offset matrix.
    virtual bool GetOffsetMatrix(GFXMatrix* out) const = 0;
    virtual void SetDecalsShown(int32_t shown) = 0;
    // Radians about the vertical axis.
    virtual void SetMergedRotation(float radians) = 0;
    virtual float GetMergedRotation() const = 0;
    // Uniform; the bounds, the leaves and the object heights follow.
    virtual void SetMergedScale(float scale) = 0;
    virtual float GetMergedScale() const = 0;
    virtual void SetShowWhenVisible(int32_t show) = 0;
    // The value every mask lookup of the graphic and its leaves is given.
    virtual void SetMaskFilter(int32_t filter) = 0;
    virtual void SetHeightsDirty(int32_t dirty) = 0;
    // True lets the shadow decal go; false makes it again when there is none.
    virtual void SetShadowDecalRemoved(bool removed) = 0;
    // Hides or shows every character instance of the graphic.
    virtual void SetCharactersHidden(bool hidden) = 0;
};

// One tile design drawn as one animated-model node: every static prop that
// is not turned is merged into one model (one record of the animation
// core, cached under the design's name); turned props, plants and
// characters become child graphics attached under their object's index.
// The node keeps the design's ground and shadow decals, lifts every
// object to the terrain under it, fades with the fog of war and with the
// level of detail of level 0, and is masked by the transparency mask at
// the fog-of-war edge.
//
// Made by CreateMergedTileDesignGraphic (SceneGraphicFactory.h). A design whose objects change
// needs a new graphic: the count mismatch is only logged at release.
//
// Threads: as COrvaneAnimationNode. Set up, configured and updated on the
// thread that owns the scene; drawn where the draw manager renders. The
// attached nodes are walked under the engine node's lock (GetNodeLock) by
// SetMaskFilter, SetMergedScale and SetFOWColorFadeValue; the lock is
// re-entrant, so an attached node may call back into this one.
class CMergedTileDesignGraphic : public COrvaneAnimationNode,
                                 public IMergedTileDesignGraphic,
                                 public CFOWColorFadeNode,
                                 public CFOWTransparencyFadeNode,
                                 public CSelectableObjectNode
{
public:
    // The environment maps of the 18 materials and the transparency mask
    // are fetched here.
    explicit CMergedTileDesignGraphic(const char* effectFile);

    // 31, 42, 43, 44 and 125 give their faces; the rest as the scene node.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    // The model's sections against a picking ray (the selectable face, 51).
    bool IntersectRay(const GFXVector3& origin, const GFXVector3& direction, std::vector<SRayHit>& results) override;
    int32_t AddRef() override { return COrvaneAnimationNode::AddRef(); }
    int32_t Release() override { return COrvaneAnimationNode::Release(); }
    int32_t GetRefCount() const override { return COrvaneAnimationNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { COrvaneAnimationNode::SetKeepAlive(keepAlive); }

    // IMergedTileDesignGraphic.
    void SetTileDesign(CTileDesign* design) override;
    void SetMapKind(int32_t kind) override { m_MapKind = kind; }
    void SetGroundDecalEnabled(int32_t enabled, float heightOffset) override;
    void SetShadowDecal(int32_t enabled, float heightOffset) override;
    void SetDesignOption(int32_t option) override { m_DesignOption = option; }
    void SetOffsetMatrix(const GFXMatrix* matrix, float height) override;
    bool GetOffsetMatrix(GFXMatrix* out) const override;
    void SetDecalsShown(int32_t shown) override { m_DecalsShown = shown; }
    void SetMergedRotation(float radians) override;
    float GetMergedRotation() const override { return m_Rotation; }
    void SetMergedScale(float scale) override;
    float GetMergedScale() const override { return m_Scale; }
    void SetShowWhenVisible(int32_t show) override { m_ShowWhenVisible = show; }
    void SetMaskFilter(int32_t filter) override;
    void SetHeightsDirty(int32_t dirty) override { m_HeightsDirty = dirty; }
    void SetShadowDecalRemoved(bool removed) override;
    void SetCharactersHidden(bool hidden) override;

    // The fades' overrides: the colour fade reaches every attached node
    // that fades its colour; the transparency is also the model's.
    void SetFOWColorFadeValue(float value) override;
    void SetFOWTransparency(float value) override;
    // A hide from outside (a map object hiding its design from the local
    // player) stands until the node is shown from outside again: the
    // update's level-of-detail fade shows only what its owner shows.
    void SetHidden(bool hidden) override;

    // Scene-node and engine steps.
    // The merge, the two decals, then the game node's Initialize and its
    // result (E_FAIL without a design).
    HRESULT Initialize(IRenderContext* context) override;
    // The level-of-detail fade, the fog fades, the decals' transparency,
    // the object heights, then the attachments and the engine's update.
    HRESULT Update(float seconds) override;
    // Binds the mask texture again; S_OK.
    HRESULT Restore() override;
    // The model under the scale matrix, then the decals.
    HRESULT Render(IRenderContext* context) override;
    void ReleaseResources() override;
    HRESULT BeginTechnique(IGFXEffectTechnique* technique) override;
    HRESULT EndTechnique(IGFXEffectTechnique* technique) override;
    // A material above 17, and a transparent one in the outline pass, is
    // not drawn (E_FAIL); else the environment map, specular values and
    // mask cell of the section's material, then the game node's pass.
    HRESULT BeginSectionPass(uint32_t mesh, const CMeshMaterial* material) override;
    HRESULT InitializeEffectParameters() override;
    void SetLightingParameters(IRenderContext* context) override;

    // The tile-design characters (TileDesignCharacters.h).
    // A new registered instance node of the cached character of the
    // object's model, made and cached first when needed; null when the
    // model has no name, pedestrians are off for a levelled character not
    // cached yet, or the character cannot be made. With one reference for
    // the caller; the graphic's instance list holds another.
    virtual CSceneNode* GetOrCreateTileDesignCharacter(int32_t lodLevel, CTileDesignObject* object,
                                                       const CPropModelType* model, IScene* scene,
                                                       int32_t index);
    // The level-of-detail container holding a new character of the model
    // in the graphic's colours; one reference for the caller, or null.
    virtual CLODContainer* CreateTileDesignCharacter(int32_t lodLevel, CTileDesignObject* object,
                                                     const CPropModelType* model, IScene* scene);

    // For tests and tools.
    CTileDesign* GetTileDesign() const { return m_Design.Get(); }
    int32_t GetMapKind() const { return m_MapKind; }
    // The children array's length (the design's count, at most 200, when
    // merged) and its slots; null for an empty slot or past the end.
    int32_t GetChildSlotCount() const { return m_ChildCount; }
    CSceneNode* GetChildSlot(int32_t index) const;
    // The props merged into the model at the last merge.
    int32_t GetMergedObjectCount() const { return m_MergedCount; }
    size_t GetCharacterInstanceCount() const { return m_CharacterInstances.size(); }
    CSceneNode* GetCharacterInstance(size_t index) const;
    CDecalGraphic* GetGroundDecal() const { return m_GroundDecal.Get(); }
    CDecalGraphic* GetShadowDecalGraphic() const { return m_ShadowDecal.Get(); }
    const float* GetObjectHeights() const { return m_ObjectHeights; }
    int32_t AreHeightsDirty() const { return m_HeightsDirty; }
    float GetLastLODValue() const { return m_LastLODValue; }
    bool IsMaskActive() const { return m_MaskActive; }
    int32_t GetMaskFilter() const { return m_MaskFilter; }

protected:
    ~CMergedTileDesignGraphic() override;

private:
    enum EMergedParameter
    {
        MERGED_PARAM_TRANSPARENCY_MAP,
        MERGED_PARAM_TILE_CENTER,
        MERGED_PARAM_MASK_INDEX,
        MERGED_PARAM_SPECULAR_INTENSITY,
        MERGED_PARAM_SPECULAR_EXPONENT,
        MERGED_PARAM_ENVIRONMENT_MAP,
        MERGED_PARAM_FOW_COLOR_STRENGTH,
        MERGED_PARAM_FOW_COLOR,
        MERGED_PARAM_OBJECT_HEIGHTS,
        MERGED_PARAM_COUNT
    };

    HRESULT MergeTileDesignObjects(IScene* scene);
    HRESULT CreateTileDesignDecal();
    HRESULT CreateTileDesignShadowDecal();
    void UpdateObjectHeights();
    // The offset matrix when set, else the node's world matrix.
    GFXMatrix GetDecalBase() const;
    // The scene's render pass, else the node's own.
    int32_t GetCurrentRenderPass() const;
    void BindMaskTexture();
    void ReleaseChildren();
    // Calls f(node) for every attached node, under the engine node's lock.
    template <class TCall>
    void ForEachAttached(TCall call);

    SmartPtr<CTileDesign> m_Design;
    IScene* m_Scene = nullptr;   // borrowed: the scene outlives its nodes
    int32_t m_MapKind = 0;
    int32_t m_GroundDecalEnabled = 1;
    int32_t m_ShadowDecalEnabled = 1;
    float m_GroundDecalHeight = 0.0f;
    float m_ShadowDecalHeight = 0.0f;
    int32_t m_DesignOption = 0;
    std::unique_ptr<GFXMatrix> m_OffsetMatrix;
    float m_Rotation = 0.0f;
    float m_Scale = 1.0f;
    GFXMatrix m_ScaleMatrix;
    int32_t m_ShowWhenVisible = 1;
    bool m_HiddenByOwner = false;
    bool m_FadeHiding = false;   // set while the update hides or shows the node itself
    int32_t m_MaskFilter = 0;
    int32_t m_HeightsDirty = 1;
    float m_ObjectHeights[MERGED_TILE_DESIGN_MAX_OBJECTS] = {};
    SmartPtr<CDecalGraphic> m_GroundDecal;
    SmartPtr<CDecalGraphic> m_ShadowDecal;
    int32_t m_DecalsShown = 1;
    int32_t m_DecalsDirty = 1;
    bool m_MaskActive = false;
    int32_t m_LODLevel = 0;
    float m_LastLODValue = 0.0f;
    // One slot per design object (one reference each, null when empty);
    // freed when the merge made no child, the length kept.
    std::vector<SmartPtr<CSceneNode>> m_Children;
    int32_t m_ChildCount = 0;
    int32_t m_MergedCount = 0;
    std::vector<SmartPtr<CSceneNode>> m_CharacterInstances;
    SmartPtr<CCubeTextureWrapper> m_EnvironmentMaps[MATERIAL_ID_COUNT];
    SmartPtr<CTextureWrapper> m_MaskTexture;
    SmartPtr<IGFXEffectParameter> m_MergedParameters[MERGED_PARAM_COUNT];
    SmartPtr<IGFXEffectTechnique> m_MergedOutline;
};
