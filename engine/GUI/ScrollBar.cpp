/*
 * Joins two arrow buttons and a slider into one control and passes input between them. The slider
 * holds the range and the value; the bar keeps no copy and asks it each time. SetSize decides the
 * direction and stores it in the flags, which the callback reads later to name an arrow click.
 * Messages run both ways through that callback: wheel, clicks and keys go down to the slider, and
 * its value reports go up to the owner under the bar's id.
 */
#include "engine/GUI/ScrollBar.h"

#include "engine/GUI/ControlText.h"
#include "engine/GUI/GuiKeyCodes.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/Slider.h"

#include <algorithm>

namespace
{
// The bar only takes the codes from the wheel to the slider's report.
constexpr uint32_t SCROLL_BAR_FIRST_CODE = 0x8016;
constexpr uint32_t SCROLL_BAR_LAST_CODE = 0x8023;
} // namespace

ScrollBar::ScrollBar(MWin* parent, uint16_t controlId) : MWin(parent)
{
    SetName("ScrollBar");
    SetMessageCallback(&ScrollBar::ScrollBarCallback);
    SetId(controlId);
    SetUserValue(1);
    // The other methods use the three parts without a null test, so they have to exist from here
    // on. They get their places only in SetSize.
    m_FirstArrow = new PushButton(this, FIRST_ARROW_ID);
    m_SecondArrow = new PushButton(this, SECOND_ARROW_ID);
    m_Slider = new Slider(this, SLIDER_ID);
}

// The bar made its arrows and slider, so it deletes them: a window deleted
// on its own leaves its children behind. Within a deletion pass the children
// are gone already and this does nothing.
ScrollBar::~ScrollBar()
{
    DeleteAllChildren();
}

void ScrollBar::SetSize(uint16_t width, uint16_t height)
{
    // The base goes first, since the layout works from the size read back from it.
    MWin::SetSize(width, height);
    const int32_t w = GetWidth();
    const int32_t h = GetHeight();
    const int32_t arrow = m_ArrowSize;
    // A bar 200 wide and 16 high with arrows of 10 is horizontal: the arrows sit at 0 and 190, and
    // the slider starts at 10 and is 180 wide. At a width of 20 nothing would remain between the
    // arrows, and the slider gets 1.
    if (h < w) {
        // One flag is set and the other cleared each time, so a bar resized from wide to high does
        // not end up with both.
        SetFlags(FLAG_HORIZONTAL);
        ClearFlags(FLAG_VERTICAL);
        m_FirstArrow->SetPosition(0, 0);
        m_FirstArrow->SetSize(uint16_t(arrow), uint16_t(h));
        m_SecondArrow->SetPosition(w - arrow, 0);
        m_SecondArrow->SetSize(uint16_t(arrow), uint16_t(h));
        m_Slider->SetPosition(arrow, 0);
        // A bar shorter than its two arrows leaves the slider a pixel.
        m_Slider->SetSize(uint16_t(std::max(w - 2 * arrow, 1)), uint16_t(h));
    } else {
        SetFlags(FLAG_VERTICAL);
        ClearFlags(FLAG_HORIZONTAL);
        m_FirstArrow->SetPosition(0, 0);
        m_FirstArrow->SetSize(uint16_t(w), uint16_t(arrow));
        m_SecondArrow->SetPosition(0, h - arrow);
        m_SecondArrow->SetSize(uint16_t(w), uint16_t(arrow));
        m_Slider->SetPosition(0, arrow);
        m_Slider->SetSize(uint16_t(w), uint16_t(std::max(h - 2 * arrow, 1)));
    }
    // A square or short bar leaves its slider wider than high: the slider
    // still runs along the bar.
    m_Slider->SetOrientation(h < w);
}

void ScrollBar::SetDisabled(bool disabled, bool grey)
{
    MWin::SetDisabled(disabled, grey);
    m_Slider->SetDisabled(disabled, grey);
    m_FirstArrow->SetDisabled(disabled, grey);
    m_SecondArrow->SetDisabled(disabled, grey);
}

void ScrollBar::EnableTint(bool on)
{
    MWin::EnableTint(on);
    m_Slider->EnableTint(on);
    m_FirstArrow->EnableTint(on);
    m_SecondArrow->EnableTint(on);
}

