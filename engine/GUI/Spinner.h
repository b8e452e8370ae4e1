#pragma once

#include "engine/GUI/MWin.h"

#include <cstdint>
#include <string>
#include <vector>

class PushButton;
class StaticText;

// Shows one value out of a list of texts (list mode) or a number in a
// range (numeric mode) beside two arrow buttons; the arrows and the wheel
// step it. The parts are child windows attached by the layout (or by code):
// the increment and decrement buttons, the text display (without one the
// spinner's own text shows the value) and, optionally, a typed-entry window
// whose text is read back as the number before a step.
//
// Messages to the parent (spinner's id): 0x8050 after a change, param the
// selected index, data 1 after a selection by index, text or name and 0
// after a step (in numeric mode the owner reads GetValue); 0x8048 on a click
// on the spinner (0x8006, 0x8036); 0x8049 on a double click; the hover
// message 0x8500 passes on while tooltips are on.
//
// Threads: main thread.
class CSpinner : public MWin
{
public:
    static constexpr uint32_t CONTROL_TYPE = 33;
    static constexpr uint32_t MSG_CHANGED = 0x8050;
    static constexpr uint32_t MSG_CLICKED = 0x8048;
    static constexpr uint32_t MSG_DOUBLE_CLICKED = 0x8049;

    explicit CSpinner(MWin* parent);
    ~CSpinner() override;

    // Itself, both buttons, the display and the entry.
    void SetDisabled(bool disabled, bool grey) override;

    // ---- Parts (borrowed: child windows) ----
    void SetIncrementButton(MWin* button) { m_IncrementButton = button; }
    void SetDecrementButton(MWin* button) { m_DecrementButton = button; }
    void SetDisplay(StaticText* display);
    void SetEntryWindow(MWin* entry) { m_Entry = entry; }
    MWin* GetIncrementButton() const { return m_IncrementButton; }
    MWin* GetDecrementButton() const { return m_DecrementButton; }
    StaticText* GetDisplay() const { return m_Display; }
    MWin* GetEntryWindow() const { return m_Entry; }
    // A button in the right half (or, for a spinner not wider than tall,
    // the lower half) becomes the increment button, any other the
    // decrement button; x, y relative to the spinner.
    void AttachButton(MWin* button, int32_t x, int32_t y);
    void SetButtonsHidden(bool hidden);

    // ---- List mode ----
    // 1 when added; null adds nothing, with unique an existing text neither.
    // The first value is shown at once. A null name is taken as "".
    int AddValue(const char* text, bool unique, const char* valueName);
    // 1 when removed; removing the selected one selects index 0 (notified).
    int RemoveValueAt(uint32_t index);
    // Back to an empty list mode: range 0..1, value 0.
    void RemoveAllValues();
    // 1 when selected; 0 in numeric mode or out of range.
    int SetSelectedIndex(uint32_t index);
    int SelectByText(const char* text);
    int SelectByName(const char* name);
    int HasValue(const char* text) const;
    // Null without values.
    const char* GetSelectedText() const;
    const char* GetSelectedValueName() const;
    const char* GetValueName(uint32_t index) const;
    uint32_t GetSelectedIndex() const { return m_SelectedIndex; }
    uint32_t GetValueCount() const { return m_ValueCount; }

    // ---- Numeric mode ----
    // Switches to numeric mode with the range (a minimum above the maximum
    // is swapped), the step (0 becomes 1) and the display form ("%+ld" when
    // signed); the value is clamped into the range.
    void SetNumericRange(int32_t minimum, int32_t maximum, int32_t step, bool signedDisplay);
    bool IsNumeric() const { return m_Numeric; }
    // Numeric mode only: clamped, shown; sends nothing.
    void SetValue(int32_t value);
    // Reads a typed number from the entry part first.
    int32_t GetValue();
    int32_t GetMinimum() const { return m_Minimum; }
    int32_t GetMaximum() const { return m_Maximum; }
    int32_t GetStep() const { return m_Step; }

    void Increment();
    void Decrement();

    intptr_t OnMessage(uint32_t message, uintptr_t param, uintptr_t data);
    static intptr_t SpinnerCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data);

private:
    void ShowText(const char* text);
    void ShowValue();
    void ReadTypedValue();
    void NotifyChanged(uintptr_t data);

    MWin* m_IncrementButton = nullptr;   // borrowed: children
    MWin* m_DecrementButton = nullptr;
    StaticText* m_Display = nullptr;
    MWin* m_Entry = nullptr;
    uint32_t m_SelectedIndex = 0;
    uint32_t m_ValueCount = 0;
    std::vector<std::string> m_Texts;
    std::vector<std::string> m_Names;
    bool m_Numeric = false;
    bool m_SignedDisplay = false;
    int32_t m_Minimum = 0;
    int32_t m_Maximum = 1;
    int32_t m_Value = 0;
    int32_t m_Step = 1;
};
