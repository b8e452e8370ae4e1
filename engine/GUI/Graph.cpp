/*
 * Turns series of data points into a line-list vertex buffer that a window node draws. The setters
 * only store series and ranges; Rebuild maps the points into the layout rectangle, fills
 * m_Vertices and uploads them to m_LineBuffer. It runs on a change of rectangles and, when asked,
 * from the setters. The window holds the buffer and hands it to its node in MakeNode and again on
 * each node tree update, since a rebuild may have replaced or released it.
 */
#include "engine/GUI/Graph.h"

#include "engine/GUI/ControlBufferName.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/UntexturedDrawing.h"

#include <algorithm>
#include <new>
#include <string>

namespace
{
// A zero span would divide by zero: it maps as a span of one unit.
float GraphSpan(float span)
{
    return span == 0.0f ? 1.0f : span;
}
} // namespace

CGraph::CGraph(MWin* parent) : MWin(parent)
{
    SetName("Graph");
}

CGraph::~CGraph()
{
    ReleaseLineBuffer();
}

void CGraph::Initialize()
{
    MWin::Initialize();
    m_GraphInitialized = 1;
}

void CGraph::RecalculateRects()
{
    MWin::RecalculateRects();
    Rebuild();
}

void CGraph::UpdateNodeTree(CDrawManagerNode* parentNode, bool force)
{
    MWin::UpdateNodeTree(parentNode, force);
    SmartPtr<CMWinNode> node;
    node.Attach(GetNode());
    if (auto* graphNode = dynamic_cast<CGraphNode*>(node.Get())) {
        graphNode->SetVertexBuffer(m_LineBuffer.Get());
    }
}

void CGraph::SetSeries(int32_t id, const float colour[4], const std::vector<SGraphPoint>& points, bool rebuild)
{
    // An id already present keeps its place in the list and has its colour and points overwritten;
    // a new id goes to the end.
    auto found = std::find_if(m_Series.begin(), m_Series.end(), [id](const SSeries& s) { return s.id == id; });
    SSeries* series = nullptr;
    if (found != m_Series.end()) {
        series = &*found;
    } else {
        m_Series.emplace_back();
        series = &m_Series.back();
        series->id = id;
    }
    for (int i = 0; i < 4; ++i) {
        // A null colour gives 1.0 in all four components.
        series->colour[i] = colour != nullptr ? colour[i] : 1.0f;
    }
    series->points = points;
    if (rebuild) {
        Rebuild();
    }
}

void CGraph::ClearSeries()
{
    // Rebuilds nothing: the vertices made earlier stay until the next Rebuild.
    m_Series.clear();
}

const CGraph::SSeries* CGraph::FindSeries(int32_t id) const
{
    for (const SSeries& series : m_Series) {
        if (series.id == id) {
            // Points into m_Series, so adding or clearing series can leave it dangling.
            return &series;
        }
    }
    return nullptr;
}

void CGraph::SetRange(uint32_t xMin, uint32_t xMax, float yMin, float yMax, bool rebuild)
{
    m_XMin = xMin;
    m_XMax = xMax;
    m_YMin = yMin;
    m_YMax = yMax;
    if (rebuild) {
        Rebuild();
    }
}

void CGraph::Rebuild()
{
    if (m_GraphInitialized == 0) {
        Initialize();
    }
    uint32_t count = 0;
    for (const SSeries& series : m_Series) {
        if (series.points.size() >= 2) {
            // n points make n - 1 segments of two vertices each: 5 points need 8. A series with
            // fewer than two points adds nothing.
            count += 2 * uint32_t(series.points.size()) - 2;
        }
    }
    if (count == 0) {
        ReleaseLineBuffer();
        m_Vertices.clear();
        SetNodeDirty();
        return;
    }

    const platform::RECT& rect = GetLayoutRect();
    const float left = float(rect.left);
    const float top = float(rect.top);
    const float right = float(rect.right);
    const float bottom = float(rect.bottom);
    // In float: an unsigned minimum above the maximum must not wrap.
    const float sx = (right - left) / GraphSpan(float(m_XMax) - float(m_XMin));
    const float sy = (bottom - top) / GraphSpan(m_YMax - m_YMin);

    if (count > m_VertexCapacity || !m_LineBuffer) {
        // Worked out before ReleaseLineBuffer, which sets m_VertexCapacity to 0. Capacity grows in
        // whole steps, and a smaller count later keeps the larger buffer.
        uint32_t capacity = std::max(m_VertexCapacity, CAPACITY_STEP);
        while (capacity < count) {
            capacity += CAPACITY_STEP;
        }
        ReleaseLineBuffer();
        // Each size has its own name: the cache answers a name with the
        // buffer first made under it, whatever size is asked.
        const std::string name =
            MakeControlBufferName(GetName(), GetSerial(), "VertexBuffer") + "_" + std::to_string(capacity);
        m_LineBuffer.Attach(GetUntexturedVertexBuffer(name, capacity));
        m_VertexCapacity = m_LineBuffer ? capacity : 0;
    }

    m_Vertices.assign(count, TextureTileVertex());
    uint32_t next = 0;
    const auto place = [&](const SGraphPoint& point, const float colour[4]) {
        // With x from 0 to 100 and a rectangle from 10 to 210, sx is 2 and x = 50 lands at 110. A
        // point out of range is moved to the edge, which changes the slope of its segments.
        const float x = std::clamp(sx * (point.x - float(m_XMin)) + left, left, right);
        // Screen y grows downward, so values are subtracted from the bottom: m_YMin lies on the
        // bottom edge.
        const float y = std::clamp(bottom - (point.y - m_YMin) * sy, top, bottom);
        SetTextureTileVertex(m_Vertices[next++], x, y, 0.0f, 1.0f, colour[0], colour[1], colour[2], colour[3], 0.0f,
                             0.0f);
    };
    for (const SSeries& series : m_Series) {
        for (size_t i = 1; i < series.points.size(); ++i) {
            // Inner points are written twice, as the end of one segment and the start of the next,
            // so separate series are never joined.
            place(series.points[i - 1], series.colour);
            place(series.points[i], series.colour);
        }
    }
    UploadUntexturedVertices(m_LineBuffer.Get(), m_Vertices);
    SetNodeDirty();
}

CMWinNode* CGraph::MakeNode()
{
    CGraphNode* node = new (std::nothrow) CGraphNode();
    if (node != nullptr) {
        node->SetVertexBuffer(m_LineBuffer.Get());
    }
    return node;
}

void CGraph::ReleaseLineBuffer()
{
    m_LineBuffer.Reset();
    m_VertexCapacity = 0;
}

void CGraphNode::SetVertexBuffer(CVertexBufferWrapper* buffer)
{
    // A line list takes vertices in pairs, matching the order Rebuild writes them in.
    SetGeometry(0, buffer, GFXTOPOLOGY_LINELIST);
}
