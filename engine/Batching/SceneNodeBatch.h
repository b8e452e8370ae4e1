#pragma once

#include "engine/Batching/ISceneNodeBatch.h"
#include "engine/Core/CoreUnknownImpl.h"

#include <cstdint>

struct GFXCaps;

// What every batch has in common: its id, flags and render priority, the
// drawing method chosen from the device's vertex shader version, and the
// chain of overflow batches. The concrete batches (billboards, quads,
// models) keep the instances and draw them; each passes ClearInstances,
// UpdateBuffers, EndFrame and Render down its chain itself.
//
// A new batch: id -1, enabled, priority 0, method 0 until Initialize.
// Counted from 0 like every engine object; the overflow batch is held with
// one reference; the scene is borrowed (ForgetScene clears it when the
// scene goes first).
//
// Threads: see ISceneNodeBatch. The shared copy of the device's
// capabilities is written once, under a lock of its own.
class CSceneNodeBatch : public CCoreUnknownImpl<ISceneNodeBatch>
{
public:
    // Drawing methods.
    static constexpr int32_t METHOD_NONE = 0;
    static constexpr int32_t METHOD_HARDWARE_INSTANCING = 1;   // the "HWBatching" techniques
    static constexpr int32_t METHOD_SHADER_INSTANCING = 2;     // the "SHBatching" techniques
    // Vertex shader 3.0 as the device reports it.
    static constexpr uint32_t VERTEX_SHADER_3_0 = 0xFFFE0300u;

    CSceneNodeBatch();
    // Releases the overflow chain.
    ~CSceneNodeBatch() override;
    CSceneNodeBatch(const CSceneNodeBatch&) = delete;
    CSceneNodeBatch& operator=(const CSceneNodeBatch&) = delete;

    // ':' and 'F' give this batch; any other id false, out untouched.
    bool QueryInterface(uint32_t interfaceId, void** out) override;

    // The first Initialize that finds a draw manager with a device copies
    // its capabilities for every batch; the method follows from the copy's
    // vertex shader version (without a device: 0, shader instancing).
    // Remembers the scene.
    void Initialize(IScene* scene) override;
    // 0.
    HRESULT Render(IScene* scene) override;
    HRESULT Tick(float /*seconds*/) override { return S_OK; }
    void SetID(int32_t id) override { m_Id = id; }
    int32_t GetID() const override { return m_Id; }
    int32_t GetRenderMethod() const override { return m_RenderMethod; }
    // Nothing in the base.
    void ClearInstances() override {}
    // Sets the updated flag.
    void UpdateBuffers() override;
    // Clears the updated flag.
    void EndFrame() override;
    int32_t IsUpdated() const override { return m_Updated; }
    // 1 in the base.
    int32_t IsEmpty() const override { return 1; }
    void SetEnabled(int32_t enabled) override { m_Enabled = enabled; }
    int32_t IsEnabled() const override { return m_Enabled; }
    void SetRenderPriority(int32_t priority) override { m_RenderPriority = priority; }
    int32_t GetRenderPriority() const override { return m_RenderPriority; }
    // 0 in the base.
    HRESULT Restore() override { return S_OK; }
    void ReleaseEmptyOverflow() override;
    int32_t GetOverflowCount() const override;
    void ForgetScene(IScene* scene) override;

    // Method 1 from vertex shader 3.0 up, else 2.
    static int32_t ChooseRenderMethod(uint32_t vertexShaderVersion);
    // The capabilities every batch shares: zeros until copied.
    static const GFXCaps& GetSharedDeviceCaps();
    // Stands in for the device's vertex shader version from now on, as if
    // copied (the tools' switch forcing shader instancing; tests).
    static void SetSharedVertexShaderVersion(uint32_t version);
    // The next Initialize copies the device's capabilities again.
    static void ForgetSharedDeviceCaps();

protected:
    // Borrowed; null before Initialize and after ForgetScene.
    IScene* GetScene() const { return m_Scene; }
    // Borrowed; null without one.
    CSceneNodeBatch* GetOverflow() const { return m_Overflow; }
    // The overflow batch, made on first need by CreateOverflowBatch,
    // initialised with this batch's scene and disabled there (the chain
    // draws it); null without a scene or when it cannot be made. Borrowed:
    // this batch holds it.
    CSceneNodeBatch* GetOrCreateOverflow();
    // A new batch of the concrete class with the same effect and texture
    // names, not initialised (count 0); null in the base.
    virtual CSceneNodeBatch* CreateOverflowBatch() { return nullptr; }
    void SetUpdated(int32_t updated) { m_Updated = updated; }
    // A batch whose hardware technique does not validate goes on by shader
    // instancing.
    void SetRenderMethod(int32_t method) { m_RenderMethod = method; }

private:
    IScene* m_Scene = nullptr;               // borrowed
    CSceneNodeBatch* m_Overflow = nullptr;   // one reference
    int32_t m_Id = -1;
    int32_t m_Updated = 0;
    int32_t m_Enabled = 1;
    int32_t m_RenderPriority = 0;
    int32_t m_RenderMethod = METHOD_NONE;
};
