#pragma once

#include "engine/Renderer/Handles/BufferWrapper.h"

#include <cstdint>

// The handle of an index buffer; CBufferWrapper says how it lives through a
// device loss.
class CIndexBufferWrapper : public CBufferWrapper
{
public:
    CIndexBufferWrapper() : CBufferWrapper("index") {}

    void ResetDescription() override;
    // S_OK without work when loaded.
    HRESULT CreateResource() override;

    // The index count follows: bytes / 4 with 32-bit indices, else bytes / 2.
    void SetCreationParameters(uint32_t bytes, bool indices32, uint32_t access, uint32_t usage);
    uint32_t GetIndexCount() const { return m_IndexCount; }
    bool Is32Bit() const { return m_Indices32; }

private:
    uint32_t m_IndexCount = 0;
    bool m_Indices32 = false;
};
