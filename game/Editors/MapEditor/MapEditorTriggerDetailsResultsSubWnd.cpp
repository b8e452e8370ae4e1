// The trigger details' results page: the trigger's results listed, added
// through the new-result dialog and removed.

#include "game/Editors/MapEditor/MapEditorTriggerDetailsResultsSubWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Editors/MapEditor/MapEditorNewResultWnd.h"
#include "game/Editors/ParticleEditor/ParticleEditorKeyframesSetsEntryWnd.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Triggers/GameTrigger.h"
#include "game/Triggers/GameTriggerResult.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace
{
// Lists a trigger's results in rows, takes selected ones off and opens the dialog that adds new
// ones. Each row's entry id is its result's position in the trigger's own vector, and removal goes
// back from row to result through that id, so the rows have to be rebuilt whenever the results
// change. Setting a trigger and removing results rebuild at once. Adding happens in another
// window, so opening it only sets m_RefreshPending, and the update tick rebuilds when that window
// is gone.
constexpr const char* RESULTS_PAGE_CLASS = "CMapEditorTriggerDetailsResultsSubWnd";
constexpr const char* RESULTS_PAGE_TABLE = "MapEditorTriggerDetailsWnd";
constexpr int32_t RESULTS_PAGE_NEW_RESULT_POPUP = 27;
// Notices the page takes without acting on them (the list's clicks and
// selections among them: Remove reads the selection).
constexpr uint32_t RESULTS_PAGE_IGNORED_MESSAGES[] = {0x8004, 0x8006, 0x800A, 0x8017, 0x8023, 0x8050,
                                                      0x8056, 0x8057, 0x8301, 0x8400, 0x8405};

// A name's place here is its control index, so the order must match CONTROL_LIST_TITLE (0) to
// CONTROL_SETTINGS_SHEET (5).
constexpr const char* RESULTS_PAGE_CONTROL_NAMES[] = {
    "Trigger_Results_List_Title",    "Trigger_Results_Settings_Title", "Trigger_Results_New_Button",
    "Trigger_Results_Remove_Button", "Trigger_Results_List_back",      "Trigger_Results_Settings_Sheet",
};

// The new-result dialog still has to close while it shows or waits in the
// queue (over the details or behind them).
bool IsResultsPageNewResultDialogOpen()
{
    const COrvanePopupManager* manager = GetOrvanePopupManager();
    if (manager == nullptr) {
        return false;
    }
    // The manager's current id stays the last popup shown after it hid:
    // the dialog's own window tells whether it still shows.
    return manager->IsPopupQueued(RESULTS_PAGE_NEW_RESULT_POPUP) ||
           (g_pMapEditorNewResultWnd != nullptr && !g_pMapEditorNewResultWnd->IsHidden(false));
}

// The trigger keeps its other results in their order; the removed ones
// lose the trigger's reference.
void RemoveResultsPageResults(CGameTrigger& trigger, const std::vector<const CGameTriggerResult*>& removed)
{
    // The smart pointers keep the remaining results alive while ReleaseResults empties the
    // trigger. With A, B and C held and B removed, kept holds A and C, which are then added again
    // in that order. Null slots are dropped too, so positions can change even for results that
    // stay.
    std::vector<SmartPtr<CGameTriggerResult>> kept;
    for (CGameTriggerResult* result : trigger.GetResults()) {
        if (result != nullptr && std::find(removed.begin(), removed.end(), result) == removed.end()) {
            kept.emplace_back(result);
        }
    }
    trigger.ReleaseResults();
    for (const SmartPtr<CGameTriggerResult>& result : kept) {
        trigger.AddResult(result.Get());
    }
}
} // namespace

CMapEditorTriggerDetailsResultsSubWnd::CMapEditorTriggerDetailsResultsSubWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("MapEditTriggerDetailsResultsSubWnd");
    SetLayoutFile("screens\\MapEditTriggerDetailsResultsSubWnd.zudedo");
}

