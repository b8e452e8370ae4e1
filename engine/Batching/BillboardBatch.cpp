/*
 * Collects billboards into a fixed block of records and hands them to the instanced drawing of the
 * base class. AddBillboard fills the next record and passes on to an overflow batch once this one
 * is full. Sorting moves only the pointers in m_Instances, so whatever writes the instance stream
 * or the constant arrays must read through Record, and after the sort, to draw far to near.
 */
#include "engine/Batching/BillboardBatch.h"

#include "engine/Batching/BillboardBatchInitEffectTask.h"
#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/RenderStateManager.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
// Stream 0 is the 24-byte unit quad, stream 1 the 28-byte SBillboardInstance: position at 0, then
// width, height, shade and fourth together as one FLOAT4 at 12. Reordering the record's fields
// means changing these offsets too.
const GFXInputElement BILLBOARD_HARDWARE_ELEMENTS[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT4, 0, 0),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 16, 0),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 1, GFXDECLTYPE_FLOAT3, 0, 1),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 2, GFXDECLTYPE_FLOAT4, 12, 1),
    GFXInputElementEnd(),
};
// One stream of 28 bytes a vertex: 12 of position, 8 of texture coordinates and 8 for a further
// pair of floats. shaderVertexStride below must agree with it.
const GFXInputElement BILLBOARD_SHADER_ELEMENTS[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 12),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 1, GFXDECLTYPE_FLOAT2, 20),
    GFXInputElementEnd(),
};

const CInstancedBatch::SBatchKind& BillboardKind()
{
    static const CInstancedBatch::SBatchKind kind = [] {
        CInstancedBatch::SBatchKind made{};
        made.logName = "Billboard batch";
        made.instanceOffsetName = "InstanceOffset";
        made.batchPass = 1;
        made.instanceStride = sizeof(SBillboardInstance);
        made.shaderVertexStride = 28;
        made.hardwareAccess = GFXBUFFERACCESS_DYNAMIC_WRITEONLY;
        made.discardInstanceLock = true;
        made.sharedHardwareIndices = true;
        made.deferTexture = true;
        made.logEffectNotLoaded = false;
        made.alphaTestAlways = false;
        made.clearOnlyWhenNotUpdated = false;
        return made;
    }();
    return kind;
}
} // namespace

CBillboardBatch::CBillboardBatch() : CInstancedBatch(BillboardKind())
{
    // Inside a constructor this call reaches this class's version, never an override. If it fails
    // the batch still exists, with capacity 0, and AddBillboard drops what it is given.
    InitializeInstanceDataArray();
}

// Leaves m_Records and every entry of m_Instances null, so a derived batch must override the hooks
// that go through Record.
CBillboardBatch::CBillboardBatch(const SBatchKind& kind) : CInstancedBatch(kind) {}

const CInstancedBatch::SBatchKind& CBillboardBatch::GetBillboardKind()
{
    return BillboardKind();
}

CBillboardBatch::~CBillboardBatch() = default;

bool CBillboardBatch::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out != nullptr && interfaceId == IID_BILLBOARD_BATCH) {
        AddRef();
        *out = static_cast<IBillboardBatch*>(this);
        return true;
    }
    return CInstancedBatch::QueryInterface(interfaceId, out);
}

HRESULT CBillboardBatch::InitializeInstanceDataArray()
{
    // The capacity and the pointers are cleared before the allocation, so a failure leaves nothing
    // pointing at the freed records.
    m_Records.reset();
    SetCapacity(0);
    std::fill(std::begin(m_Instances), std::end(m_Instances), nullptr);
    // The records start uninitialised; AddBillboard writes all the fields of one before counting
    // it.
    m_Records.reset(new (std::nothrow) SBillboardInstance[BATCH_CAPACITY]);
    if (!m_Records) {
        EchoDebugMessage("CBillboardBatch::InitializeInstanceDataArray FAILED to allocate instance data - out of "
                         "memory");
        return E_FAIL;
    }
    for (uint32_t index = 0; index < BATCH_CAPACITY; ++index) {
        m_Instances[index] = &m_Records[index];
    }
    SetCapacity(BATCH_CAPACITY);
    return S_OK;
}

