#include "game/Objects/UnitPowerRating.h"

#include "engine/Core/RecursiveLock.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/BattleRatingSpan.h"
#include "game/Objects/PowerRatingHold.h"
#include "game/Objects/Unit.h"
#include "game/Objects/UnitStatCalcInfo_Unit.h"
#include "game/Objects/UnitStatCalculation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace UnitPowerRating
{
namespace
{
// The whole-number rolls of a dodge test: j = 0..12.
constexpr double DODGE_ROLLS = 13.0;
// The whole-number rolls of an accuracy test: i = 0..6.
constexpr double ACCURACY_ROLLS = 7.0;
constexpr double CRITICAL_ACCURACY = 10.0;
// Beyond this a count is no longer exact in a double, and the shares have
// long reached their limits.
constexpr double LARGEST_COUNTED_STAT = 1.0e15;

double PowerRatingInput(double value)
{
    if (!(value > 0.0)) {
        return 0.0;
    }
    return std::min(value, LARGEST_COUNTED_STAT);
}

// sum over j = 0..last of min(j, 7): the rolls i = 0..6 that j beats.
double SumBeatenAccuracyRolls(double last)
{
    if (last < 0.0) {
        return 0.0;
    }
    const double capped = std::min(last, ACCURACY_ROLLS);
    const double rising = capped * (capped + 1.0) / 2.0;
    return rising + std::max(0.0, last - ACCURACY_ROLLS) * ACCURACY_ROLLS;
}
} // namespace

double GetDodgeFactor(double dodge)
{
    const double rows = std::floor(PowerRatingInput(dodge)) + 1.0;
    const double pairs = DODGE_ROLLS * rows;
    // Row i holds 12 - i successes until i reaches 12.
    const double last = std::min(rows - 1.0, DODGE_ROLLS - 1.0);
    const double success = (last + 1.0) * (DODGE_ROLLS - 1.0) - last * (last + 1.0) / 2.0;
    return 2.0 - success / pairs;
}

void CountAccuracyPairs(double accuracy, double& pairs, double& success, double& critSuccess)
{
    const double a = PowerRatingInput(accuracy);
    const double last = std::floor(a);
    pairs = ACCURACY_ROLLS * (last + 1.0);
    success = SumBeatenAccuracyRolls(last);
    critSuccess = a >= CRITICAL_ACCURACY ? SumBeatenAccuracyRolls(std::floor(a - CRITICAL_ACCURACY)) : 0.0;
}

uint32_t ComputeCombatRating(const SPowerRatingInputs& inputs)
{
    const double troops = std::isnan(inputs.troops) ? 0.0 : inputs.troops;
    if (!(inputs.attack >= 1.0) || troops <= 0.0) {
        return 0;
    }
    const double physical = inputs.physicalAttack;
    const double defense = PowerRatingInput(inputs.defense);
    const double hitPoints = PowerRatingInput(inputs.hitPoints);
    const double endurance = hitPoints * (std::sqrt(defense) / 5.0 + 1.0);
    const double defenseShare =
        (endurance + GetDodgeFactor(inputs.dodge) * endurance) * double(0.15f) / troops;
    double weight = physical + 2.0 * (inputs.attack - physical);
    if (!(weight > 0.0)) {
        weight = 1.0;
    }
    double speed = inputs.combatSpeed;
    if (!(speed > 0.0)) {
        speed = 1.0;
    }
    double value = std::sqrt(defenseShare) + std::sqrt(speed * 0.5) * weight;
    double pairs = 0.0;
    double success = 0.0;
    double critSuccess = 0.0;
    CountAccuracyPairs(inputs.accuracy, pairs, success, critSuccess);
    value = value * success / pairs;
    const double critChance = PowerRatingInput(inputs.critChance);
    const double critMultiplier = PowerRatingInput(inputs.critMultiplier);
    value = value + value * critMultiplier * (critSuccess / pairs * critChance / 100.0);
    if (troops > 1.0) {
        value = troops * (value / troops) * 0.5;
    }
    const double rating = std::trunc(value + defenseShare);
    if (!(rating > 0.0)) {
        return 0;
    }
    return rating >= double(std::numeric_limits<int32_t>::max()) ? uint32_t(std::numeric_limits<int32_t>::max())
                                                                  : uint32_t(rating);
}
} // namespace UnitPowerRating

