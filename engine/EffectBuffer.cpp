/*
 * Collects particles or beam segments in CPU memory, uploads them to a dynamic vertex buffer and
 * draws them as quads. With m_Dynamic at 0 a particle is an instance of one static quad; otherwise
 * a segment gets four vertices of its own. AddParticles or AddBeams stores records and queues a
 * task, the upload copies the whole set and clears the pending flag, Draw uses the uploaded count
 * and Expire drops dead records. Capacity and mode must be set before CreateBuffers, which sizes
 * everything from them. m_Lock guards the contents, the pending flag and the data buffer pointer.
 */
#include "engine/EffectBuffer.h"

#include "engine/Batching/BatchMappedBuffer.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/DrawManager.h"
#include "engine/EffectBufferTasks.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/ResourceManager.h"
#include "engine/UpdateIndexBufferTask.h"
#include "engine/UpdateVertexBufferTask.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

const char* const EFFECT_BUFFER_INPUT_LAYOUT_NAME = "EffectRenderer_EffectBuffer_InputLayout";

namespace
{
// The common base's interface id.
constexpr uint32_t BUFFER_IID_COMMON_BASE = 58;
// Floats of one 72-byte device entry (a particle instance or a beam vertex).
constexpr uint32_t ENTRY_FLOATS = EFFECT_VERTEX_STRIDE / sizeof(float);
// Where the device form keeps spawn time and lifetime.
constexpr uint32_t ENTRY_SPAWN_TIME = 9;
// Expire reads both times back from the stored floats, so these two places must match what
// WriteDeviceParticle fills.
constexpr uint32_t ENTRY_LIFETIME = 10;
// Hardware instancing: stream 0 repeats the quad for the count of
// instances, stream 1 steps once an instance.
constexpr uint32_t STREAM_INDEXED_DATA = 0x40000000u;
constexpr uint32_t STREAM_INSTANCE_DATA = 0x80000000u;

// A total over all effect buffers. It is atomic because each buffer uploads under its own lock,
// which does not protect a shared counter.
std::atomic<uint64_t> g_EffectBytesUploaded{0};

// Stream 0: the quad corner; stream 1: the 72-byte record, in the order the
// shader file's vertex inputs expect.
const GFXInputElement EFFECT_BUFFER_ELEMENTS[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT2, 0, 0),
    MakeInputElement(GFXDECLUSAGE_POSITION, 1, GFXDECLTYPE_FLOAT3, 0, 1),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT3, 12, 1),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 1, GFXDECLTYPE_FLOAT3, 24, 1),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 2, GFXDECLTYPE_FLOAT2, 36, 1),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 3, GFXDECLTYPE_FLOAT2, 44, 1),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 4, GFXDECLTYPE_FLOAT2, 52, 1),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 5, GFXDECLTYPE_FLOAT3, 60, 1),
    GFXInputElementEnd(),
};

// The corners of every quad, in vertex order.
constexpr float QUAD_CORNERS[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};

// A rate over a lifetime: a record that lives no time has none, rather than
// an infinity the shader would multiply by an age of 0.
float EffectRatePerSecond(float from, float to, float lifetime)
{
    // From 2 to 5 over 1.5 seconds gives 2 per second. A NaN lifetime fails the comparison too and
    // gives 0.
    return lifetime > 0.0f ? (to - from) / lifetime : 0.0f;
}

// The strip integers reach the device as floats of their unsigned values,
// so a frame number with the top bit set stays positive.
void WriteEffectStripFloats(float* out, uint32_t frame, uint32_t textures, int32_t fps)
{
    out[0] = float(frame);
    out[1] = float(textures);
    // An fps of -1 becomes 4294967295 before it is turned into a float.
    out[2] = float(uint32_t(fps));
}

