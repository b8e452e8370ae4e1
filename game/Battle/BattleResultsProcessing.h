#pragma once

#include <cstdint>

class CBattleResults;
class CUnit;

// Applying a finished battle's results to the world, once per battle: the
// players' mana, the participants' hit points and experience, the dead
// taken out of both armies (enslaved troops feeding the winner's nearest
// city, loot rolled from the fallen), the loot given to the winner and the
// defended city kept, captured or, by wild creatures, razed.
//
// Threads: the game thread, like the units and cities it changes.

// 1 when the results were applied; 0 (nothing changed) for null results,
// a missing leader on either side (logged) or an undecided battle.
int32_t ProcessBattleResults(CBattleResults* results);

// The unit dies, credited to killer; a champion with a city to retreat to
// is sent there instead (0). With addLoot a treasure rolled from the unit
// becomes loot of the results. 1 when it died; 0 for null (logged).
int32_t KillUnit(CUnit* unit, int32_t killer, int32_t addLoot, CBattleResults* results);

// The army led by leader after its dead are gone: dead members are killed
// (champions of a side that won or escaped are injured instead), a dead
// sovereign leader of such a side rises with a quarter of its hit points,
// any other dead leader is killed. When the enemy enslaves the defeated,
// the troops of the ordinary dead join the enemy's city nearest the army
// as population, and that gain is listed as loot. The leader with a
// reference (it may be dead), or null for a null leader (logged).
CUnit* RemoveDeadUnitsFromArmy(CUnit* leader, int32_t enemyPlayer, int32_t sideWon, int32_t sideEscaped,
                               CBattleResults* results);
