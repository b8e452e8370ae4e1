#pragma once

#include "engine/IRenderContext.h"
#include "engine/Renderer/GFXMath.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <vector>

class CSceneNode;
class ICamera;
class ISceneNodeBatch;
struct CFrustum;

// A 3D view's world: one tree of scene nodes under a root, the cameras
// that look at it (one active), its batches and a few per-frame settings.
// The owner calls Update once a frame (animate and cull through the active
// camera) and Render when the view is drawn (clear, draw the culled tree,
// the deferred nodes back to front, then the batches); views that draw
// their own node lists drive BeginRender, RenderModelBatches and EndRender
// themselves. The scene is the render context its nodes draw in.
//
// Results are S_OK or a failure code unless a line says otherwise. Nodes,
// cameras and batches handed in are as each line says.
class IScene : public IRenderContext
{
public:
    // Flags.
    static constexpr int32_t FLAG_CLEAR = 1;          // BeginRender clears colour and depth
    static constexpr int32_t FLAG_BEGIN_SCENE = 2;    // the frame is bracketed by the renderer's scene
    static constexpr int32_t FLAG_NO_GRIDS = 16;      // grids draw nothing

    virtual ~IScene() = default;

    // The active camera, the level-of-detail fades, the batches' frame
    // work, then the update walk (culled through the camera unless culling
    // is disabled). A batch's failing Tick ends the update with its result.
    virtual HRESULT Update(float seconds) = 0;
    // False without a root.
    virtual bool NeedsUpdate() const = 0;
    virtual HRESULT BeginRender() = 0;
    // BeginRender, the tree, the deferred nodes, the batches, EndRender:
    // EndRender's result (a failure of BeginRender at once).
    virtual HRESULT Render() = 0;
    // Each enabled batch with instances, its buffers filled first; a
    // failure is logged and the next batch drawn. S_OK.
    HRESULT RenderModelBatches() override = 0;
    virtual HRESULT EndRender() = 0;

    // Borrowed; null after ReleaseRoot.
    virtual CSceneNode* GetRoot() const = 0;
    // The root's AddChild; E_FAIL without a root.
    virtual HRESULT AddNode(CSceneNode* node) = 0;
    // S_OK without a root too.
    virtual HRESULT RemoveAllNodes() = 0;
    virtual void ReleaseRoot() = 0;
    virtual void SetFlags(int32_t flags) = 0;
    virtual int32_t GetFlags() const = 0;
    // What the scene's nodes read of its flags while they draw in it.
    int32_t GetSceneFlags() const final { return GetFlags(); }

    // The scene owns the camera from now on (deleted with the scene);
    // its index, -1 for null. A camera already listed keeps its index.
    virtual int32_t AddCamera(ICamera* camera) = 0;
    // Forgets every added camera without deleting it (their owner now
    // deletes them); the scene's own camera, which has no other owner, is
    // deleted. No camera is active afterwards.
    virtual void RemoveAllCameras() = 0;
    // An index outside the list or of a null entry keeps the active camera.
    virtual void SetActiveCamera(int32_t index) = 0;
    // A camera the scene does not own; null keeps the active one. Borrowed:
    // the caller keeps it alive while it is active.
    virtual void SetCamera(ICamera* camera) = 0;
    // Borrowed; null without one.
    virtual ICamera* GetCamera() const = 0;
    // The copy the drawing side reads; null without a camera.
    virtual ICamera* GetRenderCamera() const = 0;
    // The point's screen position; (0, 0) without a camera. Returns out.
    virtual float* ProjectToScreen(float out[2], const GFXVector3& point) const = 0;

    virtual void SetClearColor(float red, float green, float blue, float alpha) = 0;
    // Returns out.
    virtual float* GetClearColor(float out[4]) const = 0;

    // The render walk's list of nodes drawn after the tree (borrowed).
    virtual void AddDeferredNode(CSceneNode* node) = 0;
    virtual void SetSortDeferredNodes(int32_t sort) = 0;
    virtual int32_t GetSortDeferredNodes() const = 0;
    // Nearest along the view drawn (the render camera's) first, so the
    // deferred pass (from the end) draws the farthest first. Nothing
    // without a camera.
    virtual void SortDeferredNodes() = 0;

    virtual CFrustum* GetFrustum() = 0;
    // From the active camera's view and projection; nothing without one.
    virtual void UpdateFrustum() = 0;
    // Non-zero: the update walk does not cull (drawing still does).
    virtual void SetCullingDisabled(int32_t disabled) = 0;

    // The scene holds one reference on each batch in its list, kept in
    // descending render priority. Adding one already there, or null, does
    // nothing; a new one is emptied first.
    virtual void AddModelBatch(ISceneNodeBatch* batch) = 0;
    virtual void RemoveModelBatch(ISceneNodeBatch* batch) = 0;
    virtual void SortModelBatches() = 0;
    // With a reference for the caller; null past the end.
    virtual ISceneNodeBatch* GetModelBatch(int32_t index) = 0;
    virtual int32_t GetModelBatchCount() = 0;
    virtual void RemoveAllModelBatches() = 0;
    // 0: no batch work in Update and RenderModelBatches.
    virtual void SetBatchesEnabled(int32_t enabled) = 0;
    // Which pass RenderModelBatches draws; batches choose what to draw by it.
    virtual void SetBatchPass(int32_t pass) = 0;
    virtual int32_t GetBatchPass() const = 0;
    // Copied into every node the render walk visits.
    virtual void SetRenderPass(int32_t pass) = 0;
    virtual int32_t GetRenderPass() const = 0;

    // Fades from the camera's zoom that game nodes read by index: each
    // moves towards 0 while the zoom fraction is below its threshold and
    // towards 1 otherwise, a full fade in half a second. A new set starts
    // at value 1 and threshold 0.5; 0 or less removes them.
    virtual void SetLODCalculatorCount(int32_t count) = 0;
    virtual int32_t GetLODCalculatorCount() const = 0;
    // Out-of-range indexes are ignored.
    virtual void SetLODThreshold(int32_t index, float threshold) = 0;
    virtual void SetLODValue(int32_t index, float value) = 0;
    // 0 out of range.
    virtual float GetLODThreshold(int32_t index) const = 0;
    // 1 out of range.
    virtual float GetLODValue(int32_t index) const = 0;

    // Seconds of the last Update, and of every Update since the start.
    virtual float GetFrameTime() const = 0;
    virtual float GetTotalTime() const = 0;

    // Appends (borrowed) every visible node below the root whose combined
    // box the ray meets, in tree order, skipping the subtrees of nodes it
    // misses; the number appended. Boxes only: callers refine the hits.
    virtual int32_t PickNodes(GFXVector3 origin, GFXVector3 direction, std::vector<CSceneNode*>& nodes) = 0;
    // Appends where the ray enters and leaves the node's combined box, in
    // world space; false for a null or hidden node. Every point already in
    // points is also carried into world space: pass an empty vector.
    virtual bool IntersectNode(GFXVector3 origin, GFXVector3 direction, CSceneNode* node,
                               std::vector<GFXVector3>& points) = 0;
};
