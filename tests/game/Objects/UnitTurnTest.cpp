#include "game/Objects/Unit.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/City/City.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/UnitGroupingType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/SpawnEventRecords.h"
#include "game/Objects/Champion.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"
#include "tests/game/Map/MapTestGrid.h"
#include "tests/game/Objects/TestUnitStatTypes.h"
#include "tests/game/Objects/UnitPtr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace
{
constexpr int32_t TURN_PLAYER = 0;
constexpr int32_t TURN_WILD_PLAYER = 1;

// Gold, the two player abilities the wages and upgrades read, road work of
// 35 points on barren land, a scout of one
// troop (10 hit points at level 1, 12 at level 2) and a squad of four
// troops; both draw wages.
const char* const TURN_DEFINITIONS =
    "<Defs>"
    "<ResourceType InternalName='Gold'><Type>Gold</Type></ResourceType>"
    "<PlayerAbilityType InternalName='A_ArmyMaintenance'><UsedAsMultiplier>0</UsedAsMultiplier></PlayerAbilityType>"
    "<PlayerAbilityType InternalName='A_UnitUpgrades'><UsedAsMultiplier>0</UsedAsMultiplier></PlayerAbilityType>"
    "<EnvironmentType InternalName='BarrenEnvironment'><JobCostBuildRoad>35</JobCostBuildRoad></EnvironmentType>"
    "<UnitGroupingType InternalName='Single'><TroopCount>1</TroopCount></UnitGroupingType>"
    "<UnitGroupingType InternalName='Squad'><TroopCount>4</TroopCount></UnitGroupingType>"
    "<UnitType InternalName='Unit_Scout'><GroupingType>Single</GroupingType><HasWages>1</HasWages>"
    "<LevelMilestone InternalName='Level1'><Level>1</Level><UnitStat_HitPoints>10</UnitStat_HitPoints>"
    "<UnitStat_Moves>1</UnitStat_Moves></LevelMilestone>"
    "<LevelMilestone InternalName='Level2'><Level>2</Level><UnitStat_HitPoints>12</UnitStat_HitPoints>"
    "</LevelMilestone></UnitType>"
    "<UnitType InternalName='Unit_Squad'><GroupingType>Squad</GroupingType><HasWages>1</HasWages>"
    "<LevelMilestone InternalName='Level1'><Level>1</Level><UnitStat_HitPoints>10</UnitStat_HitPoints>"
    "</LevelMilestone></UnitType>"
    "</Defs>";

// A world of a player and the wild creatures, the definitions above and
// constants whose level-up and wage figures the tests set.
class UnitTurnTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(GenericLoadXMLBuffer(TURN_DEFINITIONS, std::strlen(TURN_DEFINITIONS), "turn.xml", nullptr,
                                       nullptr, 0),
                  S_OK);
        FinishLoadingAllDefinitions();
        m_Scout.Attach(FindUnitTypeByName("Unit_Scout"));
        m_Squad.Attach(FindUnitTypeByName("Unit_Squad"));
        ASSERT_TRUE(m_Scout && m_Squad);
        m_Defs = CreateGlobalDefs();
        ASSERT_NE(m_Defs, nullptr);
        m_Defs->BaseUnitWages = 0.0f;
        CreateWorldObject();
        m_World = GetWorld();
        for (int32_t index : {TURN_PLAYER, TURN_WILD_PLAYER}) {
            auto* player = new CPlayer();
            player->SetPlayerIndex(m_World->AddPlayer(player));
            ASSERT_EQ(player->GetPlayerIndex(), index);
        }
        m_World->WildCreaturesPlayerIndex = TURN_WILD_PLAYER;
        m_Player = m_World->GetPlayer(TURN_PLAYER);
    }

    void TearDown() override
    {
        DestroyWorldObject();
        m_Defs->Release();
        ReleaseGlobalDefs();
    }

    template <class T = CUnit>
    UnitPtr<T> Make(CUnitType* type, int32_t owner = TURN_PLAYER)
    {
        UnitPtr<T> unit;
        if constexpr (std::is_same_v<T, CChampion>) {
            unit.reset(new CChampion(1, type, nullptr, nullptr));
        } else {
            unit.reset(new T(type, nullptr, nullptr));
        }
        unit->SetOwner(owner);
        return unit;
    }

    CTestUnitStatTypes m_StatTypes{"UnitStat_HitPoints", "UnitStat_Moves", "UnitStat_HealthRegen",
                                   "UnitStat_MaxCounterAttack", "UnitStat_ExpBonus", "UnitStat_Accuracy"};
    COrvaneDefs* m_Defs = nullptr;   // one reference
    CWorld* m_World = nullptr;
    CPlayer* m_Player = nullptr;   // the world's
    SmartPtr<CUnitType> m_Scout;
    SmartPtr<CUnitType> m_Squad;
};
} // namespace

