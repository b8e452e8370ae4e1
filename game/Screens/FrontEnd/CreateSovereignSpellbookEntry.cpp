/*
 * Runs one list row whose spinner buys and refunds ranks cumulatively. Options are collected in
 * rank order, and filling the spinner puts "None" at index 0, so a spinner index is also a count
 * of options taken. The spinner's index is what the player asks for and m_CurrentRank is what has
 * been granted; a change notice compares the two, then either puts the spinner back or hands the
 * row to the attributes page. Code that moves the spinner must therefore set m_CurrentRank first
 * if the move is not meant as a purchase or refund.
 */
#include "game/Screens/FrontEnd/CreateSovereignSpellbookEntry.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/Spinner.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Screens/FrontEnd/CreateSovereignAttributesSubWnd.h"
#include "game/Screens/ScreenPictures.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <string>

namespace
{
constexpr const char* SPELLBOOK_ENTRY_LAYOUT_FILE = "screens/CreateSovereignSpinnerEntryWnd.zudedo";
// A click on the row's title or back.
constexpr uint32_t SPELLBOOK_ENTRY_ROW_CLICKED = 0x8036;
// An option that names no rank.
constexpr int32_t SPELLBOOK_ENTRY_NO_RANK = -1;
} // namespace

// A null name becomes an empty one, since a std::string cannot be built from a null pointer.
CCreateSovereignSpellbookEntry::CCreateSovereignSpellbookEntry(CCustomListBox* list, const char* spellbookName)
    : CCustomListBoxEntry(list), m_SpellbookName(spellbookName != nullptr ? spellbookName : "")
{
    SetName(LAYOUT);
    SetControlName("Create_Sovereign_Stat_Entry_Back", CONTROL_BACK);
    SetControlName("Create_Sovereign_Stat_Entry_Image", CONTROL_IMAGE);
    SetControlName("Create_Sovereign_Stat_Title", CONTROL_TITLE);
    SetControlName("Create_Sovereign_Stat_Entry_Spinner", CONTROL_SPINNER);
    SetControlName("Create_Sovereign_Stat_Entry_Spinner_Title", CONTROL_SPINNER_TITLE);
    SetControlName("Create_Sovereign_Stat_Entry_Spinner_Down", CONTROL_SPINNER_DOWN);
    SetControlName("Create_Sovereign_Stat_Entry_Spinner_Up", CONTROL_SPINNER_UP);
    // After a failed load m_RankSpinner stays null, which is why the methods below test it before
    // use.
    if (FAILED(LoadRowLayout(SPELLBOOK_ENTRY_LAYOUT_FILE))) {
        return;
    }
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    // The title takes the pointer so that a click on the name selects the
    // row; its clicks and the spinner's changes come here.
    if (MWin* title = GetControl(CONTROL_TITLE)) {
        title->SetMouseTransparent(false);
        title->SetOwner(this);
    }
    // The cast also gives null when the control exists but is not a spinner; the row then still
    // shows its name and picture.
    m_RankSpinner = dynamic_cast<CSpinner*>(GetControl(CONTROL_SPINNER));
    if (m_RankSpinner != nullptr) {
        m_RankSpinner->SetOwner(this);
    }
    SetStaticText(CONTROL_TITLE, m_SpellbookName.c_str());
}

CCreateSovereignSpellbookEntry::~CCreateSovereignSpellbookEntry() = default;

void CCreateSovereignSpellbookEntry::AddSpellRankBonusOption(CAbilityBonusOption* option)
{
    if (option == nullptr) {
        return;
    }
    if (option->GetSpellbookRank() == SPELLBOOK_ENTRY_NO_RANK) {
        EchoDebugMessage("WARNING: CCreateSovereignSpellbookEntry::AddSpellRankBonusOption trying to add spellbook "
                         "perk %s with an invalid rank",
                         option->GetInternalName());
        return;
    }
    const int32_t rank = option->GetSpellbookRank();
    // The search stops at the first strictly higher rank, so the vector stays ascending and equal
    // ranks keep their order of arrival. With ranks 1 and 3 held, a 2 goes in before the 3; a 4
    // finds nothing higher and goes to the end.
    const auto higher = std::find_if(m_RankOptions.begin(), m_RankOptions.end(),
                                     [rank](const SmartPtr<CAbilityBonusOption>& held) {
                                         return held->GetSpellbookRank() > rank;
                                     });
    m_RankOptions.insert(higher, SmartPtr<CAbilityBonusOption>(option));
}

void CCreateSovereignSpellbookEntry::FillSpinner()
{
    SetStaticText(CONTROL_TITLE, m_SpellbookName.c_str());
    // The lowest rank supplies the picture for the whole row; without ranks the picture is left as
    // it was.
    if (!m_RankOptions.empty()) {
        const std::string icon = ResolveScreenPicture(LAYOUT, m_RankOptions.front()->GetIcon());
        SetPictureFrame(CONTROL_IMAGE, icon.c_str(), true);
    }
    if (m_RankSpinner == nullptr) {
        return;
    }
    // The row can be filled repeatedly, so old values go first; otherwise the indices would no
    // longer match the positions in m_RankOptions.
    m_RankSpinner->RemoveAllValues();
    m_RankSpinner->AddValue(GetTableString("General", "None", 0, 0), false, "");
    for (const SmartPtr<CAbilityBonusOption>& option : m_RankOptions) {
        m_RankSpinner->AddValue(option->GetDisplayName().c_str(), false, option->GetInternalName());
    }
}