void CBillboardBatch::AddBillboard(const float* width, const float* height, const float* shade,
                                   const float* fourth, const float position[3])
{
    if (!CanAdd() || position == nullptr) {
        return;
    }
    // The count is also the index of the next free slot. Sorting permutes only the slots below it,
    // so this slot still points at a record no counted instance uses.
    if (GetInstanceCount() < GetCapacity()) {
        SBillboardInstance& record = *Record(GetInstanceCount());
        std::memcpy(record.position, position, sizeof(record.position));
        record.width = width != nullptr ? *width : 1.0f;
        record.height = height != nullptr ? *height : 1.0f;
        record.shade = shade != nullptr ? *shade : 1.0f;
        record.fourth = fourth != nullptr ? *fourth : 0.0f;
        CountAddedInstance();
        return;
    }
    // A batch that holds no records of its own does not chain: its
    // overflow batch would be as short of memory.
    if (GetCapacity() == 0) {
        return;
    }
    // The cast relies on CreateOverflowBatch returning a CBillboardBatch; an override must return
    // one as well.
    auto* overflow = static_cast<CBillboardBatch*>(GetOrCreateOverflow());
    if (overflow != nullptr) {
        // The call repeats down the chain: with 2048 records each, billboard 5000 passes two full
        // batches and becomes number 904 of the third.
        overflow->AddBillboard(width, height, shade, fourth, position);
    }
}

void CBillboardBatch::SetTextureName(const char* name)
{
    // A null name is stored as an empty one. The overflow batch gets the same name, and passes it
    // on in turn, so the whole chain draws one picture.
    m_TextureName = name != nullptr ? name : "";
    if (GetOverflowBatch() != nullptr) {
        GetOverflowBatch()->SetTextureName(name);
    }
}

void CBillboardBatch::SetEffectName(const char* name)
{
    m_EffectName = name != nullptr ? name : "";
    if (GetOverflowBatch() != nullptr) {
        GetOverflowBatch()->SetEffectName(name);
    }
}

const SBillboardInstance* CBillboardBatch::GetInstance(uint32_t index) const
{
    return index < GetInstanceCount() ? Record(index) : nullptr;
}

const GFXInputElement* CBillboardBatch::GetHardwareElements() const
{
    return BILLBOARD_HARDWARE_ELEMENTS;
}

const GFXInputElement* CBillboardBatch::GetShaderElements() const
{
    return BILLBOARD_SHADER_ELEMENTS;
}

CSceneNodeBatch* CBillboardBatch::CreateOverflowBatch()
{
    // At count 0: the chain takes the reference.
    auto* made = new (std::nothrow) CBillboardBatch();
    if (made == nullptr) {
        return nullptr;
    }
    // The names and the texture flag are copied once here; later name changes reach the new batch
    // through the setters above.
    made->SetEffectName(m_EffectName.c_str());
    made->SetTextureName(m_TextureName.c_str());
    made->SetUseUnmanagedTexture(m_UseUnmanagedTexture);
    return made;
}

void CBillboardBatch::QueueInitEffectTask()
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        return;
    }
    // The task holds a reference to this batch, which therefore outlives the wait for its effect.
    SmartPtr<CBillboardBatchInitEffectTask> task(new CBillboardBatchInitEffectTask(this));
    drawManager->AddTask(task.Get());
}

void CBillboardBatch::OnInitialize()
{
    if (GetRenderMethod() == METHOD_SHADER_INSTANCING) {
        CreateShaderResources(true);
    }
}

