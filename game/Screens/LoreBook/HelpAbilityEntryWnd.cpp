/*
 * Rows are built in two steps: the base constructor loads the layout and fills in title, picture
 * and plain tooltip, then a derived constructor remembers the subject's internal name and hangs an
 * info card on the back control. Clicks arrive in the base HandleMessage, which hands them to the
 * virtual OpenArticle; only the technology row overrides it and turns to the help window. Controls
 * are looked up again before texts and tooltips are set, because a row whose layout failed to load
 * still exists.
 */
#include "game/Screens/LoreBook/HelpAbilityEntryWnd.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/TechData.h"
#include "game/Screens/InfoCards/AbilityBonusOptionInfoCard.h"
#include "game/Screens/InfoCards/TechDataInfoCard.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/LoreBook/HelpStatEntryWnd.h"
#include "game/Screens/LoreBook/HelpWnd.h"
#include "game/Screens/UnitScreens/UnitDetailsRowLayout.h"

#include <new>

namespace
{
// Indexed by EControl, so the order here must follow the enum; the back's name also serves as the
// size reference for the row.
constexpr const char* HELP_ABILITY_NAMES[CHelpAbilityEntryWnd::CONTROL_COUNT] = {
    "Lorebook_Ability_Entry", "Lorebook_Ability_Entry_Image", "Lorebook_Ability_Entry_Image_2",
    "Lorebook_Ability_Entry_Title", "Lorebook_Ability_Entry_Title2"};
} // namespace

CHelpAbilityEntryWnd::CHelpAbilityEntryWnd(CCustomListBox* list, const char* title, const char* picture,
                                           const char* toolTip)
    : CCustomListBoxEntry(list)
{
    SetName(WINDOW_NAME);
    // On failure the row is left without its texts, but a derived constructor still runs
    // afterwards and has to check for the back control itself.
    if (!LoadUnitDetailsRow(*this, "CHelpAbilityEntryWnd", LAYOUT_FILE, HELP_ABILITY_NAMES, CONTROL_COUNT,
                            HELP_ABILITY_NAMES[CONTROL_BACK])) {
        return;
    }
    SetControlMouseTransparent(CONTROL_BACK, false, false);
    // The parts lying on the back let the mouse through, so the back, which carries the tooltip,
    // is what the pointer meets anywhere on the row.
    for (uint32_t index : {CONTROL_TITLE, CONTROL_IMAGE, CONTROL_SECOND_IMAGE, CONTROL_SECOND_TITLE}) {
        SetControlMouseTransparent(index, true, false);
    }
    HideControl(CONTROL_SECOND_TITLE, true, false);
    SetTitle(title);
    // Null and empty both count as no picture; the two image controls then keep the visibility the
    // layout gave them.
    if (picture != nullptr && picture[0] != '\0') {
        HideControl(CONTROL_SECOND_IMAGE, true, false);
        HideControl(CONTROL_IMAGE, false, false);
        SetPictureFrame(CONTROL_IMAGE, picture, true);
    }
    if (toolTip != nullptr && toolTip[0] != '\0' && GetControl(CONTROL_BACK) != nullptr) {
        SetControlToolTipText(CONTROL_BACK, toolTip, TOOLTIP_WINDOW_BASIC);
    }
}

CHelpAbilityEntryWnd::~CHelpAbilityEntryWnd() = default;

intptr_t CHelpAbilityEntryWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                             uintptr_t /*data*/)
{
    if (!IsHelpRowClick(message)) {
        return 0;
    }
    // The click is reported as taken even when OpenArticle does nothing, as on a perk row.
    OpenArticle();
    return 1;
}

void CHelpAbilityEntryWnd::SetTitle(const char* text)
{
    if (text != nullptr && GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, text);
    }
}

void CHelpAbilityEntryWnd::SetSecondImage(const char* picture)
{
    // Only null is turned away here; an empty string still swaps the two images.
    if (picture == nullptr) {
        return;
    }
    HideControl(CONTROL_SECOND_IMAGE, false, false);
    if (GetControl(CONTROL_SECOND_IMAGE) != nullptr) {
        SetPictureFrame(CONTROL_SECOND_IMAGE, picture, true);
    }
    HideControl(CONTROL_IMAGE, true, false);
}

void CHelpAbilityEntryWnd::SetSecondTitle(const char* text)
{
    if (text == nullptr || GetControl(CONTROL_SECOND_TITLE) == nullptr) {
        return;
    }
    HideControl(CONTROL_SECOND_TITLE, false, false);
    SetStaticText(CONTROL_SECOND_TITLE, text);
}

// The base gets a null tooltip because the card set below takes that place. Name and icon pointers
// need to last only for the base constructor's call.
CHelpTechAbilityEntryWnd::CHelpTechAbilityEntryWnd(CCustomListBox* list, const CTechData* tech)
    : CHelpAbilityEntryWnd(list, tech != nullptr ? tech->GetDisplayName().c_str() : nullptr,
                           tech != nullptr ? tech->GetImage().c_str() : nullptr, nullptr)
{
    if (tech == nullptr) {
        return;
    }
    // Stored before the card is made, so a click still finds its article when the card can't be
    // allocated.
    m_SubjectName = tech->GetInternalName();
    SmartPtr<CTechDataInfoCard> card(new (std::nothrow) CTechDataInfoCard(tech, HelpLocalPlayerIndex(), -1));
    if (card && GetControl(CONTROL_BACK) != nullptr) {
        card->SetShowStatus(false);
        SetControlToolTip(CONTROL_BACK, card.Get());
    }
}

void CHelpTechAbilityEntryWnd::OpenArticle()
{
    // An empty name means the row was built from a null technology, so there is nothing to open.
    if (CHelpWnd* help = GetHelpWnd(); help != nullptr && !m_SubjectName.empty()) {
        help->ShowTechnologyTab(m_SubjectName.c_str());
    }
}

CHelpPerkEntryWnd::CHelpPerkEntryWnd(CCustomListBox* list, CAbilityBonusOption* option)
    : CHelpAbilityEntryWnd(list, option != nullptr ? option->GetDisplayName().c_str() : nullptr,
                           option != nullptr ? option->GetIcon().c_str() : nullptr, nullptr)
{
    if (option == nullptr) {
        return;
    }
    m_SubjectName = option->GetInternalName();
    SmartPtr<CAbilityBonusOptionInfoCard> card(new (std::nothrow) CAbilityBonusOptionInfoCard(option, nullptr));
    if (card && GetControl(CONTROL_BACK) != nullptr) {
        SetControlToolTip(CONTROL_BACK, card.Get());
    }
}