// A level-up keeps a full unit full and a wounded one wounded, and never
// leaves more hit points than the new maximum.
TEST_F(UnitTurnTest, LevelUpHitPointsFollowTheNewMaximum)
{
    UnitPtr<CUnit> probe = Make(m_Scout.Get());
    const int32_t oldMaximum = probe->GetMaxHitPoints();
    probe->LevelUp();
    const int32_t newMaximum = probe->GetMaxHitPoints();
    ASSERT_GT(newMaximum, oldMaximum) << "the scout's level 2 has more hit points";

    struct SCase
    {
        const char* name;
        int32_t before;
        int32_t after;
    };
    const SCase cases[] = {
        {"full stays full", oldMaximum, newMaximum},
        {"wounded keeps its hit points", oldMaximum - 3, oldMaximum - 3},
        {"above the new maximum is capped", newMaximum + 5, newMaximum},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnitPtr<CUnit> unit = Make(m_Scout.Get());
        unit->SetHitPoints(c.before);
        unit->LevelUp();
        EXPECT_EQ(unit->GetLevel(), 2);
        EXPECT_EQ(unit->GetMaxHitPoints(), newMaximum);
        EXPECT_EQ(unit->GetHitPoints(), c.after);
    }
}

// An award worth three levels takes all three in one call, each threshold
// computed after the level rose; a designed unit's scaled award of one
// point stays one.
TEST_F(UnitTurnTest, ExperienceTakesSeveralLevelsAndNeverScalesAPointAway)
{
    m_Defs->ExpMultiplierOnDesignedUnits = 0.5f;
    UnitPtr<CUnit> unit = Make(m_Scout.Get());
    EXPECT_EQ(unit->AdjustExperienceGain(1, 1, nullptr), 1);
    EXPECT_EQ(unit->AdjustExperienceGain(0, 1, nullptr), 0);

    m_Defs->ExpMultiplierOnDesignedUnits = 1.0f;
    const int32_t threeLevels = unit->GetNextLevelExperience() + CUnit::ComputeNextLevelExperience(2) +
                                CUnit::ComputeNextLevelExperience(3);
    EXPECT_EQ(unit->GainExperience(threeLevels + 1, 1, nullptr), 1);
    EXPECT_EQ(unit->GetLevel(), 4);
    EXPECT_EQ(unit->GetExperience(), 1);
    EXPECT_EQ(unit->GetNextLevelExperience(), CUnit::ComputeNextLevelExperience(4));
}

