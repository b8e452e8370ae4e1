/*
 * Builds the rows of the choose opponents screen from their layouts and fills them from the
 * sovereign, faction or trait each is given. A sovereign row also holds state: its unit type, its
 * chosen flag and the values of its two spinners, which the screen reads back when it stores the
 * opponents. A click on its button goes up to the screen, which moves the row between its sections
 * and then calls SetChosen back on it. A newly chosen row needs SetTeamRange before SetTeam,
 * because its team spinner was emptied while it was available.
 */
#include "game/Screens/FrontEnd/ChooseOpponentRows.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/Spinner.h"
#include "game/AI/AIDifficultyLevel.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/LogoType.h"
#include "game/Defs/UnitType.h"
#include "game/Screens/FrontEnd/ChooseSovereignRows.h"
#include "game/Screens/FrontEnd/ChooseOpponentWnd.h"
#include "game/Screens/InfoCards/AbilityBonusOptionInfoCard.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/Shell/OpponentCandidates.h"

#include <algorithm>

namespace
{
constexpr const char* OPPONENT_ROW_LAYOUT = "screens//ChooseOpponentItemWnd.zudedo";
constexpr const char* OPPONENT_DIVIDER_LAYOUT = "screens//ChooseOpponentDividerEntryWnd.zudedo";
constexpr const char* OPPONENT_FACTION_LAYOUT = "screens//ChooseOpponentFactionEntryWnd.zudedo";
constexpr const char* OPPONENT_TRAIT_LAYOUT = "screens//ChooseOpponentTraitEntryWnd.zudedo";
// The spinner's notice after a selection the program made (not a step).
constexpr uintptr_t OPPONENT_ROW_SET_BY_PROGRAM = 1;

// Loads the row's layout and gives the row the size of its control 0; a
// row whose layout is missing stays empty (the load has said why).
bool LoadOpponentRowLayout(CCustomListBoxEntry& row, const char* layout, uint32_t backControl)
{
    if (FAILED(row.LoadRowLayout(layout))) {
        return false;
    }
    if (const MWin* back = row.GetControl(backControl)) {
        row.SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    return true;
}

const char* OpponentRowGeneralText(const char* key)
{
    return classEditFieldWin::GetTableString("General", key, 0, 0);
}
} // namespace

// The control names are tied to their numbers before the layout loads, and the later calls reach
// the controls by those numbers. SetChosen(false) ends the set-up, so a new row starts as an
// available one whatever the layout shows: caption "Add", no team values, both spinners greyed.
CChooseOpponentEntryWnd::CChooseOpponentEntryWnd(CCustomListBox* list, CUnitType* type) : CCustomListBoxEntry(list)
{
    SetName("ChooseOpponentEntryWnd");
    SetControlName("Choose_Opponents_Entry_Back", CONTROL_BACK);
    SetControlName("Choose_Opponents_Entry_Tint_Back", CONTROL_TINT);
    SetControlName("Choose_Opponents_Image", CONTROL_MEDALLION);
    SetControlName("Choose_Opponents_Title", CONTROL_NAME);
    SetControlName("Choose_Opponents_Difficulty_Spinner_Back", CONTROL_DIFFICULTY);
    SetControlName("Choose_Opponents_Team_Spinner_Back", CONTROL_TEAM);
    SetControlName("Choose_Opponents_Ad_Remove_Button", CONTROL_ADD_REMOVE);
    SetControlName("Choose_Opponents_Ad_Remove_Arrow", CONTROL_ARROW);
    LoadOpponentRowLayout(*this, OPPONENT_ROW_LAYOUT, CONTROL_BACK);
    RouteButtonMessagesToSelf();
    SetUnitType(type);
    FillDifficulties();
    ShowTint(false);
    SetControlMouseTransparent(CONTROL_ARROW, true, false);
    SetChosen(false);
}

// The type is stored before the null check, so a null type still drops the old one and
// GetUnitTypeHash then gives -1, while the medallion, name and tint keep what they showed.
void CChooseOpponentEntryWnd::SetUnitType(CUnitType* type)
{
    m_UnitType = type;
    if (type == nullptr) {
        DebugMessage("Setting a CChooseOpponentEntryWnd with a null faction sovereign unit type");
        return;
    }
    ShowSovereignMedallion(dynamic_cast<CMedallionBox*>(GetControl(CONTROL_MEDALLION)), *type,
                           "ChooseOpponentEntryWnd");
    SetStaticText(CONTROL_NAME, type->GetDisplayName().c_str());
    // A sovereign for which no faction is found leaves the tint's colour as it was.
    SmartPtr<CFactionConfig> faction;
    faction.Attach(FindOpponentCandidateFaction(*type));
    if (faction) {
        SetControlTintColor(CONTROL_TINT, faction->GetPackedColor(CFactionConfig::COLOR_FACTION), true);
    }
}

int32_t CChooseOpponentEntryWnd::GetUnitTypeHash() const
{
    return m_UnitType ? m_UnitType->GetNameHash() : -1;
}

// Changes only the row's own state and look. Moving the row between the screen's sections is the
// job of AddOpponent and RemoveOpponent, which call this after the move.
void CChooseOpponentEntryWnd::SetChosen(bool chosen)
{
    m_Chosen = chosen;
    ShowTint(chosen);
    SetButtonText(CONTROL_ADD_REMOVE, OpponentRowGeneralText(chosen ? "Remove" : "Add"));
    SetControlSelected(CONTROL_ARROW, chosen);
    // Emptying the spinner makes GetTeam give 0 for a row that is not chosen. Choosing the row
    // again does not refill it: the caller has to give it a range and a team. The difficulty is
    // kept.
    if (!chosen) {
        if (CSpinner* team = GetSpinner(CONTROL_TEAM)) {
            team->RemoveAllValues();
        }
    }
    SetControlDisabled(CONTROL_DIFFICULTY, !chosen, !chosen);
    SetControlDisabled(CONTROL_TEAM, !chosen, !chosen);
}

void CChooseOpponentEntryWnd::SetDifficulty(const char* name)
{
    if (CSpinner* spinner = GetSpinner(CONTROL_DIFFICULTY); spinner != nullptr && name != nullptr) {
        spinner->SelectByName(name);
    }
}

const char* CChooseOpponentEntryWnd::GetDifficulty() const
{
    const CSpinner* spinner = GetSpinner(CONTROL_DIFFICULTY);
    return spinner != nullptr ? spinner->GetSelectedValueName() : nullptr;
}

uint32_t CChooseOpponentEntryWnd::GetTeam() const
{
    CSpinner* spinner = GetSpinner(CONTROL_TEAM);
    return spinner != nullptr && spinner->IsNumeric() ? uint32_t(spinner->GetValue()) : 0;
}

void CChooseOpponentEntryWnd::SetTeam(uint32_t team)
{
    if (CSpinner* spinner = GetSpinner(CONTROL_TEAM)) {
        // The cap comes before the signed cast: 4294967295 becomes 2147483647 here, where a plain
        // cast would hand the spinner -1.
        spinner->SetValue(int32_t(std::min<uint32_t>(team, uint32_t(INT32_MAX))));
    }
}

// Expects n of at least 1, as the range starts there. The current number is read before the range
// is replaced, so that it can widen the new range.
void CChooseOpponentEntryWnd::SetTeamRange(uint32_t n)
{
    CSpinner* spinner = GetSpinner(CONTROL_TEAM);
    if (spinner == nullptr) {
        return;
    }
    const uint32_t current = spinner->IsNumeric() ? uint32_t(spinner->GetValue()) : 0;
    // A row never loses its team to a smaller range: with n = 3 a row on team 5 gets 1 to 5, while
    // a row on team 2 gets 1 to 3.
    const uint32_t maximum = std::min<uint32_t>(std::max(n, current), uint32_t(INT32_MAX));
    spinner->SetNumericRange(1, int32_t(maximum), 1, false);
    spinner->SetButtonsHidden(n == 1);
}

void CChooseOpponentEntryWnd::SetAddRemoveDisabled(bool disabled)
{
    SetControlDisabled(CONTROL_ADD_REMOVE, disabled, disabled);
}

void CChooseOpponentEntryWnd::HideAddRemove(bool hide)
{
    HideControl(CONTROL_ADD_REMOVE, hide, false);
    HideControl(CONTROL_ARROW, hide, false);
}

// Kept apart from SetChosen because the player's own row shows its tint without ever being chosen.
void CChooseOpponentEntryWnd::ShowTint(bool show)
{
    HideControl(CONTROL_TINT, !show, false);
}

intptr_t CChooseOpponentEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    if (code == MWIN_BUTTON_CLICKED) {
        // The low 16 bits of the message hold the number of the control that sent it. Clicks from
        // other buttons of the row end here too, without a sound.
        if ((message & 0xFFFFu) == CONTROL_ADD_REMOVE) {
            PlayButtonClickSound();
            if (CChooseOpponentWnd* screen = GetChooseOpponentWnd()) {
                // The flag picks the direction, and the screen may refuse: when the limit is
                // reached, or when this is the last opponent, the row stays as it is. On success
                // the screen has already flipped the flag through SetChosen when the call returns.
                // The row outlives the move, since only its ownership passes from one list to the
                // other.
                if (m_Chosen) {
                    screen->RemoveOpponent(this);
                } else {
                    screen->AddOpponent(this);
                }
            }
        }
        return 1;
    }
    // Filling the screen sets difficulties and teams from code, and those notices must stay
    // silent. Both kinds of notice still go on to the base class below.
    if (code == CSpinner::MSG_CHANGED && data != OPPONENT_ROW_SET_BY_PROGRAM) {
        PlaySmallButtonSound();
    }
    return CCustomListBoxEntry::HandleMessage(window, message, param, data);
}

