#pragma once

#include "engine/BoundingBox.h"
#include "engine/IScene.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CRecursiveLock;

// What the walks of the last frame did, for the tools' per-frame lines.
struct SSceneFrameCounts
{
    uint32_t updated = 0;         // nodes whose Update ran
    uint32_t updateCulled = 0;    // subtrees the update walk left out of view
    uint32_t drawn = 0;           // nodes whose Render ran in the tree walk
    uint32_t renderCulled = 0;    // subtrees the render walk left out of view
    uint32_t deferred = 0;        // nodes drawn by the deferred pass
};

// The scene of one 3D view (see IScene): the tree under a node named
// "Root", a camera of its own (with a render copy) as the first camera,
// its batches, and its registration with the draw manager, which resets
// the batches and refreshes the cameras' render copies each frame.
//
// Threads: the owner's thread updates the tree and moves the cameras; the
// graphics thread renders. The batch list is guarded by a re-entrant lock
// that exists only when the draw manager runs a graphics thread at
// construction; no batch operation runs outside it. The tree, the cameras
// and the fades have no lock: the draw tasks and the render copies keep
// the two sides apart, the active camera is atomic, and a node that moves
// while it is drawn guards its own matrix (as the animation node does).
class CScene : public IScene
{
public:
    // Registers with the draw manager when there is one.
    CScene();
    // Unregisters, deletes the cameras still in its list, releases the
    // batches (telling each that the scene is gone) and the tree.
    ~CScene() override;
    CScene(const CScene&) = delete;
    CScene& operator=(const CScene&) = delete;

    // IRenderContext: a draw-manager node with the scene as its context
    // brackets its children with the scene's BeginRender and EndRender.
    HRESULT BeginContext() override { return BeginRender(); }
    HRESULT EndContext() override { return EndRender(); }

    HRESULT Update(float seconds) override;
    bool NeedsUpdate() const override;
    HRESULT BeginRender() override;
    HRESULT Render() override;
    HRESULT RenderModelBatches() override;
    HRESULT EndRender() override;

    CSceneNode* GetRoot() const override { return m_Root; }
    HRESULT AddNode(CSceneNode* node) override;
    HRESULT RemoveAllNodes() override;
    void ReleaseRoot() override;
    void SetFlags(int32_t flags) override { m_Flags = flags; }
    int32_t GetFlags() const override { return m_Flags; }

    int32_t AddCamera(ICamera* camera) override;
    void RemoveAllCameras() override;
    void SetActiveCamera(int32_t index) override;
    void SetCamera(ICamera* camera) override;
    ICamera* GetCamera() const override { return m_Camera; }
    ICamera* GetRenderCamera() const override;
    float* ProjectToScreen(float out[2], const GFXVector3& point) const override;

    void SetClearColor(float red, float green, float blue, float alpha) override;
    float* GetClearColor(float out[4]) const override;

    void AddDeferredNode(CSceneNode* node) override;
    void SetSortDeferredNodes(int32_t sort) override { m_SortDeferred = sort; }
    int32_t GetSortDeferredNodes() const override { return m_SortDeferred; }
    void SortDeferredNodes() override;

    CFrustum* GetFrustum() override { return &m_Frustum; }
    void UpdateFrustum() override;
    void SetCullingDisabled(int32_t disabled) override { m_CullingDisabled = disabled; }

    void AddModelBatch(ISceneNodeBatch* batch) override;
    void RemoveModelBatch(ISceneNodeBatch* batch) override;
    void SortModelBatches() override;
    ISceneNodeBatch* GetModelBatch(int32_t index) override;
    int32_t GetModelBatchCount() override;
    void RemoveAllModelBatches() override;
    void SetBatchesEnabled(int32_t enabled) override { m_BatchesEnabled = enabled; }
    void SetBatchPass(int32_t pass) override { m_BatchPass = pass; }
    int32_t GetBatchPass() const override { return m_BatchPass; }
    void SetRenderPass(int32_t pass) override { m_RenderPass = pass; }
    int32_t GetRenderPass() const override { return m_RenderPass; }

