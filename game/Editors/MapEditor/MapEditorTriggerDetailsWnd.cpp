// The trigger details: one trigger of the edited map on an info page and a
// results page, and Done writing the edits back.

#include "game/Editors/MapEditor/MapEditorTriggerDetailsWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Editors/MapEditor/MapEditorTriggerDetailsInfoSubWnd.h"
#include "game/Editors/MapEditor/MapEditorTriggerDetailsMessageData.h"
#include "game/Editors/MapEditor/MapEditorTriggerDetailsResultsSubWnd.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Triggers/GameTrigger.h"
#include "game/Triggers/TriggerManager.h"

#include <iterator>

// Shows one trigger in a popup with an info page and a results page, which lie over each other on
// a tab sheet. OpenTriggerDetails queues a request that carries only an id and a kind;
// SetMessageData later finds the trigger and hands it to both pages. The window and each page hold
// a reference of their own, and Done drops all three after writing the info fields back. The pages
// exist only after Initialize has found the tab sheet, so code that uses them checks for null.
CMapEditorTriggerDetailsWnd* g_pMapEditorTriggerDetailsWnd = nullptr;

namespace
{
constexpr const char* TRIGGER_DETAILS_WND_CLASS = "CMapEditorTriggerDetailsWnd";
constexpr const char* TRIGGER_DETAILS_TABLE = "MapEditorTriggerDetailsWnd";
constexpr int32_t TRIGGER_DETAILS_POPUP_KIND = 29;
// Notices the window takes without acting on them.
constexpr uint32_t TRIGGER_DETAILS_IGNORED_MESSAGES[] = {0x8023, 0x8045, 0x8056, 0x8057, 0x8301};

// A name's place in this list becomes its control index in SetupControls, and HandleMessage
// compares clicks with the matching CONTROL_ constants. A changed order would send clicks to the
// wrong action.
constexpr const char* TRIGGER_DETAILS_CONTROL_NAMES[] = {
    "Trigger_Details_Done_Button",      "Trigger_Details_Delete_Button", "Trigger_Details_Trigger_Tab",
    "Trigger_Details_Results_Tab",      "Trigger_Details_Restrictions_Tab", "Trigger_Details_Tab_Sheet",
};

// The trigger of the id in the kind's table; a kind outside the tables
// (-1 among them) searches every kind.
CGameTrigger* FindTriggerDetailsTrigger(const CTriggerManager& manager, int32_t id, int32_t kind)
{
    // Valid kinds run from 0 to KIND_COUNT - 1. Kind -1 and KIND_COUNT itself both become
    // ANY_KIND, so the id alone decides.
    const bool known = kind >= 0 && kind < CTriggerManager::KIND_COUNT;
    return manager.GetTrigger(id, known ? kind : CTriggerManager::ANY_KIND);
}
} // namespace

CMapEditorTriggerDetailsWnd::CMapEditorTriggerDetailsWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("MapEditorTriggerDetailsWnd");
    SetLayoutFile("screens\\MapEditTriggerDetailsWnd.zudedo");
    // The destructor unregisters with the same name and pointer, so the two calls have to stay in
    // step.
    RegisterPopupWindow(TRIGGER_DETAILS_WND_CLASS, this);
}

CMapEditorTriggerDetailsWnd::~CMapEditorTriggerDetailsWnd()
{
    // Drops the window's own reference only; each page releases its own when it is destroyed.
    HoldTrigger(nullptr);
    UnregisterPopupWindow(TRIGGER_DETAILS_WND_CLASS, this);
    // The comparison leaves the pointer alone when it already names another window.
    if (g_pMapEditorTriggerDetailsWnd == this) {
        g_pMapEditorTriggerDetailsWnd = nullptr;
    }
}

void CMapEditorTriggerDetailsWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetupControls();
    classEditFieldWin::Initialize();
    MWin* sheet = GetControl(CONTROL_TAB_SHEET);
    // Without the sheet the window is initialised but has no pages: GetInfoPage and GetResultsPage
    // keep returning null, and tab clicks do nothing.
    if (sheet == nullptr) {
        return;
    }
    sheet->Show();
    CreatePages(sheet);
}

int CMapEditorTriggerDetailsWnd::PollResources()
{
    // Once the layout is there, the window initialises itself from the poll, since the pages must
    // exist before they can be asked below.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    // The pages show with the window: it waits for theirs too.
    CMapEditorTriggerDetailsResultsSubWnd* results = GetResultsPage();
    CMapEditorTriggerDetailsInfoSubWnd* info = GetInfoPage();
    // A page that does not exist counts as ready, so a layout without the tab sheet cannot hold
    // the window back for good.
    if ((results != nullptr && results->PollResources() == 0) || (info != nullptr && info->PollResources() == 0)) {
        return 0;
    }
    return classEditFieldWin::PollResources();
}

