#pragma once

#include <string>

namespace UnitStatCalcHelpers
{
class CUnitStatCalcInfo;
}

// The icons that stand for a unit's attack and defence on cards and lists,
// chosen from its computed stats.
//
// Threads: the game thread.

// The icon of the attack stat type with the highest value above 0 for the
// subject (on equal values a physical one wins over one met earlier); its
// internal name goes to statNameOut when given. Without any: the icon and
// name of "UnitStat_CombinedAttack".
std::string GetPrimaryAttackIcon(UnitStatCalcHelpers::CUnitStatCalcInfo& subject, std::string* statNameOut);

// The global "DefenseDisplayIcon_Higher" when some physical defence is above
// the pierce defence, else "DefenseDisplayIcon_Lower" when some is below it,
// else the icon of "UnitStat_DefenseDisplay".
std::string GetDefenseDisplayIcon(UnitStatCalcHelpers::CUnitStatCalcInfo& subject);
