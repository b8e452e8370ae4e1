#pragma once

#include "game/Screens/FullscreenBackgroundWnd.h"

#include <cstdint>
#include <vector>

class CMessageData;

// The kingdom window (popup kind 50, "KingdomWnd"): the full-screen, tabbed
// screen of the player's realm. It hosts the pages (unit designs, research,
// relations, kingdom report, dynasty, ledger), shows one at a time inside
// its main sheet "Kingdom_Main_Sheet" and switches between them through a
// row of five tab buttons that hold the contexts 0, 1, 3, 4, 6 (the values
// of CKingdomWndMessageData's CONTEXT_* constants). Contexts 2 (spells) and
// 5 (dynasty) are on no tab: a payload naming them only warns (the dynasty
// page still receives the payload's player).
//
// While shown the main game window is hidden; hiding it brings that window
// back. The current context stays across hide and show; the first Refresh
// after construction (context 7) opens the report.
//
// Leaving the research page for another one commits the research choice
// (CResearchSubWnd::CommitResearchChoice, which posts the player's request
// event; the host applies it).
//
// The pages are made by the constructor, each with no parent, and kept in
// the globals of game/Screens/KingdomPages.h; each page registers itself as
// a popup window under its class name. What a page must offer:
//   - a constructor (MWin* parent), called with null;
//   - the classEditFieldWin slots Initialize, Show, Hide(bool), Refresh,
//     LoadResources, PollResources, ReleaseResources;
//   - the ledger (CKingdomLedgerSubWnd) and the report (CKingdomReportSubWnd):
//     `void SelectSubPage(int32_t subPage)` (selects and shows; -1 is never
//     passed, the window makes it 0);
//   - the dynasty (CFamilyTreeSubWnd): `void SetPlayerIndex(int32_t index)`
//     (-1 or a bad index: the local player).
// Until the window is in the factory, a page can be shown in a test by
// making a CKingdomWnd, Initialize and SetMessageData with a payload.
//
// Ownership: the window owns the pages it made (deleted in its destructor,
// after their globals are cleared); the unit card editor is the factory's.
//
// Threads: game thread.
class CKingdomWnd : public COrvaneFullscreenBackgroundWnd
{
public:
    static constexpr const char* CLASS_NAME = "CKingdomWnd";
    static constexpr const char* WINDOW_NAME = "KingdomWnd";
    static constexpr const char* LAYOUT_FILE = "screens/KingdomWnd.zudedo";
    static constexpr const char* STRING_TABLE = "KingdomWnd";
    static constexpr const char* CONTAINER_NAME = "Kindgom_Screen_Container";
    static constexpr const char* FIRST_SHOW_BACKGROUND = "Game//Gfx//Fullscreen_Parchment_Back_Trans.png";
    static constexpr const char* LEDGER_TUTORIAL = "UI_FIRSTUNHIDE_KINGDOMLEDGERTAB";
    static constexpr int32_t POPUP_KIND = 50;
    static constexpr int32_t TAB_COUNT = 5;

    enum EControl : uint32_t
    {
        CONTROL_BACKGROUND = 0,     // "Kindgom_Screen_Background"
        CONTROL_TAB_1 = 1,          // "Kingdom_Screen_Tab_1"
        CONTROL_TAB_TITLE_1 = 2,    // "Kingdom_Screen_Tab_Title_1"
        CONTROL_BUTTON_1 = 3,       // "Kingdom_Screen_Button_1"
        CONTROL_BUTTON_IMAGE_1 = 4, // "Kingdom_Screen_Button_Image_1"
        CONTROL_TAB_2 = 5,
        CONTROL_TAB_TITLE_2 = 6,
        CONTROL_BUTTON_2 = 7,
        CONTROL_BUTTON_IMAGE_2 = 8,
        CONTROL_TAB_4 = 9,
        CONTROL_TAB_TITLE_4 = 10,
        CONTROL_BUTTON_4 = 11,
        CONTROL_BUTTON_IMAGE_4 = 12,
        CONTROL_TAB_5 = 13,
        CONTROL_TAB_TITLE_5 = 14,
        CONTROL_BUTTON_5 = 15,
        CONTROL_BUTTON_IMAGE_5 = 16,
        CONTROL_TAB_7 = 17,
        CONTROL_TAB_TITLE_7 = 18,
        CONTROL_BUTTON_7 = 19,
        CONTROL_BUTTON_IMAGE_7 = 20,
        CONTROL_MAIN_SHEET = 21,    // "Kingdom_Main_Sheet"
        CONTROL_COUNT = 22
    };
    // Tab slot s (0..4) uses the controls 1 + 4s (body), 2 + 4s (caption
    // button), 3 + 4s (button) and 4 + 4s (picture).
    static constexpr uint32_t TAB_CONTROL_STRIDE = 4;

