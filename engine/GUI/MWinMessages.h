#pragma once

#include <cstdint>

class MWin;
class MWinList;

// GUI message codes (the high 16 bits of a message word). Further codes
// belong to single control classes and are declared with them.
enum EMWinMessage : uint32_t
{
    MWIN_MOUSE_ENTER = 0x8001,        // dispatcher: the incoming param / local point
    MWIN_MOUSE_LEAVE = 0x8002,        // dispatcher, Hide: address of the sender's local rectangle or 0 / 0
    MWIN_MOUSE_MOVE = 0x8004,         // modifiers / screen point
    MWIN_LEFT_CLICK = 0x8006,         // left up within 4 pixels (both axes) of the down
    MWIN_LEFT_DOUBLE_CLICK = 0x8008,
    MWIN_RIGHT_CLICK = 0x800A,
    MWIN_RIGHT_DOUBLE_CLICK = 0x800C,
    MWIN_LEFT_UP = 0x800E,
    MWIN_RIGHT_UP = 0x8010,
    MWIN_LEFT_DOWN = 0x8012,
    MWIN_RIGHT_DOWN = 0x8014,
    MWIN_WHEEL = 0x8016,              // delta << 16 with modifiers / point
    MWIN_MIDDLE_CLICK = 0x8017,
    MWIN_MIDDLE_DOUBLE_CLICK = 0x8019,
    MWIN_MIDDLE_UP = 0x801B,
    MWIN_MIDDLE_DOWN = 0x801D,
    MWIN_BUTTON_CLICKED = 0x8020,
    MWIN_BUTTON_RIGHT_CLICKED = 0x8021,
    MWIN_CHAR = 0x8022,               // (modifiers << 16) | 0x4000 for Control | character / 0
    MWIN_VALUE_CHANGED = 0x8023,
    MWIN_FOCUS_GAINED = 0x8030,       // 0 / 0
    MWIN_FOCUS_LOST = 0x8031,         // 0 / 0
    MWIN_KEY_UP = 0x8032,             // key code | 0x4000 for Control | modifiers << 16 / modifiers
    MWIN_KEY_DOWN = 0x8033,
    MWIN_FOCUS_LOCK_RELEASED = 0x8040,   // the incoming param / the incoming data
    MWIN_TICK = 0x8042,               // elapsed milliseconds / 0
    MWIN_DRAG_START = 0x8100,         // a button held while moving, nothing dragged; the drag-start notice
    MWIN_DRAG_MOVE = 0x8101,
    MWIN_DRAG_DROP = 0x8102,
    MWIN_SLIDER_PASSED_ON = 0x8301,
    MWIN_HOVER = 0x8500               // the incoming param / local point (tooltip request)
};

constexpr uint32_t MakeMWinMessage(uint32_t code, uint16_t low)
{
    return (code << 16) | low;
}

constexpr uint32_t GetMWinCode(uint32_t message)
{
    return message >> 16;
}

// Codes 0x8004 to 0x801E and 0x8100 to 0x8102.
bool IsMouseCode(uint32_t code);

// A point as mouse messages carry it: (y << 16) | (x & 0xFFFF), 16-bit each.
uintptr_t PackGuiPoint(int32_t x, int32_t y);
int32_t GetGuiPointX(uintptr_t data);
int32_t GetGuiPointY(uintptr_t data);

// The cursor in client pixels: the shell's when there is one, else the last
// point a routed mouse message carried.
void GetGuiCursorPosition(int32_t& x, int32_t& y);

// Routes one message from target (the anchor window for the shell's input)
// to the window under the mouse or with the focus and back up:
// - the shell's busy flag or a null target: 0;
// - mouse codes: a dragged window takes 0x8101 (it moves); the drop (0x8102)
//   carries the dragged window's id in the low half of what it generates; a
//   capture window takes the rest in its own coordinates; with a focus lock,
//   input inside the lock window is routed within it, input outside tells it
//   0x8040 and releases the lock first;
// - hover: the window under the mouse gets 0x8001 when it is not the hover
//   window (the old one gets 0x8002), then 0x8500 until a window takes it,
//   then the message itself (unless mouse-transparent), climbing to the
//   anchor window until one answers non-zero; that window becomes the hover
//   window;
// - other codes: the target's callback, then its subtree (SendToTree);
// - the wheel reaches the target itself only while its user value is set.
// The answer of the window that handled it, else 0.
intptr_t RouteMessage(MWin* target, uint32_t message, uintptr_t param, uintptr_t data);

// The window's own callback with the code and the window's id in the low
// half; without one, the parent's callback with the message unchanged; 0
// when neither exists (or the window is null).
intptr_t NotifySelfOrParent(MWin* window, uint32_t message, uintptr_t param, uintptr_t data);
// The callback of the window's owner; 0 without one.
intptr_t NotifyOwner(MWin* window, uint32_t message, uintptr_t param, uintptr_t data);
// The callback of the window's parent; 0 without one.
intptr_t NotifyParent(MWin* window, uint32_t message, uintptr_t param, uintptr_t data);
// The window's own callback, message unchanged.
intptr_t CallMessageCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data);
// Offers the message to the children from the last to the first, into every
// shown subtree, stopping at the first non-zero answer; then
// NotifySelfOrParent on the window itself.
intptr_t SendToTree(MWin* window, uint32_t message, uintptr_t param, uintptr_t data);
// The callback of each listed window that has one, is not closing and is
// shown with all its ancestors.
void BroadcastToList(MWinList* first, uint32_t message, uintptr_t param, uintptr_t data);

// Focus lock, keyboard focus, mouse capture, dragged and hover window to null.
void ResetGuiState();

// The global tooltip switch ("EnableToolTips", on at start): controls pass
// hover messages (0x8500) on to their parents only while it is set, and the
// anchor window hides the tooltip shown only while it is set.
void SetGuiToolTipsEnabled(bool enabled);
bool AreGuiToolTipsEnabled();
