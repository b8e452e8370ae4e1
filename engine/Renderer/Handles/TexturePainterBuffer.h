#pragma once

#include "engine/Core/CoreRefCount.h"

#include <cstdint>
#include <string>
#include <vector>

// One vertex of the GUI texture painter's geometry: 40 bytes whose layout
// the painter fixes.
struct STexturePainterVertex
{
    uint32_t words[10] = {};
};
static_assert(sizeof(STexturePainterVertex) == 40);

// The members the painter's tasks fill.
struct STexturePainterGeometry
{
    std::vector<STexturePainterVertex> vertices;
    std::vector<uint16_t> indices;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
};

// A named geometry buffer of the GUI's texture painter. Every buffer made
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
    // A zeroed record when index is at or beyond the vertex count.
    void GetVertex(uint32_t index, STexturePainterVertex* vertex) const;
    // 0xFFFFFFFF (-1) when index is at or beyond the index count.
    uint32_t GetIndex(uint32_t index) const;
    uint32_t GetVertexCount() const { return m_Geometry.vertexCount; }
    STexturePainterGeometry* GetGeometry() { return &m_Geometry; }

private:
    std::string m_Name;
    STexturePainterGeometry m_Geometry;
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
