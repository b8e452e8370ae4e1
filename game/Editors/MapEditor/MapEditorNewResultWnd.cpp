// The new-result dialog: a result of the chosen kind, with its presets, onto
// the trigger the trigger details show.

#include "game/Editors/MapEditor/MapEditorNewResultWnd.h"

#include "game/PopupWindows.h"
#include "game/Triggers/GameTrigger.h"

CMapEditorNewResultWnd* g_pMapEditorNewResultWnd = nullptr;

namespace
{
constexpr const char* NEW_RESULT_WND_CLASS = "CMapEditorNewResultWnd";
} // namespace

CMapEditorNewResultWnd::CMapEditorNewResultWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("MapEditorNewResultWnd");
    SetLayoutFile("screens/MapEditorNewResultWnd.zudedo");
    RegisterPopupWindow(NEW_RESULT_WND_CLASS, this);
}

CMapEditorNewResultWnd::~CMapEditorNewResultWnd()
{
    SetTargetTrigger(nullptr);
    UnregisterPopupWindow(NEW_RESULT_WND_CLASS, this);
    if (g_pMapEditorNewResultWnd == this) {
        g_pMapEditorNewResultWnd = nullptr;
    }
}

void CMapEditorNewResultWnd::Initialize()
{
}

void CMapEditorNewResultWnd::SetMessageData(CMessageData* /*data*/)
{
}

intptr_t CMapEditorNewResultWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

int32_t CMapEditorNewResultWnd::GetKindOfEntry(int32_t /*position*/)
{
    return -1;
}

const char* CMapEditorNewResultWnd::GetEntryTextName(int32_t /*position*/)
{
    return "";
}

int32_t CMapEditorNewResultWnd::Create()
{
    return 0;
}

void CMapEditorNewResultWnd::Cancel()
{
}

void CMapEditorNewResultWnd::SetTargetTrigger(CGameTrigger* trigger)
{
    if (trigger != nullptr) {
        trigger->AddRef();
    }
    if (m_Target != nullptr) {
        m_Target->Release();
    }
    m_Target = trigger;
}

int32_t CMapEditorNewResultWnd::GetChosenEntry() const
{
    return -1;
}

void CMapEditorNewResultWnd::SetChosenEntry(int32_t /*position*/)
{
}

std::string CMapEditorNewResultWnd::GetNameText() const
{
    return std::string();
}

void CMapEditorNewResultWnd::SetNameText(const char* /*text*/)
{
}

void CMapEditorNewResultWnd::SetupControls()
{
}

int OpenNewResultDialog(CGameTrigger* /*trigger*/)
{
    return 0;
}
