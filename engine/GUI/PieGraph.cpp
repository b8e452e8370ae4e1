/*
 * Turns a list of valued slices into a triangle fan, a set of divider lines and one hit polygon
 * per slice, and lights up the slice under the pointer. AddSlice and ClearSlices change the slices
 * and their running total; RebuildGeometry derives the shapes from them and uploads the vertices,
 * and it also runs when the window's rectangles are recalculated or the highlight changes.
 * UpdateNodeTree hands the buffers to the node that draws them. Mouse messages reach
 * PieGraphCallback, which gets a slice index from HitTestSlice, so a hit is judged against the
 * polygons of the last rebuild.
 */
#include "engine/GUI/PieGraph.h"

#include "engine/GUI/ControlBufferName.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/UntexturedDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

namespace
{
// Added to red, green and blue of a highlighted slice's rim vertices, with alpha left alone: a
// channel of 0.5 becomes 0.7.
constexpr float PIE_HIGHLIGHT_GAIN = 0.2f;
// A mouse code the shell sends beside the move; it carries a point too.
constexpr uint32_t PIE_MOUSE_CODE_8005 = 0x8005;

// Integer division rounds up to whole steps, and the result is never below one step: 0 gives 256,
// 256 stays 256 and 257 gives 512.
uint32_t RoundUpToPieStep(uint32_t count)
{
    const uint32_t step = CPieGraph::BUFFER_STEP;
    return std::max(step, (count + step - 1) / step * step);
}

// Linear in each channel. The rim loop passes l / steps with l starting at 1, so a slice's last
// planned vertex has exactly the end colour while its first is already one step past the start
// colour; a slice of a single step shows only its end colour.
SPieColour MixPieColour(const SPieColour& from, const SPieColour& to, float t)
{
    return SPieColour{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                      from.a + (to.a - from.a) * t};
}

TextureTileVertex PieVertex(float x, float y, const SPieColour& colour)
{
    TextureTileVertex vertex;
    SetTextureTileVertex(vertex, x, y, 0.0f, 1.0f, colour.r, colour.g, colour.b, colour.a, 0.0f, 0.0f);
    return vertex;
}
} // namespace

CPieGraph::CPieGraph(MWin* parent) : MWin(parent)
{
    SetName("PieGraph");
    SetMessageCallback(&CPieGraph::PieGraphCallback);
}

// Defaulted here and not in the header, which only forward-declares the buffer type its smart
// pointers hold.
CPieGraph::~CPieGraph() = default;

// Takes the smallest buffers, 256 vertices each, before the number of slices matters;
// RebuildGeometry grows them later. The flag set at the end keeps RebuildGeometry from calling
// this again.
void CPieGraph::Initialize()
{
    MWin::Initialize();
    EnsureBuffer(m_FanBuffer, m_FanCapacity, "VertexBuffer", BUFFER_STEP);
    EnsureBuffer(m_DividerBuffer, m_DividerCapacity, "Divider_VertexBuffer", BUFFER_STEP);
    m_PieInitialized = 1;
}

void CPieGraph::RecalculateRects()
{
    MWin::RecalculateRects();
    RebuildGeometry();
}

void CPieGraph::UpdateNodeTree(CDrawManagerNode* parentNode, bool force)
{
    MWin::UpdateNodeTree(parentNode, force);
    SmartPtr<CMWinNode> node;
    node.Attach(GetNode());
    // The cast gives null for a missing node as well as for a node of another type, and both are
    // left alone.
    if (auto* pieNode = dynamic_cast<CPieGraphNode*>(node.Get())) {
        pieNode->SetVertexBuffer(m_FanBuffer.Get());
        // Dividers are built and uploaded whether shown or not, so toggling them needs no rebuild,
        // only another pass through here.
        pieNode->SetDividerBuffer(m_ShowDividers != 0 ? m_DividerBuffer.Get() : nullptr);
    }
}

// Each new slice changes the share of all the others. When adding several, pass rebuild as false
// until the last one, so the geometry is built once; until then a new slice has an empty polygon
// and cannot be hit.
void CPieGraph::AddSlice(int32_t id, int32_t value, const char* toolTip, const SPieColour* startColour,
                         const SPieColour* endColour, const SPieColour* dividerColour, bool rebuild)
{
    if (value <= 0) {
        return;
    }
    SSlice slice;
    slice.id = id;
    slice.value = value;
    slice.toolTip = toolTip != nullptr ? toolTip : "";
    if (startColour != nullptr) {
        slice.startColour = *startColour;
    }
    if (endColour != nullptr) {
        slice.endColour = *endColour;
    }
    if (dividerColour != nullptr) {
        slice.dividerColour = *dividerColour;
    }
    m_Slices.push_back(std::move(slice));
    // Saturates: a total that wrapped would make a slice more than the
    // whole, or divide by zero.
    m_Total = uint32_t(std::min<uint64_t>(uint64_t(m_Total) + uint64_t(value), UINT32_MAX));
    if (rebuild) {
        RebuildGeometry();
    }
}

