#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <string>

class CCustomListBox;
class CSpinner;

// The row layouts of the options screen's lists, one per kind; the screen
// preloads the same four.
extern const char* const OPTIONS_CHECKBOX_ENTRY_LAYOUT;
extern const char* const OPTIONS_MULTI_CHECKBOX_ENTRY_LAYOUT;
extern const char* const OPTIONS_SLIDER_ENTRY_LAYOUT;
extern const char* const OPTIONS_SPINNER_ENTRY_LAYOUT;

// What every row of the options screen shares: the preference it edits
// (section and key), its option id and its main control (the checkbox, the
// slider or the spinner; the first box of the HUD row). A row writes the
// player's change to the preferences at once and then asks the options
// screen to apply the option; without the screen only the preference is
// written.
//
// Each kind loads its row layout when it is built and takes the size of its
// back control. A layout without the main control leaves the row inert.
//
// Ownership: the list owns the row (as every CCustomListBoxEntry).
//
// Threads: main thread.
class COptionsEntryWnd : public CCustomListBoxEntry
{
public:
    explicit COptionsEntryWnd(CCustomListBox* list);
    ~COptionsEntryWnd() override;

    // Null leaves the text empty.
    void SetSectionAndKey(const char* section, const char* key);
    const std::string& GetSection() const { return m_Section; }
    const std::string& GetKey() const { return m_Key; }
    void SetId(int16_t id) { m_Id = id; }
    int16_t GetId() const { return m_Id; }

    // The main control's checked and highlighted looks; nothing without it.
    void SetChecked(int32_t value);
    // The main control's value: a slider's position, a spinner's selected
    // index, a box's checked state (1 or 0); 0 without a control.
    int32_t GetValue() const;
    // Null when the layout lacks it.
    MWin* GetControl() const { return m_Control; }
    // The row's controls by index, as every edit-field window.
    using classEditFieldWin::GetControl;

protected:
    // The row's layout loaded and its controls made; the row takes the size
    // of the control at backIndex. 0 when the layout failed (logged).
    int BuildFromLayout(const char* layout, uint32_t backIndex);
    // Checked and highlighted looks of a box, its hover image off.
    static void ShowBoxChecked(MWin* box, int32_t value);
    // Stores the inverse of the stored value (0 for any non-zero value, so a
    // stored 5 turns into 0), shows it, applies id as the player's change
    // and plays the paper click.
    static void ToggleStoredBox(MWin* box, const std::string& section, const std::string& key, int16_t id);
    // The options screen's ApplyOption; nothing without the screen.
    static void ApplyThroughScreen(int16_t id, int32_t fromPlayer);
    // A message the kind does not take: the row base sees it, and the answer
    // is 1 (taken) except for keys, which go on to the screen's key map.
    intptr_t PassOnMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data);

    MWin* m_Control = nullptr;   // a child of the row

private:
    int16_t m_Id = -1;
    std::string m_Section;
    std::string m_Key;
};

// One switch: a checkbox and its title.
class CCheckboxOptionsEntryWnd : public COptionsEntryWnd
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_CHECKBOX = 1;
    static constexpr uint32_t CONTROL_TITLE = 2;

    explicit CCheckboxOptionsEntryWnd(CCustomListBox* list);
    ~CCheckboxOptionsEntryWnd() override;

    // Null texts leave the title or tooltip empty.
    void SetUp(const char* title, const char* tooltip, int32_t checked);
    // The box shows the stored value (default 0).
    void Refresh() override;
    // A click (0x8020) toggles the stored value; every message answers 1.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
};

// Six switches in one row under one title, each with a small picture: the
// map's HUD kinds. Box i edits its own preference and option id.
class CMultiCheckboxOptionsEntryWnd : public COptionsEntryWnd
{
public:
    static constexpr uint32_t BOX_COUNT = 6;
    static constexpr uint32_t CONTROL_FIRST_BOX = 0;     // 0..5
    static constexpr uint32_t CONTROL_FIRST_IMAGE = 6;   // 6..11
    static constexpr uint32_t CONTROL_BACK = 12;
    static constexpr uint32_t CONTROL_TITLE = 13;

    explicit CMultiCheckboxOptionsEntryWnd(CCustomListBox* list);
    ~CMultiCheckboxOptionsEntryWnd() override;

