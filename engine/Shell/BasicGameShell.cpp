/*
 * Turns the window's messages into GUI messages and drives the frame and the shut-down.
 * ShellWindowProc passes a message to the current shell, whose HandleWindowMessage sends it to a
 * handler; keys and characters go to the root window's callback, mouse and application messages
 * through RouteMessage. The mouse handlers share the stored position, modifier word and wheel
 * count, so these are set before SendMouseMessage packs them. PumpMessages builds the frame's node
 * tree, draws it when no graphics thread does, and handles at most one message. OnClose stops the
 * threads before the graphics objects are released.
 */
#include "engine/Shell/BasicGameShell.h"

#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/Core/ProcessManager.h"
#include "engine/Core/Thread.h"
#include "engine/Core/TickCounter.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/RenderMWinTextureTask.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/Services/CrashReporter.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace
{
CBasicGameShell* g_pShell = nullptr;
// How long a close lets the graphics thread finish its queued tasks, and
// how often it prepares the window pictures meanwhile.
constexpr uint32_t CLOSE_TASK_WAIT_MS = 2000;
constexpr uint32_t CLOSE_TASK_POLL_MS = 10;

// Client positions travel as (y << 16) | (x & 0xFFFF).
uint32_t PackPosition(int32_t x, int32_t y)
{
    // The 16-bit casts keep the sign bits of a negative x out of y's half: x = -5, y = 10 gives
    // 0x000AFFFB.
    return (uint32_t(uint16_t(int16_t(y))) << 16) | uint32_t(uint16_t(int16_t(x)));
}

int32_t LowWordSigned(intptr_t value)
{
    // The step through int16_t restores the sign, so 0xFFFB is read as -5; a captured mouse can be
    // left of or above the client area.
    return int16_t(uint16_t(uintptr_t(value) & 0xFFFF));
}

int32_t HighWordSigned(intptr_t value)
{
    return int16_t(uint16_t((uintptr_t(value) >> 16) & 0xFFFF));
}

uint32_t GuiCode(uint32_t number)
{
    // The number fills the upper half, so 0x0401 becomes 0x04010000; bits above the low 16 would
    // be lost.
    return number << 16;
}
} // namespace

CBasicGameShell* GetBasicGameShell()
{
    return g_pShell;
}

void SetBasicGameShell(CBasicGameShell* shell)
{
    // The pointer is stored without taking ownership; while it is null, ShellWindowProc leaves
    // messages to the default handling.
    g_pShell = shell;
}

CBasicGameShell::CBasicGameShell()
{
    RecordGameThread();
    m_RootWindow = new MWin(nullptr);
    // The root is the anchor even when a program made a window without a
    // parent before the shell.
    MWin::SetAnchorWindow(m_RootWindow);
    m_TickCounter = new TickCounter(0);
}

CBasicGameShell::~CBasicGameShell()
{
    delete m_TickCounter;
    m_TickCounter = nullptr;
    delete m_RootWindow;
    m_RootWindow = nullptr;
    // Goes after the tick counter and the root window, so that a fatal signal while those are
    // deleted can still leave a dump.
    delete m_CrashReporter;
    m_CrashReporter = nullptr;
    delete m_ProcessManager;
    m_ProcessManager = nullptr;
}

bool CBasicGameShell::IsGameThread() const
{
    // The leading colons pick the free function; without them the method would call itself without
    // end.
    return ::IsGameThread();
}

void CBasicGameShell::SetGameThread()
{
    RecordGameThread();
}

void CBasicGameShell::SetCrashReporter(CCrashReporter* reporter)
{
    // The shell owns its reporter, so setting the one already held must do nothing, or it would be
    // deleted while in use. Null removes the reporter.
    if (reporter != m_CrashReporter) {
        delete m_CrashReporter;
        m_CrashReporter = reporter;
    }
}