void CMapEditorTriggerDetailsWnd::SetMessageData(CMessageData* data)
{
    // The pages must exist before a trigger can be handed to them. On a window already initialised
    // this returns at once.
    Initialize();
    const auto* request = dynamic_cast<const CMapEditorTriggerDetailsMessageData*>(data);
    // The cast gives null for null data and for data of another type; the trigger held so far then
    // stays.
    if (request == nullptr) {
        return;
    }
    HoldTrigger(nullptr);
    const CTriggerManager* manager = GetTriggerManager();
    if (manager == nullptr) {
        EchoDebugMessage("WARNING: CMapEditorTriggerDetailsWnd: there is no trigger manager; trigger %d not shown",
                         int(request->GetTriggerId()));
        return;
    }
    SmartPtr<CGameTrigger> trigger;
    // Attach takes over the reference that comes with the found trigger, without adding one.
    // HoldTrigger below adds the window's own, and the local one goes when the function ends.
    trigger.Attach(FindTriggerDetailsTrigger(*manager, request->GetTriggerId(), request->GetTriggerKind()));
    if (!trigger) {
        EchoDebugMessage("WARNING: CMapEditorTriggerDetailsWnd: no trigger %d of kind %d; nothing is shown",
                         int(request->GetTriggerId()), int(request->GetTriggerKind()));
        return;
    }
    HoldTrigger(trigger.Get());
    // SetTrigger adds a reference for the page and refills it, so the page does not depend on how
    // long the window keeps its own.
    if (CMapEditorTriggerDetailsResultsSubWnd* results = GetResultsPage()) {
        results->SetTrigger(m_Trigger);
    }
    if (CMapEditorTriggerDetailsInfoSubWnd* info = GetInfoPage()) {
        info->SetTrigger(m_Trigger);
    }
}

intptr_t CMapEditorTriggerDetailsWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                                    uintptr_t /*data*/)
{
    const uint32_t code = GetMWinCode(message);
    const uint32_t index = message & 0xFFFFu;
    if (code == MWIN_BUTTON_CLICKED) {
        if (index == CONTROL_TRIGGER_TAB) {
            ShowInfoPage();
        } else if (index == CONTROL_RESULTS_TAB) {
            ShowResultsPage();
        } else if (index == CONTROL_DONE) {
            Done();
        }
        return 0;
    }
    for (uint32_t ignored : TRIGGER_DETAILS_IGNORED_MESSAGES) {
        if (code == ignored) {
            return 1;
        }
    }
    return 0;
}

void CMapEditorTriggerDetailsWnd::Done()
{
    CMapEditorTriggerDetailsInfoSubWnd* info = GetInfoPage();
    CMapEditorTriggerDetailsResultsSubWnd* results = GetResultsPage();
    // Must come before ReleaseTrigger, because CommitEdits returns early once the page holds no
    // trigger. The results page has nothing to commit: Remove changes the trigger at once.
    if (info != nullptr) {
        info->CommitEdits();
    }
    HoldTrigger(nullptr);
    if (info != nullptr) {
        info->ReleaseTrigger();
    }
    if (results != nullptr) {
        results->ReleaseTrigger();
    }
    // Hidden last, when neither the window nor its pages hold the trigger any more.
    Hide(true);
}

CMapEditorTriggerDetailsInfoSubWnd* CMapEditorTriggerDetailsWnd::GetInfoPage() const
{
    // The unchecked cast relies on CreatePages, which puts a page of exactly this type into
    // m_InfoPage. Before that the result is null.
    return static_cast<CMapEditorTriggerDetailsInfoSubWnd*>(m_InfoPage.Get());
}

CMapEditorTriggerDetailsResultsSubWnd* CMapEditorTriggerDetailsWnd::GetResultsPage() const
{
    return static_cast<CMapEditorTriggerDetailsResultsSubWnd*>(m_ResultsPage.Get());
}

