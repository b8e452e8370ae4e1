// The save-stamp dialog: the captured stamp's name, frequency, styles and
// usage rules, and its file.

#include "game/Editors/MapEditor/MapEditorSaveStampWnd.h"

#include "game/Editors/MapEditor/MapEditorSaveStampListEntryWnd.h"
#include "game/Editors/MapEditor/MapEditorSaveStampMessageData.h"
#include "game/Map/MapStamp.h"
#include "game/PopupWindows.h"

CMapEditorSaveStampWnd* g_pMapEditorSaveStampWnd = nullptr;

namespace
{
constexpr const char* SAVE_STAMP_WND_CLASS = "CMapEditorSaveStampWnd";
} // namespace

CMapEditorSaveStampWnd::CMapEditorSaveStampWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("MapEditorSaveStampWnd");
    SetLayoutFile("screens/SaveStampDiologueWnd.zudedo");
    RegisterPopupWindow(SAVE_STAMP_WND_CLASS, this);
}

CMapEditorSaveStampWnd::~CMapEditorSaveStampWnd()
{
    UnregisterPopupWindow(SAVE_STAMP_WND_CLASS, this);
    DeleteRuleEntries();
    if (g_pMapEditorSaveStampWnd == this) {
        g_pMapEditorSaveStampWnd = nullptr;
    }
}

void CMapEditorSaveStampWnd::LoadResources()
{
    classEditFieldWin::LoadResources();
}

void CMapEditorSaveStampWnd::Initialize()
{
}

int CMapEditorSaveStampWnd::PollResources()
{
    return classEditFieldWin::PollResources();
}

void CMapEditorSaveStampWnd::SetMessageData(CMessageData* /*data*/)
{
}

intptr_t CMapEditorSaveStampWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

void CMapEditorSaveStampWnd::ShowStamp(CMapStamp* stamp)
{
    m_Stamp = stamp;
}

void CMapEditorSaveStampWnd::SetRuleBit(uint32_t /*bit*/, bool /*checked*/)
{
}

void CMapEditorSaveStampWnd::RefreshRuleEntries()
{
}

int32_t CMapEditorSaveStampWnd::Save()
{
    return 1;
}

CMapEditorSaveStampListEntryWnd* CMapEditorSaveStampWnd::GetRuleEntry(size_t index) const
{
    return index < m_RuleEntries.size() ? m_RuleEntries[index] : nullptr;
}

void CMapEditorSaveStampWnd::DeleteRuleEntries()
{
    for (CMapEditorSaveStampListEntryWnd* entry : m_RuleEntries) {
        delete entry;
    }
    m_RuleEntries.clear();
}

int OpenSaveStampDialog(CMapStamp* /*stamp*/)
{
    return 0;
}
