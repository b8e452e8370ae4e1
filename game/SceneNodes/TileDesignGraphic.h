#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/Vector3.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/SceneNode.h"
#include "game/SceneNodes/FOWColorFadeNode.h"
#include "game/SceneNodes/FOWTransparencyFadeNode.h"
#include "game/SceneNodes/SelectableObjectNode.h"
#include "game/TileDesigns/TileDesignGraphicKey.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <string>
#include <vector>

class CAnimatedLeafNode;
class IBSplineMotionPath;
class CBasicGameObject;
class CTextureWrapper;
class CTileDesign;
class CTileDesignObject;
class CTileDesignPath;
class CTileDesignPathGraphic;
class IRenderContext;
class IScene;
namespace platform
{
class IGfxDevice;
}
struct SDefColor;

// The interface id of a tile design's shared base graphic.
constexpr uint32_t IID_TILE_DESIGN_GRAPHIC = 28;
// The number of material colour slots a design graphic keeps.
constexpr int32_t TILE_DESIGN_GRAPHIC_COLOR_COUNT = 18;

// What the instances, the scene sink and the lighting window ask of a
// design's base graphic. Colours are four floats each (red, green, blue,
// alpha); a node handed out comes with a reference for the caller.
class ITileDesignGraphic : public ICoreUnknown
{
public:
    // Held with a reference (the previous one released). The factory sets
    // it once, before Initialize.
    virtual void SetTileDesign(CTileDesign* design) = 0;
    // With a reference for the caller; null without one.
    virtual CTileDesign* GetTileDesign() const = 0;
    // The instance about to draw this graphic lends its per-object data for
    // that draw: heights[i] lifts design object i, rotationOffsets[i] turns
    // it on top of its own "Rotation"; every index is bounded by the counts
    // given. Null unbinds (the data forgotten, the instance released); the
    // instance calls it again with null right after its draw.
    virtual void BindInstance(CSceneNode* instance, const float* heights = nullptr, uint32_t heightCount = 0,
                              const SVector3* rotationOffsets = nullptr, uint32_t rotationOffsetCount = 0) = 0;
    // Nothing: kept for the callers that announce an instance.
    virtual void AttachInstance(CSceneNode* instance) = 0;
    // The object (a reference taken) is built on the next Update. Null does
    // nothing.
    virtual void QueueObject(CTileDesignObject* object) = 0;
    // The object's graphic leaves this graphic; a queued object leaves the
    // queue. Nothing for null or an object this graphic does not show.
    virtual void RemoveObject(CTileDesignObject* object) = 0;
    virtual void ReleaseTileDesign() = 0;
    // The first count colours (more than 18 count as 18) are copied, or
    // whitened for null; the rest keep theirs; then every slot the design
    // overrides takes the design's colour.
    virtual void SetColors(const float* colours, int32_t count) = 0;
    // The registry entries under the old key are dropped, then the texture
    // is held (null allowed). The graphics built keep the one they had.
    virtual void SetGroundTexture(CTextureWrapper* texture) = 0;
    // Given to every character built from now on. Null is taken as empty.
    virtual void SetCharacterTexture(const char* fileName) = 0;
    // A key (x, y, z and the seconds to reach it) for the path graphic of
    // the design path at the index; nothing out of range.
    virtual void AddPathWaypoint(uint32_t pathIndex, const float position[3], float seconds) = 0;
    // Draws or stops drawing the path's curve and markers; nothing out of
    // range.
    virtual void ShowPath(uint32_t pathIndex, bool shown) = 0;
    // The objects-changed flag: 1 whenever the set of object graphics
    // changed; an instance that reads it set rebuilds and clears it.
    virtual void SetObjectsChanged(int32_t changed) = 0;
    virtual int32_t GetObjectsChanged() const = 0;
    // Raised by one whenever the set of object graphics changes: each
    // instance keeps the last it rebuilt for, so that two instances of one
    // design both rebuild (the flag above is cleared by the first reader).
    virtual uint32_t GetChangeGeneration() const = 0;
    // Stored and handed to the object graphics (models directly, the
    // characters of pedestrian containers as their animation lights).
    virtual void SetLightColors(const float ambient[4], const float diffuse[4]) = 0;
    virtual void SetRimLightColors(const float rim0[4], const float rim1[4]) = 0;
    virtual void GetLightColors(float ambient[4], float diffuse[4]) const = 0;
    virtual void GetRimLightColors(float rim0[4], float rim1[4]) const = 0;
    // The owner's scale of every animated leaf built at initialisation.
    virtual void SetLeafScale(float scale) = 0;
    // Stored and handed to every model and leaf graphic as its mask filter.
    virtual void SetBatchTag(int32_t tag) = 0;
    // With a reference for the caller; null out of range.
    virtual CSceneNode* GetObjectGraphic(uint32_t index) const = 0;
    virtual uint32_t GetObjectGraphicCount() const = 0;
    // The design object index the graphic at the index draws; -1 out of
    // range. Objects the graphic skipped leave gaps, so this is not the
    // list position.
    virtual int32_t GetObjectGraphicDesignIndex(uint32_t index) const = 0;
    // With a reference for the caller; null out of range or for a path
    // whose graphic could not be made.
    virtual CSceneNode* GetPathGraphic(uint32_t pathIndex) const = 0;
    virtual uint32_t GetPathGraphicCount() const = 0;
    virtual bool IsPathShown(uint32_t pathIndex) const = 0;
    // Lets go of everything built: path and object graphics, leaves,
    // pedestrian units and the bound instance (the design's registry calls
    // it through the scene sink before it drops the graphic).
    virtual void Shutdown() = 0;

protected:
    ~ITileDesignGraphic() override = default;
};

