/*
 * Settles a world-map battle at once: the ratings of each side are summed, the sums compared, and
 * the losing side is then taken apart unit by unit. An installed resolver is borrowed through a
 * global pointer; while that is null, a static default answers.
 */
#include "game/Battle/IBattleResolver.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Objects/Champion.h"
#include "game/Objects/Unit.h"

#include <vector>

namespace
{
IBattleResolver g_DefaultBattleResolver;
IBattleResolver* g_BattleResolver = nullptr;
} // namespace

int32_t IBattleResolver::ResolveBattle(CUnit& attacker, CUnit& defender, CCity* city)
{
    // Ratings of 30 and 20 against a lone 50 compare as 50 > 50, which is false, so the attacker
    // loses.
    const bool attackerWins = GetSidePowerRating(attacker) > GetSidePowerRating(defender);
    if (attackerWins) {
        DisbandSide(defender, attacker.GetOwner(), city);
    } else {
        DisbandSide(attacker, defender.GetOwner(), nullptr);
    }
    return attackerWins ? 1 : 0;
}

int64_t IBattleResolver::GetSidePowerRating(const CUnit& leader) const
{
    int64_t total = GetUnitPowerRating(leader);
    for (uint32_t i = 0; i < leader.GetArmyMemberCount(); ++i) {
        SmartPtr<CUnit> member;
        member.Attach(leader.GetArmyMember(i));
        if (member) {
            total += GetUnitPowerRating(*member);
        }
    }
    return total;
}

int64_t IBattleResolver::GetUnitPowerRating(const CUnit& unit) const
{
    const int64_t rating = unit.GetPowerRating();
    // A negative rating counts as 0, so a member never weakens its side: 40 and -15 sum to 40, not
    // 25.
    return rating > 0 ? rating : 0;
}

void IBattleResolver::DisbandSide(CUnit& leader, int32_t killer, CCity* lostCity)
{
    // Members first: each leaves the army as it goes, so the leader goes
    // last and alone.
    std::vector<SmartPtr<CUnit>> side;
    // The side is collected before any unit is disbanded, because members leaving the army would
    // change the count and indices this loop walks.
    for (uint32_t i = 0; i < leader.GetArmyMemberCount(); ++i) {
        SmartPtr<CUnit> member;
        member.Attach(leader.GetArmyMember(i));
        if (member) {
            side.push_back(member);
        }
    }
    side.emplace_back(&leader);
    for (const SmartPtr<CUnit>& unit : side) {
        // A champion with a city to flee to is defeated, not killed; the
        // city it failed to hold is no refuge.
        auto* champion = dynamic_cast<CChampion*>(unit.Get());
        if (champion != nullptr && champion->Retreat(lostCity != nullptr ? 1 : 0, killer) != 0) {
            continue;
        }
        unit->Disband(1, killer);
    }
}

void SetBattleResolver(IBattleResolver* resolver)
{
    g_BattleResolver = resolver;
}

IBattleResolver& GetBattleResolver()
{
    return g_BattleResolver != nullptr ? *g_BattleResolver : g_DefaultBattleResolver;
}
