/*
 * Runs the report tab of the kingdom window, which swaps two embedded pages: the victory page and
 * the lore book. Initialize names and creates the controls, then places both pages on the book
 * container. A tab click and a SelectSubPage call meet in OnButton, which marks the tab, shows one
 * page and hides the other. Which tab set it marks depends on m_IsCampaign, so UpdateTabSet has to
 * run before OnButton when the game type may have changed. Load, release and first-show calls are
 * handed on to both pages.
 */
#include "game/Screens/KingdomReportSubWnd.h"

#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/LayoutCache.h"
#include "game/PopupWindows.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/KingdomWnd.h"
#include "game/Screens/LoreBook/LoreBookWnd.h"
#include "game/Screens/Popups/KingdomVictorySubWnd.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <new>

namespace
{
// Entry i is registered as control i, so the order must follow EControl. A row left out would not
// fail to compile: the tail would just be filled with null names.
constexpr const char* REPORT_CONTROL_NAMES[CKingdomReportSubWnd::CONTROL_COUNT] = {
    "Kingdom_Report_SubWnd_Tab_1",          "Lorelbook_Book_Container", "Kingdom_Report_SubWnd_Details_Button",
    "Kingdom_Report_SubWnd_Done_Button",    "Kingdom_Report_Tab_1",     "Kingdom_Report_Tab_3",
    "Kingdom_Report_Tab_Alt_1",             "Kingdom_Report_Tab_Alt_2", "Kingdom_Report_Tab_Alt_3",
};

// The tabs' captions ("KingdomWnd" keys), by control.
struct SReportTab
{
    uint32_t control;
    const char* key;
};
// Both tab sets get their captions at setup, so changing between a standard and a campaign game
// needs only hiding and showing.
constexpr SReportTab REPORT_TABS[] = {
    {CKingdomReportSubWnd::CONTROL_TAB_MAIN, "Main"},
    {CKingdomReportSubWnd::CONTROL_TAB_QUESTS, "Quests"},
    {CKingdomReportSubWnd::CONTROL_ALT_TAB_MAIN, "Main"},
    {CKingdomReportSubWnd::CONTROL_ALT_TAB_QUESTS, "Quests"},
    {CKingdomReportSubWnd::CONTROL_ALT_TAB_CAMPAIGN, "Campaign"},
};

// Turns a null lookup into an empty string, so the caption setters get a real pointer and a
// missing key shows as a blank caption.
const char* ReportTableText(const char* table, const char* key)
{
    const char* text = classEditFieldWin::GetTableString(table, key, 0, 0);
    return text != nullptr ? text : "";
}

bool IsReportCampaignGame()
{
    return GetGameContext().GetGameType() == IGameContext::GAME_CAMPAIGN;
}
} // namespace

// Both pages start without a parent and join the window tree in SetupControls. A failed allocation
// leaves the handle null, which is why each use of a page tests its getter first.
CKingdomReportSubWnd::CKingdomReportSubWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    Hide();
    m_LoreBook.Reset(new (std::nothrow) CLoreBookWnd(nullptr));
    m_VictoryPage.Reset(new (std::nothrow) CKingdomVictorySubWnd(nullptr));
    RegisterPopupWindow(CLASS_NAME, this);
}

CKingdomReportSubWnd::~CKingdomReportSubWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
    // The kingdom window clears this entry before it deletes its pages, so the test usually fails
    // on that path. It matters when the report is deleted some other way, and it leaves an entry
    // naming another report alone.
    if (GetKingdomReportSubWnd() == this) {
        SetKingdomReportSubWnd(nullptr);
    }
    // Before the controls go: each page leaves the container as it is
    // deleted (a page the tree's deletion took is gone already).
    delete GetLoreBook();
    // The explicit deletes are needed because a report that was never initialised has pages with
    // no parent to delete them. A handle whose page has gone gives null, and deleting null does
    // nothing.
    delete GetVictoryPage();
}

// The handle knows its target just as a window; the cast holds because the constructor fills it
// with a CLoreBookWnd. Call the getter again rather than keeping the pointer, since the page can
// go with the window tree.
CLoreBookWnd* CKingdomReportSubWnd::GetLoreBook() const
{
    return static_cast<CLoreBookWnd*>(m_LoreBook.Get());
}

CKingdomVictorySubWnd* CKingdomReportSubWnd::GetVictoryPage() const
{
    return static_cast<CKingdomVictorySubWnd*>(m_VictoryPage.Get());
}

void CKingdomReportSubWnd::Initialize()
{
    // SelectSubPage calls this each time, so without the test the pages would be added to the
    // container again.
    if (IsInitialized()) {
        return;
    }
    SetupControls();
    classEditFieldWin::Initialize();
}