namespace
{
uint32_t AddPowerRatings(uint32_t total, uint32_t more)
{
    const uint64_t sum = uint64_t(total) + uint64_t(more);
    return sum > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max() : uint32_t(sum);
}

int64_t GetPowerRatingBonuses(const CUnit& unit)
{
    int64_t bonus = 0;
    std::vector<CAbilityBonusOption*> options;
    unit.GetOwnAbilityOptions(options);
    for (CAbilityBonusOption* option : options) {
        bonus += option->GetCombatRating();
        option->Release();
    }
    options.clear();
    // The traits of the unit type are its selected ability options.
    if (unit.GetUnitType() != nullptr) {
        unit.GetUnitType()->GetAbilityBonusOptions(options, -1);
    }
    for (CAbilityBonusOption* trait : options) {
        bonus += 1 + (trait->IsCombatAbility() != 0 ? 1 : 0) + trait->GetCombatRating();
        trait->Release();
    }
    return bonus;
}
} // namespace

int32_t CUnit::ComputeOwnPowerRating() const
{
    UnitStatCalcHelpers::CUnitStatCalcInfo_Unit subject(this, nullptr);
    UnitPowerRating::SPowerRatingInputs inputs;
    inputs.attack = GetCombinedAttack(nullptr, &subject);
    int64_t rating = 0;
    if (inputs.attack >= 1.0) {
        inputs.physicalAttack = GetCombinedPhysicalAttack(nullptr, &subject);
        inputs.troops = double(m_TroopCount);
        inputs.defense = GetCombinedPhysicalDefense(nullptr, &subject);
        inputs.hitPoints = double(GetHitPoints());
        inputs.dodge = UnitStatCalcHelpers::CalculateStat("UnitStat_Dodge", &subject);
        inputs.combatSpeed = UnitStatCalcHelpers::CalculateStat("UnitStat_CombatSpeed", &subject);
        inputs.accuracy = UnitStatCalcHelpers::CalculateStat("UnitStat_Accuracy", &subject);
        inputs.critChance = UnitStatCalcHelpers::CalculateStat("UnitStat_ChanceToCrit", &subject);
        inputs.critMultiplier = UnitStatCalcHelpers::CalculateStat("UnitStat_CritDamageMultiplier", &subject);
        // Without living troops nothing fights: the rating stays 0.
        if (m_TroopCount > 0) {
            rating = int64_t(UnitPowerRating::ComputeCombatRating(inputs)) + GetPowerRatingBonuses(*this);
        }
    }
    return int32_t(std::clamp<int64_t>(rating, 0, std::numeric_limits<int32_t>::max()));
}

uint64_t CUnit::GetPowerRatingPrint() const
{
    // FNV-1a over whole fields: only equality matters, and a field that
    // changes changes the print but for a one-in-2^64 chance.
    uint64_t print = 14695981039346656037ull;
    const auto fold = [&print](uint64_t value) { print = (print ^ value) * 1099511628211ull; };
    fold(uint32_t(GetHitPoints()));
    fold(uint32_t(m_TroopCount));
    fold(uint32_t(m_Level));
    fold(uint32_t(GetTileX()));
    fold(uint32_t(GetTileY()));
    fold(uint64_t(reinterpret_cast<uintptr_t>(m_City)));
    fold(uint64_t(reinterpret_cast<uintptr_t>(m_Army)));
    fold(GetArmyMemberCount());
    fold(uint32_t(GetOwner()));
    fold(uint64_t(reinterpret_cast<uintptr_t>(GetTacticalUnit())));
    // The other threads of a span clear the mark as they compute, under the
    // unit's lock.
    int32_t stale = 0;
    {
        CRecursiveLockGuard hold(m_Lock);
        stale = m_PowerRatingDirty;
    }
    fold(uint32_t(stale));
    if (PowerRatingHold::IsThreadSpanInBattle()) {
        // A battle changes its fighters: what it changes that marks no
        // rating stale goes into the print. Its own timed instances do mark
        // it (their stats are refreshed); those of the units whose army
        // modifiers it takes do not.
        fold(uint64_t(reinterpret_cast<uintptr_t>(m_GroupingType)));
        fold(uint32_t(GetMaxHitPoints()));
        const CUnit* army = IsArmy() ? this : GetArmy();
        if (army != nullptr) {
            const auto foldInstances = [&fold](const CUnit& giver) {
                fold(uint64_t(reinterpret_cast<uintptr_t>(&giver)));
                fold(giver.IsDestroyed() ? 1 : 0);
                std::vector<COrvaneGameModifierInstance*> instances = giver.GetModifierInstances();
                fold(instances.size());
                for (COrvaneGameModifierInstance* instance : instances) {
                    fold(uint64_t(reinterpret_cast<uintptr_t>(instance)));
                    fold(uint64_t(reinterpret_cast<uintptr_t>(instance->PeekModifier())));
                    instance->Release();
                }
            };
            if (army != this) {
                foldInstances(*army);
            }
            for (uint32_t i = 0; i < army->GetArmyMemberCount(); ++i) {
                if (CUnit* member = army->GetArmyMember(i)) {
                    if (member != this) {
                        foldInstances(*member);
                    }
                    member->Release();
                }
            }
        }
    }
    return print;
}