CSpinner* CChooseOpponentEntryWnd::GetSpinner(uint32_t control) const
{
    return dynamic_cast<CSpinner*>(GetControl(control));
}

// Has to run before any SetDifficulty, which selects among the values added here. Without levels
// the spinner stays empty.
void CChooseOpponentEntryWnd::FillDifficulties()
{
    CSpinner* spinner = GetSpinner(CONTROL_DIFFICULTY);
    if (spinner == nullptr) {
        return;
    }
    spinner->RemoveAllValues();
    for (int32_t index = 0; index < GetAIDifficultyLevelCount(); ++index) {
        SmartPtr<CAIDifficultyLevel> level;
        level.Attach(GetAIDifficultyLevelByIndex(index));
        if (level) {
            // The player sees the display name, while the internal name goes along as the value
            // name. SetDifficulty and GetDifficulty therefore trade in internal names, the form
            // the player settings store.
            spinner->AddValue(level->GetDisplayName().c_str(), false, level->GetInternalName());
        }
    }
}

// Not a CChooseOpponentEntryWnd, so the screen's cast in OnRowSelected fails for it and selecting
// a divider has no effect.
CChooseOpponentDividerEntryWnd::CChooseOpponentDividerEntryWnd(CCustomListBox* list, const char* text)
    : CCustomListBoxEntry(list)
{
    SetName("ChooseOpponentDividerEntryWnd");
    SetControlName("Choose_Opponents_Entry_Back", CONTROL_BACK);
    SetControlName("Choose_Opponents_Title", CONTROL_TITLE);
    LoadOpponentRowLayout(*this, OPPONENT_DIVIDER_LAYOUT, CONTROL_BACK);
    if (text != nullptr) {
        SetStaticText(CONTROL_TITLE, text);
    }
}

