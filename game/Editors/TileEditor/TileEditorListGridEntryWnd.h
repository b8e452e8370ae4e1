#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <string>

class CCustomListBox;
class CDataDefObject;

// One row of the tile editor's palette list ("TileEditListGridEntryWnd",
// layout TileEditListGridEntryWnd): a back and a picture whose tooltip is
// the row's title. It stands for a prop model type or an effect sequence
// (a reference held) or, with the decal flag, for a decal texture whose
// path is the title.
//
// Ownership: made by the tile editor window on its palette list, which
// owns and deletes it.
//
// Threads: main thread.
class CTileEditorListGridEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_IMAGE = 1;

    // The row's layout is loaded at once (a failure is logged; the row then
    // keeps its fields without showing them).
    explicit CTileEditorListGridEntryWnd(CCustomListBox* list);
    ~CTileEditorListGridEntryWnd() override;

    // "screens\\TileEditListGridEntryWnd.zudedo".
    static const char* GetLayoutName();

    // Null answers 0 and keeps what is held. Otherwise the held definition
    // goes, and a prop model type or effect sequence is held in its place
    // (anything else leaves the row without one); 1.
    int SetDefinition(CDataDefObject* definition);
    // With a reference for the caller; null for none.
    CDataDefObject* GetDefinition() const;
    // Borrowed, valid while the row holds it.
    CDataDefObject* PeekDefinition() const { return m_Definition.Get(); }
    // An empty path on a prop model type row takes the type's "Thumb"; the
    // picture shows what is stored (nothing when it is empty).
    void SetImage(const char* path);
    const std::string& GetImage() const { return m_Image; }
    // An empty text takes the definition's internal name; the picture's
    // tooltip shows the stored title.
    void SetTitle(const char* text);
    const std::string& GetTitle() const { return m_Title; }
    void SetDecal(uint8_t decal) { m_Decal = decal; }
    uint8_t IsDecal() const { return m_Decal; }

    // Mouse moves and right clicks end here; every other message, the left
    // click included, is left to the list (0), which selects the row.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

private:
    SmartPtr<CDataDefObject> m_Definition;
    std::string m_Image;
    std::string m_Title;
    uint8_t m_Decal = 0;
};
