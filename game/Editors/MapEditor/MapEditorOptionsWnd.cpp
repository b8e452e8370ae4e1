// The map editor's options dialog: the cloth map's zoom level kept in the
// preferences and handed to the editor's view.

#include "game/Editors/MapEditor/MapEditorOptionsWnd.h"

#include "game/PopupWindows.h"

CMapEditorOptionsWnd* g_pMapEditorOptionsWnd = nullptr;

namespace
{
constexpr const char* OPTIONS_WND_CLASS = "CMapEditorOptionsWnd";
} // namespace

CMapEditorOptionsWnd::CMapEditorOptionsWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("OptionsWnd");
    SetLayoutFile("screens/MapEditOptionsWnd.zudedo");
    RegisterPopupWindow(OPTIONS_WND_CLASS, this);
}

CMapEditorOptionsWnd::~CMapEditorOptionsWnd()
{
    UnregisterPopupWindow(OPTIONS_WND_CLASS, this);
    if (g_pMapEditorOptionsWnd == this) {
        g_pMapEditorOptionsWnd = nullptr;
    }
}

void CMapEditorOptionsWnd::Initialize()
{
}

intptr_t CMapEditorOptionsWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

void CMapEditorOptionsWnd::Apply()
{
}

void CMapEditorOptionsWnd::SetupControls()
{
}

int OpenMapEditorOptionsDialog()
{
    return 0;
}
