#pragma once

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Core/SmartPtr.h"
#include "engine/IEffectBuffer.h"

#include <cstdint>
#include <list>
#include <mutex>
#include <vector>

class CIndexBufferWrapper;
class CVertexBufferWrapper;
struct GFXInputElement;

// The resource names and layout every effect buffer shares with the shader
// file; the element table ends with the end element.
extern const char* const EFFECT_BUFFER_INPUT_LAYOUT_NAME;   // "EffectRenderer_EffectBuffer_InputLayout"
const GFXInputElement* GetEffectBufferInputElements();
constexpr uint32_t EFFECT_CORNER_STRIDE = 8;     // two floats a quad corner, stream 0
constexpr uint32_t EFFECT_VERTEX_STRIDE = 72;    // a particle instance or a beam vertex, stream 1

// An effect buffer (see IEffectBuffer). A particle buffer draws each of its
// particles as an instance of one shared four-corner quad; a beam buffer
// draws each segment as a quad of its own four vertices. Device memory is
// written only by the buffer's tasks (EffectBufferTasks.h), on the device's
// thread.
//
// Threads: AddParticles, AddBeams, Expire and ClearContents on the main
// thread in the renderer's Update; the upload and create tasks on the
// device's thread; Draw where the draw manager renders. m_Lock guards the
// particle array, the segment list, the counts and the pending flag; it is
// taken after the render set's node lock, and held while a task is queued
// (draw manager task lock after it), never the other way round.
class CEffectBuffer : public CCoreUnknownImpl<IEffectBuffer>
{
public:
    CEffectBuffer();
    ~CEffectBuffer() override;
    CEffectBuffer(const CEffectBuffer&) = delete;
    CEffectBuffer& operator=(const CEffectBuffer&) = delete;

    bool QueryInterface(uint32_t interfaceId, void** out) override;

    HRESULT CreateBuffers() override;
    uint32_t SetCapacity(uint32_t capacity) override;
    int32_t SetDynamic(int32_t dynamic) override;
    HRESULT ReleaseBuffers() override;
    HRESULT CreateDynamicBuffer() override;
    int32_t Expire(float clock) override;
    void ClearContents() override;
    HRESULT Draw(IGFXEffectTechnique* technique) override;
    uint32_t GetCapacity() const override { return m_Capacity; }
    int32_t IsDynamic() const override { return m_Dynamic; }
    uint32_t GetUploadedCount() const override;
    int32_t IsCreated() const override { return m_Created; }

    // Main thread. Takes records from cursor on, as many as there is room
    // for, and advances cursor by the number taken; nothing on a beam
    // buffer, a full one or one with an upload pending. The clock is unused.
    void AddParticles(const std::vector<SEffectParticleRecord>& records, size_t& cursor, float clock);
    // The same for a beam buffer and segments.
    void AddBeams(const std::vector<SEffectSegmentRecord>& records, size_t& cursor, float clock);
    // Device thread, from the upload tasks: 0 when copied, 1 without a data
    // buffer; either way the pending flag is cleared.
    int32_t UploadParticles();
    int32_t UploadBeams();

    // For the renderer's statistics and the tests; each under the lock.
    uint32_t GetParticleCount() const;
    uint32_t GetSegmentCount() const;
    int32_t IsUploadPending() const;
    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint32_t GetIndexCount() const { return m_IndexCount; }
    // Borrowed; null until made (the data buffer once its task has run).
    CVertexBufferWrapper* GetDataBuffer() const { return m_DataBuffer.Get(); }
    CVertexBufferWrapper* GetCornerBuffer() const { return m_CornerBuffer.Get(); }
    CIndexBufferWrapper* GetIndexBuffer() const { return m_IndexBuffer.Get(); }
    // The device form of particle index (under the lock; for the tests).
    bool GetDeviceParticle(uint32_t index, float out[18]) const;

private:
    mutable std::mutex m_Lock;
    int32_t m_Dynamic = 0;
    uint32_t m_UploadedCount = 0;
    int32_t m_UploadPending = 0;
    uint32_t m_Capacity = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_IndexCount = 0;
    SmartPtr<CIndexBufferWrapper> m_IndexBuffer;
    SmartPtr<CVertexBufferWrapper> m_CornerBuffer;
    SmartPtr<CVertexBufferWrapper> m_DataBuffer;
    std::vector<float> m_Particles;   // capacity × 18 floats, in the device form
    uint32_t m_ParticleCount = 0;
    std::list<SEffectSegmentRecord> m_Segments;
    int32_t m_Created = 0;
};

// The bytes the upload tasks of every effect buffer have copied into device
// buffers since the start (for the tools' and benchmarks' figures). Any thread.
uint64_t GetEffectBufferBytesUploaded();

// Writes one segment's four 72-byte vertices (72 floats) in the device form.
void WriteEffectSegmentVertices(const SEffectSegmentRecord& segment, float out[72]);
