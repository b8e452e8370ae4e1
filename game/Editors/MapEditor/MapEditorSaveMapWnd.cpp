// The save-map dialog: the map's name and switches handed to the editor's
// view, which writes the file.

#include "game/Editors/MapEditor/MapEditorSaveMapWnd.h"

#include "game/Editors/MapEditor/MapEditorSaveMapMessageData.h"
#include "game/PopupWindows.h"

CMapEditorSaveMapWnd* g_pMapEditorSaveMapWnd = nullptr;

namespace
{
constexpr const char* SAVE_MAP_WND_CLASS = "CMapEditorSaveMapWnd";
} // namespace

CMapEditorSaveMapWnd::CMapEditorSaveMapWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("SaveMapWnd");
    SetLayoutFile("screens/SaveMapWnd.zudedo");
    RegisterPopupWindow(SAVE_MAP_WND_CLASS, this);
}

CMapEditorSaveMapWnd::~CMapEditorSaveMapWnd()
{
    UnregisterPopupWindow(SAVE_MAP_WND_CLASS, this);
    if (g_pMapEditorSaveMapWnd == this) {
        g_pMapEditorSaveMapWnd = nullptr;
    }
}

void CMapEditorSaveMapWnd::Initialize()
{
}

int CMapEditorSaveMapWnd::PollResources()
{
    return classEditFieldWin::PollResources();
}

void CMapEditorSaveMapWnd::SetMessageData(CMessageData* /*data*/)
{
}

intptr_t CMapEditorSaveMapWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

int32_t CMapEditorSaveMapWnd::Save()
{
    return 0;
}

int32_t CMapEditorSaveMapWnd::MapFileExists(const std::string& /*folder*/, const std::string& /*mapTypeName*/,
                                            const std::string& /*mapName*/)
{
    return 0;
}

void CMapEditorSaveMapWnd::ShowSwitches()
{
}

int OpenSaveMapDialog(const char* /*folder*/, int32_t /*noObjects*/, int32_t /*randomStart*/,
                      const char* /*defaultName*/)
{
    return 0;
}
