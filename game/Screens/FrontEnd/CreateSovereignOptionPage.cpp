/*
 * Gives the two-list option pages their common setup, resource polling and message handling.
 * PollPageResources or SetMessageData triggers the virtual Initialize, through which the derived
 * page passes its control names to InitializePage. From then on the lists' notices arrive in
 * HandleMessage, which sends a clicked tick row to ApplyTickRow and a hovered row to
 * ShowRowDetails, both supplied by the derived page.
 */
#include "game/Screens/FrontEnd/CreateSovereignOptionPage.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/UnitType.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/FrontEnd/CreateSovereignRows.h"
#include "game/Screens/FrontEnd/CreateSovereignWnd.h"

namespace
{
constexpr uint32_t OPTION_PAGE_MSG_LIST_DOUBLE_CLICK = 0x8401;
} // namespace

CCreateSovereignOptionPageWnd::CCreateSovereignOptionPageWnd(MWin* parent, const char* name, const char* layoutFile)
    : classEditFieldWin(parent)
{
    SetName(name);
    SetLayoutFile(layoutFile);
}

CCreateSovereignOptionPageWnd::~CCreateSovereignOptionPageWnd()
{
    // A derived page's destructor has already run here, so rows it owns must be deleted there,
    // before their lists go with the children below.
    m_UnitType.Reset();
    // A page its owner deletes outside the tree takes its controls along.
    DeleteAllChildren();
}

void CCreateSovereignOptionPageWnd::InitializePage(const char* const (&controlNames)[CONTROL_COUNT],
                                                   const char* firstTitleKey, const char* secondTitleKey)
{
    // SetMessageData and PollPageResources can both lead here, in either order; the second call
    // must not create the controls again.
    if (IsInitialized()) {
        return;
    }
    for (uint32_t control = 0; control < CONTROL_COUNT; ++control) {
        SetControlName(controlNames[control], control);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    // The lists tell their parent, the back, of their rows.
    if (MWin* back = GetControl(CONTROL_BACK)) {
        back->SetMessageCallback(&NotifyParent);
    }
    SetStaticText(CONTROL_FIRST_TITLE, GetString(firstTitleKey, 0, 0));
    SetStaticText(CONTROL_SECOND_TITLE, GetString(secondTitleKey, 0, 0));
    for (uint32_t control : {CONTROL_FIRST_LIST, CONTROL_SECOND_LIST}) {
        auto* list = dynamic_cast<CCustomListBox*>(GetControl(control));
        if (list == nullptr) {
            continue;
        }
        // The page keeps its rows for its whole life; the lists only show them.
        list->SetOwnsEntries(false);
        // Together with the forwarded mouse leave set below, this lets HandleMessage clear a
        // list's details when the pointer moves off it.
        list->SetOwner(this);
        list->SetForwardMouseLeave(true);
    }
    classEditFieldWin::Initialize();
}

void CCreateSovereignOptionPageWnd::LoadPageResources(std::initializer_list<const char*> rowLayouts)
{
    QueueExtraLayouts(m_RowLayoutsQueued, rowLayouts);
    classEditFieldWin::LoadResources();
}

int CCreateSovereignOptionPageWnd::PollPageResources(std::initializer_list<const char*> rowLayouts)
{
    // Rows are built from these layouts, so the page reports 0 and does not initialize before they
    // are ready.
    if (!AreExtraLayoutsReady(rowLayouts)) {
        return 0;
    }
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CCreateSovereignOptionPageWnd::SetMessageData(CMessageData* data)
{
    classEditFieldWin::SetMessageData(data);
    if (data != nullptr) {
        Initialize();
    }
}

void CCreateSovereignOptionPageWnd::SetUnitType(CUnitType* type)
{
    // Only the reference changes; the rows go on showing the previous type until the page is
    // refreshed.
    m_UnitType.Reset(type);
}

int32_t CCreateSovereignOptionPageWnd::PointsRemaining()
{
    // With 0 as the fallback, an option with a positive net cost is unaffordable while no creator
    // exists.
    return g_pCreateSovereignWnd != nullptr ? g_pCreateSovereignWnd->GetPointsRemaining() : 0;
}

int32_t CCreateSovereignOptionPageWnd::HeldCostOfBonus(const CUnitType& type, const CAbilityBonusOption& option)
{
    SmartPtr<CAbilityBonusOption> held;
    held.Attach(type.FindAbilityBonusOptionOfSameBonus(&option));
    // A result of 0 makes the caller's net cost equal to the option's full cost.
    return held ? held->GetCost() : 0;
}

void CCreateSovereignOptionPageWnd::ReleaseRowSelection(CCustomListBoxEntry* row)
{
    auto* tick = dynamic_cast<CCreateSovereignCheckboxEntryWnd*>(row);
    CCustomListBox* list = tick != nullptr ? tick->GetOwnerList() : nullptr;
    if (list == nullptr) {
        return;
    }
    // Deselect first: CCreateSovereignAttributesSubWnd::ShowRowDetails ignores hot rows while its
    // list has a selected entry, so a lasting selection would freeze the details text.
    list->DeselectEntry(tick);
    list->SetHotEntry(tick, true);
}

intptr_t CCreateSovereignOptionPageWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param,
                                                      uintptr_t data)
{
    (void)window;
    (void)param;
    // The low 16 bits carry the number of the sending control, compared with the list constants
    // below.
    const uint32_t index = message & 0xFFFFu;
    // The value is treated as a window only in the two list notices below; other codes must not
    // dereference it.
    auto* row = reinterpret_cast<MWin*>(data);
    switch (GetMWinCode(message)) {
    case CCustomListBoxEntry::MSG_SELECTED: {
        auto* tick = dynamic_cast<CCreateSovereignCheckboxEntryWnd*>(row);
        if (tick != nullptr) {
            if (tick->IsMarkedDisabled() == 0) {
                ApplyTickRow(*tick);
            }
            // Released even when the row is disabled and nothing was applied, so a refused click
            // leaves no selection behind. The row must survive ApplyTickRow; FillHistory satisfies
            // this by adding the same row objects again.
            ReleaseRowSelection(tick);
        }
        return 1;
    }
    case CCustomListBoxEntry::MSG_HOT:
        ShowRowDetails(row);
        return 1;
    case OPTION_PAGE_MSG_LIST_DOUBLE_CLICK:
    case MWIN_BUTTON_CLICKED:
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    case MWIN_MOUSE_LEAVE:
        // The details control cleared is the one paired with the list: a leave from list 5 empties
        // control 4 and leaves control 1 alone.
        if (index == CONTROL_FIRST_LIST) {
            SetFormattedText(CONTROL_FIRST_DETAILS, "");
        } else if (index == CONTROL_SECOND_LIST) {
            SetFormattedText(CONTROL_SECOND_DETAILS, "");
        }
        return 0;
    default:
        return 0;
    }
}
