#pragma once

#include "engine/Renderer/Handles/BufferWrapper.h"

#include <cstdint>

// The handle of a vertex buffer; CBufferWrapper says how it lives through a
// device loss.
class CVertexBufferWrapper : public CBufferWrapper
{
public:
    CVertexBufferWrapper() : CBufferWrapper("vertex") {}

    // S_OK without work when loaded.
    HRESULT CreateResource() override;

    void SetCreationParameters(uint32_t bytes, uint32_t access, uint32_t usage)
    {
        SetBufferParameters(bytes, access, usage);
    }
};
