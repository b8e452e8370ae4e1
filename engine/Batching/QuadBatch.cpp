/*
 * Collects textured quads and supplies CInstancedBatch with the quad-specific parts of drawing
 * them. AddQuad fills records up to the capacity and passes further quads to an overflow batch of
 * the same class. Sorting works on an array of pointers to the records, so code that reads an
 * instance goes through Record to see the drawn order. Instances leave either as one packed stream
 * or, a window at a time, as constant arrays; both forms carry three matrix columns, the colour
 * and the saturation.
 */
#include "engine/Batching/QuadBatch.h"

#include "engine/Batching/QuadBatchInitEffectTask.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/RenderStateManager.h"

#include <cstring>
#include <new>

namespace
{
// Stream 0 holds the quad's corners, stream 1 one entry per instance. The offsets in stream 1 must
// match what WriteInstanceStream packs: columns at 0, 16 and 32, colour at 48, saturation at 64,
// 68 bytes in all.
const GFXInputElement QUAD_HARDWARE_ELEMENTS[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT4, 0, 0),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 16, 0),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 1, GFXDECLTYPE_FLOAT4, 0, 1),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 2, GFXDECLTYPE_FLOAT4, 16, 1),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 3, GFXDECLTYPE_FLOAT4, 32, 1),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 4, GFXDECLTYPE_FLOAT4, 48, 1),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 5, GFXDECLTYPE_FLOAT1, 64, 1),
    GFXInputElementEnd(),
};
// Position (12 bytes), texture coordinates (8) and one float (4) make up the 24 bytes that
// QuadKind states as shaderVertexStride; change them together.
const GFXInputElement QUAD_SHADER_ELEMENTS[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 12),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 1, GFXDECLTYPE_FLOAT1, 20),
    GFXInputElementEnd(),
};
// Floats of the instance stream: three matrix columns, colour, saturation.
constexpr uint32_t QUAD_INSTANCE_FLOATS = 17;
const char* const QUAD_COLUMN_PARAMETERS[3] = {"vInstanceMatrixCol1", "vInstanceMatrixCol2", "vInstanceMatrixCol3"};
const float QUAD_DEFAULT_COLOUR[4] = {1.0f, 1.0f, 1.0f, 1.0f};

const CInstancedBatch::SBatchKind& QuadKind()
{
    // Built by the first call and kept until the program ends, so the reference given to the base
    // constructor stays valid for every batch.
    static const CInstancedBatch::SBatchKind kind = [] {
        CInstancedBatch::SBatchKind made{};
        made.logName = "Quad batch";
        made.instanceOffsetName = "fInstanceOffset";
        made.batchPass = 0;
        made.instanceStride = QUAD_INSTANCE_FLOATS * sizeof(float);
        made.shaderVertexStride = 24;
        made.hardwareAccess = GFXBUFFERACCESS_STATIC;
        made.discardInstanceLock = false;
        made.sharedHardwareIndices = false;
        made.deferTexture = false;
        made.logEffectNotLoaded = true;
        made.alphaTestAlways = true;
        made.clearOnlyWhenNotUpdated = true;
        return made;
    }();
    return kind;
}

// Column c of a row-major matrix: the c-th element of every row.
void CopyMatrixColumn(float out[4], const float matrix[16], int column)
{
    // Column 1, for example, takes elements 1, 5, 9 and 13, the last being the translation's y.
    for (int row = 0; row < 4; ++row) {
        out[row] = matrix[row * 4 + column];
    }
}
} // namespace

CQuadBatch::CQuadBatch() : CInstancedBatch(QuadKind())
{
    // Every slot starts with a record of its own, including those past the count, so AddQuad can
    // find a free one there.
    for (uint32_t index = 0; index < BATCH_CAPACITY; ++index) {
        m_Instances[index] = &m_Records[index];
    }
    SetCapacity(BATCH_CAPACITY);
}

CQuadBatch::~CQuadBatch() = default;

bool CQuadBatch::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out != nullptr && interfaceId == IID_QUAD_BATCH) {
        AddRef();
        *out = static_cast<IQuadBatch*>(this);
        return true;
    }
    return CInstancedBatch::QueryInterface(interfaceId, out);
}

