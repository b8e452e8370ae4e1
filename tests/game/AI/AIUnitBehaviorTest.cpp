/*
 * Checks the wave behaviour of computer-controlled units on three levels: its text fields and
 * saved record, its comparison by value, and what it does when executed. MakeWave builds each
 * behaviour from name and value pairs, so a test states just the fields it cares about and the
 * rest keep their defaults. The execution tests run in a small world with a live event centre:
 * Execute posts requests, and ProcessQueue then applies them. Assertions placed between the two
 * calls see the world still unchanged, so the order of these calls matters.
 */
#include "game/AI/AIUnitBehavior.h"

#include "engine/Core/SmartPtr.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitListener.h"
#include "game/Objects/UnitListenerHook.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/AI/AITestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using Fields = std::vector<std::pair<const char*, const char*>>;

// Sets the fields in the order given on a new behaviour; an empty list yields one with just its
// defaults.
SmartPtr<CAIUnitBehavior> MakeWave(const Fields& fields)
{
    SmartPtr<CAIUnitBehavior> behavior;
    behavior.Attach(CreateAIUnitBehavior("aiunitbehavior_wavetowardstarget"));
    for (const auto& field : fields) {
        // SetField answers 0 for a name it does not know, so a misspelt field fails here under its
        // own name.
        EXPECT_EQ(behavior->SetField(field.first, field.second), 1) << field.first;
    }
    return behavior;
}

// The cases below are worked out from these numbers, so changing one shifts the expected
// destinations and comparisons.
const Fields MARCH_ON_PLAYER_1 = {{"TargetTileX", "12"}, {"TargetTileY", "2"}, {"PatrolRadius", "1"},
                                  {"MaxPursuitDistance", "4"}, {"TargetPlayerID", "1"}};

// The world of AITestWorld with units that take their requests on the
// event centre's next tick.
class AIUnitBehaviorExecute : public AITestWorld
{
protected:
    // The base fixture leaves players 0 and 1 at war. Both directions are put back to level 6
    // here, so a war seen later can only come from the behaviour under test. The listener maker is
    // installed before a test places its first unit.
    void SetUp() override
    {
        AITestWorld::SetUp();
        CreateGameEventCenter();
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        CUnitListener::InstallMaker();
        for (int32_t index = 0; index < 3; ++index) {
            ASSERT_EQ(m_World->GetPlayer(index)->CreateListener(), 1);
        }
        Self().SetRelationLevel(1, 6);
        m_World->GetPlayer(1)->SetRelationLevel(0, 6);
    }

    // The world is cleared while the event centre still exists, as units and players were given
    // listeners during the test. The base class clears the world a second time, which must stay
    // harmless.
    void TearDown() override
    {
        m_World->Clear();
        // The maker is global state and would otherwise carry over into the next test.
        SetUnitListenerMaker(nullptr);
        DestroyGameEventCenter();
        AITestWorld::TearDown();
    }

    // PlaceUnit sets just a world position. A marching unit also needs its mapper, its tile, moves
    // to spend and a listener to receive the posted requests. Enemies that serve merely as targets
    // are placed with plain PlaceUnit.
    CUnit* PlaceListeningUnit(int32_t owner, int32_t id, int32_t x, int32_t y)
    {
        CUnit* unit = PlaceUnit(owner, id, x, y);
        unit->SetSectorMapper(m_Mapper);
        unit->SetTilePosition(x, y, 0.0f, 0.0f, false);
        unit->SetMovesLeft(10);
        EXPECT_EQ(unit->CreateListener(), 1);
        return unit;
    }
};
} // namespace

