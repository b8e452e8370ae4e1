/*
 * Reads vertices and indices out of a tile strip with bounds checks, and keeps the global registry
 * that shares ownership of each created buffer. Creation gives one reference to the caller and one
 * to the registry; collection and shutdown take the registry's back. The list is touched only
 * under its lock, while collection and shutdown release buffers after leaving it.
 */
#include "engine/Renderer/Handles/TexturePainterBuffer.h"

#include "engine/Core/DebugLog.h"

#include <mutex>
#include <new>

namespace
{
std::mutex g_RegistryLock;
std::vector<CTexturePainterBuffer*> g_Registry;   // one reference each; guarded by g_RegistryLock
} // namespace

void CTexturePainterBuffer::GetVertex(uint32_t index, TextureTileVertex* vertex) const
{
    if (vertex == nullptr) {
        return;
    }
    *vertex = TextureTileVertex{};
    // The count may be filled separately from the array: check both.
    if (index < m_Strip.vertexCount && index < m_Strip.vertices.size()) {
        *vertex = m_Strip.vertices[index];
    }
}

uint32_t CTexturePainterBuffer::GetIndex(uint32_t index) const
{
    // The stated count and the array are checked separately: with indexCount 6 but four 16-bit
    // indices stored, index 5 passes here and still gives 0xFFFFFFFF below.
    if (index >= m_Strip.indexCount) {
        return 0xFFFFFFFFu;
    }
    if (m_Strip.Uses32BitIndices()) {
        return index < m_Strip.indices32.size() ? m_Strip.indices32[index] : 0xFFFFFFFFu;
    }
    return index < m_Strip.indices16.size() ? uint32_t(m_Strip.indices16[index]) : 0xFFFFFFFFu;
}

CTexturePainterBuffer* CreateTexturePainterBuffer(const std::string& name)
{
    CTexturePainterBuffer* buffer = new (std::nothrow) CTexturePainterBuffer(name);
    if (buffer == nullptr) {
        return nullptr;
    }
    buffer->AddRef();
    std::lock_guard<std::mutex> hold(g_RegistryLock);
    // The registry's own reference, taken before the buffer is listed, so a collection on another
    // thread finds a count of 2 and keeps it.
    buffer->AddRef();
    g_Registry.push_back(buffer);
    return buffer;
}

void CollectTexturePainterBuffers()
{
    std::vector<CTexturePainterBuffer*> unused;
    {
        std::lock_guard<std::mutex> hold(g_RegistryLock);
        std::vector<CTexturePainterBuffer*> kept;
        // Reserved for the case that every buffer stays, so filling kept never reallocates.
        kept.reserve(g_Registry.size());
        for (CTexturePainterBuffer* buffer : g_Registry) {
            (buffer->GetRefCount() == 1 ? unused : kept).push_back(buffer);
        }
        // Drops the unused buffers from the list before the lock ends, so no later collection can
        // release them twice. Counts 1, 2, 1 leave only the second buffer listed.
        g_Registry.swap(kept);
    }
    // Released outside the lock: a destructor is no place to hold it.
    for (CTexturePainterBuffer* buffer : unused) {
        buffer->Release();
    }
}

void InitializeTexturePainterBuffers()
{
    std::lock_guard<std::mutex> hold(g_RegistryLock);
    g_Registry.clear();
}

void ShutdownTexturePainterBuffers()
{
    std::vector<CTexturePainterBuffer*> buffers;
    {
        std::lock_guard<std::mutex> hold(g_RegistryLock);
        // Taking the whole list at once leaves the registry empty and lets the releases run
        // without the lock.
        buffers.swap(g_Registry);
    }
    for (CTexturePainterBuffer* buffer : buffers) {
        // Copied first, because Release may destroy the buffer and its name with it.
        const std::string name = buffer->GetName();
        const int32_t left = buffer->Release();
        if (left > 0) {
            DebugMessage("LEAK: CTexturePainterBuffer: %s (%p) leaked with %ld refs", name.c_str(),
                         static_cast<void*>(buffer), long(left));
        }
    }
}

size_t GetTexturePainterBufferCount()
{
    // A buffer its users have let go still counts until the next collection.
    std::lock_guard<std::mutex> hold(g_RegistryLock);
    return g_Registry.size();
}