    void SetLODCalculatorCount(int32_t count) override;
    int32_t GetLODCalculatorCount() const override { return int32_t(m_LODCalculators.size()); }
    void SetLODThreshold(int32_t index, float threshold) override;
    void SetLODValue(int32_t index, float value) override;
    float GetLODThreshold(int32_t index) const override;
    float GetLODValue(int32_t index) const override;

    float GetFrameTime() const override { return m_FrameTime; }
    float GetTotalTime() const override { return m_TotalTime; }

    int32_t PickNodes(GFXVector3 origin, GFXVector3 direction, std::vector<CSceneNode*>& nodes) override;
    bool IntersectNode(GFXVector3 origin, GFXVector3 direction, CSceneNode* node,
                       std::vector<GFXVector3>& points) override;

    // The draw manager's frame (graphics thread): every batch ends its
    // frame and drops its instances; every batch drops the empty overflow
    // batches chained behind it; the active camera refreshes its render copy.
    void ResetBatches();
    void ReleaseEmptyBatchLinks();
    void SnapshotCamera();

    // Reset by Update (updated, updateCulled) and BeginRender (the rest).
    const SSceneFrameCounts& GetFrameCounts() const { return m_Counts; }

private:
    struct SLODCalculator
    {
        float value = 1.0f;       // 0..1
        float threshold = 0.5f;   // against the camera's zoom fraction
    };

    // Walk from node; parentWorld is the world matrix of node's parent.
    HRESULT UpdateWalk(CSceneNode* node, const GFXMatrix& parentWorld, float seconds, const CFrustum* frustum);
    HRESULT RenderWalk(CSceneNode* node, const GFXMatrix& parentWorld);
    // True when the node's combined box, placed by world, lies outside.
    static bool IsCulled(CSceneNode* node, const GFXMatrix& world, const CFrustum& frustum);
    void RenderDeferredNodes();
    int32_t PickWalk(CSceneNode* node, const GFXVector3& origin, const GFXVector3& direction,
                     std::vector<CSceneNode*>& nodes);
    // Under the batch lock: priority order, nulls left where they are.
    void SortBatchesLocked();
    void DeleteCameras();

    CSceneNode* m_Root = nullptr;                  // one reference
    // The active one; owned when in m_Cameras. Atomic: the graphics thread
    // takes its render copy each frame while the owner's thread may switch
    // cameras, and a camera made just before it is chosen must be seen
    // whole there.
    std::atomic<ICamera*> m_Camera{nullptr};
    std::vector<ICamera*> m_Cameras;               // owned
    ICamera* m_OwnCamera = nullptr;                // the one made with the scene, while listed
    CFrustum m_Frustum;                            // the active camera's, for the update walk
    // The render camera's, built by BeginRender for the render walk: the
    // drawing side never reads what the game thread's Update is writing.
    CFrustum m_RenderFrustum;
    // Set by the thread that builds the view, read by the one that draws it.
    std::atomic<int32_t> m_Flags{0};
    int32_t m_SortDeferred = 0;
    int32_t m_BatchPass = 0;
    int32_t m_RenderPass = 0;
    int32_t m_CullingDisabled = 0;
    int32_t m_BatchesEnabled = 1;
    std::vector<CSceneNode*> m_DeferredNodes;      // borrowed, within one Render
    float m_ClearColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<SLODCalculator> m_LODCalculators;
    float m_TotalTime = 0.0f;
    float m_FrameTime = 0.0f;
    std::unique_ptr<CRecursiveLock> m_BatchLock;   // only with the graphics thread
    std::vector<ISceneNodeBatch*> m_Batches;       // one reference each; guarded by m_BatchLock
    bool m_Registered = false;
    bool m_PushedFrameStates = false;               // by BeginRender, for EndRender
    SSceneFrameCounts m_Counts;
};

// A new scene; null when it cannot be made.
CScene* CreateScene();
