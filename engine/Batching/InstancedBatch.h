#pragma once

#include "engine/Batching/PersistentSceneNodeBatch.h"
#include "engine/Batching/SceneNodeBatch.h"
#include "engine/Core/SmartPtr.h"

#include <cstdint>
#include <string>

class CEffectWrapper;
class CIndexBufferWrapper;
class CInputLayoutWrapper;
class CRenderStateManager;
class CTextureWrapper;
class CVertexBufferWrapper;
class IGFXEffect;
class IGFXEffectParameter;
class IGFXEffectTechnique;
struct GFXInputElement;
struct SBatchDepthView;

// What the billboard and the quad batch share: one effect with the
// techniques "HWBatching" and "SHBatching", one texture, up to 2048
// instances sorted far to near, and both ways of drawing them.
//
// Hardware instancing (method 1): a unit quad in stream 0 and one record an
// instance in stream 1, stepped by the stream frequencies: one indexed draw
// a pass for the whole batch. Shader instancing (method 2): four vertices of
// their own an instance carrying its number, and the instance values in the
// effect's constant arrays, seven instances a draw (6n - 4 triangles for a
// window of n).
//
// The method follows the device's vertex shader version (CSceneNodeBatch);
// when the hardware technique does not validate, the batch switches to
// method 2 and takes its method-2 resources then. Method-2 resources have
// names of their own ("SH" after the method-1 name), so that batches on
// either method never get each other's buffers or layouts by name.
//
// Threads: Initialize and the adds on the thread that draws the scene's
// nodes; InitEffect (from the batch's task), UpdateBuffers, Render and
// Restore on the graphics thread. No lock: see ISceneNodeBatch.
class CInstancedBatch : public CPersistentSceneNodeBatch<CSceneNodeBatch>
{
public:
    // What differs between the two kinds beyond the hooks below.
    struct SBatchKind
    {
        const char* logName;             // "Billboard batch", "Quad batch"
        const char* instanceOffsetName;  // the parameter of a window's first instance
        int32_t batchPass;               // the scene's batch pass it draws in
        uint32_t instanceStride;         // bytes of the method-1 instance stream
        uint32_t shaderVertexStride;     // bytes of a method-2 vertex
        uint32_t hardwareAccess;         // of the unit quad and the instance stream
        bool discardInstanceLock;        // the instance stream is written with discard
        bool sharedHardwareIndices;      // one unit-quad index buffer for every batch of the kind
        bool deferTexture;               // the texture loads on a task
        bool logEffectNotLoaded;         // each waiting attempt logs
        bool alphaTestAlways;            // else only where the device compares greater-or-equal
        bool clearOnlyWhenNotUpdated;    // ClearInstances leaves an updated batch alone
    };

    ~CInstancedBatch() override;

    // Nothing for a null scene. Otherwise the method, the scene's batch
    // list, the effect asked for (deferred) and the task that finishes the
    // set-up on the graphics thread once it has loaded.
    void Initialize(IScene* scene) override;
    // S_OK without instances, in another batch pass or while render-
    // disabled (the chain not asked either); E_INVALIDARG without a scene;
    // E_FAIL until the effect set-up has succeeded. Otherwise the draws'
    // result; the chain is drawn after, its result its own.
    HRESULT Render(IScene* scene) override;
    // Unless persistent (the quad batch: nor while updated), the batch is
    // empty again; then the chain.
    void ClearInstances() override;
    // Once a frame: sorts (when on) and writes the instances into the
    // buffers of the method; nothing while updated or persistent.
    void UpdateBuffers() override;
    // When updated and not persistent, clears the flag; then the chain.
    void EndFrame() override;
    int32_t IsEmpty() const override { return m_Count == 0 ? 1 : 0; }
    // After a reset: writes the dynamic buffers' contents again (the unit
    // quad, and this frame's instances while updated, which a persistent
    // batch always is). S_OK.
    HRESULT Restore() override;

    // Graphics thread, from the init task until it succeeds: E_FAIL while
    // the effect has not loaded. Takes the techniques and parameters,
    // validates the method's technique (falling back to shader instancing),
    // the method's resources and the texture.
    virtual HRESULT InitEffect();

