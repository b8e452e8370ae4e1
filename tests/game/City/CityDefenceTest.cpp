// A city's defence in a live headless game: the garrison gathered behind
// one defender and taken apart again, the per-stat bonuses the stationed
// units get, and an attack on the city fought against its garrison.
#include "tests/game/Objects/ArmyTestWorld.h"

#include "engine/Core/Event.h"
#include "game/City/CityBuildingManager.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Events/UnitListener.h"
#include "game/Spells/OrvaneGameModifierInstance.h"

#include <string>

namespace
{
class CityDefenceTest : public CArmyTestWorld
{
protected:
    void SetUp() override
    {
        CArmyTestWorld::SetUp();
        m_City = MakeCity(0, "Bastion");
        ASSERT_TRUE(m_City);
        m_X = m_City->GetHubTileX() + 1;
        m_Y = m_City->GetHubTileY();
    }
    void TearDown() override
    {
        m_City = nullptr;
        CArmyTestWorld::TearDown();
    }
    UnitRef StationedUnit()
    {
        UnitRef unit = MakeUnit(0, m_X, m_Y);
        EXPECT_EQ(m_City->StationUnit(unit.Get()), 1);
        return unit;
    }

    SmartPtr<CCity> m_City;
    int32_t m_X = 0;
    int32_t m_Y = 0;
};
} // namespace

TEST_F(CityDefenceTest, TheGarrisonFightsAsOneArmyAndGetsItsMovesBack)
{
    SmartPtr<CUnit> none;
    none.Attach(m_City->GetBestDefender());
    EXPECT_FALSE(none) << "an empty city has no defender";

    UnitRef first = StationedUnit();
    UnitRef second = StationedUnit();
    first->SetMovesLeft(7);
    second->SetMovesLeft(3);
    SmartPtr<CUnit> defender;
    defender.Attach(m_City->GetBestDefender());
    ASSERT_TRUE(defender);
    EXPECT_EQ(defender.Get(), first.Get()) << "equal attackers: the first met defends";
    EXPECT_EQ(second->GetArmy(), first.Get());
    EXPECT_EQ(first->GetArmyMemberCount(), 1u);

    first->SetMovesLeft(0);
    second->SetMovesLeft(0);
    m_City->DisbandDefenders(defender.Get());
    EXPECT_EQ(first->GetArmyMemberCount(), 0u);
    EXPECT_EQ(second->GetArmy(), nullptr);
    EXPECT_TRUE(second->IsInThisCity(m_City.Get()));
    EXPECT_EQ(first->GetMovesLeft(), 7);
    EXPECT_EQ(second->GetMovesLeft(), 3);
}

TEST_F(CityDefenceTest, BonusesCombinePerStatAndReachTheStationedUnitsStats)
{
    m_City->MultiplyDefenderStatMultiplier("UnitStat_HitPoints", 1.5f);
    m_City->MultiplyDefenderStatMultiplier("UnitStat_HitPoints", 1.5f);
    m_City->AddDefenderStatBonus("UnitStat_HitPoints", 2.0f);
    EXPECT_FLOAT_EQ(m_City->GetDefenderStatMultiplier("UnitStat_HitPoints"), 2.25f);
    EXPECT_FLOAT_EQ(m_City->GetDefenderStatBonus("UnitStat_HitPoints"), 2.0f);
    EXPECT_FLOAT_EQ(m_City->GetDefenderStatBonus("UnitStat_Unnamed"), 0.0f);
    EXPECT_FLOAT_EQ(m_City->GetDefenderStatMultiplier("UnitStat_Unnamed"), 1.0f);
    EXPECT_FLOAT_EQ(m_City->GetDefenderStatPercentBonus("UnitStat_Unnamed"), 0.0f);
}

// The sample data declares the stationing abilities: an undeclared one
// would be refused by the player and read 0.
TEST_F(CityDefenceTest, TheOwnersStationingAbilityScalesWithTheCityLevel)
{
    // The owner's stationing ability scales with the city level; a fresh
    // computation forgets what was added by hand.
    UnitRef unit = StationedUnit();
    const float before = unit->GetUnitStat("UnitStat_HitPoints");
    ASSERT_GT(before, 0.0f);
    m_World->GetPlayer(0)->AdjustAbility("A_Stationed_UnitStat_HitPoints", 5.0f);
    m_City->SetLevel(3);
    m_City->UpdateDefenderBonuses();
    EXPECT_FLOAT_EQ(m_City->GetDefenderStatPercentBonus("UnitStat_HitPoints"), 15.0f);
    EXPECT_FLOAT_EQ(m_City->GetDefenderStatMultiplier("UnitStat_HitPoints"), 1.0f);
    EXPECT_NEAR(unit->GetUnitStat("UnitStat_HitPoints"), before * 1.15f, 0.01f * before);
    EXPECT_EQ(unit->GetMaxHitPoints(), int32_t(unit->GetUnitStat("UnitStat_HitPoints")))
        << "the stationed units see the new bonus at once";
}