void CKingdomReportSubWnd::SetupControls()
{
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(REPORT_CONTROL_NAMES[index], index);
    }
    // The layout may already be in from LoadResources; loading it here lets Initialize work when
    // it comes first.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    WarnMissingControls(CLASS_NAME, REPORT_CONTROL_NAMES, CONTROL_COUNT);
    // WarnMissingControls does not stop the setup, so each control is tested before use and a
    // layout lacking one still gives a working page.
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, ReportTableText("KingdomActions", "ReportTitle"));
    }
    if (GetControl(CONTROL_DETAILS) != nullptr) {
        SetButtonText(CONTROL_DETAILS, ReportTableText("General", "Details"));
        HideControl(CONTROL_DETAILS, true, false);
    }
    if (GetControl(CONTROL_DONE) != nullptr) {
        SetButtonText(CONTROL_DONE, ReportTableText("General", "Done"));
    }
    for (const SReportTab& tab : REPORT_TABS) {
        if (GetControl(tab.control) != nullptr) {
            SetButtonText(tab.control, ReportTableText("KingdomWnd", tab.key));
        }
    }
    m_BookContainer = GetControl(CONTROL_BOOK_CONTAINER);
    // Without the container the pages sit on the report itself.
    MWin* holder = m_BookContainer != nullptr ? m_BookContainer : this;
    if (m_BookContainer != nullptr) {
        m_BookContainer->Show();
    }
    // Attached and placed before its own Initialize runs, so the page already has its parent by
    // then.
    if (GetLoreBook() != nullptr) {
        holder->AddChild(GetLoreBook());
        GetLoreBook()->SetPosition(0, 0);
        GetLoreBook()->Initialize();
        GetLoreBook()->HideOwnControl5(1);
    }
    if (GetVictoryPage() != nullptr) {
        holder->AddChild(GetVictoryPage());
        GetVictoryPage()->SetPosition(0, 0);
        GetVictoryPage()->Initialize();
    }
    UpdateTabSet();
}

void CKingdomReportSubWnd::LoadResources()
{
    classEditFieldWin::LoadResources();
    OnResourcesLoaded();
}

int CKingdomReportSubWnd::AreResourcesReady()
{
    return AreResourcesPending();
}

void CKingdomReportSubWnd::OnFirstShow()
{
    // The base's first-show work runs just while the flag is pending; later calls do nothing.
    if (IsFirstShowPending()) {
        classEditFieldWin::OnFirstShow();
    }
}

void CKingdomReportSubWnd::SetFirstShowPending(int pending)
{
    // Both pages have a first show of their own, so the flag has to reach them as well as the
    // report.
    classEditFieldWin::SetFirstShowPending(pending);
    if (GetLoreBook() != nullptr) {
        GetLoreBook()->SetFirstShowPending(pending);
    }
    if (GetVictoryPage() != nullptr) {
        GetVictoryPage()->SetFirstShowPending(pending);
    }
}

void CKingdomReportSubWnd::ReleaseResources()
{
    if (GetLoreBook() != nullptr) {
        GetLoreBook()->ReleaseResources();
    }
    if (GetVictoryPage() != nullptr) {
        GetVictoryPage()->ReleaseResources();
    }
    classEditFieldWin::ReleaseResources();
}

intptr_t CKingdomReportSubWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                             uintptr_t /*data*/)
{
    if (GetMWinCode(message) == MWIN_BUTTON_CLICKED) {
        // The low 16 bits of a button message are the control index; the high half is the code
        // tested above.
        OnButton(message & 0xFFFFu);
        return 1;
    }
    return 0;
}

void CKingdomReportSubWnd::SelectSubPage(int32_t subPage)
{
    Initialize();
    // OnButton reads m_IsCampaign to pick the tab set, so the flag must be current before the
    // switch. The pass after Show settles which tabs are visible, whatever Show did to them.
    UpdateTabSet();
    switch (subPage) {
    case SUB_PAGE_MAIN:
        // The standard tab's number serves in a campaign game too: OnButton treats 4 and 6 alike
        // and marks the one that belongs to the current set.
        OnButton(CONTROL_TAB_MAIN);
        break;
    case SUB_PAGE_QUESTS:
        OnButton(CONTROL_TAB_QUESTS);
        break;
    case SUB_PAGE_CAMPAIGN:
        OnButton(CONTROL_ALT_TAB_CAMPAIGN);
        break;
    default:
        break;
    }
    classEditFieldWin::Show();
    UpdateTabSet();
}

int32_t CKingdomReportSubWnd::AreResourcesPending()
{
    // The chain stops at the first failure, so the victory page is not polled until the lore book
    // reports ready. A page that does not exist keeps the result at 0.
    return GetLoreBook() != nullptr && GetVictoryPage() != nullptr && GetLoreBook()->PollResources() != 0 &&
                   GetVictoryPage()->PollResources() != 0
               ? 1
               : 0;
}

