/*
 * Lets the user step through either a list of texts or a clamped integer range, with two buttons,
 * the wheel and an optional entry field. SetNumericRange switches to numbers and RemoveAllValues
 * back to the list. Messages arrive in OnMessage, which calls Increment or Decrement; these change
 * the selected index or the value, show it through ShowText or ShowValue, and report with
 * NotifyChanged. The entry is not watched while the user types: its text is read when the value is
 * asked for or stepped.
 */
#include "engine/GUI/Spinner.h"

#include "engine/GUI/ControlText.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/StaticText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr uint32_t SPINNER_TEXT_CLICKED = 0x8036;

int32_t SpinnerWheelNotches(uintptr_t param)
{
    // The wheel delta is the signed high half of param, 120 to a notch: 0xFF88 there is -120 and
    // gives -1. The int16_t cast keeps the sign.
    return int32_t(int16_t(uint16_t((param >> 16) & 0xFFFFu))) / 120;
}
} // namespace

CSpinner::CSpinner(MWin* parent) : MWin(parent)
{
    SetName("Spinner");
    SetId(NextControlId());
    SetControlType(CONTROL_TYPE);
    SetUserValue(1);
    SetMessageCallback(&CSpinner::SpinnerCallback);
}

CSpinner::~CSpinner() = default;

void CSpinner::SetDisabled(bool disabled, bool grey)
{
    MWin::SetDisabled(disabled, grey);
    // The cast gives the braced list a single element type, which the loop needs.
    for (MWin* part : {m_IncrementButton, m_DecrementButton, static_cast<MWin*>(m_Display), m_Entry}) {
        if (part != nullptr) {
            part->SetDisabled(disabled, grey);
        }
    }
}

void CSpinner::SetDisplay(StaticText* display)
{
    m_Display = display;
    if (display == nullptr) {
        return;
    }
    // The display writes the value from now on.
    MWin::SetText(nullptr);
    // The spinner takes the clicks its display lets through.
    SetMouseTransparent(false);
    // A new display is filled at once with the current number or selected text; an empty list
    // leaves it as it is.
    if (m_Numeric) {
        ShowValue();
    } else if (const char* text = GetSelectedText()) {
        ShowText(text);
    }
}

void CSpinner::AttachButton(MWin* button, int32_t x, int32_t y)
{
    if (button == nullptr) {
        return;
    }
    // The button's place decides its role along the longer side. In a spinner 100 wide and 20
    // high, x = 80 increments and x = 10 decrements; in a tall or square one the lower half
    // increments.
    const bool wide = GetWidth() > GetHeight();
    const bool increments = wide ? x >= GetWidth() / 2 : y >= GetHeight() / 2;
    if (increments) {
        m_IncrementButton = button;
    } else {
        m_DecrementButton = button;
    }
    button->SetOwner(this);
}

void CSpinner::SetButtonsHidden(bool hidden)
{
    for (MWin* button : {m_IncrementButton, m_DecrementButton}) {
        if (button == nullptr) {
            continue;
        }
        if (hidden) {
            button->Hide();
        } else {
            button->Show();
        }
    }
}

// ---- List mode ----

int CSpinner::AddValue(const char* text, bool unique, const char* valueName)
{
    if (text == nullptr || (unique && HasValue(text) != 0)) {
        return 0;
    }
    m_Texts.emplace_back(text);
    // A missing name is stored as an empty string so that both lists keep the same length and one
    // index serves both.
    m_Names.emplace_back(valueName != nullptr ? valueName : "");
    ++m_ValueCount;
    // The first text becomes the selection and is shown, but no change is reported.
    if (m_ValueCount == 1) {
        m_SelectedIndex = 0;
        ShowText(text);
    }
    return 1;
}

int CSpinner::RemoveValueAt(uint32_t index)
{
    if (index >= m_ValueCount) {
        return 0;
    }
    m_Texts.erase(m_Texts.begin() + index);
    m_Names.erase(m_Names.begin() + index);
    --m_ValueCount;
    if (index == m_SelectedIndex) {
        // Set before the branch because SetSelectedIndex refuses in numeric mode and is not called
        // for an empty list. When it does run, the parent hears of the new selection.
        m_SelectedIndex = 0;
        if (m_ValueCount == 0) {
            ShowText("");
        } else {
            SetSelectedIndex(0);
        }
    } else if (index < m_SelectedIndex) {
        // The same text stays selected one place earlier.
        --m_SelectedIndex;
    }
    return 1;
}

