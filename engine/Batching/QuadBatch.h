#pragma once

#include "engine/Batching/BatchInstances.h"
#include "engine/Batching/IQuadBatch.h"
#include "engine/Batching/InstancedBatch.h"

#include <cstdint>

// Freely placed textured quads: a unit quad carried by each instance's
// world matrix, tinted by its colour and saturation. Drawn in the scene's
// batch pass 0 only, sorted far to near unless sorting is switched off,
// always alpha-tested.
//
// Made by CreateQuadBatch with one reference for the creator. The records
// live inside the object (172 KB): make it on the heap.
// Threads: see CInstancedBatch.
class CQuadBatch : public CInstancedBatch, public IQuadBatch
{
public:
    CQuadBatch();
    ~CQuadBatch() override;

    // 'k' gives IQuadBatch, the rest as the batch; with a reference.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CInstancedBatch::AddRef(); }
    int32_t Release() override { return CInstancedBatch::Release(); }
    int32_t GetRefCount() const override { return CInstancedBatch::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CInstancedBatch::SetKeepAlive(keepAlive); }

    // Graphics thread (another thread gets the warning line).
    HRESULT InitEffect() override;

    int32_t AddQuad(const float matrix[16], const float colour[4], float saturation) override;
    void SetTextureName(const char* name) override;
    void SetEffectName(const char* name) override;
    void SetSortInstances(int32_t sort) override { m_SortInstances = sort; }
    void SetUseUnmanagedTexture(int32_t unmanaged) { m_UseUnmanagedTexture = unmanaged; }
    int32_t GetUseUnmanagedTexture() const { return m_UseUnmanagedTexture; }

    // Instance index in the current order; null past the count.
    const SQuadInstance* GetInstance(uint32_t index) const;
    // Borrowed; null without one.
    CQuadBatch* GetOverflowBatch() const { return static_cast<CQuadBatch*>(GetOverflow()); }

    const GFXInputElement* GetHardwareElements() const override;
    const GFXInputElement* GetShaderElements() const override;
    const char* GetVertexDeclarationName() const override { return "QuadBatchInputLayoutWrapper"; }
    const char* GetGeometryBufferName() const override { return "QuadBatchGeometryVertexBufferWrapper"; }
    const char* GetIndexBufferName() const override { return "QuadBatchIndexBufferWrapper"; }

    // The view every quad batch sorts by. Graphics thread only.
    static SBatchDepthView& GetQuadDepthView();

protected:
    CSceneNodeBatch* CreateOverflowBatch() override;
    void QueueInitEffectTask() override;
    void LookUpParameters(IGFXEffect& effect) override;
    void SetViewParameters(CRenderStateManager& states) override;
    const float* GetInstancePosition(uint32_t index) const override;
    void SortInstances() override;
    SBatchDepthView& GetDepthView() const override { return GetQuadDepthView(); }
    void WriteInstanceStream(uint8_t* data) const override;
    void WriteShaderVertexExtra(float* extra, uint32_t index) const override;
    void FillConstantArrays(uint32_t first, uint32_t count) override;
    void SetConstantArrays(uint32_t count) override;

private:
    SQuadInstance* Record(uint32_t index) const { return static_cast<SQuadInstance*>(m_Instances[index]); }

    SQuadInstance m_Records[BATCH_CAPACITY];
    void* m_Instances[BATCH_CAPACITY] = {};   // SQuadInstance*, in the order drawn
    void* m_Scratch[BATCH_CAPACITY] = {};
    SDepthKey m_Keys[BATCH_CAPACITY] = {};
    SDepthKey m_KeyScratch[BATCH_CAPACITY] = {};
    SmartPtr<IGFXEffectParameter> m_ColumnParameters[3];
    SmartPtr<IGFXEffectParameter> m_ColourParameter;
    SmartPtr<IGFXEffectParameter> m_SaturationParameter;
    SmartPtr<IGFXEffectParameter> m_ViewProjParameter;
    // The window's constant arrays of shader instancing.
    float m_Columns[3][SHADER_WINDOW * 4] = {};
    float m_Colours[SHADER_WINDOW * 4] = {};
    float m_Saturations[SHADER_WINDOW] = {};
};

// A new batch drawing the named texture with the named effect, with one
// reference for the caller; null when out of memory.
CQuadBatch* CreateQuadBatch(const char* effectName, const char* textureName, int32_t useUnmanagedTexture);
