/*
 * Routes GUI messages through a window tree by calling the windows' callbacks. RouteMessage is the
 * entry: a mouse message passes the dragged, capture and focus-lock windows first and then climbs
 * from the window under the point, while any other code goes to the target and down its subtree.
 * The climb and the walk down both stop at the first window that answers the message with
 * non-zero. The last mouse point and the tooltip switch are plain globals without a lock, so calls
 * belong to one thread.
 */
#include "engine/GUI/MWinMessages.h"

#include "engine/GUI/MWin.h"
#include "engine/Shell/BasicGameShell.h"

namespace
{
// The last point a routed mouse message carried (main thread): the cursor
// for a GUI that runs without a shell.
int32_t g_LastPointX = 0;
int32_t g_LastPointY = 0;
// Routing does not look at this: MWIN_HOVER is sent either way, and the receivers make the test.
bool g_ToolTipsEnabled = true;

// x and y are copies, so a caller can convert the same screen point again for the next window.
uintptr_t LocalPoint(const MWin* window, int32_t x, int32_t y)
{
    window->ScreenToLocal(x, y);
    return PackGuiPoint(x, y);
}

// The rectangle travels as a bare address, so it must outlive the callback that reads it.
uintptr_t AddressOf(const SMWinLocalRect& rect)
{
    return reinterpret_cast<uintptr_t>(&rect);
}

MWin* TopOf(MWin* window)
{
    while (window->GetParent() != nullptr) {
        window = window->GetParent();
    }
    return window;
}

// Mouse input climbing from the window under the point; the answer of the
// window that took it, 0 when it ran off the top.
intptr_t RouteToWindowUnderMouse(MWin* target, uint32_t code, uint16_t rememberedId, uintptr_t param,
                                 uintptr_t data)
{
    const int32_t x = GetGuiPointX(data);
    const int32_t y = GetGuiPointY(data);
    // Read before any callback runs, so that each step of the climb compares with the same window.
    MWin* const oldHover = MWin::GetHoverWindow();
    bool leaveSent = false;
    bool hoverTaken = false;
    intptr_t result = 0;
    MWin* endedAt = nullptr;
    for (MWin* found = target->FindWindowAtPoint(x, y); found != nullptr; found = found->GetParent()) {
        const uintptr_t local = LocalPoint(found, x, y);
        result = 0;
        // The old window hears the leave before the new one hears the enter. A non-zero answer to
        // the enter counts as taking the move: the move itself is then not sent and the climb ends
        // here.
        if (code == MWIN_MOUSE_MOVE && found != oldHover) {
            // Told once a dispatch, however far the climb goes.
            if (oldHover != nullptr && !leaveSent) {
                oldHover->CallMessageCallback(MakeMWinMessage(MWIN_MOUSE_LEAVE, oldHover->GetId()),
                                              AddressOf(oldHover->GetLocalRect()), 0);
                leaveSent = true;
            }
            result = found->CallMessageCallback(MakeMWinMessage(MWIN_MOUSE_ENTER, found->GetId()), param, local);
        }
        // The answer only stops further tooltip requests; the climb goes on, so a label may show a
        // tooltip while its parent handles the move.
        if (code == MWIN_MOUSE_MOVE && !hoverTaken) {
            hoverTaken = found->CallMessageCallback(MakeMWinMessage(MWIN_HOVER, found->GetId()), param, local) != 0;
        }
        // A mouse-transparent window has still had its enter and hover above; just the message
        // itself passes over it to the parent. The low half is 0, or the dragged window's id on a
        // drop, and not the id of the receiver.
        if (result == 0 && (found->GetFlags() & MWin::FLAG_MOUSE_TRANSPARENT) == 0) {
            result = found->CallMessageCallback(MakeMWinMessage(code, rememberedId), param, local);
        }
        if (result != 0) {
            endedAt = found;
            break;
        }
    }
    // Runs for every mouse code routed here, not just moves: a click that no window answers sets
    // the hover window to null.
    MWin::SetHoverWindow(endedAt);

    MWin* hover = endedAt;
    // Answering the drag start with non-zero is how a window agrees to be dragged. Its owner is
    // then told, with the screen point rather than a local one.
    if (code == MWIN_DRAG_START && MWin::GetDraggedWindow() == nullptr && hover != nullptr) {
        hover->SetDragging(true, false);
        if (MWin* owner = hover->GetOwner()) {
            owner->CallMessageCallback(MakeMWinMessage(MWIN_DRAG_START, hover->GetId()), param, data);
        }
    }
    // The drag ends after the drop was routed, so the callbacks above can still ask which window
    // is being dragged.
    if (code == MWIN_DRAG_DROP) {
        MWin* dragged = MWin::GetDraggedWindow();
        if (dragged != nullptr && dragged->IsDraggable()) {
            dragged->SetDragging(false, false);
        }
    }
    if (code == MWIN_MOUSE_MOVE && !hoverTaken) {
        // No window asked for a tooltip here: the anchor hides the one shown.
        MWin* anchor = MWin::GetAnchorWindow() != nullptr ? MWin::GetAnchorWindow() : TopOf(target);
        anchor->CallMessageCallback(MakeMWinMessage(MWIN_HOVER, anchor->GetId()), param, data);
    }
    return result;
}
} // namespace

