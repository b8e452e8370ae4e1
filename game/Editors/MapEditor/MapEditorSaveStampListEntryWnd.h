#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <string>

class CCustomListBox;
class CMapEditorSaveStampWnd;

// One usage rule of the save-stamp dialog's rule list
// ("MapEditorSaveStampListEntryWnd", layout SaveStampEntryWnd): a check box
// and the rule's title. Ticking the box tells the dialog the rule's bit
// and its new state.
//
// Ownership: made and deleted by the save-stamp dialog; the list only
// shows it.
//
// Threads: main thread.
class CMapEditorSaveStampListEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_CHECKBOX = 1;
    static constexpr uint32_t CONTROL_TITLE = 2;

    // dialog: told of every tick; borrowed, it outlives its entries.
    CMapEditorSaveStampListEntryWnd(CCustomListBox* list, CMapEditorSaveStampWnd* dialog, uint32_t bit);
    ~CMapEditorSaveStampListEntryWnd() override;

    // The row's layout and its controls; S_OK or the layout's failure.
    HRESULT CreateFromLayout();
    void Initialize() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Both show the state on the check box (checked and highlighted).
    void SetChecked(bool checked);
    void ToggleChecked();
    void SetTitle(const char* title);

    // The rule's bit value (1 << its number).
    uint32_t GetBit() const { return m_Bit; }
    bool IsChecked() const { return m_Checked; }
    const std::string& GetTitle() const { return m_Title; }

private:
    void ShowChecked();

    CMapEditorSaveStampWnd* m_Dialog;
    uint32_t m_Bit;
    std::string m_Title;
    bool m_Checked = false;
};
