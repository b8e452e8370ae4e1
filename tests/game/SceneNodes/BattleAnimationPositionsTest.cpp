/*
 * Places two units on a small map, runs the battle animation set-up on them and checks who fights
 * whom and where each member walks. The work has two steps: the pairing writes an opponent's list
 * index into each member record, and the position step reads those indices to lay out meeting
 * points and store target offsets. SetUpBattleAnimation runs both and also turns the units, while
 * several tests call one step alone. The code under test reads the current sector mapper, the
 * option table and the global definitions, so the fixture installs these before a test and takes
 * them away after it.
 */
#include "game/SceneNodes/BattleAnimationPositions.h"

#include "platform/os/CrtRandom.h"
#include "engine/Core/Directions.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/Core/RandomHelpers.h"
#include "engine/SectorMapper.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "tests/game/Battle/TacticalUnitTestSupport.h"
#include "../../engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr float PLACE_TEST_MELEE = 10.0f;
constexpr float PLACE_TEST_WIDE = 40.0f;
constexpr int32_t PLACE_TEST_TILE = 100;

// Two units a little apart on a map of 100-unit tiles, with the movement
// option on and approach distances of their own (10 melee, 40 wide), so a
// wrong constant shows. Unit types: "Footman" (melee), "Catapult"
// (stationary), "Lancer" (wide attack), "Beast" (monster).
class BattleAnimationPositions : public CTacticalUnitTest
{
protected:
    // The unit types must be read and finished before a test makes units of them. Footman names no
    // behaviour and so gets the default one, which the boat test sees logged as 0.
    void SetUp() override
    {
        CTacticalUnitTest::SetUp();
        ReadXml("<UnitTypes><UnitType InternalName='Footman'><DisplayName>Footman</DisplayName></UnitType>"
                "<UnitType InternalName='Catapult'><DisplayName>Catapult</DisplayName>"
                "<BattleAnimationBehavior>Stationary</BattleAnimationBehavior></UnitType>"
                "<UnitType InternalName='Lancer'><DisplayName>Lancer</DisplayName>"
                "<BattleAnimationBehavior>WideAttack</BattleAnimationBehavior></UnitType>"
                "<UnitType InternalName='Beast'><DisplayName>Beast</DisplayName>"
                "<BattleAnimationBehavior>Monster</BattleAnimationBehavior></UnitType></UnitTypes>");
        FinishLoadingAllDefinitions();
        // The fixture keeps this reference until TearDown releases it. The distances are written
        // straight into the object that the code under test reads.
        m_Defs = CreateGlobalDefs();
        ASSERT_NE(m_Defs, nullptr);
        m_Defs->MeleeAttackDistance = PLACE_TEST_MELEE;
        m_Defs->WideAttackDistance = PLACE_TEST_WIDE;
        SetMovementOption(1);
        // With 100-unit tiles, x = 150 lies in tile 1 and x = 350 in tile 3, the places most tests
        // use.
        ASSERT_EQ(m_Mapper.Initialize(PLACE_TEST_TILE, PLACE_TEST_TILE, 4, 4, 4, 4), S_OK);
        CSectorMapper::SetCurrentSectorMapper(&m_Mapper);
    }

    // Runs even when SetUp stopped at a failed assertion, hence the null check on the definitions.
    void TearDown() override
    {
        CSectorMapper::SetCurrentSectorMapper(nullptr);
        SetPrefsOptionTable(nullptr);
        if (m_Defs != nullptr) {
            m_Defs->Release();
        }
        // Tactical units are built on raw pointers to the world units, so they have to go first.
        m_Tactical.clear();
        m_World.clear();
        CTacticalUnitTest::TearDown();
    }

    // Replaces the whole table, so a test can call it again to change the option that SetUp
    // switched on. The option sits at index 42, the last place in a table of 43.
    static void SetMovementOption(int32_t on)
    {
        auto table = std::make_unique<CPrefsOptionTable>(43);
        table->RegisterBoolOption("GameOptions", "AllowUnitBattleMovementWithinTile", 42, on);
        SetPrefsOptionTable(std::move(table));
    }

