/*
 * Checks how turn order entries are timed, sorted and moved. An entry's time is its turn index
 * multiplied by the unit's interval, which falls as combat speed rises. Tests fill a
 * CTacticalTurnOrder through BuildTurnOrder or single inserts, end turns, reschedule them or
 * charge a spell, then compare the waiting list as text. That text leaves out the current entry,
 * so the entry being played has to be checked separately through GetCurrentEntry.
 */
#include "game/Battle/TacticalTurnOrder.h"

#include "game/Battle/TacticalUnit.h"
#include "game/Spells/SpellDef.h"
#include "tests/game/Battle/TacticalUnitTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using TacticalTurnOrder = CTacticalUnitTest;

// "unit:turn" for every waiting entry, a unit named by its object id; an
// automatic or charged cast is marked "a" or "c".
std::string Describe(const CTacticalTurnOrder& order)
{
    std::string text;
    for (const auto& entry : order.GetWaitingEntries()) {
        if (!text.empty()) {
            text += ' ';
        }
        text += std::to_string(entry->GetUnit()->GetObjectID());
        // The mark stands between id and turn index, so "7c5" is unit 7's charged cast at turn 5
        // and "7:6" its ordinary turn 6.
        text += entry->GetKind() == InitiativeEvent::KIND_AUTO_SPELLCAST      ? "a"
                : entry->GetKind() == InitiativeEvent::KIND_CHARGED_SPELLCAST ? "c"
                                                                              : ":";
        text += std::to_string(entry->GetTurnIndex());
    }
    return text;
}