void CPieGraph::ClearSlices()
{
    m_Slices.clear();
    m_Total = 0;
    m_HighlightOn = 0;
    // The geometry is only rebuilt from slices: emptied here, or the old pie
    // would stay on show until slices come back.
    m_Fan.clear();
    m_Dividers.clear();
    UploadUntexturedVertices(m_FanBuffer.Get(), m_Fan);
    UploadUntexturedVertices(m_DividerBuffer.Get(), m_Dividers);
    SetNodeDirty();
}

// Partners are stored as indices, which stay valid because slices are only appended or all cleared
// together. A slice holds one partner, so a later link overwrites it. Nothing is rebuilt here: a
// highlight already on reaches the partner at the next rebuild.
void CPieGraph::LinkSlices(int32_t idA, int32_t idB)
{
    int32_t indexA = -1;
    int32_t indexB = -1;
    for (size_t i = 0; i < m_Slices.size(); ++i) {
        if (m_Slices[i].id == idA) {
            indexA = int32_t(i);
        }
        if (m_Slices[i].id == idB) {
            indexB = int32_t(i);
        }
    }
    if (indexA < 0 || indexB < 0 || indexA == indexB) {
        return;
    }
    m_Slices[size_t(indexA)].linked = 1;
    m_Slices[size_t(indexA)].linkedIndex = uint32_t(indexB);
    m_Slices[size_t(indexB)].linked = 1;
    m_Slices[size_t(indexB)].linkedIndex = uint32_t(indexA);
}

void CPieGraph::SetAlpha(uint8_t alpha)
{
    m_Alpha = alpha;
    SetNodeDirty();
}

void CPieGraph::SetShowDividers(bool show)
{
    m_ShowDividers = show ? 1 : 0;
    SetNodeDirty();
}

// The point must be relative to the window, as the polygons are. They are tried in slice order and
// the first that contains the pixel wins.
int32_t CPieGraph::HitTestSlice(int32_t x, int32_t y) const
{
    if (m_Slices.empty() || x < 0 || y < 0 || x > GetWidth() || y > GetHeight()) {
        return -1;
    }
    for (size_t i = 0; i < m_Slices.size(); ++i) {
        if (m_Slices[i].region.Contains(x, y)) {
            return int32_t(i);
        }
    }
    return -1;
}

void CPieGraph::ShowSliceToolTip(int32_t index)
{
    if (index < 0 || size_t(index) >= m_Slices.size()) {
        return;
    }
    SetToolTipText(m_Slices[size_t(index)].toolTip.c_str(), 0);
}