    uint32_t GetInstanceCount() const { return m_Count; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    // The instances this batch takes before its chain does: 2048, fewer
    // when its records could not all be allocated.
    uint32_t GetCapacity() const { return m_Capacity; }
    const std::string& GetTextureName() const { return m_TextureName; }
    const std::string& GetEffectName() const { return m_EffectName; }
    // Borrowed, null where missing: what the tools and tests look at.
    IGFXEffectTechnique* GetCurrentTechnique() const { return m_CurrentTechnique.Get(); }
    CVertexBufferWrapper* GetGeometryBuffer() const { return m_Geometry.Get(); }
    CVertexBufferWrapper* GetInstanceBuffer() const { return m_InstanceBuffer.Get(); }
    CIndexBufferWrapper* GetIndexBuffer() const { return m_IndexBuffer.Get(); }
    CInputLayoutWrapper* GetInputLayout() const { return m_InputLayout.Get(); }
    CTextureWrapper* GetTexture() const { return m_Texture.Get(); }

    // Element lists (method 1 over two streams, method 2 over one), ending
    // with the end element.
    virtual const GFXInputElement* GetHardwareElements() const = 0;
    virtual const GFXInputElement* GetShaderElements() const = 0;
    // The base names of the batch's resources; method 2 adds "SH".
    virtual const char* GetVertexDeclarationName() const = 0;
    virtual const char* GetGeometryBufferName() const = 0;
    virtual const char* GetIndexBufferName() const = 0;

protected:
    explicit CInstancedBatch(const SBatchKind& kind);

    // Queues the kind's own init task for this batch.
    virtual void QueueInitEffectTask() = 0;
    // The kind's parameters from the effect, each null where missing.
    virtual void LookUpParameters(IGFXEffect& effect) = 0;
    // The view parameters before the draws.
    virtual void SetViewParameters(CRenderStateManager& states) = 0;
    // The world position of instance index, in the current order.
    virtual const float* GetInstancePosition(uint32_t index) const = 0;
    // Back to front by GetDepthView (stable: equal depths keep their order).
    virtual void SortInstances() = 0;
    // The view this kind sorts by, stored by UpdateBuffers.
    virtual SBatchDepthView& GetDepthView() const = 0;
    // Method 1: the instance stream of every instance (the buffer holds
    // the capacity's records).
    virtual void WriteInstanceStream(uint8_t* data) const = 0;
    // Method 2: the extra floats of a vertex behind its position and
    // corner coordinates (the instance number first).
    virtual void WriteShaderVertexExtra(float* extra, uint32_t index) const = 0;
    // Method 2: the window's instances into the constant arrays, and the
    // arrays into the effect for a window of n.
    virtual void FillConstantArrays(uint32_t first, uint32_t count) = 0;
    virtual void SetConstantArrays(uint32_t count) = 0;
    // The kind's texture call with the stored name; null where none.
    CTextureWrapper* LoadTexture() const;
    // A file texture was named but could not be had: nothing is drawn.
    bool IsTextureMissing() const;
    // The billboard also creates method-2 resources in Initialize.
    virtual void OnInitialize() {}

    // The first free record is taken: count and vertex count rise.
    void CountAddedInstance()
    {
        ++m_Count;
        m_VertexCount += 4;
    }
    bool CanAdd() const { return IsUpdated() == 0 && IsPersistent() == 0 && GetScene() != nullptr; }
    void SetCapacity(uint32_t capacity) { m_Capacity = capacity; }
    // The method-2 resources: the layout, the per-batch geometry of every
    // instance, the window's index buffer.
    void CreateShaderResources(bool defer);
    // The method-1 resources: the layout, the unit quad and the instance
    // stream; false when any is missing.
    bool CreateHardwareResources();
    // Writes the unit quad into the geometry buffer (after a reset too).
    HRESULT WriteUnitQuad();
    IGFXEffectParameter* GetInstanceOffsetParameter() const { return m_InstanceOffset.Get(); }
    IGFXEffectParameter* GetTextureParameter() const { return m_TextureParameter.Get(); }

    const SBatchKind m_Kind;
    std::string m_TextureName;
    std::string m_EffectName;
    int32_t m_UseUnmanagedTexture = 0;
    int32_t m_RenderDisabled = 0;
    int32_t m_SortInstances = 1;

private:
    HRESULT Draw();
    HRESULT DrawHardwareInstanced();
    HRESULT DrawShaderInstanced();
    HRESULT WriteHardwareBuffer();
    HRESULT WriteShaderGeometry();
    HRESULT WriteShaderWindow(uint32_t first);
    void ReleaseEffectObjects();

    uint32_t m_Count = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_Capacity = 0;
    SmartPtr<CEffectWrapper> m_EffectWrapper;
    SmartPtr<IGFXEffectTechnique> m_HardwareTechnique;
    SmartPtr<IGFXEffectTechnique> m_ShaderTechnique;
    SmartPtr<IGFXEffectTechnique> m_CurrentTechnique;
    SmartPtr<IGFXEffectParameter> m_InstanceOffset;
    SmartPtr<IGFXEffectParameter> m_TextureParameter;
    SmartPtr<CVertexBufferWrapper> m_Geometry;
    SmartPtr<CVertexBufferWrapper> m_InstanceBuffer;
    SmartPtr<CIndexBufferWrapper> m_IndexBuffer;
    SmartPtr<CInputLayoutWrapper> m_InputLayout;
    SmartPtr<CTextureWrapper> m_Texture;
};