// Lays a particle out as 18 floats that must match the stream 1 offsets in EFFECT_BUFFER_ELEMENTS:
// byte offset 36, for example, is float 9, the spawn time. The end scale is not stored itself; the
// device gets the start scale and its change per second.
void WriteDeviceParticle(const SEffectParticleRecord& record, float* out)
{
    std::memcpy(out, record.position, 3 * sizeof(float));
    std::memcpy(out + 3, record.velocity, 3 * sizeof(float));
    std::memcpy(out + 6, record.acceleration, 3 * sizeof(float));
    out[ENTRY_SPAWN_TIME] = record.spawnTime;
    out[ENTRY_LIFETIME] = record.lifetime;
    out[11] = record.startScale;
    out[12] = EffectRatePerSecond(record.startScale, record.endScale, record.lifetime);
    out[13] = record.initialRotation;
    out[14] = record.rotationRate;
    WriteEffectStripFloats(out + 15, record.stripFrame, record.texturesInStrip, record.stripFps);
}

// The end of life is inclusive: a record spawned at 10 with a lifetime of 2 is kept at 11.5 and
// dead at 12. One with lifetime 0 is dead from its spawn time on.
bool HasEffectRecordDied(float clock, float spawnTime, float lifetime)
{
    return clock >= spawnTime + lifetime;
}

void QueueEffectBufferTask(CDrawManagerTask* task)
{
    // Keeps the new task owned for the length of this call, so that it is released on return when
    // there is no draw manager to take it.
    SmartPtr<CDrawManagerTask> hold(task);
    if (CDrawManager* drawManager = GetDrawManager()) {
        drawManager->AddTask(task);
    }
}
} // namespace

uint64_t GetEffectBufferBytesUploaded()
{
    return g_EffectBytesUploaded.load();
}

const GFXInputElement* GetEffectBufferInputElements()
{
    return EFFECT_BUFFER_ELEMENTS;
}

// Expands a segment into four vertices of 18 floats. They differ only in position: 0 and 1 lie at
// the start point, 2 and 3 at the end point. The corner buffer runs in the same order and tells
// the two vertices at each end apart.
void WriteEffectSegmentVertices(const SEffectSegmentRecord& segment, float out[72])
{
    float direction[3] = {segment.boltDirection[0], segment.boltDirection[1], segment.boltDirection[2]};
    // The direction is that of the whole bolt, scaled to length 1: (3, 0, 4) has length 5 and
    // becomes (0.6, 0, 0.8).
    const float length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                                   direction[2] * direction[2]);
    // A bolt of no length has no direction: zero, never the NaN of 0 / 0.
    for (float& component : direction) {
        component = length > 0.0f ? component / length : 0.0f;
    }
    for (uint32_t vertex = 0; vertex < 4; ++vertex) {
        float* entry = out + vertex * ENTRY_FLOATS;
        std::memcpy(entry, vertex < 2 ? segment.startPoint : segment.endPoint, 3 * sizeof(float));
        std::memcpy(entry + 3, direction, sizeof(direction));
        entry[6] = segment.pulseRate;
        entry[7] = segment.minPulseScale;
        entry[8] = segment.maxPulseScale;
        entry[ENTRY_SPAWN_TIME] = segment.spawnTime;
        entry[ENTRY_LIFETIME] = segment.lifetime;
        entry[11] = segment.startWidth;
        entry[12] = EffectRatePerSecond(segment.startWidth, segment.endWidth, segment.lifetime);
        entry[13] = segment.textureScale;
        entry[14] = segment.scrollRate;
        WriteEffectStripFloats(entry + 15, segment.stripFrame, segment.texturesInStrip, segment.stripFps);
    }
}

CEffectBuffer::CEffectBuffer() = default;

CEffectBuffer::~CEffectBuffer()
{
    ClearContents();
}

bool CEffectBuffer::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId == BUFFER_IID_COMMON_BASE || interfaceId == IID_EFFECT_BUFFER) {
        // The caller receives a reference of its own and must release it.
        AddRef();
        *out = static_cast<IEffectBuffer*>(this);
        return true;
    }
    *out = nullptr;
    return false;
}

