// A row of the map editor's tool list: its title, its picture and the
// definition it stands for.

#include "game/Editors/MapEditor/MapEditorListEntryWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Data/DataDefObject.h"

namespace
{
constexpr const char* MAP_EDITOR_LIST_ENTRY_NAME = "MapEditorListEntryWnd";
} // namespace

CMapEditorListEntryWnd::CMapEditorListEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName(MAP_EDITOR_LIST_ENTRY_NAME);
    SetControlName("Map_Edit_List_Entry_Back", CONTROL_BACK);
    SetControlName("Map_Edit_List_Entry_Title", CONTROL_TITLE);
    SetControlName("Map_Edit_List_Entry_Image", CONTROL_IMAGE);
    // On failure the row is left without a size taken from its back and without the Initialize
    // call below.
    if (FAILED(LoadRowLayout(GetLayoutName()))) {
        return;
    }
    // The row is as large as its back picture, so the layout decides the height of a list line.
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    Initialize();
}

CMapEditorListEntryWnd::~CMapEditorListEntryWnd() = default;

const char* CMapEditorListEntryWnd::GetLayoutName()
{
    // Built on the first call and kept, so the returned pointer stays good after the function
    // ends.
    static const std::string name = "screens\\MapEditListEntryWnd.zudedo";
    return name.c_str();
}

void CMapEditorListEntryWnd::SetDataObject(CDataDefObject* object)
{
    m_DataObject = object;
}

CDataDefObject* CMapEditorListEntryWnd::GetDataObject() const
{
    CDataDefObject* object = m_DataObject.Get();
    // The added reference belongs to the caller, who has to release it.
    if (object != nullptr) {
        object->AddRef();
    }
    return object;
}

std::string CMapEditorListEntryWnd::GetDataName() const
{
    return m_DataObject ? std::string(m_DataObject->GetInternalName()) : std::string();
}

void CMapEditorListEntryWnd::SetIcon(const char* path)
{
    // The path is kept even when the layout has no picture control, so GetIcon still answers with
    // it.
    m_Icon = path != nullptr && path[0] != '\0' ? path : DEFAULT_ICON;
    if (GetControl(CONTROL_IMAGE) != nullptr) {
        SetPictureFrame(CONTROL_IMAGE, m_Icon.c_str(), false);
    }
}

void CMapEditorListEntryWnd::SetTitle(const char* title)
{
    // A null title becomes "", since a std::string can't be assigned from a null pointer.
    m_Title = title != nullptr ? title : "";
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, m_Title.c_str());
    }
}