HRESULT CQuadBatch::InitEffect()
{
    GFX_THREAD_ONLY();
    return CInstancedBatch::InitEffect();
}

int32_t CQuadBatch::AddQuad(const float matrix[16], const float colour[4], float saturation)
{
    // A missing matrix refuses the quad, whereas a missing colour below stands for opaque white.
    if (!CanAdd() || matrix == nullptr) {
        return 0;
    }
    if (GetInstanceCount() < GetCapacity()) {
        // The order array may have been sorted: the next free record is the
        // one at the count's place in it.
        SQuadInstance& record = *Record(GetInstanceCount());
        std::memcpy(record.matrix, matrix, sizeof(record.matrix));
        std::memcpy(record.colour, colour != nullptr ? colour : QUAD_DEFAULT_COLOUR, sizeof(record.colour));
        record.saturation = saturation;
        // Counted once the record is complete, because the count is what exposes it to GetInstance
        // and the stream writer.
        CountAddedInstance();
        return 1;
    }
    // The chain's own answer: the quad was taken unless no overflow batch
    // could be made or it refused.
    auto* overflow = static_cast<CQuadBatch*>(GetOrCreateOverflow());
    // The overflow batch runs the same capacity test, so a quad travels down the chain until a
    // batch has room.
    return overflow != nullptr ? overflow->AddQuad(matrix, colour, saturation) : 0;
}

void CQuadBatch::SetTextureName(const char* name)
{
    // The name is kept for overflow batches made later, which copy it in CreateOverflowBatch; one
    // that already exists is told directly below.
    m_TextureName = name != nullptr ? name : "";
    if (GetOverflowBatch() != nullptr) {
        GetOverflowBatch()->SetTextureName(name);
    }
}

void CQuadBatch::SetEffectName(const char* name)
{
    m_EffectName = name != nullptr ? name : "";
    if (GetOverflowBatch() != nullptr) {
        GetOverflowBatch()->SetEffectName(name);
    }
}

const SQuadInstance* CQuadBatch::GetInstance(uint32_t index) const
{
    return index < GetInstanceCount() ? Record(index) : nullptr;
}

const GFXInputElement* CQuadBatch::GetHardwareElements() const
{
    return QUAD_HARDWARE_ELEMENTS;
}

const GFXInputElement* CQuadBatch::GetShaderElements() const
{
    return QUAD_SHADER_ELEMENTS;
}

SBatchDepthView& CQuadBatch::GetQuadDepthView()
{
    static SBatchDepthView view;
    return view;
}

CSceneNodeBatch* CQuadBatch::CreateOverflowBatch()
{
    // At count 0: the chain takes the reference. It finds its texture the
    // way the first batch does: a texture some other part renders into has
    // no file, and looked up as one the overflow's quads would draw bare.
    auto* made = new (std::nothrow) CQuadBatch();
    if (made == nullptr) {
        return nullptr;
    }
    // Names and flag are handed over here because GetOrCreateOverflow initialises the batch as
    // soon as this returns.
    made->SetEffectName(m_EffectName.c_str());
    made->SetTextureName(m_TextureName.c_str());
    made->m_UseUnmanagedTexture = m_UseUnmanagedTexture;
    return made;
}

void CQuadBatch::QueueInitEffectTask()
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        return;
    }
    // The task's reference keeps this batch alive while the task waits, even if every other holder
    // lets go.
    SmartPtr<CQuadBatchInitEffectTask> task(new CQuadBatchInitEffectTask(this));
    drawManager->AddTask(task.Get());
}

void CQuadBatch::LookUpParameters(IGFXEffect& effect)
{
    for (int column = 0; column < 3; ++column) {
        // The code that sets these values tests each pointer first, so a parameter that came back
        // null is skipped.
        m_ColumnParameters[column].Attach(effect.GetParameterByName(QUAD_COLUMN_PARAMETERS[column]));
    }
    m_ColourParameter.Attach(effect.GetParameterByName("vInstanceColor"));
    m_SaturationParameter.Attach(effect.GetParameterByName("vInstanceSaturation"));
    m_ViewProjParameter.Attach(effect.GetParameterByName("ViewProj"));
}

