#include "game/Battle/BattleResultsProcessing.h"

#include "engine/Core/DebugLog.h"
#include "game/AI/AIOpponent.h"
#include "game/Battle/BattleResults.h"
#include "game/Defs/TreasureDef.h"
#include "game/Defs/UnitGroupingType.h"
#include "game/Objects/Champion.h"
#include "tests/game/Objects/ArmyTestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Two players of their own in the sample game: the attacker (with a city
// to take slaves to) and the defender.
class BattleResultsProcessingTest : public CArmyTestWorld
{
protected:
    void SetUp() override
    {
        CArmyTestWorld::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_Attacker = m_World->AddPlayer(new CPlayer());
        m_Defender = m_World->AddPlayer(new CPlayer());
        ASSERT_GE(m_Attacker, 0);
        ASSERT_GE(m_Defender, 0);
    }

    // A unit of the owner on open land, or of the grouping when given.
    UnitRef MakeFighter(int32_t owner, CUnitGroupingType* grouping = nullptr)
    {
        int32_t x = 0;
        int32_t y = 0;
        EXPECT_TRUE(FindOpenRow(x, y));
        UnitRef unit = MakeUnit(owner, x, y);
        if (unit && grouping != nullptr) {
            unit->SetGroupingType(grouping);
        }
        return unit;
    }

    static SmartPtr<CUnitGroupingType> MakeGrouping(int32_t troops)
    {
        SmartPtr<CUnitGroupingType> grouping(new CUnitGroupingType());
        grouping->SetKeepAlive(0);
        grouping->SetInternalName("Grouping_Test", 1);
        grouping->SetField("TroopCount", std::to_string(troops).c_str());
        return grouping;
    }

    // Results of attacker against defender decided as outcome, each
    // participant ending with the hit points it has now.
    static SmartPtr<CBattleResults> Decided(CUnit* attacker, CUnit* defender, int32_t outcome, int32_t award = 0)
    {
        SmartPtr<CBattleResults> results(new CBattleResults(attacker, defender, 0));
        results->SetVictoryExperience(award, award);
        results->SetOutcome(outcome);
        results->CaptureFinalState();
        return results;
    }

    int32_t m_Attacker = -1;
    int32_t m_Defender = -1;
};
} // namespace

// The defeated army's ordinary dead (two of six troops) are enslaved at
// 0.5: six population for the winner's nearest city and a "Population"
// loot entry; the killer is credited with the troops of the dead only; the
// surviving winner gains its award.
TEST_F(BattleResultsProcessingTest, EnslavedDeadFeedTheWinnersCityAndTheWinnerGainsExperience)
{
    SmartPtr<CCity> home = MakeCity(m_Attacker, "Slaveholt");
    ASSERT_TRUE(home);
    CPlayer* winner = m_World->GetPlayer(m_Attacker);
    winner->AddEffectiveAbility("A_EnslaveDefeated", 0.5f);
    ASSERT_FLOAT_EQ(winner->GetAbilityValue("A_EnslaveDefeated"), 0.5f);
    SmartPtr<CUnitGroupingType> six = MakeGrouping(6);

    UnitRef attacker = MakeFighter(m_Attacker);
    UnitRef leader = MakeFighter(m_Defender, six.Get());
    UnitRef member = MakeFighter(m_Defender, six.Get());
    ASSERT_TRUE(attacker && leader && member);
    ASSERT_EQ(leader->AddArmyMember(member.Get(), 1), 1);
    const int32_t experience = attacker->GetExperience();
    const int32_t population = int32_t(home->GetPopulation());
    const int32_t killed = winner->GetTroopsKilled();

    SmartPtr<CBattleResults> results = Decided(attacker.Get(), leader.Get(), CBattleResults::OUTCOME_ATTACKER_WON, 7);
    results->SetFinalHitPoints(leader.Get(), 0);
    results->SetFinalHitPoints(member.Get(), 0);
    ASSERT_EQ(ProcessBattleResults(results.Get()), 1);
    EXPECT_TRUE(leader->IsDestroyed());
    EXPECT_TRUE(member->IsDestroyed());
    EXPECT_FALSE(attacker->IsDestroyed());
    EXPECT_GT(attacker->GetExperience(), experience) << "the award reaches the winner";
    EXPECT_EQ(int32_t(home->GetPopulation()) - population, 6);
    ASSERT_GE(results->GetLootCount(), 1);
    SmartPtr<CTreasureDef> slaves;
    slaves.Attach(results->GetLoot(results->GetLootCount() - 1));
    ASSERT_TRUE(slaves);
    EXPECT_NE(slaves->GetTitle().find("6"), std::string::npos) << slaves->GetTitle();
    EXPECT_EQ(winner->GetTroopsKilled() - killed, leader->GetTroopCount(0) + member->GetTroopCount(0));
}