void CMapEditorTriggerDetailsWnd::SetupControls()
{
    for (uint32_t index = 0; index < uint32_t(std::size(TRIGGER_DETAILS_CONTROL_NAMES)); ++index) {
        SetControlName(TRIGGER_DETAILS_CONTROL_NAMES[index], index);
    }
    // Skipped when the layout is already held, as it is when PollResources starts the
    // initialisation.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    // HandleMessage depends on this for the clicks on Done and the tabs.
    RouteButtonMessagesToSelf();
    WarnMissingControls(TRIGGER_DETAILS_WND_CLASS, TRIGGER_DETAILS_CONTROL_NAMES,
                        uint32_t(std::size(TRIGGER_DETAILS_CONTROL_NAMES)));

    SetButtonText(CONTROL_DONE, GetTableString("General", "Done", 0, 0));
    SetButtonText(CONTROL_DELETE, GetTableString("General", "Delete", 0, 0));
    SetButtonText(CONTROL_TRIGGER_TAB, GetTableString(TRIGGER_DETAILS_TABLE, "TriggerTab", 0, 0));
    SetButtonText(CONTROL_RESULTS_TAB, GetTableString(TRIGGER_DETAILS_TABLE, "ResultsTab", 0, 0));
    SetButtonText(CONTROL_RESTRICTIONS_TAB, GetTableString(TRIGGER_DETAILS_TABLE, "RestrictionsTab", 0, 0));
}

void CMapEditorTriggerDetailsWnd::CreatePages(MWin* sheet)
{
    // Each page covers the sheet, not the screen, so that the window's own
    // buttons beside the sheet keep the pointer.
    const auto width = uint16_t(sheet->GetWidth());
    const auto height = uint16_t(sheet->GetHeight());
    auto* results = new CMapEditorTriggerDetailsResultsSubWnd(sheet);
    // Stored straight after creation, so GetResultsPage finds the page from here on.
    m_ResultsPage.Reset(results);
    results->SetPosition(0, 0);
    results->LoadResources();
    results->Initialize();
    // The sheet's size is set after the page's layout is loaded and its controls are created, so
    // it is the size that stands.
    results->SetSize(width, height);

    auto* info = new CMapEditorTriggerDetailsInfoSubWnd(sheet);
    m_InfoPage.Reset(info);
    info->SetPosition(0, 0);
    info->LoadResources();
    info->Initialize();
    info->SetSize(width, height);

    // The sheet read as see-through while it was empty: the pages' controls
    // take the pointer again.
    UpdateSubtreeMouseTransparency();
    // Both pages sit at 0, 0 with the same size, so one has to be hidden; the window starts on the
    // info page.
    ShowInfoPage();
}

void CMapEditorTriggerDetailsWnd::ShowInfoPage()
{
    // Switching tabs changes visibility only. Both pages keep their trigger, and names or ids
    // already typed are in it.
    if (CMapEditorTriggerDetailsResultsSubWnd* results = GetResultsPage()) {
        results->Hide(false);
    }
    if (CMapEditorTriggerDetailsInfoSubWnd* info = GetInfoPage()) {
        info->Show();
    }
}

void CMapEditorTriggerDetailsWnd::ShowResultsPage()
{
    if (CMapEditorTriggerDetailsResultsSubWnd* results = GetResultsPage()) {
        results->Show();
    }
    if (CMapEditorTriggerDetailsInfoSubWnd* info = GetInfoPage()) {
        info->Hide(false);
    }
}

void CMapEditorTriggerDetailsWnd::HoldTrigger(CGameTrigger* trigger)
{
    // The new reference comes before the release, so holding the trigger already held cannot
    // destroy it in between. Null just lets go of the current one.
    if (trigger != nullptr) {
        trigger->AddRef();
    }
    if (m_Trigger != nullptr) {
        m_Trigger->Release();
    }
    m_Trigger = trigger;
}

int OpenTriggerDetails(int32_t triggerId, int32_t triggerKind)
{
    // Both checks come before the request is made, so a return of 0 means nothing was queued.
    if (g_pMapEditorTriggerDetailsWnd == nullptr) {
        EchoDebugMessage("WARNING: OpenTriggerDetails: there is no trigger details window; it is not opened");
        return 0;
    }
    if (GetOrvanePopupManager() == nullptr) {
        EchoDebugMessage("WARNING: OpenTriggerDetails: there is no popup manager; trigger %d is not shown",
                         int(triggerId));
        return 0;
    }
    // The local reference covers the request until it is queued and ends with this function; after
    // that the queue's own reference keeps it.
    SmartPtr<CMapEditorTriggerDetailsMessageData> request(
        new CMapEditorTriggerDetailsMessageData(triggerId, triggerKind));
    QueueGamePopup(TRIGGER_DETAILS_POPUP_KIND, request.Get(), false);
    // 1 says that the request was queued, not that the trigger exists. The search happens in
    // SetMessageData, where an unknown id ends in a logged warning.
    return 1;
}