void CKingdomReportSubWnd::OnResourcesLoaded()
{
    if (m_PagesLoadStarted) {
        return;
    }
    // Set before the loads, so a repeated or nested call returns at once.
    m_PagesLoadStarted = true;
    if (GetLoreBook() != nullptr) {
        GetLoreBook()->LoadResources();
    }
    if (GetVictoryPage() != nullptr) {
        GetVictoryPage()->LoadResources();
    }
}

void CKingdomReportSubWnd::OnButton(uint32_t controlIndex)
{
    // The range test relies on EControl being contiguous: 3 is the done button and 4 to 8 are the
    // tabs. A new clickable control has to fall inside it to be handled.
    if (controlIndex < CONTROL_DONE || controlIndex > CONTROL_ALT_TAB_CAMPAIGN) {
        return;
    }
    // Done closes the whole kingdom window, not just this page, and returns before any tab state
    // is touched.
    if (controlIndex == CONTROL_DONE) {
        if (CKingdomWnd* kingdom = GetKingdomWnd()) {
            kingdom->Hide(true);
        }
        return;
    }
    HideControl(CONTROL_DETAILS, true, false);
    const bool campaign = m_IsCampaign != 0;
    switch (controlIndex) {
    case CONTROL_TAB_MAIN:
    case CONTROL_ALT_TAB_MAIN:
        // Just the visible set is marked. In a campaign game a call with control 4 selects 6 and
        // clears 7 and 8; tabs 4 and 5 stay as they were.
        if (campaign) {
            SetControlSelected(CONTROL_ALT_TAB_MAIN, true);
            SetControlSelected(CONTROL_ALT_TAB_QUESTS, false);
            SetControlSelected(CONTROL_ALT_TAB_CAMPAIGN, false);
        } else {
            SetControlSelected(CONTROL_TAB_MAIN, true);
            SetControlSelected(CONTROL_TAB_QUESTS, false);
        }
        if (GetVictoryPage() != nullptr) {
            GetVictoryPage()->Show();
        }
        if (GetLoreBook() != nullptr) {
            GetLoreBook()->Hide(true);
        }
        break;
    case CONTROL_TAB_QUESTS:
    case CONTROL_ALT_TAB_QUESTS:
        if (campaign) {
            SetControlSelected(CONTROL_ALT_TAB_MAIN, false);
            SetControlSelected(CONTROL_ALT_TAB_QUESTS, true);
            SetControlSelected(CONTROL_ALT_TAB_CAMPAIGN, false);
        } else {
            SetControlSelected(CONTROL_TAB_MAIN, false);
            SetControlSelected(CONTROL_TAB_QUESTS, true);
        }
        if (GetLoreBook() != nullptr) {
            GetLoreBook()->Show();
            // The player is looked up at each click, so the book follows a change of local player.
            // Without a world it is given null.
            CWorld* world = GetWorld();
            GetLoreBook()->ShowQuests(world != nullptr ? world->GetLocalPlayer() : nullptr);
        }
        if (GetVictoryPage() != nullptr) {
            GetVictoryPage()->Hide(true);
        }
        break;
    // This tab exists in the campaign set alone, so there is no branch on the game type.
    case CONTROL_ALT_TAB_CAMPAIGN:
        SetControlSelected(CONTROL_ALT_TAB_MAIN, false);
        SetControlSelected(CONTROL_ALT_TAB_QUESTS, false);
        SetControlSelected(CONTROL_ALT_TAB_CAMPAIGN, true);
        if (GetLoreBook() != nullptr) {
            GetLoreBook()->Show();
            GetLoreBook()->ShowCampaign();
        }
        if (GetVictoryPage() != nullptr) {
            GetVictoryPage()->Hide();
        }
        break;
    default:
        break;
    }
}

void CKingdomReportSubWnd::ClearLoreBookPlayers()
{
    if (GetLoreBook() != nullptr) {
        GetLoreBook()->ClearPlayerList();
    }
}

void CKingdomReportSubWnd::UpdateTabSet()
{
    // The game type is read afresh here and cached for OnButton. HideControl's second argument is
    // true to hide, so the two sets get opposite values and exactly one of them is visible.
    // Selection marks are not changed.
    m_IsCampaign = IsReportCampaignGame() ? 1 : 0;
    const bool campaign = m_IsCampaign != 0;
    HideControl(CONTROL_TAB_MAIN, campaign, false);
    HideControl(CONTROL_TAB_QUESTS, campaign, false);
    HideControl(CONTROL_ALT_TAB_MAIN, !campaign, false);
    HideControl(CONTROL_ALT_TAB_QUESTS, !campaign, false);
    HideControl(CONTROL_ALT_TAB_CAMPAIGN, !campaign, false);
}