    // The control names by index (CONTROL_COUNT of them).
    static const char* const* GetControlNames();

    // Hidden, named "KingdomWnd", the layout file set, registered as
    // "CKingdomWnd"; the pages made and filed in their globals; the tab list
    // 0, 1, 3, 4, 6; current context 7.
    explicit CKingdomWnd(MWin* parent);
    ~CKingdomWnd() override;

    // Once: SetupControls, then the base; the pages attached to the main
    // sheet at (0, 0) and initialised (the unit card editor only moved and
    // initialised).
    void Initialize() override;
    // Nothing (the window stays) while not initialised or while the game's
    // world is not set up. Else the main game window back, the music, the
    // base's hide, then every page hidden.
    void Hide(bool notifyParent = false) override;
    // The sub-window music, the base's show, the main game window hidden.
    void Show() override;
    // The own layout, then OnResourcesLoaded.
    void LoadResources() override;
    // Initialises the window (and so its pages) once the layout is in, then
    // the base: 1 once the own and every page's resources are in.
    int PollResources() override;
    // AreResourcesPending: every page's resources are in.
    int AreResourcesReady() override;
    // A CKingdomWndMessageData: the dynasty page gets its player index, then
    // the tab of its context is clicked with its sub-page; a context on no
    // tab or a sub-page past the page's: one warning, nothing changed.
    // Anything else is ignored.
    void SetMessageData(CMessageData* data) override;
    // The base, then the current page's refresh; context 7 opens the report.
    void Refresh() override;
    // The parchment background and the tab captions and pictures, once.
    void OnFirstShow() override;
    // The own resources, then every page's.
    void ReleaseResources() override;
    // 0x8020 → OnTabButton(control index, -1); mouse moves and clicks
    // swallowed; the rest passed on.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // 1 when every page exists and polls ready (the unit card editor too).
    int32_t AreResourcesPending();
    // Once: LoadResources on every page and the unit card editor.
    void OnResourcesLoaded();

    // Names the controls and makes them from the layout; the tab pictures
    // mouse-transparent; the missing controls warned about once.
    void SetupControls();

    // A click on a tab: a caption stands for the button after it; buttons
    // 3, 7, 11, 15, 19 select the context of tab slot 0..4 (after 19 the
    // ledger tutorial is offered); every call plays a click sound; on
    // success the tab body gets image state 2 and the button is selected.
    void OnTabButton(uint32_t controlIndex, int32_t subPage);
    // 1 when the context became current (its page shown); 0 otherwise (the
    // current page stays). Leaving research commits the research choice.
    int32_t SelectContext(int32_t context, int32_t subPage);
    // The current tab's button unselected, its body state 1, the current
    // page hidden; the current context itself is left to the caller.
    void LeaveCurrentContext();
    // The tab slot (0..4) holding the context; -1 when none does.
    int32_t FindTabButton(int32_t context) const;
    // The tab captions and pictures from the slots' contexts.
    void UpdateTabButtons();
    // The kingdom action title and picture of a context; null for 2, 5 and
    // any value not on the table.
    const char* GetContextTitle(int32_t context) const;
    const char* GetContextIcon(int32_t context) const;
    // The kingdom action kind of a context (0 → 2, 1 → 1, 3 → 4, 4 → 5,
    // 6 → 7); 0 for 2, 5 and every other value.
    static uint32_t GetContextKingdomAction(int32_t context);
    // "Kindgom_Screen_Container"'s size; 0 when the frame is missing.
    int32_t GetContainerWidth();
    int32_t GetContainerHeight();

    int32_t GetCurrentContext() const { return m_CurrentContext; }
    const std::vector<int32_t>& GetTabContexts() const { return m_TabContexts; }
    // The other players the local player may talk to (the relations tab's
    // count): existing, not local, alive, met and not at permanent war, no
    // champion NPC.
    static int32_t CountRelationsPartners();

private:
    // Each page that exists: unit designs, unit design, research,
    // relations, report, dynasty, ledger.
    std::vector<classEditFieldWin*> GetPages() const;
    void HideContextPage(int32_t context);

    int32_t m_CurrentContext = 7;
    std::vector<int32_t> m_TabContexts;
    bool m_PageResourcesStarted = false;
    bool m_ControlsSetUp = false;
};

// The one kingdom window; null before the factory made it and after it went.
CKingdomWnd* GetKingdomWnd();