// Walks once round the rim from the start angle, giving each slice a run of fan vertices, a
// divider at its first angle and a polygon over the same rim points. Highlight and fade are baked
// into the vertex colours, so a change to either shows only after another rebuild.
void CPieGraph::RebuildGeometry()
{
    if (m_PieInitialized == 0) {
        Initialize();
    }
    if (m_Slices.empty()) {
        return;
    }
    ++m_RebuildCount;
    const platform::RECT& rect = GetLayoutRect();
    const float width = float(rect.right - rect.left);
    const float height = float(rect.bottom - rect.top);
    const float radius = std::min(width, height) / 2.0f;
    const float cx = float(rect.left) + width / 2.0f;
    const float cy = float(rect.top) + height / 2.0f;
    const uint32_t sliceCount = uint32_t(m_Slices.size());
    // The fan never holds more than the centre, one rim vertex per percent
    // plus one a slice (each rounds up), and the closing vertex.
    const uint32_t fanLimit = sliceCount + 101;

    m_Fan.clear();
    m_Fan.reserve(fanLimit + 1);
    // Sized up front because the loop writes by index: slice i owns entries 2i (centre) and 2i + 1
    // (rim).
    m_Dividers.assign(size_t(sliceCount) * 2, TextureTileVertex());
    m_Fan.push_back(PieVertex(cx, cy, SPieColour()));
    // Vertices use layout coordinates, but hit tests come in window-local ones, so polygon points
    // have the rectangle's corner subtracted.
    const CPolygonRegion::SPoint centre{int32_t(cx - float(rect.left)), int32_t(cy - float(rect.top))};
    float angle = m_StartAngle;
    bool anyRim = false;
    SPieColour lastColour;
    for (uint32_t i = 0; i < sliceCount; ++i) {
        SSlice& slice = m_Slices[i];
        const float rimX = cx + radius * std::cos(angle);
        const float rimY = cy + radius * std::sin(angle);
        m_Dividers[2 * i] = PieVertex(cx, cy, slice.dividerColour);
        m_Dividers[2 * i + 1] = PieVertex(rimX, rimY, slice.dividerColour);

        // One rim vertex per percent of the whole, at least one.
        const float share = std::min(1.0f, float(slice.value) / float(std::max(m_Total, 1u)));
        // A value of 1 in a total of 3 is 33.3 percent and takes 34 steps; a tiny slice still gets
        // one.
        const uint32_t steps = std::max(1u, uint32_t(std::ceil(share * 100.0f)));
        const bool highlighted =
            m_HighlightOn != 0 && (i == m_HighlightedIndex || (slice.linked != 0 && slice.linkedIndex == m_HighlightedIndex));
        std::vector<CPolygonRegion::SPoint> outline;
        outline.reserve(steps + 1);
        outline.push_back(centre);
        // The size test matters once the total has saturated, as the shares can then add up to
        // more than the whole. Three slices of 2147483647 ask for 50 steps each, but the limit is
        // 104 vertices: after the centre and two full slices the third gets only 3.
        for (uint32_t l = 1; l <= steps && m_Fan.size() < fanLimit; ++l) {
            SPieColour colour = MixPieColour(slice.startColour, slice.endColour, float(l) / float(steps));
            if (highlighted) {
                colour.r += PIE_HIGHLIGHT_GAIN;
                colour.g += PIE_HIGHLIGHT_GAIN;
                colour.b += PIE_HIGHLIGHT_GAIN;
            }
            const float x = cx + radius * std::cos(angle);
            const float y = cy + radius * std::sin(angle);
            m_Fan.push_back(PieVertex(x, y, colour));
            outline.push_back({int32_t(x - float(rect.left)), int32_t(y - float(rect.top))});
            lastColour = colour;
            anyRim = true;
            angle += ANGLE_STEP;
        }
        slice.region.SetPoints(std::move(outline));
        // The next slice starts on this one's last rim angle: neighbours
        // meet with a hard colour edge.
        angle -= ANGLE_STEP;
    }
    // Because neighbours share a rim angle, the walk ends short of a full turn. Values 1 and 3
    // take 25 and 75 vertices: the first covers steps 0 to 24, the second 24 to 98, and the
    // closing vertex spans the remaining two steps.
    if (anyRim) {
        const float x = cx + radius * std::cos(m_StartAngle);
        const float y = cy + radius * std::sin(m_StartAngle);
        m_Fan.push_back(PieVertex(x, y, lastColour));
        // The closing vertex draws the sliver between the last rim vertex
        // and the start in the last slice's colour: its polygon takes the
        // sliver too, or the pointer over it would find no slice.
        std::vector<CPolygonRegion::SPoint> outline = m_Slices.back().region.GetPoints();
        outline.push_back({int32_t(x - float(rect.left)), int32_t(y - float(rect.top))});
        m_Slices.back().region.SetPoints(std::move(outline));
    }
    // Only the fan fades; dividers keep their own alpha. An alpha of 128 scales by about 0.5,
    // while 0 skips the fade and so looks the same as 255.
    if (m_Alpha != 0) {
        const float fade = float(m_Alpha) / 255.0f;
        for (TextureTileVertex& vertex : m_Fan) {
            vertex.a *= fade;
        }
    }
    // Room is made before the upload, and the node is marked dirty last, since either buffer may
    // have been replaced by a larger one.
    EnsureBuffer(m_FanBuffer, m_FanCapacity, "VertexBuffer", uint32_t(m_Fan.size()));
    EnsureBuffer(m_DividerBuffer, m_DividerCapacity, "Divider_VertexBuffer", uint32_t(m_Dividers.size()));
    UploadUntexturedVertices(m_FanBuffer.Get(), m_Fan);
    UploadUntexturedVertices(m_DividerBuffer.Get(), m_Dividers);
    SetNodeDirty();
}

