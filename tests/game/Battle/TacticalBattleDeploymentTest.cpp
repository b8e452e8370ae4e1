#include "game/Battle/TacticalBattle.h"

#include "engine/Core/GridPoint.h"
#include "game/Battle/BattleResults.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Map/MapData.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/RecordingPresentation.h"
#include "tests/game/Battle/TacticalTestMap.h"
#include "tests/game/Objects/ArmyTestWorld.h"
#include "../../engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Where a tile of the given distance goes in lists of the given distances.
std::vector<int32_t> InsertInto(std::vector<int32_t> distances, int32_t distance)
{
    std::vector<SDeploymentTile> list;
    for (int32_t d : distances) {
        list.push_back(SDeploymentTile{0, 0, d});
    }
    InsertDeploymentTileByDistance(list, SDeploymentTile{1, 1, distance});
    std::vector<int32_t> marked;
    for (const SDeploymentTile& tile : list) {
        // The new tile shows as its distance plus 100.
        marked.push_back(tile.x == 1 ? tile.distance + 100 : tile.distance);
    }
    return marked;
}

// A live game with two players and a small battle map. Attackers start at
// column 2 (rows 2..4), with one start tile off the map and one blocked;
// defenders at column 9, rows 2 and 4 only.
class TacticalBattleDeploymentTest : public CArmyTestWorld
{
protected:
    static constexpr int32_t MAP_SIZE = 12;
    static constexpr const char* MAP_NAME = "Test_Deployment_Field";

    void SetUp() override
    {
        CArmyTestWorld::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_AttackingPlayer = m_World->AddPlayer(new CPlayer());
        m_DefendingPlayer = m_World->AddPlayer(new CPlayer());
        m_Map.width = MAP_SIZE;
        m_Map.height = MAP_SIZE;
        m_Map.attackerStarts = {{2, 2}, {-1, 3}, {2, 3}, {2, 5}, {2, 4}};
        m_Map.blocked = {{2, 5}};
        m_Map.defenderStarts = {{9, 2}, {9, 4}};
        m_Maps.Write(MAP_NAME, m_Map);
        // A headless game has no battle map until one is made.
        m_World->CreateTacticalMapData();
        SetGamePresentation(&m_Presentation);
    }

    void TearDown() override
    {
        if (CTacticalBattle* battle = GetTacticalBattle()) {
            battle->Reset();
        }
        SetGamePresentation(nullptr);
        CArmyTestWorld::TearDown();
    }

    UnitRef MakeFighter(int32_t owner, const char* typeName = "Militia", bool champion = false)
    {
        int32_t x = 0;
        int32_t y = 0;
        EXPECT_TRUE(FindOpenRow(x, y));
        return MakeUnit(owner, x, y, typeName, 1, champion);
    }

    CTacticalBattle* Started(CUnit* attacker, CUnit* defender, int32_t alone = 0)
    {
        STacticalBattleEntry entry;
        entry.attacker = attacker;
        entry.defender = defender;
        entry.attackerAlone = alone;
        entry.mapName = MAP_NAME;
        EXPECT_EQ(StartTacticalBattle(entry), 1);
        CTacticalBattle* battle = GetTacticalBattle();
        if (battle != nullptr) {
            battle->StartBattle();
        }
        return battle;
    }

    static const CTacticalUnit* UnitOf(const CTacticalBattle& battle, const CUnit* unit)
    {
        for (const CTacticalUnit* tactical : battle.GetUnits()) {
            if (tactical->GetWorldUnit() == unit) {
                return tactical;
            }
        }
        return nullptr;
    }

    CRecordingPresentation m_Presentation;
    CTacticalTestMapFolder m_Maps;
    STacticalTestMap m_Map;
    int32_t m_AttackingPlayer = -1;
    int32_t m_DefendingPlayer = -1;
};
} // namespace

