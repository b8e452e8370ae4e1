// The trigger details: one trigger of the edited map on an info page and a
// results page, and Done writing the edits back.

#include "game/Editors/MapEditor/MapEditorTriggerDetailsWnd.h"

#include "game/Editors/MapEditor/MapEditorTriggerDetailsInfoSubWnd.h"
#include "game/Editors/MapEditor/MapEditorTriggerDetailsResultsSubWnd.h"
#include "game/PopupWindows.h"
#include "game/Triggers/GameTrigger.h"

CMapEditorTriggerDetailsWnd* g_pMapEditorTriggerDetailsWnd = nullptr;

namespace
{
constexpr const char* TRIGGER_DETAILS_WND_CLASS = "CMapEditorTriggerDetailsWnd";
} // namespace

CMapEditorTriggerDetailsWnd::CMapEditorTriggerDetailsWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("MapEditorTriggerDetailsWnd");
    SetLayoutFile("screens/MapEditTriggerDetailsWnd.zudedo");
    RegisterPopupWindow(TRIGGER_DETAILS_WND_CLASS, this);
}

CMapEditorTriggerDetailsWnd::~CMapEditorTriggerDetailsWnd()
{
    HoldTrigger(nullptr);
    UnregisterPopupWindow(TRIGGER_DETAILS_WND_CLASS, this);
    if (g_pMapEditorTriggerDetailsWnd == this) {
        g_pMapEditorTriggerDetailsWnd = nullptr;
    }
}

void CMapEditorTriggerDetailsWnd::Initialize()
{
}

void CMapEditorTriggerDetailsWnd::SetMessageData(CMessageData* /*data*/)
{
}

intptr_t CMapEditorTriggerDetailsWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

void CMapEditorTriggerDetailsWnd::Done()
{
}

void CMapEditorTriggerDetailsWnd::SetupControls()
{
}

void CMapEditorTriggerDetailsWnd::CreatePages()
{
}

void CMapEditorTriggerDetailsWnd::ShowInfoPage()
{
}

void CMapEditorTriggerDetailsWnd::ShowResultsPage()
{
}

void CMapEditorTriggerDetailsWnd::HoldTrigger(CGameTrigger* trigger)
{
    if (trigger != nullptr) {
        trigger->AddRef();
    }
    if (m_Trigger != nullptr) {
        m_Trigger->Release();
    }
    m_Trigger = trigger;
}

int OpenTriggerDetails(int32_t /*triggerId*/, int32_t /*triggerKind*/)
{
    return 0;
}