// The shared base graphic of one tile design: one graphic per design
// object (a level-of-detail model, an animated leaf with a marker cube, or
// a pedestrian character with its attachments in a level-of-detail
// container) and one path graphic per design path. It is never drawn at a
// place of its own: each CTileDesignGraphicInstance standing for the design
// on the ground binds its heights and spin angles, draws this node and
// unbinds. One exists per scene, colour table, ground texture and lights;
// the design's graphic registry keeps it (CreateTileDesignGraphic).
//
// Each object graphic remembers the design object index it was built for:
// heights, spin and "IgnoreTerrain" are those of that object even where
// objects before it were skipped.
//
// Threads: built, updated and edited on the thread that owns the scene;
// drawn where the draw manager renders. No lock of its own: the design's
// and the objects' registries guard themselves. Update runs once per
// draw-manager frame however many instances reach it.
class CTileDesignGraphic : public CSceneNode,
                           public ITileDesignGraphic,
                           public CFOWColorFadeNode,
                           public CFOWTransparencyFadeNode,
                           public CSelectableObjectNode
{
public:
    // The local box of a built graphic, world units.
    static constexpr float BOX_HALF_WIDTH = 50.0f;
    static constexpr float BOX_HEIGHT = 10.0f;

    CTileDesignGraphic();

    // 28, 43, 44 and 51 give their faces; the rest as the scene node.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    int32_t GetRefCount() const override { return CSceneNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNode::SetKeepAlive(keepAlive); }

    // Builds every design object's graphic and every path's graphic, sets
    // the box (-50, 0, -50)-(50, 10, 50) and keeps the scene. E_FAIL without
    // a design or when a pedestrian's character or container cannot be
    // made (the rest is then not built); else the scene node's result.
    HRESULT Initialize(IRenderContext* context) override;
    // Once per draw-manager frame: builds the queued objects (one that
    // cannot be built is dropped with a "WARNING: " line) and updates every
    // object graphic's tree. S_OK.
    HRESULT Update(float seconds) override;
    // The object graphics (lifted and spun by the bound instance's data,
    // faded by this node's fades) and the shown paths. E_FAIL without a
    // design; else the scene node's result.
    HRESULT Render(IRenderContext* context) override;
    // The ray (in this node's space) against every shown object graphic in
    // its own space; the hits are replaced. True when any was found.
    bool IntersectRay(const GFXVector3& origin, const GFXVector3& direction, std::vector<SRayHit>& hits) override;
    void Shutdown() override;

    // ITileDesignGraphic.
    void SetTileDesign(CTileDesign* design) override;
    CTileDesign* GetTileDesign() const override;
    void BindInstance(CSceneNode* instance, const float* heights = nullptr, uint32_t heightCount = 0,
                      const SVector3* rotationOffsets = nullptr, uint32_t rotationOffsetCount = 0) override;
    void AttachInstance(CSceneNode* /*instance*/) override {}
    void QueueObject(CTileDesignObject* object) override;
    void RemoveObject(CTileDesignObject* object) override;
    void ReleaseTileDesign() override;
    void SetColors(const float* colours, int32_t count) override;
    void SetGroundTexture(CTextureWrapper* texture) override;
    void SetCharacterTexture(const char* fileName) override;
    void AddPathWaypoint(uint32_t pathIndex, const float position[3], float seconds) override;
    void ShowPath(uint32_t pathIndex, bool shown) override;
    void SetObjectsChanged(int32_t changed) override { m_ObjectsChanged = changed; }
    int32_t GetObjectsChanged() const override { return m_ObjectsChanged; }
    uint32_t GetChangeGeneration() const override { return m_ChangeGeneration; }
    void SetLightColors(const float ambient[4], const float diffuse[4]) override;
    void SetRimLightColors(const float rim0[4], const float rim1[4]) override;
    void GetLightColors(float ambient[4], float diffuse[4]) const override;
    void GetRimLightColors(float rim0[4], float rim1[4]) const override;
    void SetLeafScale(float scale) override;
    void SetBatchTag(int32_t tag) override;
    CSceneNode* GetObjectGraphic(uint32_t index) const override;
    uint32_t GetObjectGraphicCount() const override { return uint32_t(m_ObjectGraphics.size()); }
    int32_t GetObjectGraphicDesignIndex(uint32_t index) const override;
    CSceneNode* GetPathGraphic(uint32_t pathIndex) const override;
    uint32_t GetPathGraphicCount() const override { return uint32_t(m_PathGraphics.size()); }
    bool IsPathShown(uint32_t pathIndex) const override;

    // Draws one object graphic and its subtree with this node's fades: a
    // colour fade gets this node's fog colour and amount; a character (or
    // the characters in a level-of-detail container) the larger of this
    // node's colour fade amount and transparency; any other transparency
    // fade this node's transparency; each with referencePoint as its mask
    // position. 0 for a null child, E_INVALIDARG without a context.
    HRESULT RenderObjectGraphic(CSceneNode* child, IRenderContext* context, const GFXVector3& referencePoint);

    // Files a graphic built for design object designIndex: its world matrix
    // becomes the object's transform, the object's registry keeps it under
    // this node's key, and it joins the object graphics (a reference
    // taken). The objects-changed flag and the generation move. Nothing for
    // a null graphic or object.
    void AdoptObjectGraphic(CSceneNode* graphic, CTileDesignObject* object, int32_t designIndex);

    // For the tests and tools.
    const float* GetColor(int32_t slot) const;
    CTextureWrapper* GetGroundTexture() const { return m_GroundTexture.Get(); }
    const std::string& GetCharacterTexture() const { return m_CharacterTexture; }
    int32_t GetBatchTag() const { return m_BatchTag; }
    size_t GetQueuedObjectCount() const { return m_QueuedObjects.size(); }
    size_t GetAnimatedLeafCount() const { return m_AnimatedLeaves.size(); }
    size_t GetPedestrianUnitCount() const { return m_PedestrianUnits.size(); }
    // The borrowed scene of Initialize; null before.
    IScene* GetScene() const { return m_Scene; }
    // The lights as the registries' keys take them.
    STileDesignLighting GetKeyLighting() const;

protected:
    // Releases the queue, drops this node's registry entries and the
    // design paths' graphics, then Shutdown.
    ~CTileDesignGraphic() override;

private:
    enum EBuildPass
    {
        BUILD_ON_INITIALIZE,
        BUILD_ON_UPDATE
    };
    enum EBuildResult
    {
        BUILD_DONE,      // filed, or left out on purpose (already registered)
        BUILD_SKIPPED,   // nothing to show for the object
        BUILD_FATAL      // a pedestrian's character or container could not be made
    };
    struct SObjectGraphic
    {
        SmartPtr<CSceneNode> graphic;
        SmartPtr<CTileDesignObject> object;
        int32_t designIndex = -1;
    };

    // TileDesignGraphicBuild.cpp.
    EBuildResult BuildObjectGraphic(CTileDesignObject* object, int32_t designIndex, EBuildPass pass);
    HRESULT BuildPathGraphics();
    // The index of the object in the design's list; -1 when it is not there.
    int32_t FindDesignIndex(const CTileDesignObject* object) const;
    void MakeKeyColors(SDefColor out[TILE_DESIGN_GRAPHIC_COLOR_COUNT]) const;
    // The registries' key values of this node.
    void RemoveObjectRegistryEntries();
    void MarkObjectsChanged();
    // The translation the render pushes for the object: true when a height
    // applies.
    bool GetObjectLift(const SObjectGraphic& entry, float& height) const;
    // True when the bound spin of the object is not zero; turned is then
    // the object's transform with its "Rotation" plus the offset.
    bool GetTurnedTransform(const SObjectGraphic& entry, GFXMatrix& turned) const;

    IScene* m_Scene = nullptr;   // borrowed: the scene outlives its nodes
    // The registries' key of the scene, taken at Initialize: only compared,
    // never followed, so a graphic let go of after its scene still finds
    // its entries.
    const CSceneNode* m_KeyScene = nullptr;
    SmartPtr<CTileDesign> m_Design;
    SmartPtr<CSceneNode> m_BoundInstance;
    const float* m_BoundHeights = nullptr;       // borrowed for one draw
    uint32_t m_BoundHeightCount = 0;
    const SVector3* m_BoundRotations = nullptr;  // borrowed for one draw
    uint32_t m_BoundRotationCount = 0;
    std::vector<SObjectGraphic> m_ObjectGraphics;
    std::vector<SmartPtr<CTileDesignObject>> m_QueuedObjects;
    std::vector<SmartPtr<CSceneNode>> m_PathGraphics;   // in design path order; null where none was made
    std::vector<bool> m_PathShown;
    float m_Colors[TILE_DESIGN_GRAPHIC_COLOR_COUNT][4];
    SmartPtr<CTextureWrapper> m_GroundTexture;
    std::string m_CharacterTexture;
    int32_t m_ObjectsChanged = 1;
    uint32_t m_ChangeGeneration = 1;
    float m_Ambient[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_Diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_Rim0[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_Rim1[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int64_t m_LastUpdateFrame = -1;
    std::vector<SmartPtr<CAnimatedLeafNode>> m_AnimatedLeaves;   // those built at Initialize
    // Units that stand behind pedestrian characters: made outside the
    // game's unit list and let go of with this graphic.
    std::vector<SmartPtr<CBasicGameObject>> m_PedestrianUnits;
    int32_t m_BatchTag = 0;
};

// The interface id of a tile design path's graphic.
constexpr uint32_t IID_TILE_DESIGN_PATH_GRAPHIC = 30;

// One path of a tile design drawn for the tile editor: the keys it is fed.
class ITileDesignPathGraphic : public ICoreUnknown
{
public:
    // A key at position (x, y, z) that a walker reaches after seconds, and
    // a white marker ball over it. Nothing before Initialize.
    virtual void AddPathWaypoint(const float position[3], float seconds) = 0;
    // Takes the last count keys and their markers off again (an editor
    // step undone); nothing before Initialize.
    virtual void ForwardToMotionPath(int32_t count) = 0;

protected:
    ~ITileDesignPathGraphic() override = default;
};

// A design path as a curve through its keys (the B-spline the pedestrians
// walk, drawn as a white line strip) with an unlit, opaque white ball of
// radius 0.8 standing 0.5 above each key; the curve is lifted by the same
// 0.5 so that it does not fight flat ground for its depth. The ball is a small sphere mesh
// of the node's own, made the first time the node draws (where the frames
// are drawn, never on the game thread), drawn with lighting and alpha
// blending off and the states put back after each ball.
//
// Threads: keys are added on the thread that owns the scene; Render runs
// where the draw manager renders.
class CTileDesignPathGraphic : public CSceneNode, public ITileDesignPathGraphic
{
public:
    static constexpr float MARKER_RADIUS = 0.8f;
    static constexpr float MARKER_LIFT = 0.5f;
    static constexpr uint32_t MARKER_SLICES = 8;
    static constexpr uint32_t MARKER_STACKS = 8;
    // The motion path draws its curve from this many keys on; a path of
    // fewer (two waypoints and their lead keys) is drawn as the straight
    // line through its keys.
    static constexpr size_t MIN_CURVE_KEYS = 5;

    // One vertex of the marker mesh: position and a colour word (ARGB).
    struct SMarkerVertex
    {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        uint32_t colour = 0xFFFFFFFFu;
    };

    CTileDesignPathGraphic() = default;

    // 30 gives this node's face; the rest as the scene node.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    int32_t GetRefCount() const override { return CSceneNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNode::SetKeepAlive(keepAlive); }

    // Makes the motion path when there is none, then the scene node's own.
    HRESULT Initialize(IRenderContext* context) override;
    HRESULT Update(float /*seconds*/) override { return S_OK; }
    // The curve, then each marker. E_FAIL without a device or render-state
    // manager (nothing drawn); else the scene node's result.
    HRESULT Render(IRenderContext* context) override;

    // ITileDesignPathGraphic.
    void AddPathWaypoint(const float position[3], float seconds) override;
    void ForwardToMotionPath(int32_t count) override;

    // For the tests and tools. Borrowed; null before Initialize.
    IBSplineMotionPath* GetMotionPath() const { return m_MotionPath.Get(); }
    size_t GetMarkerCount() const { return m_Markers.size(); }
    // The key's position (not lifted); (0, 0, 0) out of range.
    SVector3 GetMarkerPosition(size_t index) const;
    // The ball's triangle list (empty until the first draw).
    const std::vector<SMarkerVertex>& GetMarkerMesh() const { return m_MarkerMesh; }
    // The triangle list of a ball of the radius about the origin, slices
    // around and stacks from pole to pole, every vertex white.
    static std::vector<SMarkerVertex> MakeMarkerMesh(float radius, uint32_t slices, uint32_t stacks);

protected:
    ~CTileDesignPathGraphic() override;

private:
    // The line strip through the keys, white; the caller has set the
    // states and the lift.
    void DrawStraightPath(platform::IGfxDevice* device);

    SmartPtr<IBSplineMotionPath> m_MotionPath;
    std::vector<SVector3> m_Markers;              // one per key, unlifted
    std::vector<SMarkerVertex> m_MarkerMesh;      // made by the first Render
};

// The key scene of the design and object registries for a scene: its root
// node (null without a scene). Every caller that looks a base graphic up
// uses it, so that the factory's entries are found again.
const CSceneNode* GetTileDesignGraphicKeyScene(IScene* scene);

// The base graphic the design keeps for these arguments (colours: count
// of them, at most 18, white past them; the texture is not part of the
// key), with a reference for the caller; null when it has none.
CSceneNode* FindTileDesignGraphic(IScene* scene, CTileDesign* design, const SDefColor* colours, int32_t count,
                                  CTextureWrapper* texture, const STileDesignLighting& lighting);

// Makes the base graphic of the design for these arguments, initialises it
// in the scene and leaves it in the design's registry and the scene-node
// registry, named "TileDesignGraphic_<design>". 0 on success; E_FAIL
// ("WARNING: CreateTileDesignGraphic - invalid parameters" without scene or
// design, "... - design already has a graphic" when one is registered for
// the arguments, "... - failed to intiialize" when Initialize fails) or
// E_OUTOFMEMORY ("... - out of memory"). The caller gets no reference:
// find the graphic with FindTileDesignGraphic.
HRESULT CreateTileDesignGraphic(IScene* scene, CTileDesign* design, const SDefColor* colours, int32_t count,
                                CTextureWrapper* texture, const SDefColor& ambient, const SDefColor& diffuse,
                                const SDefColor& rim0, const SDefColor& rim1);

// A path graphic for the scene; not registered, initialised (its result
// ignored). With one reference for the caller; null without a scene or a
// path (no message) or when memory runs out ("Failed to allocate memory for
// a tile design path graphic.").
CTileDesignPathGraphic* CreateTileDesignPathGraphic(IScene* scene, CTileDesignPath* path);