// A list stays in ascending distance; a tile as near as the first goes
// second, a nearer one in front, a farther one at the end.
TEST(DeploymentTileListTest, InsertKeepsTheListInDistanceOrder)
{
    const struct
    {
        std::vector<int32_t> list;
        int32_t distance;
        std::vector<int32_t> expected;
    } cases[] = {
        {{}, 3, {103}},
        {{2, 3, 5}, 3, {2, 103, 3, 5}},
        {{3, 5}, 3, {3, 103, 5}},
        {{2, 3}, 3, {2, 103, 3}},
        {{3}, 3, {3, 103}},
        {{3, 3, 3}, 3, {3, 103, 3, 3}},
        {{2, 3, 5}, 1, {101, 2, 3, 5}},
        {{3}, 1, {101, 3}},
        {{2, 3, 5}, 6, {2, 3, 5, 106}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InsertInto(c.list, c.distance), c.expected) << "distance " << c.distance;
    }
}

// The unusable start tiles are skipped with a log line; each side is
// placed in its order (close fighters, then the others, then the army's
// leader) on the tiles nearest its centre, turned towards the enemy, and
// the screen hears that the units changed.
TEST_F(TacticalBattleDeploymentTest, ArmiesArePlacedInOrderFacingEachOther)
{
    UnitRef leader = MakeFighter(m_AttackingPlayer);
    UnitRef champion = MakeFighter(m_AttackingPlayer, "NPC_Hero_Maelis", true);
    UnitRef soldier = MakeFighter(m_AttackingPlayer);
    UnitRef defender = MakeFighter(m_DefendingPlayer);
    ASSERT_TRUE(leader && champion && soldier && defender);
    ASSERT_EQ(GetBattleUnitClass(champion.Get()), 3);
    ASSERT_EQ(GetBattleUnitClass(soldier.Get()), 0);
    EXPECT_EQ(GetBattleUnitClass(nullptr), -1);
    ASSERT_EQ(leader->AddArmyMember(champion.Get(), 1), 1);
    ASSERT_EQ(leader->AddArmyMember(soldier.Get(), 1), 1);

    CTestLog log;
    CTacticalBattle* battle = Started(leader.Get(), defender.Get());
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(log.Count("ERROR: CTacticalBattle::UpdateData: attacker start tile -1,3 lies off the map"), 1u);
    EXPECT_EQ(log.Count("WARNING: CTacticalBattle::UpdateData: attacker start tile 2,5 is blocked"), 1u);

    int32_t x = 0;
    int32_t y = 0;
    battle->GetAttackerCentre(x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 3) << "the skipped tiles do not count";
    battle->GetDefenderCentre(x, y);
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 3);

    // Tiles at one distance from the enemy: nearest own centre first, a tie
    // going after the first.
    ASSERT_EQ(battle->GetUnits().size(), 4u);
    const struct
    {
        const CUnit* unit;
        int32_t x, y;
    } placed[] = {{soldier.Get(), 2, 3}, {champion.Get(), 2, 4}, {leader.Get(), 2, 2}, {defender.Get(), 9, 2}};
    for (size_t i = 0; i < 4; ++i) {
        const CTacticalUnit* unit = battle->GetUnits()[i];
        EXPECT_EQ(unit->GetWorldUnit(), placed[i].unit) << "placing order " << i;
        EXPECT_EQ(unit->CBasicGameObject::GetTileX(), placed[i].x) << i;
        EXPECT_EQ(unit->CBasicGameObject::GetTileY(), placed[i].y) << i;
        EXPECT_EQ(unit->GetActionState(), CTacticalUnit::STATE_PLACED);
        int32_t cx = 0;
        int32_t cy = 0;
        if (unit->IsAttackerSide() != 0) {
            battle->GetDefenderCentre(cx, cy);
        } else {
            battle->GetAttackerCentre(cx, cy);
        }
        EXPECT_EQ(unit->GetFacing(), CWorld::GetDirectionToTile(placed[i].x, placed[i].y, cx, cy)) << i;
    }
    // On the centres' row the attacker looks straight at the enemy.
    EXPECT_EQ((battle->GetUnits()[0]->GetFacing() + 4) % 8, CWorld::GetDirectionToTile(9, 3, 2, 3));
    EXPECT_EQ(m_Presentation.Count("OnTacticalUnitsChanged"), 1u);
    EXPECT_EQ(m_World->TacticalUnits.size(), 4u) << "the world lists every placed unit";
}

