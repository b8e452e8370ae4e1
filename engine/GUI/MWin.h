#pragma once

#include "platform/os/HResult.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class MWin;

// A window's message callback: message is the code in the high 16 bits and
// a window id in the low 16 bits; param and data are pointer-sized because
// some messages carry addresses. Non-zero means handled, which stops routing.
using MWinCallback = intptr_t (*)(MWin* window, uint32_t message, uintptr_t param, uintptr_t data);

// The base of every window of the GUI: a node of the window tree with a
// position and size relative to its parent, a hidden flag and a message
// callback. The shell makes the anchor window without a parent; every other
// window is made with its parent and joins its children at once.
//
// This is the part of the window the shell needs today: the tree, geometry,
// showing and hiding, dragging, the keyboard focus and the callback.
// Capture, drawing and layouts come with the screens that use them.
//
// Keyboard focus: at most one window of the program holds it. The window
// that gains it is told with MSG_KEYBOARD_FOCUS_GAINED, the one that loses
// it with MSG_KEYBOARD_FOCUS_LOST (through its callback); a deleted window
// gives it up without being told.
//
// Dragging: a draggable window that starts a drag becomes the one dragged
// window of the program and moves under the anchor window (the top of its
// tree), so that it is drawn above everything; when the drag ends it goes
// back to the parent it had (its home owner), at its old position unless
// told to keep the new one.
//
// Ownership: a window's owner deletes it; the tree only points. A window
// leaves its parent when deleted. Deleting a window that still has children
// is a mistake that is logged; the children are cut loose (parent null),
// not deleted.
//
// Threads: main thread, except that the child list is guarded by
// m_ChildLock so a drawing thread may read it; when two are taken, the
// parent's comes first.
class MWin
{
public:
    static constexpr uint32_t FLAG_HIDDEN = 0x8;

    // Attaches the window to the parent; null makes a top window.
    explicit MWin(MWin* parent = nullptr);
    virtual ~MWin();
    MWin(const MWin&) = delete;
    MWin& operator=(const MWin&) = delete;

    // Stores the pointer only; returns it.
    virtual MWin* SetParent(MWin* parent);
    // Appends the child (once) and becomes its parent when it has none.
    // 0 on success; E_INVALIDARG (logged) for null, this window, one of its
    // ancestors, or a child of another window.
    virtual HRESULT AddChild(MWin* child);
    // Null beyond the end.
    virtual MWin* GetChild(uint32_t index);
    // -1 when the window is not a child.
    virtual int32_t IndexOfChild(MWin* child);
    // 0, or E_FAIL when the window is not a child (nothing changes then).
    // The child's parent becomes null.
    virtual HRESULT RemoveChild(MWin* child);
    MWin* GetParent() const { return m_Parent; }
    // Null beyond the end.
    MWin* GetChildAt(uint32_t index) const;
    uint32_t GetChildCount() const;

    void SetName(const std::string& name) { m_Name = name; }
    const std::string& GetName() const { return m_Name; }
    void SetId(uint16_t id) { m_Id = id; }
    uint16_t GetId() const { return m_Id; }

    // Relative to the parent, in pixels.
    virtual void SetPosition(int32_t x, int32_t y);
    // A zero side takes the other side's value (logged); sides above 32767
    // are cut to it.
    virtual void SetSize(uint16_t width, uint16_t height);
    int16_t GetX() const { return m_X; }
    int16_t GetY() const { return m_Y; }
    int16_t GetWidth() const { return m_Width; }
    int16_t GetHeight() const { return m_Height; }

    virtual void Show();
    // notifyParent is kept for the visibility notices to come.
    virtual void Hide(bool notifyParent = false);
    // True when the window is hidden, or, with checkParents, any ancestor.
    bool IsHidden(bool checkParents) const;
    // As above, and true for a null window.
    static bool IsHidden(const MWin* window, bool checkParents);
    uint32_t GetFlags() const { return m_Flags; }
    // Set once the window's texture pack is loaded (by the pack task, on the
    // graphics thread); any thread reads it.
    void SetResourcesLoaded(bool loaded) { m_ResourcesLoaded.store(loaded); }
    bool AreResourcesLoaded() const { return m_ResourcesLoaded.load(); }

    // ---- Dragging (main thread) ----
    // A screen that may be dragged sets it; 0 at construction.
    void SetDraggable(bool draggable) { m_Draggable = draggable; }
    bool IsDraggable() const { return m_Draggable; }
    bool IsDragging() const { return m_Dragging; }
    // 0 and nothing for a window that is not draggable, else 1. start true
    // begins a drag of this window (it must not be the anchor window); start
    // false ends it when this window is the one dragged, and it returns home
    // (ReturnToOwner with keepPosition).
    int SetDragging(bool start, bool keepPosition);
    // Back under the home owner (when it still exists and is not the parent
    // already); the position saved when the drag began comes back unless
    // keepPosition is set.
    void ReturnToOwner(bool keepPosition);
    // Moves the window under the anchor window, drawn last.
    void PopOutToRoot();
    // The window being dragged, or null. Borrowed: a window clears it when
    // it is deleted.
    static MWin* GetDraggedWindow();

    // ---- Keyboard focus (main thread) ----
    static constexpr uint32_t MSG_KEYBOARD_FOCUS_GAINED = 0x8030;
    static constexpr uint32_t MSG_KEYBOARD_FOCUS_LOST = 0x8031;
    // The holder before, if another, loses it; null clears it.
    static void SetKeyboardFocus(MWin* window);
    // Takes the focus from whichever window holds it; nothing when none does.
    static void ClearKeyboardFocus();
    // Borrowed; null when no window holds it.
    static MWin* GetKeyboardFocus();

    // Null removes it.
    void SetMessageCallback(MWinCallback callback) { m_Callback = callback; }
    bool HasMessageCallback() const { return m_Callback != nullptr; }
    // The window's own callback with the message unchanged; 0 without one.
    intptr_t CallMessageCallback(uint32_t message, uintptr_t param, uintptr_t data);

private:
    bool IsSelfOrAncestor(const MWin* window) const;

    MWin* m_Parent = nullptr;            // borrowed; the parent outlives its children
    mutable std::mutex m_ChildLock;
    std::vector<MWin*> m_Children;       // z-order: the first is drawn first; borrowed
    std::string m_Name = "MWin";
    uint16_t m_Id = 0;
    int16_t m_X = 0;
    int16_t m_Y = 0;
    int16_t m_Width = 2;
    int16_t m_Height = 2;
    uint32_t m_Flags = 0;
    std::atomic<bool> m_ResourcesLoaded{false};
    MWinCallback m_Callback = nullptr;
    bool m_Draggable = false;
    bool m_Dragging = false;
    MWin* m_HomeOwner = nullptr;   // borrowed; cleared when that window goes
    int16_t m_DragSavedX = 0;
    int16_t m_DragSavedY = 0;
};

// Entry of every GUI message: the answer of the window that handled it, 0
// when none did or root is null. For now the message goes to the root's own
// callback; routing down the tree by position, capture, drag and modal
// windows comes with the controls. The shell stops sending once it closes.
intptr_t SendGuiMessage(MWin* root, uint32_t message, uintptr_t param, uintptr_t data);

// True while a window is being dragged (MWin::GetDraggedWindow is set).
bool IsDragActive();
