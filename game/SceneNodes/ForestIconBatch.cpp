/*
 * Draws many textured quads, each with its own matrix, alpha and atlas cell, in few draw calls.
 * AddIcon collects records, UpdateBuffers closes the batch and copies them into vertex buffers,
 * and Render draws them; ClearInstances and EndFrame then make the batch ready for the next
 * filling. InitEffect settles whether hardware instancing or shader constants carry the per-icon
 * data, and the writing and drawing code branches on that render method. Icons beyond CAPACITY go
 * to an overflow batch of the same kind, to which names, updates, clears and draws are passed on.
 */
#include "game/SceneNodes/ForestIconBatch.h"

#include "engine/Batching/BatchMappedBuffer.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManager.h"
#include "engine/IScene.h"
#include "engine/Renderer/GFXCaps.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXRenderStates.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"
#include "game/Tasks/ForestIconBatchTask.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

namespace
{
const char* const FOREST_ICON_LAYOUT = "ForestIconBatchVertDecl";
const char* const FOREST_ICON_GEOMETRY = "ForestIconBatchGeometryVertBuffer";
const char* const FOREST_ICON_INDICES = "ForestIconBatchIndexBuffer";
// The shader-instancing resources' names.
const char* const FOREST_ICON_SHADER_LAYOUT = "ForestIconBatchVertDeclSH";
const char* const FOREST_ICON_SHADER_GEOMETRY = "ForestIconBatchGeometryVertBufferSH";
const char* const FOREST_ICON_SHADER_INDICES = "ForestIconBatchIndexBufferSH";
// InitEffect looks these up by index, so the order has to match the PARAMETER_ values. The three
// matrix columns must stay next to each other, because DrawShaderInstanced reaches them as
// PARAMETER_COLUMN1 + column.
const char* const FOREST_ICON_PARAMETER_NAMES[] = {"vInstanceMatrixCol1", "vInstanceMatrixCol2",
                                                   "vInstanceMatrixCol3", "InstanceAlpha",
                                                   "InstanceOffset",      "ViewProj",
                                                   "texDiffuse"};

// Stream 0 is the unit quad, stream 1 the instance record as WriteBuffers packs it: atlas column,
// atlas row and alpha at byte 0, then three matrix columns at 12, 28 and 44.
const GFXInputElement FOREST_ICON_HARDWARE_ELEMENTS[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT4, 0, 0),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 16, 0),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 1, GFXDECLTYPE_FLOAT3, 0, 1),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 2, GFXDECLTYPE_FLOAT4, 12, 1),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 3, GFXDECLTYPE_FLOAT4, 28, 1),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 4, GFXDECLTYPE_FLOAT4, 44, 1),
    GFXInputElementEnd(),
};
// One stream only: position, atlas coordinates and the icon's index, the six floats
// WriteShaderVertices writes.
const GFXInputElement FOREST_ICON_SHADER_ELEMENTS[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 12),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 1, GFXDECLTYPE_FLOAT1, 20),
    GFXInputElementEnd(),
};

// The unit quad of hardware instancing, a strip: (x, y, z, w, u, v).
constexpr float FOREST_ICON_QUAD[4][6] = {
    {-0.5f, 0.5f, 0.0f, 1.0f, 0.0f, 0.0f},
    {0.5f, 0.5f, 0.0f, 1.0f, 1.0f, 0.0f},
    {-0.5f, -0.5f, 0.0f, 1.0f, 0.0f, 1.0f},
    {0.5f, -0.5f, 0.0f, 1.0f, 1.0f, 1.0f},
};
constexpr uint16_t FOREST_ICON_QUAD_INDICES[4] = {0, 1, 2, 3};
// Bytes of a unit-quad vertex, of a hardware instance record and of a
// shader-instancing vertex.
constexpr uint32_t FOREST_ICON_QUAD_STRIDE = 24;
// 3 floats of cell and alpha plus 3 columns of 4 floats: 15 floats, 60 bytes.
constexpr uint32_t FOREST_ICON_INSTANCE_STRIDE = 60;
constexpr uint32_t FOREST_ICON_SHADER_STRIDE = 24;
// An atlas holds 4 x 4 cells.
constexpr float FOREST_ICON_CELL = 0.25f;