void ScrollBar::SetArrowSize(uint16_t size)
{
    m_ArrowSize = size != 0 ? size : DEFAULT_ARROW_SIZE;
}

void ScrollBar::SetRange(int32_t maximum, int32_t steps)
{
    m_Slider->SetRange(maximum, steps);
}

int32_t ScrollBar::GetMaximum() const
{
    return m_Slider->GetMaximum();
}

void ScrollBar::SetScrollBarValue(int32_t value)
{
    m_Slider->SetValue(value);
    OnStateChanged();
}

int32_t ScrollBar::GetValue() const
{
    return m_Slider->GetValue();
}

intptr_t ScrollBar::ScrollBarCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    ScrollBar* bar = static_cast<ScrollBar*>(window);
    if (bar == nullptr) {
        return 0;
    }
    const uint32_t code = GetMWinCode(message);
    // Only mouse input is swallowed while disabled; codes that do not count as mouse input go on
    // to the tests below.
    if (bar->IsDisabled() && IsMouseInputMessage(code)) {
        return 1;
    }
    // A case added to the switch for a code outside this range is never reached unless the range
    // grows with it.
    if (code < SCROLL_BAR_FIRST_CODE || code > SCROLL_BAR_LAST_CODE) {
        return 0;
    }
    const bool ignoreInput = (bar->GetFlags() & FLAG_IGNORE_INPUT) != 0;
    Slider* slider = bar->m_Slider;
    switch (code) {
    case MWIN_WHEEL:
        if (!ignoreInput) {
            // The message is rebuilt with the slider's id, while the wheel data passes unchanged.
            // The answer is 1 even when the input is ignored.
            slider->CallMessageCallback(MakeMWinMessage(MWIN_WHEEL, slider->GetId()), param, data);
        }
        return 1;
    case MWIN_BUTTON_CLICKED: {
        if (ignoreInput) {
            return 1;
        }
        // The low 16 bits of the message carry the id of the clicked button.
        const uint16_t arrow = uint16_t(message & 0xFFFFu);
        const bool horizontal = bar->IsHorizontal();
        uint32_t subCode = 0;
        uint32_t mode = 0;
        if (arrow == FIRST_ARROW_ID) {
            subCode = horizontal ? Slider::SUB_KEY_LEFT : Slider::SUB_KEY_UP;
            mode = Slider::STEP_LINE | Slider::STEP_BACKWARD;
        } else if (arrow == SECOND_ARROW_ID) {
            // The sub-code names the direction on screen and the mode the step. The second arrow
            // of a horizontal bar gives SUB_KEY_RIGHT with STEP_LINE and STEP_FORWARD; a vertical
            // one gives SUB_KEY_DOWN with the same mode.
            subCode = horizontal ? Slider::SUB_KEY_RIGHT : Slider::SUB_KEY_DOWN;
            mode = Slider::STEP_LINE | Slider::STEP_FORWARD;
        } else {
            return 1;
        }
        if ((bar->GetFlags() & FLAG_ARROWS_STEP) != 0) {
            mode |= Slider::STEP_APPLY;
        }
        slider->NotifyValueChange(bar->GetId(), subCode, mode, 0);
        return 1;
    }
    case MWIN_CHAR: {
        // With the control bit removed, an arrow key held with Control acts like the plain key.
        // The range test below relies on the arrow codes lying together from GUI_KEY_LEFT to
        // GUI_KEY_DOWN.
        const uint32_t key = uint32_t(param & 0xFFFFu) & ~GUI_KEY_CONTROL_BIT;
        if ((key >= GUI_KEY_LEFT && key <= GUI_KEY_DOWN) || key == GUI_KEY_ENTER) {
            slider->HandleKey(key);
            return 1;
        }
        return 0;
    }
    case MWIN_VALUE_CHANGED:
        // Sent on under the bar's id, because the owner knows the bar and not the slider inside
        // it.
        NotifyOwner(bar, MakeMWinMessage(MWIN_VALUE_CHANGED, bar->GetId()), param, data);
        return 1;
    default:
        return 0;
    }
}