CMapEditorTriggerDetailsResultsSubWnd::~CMapEditorTriggerDetailsResultsSubWnd()
{
    if (m_Trigger != nullptr) {
        m_Trigger->Release();
        m_Trigger = nullptr;
    }
}

void CMapEditorTriggerDetailsResultsSubWnd::LoadResources()
{
    classEditFieldWin::LoadResources();
    // m_RowLayoutRequested goes along so that the rows' archive is asked for once, however often
    // this is called.
    QueueExtraLayouts(m_RowLayoutRequested, {CParticleEditorKeyframesSetsEntryWnd::GetLayoutName()});
}

int CMapEditorTriggerDetailsResultsSubWnd::PollResources()
{
    // A 0 from here also holds back the details window, whose own PollResources asks this page.
    if (!AreExtraLayoutsReady({CParticleEditorKeyframesSetsEntryWnd::GetLayoutName()})) {
        return 0;
    }
    return classEditFieldWin::PollResources();
}

void CMapEditorTriggerDetailsResultsSubWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetupControls();
    if (CCustomListBox* list = GetList()) {
        // Lets several rows be selected together; RemoveSelectedResults goes through all rows for
        // that reason.
        list->SetSelectionFlags(CCustomListBox::SELECT_MULTIPLE | CCustomListBox::SELECT_MULTIPLE_ADDITIVE);
        list->Show();
        list->RemoveAllEntries();
    }
    // RebuildList needs the list control but not IsInitialized(), so it can run before the base
    // class's Initialize. A trigger set before the controls existed gets its rows here.
    RebuildList();
    // The deferred rebuild after the new-result dialog depends on these ticks, which HandleMessage
    // passes to OnUpdateTick.
    RegisterForUpdates();
    classEditFieldWin::Initialize();
}

intptr_t CMapEditorTriggerDetailsResultsSubWnd::HandleMessage(MWin* /*window*/, uint32_t message,
                                                              uintptr_t /*param*/, uintptr_t /*data*/)
{
    const uint32_t code = GetMWinCode(message);
    const uint32_t index = message & 0xFFFFu;
    if (code == MWIN_BUTTON_CLICKED) {
        if (index == CONTROL_NEW) {
            OpenNewResult();
        } else if (index == CONTROL_REMOVE) {
            RemoveSelectedResults();
        }
        // Every button click is answered with 1, whichever button it was; the tick below is
        // answered with 0.
        return 1;
    }
    if (code == MWIN_TICK) {
        OnUpdateTick();
        return 0;
    }
    for (uint32_t ignored : RESULTS_PAGE_IGNORED_MESSAGES) {
        if (code == ignored) {
            return 1;
        }
    }
    return 0;
}

void CMapEditorTriggerDetailsResultsSubWnd::SetTrigger(CGameTrigger* trigger)
{
    // Adding the new reference first keeps the trigger alive when the same one is set again.
    if (trigger != nullptr) {
        trigger->AddRef();
    }
    if (m_Trigger != nullptr) {
        m_Trigger->Release();
    }
    m_Trigger = trigger;
    // Runs for a null trigger too, which leaves the list empty.
    RebuildList();
}

CCustomListBox* CMapEditorTriggerDetailsResultsSubWnd::GetList() const
{
    return dynamic_cast<CCustomListBox*>(GetControl(CONTROL_LIST));
}

void CMapEditorTriggerDetailsResultsSubWnd::RebuildList()
{
    CCustomListBox* list = GetList();
    if (list == nullptr) {
        return;
    }
    list->Show();
    list->RemoveAllEntries();
    if (m_Trigger != nullptr) {
        const std::vector<CGameTriggerResult*>& results = m_Trigger->GetResults();
        // number counts the rows shown and position the slots in the trigger. With results {A,
        // null, B}, A gets number 0 and id 0, while B gets number 1 and id 2.
        int32_t number = 0;
        for (size_t position = 0; position < results.size(); ++position) {
            const CGameTriggerResult* result = results[position];
            if (result == nullptr) {
                continue;
            }
            auto* row = new CParticleEditorKeyframesSetsEntryWnd(list);
            row->SetSetIndex(number++);
            row->SetName(result->GetInternalName());
            row->SetRowText(result->GetInternalName());
            // Remove finds the row's result by its place in the trigger.
            row->SetEntryId(int32_t(position));
            list->AddEntry(row, 0, false);
        }
    }
    // Rows added without a refresh are placed (and shown) here.
    list->LayoutRows();
    list->RefreshAllEntries();
}