// Flags for the stream frequencies: the first is combined with the instance count on the quad's
// stream, the second steps the record stream once an instance.
constexpr uint32_t FOREST_ICON_INDEXED_DATA = 0x40000000u;
constexpr uint32_t FOREST_ICON_INSTANCE_DATA_ONE = 0x80000001u;
// With a greater-or-equal test, pixels of alpha 0 to 3 out of 255 are dropped. As depth writes are
// on while icons are drawn, they would otherwise hide what is drawn behind them later.
constexpr uint32_t FOREST_ICON_ALPHA_REFERENCE = 4;
constexpr uint32_t FOREST_ICON_COMPARE_GREATER_EQUAL = 0x40;

// Every batch's Initialize writes it from the device it finds.
std::atomic<int32_t> g_ForestIconAlphaTest{0};

bool IsForestIconWrapperLoaded(const CGraphicWrapper* wrapper)
{
    return wrapper != nullptr && wrapper->IsLoaded();
}

// Column c of a row-major matrix: the c-th element of every row.
void CopyForestIconColumn(float out[4], const float matrix[16], int column)
{
    for (int row = 0; row < 4; ++row) {
        out[row] = matrix[row * 4 + column];
    }
}
} // namespace

CForestIconBatch::CForestIconBatch() = default;

CForestIconBatch::~CForestIconBatch()
{
    ReleaseEffectObjects();
}

// Used by the destructor and by InitEffect, which may run again and must let go of the old
// effect's components before it replaces the wrapper.
void CForestIconBatch::ReleaseEffectObjects()
{
    // The components hold their effect: they go before the wrapper.
    for (SmartPtr<IGFXEffectParameter>& parameter : m_Parameters) {
        parameter.Reset();
    }
    m_CurrentTechnique.Reset();
    m_HardwareTechnique.Reset();
    m_ShaderTechnique.Reset();
}

// Hands out a counted reference for this batch's own interface and leaves other ids to the base
// class. On failure *out is null, so a caller never reads a stale pointer.
bool CForestIconBatch::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId == IID_FOREST_ICON_BATCH) {
        AddRef();
        *out = static_cast<IForestIconBatch*>(this);
        return true;
    }
    if (CPersistentSceneNodeBatch<CSceneNodeBatch>::QueryInterface(interfaceId, out)) {
        return true;
    }
    *out = nullptr;
    return false;
}

int32_t CForestIconBatch::IsAlphaTestEnabled()
{
    return g_ForestIconAlphaTest.load();
}

// Does the base set-up first, then stops if there is no ready device: the alpha-test flag keeps
// its value and no task is queued. The graphics resources are not made here, as InitEffect may run
// on the graphics thread only.
void CForestIconBatch::Initialize(IScene* scene)
{
    if (scene == nullptr) {
        return;
    }
    CSceneNodeBatch::Initialize(scene);
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr || !drawManager->IsDeviceReady()) {
        return;
    }
    // The device has to support the greater-or-equal comparison that Draw sets; without it icons
    // are drawn with blending alone.
    const bool compares = (GetSharedDeviceCaps().alphaCmpCaps & FOREST_ICON_COMPARE_GREATER_EQUAL) != 0;
    g_ForestIconAlphaTest.store(compares ? 1 : 0);
    SmartPtr<CForestIconBatchTask> task(new (std::nothrow) CForestIconBatchTask(this));
    if (task) {
        drawManager->AddTask(task.Get());
    }
}

