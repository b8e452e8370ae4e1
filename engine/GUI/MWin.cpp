#include "engine/GUI/MWin.h"

#include "engine/Core/DebugLog.h"

#include <algorithm>

namespace
{
MWin* g_DraggedWindow = nullptr;   // main thread
MWin* g_KeyboardFocus = nullptr;   // main thread
}

MWin::MWin(MWin* parent)
{
    if (parent != nullptr) {
        parent->AddChild(this);
    }
}

MWin::~MWin()
{
    if (g_KeyboardFocus == this) {
        g_KeyboardFocus = nullptr;
    }
    // A drag must not outlive its window, nor send it home to a freed one.
    if (g_DraggedWindow == this) {
        g_DraggedWindow = nullptr;
    } else if (g_DraggedWindow != nullptr && g_DraggedWindow->m_HomeOwner == this) {
        g_DraggedWindow->m_HomeOwner = nullptr;
    }
    std::vector<MWin*> children;
    {
        std::lock_guard<std::mutex> hold(m_ChildLock);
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
        }
    }
    if (m_Parent != nullptr) {
        m_Parent->RemoveChild(this);
    }
}

MWin* MWin::SetParent(MWin* parent)
{
    m_Parent = parent;
    return parent;
}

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
        std::lock_guard<std::mutex> hold(m_ChildLock);
        if (std::find(m_Children.begin(), m_Children.end(), child) == m_Children.end()) {
            m_Children.push_back(child);
        }
    }
    child->SetParent(this);
    return S_OK;
}

MWin* MWin::GetChild(uint32_t index)
{
    return GetChildAt(index);
}

int32_t MWin::IndexOfChild(MWin* child)
{
    std::lock_guard<std::mutex> hold(m_ChildLock);
    const auto found = std::find(m_Children.begin(), m_Children.end(), child);
    if (found == m_Children.end()) {
        return -1;
    }
    return int32_t(found - m_Children.begin());
}

HRESULT MWin::RemoveChild(MWin* child)
{
    {
        std::lock_guard<std::mutex> hold(m_ChildLock);
        const auto found = std::find(m_Children.begin(), m_Children.end(), child);
        if (found == m_Children.end()) {
            return E_FAIL;
        }
        m_Children.erase(found);
    }
    if (child != nullptr && child->m_Parent == this) {
        child->SetParent(nullptr);
    }
    return S_OK;
}

MWin* MWin::GetChildAt(uint32_t index) const
{
    std::lock_guard<std::mutex> hold(m_ChildLock);
    return index < m_Children.size() ? m_Children[index] : nullptr;
}

uint32_t MWin::GetChildCount() const
{
    std::lock_guard<std::mutex> hold(m_ChildLock);
    return uint32_t(m_Children.size());
}

void MWin::SetPosition(int32_t x, int32_t y)
{
    m_X = int16_t(std::clamp<int32_t>(x, INT16_MIN, INT16_MAX));
    m_Y = int16_t(std::clamp<int32_t>(y, INT16_MIN, INT16_MAX));
}

void MWin::SetSize(uint16_t width, uint16_t height)
{
    if (width == 0 || height == 0) {
        DebugMessage("%s setting size %d x %d", m_Name.c_str(), int(width), int(height));
        if (width == 0) {
            width = height;
        } else {
            height = width;
        }
    }
    m_Width = int16_t(std::min<uint16_t>(width, INT16_MAX));
    m_Height = int16_t(std::min<uint16_t>(height, INT16_MAX));
}

void MWin::Show()
{
    m_Flags &= ~FLAG_HIDDEN;
}

void MWin::Hide(bool notifyParent)
{
    m_Flags |= FLAG_HIDDEN;
}

bool MWin::IsHidden(bool checkParents) const
{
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
    return window == nullptr || window->IsHidden(checkParents);
}

int MWin::SetDragging(bool start, bool keepPosition)
{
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
    m_HomeOwner = m_Parent;
    m_DragSavedX = m_X;
    m_DragSavedY = m_Y;
    g_DraggedWindow = this;
    PopOutToRoot();
    return 1;
}

void MWin::ReturnToOwner(bool keepPosition)
{
    MWin* home = m_HomeOwner;
    m_HomeOwner = nullptr;
    if (home != nullptr && home != m_Parent) {
        if (m_Parent != nullptr) {
            m_Parent->RemoveChild(this);
        }
        home->AddChild(this);
    }
    if (!keepPosition) {
        SetPosition(m_DragSavedX, m_DragSavedY);
    }
}

void MWin::PopOutToRoot()
{
    MWin* root = m_Parent;
    while (root != nullptr && root->m_Parent != nullptr) {
        root = root->m_Parent;
    }
    if (root == nullptr) {
        return;
    }
    // Last among the anchor's children: drawn above everything.
    m_Parent->RemoveChild(this);
    root->AddChild(this);
}

MWin* MWin::GetDraggedWindow()
{
    return g_DraggedWindow;
}

void MWin::SetKeyboardFocus(MWin* window)
{
    MWin* previous = g_KeyboardFocus;
    if (previous == window) {
        return;
    }
    g_KeyboardFocus = window;
    if (previous != nullptr) {
        previous->CallMessageCallback(MSG_KEYBOARD_FOCUS_LOST, 0, 0);
    }
    if (window != nullptr) {
        window->CallMessageCallback(MSG_KEYBOARD_FOCUS_GAINED, 0, 0);
    }
}

void MWin::ClearKeyboardFocus()
{
    SetKeyboardFocus(nullptr);
}

MWin* MWin::GetKeyboardFocus()
{
    return g_KeyboardFocus;
}

intptr_t MWin::CallMessageCallback(uint32_t message, uintptr_t param, uintptr_t data)
{
    if (m_Callback == nullptr) {
        return 0;
    }
    return m_Callback(this, message, param, data);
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

intptr_t SendGuiMessage(MWin* root, uint32_t message, uintptr_t param, uintptr_t data)
{
    if (root == nullptr) {
        return 0;
    }
    return root->CallMessageCallback(message, param, data);
}

bool IsDragActive()
{
    return MWin::GetDraggedWindow() != nullptr;
}