    // A world unit of the type with `members` records, the first `dead` of
    // them dead, at the position; member i stands at (0, 10 i) in the
    // formation.
    CUnit* AddWorld(const char* type, int32_t id, float x, float y, int32_t members, int32_t dead = 0)
    {
        // The vector owns the unit, and the raw pointer returned stays good until TearDown clears
        // it. Adding more units may move the owning pointers but not the units.
        m_World.push_back(MakeWorldUnit({}, "Single", type, id));
        CUnit* unit = m_World.back().get();
        unit->SetPosition(x, y, 0.0f);
        FillMembers(unit->GetCharacterGfxDataList(), members, dead);
        return unit;
    }

    // The same, fighting as a tactical unit: its records follow its troops,
    // which keep their places when it turns.
    CTacticalUnit* AddTactical(const char* type, int32_t id, float x, float y, int32_t members, int32_t dead = 0)
    {
        // The world unit behind the tactical one gets an id 100 higher, so the two never share
        // one: tactical unit 1 stands on world unit 101.
        m_World.push_back(MakeWorldUnit({}, "Single", type, id + 100));
        m_Tactical.push_back(MakeTacticalUnit(m_World.back().get()));
        CTacticalUnit* unit = m_Tactical.back().get();
        unit->SetObjectID(id);
        unit->SetPosition(x, y, 0.0f);
        unit->SetTroopLayoutFixed(1);
        // The troops have to exist before the loop below can reach them by index.
        unit->SetTroopModelCount(members);
        for (int32_t i = 0; i < members; ++i) {
            STacticalTroop* troop = unit->GetTroop(i);
            troop->shownDead = i < dead ? 1 : 0;
            troop->position.y = 10.0f * float(i);
        }
        // The troops were edited by hand, so the records are rebuilt from them before any pairing
        // reads dead flags or positions.
        unit->RefreshCharacterGfxData();
        return unit;
    }

    // Replaces whatever the list held. For three members with one dead, the records stand at 0, 10
    // and 20 and the one at 0 is dead. Opponents are left at the record's own default.
    static void FillMembers(CharacterGfxDataList* list, int32_t members, int32_t dead)
    {
        list->clear();
        for (int32_t i = 0; i < members; ++i) {
            auto record = std::make_unique<CharacterGfxData>();
            record->dead = i < dead ? 1 : 0;
            record->position[1] = 10.0f * float(i);
            list->push_back(std::move(record));
        }
    }

    // The opponents by list index, where -1 means a member without one. A missing record shows as
    // -99 so that it can't be mistaken for that.
    static std::vector<int32_t> Targets(const CharacterGfxDataList& list)
    {
        std::vector<int32_t> targets;
        for (const std::unique_ptr<CharacterGfxData>& record : list) {
            targets.push_back(record != nullptr ? record->target : -99);
        }
        return targets;
    }

    // Reads each record without a null check, so it takes lists without gaps.
    static std::vector<int32_t> Moving(const CharacterGfxDataList& list)
    {
        std::vector<int32_t> moving;
        for (const std::unique_ptr<CharacterGfxData>& record : list) {
            moving.push_back(record->moving);
        }
        return moving;
    }

    // The expected values are offsets from the unit's own position, not map coordinates: a unit at
    // x = 150 that walks to x = 240 has a target of 90.
    static void ExpectTarget(const CharacterGfxData& record, float x, float y)
    {
        EXPECT_EQ(record.moving, 1);
        EXPECT_NEAR(record.targetPosition[0], x, 0.001f);
        EXPECT_NEAR(record.targetPosition[1], y, 0.001f);
        EXPECT_FLOAT_EQ(record.targetPosition[2], 0.0f);
    }

    // The shift of the meeting line as the rule reads: the classic
    // generator seeded with both units' tiles and ids, one draw in 0..20.
    // The thread's own generator is put back afterwards.
    static float ExpectedJitter(const CBasicGameObject& a, const CBasicGameObject& b)
    {
        // The generator's state is read before seeding and written back after the draw, so a test
        // can call this between its own checks without disturbing them.
        const uint32_t saved = platform::CrtRandState();
        // A plain sum, so swapping the units gives the same seed. For ids 1 and 2 on tiles (1, 1)
        // and (3, 1) it is 6 + 3 = 9.
        platform::CrtSrand(uint32_t(a.GetTileX() + a.GetTileY() + b.GetTileX() + b.GetTileY() + a.GetObjectID() +
                                    b.GetObjectID()));
        const float r = RandomFloatInRange(0.0f, 20.0f);
        platform::CrtSrand(saved);
        return r;
    }