void SetGuiToolTipsEnabled(bool enabled)
{
    g_ToolTipsEnabled = enabled;
}

bool AreGuiToolTipsEnabled()
{
    return g_ToolTipsEnabled;
}

bool IsMouseCode(uint32_t code)
{
    // The enter and leave codes 0x8001 and 0x8002 lie outside both ranges, so RouteMessage treats
    // a leave sent through it as a non-mouse message.
    return (code >= 0x8004 && code <= 0x801E) || (code >= 0x8100 && code <= 0x8102);
}

uintptr_t PackGuiPoint(int32_t x, int32_t y)
{
    // Going through int16_t keeps a negative x from spilling into the y half: (-5, 10) gives
    // 0xFFFB and 0x000A, packed as 0x000AFFFB.
    return (uintptr_t(uint16_t(int16_t(y))) << 16) | uintptr_t(uint16_t(int16_t(x)));
}

int32_t GetGuiPointX(uintptr_t data)
{
    // The cast to int16_t brings the sign back: 0xFFFB reads as -5, not 65531.
    return int16_t(uint16_t(data & 0xFFFF));
}

int32_t GetGuiPointY(uintptr_t data)
{
    return int16_t(uint16_t((data >> 16) & 0xFFFF));
}

void GetGuiCursorPosition(int32_t& x, int32_t& y)
{
    if (const CBasicGameShell* shell = GetBasicGameShell()) {
        shell->GetMousePosition(x, y);
        return;
    }
    x = g_LastPointX;
    y = g_LastPointY;
}

