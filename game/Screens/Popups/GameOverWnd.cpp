/*
 * Runs the end-game screen as a set of three pages that are separate windows, created here but
 * looked up again through their global getters whenever they are needed, so a page may turn out to
 * be null. SetMessageData fills the pages from a game-over record, collects their titles and opens
 * page 0. Button presses arrive in HandleMessage and go to Navigate, which ends either in ShowPage
 * or, past the last page, in Finish, which picks what follows the game and hides the screen.
 * m_CurrentPage and m_Outcome carry the state between these steps.
 */
#include "game/Screens/Popups/GameOverWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MessageData.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/Popups/EndGameHistorySubWnd.h"
#include "game/Screens/Popups/EndGameRankSubWnd.h"
#include "game/Screens/Popups/EndGameSummerySubWnd.h"
#include "game/Screens/Popups/GameOverWndMessageData.h"
#include "game/Shell/GameContext.h"
#include "game/Triggers/CampaignDef.h"
#include "game/World/IGameEndShell.h"
#include "game/World/World.h"

#include <new>

namespace
{
// A name's position is the control index it is bound to, so the order must match EControl.
constexpr const char* GAME_OVER_CONTROL_NAMES[CGameOverWnd::CONTROL_COUNT] = {
    "EndGame_Page_Back", "EndGame_Screen_Title", "EndGame_Next_Button", "EndGame_Back_Button"};

// The three pages in page order, as edit-field windows (null: gone).
void GameOverPages(classEditFieldWin* (&pages)[CGameOverWnd::PAGE_COUNT])
{
    pages[0] = GetEndGameSummerySubWnd();
    pages[1] = GetEndGameHistorySubWnd();
    pages[2] = GetEndGameRankSubWnd();
}

// A game in progress that is not networked: the end-game screen may leave
// it for the front end.
bool IsLocalGameInProgress()
{
    return GetShellGameContext().IsGameInProgress() && !GetGameContext().IsMultiplayer();
}
} // namespace

CGameOverWnd::CGameOverWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    // The pages get no parent here; SetUpControls hangs them in the page area later. A failed
    // allocation yields null instead of throwing, and the page loops skip null entries.
    new (std::nothrow) CEndGameSummerySubWnd(nullptr);
    new (std::nothrow) CEndGameHistorySubWnd(nullptr);
    new (std::nothrow) CEndGameRankSubWnd(nullptr);
    RegisterPopupWindow(CLASS_NAME, this);
}

CGameOverWnd::~CGameOverWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
    classEditFieldWin* pages[PAGE_COUNT];
    GameOverPages(pages);
    for (classEditFieldWin* page : pages) {
        // A page in the tree goes with its parent control.
        if (page != nullptr && page->GetParent() == nullptr) {
            page->DeleteAllChildren();
            delete page;
        }
    }
}

void CGameOverWnd::Initialize()
{
    // Both PollResources and SetMessageData can lead here, so the early return keeps the pages
    // from being attached a second time.
    if (IsInitialized()) {
        return;
    }
    SetUpControls();
    classEditFieldWin::Initialize();
}

void CGameOverWnd::SetUpControls()
{
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(GAME_OVER_CONTROL_NAMES[index], index);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    WarnMissingControls(CLASS_NAME, GAME_OVER_CONTROL_NAMES, CONTROL_COUNT);
    RouteButtonMessagesToSelf();
    SetButtonText(CONTROL_BACK, GetString("Back", 0, 0));
    HideControl(CONTROL_PAGE_BACK, false, false);
    MWin* area = GetControl(CONTROL_PAGE_BACK);
    classEditFieldWin* pages[PAGE_COUNT];
    GameOverPages(pages);
    for (classEditFieldWin* page : pages) {
        if (page == nullptr) {
            continue;
        }
        // Without the page area a page is still initialised but is not attached here, which leaves
        // its deletion to the destructor.
        if (area != nullptr) {
            area->AddChild(page);
            page->SetPosition(0, 0);
        }
        page->Initialize();
    }
}

