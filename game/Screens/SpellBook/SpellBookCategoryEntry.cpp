/*
 * Builds a title row by picking one of two layouts from the title's length, loading it, and only
 * then setting the size and the text.
 */
#include "game/Screens/SpellBook/SpellBookCategoryEntry.h"

#include <cstring>

CSpellBookCategoryEntry::CSpellBookCategoryEntry(CCustomListBox* list, const char* text, bool longTitle)
    : CCustomListBoxEntry(list)
{
    SetName(WINDOW_NAME);
    SetControlName("SpellBook_Catagory_Entry_Title", CONTROL_TITLE);
    if (FAILED(LoadRowLayout(ChooseLayoutFile(text, longTitle)))) {
        return;
    }
    if (const MWin* back = FindDescendantByName(SIZING_CONTROL)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, text != nullptr ? text : "");
    }
}

const char* CSpellBookCategoryEntry::ChooseLayoutFile(const char* text, bool longTitle)
{
    const size_t length = text != nullptr ? std::strlen(text) : 0;
    // A title of 10 characters keeps the short layout and one of 11 takes the long one. longTitle
    // forces the long layout at any length, even for a null text, which counts as 0.
    return longTitle || length > SHORT_TITLE_LENGTH ? LONG_LAYOUT_FILE : LAYOUT_FILE;
}
