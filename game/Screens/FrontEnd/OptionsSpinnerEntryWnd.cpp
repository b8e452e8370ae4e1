// The options screen's text-spinner row.
#include "game/Screens/FrontEnd/OptionsEntryWnd.h"

#include "engine/Core/Prefs.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/Spinner.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Shell/InterfaceSounds.h"

#include <strings.h>

namespace
{
// The screen writes the display mode's preferences itself: the index of
// the mode list changes with the monitor, so it is never stored.
constexpr const char* SPINNER_ENTRY_UNSTORED_KEY = "Resolution";
// The spinner's notice after a step by its arrows or the wheel (the last
// argument); a selection by the program carries 1.
constexpr uintptr_t SPINNER_ENTRY_STEPPED = 0;
} // namespace

CTextSpinnerOptionsEntryWnd::CTextSpinnerOptionsEntryWnd(CCustomListBox* list, int32_t refreshFlag)
    : COptionsEntryWnd(list), m_RefreshFlag(refreshFlag)
{
    SetName("OptionsTextSpinnerEntryWnd");
    SetControlName("Options_Spinner_Entry_Back", CONTROL_BACK);
    SetControlName("Options_Spinner_Entry_Title", CONTROL_TITLE);
    SetControlName("Options_Spinner_Entry_Spinner", CONTROL_SPINNER);
    SetControlName("Options_Spinner_Entry_Spinner_Title", CONTROL_SPINNER_TITLE);
    SetControlName("Options_Spinner_Entry_Spinner_Down", CONTROL_SPINNER_DOWN);
    SetControlName("Options_Spinner_Entry_Spinner_Up", CONTROL_SPINNER_UP);
    // The arrows stay the spinner's (the layout made them its step buttons):
    // routed to the row they would no longer step it.
    if (BuildFromLayout(OPTIONS_SPINNER_ENTRY_LAYOUT, CONTROL_BACK) == 0) {
        return;
    }
    m_Control = GetSpinner();
}

CTextSpinnerOptionsEntryWnd::~CTextSpinnerOptionsEntryWnd() = default;

void CTextSpinnerOptionsEntryWnd::SetUp(const char* title, const char* tooltip)
{
    SetControlToolTipText(CONTROL_BACK, tooltip, TOOLTIP_WINDOW_BASIC);
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, title != nullptr ? title : "");
    }
}

CSpinner* CTextSpinnerOptionsEntryWnd::GetSpinner() const
{
    return dynamic_cast<CSpinner*>(GetControl(CONTROL_SPINNER));
}

void CTextSpinnerOptionsEntryWnd::Refresh()
{
    CSpinner* spinner = GetSpinner();
    CPrefs* prefs = GetPrefs();
    if (spinner == nullptr || m_RefreshFlag == 0 || prefs == nullptr) {
        return;
    }
    // A negative stored index wraps far past the list and is ignored there.
    spinner->SetSelectedIndex(uint32_t(prefs->GetInt(GetSection(), GetKey(), 0)));
}

intptr_t CTextSpinnerOptionsEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    CSpinner* spinner = GetSpinner();
    if (GetMWinCode(message) != CSpinner::MSG_CHANGED || spinner == nullptr) {
        return PassOnMessage(window, message, param, data);
    }
    if (strcasecmp(GetKey().c_str(), SPINNER_ENTRY_UNSTORED_KEY) != 0) {
        if (CPrefs* prefs = GetPrefs()) {
            prefs->SetInt(GetSection(), GetKey(), int32_t(spinner->GetSelectedIndex()));
        }
    }
    const int32_t fromPlayer = data == SPINNER_ENTRY_STEPPED ? 1 : 0;
    if (fromPlayer != 0) {
        PlaySmallButtonSound();
    }
    ApplyThroughScreen(GetId(), fromPlayer);
    return 1;
}
