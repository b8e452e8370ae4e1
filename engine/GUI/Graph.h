#pragma once

#include "engine/GUI/ColourGeometryNode.h"
#include "engine/GUI/MWin.h"
#include "engine/TextureTileVertex.h"

#include <cstdint>
#include <vector>

class CVertexBufferWrapper;

// One point of a graph series, in the graph's value units.
struct SGraphPoint
{
    float x = 0.0f;
    float y = 0.0f;
};

// A line graph: any number of series, each a polyline of points in its own
// colour, mapped from a fixed value range onto the window's screen
// rectangle and drawn as one line list (two vertices per segment). Points
// outside the range are drawn on the rectangle's border. The geometry is
// rebuilt on the main thread whenever the series, the range or the
// rectangle change, and reaches its buffer through a draw task.
//
// Threads: main thread; the node draws on the drawing thread.
class CGraph : public MWin
{
public:
    // The buffer grows in steps of this many vertices.
    static constexpr uint32_t CAPACITY_STEP = 512;

    struct SSeries
    {
        int32_t id = 0;
        float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};   // red, green, blue, alpha, 0..1
        std::vector<SGraphPoint> points;
    };

    explicit CGraph(MWin* parent = nullptr);
    ~CGraph() override;

    void Initialize() override;
    // The window's rectangles, then Rebuild: a resize redraws from the
    // stored points.
    void RecalculateRects() override;
    // As the window's, then the node draws the line buffer.
    void UpdateNodeTree(CDrawManagerNode* parentNode, bool force) override;

    // Replaces the colour and points of the series with that id, or appends
    // a new series. colour: red, green, blue, alpha in 0..1; null is white.
    void SetSeries(int32_t id, const float colour[4], const std::vector<SGraphPoint>& points, bool rebuild);
    void ClearSeries();
    // Borrowed; null when no series has the id.
    const SSeries* FindSeries(int32_t id) const;
    uint32_t GetSeriesCount() const { return uint32_t(m_Series.size()); }
    // A span of zero (minimum equal to maximum) maps as a span of 1, so
    // every point lands on the rectangle instead of dividing by zero.
    void SetRange(uint32_t xMin, uint32_t xMax, float yMin, float yMax, bool rebuild);
    // The series as line vertices into the buffer; without a series or a
    // segment the buffer is let go.
    void Rebuild();

    // What the last Rebuild made (the main thread's copy), the buffer's
    // room in vertices and the buffer itself (borrowed; null when none).
    const std::vector<TextureTileVertex>& GetVertices() const { return m_Vertices; }
    uint32_t GetVertexCapacity() const { return m_VertexCapacity; }
    CVertexBufferWrapper* GetLineBuffer() const { return m_LineBuffer.Get(); }

protected:
    CMWinNode* MakeNode() override;

private:
    void ReleaseLineBuffer();

    int m_GraphInitialized = 0;
    std::vector<SSeries> m_Series;
    uint32_t m_XMin = 0;
    uint32_t m_XMax = 100;
    float m_YMin = 0.0f;
    float m_YMax = 100.0f;
    SmartPtr<CVertexBufferWrapper> m_LineBuffer;
    uint32_t m_VertexCapacity = 0;
    std::vector<TextureTileVertex> m_Vertices;
};

// The graph's node: the window's image and text, then the line list.
class CGraphNode : public CColourGeometryNode
{
public:
    // Referenced; null: the node draws no lines (and Render fails).
    void SetVertexBuffer(CVertexBufferWrapper* buffer);
};