// Sizes the storage from capacity and mode, gets the static index and corner buffers, then queues
// the making of the data buffer. A capacity of 100 gives 400 vertices and 600 indices in dynamic
// mode, but 4 and 6 otherwise, because instancing repeats a single quad. The static names hold
// only a count, so effect buffers of equal size ask for the same geometry.
HRESULT CEffectBuffer::CreateBuffers()
{
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Particles.clear();
        if (m_Dynamic != 0) {
            m_VertexCount = 4 * m_Capacity;
            m_IndexCount = 6 * m_Capacity;
        } else {
            m_VertexCount = 4;
            m_IndexCount = 6;
            // Room for the full capacity is made at once, so AddParticles writes in place and
            // never reallocates. Beam buffers leave this empty and keep their records in
            // m_Segments.
            m_Particles.assign(size_t(m_Capacity) * ENTRY_FLOATS, 0.0f);
        }
    }
    if (resources != nullptr && !m_IndexBuffer) {
        char name[96];
        std::snprintf(name, sizeof(name), "EffectRenderer_EffectBuffer_IndexBuffer_%lu",
                      static_cast<unsigned long>(m_IndexCount));
        m_IndexBuffer.Attach(resources->GetIndexBuffer(name, m_IndexCount * uint32_t(sizeof(uint16_t)), false,
                                                       GFXBUFFERACCESS_STATIC, 0, true, false));
        if (m_IndexBuffer) {
            std::vector<uint16_t> indices(m_IndexCount);
            // Quad 2 uses vertices 8 to 11 as the triangles 8, 9, 10 and 10, 11, 8. Indices are 16
            // bits wide, so vertex numbers must stay within 65535, which in dynamic mode means a
            // capacity of at most 16384.
            for (uint32_t quad = 0; quad < m_IndexCount / 6; ++quad) {
                const auto first = uint16_t(quad * 4);
                const uint16_t six[6] = {first, uint16_t(first + 1), uint16_t(first + 2),
                                         uint16_t(first + 2), uint16_t(first + 3), first};
                std::copy(six, six + 6, indices.begin() + quad * 6);
            }
            QueueEffectBufferTask(new CUpdateIndexBufferTask(indices.data(), uint32_t(indices.size() * sizeof(uint16_t)),
                                                 nullptr, m_IndexCount, m_IndexBuffer.Get(), 0, 0));
        }
    }
    if (resources != nullptr && !m_CornerBuffer) {
        char name[96];
        std::snprintf(name, sizeof(name), "EffectRenderer_EffectBuffer_StaticVertexBuffer_%lu",
                      static_cast<unsigned long>(m_VertexCount));
        m_CornerBuffer.Attach(resources->GetVertexBuffer(name, m_VertexCount * EFFECT_CORNER_STRIDE,
                                                         GFXBUFFERACCESS_STATIC, 0, true, false));
        if (m_CornerBuffer) {
            std::vector<float> corners(size_t(m_VertexCount) * 2);
            // The modulo repeats the same four corners for each quad, in the order the indices
            // above rely on.
            for (uint32_t vertex = 0; vertex < m_VertexCount; ++vertex) {
                corners[vertex * 2] = QUAD_CORNERS[vertex % 4][0];
                corners[vertex * 2 + 1] = QUAD_CORNERS[vertex % 4][1];
            }
            QueueEffectBufferTask(new CUpdateVertexBufferTask(corners.data(), uint32_t(corners.size() * sizeof(float)), nullptr,
                                                  m_VertexCount, m_CornerBuffer.Get(), 0, 0));
        }
    }
    // Without the shared geometry nothing could ever be drawn: the pool
    // stops filling rather than lend a buffer that only looks made.
    if (!m_IndexBuffer || !m_CornerBuffer) {
        return E_FAIL;
    }
    // The data buffer is made by a task and may still be null when this returns S_OK, which is why
    // the uploads and Draw test for it.
    QueueEffectBufferTask(new CEffectBufferCreateDynamicBufferTask(this));
    m_Created = 1;
    return S_OK;
}

uint32_t CEffectBuffer::SetCapacity(uint32_t capacity)
{
    // Only stores the number. The particle storage and the vertex and index counts follow at the
    // next CreateBuffers, so set it before that call.
    m_Capacity = capacity;
    return m_Capacity;
}

