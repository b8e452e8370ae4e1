#pragma once

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Core/SmartPtr.h"
#include "engine/IEffectRenderer.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class CEffectBuffer;
class CEffectRenderSet;
class CEffectWrapper;
class CInputLayoutWrapper;
class CTextureWrapper;
class IGFXEffect;
class IGFXEffectParameter;

// One node of the renderer's quad tree over the ground plane (x, z).
struct SEffectQuadNode
{
    // Low x low z, low x high z, high x high z, high x low z; all null in a leaf.
    SEffectQuadNode* children[4] = {nullptr, nullptr, nullptr, nullptr};
    // One reference each, in ascending render order.
    std::list<CEffectRenderSet*> renderSets;
    uint32_t total = 0;   // sets here and below, as of the last Update
    std::mutex lock;      // guards renderSets and the sets' contents
    float minX = 0.0f;
    float minZ = 0.0f;
    float maxX = 0.0f;
    float maxZ = 0.0f;
    float centreX = 0.0f;
    float centreZ = 0.0f;
};

// The effect renderer (see IEffectRenderer): a fixed quad tree of depth 5
// (341 nodes) whose leaves hold one render set per effect instance and
// scene, and the pools of effect buffers made up front: 300 tiny (50
// particles), 150 small (100), 40 large (500) static particle buffers and
// 50 dynamic beam buffers of 25 segments.
//
// Threads: Update, the submissions, the pool operations and the settings on
// the main thread; Render where the draw manager renders. Reset comes from
// the shell's restore task on the device's thread: with a graphics thread
// it only asks, and the next Update does the work on the main thread, so
// the sets and pools never change under the main thread's feet. Locks, in
// order: the render lock (Render's shader state, held for its walk), then
// a node's lock, then the pool lock or the beam pool lock or a buffer's
// lock; the pool lock before the draw manager's task lock (a buffer made
// on first hand-out queues its tasks). Never two node locks at once.
class CEffectRenderer : public CCoreUnknownImpl<IEffectRenderer>
{
public:
    static constexpr uint32_t TREE_DEPTH = 5;
    static constexpr uint32_t NODE_COUNT = 341;
    static constexpr uint32_t TINY_CAPACITY = 50;
    static constexpr uint32_t SMALL_CAPACITY = 100;
    static constexpr uint32_t LARGE_CAPACITY = 500;
    static constexpr uint32_t BEAM_CAPACITY = 25;

    CEffectRenderer();
    ~CEffectRenderer() override;
    CEffectRenderer(const CEffectRenderer&) = delete;
    CEffectRenderer& operator=(const CEffectRenderer&) = delete;

    bool QueryInterface(uint32_t interfaceId, void** out) override;

    HRESULT Initialize(const char* shaderFileName, float time) override;
    int32_t Render(IScene* scene, int32_t skipOverlays) override;
    uint32_t Update(float seconds) override;
    void ClearRenderSets() override;
    HRESULT Reset() override;
    int32_t SubmitParticles(const SEffectParticleData& particle) override;
    int32_t SubmitBeams(const SEffectBeamSegmentData& segment) override;
    void SetBounds(float minX, float minZ, float maxX, float maxZ) override;
    int32_t SetDisabled(int32_t disabled) override;
    int32_t SetSuppressed(int32_t suppressed) override;
    int32_t IsSuppressed() const override { return m_Suppressed.load(); }
    int32_t SetPaused(int32_t paused) override;
    int32_t IsPaused() const override;
    uint32_t GetLargeBuffersInUse() const override;
    uint32_t GetSmallBuffersInUse() const override;
    uint32_t GetTinyBuffersInUse() const override;
    void FormatLargeBufferStatistics(uint32_t index, std::string& out) const override;
    void FormatSmallBufferStatistics(uint32_t index, std::string& out) const override;
    void FormatTinyBufferStatistics(uint32_t index, std::string& out) const override;
    uint32_t GetParticleRoom() const override;

    // A buffer asked by capacity, with a reference for the caller: 500
    // falls back to small, then tiny; 100 to large, then tiny; 50 to small,
    // then large. Null when every pool is empty, and for any other capacity.
    // A buffer whose device buffers were left for later makes them here.
    CEffectBuffer* GetBuffer(uint32_t capacity);
    // A beam buffer with a reference for the caller; null when none is free.
    CEffectBuffer* GetBeamBuffer();
    // Back to the end of its pool's free list; the caller still releases
    // the reference it got.
    void ReturnBuffer(CEffectBuffer* buffer);
    // Drops every pooled buffer, the parameter handles, the layout and the
    // shader.
    void ReleaseResources();

