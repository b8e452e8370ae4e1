#pragma once

#include "engine/Core/SmartPtr.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <vector>

class CInputLayoutWrapper;
class CVertexBufferWrapper;

namespace PM
{
// Draws coloured points, line strips and line lists of up to a fixed number
// of vertices, for debug drawing (skeletons, normals): Begin, colours and
// points, then End copies them into the engine's own vertex buffer and draws
// them through the draw manager with whatever effect pass the caller has
// begun. A vertex is 36 bytes: position (3 floats), colour (r, g, b, a
// floats), two zero floats; the input layout "LineEngineInputLayout" is
// shared by every line engine.
//
// Threads: Create and the drawing calls on one thread at a time; End on the
// graphics thread.
class CLineEngine
{
public:
    // Begin kinds; any other kind draws points.
    static constexpr int32_t KIND_LINE_STRIP = 1;
    static constexpr int32_t KIND_LINE_LIST = 2;
    static constexpr uint32_t VERTEX_BYTES = 36;

    // Takes the next instance number, which names the vertex buffer.
    CLineEngine();
    ~CLineEngine();
    CLineEngine(const CLineEngine&) = delete;
    CLineEngine& operator=(const CLineEngine&) = delete;

    // Room for capacity vertices: the shared input layout and a vertex
    // buffer "PM::CLineEngine - Vertex Buffer%02d" of capacity x 36 bytes,
    // dynamic unless isStatic, both loaded when first drawn. E_INVALIDARG
    // for a capacity of 0 or one too large for a buffer, E_FAIL when the
    // resource manager gives no layout or buffer (logged); the engine then
    // holds no room and refuses every point.
    HRESULT Create(uint32_t capacity, bool isStatic);

    // Empties the points; kind picks what End draws.
    void Begin(int32_t kind, int32_t argument);
    // Packed ARGB, for the points added from now on (0xFFFFFFFF at first).
    void SetColor(uint32_t argb) { m_Color = argb; }
    // E_OUTOFMEMORY for a point past the capacity: it is dropped, and the
    // first one dropped between a Begin and its End is logged.
    HRESULT AddPoint(float x, float y, float z);
    // Nothing with fewer than 2 points (S_OK). Otherwise the points go into
    // the vertex buffer and, with draw, are drawn: a line strip, a line list
    // (pairs; an odd last point is left out) or points, by Begin's kind.
    // The failure of the copy or the draw is logged and returned.
    // Graphics thread only.
    HRESULT End(bool draw);

    uint32_t GetCapacity() const { return m_Capacity; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    int32_t GetInstanceNumber() const { return m_InstanceNumber; }
    // Borrowed; null before Create.
    const CVertexBufferWrapper* GetVertexBuffer() const { return m_VertexBuffer.Get(); }
    // The GFXPRIMITIVETOPOLOGY End draws for a Begin kind.
    static uint32_t GetTopology(int32_t kind);

private:
    struct SVertex
    {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
        float a = 0.0f;
        float unused[2] = {0.0f, 0.0f};
    };
    static_assert(sizeof(SVertex) == VERTEX_BYTES);

    SmartPtr<CVertexBufferWrapper> m_VertexBuffer;
    SmartPtr<CInputLayoutWrapper> m_InputLayout;
    int32_t m_InstanceNumber;
    uint32_t m_Capacity = 0;      // vertices
    uint32_t m_VertexCount = 0;
    int32_t m_Kind = 0;
    int32_t m_BeginArgument = 0;  // kept for the caller; drawing does not read it
    uint32_t m_Color = 0xFFFFFFFFu;
    bool m_Static = false;
    bool m_OverflowLogged = false;   // since the last Begin
    std::vector<SVertex> m_Vertices;   // the capacity's worth
};
} // namespace PM