int32_t CEffectBuffer::SetDynamic(int32_t dynamic)
{
    m_Dynamic = dynamic;
    return m_Dynamic;
}

HRESULT CEffectBuffer::ReleaseBuffers()
{
    SmartPtr<CVertexBufferWrapper> data;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        // Moved out under the lock but released when the function ends, so the wrapper's release
        // does not run while m_Lock is held.
        data = std::move(m_DataBuffer);
    }
    m_CornerBuffer.Reset();
    m_IndexBuffer.Reset();
    ClearContents();
    m_Created = 0;
    return S_OK;
}

HRESULT CEffectBuffer::CreateDynamicBuffer()
{
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        // An existing buffer is kept, so a repeated call does nothing. The lock is let go between
        // this test and the store below, so the resource manager is not called while it is held.
        if (m_DataBuffer) {
            return S_OK;
        }
    }
    // A particle needs one 72-byte entry and a segment four: a capacity of 100 makes 7200 bytes
    // for particles and 28800 for beams.
    const uint32_t entries = m_Dynamic != 0 ? m_VertexCount : m_Capacity;
    char base[96];
    std::snprintf(base, sizeof(base), "EffectRenderer_Particle_DynamicVertexBuffer_%lu",
                  static_cast<unsigned long>(entries));
    std::string name(base);
    // Unlike the static geometry, this buffer holds contents of its own. Without the suffix, two
    // effect buffers of the same size would ask for the same name and could overwrite each other's
    // data.
    AppendUniqueSuffix(name);
    CResourceManagerRef guard;
    if (guard.Get() == nullptr) {
        return S_OK;
    }
    SmartPtr<CVertexBufferWrapper> made;
    made.Attach(guard.Get()->GetVertexBuffer(name.c_str(), entries * EFFECT_VERTEX_STRIDE,
                                             GFXBUFFERACCESS_DYNAMIC_WRITEONLY, 0, true, false));
    std::lock_guard<std::mutex> hold(m_Lock);
    m_DataBuffer = std::move(made);
    return S_OK;
}

// Removes dead records and returns 1 only when nothing is left and no upload is waiting. Only the
// CPU copy shrinks here; the device data and m_UploadedCount change at the next upload.
int32_t CEffectBuffer::Expire(float clock)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    // The device still draws what the queued upload is about to replace: the
    // buffer is not empty until that upload has run.
    if (m_UploadPending != 0) {
        return 0;
    }
    // Survivors move down to close the gaps and keep their order: with A, B, C and B dead, C is
    // copied to slot 1 and the count becomes 2.
    uint32_t kept = 0;
    for (uint32_t index = 0; index < m_ParticleCount; ++index) {
        const float* entry = m_Particles.data() + size_t(index) * ENTRY_FLOATS;
        if (HasEffectRecordDied(clock, entry[ENTRY_SPAWN_TIME], entry[ENTRY_LIFETIME])) {
            continue;
        }
        if (kept != index) {
            std::memmove(m_Particles.data() + size_t(kept) * ENTRY_FLOATS, entry, ENTRY_FLOATS * sizeof(float));
        }
        ++kept;
    }
    m_ParticleCount = kept;
    m_Segments.remove_if([clock](const SEffectSegmentRecord& segment) {
        return HasEffectRecordDied(clock, segment.spawnTime, segment.lifetime);
    });
    return m_ParticleCount == 0 && m_Segments.empty() ? 1 : 0;
}

void CEffectBuffer::ClearContents()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    // Only the counts and the segment list are emptied. m_Particles keeps its size, which
    // AddParticles requires before it accepts records.
    m_ParticleCount = 0;
    m_Segments.clear();
    m_UploadedCount = 0;
}