// Loads the effect, picks the technique, makes that method's buffers and loads the texture.
// Without a resource manager it returns E_FAIL. With no usable effect it returns S_OK but leaves
// m_CurrentTechnique null, which Render later answers with E_FAIL.
HRESULT CForestIconBatch::InitEffect()
{
    GFX_THREAD_ONLY();
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        return E_FAIL;
    }
    ReleaseEffectObjects();
    m_Effect.Attach(resources->GetEffect(m_EffectName.c_str(), true, false));
    SmartPtr<IGFXEffect> effect;
    if (IsForestIconWrapperLoaded(m_Effect.Get())) {
        effect.Attach(m_Effect->GetEffectObject());
    }
    if (!effect) {
        // Given up for good: a missing or broken effect does not come back.
        EchoDebugMessage("ForestIconBatch batch failed to initialize fx shader: %s", m_EffectName.c_str());
        m_Effect.Reset();
        return S_OK;
    }
    m_HardwareTechnique.Attach(effect->GetTechniqueByName("HWBatching"));
    m_ShaderTechnique.Attach(effect->GetTechniqueByName("SHBatching"));
    for (uint32_t index = 0; index < PARAMETER_COUNT; ++index) {
        m_Parameters[index].Attach(effect->GetParameterByName(FOREST_ICON_PARAMETER_NAMES[index]));
    }

    // Hardware instancing needs all three: the method asked for, the technique present in the
    // effect, and the device accepting it.
    if (GetRenderMethod() == METHOD_HARDWARE_INSTANCING && m_HardwareTechnique &&
        SUCCEEDED(effect->ValidateTechnique(m_HardwareTechnique.Get()))) {
        m_CurrentTechnique = m_HardwareTechnique;
        CreateHardwareResources();
    } else {
        if (GetRenderMethod() == METHOD_HARDWARE_INSTANCING) {
            EchoDebugMessage("WARNING: (CForestIconBatch) Detected shader 3.0, but could not validate hardware "
                             "instancing technique. Attepting to use Shader 2.0 method.");
            // Has to change before the resources are made: WriteBuffers and Draw go by the render
            // method, and would otherwise look for an instance buffer this path does not create.
            SetRenderMethod(METHOD_SHADER_INSTANCING);
        }
        if (!m_ShaderTechnique || FAILED(effect->ValidateTechnique(m_ShaderTechnique.Get()))) {
            EchoDebugMessage("WARNING: (CForestIconBatch) Failed to validate instancing using a shader. Please try "
                             "reinstalling to make sure the .fx file is not corrupted. Unexpected results may "
                             "occur if you continue to use the game.");
        }
        // Set even when validation failed, after the warning above. If the effect has no such
        // technique this is null and Render draws nothing from this batch.
        m_CurrentTechnique = m_ShaderTechnique;
        CreateShaderResources();
    }
    m_Texture.Attach(resources->GetTexture(m_TextureName.c_str(), true, false, true, -1, false, 0));
    // Icons added before the set-up reach the new buffers.
    if (IsUpdated() != 0) {
        WriteBuffers();
    }
    return S_OK;
}

// Makes a static quad and index buffer, filled once here, and a dynamic buffer for the instance
// records, filled by WriteBuffers. Buffers that exist already are kept, so a second call does not
// make them again.
void CForestIconBatch::CreateHardwareResources()
{
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        return;
    }
    m_InputLayout.Attach(
        resources->GetInputLayout(FOREST_ICON_LAYOUT, FOREST_ICON_HARDWARE_ELEMENTS, -1, true, false));
    if (!m_Geometry) {
        std::string name = FOREST_ICON_GEOMETRY;
        // The layout is the same for each batch and keeps a fixed name, but the buffers hold a
        // batch's own contents and so get a name of their own.
        AppendUniqueSuffix(name);
        m_Geometry.Attach(resources->GetVertexBuffer(name.c_str(), 4 * FOREST_ICON_QUAD_STRIDE,
                                                     GFXBUFFERACCESS_STATIC, 0, true, false));
        if (m_Geometry) {
            CBatchMappedBuffer mapped(m_Geometry->GetBuffer(), GFXLOCK_WRITE);
            if (mapped.Data() != nullptr && mapped.Size() >= sizeof(FOREST_ICON_QUAD)) {
                std::memcpy(mapped.Data(), FOREST_ICON_QUAD, sizeof(FOREST_ICON_QUAD));
            }
        }
    }
    if (!m_InstanceBuffer) {
        std::string name = FOREST_ICON_GEOMETRY;
        AppendUniqueSuffix(name);
        m_InstanceBuffer.Attach(resources->GetVertexBuffer(name.c_str(), CAPACITY * FOREST_ICON_INSTANCE_STRIDE,
                                                           GFXBUFFERACCESS_DYNAMIC_WRITEONLY, 0, true, false));
    }
    if (!m_IndexBuffer) {
        std::string name = FOREST_ICON_INDICES;
        AppendUniqueSuffix(name);
        m_IndexBuffer.Attach(resources->GetIndexBuffer(name.c_str(), sizeof(FOREST_ICON_QUAD_INDICES), false,
                                                       GFXBUFFERACCESS_STATIC, 0, true, false));
        if (m_IndexBuffer) {
            CBatchMappedBuffer mapped(m_IndexBuffer->GetBuffer(), GFXLOCK_WRITE);
            if (mapped.Data() != nullptr && mapped.Size() >= sizeof(FOREST_ICON_QUAD_INDICES)) {
                std::memcpy(mapped.Data(), FOREST_ICON_QUAD_INDICES, sizeof(FOREST_ICON_QUAD_INDICES));
            }
        }
    }
}

