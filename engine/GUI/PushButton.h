#pragma once

#include "engine/GUI/MWin.h"

#include <cstdint>

// The clickable button of a layout, also used for check boxes (a button
// without the hover image). It shows image state 2 while held down, 3 while
// hovered (with the hover image on) and 4 while disabled and greyed, and
// tells its owner 0x8020 on a click, 0x8054 on a double click and 0x8021 on
// a right click. While held down it keeps the focus lock, so a release
// outside still reaches it (as 0x8040) and resets it.
//
// State bits of the window's flag word are the FLAG_ constants below;
// highlighted and checked are the owning screen's and survive mouse
// activity.
//
// Threads: main thread.
class PushButton : public MWin
{
public:
    static constexpr uint32_t FLAG_HOVERED = 0x10000;
    static constexpr uint32_t FLAG_PRESSED = 0x40000;
    static constexpr uint32_t FLAG_TRACKING = 0x80000;
    static constexpr uint32_t FLAG_HOVER_IMAGE = 0x400000;
    static constexpr uint32_t FLAG_CHECKED = 0x4000000;
    static constexpr uint32_t FLAG_HIGHLIGHTED = 0x10000000;

    static constexpr uint32_t MSG_CLICKED = 0x8020;
    static constexpr uint32_t MSG_RIGHT_CLICKED = 0x8021;
    static constexpr uint32_t MSG_DOUBLE_CLICKED = 0x8054;
    // To the parent when a control gains or loses the keyboard focus.
    static constexpr uint32_t MSG_FOCUS_NOTICE_GAINED = 0x8038;
    static constexpr uint32_t MSG_FOCUS_NOTICE_LOST = 0x8039;
    // Text format bits.
    static constexpr uint32_t FORMAT_CENTRE = 0x1;
    static constexpr uint32_t FORMAT_VCENTRE = 0x4;

    PushButton(MWin* parent, uint16_t controlId);
    ~PushButton() override;

    // While disabled with greying every state asked for becomes 4.
    void SetImageState(int32_t state) override;
    // The screen rectangle moved by the shadow offset and, unless the text
    // is centred that way, by the text offset.
    const platform::RECT& GetDrawRect() override;

    void EnableHoverImage(bool on);
    bool HasHoverImage() const { return (GetFlags() & FLAG_HOVER_IMAGE) != 0; }
    // State 2 while on, else 1.
    void SetHighlighted(bool on);
    // State 2 while on, else 1; then OnStateChanged.
    void SetChecked(bool on);
    bool IsPressedOrChecked() const;
    bool IsCheckedOrHighlighted() const;

    void NotifyClick();
    void NotifyDoubleClick();
    void NotifyRightClick();
    // Left, Right, Up, Down move the focus by navigation ids 0 to 3; Enter
    // clicks and moves by id 4. The Control bit is ignored.
    void HandleNavigationKey(uint32_t key);

    static intptr_t PushButtonCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data);

    // Borrowed: the window that held the focus lock before a press.
    MWin* GetPreviousLockHolder() const { return m_PreviousLock; }

protected:
    // As every window's, with the text and shadow colours at 30 % alpha
    // while disabled.
    void SetNodeTextProperties(CMWinNode* node) override;

private:
    // State 2 while checked or highlighted, else 1.
    void ShowRestingState();
    void SetBits(uint32_t bits, bool on);

    MWin* m_PreviousLock = nullptr;   // borrowed; cleared on release
    platform::RECT m_ButtonDrawRect;
};

// The alpha of an ARGB colour scaled, each channel rounded back as the
// painters do (255 at 1 or above, 0 at 0 or below).
uint32_t ScaleColorAlpha(uint32_t argb, float factor);
