#pragma once

#include "game/Screens/Popups/KingdomVictoryDetailsEntryWnd.h"

#include <cstdint>

class CCustomListBox;

// A line of the victory page's conquest and diplomatic lists: a rival's
// crest, its short name and a value (its power, "Dead", or its relation
// text in the colour of the relation). Filled with SetContents.
//
// Layout "screens/KingdomVictoryFactionEntryWnd.zudedo", loaded ahead by
// the page. Ownership: the list owns the row. Threads: game thread.
class CKingdomVictoryFactionEntryWnd : public CKingdomVictoryDetailsEntryWnd
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/KingdomVictoryFactionEntryWnd.zudedo";
    // The controls of the base, under the names "Victory_Faction_Entry_Back",
    // "_Crest", "_Title" and "_Value".

    explicit CKingdomVictoryFactionEntryWnd(CCustomListBox* list);
    ~CKingdomVictoryFactionEntryWnd() override;

    // Channels from 0 to 1, packed by PackColor, to the value text.
    void SetValueColor(float red, float green, float blue, float alpha);

    // Alpha, red, green, blue from the high byte down; each channel 255 at
    // or above 1, 0 at or below 0 (and for a NaN), else value x 255 + 0.5
    // truncated.
    static uint32_t PackColor(float red, float green, float blue, float alpha);
};
