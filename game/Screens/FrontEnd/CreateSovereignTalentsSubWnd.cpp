#include "game/Screens/FrontEnd/CreateSovereignTalentsSubWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/AbilityBonus.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/UnitType.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/FrontEnd/CreateSovereignAttributesSubWnd.h"
#include "game/Screens/FrontEnd/CreateSovereignRows.h"
#include "game/Screens/FrontEnd/CreateSovereignWnd.h"

CCreateSovereignTalentsSubWnd* g_pCreateSovereignTalentsSubWnd = nullptr;

namespace
{
constexpr const char* TALENTS_LAYOUT_FILE = "screens/CreateSovereignTalentsSubWnd.zudedo";
constexpr uint32_t TALENTS_MSG_LIST_DOUBLE_CLICK = 0x8401;

int32_t TalentsPointsRemaining()
{
    return g_pCreateSovereignWnd != nullptr ? g_pCreateSovereignWnd->GetPointsRemaining() : 0;
}

// The cost of the option of the same bonus the type holds; 0 for none.
int32_t TalentsHeldCostOfBonus(const CUnitType& type, const CAbilityBonusOption& option)
{
    SmartPtr<CAbilityBonusOption> held;
    held.Attach(type.FindAbilityBonusOptionOfSameBonus(&option));
    return held ? held->GetCost() : 0;
}
} // namespace

CCreateSovereignTalentsSubWnd::CCreateSovereignTalentsSubWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(TEXT_TABLE);
    SetLayoutFile(TALENTS_LAYOUT_FILE);
    g_pCreateSovereignTalentsSubWnd = this;
}

CCreateSovereignTalentsSubWnd::~CCreateSovereignTalentsSubWnd()
{
    if (g_pCreateSovereignTalentsSubWnd == this) {
        g_pCreateSovereignTalentsSubWnd = nullptr;
    }
    DeleteRows();
    m_UnitType.Reset();
    // A page its owner deletes outside the tree takes its controls along.
    DeleteAllChildren();
}

void CCreateSovereignTalentsSubWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetControlName("Sovereign_Talents_Title", CONTROL_TALENTS_TITLE);
    SetControlName("Sovereign_Talents_Details_Title", CONTROL_TALENTS_DETAILS);
    SetControlName("Sovereign_Talents_ListGrid", CONTROL_TALENTS_LIST);
    SetControlName("Sovereign_Weaknesses_Title", CONTROL_WEAKNESSES_TITLE);
    SetControlName("Sovereign_Weaknesses_Details_Title", CONTROL_WEAKNESSES_DETAILS);
    SetControlName("Sovereign_Weaknesses_ListGrid", CONTROL_WEAKNESSES_LIST);
    SetControlName("Sovereign_Talents_Page_Back", CONTROL_BACK);
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    // The lists tell their parent, the back, of their rows.
    if (MWin* back = GetControl(CONTROL_BACK)) {
        back->SetMessageCallback(&NotifyParent);
    }
    SetStaticText(CONTROL_TALENTS_TITLE, GetString("TalentsTitle", 0, 0));
    SetStaticText(CONTROL_WEAKNESSES_TITLE, GetString("WeaknessesTitle", 0, 0));
    for (CCustomListBox* list : {GetTalentsList(), GetWeaknessesList()}) {
        if (list == nullptr) {
            continue;
        }
        // The page keeps its rows for its whole life; the lists only show them.
        list->SetOwnsEntries(false);
        list->SetOwner(this);
        list->SetForwardMouseLeave(true);
    }
    classEditFieldWin::Initialize();
}

void CCreateSovereignTalentsSubWnd::LoadResources()
{
    QueueExtraLayouts(m_RowLayoutsQueued, {CREATE_SOVEREIGN_CHECKBOX_ENTRY_LAYOUT});
    classEditFieldWin::LoadResources();
}