// Here the geometry buffer holds four vertices for each icon, 96 bytes, and is rewritten with the
// icons. The index buffer covers a single draw call and is rewritten for each one.
void CForestIconBatch::CreateShaderResources()
{
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        return;
    }
    // Names of their own: a batch that fell back to this method must not be
    // handed the hardware layout another batch made under the same name.
    m_InputLayout.Attach(
        resources->GetInputLayout(FOREST_ICON_SHADER_LAYOUT, FOREST_ICON_SHADER_ELEMENTS, -1, true, false));
    if (!m_IndexBuffer) {
        std::string name = FOREST_ICON_SHADER_INDICES;
        AppendUniqueSuffix(name);
        m_IndexBuffer.Attach(resources->GetIndexBuffer(name.c_str(), SHADER_CALL_INDICES * sizeof(uint16_t), false,
                                                       GFXBUFFERACCESS_DYNAMIC_WRITEONLY, 0, true, false));
    }
    if (!m_Geometry) {
        std::string name = FOREST_ICON_SHADER_GEOMETRY;
        AppendUniqueSuffix(name);
        m_Geometry.Attach(resources->GetVertexBuffer(name.c_str(), CAPACITY * 4 * FOREST_ICON_SHADER_STRIDE,
                                                     GFXBUFFERACCESS_DYNAMIC_WRITEONLY, 0, true, false));
    }
    // Staging arrays for one draw call: four floats an icon for each matrix column, one for alpha.
    // If an allocation fails the pointer stays null, and DrawShaderInstanced checks for that
    // before it uses them.
    for (std::unique_ptr<float[]>& columns : m_CallColumns) {
        columns.reset(new (std::nothrow) float[SHADER_CALL_ICONS * 4]());
    }
    m_CallAlphas.reset(new (std::nothrow) float[SHADER_CALL_ICONS]());
}

// Returns 1 only when the icon was stored in this very batch. Icons are refused between
// UpdateBuffers and EndFrame, since the buffers were already written, and for as long as the batch
// is persistent: its icons have to be added before it is made so.
int32_t CForestIconBatch::AddIcon(const float* matrix, const float* alpha, const int32_t* atlasColumn,
                                  const int32_t* atlasRow)
{
    if (IsUpdated() != 0 || GetScene() == nullptr || matrix == nullptr || alpha == nullptr ||
        atlasColumn == nullptr || atlasRow == nullptr || IsPersistent() != 0) {
        return 0;
    }
    if (m_Count < CAPACITY) {
        SForestIconRecord& record = m_Records[m_Count];
        std::memcpy(record.matrix, matrix, sizeof(record.matrix));
        record.alpha = *alpha;
        record.atlasColumn = *atlasColumn;
        record.atlasRow = *atlasRow;
        ++m_Count;
        // Kept at four times m_Count; the shader path takes its buffer size check and the vertex
        // count of its draw calls from it.
        m_VertexCount += 4;
        return 1;
    }
    // Stored further down the chain, not here: 0 all the same.
    if (auto* overflow = static_cast<CForestIconBatch*>(GetOrCreateOverflow())) {
        overflow->AddIcon(matrix, alpha, atlasColumn, atlasRow);
    }
    return 0;
}

// A null name is stored as an empty one. InitEffect reads the name when it loads the texture, so a
// later change does not touch a texture already loaded; an overflow batch that exists is kept in
// step.
void CForestIconBatch::SetTextureName(const char* name)
{
    m_TextureName = name != nullptr ? name : "";
    if (GetOverflowBatch() != nullptr) {
        GetOverflowBatch()->SetTextureName(name);
    }
}

void CForestIconBatch::SetEffectName(const char* name)
{
    m_EffectName = name != nullptr ? name : "";
    if (GetOverflowBatch() != nullptr) {
        GetOverflowBatch()->SetEffectName(name);
    }
}