std::string CBasicGameShell::GetShellPathA()
{
    m_Texts[TEXT_SHELL_PATH_A].clear();
    return m_Texts[TEXT_SHELL_PATH_A];
}

HRESULT CBasicGameShell::InitializeDrawManager(platform::SWindow* window, int32_t width, int32_t height,
                                               bool& windowed, uint32_t& multisampleCount)
{
    // The old manager goes first and the global is cleared with it, so nobody finds a deleted one
    // while the new one is made.
    delete GetDrawManager();
    SetDrawManager(nullptr);
    CDrawManager* drawManager = new CDrawManager();
    // Made current before it is initialized, and left so when Initialize fails; the caller learns
    // of a failure only from the result.
    SetDrawManager(drawManager);
    drawManager->SetSoftwareVertexProcessing(m_SoftwareVertexProcessing != 0);
    // The lambda captures nothing and gets the shell back through its untyped argument, which must
    // therefore be exactly this pointer type.
    drawManager->SetDeviceLostHandler(
        [](void* shell) { static_cast<CBasicGameShell*>(shell)->FrameReset(); }, this);
    return drawManager->Initialize(window, width, height, windowed, multisampleCount);
}

intptr_t CBasicGameShell::ShellWindowProc(platform::SWindow* window, uint32_t message, uintptr_t wParam,
                                          intptr_t lParam)
{
    if (g_pShell) {
        const intptr_t answer = g_pShell->HandleWindowMessage(window, message, wParam, lParam);
        // Zero means "not finished with": a left press is handled and still goes on to the default
        // handling, while a mouse move answers 1 and ends here.
        if (answer != 0) {
            return answer;
        }
    }
    return platform::DefWindowProc(window, message, wParam, lParam);
}

