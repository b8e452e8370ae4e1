#pragma once

class CCaravan;
class CCustomListBox;
class CUnit;

// The sections of a unit's lore book page. Each does nothing for a null
// unit or list; texts of "LoreBookWnd" unless another table is named.
//
// Threads: game thread.

// "Actions" (long header) with the rename, equip and card-editor buttons by
// ownership, placed whole (list, overflow); only with a world and while no
// tactical battle is on screen.
void AddUnitActionsSection(CCustomListBox* list, CCustomListBox* overflow, const CUnit* unit);
// "TradesWith" (home and partner cities) and "Destination", each city row
// linked to its city; needs a world.
void AddTradesWithSection(const CCaravan* caravan, CCustomListBox* list);
// "Strengths" then "Weaknesses" (options of negative cost), each placed as
// a block of its own.
void AddUnitStrengthsSection(const CUnit* unit, CCustomListBox* list, CCustomListBox* overflow);
// "Stats": the calculated, ability and combat stats, each with its
// description and its breakdown card as tooltips.
void AddUnitStatsSection(const CUnit* unit, CCustomListBox* list);
// "Spells" (only with a row): the spells the unit may cast now, linked.
void AddUnitSpellsSection(const CUnit* unit, CCustomListBox* list);

// The buttons the unit's "Actions" section shows, by what the unit is and
// who owns it: rename unless it is a champion in play, equip and (for a
// champion) the card editor when the local player owns it.
struct SLoreBookUnitButtons
{
    bool rename = false;
    bool equip = false;
    bool editCard = false;
};
SLoreBookUnitButtons ChooseLoreBookUnitButtons(bool champion, bool championInPlay, bool localOwner);
// True while the tactical battle window is missing or shown.
bool IsLoreBookTacticalBattleShown();
