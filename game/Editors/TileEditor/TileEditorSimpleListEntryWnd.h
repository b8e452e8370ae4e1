#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <string>

class CCustomListBox;
class CDataDefObject;
class CTileDesign;

// A row of the tile editor's emitter palette ("TileEditSimpleEntryWnd",
// layout TileEditSimpleEntryWnd): a back, a picture and a title. Its kind
// says what it may stand for: -1 nothing, 0 or 2 a prop model type, 3 an
// effect sequence, 4 a registered tile design. The kind is set before the
// definition; a definition of the wrong class is refused.
//
// Ownership: made by the tile editor window on its palette list, which
// owns and deletes it; it holds a reference on its definition or design.
//
// Threads: main thread.
class CTileEditorSimpleListEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_IMAGE = 1;
    static constexpr uint32_t CONTROL_TITLE = 2;

    static constexpr int32_t KIND_NONE = -1;
    static constexpr int32_t KIND_PROP_MODEL = 0;
    static constexpr int32_t KIND_PROP_MODEL_OTHER = 2;
    static constexpr int32_t KIND_EFFECT_SEQUENCE = 3;
    static constexpr int32_t KIND_TILE_DESIGN = 4;
    // The picture of a row that is not a prop model type and names none.
    static constexpr const char* DEFAULT_ICON = "\\Game\\Gfx\\tile_icon.png";

    // The row's layout is loaded at once (a failure is logged; the row then
    // keeps its fields without showing them).
    explicit CTileEditorSimpleListEntryWnd(CCustomListBox* list);
    ~CTileEditorSimpleListEntryWnd() override;

    // "screens\\TileEditSimpleEntryWnd.zudedo".
    static const char* GetLayoutName();

    void SetKind(int32_t kind) { m_Kind = kind; }
    int32_t GetKind() const { return m_Kind; }
    // 0 for null or while the kind is -1, nothing changed. Otherwise what
    // the row held goes; kinds 0 and 2 keep a prop model type (type id 37),
    // 3 an effect sequence (type id 50), answering 0 for another class; 4
    // keeps the registered tile design of a tile design's name. 1 else.
    int SetDefinition(CDataDefObject* definition);
    // With a reference for the caller; null for none.
    CDataDefObject* GetDefinition() const;
    // Borrowed, valid while the row holds it.
    CDataDefObject* PeekDefinition() const { return m_Definition.Get(); }
    CTileDesign* PeekTileDesign() const { return m_TileDesign.Get(); }
    // An empty path takes the prop model type's "Thumb" for kinds 0 and 2,
    // DEFAULT_ICON for the others.
    void SetImage(const char* path);
    const std::string& GetImage() const { return m_Image; }
    // The title control shows the text, or the definition's internal name
    // for an empty one; the row keeps no copy.
    void SetTitle(const char* text);

private:
    int32_t m_Kind = KIND_NONE;
    SmartPtr<CDataDefObject> m_Definition;
    SmartPtr<CTileDesign> m_TileDesign;
    std::string m_Image;
};