CChooseOpponentFactionEntryWnd::CChooseOpponentFactionEntryWnd(CCustomListBox* list, const CFactionConfig* faction)
    : CCustomListBoxEntry(list)
{
    SetName("ChooseOpponentFactionEntryWnd");
    SetControlName("Choose_Opponents_Faction_Back", CONTROL_BACK);
    SetControlName("Choose_Opponents_Faction_Image", CONTROL_CREST);
    SetControlName("Choose_Opponents_Faction_Title", CONTROL_NAME);
    SetControlName("Choose_Opponents_Faction_Tint_Back", CONTROL_TINT);
    LoadOpponentRowLayout(*this, OPPONENT_FACTION_LAYOUT, CONTROL_BACK);
    if (faction == nullptr) {
        return;
    }
    SetStaticText(CONTROL_NAME, faction->GetDisplayName().c_str());
    SetControlTintColor(CONTROL_TINT, faction->GetPackedColor(CFactionConfig::COLOR_FACTION), true);
    // The crest is optional at both steps: a layout without the control or a faction without a
    // logo still gives a row with name and colour.
    if (auto* crest = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_CREST))) {
        SmartPtr<CLogoType> logo;
        logo.Attach(faction->GetLogoType());
        if (logo) {
            crest->SetMedallion(logo.Get());
        }
    }
}

CChooseOpponentTraitEntryWnd::CChooseOpponentTraitEntryWnd(CCustomListBox* list, CAbilityBonusOption* option,
                                                           bool withCard)
    : CCustomListBoxEntry(list)
{
    SetName("ChooseOpponentTraitEntryWnd");
    SetControlName("Choose_Opponents_Trait_Back", CONTROL_BACK);
    SetControlName("Choose_Opponents_Trait_Image", CONTROL_ICON);
    SetControlName("Choose_Opponents_Trait_Title", CONTROL_NAME);
    LoadOpponentRowLayout(*this, OPPONENT_TRAIT_LAYOUT, CONTROL_BACK);
    // The tooltip sits on the back control. The icon and the name let the mouse through, so that
    // pointing at them still reaches it.
    SetControlMouseTransparent(CONTROL_ICON, true, false);
    SetControlMouseTransparent(CONTROL_NAME, true, false);
    if (option == nullptr) {
        return;
    }
    SetStaticText(CONTROL_NAME, option->GetDisplayName().c_str());
    const std::string icon = ResolveScreenPicture("CChooseOpponentTraitEntryWnd: trait icon", option->GetIcon());
    // A trait whose picture does not resolve keeps whatever the layout places there.
    if (!icon.empty()) {
        SetPictureFrame(CONTROL_ICON, icon.c_str(), false);
    }
    if (withCard) {
        SmartPtr<CAbilityBonusOptionInfoCard> card(new CAbilityBonusOptionInfoCard(option, nullptr));
        SetControlToolTip(CONTROL_BACK, card.Get());
    } else {
        SetControlToolTipText(CONTROL_BACK, option->GetDescription().c_str(), TOOLTIP_WINDOW_BASIC);
    }
}
