// The new-trigger dialog: a trigger of the chosen kind into the world's
// trigger manager.

#include "game/Editors/MapEditor/MapEditorNewTriggerWnd.h"

#include "game/PopupWindows.h"

CMapEditorNewTriggerWnd* g_pMapEditorNewTriggerWnd = nullptr;

namespace
{
constexpr const char* NEW_TRIGGER_WND_CLASS = "CMapEditorNewTriggerWnd";
} // namespace

CMapEditorNewTriggerWnd::CMapEditorNewTriggerWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("MapEditorNewTriggerWnd");
    SetLayoutFile("screens/MapEditorNewTriggerWnd.zudedo");
    RegisterPopupWindow(NEW_TRIGGER_WND_CLASS, this);
}

CMapEditorNewTriggerWnd::~CMapEditorNewTriggerWnd()
{
    UnregisterPopupWindow(NEW_TRIGGER_WND_CLASS, this);
    if (g_pMapEditorNewTriggerWnd == this) {
        g_pMapEditorNewTriggerWnd = nullptr;
    }
}

void CMapEditorNewTriggerWnd::Initialize()
{
}

void CMapEditorNewTriggerWnd::SetMessageData(CMessageData* /*data*/)
{
}

intptr_t CMapEditorNewTriggerWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

int32_t CMapEditorNewTriggerWnd::GetKindOfEntry(int32_t /*position*/)
{
    return -1;
}

const char* CMapEditorNewTriggerWnd::GetEntryTextName(int32_t /*position*/)
{
    return "";
}

int32_t CMapEditorNewTriggerWnd::Create()
{
    return -1;
}

int32_t CMapEditorNewTriggerWnd::GetChosenEntry() const
{
    return -1;
}

void CMapEditorNewTriggerWnd::SetChosenEntry(int32_t /*position*/)
{
}

std::string CMapEditorNewTriggerWnd::GetNameText() const
{
    return std::string();
}

void CMapEditorNewTriggerWnd::SetNameText(const char* /*text*/)
{
}

void CMapEditorNewTriggerWnd::SetupControls()
{
}

int OpenNewTriggerDialog()
{
    return 0;
}
