#pragma once

#include "game/Screens/InfoCards/StatBreakdownRows.h"

class CCustomListGrid;
class CInfoCardWnd;
class CUnitStatType;

// The two stats whose breakdown combines several stat types, written from
// their gathered sources (lists by stat type, byte-wise name order):
//
// The physical defence table has one column per defence type other than
// the pierce defence ("UnitStat_Defense_Pierce"), which is the reference:
// a line per pierce source, its value in the other columns green where a
// column gains more from it, red where less, "-" where the column lacks it;
// then the sources the pierce defence lacks (their own column red, what
// other columns take of them green). Lines of a pierce source neutral in
// every column are left out but for the first when nothing else is shown.
// Without a pierce defence type the totals compare against 0 and every
// source is a source the reference lacks.
//
// The combined attack lists each source under its name with an indented
// line for each attack type it adds to; a type without a flat value brings
// no lines (its list is empty).
//
// Both append to the grid and end with the cards' common width; matched
// entries are taken out of the lists.
//
// Threads: main thread.
void WritePhysicalDefenseBreakdownRows(CInfoCardWnd& window, CCustomListGrid& grid, const CUnitStatType& cardStat,
                                       StatBreakdownMap& lists);
void WriteCombinedAttackBreakdownRows(CInfoCardWnd& window, CCustomListGrid& grid, const CUnitStatType& cardStat,
                                      StatBreakdownMap& lists, float total);