uint32_t CUnit::CalculatePowerRating(int32_t includeArmy) const
{
    // Within a span the stats read are the same on every read: the kept
    // rating is the one a calculation would give, and the stored one was set
    // to it when it was kept.
    const uint32_t span = PowerRatingHold::GetThreadSpan();
    const uint64_t print = span != 0 ? GetPowerRatingPrint() : 0;
    const uint64_t kept = span != 0 ? m_SpanPowerRating.load(std::memory_order_acquire) : 0;
    int32_t rating = 0;
    if (span != 0 && uint32_t(kept >> 32) == span &&
        m_SpanPowerRatingPrint.load(std::memory_order_relaxed) == print) {
        rating = int32_t(uint32_t(kept));
    } else {
        rating = ComputeOwnPowerRating();
        {
            CRecursiveLockGuard hold(m_Lock);
            m_PowerRating = rating;
            m_PowerRatingDirty = 0;
        }
        if (span != 0) {
            // The print with the stale mark cleared, as the next read sees it.
            m_SpanPowerRatingPrint.store(GetPowerRatingPrint(), std::memory_order_relaxed);
            m_SpanPowerRating.store((uint64_t(span) << 32) | uint32_t(rating), std::memory_order_release);
        }
    }
    uint32_t total = uint32_t(rating);
    if (includeArmy != 0 && m_IsTransport == 0) {
        for (uint32_t i = 0; i < GetArmyMemberCount(); ++i) {
            if (CUnit* member = GetArmyMember(i)) {
                total = AddPowerRatings(total, member->CalculatePowerRating(0));
                member->Release();
            }
        }
    }
    return total;
}

void CUnit::RestorePowerRatingAfterLoad()
{
    CRecursiveLockGuard hold(m_Lock);
    if (m_SavedPowerRating >= 0) {
        m_PowerRating = m_SavedPowerRating;
    }
    m_SavedPowerRating = -1;
}

uint32_t CUnit::GetPowerRating(int32_t recalculate, int32_t includeArmy) const
{
    if (recalculate != 0) {
        return CalculatePowerRating(includeArmy);
    }
    uint32_t total = uint32_t(std::max<int32_t>(m_PowerRating, 0));
    if (includeArmy != 0) {
        for (uint32_t i = 0; i < GetArmyMemberCount(); ++i) {
            if (CUnit* member = GetArmyMember(i)) {
                total = AddPowerRatings(total, member->GetPowerRating(0, 0));
                member->Release();
            }
        }
    }
    return total;
}

uint32_t CUnit::GetPowerRatingUpdated(int32_t includeArmy) const
{
    // The rating follows the hit points, the tile and the timed modifiers,
    // none of which marks it stale: a stored rating read later would differ
    // from the one a saved and loaded game computes afresh. It is always
    // computed, but for the reads of a power rating span, where none of that
    // changes; the stored value serves readers that ask for it.
    return CalculatePowerRating(includeArmy);
}

float CUnit::GetCombatRating() const
{
    return float(GetPowerRatingUpdated(0));
}
