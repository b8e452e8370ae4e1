#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/TextureTileStrip.h"

#include <cstdint>
#include <string>

// A named geometry buffer of the GUI's texture painter: the tile strip of
// one image state, which the painter draws from (atlas images) and the tile
// update task rewrites in place. Every buffer made
// is also held by one global registry, which lets go of those nobody else
// holds at each collection (once a rendered frame).
//
// Threads: the registry's lock guards the registry; a buffer's geometry
// belongs to whoever fills it.
class CTexturePainterBuffer : public CCoreRefCount
{
public:
    explicit CTexturePainterBuffer(std::string name) : m_Name(std::move(name)) {}

    const std::string& GetName() const { return m_Name; }
    // A default vertex when index is at or beyond the vertex count.
    void GetVertex(uint32_t index, TextureTileVertex* vertex) const;
    // 0xFFFFFFFF (-1) when index is at or beyond the index count.
    uint32_t GetIndex(uint32_t index) const;
    uint32_t GetVertexCount() const { return m_Strip.vertexCount; }
    STextureTileStrip* GetStrip() { return &m_Strip; }
    const STextureTileStrip* GetStrip() const { return &m_Strip; }

private:
    std::string m_Name;
    STextureTileStrip m_Strip;
};

// A new buffer with one reference for the caller (the registry keeps a
// second); null when it cannot be allocated.
CTexturePainterBuffer* CreateTexturePainterBuffer(const std::string& name);
// Releases the buffers only the registry still holds; the others keep their order.
void CollectTexturePainterBuffers();
void InitializeTexturePainterBuffers();
// Releases every buffer, logging each still held elsewhere as a leak.
void ShutdownTexturePainterBuffers();
size_t GetTexturePainterBufferCount();
