/*
 * Runs the full-screen kingdom window: it makes seven pages, lays them on one sheet and moves
 * between them by tab. The constructor files the pages in the globals of KingdomPages.h, and
 * GetPages reads them back for loading, polling, hiding and deletion. Initialize must have created
 * the controls and attached the pages before a tab can be chosen. Tab clicks, payloads from
 * SetMessageData and the first Refresh all end in OnTabButton, which maps a control to a slot, the
 * slot to a context, and hands that to SelectContext.
 */
#include "game/Screens/KingdomWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/LayoutCache.h"
#include "game/Defs/KingdomActions.h"
#include "game/PopupWindows.h"
#include "game/Screens/FamilyTreeSubWnd.h"
#include "game/Screens/KingdomLedgerSubWnd.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/KingdomReportSubWnd.h"
#include "game/Screens/KingdomWndMessageData.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/RelationsSubWnd.h"
#include "game/Screens/Research/ResearchSubWnd.h"
#include "game/Screens/UnitScreens/InfoCardSaveWnd.h"
#include "game/Screens/UnitScreens/UnitDesignWnd.h"
#include "game/Screens/UnitScreens/UnitDesignsSubWnd.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/Triggers/TutorialPages.h"
#include "game/World/World.h"

#include <new>

namespace
{
// Does not own the window. The constructor sets it when it is empty, and the destructor clears it
// if it still names that window.
CKingdomWnd* g_KingdomWnd = nullptr;

// Entry i becomes control i, so the order must match EControl. The base constructor also takes its
// background name from entry 0. A missing row would compile and leave a null name at the end.
constexpr const char* KINGDOM_CONTROL_NAMES[CKingdomWnd::CONTROL_COUNT] = {
    "Kindgom_Screen_Background",
    "Kingdom_Screen_Tab_1",
    "Kingdom_Screen_Tab_Title_1",
    "Kingdom_Screen_Button_1",
    "Kingdom_Screen_Button_Image_1",
    "Kingdom_Screen_Tab_2",
    "Kingdom_Screen_Tab_Title_2",
    "Kingdom_Screen_Button_2",
    "Kingdom_Screen_Button_Image_2",
    "Kingdom_Screen_Tab_4",
    "Kingdom_Screen_Tab_Title_4",
    "Kingdom_Screen_Button_4",
    "Kingdom_Screen_Button_Image_4",
    "Kingdom_Screen_Tab_5",
    "Kingdom_Screen_Tab_Title_5",
    "Kingdom_Screen_Button_5",
    "Kingdom_Screen_Button_Image_5",
    "Kingdom_Screen_Tab_7",
    "Kingdom_Screen_Tab_Title_7",
    "Kingdom_Screen_Button_7",
    "Kingdom_Screen_Button_Image_7",
    "Kingdom_Main_Sheet",
};

// The tabs, left to right.
constexpr int32_t TAB_CONTEXTS[CKingdomWnd::TAB_COUNT] = {
    CKingdomWndMessageData::CONTEXT_UNIT_DESIGN, CKingdomWndMessageData::CONTEXT_RESEARCH,
    CKingdomWndMessageData::CONTEXT_RELATIONS, CKingdomWndMessageData::CONTEXT_REPORT,
    CKingdomWndMessageData::CONTEXT_LEDGER};

// The sub-pages the ledger and the report have (0..2).
constexpr int32_t KINGDOM_SUB_PAGE_COUNT = 3;

constexpr int32_t KINGDOM_TAB_STATE_CURRENT = 2;

// Relies on each tab having four controls in a row: slot 2 gives 3 + 2 * 4 = 11, CONTROL_BUTTON_4.
// The numbers in the control names skip 3 and 6, so they are not slot numbers.
uint32_t KingdomTabButtonOfSlot(int32_t slot)
{
    return CKingdomWnd::CONTROL_BUTTON_1 + uint32_t(slot) * CKingdomWnd::TAB_CONTROL_STRIDE;
}

// A tab slot's button from a control index (the caption stands for the
// button after it); -1 for any other control.
int32_t KingdomTabSlotOfControl(uint32_t controlIndex)
{
    // Control 10 matches slot 2, whose button is 11, through the button - 1 test. Control 9 (a tab
    // body) and control 12 (a picture) match no slot and give -1.
    for (int32_t slot = 0; slot < CKingdomWnd::TAB_COUNT; ++slot) {
        const uint32_t button = KingdomTabButtonOfSlot(slot);
        if (controlIndex == button || controlIndex == button - 1) {
            return slot;
        }
    }
    return -1;
}

// SetMessageData checks the sub-page's upper bound for these two contexts alone; for the others
// the value is passed on unchecked.
bool KingdomContextHasSubPages(int32_t context)
{
    return context == CKingdomWndMessageData::CONTEXT_LEDGER || context == CKingdomWndMessageData::CONTEXT_REPORT;
}

} // namespace