HRESULT CEffectBuffer::Draw(IGFXEffectTechnique* technique)
{
    SmartPtr<CVertexBufferWrapper> data;
    uint32_t uploaded = 0;
    {
        // Pointer and count are taken under one lock so that they belong together. The local
        // reference keeps the wrapper alive for the whole draw, even if m_DataBuffer is replaced
        // meanwhile.
        std::lock_guard<std::mutex> hold(m_Lock);
        data = m_DataBuffer;
        uploaded = m_UploadedCount;
    }
    CDrawManager* drawManager = GetDrawManager();
    if (!m_IndexBuffer || !m_CornerBuffer || !data || drawManager == nullptr) {
        // 1 is a positive HRESULT, so SUCCEEDED holds for it: having nothing ready to draw is not
        // reported as a failure.
        return 1;
    }
    HRESULT result = drawManager->SetIndexBuffer(m_IndexBuffer.Get());
    drawManager->SetVertexBuffer(0, m_CornerBuffer.Get(), 0, EFFECT_CORNER_STRIDE);
    drawManager->SetVertexBuffer(1, data.Get(), 0, EFFECT_VERTEX_STRIDE);
    const bool instanced = m_Dynamic == 0;
    uint32_t savedFrequency0 = 1;
    uint32_t savedFrequency1 = 1;
    if (instanced) {
        // Stream frequencies are device state that outlives this draw. They are saved here and put
        // back at the end, or later draws would be instanced as well.
        drawManager->GetStreamSourceFrequency(0, &savedFrequency0);
        drawManager->GetStreamSourceFrequency(1, &savedFrequency1);
        // With 12 particles uploaded this is 0x4000000C: the quad is drawn 12 times, while stream
        // 1 moves on one record for each instance.
        drawManager->SetStreamSourceFrequency(0, uploaded | STREAM_INDEXED_DATA);
        drawManager->SetStreamSourceFrequency(1, STREAM_INSTANCE_DATA | 1u);
    }
    // Instanced drawing names the triangles of one quad, as the frequency does the repeating. For
    // beams the quads are really there, so 5 segments make 10 triangles.
    const uint32_t triangles = instanced ? 2 : uploaded * 2;
    // Without a technique there are no passes and the result stays that of SetIndexBuffer;
    // otherwise it is that of the last pass that began.
    const uint32_t passes = technique != nullptr ? technique->GetPassCount() : 0;
    for (uint32_t index = 0; index < passes; ++index) {
        IGFXEffectPass* pass = technique->GetPass(index, false);
        if (pass == nullptr) {
            continue;
        }
        if (SUCCEEDED(pass->BeginPass())) {
            result = drawManager->DrawIndexed(0, 0, m_VertexCount, triangles);
            pass->EndPass();
        }
    }
    if (instanced) {
        drawManager->SetStreamSourceFrequency(0, savedFrequency0);
        drawManager->SetStreamSourceFrequency(1, savedFrequency1);
    }
    return result;
}

uint32_t CEffectBuffer::GetUploadedCount() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_UploadedCount;
}

// Takes as many records as fit, starting at the cursor, and moves the cursor past them so that the
// caller can offer the rest elsewhere. With capacity 100, 90 held and 25 records from cursor 0, it
// takes 10 and leaves the cursor at 10.
void CEffectBuffer::AddParticles(const std::vector<SEffectParticleRecord>& records, size_t& cursor, float clock)
{
    (void)clock;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        // A waiting upload closes the buffer to additions, so uploads do not pile up. A refusal
        // shows only in a cursor that has not moved.
        if (m_Dynamic != 0 || records.empty() || cursor >= records.size() || m_ParticleCount >= m_Capacity ||
            m_UploadPending != 0 || m_Particles.size() < size_t(m_Capacity) * ENTRY_FLOATS) {
            return;
        }
        const size_t taken = std::min<size_t>(m_Capacity - m_ParticleCount, records.size() - cursor);
        for (size_t index = 0; index < taken; ++index) {
            WriteDeviceParticle(records[cursor + index],
                                m_Particles.data() + size_t(m_ParticleCount + index) * ENTRY_FLOATS);
        }
        m_ParticleCount += uint32_t(taken);
        cursor += taken;
        m_UploadPending = 1;
    }
    // Queued after the lock is let go: without a graphics thread the task
    // runs at once, and its upload takes the same lock.
    QueueEffectBufferTask(new CEffectBufferAddParticlesTask(this));
}