void CSpinner::RemoveAllValues()
{
    m_Texts.clear();
    m_Names.clear();
    m_SelectedIndex = 0;
    m_ValueCount = 0;
    // Leaves numeric mode too; the step and the sign display keep their values until the next
    // SetNumericRange. Nothing is reported.
    m_Numeric = false;
    m_Minimum = 0;
    m_Maximum = 1;
    m_Value = 0;
    ShowText("");
    if (m_Entry != nullptr) {
        m_Entry->SetText("");
        m_Entry->SetNodeDirty();
    }
}

int CSpinner::SetSelectedIndex(uint32_t index)
{
    if (m_Numeric || index >= m_ValueCount) {
        return 0;
    }
    m_SelectedIndex = index;
    ShowText(m_Texts[index].c_str());
    // Data 1 marks a selection made through this method, 0 one made by stepping. Selecting the
    // current index again is reported as well.
    NotifyChanged(1);
    return 1;
}

int CSpinner::SelectByText(const char* text)
{
    if (text == nullptr) {
        return 0;
    }
    const auto found = std::find(m_Texts.begin(), m_Texts.end(), text);
    // With duplicate texts the first one is selected.
    return found != m_Texts.end() ? SetSelectedIndex(uint32_t(found - m_Texts.begin())) : 0;
}

int CSpinner::SelectByName(const char* name)
{
    if (name == nullptr) {
        return 0;
    }
    const auto found = std::find(m_Names.begin(), m_Names.end(), name);
    return found != m_Names.end() ? SetSelectedIndex(uint32_t(found - m_Names.begin())) : 0;
}

int CSpinner::HasValue(const char* text) const
{
    return text != nullptr && std::find(m_Texts.begin(), m_Texts.end(), text) != m_Texts.end() ? 1 : 0;
}

const char* CSpinner::GetSelectedText() const
{
    // The bound test also covers an empty list, where index 0 is not below a count of 0. The
    // pointer is into the stored string, so it must not be kept across changes to the list.
    return m_SelectedIndex < m_ValueCount ? m_Texts[m_SelectedIndex].c_str() : nullptr;
}

const char* CSpinner::GetSelectedValueName() const
{
    return GetValueName(m_SelectedIndex);
}

const char* CSpinner::GetValueName(uint32_t index) const
{
    return index < m_ValueCount ? m_Names[index].c_str() : nullptr;
}

// ---- Numeric mode ----

void CSpinner::SetNumericRange(int32_t minimum, int32_t maximum, int32_t step, bool signedDisplay)
{
    m_Numeric = true;
    // Bounds given in the wrong order are swapped, since std::clamp needs the lower one first.
    m_Minimum = std::min(minimum, maximum);
    m_Maximum = std::max(minimum, maximum);
    // A step of 0 would leave the arrows without effect. The magnitude is
    // taken in 64 bits: -INT32_MIN has no 32-bit value, and the largest step
    // there is crosses any range anyway.
    const int64_t magnitude = step < 0 ? -int64_t(step) : int64_t(step);
    m_Step = step == 0 ? 1 : int32_t(std::min<int64_t>(magnitude, INT32_MAX));
    m_SignedDisplay = signedDisplay;
    m_Value = std::clamp(m_Value, m_Minimum, m_Maximum);
    ShowValue();
}

void CSpinner::SetValue(int32_t value)
{
    if (!m_Numeric) {
        return;
    }
    // Does not report to the parent, unlike the stepping methods.
    m_Value = std::clamp(value, m_Minimum, m_Maximum);
    ShowValue();
}

int32_t CSpinner::GetValue()
{
    // Takes in what was typed first, so this getter can change the value and rewrite the entry:
    // "250" in a range of 0 to 100 returns 100 and shows 100.
    ReadTypedValue();
    return m_Value;
}

void CSpinner::ReadTypedValue()
{
    if (!m_Numeric || m_Entry == nullptr) {
        return;
    }
    const char* text = m_Entry->GetText();
    if (text == nullptr || *text == '\0') {
        return;
    }
    char* end = nullptr;
    const long typed = std::strtol(text, &end, 10);
    // Text that does not start with a number keeps the old value, while "12abc" is read as 12.
    if (end == text) {
        return;
    }
    // A number beyond 32 bits is still out of range: clamped like any other.
    SetValue(int32_t(std::clamp<long>(typed, INT32_MIN, INT32_MAX)));
}