const char* const* CKingdomWnd::GetControlNames()
{
    return KINGDOM_CONTROL_NAMES;
}

CKingdomWnd::CKingdomWnd(MWin* parent)
    : COrvaneFullscreenBackgroundWnd(parent, KINGDOM_CONTROL_NAMES[CONTROL_BACKGROUND], 1)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    Hide();
    RegisterPopupWindow(CLASS_NAME, this);
    // Only a window made while none is filed becomes the global one.
    if (g_KingdomWnd == nullptr) {
        g_KingdomWnd = this;
    }
    // The pages, each made without a parent: the sheet takes them in
    // Initialize. A page that could not be made is skipped everywhere.
    SetUnitDesignsSubWnd(new (std::nothrow) CUnitDesignsSubWnd(nullptr));
    SetUnitDesignWnd(new (std::nothrow) CUnitDesignWnd(nullptr));
    SetResearchSubWnd(new (std::nothrow) CResearchSubWnd(nullptr));
    SetRelationsSubWnd(new (std::nothrow) CRelationsSubWnd(nullptr));
    SetFamilyTreeSubWnd(new (std::nothrow) CFamilyTreeSubWnd(nullptr));
    SetKingdomReportSubWnd(new (std::nothrow) CKingdomReportSubWnd(nullptr));
    SetKingdomLedgerSubWnd(new (std::nothrow) CKingdomLedgerSubWnd(nullptr));
    // The index in this list is the tab slot, so its order must match the order of the tab
    // controls.
    m_TabContexts.assign(std::begin(TAB_CONTEXTS), std::end(TAB_CONTEXTS));
}

CKingdomWnd::~CKingdomWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
    if (g_KingdomWnd == this) {
        g_KingdomWnd = nullptr;
    }
    // The pages leave the sheet as they go; their globals first, so that
    // nothing reaches a page being deleted.
    std::vector<classEditFieldWin*> pages = GetPages();
    SetUnitDesignsSubWnd(nullptr);
    SetUnitDesignWnd(nullptr);
    SetResearchSubWnd(nullptr);
    SetRelationsSubWnd(nullptr);
    SetFamilyTreeSubWnd(nullptr);
    SetKingdomReportSubWnd(nullptr);
    SetKingdomLedgerSubWnd(nullptr);
    for (classEditFieldWin* page : pages) {
        delete page;
    }
}

// Builds a new list from the globals on each call, so a page that was never made or has since been
// deleted is simply absent. Do not keep the result: it holds plain pointers. The unit card editor
// is not in it, as this window does not own it.
std::vector<classEditFieldWin*> CKingdomWnd::GetPages() const
{
    std::vector<classEditFieldWin*> pages;
    auto add = [&pages](classEditFieldWin* page) {
        if (page != nullptr) {
            pages.push_back(page);
        }
    };
    add(GetUnitDesignsSubWnd());
    add(GetUnitDesignWnd());
    add(GetResearchSubWnd());
    add(GetRelationsSubWnd());
    add(GetFamilyTreeSubWnd());
    add(GetKingdomReportSubWnd());
    add(GetKingdomLedgerSubWnd());
    return pages;
}

