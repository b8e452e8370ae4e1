/*
 * Turns the details row into a faction row: the constructor hands the base another layout and its
 * control names, the inherited SetContents fills the row, and SetValueColor packs four channels to
 * colour the value text.
 */
#include "game/Screens/Popups/KingdomVictoryFactionEntryWnd.h"

#include "engine/GUI/CustomListBox.h"

namespace
{
// Listed in EControl order, since the base takes each name by its index.
constexpr const char* FACTION_ROW_NAMES[CKingdomVictoryDetailsEntryWnd::CONTROL_COUNT] = {
    "Victory_Faction_Entry_Back", "Victory_Faction_Entry_Crest", "Victory_Faction_Entry_Title",
    "Victory_Faction_Entry_Value"};

uint32_t FactionRowChannel(float value)
{
    if (value >= 1.0f) {
        return 255;
    }
    // Written so that a NaN falls here as well.
    if (!(value > 0.0f)) {
        return 0;
    }
    return uint32_t(value * 255.0f + 0.5f);
}
} // namespace

CKingdomVictoryFactionEntryWnd::CKingdomVictoryFactionEntryWnd(CCustomListBox* list)
    : CKingdomVictoryDetailsEntryWnd(list, "KingdomVictoryFactionEntryWnd", LAYOUT_FILE, FACTION_ROW_NAMES)
{
}

CKingdomVictoryFactionEntryWnd::~CKingdomVictoryFactionEntryWnd() = default;

void CKingdomVictoryFactionEntryWnd::SetValueColor(float red, float green, float blue, float alpha)
{
    if (GetControl(CONTROL_VALUE) != nullptr) {
        SetControlTextColor(CONTROL_VALUE, PackColor(red, green, blue, alpha));
    }
}

uint32_t CKingdomVictoryFactionEntryWnd::PackColor(float red, float green, float blue, float alpha)
{
    // PackColor(1, 0.5, 0, 1) gives bytes 255, 255, 128 and 0, so 0xFFFF8000.
    return FactionRowChannel(alpha) << 24 | FactionRowChannel(red) << 16 | FactionRowChannel(green) << 8 |
           FactionRowChannel(blue);
}
