#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;
class CUnit;

// A statistic row of the help window's articles, also used by the kingdom
// window's relations tab: a picture, a title and an optional value, with an
// optional tooltip on the back (a text, or a unit's tooltip). A click on the
// row opens the article of what it names (OpenArticle: nothing here; the
// help window's subject rows open their tab).
//
// Layout "screens/HelpStatEntryWnd.zudedo", loaded ahead by the window
// that makes the rows.
//
// Ownership: the list owns the row. Threads: game thread.
class CHelpStatEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "HelpStatEntryWnd";
    static constexpr const char* LAYOUT_FILE = "screens/HelpStatEntryWnd.zudedo";
    enum EControl : uint32_t
    {
        CONTROL_BACK = 0,    // "Help_Stat_Entry_Back"
        CONTROL_IMAGE = 1,   // "Help_Stat_Image"
        CONTROL_TITLE = 2,   // "Help_Stat_Title"
        CONTROL_VALUE = 3,   // "Help_Stat_Value"
        CONTROL_COUNT = 4
    };

    // Null picture, title, value or tooltip: none of it.
    CHelpStatEntryWnd(CCustomListBox* list, const char* picture, const char* title, const char* value,
                      const char* toolTip);
    ~CHelpStatEntryWnd() override;
    // A click on the row (0x8006, 0x8036) opens its article and is taken.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Each part only when given (null leaves it as it is).
    void SetContents(const char* picture, const char* title, const char* value, const char* toolTip);
    // The unit's tooltip on the back (read now; the unit is not kept).
    // Nothing for null.
    void SetUnitToolTip(const CUnit* unit);
    // The help window's article of what the row names; nothing here.
    virtual void OpenArticle() {}
};

// The message kinds that open a help row's article: a click on the row or
// on its text.
bool IsHelpRowClick(uint32_t message);