void CEffectBuffer::AddBeams(const std::vector<SEffectSegmentRecord>& records, size_t& cursor, float clock)
{
    (void)clock;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (m_Dynamic == 0 || cursor >= records.size() || m_Segments.size() >= m_Capacity || m_UploadPending != 0) {
            return;
        }
        const size_t taken = std::min<size_t>(m_Capacity - m_Segments.size(), records.size() - cursor);
        for (size_t index = 0; index < taken; ++index) {
            const SEffectSegmentRecord& segment = records[cursor + index];
            // A segment that lives no time would be divided by its lifetime
            // on the device: it is taken and dropped.
            if (!(segment.lifetime > 0.0f)) {
                // The test is negated so that a NaN lifetime is dropped as well.
                continue;
            }
            m_Segments.push_back(segment);
        }
        // Dropped segments count as taken, or they would be offered again. The upload is queued
        // even when all of them were dropped.
        cursor += taken;
        m_UploadPending = 1;
    }
    QueueEffectBufferTask(new CEffectBufferAddBeamsTask(this));
}

// Sends the whole living set, not just the new records, because the discard lock gives up the
// buffer's earlier contents. Returns 0 when the data was copied and 1 when it was not.
int32_t CEffectBuffer::UploadParticles()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    // Cleared before the tests, so that a failed upload does not block Expire and later additions.
    // The records stay in CPU memory and go out with the next upload if still alive.
    m_UploadPending = 0;
    if (!m_DataBuffer) {
        return 1;
    }
    CBatchMappedBuffer mapped(m_DataBuffer->GetBuffer(), GFXLOCK_WRITE_DISCARD);
    const size_t bytes = size_t(m_ParticleCount) * EFFECT_VERTEX_STRIDE;
    if (mapped.Data() == nullptr || mapped.Size() < bytes) {
        return 1;
    }
    // The particles are already stored in device form, so a single copy is enough; beams are
    // converted during their upload.
    std::memcpy(mapped.Data(), m_Particles.data(), bytes);
    m_UploadedCount = m_ParticleCount;
    g_EffectBytesUploaded += bytes;
    return 0;
}

int32_t CEffectBuffer::UploadBeams()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_UploadPending = 0;
    if (!m_DataBuffer) {
        return 1;
    }
    CBatchMappedBuffer mapped(m_DataBuffer->GetBuffer(), GFXLOCK_WRITE_DISCARD);
    // Four vertices of 72 bytes make 288 bytes for a segment.
    if (mapped.Data() == nullptr || mapped.Size() < m_Segments.size() * 4 * EFFECT_VERTEX_STRIDE) {
        return 1;
    }
    // The count also serves as the write position: the segment at index 3 goes to byte 864.
    m_UploadedCount = 0;
    float vertices[4 * ENTRY_FLOATS];
    for (const SEffectSegmentRecord& segment : m_Segments) {
        WriteEffectSegmentVertices(segment, vertices);
        std::memcpy(mapped.Data() + size_t(m_UploadedCount) * sizeof(vertices), vertices, sizeof(vertices));
        ++m_UploadedCount;
    }
    g_EffectBytesUploaded += uint64_t(m_UploadedCount) * sizeof(vertices);
    return 0;
}

// Counts the particles in CPU memory. It differs from GetUploadedCount after an addition or an
// expiry until the next upload has run.
uint32_t CEffectBuffer::GetParticleCount() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_ParticleCount;
}

uint32_t CEffectBuffer::GetSegmentCount() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return uint32_t(m_Segments.size());
}

int32_t CEffectBuffer::IsUploadPending() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_UploadPending;
}

// Copies from CPU memory, which may be ahead of the device while an upload waits. An index past
// the living particles returns false and leaves the output untouched.
bool CEffectBuffer::GetDeviceParticle(uint32_t index, float out[18]) const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    if (index >= m_ParticleCount) {
        return false;
    }
    std::memcpy(out, m_Particles.data() + size_t(index) * ENTRY_FLOATS, ENTRY_FLOATS * sizeof(float));
    return true;
}
