#pragma once

#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/IGFXBuffer.h"

#include <cstdint>

// A whole device buffer mapped for the batches' writes and reads, unmapped
// and released on every path. Data() is null when the buffer is missing or
// would not map.
class CBatchMappedBuffer
{
public:
    // Takes over the reference the caller's GetBuffer handed out.
    CBatchMappedBuffer(IGFXBuffer* buffer, GFXLOCKTYPE lock) : m_Buffer(buffer)
    {
        if (m_Buffer != nullptr && FAILED(m_Buffer->Map(lock, &m_Data))) {
            m_Data = nullptr;
        }
    }
    ~CBatchMappedBuffer()
    {
        if (m_Data != nullptr) {
            m_Buffer->Unmap();
        }
        if (m_Buffer != nullptr) {
            m_Buffer->Release();
        }
    }
    CBatchMappedBuffer(const CBatchMappedBuffer&) = delete;
    CBatchMappedBuffer& operator=(const CBatchMappedBuffer&) = delete;

    uint8_t* Data() const { return static_cast<uint8_t*>(m_Data); }
    // Bytes of the buffer; 0 without one.
    uint32_t Size() const { return m_Buffer != nullptr ? m_Buffer->GetSize() : 0; }

private:
    IGFXBuffer* m_Buffer;   // one reference (handed in)
    void* m_Data = nullptr;
};
