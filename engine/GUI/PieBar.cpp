/*
 * Turns segment values into coloured vertices and mouse positions back into segment indices.
 * Rebuild lays the segments along the bar, stores where each ends and uploads the strip and
 * dividers; SegmentAt relies on those stored ends, so hit tests follow the last Rebuild. The
 * callback uses SegmentAt to notify the parent or choose a tooltip, and UpdateNodeTree gives the
 * buffers to the node. Changed values, totals, orientation or alpha need a Rebuild to show.
 */
#include "engine/GUI/PieBar.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/ControlBufferName.h"
#include "engine/GUI/ControlText.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/TextureTileVertex.h"
#include "engine/UntexturedDrawing.h"

#include <algorithm>
#include <new>
#include <string>

namespace
{
// The buffer name of a capacity: the first size keeps the plain name.
std::string PieBarBufferName(const std::string& windowName, uint32_t id, const char* kind, uint32_t capacity)
{
    std::string name = MakeControlBufferName(windowName, id, kind);
    if (capacity != CPieBar::BASE_VERTEX_CAPACITY) {
        name += "_" + std::to_string(capacity);
    }
    return name;
}

TextureTileVertex PieBarVertex(float x, float y, const float colour[4])
{
    TextureTileVertex vertex;
    SetTextureTileVertex(vertex, x, y, 0.0f, 1.0f, colour[0], colour[1], colour[2], colour[3], 0.0f, 0.0f);
    return vertex;
}
} // namespace

CPieBar::CPieBar(MWin* parent) : MWin(parent)
{
    SetName("PieBar");
    SetMessageCallback(&CPieBar::CPieBarCallback);
}

CPieBar::~CPieBar() = default;

// A failure is not reported here: m_BuffersMade stays false, and Rebuild tries again.
void CPieBar::Initialize()
{
    MWin::Initialize();
    EnsureCapacity(BASE_VERTEX_CAPACITY);
}

// The base must come first, since Rebuild places its vertices by the screen rectangle.
void CPieBar::RecalculateRects()
{
    MWin::RecalculateRects();
    Rebuild();
}

void CPieBar::UpdateNodeTree(CDrawManagerNode* parentNode, bool force)
{
    MWin::UpdateNodeTree(parentNode, force);
    SmartPtr<CMWinNode> node;
    node.Attach(GetNode());
    CPieBarNode* barNode = dynamic_cast<CPieBarNode*>(node.Get());
    if (barNode == nullptr) {
        return;
    }
    barNode->SetGeometry(0, m_SegmentBuffer.Get(), GFXTOPOLOGY_TRIANGLESTRIP);
    // Rebuild makes divider vertices whether or not they are shown, so switching them needs only a
    // node update.
    barNode->SetGeometry(1, m_ShowDividers ? m_DividerBuffer.Get() : nullptr, GFXTOPOLOGY_LINELIST);
}

// The limit of 255 keeps the scale in Rebuild at 1 or less, so vertices never become more opaque
// than their colours.
void CPieBar::SetAlpha(uint32_t alpha)
{
    m_Alpha = std::min<uint32_t>(alpha, 255);
    SetNodeDirty();
}

void CPieBar::ShowDividers(bool show)
{
    m_ShowDividers = show;
    SetNodeDirty();
}