void CMapEditorTriggerDetailsResultsSubWnd::OpenNewResult()
{
    if (m_Trigger == nullptr) {
        return;
    }
    OpenNewResultDialog(m_Trigger);
    // Set without asking whether the dialog opened. If it did not, the next tick rebuilds the
    // unchanged list and clears the flag.
    m_RefreshPending = true;
}

int32_t CMapEditorTriggerDetailsResultsSubWnd::RemoveSelectedResults()
{
    CCustomListBox* list = GetList();
    if (list == nullptr) {
        return 0;
    }
    // With no trigger there are no results behind the rows, so only the rows go and the count is
    // 0.
    if (m_Trigger == nullptr) {
        list->RemoveSelectedEntries();
        list->RefreshAllEntries();
        return 0;
    }
    const std::vector<CGameTriggerResult*>& results = m_Trigger->GetResults();
    // The results are collected first and taken off after the loop, because the ids are positions
    // in the unchanged vector. Were the result at 0 taken off during the loop, the one at 2 would
    // move to 1 and a selected row with id 2 would miss it.
    std::vector<const CGameTriggerResult*> removed;
    for (uint32_t index = 0; index < list->GetEntryCount(); ++index) {
        const CCustomListBoxEntry* row = list->GetEntry(index);
        if (row == nullptr || !row->IsSelected()) {
            continue;
        }
        const int32_t position = row->GetEntryId();
        // A row whose id lies past the current results, or on a null slot, is passed over and not
        // counted.
        if (position >= 0 && size_t(position) < results.size() && results[size_t(position)] != nullptr) {
            removed.push_back(results[size_t(position)]);
        }
    }
    // The list shows the trigger: removing rows alone would let the results
    // come back on the next opening and go into the map's trigger file.
    if (!removed.empty()) {
        RemoveResultsPageResults(*m_Trigger, removed);
    }
    // Gives the remaining rows ids that fit the shortened vector. It runs even when nothing was
    // removed.
    RebuildList();
    return int32_t(removed.size());
}

void CMapEditorTriggerDetailsResultsSubWnd::SetupControls()
{
    for (uint32_t index = 0; index < uint32_t(std::size(RESULTS_PAGE_CONTROL_NAMES)); ++index) {
        SetControlName(RESULTS_PAGE_CONTROL_NAMES[index], index);
    }
    // Loads the layout here only if LoadResources has not already brought it; the controls below
    // are created from it.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    WarnMissingControls(RESULTS_PAGE_CLASS, RESULTS_PAGE_CONTROL_NAMES,
                        uint32_t(std::size(RESULTS_PAGE_CONTROL_NAMES)));

    SetStaticText(CONTROL_LIST_TITLE, GetTableString(RESULTS_PAGE_TABLE, "ResultsTitle", 0, 0));
    SetStaticText(CONTROL_SETTINGS_TITLE, GetTableString(RESULTS_PAGE_TABLE, "ResultsSettings", 0, 0));
    SetButtonText(CONTROL_NEW, GetTableString("General", "New", 0, 0));
    SetButtonText(CONTROL_REMOVE, GetTableString("General", "Remove", 0, 0));
}

void CMapEditorTriggerDetailsResultsSubWnd::OnUpdateTick()
{
    // The flag is tested first, so ticks with nothing pending never look up the popup manager.
    // While the dialog is open the flag stays set and the next tick asks again.
    if (!m_RefreshPending || IsResultsPageNewResultDialogOpen()) {
        return;
    }
    RebuildList();
    m_RefreshPending = false;
}