int CCreateSovereignTalentsSubWnd::PollResources()
{
    if (!AreExtraLayoutsReady({CREATE_SOVEREIGN_CHECKBOX_ENTRY_LAYOUT})) {
        return 0;
    }
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CCreateSovereignTalentsSubWnd::SetMessageData(CMessageData* data)
{
    classEditFieldWin::SetMessageData(data);
    if (data != nullptr) {
        Initialize();
    }
}

void CCreateSovereignTalentsSubWnd::Refresh()
{
    FillLists();
}

void CCreateSovereignTalentsSubWnd::SetUnitType(CUnitType* type)
{
    m_UnitType.Reset(type);
}

CCustomListBox* CCreateSovereignTalentsSubWnd::GetTalentsList() const
{
    return dynamic_cast<CCustomListBox*>(GetControl(CONTROL_TALENTS_LIST));
}

CCustomListBox* CCreateSovereignTalentsSubWnd::GetWeaknessesList() const
{
    return dynamic_cast<CCustomListBox*>(GetControl(CONTROL_WEAKNESSES_LIST));
}

void CCreateSovereignTalentsSubWnd::FillLists()
{
    CCustomListBox* talents = GetTalentsList();
    CCustomListBox* weaknesses = GetWeaknessesList();
    const CUnitType* type = m_UnitType.Get();
    if (talents == nullptr || weaknesses == nullptr || type == nullptr) {
        return;
    }
    const uint32_t talentsShown = talents->GetScrollIndex();
    const uint32_t weaknessesShown = weaknesses->GetScrollIndex();
    talents->RemoveAllEntries();
    weaknesses->RemoveAllEntries();
    const int32_t points = TalentsPointsRemaining();
    if (m_Rows.empty()) {
        for (int32_t index = 0; index < GetAbilityBonusCount(); ++index) {
            SmartPtr<CAbilityBonus> bonus;
            bonus.Attach(GetAbilityBonusByIndex(index));
            if (!bonus || bonus->HasAbilityBonusType(CAbilityBonus::KIND_CHAMPION_TALENT) == 0) {
                continue;
            }
            for (CAbilityBonusOption* option : bonus->GetOptions()) {
                if (option == nullptr) {
                    continue;
                }
                auto* row = new CCreateSovereignCheckboxEntryWnd(option->GetCost() < 0 ? weaknesses : talents);
                row->SetOption(option);
                m_Rows.push_back(row);
            }
        }
    }
    for (CCreateSovereignCheckboxEntryWnd* row : m_Rows) {
        const CAbilityBonusOption* option = row->GetOption();
        const bool taken = type->HasAbilityBonusOption(option);
        row->SetTicked(taken ? 1 : 0);
        (option->GetCost() < 0 ? weaknesses : talents)->AddEntry(row, 0, false);
        const int32_t cost = option->GetCost();
        bool disabled = false;
        if (taken) {
            // Dropping a weakness takes its points back; a talent can
            // always be dropped while the account is not overdrawn.
            disabled = points < -cost;
        } else {
            const int32_t net = cost - TalentsHeldCostOfBonus(*type, *option);
            disabled = net >= 0 && points < net;
        }
        row->SetDisabled(disabled, false);
    }
    talents->SetScrollIndex(talentsShown);
    weaknesses->SetScrollIndex(weaknessesShown);
    talents->LayoutRows();
    weaknesses->LayoutRows();
}

int CCreateSovereignTalentsSubWnd::ApplyRow(CCreateSovereignCheckboxEntryWnd& row)
{
    CUnitType* type = m_UnitType.Get();
    CAbilityBonusOption* option = row.GetOption();
    if (type == nullptr || option == nullptr || row.IsMarkedDisabled() != 0) {
        return 0;
    }
    int32_t points = TalentsPointsRemaining();
    if (type->HasAbilityBonusOption(option)) {
        row.SetTicked(0);
        type->RemoveAbilityBonusOption(option);
        points += option->GetCost();
    } else {
        // The option of the same bonus it replaces is refunded.
        points += TalentsHeldCostOfBonus(*type, *option);
        row.SetTicked(1);
        type->AddAbilityBonusOption(option);
        points -= option->GetCost();
    }
    if (g_pCreateSovereignWnd != nullptr) {
        g_pCreateSovereignWnd->SetPointsRemaining(points);
    }
    FillLists();
    return 1;
}

void CCreateSovereignTalentsSubWnd::ShowRowDetails(MWin* row)
{
    auto* tick = dynamic_cast<CCreateSovereignCheckboxEntryWnd*>(row);
    CCustomListBox* list = tick != nullptr ? tick->GetOwnerList() : nullptr;
    if (list == nullptr || list->GetSelectedEntry() != nullptr) {
        return;
    }
    const CAbilityBonusOption* option = tick->GetOption();
    const char* text = option != nullptr ? option->GetDescription().c_str() : "";
    if (list == GetTalentsList()) {
        SetFormattedText(CONTROL_TALENTS_DETAILS, text);
    } else if (list == GetWeaknessesList()) {
        SetFormattedText(CONTROL_WEAKNESSES_DETAILS, text);
    }
}

intptr_t CCreateSovereignTalentsSubWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param,
                                                      uintptr_t data)
{
    (void)window;
    (void)param;
    const uint32_t index = message & 0xFFFFu;
    auto* row = reinterpret_cast<MWin*>(data);
    switch (GetMWinCode(message)) {
    case CCustomListBoxEntry::MSG_SELECTED: {
        auto* tick = dynamic_cast<CCreateSovereignCheckboxEntryWnd*>(row);
        if (tick != nullptr) {
            if (tick->IsMarkedDisabled() == 0) {
                ApplyRow(*tick);
            }
            CCreateSovereignAttributesSubWnd::ReleaseRowSelection(tick);
        }
        return 1;
    }
    case CCustomListBoxEntry::MSG_HOT:
        ShowRowDetails(row);
        return 1;
    case TALENTS_MSG_LIST_DOUBLE_CLICK:
    case MWIN_BUTTON_CLICKED:
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    case MWIN_MOUSE_LEAVE:
        if (index == CONTROL_TALENTS_LIST) {
            SetFormattedText(CONTROL_TALENTS_DETAILS, "");
        } else if (index == CONTROL_WEAKNESSES_LIST) {
            SetFormattedText(CONTROL_WEAKNESSES_DETAILS, "");
        }
        return 0;
    default:
        return 0;
    }
}

void CCreateSovereignTalentsSubWnd::DeleteRows()
{
    for (CCreateSovereignCheckboxEntryWnd* row : m_Rows) {
        delete row;
    }
    m_Rows.clear();
}
