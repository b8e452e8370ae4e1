// The new-restriction dialog: a restriction of the chosen kind into the world's
// trigger manager.

#include "game/Editors/MapEditor/MapEditorNewRestrictionWnd.h"

#include "game/PopupWindows.h"

CMapEditorNewRestrictionWnd* g_pMapEditorNewRestrictionWnd = nullptr;

namespace
{
constexpr const char* NEW_RESTRICTION_WND_CLASS = "CMapEditorNewRestrictionWnd";
} // namespace

CMapEditorNewRestrictionWnd::CMapEditorNewRestrictionWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("MapEditorNewRestrictionWnd");
    SetLayoutFile("screens/MapEditorNewTriggerWnd.zudedo");
    RegisterPopupWindow(NEW_RESTRICTION_WND_CLASS, this);
}

CMapEditorNewRestrictionWnd::~CMapEditorNewRestrictionWnd()
{
    UnregisterPopupWindow(NEW_RESTRICTION_WND_CLASS, this);
    if (g_pMapEditorNewRestrictionWnd == this) {
        g_pMapEditorNewRestrictionWnd = nullptr;
    }
}

void CMapEditorNewRestrictionWnd::Initialize()
{
}

void CMapEditorNewRestrictionWnd::SetMessageData(CMessageData* /*data*/)
{
}

intptr_t CMapEditorNewRestrictionWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

const char* CMapEditorNewRestrictionWnd::GetEntryTextName(int32_t /*position*/)
{
    return "";
}

int32_t CMapEditorNewRestrictionWnd::Create()
{
    return -1;
}

int32_t CMapEditorNewRestrictionWnd::GetChosenEntry() const
{
    return -1;
}

void CMapEditorNewRestrictionWnd::SetChosenEntry(int32_t /*position*/)
{
}

std::string CMapEditorNewRestrictionWnd::GetNameText() const
{
    return std::string();
}

void CMapEditorNewRestrictionWnd::SetNameText(const char* /*text*/)
{
}

void CMapEditorNewRestrictionWnd::SetupControls()
{
}

int OpenNewRestrictionDialog()
{
    return 0;
}
