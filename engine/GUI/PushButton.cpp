/*
 * Turns the window messages a button receives into flag bits, an image state and notifications to
 * its owner or parent. The static PushButtonCallback is the entry point for messages; it changes
 * flags through SetBits and the picture through SetImageState, which has the last word on greyed
 * buttons. A press takes the focus lock and remembers the earlier holder, and the matching release
 * hands it back, so the two cases depend on each other. Flags and image state are set separately,
 * and code that changes one has to keep the other in step. When text is laid out,
 * SetNodeTextProperties uses GetDrawRect and faded colours for a disabled button.
 */
#include "engine/GUI/PushButton.h"

#include "engine/GUI/ControlText.h"
#include "engine/GUI/GuiKeyCodes.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MWinNode.h"
#include "engine/Renderer/GFXTypes.h"

namespace
{



 // The limits are tested first because a negative or too large float has no defined conversion to
 // an unsigned integer. Between them the half added before truncation rounds to nearest: 0.5 gives
 // 127.5 + 0.5 = 128.
 uint32_t ScaleChannel(float channel)
{
    if (channel >= 1.0f) {
        return 255;
    }
    if (channel <= 0.0f) {
        return 0;
    }
    return uint32_t(channel * 255.0f + 0.5f);
}
} // namespace

// Only alpha is multiplied; red, green and blue go to floats and back unchanged. With factor 0.3,
// an alpha of 0xFF becomes 76.5 and is rounded to 77 (0x4D).
uint32_t ScaleColorAlpha(uint32_t argb, float factor)
{
    const float a = float((argb >> 24) & 0xFFu) / 255.0f * factor;
    const float r = float((argb >> 16) & 0xFFu) / 255.0f;
    const float g = float((argb >> 8) & 0xFFu) / 255.0f;
    const float b = float(argb & 0xFFu) / 255.0f;
    return (ScaleChannel(a) << 24) | (ScaleChannel(r) << 16) | (ScaleChannel(g) << 8) | ScaleChannel(b);
}

PushButton::PushButton(MWin* parent, uint16_t controlId) : MWin(parent)
{
    SetName("PushButton");
    SetMessageCallback(&PushButton::PushButtonCallback);
    SetId(controlId);
    SetTextColor(0);
    SetHighlightColor(0);
    SetTextShadowColor(0);
    SetTextOffset(0, 0);
}

PushButton::~PushButton() = default;

void PushButton::SetImageState(int32_t state)
{
    // Both conditions are needed: a button disabled without greying still shows the state asked
    // for.
    if (IsDisabled() && IsGreyed()) {
        state = IMAGE_DISABLED;
    }
    MWin::SetImageState(state);
}

const platform::RECT& PushButton::GetDrawRect()
{
    // Starts again from the layout rectangle on each call, so the offsets never add up. The result
    // refers to a member that the next call overwrites.
    m_ButtonDrawRect = GetLayoutRect();
    const int32_t shadow = GetTextShadowOffset();
    const uint32_t format = uint32_t(GetTextFormatFlags());
    // With shadow 1, text offset (5, 3) and only FORMAT_CENTRE set, dx is 1 and dy is 1 + 3 = 4.
    // Both edges move alike, so the size stays the same.
    const int32_t dx = shadow + ((format & PushButton::FORMAT_CENTRE) == 0 ? GetTextOffsetX() : 0);
    const int32_t dy = shadow + ((format & PushButton::FORMAT_VCENTRE) == 0 ? GetTextOffsetY() : 0);
    m_ButtonDrawRect.left += dx;
    m_ButtonDrawRect.right += dx;
    m_ButtonDrawRect.top += dy;
    m_ButtonDrawRect.bottom += dy;
    return m_ButtonDrawRect;
}

void PushButton::EnableHoverImage(bool on)
{
    SetBits(FLAG_HOVER_IMAGE, on);
}

void PushButton::SetHighlighted(bool on)
{
    SetBits(FLAG_HIGHLIGHTED, on);
    SetImageState(on ? IMAGE_PRESSED : IMAGE_NORMAL);
}

void PushButton::SetChecked(bool on)
{
    SetImageState(on ? IMAGE_PRESSED : IMAGE_NORMAL);
    SetBits(FLAG_CHECKED, on);
    // Called last, so an override sees the new flag and image state.
    OnStateChanged();
}

bool PushButton::IsPressedOrChecked() const
{
    return (GetFlags() & (FLAG_PRESSED | FLAG_CHECKED | FLAG_HIGHLIGHTED)) != 0;
}

bool PushButton::IsCheckedOrHighlighted() const
{
    return (GetFlags() & (FLAG_CHECKED | FLAG_HIGHLIGHTED)) != 0;
}

void PushButton::NotifyClick()
{
    NotifyOwner(this, MakeMWinMessage(MSG_CLICKED, GetId()), 0, 0);
}

void PushButton::NotifyDoubleClick()
{
    NotifyOwner(this, MakeMWinMessage(MSG_DOUBLE_CLICKED, GetId()), 0, 0);
}

void PushButton::NotifyRightClick()
{
    NotifyOwner(this, MakeMWinMessage(MSG_RIGHT_CLICKED, GetId()), 0, 0);
}

void PushButton::HandleNavigationKey(uint32_t key)
{
    const int32_t direction = GetNavigationDirection(key & ~GUI_KEY_CONTROL_BIT);
    if (direction < 0) {
        return;
    }
    // Enter clicks before the focus is moved, then goes on to FocusNavigate like the arrows.
    if (direction == 4) {
        OnStateChanged();
        NotifyClick();
    }
    MWin::FocusNavigate(this, direction);
}