void CPieBar::Rebuild()
{
    if (!m_BuffersMade) {
        Initialize();
    }
    const platform::RECT& rect = GetScreenRect();
    if (m_Segments.empty() || rect.right <= rect.left || rect.bottom <= rect.top) {
        return;
    }
    const float left = float(rect.left);
    const float top = float(rect.top);
    const float right = float(rect.right);
    const float bottom = float(rect.bottom);
    const float start = m_Horizontal ? left : top;
    const float extent = m_Horizontal ? right - left : bottom - top;
    std::vector<TextureTileVertex> strip;
    std::vector<TextureTileVertex> dividers;
    // Four corners plus two joining vertices for each segment after the first: n segments need 6 n
    // - 2, so 43 need exactly 256.
    strip.reserve(6 * m_Segments.size());
    dividers.reserve(2 * m_Segments.size());
    float position = start;
    for (SPieBarSegment& segment : m_Segments) {
        // Set before the skips below, so a segment that is not drawn ends where it starts and the
        // range test in SegmentAt passes it over.
        segment.endPosition = int32_t(position - start);
        if (m_Total < 1) {
            continue;
        }
        // With a 200 pixel bar and a total of 100, values 25 and 50 take 50 and 100 pixels and end
        // at 50 and 150; the last 50 pixels stay empty.
        const float length = extent * float(segment.value) / float(m_Total);
        // A segment under one pixel is left out and position does not advance, so the next one
        // starts in its place.
        if (length < 1.0f) {
            continue;
        }
        const float end = position + length;
        TextureTileVertex quad[4];
        // Both orientations list the corners as top left, bottom left, top right, bottom right,
        // which keeps the winding equal; only the edges that carry the start and end colours
        // differ.
        if (m_Horizontal) {
            quad[0] = PieBarVertex(position, top, segment.startColor);
            quad[1] = PieBarVertex(position, bottom, segment.startColor);
            quad[2] = PieBarVertex(end, top, segment.endColor);
            quad[3] = PieBarVertex(end, bottom, segment.endColor);
            dividers.push_back(PieBarVertex(end, top, segment.dividerColor));
            dividers.push_back(PieBarVertex(end, bottom, segment.dividerColor));
        } else {
            quad[0] = PieBarVertex(left, position, segment.startColor);
            quad[1] = PieBarVertex(left, end, segment.endColor);
            quad[2] = PieBarVertex(right, position, segment.startColor);
            quad[3] = PieBarVertex(right, end, segment.endColor);
            dividers.push_back(PieBarVertex(left, end, segment.dividerColor));
            dividers.push_back(PieBarVertex(right, end, segment.dividerColor));
        }
        if (!strip.empty()) {
            // Two repeated vertices join the segments into one strip.
            const TextureTileVertex previous = strip.back();
            // The repeats form triangles without area, which draw nothing. Their even number keeps
            // the winding of the next quad the same as that of the first.
            strip.push_back(previous);
            strip.push_back(quad[0]);
        }
        strip.insert(strip.end(), quad, quad + 4);
        segment.endPosition = int32_t(end) - int32_t(start);
        position = end;
    }
    // Only the strip is scaled, by about 0.5 for an alpha of 128; the dividers keep their own
    // alpha.
    if (m_Alpha != 0) {
        const float scale = float(m_Alpha) / 255.0f;
        for (TextureTileVertex& vertex : strip) {
            vertex.a *= scale;
        }
    }
    // Swapped in before the buffers are checked, so the getters return the new vertices even when
    // nothing can be uploaded.
    m_Strip.swap(strip);
    m_Dividers.swap(dividers);
    // Both buffers share one capacity, so the larger of the two counts decides.
    if (!EnsureCapacity(uint32_t(std::max(m_Strip.size(), m_Dividers.size())))) {
        return;
    }
    UploadUntexturedVertices(m_SegmentBuffer.Get(), m_Strip);
    UploadUntexturedVertices(m_DividerBuffer.Get(), m_Dividers);
    SetNodeDirty();
}

// A lone segment answers for the whole bar, even where its value does not fill it.
int32_t CPieBar::SegmentAt(int32_t x, int32_t y) const
{
    if (m_Segments.empty() || x < 0 || y < 0 || x > GetWidth() || y > GetHeight()) {
        return -1;
    }
    if (m_Segments.size() == 1) {
        return 0;
    }
    const int32_t along = m_Horizontal ? x : y;
    int32_t from = 0;
    // Each range includes its start and excludes its end: with ends at 50 and 150, position 49
    // gives 0, 50 gives 1, and 150 is left to the loop below.
    for (size_t index = 0; index < m_Segments.size(); ++index) {
        const int32_t to = m_Segments[index].endPosition;
        if (along >= from && along < to) {
            return int32_t(index);
        }
        from = std::max(from, to);
    }
    // The far edge belongs to the last segment that reaches it.
    for (size_t index = m_Segments.size(); index > 0; --index) {
        // Position 0 is excluded because segments not yet laid out have an end of 0 and would
        // match it.
        if (m_Segments[index - 1].endPosition == along && along > 0) {
            return int32_t(index - 1);
        }
    }
    return -1;
}