void CGameOverWnd::Show()
{
    const IGameContext& context = GetGameContext();
    if (GetShellGameContext().IsGameInProgress() && !context.IsMultiplayer() && context.IsCampaign()) {
        QueueGamePopup(POPUP_CREDITS, nullptr, false);
        // Hiding also clears the pages, so a single-player campaign drops whatever SetMessageData
        // filled in.
        Hide(true);
        return;
    }
    classEditFieldWin::Show();
}

void CGameOverWnd::Hide(bool notifyParent)
{
    ClearPages();
    classEditFieldWin::Hide(notifyParent);
}

int CGameOverWnd::PollResources()
{
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

int CGameOverWnd::AreResourcesReady()
{
    classEditFieldWin* pages[PAGE_COUNT];
    GameOverPages(pages);
    // A page that is not ready does not end the loop: the remaining pages are still polled in the
    // same call. A missing page counts as ready, so it cannot hold the screen back.
    int ready = 1;
    for (classEditFieldWin* page : pages) {
        if (page != nullptr && page->PollResources() == 0) {
            ready = 0;
        }
    }
    return ready;
}

void CGameOverWnd::RequestResources()
{
    if (!m_PageResourcesRequested) {
        // Set before the loop, so a call that arrives while the pages are being asked does not ask
        // them again.
        m_PageResourcesRequested = true;
        classEditFieldWin* pages[PAGE_COUNT];
        GameOverPages(pages);
        for (classEditFieldWin* page : pages) {
            if (page != nullptr) {
                page->LoadResources();
            }
        }
    }
    classEditFieldWin::RequestResources();
}

void CGameOverWnd::SetMessageData(CMessageData* data)
{
    if (data == nullptr) {
        return;
    }
    // A record can arrive before a poll has built the controls, and the titles and pages set below
    // need them.
    Initialize();
    // Holds until a game-over record supplies an outcome, so a value from an earlier game cannot
    // steer Finish.
    m_Outcome = -1;
    CEndGameSummerySubWnd* summary = GetEndGameSummerySubWnd();
    CEndGameHistorySubWnd* history = GetEndGameHistorySubWnd();
    CEndGameRankSubWnd* ranks = GetEndGameRankSubWnd();
    if (const auto* request = dynamic_cast<const CGameOverWndMessageData*>(data)) {
        // Taken even when the player cannot be found: Finish still chooses by it although the
        // pages stay unfilled.
        m_Outcome = request->GetOutcome();
        if (CPlayer* player = request->GetPlayer()) {
            if (summary != nullptr) {
                summary->SetOutcome(player, m_Outcome);
            }
            if (history != nullptr) {
                history->Populate();
            }
            if (ranks != nullptr) {
                ranks->SetPlayer(player);
            }
        } else {
            EchoDebugMessage("WARNING: CGameOverWnd: no player %d, the pages keep what they showed",
                             request->GetPlayerIndex());
        }
    } else {
        EchoDebugMessage("WARNING: CGameOverWnd: a popup without a game-over record, the pages are not filled");
    }
    // The titles are read only after the pages had their chance to be filled. The summary's title
    // is also handed to the rank page as its result.
    m_PageTitles[0] = summary != nullptr ? summary->GetPageTitle() : "";
    m_PageTitles[1] = history != nullptr ? history->GetPageTitle() : "";
    m_PageTitles[2] = ranks != nullptr ? ranks->GetPageTitle() : "";
    if (ranks != nullptr) {
        ranks->SetResult(m_PageTitles[0].c_str());
    }
    m_CurrentPage = 0;
    ShowPage();
}

int CGameOverWnd::OnAccept(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    return 1;
}

int CGameOverWnd::OnCancel(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    return 1;
}

intptr_t CGameOverWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t /*data*/)
{
    switch (GetMWinCode(message)) {
    case MWIN_BUTTON_CLICKED:
        // The low 16 bits of a button message carry the index of the control that was pressed.
        Navigate(message & 0xFFFFu);
        return 1;
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    default:
        return 0;
    }
}