void CKingdomWnd::SetupControls()
{
    // The method is public and has its own flag, so calling it directly before Initialize does not
    // create the controls twice.
    if (m_ControlsSetUp) {
        return;
    }
    m_ControlsSetUp = true;
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(KINGDOM_CONTROL_NAMES[index], index);
    }
    // SetMessageData can initialise the window before its resources were loaded, so the layout is
    // fetched here if it is not in yet.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    WarnMissingControls(CLASS_NAME, KINGDOM_CONTROL_NAMES, CONTROL_COUNT);
    for (int32_t slot = 0; slot < TAB_COUNT; ++slot) {
        // The picture is the control after the button, for example 12 for button 11. Making it
        // transparent to the mouse keeps it from taking clicks meant for the button.
        SetControlMouseTransparent(KingdomTabButtonOfSlot(slot) + 1, true, true);
    }
}

void CKingdomWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetupControls();
    // The base is initialised before the pages are attached, so the pages' own Initialize calls
    // below are made explicitly.
    COrvaneFullscreenBackgroundWnd::Initialize();
    MWin* sheet = GetControl(CONTROL_MAIN_SHEET);
    if (sheet != nullptr) {
        sheet->Show();
        // The design list, the design window, research, relations, report,
        // dynasty, ledger.
        std::vector<classEditFieldWin*> order;
        // The casts give the braced list a single element type, which the loop needs. The order
        // differs from GetPages: the report comes before the dynasty here.
        for (classEditFieldWin* page : {static_cast<classEditFieldWin*>(GetUnitDesignsSubWnd()),
                                        static_cast<classEditFieldWin*>(GetUnitDesignWnd()),
                                        static_cast<classEditFieldWin*>(GetResearchSubWnd()),
                                        static_cast<classEditFieldWin*>(GetRelationsSubWnd()),
                                        static_cast<classEditFieldWin*>(GetKingdomReportSubWnd()),
                                        static_cast<classEditFieldWin*>(GetFamilyTreeSubWnd()),
                                        static_cast<classEditFieldWin*>(GetKingdomLedgerSubWnd())}) {
            if (page != nullptr) {
                order.push_back(page);
            }
        }
        // Each page is attached and placed before it is initialised, so its setup runs with the
        // sheet as parent.
        for (classEditFieldWin* page : order) {
            MWin::AttachChildWindow(sheet, page, 0);
            page->SetPosition(0, 0);
            page->Initialize();
        }
        // The sheet read as see-through while it was empty: the pages'
        // controls take the pointer again.
        UpdateSubtreeMouseTransparency();
    }
    if (CInfoCardSaveWnd* editor = GetInfoCardSaveWnd()) {
        editor->SetPosition(0, 0);
        editor->Initialize();
    }
}

void CKingdomWnd::Show()
{
    if (CWorld* world = GetWorld()) {
        world->PlaySubWindowMusic(nullptr, 1);
    }
    // This window is shown before the main one is hidden, and Hide brings the main one back before
    // it hides this one. Either way at least one of the two stays shown during the change.
    COrvaneFullscreenBackgroundWnd::Show();
    if (CMainGameWnd* mainGame = GetMainGameWnd()) {
        mainGame->Hide(true);
    }
}

void CKingdomWnd::Hide(bool notifyParent)
{
    // The world going (a game ending) must not bring the main game window
    // back over the menus.
    if (!IsInitialized() || !GetShellGameContext().HasStarted()) {
        return;
    }
    // The base's hide takes the window out of the open full-screen count.
    if (CMainGameWnd* mainGame = GetMainGameWnd()) {
        mainGame->Show();
    }
    if (CWorld* world = GetWorld()) {
        world->PlayMusicArrangement();
    }
    COrvaneFullscreenBackgroundWnd::Hide(notifyParent);
    // Hides the pages without touching m_CurrentContext, so the window still knows which tab was
    // current.
    for (classEditFieldWin* page : GetPages()) {
        page->Hide(notifyParent);
    }
}