intptr_t PushButton::PushButtonCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    // The cast is unchecked, so this callback may be installed only on a PushButton. A null window
    // stays null and is caught below.
    PushButton* button = static_cast<PushButton*>(window);
    if (button == nullptr) {
        return 0;
    }
    const uint32_t code = GetMWinCode(message);
    if (button->IsDisabled() && IsMouseInputMessage(code)) {
        return 1;
    }
    switch (code) {
    case MWIN_MOUSE_ENTER:
        if (button->HasHoverImage() && !button->IsDisabled()) {
            button->SetImageState(IMAGE_MOUSE_OVER);
        }
        button->SetBits(FLAG_HOVERED, true);
        button->OnStateChanged();
        return 1;
    case MWIN_MOUSE_LEAVE:
        button->SetBits(FLAG_HOVERED, false);
        // A button without the hover image only loses its flag here; a checked or highlighted one
        // also keeps its pressed picture.
        if (button->HasHoverImage() && !button->IsCheckedOrHighlighted()) {
            if (!button->IsDisabled()) {
                button->SetImageState(IMAGE_NORMAL);
            }
            button->OnStateChanged();
        }
        return 1;
    case MWIN_LEFT_DOWN:
        MWin::SetKeyboardFocus(button);
        button->m_PreviousLock = MWin::LockFocus(button);
        button->SetBits(FLAG_PRESSED | FLAG_TRACKING, true);
        button->SetImageState(IMAGE_PRESSED);
        button->OnStateChanged();
        return 1;
    case MWIN_LEFT_UP:
        // A release without a press under way, for instance after the lock was already lost, must
        // not touch the focus lock.
        if ((button->GetFlags() & FLAG_PRESSED) != 0) {
            MWin::UnlockFocus(button);
            if (button->m_PreviousLock != nullptr) {
                MWin* previous = button->m_PreviousLock;
                // Cleared before the lock is handed back, so the member no longer names the old
                // holder during that call.
                button->m_PreviousLock = nullptr;
                MWin::LockFocus(previous);
            }
            button->SetBits(FLAG_PRESSED | FLAG_TRACKING, false);
            button->OnStateChanged();
            button->ShowRestingState();
        }
        return 1;
    // The press ends without a button up: the flags go, so a later release is ignored, and no
    // click is sent from here.
    case MWIN_FOCUS_LOCK_RELEASED:
        button->ShowRestingState();
        button->SetBits(FLAG_PRESSED | FLAG_TRACKING, false);
        button->OnStateChanged();
        return 1;
    case MWIN_MOUSE_MOVE:
        return 1;
    case MWIN_LEFT_CLICK:
        button->NotifyClick();
        return 1;
    case MWIN_LEFT_DOUBLE_CLICK:
        button->NotifyDoubleClick();
        return 1;
    case MWIN_RIGHT_CLICK:
        button->NotifyRightClick();
        return 1;
    // The shell sends the arrow keys and Enter as key downs only; a
    // character never carries them.
    case MWIN_CHAR:
    case MWIN_KEY_DOWN: {
        const uint32_t key = uint32_t(param & 0xFFFFu);
        if (GetNavigationDirection(key) < 0) {
            return 0;
        }
        button->HandleNavigationKey(key);
        return 1;
    }
    case MWIN_FOCUS_GAINED:
        // Keyboard focus sets the same flag as the mouse, but leaves the image state alone.
        if (button->HasHoverImage()) {
            button->SetBits(FLAG_HOVERED, true);
            NotifyParent(button, MakeMWinMessage(PushButton::MSG_FOCUS_NOTICE_GAINED, button->GetId()), 0, 0);
        }
        return 0;
    case MWIN_FOCUS_LOST:
        if (button->HasHoverImage()) {
            button->SetBits(FLAG_HOVERED, false);
            NotifyParent(button, MakeMWinMessage(PushButton::MSG_FOCUS_NOTICE_LOST, button->GetId()), 0, 0);
        }
        return 0;
    case MWIN_HOVER:
        if (AreGuiToolTipsEnabled()) {
            NotifyParent(button, message, param, data);
        }
        return 1;
    default:
        return 0;
    }
}

void PushButton::ShowRestingState()
{
    // Checked and highlighted belong to the screen: the mouse never takes
    // them back. (The click reaches the screen before the button goes up,
    // so a check box checked by its click would otherwise show unchecked.)
    SetImageState(IsCheckedOrHighlighted() ? IMAGE_PRESSED : IMAGE_NORMAL);
}

void PushButton::SetBits(uint32_t bits, bool on)
{
    if (on) {
        SetFlags(bits);
    } else {
        ClearFlags(bits);
    }
}

void PushButton::SetNodeTextProperties(CMWinNode* node)
{
    // The base call sets everything an enabled button needs; a disabled one then overwrites the
    // draw properties. The stored colours are not changed, so the fading does not build up over
    // repeated calls.
    MWin::SetNodeTextProperties(node);
    if (!IsDisabled()) {
        return;
    }
    const float DISABLED_TEXT_ALPHA = 0.3f;
    const platform::RECT& draw = GetDrawRect();
    const GFXRect drawRect{draw.left, draw.top, draw.right, draw.bottom};
    node->SetDrawProperties(GetFontName(), &drawRect, uint32_t(GetTextFormatFlags()),
                            ScaleColorAlpha(GetTextColor(), DISABLED_TEXT_ALPHA), GetTextShadowOffset(),
                            ScaleColorAlpha(GetTextShadowColor(), DISABLED_TEXT_ALPHA), HasTextShadow() ? 1 : 0,
                            GetFontRecord().antialiased != 0 ? 1 : 0, 0, -1, 0);
}
