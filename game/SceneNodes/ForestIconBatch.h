#pragma once

#include "engine/Batching/PersistentSceneNodeBatch.h"
#include "engine/Batching/SceneNodeBatch.h"
#include "engine/Core/ICoreUnknown.h"
#include "engine/Core/SmartPtr.h"
#include "game/GameInterfaceIds.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CEffectWrapper;
class CIndexBufferWrapper;
class CInputLayoutWrapper;
class CTextureWrapper;
class CVertexBufferWrapper;
class IGFXEffectParameter;
class IGFXEffectTechnique;

// The adding side of a forest-icon batch (IID_FOREST_ICON_BATCH), reached
// through QueryInterface on the batch; the counting is the batch's own.
class IForestIconBatch : public ICoreUnknown
{
public:
    // A unit quad placed by the row-major matrix, cut from cell (column,
    // row) of the 4 x 4 atlas and faded by alpha. 1 when this batch stored
    // it; 0 when it was refused (closed, persistent, without a scene, a null
    // argument) or passed down to the overflow batch.
    virtual int32_t AddIcon(const float* matrix, const float* alpha, const int32_t* atlasColumn,
                            const int32_t* atlasRow) = 0;
    // Copied and passed down to the overflow batch; read by the next set-up.
    virtual void SetTextureName(const char* name) = 0;
    virtual void SetEffectName(const char* name) = 0;

protected:
    ~IForestIconBatch() override = default;
};

// One icon as added: its placement, alpha and atlas cell. 76 bytes.
struct SForestIconRecord
{
    float matrix[16];
    float alpha;
    int32_t atlasColumn;
    int32_t atlasRow;
};
static_assert(sizeof(SForestIconRecord) == 76);

// One draw call of the batch's last Render: the icons it drew, the
// triangles it asked for and the first icon's index.
struct SForestIconDrawCall
{
    uint32_t icons;
    uint32_t triangles;
    uint32_t firstIcon;
};

// The flat painted icons of the cloth map that cut their picture from a
// 4 x 4 atlas (forests, hills, swamps and the other terrain features), one
// instanced draw per texture in render layer 1. The cloth-map icons refill
// it only when their icons change and then set it persistent, so the
// scene's per-frame clear, begin and end leave it alone and it draws the
// same icons every frame.
//
// The drawing method is chosen once, from the device: hardware instancing
// (a unit quad and one 60-byte record an icon in a second stream, one draw a
// pass) or shader instancing (four vertices of its own an icon, the atlas
// cell baked into their texture coordinates, drawn ten icons a call with
// the matrix columns and alphas in constant arrays). A hardware technique
// that does not validate moves the batch to shader instancing for good.
//
// The batch frame maps onto the engine's: EndFrame reopens a closed batch
// (the "clear"), ClearInstances empties it (the "begin") and UpdateBuffers
// closes it and writes the device buffers (the "end"); none of them does
// anything while the batch is persistent. Past 2048 icons an overflow batch
// of the same names takes them; this batch draws it after its own.
//
// Made by CreateForestIconBatch with one reference; shared through
// FindOrCreateForestIconBatch (SceneNodeUtil.h). The records live inside
// the object (156 KB): make it on the heap.
//
// Threads: Initialize where the batch is made; the effect set-up (from its
// CForestIconBatchTask), the adds and the frame calls, Render and Restore
// on the graphics thread, or the one thread drawing without one (the
// cloth-map icons refill there). No lock.
class CForestIconBatch : public CPersistentSceneNodeBatch<CSceneNodeBatch>, public IForestIconBatch
{
public:
    static constexpr uint32_t CAPACITY = 2048;
    // Icons one shader-instancing call draws: the size of the effect's
    // constant arrays.
    static constexpr uint32_t SHADER_CALL_ICONS = 10;
    // A strip of ten quads joined by degenerate triangles: 4 + 6 * 9.
    static constexpr uint32_t SHADER_CALL_INDICES = 4 + 6 * (SHADER_CALL_ICONS - 1);
    static constexpr int32_t RENDER_LAYER = 1;

    CForestIconBatch();
    ~CForestIconBatch() override;

    // IID_FOREST_ICON_BATCH gives IForestIconBatch, 69 the persistent face,
    // 58 and 70 the batch; any other id fails with a null result.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CSceneNodeBatch::AddRef(); }
    int32_t Release() override { return CSceneNodeBatch::Release(); }
    int32_t GetRefCount() const override { return CSceneNodeBatch::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNodeBatch::SetKeepAlive(keepAlive); }

    // Nothing for a null scene; the scene alone while the draw manager has
    // no device. Otherwise the alpha-test switch from the device, the
    // drawing method and the set-up task. The scene's batch list is the
    // caller's to join (FindOrCreateForestIconBatch does).
    void Initialize(IScene* scene) override;
    // S_OK without icons or outside render layer 1; E_INVALIDARG without a
    // scene; E_FAIL before the effect is set up. The overflow batch is
    // drawn after, its result its own.
    HRESULT Render(IScene* scene) override;
    void ClearInstances() override;
    void UpdateBuffers() override;
    void EndFrame() override;
    int32_t IsEmpty() const override { return m_Count == 0 ? 1 : 0; }
    // A dynamic buffer comes back blank after a reset: the closed batch's
    // icons are written again.
    HRESULT Restore() override;