void CBillboardBatch::LookUpParameters(IGFXEffect& effect)
{
    // There is no parameter for the fourth value: in shader instancing it travels in the vertices,
    // through WriteShaderVertexExtra.
    m_PositionParameter.Attach(effect.GetParameterByName("BillboardPosition"));
    m_WidthParameter.Attach(effect.GetParameterByName("BillboardWidth"));
    m_HeightParameter.Attach(effect.GetParameterByName("BillboardHeight"));
    m_ShadeParameter.Attach(effect.GetParameterByName("BillboardShade"));
    m_ViewInvParameter.Attach(effect.GetParameterByName("ViewInv"));
    m_ViewProjParameter.Attach(effect.GetParameterByName("ViewProj"));
}

void CBillboardBatch::SetViewParameters(CRenderStateManager& states)
{
    if (m_ViewInvParameter) {
        m_ViewInvParameter->SetMatrix(states.GetViewInverse());
    }
    if (m_ViewProjParameter) {
        m_ViewProjParameter->SetMatrix(states.GetViewProjection());
    }
}

const float* CBillboardBatch::GetInstancePosition(uint32_t index) const
{
    // Past the count the result is null, which CompareBatchDepths treats as equal to anything.
    return index < GetInstanceCount() ? Record(index)->position : nullptr;
}

void CBillboardBatch::SortInstances()
{
    // The order CompareBillboardsByDepth gives, each depth worked out once.
    SortFarToNear(m_Instances, GetInstanceCount(), GetBillboardDepthView(),
                  [](const void* item) { return static_cast<const SBillboardInstance*>(item)->position; }, m_Keys,
                  m_KeyScratch, m_Scratch);
}

// Copies record by record because the drawing order lives in the pointers, not in m_Records. data
// must have room for 28 bytes per counted instance; instance 3 starts at byte 84.
void CBillboardBatch::WriteInstanceStream(uint8_t* data) const
{
    for (uint32_t index = 0; index < GetInstanceCount(); ++index) {
        std::memcpy(data + size_t(index) * sizeof(SBillboardInstance), Record(index),
                    sizeof(SBillboardInstance));
    }
}

void CBillboardBatch::WriteShaderVertexExtra(float* extra, uint32_t index) const
{
    extra[0] = float(index);
    extra[1] = Record(index)->fourth;
}

// Gathers one window in drawing order. count must not exceed SHADER_WINDOW, the size of the
// arrays, and first + count must stay within the instance count. Ten instances make a window of 7
// from first 0 and one of 3 from first 7.
void CBillboardBatch::FillConstantArrays(uint32_t first, uint32_t count)
{
    for (uint32_t at = 0; at < count; ++at) {
        const SBillboardInstance& record = *Record(first + at);
        std::memcpy(m_Positions + at * 3, record.position, sizeof(record.position));
        m_Widths[at] = record.width;
        m_Heights[at] = record.height;
        m_Shades[at] = record.shade;
    }
}

// Sends what FillConstantArrays last gathered, so that must run first with the same count. Only
// the filled part goes out: 3 billboards send 9 position floats and 3 of each other value.
void CBillboardBatch::SetConstantArrays(uint32_t count)
{
    if (m_PositionParameter) {
        m_PositionParameter->SetFloatArray(m_Positions, 3 * count);
    }
    if (m_WidthParameter) {
        m_WidthParameter->SetFloatArray(m_Widths, count);
    }
    if (m_HeightParameter) {
        m_HeightParameter->SetFloatArray(m_Heights, count);
    }
    if (m_ShadeParameter) {
        m_ShadeParameter->SetFloatArray(m_Shades, count);
    }
}

CBillboardBatch* CreateBillboardBatch(const char* effectName)
{
    auto* batch = new (std::nothrow) CBillboardBatch();
    if (batch == nullptr) {
        return nullptr;
    }
    // A new batch starts at count 0; this is the caller's reference, which CreateOverflowBatch
    // leaves to the chain instead.
    batch->AddRef();
    batch->SetEffectName(effectName);
    return batch;
}
