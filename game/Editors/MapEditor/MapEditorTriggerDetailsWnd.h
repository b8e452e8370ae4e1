#pragma once

#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/MWinHandle.h"

#include <cstdint>

class CGameTrigger;
class CMapEditorTriggerDetailsInfoSubWnd;
class CMapEditorTriggerDetailsResultsSubWnd;
class CMessageData;

// The trigger details (popup kind 29, "MapEditorTriggerDetailsWnd"): one
// trigger of the map being edited on a tab sheet of two pages, its info
// (name, player) and its results, and Done, which writes the info page's
// edits into the trigger and hides the window. Made hidden by the map
// editor window (its parent) and reached through
// g_pMapEditorTriggerDetailsWnd. Delete and the restrictions tab carry
// their texts and do nothing here.
//
// Threads: main thread.
class CMapEditorTriggerDetailsWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_DONE = 0;
    static constexpr uint32_t CONTROL_DELETE = 1;
    static constexpr uint32_t CONTROL_TRIGGER_TAB = 2;
    static constexpr uint32_t CONTROL_RESULTS_TAB = 3;
    static constexpr uint32_t CONTROL_RESTRICTIONS_TAB = 4;
    static constexpr uint32_t CONTROL_TAB_SHEET = 5;

    // Names its layout (Initialize loads it) and registers as the window of
    // its popup kind.
    explicit CMapEditorTriggerDetailsWnd(MWin* parent);
    ~CMapEditorTriggerDetailsWnd() override;

    // Once: the controls, their texts, the sheet and its two pages (the
    // results page, then the info page), each loading its resources. The
    // info page shows first.
    void Initialize() override;
    // The popup manager shows the window once this answers 1: the first
    // asking makes the controls.
    int PollResources() override;
    // A CMapEditorTriggerDetailsMessageData: the trigger of its id and kind
    // is shown on both pages. An id no kind holds leaves the pages as they
    // were; any other record changes nothing.
    void SetMessageData(CMessageData* data) override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Done: the info page's edits into the trigger, every trigger let go,
    // the window hidden.
    void Done();
    // Borrowed; null when none is shown.
    CGameTrigger* GetTrigger() const { return m_Trigger; }
    // Borrowed; null before Initialize, without the sheet, or once the
    // tree has deleted them.
    CMapEditorTriggerDetailsInfoSubWnd* GetInfoPage() const;
    CMapEditorTriggerDetailsResultsSubWnd* GetResultsPage() const;

private:
    void SetupControls();
    void CreatePages(MWin* sheet);
    void ShowInfoPage();
    void ShowResultsPage();
    // trigger may be null; a reference is added, the previous one released.
    void HoldTrigger(CGameTrigger* trigger);

    // Children of the sheet: the tree deletes them, maybe before this window.
    CMWinHandle m_ResultsPage;
    CMWinHandle m_InfoPage;
    CGameTrigger* m_Trigger = nullptr;   // one reference
};

// Queues the trigger details (popup kind 29) for the trigger of that id and
// kind (-1: any kind). 1 when queued; 0 (with a "WARNING: ") when the
// window was never made or there is no popup manager.
int OpenTriggerDetails(int32_t triggerId, int32_t triggerKind);

// The map editor's trigger details; null while none exists.
extern CMapEditorTriggerDetailsWnd* g_pMapEditorTriggerDetailsWnd;