TEST(AIUnitBehavior, FieldsReadWriteAndSurviveTheSavedRecord)
{
    SmartPtr<CAIUnitBehavior> wave = MakeWave(MARCH_ON_PLAYER_1);
    EXPECT_EQ(wave->SetField("InternalName", "Raid"), 1);
    EXPECT_EQ(wave->SetField("Wave", "3"), 0);
    const auto* typed = dynamic_cast<CAIUnitBehavior_WaveTowardsTarget*>(wave.Get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->GetTargetTileX(), 12);
    EXPECT_EQ(typed->GetMaxPursuitDistance(), 4);

    // Holds defaults, so the equality after loading can only come from the saved bytes.
    SmartPtr<CAIUnitBehavior> fresh = MakeWave({});
    const auto* initial = dynamic_cast<CAIUnitBehavior_WaveTowardsTarget*>(fresh.Get());
    EXPECT_EQ(initial->GetTargetTileX(), -1);
    EXPECT_EQ(initial->GetPatrolRadius(), -1);
    EXPECT_EQ(initial->GetMaxPursuitDistance(), 10000);
    EXPECT_EQ(initial->GetTargetPlayerID(), -1);

    const std::vector<uint8_t> bytes = SaveToBytes(*wave, TEST_ARCHIVE_VERSION);
    ASSERT_EQ(LoadFromBytes(*fresh, bytes), 1);
    // Checked apart from IsSameAs, which ignores the name.
    EXPECT_STREQ(fresh->GetInternalName(), "Raid");
    EXPECT_EQ(fresh->IsSameAs(wave.Get()), 1);

    // Cut short: nothing is taken and the load fails.
    SmartPtr<CAIUnitBehavior> cut = MakeWave({});
    CTestLog log;
    EXPECT_EQ(LoadFromBytes(*cut, std::vector<uint8_t>(bytes.begin(), bytes.end() - 3)), 0);
    EXPECT_GE(log.Count("ERROR: "), 1u);
    EXPECT_EQ(cut->IsSameAs(wave.Get()), 0);
}

TEST(AIUnitBehavior, SameValuesMakeTheSameBehaviourAndTheUnitCarriesIt)
{
    SmartPtr<CAIUnitBehavior> wave = MakeWave(MARCH_ON_PLAYER_1);
    struct SCase { const char* name; Fields changes; int32_t same; };
    const SCase cases[] = {
        {"equal values", {}, 1},
        {"equal values, another name", {{"InternalName", "Other"}}, 1},
        {"another tile", {{"TargetTileY", "3"}}, 0},
        {"another radius", {{"PatrolRadius", "2"}}, 0},
        {"another pursuit", {{"MaxPursuitDistance", "5"}}, 0},
        {"another player", {{"TargetPlayerID", "2"}}, 0},
    };
    // Each pair is compared in both directions, so a comparison that looks at one side's fields
    // alone would show up.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CAIUnitBehavior> other = MakeWave(MARCH_ON_PLAYER_1);
        for (const auto& change : c.changes) {
            other->SetField(change.first, change.second);
        }
        EXPECT_EQ(wave->IsSameAs(other.Get()), c.same);
        EXPECT_EQ(other->IsSameAs(wave.Get()), c.same);

        CUnit unit(nullptr, nullptr, nullptr);
        EXPECT_EQ(wave->IsCarriedBy(&unit), 0) << "a unit without a behaviour";
        unit.SetAIUnitBehavior(other.Get());
        EXPECT_EQ(wave->IsCarriedBy(&unit), c.same);
        unit.SetAIUnitBehavior(nullptr);
    }
    EXPECT_EQ(wave->IsSameAs(nullptr), 0);
    EXPECT_EQ(wave->IsCarriedBy(nullptr), 0);
}

// The unit at (2, 2) marches on (12, 2), or turns on an enemy of the target
// player strictly nearer than 4 tiles; inside the patrol radius it stays.
TEST_F(AIUnitBehaviorExecute, WaveMarchesOnItsTargetOrTheNearEnemy)
{
    SmartPtr<CAIUnitBehavior> wave = MakeWave(MARCH_ON_PLAYER_1);
    struct SCase { const char* name; int32_t enemyX; int32_t unitX; int32_t destinationX; };
    // An enemyX of -1 places no enemy and a destinationX of -1 expects no move. From x = 2 an
    // enemy at 5 is 3 tiles off, under the limit of 4; one at 6 is exactly 4 off and is ignored.
    // From x = 11 the target at 12 is 1 tile away, within the radius of 1.
    const SCase cases[] = {
        {"no enemy near: the target tile", -1, 2, 12},
        {"enemy 3 tiles off: the enemy", 5, 2, 5},
        {"enemy 4 tiles off: still the target tile", 6, 2, 12},
        {"inside the patrol radius: no move", -1, 11, -1},
    };
    // Runs on across the cases, so no id is used twice: 100, then 101 and 102, 103 and 104, and
    // 105.
    int32_t id = 100;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.enemyX >= 0) {
            PlaceUnit(1, id++, c.enemyX, 2);
        }
        CUnit* unit = PlaceListeningUnit(0, id++, c.unitX, 2);
        wave->Execute(unit);
        GetGameEventCenter()->ProcessQueue();
        EXPECT_TRUE(Self().IsAtWarWith(1)) << "war is declared on the target player";
        if (c.destinationX < 0) {
            EXPECT_FALSE(unit->HasDestination());
        } else {
            // Stops the test before a destination that does not exist is read.
            ASSERT_TRUE(unit->HasDestination());
            EXPECT_EQ(unit->GetDestination().m_X, c.destinationX);
            EXPECT_EQ(unit->GetDestination().m_Y, 2);
        }
        // Each case starts from an empty map at peace, a turn later (a war
        // is asked for once a turn).
        for (CUnit* held : m_World->HoldUnits()) {
            // The reference held on each unit keeps it valid through Destroy; Release then gives
            // it back.
            held->Destroy(1, 1);
            held->Release();
        }
        Self().SetRelationLevel(1, 6);
        m_World->GetPlayer(1)->SetRelationLevel(0, 6);
        m_World->TurnNumber += 1;
    }
    wave->Execute(nullptr);
}