    // Six entries each; null texts are taken as empty. The row itself takes
    // the first box's section, key and id (the screen finds it by them).
    void SetUp(const char* title, const int32_t checked[BOX_COUNT], const char* const sections[BOX_COUNT],
               const char* const keys[BOX_COUNT], const int16_t ids[BOX_COUNT],
               const char* const tooltips[BOX_COUNT]);
    // Box index as a checkbox row's click; nothing for a missing box or an
    // index outside 0..5.
    void ToggleBox(int32_t index);
    // Null for a missing box or an index outside 0..5.
    MWin* GetBox(int32_t index) const;
    const std::string& GetBoxSection(int32_t index) const;
    const std::string& GetBoxKey(int32_t index) const;
    // -1 outside 0..5.
    int16_t GetBoxId(int32_t index) const;

    // Every box shows its stored value (default 0).
    void Refresh() override;
    // A click (0x8020) toggles the box of the control index in the low
    // word; every message answers 1.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

private:
    MWin* m_Boxes[BOX_COUNT] = {};   // children of the row
    std::string m_Sections[BOX_COUNT];
    std::string m_Keys[BOX_COUNT];
    int16_t m_Ids[BOX_COUNT] = {-1, -1, -1, -1, -1, -1};
};

// Turns a slider value into its label. rangeWord is the slider's own range
// word: its maximum in the low half, its number of stops in the high half
// (0 for a slider without stops).
using FOptionsSliderLabel = void (*)(int32_t value, int32_t rangeWord, std::string& label);

// Milliseconds as seconds, "1.250s".
void FormatToolTipDelayLabel(int32_t value, int32_t rangeWord, std::string& label);
// Milliseconds as seconds with two decimals and the options table's
// "SecondsUnit" text, "0.75 s".
void FormatEdgeScrollDelayLabel(int32_t value, int32_t rangeWord, std::string& label);

// A number on a slider: title, slider with its arrows, and the value label.
// It has no Refresh: after a change elsewhere the slider keeps its position
// until the screen is rebuilt.
class CSliderOptionsEntryWnd : public COptionsEntryWnd
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_SLIDER_BACK = 1;
    static constexpr uint32_t CONTROL_SLIDER = 2;
    static constexpr uint32_t CONTROL_SLIDER_UP = 3;
    static constexpr uint32_t CONTROL_SLIDER_DOWN = 4;
    static constexpr uint32_t CONTROL_TITLE = 5;
    static constexpr uint32_t CONTROL_VALUE = 6;

    // A null formatter labels the value with "%ld".
    CSliderOptionsEntryWnd(CCustomListBox* list, FOptionsSliderLabel formatter);
    ~CSliderOptionsEntryWnd() override;

    // Nothing without the slider. The slider runs from 0 to maximum; step
    // is its number of stops (0 for none). Its arrows move it a twentieth of
    // the range, a click beside the thumb a tenth (at least 1).
    void SetUp(const char* title, const char* tooltip, int32_t value, int32_t maximum, int32_t step);
    // The label for the slider's value as the row shows it.
    std::string FormatLabel(int32_t value) const;

    // A slider change (0x8023, 0x8036, 0x8301) relabels, stores the value
    // and applies it as the player's change; a click on an arrow steps the
    // slider, whose report then does the same. Every message answers 1.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

private:
    int32_t GetRangeWord() const;

    FOptionsSliderLabel m_Formatter = nullptr;
};

// A choice among texts: title and a spinner with its arrows. The stored
// preference is the selected index, except for the "Resolution" row, whose
// preferences the options screen writes itself.
class CTextSpinnerOptionsEntryWnd : public COptionsEntryWnd
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_TITLE = 1;
    static constexpr uint32_t CONTROL_SPINNER = 2;
    static constexpr uint32_t CONTROL_SPINNER_TITLE = 3;
    static constexpr uint32_t CONTROL_SPINNER_DOWN = 4;
    static constexpr uint32_t CONTROL_SPINNER_UP = 5;

    // refreshFlag 0: Refresh leaves the selection alone (rows whose index
    // is no stored preference).
    CTextSpinnerOptionsEntryWnd(CCustomListBox* list, int32_t refreshFlag);
    ~CTextSpinnerOptionsEntryWnd() override;

    void SetUp(const char* title, const char* tooltip);
    // Null when the layout lacks it.
    CSpinner* GetSpinner() const;

    // With the refresh flag: selects the stored index (default 0); an index
    // outside the list is ignored.
    void Refresh() override;
    // A selection (0x8050) stores the index (not for "Resolution") and
    // applies it; the player made it when the last argument is 0 (an
    // arrow click). Every message answers 1.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

private:
    int32_t m_RefreshFlag = 1;
};