void CQuadBatch::SetViewParameters(CRenderStateManager& states)
{
    if (m_ViewProjParameter) {
        m_ViewProjParameter->SetMatrix(states.GetViewProjection());
    }
}

const float* CQuadBatch::GetInstancePosition(uint32_t index) const
{
    // Elements 12 to 14 are the translation. The pointer leads into the batch's own record and
    // must not outlive the batch.
    return index < GetInstanceCount() ? Record(index)->matrix + 12 : nullptr;
}

void CQuadBatch::SortInstances()
{
    // Positions are read through the pointers, and the key and scratch arrays are members of full
    // capacity, so any count up to BATCH_CAPACITY fits.
    SortFarToNear(m_Instances, GetInstanceCount(), GetQuadDepthView(),
                  [](const void* item) -> const float* { return static_cast<const SQuadInstance*>(item)->matrix + 12; },
                  m_Keys, m_KeyScratch, m_Scratch);
}

void CQuadBatch::WriteInstanceStream(uint8_t* data) const
{
    float values[QUAD_INSTANCE_FLOATS];
    for (uint32_t index = 0; index < GetInstanceCount(); ++index) {
        const SQuadInstance& record = *Record(index);
        // The fourth column is not sent, so a matrix is carried whole only if that column is 0, 0,
        // 0, 1.
        for (int column = 0; column < 3; ++column) {
            CopyMatrixColumn(values + column * 4, record.matrix, column);
        }
        std::memcpy(values + 12, record.colour, sizeof(record.colour));
        values[16] = record.saturation;
        // Entries are packed without gaps: instance 2 starts at byte 136. The buffer must hold 68
        // bytes for each counted instance.
        std::memcpy(data + size_t(index) * sizeof(values), values, sizeof(values));
    }
}

void CQuadBatch::WriteShaderVertexExtra(float* extra, uint32_t index) const
{
    // Written as a float because TEXCOORD1 of the shader layout is a FLOAT1.
    extra[0] = float(index);
}

void CQuadBatch::FillConstantArrays(uint32_t first, uint32_t count)
{
    for (uint32_t at = 0; at < count; ++at) {
        // The window is moved to the front of the arrays: with first 50, record 53 lands in slot
        // 3. count may not exceed SHADER_WINDOW, and first + count may not pass the instance
        // count.
        const SQuadInstance& record = *Record(first + at);
        for (int column = 0; column < 3; ++column) {
            CopyMatrixColumn(m_Columns[column] + at * 4, record.matrix, column);
        }
        std::memcpy(m_Colours + at * 4, record.colour, sizeof(record.colour));
        m_Saturations[at] = record.saturation;
    }
}

void CQuadBatch::SetConstantArrays(uint32_t count)
{
    for (int column = 0; column < 3; ++column) {
        if (m_ColumnParameters[column]) {
            // The length here is in floats, while the colours below are counted in vectors: 10
            // instances give 40 floats per column but 10 colours. FillConstantArrays must have run
            // with the same count.
            m_ColumnParameters[column]->SetFloatArray(m_Columns[column], 4 * count);
        }
    }
    if (m_ColourParameter) {
        // The cast relies on GFXVector4 being exactly four packed floats.
        m_ColourParameter->SetVectorArray(reinterpret_cast<const GFXVector4*>(m_Colours), count);
    }
    if (m_SaturationParameter) {
        m_SaturationParameter->SetFloatArray(m_Saturations, count);
    }
}

CQuadBatch* CreateQuadBatch(const char* effectName, const char* textureName, int32_t useUnmanagedTexture)
{
    auto* batch = new (std::nothrow) CQuadBatch();
    if (batch == nullptr) {
        return nullptr;
    }
    // A new batch counts from 0, so this is the caller's reference. The setters after it only
    // store their values and load nothing.
    batch->AddRef();
    batch->SetUseUnmanagedTexture(useUnmanagedTexture);
    batch->SetTextureName(textureName);
    batch->SetEffectName(effectName);
    return batch;
}