// The names are copied before the batch is handed over, as its own InitEffect will need them.
// Unlike CreateForestIconBatch, this takes no reference for the caller.
CSceneNodeBatch* CForestIconBatch::CreateOverflowBatch()
{
    auto* made = new (std::nothrow) CForestIconBatch();
    if (made == nullptr) {
        return nullptr;
    }
    made->SetEffectName(m_EffectName.c_str());
    made->SetTextureName(m_TextureName.c_str());
    return made;
}

// A persistent batch keeps its chain as it is too: the overflow's icons
// belong to the same refill.
void CForestIconBatch::ClearInstances()
{
    if (IsPersistent() != 0) {
        return;
    }
    // The records stay in place and are overwritten by the next icons; only the counts say how
    // many are valid.
    m_Count = 0;
    m_VertexCount = 0;
    if (GetOverflow() != nullptr) {
        GetOverflow()->ClearInstances();
    }
}

// Clearing the updated flag is what lets AddIcon accept icons again. ClearInstances alone is not
// enough, as it leaves the flag set.
void CForestIconBatch::EndFrame()
{
    if (IsPersistent() != 0) {
        return;
    }
    SetUpdated(0);
    if (GetOverflow() != nullptr) {
        GetOverflow()->EndFrame();
    }
}

// Runs once a filling: the flag turns further calls away until EndFrame clears it.
void CForestIconBatch::UpdateBuffers()
{
    if (IsUpdated() != 0 || IsPersistent() != 0) {
        return;
    }
    // Set even if WriteBuffers finds no buffer yet. InitEffect and Restore look at this flag to
    // decide whether the collected icons must be written again.
    SetUpdated(1);
    WriteBuffers();
    if (GetOverflow() != nullptr) {
        GetOverflow()->UpdateBuffers();
    }
}

HRESULT CForestIconBatch::Restore()
{
    // A persistent batch is never refilled by the frame: what the dynamic
    // buffers lost with the device is written back here.
    if (IsUpdated() != 0) {
        WriteBuffers();
    }
    return S_OK;
}

// Bakes the atlas cell into the texture coordinates, where the hardware path sends column and row
// as they are. Column 2, row 1 gives left 0.5 and top 0.25, so the last corner gets (0.75, 0.5).
void CForestIconBatch::WriteShaderVertices(float vertices[4 * 6], const SForestIconRecord& icon, uint32_t index)
{
    const float left = float(icon.atlasColumn) * FOREST_ICON_CELL;
    const float top = float(icon.atlasRow) * FOREST_ICON_CELL;
    for (uint32_t corner = 0; corner < 4; ++corner) {
        float* vertex = vertices + corner * 6;
        vertex[0] = FOREST_ICON_QUAD[corner][0];
        vertex[1] = FOREST_ICON_QUAD[corner][1];
        vertex[2] = 0.0f;
        vertex[3] = left + FOREST_ICON_QUAD[corner][4] * FOREST_ICON_CELL;
        vertex[4] = top + FOREST_ICON_QUAD[corner][5] * FOREST_ICON_CELL;
        // Counted from the start of the batch, not of the draw call; DrawShaderInstanced therefore
        // sets InstanceOffset to the first icon of each call.
        vertex[5] = float(index);
    }
}

// Joins the quads of one draw call into a single strip. From first = 0 the indices begin 0 1 2 3,
// 3 4, 4 5 6 7. Each further quad adds six indices, an even number, so all quads keep the same
// winding. The full call's worth is written even for a shorter last call, whose triangle count
// leaves the rest unread.
void CForestIconBatch::WriteShaderCallIndices(uint16_t indices[SHADER_CALL_INDICES], uint32_t first)
{
    uint32_t at = 0;
    for (uint32_t quad = 0; quad < SHADER_CALL_ICONS; ++quad) {
        // The indices are 16 bits wide: the largest, base + 3, fits only while first + quad is
        // below 16384.
        const auto base = uint16_t(4 * (first + quad));
        if (quad > 0) {
            // Two degenerate triangles join this quad to the one before.
            indices[at] = indices[at - 1];
            ++at;
            indices[at++] = base;
        }
        indices[at++] = base;
        indices[at++] = uint16_t(base + 1);
        indices[at++] = uint16_t(base + 2);
        indices[at++] = uint16_t(base + 3);
    }
}

