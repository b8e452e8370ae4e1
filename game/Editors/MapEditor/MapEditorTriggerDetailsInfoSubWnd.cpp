// The trigger details' info page: the trigger's name and player id.

#include "game/Editors/MapEditor/MapEditorTriggerDetailsInfoSubWnd.h"

#include "game/Triggers/GameTrigger.h"

#include <cstdlib>

CMapEditorTriggerDetailsInfoSubWnd::CMapEditorTriggerDetailsInfoSubWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("MapEditTriggerDetailsInfoSubWnd");
    SetLayoutFile("screens/MapEditTriggerDetailsInfoSubWnd.zudedo");
}

CMapEditorTriggerDetailsInfoSubWnd::~CMapEditorTriggerDetailsInfoSubWnd()
{
    SetTrigger(nullptr);
}

void CMapEditorTriggerDetailsInfoSubWnd::Initialize()
{
}

intptr_t CMapEditorTriggerDetailsInfoSubWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param,
                                                           uintptr_t data)
{
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

void CMapEditorTriggerDetailsInfoSubWnd::SetTrigger(CGameTrigger* trigger)
{
    if (trigger != nullptr) {
        trigger->AddRef();
    }
    if (m_Trigger != nullptr) {
        m_Trigger->Release();
    }
    m_Trigger = trigger;
}

void CMapEditorTriggerDetailsInfoSubWnd::CommitEdits()
{
}

int32_t CMapEditorTriggerDetailsInfoSubWnd::ParsePlayerId(const char* text)
{
    const int32_t number = text != nullptr ? std::atoi(text) : 0;
    return number < LOWEST_PLAYER_ID ? LOWEST_PLAYER_ID : number;
}

void CMapEditorTriggerDetailsInfoSubWnd::SetupControls()
{
}

void CMapEditorTriggerDetailsInfoSubWnd::ShowTrigger()
{
}

void CMapEditorTriggerDetailsInfoSubWnd::OnNameEdited()
{
}

void CMapEditorTriggerDetailsInfoSubWnd::OnPlayerEdited()
{
}