void CGameOverWnd::Navigate(uint32_t controlIndex)
{
    // Next on page 2 makes the index 3, which is not below PAGE_COUNT, so Finish runs instead of
    // ShowPage. Back on page 0 fails the second test and returns with nothing changed.
    if (controlIndex == CONTROL_NEXT) {
        ++m_CurrentPage;
    } else if (controlIndex == CONTROL_BACK && m_CurrentPage > 0) {
        --m_CurrentPage;
    } else {
        return;
    }
    if (m_CurrentPage < PAGE_COUNT) {
        ShowPage();
        return;
    }
    Finish();
}

void CGameOverWnd::ShowPage()
{
    if (m_CurrentPage < 0 || m_CurrentPage >= PAGE_COUNT) {
        return;
    }
    SetStaticText(CONTROL_TITLE, m_PageTitles[m_CurrentPage].c_str());
    classEditFieldWin* pages[PAGE_COUNT];
    GameOverPages(pages);
    for (int32_t page = 0; page < PAGE_COUNT; ++page) {
        if (pages[page] == nullptr) {
            continue;
        }
        if (page == m_CurrentPage) {
            pages[page]->Show();
        } else {
            // Passing false keeps leafing between pages from notifying the parent, unlike the
            // closing of the whole screen, which passes true.
            pages[page]->Hide(false);
        }
    }
    const bool last = m_CurrentPage == PAGE_COUNT - 1;
    SetButtonText(CONTROL_NEXT, GetString(last ? "Finish" : "Next", 0, 0));
    const bool first = m_CurrentPage == 0;
    SetControlDisabled(CONTROL_BACK, first, first);
}

const std::string& CGameOverWnd::GetPageTitle(int32_t page) const
{
    // An index outside 0 to 2 falls back to the first title, so there is always a string to refer
    // to. The reference is to a member, and the next SetMessageData changes its text.
    return m_PageTitles[page >= 0 && page < PAGE_COUNT ? page : 0];
}

void CGameOverWnd::ClearPages()
{
    if (CEndGameHistorySubWnd* history = GetEndGameHistorySubWnd()) {
        history->Clear();
    }
    if (CEndGameSummerySubWnd* summary = GetEndGameSummerySubWnd()) {
        summary->Clear();
    }
    if (CEndGameRankSubWnd* ranks = GetEndGameRankSubWnd()) {
        ranks->Clear();
    }
}

void CGameOverWnd::Finish()
{
    // Navigate left the index at 3, outside the page range, so it is put back before the screen
    // hides.
    m_CurrentPage = 0;
    ClearPages();
    bool started = false;
    // An outcome other than these two may continue the campaign. A missing campaign, a missing
    // text or an empty one leaves started false, and so does a start that returns 0.
    if (m_Outcome != CWorld::OUTCOME_DEFEAT && m_Outcome != CWorld::OUTCOME_RETIRED) {
        const CCampaignDef* campaign = GetGameContext().GetCampaign();
        const std::string* next = campaign != nullptr ? campaign->GetText("NextCampaignScenario") : nullptr;
        if (next != nullptr && !next->empty()) {
            started = GetGameEndShell().StartNextCampaignScenario(next->c_str()) != 0;
        }
    }
    // A started scenario queues no popup, so neither the title menu nor the credits follow it.
    if (!started && IsLocalGameInProgress()) {
        QueueGamePopup(GetGameContext().IsTutorialCampaign() ? POPUP_TITLE : POPUP_CREDITS, nullptr, false);
    }
    Hide(true);
}

CGameOverWnd* GetGameOverWnd()
{
    // The lookup goes by the registration made in the constructor and removed in the destructor; a
    // null result passes through the cast as null.
    return dynamic_cast<CGameOverWnd*>(FindPopupWindow(CGameOverWnd::CLASS_NAME));
}