intptr_t CBasicGameShell::HandleWindowMessage(platform::SWindow* window, uint32_t message, uintptr_t wParam,
                                              intptr_t lParam)
{
    using namespace platform;
    const bool isMouse = message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL + 3;
    const bool isKey = message >= WM_KEYDOWN && message <= WM_KEYDOWN + 9;
    // Set while the application is inactive (see OnActivate). Numbers in the two spans are then
    // dropped whether or not the switch has a case for them.
    if (m_InputBlocked && (isMouse || isKey)) {
        return 0;
    }

    switch (message) {
    case WM_CREATE:
        OnCreate(window);
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_MOVE:
        UpdateClientRect();
        break;
    case WM_SETFOCUS:
        OnSetFocus();
        return 0;
    case WM_KILLFOCUS:
        OnKillFocus();
        return 0;
    case WM_PAINT:
        return 0;
    case WM_CLOSE:
        OnClose(window);
        break;
    case WM_ACTIVATEAPP:
        OnActivate(int(wParam));
        break;
    case WM_SETCURSOR:
        UpdateCursor();
        // A non-zero answer keeps the default handling from choosing a cursor of its own.
        return 1;
    case WM_NCACTIVATE:
        OnNcActivate();
        break;
    case WM_KEYDOWN:
        // Only an answer of exactly 1 stops the default handling; the answer to a key release is
        // ignored, so a release always goes on to it.
        if (OnKey(GUI_KEY_DOWN, uint32_t(wParam)) == 1) {
            return 1;
        }
        break;
    case WM_KEYUP:
        OnKey(GUI_KEY_UP, uint32_t(wParam));
        break;
    case WM_CHAR:
        OnChar(uint32_t(wParam));
        return 1;
    case WM_SYSKEYUP:
        if (wParam == VK_RETURN) {
            DebugMessage("Alt-Enter received.");
        }
        break;
    case WM_SYSCOMMAND:
        break;
    case WM_MOUSEMOVE:
        OnMouseMove(uint32_t(wParam), LowWordSigned(lParam), HighWordSigned(lParam));
        return 1;
    case WM_LBUTTONDOWN:
        OnMouseButtonDown(GUI_LEFT_DOWN, window, uint32_t(wParam), LowWordSigned(lParam), HighWordSigned(lParam));
        return 0;
    case WM_RBUTTONDOWN:
        OnMouseButtonDown(GUI_RIGHT_DOWN, window, uint32_t(wParam), LowWordSigned(lParam), HighWordSigned(lParam));
        return 0;
    case WM_MBUTTONDOWN:
        OnMouseButtonDown(GUI_MIDDLE_DOWN, window, uint32_t(wParam), LowWordSigned(lParam),
                          HighWordSigned(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnMouseButtonUp(GUI_LEFT_UP, GUI_LEFT_CLICK, uint32_t(wParam), LowWordSigned(lParam),
                        HighWordSigned(lParam));
        return 0;
    case WM_RBUTTONUP:
        OnMouseButtonUp(GUI_RIGHT_UP, GUI_RIGHT_CLICK, uint32_t(wParam), LowWordSigned(lParam),
                        HighWordSigned(lParam));
        return 0;
    case WM_MBUTTONUP:
        OnMouseButtonUp(GUI_MIDDLE_UP, GUI_MIDDLE_CLICK, uint32_t(wParam), LowWordSigned(lParam),
                        HighWordSigned(lParam));
        return 0;
    case WM_LBUTTONDBLCLK:
        OnMouseDoubleClick(GUI_LEFT_DOUBLE_CLICK, uint32_t(wParam), LowWordSigned(lParam), HighWordSigned(lParam));
        return 0;
    case WM_RBUTTONDBLCLK:
        OnMouseDoubleClick(GUI_RIGHT_DOUBLE_CLICK, uint32_t(wParam), LowWordSigned(lParam),
                           HighWordSigned(lParam));
        return 0;
    case WM_MBUTTONDBLCLK:
        OnMouseDoubleClick(GUI_MIDDLE_DOUBLE_CLICK, uint32_t(wParam), LowWordSigned(lParam),
                           HighWordSigned(lParam));
        return 0;
    case WM_MOUSEWHEEL:
        // Unlike in the other mouse messages, this position is on the screen; OnMouseWheel
        // converts it.
        OnMouseWheel(uint32_t(wParam), LowWordSigned(lParam), HighWordSigned(lParam));
        return 1;
    default:
        break;
    }

    // Application messages go on to the GUI unchanged.
    if (m_Closing || message < WM_USER || message > 0x7FFF) {
        // Once m_Closing is set this also stops application messages that arrive between
        // RequestClose and the WM_CLOSE it posts.
        return 0;
    }
    // Pointer-sized both: an application message may carry an address.
    return RouteMessage(m_RootWindow, GuiCode(message), wParam, uintptr_t(lParam));
}

void CBasicGameShell::OnCreate(platform::SWindow* window)
{
    m_MessageWindow = window;
    // The first window created stays the main one, while m_MessageWindow follows the latest.
    if (!m_Window) {
        m_Window = window;
    }
}

void CBasicGameShell::OnClose(platform::SWindow* window)
{
    DebugMessage("WM_CLOSE message received.");
    // Repeated here because a close need not come through RequestClose; application messages must
    // not reach the GUI during the shut-down.
    m_Closing = 1;
    // The graphics thread first finishes what the last frames queued for it
    // (a map view asks for work every frame), so that nothing is dropped half
    // done; the stop of every thread below ends it too. A window picture's
    // task also needs its window prepared here, as a frame would.
    CDrawManager* drawManager = GetDrawManager();
    // Without the graphics thread nothing would work off the queue while this thread waits, so the
    // wait is skipped.
    if (drawManager != nullptr && drawManager->IsGraphicsThreadRunning()) {
        const auto start = std::chrono::steady_clock::now();
        // The queue is tested before the clock, so an empty queue ends the loop without preparing
        // anything. The steady clock keeps a change of the system time from stretching the limit.
        while (!drawManager->WaitForQueuedTasks(CLOSE_TASK_POLL_MS) &&
               std::chrono::steady_clock::now() - start < std::chrono::milliseconds(CLOSE_TASK_WAIT_MS)) {
            CRenderMWinTextureTask::PrepareWindowTextures();
        }
    }
    // Must come before Uninitialize deletes the draw manager, which a running thread could still
    // be using.
    StopAllThreads();
    // The shut-down below releases graphics objects from this thread.
    RecordGraphicsThread();
    // The game's own part goes first, while the draw manager and the render state manager still
    // exist.
    GameUninitialize();
    Uninitialize();
    platform::DestroyMainWindow(window ? window : m_Window);
    m_Window = nullptr;
    m_MessageWindow = nullptr;
}

void CBasicGameShell::Uninitialize()
{
    SaveTimeInGame();
    DestroyRenderStateManager();
    delete GetDrawManager();
    // Cleared at once, because later callers such as UpdateCursor take null to mean that there is
    // no manager.
    SetDrawManager(nullptr);
    OnUninitialized();
    // Frees a pointer that SetEdgeScrollEnabled may have confined to the client area.
    platform::ClipCursor(nullptr);
}

int CBasicGameShell::OnActivate(int active)
{
    m_Active = active;
    m_InputBlocked = active ? 0 : 1;
    UpdateClientRect();
    return 0;
}

// Gives the GUI's key codes. Apart from the space, which keeps its character code 32, they start
// at 256 and so cannot be confused with a one-byte character.
uint32_t CBasicGameShell::TranslateVirtualKey(uint32_t virtualKey)
{
    using namespace platform;
    switch (virtualKey) {
    case VK_BACK: return 257;
    case VK_TAB: return 258;
    case VK_RETURN: return 271;
    case VK_SHIFT: return 285;
    case VK_CONTROL: return 284;
    case VK_PAUSE: return 260;
    case VK_ESCAPE: return 256;
    case VK_SPACE: return 32;
    case VK_PRIOR: return 261;
    case VK_NEXT: return 262;
    case VK_END: return 263;
    case VK_HOME: return 264;
    case VK_LEFT: return 265;
    case VK_UP: return 266;
    case VK_RIGHT: return 267;
    case VK_DOWN: return 268;
    case VK_INSERT: return 269;
    case VK_DELETE: return 270;
    default:
        break;
    }
    if (virtualKey >= VK_F1 && virtualKey <= VK_F12) {
        // F5 gives 272 + 4 = 276 and F12 gives 283, just below Control's 284, so the range has no
        // room for a thirteenth key.
        return 272 + (virtualKey - VK_F1);
    }
    // OnKey then sends the virtual key itself, which is how letters and digits get through.
    return GUI_KEY_NONE;
}

// keyCode is a code from TranslateVirtualKey, where 284 is Control and 285 is Shift. The bits come
// from the keyboard's state at the call, not from the message.
uint16_t CBasicGameShell::GetModifierFlags(uint32_t keyCode) const
{
    uint16_t flags = 0;
    // The Ctrl and Shift keys themselves carry no bit of their own.
    if (keyCode != 284 && platform::IsKeyDown(platform::VK_CONTROL)) {
        flags |= 0x4000;
    }
    if (keyCode != 285 && platform::IsKeyDown(platform::VK_SHIFT)) {
        flags |= 0x8000;
    }
    return flags;
}

// Uses the same two high bits as GetModifierFlags but takes them from the mouse message: with
// Control and Shift down the word is the state's low byte plus 0xC000.
uint16_t CBasicGameShell::BuildModifierWord(uint32_t keyState) const
{
    uint16_t word = uint16_t(keyState & 0xFF);
    if (keyState & platform::MK_CONTROL) {
        word |= 0x4000;
    }
    if (keyState & platform::MK_SHIFT) {
        word |= 0x8000;
    }
    return word;
}

intptr_t CBasicGameShell::OnKey(uint32_t number, uint32_t virtualKey)
{
    // Zero leaves the key to the default handling when no one listens at the root.
    if (!m_RootWindow || !m_RootWindow->HasMessageCallback()) {
        return 0;
    }
    const uint32_t key = TranslateVirtualKey(virtualKey);
    const uint32_t modifiers = GetModifierFlags(key);
    const uint32_t keyBits = key == GUI_KEY_NONE ? virtualKey : key;
    // The modifiers fill the upper half and Control alone is repeated in the lower: Control with
    // F5 (276, or 0x114) gives 0x40004114, Shift with F5 gives 0x80000114.
    const uint32_t first = (modifiers << 16) | (modifiers & 0x4000) | keyBits;
    return intptr_t(m_RootWindow->CallMessageCallback(GuiCode(number), first, modifiers));
}

void CBasicGameShell::OnChar(uint32_t character)
{
    if (!m_RootWindow || !m_RootWindow->HasMessageCallback()) {
        return;
    }
    // One byte can never equal 284 or 285, so both modifiers are always looked up here.
    const uint32_t modifiers = GetModifierFlags(character & 0xFF);
    const uint32_t first = (modifiers << 16) | (modifiers & 0x4000) | (character & 0xFF);
    m_RootWindow->CallMessageCallback(GuiCode(GUI_CHAR), first, 0);
}

void CBasicGameShell::SendMouseMessage(uint32_t number) const
{
    // The wheel count sits above the modifier word; its 16-bit cast turns -120 into 0xFF88, so
    // with Control alone the result is 0xFF884000.
    const uint32_t first = (uint32_t(uint16_t(m_WheelValue)) << 16) | m_ModifierWord;
    RouteMessage(m_RootWindow, GuiCode(number), first, PackPosition(m_MouseX, m_MouseY));
}

void CBasicGameShell::OnMouseMove(uint32_t keyState, int32_t x, int32_t y)
{
    m_ModifierWord = BuildModifierWord(keyState);
    // A message without a change of position ends here, so it cannot start a drag, but its
    // modifier word has already been taken over.
    if (x == m_MouseX && y == m_MouseY) {
        return;
    }
    SetMousePosition(x, y);
    UpdateCursor();
    // Offered again on each move until some window takes the drag.
    if (m_ButtonHeld && MWin::GetDraggedWindow() == nullptr) {
        SendMouseMessage(GUI_DRAG_START);
    }
    // Asked anew, because the drag start just sent may have given a window the drag.
    SendMouseMessage(MWin::GetDraggedWindow() != nullptr ? GUI_DRAG_MOVE : GUI_MOUSE_MOVE);
}

intptr_t CBasicGameShell::OnMouseButtonDown(uint32_t pressNumber, platform::SWindow* window, uint32_t keyState,
                                            int32_t x, int32_t y)
{
    m_ModifierWord = BuildModifierWord(keyState);
    // Capture brings the release here even when it happens outside the window. A further button
    // pressed meanwhile finds it already taken.
    if (!m_MouseCaptured) {
        platform::SetCapture(window);
        m_MouseCaptured = 1;
    }
    SetMousePosition(x, y);
    // Kept for OnMouseButtonUp, which decides from it whether the release makes a click.
    m_PressX = int16_t(x);
    m_PressY = int16_t(y);
    const uint32_t first = (uint32_t(uint16_t(m_WheelValue)) << 16) | m_ModifierWord;
    const intptr_t answer = RouteMessage(m_RootWindow, GuiCode(pressNumber), first, PackPosition(x, y));
    SendMouseMessage(GUI_MOUSE_MOVE);
    m_ButtonHeld = 1;
    if (m_HardwareCursor) {
        if (CDrawManager* drawManager = GetDrawManager()) {
            drawManager->HandleCursorMessage(pressNumber, PackPosition(x, y));
        }
    }
    return answer;
}

intptr_t CBasicGameShell::OnMouseButtonUp(uint32_t releaseNumber, uint32_t clickNumber, uint32_t keyState,
                                          int32_t x, int32_t y)
{
    m_ModifierWord = BuildModifierWord(keyState);
    if (m_MouseCaptured) {
        platform::ReleaseCapture();
        m_MouseCaptured = 0;
    }
    SetMousePosition(x, y);
    // The drop goes out before the click and the release, while the dragged window is still known.
    if (MWin::GetDraggedWindow() != nullptr) {
        SendMouseMessage(GUI_DRAG_DROP);
    }
    // Each axis is tested alone: pressed at (100, 100), a release at (104, 96) is a click and one
    // at (105, 100) is not. The click comes in addition to the release.
    if (std::abs(x - m_PressX) < 5 && std::abs(y - m_PressY) < 5) {
        SendMouseMessage(clickNumber);
    }
    const uint32_t first = (uint32_t(uint16_t(m_WheelValue)) << 16) | m_ModifierWord;
    const intptr_t answer = RouteMessage(m_RootWindow, GuiCode(releaseNumber), first, PackPosition(x, y));
    SendMouseMessage(GUI_MOUSE_MOVE);
    m_ButtonHeld = 0;
    if (m_HardwareCursor) {
        if (CDrawManager* drawManager = GetDrawManager()) {
            drawManager->HandleCursorMessage(releaseNumber, PackPosition(x, y));
        }
    }
    return answer;
}

// Leaves the press position and m_ButtonHeld alone, so this second press starts no drag and its
// release is measured from the earlier press.
void CBasicGameShell::OnMouseDoubleClick(uint32_t number, uint32_t keyState, int32_t x, int32_t y)
{
    m_ModifierWord = BuildModifierWord(keyState);
    SetMousePosition(x, y);
    SendMouseMessage(number);
    SendMouseMessage(GUI_MOUSE_MOVE);
}

void CBasicGameShell::OnMouseWheel(uint32_t wheelWord, int32_t screenX, int32_t screenY)
{
    m_WheelKeyState = wheelWord & 0xFFFF;
    m_ModifierWord = BuildModifierWord(m_WheelKeyState);
    int32_t x = screenX;
    int32_t y = screenY;
    if (m_Window) {
        platform::ScreenToClient(m_Window, x, y);
    }
    // The upper half is signed; its sign tells the direction of the turn.
    const int16_t amount = int16_t(uint16_t(wheelWord >> 16));
    // A turn the other way starts a new count instead of cancelling the old one.
    if ((m_WheelAccumulator < 0 && amount > 0) || (m_WheelAccumulator > 0 && amount < 0)) {
        m_WheelAccumulator = amount;
    } else {
        m_WheelAccumulator = int16_t(m_WheelAccumulator + amount);
    }
    m_WheelValue = m_WheelAccumulator;
    // Small steps add up until a full notch is reached: with a notch of 120, three steps of 40
    // send one message carrying 120.
    if (std::abs(int32_t(m_WheelAccumulator)) < platform::WHEEL_DELTA) {
        return;
    }
    m_MouseX = int16_t(x);
    m_MouseY = int16_t(y);
    SendMouseMessage(GUI_WHEEL);
    UpdateCursor();
    // The whole count is used up by one message: 100 and 100 send 200 once and leave no remainder.
    m_WheelAccumulator = 0;
}

void CBasicGameShell::SetMousePosition(int32_t x, int32_t y)
{
    m_MouseX = int16_t(x);
    m_MouseY = int16_t(y);
    // Needs a current client rectangle: with its left edge at 200, a client x of 50 is 250 on the
    // screen.
    const int16_t screenX = int16_t(x + m_ClientRect[0]);
    const int16_t screenY = int16_t(y + m_ClientRect[1]);
    // Screen positions are compared, so a window that moved under an unchanged client position
    // also counts as a cursor move.
    m_CursorDirty = (screenX != m_ScreenMouseX || screenY != m_ScreenMouseY) ? 1 : 0;
    m_ScreenMouseX = screenX;
    m_ScreenMouseY = screenY;
}

void CBasicGameShell::GetMousePosition(int32_t& x, int32_t& y) const
{
    x = m_MouseX;
    y = m_MouseY;
}

void CBasicGameShell::GetScreenMousePosition(int32_t& x, int32_t& y) const
{
    x = m_ScreenMouseX;
    y = m_ScreenMouseY;
}

// The rectangle is in screen coordinates, and SetMousePosition and SetEdgeScrollEnabled rely on
// it. Without a window the last values stay.
void CBasicGameShell::UpdateClientRect()
{
    if (!m_Window) {
        return;
    }
    const platform::SRect rect = platform::GetClientRectOnScreen(m_Window);
    m_ClientRect[0] = rect.left;
    m_ClientRect[1] = rect.top;
    m_ClientRect[2] = rect.right;
    m_ClientRect[3] = rect.bottom;
}

void CBasicGameShell::UpdateCursor()
{
    if (!m_CursorDirty) {
        return;
    }
    CDrawManager* drawManager = GetDrawManager();
    if (m_HardwareCursor && drawManager) {
        // The system cursor is hidden first, so that two cursors are not shown together.
        platform::ShowSystemCursor(false);
        drawManager->ShowCursor(true);
        drawManager->UpdateCursorPosition();
    } else {
        platform::SetArrowCursor();
        platform::ShowSystemCursor(true);
    }
    m_CursorDirty = 0;
}

int CBasicGameShell::EnableHardwareCursor(int enable)
{
    // No debug graphics run time exists here, so the drawn cursor is always allowed.
    m_HardwareCursor = enable ? 1 : 0;
    if (!enable) {
        platform::SetArrowCursor();
    }
    // Makes the next UpdateCursor change cursors even if the mouse has not moved.
    m_CursorDirty = 1;
    return m_HardwareCursor;
}

void CBasicGameShell::RequestClose()
{
    m_Closing = 1;
    if (m_Window) {
        // Posted rather than handled here, so that OnClose does not tear the shell down beneath
        // the caller.
        platform::PostMessage(m_Window, platform::WM_CLOSE, 0, 0);
    }
}

void CBasicGameShell::HideWindow()
{
    if (m_Window) {
        platform::ShowMainWindow(m_Window, false);
    }
}

void CBasicGameShell::HideAllTopWindows()
{
    if (!m_RootWindow) {
        return;
    }
    // The count is read anew on each turn, in case hiding a window changes the list.
    for (uint32_t i = 0; i < m_RootWindow->GetChildCount(); ++i) {
        MWin* child = m_RootWindow->GetChildAt(i);
        if (child && !child->IsHidden(true)) {
            child->Hide();
        }
    }
}

void CBasicGameShell::RemoveSplashWindow()
{
    MWin* splash = m_SplashWindow;
    if (splash == nullptr) {
        return;
    }
    // Cleared before the close, so that a second call finds nothing left to close.
    m_SplashWindow = nullptr;
    // Closed, not deleted here: its picture may still be loading on the
    // graphics thread, and the deletion list waits for that.
    splash->Close();
}

void CBasicGameShell::SetDisplayMode(int32_t width, int32_t height)
{
    m_DisplayWidth = width;
    m_DisplayHeight = height;
    // Stays -1 without a draw manager or a mode of exactly this size; otherwise the first match
    // counts. The size is only recorded here, not applied.
    m_DisplayModeIndex = -1;
    CDrawManager* drawManager = GetDrawManager();
    if (!drawManager) {
        return;
    }
    const std::vector<std::pair<uint32_t, uint32_t>> modes = drawManager->GetDisplayModes();
    for (size_t i = 0; i < modes.size(); ++i) {
        if (int32_t(modes[i].first) == width && int32_t(modes[i].second) == height) {
            m_DisplayModeIndex = int32_t(i);
            return;
        }
    }
}

void CBasicGameShell::SetPostEffectSettings(const SPostEffectSettings& settings)
{
    m_HdrLighting = settings.hdrLighting;
    m_HdrSoftness = settings.softness;
    m_HdrMinTone = settings.minTone;
    m_HdrMaxTone = settings.maxTone;
    m_HdrStride = settings.stride;
    m_HdrBloomIntensity = settings.bloomIntensity;
    m_HdrSceneSaturation = settings.sceneSaturation;
    m_HdrBloomSaturation = settings.bloomSaturation;
    m_HdrExposure = settings.exposure;
    m_HdrGaussian = settings.gaussian;
    m_HdrBrightnessBias = settings.brightnessBias;
}

void CBasicGameShell::SetEdgeScrollEnabled(int enabled)
{
    m_EdgeScroll = enabled ? 1 : 0;
    if (!m_Window) {
        return;
    }
    if (m_EdgeScroll) {
        const platform::SRect rect = {m_ClientRect[0], m_ClientRect[1], m_ClientRect[2], m_ClientRect[3]};
        // Confined to the client area, the pointer stops at its edge instead of leaving the
        // window.
        platform::ClipCursor(&rect);
    } else {
        platform::ClipCursor(nullptr);
    }
}

void CBasicGameShell::CreateDrawManagerRoot()
{
    CDrawManager* drawManager = GetDrawManager();
    // With no one to take the root over, no node is taken from the pool.
    if (drawManager == nullptr) {
        return;
    }
    // The windows being drawn into textures build their trees here, on the
    // main thread, for the task pass that draws them.
    CRenderMWinTextureTask::PrepareWindowTextures();
    // A new root each frame with the shown window tree under it: every
    // dirty window refreshes its node on the way, and handing the finished
    // tree over hands the nodes to the drawing side. The pool's reference
    // passes to the draw manager, which returns the tree when the next root
    // replaces it.
    if (CDrawManagerNode* root = TakeNode()) {
        root->SetName("DrawManagerRoot");
        if (m_RootWindow != nullptr) {
            m_RootWindow->UpdateNodeTree(root, false);
        }
        drawManager->SetNextRootNode(root);
    }
}

void CBasicGameShell::PumpMessages()
{
    // Comes before the drawing, so that RenderFrame below already has this frame's tree.
    CreateDrawManagerRoot();
    CDrawManager* drawManager = GetDrawManager();
    // The graphics thread, when it runs, performs the tasks and draws itself.
    if (drawManager != nullptr && !drawManager->IsGraphicsThreadRunning()) {
        drawManager->RunTasks();
        drawManager->RenderFrame();
        // Comes last, since the frame just drawn may still have used these objects.
        drawManager->ReleaseQueuedObjects();
    }
    PumpOneMessage();
}

void CBasicGameShell::PumpOneMessage()
{
    // The message is taken off the queue before it is handled: handled in
    // place it would reach the window a second time from the message loop.
    // The quit and close messages stay for the loop: a pump inside a frame
    // (the world-creation process's) that closed the game would tear the
    // shell down under the frame still running.
    platform::SMessage message;
    // The first look leaves the message in the queue and the removing one runs only after both
    // type tests. While a quit or close message is in front, nothing is handled here.
    if (platform::PeekMessage(message, false) && message.message != platform::WM_QUIT &&
        message.message != platform::WM_CLOSE && platform::PeekMessage(message, true)) {
        platform::DispatchMessage(message);
    }
}

void CBasicGameShell::CreateCrashReporter()
{
    // The reporter copies these texts, so they must be settled before this call. Its construction
    // also archives the dumps of earlier runs.
    SetCrashReporter(new CCrashReporter(GetFolderName(), GetVersionText(), GetLogFilePath(),
                                        GetCommonAppDataDirectory(), std::string()));
}
