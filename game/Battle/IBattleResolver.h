#pragma once

#include <cstdint>

class CCity;
class CUnit;

// Decides a battle between two units on the world map the moment it is
// started (CUnit::InitiateBattle), until the tactical battles take it over.
// The default compares the two sides' summed power ratings (the leader and
// every member of its army): the attacker wins only with the greater sum,
// so a tie goes to the defender. Every unit of the losing side is disbanded
// (CUnit::Disband) with the winner's owner as the killer, except champions
// with a retreat city (CChampion::FindRetreatCity; a defender of a city
// may not retreat into it): they are defeated there (CChampion::Defeat).
// Nothing else follows a battle yet: no experience, loot or capture.
//
// Threads: the game thread, like the units it changes. Install and remove
// a resolver while no battle is being decided.
class IBattleResolver
{
public:
    virtual ~IBattleResolver() = default;

    // attacker and defender lead their sides (a lone unit is a side of
    // one); city is the city the defender holds, or null. 1 when the
    // attacker won, 0 when the defender held.
    virtual int32_t ResolveBattle(CUnit& attacker, CUnit& defender, CCity* city);

    // The leader's rating plus each member's; never below 0.
    int64_t GetSidePowerRating(const CUnit& leader) const;

protected:
    // One unit's part of its side's strength: CUnit::GetPowerRating.
    virtual int64_t GetUnitPowerRating(const CUnit& unit) const;
    // Every unit of the side led by leader is disbanded, credited to killer,
    // or, a champion, defeated; lostCity is the city the side defended.
    static void DisbandSide(CUnit& leader, int32_t killer, CCity* lostCity);
};

// Borrowed; null restores the default.
void SetBattleResolver(IBattleResolver* resolver);
// The installed resolver or the default: never null.
IBattleResolver& GetBattleResolver();
