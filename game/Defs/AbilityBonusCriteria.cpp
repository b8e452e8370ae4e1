/*
 * Filters that decide which options can be offered, and the walks that apply them.
 * CollectAbilityBonusOptions takes each bonus of the global list, lets the filter judge its kind,
 * and passes an accepted one to CollectOptions, which asks the filter about each option. The
 * filters keep plain pointers to the player, city or unit they are given, so those must outlive
 * the filter. Results are appended to the caller's list with a reference each.
 */
#include "game/Defs/AbilityBonusCriteria.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/AbilityBonus.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/City/City.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"

bool CAbilityBonusMeetsCriteria::AcceptsOption(const CAbilityBonusOption* option) const
{
    return option != nullptr;
}

bool CAbilityBonusMeetsCriteria::AcceptsBonus(const CAbilityBonus* bonus) const
{
    // A kind of -1 lets every bonus through; any other kind must be among the bonus's codes.
    return bonus != nullptr && (m_Kind == -1 || bonus->HasAbilityBonusType(m_Kind));
}

// The flag keeps a null model type apart from an empty one, which the string alone could not;
// AcceptsOption passes null on again when none was given.
CIsAvailableUnitDesignPerk::CIsAvailableUnitDesignPerk(int32_t kind, const CPlayer* player, const char* modelTypeName)
    : CAbilityBonusMeetsCriteria(kind), m_Player(player),
      m_ModelTypeName(modelTypeName != nullptr ? modelTypeName : ""), m_HasModelType(modelTypeName != nullptr)
{
}

bool CIsAvailableUnitDesignPerk::AcceptsOption(const CAbilityBonusOption* option) const
{
    if (option == nullptr) {
        return false;
    }
    // A player whose "A_Traits" value is zero or less gets no design perks at all; without a
    // player this test is skipped.
    if (m_Player != nullptr && m_Player->GetAbilityValue("A_Traits") <= 0.0f) {
        return false;
    }
    return option->ArePrereqsMet(nullptr, m_Player, nullptr) &&
           option->SupportsUnitModelType(m_HasModelType ? m_ModelTypeName.c_str() : nullptr);
}

namespace
{
// A unit already holding the option cannot take it again; without a unit
// nobody holds it.
bool AbilityCriteriaUnitHolds(const CUnit* unit, const CAbilityBonusOption& option)
{
    return unit != nullptr && unit->HasAbilityBonusOption(option.GetInternalName());
}
} // namespace

CIsAvailableCityLevelPerk::CIsAvailableCityLevelPerk(int32_t kind, const CCity* city, const CPlayer* player)
    : CAbilityBonusMeetsCriteria(kind), m_City(city), m_Player(player)
{
}

bool CIsAvailableCityLevelPerk::AcceptsOption(const CAbilityBonusOption* option) const
{
    if (option == nullptr) {
        return false;
    }
    const int32_t required = option->GetRequiredLevel();
    // The level must match exactly: an option for level 3 is refused to a city of level 4, and to
    // a missing city. -1 means no level is asked for.
    if (required != -1 && (m_City == nullptr || m_City->GetLevel() != required)) {
        return false;
    }
    return option->ArePrereqsMet(nullptr, m_Player, m_City);
}

CIsAvailableUnitLevelPerk::CIsAvailableUnitLevelPerk(int32_t kind, const CUnit* unit, const CPlayer* player,
                                                     int32_t level)
    : CAbilityBonusMeetsCriteria(kind), m_Unit(unit), m_Player(player), m_Level(level)
{
}

bool CIsAvailableUnitLevelPerk::AcceptsOption(const CAbilityBonusOption* option) const
{
    if (option == nullptr) {
        return false;
    }
    const int32_t minimum = option->GetMinimumLevel();
    // A lower bound, unlike the city's exact match: at level 5 a minimum of 5 passes and 6 is
    // refused.
    if (minimum != -1 && minimum > m_Level) {
        return false;
    }
    return option->ArePrereqsMet(m_Unit, m_Player, nullptr) && !AbilityCriteriaUnitHolds(m_Unit, *option);
}

CIsAvailableUnitInjury::CIsAvailableUnitInjury(int32_t kind, const CUnit* unit, const CPlayer* player)
    : CAbilityBonusMeetsCriteria(kind), m_Unit(unit), m_Player(player)
{
}

bool CIsAvailableUnitInjury::AcceptsOption(const CAbilityBonusOption* option) const
{
    // No level is tested here, but an injury the unit already has is not offered again.
    return option != nullptr && option->ArePrereqsMet(m_Unit, m_Player, nullptr) &&
           !AbilityCriteriaUnitHolds(m_Unit, *option);
}

void CAbilityBonus::CollectOptions(std::vector<CAbilityBonusOption*>& out,
                                   const CAbilityBonusMeetsCriteria& criteria) const
{
    for (CAbilityBonusOption* option : m_Options) {
        if (option != nullptr && criteria.AcceptsOption(option)) {
            option->AddRef();
            out.push_back(option);
        }
    }
}

void GetAbilityBonusesOfType(int32_t kind, std::vector<CAbilityBonus*>& out)
{
    const int32_t count = GetAbilityBonusCount();
    for (int32_t index = 0; index < count; ++index) {
        CAbilityBonus* bonus = GetAbilityBonusByIndex(index);
        if (bonus == nullptr) {
            continue;
        }
        // Here -1 is no wildcard as it is in AcceptsBonus: the code itself must be in the bonus's
        // list.
        if (bonus->HasAbilityBonusType(kind)) {
            out.push_back(bonus);   // the look-up's reference becomes the caller's
        } else {
            bonus->Release();
        }
    }
}

void CollectAbilityBonusOptions(std::vector<CAbilityBonusOption*>& out, const CAbilityBonusMeetsCriteria& criteria)
{
    const int32_t count = GetAbilityBonusCount();
    for (int32_t index = 0; index < count; ++index) {
        SmartPtr<CAbilityBonus> bonus;
        // Attach takes over the look-up's reference without adding one, and it is released at the
        // end of each turn. The collected options have references of their own. A bonus with
        // several kinds is still visited once, so its options are not added twice.
        bonus.Attach(GetAbilityBonusByIndex(index));
        if (bonus && criteria.AcceptsBonus(bonus.Get())) {
            bonus->CollectOptions(out, criteria);
        }
    }
}
