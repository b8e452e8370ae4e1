// A usage rule of the save-stamp dialog's rule list.

#include "game/Editors/MapEditor/MapEditorSaveStampListEntryWnd.h"

#include "game/Editors/MapEditor/MapEditorSaveStampWnd.h"

CMapEditorSaveStampListEntryWnd::CMapEditorSaveStampListEntryWnd(CCustomListBox* list, CMapEditorSaveStampWnd* dialog,
                                                                 uint32_t bit)
    : CCustomListBoxEntry(list), m_Dialog(dialog), m_Bit(bit)
{
    SetName("MapEditorSaveStampListEntryWnd");
}

CMapEditorSaveStampListEntryWnd::~CMapEditorSaveStampListEntryWnd() = default;

HRESULT CMapEditorSaveStampListEntryWnd::CreateFromLayout()
{
    return S_OK;
}

void CMapEditorSaveStampListEntryWnd::Initialize()
{
}

intptr_t CMapEditorSaveStampListEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param,
                                                        uintptr_t data)
{
    return CCustomListBoxEntry::HandleMessage(window, message, param, data);
}

void CMapEditorSaveStampListEntryWnd::SetChecked(bool checked)
{
    m_Checked = checked;
}

void CMapEditorSaveStampListEntryWnd::ToggleChecked()
{
    SetChecked(!m_Checked);
}

void CMapEditorSaveStampListEntryWnd::SetTitle(const char* title)
{
    m_Title = title != nullptr ? title : "";
}

void CMapEditorSaveStampListEntryWnd::ShowChecked()
{
}