void CSpinner::Increment()
{
    if (m_Numeric) {
        // Steps from what the user sees in the entry: with 40 typed and a step of 5 the result is
        // 45.
        ReadTypedValue();
        if (m_Value < m_Maximum) {
            // The last step is cut short at the bound: 95 plus 10 with a maximum of 100 gives 100.
            // The sum is taken in 64 bits because it could overflow near the top of the 32-bit
            // range.
            m_Value = int32_t(std::min<int64_t>(int64_t(m_Value) + m_Step, m_Maximum));
        }
        ShowValue();
    } else if (m_ValueCount != 0) {
        // The list wraps round: with three texts, index 2 is followed by 0.
        m_SelectedIndex = (m_SelectedIndex + 1) % m_ValueCount;
        ShowText(m_Texts[m_SelectedIndex].c_str());
    }
    // Sent even when the value was already at its maximum or the list is empty.
    NotifyChanged(0);
}

void CSpinner::Decrement()
{
    if (m_Numeric) {
        ReadTypedValue();
        if (m_Value > m_Minimum) {
            m_Value = int32_t(std::max<int64_t>(int64_t(m_Value) - m_Step, m_Minimum));
        }
        ShowValue();
    } else if (m_ValueCount != 0) {
        // Index 0 is handled apart because there is nothing below it; with three texts it goes to
        // 2.
        m_SelectedIndex = m_SelectedIndex == 0 ? m_ValueCount - 1 : m_SelectedIndex - 1;
        ShowText(m_Texts[m_SelectedIndex].c_str());
    }
    NotifyChanged(0);
}

void CSpinner::ShowText(const char* text)
{
    if (m_Display != nullptr) {
        m_Display->SetText(text);
    } else {
        // Without a display the spinner writes the value itself, in the font
        // its layout gives it.
        MWin::SetText(text);
    }
    SetNodeDirty();
}

void CSpinner::ShowValue()
{
    char text[24];
    // With the sign display on, 5 is written as "+5", which strtol reads back from the entry as 5.
    FormatIntoBuffer(SControlTextBuffer{text, int32_t(sizeof(text))}, m_SignedDisplay ? "%+ld" : "%ld",
                     long(m_Value));
    ShowText(text);
    if (m_Entry != nullptr) {
        m_Entry->SetText(text);
        m_Entry->SetNodeDirty();
    }
}

void CSpinner::NotifyChanged(uintptr_t data)
{
    // The message carries the selected index, not the number; in numeric mode a listener has to
    // call GetValue.
    NotifyParent(this, MakeMWinMessage(MSG_CHANGED, GetId()), m_SelectedIndex, data);
}

intptr_t CSpinner::OnMessage(uint32_t message, uintptr_t param, uintptr_t data)
{
    // While disabled, each message is answered with 1 and goes no further, hover included.
    if (IsDisabled()) {
        return 1;
    }
    const uint32_t code = GetMWinCode(message);
    const uint16_t low = uint16_t(message & 0xFFFFu);
    switch (code) {
    case MWIN_BUTTON_CLICKED:
        // The low half of the message is compared with the button's id, so the two buttons need
        // different ids; a click from another control returns 0.
        if (m_IncrementButton != nullptr && low == m_IncrementButton->GetId()) {
            Increment();
            return 1;
        }
        if (m_DecrementButton != nullptr && low == m_DecrementButton->GetId()) {
            Decrement();
            return 1;
        }
        return 0;
    case MWIN_WHEEL:
        if (SpinnerWheelNotches(param) > 0) {
            Increment();
        } else {
            Decrement();
        }
        if (AreGuiToolTipsEnabled()) {
            NotifyParent(this, MakeMWinMessage(MWIN_HOVER, GetId()), 0, data);
        }
        return 1;
    case MWIN_LEFT_CLICK:
    // A click on the spinner itself and the 0x8036 code lead to the same report, so the parent
    // need not tell them apart.
    case SPINNER_TEXT_CLICKED:
        NotifyParent(this, MakeMWinMessage(MSG_CLICKED, GetId()), 0, 0);
        return 1;
    case MWIN_LEFT_DOUBLE_CLICK:
        NotifyParent(this, MakeMWinMessage(MSG_DOUBLE_CLICKED, GetId()), 0, 0);
        return 1;
    case MWIN_HOVER:
        return AreGuiToolTipsEnabled() ? NotifyParent(this, message, param, data) : 0;
    default:
        return 0;
    }
}

intptr_t CSpinner::SpinnerCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    CSpinner* spinner = static_cast<CSpinner*>(window);
    return spinner != nullptr ? spinner->OnMessage(message, param, data) : 0;
}