    // The leaf a placement falls in (for the tests and the statistics).
    SEffectQuadNode* FindLeaf(float x, float z);
    SEffectQuadNode* GetRoot() { return m_Root; }
    // The order Render visits the children of node from camera (x, z).
    static void GetChildDrawOrder(const SEffectQuadNode& node, float cameraX, float cameraZ, int order[4]);
    uint32_t GetFreeBufferCount(uint32_t capacity) const;
    uint32_t GetFreeBeamBufferCount() const;
    float GetTime() const { return m_Time.load(); }
    // The render sets of the scene Render reached in its last call, in
    // order (for the tests and the tools; render thread, or after it).
    const std::vector<const CEffectRenderSet*>& GetLastDrawOrder() const { return m_LastDrawOrder; }
    // Borrowed: the white texture a set without a colour-interpolation
    // texture draws with; null until Initialize.
    CTextureWrapper* GetWhiteTexture() const { return m_WhiteTexture.Get(); }
    // True the first time a technique name is reported missing: the warning
    // is logged once a name, not once a set and frame. Any thread.
    bool NoteMissingTechnique(const std::string& name);

private:
    // Fills one static pool; the last creation's result.
    HRESULT FillPool(std::list<CEffectBuffer*>& pool, uint32_t count, uint32_t createdNow, uint32_t capacity,
                     int32_t dynamic);
    void CreateWhiteTexture();
    void BuildTree();
    void LayOutNode(SEffectQuadNode& node, float minX, float minZ, float maxX, float maxZ);
    uint32_t UpdateNode(SEffectQuadNode& node, float time);
    void RenderNode(SEffectQuadNode& node, IGFXEffect& shader, IScene* scene, int32_t skipOverlays, float cameraX,
                    float cameraZ);
    void FormatStatistics(const std::deque<CEffectBuffer*>& inUse, uint32_t index, std::string& out) const;
    void ReleasePools();
    HRESULT ResetNow();

    // One pool reference on each buffer, free or in use.
    std::list<CEffectBuffer*> m_FreeTiny;
    std::list<CEffectBuffer*> m_FreeSmall;
    std::list<CEffectBuffer*> m_FreeLarge;
    std::deque<CEffectBuffer*> m_TinyInUse;
    std::deque<CEffectBuffer*> m_SmallInUse;
    std::deque<CEffectBuffer*> m_LargeInUse;
    mutable std::mutex m_PoolLock;
    std::list<CEffectBuffer*> m_FreeBeams;
    // Lent beam buffers: a buffer given back is taken only when it was lent
    // by this pool, so one lent before ReleaseResources never returns to the
    // free list without the pool's reference.
    std::deque<CEffectBuffer*> m_BeamsInUse;
    mutable std::mutex m_BeamPoolLock;
    // Guards the shader, the layout, the parameter handles and their flag,
    // and m_LastDrawOrder: Render reads them on the render thread while
    // Initialize and ReleaseResources change them.
    mutable std::mutex m_RenderLock;
    SmartPtr<CEffectWrapper> m_Shader;
    std::string m_ShaderFileName;
    std::vector<SEffectQuadNode> m_Nodes;   // NODE_COUNT, never reallocated
    SEffectQuadNode* m_Root = nullptr;
    uint32_t m_TreeDepth = TREE_DEPTH;
    SmartPtr<CInputLayoutWrapper> m_InputLayout;
    SmartPtr<IGFXEffectParameter> m_ViewProjection;
    SmartPtr<IGFXEffectParameter> m_ViewInverse;
    SmartPtr<IGFXEffectParameter> m_CurrentTime;
    SmartPtr<IGFXEffectParameter> m_View;
    std::atomic<float> m_Time{0.0f};   // written by Update, read by Render
    int32_t m_ParametersLookedUp = 0;
    float m_MinX = 0.0f;
    float m_MinZ = 0.0f;
    float m_MaxX = 0.0f;
    float m_MaxZ = 0.0f;
    std::atomic<int32_t> m_Disabled{0};
    std::atomic<int32_t> m_Suppressed{0};
    std::atomic<int32_t> m_Paused{0};
    std::atomic<int32_t> m_ResetPending{0};   // set by Reset with a graphics thread
    std::vector<const CEffectRenderSet*> m_LastDrawOrder;   // render thread
    SmartPtr<CTextureWrapper> m_WhiteTexture;
    std::mutex m_MissingTechniqueLock;                      // guards m_MissingTechniques
    std::set<std::string> m_MissingTechniques;
};
