#pragma once

#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/MWinHandle.h"

#include <cstdint>

class CKingdomVictorySubWnd;
class CLoreBookWnd;

// The kingdom window's report tab (context 4): a book whose main page is
// the kingdom victory page and whose quest and campaign pages are the lore
// book embedded in it. Tabs 4 and 5 (main, quests) serve a standard game;
// a campaign game shows tabs 6, 7 and 8 (main, quests, campaign) instead.
//
// Owns the lore book and the victory page (made without a parent,
// attached to the book container at (0, 0) when initialised); held by
// handles, as a deletion of the window tree takes them with the container. Made once
// by the kingdom window; registers as "CKingdomReportSubWnd".
// Threads: game thread.
class CKingdomReportSubWnd : public classEditFieldWin
{
public:
    static constexpr const char* CLASS_NAME = "CKingdomReportSubWnd";
    static constexpr const char* WINDOW_NAME = "KingdomReportSubWnd";
    static constexpr const char* LAYOUT_FILE = "screens/KingdomReportSubWnd.zudedo";

    enum EControl : uint32_t
    {
        CONTROL_TITLE = 0,             // "Kingdom_Report_SubWnd_Tab_1"
        CONTROL_BOOK_CONTAINER = 1,    // "Lorelbook_Book_Container"
        CONTROL_DETAILS = 2,           // "Kingdom_Report_SubWnd_Details_Button"
        CONTROL_DONE = 3,              // "Kingdom_Report_SubWnd_Done_Button"
        CONTROL_TAB_MAIN = 4,          // "Kingdom_Report_Tab_1"
        CONTROL_TAB_QUESTS = 5,        // "Kingdom_Report_Tab_3"
        CONTROL_ALT_TAB_MAIN = 6,      // "Kingdom_Report_Tab_Alt_1"
        CONTROL_ALT_TAB_QUESTS = 7,    // "Kingdom_Report_Tab_Alt_2"
        CONTROL_ALT_TAB_CAMPAIGN = 8,  // "Kingdom_Report_Tab_Alt_3"
        CONTROL_COUNT = 9
    };
    enum ESubPage : int32_t
    {
        SUB_PAGE_MAIN = 0,
        SUB_PAGE_QUESTS = 1,
        SUB_PAGE_CAMPAIGN = 2
    };

    explicit CKingdomReportSubWnd(MWin* parent);
    ~CKingdomReportSubWnd() override;

    void Initialize() override;
    // The own layout, then OnResourcesLoaded.
    void LoadResources() override;
    // AreResourcesPending.
    int AreResourcesReady() override;
    void OnFirstShow() override;
    void SetFirstShowPending(int pending) override;
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
    // 0 main, 1 quests, 2 campaign; other values keep the page; then shown.
    virtual void SelectSubPage(int32_t subPage);

    // 1 only when both pages exist and poll ready.
    int32_t AreResourcesPending();
    // Once: LoadResources on the lore book and the victory page.
    void OnResourcesLoaded();

    void SetupControls();
    // Indices below 3 or above 8 do nothing.
    void OnButton(uint32_t controlIndex);
    // The lore book forgets its players (the world removed one).
    void ClearLoreBookPlayers();

    bool IsCampaign() const { return m_IsCampaign != 0; }
    // Null once gone.
    CLoreBookWnd* GetLoreBook() const;
    CKingdomVictorySubWnd* GetVictoryPage() const;

private:
    // The campaign flag from the game context, and the matching tab set.
    void UpdateTabSet();

    int32_t m_IsCampaign = 0;
    MWin* m_BookContainer = nullptr;             // control 1, owned by the layout
    CMWinHandle m_LoreBook;      // a CLoreBookWnd, owned
    CMWinHandle m_VictoryPage;   // a CKingdomVictorySubWnd, owned
    bool m_PagesLoadStarted = false;
};
