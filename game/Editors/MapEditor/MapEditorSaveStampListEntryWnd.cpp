// A usage rule of the save-stamp dialog's rule list: its check box tells
// the dialog the rule's new state.

#include "game/Editors/MapEditor/MapEditorSaveStampListEntryWnd.h"

#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "game/Editors/MapEditor/MapEditorSaveStampWnd.h"
#include "game/Shell/InterfaceSounds.h"

namespace
{
// The save-stamp dialog queues this same path for loading ahead of time; change the two together.
constexpr const char* SAVE_STAMP_ROW_LAYOUT = "screens\\SaveStampEntryWnd.zudedo";
} // namespace

CMapEditorSaveStampListEntryWnd::CMapEditorSaveStampListEntryWnd(CCustomListBox* list, CMapEditorSaveStampWnd* dialog,
                                                                 uint32_t bit)
    : CCustomListBoxEntry(list), m_Dialog(dialog), m_Bit(bit)
{
    SetName("MapEditorSaveStampListEntryWnd");
}

CMapEditorSaveStampListEntryWnd::~CMapEditorSaveStampListEntryWnd() = default;

HRESULT CMapEditorSaveStampListEntryWnd::CreateFromLayout()
{
    SetControlName("Save_Stamp_Entry_Back", CONTROL_BACK);
    SetControlName("Save_Stamp_Entry_Checkbox", CONTROL_CHECKBOX);
    SetControlName("Save_Stamp_Entry_Title", CONTROL_TITLE);
    // The names are numbered before the layout is loaded. On failure the row stays uninitialized,
    // yet it still stores its title and tick.
    const HRESULT result = LoadRowLayout(SAVE_STAMP_ROW_LAYOUT);
    if (FAILED(result)) {
        return result;
    }
    Initialize();
    return S_OK;
}

void CMapEditorSaveStampListEntryWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    // The row takes its size from its background control; without one it keeps the size it had.
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    // The box's clicks come to the row, which knows its rule.
    if (MWin* box = GetControl(CONTROL_CHECKBOX)) {
        box->SetOwner(this);
    }
    classEditFieldWin::Initialize();
    // Shows a title given before the controls existed; one given later is written by SetTitle
    // itself.
    SetStaticText(CONTROL_TITLE, m_Title.c_str());
    ShowChecked();
}

intptr_t CMapEditorSaveStampListEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param,
                                                        uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    if (code == MWIN_BUTTON_CLICKED) {
        if ((message & 0xFFFFu) == CONTROL_CHECKBOX) {
            PlaySmallButtonSound();
            // The row flips first and then reports, because SetRuleBit may call SetChecked on this
            // very row when the stamp refuses the change. In the other order the flip would undo
            // that correction.
            ToggleChecked();
            if (m_Dialog != nullptr) {
                m_Dialog->SetRuleBit(m_Bit, m_Checked);
            }
        }
        return 1;
    }
    if (code == MWIN_VALUE_CHANGED || code == 0x8056u || code == 0x8057u || code == MWIN_SLIDER_PASSED_ON) {
        return 1;
    }
    return CCustomListBoxEntry::HandleMessage(window, message, param, data);
}

// Does not tell the dialog, so the dialog can set rows from the stamp without a message coming
// back and starting a loop.
void CMapEditorSaveStampListEntryWnd::SetChecked(bool checked)
{
    m_Checked = checked;
    ShowChecked();
}

void CMapEditorSaveStampListEntryWnd::ToggleChecked()
{
    SetChecked(!m_Checked);
}

void CMapEditorSaveStampListEntryWnd::SetTitle(const char* title)
{
    // A std::string must not be assigned a null pointer, so null becomes "".
    m_Title = title != nullptr ? title : "";
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, m_Title.c_str());
    }
}

void CMapEditorSaveStampListEntryWnd::ShowChecked()
{
    // A row whose layout failed has no box; the cast then yields null and only m_Checked holds the
    // state.
    if (auto* box = dynamic_cast<PushButton*>(GetControl(CONTROL_CHECKBOX))) {
        box->SetChecked(m_Checked);
        box->SetHighlighted(m_Checked);
    }
}