void CCreateSovereignSpellbookEntry::ShowNoRank(int32_t notify)
{
    FillSpinner();
    if (notify == 0) {
        // Filling shows the first value, "None", without a notice.
        m_CurrentRank = 0;
        return;
    }
    // m_CurrentRank still holds the old rank here. The change notice thus sees 0 wanted against,
    // say, 2 held and passes the drop to the attributes page.
    SelectSpinnerRank(0);
}

void CCreateSovereignSpellbookEntry::ShowRank(const char* optionName)
{
    FillSpinner();
    m_CurrentRank = 0;
    for (size_t index = 0; index < m_RankOptions.size(); ++index) {
        if (optionName != nullptr && platform::EqualsNoCase(m_RankOptions[index]->GetInternalName(), optionName)) {
            // Index 0 of the spinner is "None", so the option at vector index 1 is rank 2.
            m_CurrentRank = int32_t(index) + 1;
            // The notice finds the spinner and the current rank agreeing.
            SelectSpinnerRank(m_CurrentRank);
            return;
        }
    }
}

int32_t CCreateSovereignSpellbookEntry::GetSpinnerRank() const
{
    return m_RankSpinner != nullptr ? int32_t(m_RankSpinner->GetSelectedIndex()) : 0;
}

// A rank is a position in the sorted vector, not the option's own spellbook rank: options with
// spellbook ranks 2 and 4 are reached as 1 and 2. Testing for less than 1 first keeps a negative
// value out of the unsigned conversion.
CAbilityBonusOption* CCreateSovereignSpellbookEntry::GetRankOption(int32_t rank) const
{
    if (rank < 1 || size_t(rank) > m_RankOptions.size()) {
        return nullptr;
    }
    return m_RankOptions[size_t(rank) - 1].Get();
}

int32_t CCreateSovereignSpellbookEntry::GetRankCost(int32_t rank) const
{
    int32_t cost = 0;
    // With costs 1, 2 and 3, rank 2 costs 3 and rank 5 stops at the last option with 6. Zero or a
    // negative rank never enters the loop.
    for (int32_t index = 0; index < rank && size_t(index) < m_RankOptions.size(); ++index) {
        cost += m_RankOptions[size_t(index)]->GetCost();
    }
    return cost;
}

bool CCreateSovereignSpellbookEntry::IsAllowedForFaction(const CFactionConfig* faction) const
{
    if (faction == nullptr) {
        return false;
    }
    // The lowest rank decides for the whole spellbook.
    return m_RankOptions.empty() || m_RankOptions.front()->IsAllowedForFaction(faction);
}

bool CCreateSovereignSpellbookEntry::MatchesSpellbookName(const char* name) const
{
    return name != nullptr && platform::EqualsNoCase(m_SpellbookName, name);
}

void CCreateSovereignSpellbookEntry::SelectSpinnerRank(int32_t rank)
{
    if (m_RankSpinner != nullptr && rank >= 0) {
        m_RankSpinner->SetSelectedIndex(uint32_t(rank));
    }
}

int CCreateSovereignSpellbookEntry::OnMouseOver()
{
    if (IsDisabled()) {
        return 0;
    }
    if (CCustomListBox* list = GetOwnerList()) {
        list->SetHotEntry(this, true);
    }
    return 1;
}

void CCreateSovereignSpellbookEntry::OnSpinnerChanged()
{
    const int32_t wanted = GetSpinnerRank();
    const int32_t held = m_CurrentRank;
    if (wanted == held) {
        return;
    }
    // Only a raise is tested, and only for the difference, because the held ranks are already paid
    // for. With costs 1, 2 and 3, going from rank 1 to 3 needs 6 - 1 = 5 points; with 4 the
    // spinner goes back to 1.
    if (wanted > held && m_PointsAvailable < GetRankCost(wanted) - GetRankCost(held)) {
        // Turned back: the notice that follows finds the ranks agreeing.
        SelectSpinnerRank(held);
        return;
    }
    // During this call GetSelectedRank still gives the old rank while GetSpinnerRank gives the new
    // one. Storing the new rank earlier would hide from the page which ranks changed.
    if (g_pCreateSovereignAttributesSubWnd != nullptr) {
        g_pCreateSovereignAttributesSubWnd->ApplySpellbookRank(*this);
    }
    m_CurrentRank = wanted;
}

intptr_t CCreateSovereignSpellbookEntry::HandleMessage(MWin* window, uint32_t message, uintptr_t param,
                                                       uintptr_t data)
{
    (void)window;
    (void)param;
    (void)data;
    switch (GetMWinCode(message)) {
    case SPELLBOOK_ENTRY_ROW_CLICKED:
        if (CCustomListBox* list = GetOwnerList()) {
            // Only a multi-select list lets a click deselect a selected row; in other lists the
            // click selects it again.
            if (list->IsMultiSelect(false) && IsSelected()) {
                list->DeselectEntry(this);
            } else {
                list->SetSelectedEntry(this, true, false);
            }
        }
        return 1;
    case CSpinner::MSG_CHANGED:
        OnSpinnerChanged();
        return 1;
    case MWIN_HOVER:
        OnMouseOver();
        return 1;
    default:
        return 0;
    }
}
