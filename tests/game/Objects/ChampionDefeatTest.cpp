#include "game/Objects/Champion.h"

#include "game/Battle/BattleResults.h"
#include "game/Battle/BattleResultsProcessing.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "tests/game/Objects/ArmyTestWorld.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
constexpr int32_t DEFEAT_SOVEREIGN_OWNER = 0;
constexpr int32_t DEFEAT_ENEMY = 1;

// The sample game: a champion of player 0 and the cities it may flee to.
class ChampionDefeatTest : public CArmyTestWorld
{
protected:
    void SetUp() override
    {
        CArmyTestWorld::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // A player of its own, without cities until a test gives it some.
        m_Owner = m_World->AddPlayer(new CPlayer());
        ASSERT_GE(m_Owner, 0);
    }

    SmartPtr<CChampion> MakeChampion(int32_t level = 1)
    {
        int32_t x = 0;
        int32_t y = 0;
        EXPECT_TRUE(FindOpenRow(x, y));
        UnitRef unit = MakeUnit(m_Owner, x, y, "NPC_Hero_Maelis", level, true);
        return SmartPtr<CChampion>(dynamic_cast<CChampion*>(unit.Get()));
    }

    // The turns the champion's immobilisation lasts; 0 without one.
    static int32_t ImmobilizedTurns(const CUnit& unit)
    {
        int32_t turns = 0;
        for (COrvaneGameModifierInstance* instance : unit.GetModifierInstances()) {
            SmartPtr<COrvaneGameModifier> modifier;
            modifier.Attach(instance->GetModifier());
            if (modifier && modifier->Attribute == "Immobilize") {
                turns = instance->GetDuration();
            }
            instance->Release();
        }
        return turns;
    }

    int32_t m_Owner = -1;
};
} // namespace

// The owner's nearest city takes a defeated champion in, unless it is the
// one the champion was stationed in and the battle rules it out; no city,
// or permanent death, leaves none.
TEST_F(ChampionDefeatTest, RetreatCityIsTheOwnersNearest)
{
    SmartPtr<CChampion> champion = MakeChampion();
    ASSERT_TRUE(champion);
    CCity* city = nullptr;
    EXPECT_EQ(champion->FindRetreatCity(0, &city), 0) << "no city yet";

    SmartPtr<CCity> first = MakeCity(m_Owner, "Firsthold");
    ASSERT_TRUE(first);
    ASSERT_EQ(champion->FindRetreatCity(0, &city), 1);
    EXPECT_EQ(city, first.Get());
    city->Release();

    ASSERT_EQ(champion->EnterCity(first.Get()), 1);
    EXPECT_EQ(champion->FindRetreatCity(1, &city), 0) << "its only city is the one it lost";
    SmartPtr<CCity> second = MakeCity(m_Owner, "Secondhold");
    ASSERT_TRUE(second);
    ASSERT_EQ(champion->FindRetreatCity(1, &city), 1);
    EXPECT_EQ(city, second.Get());
    city->Release();

    champion->SetPermanentDeath(1);
    EXPECT_EQ(champion->FindRetreatCity(0, &city), 0);
    EXPECT_EQ(city, nullptr);
}

// Defeat: 1 hit point in the city, the owner's mana share paid, and an
// immobilisation of duration + multiplier x level turns (2 + 1 x 4 = 6).
TEST_F(ChampionDefeatTest, DefeatImmobilisesTheChampionInTheCity)
{
    SOrvaneRuleValues& rules = *GetGlobalDefs();
    const int32_t duration = rules.ReviveSovereignImmobilizationDuration;
    const int32_t multiplier = rules.ReviveChampionImmobilizationMultiplier;
    rules.ReviveSovereignImmobilizationDuration = 2;
    rules.ReviveChampionImmobilizationMultiplier = 1;
    SmartPtr<CChampion> champion = MakeChampion(4);
    SmartPtr<CCity> city = MakeCity(m_Owner, "Haven");
    ASSERT_TRUE(champion && city);
    CPlayer* owner = m_World->GetPlayer(m_Owner);
    owner->SetResourceAmount("Mana", 40.0f, 1);

    champion->Defeat(city.Get(), DEFEAT_ENEMY);
    EXPECT_FALSE(champion->IsDestroyed());
    EXPECT_EQ(champion->GetHitPoints(), 1);
    EXPECT_TRUE(champion->IsInThisCity(city.Get()));
    EXPECT_FLOAT_EQ(owner->GetResourceAmount("Mana"), 40.0f * (1.0f - rules.ReviveSovereignManaPercentageCost));
    EXPECT_EQ(ImmobilizedTurns(*champion), 6);
    rules.ReviveSovereignImmobilizationDuration = duration;
    rules.ReviveChampionImmobilizationMultiplier = multiplier;
}

