#pragma once

#include "engine/Batching/BatchInstances.h"
#include "engine/Batching/IBillboardBatch.h"
#include "engine/Batching/InstancedBatch.h"

#include <cstdint>
#include <memory>

// Billboards: textured quads of a width and height around a centre, turned
// to the camera by the effect with the inverse view matrix. Icons and
// leaves use it; the game derives its path-line and animated-leaf batches
// from it. Drawn in the scene's batch pass 1 only, always sorted far to
// near (CompareBillboardsByDepth).
//
// Made by CreateBillboardBatch with one reference for the creator.
// Threads: see CInstancedBatch.
class CBillboardBatch : public CInstancedBatch, public IBillboardBatch
{
public:
    CBillboardBatch();
    ~CBillboardBatch() override;

    // 'l' gives IBillboardBatch, the rest as the batch; with a reference.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CInstancedBatch::AddRef(); }
    int32_t Release() override { return CInstancedBatch::Release(); }
    int32_t GetRefCount() const override { return CInstancedBatch::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CInstancedBatch::SetKeepAlive(keepAlive); }

    void AddBillboard(const float* width, const float* height, const float* shade, const float* fourth,
                      const float position[3]) override;
    void SetTextureName(const char* name) override;
    void SetEffectName(const char* name) override;
    void SetUseUnmanagedTexture(int32_t unmanaged) override { m_UseUnmanagedTexture = unmanaged; }
    void SetRenderDisabled(int32_t disabled) override { m_RenderDisabled = disabled; }

    // Allocates the 2048 records afresh (the old ones freed first). Out of
    // memory: logged, E_FAIL, and the batch takes no instance of its own.
    virtual HRESULT InitializeInstanceDataArray();

    // Instance index in the current order (sorted once updated); null past
    // the count.
    const SBillboardInstance* GetInstance(uint32_t index) const;
    // Borrowed; null without one.
    CBillboardBatch* GetOverflowBatch() const { return static_cast<CBillboardBatch*>(GetOverflow()); }

    const GFXInputElement* GetHardwareElements() const override;
    const GFXInputElement* GetShaderElements() const override;
    const char* GetVertexDeclarationName() const override { return "BillboardBatchVertDecl"; }
    const char* GetGeometryBufferName() const override { return "BillboardBatchGeometryVertBuffer"; }
    const char* GetIndexBufferName() const override { return "BillboardBatchIndexBuffer"; }

protected:
    // A derived batch with instance records of its own: its kind (the
    // billboard's, GetBillboardKind, with its own strides) and no billboard
    // records; its InitializeInstanceDataArray makes its own records, and
    // its hooks below read them.
    explicit CBillboardBatch(const SBatchKind& kind);
    // What every billboard batch draws with: batch pass 1, the 28-byte
    // record in both methods, the texture loaded on a task.
    static const SBatchKind& GetBillboardKind();

    CSceneNodeBatch* CreateOverflowBatch() override;
    void QueueInitEffectTask() override;
    void LookUpParameters(IGFXEffect& effect) override;
    void SetViewParameters(CRenderStateManager& states) override;
    const float* GetInstancePosition(uint32_t index) const override;
    void SortInstances() override;
    SBatchDepthView& GetDepthView() const override { return GetBillboardDepthView(); }
    void WriteInstanceStream(uint8_t* data) const override;
    void WriteShaderVertexExtra(float* extra, uint32_t index) const override;
    void FillConstantArrays(uint32_t first, uint32_t count) override;
    void SetConstantArrays(uint32_t count) override;
    // Method 2 takes its resources here (deferred): its buffers are the
    // batch's own from the start.
    void OnInitialize() override;

private:
    SBillboardInstance* Record(uint32_t index) const { return static_cast<SBillboardInstance*>(m_Instances[index]); }

    std::unique_ptr<SBillboardInstance[]> m_Records;   // the records, BATCH_CAPACITY of them
    void* m_Instances[BATCH_CAPACITY] = {};   // SBillboardInstance*, in the order drawn
    void* m_Scratch[BATCH_CAPACITY] = {};
    SDepthKey m_Keys[BATCH_CAPACITY] = {};
    SDepthKey m_KeyScratch[BATCH_CAPACITY] = {};
    // Effect parameters, null where the effect has none.
    SmartPtr<IGFXEffectParameter> m_PositionParameter;
    SmartPtr<IGFXEffectParameter> m_WidthParameter;
    SmartPtr<IGFXEffectParameter> m_HeightParameter;
    SmartPtr<IGFXEffectParameter> m_ShadeParameter;
    SmartPtr<IGFXEffectParameter> m_ViewInvParameter;
    SmartPtr<IGFXEffectParameter> m_ViewProjParameter;
    // The window's constant arrays of shader instancing.
    float m_Positions[SHADER_WINDOW * 3] = {};
    float m_Widths[SHADER_WINDOW] = {};
    float m_Heights[SHADER_WINDOW] = {};
    float m_Shades[SHADER_WINDOW] = {};
};

// A new batch drawing with the named effect, with one reference for the
// caller; null when out of memory.
CBillboardBatch* CreateBillboardBatch(const char* effectName);
