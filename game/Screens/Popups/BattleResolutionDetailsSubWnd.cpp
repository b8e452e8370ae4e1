/*
 * Shows one stored text on a details sheet. Initialize builds the two controls from the layout
 * once, Refresh puts m_Text into the text control, and ReleaseResources empties it.
 */
#include "game/Screens/Popups/BattleResolutionDetailsSubWnd.h"

#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"

namespace
{
constexpr const char* DETAILS_SHEET_CONTROL_NAMES[] = {"Battle_Details_Sheet", "Battle_Details_Text"};
} // namespace

CBattleResolutionDetailsSubWnd::CBattleResolutionDetailsSubWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("BattleResolutionDetailsSubWnd");
    SetLayoutFile(LAYOUT_FILE);
}

CBattleResolutionDetailsSubWnd::~CBattleResolutionDetailsSubWnd() = default;

void CBattleResolutionDetailsSubWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    // The control ids also index the name table, so both must keep the same order. The names are
    // set before the controls are created.
    SetControlName(DETAILS_SHEET_CONTROL_NAMES[CONTROL_SHEET], CONTROL_SHEET);
    SetControlName(DETAILS_SHEET_CONTROL_NAMES[CONTROL_TEXT], CONTROL_TEXT);
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    // The 2 is the length of the name table and has to grow with it.
    WarnMissingControls("CBattleResolutionDetailsSubWnd", DETAILS_SHEET_CONTROL_NAMES, 2);
    classEditFieldWin::Initialize();
}

void CBattleResolutionDetailsSubWnd::Refresh()
{
    // If the layout has no text control, the text is simply not shown.
    if (GetControl(CONTROL_TEXT) != nullptr) {
        SetFormattedText(CONTROL_TEXT, m_Text.c_str());
    }
}

void CBattleResolutionDetailsSubWnd::ReleaseResources()
{
    m_Text.clear();
    classEditFieldWin::ReleaseResources();
}

intptr_t CBattleResolutionDetailsSubWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                                       uintptr_t /*data*/)
{
    switch (GetMWinCode(message)) {
    case MWIN_MOUSE_MOVE:
    case MWIN_BUTTON_CLICKED:
    case MWIN_VALUE_CHANGED:
    case 0x8050:
    case 0x8056:
    case 0x8057:
    case MWIN_SLIDER_PASSED_ON:
    case 0x8400:
    case 0x8405:
        // The listed codes are answered with 1 and trigger nothing here, button clicks included;
        // other codes get 0.
        return 1;
    default:
        return 0;
    }
}
