/*
 * Chooses one attack icon and one defence icon by comparing a unit's computed stats, using
 * CalculateStat for the values so that both functions share the subject's cache.
 */
#include "game/Objects/UnitStatDisplayIcons.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Objects/UnitStatCalcInfo.h"
#include "game/Objects/UnitStatCalculation.h"

#include <string_view>

std::string GetPrimaryAttackIcon(UnitStatCalcHelpers::CUnitStatCalcInfo& subject, std::string* statNameOut)
{
    UnitStatTypeList attacks;
    GetAttackStatTypes(attacks);
    // A raw pointer is enough because the list above holds the stat types until the function
    // returns.
    const CUnitStatType* best = nullptr;
    float bestValue = 0.0f;
    for (const SmartPtr<CUnitStatType>& statType : attacks) {
        const float value = UnitStatCalcHelpers::CalculateStat(statType->GetInternalName(), &subject);
        if (value <= 0.0f) {
            continue;
        }
        // On a tie the list order matters: with 6 magic then 6 physical the physical one takes
        // over, in the reverse order it stays, and of two tied physical ones the later wins.
        if (best == nullptr || value > bestValue || (value == bestValue && statType->IsPhysicalStat() != 0)) {
            best = statType.Get();
            bestValue = value;
        }
    }
    const char* name = best != nullptr ? best->GetInternalName() : "UnitStat_CombinedAttack";
    if (statNameOut != nullptr) {
        *statNameOut = name;
    }
    return best != nullptr ? best->GetIcon() : std::string(GetUnitStatIcon(name));
}

std::string GetDefenseDisplayIcon(UnitStatCalcHelpers::CUnitStatCalcInfo& subject)
{
    const float pierce = UnitStatCalcHelpers::CalculateStat("UnitStat_Defense_Pierce", &subject);
    UnitStatTypeList defenses;
    GetPhysicalDefenseStatTypes(defenses);
    // Both flags are gathered over the whole list before choosing, since higher takes precedence:
    // with pierce 4 and others 2 and 6, both are set and the higher icon is returned.
    bool above = false;
    bool below = false;
    for (const SmartPtr<CUnitStatType>& statType : defenses) {
        if (std::string_view(statType->GetInternalName()) == "UnitStat_Defense_Pierce") {
            continue;
        }
        const float value = UnitStatCalcHelpers::CalculateStat(statType->GetInternalName(), &subject);
        above = above || value > pierce;
        below = below || value < pierce;
    }
    const COrvaneDefs* defs = GetGlobalDefs();
    // Without global defs neither icon can be read, so control falls through to the stat's own
    // icon.
    if (above && defs != nullptr) {
        return defs->DefenseDisplayIcon_Higher;
    }
    if (below && defs != nullptr) {
        return defs->DefenseDisplayIcon_Lower;
    }
    return GetUnitStatIcon("UnitStat_DefenseDisplay");
}
