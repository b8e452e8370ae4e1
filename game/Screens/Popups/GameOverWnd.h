#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>

class CMessageData;

// The end-game screen (popup kind 48, "GameOverWnd"): three pages the
// player leafs through with Next and Back, the summary of how the game
// ended (CEndGameSummerySubWnd), the history graphs (CEndGameHistorySubWnd)
// and the ranking (CEndGameRankSubWnd). Finish on the last page leaves the
// game: to the campaign's next scenario after a victory when it names one,
// else to the title menu in the tutorial and to the credits otherwise (a
// networked game queues nothing). In a single-player campaign the screen
// gives way to the credits as it is shown.
//
// Made hidden under the root window by the shell's initialisation with its
// three pages, and registered as the kind's window; the layouts load when
// the popup manager first needs them. The pages hang in control 0 once
// the screen is initialised; until then the screen owns them.
// Threads: main thread.
class CGameOverWnd : public classEditFieldWin
{
public:
    static constexpr const char* CLASS_NAME = "CGameOverWnd";
    static constexpr const char* WINDOW_NAME = "GameOverWnd";
    static constexpr const char* LAYOUT_FILE = "screens/EndGameWnd.zudedo";
    static constexpr int32_t PAGE_COUNT = 3;
    static constexpr int32_t POPUP_TITLE = 3;
    static constexpr int32_t POPUP_CREDITS = 4;
    enum EControl : uint32_t
    {
        CONTROL_PAGE_BACK = 0,   // "EndGame_Page_Back"
        CONTROL_TITLE = 1,       // "EndGame_Screen_Title"
        CONTROL_NEXT = 2,        // "EndGame_Next_Button"
        CONTROL_BACK = 3,        // "EndGame_Back_Button"
        CONTROL_COUNT = 4
    };

    explicit CGameOverWnd(MWin* parent);
    // Deletes the pages that never joined the window tree.
    ~CGameOverWnd() override;

    // Once: the controls from the layout, the pages attached to control 0
    // and initialised.
    void Initialize() override;
    // In a single-player campaign the credits are queued and the screen
    // hides instead of showing.
    void Show() override;
    // The pages let go of what they show (the sovereign in the portrait,
    // the rows): a screen hidden as its game goes holds nothing of it.
    void Hide(bool notifyParent = false) override;
    int PollResources() override;
    // True only when the three pages are ready.
    int AreResourcesReady() override;
    // The first time only, the pages are asked to load theirs.
    void RequestResources() override;
    // A CGameOverWndMessageData fills the pages; any record shows page 0.
    void SetMessageData(CMessageData* data) override;
    // Esc and Enter do nothing: only Finish leaves an ended game.
    int OnAccept(MWin* sender, int32_t command, int32_t phase) override;
    int OnCancel(MWin* sender, int32_t command, int32_t phase) override;
    // A button press navigates; mouse moves and clicks are taken, the rest
    // is left.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Control 2 (Next, Finish on page 2) or 3 (Back); others change nothing.
    void Navigate(uint32_t controlIndex);
    void ShowPage();

    int32_t GetCurrentPage() const { return m_CurrentPage; }
    int32_t GetOutcome() const { return m_Outcome; }
    const std::string& GetPageTitle(int32_t page) const;

private:
    void SetUpControls();
    void ClearPages();
    void Finish();

    std::string m_PageTitles[PAGE_COUNT];
    int32_t m_CurrentPage = 0;
    int32_t m_Outcome = -1;
    bool m_PageResourcesRequested = false;
};

// The one screen; null before the shell made it and once it is deleted.
CGameOverWnd* GetGameOverWnd();