// The order of the steps decides who wins: drag, capture, focus lock, then the window under the
// cursor. The hidden test comes after the first two, so a dragged or capturing window is served
// even when the target is hidden.
intptr_t RouteMessage(MWin* target, uint32_t message, uintptr_t param, uintptr_t data)
{
    const CBasicGameShell* shell = GetBasicGameShell();
    if ((shell != nullptr && shell->IsBusy()) || target == nullptr) {
        return 0;
    }
    const uint32_t code = GetMWinCode(message);
    const bool mouse = IsMouseCode(code);
    uint16_t rememberedId = 0;
    if (mouse) {
        const int32_t x = GetGuiPointX(data);
        const int32_t y = GetGuiPointY(data);
        g_LastPointX = x;
        g_LastPointY = y;
        if (MWin* dragged = MWin::GetDraggedWindow()) {
            if (code == MWIN_DRAG_MOVE) {
                dragged->SetPositionRelative(x, y);
                return 1;
            }
            if (code == MWIN_DRAG_DROP) {
                rememberedId = dragged->GetId();
            }
        }
        MWin* capture = MWin::GetMouseCaptureWindow();
        // Drag codes are let through because a drag or drop concerns the window under the cursor:
        // a button down (0x8012) goes to the capture window, a drop (0x8102) does not.
        if (capture != nullptr && (code < MWIN_DRAG_START || code > MWIN_DRAG_DROP)) {
            return NotifySelfOrParent(capture, message, param, LocalPoint(capture, x, y));
        }
        // A held button that moves reads as a drag start wherever the cursor
        // now is. Off the window holding the capture (a 3D view turning its
        // camera) that window may claim it, so that a move carried off the
        // view does not start dragging the window it reached; over it, the
        // start is routed as any other.
        if (capture != nullptr && code == MWIN_DRAG_START && MWin::GetDraggedWindow() == nullptr &&
            !capture->HitTest(x, y) && NotifySelfOrParent(capture, message, param, LocalPoint(capture, x, y)) != 0) {
            return 1;
        }
        MWin* lock = MWin::GetFocusLockWindow();
        // The lock applies just to messages that enter at a window without a parent; one aimed at
        // a nested window goes past it.
        if (lock != nullptr && target->GetParent() == nullptr) {
            if (lock->HitTest(x, y)) {
                target = lock;
                param = AddressOf(lock->GetLocalRect());
                data = LocalPoint(lock, x, y);
                message = MakeMWinMessage(code, lock->GetId());
            } else {
                // The lock window is told while it still holds the lock. The target stays as it
                // was, so the same click also reaches the window it landed on.
                lock->CallMessageCallback(MakeMWinMessage(MWIN_FOCUS_LOCK_RELEASED, rememberedId), param, data);
                MWin::UnlockFocus(lock);
            }
        }
    }
    if (target->IsHidden(false)) {
        return 0;
    }
    const bool hasChildren = target->GetChildCount() > 0;
    intptr_t result = 0;
    if (hasChildren) {
        if (mouse) {
            // The hit test works on the screen point also when a focus lock
            // handed the lock window its local point as data.
            const uintptr_t screenPoint = PackGuiPoint(g_LastPointX, g_LastPointY);
            result = RouteToWindowUnderMouse(target, code, rememberedId, param, screenPoint);
        } else {
            result = NotifySelfOrParent(target, message, param, data);
            if (result == 0) {
                result = SendToTree(target, message, param, data);
            }
        }
    }
    // Each direct child hears the leave too, whatever the target answered, with the address of the
    // target's rectangle and not its own.
    if (code == MWIN_MOUSE_LEAVE) {
        const uint32_t count = target->GetChildCount();
        for (uint32_t index = 0; index < count; ++index) {
            if (MWin* child = target->GetChildAt(index)) {
                child->CallMessageCallback(MakeMWinMessage(MWIN_MOUSE_LEAVE, child->GetId()),
                                           AddressOf(target->GetLocalRect()), 0);
            }
        }
    }
    if (hasChildren && result != 0) {
        return result;
    }
    // Reached when the target has no children or none of them took the wheel.
    if (code == MWIN_WHEEL && target->GetUserValue() == 0) {
        return 0;
    }
    return NotifySelfOrParent(target, message, param, data);
}

intptr_t NotifySelfOrParent(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    if (window == nullptr) {
        return 0;
    }
    // A window with its own callback has the last word: an answer of 0 does not go on to the
    // parent. For id 7, 0x80120000 arrives as 0x80120007; the parent of a window without a
    // callback gets 0x80120000 as it was.
    if (window->HasMessageCallback()) {
        return window->CallMessageCallback(MakeMWinMessage(GetMWinCode(message), window->GetId()), param, data);
    }
    MWin* parent = window->GetParent();
    if (parent != nullptr && parent->HasMessageCallback()) {
        return parent->CallMessageCallback(message, param, data);
    }
    return 0;
}

intptr_t NotifyOwner(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    if (window == nullptr || window->GetOwner() == nullptr) {
        return 0;
    }
    return window->GetOwner()->CallMessageCallback(message, param, data);
}

intptr_t NotifyParent(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    if (window == nullptr || window->GetParent() == nullptr) {
        return 0;
    }
    return window->GetParent()->CallMessageCallback(message, param, data);
}

intptr_t CallMessageCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    return window != nullptr ? window->CallMessageCallback(message, param, data) : 0;
}

intptr_t SendToTree(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    if (window == nullptr) {
        return 0;
    }
    // Skipping a closing or hidden child skips its whole subtree. The recursion asks the deepest
    // windows first and each parent after its children.
    for (uint32_t index = window->GetChildCount(); index > 0; --index) {
        MWin* child = window->GetChildAt(index - 1);
        if (child == nullptr || child->IsClosing() || MWin::IsHidden(child, true)) {
            continue;
        }
        if (const intptr_t result = SendToTree(child, message, param, data)) {
            return result;
        }
    }
    return NotifySelfOrParent(window, message, param, data);
}

void BroadcastToList(MWinList* first, uint32_t message, uintptr_t param, uintptr_t data)
{
    // Answers are ignored, so one window cannot keep the message from the rest. The next link is
    // read after the callback, which therefore must not delete the current node.
    for (KVLinkedList* node = first; node != nullptr; node = node->GetNext()) {
        MWin* window = static_cast<MWinList*>(node)->GetWindow();
        if (window != nullptr && window->HasMessageCallback() && !MWin::IsHidden(window, true)) {
            window->CallMessageCallback(message, param, data);
        }
    }
}