// Returns 1 for a message the pie has dealt with and 0 for one it leaves alone. For messages that
// carry a point, data holds it packed.
intptr_t CPieGraph::PieGraphCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    // The cast relies on this callback being set on pie graphs only, as the constructor does.
    auto* pie = static_cast<CPieGraph*>(window);
    const uint32_t code = GetMWinCode(message);
    const auto sliceAtPoint = [pie, data]() { return pie->HitTestSlice(GetGuiPointX(data), GetGuiPointY(data)); };
    if (pie->IsDisabled() && IsMouseCode(code)) {
        return 1;
    }
    switch (code) {
    case MWIN_LEFT_DOWN: {
        const int32_t slice = sliceAtPoint();
        if (slice >= 0) {
            NotifyParent(pie, MakeMWinMessage(MSG_SLICE_PRESSED, pie->GetId()), uintptr_t(slice), 0);
        }
        return 1;
    }
    case MWIN_MOUSE_LEAVE:
    case MWIN_MOUSE_MOVE:
    case PIE_MOUSE_CODE_8005:
    case MWIN_FOCUS_LOST: {
        // Without the focus lock, moves are left alone here and the highlight follows the hover
        // message instead.
        if (MWin::GetFocusLockWindow() != pie) {
            return 0;
        }
        // The leave and focus messages carry no point.
        const int32_t slice = code == MWIN_MOUSE_MOVE || code == PIE_MOUSE_CODE_8005 ? sliceAtPoint() : -1;
        if (slice >= 0) {
            NotifyParent(pie, MakeMWinMessage(MSG_SLICE_POINTER, pie->GetId()), uintptr_t(slice), 0);
        } else if (pie->m_HoverHighlight != 0) {
            pie->SetHighlight(-1);
        }
        return 1;
    }
    case MWIN_HOVER: {
        // The low half of the message is the sender's id. For the pie's own hover a miss gives -1,
        // which turns the highlight off.
        if ((message & 0xFFFF) == pie->GetId()) {
            if (pie->m_HoverHighlight != 0) {
                const int32_t slice = sliceAtPoint();
                pie->SetHighlight(slice);
                if (slice >= 0) {
                    pie->ShowSliceToolTip(slice);
                }
            }
        } else {
            pie->m_HighlightOn = 0;
        }
        if (AreGuiToolTipsEnabled()) {
            NotifyParent(pie, message, param, data);
        }
        return 1;
    }
    default:
        return 0;
    }
}

CMWinNode* CPieGraph::MakeNode()
{
    return new (std::nothrow) CPieGraphNode();
}

// State is stored before the rebuild, which reads it. Turning off keeps the old index: going from
// slice 2 to -1 rebuilds once, a second -1 does nothing, and returning to 2 rebuilds again because
// the on flag changed.
void CPieGraph::SetHighlight(int32_t index)
{
    const int32_t on = index >= 0 ? 1 : 0;
    const uint32_t highlighted = index >= 0 ? uint32_t(index) : m_HighlightedIndex;
    // Hover requests come with every mouse move: the geometry is rebuilt
    // only when what is highlighted changes.
    const bool changed = on != m_HighlightOn || (on != 0 && highlighted != m_HighlightedIndex);
    m_HighlightOn = on;
    m_HighlightedIndex = highlighted;
    if (changed) {
        RebuildGeometry();
    }
}

// Buffers grow but never shrink. A count of 300 asks for 512 vertices under a name ending in _512.
// If no buffer comes back, the capacity drops to 0 and the next call tries again.
void CPieGraph::EnsureBuffer(SmartPtr<CVertexBufferWrapper>& buffer, uint32_t& capacity, const char* kind,
                             uint32_t count)
{
    if (buffer && count <= capacity) {
        return;
    }
    const uint32_t wanted = RoundUpToPieStep(count);
    // Each size has its own name: the cache answers a name with the buffer
    // first made under it, whatever size is asked.
    const std::string name = MakeControlBufferName(GetName(), GetSerial(), kind) + "_" + std::to_string(wanted);
    buffer.Attach(GetUntexturedVertexBuffer(name, wanted));
    capacity = buffer ? wanted : 0;
}

void CPieGraphNode::SetVertexBuffer(CVertexBufferWrapper* buffer)
{
    // A fan shares its first vertex among all triangles, which is why the centre is pushed first.
    SetGeometry(0, buffer, GFXTOPOLOGY_TRIANGLEFAN);
}

void CPieGraphNode::SetDividerBuffer(CVertexBufferWrapper* buffer)
{
    // A line list takes vertices in independent pairs, matching the two per slice.
    SetGeometry(1, buffer, GFXTOPOLOGY_LINELIST);
}
