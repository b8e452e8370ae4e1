#pragma once

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Renderer/Direct3D9/IGFXBuffer9.h"
#include "engine/Renderer/IGFXBuffer.h"

// A vertex or index buffer of the device behind the engine's interface. It
// owns one reference to the device buffer.
//
// Threads: graphics thread only (Map and Unmap warn on another thread).
class CGFXBuffer9 : public CCoreUnknownImpl<IGFXBuffer, IGFXBuffer9>
{
public:
    // Take over the caller's reference; the size comes from the buffer.
    explicit CGFXBuffer9(platform::IGfxVertexBuffer* buffer);
    explicit CGFXBuffer9(platform::IGfxIndexBuffer* buffer);
    ~CGFXBuffer9() override;
    CGFXBuffer9(const CGFXBuffer9&) = delete;
    CGFXBuffer9& operator=(const CGFXBuffer9&) = delete;

    bool QueryInterface(uint32_t interfaceId, void** out) override;
    GFXBUFFERTYPE GetBufferType() const override;
    uint32_t GetSize() const override;
    uint32_t GetIndexSize() const override;
    // The whole buffer, with the lock flags of the lock type.
    HRESULT Map(GFXLOCKTYPE lockType, void** data) override;
    // Unlocks and reads the size back from the buffer.
    HRESULT Unmap() override;
    platform::IGfxVertexBuffer* GetD3DVertexBuffer() override;
    platform::IGfxIndexBuffer* GetD3DIndexBuffer() override;

private:
    void RefreshSize();

    GFXBUFFERTYPE m_Type = GFXBUFFER_VERTEX;
    uint32_t m_Size = 0;        // bytes
    uint32_t m_IndexSize = 0;   // 2 or 4 for index buffers, 0 for vertex buffers
    platform::IGfxVertexBuffer* m_VertexBuffer = nullptr;   // one reference
    platform::IGfxIndexBuffer* m_IndexBuffer = nullptr;     // one reference
};
