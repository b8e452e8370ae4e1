#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstddef>
#include <cstdint>

class CCustomListBox;

// A category title of the lore book's lists. Titles longer than
// SHORT_TITLE_LENGTH characters, or asked long, take the wide layout.
//
// Layouts "screens/SpellBookCatagoryEntryWnd.zudedo" and
// "screens/SpellBookCatagoryLongEntryWnd.zudedo"; sized by their descendant
// "SpellBook_Catagory_Entry_Back".
//
// Threads: main thread.
class CSpellBookCategoryEntry : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "SpellBookCategoryEntry";
    static constexpr const char* LAYOUT_FILE = "screens/SpellBookCatagoryEntryWnd.zudedo";
    static constexpr const char* LONG_LAYOUT_FILE = "screens/SpellBookCatagoryLongEntryWnd.zudedo";
    static constexpr const char* SIZING_CONTROL = "SpellBook_Catagory_Entry_Back";
    static constexpr uint32_t CONTROL_TITLE = 0;
    static constexpr size_t SHORT_TITLE_LENGTH = 10;

    // text may be null (as empty).
    CSpellBookCategoryEntry(CCustomListBox* list, const char* text, bool longTitle);

    // The layout a title takes.
    static const char* ChooseLayoutFile(const char* text, bool longTitle);
};
