/*
 * Keeps the tree of GUI windows and what hangs on it: rectangles, hit testing, visibility, focus,
 * dragging and callback messages. A window's position is relative to its parent; RecalculateRects
 * turns it into screen rectangles from a window downwards, and FindWindowAtPoint searches the same
 * tree from the last child to the first. Hover, keyboard focus, focus lock, capture, drag and
 * anchor are single pointers shared by all windows. Child lists are guarded by a recursive lock in
 * each window. Close only hides a window and queues it for a later deletion pass, while deleting a
 * window directly takes it off that queue.
 */
#include "engine/GUI/MWin.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinHandle.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MWinTimerList.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace
{
// Main thread, every one borrowed; a window clears those that point at it
// when it is deleted.
MWin* g_AnchorWindow = nullptr;
MWin* g_HoverWindow = nullptr;
// While this is set, the window and its parents up to the top carry STATE_FOCUS_LOCK_CHAIN;
// LockFocus and UnlockFocus change the pointer and the marks together.
MWin* g_FocusLockWindow = nullptr;
MWin* g_KeyboardFocus = nullptr;
MWin* g_CaptureWindow = nullptr;
MWin* g_DraggedWindow = nullptr;

std::atomic<uint32_t> g_NextControlId{1};
std::atomic<uint32_t> g_NextWindowSerial{1};

// Saturates where a plain cast would wrap: 40000 becomes 32767 instead of -25536.
int16_t Clamp16(int32_t value)
{
    return int16_t(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

// The rectangle getters below take an empty rectangle to mean one that is not computed yet.
bool IsEmptyRect(const platform::RECT& rect)
{
    return rect.right == rect.left || rect.bottom == rect.top;
}

// The result covers the gap between the two as well: x from 0 to 10 united with x from 20 to 30
// gives 0 to 30.
void UniteRect(platform::RECT& into, const platform::RECT& other)
{
    into.left = std::min(into.left, other.left);
    into.top = std::min(into.top, other.top);
    into.right = std::max(into.right, other.right);
    into.bottom = std::max(into.bottom, other.bottom);
}
} // namespace

uint16_t NextControlId()
{
    // 0 stays free: it is the low half of messages that concern no control.
    uint16_t id = 0;
    while (id == 0) {
        // The counter has 32 bits but an id keeps the low 16. After id 65535 the counter stands at
        // 65536, whose low half is 0 and is skipped, and the next id is 1 again, so ids repeat in
        // a long run.
        id = uint16_t(g_NextControlId.fetch_add(1));
    }
    return id;
}

// The first window made without a parent becomes the anchor if there is none yet. With a parent,
// AddChild sets m_Parent; the owner and the home owner start out as the same window, and the home
// owner is where ReturnToOwner sends this one back to.
MWin::MWin(MWin* parent) : m_Serial(g_NextWindowSerial.fetch_add(1)), m_Life(BeginMWinLife(this))
{
    if (parent == nullptr) {
        if (g_AnchorWindow == nullptr) {
            g_AnchorWindow = this;
        }
    } else {
        parent->AddChild(this);
    }
    m_Owner = parent;
    m_HomeOwner = parent;
    m_Flags &= ~FLAG_SELF_CHANGING;
}

MWin::~MWin()
{
    // First: handles read null from here on, and a task using the window on
    // another thread finishes before anything is freed.
    EndMWinLife(m_Life);
    m_Life = nullptr;
    if (g_KeyboardFocus == this) {
        g_KeyboardFocus = nullptr;
    }
    // UnlockFocus climbs m_Parent to clear the chain marks, so it must run before this window
    // leaves its parent further down.
    if (g_FocusLockWindow == this) {
        UnlockFocus(this);
    }
    if (g_HoverWindow == this) {
        g_HoverWindow = nullptr;
    }
    if (g_CaptureWindow == this) {
        g_CaptureWindow = nullptr;
    }
    if (g_AnchorWindow == this) {
        g_AnchorWindow = nullptr;
    }
    // A drag must not outlive its window, nor send it home to a freed one.
    if (g_DraggedWindow == this) {
        g_DraggedWindow = nullptr;
    } else if (g_DraggedWindow != nullptr && g_DraggedWindow->m_HomeOwner == this) {
        g_DraggedWindow->m_HomeOwner = nullptr;
    }
    if (m_UpdatesRegistered != 0) {
        UnregisterFromUpdates();
    }
    if (m_Closing != 0) {
        // Deleted before its pass (by a parent or the shut-down): the pass
        // must not delete it a second time.
        CMWinDeletionList::Get().Remove(this);
    }
    // Children still here are cut loose, not deleted. DeleteAllChildren is the call that frees a
    // subtree, and after it this list is empty.
    std::vector<MWin*> children;
    {
        std::lock_guard<std::recursive_mutex> hold(m_ChildLock);
        children.swap(m_Children);
    }
    if (!children.empty()) {
        DebugMessage("Not all child windows deleted for window %s with ID: %d, pos %d, %d, size %d, %d.",
                     m_Name.c_str(), int(m_Id), int(m_X), int(m_Y), int(m_Width), int(m_Height));
        for (MWin* child : children) {
            DebugMessage("Child %s with ID: %d, pos %d, %d, size %d, %d.", child->m_Name.c_str(), int(child->m_Id),
                         int(child->m_X), int(child->m_Y), int(child->m_Width), int(child->m_Height));
            // Left pointing here, the child would reach freed memory the next
            // time it asked whether a parent is hidden.
            child->m_Parent = nullptr;
            if (child->m_Owner == this) {
                child->m_Owner = nullptr;
            }
            if (child->m_HomeOwner == this) {
                child->m_HomeOwner = nullptr;
            }
        }
    }
    // DeleteAllChildren clears m_Parent before it deletes a child, so this step is for a window
    // that is deleted on its own.
    if (m_Parent != nullptr) {
        m_Parent->RemoveChild(this);
    }
    ReleaseDrawing();
    SetToolTipData(nullptr);
}

// ---- Tree ----

MWin* MWin::SetParent(MWin* parent)
{
    // Sets the upward link alone and leaves the child lists as they are. AddChild and RemoveChild
    // are the calls that keep list and link in step.
    m_Parent = parent;
    return parent;
}

// Takes a window that has no parent or is already a child of this one. Adding it again returns
// S_OK and changes neither the number nor the order of the children. A child of another window
// must leave it first, as ReturnToOwner sees to.
HRESULT MWin::AddChild(MWin* child)
{
    if (child == nullptr) {
        DebugMessage("ERROR: MWin: null child not added to %s", m_Name.c_str());
        return E_INVALIDARG;
    }
    if (IsSelfOrAncestor(child)) {
        // The tree would become a loop, and every walk up it endless.
        DebugMessage("ERROR: MWin: %s not added to %s: it is the window or one of its parents",
                     child->m_Name.c_str(), m_Name.c_str());
        return E_INVALIDARG;
    }
    if (child->m_Parent != nullptr && child->m_Parent != this) {
        DebugMessage("ERROR: MWin: %s not added to %s: it is a child of %s", child->m_Name.c_str(),
                     m_Name.c_str(), child->m_Parent->m_Name.c_str());
        return E_INVALIDARG;
    }
    {
        std::lock_guard<std::recursive_mutex> hold(m_ChildLock);
        if (std::find(m_Children.begin(), m_Children.end(), child) == m_Children.end()) {
            m_Children.push_back(child);
        }
        child->SetParent(this);
    }
    return S_OK;
}

MWin* MWin::GetChild(uint32_t index)
{
    return GetChildAt(index);
}

// Overwrites a slot without touching the m_Parent of the old or the new child, and ignores an
// index beyond the end. It can store null, which is why the walks over the children test each
// entry.
void MWin::SetChild(uint32_t index, MWin* child)
{
    std::lock_guard<std::recursive_mutex> hold(m_ChildLock);
    if (index < m_Children.size()) {
        m_Children[index] = child;
    }
}

int32_t MWin::IndexOfChild(MWin* child)
{
    std::lock_guard<std::recursive_mutex> hold(m_ChildLock);
    const auto found = std::find(m_Children.begin(), m_Children.end(), child);
    if (found == m_Children.end()) {
        return -1;
    }
    return int32_t(found - m_Children.begin());
}

// Takes the child out without deleting it, and clears its parent link only if that still points
// here. The child's owner and home owner stay as they are, so a window popped out for a drag still
// knows its home.
HRESULT MWin::RemoveChild(MWin* child)
{
    std::lock_guard<std::recursive_mutex> hold(m_ChildLock);
    const auto found = std::find(m_Children.begin(), m_Children.end(), child);
    if (found == m_Children.end()) {
        return E_FAIL;
    }
    m_Children.erase(found);
    if (child != nullptr && child->m_Parent == this) {
        child->SetParent(nullptr);
    }
    return S_OK;
}

MWin* MWin::GetChildAt(uint32_t index) const
{
    std::lock_guard<std::recursive_mutex> hold(m_ChildLock);
    return index < m_Children.size() ? m_Children[index] : nullptr;
}

uint32_t MWin::GetChildCount() const
{
    std::lock_guard<std::recursive_mutex> hold(m_ChildLock);
    return uint32_t(m_Children.size());
}

HRESULT MWin::AttachChildWindow(MWin* parent, MWin* child, uint32_t flags)
{
    if (parent == nullptr) {
        DebugMessage("ERROR: MWin: no parent to attach a window to");
        return E_INVALIDARG;
    }
    // Held over both steps, so no other thread sees the child added but not yet raised. AddChild
    // and MoveChildToFront lock the same mutex again, which works because it is recursive.
    std::lock_guard<std::recursive_mutex> hold(parent->m_ChildLock);
    const HRESULT result = parent->AddChild(child);
    if (FAILED(result)) {
        return result;
    }
    // The child is known not to be null here, since AddChild fails on null.
    child->m_Owner = parent;
    if ((flags & 0x1) != 0) {
        child->BringToFront(true);
    }
    return S_OK;
}

// The end of the list is the front: FindWindowAtPoint asks the last child first. Moving A in the
// list A, B, C gives B, C, A.
void MWin::MoveChildToFront(MWin* child)
{
    std::lock_guard<std::recursive_mutex> hold(m_ChildLock);
    const auto found = std::find(m_Children.begin(), m_Children.end(), child);
    if (found == m_Children.end()) {
        return;
    }
    m_Children.erase(found);
    m_Children.push_back(child);
}

// Searches depth first, beginning with this window, and returns the first match. Ids can repeat,
// so the place where the search starts decides which of two equal ids is found.
MWin* MWin::FindDescendantById(uint16_t id)
{
    if (m_Id == id) {
        return this;
    }
    std::lock_guard<std::recursive_mutex> hold(m_ChildLock);
    for (MWin* child : m_Children) {
        if (child == nullptr) {
            continue;
        }
        if (MWin* found = child->FindDescendantById(id)) {
            return found;
        }
    }
    return nullptr;
}

MWin* MWin::FindDescendantByName(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    if (m_Name == name) {
        return this;
    }
    std::lock_guard<std::recursive_mutex> hold(m_ChildLock);
    for (MWin* child : m_Children) {
        if (child == nullptr) {
            continue;
        }
        if (MWin* found = child->FindDescendantByName(name)) {
            return found;
        }
    }
    return nullptr;
}

// Appends to the caller's list without clearing it. This window itself is not tested, and the
// search does not go below a match, so a window of the type nested in another of the same type is
// not reported.
void MWin::CollectDescendantsOfType(uint32_t type, std::vector<MWin*>& found)
{
    std::lock_guard<std::recursive_mutex> hold(m_ChildLock);
    for (MWin* child : m_Children) {
        if (child == nullptr) {
            continue;
        }
        if (child->m_ControlType == type) {
            found.push_back(child);
        } else {
            child->CollectDescendantsOfType(type, found);
        }
    }
}

void MWin::DeleteAllChildren()
{
    // A lock below goes while the chain up to the anchor is still whole: the
    // children are cut loose before they are deleted.
    if ((m_StateFlags & STATE_FOCUS_LOCK_CHAIN) != 0) {
        MWin* lock = FindFocusLockWindow(this);
        // If no child carries the chain mark, the search ends at this window. It then holds the
        // lock itself and keeps it, since only its children are going away.
        if (lock != this) {
            UnlockFocus(lock);
        }
    }
    // Taken out first: each child's destructor would otherwise look for
    // itself in a list being walked.
    std::vector<MWin*> children;
    {
        std::lock_guard<std::recursive_mutex> hold(m_ChildLock);
        children.swap(m_Children);
    }
    for (MWin* child : children) {
        if (child == nullptr) {
            continue;
        }
        // With no parent link the child's destructor skips RemoveChild, and after the recursive
        // call it finds no children of its own to cut loose.
        child->m_Parent = nullptr;
        child->DeleteAllChildren();
        delete child;
    }
}

bool MWin::IsSelfOrAncestor(const MWin* window) const
{
    for (const MWin* ancestor = this; ancestor != nullptr; ancestor = ancestor->m_Parent) {
        if (ancestor == window) {
            return true;
        }
    }
    return false;
}

// ---- Identity ----

void MWin::SetName(const char* name)
{
    m_Name = name != nullptr ? name : "";
    PainterSetName();
}

// Null falls back to the parent, so the owner is null only for a window without a parent.
void MWin::SetOwner(MWin* owner)
{
    m_Owner = owner != nullptr ? owner : m_Parent;
}

// The name is built at the first call and then kept, so a later SetName does not change it. With
// name Bag, id 7 and counter 3 the text is Bag_7_3 before AppendUniqueSuffix works on it. The
// counter is shared by all windows, which tells apart two with the same name and id.
const std::string& MWin::GetUniqueName()
{
    if (m_RenderTextureName.empty()) {
        static std::atomic<unsigned long> s_Made{0};
        char text[64];
        std::snprintf(text, sizeof(text), "_%lu_%lu", static_cast<unsigned long>(m_Id), s_Made.fetch_add(1));
        m_RenderTextureName = m_Name + text;
        AppendUniqueSuffix(m_RenderTextureName);
    }
    return m_RenderTextureName;
}

// ---- Lifecycle ----

void MWin::Close()
{
    // A second Close does nothing, so the window is queued once. The flag is set before Hide runs,
    // and HitTest fails for a closing window, so this Hide sends no mouse leave message and does
    // not refresh the hover.
    if (m_Closing != 0) {
        return;
    }
    m_Closing = 1;
    UnregisterFromUpdates();
    Hide(true);
    CMWinDeletionList::Get().Add(this);
}

// ---- Geometry ----

void MWin::SetPosition(int32_t x, int32_t y)
{
    m_X = Clamp16(x);
    m_Y = Clamp16(y);
    // The local rectangle includes its right and bottom edges, unlike the screen rectangle. At x
    // 10 with width 100 its right is 109, while GetBounds gives 110.
    m_LocalRect.left = m_X;
    m_LocalRect.top = m_Y;
    m_LocalRect.right = int16_t(m_X + m_Width - 1);
    m_LocalRect.bottom = int16_t(m_Y + m_Height - 1);
    m_Moved = 1;
    RecalculateRects();
}

void MWin::SetSize(uint16_t width, uint16_t height)
{
    if (width == 0 || height == 0) {
        DebugMessage("%s setting size %d x %d", m_Name.c_str(), int(width), int(height));
        // A single zero side takes the value of the other, so 0 x 24 becomes 24 x 24. If both are
        // zero the size stays 0 x 0.
        if (width == 0) {
            width = height;
        } else {
            height = width;
        }
    }
    const int16_t newWidth = int16_t(std::min<uint16_t>(width, INT16_MAX));
    const int16_t newHeight = int16_t(std::min<uint16_t>(height, INT16_MAX));
    // The first size that is not zero also becomes the design size. Later calls leave that alone,
    // and SetDesignSize is the way to change it.
    if (m_DesignWidth == 0 && m_DesignHeight == 0) {
        m_DesignWidth = newWidth;
        m_DesignHeight = newHeight;
    }
    if (newWidth != m_Width || newHeight != m_Height) {
        m_Resized = 1;
    }
    m_Width = newWidth;
    m_Height = newHeight;
    m_LocalRect.right = int16_t(m_X + m_Width - 1);
    m_LocalRect.bottom = int16_t(m_Y + m_Height - 1);
    RecalculateRects();
}

// Takes zero and negative sizes as they are, without the repairs SetSize makes. The screen
// rectangles are not recomputed here, so they keep their old values until the next
// RecalculateRects.
void MWin::SetSignedSize(int16_t width, int16_t height)
{
    if (width != m_Width || height != m_Height) {
        m_Resized = 1;
    }
    m_Width = width;
    m_Height = height;
    m_LocalRect.right = int16_t(m_X + m_Width - 1);
    m_LocalRect.bottom = int16_t(m_Y + m_Height - 1);
    m_NodeDirty = 1;
}

// The size comes before the position in the parameters. Unless both width and height are positive,
// the old size stays and only the window's position changes. With recalc false the screen
// rectangles of this window and its children keep their old values, and the moved and resized
// marks stay set until RecalculateRects runs.
void MWin::SetPositionAndSize(int32_t width, int32_t height, int32_t x, int32_t y, bool recalc)
{
    const int16_t newX = Clamp16(x);
    const int16_t newY = Clamp16(y);
    if (newX != m_X || newY != m_Y) {
        m_Moved = 1;
    }
    m_X = newX;
    m_Y = newY;
    if (width > 0 && height > 0) {
        const int16_t newWidth = Clamp16(width);
        const int16_t newHeight = Clamp16(height);
        if (newWidth != m_Width || newHeight != m_Height) {
            m_Resized = 1;
        }
        m_Width = newWidth;
        m_Height = newHeight;
    }
    // The initialiser runs left, right, top, bottom.
    m_LocalRect = {m_X, int16_t(m_X + m_Width - 1), m_Y, int16_t(m_Y + m_Height - 1)};
    m_NodeDirty = 1;
    if (recalc) {
        RecalculateRects();
    }
}

// Subtracts the offset stored by SetDragging, so the point that was grabbed stays under the
// cursor. With a grab 12 pixels from the left edge and the cursor at x 300, the window goes to x
// 288.
void MWin::SetPositionRelative(int32_t x, int32_t y)
{
    SetPosition(x - m_DragGrabX, y - m_DragGrabY);
}

void MWin::SetDesignSize(int16_t width, int16_t height)
{
    if (width > 0 && height > 0) {
        m_DesignWidth = width;
        m_DesignHeight = height;
    }
}

platform::RECT MWin::GetBounds() const
{
    platform::RECT bounds;
    bounds.left = m_X;
    bounds.top = m_Y;
    bounds.right = m_X + m_Width;
    bounds.bottom = m_Y + m_Height;
    return bounds;
}

// The point is in the parent's coordinates, and all four edges count as inside, where HitTest
// leaves out the right and bottom ones. For x 10, width 100 and margin 5, px may run from 5 to
// 115.
bool MWin::ContainsPoint(int32_t px, int32_t py, int32_t margin) const
{
    return px >= m_X - margin && px <= m_X + m_Width + margin && py >= m_Y - margin &&
           py <= m_Y + m_Height + margin;
}

// Adds the positions of this window and all its parents, in 16 bits at each step. ScreenToLocal
// subtracts the same values in the same width, so each undoes the other for 16-bit input, even
// where a sum wraps.
void MWin::LocalToScreen(int32_t& x, int32_t& y) const
{
    int16_t sumX = int16_t(x);
    int16_t sumY = int16_t(y);
    for (const MWin* window = this; window != nullptr; window = window->m_Parent) {
        sumX = int16_t(sumX + window->m_X);
        sumY = int16_t(sumY + window->m_Y);
    }
    x = sumX;
    y = sumY;
}

void MWin::ScreenToLocal(int32_t& x, int32_t& y) const
{
    int16_t localX = int16_t(x);
    int16_t localY = int16_t(y);
    for (const MWin* window = this; window != nullptr; window = window->m_Parent) {
        localX = int16_t(localX - window->m_X);
        localY = int16_t(localY - window->m_Y);
    }
    x = localX;
    y = localY;
}

void MWin::CalcScreenRect()
{
    int16_t left = 0;
    int16_t top = 0;
    for (const MWin* window = this; window != nullptr; window = window->m_Parent) {
        left = int16_t(left + window->m_X);
        top = int16_t(top + window->m_Y);
    }
    m_ScreenRect.left = left;
    m_ScreenRect.top = top;
    m_ScreenRect.right = left + m_Width;
    m_ScreenRect.bottom = top + m_Height;
    // The hit rectangle starts again from the plain screen rectangle. Whatever
    // ExpandRectToChildren, UniteHitRect or SetBoundsRecursive had done to it is lost, so they
    // must be called after this and not before.
    m_HitRect = m_ScreenRect;
    // Left empty so that the next GetDrawRect computes it anew.
    m_DrawRect = platform::RECT();
    m_NodeDirty = 1;
}

// Must run after a change of position, because the screen rectangles of all windows below depend
// on it. Each window sums its own chain of parents, so the result doesn't depend on the parent's
// rectangle being up to date.
void MWin::RecalculateRects()
{
    CalcScreenRect();
    m_Resized = 0;
    m_Moved = 0;
    PainterSetRect();
    const uint32_t count = GetChildCount();
    // GetChildAt takes the lock for each step and returns null beyond the end, so a list that
    // shrinks during the walk is not read out of range.
    for (uint32_t index = 0; index < count; ++index) {
        if (MWin* child = GetChildAt(index)) {
            child->RecalculateRects();
        }
    }
}

// Computes on demand. A window whose width or height is zero always looks empty, so it is computed
// again at every call, which also resets its hit rectangle.
const platform::RECT& MWin::GetLayoutRect()
{
    if (IsEmptyRect(m_ScreenRect)) {
        CalcScreenRect();
    }
    return m_ScreenRect;
}

const platform::RECT& MWin::GetHitRect()
{
    if (IsEmptyRect(m_HitRect)) {
        CalcScreenRect();
    }
    return m_HitRect;
}

// Works from the bottom up: a child grows to hold its own children before it is united into this
// one. FindWindowAtPoint enters a window only if its hit rectangle holds the point, so a child
// sticking out of its parent can't be reached there without this.
void MWin::ExpandRectToChildren()
{
    CalcScreenRect();
    const uint32_t count = GetChildCount();
    for (uint32_t index = 0; index < count; ++index) {
        if (MWin* child = GetChildAt(index)) {
            child->ExpandRectToChildren();
            UniteRect(m_HitRect, child->m_HitRect);
        }
    }
}

void MWin::UniteHitRect(const platform::RECT& rect)
{
    // Called for its effect: it fills a hit rectangle that is still empty, so the union doesn't
    // start from that.
    GetHitRect();
    UniteRect(m_HitRect, rect);
}

void MWin::SetBoundsRecursive(platform::RECT* rect)
{
    if (rect == nullptr) {
        return;
    }
    m_HitRect = *rect;
    // The bounds grow from child to child. The second child receives the given rectangle united
    // with the hit rectangles of the first child and its own, while this window keeps the given
    // rectangle alone. A child's hit rectangle is read before the recursive call overwrites it.
    platform::RECT bounds = m_HitRect;
    const uint32_t count = GetChildCount();
    for (uint32_t index = 0; index < count; ++index) {
        if (MWin* child = GetChildAt(index)) {
            UniteRect(bounds, child->GetHitRect());
            child->SetBoundsRecursive(&bounds);
        }
    }
}

const platform::RECT& MWin::GetDrawRect()
{
    if (IsEmptyRect(m_DrawRect)) {
        CalcDrawRect();
    }
    return m_DrawRect;
}

const platform::RECT& MWin::CalcDrawRect()
{
    if (IsEmptyRect(m_ScreenRect)) {
        CalcScreenRect();
    }
    m_DrawRect = m_ScreenRect;
    return m_DrawRect;
}

// ---- Hit testing ----

bool MWin::HitTest(int32_t x, int32_t y)
{
    if (m_Closing != 0) {
        return false;
    }
    // Right and bottom lie outside: with left 10 and right 110, x 109 hits and x 110 misses. The
    // painter is asked only for points inside, and gets them relative to the top left corner of
    // the hit rectangle.
    const platform::RECT& rect = GetHitRect();
    const bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
    if (inside && m_PixelHitTest != 0 && m_Painter != nullptr) {
        return PainterHitTest(x - rect.left, y - rect.top);
    }
    return inside;
}

MWin* MWin::FindWindowAtPoint(int32_t x, int32_t y)
{
    // A dragged window is passed over, so the search finds what lies beneath it. The children are
    // asked from last to first, which gives the frontmost one. A mouse-transparent window never
    // returns itself, but a child of it can still be found.
    if (m_Closing != 0 || (m_Flags & FLAG_HIDDEN) != 0 || m_Dragging || !HitTest(x, y)) {
        return nullptr;
    }
    if ((m_Flags & FLAG_SUBTREE_TRANSPARENT) == 0) {
        for (uint32_t index = GetChildCount(); index > 0; --index) {
            MWin* child = GetChildAt(index - 1);
            if (child == nullptr || child->m_Closing != 0 ||
                (child->m_Flags & (FLAG_HIDDEN | FLAG_SUBTREE_TRANSPARENT)) != 0) {
                continue;
            }
            if (MWin* found = child->FindWindowAtPoint(x, y)) {
                return found;
            }
        }
    }
    return (m_Flags & FLAG_MOUSE_TRANSPARENT) != 0 ? nullptr : this;
}

void MWin::SetMouseTransparent(bool transparent)
{
    if (transparent) {
        m_Flags |= FLAG_MOUSE_TRANSPARENT;
    } else {
        m_Flags &= ~FLAG_MOUSE_TRANSPARENT;
    }
}

// Settles the children first. A window gets the subtree flag only if it and everything below it
// are mouse-transparent; a window without children goes by its own flag. SetMouseTransparent does
// not update the subtree flag, so this has to run again after such a change.
void MWin::UpdateSubtreeMouseTransparency()
{
    bool allTransparent = true;
    const uint32_t count = GetChildCount();
    for (uint32_t index = 0; index < count; ++index) {
        MWin* child = GetChildAt(index);
        if (child == nullptr) {
            continue;
        }
        child->UpdateSubtreeMouseTransparency();
        if ((child->m_Flags & FLAG_SUBTREE_TRANSPARENT) == 0) {
            allTransparent = false;
        }
    }
    if (allTransparent && (m_Flags & FLAG_MOUSE_TRANSPARENT) != 0) {
        m_Flags |= FLAG_SUBTREE_TRANSPARENT;
    } else {
        m_Flags &= ~FLAG_SUBTREE_TRANSPARENT;
    }
}

// ---- Showing, hiding, disabling ----

void MWin::Show()
{
    if (m_Closing != 0) {
        return;
    }
    // This precedes the hidden test, so a window that was never hidden is initialized by its first
    // Show too.
    if (m_Initialized == 0) {
        Initialize();
    }
    if ((m_Flags & FLAG_HIDDEN) == 0) {
        return;
    }
    m_StateFlags &= ~STATE_HIDDEN_SINCE_SHOWN;
    m_NodeDirty = 1;
    // Must precede AutoFocusSubtree, because SetKeyboardFocus refuses hidden windows.
    m_Flags &= ~FLAG_HIDDEN;
    AutoFocusSubtree(this);
    OnVisibilityChanged(true);
}

void MWin::Hide(bool notifyParent)
{
    if ((m_Flags & FLAG_HIDDEN) != 0) {
        return;
    }
    if ((m_StateFlags & STATE_FOCUS_LOCK_CHAIN) != 0) {
        // The lock may sit on this window or on one below it; the chain marks lead to it.
        UnlockFocus(FindFocusLockWindow(this));
    }
    int32_t cursorX = 0;
    int32_t cursorY = 0;
    GetGuiCursorPosition(cursorX, cursorY);
    // Kept for the end of the method, since the hover refresh is needed only if this window was
    // under the cursor. The leave message goes out before the hidden flag is set.
    const bool underCursor = HitTest(cursorX, cursorY);
    if (underCursor) {
        RouteMessage(this, MakeMWinMessage(MWIN_MOUSE_LEAVE, 0), 0, 0);
    }
    m_Flags |= FLAG_HIDDEN;
    m_StateFlags |= STATE_HIDDEN_SINCE_SHOWN;
    OnVisibilityChanged(false);
    if (notifyParent && m_Parent != nullptr) {
        m_Parent->OnVisibilityChanged(false);
    }
    ReleaseFocusInSubtree(this);
    if (g_FocusLockWindow == this) {
        UnlockFocus(this);
    }
    if (m_RefreshHoverOnHide != 0 && s_HoverRefreshHolds == 0 && underCursor && g_AnchorWindow != nullptr) {
        // The window now under the cursor gets its enter message.
        RouteMessage(g_AnchorWindow, MakeMWinMessage(MWIN_MOUSE_MOVE, 0),
                     reinterpret_cast<uintptr_t>(&g_AnchorWindow->m_LocalRect), PackGuiPoint(cursorX, cursorY));
    }
}

// Hides the direct children only. Windows further down keep their own flag, but IsHidden with
// checkParents reports them as hidden because of the parent above them.
void MWin::HideRecursive(bool hideSelf)
{
    if (hideSelf) {
        Hide(true);
    }
    const uint32_t count = GetChildCount();
    for (uint32_t index = 0; index < count; ++index) {
        if (MWin* child = GetChildAt(index)) {
            child->Hide(true);
        }
    }
}

bool MWin::IsHidden(bool checkParents) const
{
    if (m_Closing != 0) {
        return true;
    }
    // The hidden flag is looked up on the parents as well if asked for, the closing mark only on
    // this window.
    for (const MWin* window = this; window != nullptr; window = window->m_Parent) {
        if ((window->m_Flags & FLAG_HIDDEN) != 0) {
            return true;
        }
        if (!checkParents) {
            break;
        }
    }
    return false;
}

bool MWin::IsHidden(const MWin* window, bool checkParents)
{
    // Null counts as hidden, so callers need no test of their own.
    return window == nullptr || window->IsHidden(checkParents);
}

void MWin::SetDisabled(bool disabled, bool grey)
{
    // A repeated call changes nothing, not even the grey setting. To go from disabled without grey
    // to disabled with grey, the window has to be enabled in between.
    if ((m_Disabled != 0) == disabled) {
        return;
    }
    m_NodeDirty = 1;
    m_Disabled = disabled ? 1 : 0;
    if (disabled) {
        m_GreyWithDisable = grey ? 1 : 0;
        if (grey) {
            SetGreyed(true);
        }
    } else {
        // Enabling takes back only the grey that disabling put on. A window greyed through
        // SetGreyed and then disabled without grey stays grey when it is enabled again.
        if (m_GreyWithDisable != 0) {
            SetGreyed(false);
        }
        m_GreyWithDisable = 0;
    }
}

void MWin::SetDisabledRecursive(bool disabled, bool grey)
{
    SetDisabled(disabled, grey);
    const uint32_t count = GetChildCount();
    for (uint32_t index = 0; index < count; ++index) {
        if (MWin* child = GetChildAt(index)) {
            child->SetDisabledRecursive(disabled, grey);
        }
    }
}

void MWin::SetGreyed(bool greyed)
{
    m_Greyed = greyed ? 1 : 0;
    // A window with its own disabled image shows that. Otherwise the painter's alpha drops to 102
    // of 255, which is 40 percent.
    if ((m_ImageStates & HAS_IMAGE_DISABLED) != 0) {
        SetImageState(greyed ? IMAGE_DISABLED : IMAGE_NORMAL);
    } else {
        PainterSetAlpha(greyed ? 102 : 255);
    }
}

void MWin::SetGreyedRecursive(bool greyed)
{
    SetGreyed(greyed);
    const uint32_t count = GetChildCount();
    for (uint32_t index = 0; index < count; ++index) {
        if (MWin* child = GetChildAt(index)) {
            child->SetGreyedRecursive(greyed);
        }
    }
}

// A null array sets all five ids to 0. The index into the array is the direction, 0 to 4, that
// FocusNavigate takes.
void MWin::SetNavigation(int32_t levelsUp, const uint16_t ids[5])
{
    m_NavLevelsUp = levelsUp;
    for (int index = 0; index < 5; ++index) {
        m_NavIds[index] = ids != nullptr ? ids[index] : 0;
    }
}

// ---- Text and fonts ----

void MWin::SetText(const char* text)
{
    m_Text = text != nullptr ? text : "";
    m_NodeDirty = 1;
}

void MWin::SetFullTextString(const std::string& text)
{
    m_FullText = text;
    m_NodeDirty = 1;
}

void MWin::SetFullText(const char* text)
{
    SetFullTextString(text != nullptr ? text : "");
}

void MWin::SetFontName(const char* name)
{
    // Null keeps the current font name, whereas null given to SetText empties the text.
    if (name != nullptr) {
        m_FontName = name;
    }
    m_NodeDirty = 1;
}

void MWin::SetSecondaryFontName(const char* name)
{
    if (name != nullptr) {
        m_SecondaryFontName = name;
    }
}

void MWin::SetFontRecord(const SMWinFontRecord& record, bool dynamicFont)
{
    m_FontRecord = record;
    m_DynamicFont = dynamicFont ? 1 : 0;
    m_NodeDirty = 1;
}

void MWin::SetTextFormatFlags(int32_t flags)
{
    m_TextFormat = flags;
    m_NodeDirty = 1;
}

void MWin::SetTextColor(uint32_t argb)
{
    m_TextColor = argb;
    m_NodeDirty = 1;
}

void MWin::SetTextShadowColor(uint32_t argb)
{
    m_TextShadowColor = argb;
    m_NodeDirty = 1;
}

void MWin::SetTextShadow(bool on)
{
    if (on) {
        m_Flags |= FLAG_TEXT_SHADOW;
    } else {
        m_Flags &= ~FLAG_TEXT_SHADOW;
    }
    m_NodeDirty = 1;
}

void MWin::SetTextOffset(int16_t x, int16_t y)
{
    m_TextOffsetX = x;
    m_TextOffsetY = y;
}

void MWin::SetEmbossed(bool on)
{
    m_Embossed = on ? 1 : 0;
    m_NodeDirty = 1;
}

void MWin::SetMouseOver(bool over)
{
    m_MouseOver = over ? 1 : 0;
    m_NodeDirty = 1;
}

// ---- Colours ----

void MWin::SetTintColorRGB(int32_t r, int32_t g, int32_t b)
{
    // Packs the three colours under full alpha: 0x12, 0x34, 0x56 give 0xFF123456. Only the low
    // eight bits of each count, so 256 becomes 0. The colour is stored even while tinting is off,
    // but reaches the painter only when it is on.
    m_TintColor = 0xFF000000u | (uint32_t(r & 0xFF) << 16) | (uint32_t(g & 0xFF) << 8) | uint32_t(b & 0xFF);
    if (m_TintEnabled != 0) {
        PainterSetTint(m_TintColor, true);
    }
    const uint32_t count = GetChildCount();
    for (uint32_t index = 0; index < count; ++index) {
        if (MWin* child = GetChildAt(index)) {
            child->SetTintColorRGB(r, g, b);
        }
    }
    m_NodeDirty = 1;
}

void MWin::SetTintColor(uint32_t argb, bool rgbOnly)
{
    m_NodeDirty = 1;
    m_TintColor = argb;
    if (m_TintEnabled != 0) {
        PainterSetTint(argb, rgbOnly);
    }
    const uint32_t count = GetChildCount();
    for (uint32_t index = 0; index < count; ++index) {
        if (MWin* child = GetChildAt(index)) {
            // The children get the same colour but always with rgbOnly true, whatever the caller
            // chose for this window.
            child->SetTintColor(argb, true);
        }
    }
}

// ---- Z-order and dragging ----

void MWin::BringToFront(bool on)
{
    if (on && m_Parent != nullptr) {
        m_Parent->MoveChildToFront(this);
    }
}

void MWin::PopOutToRoot()
{
    // Climbs to the topmost window. If that is already the parent, taking the window out and
    // adding it again still moves it to the end of the list. The stored position keeps its numbers
    // but now counts from the top window.
    MWin* root = m_Parent;
    while (root != nullptr && root->m_Parent != nullptr) {
        root = root->m_Parent;
    }
    if (root == nullptr) {
        return;
    }
    // Last among the top window's children: drawn above everything.
    m_Parent->RemoveChild(this);
    root->AddChild(this);
    RecalculateRects();
}

void MWin::ReturnToOwner(bool keepPosition)
{
    MWin* home = m_HomeOwner;
    // A window that is already home keeps its place in the list. Otherwise it must leave its
    // present parent first, because AddChild refuses a child of another window. If the home was
    // deleted during the drag, the window stays where it is.
    if (home != nullptr && home != m_Parent) {
        if (m_Parent != nullptr) {
            m_Parent->RemoveChild(this);
        }
        {
            std::lock_guard<std::recursive_mutex> hold(home->m_ChildLock);
            home->AddChild(this);
        }
        m_Owner = home;
        home->MoveChildToFront(this);
        RecalculateRects();
    }
    // Puts back the position stored when the drag began, which is relative to the home window.
    if (!keepPosition) {
        SetPosition(m_DragSavedX, m_DragSavedY);
    }
}

int MWin::SetDragging(bool start, bool keepPosition)
{
    // Returns 0 only for a window that can't be dragged. The answer is 1 in every other case, also
    // when no drag starts or ends.
    if (!m_Draggable) {
        return 0;
    }
    if (!start) {
        if (g_DraggedWindow == this) {
            m_Dragging = false;
            g_DraggedWindow = nullptr;
            ReturnToOwner(keepPosition);
        }
        return 1;
    }
    if (m_Parent == nullptr) {
        // The anchor window has nowhere above it to go.
        return 1;
    }
    if (g_DraggedWindow != nullptr && g_DraggedWindow != this) {
        // One drag at a time: the earlier window goes home first.
        g_DraggedWindow->SetDragging(false, false);
    }
    m_Dragging = true;
    // Stored before PopOutToRoot replaces the parent; without it ReturnToOwner would not find the
    // way back.
    m_HomeOwner = m_Parent;
    m_DragSavedX = m_X;
    m_DragSavedY = m_Y;
    int32_t cursorX = 0;
    int32_t cursorY = 0;
    GetGuiCursorPosition(cursorX, cursorY);
    const platform::RECT& hit = GetHitRect();
    // The offset of the cursor inside the window, used by SetPositionRelative: cursor x 300 over a
    // left edge at 288 gives 12.
    m_DragGrabX = Clamp16(cursorX - hit.left);
    m_DragGrabY = Clamp16(cursorY - hit.top);
    g_DraggedWindow = this;
    // The lock is released before PopOutToRoot, while the old parents, which carry the marks, are
    // still linked above this window.
    if ((m_StateFlags & STATE_FOCUS_LOCK_CHAIN) != 0) {
        UnlockFocus(FindFocusLockWindow(this));
    }
    if (g_FocusLockWindow == this) {
        UnlockFocus(this);
    }
    PopOutToRoot();
    return 1;
}

MWin* MWin::GetDraggedWindow()
{
    return g_DraggedWindow;
}

// ---- Keyboard focus, focus lock, capture ----

MWin* MWin::SetKeyboardFocus(MWin* window)
{
    // Null is ignored and does not clear the focus; ClearKeyboardFocus does that. A refused window
    // returns the present holder and a successful change returns the former one, so the result
    // alone does not tell whether the focus moved.
    if (window == nullptr) {
        return nullptr;
    }
    if (window->IsHidden(true) || window == g_KeyboardFocus || (window->m_Flags & FLAG_NO_FOCUS) != 0) {
        return g_KeyboardFocus;
    }
    MWin* previous = g_KeyboardFocus;
    ClearKeyboardFocus();
    g_KeyboardFocus = window;
    // The flag follows the focus also for a window without a callback: the
    // subtree release looks for it.
    window->NotifySelf(MWIN_FOCUS_GAINED, 0, 0);
    window->m_Flags |= FLAG_FOCUSED;
    window->OnStateChanged();
    return previous;
}

void MWin::ClearKeyboardFocus()
{
    MWin* holder = g_KeyboardFocus;
    // Cleared before the callback runs, so a callback that asks for the focus finds none, and one
    // that clears it again causes no second message.
    g_KeyboardFocus = nullptr;
    if (holder != nullptr) {
        holder->NotifySelf(MWIN_FOCUS_LOST, 0, 0);
        holder->m_Flags &= ~FLAG_FOCUSED;
        holder->OnStateChanged();
    }
}

MWin* MWin::GetKeyboardFocus()
{
    return g_KeyboardFocus;
}

void MWin::AutoFocusSubtree(MWin* window)
{
    if (window == nullptr) {
        return;
    }
    // The parent comes before its children, and each window that accepts takes the focus from the
    // one before. If several windows ask for it, the last one in this order keeps it.
    if ((window->m_FocusFlags & FOCUS_ON_SHOW) != 0) {
        SetKeyboardFocus(window);
    }
    std::lock_guard<std::recursive_mutex> hold(window->m_ChildLock);
    // SetKeyboardFocus runs callbacks, and the recursive lock lets them change this list on the
    // same thread. An index checked against the size each time survives that, where an iterator
    // might not.
    for (size_t index = 0; index < window->m_Children.size(); ++index) {
        AutoFocusSubtree(window->m_Children[index]);
    }
}

void MWin::ReleaseFocusInSubtree(MWin* window)
{
    if (window == nullptr || g_KeyboardFocus == nullptr) {
        return;
    }
    // Climbs from the focused window instead of searching the subtree, so the cost is the depth of
    // the tree. The window itself counts as part of its subtree.
    for (const MWin* ancestor = g_KeyboardFocus; ancestor != nullptr; ancestor = ancestor->m_Parent) {
        if (ancestor == window) {
            ClearKeyboardFocus();
            return;
        }
    }
}

MWin* MWin::FocusNavigate(MWin* window, int32_t direction)
{
    if (window == nullptr || direction < 0 || direction > 4) {
        return nullptr;
    }
    MWin* root = window->m_Parent;
    if (root == nullptr) {
        return nullptr;
    }
    // With 0 levels the search starts at the parent, with 1 at the grandparent, and it stops early
    // at the topmost window.
    for (int32_t level = 0; level < window->m_NavLevelsUp && root->m_Parent != nullptr; ++level) {
        root = root->m_Parent;
    }
    MWin* found = root->FindDescendantById(window->m_NavIds[direction]);
    if (found != nullptr && (found->m_FocusFlags & FOCUS_NAVIGABLE) != 0 && !found->IsHidden(true)) {
        SetKeyboardFocus(found);
    }
    // The window found is returned even if it is hidden or not navigable and so did not get the
    // focus.
    return found;
}

// Marks or clears this window and all its parents, so one flag test on any of them tells that the
// lock is at or below it. The parent links must not change between setting and clearing, or marks
// would stay behind.
void MWin::SetFocusLockChain(bool on)
{
    for (MWin* window = this; window != nullptr; window = window->m_Parent) {
        if (on) {
            window->m_StateFlags |= STATE_FOCUS_LOCK_CHAIN;
        } else {
            window->m_StateFlags &= ~STATE_FOCUS_LOCK_CHAIN;
        }
    }
}

MWin* MWin::LockFocus(MWin* window)
{
    if (window == nullptr) {
        return nullptr;
    }
    if (window->IsHidden(true)) {
        DebugMessage("Unable to lock focus for hidden windows.");
        return nullptr;
    }
    // The old lock goes before the new marks are set. Two chains can share parents, and clearing
    // the old one afterwards would wipe marks the new one needs. The result is null both on
    // failure and when there was no earlier lock.
    MWin* previous = g_FocusLockWindow;
    if (previous != nullptr) {
        UnlockFocus(previous);
    }
    g_FocusLockWindow = window;
    window->SetFocusLockChain(true);
    return previous;
}

void MWin::UnlockFocus(MWin* window)
{
    // Only the window that holds the lock can release it; a call for another window has no effect.
    if (window == nullptr || window != g_FocusLockWindow) {
        return;
    }
    g_FocusLockWindow = nullptr;
    window->SetFocusLockChain(false);
}

MWin* MWin::FindFocusLockWindow(MWin* start)
{
    if (start == nullptr || (start->m_StateFlags & STATE_FOCUS_LOCK_CHAIN) == 0) {
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> hold(start->m_ChildLock);
    // Follows the marked child at each level; the last marked window is the one holding the lock.
    // If A and its child B are marked and no child of B is, the result is B.
    for (size_t index = start->m_Children.size(); index > 0; --index) {
        MWin* child = start->m_Children[index - 1];
        if (child != nullptr && (child->m_StateFlags & STATE_FOCUS_LOCK_CHAIN) != 0) {
            return FindFocusLockWindow(child);
        }
    }
    return start;
}

MWin* MWin::GetFocusLockWindow()
{
    return g_FocusLockWindow;
}

// Null is allowed and ends the capture. No window is told of the change, and the former one is
// returned so that a caller can put it back.
MWin* MWin::SetMouseCaptureWindow(MWin* window)
{
    MWin* previous = g_CaptureWindow;
    g_CaptureWindow = window;
    return previous;
}

MWin* MWin::GetMouseCaptureWindow()
{
    return g_CaptureWindow;
}

bool MWin::ReleaseMouseCapture()
{
    const bool wasSet = g_CaptureWindow != nullptr;
    g_CaptureWindow = nullptr;
    return wasSet;
}

MWin* MWin::GetHoverWindow()
{
    return g_HoverWindow;
}

void MWin::SetHoverWindow(MWin* window)
{
    g_HoverWindow = window;
}

MWin* MWin::GetAnchorWindow()
{
    return g_AnchorWindow;
}

void MWin::SetAnchorWindow(MWin* window)
{
    g_AnchorWindow = window;
}

void ResetGuiState()
{
    // The lock goes through UnlockFocus because its marks sit on the windows themselves. The other
    // pointers are dropped without any message, and the anchor stays.
    if (g_FocusLockWindow != nullptr) {
        MWin::UnlockFocus(g_FocusLockWindow);
    }
    g_KeyboardFocus = nullptr;
    g_CaptureWindow = nullptr;
    g_DraggedWindow = nullptr;
    g_HoverWindow = nullptr;
}

// ---- Messages ----

intptr_t MWin::CallMessageCallback(uint32_t message, uintptr_t param, uintptr_t data)
{
    // A window without a callback answers 0, the same as a callback that returns 0.
    if (m_Callback == nullptr) {
        return 0;
    }
    return m_Callback(this, message, param, data);
}

intptr_t MWin::NotifySelf(uint32_t code, uintptr_t param, uintptr_t data)
{
    // Packs the window's own id into the message, so one callback can serve several windows and
    // tell them apart.
    return CallMessageCallback(MakeMWinMessage(code, m_Id), param, data);
}

// ---- Update registry ----

void MWin::RegisterForUpdates()
{
    CMWinTimerList::Get().Register(this);
}

void MWin::UnregisterFromUpdates()
{
    // Does nothing for a window that isn't registered, so Close can call it without asking.
    if (m_UpdatesRegistered != 0) {
        CMWinTimerList::Get().Unregister(this);
    }
}
