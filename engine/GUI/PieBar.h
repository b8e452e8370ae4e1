#pragma once

#include "engine/GUI/MWin.h"
#include "engine/GUI/ColourGeometryNode.h"
#include "engine/Core/SmartPtr.h"
#include "engine/TextureTileVertex.h"

#include <cstdint>
#include <string>
#include <vector>

class CVertexBufferWrapper;

// One coloured part of a pie bar. Colours are r, g, b, a in 0..1.
struct SPieBarSegment
{
    int32_t id = 0;
    uint32_t value = 0;
    float startColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float endColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float dividerColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t startPosition = 0;   // pixels from the bar's start; not maintained
    int32_t endPosition = 0;     // pixels from the bar's start, set by Rebuild
    std::string toolTip;
};

// A bar divided into coloured segments in proportion to their values
// ("PieBar"), left to right or top to bottom, each shaded from its start to
// its end colour, with optional divider lines and a tooltip per segment.
// The whole bar is one triangle strip in a vertex buffer of the resource
// manager, the dividers a line list in another. It tells its parent 0x0650
// when a segment is pressed and 0x0651 when the mouse moves over one while
// the bar holds the focus lock, with the segment's index.
//
// Screens fill the segments and the total, then call Rebuild. The buffers
// grow with the number of segments (any count is drawn).
//
// Threads: main thread; the node draws on the drawing thread.
class CPieBar : public MWin
{
public:
    static constexpr uint32_t MSG_SEGMENT_PRESSED = 0x0650;
    static constexpr uint32_t MSG_SEGMENT_HOVERED = 0x0651;
    // Vertices the buffers hold at first (43 segments).
    static constexpr uint32_t BASE_VERTEX_CAPACITY = 256;

    explicit CPieBar(MWin* parent);
    ~CPieBar() override;

    // Takes the buffers from the resource manager.
    void Initialize() override;
    // Then Rebuild.
    void RecalculateRects() override;
    // As every window, then the node gets the buffers to draw.
    void UpdateNodeTree(CDrawManagerNode* parentNode, bool force) override;

    // 0 keeps the vertex alphas; else each is scaled by alpha / 255.
    void SetAlpha(uint32_t alpha);
    void SetHorizontal(bool horizontal) { m_Horizontal = horizontal; }
    bool IsHorizontal() const { return m_Horizontal; }
    // The value that fills the whole bar; 0 draws no segment.
    void SetTotal(uint32_t total) { m_Total = total; }
    uint32_t GetTotal() const { return m_Total; }
    void ShowDividers(bool show);
    std::vector<SPieBarSegment>& GetSegments() { return m_Segments; }
    const std::vector<SPieBarSegment>& GetSegments() const { return m_Segments; }

    // The vertices of the segments and dividers, queued into the buffers.
    void Rebuild();
    // The segment under a point relative to the bar; -1 for none.
    int32_t SegmentAt(int32_t x, int32_t y) const;
    // The window's tooltip becomes the segment's text.
    void ShowSegmentToolTip(int32_t index);
    const std::string& GetShownToolTip() const { return m_ShownToolTip; }

    // What the last Rebuild queued: strip vertices and divider vertices.
    const std::vector<TextureTileVertex>& GetStripVertices() const { return m_Strip; }
    const std::vector<TextureTileVertex>& GetDividerVertices() const { return m_Dividers; }
    uint32_t GetVertexCapacity() const { return m_VertexCapacity; }
    CVertexBufferWrapper* GetSegmentBuffer() const { return m_SegmentBuffer.Get(); }

    static intptr_t CPieBarCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data);

protected:
    CMWinNode* MakeNode() override;

private:
    // Buffers for at least vertexCount vertices, named after their capacity
    // so a bigger one is never the cached smaller one.
    bool EnsureCapacity(uint32_t vertexCount);

    std::vector<SPieBarSegment> m_Segments;
    bool m_Horizontal = false;
    uint32_t m_Total = 0;
    bool m_BuffersMade = false;
    bool m_ShowDividers = false;
    uint32_t m_Alpha = 0;
    uint32_t m_VertexCapacity = 0;
    std::vector<TextureTileVertex> m_Strip;      // as last uploaded
    std::vector<TextureTileVertex> m_Dividers;
    SmartPtr<CVertexBufferWrapper> m_SegmentBuffer;
    SmartPtr<CVertexBufferWrapper> m_DividerBuffer;
    std::string m_ShownToolTip;
};

// The pie bar's node: the segment strip and the divider lines in vertex
// colours, without texture, over everything drawn before it.
class CPieBarNode : public CColourGeometryNode
{
};