    int32_t AddIcon(const float* matrix, const float* alpha, const int32_t* atlasColumn,
                    const int32_t* atlasRow) override;
    void SetTextureName(const char* name) override;
    void SetEffectName(const char* name) override;

    // Graphics thread, from the set-up task: E_FAIL without a resource
    // manager, else 0, also when the effect cannot be had (logged; the
    // batch then never draws) or a buffer, layout or the texture is missing
    // (silent).
    HRESULT InitEffect();

    // What the tools and tests read.
    uint32_t GetIconCount() const { return m_Count; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    // Null past the count.
    const SForestIconRecord* GetIcon(uint32_t index) const
    {
        return index < m_Count ? &m_Records[index] : nullptr;
    }
    const std::string& GetTextureName() const { return m_TextureName; }
    const std::string& GetEffectName() const { return m_EffectName; }
    // Borrowed; null without one.
    CForestIconBatch* GetOverflowBatch() const { return static_cast<CForestIconBatch*>(GetOverflow()); }
    IGFXEffectTechnique* GetCurrentTechnique() const { return m_CurrentTechnique.Get(); }
    CVertexBufferWrapper* GetGeometryBuffer() const { return m_Geometry.Get(); }
    CVertexBufferWrapper* GetInstanceBuffer() const { return m_InstanceBuffer.Get(); }
    CIndexBufferWrapper* GetIndexBuffer() const { return m_IndexBuffer.Get(); }
    CTextureWrapper* GetTexture() const { return m_Texture.Get(); }
    IGFXEffectParameter* GetInstanceOffsetParameter() const;
    // This batch's own calls of its last Render (the overflow's are its own).
    const std::vector<SForestIconDrawCall>& GetLastDrawCalls() const { return m_LastDrawCalls; }

    // The strip of a shader-instancing call whose first icon is first:
    // 4 first .. 4 first + 3, then for every further quad the previous index
    // again and the quad's first index twice before its other three.
    static void WriteShaderCallIndices(uint16_t indices[SHADER_CALL_INDICES], uint32_t first);
    // The four vertices of icon index in shader instancing: position (3),
    // texture coordinates of its atlas cell (2), the index (1).
    static void WriteShaderVertices(float vertices[4 * 6], const SForestIconRecord& icon, uint32_t index);
    // Whether the batches test alpha (the device compares greater-or-equal);
    // set by every Initialize that finds a device.
    static int32_t IsAlphaTestEnabled();

protected:
    CSceneNodeBatch* CreateOverflowBatch() override;

private:
    enum EParameter : uint32_t
    {
        PARAMETER_COLUMN1,
        PARAMETER_COLUMN2,
        PARAMETER_COLUMN3,
        PARAMETER_ALPHA,
        PARAMETER_OFFSET,
        PARAMETER_VIEW_PROJ,
        PARAMETER_TEXTURE,
        PARAMETER_COUNT
    };

    void CreateHardwareResources();
    void CreateShaderResources();
    void WriteBuffers();
    HRESULT Draw();
    HRESULT DrawHardwareInstanced();
    HRESULT DrawShaderInstanced();
    void ReleaseEffectObjects();

    SForestIconRecord m_Records[CAPACITY] = {};
    uint32_t m_Count = 0;
    uint32_t m_VertexCount = 0;
    std::string m_TextureName;
    std::string m_EffectName;
    SmartPtr<CEffectWrapper> m_Effect;
    SmartPtr<IGFXEffectTechnique> m_HardwareTechnique;
    SmartPtr<IGFXEffectTechnique> m_ShaderTechnique;
    SmartPtr<IGFXEffectTechnique> m_CurrentTechnique;
    SmartPtr<IGFXEffectParameter> m_Parameters[PARAMETER_COUNT];
    SmartPtr<CVertexBufferWrapper> m_Geometry;
    SmartPtr<CVertexBufferWrapper> m_InstanceBuffer;
    SmartPtr<CIndexBufferWrapper> m_IndexBuffer;
    SmartPtr<CInputLayoutWrapper> m_InputLayout;
    SmartPtr<CTextureWrapper> m_Texture;
    // One shader-instancing call's matrix columns (4 floats an icon) and
    // alphas; made by the set-up of that method.
    std::unique_ptr<float[]> m_CallColumns[3];
    std::unique_ptr<float[]> m_CallAlphas;
    std::vector<SForestIconDrawCall> m_LastDrawCalls;
};

// A new batch with the names set and one reference for the caller; null
// when out of memory. Not initialised.
CForestIconBatch* CreateForestIconBatch(const char* effectName, const char* textureName);