// Dead champions of a side that won are injured, not killed; a dead
// sovereign of a losing side that did not escape is killed, one whose side
// escaped rises with a quarter of its hit points, and its killer is
// credited with nothing.
TEST_F(BattleResultsProcessingTest, ChampionsAndSovereignsOfASparedSideSurvive)
{
    struct SCase { const char* name; int32_t escaped; bool survives; };
    const SCase cases[] = {
        {"beaten, one escaped", 1, true},
        {"beaten, none escaped", 0, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(FindOpenRow(x, y));
        UnitRef sovereign = MakeUnit(m_Defender, x, y, "NPC_Hero_Maelis", 1, true, true);
        UnitRef attacker = MakeFighter(m_Attacker);
        ASSERT_TRUE(sovereign && attacker);
        ASSERT_TRUE(sovereign->IsSovereign());
        SmartPtr<CBattleResults> results = Decided(attacker.Get(), sovereign.Get(), CBattleResults::OUTCOME_ATTACKER_WON);
        results->SetFinalHitPoints(sovereign.Get(), 0);
        results->SetEscaped(sovereign.Get(), c.escaped);
        const int32_t killed = m_World->GetPlayer(m_Attacker)->GetTroopsKilled();
        ASSERT_EQ(ProcessBattleResults(results.Get()), 1);
        EXPECT_EQ(!sovereign->IsDestroyed(), c.survives);
        if (c.survives) {
            EXPECT_EQ(sovereign->GetHitPoints(), sovereign->GetMaxHitPoints() / 4);
            EXPECT_EQ(m_World->GetPlayer(m_Attacker)->GetTroopsKilled(), killed) << "no kill without a death";
        }
    }
}

// An attacker's win over a defended city takes it; wild creatures raze it.
TEST_F(BattleResultsProcessingTest, AWonCityBattleTakesTheCity)
{
    for (const bool wild : {false, true}) {
        SCOPED_TRACE(wild ? "wild creatures" : "a player");
        m_World->WildCreaturesPlayerIndex = wild ? m_Attacker : -1;
        SmartPtr<CCity> city = MakeCity(m_Defender, wild ? "Lastlight" : "Gatewatch");
        ASSERT_TRUE(city);
        UnitRef guard = MakeUnit(m_Defender, city->GetHubTileX(), city->GetHubTileY());
        ASSERT_TRUE(guard);
        guard->SetCity(city.Get());
        UnitRef attacker = MakeFighter(m_Attacker);
        ASSERT_TRUE(attacker);
        const size_t cities = m_World->Cities.size();

        SmartPtr<CBattleResults> results =
            Decided(attacker.Get(), guard.Get(), CBattleResults::OUTCOME_ATTACKER_WON);
        results->SetFinalHitPoints(guard.Get(), 0);
        ASSERT_EQ(results->GetCity(), city.Get());
        ASSERT_EQ(results->IsCityCaptured(), 1);
        ASSERT_EQ(ProcessBattleResults(results.Get()), 1);
        EXPECT_TRUE(guard->IsDestroyed());
        if (wild) {
            EXPECT_EQ(m_World->Cities.size(), cities - 1);
        } else {
            EXPECT_EQ(city->GetOwnerPlayerId(), m_Attacker);
            EXPECT_EQ(m_World->Cities.size(), cities);
        }
    }
}

// A fallen unit's treasure becomes loot named after it and is given to
// the winner: here gold for the winning player.
TEST_F(BattleResultsProcessingTest, TheFallensTreasureIsGivenToTheWinner)
{
    UnitRef attacker = MakeFighter(m_Attacker);
    UnitRef defender = MakeFighter(m_Defender);
    ASSERT_TRUE(attacker && defender);
    SmartPtr<CTreasureDef> gold;
    gold.Attach(CreateResourceTreasure("Gold", 25, 0));
    ASSERT_TRUE(gold);
    defender->AddTreasure(gold.Get());
    CPlayer* winner = m_World->GetPlayer(m_Attacker);
    const float before = winner->GetResourceAmount("Gold");

    SmartPtr<CBattleResults> results = Decided(attacker.Get(), defender.Get(), CBattleResults::OUTCOME_ATTACKER_WON);
    results->SetFinalHitPoints(defender.Get(), 0);
    ASSERT_EQ(ProcessBattleResults(results.Get()), 1);
    ASSERT_EQ(results->GetLootCount(), 1);
    EXPECT_STREQ(results->GetLootName(0), defender->GetName().c_str());
    EXPECT_FLOAT_EQ(winner->GetResourceAmount("Gold") - before, 25.0f);
}

// An attacker that escaped the battle on the defender's tile steps onto a
// neighbour it can stand on; outcome 1 (the defender held) changes no owner.
TEST_F(BattleResultsProcessingTest, AnEscapedAttackerStepsOntoPassableGround)
{
    UnitRef defender = MakeFighter(m_Defender);
    UnitRef attacker = MakeFighter(m_Attacker);
    ASSERT_TRUE(defender && attacker);
    attacker->SetTilePosition(defender->GetTileX(), defender->GetTileY(), 0.0f, 0.0f, true);
    SmartPtr<CBattleResults> results = Decided(attacker.Get(), defender.Get(), CBattleResults::OUTCOME_DEFENDER_WON);
    results->SetEscaped(attacker.Get(), 1);
    ASSERT_EQ(ProcessBattleResults(results.Get()), 1);
    EXPECT_FALSE(attacker->IsDestroyed());
    const int32_t x = attacker->GetTileX();
    const int32_t y = attacker->GetTileY();
    EXPECT_FALSE(x == defender->GetTileX() && y == defender->GetTileY());
    EXPECT_LE(std::abs(x - defender->GetTileX()), 1);
    EXPECT_LE(std::abs(y - defender->GetTileY()), 1);
    EXPECT_NE(m_World->MapData->IsTilePassable(uint32_t(x), uint32_t(y), attacker->GetMovementType()), 0);
}

// Bad input changes nothing: no results, an undecided battle, units that
// belong to no player (no defending side is found).
TEST_F(BattleResultsProcessingTest, BadInputIsRefused)
{
    EXPECT_EQ(ProcessBattleResults(nullptr), 0);
    EXPECT_EQ(KillUnit(nullptr, m_Attacker, 1, nullptr), 0);
    EXPECT_EQ(RemoveDeadUnitsFromArmy(nullptr, m_Attacker, 0, 0, nullptr), nullptr);

    UnitRef attacker = MakeFighter(m_Attacker);
    UnitRef defender = MakeFighter(m_Defender);
    ASSERT_TRUE(attacker && defender);
    SmartPtr<CBattleResults> undecided(new CBattleResults(attacker.Get(), defender.Get(), 0));
    undecided->SetFinalHitPoints(defender.Get(), 0);
    EXPECT_EQ(ProcessBattleResults(undecided.Get()), 0);
    EXPECT_FALSE(defender->IsDestroyed());

    UnitRef stray = MakeFighter(m_Attacker);
    UnitRef other = MakeFighter(m_Defender);
    ASSERT_TRUE(stray && other);
    stray->SetOwner(-1);
    other->SetOwner(-1);
    SmartPtr<CBattleResults> ownerless = Decided(stray.Get(), other.Get(), CBattleResults::OUTCOME_ATTACKER_WON);
    ownerless->SetFinalHitPoints(other.Get(), 0);
    EXPECT_EQ(ProcessBattleResults(ownerless.Get()), 0);
    EXPECT_FALSE(other->IsDestroyed());
}

namespace
{
// A computer opponent that writes down whom it tends after a battle:
// "EquipUnit <unit id>".
class CRecordingOpponent : public CAIOpponent
{
public:
    void EquipUnit(CUnit* unit) override
    {
        calls.push_back("EquipUnit " + std::to_string(unit != nullptr ? unit->GetObjectID() : -1));
    }

    std::vector<std::string> calls;
};
} // namespace

// A computer opponent tends its surviving leader once after the battle its
// side won, and keeps (or razes) a city it captured; players at the
// keyboard are not asked.
TEST_F(BattleResultsProcessingTest, ComputerWinnersAreAskedAfterTheBattle)
{
    m_World->WildCreaturesPlayerIndex = -1;
    auto* opponent = new CRecordingOpponent();
    const int32_t computer = m_World->AddPlayer(opponent);
    ASSERT_GE(computer, 0);
    ASSERT_TRUE(opponent->IsAI());

    SmartPtr<CCity> city = MakeCity(m_Defender, "Gatewatch");
    ASSERT_TRUE(city);
    UnitRef guard = MakeUnit(m_Defender, city->GetHubTileX(), city->GetHubTileY());
    UnitRef raider = MakeFighter(computer);
    ASSERT_TRUE(guard && raider);
    guard->SetCity(city.Get());
    SmartPtr<CBattleResults> results = Decided(raider.Get(), guard.Get(), CBattleResults::OUTCOME_ATTACKER_WON);
    results->SetFinalHitPoints(guard.Get(), 0);
    ASSERT_EQ(ProcessBattleResults(results.Get()), 1);
    ASSERT_EQ(city->GetOwnerPlayerId(), computer);
    EXPECT_EQ(opponent->calls, std::vector<std::string>{"EquipUnit " + std::to_string(raider->GetObjectID())});

    opponent->calls.clear();
    UnitRef holder = MakeFighter(computer);
    UnitRef human = MakeFighter(m_Attacker);
    ASSERT_TRUE(holder && human);
    results = Decided(human.Get(), holder.Get(), CBattleResults::OUTCOME_DEFENDER_WON);
    results->SetFinalHitPoints(human.Get(), 0);
    ASSERT_EQ(ProcessBattleResults(results.Get()), 1);
    EXPECT_EQ(opponent->calls, std::vector<std::string>{"EquipUnit " + std::to_string(holder->GetObjectID())});

    opponent->calls.clear();
    UnitRef first = MakeFighter(m_Attacker);
    UnitRef second = MakeFighter(m_Defender);
    ASSERT_TRUE(first && second);
    results = Decided(first.Get(), second.Get(), CBattleResults::OUTCOME_ATTACKER_WON);
    ASSERT_EQ(ProcessBattleResults(results.Get()), 1);
    EXPECT_TRUE(opponent->calls.empty()) << "no computer player took part";
}
