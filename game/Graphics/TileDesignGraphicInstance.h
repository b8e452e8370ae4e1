#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/Vector3.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/SceneNode.h"
#include "game/SceneNodes/FOWColorFadeNode.h"
#include "game/SceneNodes/FOWTransparencyFadeNode.h"
#include "game/SceneNodes/SelectableObjectNode.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDecalGraphic;
class CPedestrianManager;
class CTextureWrapper;
class CTileDesign;
class CTileDesignObject;
class IScene;
struct SDefColor;

// The interface id a placed tile design answers (CTileDesignGraphicInstance).
constexpr uint32_t IID_TILE_DESIGN_GRAPHIC_INSTANCE = 29;

// What a placed tile design is told, and what its base graphic
// (CTileDesignGraphic, game/SceneNodes/TileDesignGraphic.h) reads from it
// while the instance draws it: the per-object heights and spin angles. The
// setters store; their effect shows at the next update or draw.
class ITileDesignGraphicInstance : public ICoreUnknown
{
public:
    // The shared graphic the instance draws under its own transform: held
    // with a reference (the old one released); null clears.
    virtual void SetBaseGraphic(CSceneNode* graphic) = 0;
    // With a reference for the caller; null without one.
    virtual CSceneNode* GetBaseGraphic() = 0;
    // Binds the instance to the design (the global design-to-instance
    // count follows), gives every object a spin from a random start and
    // sizes the design decal; null unbinds.
    virtual void SetTileDesign(CTileDesign* design) = 0;
    // With a reference for the caller; null without one.
    virtual CTileDesign* GetTileDesign() = 0;
    // Lowers the design's count, lets the design and the base graphic go.
    virtual void DetachTileDesign() = 0;
    virtual void SetDesignDecalSize() = 0;
    virtual void SetShadowDecalFlag() = 0;
    // An object added to the design after binding: a spin of its own
    // (nothing for null) and a rebuild at the next update.
    virtual void AddObjectRotation(CTileDesignObject* object) = 0;
    // Forwards to the base graphic.
    virtual void RemoveObject(CTileDesignObject* object) = 0;
    // The terrain heights under the objects, the decals made or moved;
    // nothing without a design.
    virtual void RebuildPlacement() = 0;
    // One height per design object (in the instance's unscaled space,
    // relative to its placement), null before the first rebuild. Borrowed,
    // valid until the next rebuild: read the size, never the design's count.
    virtual const std::vector<float>* GetObjectHeights() const = 0;
    // One (x, y, z) spin angle in radians per design object. Borrowed.
    virtual const std::vector<SVector3>* GetObjectRotationOffsets() const = 0;
    // The placement is rebuilt at the next update.
    virtual void MarkObjectsChanged() = 0;
    // A placement used for the next rebuild only (null drops it); both decal
    // heights grow by heightDelta and the design decal is placed again.
    virtual void SetPlacementMatrix(const GFXMatrix* matrix, float heightDelta) = 0;
    // False, out untouched, without a placement matrix.
    virtual bool GetPlacementMatrix(GFXMatrix* out) const = 0;
    // Forward to the base graphic.
    virtual void AddPathWaypoint(int32_t pathIndex, const float position[3], float time) = 0;
    virtual void ShowPath(int32_t pathIndex, bool show) = 0;
    // With a reference for the caller; null without one.
    virtual CDecalGraphic* GetDesignDecal() = 0;
    virtual void ShowDesignDecal(int32_t shown) = 0;
    // Wanted flags and heights (added to the heights held) of the two
    // decals, which the next rebuild makes.
    virtual void EnableShadowDecal(int32_t enabled, float height) = 0;
    virtual int32_t IsShadowDecalEnabled() const = 0;
    virtual void EnableDesignDecal(int32_t enabled, float height) = 0;
    virtual int32_t IsDesignDecalEnabled() const = 0;
    // On after Initialize makes the pedestrian manager; before, only the
    // flag is kept (SetTileDesign makes it for a design with paths). With a
    // manager: shows or hides its figures.
    virtual void EnablePedestrians(bool enabled) = 0;
    virtual int32_t ArePedestriansEnabled() const = 0;
    // Yaw in radians about the vertical axis.
    virtual void SetRotation(float radians) = 0;
    virtual float GetRotation() const = 0;
    // Kept for the callers; nothing reads it.
    virtual void SetUserFlag() = 0;
    // Which map's heights the objects and decals stand on
    // (GetMapHeightAtPosition's kinds).
    virtual void SetHeightMapKind(int32_t kind) = 0;
    // 0: a node the level of detail faded out stays hidden when it fades in.
    virtual void SetShowWhenFaded(int32_t show) = 0;
    // Uniform; a scale of 0 or less is refused with a "WARNING: " line.
    virtual void SetScale(float scale) = 0;
    virtual float GetScale() const = 0;

protected:
    ~ITileDesignGraphicInstance() override = default;
};

