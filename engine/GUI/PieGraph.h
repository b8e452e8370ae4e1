#pragma once

#include "engine/GUI/ColourGeometryNode.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/PolygonRegion.h"
#include "engine/TextureTileVertex.h"

#include <cstdint>
#include <string>
#include <vector>

class CVertexBufferWrapper;

// Red, green, blue, alpha in 0..1.
struct SPieColour
{
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

// A pie chart: slices with positive integer values, each a sector of a disc
// whose colour runs from a start to an end colour around the rim (one rim
// vertex per percent of the whole), with optional divider lines from the
// centre, a highlight of the slice under the pointer (and of a partner
// slice linked to it), a tooltip text per slice and clicks reported by
// slice index. The fan and the dividers are built on the main thread into
// two vertex buffers sized from the slice count; each slice's sector is
// also kept as a polygon for the hit tests.
//
// Messages to the parent (id in the low half, slice index as param):
// 0x0600 a slice pressed; 0x0601 pointer events over a slice while the
// graph holds the focus lock.
//
// Threads: main thread; the node draws on the drawing thread.
class CPieGraph : public MWin
{
public:
    static constexpr uint32_t MSG_SLICE_PRESSED = 0x0600;
    static constexpr uint32_t MSG_SLICE_POINTER = 0x0601;
    // The rim advances one step of 2 pi / 100 per vertex.
    static constexpr float ANGLE_STEP = 0.06283186f;
    // Buffers hold multiples of this many vertices.
    static constexpr uint32_t BUFFER_STEP = 256;

    struct SSlice
    {
        int32_t id = -1;
        int32_t value = 0;
        SPieColour startColour;
        SPieColour endColour;
        SPieColour dividerColour{0.0f, 0.0f, 0.0f, 1.0f};
        CPolygonRegion region;   // relative to the window's rectangle
        std::string toolTip;
        int32_t linked = 0;
        uint32_t linkedIndex = 0;
    };

    explicit CPieGraph(MWin* parent = nullptr);
    ~CPieGraph() override;

    // Takes both vertex buffers.
    void Initialize() override;
    // The window's rectangles, then RebuildGeometry.
    void RecalculateRects() override;
    // As the window's; the node draws the fan, and the dividers while shown.
    void UpdateNodeTree(CDrawManagerNode* parentNode, bool force) override;

    // A value of 0 or less adds nothing. Null colours take the defaults
    // (white, white, opaque black); a null text is empty.
    void AddSlice(int32_t id, int32_t value, const char* toolTip, const SPieColour* startColour,
                  const SPieColour* endColour, const SPieColour* dividerColour, bool rebuild);
    // Every slice gone, total 0, highlight off.
    void ClearSlices();
    // The last slices with these ids highlight together; an id no slice
    // has, or the same slice twice, changes nothing.
    void LinkSlices(int32_t idA, int32_t idB);
    // Radians; 0 along +x, growing towards +y. From the next rebuild.
    void SetStartAngle(float radians) { m_StartAngle = radians; }
    float GetStartAngle() const { return m_StartAngle; }
    // 0: no fading; else every fan vertex's alpha x alpha / 255. From the
    // next rebuild.
    void SetAlpha(uint8_t alpha);
    void SetShowDividers(bool show);
    void SetHoverHighlight(bool on) { m_HoverHighlight = on ? 1 : 0; }
    // The slice under a window-local point, or -1: outside 0..width,
    // 0..height (both bounds inside), without slices, or on no slice.
    int32_t HitTestSlice(int32_t x, int32_t y) const;
    // The slice's text becomes the window's tooltip; nothing for an index
    // out of range.
    void ShowSliceToolTip(int32_t index);
    // The fan, the dividers and the slices' polygons from the slices.
    void RebuildGeometry();

    uint32_t GetSliceCount() const { return uint32_t(m_Slices.size()); }
    const SSlice& GetSlice(uint32_t index) const { return m_Slices[index]; }
    uint32_t GetTotal() const { return m_Total; }
    bool IsHighlightOn() const { return m_HighlightOn != 0; }
    uint32_t GetHighlightedIndex() const { return m_HighlightedIndex; }
    uint8_t GetAlpha() const { return m_Alpha; }
    // The main thread's copies of what the last rebuild uploaded.
    const std::vector<TextureTileVertex>& GetFanVertices() const { return m_Fan; }
    const std::vector<TextureTileVertex>& GetDividerVertices() const { return m_Dividers; }
    // Borrowed; null before Initialize or without a resource manager.
    CVertexBufferWrapper* GetFanBuffer() const { return m_FanBuffer.Get(); }
    CVertexBufferWrapper* GetDividerBuffer() const { return m_DividerBuffer.Get(); }
    // Geometry rebuilds since construction (hover rebuilds only on a change).
    uint32_t GetRebuildCount() const { return m_RebuildCount; }

    static intptr_t PieGraphCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data);

protected:
    CMWinNode* MakeNode() override;

private:
    // Highlight on the slice (or off for -1); rebuilds only on a change.
    void SetHighlight(int32_t index);
    // The buffer under name with room for count vertices, grown when short.
    void EnsureBuffer(SmartPtr<CVertexBufferWrapper>& buffer, uint32_t& capacity, const char* kind,
                      uint32_t count);

    std::vector<SSlice> m_Slices;
    uint32_t m_Total = 0;
    uint8_t m_PieInitialized = 0;
    float m_StartAngle = 0.0f;
    int32_t m_ShowDividers = 0;
    SmartPtr<CVertexBufferWrapper> m_FanBuffer;
    SmartPtr<CVertexBufferWrapper> m_DividerBuffer;
    uint32_t m_FanCapacity = 0;       // vertices
    uint32_t m_DividerCapacity = 0;   // vertices
    uint8_t m_Alpha = 0;
    uint32_t m_HighlightedIndex = 0;
    int32_t m_HighlightOn = 0;
    int32_t m_HoverHighlight = 1;
    uint32_t m_RebuildCount = 0;
    std::vector<TextureTileVertex> m_Fan;
    std::vector<TextureTileVertex> m_Dividers;
};

// The pie graph's node: the window's image and text, then the fan and,
// while dividers are shown, the divider lines.
class CPieGraphNode : public CColourGeometryNode
{
public:
    // Referenced; the old one released.
    void SetVertexBuffer(CVertexBufferWrapper* buffer);
    // Null: no dividers.
    void SetDividerBuffer(CVertexBufferWrapper* buffer);
};