void CKingdomWnd::LoadResources()
{
    COrvaneFullscreenBackgroundWnd::LoadResources();
    OnResourcesLoaded();
}

int CKingdomWnd::PollResources()
{
    // Initialisation waits for the layout, so polling can be repeated from the start of loading.
    // Once it has run, the test is false and just the base's poll remains.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return COrvaneFullscreenBackgroundWnd::PollResources();
}

int CKingdomWnd::AreResourcesReady()
{
    return AreResourcesPending();
}

int32_t CKingdomWnd::AreResourcesPending()
{
    const std::vector<classEditFieldWin*> pages = GetPages();
    // Every page must be there: one that could not be made keeps the window
    // from opening half built.
    constexpr size_t PAGE_COUNT = 7;
    // GetPages leaves out null pages, so a short list means one is missing. PAGE_COUNT must match
    // the number of add calls there; a page added without raising it would keep this at 0 for
    // good.
    if (pages.size() != PAGE_COUNT || GetInfoCardSaveWnd() == nullptr) {
        return 0;
    }
    // Stops at the first page that is not ready, so the pages after it are not polled in this
    // call.
    for (classEditFieldWin* page : pages) {
        if (page->PollResources() == 0) {
            return 0;
        }
    }
    return GetInfoCardSaveWnd()->PollResources() != 0 ? 1 : 0;
}

void CKingdomWnd::OnResourcesLoaded()
{
    if (m_PageResourcesStarted) {
        return;
    }
    // Set before the loads, so a second LoadResources reloads the window's own resources but does
    // not start the pages again.
    m_PageResourcesStarted = true;
    for (classEditFieldWin* page : GetPages()) {
        page->LoadResources();
    }
    if (CInfoCardSaveWnd* editor = GetInfoCardSaveWnd()) {
        editor->LoadResources();
    }
}

void CKingdomWnd::ReleaseResources()
{
    COrvaneFullscreenBackgroundWnd::ReleaseResources();
    for (classEditFieldWin* page : GetPages()) {
        page->ReleaseResources();
    }
}

void CKingdomWnd::SetMessageData(CMessageData* data)
{
    // The cast gives null both for null data and for a payload of another type, so one test covers
    // the two.
    const auto* payload = dynamic_cast<const CKingdomWndMessageData*>(data);
    if (payload == nullptr) {
        return;
    }
    // The tab button and the pages' controls are used below, so they must exist even if no poll
    // has initialised the window yet.
    if (!IsInitialized()) {
        Initialize();
    }
    // Done before the context is checked, so the dynasty page takes the player even when the
    // payload is then turned down.
    if (CFamilyTreeSubWnd* dynasty = GetFamilyTreeSubWnd()) {
        dynasty->SetPlayerIndex(payload->GetPlayerIndex());
    }
    const int32_t context = payload->GetContext();
    const int32_t slot = FindTabButton(context);
    if (slot < 0) {
        DebugMessage("WARNING: Trying to open the kingdom wnd to context %ld, which is not hooked up to any tab",
                     long(context));
        return;
    }
    const int32_t subPage = payload->GetSubPage();
    // Sub-pages 0 to 2 pass: a report payload with 3 is refused, one with 2 goes on. Negative
    // values pass as well; -1 is what a plain tab click sends.
    if (KingdomContextHasSubPages(context) && subPage >= KINGDOM_SUB_PAGE_COUNT) {
        DebugMessage("WARNING: CKingdomWnd: context %ld has no sub-page %ld; the window stays as it is", long(context),
                     long(subPage));
        return;
    }
    // A payload takes the same path as a click on the tab, so it also plays the click sound and,
    // for the ledger, opens the tutorial page.
    OnTabButton(KingdomTabButtonOfSlot(slot), subPage);
}