// A member stays in an army marching on the same target; under an army
// without it (or with another) it asks to leave for the target's area.
TEST_F(AIUnitBehaviorExecute, ArmyMemberLeavesOnlyAnArmyWithoutTheSameBehaviour)
{
    SmartPtr<CAIUnitBehavior> wave = MakeWave(MARCH_ON_PLAYER_1);
    SmartPtr<CAIUnitBehavior> equal = MakeWave(MARCH_ON_PLAYER_1);
    SmartPtr<CAIUnitBehavior> other = MakeWave({{"TargetTileX", "3"}});
    // War is set beforehand, so no war request is queued and the count holds the request to leave
    // alone.
    Self().SetRelationLevel(1, CPlayerRelationsType::LEVEL_WAR);
    struct SCase { const char* name; CAIUnitBehavior* armyBehavior; size_t posted; };
    const SCase cases[] = {
        {"army carries an equal behaviour", equal.Get(), 0},
        {"army carries another behaviour", other.Get(), 1},
        {"army carries none", nullptr, 1},
    };
    CUnit* army = PlaceListeningUnit(0, 1, 4, 4);
    CUnit* member = PlaceListeningUnit(0, 2, 4, 4);
    ASSERT_EQ(army->AddArmyMember(member, 1), 1);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        army->SetAIUnitBehavior(c.armyBehavior);
        // The queue is not processed between cases, so the member stays in the army throughout and
        // earlier requests remain queued. Only the difference belongs to the current case.
        const size_t before = GetGameEventCenter()->GetQueuedCount();
        wave->Execute(member);
        EXPECT_EQ(GetGameEventCenter()->GetQueuedCount() - before, c.posted);
    }
}

// The war the behaviour starts is a posted request, as every change of a
// computer player's turn: nothing changes before the game thread applies
// it, then both players are at war. However many units carry the
// behaviour, one request a turn goes out and one report line, with the
// reason "behaviour"; after a peace the next turn's march declares again.
TEST_F(AIUnitBehaviorExecute, WaveWarIsPostedOnceATurnAndReported)
{
    SmartPtr<CAIUnitBehavior> wave = MakeWave(MARCH_ON_PLAYER_1);
    CUnit* first = PlaceListeningUnit(0, 1, 2, 2);
    CUnit* second = PlaceListeningUnit(0, 2, 2, 3);
    // Delivers whatever placing the units may have queued before the war is looked at.
    GetGameEventCenter()->ProcessQueue();
    // Taking the notes also empties them, so each call counts just the lines added since the
    // previous one.
    auto countWarLines = [&] {
        size_t count = 0;
        for (const std::string& note : Self().TakeDecisionNotes()) {
            count += note.rfind("Declares war on", 0) == 0 && note.find("(behaviour)") != std::string::npos ? 1 : 0;
        }
        return count;
    };

    wave->Execute(first);
    wave->Execute(second);
    EXPECT_FALSE(Self().IsAtWarWith(1)) << "not set on the turn's thread";
    EXPECT_EQ(countWarLines(), 1u);
    // The request is still queued and the players are still at peace, so it is the once-a-turn
    // limit that keeps this call silent, not the war.
    wave->Execute(first);
    EXPECT_EQ(countWarLines(), 0u) << "once a turn";
    GetGameEventCenter()->ProcessQueue();
    EXPECT_TRUE(Self().IsAtWarWith(1));
    EXPECT_TRUE(m_World->GetPlayer(1)->IsAtWarWith(0)) << "declared both ways";
    wave->Execute(second);
    EXPECT_EQ(countWarLines(), 0u) << "at war: nothing more";

    Self().SetRelationLevel(1, 6);
    m_World->GetPlayer(1)->SetRelationLevel(0, 6);
    // Peace alone would not be enough: within the same turn the limit would still hold back a
    // second declaration.
    m_World->TurnNumber += 1;
    wave->Execute(first);
    EXPECT_EQ(countWarLines(), 1u) << "a new turn after a peace";
}