// The owner pays the wage each turn; gold no more than the wage counts as
// an unpaid turn, more gold clears the count. Champions pay without
// counting, and the wild creatures pay nothing.
TEST_F(UnitTurnTest, WagesArePaidAndUnpaidTurnsCounted)
{
    m_Scout->SetField("WageOverride", "3");
    struct SCase
    {
        const char* name;
        bool champion;
        int32_t owner;
        float gold;
        int32_t unpaidBefore;
        float goldAfter;
        int32_t unpaidAfter;
    };
    const SCase cases[] = {
        {"more gold than the wage", false, TURN_PLAYER, 4.0f, 2, 1.0f, 0},
        {"gold equal to the wage", false, TURN_PLAYER, 3.0f, 0, 0.0f, 1},
        {"less gold than the wage", false, TURN_PLAYER, 1.0f, 1, -2.0f, 2},
        {"a champion pays and counts nothing", true, TURN_PLAYER, 1.0f, 0, -2.0f, 0},
        {"the wild creatures pay nothing", false, TURN_WILD_PLAYER, 1.0f, 0, 1.0f, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPlayer* owner = m_World->GetPlayer(c.owner);
        owner->SetResourceAmount("Gold", c.gold, 1);
        UnitPtr<CUnit> unit = c.champion ? UnitPtr<CUnit>(Make<CChampion>(m_Scout.Get(), c.owner).release())
                                         : Make(m_Scout.Get(), c.owner);
        for (int32_t turn = 0; turn < c.unpaidBefore; ++turn) {
            owner->SetResourceAmount("Gold", 0.0f, 1);
            unit->UpdateTurn();
        }
        owner->SetResourceAmount("Gold", c.gold, 1);
        ASSERT_EQ(unit->GetUnpaidTurns(), c.unpaidBefore);
        unit->UpdateTurn();
        EXPECT_FLOAT_EQ(owner->GetResourceAmount("Gold"), c.goldAfter);
        EXPECT_EQ(unit->GetUnpaidTurns(), c.unpaidAfter);
    }
}

// The wage without an override: the base wage; the poverty wage for an
// owner deep in debt; less the army maintenance percent; times the
// grouping's multiplier.
TEST_F(UnitTurnTest, WageFollowsTheRules)
{
    m_Defs->BaseUnitWages = 2.0f;
    m_Defs->PovertyUnitWages = 0.5f;
    struct SCase
    {
        const char* name;
        float gold;
        float maintenance;
        const char* multiplier;
        float wage;
    };
    const SCase cases[] = {
        {"the base wage", 10.0f, 0.0f, "1", 2.0f},
        {"1000 gold of debt is not yet poverty", -1000.0f, 0.0f, "1", 2.0f},
        {"poverty", -1001.0f, 0.0f, "1", 0.5f},
        {"poverty before maintenance and multiplier", -1001.0f, 50.0f, "3", 0.75f},
        {"maintenance halves", 10.0f, 50.0f, "1", 1.0f},
        {"the grouping's multiplier", 10.0f, 0.0f, "2.5", 5.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnitPtr<CUnit> unit = Make(m_Scout.Get());
        unit->GetGroupingType()->SetField("WageMultiplier", c.multiplier);
        m_Player->SetResourceAmount("Gold", c.gold, 1);
        m_Player->AdjustAbility("A_ArmyMaintenance", c.maintenance - m_Player->GetAbilityValue("A_ArmyMaintenance"));
        EXPECT_FLOAT_EQ(unit->GetWages(), c.wage);
        unit->SetHasWages(0);
        EXPECT_FLOAT_EQ(unit->GetWages(), 0.0f);
    }
}

// With a capital the wage takes a share of the training cost per troop; a
// grouping of no troops (bad data) pays as one troop instead of dividing by
// zero.
TEST_F(UnitTurnTest, WageSharesTheTrainingCostPerTroop)
{
    m_Defs->BaseUnitWages = 2.0f;
    m_Defs->TrainingCostFactorOnWage = 1.0f;
    auto* city = new CCity(9);
    m_World->AddCity(city);
    ASSERT_EQ(m_Player->AddCity(city, 1), 1);
    ASSERT_EQ(m_Player->MakeFirstCityCapital(), 1);
    UnitPtr<CUnit> unit = Make(m_Scout.Get());
    const float oneTroop = unit->GetWages();
    EXPECT_GT(oneTroop, 2.0f) << "the training share is paid";
    unit->GetGroupingType()->SetField("TroopCount", "0");
    const float noTroops = unit->GetWages();
    EXPECT_TRUE(std::isfinite(noTroops));
    EXPECT_FLOAT_EQ(noTroops, oneTroop);
}

// Healing of a turn: the regeneration stat (no more than a heal limit); a
// casting unit heals a tenth of it, and at least 1.
TEST_F(UnitTurnTest, HealingOfATurnWhileCastingIsATenthAndAtLeastOne)
{
    struct SCase
    {
        const char* name;
        float regen;
        int32_t healLimit;
        bool casting;
        int32_t healed;
    };
    const SCase cases[] = {
        {"regeneration", 4.0f, -1, false, 4},
        {"a heal limit of 0 heals nothing", 4.0f, 0, false, 0},
        {"a heal limit below the regeneration", 4.0f, 2, false, 2},
        {"casting: 4 heals 1", 4.0f, -1, true, 1},
        {"casting: 35 heals 3", 35.0f, -1, true, 3},
        {"casting: 0 heals 1", 0.0f, -1, true, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnitPtr<CUnit> unit = Make(m_Scout.Get());
        // Room for any of the heals.
        unit->SetStoredStat("UnitStat_HitPoints", 100.0f);
        unit->RefreshMaxHitPoints();
        // The level adds its own regeneration: the stored value makes up
        // the rest.
        unit->SetStoredStat("UnitStat_HealthRegen", 0.0f);
        const float levelRegen = unit->GetUnitStat("UnitStat_HealthRegen");
        unit->SetStoredStat("UnitStat_HealthRegen", c.regen - levelRegen);
        unit->SetHealLimit(c.healLimit);
        unit->SetCasting(c.casting ? 1 : 0);
        unit->SetHitPoints(50);
        unit->UpdateTurn();
        EXPECT_EQ(unit->GetHitPoints(), 50 + c.healed);
    }
}

// The troops standing follow the hit points: ceil(hit points / hit points
// per troop). No count of 0 is ever set, and a unit without a maximum keeps
// its count rather than dividing by it.
TEST_F(UnitTurnTest, TroopsFollowTheHitPoints)
{
    UnitPtr<CUnit> squad = Make(m_Squad.Get());
    const int32_t maximum = squad->GetMaxHitPoints();
    ASSERT_EQ(maximum % 4, 0);
    ASSERT_EQ(squad->GetTroopCount(), 4);
    EXPECT_EQ(squad->GetHitPointsPerTroop(), maximum / 4);
    struct SCase
    {
        const char* name;
        int32_t hitPoints;
        int32_t storedHitPoints;
        int32_t troops;
    };
    const SCase cases[] = {
        {"full", maximum, maximum, 4},
        {"three quarters", maximum * 3 / 4, maximum * 3 / 4, 3},
        {"one more than three quarters", maximum * 3 / 4 + 1, maximum * 3 / 4 + 1, 4},
        {"one hit point", 1, 1, 1},
        {"below 0: no hit points, the troops stay", -5, 0, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        squad->SetHitPoints(c.hitPoints);
        EXPECT_EQ(squad->GetHitPoints(), c.storedHitPoints);
        EXPECT_EQ(squad->GetTroopCount(), c.troops);
    }

    squad->SetMaxHitPoints(0);
    squad->SetHitPoints(3);
    EXPECT_EQ(squad->GetTroopCount(), 1) << "no maximum: the count is left alone";
}

// A per-turn modifier on the unit acts again each turn without being
// admitted a second time.
TEST_F(UnitTurnTest, PerTurnModifierActsEachTurnOnce)
{
    SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
    modifier->SetKeepAlive(0);
    for (const auto& [field, value] : {std::pair<const char*, const char*>{"ModType", "unit"},
                                       {"Attribute", "AdjustUnitStat"},
                                       {"StrVal", "UnitStat_Accuracy"},
                                       {"Value", "1"},
                                       {"PerTurn", "1"}}) {
        modifier->SetField(field, value);
    }
    SmartPtr<COrvaneGameModifierInstance> instance;
    instance.Attach(CreateGameModifierInstance(modifier.Get()));
    ASSERT_TRUE(instance);
    UnitPtr<CUnit> unit = Make(m_Scout.Get());
    m_World->ApplyGameModifier_Unit(instance.Get(), unit.get(), nullptr);
    EXPECT_FLOAT_EQ(unit->GetStoredStat("UnitStat_Accuracy"), 1.0f);

    unit->ApplyPerTurnModifierEffects();
    unit->ApplyPerTurnModifierEffects();
    EXPECT_FLOAT_EQ(unit->GetStoredStat("UnitStat_Accuracy"), 3.0f);
    std::vector<COrvaneGameModifierInstance*> held = unit->GetModifierInstances();
    EXPECT_EQ(held.size(), 1u);
    for (COrvaneGameModifierInstance* entry : held) {
        entry->Release();
    }
}

// The largest grouping the owner may train prices the upgrade: the troops
// it adds at "UpgradeGoldCostPerTroop", scaled by "A_UnitUpgrades".
TEST_F(UnitTurnTest, GroupUpgradeIsPricedByTheTroopsAdded)
{
    m_Defs->UpgradeGoldCostPerTroop = 10.0f;
    m_Player->AdjustAbility("A_UnitUpgrades", 50.0f);
    UnitPtr<CUnit> scout = Make(m_Scout.Get());
    EXPECT_EQ(scout->CanUpgradeGroup(), 1);
    float gold = -1.0f;
    int32_t added = -1;
    int32_t troops = -1;
    scout->GetGroupUpgradeCost(gold, added, troops);
    EXPECT_FLOAT_EQ(gold, 15.0f);
    EXPECT_EQ(added, 3);
    EXPECT_EQ(troops, 4);

    // Carried out: the owner pays, the unit takes the larger grouping and
    // the hit points of the troops it gains; the citizens it took are kept.
    const float goldBefore = m_Player->GetGold();
    const int32_t hitPointsBefore = scout->GetHitPoints();
    scout->UpgradeGroup();
    EXPECT_FLOAT_EQ(m_Player->GetGold(), goldBefore - 15.0f);
    ASSERT_NE(scout->GetGroupingType(), nullptr);
    EXPECT_EQ(scout->GetGroupingType()->GetTroopCount(), 4);
    EXPECT_EQ(scout->GetHitPoints(), hitPointsBefore + 3 * scout->GetHitPointsPerTroop());
    EXPECT_FLOAT_EQ(scout->GetResourceUpkeep().at("AvailableSpecialists"), 3.0f);
    EXPECT_EQ(scout->CanUpgradeGroup(), 0) << "nothing larger is left";

    UnitPtr<CUnit> squad = Make(m_Squad.Get());
    EXPECT_EQ(squad->CanUpgradeGroup(), 0);
    gold = -1.0f;
    squad->GetGroupUpgradeCost(gold, added, troops);
    EXPECT_FLOAT_EQ(gold, -1.0f) << "nothing larger: the outs stay";
}

// A unit leaving training takes the upkeep its training record carries, and
// its production is charged with it.
TEST_F(UnitTurnTest, TrainedUnitTakesTheUpkeepOfItsTraining)
{
    UnitPtr<CUnit> unit = Make(m_Scout.Get());
    const std::map<std::string, float> upkeep{{"Prestige", 2.0f}};
    CEventData_SpawnUnit_TrainingCompleted(-1, upkeep, {}, SSpawnUnitFields{}).FinishSpawnUnitEvent(unit.get());
    EXPECT_EQ(unit->GetResourceUpkeep(), upkeep);
    EXPECT_FLOAT_EQ(unit->GetResourceProduction("Prestige"), -2.0f);
}

// Road work: each eighth of a move buys 10 points; 35 points with 3 eighths
// left leave 5 and no road, and the next step lays it.
TEST_F(UnitTurnTest, RoadWorkSpendsMovesUntilTheRoadIsLaid)
{
    CTestGrid grid;
    grid.Build({"LL"});
    grid.Map().AddRef();
    m_World->MapData = &grid.Map();
    UnitPtr<CUnit> unit = Make(m_Scout.Get());
    unit->SetTilePosition(1, 0, 0.0f, 0.0f, false);
    unit->SetMovesLeft(3);

    unit->StartRoadWork();
    EXPECT_EQ(unit->GetWorkOrder(), CUnit::WORK_BUILDING_ROAD);
    EXPECT_EQ(unit->GetWorkLeft(), 5);
    EXPECT_EQ(unit->GetMovesLeft(), 0);
    EXPECT_EQ(m_World->TileHasRoad(1, 0), 0);

    unit->DoTileWork();
    EXPECT_EQ(unit->GetWorkLeft(), 5) << "no moves, no work";
    unit->SetMovesLeft(8);
    unit->DoTileWork();
    EXPECT_EQ(unit->GetWorkOrder(), CUnit::WORK_NONE);
    EXPECT_EQ(unit->GetWorkLeft(), 0);
    EXPECT_EQ(unit->GetMovesLeft(), 7);
    EXPECT_EQ(m_World->TileHasRoad(1, 0), 1);
    EXPECT_EQ(m_World->TileHasRoad(0, 0), 0);
    // The map goes before the grid's terrain types do.
    m_World->MapData = nullptr;
    grid.Map().Release();
}

// An army pays the dearest member's price of a terrain, until a unit that
// eases it is met; from then on the cheapest.
TEST_F(UnitTurnTest, ArmyPaysForTerrainByItsMembersAndTheirFlags)
{
    SmartPtr<CTerrainType> terrain(new CTerrainType());
    terrain->SetKeepAlive(0);
    ASSERT_EQ(terrain->SetField("MovementCost", "2"), 1);
    const int32_t id = terrain->GetTerrainIndex();
    EXPECT_EQ(Make(m_Scout.Get())->GetTerrainMoveCost(nullptr, nullptr), 8) << "no terrain: one move point";

    struct SCase
    {
        const char* name;
        int32_t leaderFlag;
        int32_t dearFlag;    // the member of cost 4
        int32_t cheapFlag;   // the member of cost 3, after it
        int32_t cost;
    };
    const SCase cases[] = {
        {"no flags: the dearest", 0, 0, 0, 4},
        {"the last member eases it", 0, 0, 1, 3},
        {"the leader eases it: the cheapest of all", 1, 0, 0, 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnitPtr<CUnit> leader = Make(m_Scout.Get());
        UnitPtr<CUnit> dear = Make(m_Scout.Get());
        UnitPtr<CUnit> cheap = Make(m_Scout.Get());
        leader->SetMovementCostOverride(id, -1, c.leaderFlag);
        dear->SetMovementCostOverride(id, 4, c.dearFlag);
        cheap->SetMovementCostOverride(id, 3, c.cheapFlag);
        int32_t flag = -1;
        EXPECT_EQ(leader->GetTerrainMoveCost(terrain.Get(), &flag), 2) << "cost -1 keeps the terrain's";
        EXPECT_EQ(flag, c.leaderFlag);
        ASSERT_EQ(leader->AddArmyMember(dear.get(), 1), 1);
        ASSERT_EQ(leader->AddArmyMember(cheap.get(), 1), 1);
        EXPECT_EQ(leader->GetArmyTerrainMoveCost(terrain.Get()), c.cost);
        dear->LeaveArmy();
        cheap->LeaveArmy();
    }
}