    COrvaneDefs* m_Defs = nullptr;
    CSectorMapper m_Mapper;
    std::vector<UnitPtr<CUnit>> m_World;
    // Declared after the world units it depends on, so it would also be destroyed before them.
    std::vector<TacticalUnitPtr> m_Tactical;
};

// One to one makes as many pairs as the smaller living side allows, running backwards through one
// side: living a1, a2, a3 against b1, b2 gives a1 with b2 and a2 with b1, and a3 stays without.
// The spread takes the member's index modulo the other side's count, so five against two get 0, 1,
// 0, 1, 0. The behaviours of the two units choose between the rules, and a stationary or monster
// side in these cases leads to the spread.
TEST_F(BattleAnimationPositions, PairsMembersByTheRuleTheBehavioursCallFor)
{
    struct SCase
    {
        const char* name;
        const char* typeA;
        int32_t membersA;
        int32_t deadA;
        const char* typeB;
        int32_t membersB;
        int32_t deadB;
        // Expected opponents by list index, one entry per member, dead ones included.
        std::vector<int32_t> targetsA;
        std::vector<int32_t> targetsB;
    };
    const SCase cases[] = {
        // The last attacker meets the first living defender; the surplus keep none.
        {"one to one, 5 against 2", "Footman", 5, 0, "Footman", 2, 0, {1, 0, -1, -1, -1}, {1, 0}},
        {"one to one, 2 against 5", "Footman", 2, 0, "Footman", 5, 0, {1, 0}, {1, 0, -1, -1, -1}},
        {"one to one, dead at the front", "Footman", 4, 1, "Footman", 3, 1, {-1, 2, 1, -1}, {-1, 2, 1}},
        // Every member of the larger side gets one, in turn by its list index;
        // each defender faces the first that chose it.
        {"spread, 5 against 2 stationary", "Footman", 5, 0, "Catapult", 2, 0, {0, 1, 0, 1, 0}, {0, 1}},
        {"spread, 3 wide against 2 stationary", "Lancer", 3, 0, "Catapult", 2, 0, {0, 1, 0}, {0, 1}},
        {"spread, stationary first against 5", "Catapult", 2, 0, "Footman", 5, 0, {0, 1}, {0, 1, 0, 1, 0}},
        {"spread, monster against 3 melee", "Beast", 1, 0, "Footman", 3, 0, {0}, {0, 0, 0}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // New units for every case, since opponents stay in the records and would leak into the
        // next one.
        CTacticalUnit* a = AddTactical(c.typeA, 1, 150.0f, 150.0f, c.membersA, c.deadA);
        CTacticalUnit* b = AddTactical(c.typeB, 2, 350.0f, 150.0f, c.membersB, c.deadB);
        ChooseCharacterGfxDataBattleTargets(a, b);
        EXPECT_EQ(Targets(*a->GetCharacterGfxDataList()), c.targetsA);
        EXPECT_EQ(Targets(*b->GetCharacterGfxDataList()), c.targetsB);
    }
}

TEST_F(BattleAnimationPositions, PairingWithNobodyOnOneSideWarnsOrDoesNothing)
{
    CTestLog log;
    // Three members, all dead: the list isn't empty, but nobody in it can be paired.
    CTacticalUnit* a = AddTactical("Footman", 1, 150.0f, 150.0f, 3, 3);
    CTacticalUnit* b = AddTactical("Footman", 2, 350.0f, 150.0f, 2);
    ChooseCharacterGfxDataBattleTargets_OneToOne(a, b);
    EXPECT_EQ(log.Count("WARNING: ChooseCharacterGfxDataBattleTargets_OneToOne detected 0 attackers and 2 "
                        "defenders, aborting"),
              1u);
    // The spread turns by the other side's count: none there must not divide by 0.
    ChooseCharacterGfxDataBattleTargets_Spread(b, a);
    // Neither call gave anyone an opponent, so the records keep their starting -1.
    EXPECT_EQ(Targets(*a->GetCharacterGfxDataList()), (std::vector<int32_t>{-1, -1, -1}));
    EXPECT_EQ(Targets(*b->GetCharacterGfxDataList()), (std::vector<int32_t>{-1, -1}));
}

// Switching the option off makes a plain melee unit count as stationary. The pairing still comes
// out in the one-to-one pattern, so members have someone to face although nobody moves.
TEST_F(BattleAnimationPositions, WithTheMovementOptionOffMembersArePairedButNobodyWalks)
{
    SetMovementOption(0);
    CTacticalUnit* a = AddTactical("Footman", 1, 150.0f, 150.0f, 3);
    CTacticalUnit* b = AddTactical("Footman", 2, 350.0f, 150.0f, 2);
    EXPECT_EQ(GetBattleAnimationBehavior(a), BattleAnimationBehavior::Stationary);
    SetUpBattleAnimation(a, b);
    EXPECT_EQ(Targets(*a->GetCharacterGfxDataList()), (std::vector<int32_t>{1, 0, -1}));
    EXPECT_EQ(Targets(*b->GetCharacterGfxDataList()), (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(Moving(*a->GetCharacterGfxDataList()), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(Moving(*b->GetCharacterGfxDataList()), (std::vector<int32_t>{0, 0}));
    // They still turn to each other: b lies east of a.
    EXPECT_EQ(a->GetFacing(), GetDirectionToTile(1, 1, 3, 1));
    EXPECT_EQ(b->GetFacing(), GetDirectionToTile(3, 1, 1, 1));
}

TEST_F(BattleAnimationPositions, OnePairMeetsAtTheMidpointShiftedByTheSeededJitter)
{
    // World units take the offset as the whole unit's; tactical units per member.
    for (const bool tactical : {false, true}) {
        SCOPED_TRACE(tactical ? "tactical units" : "world units");
        CBasicGameObject* a = tactical ? static_cast<CBasicGameObject*>(AddTactical("Footman", 1, 150.0f, 150.0f, 1))
                                       : AddWorld("Footman", 1, 150.0f, 150.0f, 1);
        CBasicGameObject* b = tactical ? static_cast<CBasicGameObject*>(AddTactical("Footman", 2, 350.0f, 150.0f, 1))
                                       : AddWorld("Footman", 2, 350.0f, 150.0f, 1);
        // The jitter reseeds the thread's generator, so its state is noted here to prove that the
        // set-up puts it back. Other users of the generator would otherwise get a repeated
        // sequence after each battle.
        const uint32_t threadState = platform::CrtRandState();
        SetUpBattleAnimation(a, b);
        EXPECT_EQ(platform::CrtRandState(), threadState) << "the thread's generator moved";

        // The line lies at the midpoint (250, 150), moved toward the unit of
        // the lower id; a stops the melee distance before it, b as far after.
        const float line = 250.0f - ExpectedJitter(*a, *b);
        // Offsets from each unit's own x. For a jitter of r, a gets 250 - r - 150 - 10 = 90 - r
        // and b gets 250 - r - 350 + 10 = -90 - r, so the two stop 20 apart whatever r is.
        const float expectedA[3] = {line - 150.0f - PLACE_TEST_MELEE, 0.0f, 0.0f};
        const float expectedB[3] = {line - 350.0f + PLACE_TEST_MELEE, 0.0f, 0.0f};
        if (tactical) {
            ExpectTarget(*(*static_cast<CTacticalUnit*>(a)->GetCharacterGfxDataList())[0], expectedA[0], 0.0f);
            ExpectTarget(*(*static_cast<CTacticalUnit*>(b)->GetCharacterGfxDataList())[0], expectedB[0], 0.0f);
        } else {
            float offset[3] = {};
            // A result of 1 says that a target is set; only then is the offset worth reading.
            ASSERT_EQ(static_cast<CUnit*>(a)->GetBattleTargetOffset(offset), 1);
            EXPECT_NEAR(offset[0], expectedA[0], 0.001f);
            EXPECT_NEAR(offset[1], 0.0f, 0.001f);
            ASSERT_EQ(static_cast<CUnit*>(b)->GetBattleTargetOffset(offset), 1);
            EXPECT_NEAR(offset[0], expectedB[0], 0.001f);
        }
    }
}

// The flag on one unit is enough to drop the jitter for both. The offsets are then exactly 90 for
// a and -90 for b, which is why other tests set it when they need fixed numbers.
TEST_F(BattleAnimationPositions, AMaulingAttackerMeetsOnTheUnshiftedLine)
{
    CTacticalUnit* a = AddTactical("Footman", 1, 150.0f, 150.0f, 1);
    CTacticalUnit* b = AddTactical("Footman", 2, 350.0f, 150.0f, 1);
    a->SetMaulActive(1);
    SetUpBattleAnimation(a, b);
    ExpectTarget(*(*a->GetCharacterGfxDataList())[0], 250.0f - 150.0f - PLACE_TEST_MELEE, 0.0f);
    ExpectTarget(*(*b->GetCharacterGfxDataList())[0], 250.0f - 350.0f + PLACE_TEST_MELEE, 0.0f);
}

TEST_F(BattleAnimationPositions, TheLineIsSpacedAcrossTheTileAndTheSameWhicheverUnitComesFirst)
{
    struct SCase { int32_t pairs; float spacing; };
    // A tile of 100: half of it for two points, a whole tile over the gaps
    // for more (integer division).
    const SCase cases[] = {{1, 0.0f}, {2, 50.0f}, {3, 50.0f}, {4, 33.0f}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pairs);
        // The units stand 200 apart in x and 100 in y, so the line between them is slanted and a
        // mix-up of the axes would show. The midpoint is (250, 200).
        CTacticalUnit* a = AddTactical("Footman", 1, 150.0f, 150.0f, c.pairs);
        CTacticalUnit* b = AddTactical("Footman", 2, 350.0f, 250.0f, c.pairs);
        // The number of points comes from the opponents in the records, so the pairing has to run
        // before the points are computed.
        ChooseCharacterGfxDataBattleTargets(a, b);
        const CharacterGfxDataList* listA = a->GetCharacterGfxDataList();
        const CharacterGfxDataList* listB = b->GetCharacterGfxDataList();
        for (const bool jitter : {false, true}) {
            SCOPED_TRACE(jitter ? "jitter" : "no jitter");
            const std::vector<SBattleLinePoint> forward = ComputeBattleLinePoints(a, b, jitter, listA, listB);
            // Units and lists are swapped together; a list must always belong to the unit in the
            // same position.
            const std::vector<SBattleLinePoint> swapped = ComputeBattleLinePoints(b, a, jitter, listB, listA);
            ASSERT_EQ(forward.size(), size_t(c.pairs));
            ASSERT_EQ(swapped.size(), forward.size());
            for (size_t k = 0; k < forward.size(); ++k) {
                EXPECT_FLOAT_EQ(forward[k].x, swapped[k].x);
                EXPECT_FLOAT_EQ(forward[k].y, swapped[k].y);
            }
            // With jitter the swap check above is enough; the exact positions below hold for the
            // unshifted line.
            if (jitter) {
                continue;
            }
            // Across the line between the units (a - b = (-200, -100)): the
            // side (-100, 200) / |..|; points at 0, -1, +1, -2 spacings.
            const float sideX = -100.0f / std::sqrt(50000.0f);
            const float sideY = 200.0f / std::sqrt(50000.0f);
            // Points go out from the middle on alternating sides. The first always lies on the
            // midpoint, so an even number of points is not centred on it.
            const float steps[] = {0.0f, -1.0f, 1.0f, -2.0f};
            for (size_t k = 0; k < forward.size(); ++k) {
                EXPECT_NEAR(forward[k].x, 250.0f + sideX * c.spacing * steps[k], 0.001f);
                EXPECT_NEAR(forward[k].y, 200.0f + sideY * c.spacing * steps[k], 0.001f);
            }
        }
    }
}

// The jitter hangs on tiles and ids alone, so working out the same fight twice can't make its
// meeting line jump.
TEST_F(BattleAnimationPositions, TheSameUnitsOnTheSameTilesAlwaysGetTheSameJitter)
{
    CTacticalUnit* a = AddTactical("Footman", 1, 150.0f, 150.0f, 1);
    CTacticalUnit* b = AddTactical("Footman", 2, 350.0f, 150.0f, 1);
    // On the same spot as b, so the id is the one thing that changes the seed: 9 for a with b, 10
    // for a with c.
    CTacticalUnit* c = AddTactical("Footman", 3, 350.0f, 150.0f, 1);
    ChooseCharacterGfxDataBattleTargets(a, b);
    const uint32_t threadState = platform::CrtRandState();
    const auto first = ComputeBattleLinePoints(a, b, true, a->GetCharacterGfxDataList(), b->GetCharacterGfxDataList());
    const auto again = ComputeBattleLinePoints(a, b, true, a->GetCharacterGfxDataList(), b->GetCharacterGfxDataList());
    EXPECT_EQ(platform::CrtRandState(), threadState);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_FLOAT_EQ(first[0].x, again[0].x);
    EXPECT_NEAR(first[0].x, 250.0f - ExpectedJitter(*a, *b), 0.001f);
    // Another unit id is another seed.
    ClearBattleTargets(a);
    // The clear before this removes the opponent that a got from the fight with b, so the points
    // below count the new pairing alone.
    ChooseCharacterGfxDataBattleTargets(a, c);
    const auto other = ComputeBattleLinePoints(a, c, true, a->GetCharacterGfxDataList(), c->GetCharacterGfxDataList());
    ASSERT_EQ(other.size(), 1u);
    EXPECT_NEAR(other[0].x, 250.0f - ExpectedJitter(*a, *c), 0.001f);
    // The two draws must differ, or the check above would pass even if the id played no part in
    // the seed.
    EXPECT_NE(ExpectedJitter(*a, *b), ExpectedJitter(*a, *c));
}

// Units on one spot have no direction between them: the difference is (0, 0) and its length 0, so
// dividing by it would give values that are not finite. All three points are expected on the spot
// itself, with neither spacing nor jitter.
TEST_F(BattleAnimationPositions, UnitsOnOneSpotGetFinitePointsAndOffsets)
{
    CTacticalUnit* a = AddTactical("Footman", 1, 150.0f, 150.0f, 3);
    CTacticalUnit* b = AddTactical("Footman", 2, 150.0f, 150.0f, 3);
    SetUpBattleAnimation(a, b);
    const auto points = ComputeBattleLinePoints(a, b, true, a->GetCharacterGfxDataList(), b->GetCharacterGfxDataList());
    ASSERT_EQ(points.size(), 3u);
    for (const SBattleLinePoint& point : points) {
        EXPECT_FLOAT_EQ(point.x, 150.0f);
        EXPECT_FLOAT_EQ(point.y, 150.0f);
    }
    for (const CTacticalUnit* unit : {a, b}) {
        for (const std::unique_ptr<CharacterGfxData>& record : *unit->GetCharacterGfxDataList()) {
            // A not-a-number or infinite offset would reach the drawing as a position, so both
            // parts are checked for every member of both units.
            EXPECT_TRUE(std::isfinite(record->targetPosition[0]) && std::isfinite(record->targetPosition[1]));
        }
    }
}

TEST_F(BattleAnimationPositions, MembersBeyondTheMeetingPointsKeepTheirPlace)
{
    // a's middle member names a defender past b's list: it counts for no
    // point, so only two points exist for a's three members with a target.
    CTacticalUnit* a = AddTactical("Footman", 1, 150.0f, 150.0f, 3);
    CTacticalUnit* b = AddTactical("Footman", 2, 350.0f, 150.0f, 2);
    a->SetMaulActive(1);
    CharacterGfxDataList& listA = *a->GetCharacterGfxDataList();
    CharacterGfxDataList& listB = *b->GetCharacterGfxDataList();
    listA[0]->target = 0;
    listA[1]->target = 7;
    listA[2]->target = 1;
    listB[0]->target = 0;
    listB[1]->target = 2;
    // Just the position step: SetUpBattleAnimation would pair first and overwrite the opponents
    // written by hand above.
    CalculateBattleAnimationPositions(a, b);
    // Points are handed out in list order to members that have an opponent, valid or not. a0 and
    // a1 take the two points, so a2 stays in place although its opponent exists.
    EXPECT_EQ(Moving(listA), (std::vector<int32_t>{1, 1, 0}));
    EXPECT_EQ(Moving(listB), (std::vector<int32_t>{1, 1}));

    // A member without a record is passed over.
    CUnit* c = AddWorld("Footman", 3, 150.0f, 150.0f, 2);
    CUnit* d = AddWorld("Footman", 4, 350.0f, 150.0f, 2);
    // The list becomes first member, gap, second member, so the code has to step over a null in
    // the middle.
    c->GetCharacterGfxDataList()->insert(c->GetCharacterGfxDataList()->begin() + 1, nullptr);
    SetUpBattleAnimation(c, d);
    // The gap reads as -99. The member after it gets d's first one, and the member before it is
    // left without an opponent.
    EXPECT_EQ(Targets(*c->GetCharacterGfxDataList()), (std::vector<int32_t>{-1, -99, 0}));
    float offset[3] = {};
    // The whole unit's offset is still set despite the gap and the unpaired member.
    EXPECT_EQ(c->GetBattleTargetOffset(offset), 1);
}

// Against a prone unit there is no shared meeting line. Each attacker goes to its own defender's
// place in the formation and stops 15 before it, a distance apart from the 10 and 40 set in the
// definitions.
TEST_F(BattleAnimationPositions, AMeleeAttackerStopsShortOfEachProneDefenderItFights)
{
    CTacticalUnit* a = AddTactical("Footman", 1, 150.0f, 150.0f, 2);
    CTacticalUnit* b = AddTactical("Footman", 2, 350.0f, 150.0f, 3, 1);
    b->SetKnockedProne(1);
    b->ResetForTurn();
    // Without this check the test could end up measuring an ordinary melee if the calls above
    // failed to make b prone.
    ASSERT_EQ(GetBattleAnimationBehavior(b), BattleAnimationBehavior::Prone);
    // Noted before the set-up, which must leave a prone unit's facing alone.
    const int32_t facingB = b->GetFacing();
    SetUpBattleAnimation(a, b);
    const CharacterGfxDataList& listA = *a->GetCharacterGfxDataList();
    // One to one past b's dead front member: a0 fights b2 (at 20 in b's
    // formation), a1 fights b1 (at 10); each stops 15 short of its own.
    EXPECT_EQ(Targets(listA), (std::vector<int32_t>{2, 1}));
    // 350 - 150 - 15 = 185 along x, with the y of b2 in its formation. The jitter plays no part,
    // so the numbers are exact.
    ExpectTarget(*listA[0], 350.0f - 150.0f - 15.0f, 20.0f);
    ExpectTarget(*listA[1], 350.0f - 150.0f - 15.0f, 10.0f);
    EXPECT_EQ(Moving(*b->GetCharacterGfxDataList()), (std::vector<int32_t>{0, 0, 0}));
    // The defender lies where it fell; the attacker turns to it.
    EXPECT_EQ(b->GetFacing(), facingB);
    EXPECT_EQ(a->GetFacing(), GetDirectionToTile(1, 1, 3, 1));
}

TEST_F(BattleAnimationPositions, DefenderPointsStayInsideTheDefendersList)
{
    CTacticalUnit* a = AddTactical("Footman", 1, 150.0f, 150.0f, 3);
    CTacticalUnit* b = AddTactical("Footman", 2, 350.0f, 150.0f, 2);
    ChooseCharacterGfxDataBattleTargets_Spread(a, b);
    ASSERT_EQ(Targets(*a->GetCharacterGfxDataList()), (std::vector<int32_t>{0, 1, 0}));
    (*a->GetCharacterGfxDataList())[2]->target = 5;
    // One point per attacker with an opponent, in map coordinates: b's position plus the
    // opponent's place in the formation. Attacker 2 now names member 5 of a list of two.
    const auto points = ComputeDefenderMemberPoints(a, b, a->GetCharacterGfxDataList(), b->GetCharacterGfxDataList());
    // The attacker with the bad index still gets a point. The battle line differs here: there such
    // a member counts for none.
    ASSERT_EQ(points.size(), 3u);
    EXPECT_FLOAT_EQ(points[0].y, 150.0f);
    // b1 stands at 10 in b's formation.
    EXPECT_FLOAT_EQ(points[1].x, 350.0f);
    EXPECT_FLOAT_EQ(points[1].y, 160.0f);
    // Past the list: the defender's own place.
    EXPECT_FLOAT_EQ(points[2].x, 350.0f);
    EXPECT_FLOAT_EQ(points[2].y, 150.0f);
}

// A stationary or monster member never walks. The wide distance of 40 applies when a wide attacker
// meets a stationary or another wide unit; against plain melee it falls back to 10.
TEST_F(BattleAnimationPositions, WideAndStationaryRulesMoveOnlyTheSidesTheyName)
{
    struct SCase
    {
        const char* name;
        const char* typeA;
        const char* typeB;
        std::vector<int32_t> movingA;
        std::vector<int32_t> movingB;
        float stopA;   // where a's first walker stops before the line (x)
    };
    const SCase cases[] = {
        {"melee against stationary", "Footman", "Catapult", {1}, {0}, PLACE_TEST_MELEE},
        {"stationary against melee", "Catapult", "Footman", {0}, {1}, 0.0f},
        {"wide against stationary", "Lancer", "Catapult", {1}, {0}, PLACE_TEST_WIDE},
        {"wide against melee", "Lancer", "Footman", {1}, {1}, PLACE_TEST_MELEE},
        {"wide against wide", "Lancer", "Lancer", {1}, {1}, PLACE_TEST_WIDE},
        {"monster against melee", "Beast", "Footman", {0}, {0}, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTacticalUnit* a = AddTactical(c.typeA, 1, 150.0f, 150.0f, 1);
        CTacticalUnit* b = AddTactical(c.typeB, 2, 350.0f, 150.0f, 1);
        // Keeps the line at x = 250 without jitter, so the stopping place can be compared with
        // fixed numbers.
        a->SetMaulActive(1);
        SetUpBattleAnimation(a, b);
        EXPECT_EQ(Moving(*a->GetCharacterGfxDataList()), c.movingA);
        EXPECT_EQ(Moving(*b->GetCharacterGfxDataList()), c.movingB);
        if (c.movingA[0] != 0) {
            // The line is 100 from a, so a wide attacker ends at 60 and a melee one at 90. This
            // holds against a stationary defender too: the walker stops before the midpoint and
            // doesn't go up to the defender.
            EXPECT_NEAR((*a->GetCharacterGfxDataList())[0]->targetPosition[0], 100.0f - c.stopA, 0.001f);
        }
    }
}

TEST_F(BattleAnimationPositions, ABoatInAMixedPairIsReportedWithBothBehaviours)
{
    CTestLog log;
    CUnit* boat = AddWorld("Footman", 1, 150.0f, 150.0f, 1);
    // The transport flag decides over the unit type: this unit is a Footman and still behaves as a
    // boat.
    boat->SetTransport(1);
    CUnit* footman = AddWorld("Footman", 2, 350.0f, 150.0f, 1);
    CUnit* beast = AddWorld("Beast", 3, 350.0f, 150.0f, 1);
    ASSERT_EQ(GetBattleAnimationBehavior(boat), BattleAnimationBehavior::Boat);
    // The position step alone is called, in both orders, as the warning names the behaviours in
    // the order the units are passed: boat is 3, melee is 0.
    CalculateBattleAnimationPositions(boat, footman);
    CalculateBattleAnimationPositions(footman, boat);
    // A monster never walks, against a boat or anything else.
    CalculateBattleAnimationPositions(beast, boat);
    EXPECT_EQ(log.Count("WARNING: No battle animation positions calculated for behavior 3 vs 0"), 1u);
    EXPECT_EQ(log.Count("WARNING: No battle animation positions calculated for behavior 0 vs 3"), 1u);
    // Counts by the common start of the message, so a total of two proves that the monster against
    // the boat logged nothing.
    EXPECT_EQ(log.Count("WARNING: No battle animation positions calculated"), 2u);
}
} // namespace
