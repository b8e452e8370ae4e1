#pragma once

#include "engine/Renderer/Handles/GraphicWrapper.h"

#include <atomic>
#include <cstdint>

class IGFXBuffer;

// What the vertex and index buffer handles share: the buffer object, its
// size, access and usage, and the count of elements in use. A dynamic buffer
// (access not static) lives in the device's default pool: it is dropped at a
// device loss and made again, with the same size, access and usage, after the
// reset. A static one is managed and ignores the loss. The kinds differ only
// in how the draw manager makes their buffer (CreateResource).
class CBufferWrapper : public CGraphicWrapper
{
public:
    ~CBufferWrapper() override;

    void ResetDescription() override;
    void Unload() override;
    HRESULT OnDeviceReset() override;
    HRESULT OnDeviceLost() override;
    // Logs a reference still held elsewhere; drops the handle's own in any case.
    void ReleaseResource() override;

    // Keeps buffer with a reference (releasing the old one); a non-null
    // buffer marks the handle loaded with no element in use.
    void SetBuffer(IGFXBuffer* buffer, bool dynamic);
    // With a reference for the caller; null when unloaded.
    IGFXBuffer* GetBuffer() const;

    uint32_t GetSize() const { return m_Size; }
    uint32_t GetAccess() const { return m_Access; }
    uint32_t GetUsage() const { return m_Usage; }
    bool IsDynamic() const { return m_Dynamic; }
    // Elements the user has written; zeroed whenever the buffer goes. The
    // graphics thread remakes a buffer while the main thread asks whether
    // a window's geometry is in it.
    void SetUsedCount(uint32_t count) { m_UsedCount.store(count); }
    uint32_t GetUsedCount() const { return m_UsedCount.load(); }

protected:
    // kind names the buffer in the release warning ("vertex", "index"); a
    // literal, kept for the handle's life.
    explicit CBufferWrapper(const char* kind) : m_Kind(kind) {}

    // The buffer is dynamic when access is not static.
    void SetBufferParameters(uint32_t bytes, uint32_t access, uint32_t usage);

private:
    const char* m_Kind;
    IGFXBuffer* m_Buffer = nullptr;   // one reference
    std::atomic<uint32_t> m_UsedCount{0};
    uint32_t m_Size = 0;              // bytes
    uint32_t m_Access = 0;            // a GFXBUFFERACCESS
    uint32_t m_Usage = 0;             // GFXUSAGE bits
    bool m_Dynamic = false;
};
