// The new-map dialog: a map type, one of its styles and two switches
// handed to the map editor window, which builds the new world.

#include "game/Editors/MapEditor/MapEditorNewMapWnd.h"

#include "game/PopupWindows.h"

CMapEditorNewMapWnd* g_pMapEditorNewMapWnd = nullptr;

namespace
{
constexpr const char* NEW_MAP_WND_CLASS = "CMapEditorNewMapWnd";
} // namespace

CMapEditorNewMapWnd::CMapEditorNewMapWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("NewMapWnd");
    SetLayoutFile("screens/NewMapWnd.zudedo");
    RegisterPopupWindow(NEW_MAP_WND_CLASS, this);
}

CMapEditorNewMapWnd::~CMapEditorNewMapWnd()
{
    UnregisterPopupWindow(NEW_MAP_WND_CLASS, this);
    if (g_pMapEditorNewMapWnd == this) {
        g_pMapEditorNewMapWnd = nullptr;
    }
}

void CMapEditorNewMapWnd::Initialize()
{
}

intptr_t CMapEditorNewMapWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

void CMapEditorNewMapWnd::FillLandmassSpinner()
{
}

int32_t CMapEditorNewMapWnd::CreateMap()
{
    return 0;
}

void CMapEditorNewMapWnd::SetupControls()
{
}

void CMapEditorNewMapWnd::FillSizeSpinner()
{
}

void CMapEditorNewMapWnd::ToggleSwitch(uint32_t /*control*/, int32_t& /*value*/)
{
}

int OpenNewMapDialog()
{
    return 0;
}