// An index out of range, such as the -1 of SegmentAt, leaves the previous tooltip in place. The
// text is copied into a member first, so the pointer passed on does not depend on the segment
// staying in the list.
void CPieBar::ShowSegmentToolTip(int32_t index)
{
    if (index < 0 || size_t(index) >= m_Segments.size()) {
        return;
    }
    m_ShownToolTip = m_Segments[size_t(index)].toolTip;
    SetToolTipText(m_ShownToolTip.c_str(), 0);
}

// Must be installed on pie bars only, as the cast is unchecked. A disabled bar answers 1 to mouse
// input without acting on it.
intptr_t CPieBar::CPieBarCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    CPieBar* bar = static_cast<CPieBar*>(window);
    if (bar == nullptr) {
        return 0;
    }
    const uint32_t code = GetMWinCode(message);
    if (bar->IsDisabled() && IsMouseInputMessage(code)) {
        return 1;
    }
    const int32_t x = GetGuiPointX(data);
    const int32_t y = GetGuiPointY(data);
    switch (code) {
    case MWIN_LEFT_DOWN: {
        const int32_t segment = bar->SegmentAt(x, y);
        if (segment >= 0) {
            NotifyParent(bar, MakeMWinMessage(MSG_SEGMENT_PRESSED, bar->GetId()), uintptr_t(segment), 0);
        }
        return 1;
    }
    case MWIN_MOUSE_MOVE: {
        // Without the focus lock the move is answered with 0 and the parent hears nothing.
        if (MWin::GetFocusLockWindow() != bar) {
            return 0;
        }
        const int32_t segment = bar->SegmentAt(x, y);
        if (segment >= 0) {
            NotifyParent(bar, MakeMWinMessage(MSG_SEGMENT_HOVERED, bar->GetId()), uintptr_t(segment), 0);
        }
        return 1;
    }
    case MWIN_HOVER:
        // The low 16 bits of the message carry a control id; the bar sets its own tooltip only
        // when that id is its own, but forwards the message unchanged in either case while
        // tooltips are enabled.
        if ((message & 0xFFFFu) == bar->GetId()) {
            bar->ShowSegmentToolTip(bar->SegmentAt(x, y));
        }
        if (AreGuiToolTipsEnabled()) {
            NotifyParent(bar, message, param, data);
        }
        return 1;
    default:
        return 0;
    }
}

CMWinNode* CPieBar::MakeNode()
{
    return new (std::nothrow) CPieBarNode();
}

// Capacity doubles from the present size and never shrinks: 300 vertices take it from 256 to 512.
// Both buffers are fetched into locals first, so if either is missing the old pair and its
// capacity stay in use together.
bool CPieBar::EnsureCapacity(uint32_t vertexCount)
{
    if (m_BuffersMade && vertexCount <= m_VertexCapacity) {
        return true;
    }
    uint32_t capacity = std::max(m_VertexCapacity, BASE_VERTEX_CAPACITY);
    while (capacity < vertexCount) {
        capacity *= 2;
    }
    SmartPtr<CVertexBufferWrapper> segments;
    SmartPtr<CVertexBufferWrapper> dividers;
    segments.Attach(GetUntexturedVertexBuffer(PieBarBufferName(GetName(), GetSerial(), "VertexBuffer", capacity), capacity));
    dividers.Attach(
        GetUntexturedVertexBuffer(PieBarBufferName(GetName(), GetSerial(), "Divider_VertexBuffer", capacity), capacity));
    if (!segments || !dividers) {
        // Without a resource manager there is nothing to draw into; the
        // positions are still kept for hit tests.
        return false;
    }
    m_SegmentBuffer = segments;
    m_DividerBuffer = dividers;
    m_VertexCapacity = capacity;
    m_BuffersMade = true;
    return true;
}
