#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <string>

class CCustomListBox;
class CDataDefObject;

// One row of the map editor's tool list ("MapEditorListEntryWnd", layout
// MapEditListEntryWnd): a back, a title and a small picture. It stands for
// a value (its entry id: an index into a definition list, a trigger or
// restriction id, a slot, or a negative special value) and, for most
// tools, the definition the value names, which it holds a reference on.
//
// Ownership: made and deleted by the map editor window; the list only
// shows it.
//
// Threads: main thread.
class CMapEditorListEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_TITLE = 1;
    static constexpr uint32_t CONTROL_IMAGE = 2;
    static constexpr const char* DEFAULT_ICON = "\\Game\\Gfx\\tile_icon.png";

    // The row's layout is loaded at once (a failure is logged; the row then
    // keeps its texts without showing them).
    explicit CMapEditorListEntryWnd(CCustomListBox* list);
    ~CMapEditorListEntryWnd() override;

    // "screens\\MapEditListEntryWnd.zudedo".
    static const char* GetLayoutName();

    // The definition the row stands for (a reference held); null for none.
    void SetDataObject(CDataDefObject* object);
    // With a reference added; null for none.
    CDataDefObject* GetDataObject() const;
    // The definition's internal name; "" without one.
    std::string GetDataName() const;
    // An empty path or null shows DEFAULT_ICON.
    void SetIcon(const char* path);
    void SetTitle(const char* title);
    const std::string& GetTitle() const { return m_Title; }
    const std::string& GetIcon() const { return m_Icon; }
    // The list value: the entry id the list box finds the row by.
    int32_t GetListValue() const { return GetEntryId(); }
    void SetListValue(int32_t value) { SetEntryId(value); }

private:
    std::string m_Title;
    std::string m_Icon;
    SmartPtr<CDataDefObject> m_DataObject;
};
