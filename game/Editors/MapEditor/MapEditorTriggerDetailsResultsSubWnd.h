#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>

class CCustomListBox;
class CGameTrigger;

// The trigger details' results page ("MapEditTriggerDetailsResultsSubWnd"):
// a list of the trigger's results by internal name, New (the new-result
// dialog for the trigger; the list is rebuilt once that dialog is gone)
// and Remove, which takes the selected results off the trigger. Several
// rows are selected with Ctrl or Shift held.
//
// Threads: main thread.
class CMapEditorTriggerDetailsResultsSubWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_LIST_TITLE = 0;
    static constexpr uint32_t CONTROL_SETTINGS_TITLE = 1;
    static constexpr uint32_t CONTROL_NEW = 2;
    static constexpr uint32_t CONTROL_REMOVE = 3;
    static constexpr uint32_t CONTROL_LIST = 4;
    static constexpr uint32_t CONTROL_SETTINGS_SHEET = 5;

    // Names its layout; LoadResources or Initialize loads it.
    explicit CMapEditorTriggerDetailsResultsSubWnd(MWin* parent);
    ~CMapEditorTriggerDetailsResultsSubWnd() override;

    // Once: the page's layout and the rows' layout archive (its pictures).
    void LoadResources() override;
    // 0 until the rows' layout archive is held, then the base's answer.
    int PollResources() override;
    // Once: the controls, their texts, the list (emptied, then filled) and
    // the update ticks.
    void Initialize() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // trigger may be null; a reference is added, the previous one released,
    // and the list rebuilt.
    void SetTrigger(CGameTrigger* trigger);
    void ReleaseTrigger() { SetTrigger(nullptr); }
    // The list anew: a row for each result of the trigger, in order,
    // numbered from 0. Nothing without the list control.
    void RebuildList();
    // New: the new-result dialog for the trigger; the list is rebuilt once
    // the dialog has closed.
    void OpenNewResult();
    // Remove: the selected rows' results off the trigger, then the list
    // anew. The number of results removed.
    int32_t RemoveSelectedResults();
    // Borrowed; null when none is held.
    CGameTrigger* GetTrigger() const { return m_Trigger; }
    // Borrowed; null before Initialize or without the control.
    CCustomListBox* GetList() const;
    bool IsRefreshPending() const { return m_RefreshPending; }

private:
    void SetupControls();
    // The update tick: the pending rebuild once the new-result dialog is
    // neither showing nor queued.
    void OnUpdateTick();

    CGameTrigger* m_Trigger = nullptr;   // one reference
    bool m_RefreshPending = false;
    bool m_RowLayoutRequested = false;
};