// More units than usable tiles: the last in the placing order (the army's
// leader) stays off the map and never gets a turn; an attacker fighting
// alone leaves its army members behind.
TEST_F(TacticalBattleDeploymentTest, UnitsWithoutATileStayOffTheMap)
{
    UnitRef attacker = MakeFighter(m_AttackingPlayer);
    UnitRef leader = MakeFighter(m_DefendingPlayer);
    UnitRef first = MakeFighter(m_DefendingPlayer);
    UnitRef second = MakeFighter(m_DefendingPlayer);
    UnitRef follower = MakeFighter(m_AttackingPlayer);
    ASSERT_TRUE(attacker && leader && first && second && follower);
    ASSERT_EQ(leader->AddArmyMember(first.Get(), 1), 1);
    ASSERT_EQ(leader->AddArmyMember(second.Get(), 1), 1);
    ASSERT_EQ(attacker->AddArmyMember(follower.Get(), 1), 1);

    CTestLog log;
    CTacticalBattle* battle = Started(attacker.Get(), leader.Get(), 1);
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->GetUnits().size(), 3u);
    EXPECT_EQ(UnitOf(*battle, follower.Get()), nullptr) << "the attacker fights alone";
    EXPECT_NE(UnitOf(*battle, attacker.Get()), nullptr);
    EXPECT_NE(UnitOf(*battle, first.Get()), nullptr);
    EXPECT_NE(UnitOf(*battle, second.Get()), nullptr);
    EXPECT_EQ(UnitOf(*battle, leader.Get()), nullptr) << "two tiles, three defenders";
    EXPECT_EQ(log.Count("no free start tile for"), 1u);
    SmartPtr<CTacticalUnit> byID;
    byID.Attach(battle->FindUnitByObjectID(leader->GetObjectID(), 1));
    EXPECT_EQ(byID.Get(), nullptr);
    for (const auto& entry : battle->GetTurnOrder().GetWaitingEntries()) {
        ASSERT_NE(entry->GetUnit(), nullptr);
        EXPECT_NE(entry->GetUnit()->GetWorldUnit(), leader.Get()) << "an unplaced unit takes no turns";
    }
}

// A side without usable start tiles: its centre lies on no map and no unit
// of either side is placed.
TEST_F(TacticalBattleDeploymentTest, SideWithoutStartTilesPlacesNobody)
{
    m_Map.blocked.push_back({9, 2});
    m_Map.blocked.push_back({9, 4});
    m_Maps.Write(MAP_NAME, m_Map);
    UnitRef attacker = MakeFighter(m_AttackingPlayer);
    UnitRef defender = MakeFighter(m_DefendingPlayer);
    ASSERT_TRUE(attacker && defender);
    CTestLog log;
    CTacticalBattle* battle = Started(attacker.Get(), defender.Get());
    ASSERT_NE(battle, nullptr);
    int32_t x = 0;
    int32_t y = 0;
    battle->GetDefenderCentre(x, y);
    EXPECT_EQ(x, 1073741823);
    EXPECT_EQ(y, 1073741823);
    EXPECT_TRUE(battle->GetDefenderDeploymentTiles().empty());
    EXPECT_TRUE(battle->GetUnits().empty());
    int32_t tileX = 0;
    int32_t tileY = 0;
    battle->FindDeploymentTile(attacker.Get(), tileX, tileY);
    EXPECT_EQ(tileX, -1);
    EXPECT_EQ(tileY, -1);
}