// How many instances are bound to the design now (0 for null or none).
// Threads: any; the count is guarded by a lock of its own.
int32_t GetTileDesignGraphicInstanceCount(const CTileDesign* design);

// The spin starts come from a generator of their own (what only the eye
// sees must not move the rules' numbers): seeded 1 at start; tools and
// tests that want the same angles every run seed it.
// Threads: the thread that builds the scene.
void SeedTileDesignSpinStarts(uint32_t seed);

// A tile design placed at one spot of a scene. It draws the design's shared
// base graphic under its own transform and scale, and keeps what belongs to
// the spot: the terrain heights under the objects, a spin angle per
// turning object, the design's ground and shadow decals, a level-of-detail
// and fog-of-war fade of its own, and the pedestrians that walk the
// design's paths (CPedestrianManager, scaled 0.075, on level-of-detail
// index 7).
//
// The placement is rebuilt on the first update, whenever the base graphic's
// change generation moves (an object added to or removed from the design)
// and after AddObjectRotation or MarkObjectsChanged. Deferred and updated
// while hidden, so that a faded-out instance sees the level of detail rise
// again.
//
// Made by CreateTileDesignGraphicInstance (below). Counted from 0; the base
// graphic, the design, the decals and the pedestrian manager are held with
// one reference each, the scene borrowed.
// Threads: as every scene node: set up and updated on the scene's thread,
// drawn where the draw manager renders.
class CTileDesignGraphicInstance : public CSceneNode,
                                   public ITileDesignGraphicInstance,
                                   public CFOWColorFadeNode,
                                   public CFOWTransparencyFadeNode,
                                   public CSelectableObjectNode
{
public:
    static constexpr float PEDESTRIAN_SCALE = 0.075f;
    static constexpr int32_t PEDESTRIAN_LOD_INDEX = 7;
    static constexpr float PEDESTRIAN_DENSITY = 1.0f;
    // The level of detail must move by more than this to start a fade.
    static constexpr float LOD_CHANGE = 0.000001f;
    // Above this transparency the instance is hidden.
    static constexpr float INVISIBLE_AT = 0.9999f;

    CTileDesignGraphicInstance();
    // For drawers that hang their own graphics under the instance: bound to
    // design (null allowed) with pedestrians on, so that a design with paths
    // gets its manager here and its figures at Initialize.
    explicit CTileDesignGraphicInstance(CTileDesign* design);

    // 29, 43, 44 and 51 give their faces; the rest as the scene node.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    int32_t GetRefCount() const override { return CSceneNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNode::SetKeepAlive(keepAlive); }

    // ITileDesignGraphicInstance.
    void SetBaseGraphic(CSceneNode* graphic) override;
    CSceneNode* GetBaseGraphic() override;
    void SetTileDesign(CTileDesign* design) override;
    CTileDesign* GetTileDesign() override;
    void DetachTileDesign() override;
    void SetDesignDecalSize() override;
    void SetShadowDecalFlag() override;
    void AddObjectRotation(CTileDesignObject* object) override;
    void RemoveObject(CTileDesignObject* object) override;
    void RebuildPlacement() override;
    const std::vector<float>* GetObjectHeights() const override;
    const std::vector<SVector3>* GetObjectRotationOffsets() const override { return &m_RotationOffsets; }
    void MarkObjectsChanged() override { m_RebuildPending = 1; }
    void SetPlacementMatrix(const GFXMatrix* matrix, float heightDelta) override;
    bool GetPlacementMatrix(GFXMatrix* out) const override;
    void AddPathWaypoint(int32_t pathIndex, const float position[3], float time) override;
    void ShowPath(int32_t pathIndex, bool show) override;
    CDecalGraphic* GetDesignDecal() override;
    void ShowDesignDecal(int32_t shown) override { m_DesignDecalShown = shown; }
    void EnableShadowDecal(int32_t enabled, float height) override;
    int32_t IsShadowDecalEnabled() const override { return m_ShadowDecalWanted; }
    void EnableDesignDecal(int32_t enabled, float height) override;
    int32_t IsDesignDecalEnabled() const override { return m_DesignDecalWanted; }
    void EnablePedestrians(bool enabled) override;
    int32_t ArePedestriansEnabled() const override { return m_PedestriansEnabled; }
    void SetRotation(float radians) override { m_Rotation = radians; }
    float GetRotation() const override { return m_Rotation; }
    void SetUserFlag() override { m_InstanceUserFlag = 1; }
    void SetHeightMapKind(int32_t kind) override { m_HeightMapKind = kind; }
    void SetShowWhenFaded(int32_t show) override { m_ShowWhenFaded = show; }
    void SetScale(float scale) override;
    float GetScale() const override { return m_Scale; }

    // The base graphic's objects against a picking ray (the selectable
    // face, 51): false without a base graphic or when it is not pickable.
    bool IntersectRay(const GFXVector3& origin, const GFXVector3& direction, std::vector<SRayHit>& hits) override;

    // Scene-node steps.
    // The local box (the base graphic's, else a tile around the design),
    // the scene kept, the pedestrians populated; the base's result.
    HRESULT Initialize(IRenderContext* context) override;
    // The level-of-detail fade, the base graphic's update, the rebuild when
    // due, the pedestrians, the spins and the colour fade. S_OK.
    HRESULT Update(float seconds) override;
    // The base graphic bound to this instance under the scale matrix, the
    // pedestrians, then the two decals; the base's result.
    HRESULT Render(IRenderContext* context) override;
    // The pedestrians hide and show with the instance.
    void SetHidden(bool hidden) override;
    // Lets the base graphic and the decals go.
    void Shutdown();

    // For tests and tools.
    // Borrowed; null without pedestrians.
    CPedestrianManager* GetPedestrianManager() const { return m_Pedestrians.Get(); }
    CDecalGraphic* GetShadowDecal() const { return m_ShadowDecal.Get(); }
    CDecalGraphic* PeekDesignDecal() const { return m_DesignDecal.Get(); }
    float GetDesignDecalHeight() const { return m_DesignDecalHeight; }
    float GetShadowDecalHeight() const { return m_ShadowDecalHeight; }
    int32_t GetHeightMapKind() const { return m_HeightMapKind; }
    int32_t GetShowWhenFaded() const { return m_ShowWhenFaded; }
    float GetLastLODValue() const { return m_LastLODValue; }
    void SetLODCalculatorIndex(int32_t index) { m_LODIndex = index; }
    int32_t GetLODCalculatorIndex() const { return m_LODIndex; }
    // How many times the placement was rebuilt.
    uint32_t GetRebuildCount() const { return m_RebuildCount; }
    int32_t IsRebuildPending() const { return m_RebuildPending; }

protected:
    // DetachTileDesign, the manager let go, Shutdown.
    ~CTileDesignGraphicInstance() override;

private:
    // A spin start for one object: its "RotationSpeed" times one random
    // angle in [0, 2 pi).
    static SVector3 RandomRotationOffset(const CTileDesignObject& object);
    // The previous manager let go; a new one for the design.
    void MakePedestrianManager();
    // The placement matrix when one is set, else the node's world matrix.
    GFXMatrix GetPlacementBase() const;
    void CreateDecals(const GFXMatrix& base, bool& shadowMade);
    // Placed at the current world matrix raised by raise while its set-up
    // is pending, faded with this node, then queued in its batch.
    void RenderDecal(CDecalGraphic* decal, int32_t& setUpPending, float raise, IRenderContext* context);
    // The base graphic's change generation, or 0 without one.
    uint32_t ReadBaseGeneration() const;

    SmartPtr<CDecalGraphic> m_DesignDecal;
    int32_t m_DesignDecalShown = 1;
    int32_t m_DesignDecalWanted = 0;
    SmartPtr<CDecalGraphic> m_ShadowDecal;
    int32_t m_ShadowDecalShown = 1;
    int32_t m_ShadowDecalWanted = 0;
    SmartPtr<CSceneNode> m_BaseGraphic;
    SmartPtr<CTileDesign> m_Design;
    // Empty, with m_HeightsValid false, until the first rebuild.
    std::vector<float> m_ObjectHeights;
    bool m_HeightsValid = false;
    std::unique_ptr<GFXMatrix> m_PlacementMatrix;   // for one rebuild
    float m_Rotation = 0.0f;
    float m_DesignDecalHeight = 0.0f;
    float m_ShadowDecalHeight = 0.0f;
    std::vector<SVector3> m_RotationOffsets;
    int32_t m_RebuildPending = 1;
    int32_t m_ObjectsChanged = 1;
    // The base graphic's generation the placement was last built for.
    uint32_t m_BaseGeneration = 0;
    IScene* m_Scene = nullptr;   // borrowed: the scene outlives its nodes
    SmartPtr<CPedestrianManager> m_Pedestrians;
    int32_t m_PedestriansEnabled = 0;
    int32_t m_InstanceUserFlag = 0;
    int32_t m_DesignDecalSetUpPending = 1;
    int32_t m_ShadowDecalSetUpPending = 1;
    int32_t m_LODIndex = 0;
    float m_LastLODValue = 0.0f;
    int32_t m_HeightMapKind = 0;
    int32_t m_ShowWhenFaded = 1;
    float m_Scale = 1.0f;
    GFXMatrix m_ScaleMatrix;
    // The local box before the scale (Initialize's), empty without one.
    CBoundingBox m_UnscaledBox;
    uint32_t m_RebuildCount = 0;
};

// The scene-graphic factory's placed tile design: the design's base
// graphic for these colours, texture and lights made first when the design
// holds none (CreateTileDesignGraphic; "WARNING: Failed to create base tile
// design graphic" and null when that fails), then the instance made,
// registered at once, given the height-map kind, the design, its design
// decal (when decals is set and the design names one, at decalHeight), its
// shadow decal (when decals is set, the "Shadows" option is on and the
// design names a low-resolution shadow, at decalHeight + 0.25), the base
// graphic and the pedestrian flag, and initialised in the scene (the result
// ignored). Colours: at most 18 are used; null gives white ones. One
// reference for the caller, one for the registry; null without a scene or
// a design (no message), or out of memory ("Failed to allocate memory for
// the instance graphic.").
//
// Threads: the thread that owns the scene.
CTileDesignGraphicInstance* CreateTileDesignGraphicInstance(IScene* scene, CTileDesign* design,
                                                            const SDefColor* colours, int32_t colourCount,
                                                            CTextureWrapper* texture, int32_t heightMapKind,
                                                            const SDefColor& ambient, const SDefColor& diffuse,
                                                            const SDefColor& rim0, const SDefColor& rim1,
                                                            int32_t decals, int32_t pedestrians, float decalHeight);