// Copies the records into the buffer the current method draws from, and returns quietly if it is
// not loaded or cannot be mapped at the needed size. The lock discards the old contents, so every
// icon is written again, not just new ones.
void CForestIconBatch::WriteBuffers()
{
    if (GetRenderMethod() == METHOD_HARDWARE_INSTANCING) {
        if (!IsForestIconWrapperLoaded(m_InstanceBuffer.Get())) {
            return;
        }
        CBatchMappedBuffer mapped(m_InstanceBuffer->GetBuffer(), GFXLOCK_WRITE_DISCARD);
        if (mapped.Data() == nullptr || mapped.Size() < m_Count * FOREST_ICON_INSTANCE_STRIDE) {
            return;
        }
        float values[FOREST_ICON_INSTANCE_STRIDE / sizeof(float)];
        for (uint32_t index = 0; index < m_Count; ++index) {
            const SForestIconRecord& icon = m_Records[index];
            values[0] = float(icon.atlasColumn);
            values[1] = float(icon.atlasRow);
            values[2] = icon.alpha;
            // The fourth column is not sent, so a matrix must be affine, with 0, 0, 0, 1 there;
            // anything else is lost.
            for (int column = 0; column < 3; ++column) {
                CopyForestIconColumn(values + 3 + column * 4, icon.matrix, column);
            }
            std::memcpy(mapped.Data() + size_t(index) * FOREST_ICON_INSTANCE_STRIDE, values, sizeof(values));
        }
        return;
    }
    // Only corners, atlas coordinates and indices go in here. Matrices and alphas reach the shader
    // as constants, set by DrawShaderInstanced.
    if (!IsForestIconWrapperLoaded(m_Geometry.Get())) {
        return;
    }
    CBatchMappedBuffer mapped(m_Geometry->GetBuffer(), GFXLOCK_WRITE_DISCARD);
    if (mapped.Data() == nullptr || mapped.Size() < m_VertexCount * FOREST_ICON_SHADER_STRIDE) {
        return;
    }
    float vertices[4 * 6];
    for (uint32_t index = 0; index < m_Count; ++index) {
        WriteShaderVertices(vertices, m_Records[index], index);
        std::memcpy(mapped.Data() + size_t(index) * 4 * FOREST_ICON_SHADER_STRIDE, vertices, sizeof(vertices));
    }
}

// Borrowed: no reference is added, and InitEffect or the destructor releases it. Null until
// InitEffect has found the parameter.
IGFXEffectParameter* CForestIconBatch::GetInstanceOffsetParameter() const
{
    return m_Parameters[PARAMETER_OFFSET].Get();
}

// Draws in the pass of RENDER_LAYER and is a quiet S_OK in others. The result is that of this
// batch alone; the overflow is drawn even if this one failed, and its result is not passed on.
HRESULT CForestIconBatch::Render(IScene* scene)
{
    // Returning before the overflow loses nothing, as that receives icons only once this batch is
    // full.
    if (m_Count == 0) {
        return S_OK;
    }
    if (scene == nullptr) {
        return E_INVALIDARG;
    }
    if (scene->GetBatchPass() != RENDER_LAYER) {
        return S_OK;
    }
    // Cleared after the pass check, so a call for another pass leaves the record of the last
    // drawing intact.
    m_LastDrawCalls.clear();
    HRESULT result = E_FAIL;
    if (m_CurrentTechnique && IsForestIconWrapperLoaded(m_Effect.Get())) {
        result = Draw();
    }
    if (GetOverflow() != nullptr) {
        GetOverflow()->Render(scene);
    }
    return result;
}