// Nobody asks for the bonuses by hand: a modifier put on or taken off the
// city and a change of the owner's "A_CityDefense" work them out again.
TEST_F(CityDefenceTest, ModifiersAndTheCityDefenseAbilityRecomputeTheBonuses)
{
    SmartPtr<COrvaneGameModifier> ward(new COrvaneGameModifier());
    ward->SetField("ModType", "City");
    ward->SetField("Attribute", "AdjustDefendingUnit");
    ward->SetField("StrVal", "UnitStat_HitPoints");
    ward->SetField("Operator", "%");
    ward->SetField("Value", "10");
    SmartPtr<COrvaneGameModifierInstance> instance;
    instance.Attach(CreateGameModifierInstance(ward.Get()));
    ASSERT_TRUE(instance);

    m_City->AddModifierInstance(instance.Get());
    EXPECT_FLOAT_EQ(m_City->GetDefenderStatPercentBonus("UnitStat_HitPoints"), 10.0f);
    m_City->RemoveModifierInstance(instance.Get());
    EXPECT_FLOAT_EQ(m_City->GetDefenderStatPercentBonus("UnitStat_HitPoints"), 0.0f);

    // A figure no source gives is gone once the ability changes.
    m_City->AddDefenderStatBonus("UnitStat_Attack", 4.0f);
    ASSERT_EQ(m_World->GetPlayer(0)->AdjustAbility("A_CityDefense", 1.0f), 1);
    EXPECT_FLOAT_EQ(m_City->GetDefenderStatBonus("UnitStat_Attack"), 0.0f);
}

TEST_F(CityDefenceTest, AnAttackOnTheCityFightsItsGarrison)
{
    UnitRef guard = StationedUnit();
    guard->SetStoredStat("UnitStat_Attack", 500.0f);
    guard->RefreshStats();
    UnitRef raider = MakeUnit(1, m_X, m_Y + 1);
    raider->SetMovesLeft(64);
    ASSERT_EQ(raider->RequestInitiateBattle(nullptr, m_City.Get(), -1, -1, 0, "", 0), 1);
    RunBattleFrames();
    // The far stronger garrison holds and is whole again.
    EXPECT_TRUE(raider->IsDestroyed());
    EXPECT_FALSE(guard->IsDestroyed());
    EXPECT_EQ(guard->GetArmyMemberCount(), 0u);
    EXPECT_TRUE(guard->IsInThisCity(m_City.Get()));
}

// Without a garrison the attack takes the city: its guardians (founder's
// only) and queue go, the raider pays the step and is stationed inside.
TEST_F(CityDefenceTest, AnUndefendedCityAttackedIsTakenAndTheRaiderMovesIn)
{
    ASSERT_EQ(m_City->GetFoundingOwner(), 0);
    UnitRef raider = MakeUnit(1, m_X, m_Y + 1);
    ASSERT_TRUE(raider);
    raider->SetMovesLeft(64);
    const int32_t cost = raider->GetWorldTileMovementCost(m_City->GetHubTileX(), m_City->GetHubTileY());
    ASSERT_NE(m_City->GetBuildingManager(), nullptr);
    m_City->GetBuildingManager()->AppendUnitEntry(0);

    ASSERT_EQ(raider->RequestAttackCity(m_City.Get(), m_City->GetHubTileX(), m_City->GetHubTileY(), 0), 1);
    DeliverEvents();
    EXPECT_EQ(m_City->GetOwnerPlayerId(), 1);
    EXPECT_EQ(m_City->GetPreviousOwner(), 0);
    EXPECT_EQ(m_City->GetTurnsOccupied(), 0);
    EXPECT_EQ(m_City->GetBuildingManager()->GetQueueEntryCount(), 0);
    EXPECT_TRUE(m_City->IsCapital()) << "the raider's owner had no city";
    EXPECT_TRUE(raider->IsInThisCity(m_City.Get()));
    EXPECT_EQ(raider->GetMovesLeft(), 64 - cost);
    EXPECT_TRUE(m_World->GetPlayer(1)->IsAtWarWith(0));
}

// Guardians defend for the founder only: they fall with the city, but stay
// when the founder takes it back; the rest of the garrison is sent out.
TEST_F(CityDefenceTest, GuardiansFallWithTheCityUnlessItsFounderTakesItBack)
{
    UnitRef guardian = StationedUnit();
    guardian->SetCityGuardian(1);
    UnitRef soldier = StationedUnit();
    m_City->ChangeOwnerByConquest(1);
    DeliverEvents();
    EXPECT_TRUE(guardian->IsDestroyed());
    EXPECT_FALSE(soldier->IsDestroyed());
    EXPECT_FALSE(soldier->IsInCity()) << "the garrison is sent out";

    UnitRef keeper = MakeUnit(1, m_X, m_Y);
    ASSERT_EQ(m_City->StationUnit(keeper.Get()), 1);
    keeper->SetCityGuardian(1);
    m_City->ChangeOwnerByConquest(0);
    DeliverEvents();
    EXPECT_FALSE(keeper->IsDestroyed()) << "the founder keeps the guardians";
    EXPECT_EQ(m_City->GetTurnsOccupied(), -1);
}
