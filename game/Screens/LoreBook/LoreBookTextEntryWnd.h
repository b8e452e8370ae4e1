#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;

// A paragraph of the lore book's running-text pages: a back and a
// formatted text that sizes itself to its text, at most the fit height.
//
// Layout "screens/LoreBookTextEntryWnd.zudedo", loaded ahead by the book.
//
// Ownership: the book's grid owns the row. Threads: game thread.
class CLoreBookTextEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/LoreBookTextEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_BACK = 0;   // "LoreBook_Text_Entry_Back"
    static constexpr uint32_t CONTROL_TEXT = 1;   // "LoreBook_Text_Entry_Text"

    explicit CLoreBookTextEntryWnd(CCustomListBox* list);
    ~CLoreBookTextEntryWnd() override;

    // The text, then the row as tall as the text (its width and position
    // kept).
    void SetText(const char* text);
    // The text sizes itself up to this height; below 1: the row's own.
    void SetFitHeight(int32_t height);
    void SetItalic(bool italic);
    void SetCentered();
    const char* GetText() const;

private:
    int32_t m_FitHeight = 0;
    bool m_Italic = false;
};
