#pragma once

#include "engine/GUI/MWin.h"

#include <cstdint>

class PushButton;
class Slider;

// Two arrow buttons and a slider that the bar makes as its own children
// (control ids 0, 1 and 2), laid out along its long side: a bar higher
// than wide, or square, is vertical. The wheel and the arrow keys go to the
// slider; an arrow click is a line step of the slider (applied only with
// FLAG_ARROWS_STEP); every value report of the slider reaches the bar's
// owner as 0x8023 with the bar's id, the slider's sub-code in param and the
// value in data. Lists read the value back with GetValue.
//
// The layout's "Tab" under a bar gives the slider its thumb; its
// "Button" records name the arrows and set the arrow length.
//
// Threads: main thread.
class ScrollBar : public MWin
{
public:
    static constexpr uint16_t FIRST_ARROW_ID = 0;
    static constexpr uint16_t SECOND_ARROW_ID = 1;
    static constexpr uint16_t SLIDER_ID = 2;
    static constexpr uint16_t DEFAULT_ARROW_SIZE = 10;

    // Set by the layout of the parts (SetSize).
    static constexpr uint32_t FLAG_HORIZONTAL = 0x40000;
    static constexpr uint32_t FLAG_VERTICAL = 0x80000;
    // Arrow clicks change the slider's value; without it they only report.
    static constexpr uint32_t FLAG_ARROWS_STEP = 0x1000000;
    // The wheel and the arrows do nothing.
    static constexpr uint32_t FLAG_IGNORE_INPUT = 0x2000000;

    // Name "ScrollBar", user value 1 (it takes the wheel), arrow size 10.
    ScrollBar(MWin* parent, uint16_t controlId);
    ~ScrollBar() override;

    // Lays out the arrows and the slider; see the class comment.
    void SetSize(uint16_t width, uint16_t height) override;
    // The bar, its slider and both arrows.
    void SetDisabled(bool disabled, bool grey) override;
    void EnableTint(bool on) override;

    // The arrows' length along the bar; takes effect at the next SetSize.
    // 0 is taken as the default.
    void SetArrowSize(uint16_t size);
    uint16_t GetArrowSize() const { return m_ArrowSize; }
    // The slider's range (Slider::SetRange).
    void SetRange(int32_t maximum, int32_t steps);
    int32_t GetMaximum() const;
    // The slider's value, then OnStateChanged.
    void SetScrollBarValue(int32_t value);
    int32_t GetValue() const;
    bool IsHorizontal() const { return (GetFlags() & FLAG_HORIZONTAL) != 0; }
    // The list or text the bar scrolls (borrowed: the bar is that window's
    // child, so it goes first). A screen hears an unlinked bar's reports as
    // slider changes (0x8301), a linked one's as scrolling (0x8023).
    void SetLinkedWindow(MWin* window) { m_LinkedWindow = window; }
    MWin* GetLinkedWindow() const { return m_LinkedWindow; }

    // The parts (borrowed; they live as long as the bar). The page and line
    // amounts are the slider's (Slider::SetPageAmount, SetLineAmount).
    Slider* GetSlider() const { return m_Slider; }
    PushButton* GetFirstArrow() const { return m_FirstArrow; }
    PushButton* GetSecondArrow() const { return m_SecondArrow; }

    static intptr_t ScrollBarCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data);

private:
    PushButton* m_FirstArrow = nullptr;    // child window
    PushButton* m_SecondArrow = nullptr;   // child window
    Slider* m_Slider = nullptr;            // child window
    uint16_t m_ArrowSize = DEFAULT_ARROW_SIZE;
    MWin* m_LinkedWindow = nullptr;        // borrowed; see SetLinkedWindow
};
