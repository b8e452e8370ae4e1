/*
 * Fills a picture-and-name cell from its layout and turns a click on it into opening the lore
 * book. The constructor sets the plain tooltip text, and SetToolTipData can later put a card on
 * the same two controls. The subject kept at construction supplies the page name when the click
 * arrives.
 */
#include "game/Screens/UnitScreens/UnitDetailsSpellEntryWnd.h"

#include "engine/Data/DataDefObject.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/UnitScreens/UnitDetailsRowLayout.h"
#include "game/Shell/IGamePresentation.h"

namespace
{
constexpr const char* UNIT_DETAILS_SPELL_CONTROL_NAMES[CUnitDetailsSpellEntryWnd::CONTROL_COUNT] = {
    "Unit_Details_Spell_Image", "Unit_Details_Name_Title"};
} // namespace

const char* const* CUnitDetailsSpellEntryWnd::GetControlNames()
{
    return UNIT_DETAILS_SPELL_CONTROL_NAMES;
}

CUnitDetailsSpellEntryWnd::CUnitDetailsSpellEntryWnd(CCustomListBox* list, CDataDefObject* subject, const char* name,
                                                     const char* picture, const char* toolTipText)
    : CCustomListBoxEntry(list), m_Name(name != nullptr ? name : "")
{
    SetName(WINDOW_NAME);
    // Taken before the layout is loaded, so the early return below still leaves a cell that holds
    // its subject and can answer clicks.
    if (subject != nullptr) {
        subject->AddRef();
        m_Subject = subject;
    }
    if (!LoadUnitDetailsRow(*this, "CUnitDetailsSpellEntryWnd", LAYOUT_FILE, UNIT_DETAILS_SPELL_CONTROL_NAMES,
                            CONTROL_COUNT, "Unit_Details_Spell_Entry_Back")) {
        return;
    }
    if (name != nullptr && GetControl(CONTROL_NAME) != nullptr) {
        SetStaticText(CONTROL_NAME, name);
    }
    // An empty picture name counts as none, so the layout's own picture stays.
    if (picture != nullptr && picture[0] != '\0' && GetControl(CONTROL_IMAGE) != nullptr) {
        SetPictureFrame(CONTROL_IMAGE, picture, false);
    }
    if (toolTipText != nullptr && toolTipText[0] != '\0') {
        // Set on both controls, so the tip shows over the picture as well as the name.
        for (uint32_t index : {CONTROL_NAME, CONTROL_IMAGE}) {
            if (GetControl(index) != nullptr) {
                SetControlToolTipText(index, toolTipText, TOOLTIP_WINDOW_BASIC);
            }
        }
    }
}

CUnitDetailsSpellEntryWnd::~CUnitDetailsSpellEntryWnd()
{
    // Balances the AddRef of the constructor; a cell made without a subject has nothing to
    // release.
    if (m_Subject != nullptr) {
        m_Subject->Release();
        m_Subject = nullptr;
    }
    m_Name.clear();
}

void CUnitDetailsSpellEntryWnd::SetToolTipData(CToolTipData* card)
{
    if (card == nullptr) {
        return;
    }
    for (uint32_t index : {CONTROL_NAME, CONTROL_IMAGE}) {
        if (GetControl(index) != nullptr) {
            SetControlToolTip(index, card);
        }
    }
}

intptr_t CUnitDetailsSpellEntryWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                                  uintptr_t /*data*/)
{
    // The code is extracted from the message before comparing, since the constants are bare codes.
    // Returning 0 reports the message as not handled, 1 as handled.
    const uint32_t code = GetMWinCode(message);
    if (code != MSG_LEFT_CLICK && code != MSG_ACTIVATE) {
        return 0;
    }
    // A cell without a subject still takes the click: there is nothing to open.
    if (m_Subject != nullptr) {
        // The page is looked up by the subject's internal name, not by the displayed m_Name.
        GetGamePresentation().OpenLoreBookForSpell(m_Subject->GetInternalName());
    }
    return 1;
}
