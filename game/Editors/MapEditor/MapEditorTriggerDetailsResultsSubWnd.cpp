// The trigger details' results page: the trigger's results listed, added
// through the new-result dialog and removed.

#include "game/Editors/MapEditor/MapEditorTriggerDetailsResultsSubWnd.h"

#include "game/Triggers/GameTrigger.h"

CMapEditorTriggerDetailsResultsSubWnd::CMapEditorTriggerDetailsResultsSubWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("MapEditTriggerDetailsResultsSubWnd");
    SetLayoutFile("screens/MapEditTriggerDetailsResultsSubWnd.zudedo");
}

CMapEditorTriggerDetailsResultsSubWnd::~CMapEditorTriggerDetailsResultsSubWnd()
{
    SetTrigger(nullptr);
}

void CMapEditorTriggerDetailsResultsSubWnd::LoadResources()
{
    classEditFieldWin::LoadResources();
}

int CMapEditorTriggerDetailsResultsSubWnd::PollResources()
{
    return classEditFieldWin::PollResources();
}

void CMapEditorTriggerDetailsResultsSubWnd::Initialize()
{
}

intptr_t CMapEditorTriggerDetailsResultsSubWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param,
                                                              uintptr_t data)
{
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

void CMapEditorTriggerDetailsResultsSubWnd::SetTrigger(CGameTrigger* trigger)
{
    if (trigger != nullptr) {
        trigger->AddRef();
    }
    if (m_Trigger != nullptr) {
        m_Trigger->Release();
    }
    m_Trigger = trigger;
}

void CMapEditorTriggerDetailsResultsSubWnd::RebuildList()
{
}

void CMapEditorTriggerDetailsResultsSubWnd::OpenNewResult()
{
}

int32_t CMapEditorTriggerDetailsResultsSubWnd::RemoveSelectedResults()
{
    return 0;
}

void CMapEditorTriggerDetailsResultsSubWnd::SetupControls()
{
}

void CMapEditorTriggerDetailsResultsSubWnd::OnUpdateTick()
{
}