TEST(InitiativeInterval, CombatSpeedSetsTheRhythm)
{
    struct SCase { const char* name; float speed; float interval; };
    // The interval is 100 / speed with the speed capped at 95, so 50 gives 2.0 while 100 and 200
    // both give about 1.053. Zero and negative speeds end at the longest interval, 100, instead of
    // dividing by zero or running backwards.
    const SCase cases[] = {
        {"speed 50", 50.0f, 2.0f},
        {"speed 100 counts as 95", 100.0f, 100.0f / 95.0f},
        {"speed 200 counts as 95", 200.0f, 100.0f / 95.0f},
        {"speed 0 acts rarely, not never", 0.0f, 100.0f},
        {"negative speed too", -20.0f, 100.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(CalcInitiativeInterval(c.speed), c.interval);
    }
}

TEST_F(TacticalTurnOrder, Speed50TakesTurnsAt2And4And6)
{
    UnitPtr<CUnit> world = MakeWorldUnit({{"UnitStat_CombatSpeed", 50.0f}});
    TacticalUnitPtr unit = MakeTacticalUnit(world.get());
    // The order is handed raw unit pointers, so it is declared after the units and destroyed
    // before them.
    CTacticalTurnOrder order;
    order.BuildTurnOrder({unit.get()}, 3);
    ASSERT_NE(order.GetCurrentEntry(), nullptr);
    // The first turn is already current after the build, so its time is put ahead of the two
    // waiting ones to get all three.
    std::vector<float> times = {order.GetCurrentEntry()->GetTime()};
    for (const auto& entry : order.GetWaitingEntries()) {
        times.push_back(entry->GetTime());
    }
    EXPECT_EQ(times, (std::vector<float>{2.0f, 4.0f, 6.0f}));

    // Ending the turn keeps three turns queued.
    InitiativeEvent* next = order.EndUnitTurn();
    ASSERT_NE(next, nullptr);
    EXPECT_FLOAT_EQ(next->GetTime(), 4.0f);
    // Turn 2 is now current; turn 4 was added behind turn 3 to replace the turn just ended.
    EXPECT_EQ(Describe(order), "7:3 7:4");
}

TEST_F(TacticalTurnOrder, EqualTimesGoInFrontUnlessTheyEndTheList)
{
    UnitPtr<CUnit> a = MakeWorldUnit({}, "Single", "Soldier", 1);
    UnitPtr<CUnit> b = MakeWorldUnit({}, "Single", "Soldier", 2);
    UnitPtr<CUnit> c = MakeWorldUnit({}, "Single", "Soldier", 3);
    TacticalUnitPtr first = MakeTacticalUnit(a.get());
    TacticalUnitPtr second = MakeTacticalUnit(b.get());
    TacticalUnitPtr third = MakeTacticalUnit(c.get());
    CTacticalTurnOrder order;
    // The last argument is the interval, not the time: turn 1 at 2.0 falls at time 2, and turn 2
    // at 3.0 falls at time 6. Nothing is built here, so all entries stay in the waiting list.
    order.InsertInitiativeEvent(std::make_unique<UnitTurnInitiativeEvent>(first.get(), 1, 2.0f));
    order.InsertInitiativeEvent(std::make_unique<UnitTurnInitiativeEvent>(third.get(), 1, 6.0f));
    order.InsertInitiativeEvent(std::make_unique<UnitTurnInitiativeEvent>(second.get(), 1, 4.0f));
    EXPECT_EQ(Describe(order), "1:1 2:1 3:1");
    // Time 4, equal to an entry inside the list: in front of it.
    order.InsertInitiativeEvent(std::make_unique<UnitTurnInitiativeEvent>(third.get(), 2, 2.0f));
    EXPECT_EQ(Describe(order), "1:1 3:2 2:1 3:1");
    // Time 6, equal to the last entry: behind it.
    order.InsertInitiativeEvent(std::make_unique<UnitTurnInitiativeEvent>(second.get(), 2, 3.0f));
    EXPECT_EQ(Describe(order), "1:1 3:2 2:1 3:1 2:2");
    // Time 2, equal to the first: in front of it.
    order.InsertInitiativeEvent(std::make_unique<UnitTurnInitiativeEvent>(second.get(), 1, 2.0f));
    EXPECT_EQ(Describe(order), "2:1 1:1 3:2 2:1 3:1 2:2");
}

TEST_F(TacticalTurnOrder, AutomaticCastsComeFirstInReverseOrder)
{
    UnitPtr<CUnit> a = MakeWorldUnit({{"UnitStat_CombatSpeed", 90.0f}}, "Single", "Soldier", 1);
    UnitPtr<CUnit> b = MakeWorldUnit({{"UnitStat_CombatSpeed", 10.0f}}, "Single", "Soldier", 2);
    TacticalUnitPtr fast = MakeTacticalUnit(a.get());
    TacticalUnitPtr slow = MakeTacticalUnit(b.get());
    CSpellDef bless;
    CSpellDef ward;
    CTacticalTurnOrder order;
    order.AddAutoSpellcastEvent(slow.get(), &bless);
    order.AddAutoSpellcastEvent(fast.get(), &ward);
    // A null spell adds no entry; otherwise a second cast of unit 1 would show up below.
    order.AddAutoSpellcastEvent(fast.get(), nullptr);
    order.BuildTurnOrder({fast.get(), slow.get()}, 2);
    ASSERT_NE(order.GetCurrentEntry(), nullptr);
    // The cast added last comes up first: ward is current and bless, added before it, waits as
    // "2a0". Automatic casts carry turn index 0.
    EXPECT_EQ(order.GetCurrentEntry()->GetSpell(), &ward);
    EXPECT_EQ(Describe(order), "2a0 1:1 1:2 2:1 2:2");

    // A dead unit's turn ends without a next one queued.
    order.AdvanceToNextEntry();
    order.AdvanceToNextEntry();
    ASSERT_EQ(order.GetCurrentEntry()->GetUnit(), fast.get());
    fast->SetHitPoints(0);
    order.EndUnitTurn();
    // The queued 1:2 has left the waiting list as the next entry, but no 1:3 was added, as a
    // living unit would get.
    EXPECT_EQ(Describe(order), "2:1 2:2");
    order.RemoveUnitEvents(fast.get());
    // Turn indexes start at 1, so 0 means the unit has no turn left in the order.
    EXPECT_EQ(order.GetLastTurnIndex(fast.get()), 0u);
}

TEST_F(TacticalTurnOrder, FasterUnitsTurnsMoveEarlierAtOnceAndStably)
{
    UnitPtr<CUnit> a = MakeWorldUnit({{"UnitStat_CombatSpeed", 25.0f}}, "Single", "Soldier", 1);
    UnitPtr<CUnit> b = MakeWorldUnit({{"UnitStat_CombatSpeed", 50.0f}}, "Single", "Soldier", 2);
    TacticalUnitPtr hasted = MakeTacticalUnit(a.get());
    TacticalUnitPtr steady = MakeTacticalUnit(b.get());
    CTacticalTurnOrder order;
    order.BuildTurnOrder({hasted.get(), steady.get()}, 3);
    // Current: steady's turn 1 (time 2); hasted at 4, 8, 12; steady 4, 6.
    EXPECT_EQ(Describe(order), "2:2 1:1 2:3 1:2 1:3");

    a->SetStoredStat("UnitStat_CombatSpeed", 50.0f);
    a->RefreshStats();
    // A count of -1 reschedules all of the unit's waiting turns, here from 4, 8, 12 to 2, 4, 6.
    order.RescheduleUnitTurns(hasted.get(), -1);
    // Now 2, 4, 6 as well: equal times keep their order.
    EXPECT_EQ(Describe(order), "1:1 2:2 1:2 2:3 1:3");

    // Only the first count of them.
    a->SetStoredStat("UnitStat_CombatSpeed", 10.0f);
    a->RefreshStats();
    order.RescheduleUnitTurns(hasted.get(), 1);
    // Only 1:1 takes the new interval of 10 and moves to time 10, behind 1:3, which keeps time 6.
    // A unit's turns can therefore stand out of index order.
    EXPECT_EQ(Describe(order), "2:2 1:2 2:3 1:3 1:1");
}

TEST_F(TacticalTurnOrder, ChargingSpellGoesOffAfterItsCastTime)
{
    UnitPtr<CUnit> world = MakeWorldUnit({{"UnitStat_CombatSpeed", 50.0f}});
    TacticalUnitPtr caster = MakeTacticalUnit(world.get());
    CSpellDef meteor;
    meteor.SetField("CastTime", "2");

    CTacticalTurnOrder order;
    order.BuildTurnOrder({caster.get()}, 4);
    // Two ended turns make turn 3 current, so the charge starts in mid-battle and its target turn,
    // 3 + 2 = 5, differs from the bare cast time.
    order.EndUnitTurn();
    order.EndUnitTurn();
    ASSERT_EQ(order.GetCurrentEntry()->GetTurnIndex(), 3u);
    EXPECT_EQ(Describe(order), "7:4 7:5 7:6");

    ASSERT_EQ(order.StartChargingSpell(caster.get(), &meteor), 1);
    // Turns 4 and 5 go behind the last one; the cast goes off at turn 5's time.
    EXPECT_EQ(Describe(order), "7c5 7:6 7:7 7:8");
    // Turn 5 at an interval of 2 gives time 10, ahead of turn 6 at time 12.
    EXPECT_FLOAT_EQ(order.GetWaitingEntries().front()->GetTime(), 10.0f);
    EXPECT_EQ(caster->IsCharging(), 1);
    EXPECT_EQ(caster->CanAct(), 0);
    EXPECT_EQ(caster->GetActionState(), CTacticalUnit::STATE_IDLE_CHARGING);

    // Cancelled, the charge does not give the delayed turns back.
    EXPECT_EQ(order.CancelChargingSpell(caster.get()), 1);
    // Only the cast entry goes; turns 4 and 5 stay lost as 7 and 8.
    EXPECT_EQ(Describe(order), "7:6 7:7 7:8");
    EXPECT_EQ(caster->IsCharging(), 0);
    EXPECT_EQ(caster->GetActionState(), CTacticalUnit::STATE_IDLE);

    // Without a cast time there is nothing to charge, so the start is refused with 0, as it is for
    // a null caster.
    CSpellDef instant;
    EXPECT_EQ(order.StartChargingSpell(caster.get(), &instant), 0);
    EXPECT_EQ(order.StartChargingSpell(nullptr, &meteor), 0);
    EXPECT_EQ(order.CancelChargingSpell(nullptr), 0);
}

TEST_F(TacticalTurnOrder, DelayedTurnsFollowTheDelayWhenNoneIsLeftBehindIt)
{
    UnitPtr<CUnit> world = MakeWorldUnit({{"UnitStat_CombatSpeed", 50.0f}});
    TacticalUnitPtr caster = MakeTacticalUnit(world.get());
    CSpellDef meteor;
    meteor.SetField("CastTime", "2");
    CTacticalTurnOrder order;
    order.BuildTurnOrder({caster.get()}, 2);
    // Cast from turn 1, the spell goes off at turn 1 + 2 = 3, and the delay swallows turn 2. With
    // no waiting turn left to count on from, the new index must come from the cast's turn: 3 + 1 =
    // 4.
    ASSERT_EQ(order.StartChargingSpell(caster.get(), &meteor), 1);
    // Turn 2 was the only one queued: it comes back as turn 4, never as a
    // turn 1 ahead of the present.
    EXPECT_EQ(Describe(order), "7c3 7:4");
}
}
