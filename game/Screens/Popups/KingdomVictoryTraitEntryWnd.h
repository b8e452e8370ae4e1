#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;

// A line of the victory page's traits list: one of the faction's ability
// bonus options, its icon and name, its description as the tooltip of the
// whole line.
//
// Layout "screens/KingdomVictoryTraitEntryWnd.zudedo", loaded ahead by the
// page. Ownership: the list owns the row. Threads: game thread.
class CKingdomVictoryTraitEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/KingdomVictoryTraitEntryWnd.zudedo";
    enum EControl : uint32_t
    {
        CONTROL_BACK = 0,    // "Victory_Trait_Back"
        CONTROL_ICON = 1,    // "Victory_Trait_Icon"
        CONTROL_TITLE = 2,   // "Victory_Trait_Title"
        CONTROL_COUNT = 3
    };

    explicit CKingdomVictoryTraitEntryWnd(CCustomListBox* list);
    ~CKingdomVictoryTraitEntryWnd() override;

    // Text 2, picture 1 (left alone for a null or empty icon) and the same
    // tooltip on controls 0, 1 and 2.
    void SetContents(const char* title, const char* icon, const char* toolTip);
};