void CKingdomWnd::Refresh()
{
    COrvaneFullscreenBackgroundWnd::Refresh();
    classEditFieldWin* page = nullptr;
    switch (m_CurrentContext) {
    case CKingdomWndMessageData::CONTEXT_UNIT_DESIGN:
        page = GetUnitDesignsSubWnd();
        break;
    case CKingdomWndMessageData::CONTEXT_RELATIONS:
        page = GetRelationsSubWnd();
        break;
    case CKingdomWndMessageData::CONTEXT_REPORT:
        page = GetKingdomReportSubWnd();
        break;
    case CKingdomWndMessageData::CONTEXT_DYNASTY:
        page = GetFamilyTreeSubWnd();
        break;
    case CKingdomWndMessageData::CONTEXT_LEDGER:
        page = GetKingdomLedgerSubWnd();
        break;
    // No tab has been chosen yet, so the report is opened instead of refreshing a page. The report
    // sits in slot 3, which gives button 15; if no slot held it, the first tab would be used.
    case CKingdomWndMessageData::CONTEXT_NONE: {
        const int32_t slot = FindTabButton(CKingdomWndMessageData::CONTEXT_REPORT);
        OnTabButton(slot >= 0 ? KingdomTabButtonOfSlot(slot) : uint32_t(CONTROL_BUTTON_1), -1);
        return;
    }
    // The research context has no case of its own, so page stays null and only the base's refresh
    // runs.
    default:
        break;
    }
    if (page != nullptr) {
        page->Refresh();
    }
}

void CKingdomWnd::OnFirstShow()
{
    // The background and tab pictures are set just while the first show is pending; the base is
    // called either way.
    if (IsFirstShowPending()) {
        SetPictureFrame(CONTROL_BACKGROUND, FIRST_SHOW_BACKGROUND, false);
        UpdateTabButtons();
    }
    COrvaneFullscreenBackgroundWnd::OnFirstShow();
}

intptr_t CKingdomWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t /*data*/)
{
    constexpr uint32_t MSG_MOUSE_MOVE = 0x8004;
    constexpr uint32_t MSG_LEFT_CLICK = 0x8006;
    constexpr uint32_t MSG_RIGHT_CLICK = 0x800A;
    constexpr uint32_t MSG_BUTTON = 0x8020;
    // The high half is the message code and the low half the control index: 0x8020000B is a button
    // message from control 11. Returning 1 marks a message as handled.
    const uint32_t code = message >> 16;
    switch (code) {
    case MSG_BUTTON:
        OnTabButton(message & 0xFFFFu, -1);
        return 1;
    case MSG_MOUSE_MOVE:
    case MSG_LEFT_CLICK:
    case MSG_RIGHT_CLICK:
        return 1;
    default:
        return 0;
    }
}

// Traced for a click on caption 10: slot 2, context 3 (relations) from m_TabContexts, then button
// 11 is selected and body 9 gets the current image state.
void CKingdomWnd::OnTabButton(uint32_t controlIndex, int32_t subPage)
{
    const int32_t slot = KingdomTabSlotOfControl(controlIndex);
    int32_t selected = 0;
    // A control outside the tabs gives slot -1; selected then stays 0 and the call does no more
    // than play the sound.
    if (slot >= 0 && slot < int32_t(m_TabContexts.size())) {
        selected = SelectContext(m_TabContexts[size_t(slot)], subPage);
        // Compares the slot's button, not the clicked control, so caption 18 counts as well as
        // button 19. It does not depend on whether SelectContext succeeded.
        if (KingdomTabButtonOfSlot(slot) == CONTROL_BUTTON_7) {
            OpenTutorialPage(LEDGER_TUTORIAL, -1, nullptr);
        }
    }
    PlayButton2ClickSound();
    // A nonzero result can come only from the branch above, so slot is known to be valid here. The
    // marks are set after the choice, so a refused one leaves this tab unmarked.
    if (selected != 0) {
        const uint32_t button = KingdomTabButtonOfSlot(slot);
        // The body lies two controls before the button. It is tested because the layout may lack
        // it.
        if (MWin* body = GetControl(button - 2)) {
            body->SetImageState(KINGDOM_TAB_STATE_CURRENT);
        }
        SetControlSelected(button, true);
    }
}

CKingdomWnd* GetKingdomWnd()
{
    return g_KingdomWnd;
}
