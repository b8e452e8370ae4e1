/*
 * Builds a heading row in its constructor: it names the controls, loads the layout, takes the
 * background's size and sets the title.
 */
#include "game/Screens/SpellBook/SpellBookHeaderEntryWnd.h"

namespace
{
constexpr const char* HEADER_ENTRY_NAMES[CSpellBookHeaderEntryWnd::CONTROL_COUNT] = {
    "SpellBook_Avalible_Entry_Back", "SpellBook_Avalible_Entry_Name_Title"};
} // namespace

CSpellBookHeaderEntryWnd::CSpellBookHeaderEntryWnd(CCustomListBox* list, const char* text)
    : CCustomListBoxEntry(list)
{
    SetName(WINDOW_NAME);
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(HEADER_ENTRY_NAMES[index], index);
    }
    // A failed load leaves the row named but without a size or title from here.
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    WarnMissingControls("CSpellBookHeaderEntryWnd", HEADER_ENTRY_NAMES, CONTROL_COUNT);
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    // Only null keeps the layout's own title; an empty text replaces it with nothing.
    if (text != nullptr && GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, text);
    }
}
