#pragma once

#include <cstdint>
#include <string>
#include <vector>

class COrvaneGameModifier;
struct SUnitStatEffect;

// The unit stat calculation: a stat's value is never stored but computed
// from the subject's base value and every source that changes it - items,
// ability options, the subject's own modifier instances, its army leader,
// its unit type, the owner's abilities, encumbrance, level and attributes,
// troops, a prone stance - and, for a subject with a location, the place it
// stands on. Additive amounts are summed, percentages summed (two x1.5
// multipliers give +100 %, not x2.25), factors multiplied: the value is
// (percent + 1) * additive * factor. Physical attacks and defences never go
// below 0; hit points are rounded up to a whole number. A "SetUnitStat"
// modifier among the subject's own instances fixes the value outright.
//
// Stat names are compared without regard to letter case; a name no unit
// stat type has gives 0. All sums are 32-bit floats.
//
// Threads: the game thread (the subject reads live objects).
namespace UnitStatCalcHelpers
{
class CUnitStatCalcInfo;

// The value of the stat for the subject, cached in the subject under the
// name. "UnitStat_CombatSpeed" and "UnitStat_WeightCapacity" are at least
// 5 here. 0 for a null subject.
float CalculateStat(const char* statName, CUnitStatCalcInfo* subject);
// 1 with the value the subject's fixed values hold for the stat (its
// "SetUnitStat" modifier instances, the first one that names the stat), 0
// when none fixes it or for a null subject; out is left alone on 0.
int32_t GetUnitStatFixedValue(CUnitStatCalcInfo* subject, const char* statName, float& out);
// How many values CalculateStat computed (cached answers not counted) in
// this process; benchmarks read it to show the calculations per request.
uint64_t GetStatCalculationCount();

// The same value (without the floor of 5, and neither read from nor stored
// in the cache) with every contribution appended to breakdown in the order
// the screens show them: base, items, abilities, own modifiers, army
// leader, unit type, owner ability, encumbrance, level and attributes,
// summon boost, troops, prone, then what the location adds. 0 and nothing
// appended for a null breakdown or an unknown stat. *noValueFlag (when
// given) is set to 0 when the additive sum is not 0.
float CalculateStatWithBreakdown(const char* statName, CUnitStatCalcInfo* subject,
                                 std::vector<SUnitStatEffect>* breakdown, int32_t* noValueFlag);

// A stat as the cards show it: the combined stats ("UnitStat_CombinedAttack",
// "UnitStat_CombinedPhysicalAttack", "UnitStat_CombinedPhysicalDefense")
// sum the stats of their group, "UnitStat_DefenseDisplay" is the pierce
// defence, "UnitStat_Damage" 0 (the icon then left alone); any other stat is
// CalculateStat. The icon to *outIcon when given: the dominant attack's for
// the combined attack, the defence display icon, else the stat's own.
float CalculateCombinedStat(const char* statName, CUnitStatCalcInfo* subject, std::string* outIcon);

// Adds each modifier's "Value" (times the level for a "PerLevel" one) to
// additive and its "Multiplier" - 1 (likewise) to percent, skipping null
// entries, conditional (versus) modifiers unless includeConditional, those
// whose hit-point threshold or army size the subject does not meet. With a
// breakdown, one entry per non-zero part. The number of entries appended.
int32_t ApplyModifierValues(float& additive, float& percent, const std::vector<COrvaneGameModifier*>& modifiers,
                            const char* statName, CUnitStatCalcInfo& subject, bool includeConditional,
                            std::vector<SUnitStatEffect>* breakdown);

// What the encumbrance band of the subject's load does to the stat: a
// percentage and an amount, both 0 without a band for the stat.
void ApplyEncumbrance(const char* statName, CUnitStatCalcInfo& subject, float& percentOut, float& additiveOut,
                      std::vector<SUnitStatEffect>* breakdown);

// The bonus the level and the attribute stats give the stat (accuracy,
// physical attacks from strength, hit points, dodge, magic, ...). True when
// a rule for the stat applies: the caller then adds the outputs.
bool ApplyLevelAndAttributeBonus(const char* statName, CUnitStatCalcInfo& subject, bool hasValue,
                                 float& percentOut, float& additiveOut, std::vector<SUnitStatEffect>* breakdown);
// The attributes' share of that bonus alone (the level's left out): what
// strength, intelligence, dexterity and charisma add to weight capacity,
// experience, magic power and resistance, critical chance, dodge and city
// growth, as the stat calculation adds it (critical chance only for a
// sovereign or champion). 0 for any other stat: hit points take no
// attribute share here.
float CalcAttributeStatBonus(const char* statName, CUnitStatCalcInfo& subject);
} // namespace UnitStatCalcHelpers