// Losing the last hit points: defeated with a city to flee to, dead
// without one or under permanent death.
TEST_F(ChampionDefeatTest, LastHitPointsDefeatOrKill)
{
    struct SCase
    {
        const char* name;
        bool city;
        bool permanentDeath;
        bool survives;
    };
    const SCase cases[] = {
        {"a city to flee to", true, false, true},
        {"no city", false, false, false},
        {"permanent death", true, true, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CChampion> champion = MakeChampion();
        ASSERT_TRUE(champion);
        SmartPtr<CCity> city;
        if (c.city) {
            city = MakeCity(m_Owner, c.name);
        }
        champion->SetPermanentDeath(c.permanentDeath ? 1 : 0);
        champion->ChangeHitPoints(-champion->GetHitPoints());
        EXPECT_EQ(champion->IsDestroyed(), !c.survives);
        if (c.survives) {
            EXPECT_EQ(champion->GetHitPoints(), 1);
            EXPECT_TRUE(champion->IsInThisCity(city.Get()));
        }
        if (city) {
            m_World->RemoveCity(city.Get(), -1);
        }
    }
}

// A lost battle defeats a fallen champion into its city and kills the
// rest of its side.
TEST_F(ChampionDefeatTest, LostBattleDefeatsTheChampion)
{
    SmartPtr<CChampion> champion = MakeChampion();
    SmartPtr<CCity> city = MakeCity(m_Owner, "Refuge");
    ASSERT_TRUE(champion && city);
    UnitRef militia = MakeUnit(m_Owner, champion->GetTileX(), champion->GetTileY());
    ASSERT_EQ(champion->AddArmyMember(militia.Get(), 1), 1);
    UnitRef troll =
        MakeUnit(DEFEAT_ENEMY, champion->GetTileX() + 1, champion->GetTileY(), "Monster_CaveTroll", 10);
    ASSERT_TRUE(troll);

    SmartPtr<CBattleResults> results(new CBattleResults(champion.Get(), troll.Get(), 0));
    results->SetOutcome(CBattleResults::OUTCOME_DEFENDER_WON);
    results->SetFinalHitPoints(champion.Get(), 0);
    results->SetFinalHitPoints(militia.Get(), 0);
    EXPECT_EQ(ProcessBattleResults(results.Get()), 1);
    EXPECT_TRUE(militia->IsDestroyed());
    EXPECT_FALSE(champion->IsDestroyed());
    EXPECT_TRUE(champion->IsInThisCity(city.Get()));
}

// A sovereign that dies for good takes its player out of the game; one
// that surrenders serves the conqueror, and its old player has none.
TEST_F(ChampionDefeatTest, SovereignDeathAndSurrender)
{
    CPlayer* loser = m_World->GetPlayer(DEFEAT_SOVEREIGN_OWNER);
    CPlayer* victor = m_World->GetPlayer(DEFEAT_ENEMY);
    SmartPtr<CUnit> held;
    held.Attach(victor->GetSovereign());
    auto* surrendering = dynamic_cast<CChampion*>(held.Get());
    ASSERT_NE(surrendering, nullptr);
    surrendering->Surrender(loser);
    EXPECT_FALSE(surrendering->IsSovereign());
    EXPECT_EQ(surrendering->GetOwner(), DEFEAT_SOVEREIGN_OWNER);
    SmartPtr<CUnit> none;
    none.Attach(victor->GetSovereign());
    EXPECT_FALSE(none);

    SmartPtr<CUnit> sovereign;
    sovereign.Attach(loser->GetSovereign());
    ASSERT_TRUE(sovereign);
    ASSERT_EQ(loser->IsDead(), 0);
    sovereign->Disband(1, DEFEAT_ENEMY);
    EXPECT_TRUE(sovereign->IsDestroyed());
    EXPECT_NE(loser->IsDead(), 0);
    EXPECT_EQ(loser->GetKillerIndex(), DEFEAT_ENEMY);
}

// A champion that survives a lost fight keeps a quarter of its hit points,
// but never less than one: a living champion at 0 would count as dead.
TEST_F(ChampionDefeatTest, InjuryLeavesAQuarterOfTheHitPoints)
{
    struct SCase
    {
        int32_t hitPoints;
        int32_t left;
    };
    const SCase cases[] = {{20, 5}, {7, 1}, {3, 1}};
    SmartPtr<CChampion> champion = MakeChampion(10);
    ASSERT_TRUE(champion);
    ASSERT_GE(champion->GetMaxHitPoints(), 20);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.hitPoints);
        champion->SetHitPoints(c.hitPoints);
        champion->Injure();
        EXPECT_EQ(champion->GetHitPoints(), c.left);
        EXPECT_FALSE(champion->IsDestroyed());
    }
    champion->SetPermanentDeath(1);
    champion->SetHitPoints(20);
    champion->Injure();
    EXPECT_EQ(champion->GetHitPoints(), 20);
}

// A champion the world creates wears its type's starting items, made by
// the world with ids of its own, and carries the creation value; asked to
// skip them, it wears nothing.
TEST_F(ChampionDefeatTest, WorldMadeChampionWearsItsStartingItems)
{
    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByName("NPC_Hero_Maelis"));
    ASSERT_TRUE(type);
    for (const int32_t skip : {0, 1}) {
        SCOPED_TRACE(skip);
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(FindOpenRow(x, y));
        SmartPtr<CMobileGameObject> made;
        made.Attach(m_World->CreateUnitByClass(CWorld::UNIT_CLASS_CODE_CHAMPION, m_Owner, "Maelis", x, y, type.Get(),
                                               skip, 1, -1, -1, -1));
        auto* champion = dynamic_cast<CChampion*>(made.Get());
        ASSERT_NE(champion, nullptr);
        EXPECT_EQ(champion->GetCreationValue(), CChampion::WORLD_CREATION_VALUE);
        EXPECT_EQ(champion->HasAccessoryNamed("Item_WardingAmulet"), skip == 0);
        if (skip == 0) {
            EXPECT_NE(champion->GetLowestItemId(), -1);
            EXPECT_EQ(champion->GetPersonalItemCount(), 0u);
        }
    }
}
