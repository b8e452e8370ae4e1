#include "game/Screens/FrontEnd/OptionsEntryWnd.h"

#include "engine/Core/Prefs.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/Slider.h"
#include "engine/GUI/Spinner.h"
#include "game/Screens/FrontEnd/OptionsWnd.h"
#include "game/Shell/InterfaceSounds.h"

const char* const OPTIONS_CHECKBOX_ENTRY_LAYOUT = "screens\\OptionsCheckboxEntryWnd.zudedo";
const char* const OPTIONS_MULTI_CHECKBOX_ENTRY_LAYOUT = "screens\\OptionsMultiCheckboxEntryWnd.zudedo";
const char* const OPTIONS_SLIDER_ENTRY_LAYOUT = "screens\\OptionsSliderEntryWnd.zudedo";
const char* const OPTIONS_SPINNER_ENTRY_LAYOUT = "screens\\OptionsSpinnerEntryWnd.zudedo";

COptionsEntryWnd::COptionsEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list) {}

COptionsEntryWnd::~COptionsEntryWnd() = default;

void COptionsEntryWnd::SetSectionAndKey(const char* section, const char* key)
{
    m_Section = section != nullptr ? section : "";
    m_Key = key != nullptr ? key : "";
}

void COptionsEntryWnd::SetChecked(int32_t value)
{
    ShowBoxChecked(m_Control, value);
}

int32_t COptionsEntryWnd::GetValue() const
{
    if (const Slider* slider = dynamic_cast<const Slider*>(m_Control)) {
        return slider->GetValue();
    }
    if (const CSpinner* spinner = dynamic_cast<const CSpinner*>(m_Control)) {
        return int32_t(spinner->GetSelectedIndex());
    }
    if (const PushButton* box = dynamic_cast<const PushButton*>(m_Control)) {
        return box->IsCheckedOrHighlighted() ? 1 : 0;
    }
    return 0;
}

int COptionsEntryWnd::BuildFromLayout(const char* layout, uint32_t backIndex)
{
    // A row whose layout is missing stays empty: LoadRowLayout has said why.
    if (FAILED(LoadRowLayout(layout))) {
        return 0;
    }
    if (const MWin* back = classEditFieldWin::GetControl(backIndex)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    return 1;
}

void COptionsEntryWnd::ShowBoxChecked(MWin* box, int32_t value)
{
    PushButton* button = dynamic_cast<PushButton*>(box);
    if (button == nullptr) {
        return;
    }
    // Checked and highlighted both show image state 2; the hover image would
    // put an unchecked look over a checked box under the pointer.
    button->EnableHoverImage(false);
    button->SetChecked(value != 0);
    button->SetHighlighted(value != 0);
}

void COptionsEntryWnd::ToggleStoredBox(MWin* box, const std::string& section, const std::string& key, int16_t id)
{
    CPrefs* prefs = GetPrefs();
    // Without a store the box's own look is the value the player sees.
    int32_t stored = 0;
    if (prefs != nullptr) {
        stored = prefs->GetInt(section, key, 0);
    } else if (const PushButton* button = dynamic_cast<const PushButton*>(box)) {
        stored = button->IsCheckedOrHighlighted() ? 1 : 0;
    }
    // Any non-zero value counts as on, so a hand-edited 5 turns off.
    const int32_t value = stored == 0 ? 1 : 0;
    ShowBoxChecked(box, value);
    if (prefs != nullptr) {
        prefs->SetInt(section, key, value);
    }
    ApplyThroughScreen(id, 1);
    PlayPaperClickSound();
}

void COptionsEntryWnd::ApplyThroughScreen(int16_t id, int32_t fromPlayer)
{
    if (COptionsWnd* screen = GetOptionsWnd()) {
        screen->ApplyOption(id, fromPlayer);
    }
}

intptr_t COptionsEntryWnd::PassOnMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const intptr_t answer = CCustomListBoxEntry::HandleMessage(window, message, param, data);
    switch (GetMWinCode(message)) {
    case MWIN_CHAR:
    case MWIN_KEY_DOWN:
    case MWIN_KEY_UP:
        // Escape and Enter must still reach the screen after a box took the focus.
        return answer;
    default:
        return 1;
    }
}