// Sets the state both methods share, runs the one chosen, and undoes the pushed states in reverse
// order. Without a render state manager it draws nothing and returns S_OK.
HRESULT CForestIconBatch::Draw()
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        return E_FAIL;
    }
    drawManager->SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLESTRIP);
    if (IsForestIconWrapperLoaded(m_InputLayout.Get())) {
        drawManager->SetInputLayout(m_InputLayout.Get());
    }
    CRenderStateManager* states = GetRenderStateManager();
    if (states == nullptr) {
        return S_OK;
    }
    // Each icon brings its own matrix, so the world matrix must add nothing. It is pushed before
    // the view-projection matrix is read below.
    const GFXMatrix identity;
    states->PushWorldMatrix(&identity, true);
    states->PushRenderState(GFXRS_ALPHABLENDENABLE, 1);
    states->PushRenderState(GFXRS_ZWRITEENABLE, 1);
    // Read once and kept: another batch's Initialize may change the shared flag meanwhile, and the
    // pops below must match the pushes.
    const bool alphaTest = IsAlphaTestEnabled() != 0;
    if (alphaTest) {
        states->PushRenderState(GFXRS_ALPHATESTENABLE, 1);
        states->PushRenderState(GFXRS_ALPHAREF, FOREST_ICON_ALPHA_REFERENCE);
        states->PushRenderState(GFXRS_ALPHAFUNC, GFXCMP_GREATEREQUAL);
    }
    if (m_Parameters[PARAMETER_VIEW_PROJ]) {
        m_Parameters[PARAMETER_VIEW_PROJ]->SetMatrix(states->GetViewProjection());
    }
    if (m_Parameters[PARAMETER_TEXTURE]) {
        SmartPtr<IGFXTexture> texture;
        if (m_Texture) {
            texture.Attach(m_Texture->GetTexture());
        }
        m_Parameters[PARAMETER_TEXTURE]->SetTexture(texture.Get());
    }

    HRESULT result = S_OK;
    if (GetRenderMethod() == METHOD_HARDWARE_INSTANCING) {
        result = DrawHardwareInstanced();
    } else {
        result = DrawShaderInstanced();
    }

    if (alphaTest) {
        states->PopRenderState(GFXRS_ALPHAFUNC);
        states->PopRenderState(GFXRS_ALPHAREF);
        states->PopRenderState(GFXRS_ALPHATESTENABLE);
    }
    states->PopRenderState(GFXRS_ZWRITEENABLE);
    states->PopRenderState(GFXRS_ALPHABLENDENABLE);
    states->PopWorldMatrix(true);
    return result;
}

// Draws all icons with one indexed call a pass, the quad from stream 0 repeated for each record in
// stream 1. Returns S_OK without drawing while a buffer is not loaded.
HRESULT CForestIconBatch::DrawHardwareInstanced()
{
    if (!IsForestIconWrapperLoaded(m_Geometry.Get()) || !IsForestIconWrapperLoaded(m_InstanceBuffer.Get()) ||
        !IsForestIconWrapperLoaded(m_IndexBuffer.Get())) {
        return S_OK;
    }
    CDrawManager* drawManager = GetDrawManager();
    // The frequencies found here are put back at the end, also when Begin fails; left as set
    // below, they would make later, ordinary draws instanced. 1 is the plain, non-instanced value.
    uint32_t frequency0 = 1;
    uint32_t frequency1 = 1;
    drawManager->GetStreamSourceFrequency(0, &frequency0);
    drawManager->GetStreamSourceFrequency(1, &frequency1);
    drawManager->SetStreamSourceFrequency(0, m_Count | FOREST_ICON_INDEXED_DATA);
    drawManager->SetVertexBuffer(0, m_Geometry.Get(), 0, FOREST_ICON_QUAD_STRIDE);
    drawManager->SetStreamSourceFrequency(1, FOREST_ICON_INSTANCE_DATA_ONE);
    drawManager->SetVertexBuffer(1, m_InstanceBuffer.Get(), 0, FOREST_ICON_INSTANCE_STRIDE);
    drawManager->SetIndexBuffer(m_IndexBuffer.Get());
    HRESULT result = m_CurrentTechnique->Begin(0);
    if (SUCCEEDED(result)) {
        for (uint32_t pass = 0; pass < m_CurrentTechnique->GetPassCount(); ++pass) {
            IGFXEffectPass* effectPass = m_CurrentTechnique->GetPass(pass, false);
            if (effectPass != nullptr && SUCCEEDED(effectPass->BeginPass())) {
                // Four vertices and two triangles describe a single quad; the count in stream 0's
                // frequency multiplies it.
                result = drawManager->DrawIndexed(0, 0, 4, 2);
                m_LastDrawCalls.push_back({m_Count, 2, 0});
                effectPass->EndPass();
            }
        }
        m_CurrentTechnique->End();
    }
    drawManager->SetStreamSourceFrequency(0, frequency0);
    drawManager->SetStreamSourceFrequency(1, frequency1);
    return result;
}

