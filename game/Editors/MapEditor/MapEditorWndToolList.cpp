// The map editor window's tool list: one entry per thing the current tool
// places (terrain types, stamps, object types, start slots, triggers and
// restrictions), the chosen entry handed to the view, and the spawn
// options of the tools that spawn things.

#include "game/Editors/MapEditor/MapEditorWnd.h"

#include "engine/Data/DataDefObject.h"
#include "engine/GUI/CustomListBox.h"
#include "game/Editors/MapEditor/MapEditorListEntryWnd.h"

void CMapEditorWnd::RebuildToolList(int32_t /*value*/)
{
}

void CMapEditorWnd::ClearToolList()
{
    if (m_ListBox != nullptr) {
        m_ListBox->RemoveAllEntries();
    }
    for (CMapEditorListEntryWnd* entry : m_ListEntries) {
        if (CCustomListBox* list = entry->GetOwnerList()) {
            list->ForgetEntry(entry);
        }
        delete entry;
    }
    m_ListEntries.clear();
    m_EditableStampEntry = -1;
}

void CMapEditorWnd::OnListSelection(int32_t /*value*/)
{
}

CMapEditorListEntryWnd* CMapEditorWnd::CreateListEntry(const char* icon, const char* title)
{
    if (m_ListBox == nullptr) {
        return nullptr;
    }
    auto* entry = new CMapEditorListEntryWnd(m_ListBox);
    entry->SetIcon(icon);
    entry->SetTitle(title);
    m_ListEntries.push_back(entry);
    return entry;
}

void CMapEditorWnd::ShowSpawnOptions(const char* /*title*/)
{
}

void CMapEditorWnd::SelectEntryByName(const char* /*name*/)
{
}

void CMapEditorWnd::SelectEntryByValue(int32_t /*value*/)
{
}

void CMapEditorWnd::SelectFirstListEntry()
{
}

void CMapEditorWnd::SetSpawnOptionSpinners(int32_t /*spawnOn*/, int32_t /*rating*/, int32_t /*wanderRadius*/,
                                           int32_t /*owner*/, int32_t /*count*/, int32_t /*level*/)
{
}
