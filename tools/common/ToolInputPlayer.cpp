/*
 * Turns parsed script commands, one per call, into mouse, wheel, key or text events on the
 * window's queue, and reports hover and focus changes as transcript lines. Push has Resolve choose
 * a pixel, queues the events, and remembers that pixel for later commands without a position.
 * Hover and focus are read from MWin's current state, so a queued command shows there only after
 * the events have been pumped.
 */
#include "tools/common/ToolInputPlayer.h"

#include "platform/window/InputEvents.h"
#include "engine/GUI/MWin.h"

namespace
{
// A modifier held on its own: the key with itself as its modifier, so that
// the clicks until its release carry it.
std::string HeldKeyName(const std::string& word)
{
    // "Shift" becomes "Shift+Left Shift"; any other word, "Left Shift" included, is returned
    // unchanged.
    for (const char* modifier : {"Shift", "Ctrl", "Alt"}) {
        if (word == modifier) {
            return word + "+Left " + word;
        }
    }
    return word;
}

// The kinds that may use up a pending position; a wheel, key or type command in between leaves it
// waiting.
bool PutsPointer(EToolInputCommand kind)
{
    return kind == EToolInputCommand::Move || kind == EToolInputCommand::Press ||
           kind == EToolInputCommand::Release || kind == EToolInputCommand::Click ||
           kind == EToolInputCommand::DoubleClick;
}
} // namespace

CToolInputPlayer::EResult CToolInputPlayer::Push(platform::SWindow* window, const SToolInputCommand& command,
                                                 const ControlFinder& find)
{
    int32_t x = 0;
    int32_t y = 0;
    // Runs for keys and text too: with no position given they get the remembered pointer back, so
    // storing it again at the end changes nothing.
    if (!Resolve(command, find, x, y)) {
        return EResult::NoControl;
    }
    bool pushed = false;
    switch (command.kind) {
    case EToolInputCommand::Move:
        pushed = platform::PushMouseMotion(window, x, y);
        break;
    case EToolInputCommand::Press:
        pushed = platform::PushMouseButton(window, command.button, true, x, y);
        break;
    case EToolInputCommand::Release:
        pushed = platform::PushMouseButton(window, command.button, false, x, y);
        break;
    case EToolInputCommand::Click:
        // The release is queued only if the press was accepted.
        pushed = platform::PushMouseButton(window, command.button, true, x, y) &&
                 platform::PushMouseButton(window, command.button, false, x, y);
        break;
    case EToolInputCommand::DoubleClick:
        // Four events in order; the second press and release pass a 2, which sets them apart from
        // the first pair.
        pushed = platform::PushMouseButton(window, command.button, true, x, y) &&
                 platform::PushMouseButton(window, command.button, false, x, y) &&
                 platform::PushMouseButton(window, command.button, true, x, y, 2) &&
                 platform::PushMouseButton(window, command.button, false, x, y, 2);
        break;
    case EToolInputCommand::Wheel:
        pushed = platform::PushMouseWheel(window, command.number);
        break;
    case EToolInputCommand::Key:
        pushed = platform::PushKey(window, command.word, true) && platform::PushKey(window, command.word, false);
        break;
    case EToolInputCommand::KeyDown:
    case EToolInputCommand::KeyUp:
        // Down and up go through the same renaming, so the release names the same key as the
        // press.
        pushed = platform::PushKey(window, HeldKeyName(command.word), command.kind == EToolInputCommand::KeyDown);
        break;
    case EToolInputCommand::Type:
        pushed = platform::PushTextInput(window, command.word);
        break;
    default:
        break;
    }
    if (!pushed) {
        return EResult::NotQueued;
    }
    m_PointerX = x;
    m_PointerY = y;
    return EResult::Pushed;
}

// The first source that applies wins: the pending pixel, the remembered pointer, plain
// coordinates, then a control's centre plus offset.
bool CToolInputPlayer::Resolve(const SToolInputCommand& command, const ControlFinder& find, int32_t& x,
                               int32_t& y)
{
    const SToolInputPosition& position = command.position;
    if (m_Pending && PutsPointer(command.kind)) {
        x = m_Pending->x;
        y = m_Pending->y;
        // Cleared before anything is queued, so a push that then fails has used it up as well.
        m_Pending.reset();
        return true;
    }
    if (!position.given) {
        x = m_PointerX;
        y = m_PointerY;
        return true;
    }
    if (position.control.empty()) {
        x = position.x;
        y = position.y;
        return true;
    }
    // Calling an empty std::function would throw; without a finder, a named control counts as not
    // found.
    MWin* control = find ? find(position.control) : nullptr;
    if (control == nullptr) {
        return false;
    }
    // Window positions are relative to the parent's: summed up to the root.
    int32_t left = 0;
    int32_t top = 0;
    // Starts at the control itself, so its own offset is included.
    for (const MWin* window = control; window != nullptr; window = window->GetParent()) {
        left += window->GetX();
        top += window->GetY();
    }
    // A 101 x 40 control at (10, 20) in a root at (100, 50), with offset (5, -3), gives x = 110 +
    // 50 + 5 = 165 and y = 70 + 20 - 3 = 87.
    x = left + control->GetWidth() / 2 + position.x;
    y = top + control->GetHeight() / 2 + position.y;
    return true;
}

void CToolInputPlayer::TakeHoverAndFocusChanges(std::vector<std::string>& lines)
{
    const std::string hover = GetToolHoverName();
    // Names are compared, not windows: moving between two windows of the same name adds no line.
    if (hover != m_Hover) {
        lines.push_back("  hover " + hover);
        m_Hover = hover;
    }
    const std::string focus = GetToolFocusName();
    if (focus != m_Focus) {
        lines.push_back("  focus " + focus);
        m_Focus = focus;
    }
}

std::string GetToolWindowName(const MWin* window)
{
    return window != nullptr ? window->GetName() : std::string("-");
}

std::string GetToolHoverName()
{
    return GetToolWindowName(MWin::GetHoverWindow());
}

std::string GetToolFocusName()
{
    return GetToolWindowName(MWin::GetKeyboardFocus());
}