// Draws the icons in groups of at most SHADER_CALL_ICONS, since their matrices and alphas travel
// in constant arrays of that length. For each group it rewrites the indices, fills the arrays,
// sets the offset and only then begins the pass.
HRESULT CForestIconBatch::DrawShaderInstanced()
{
    if (!IsForestIconWrapperLoaded(m_Geometry.Get()) || !IsForestIconWrapperLoaded(m_IndexBuffer.Get()) ||
        !m_CallAlphas || !m_CallColumns[0] || !m_CallColumns[1] || !m_CallColumns[2]) {
        return S_OK;
    }
    CDrawManager* drawManager = GetDrawManager();
    drawManager->SetVertexBuffer(0, m_Geometry.Get(), 0, FOREST_ICON_SHADER_STRIDE);
    HRESULT result = m_CurrentTechnique->Begin(0);
    if (FAILED(result)) {
        return result;
    }
    for (uint32_t pass = 0; pass < m_CurrentTechnique->GetPassCount(); ++pass) {
        IGFXEffectPass* effectPass = m_CurrentTechnique->GetPass(pass, false);
        if (effectPass == nullptr) {
            continue;
        }
        if (m_Parameters[PARAMETER_OFFSET]) {
            m_Parameters[PARAMETER_OFFSET]->SetFloat(0.0f);
        }
        for (uint32_t first = 0; first < m_Count; first += SHADER_CALL_ICONS) {
            const uint32_t icons = std::min(m_Count - first, SHADER_CALL_ICONS);
            {
                // The enclosing braces end the mapping before the buffer is drawn from.
                CBatchMappedBuffer mapped(m_IndexBuffer->GetBuffer(), GFXLOCK_WRITE_DISCARD);
                if (mapped.Data() != nullptr && mapped.Size() >= SHADER_CALL_INDICES * sizeof(uint16_t)) {
                    uint16_t indices[SHADER_CALL_INDICES];
                    WriteShaderCallIndices(indices, first);
                    std::memcpy(mapped.Data(), indices, sizeof(indices));
                }
            }
            // The arrays are filled from 0 in each group, while the records are read from first
            // on.
            for (uint32_t at = 0; at < icons; ++at) {
                const SForestIconRecord& icon = m_Records[first + at];
                for (int column = 0; column < 3; ++column) {
                    CopyForestIconColumn(m_CallColumns[column].get() + at * 4, icon.matrix, column);
                }
                m_CallAlphas[at] = icon.alpha;
            }
            for (uint32_t column = 0; column < 3; ++column) {
                if (IGFXEffectParameter* parameter = m_Parameters[PARAMETER_COLUMN1 + column].Get()) {
                    // Only the filled part is passed: the last group may be shorter, and what
                    // follows in the array belongs to the group before.
                    parameter->SetFloatArray(m_CallColumns[column].get(), 4 * icons);
                }
            }
            if (m_Parameters[PARAMETER_ALPHA]) {
                m_Parameters[PARAMETER_ALPHA]->SetFloatArray(m_CallAlphas.get(), icons);
            }
            if (m_Parameters[PARAMETER_OFFSET]) {
                m_Parameters[PARAMETER_OFFSET]->SetFloat(float(first));
            }
            // Begun anew for each group, after its parameters are set, so that the pass starts
            // with this group's values.
            if (SUCCEEDED(effectPass->BeginPass())) {
                drawManager->SetIndexBuffer(m_IndexBuffer.Get());
                // A strip of n quads has 6n - 2 indices and thus 6n - 4 triangles, the degenerate
                // ones included: 2 for one icon, 8 for two.
                const uint32_t triangles = 6 * icons - 4;
                result = drawManager->DrawIndexed(0, 0, m_VertexCount, triangles);
                m_LastDrawCalls.push_back({icons, triangles, first});
                effectPass->EndPass();
            }
        }
    }
    m_CurrentTechnique->End();
    return result;
}

// The caller owns the one reference added here; null means the allocation failed. The batch still
// needs Initialize, and the names are set now so that they are there when its resources are
// loaded.
CForestIconBatch* CreateForestIconBatch(const char* effectName, const char* textureName)
{
    auto* batch = new (std::nothrow) CForestIconBatch();
    if (batch == nullptr) {
        return nullptr;
    }
    batch->AddRef();
    batch->SetTextureName(textureName);
    batch->SetEffectName(effectName);
    return batch;
}
