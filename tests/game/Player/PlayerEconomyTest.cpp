// The player's economy step, per-turn figures and totals, on players whose
// cities are real cities with resource records.
#include "game/Player/Player.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/City/CityResourceData.h"
#include "game/Defs/TechTree.h"
#include "game/Defs/TechTreeLists.h"
#include "game/Player/ResourceQuantity.h"
#include "game/Player/TechManager.h"
#include "game/Shell/GameGlobals.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/game/City/CityTestDoubles.h"
#include "tests/game/Defs/ScopedResourceTypes.h"
#include "tests/game/Defs/TechTestSupport.h"
#include "tests/game/Player/PlayerTestDoubles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A computer player with the mana bonus the computer-player code sets.
class CBonusManaPlayer : public CPlayer
{
public:
    explicit CBonusManaPlayer(int32_t tenths) { m_AIManaBonusTenths = tenths; }
    bool IsAI() const override { return true; }
};

class PlayerEconomyTest : public CTechDefinitionsTest
{
protected:
    void SetUp() override
    {
        CTechDefinitionsTest::SetUp();
        ReadXml(MakeResourceTypesXml({"Gold", "Research", "Population", "AvailableSpecialists"}));
        Defs().AddResource("Gold", {1, 0});
        Defs().AddResource("Mana", {1, 0});
        Defs().AddResource("Research", {0, 0});
        Defs().AddResource("AvailableSpecialists", {1, 0});
    }
    void TearDown() override
    {
        CTechDefinitionsTest::TearDown();
    }

    CTestPlayerDefinitions& Defs() { return m_World.m_Definitions; }

    // A city of the level yielding that much research a turn.
    static SmartPtr<CCity> MakeCity(int32_t id, int32_t level, float research)
    {
        SmartPtr<CCity> city(new CCity(id));
        city->SetLevel(level);
        city->NewCityResourceData("Population", 0.0f);
        if (research != 0.0f) {
            city->NewCityResourceData("Research", 0.0f)->AddToBase(research);
        }
        return city;
    }

    CScopedTechGameContext m_Context;
    CPlayerTestWorld m_World;
};

TEST_F(PlayerEconomyTest, ComputerPlayerManaBonusInTenths)
{
    CPlayer human;
    CBonusManaPlayer computer(25);
    for (CPlayer* player : {static_cast<CPlayer*>(&human), static_cast<CPlayer*>(&computer)}) {
        player->AdjustResource("Mana", 10.0f, 0, 0.0f, 0);
        player->SetFloatValue("IncomeBonus", 3.0);
        player->AdjustResource("Gold", 0.0f, 0, 0.0f, 0);
        player->RecalculateResourcesPerTurn();
    }
    EXPECT_FLOAT_EQ(human.GetResourcePerTurn("Mana", 1), 0.0f);
    EXPECT_FLOAT_EQ(computer.GetResourcePerTurn("Mana", 1), 2.5f);
    // Without any source, gold still gets the bonus.
    EXPECT_FLOAT_EQ(human.GetResourcePerTurn("Gold", 1), 3.0f);
    EXPECT_EQ(human.AreResourcesDirty(), 0);
}

TEST_F(PlayerEconomyTest, PowerRatingParts)
{
    // 7.9 research of the last turn and 25 of income: 1 + 2.
    CPlayer player;
    player.Initialize();
    SmartPtr<CCity> scholars = MakeCity(1, 1, 7.9f);
    player.AddCity(scholars.Get(), 1);
    player.DoEndOfTurnResources();
    EXPECT_FLOAT_EQ(player.GetLastTurnResearch(), 7.9f);
    player.RemoveCity(scholars.Get());
    player.SetFloatValue("IncomeBonus", 20.0);
    player.SetFloatValue("TributeFromOthers", 5.0);
    EXPECT_EQ(player.RecalculatePowerRating(), 3u);
    EXPECT_EQ(player.IsPowerRatingStale(), 0);

    // Two cities of level 2 and no population: 2 after the first, then
    // trunc(2 + 2.83) = 4, not 5.
    CPlayer builder;
    SmartPtr<CCity> first = MakeCity(2, 2, 0.0f);
    SmartPtr<CCity> second = MakeCity(3, 2, 0.0f);
    builder.AddCity(first.Get(), 1);
    EXPECT_EQ(builder.RecalculatePowerRating(), 2u);
    builder.AddCity(second.Get(), 1);
    EXPECT_EQ(builder.RecalculatePowerRating(), 4u);
    EXPECT_EQ(builder.GetPowerRating(), 4u);
    builder.RemoveCity(first.Get());
    builder.RemoveCity(second.Get());
}

// A saved game carries the research of the last turn: the loaded player
// rates its power as the running one does until its next turn step. A
// record written before the figure joined it reads the rest in step.
TEST_F(PlayerEconomyTest, LastTurnResearchTravelsInASavedGame)
{
    CPlayer player;
    player.Initialize();
    player.SetPlayerIndex(1);
    SmartPtr<CCity> scholars = MakeCity(1, 1, 12.0f);
    player.AddCity(scholars.Get(), 1);
    player.DoEndOfTurnResources();
    player.RemoveCity(scholars.Get());
    ASSERT_FLOAT_EQ(player.GetLastTurnResearch(), 12.0f);
    const uint32_t rating = player.RecalculatePowerRating();
    ASSERT_GT(rating, 0u);

    CPlayer loaded;
    loaded.Initialize();
    ASSERT_EQ(LoadFromBytes(loaded, SaveToBytes(player, GAME_SAVE_VERSION)), 1);
    EXPECT_FLOAT_EQ(loaded.GetLastTurnResearch(), 12.0f);
    EXPECT_EQ(loaded.RecalculatePowerRating(), rating);

    // The save version before the last turn's research was written (later
    // versions raised the current one past it).
    constexpr int32_t BEFORE_TURN_RESEARCH = 235;
    CPlayer older;
    older.Initialize();
    ASSERT_EQ(LoadFromBytes(older, SaveToBytes(player, BEFORE_TURN_RESEARCH)), 1);
    EXPECT_FLOAT_EQ(older.GetLastTurnResearch(), 0.0f);
    EXPECT_EQ(older.GetPlayerIndex(), 1);
}

TEST_F(PlayerEconomyTest, StepReportsOnlyChangedStoredResources)
{
    CPlayer player;
    player.SetPlayerIndex(0);
    player.AdjustResource("Gold", 100.0f, 0, 0.0f, 0);
    player.AdjustResource("Mana", 20.0f, 0, 0.0f, 0);
    player.AdjustResource("Research", 7.0f, 0, 0.0f, 0);
    player.SetFloatValue("IncomeBonus", 5.0);
    CResourceLevelRecorder levels(player);
    player.DoEndOfTurnResources();

    // The step's report is one record, posted last: Gold with its amounts
    // after and before, Mana (unchanged) and Research (not stored) left out.
    const auto& records = levels.Deliver();
    ASSERT_FALSE(records.empty());
    const CEventData_PlayerResourceLevelChanged::LevelMap expected = {{"Gold", {105.0f, 100.0f}}};
    EXPECT_EQ(records.back(), expected);
    for (const auto& record : records) {
        EXPECT_EQ(record.count("Mana"), 0u);
    }
    // A resource that is not stored starts the step at 0 again.
    EXPECT_FLOAT_EQ(player.GetResourceStock()[2]->GetAmount(), 0.0f);
    EXPECT_FLOAT_EQ(player.GetLastTurnGold(), 5.0f);
    EXPECT_EQ(player.AreResourcesDirty(), 1);

    // The stale power rating was recalculated and the main screen told;
    // the next step finds it fresh and tells nothing.
    const CRecordingPresentation& screen = m_World.m_Presentation.m_Presentation;
    EXPECT_EQ(screen.Count("OnPlayerPowerRatingChanged"), 1u);
    player.DoEndOfTurnResources();
    levels.Deliver();
    EXPECT_EQ(screen.Count("OnPlayerPowerRatingChanged"), 1u);
    EXPECT_EQ(player.IsPowerRatingStale(), 0);
}

TEST_F(PlayerEconomyTest, ResearchOfTheTurnNeedsAManager)
{
    SmartPtr<CCity> city = MakeCity(4, 1, 12.0f);
    CPlayer unmanaged;
    unmanaged.AddCity(city.Get(), 1);
    unmanaged.DoEndOfTurnResources();
    EXPECT_EQ(unmanaged.GetTechManager(), nullptr);
    EXPECT_FLOAT_EQ(unmanaged.GetLastTurnResearch(), 0.0f);
    EXPECT_FLOAT_EQ(unmanaged.GetResearchPerTurn(1, nullptr), 12.0f);
    unmanaged.RemoveCity(city.Get());
}

TEST_F(PlayerEconomyTest, TurnOfResearchLearnsTheTechnology)
{
    Load("<TechCategory InternalName='Lore'><DisplayName>Lore</DisplayName></TechCategory>" +
         TechXml("Alpha", "<DisplayName>Alpha</DisplayName><Category>Lore</Category><Cost>10</Cost>") +
         "<TechTree InternalName='TechTree_Econ'><Category>Lore</Category><Tech>Alpha</Tech></TechTree>");
    CPlayer player;
    player.Initialize();
    ASSERT_NE(player.GetTechManager(), nullptr);
    SmartPtr<CTechTree> tree;
    tree.Attach(FindTechTree("TechTree_Econ"));
    ASSERT_TRUE(tree);
    player.GetTechManager()->InitializeFromTechTree(tree.Get());
    player.RequestSetCurrentTechResearch("Alpha");
    ASSERT_EQ(player.GetCurrentResearchName(), "Alpha");

    SmartPtr<CCity> city = MakeCity(5, 1, 1000.0f);
    player.AddCity(city.Get(), 1);
    player.DoEndOfTurnResources();
    EXPECT_FLOAT_EQ(player.GetLastTurnResearch(), 1000.0f);
    EXPECT_EQ(player.GetTechManager()->IsTechUnlocked("Alpha"), 1);
    EXPECT_EQ(player.GetTechManager()->GetUnlockedCount(), 1);
    EXPECT_EQ(player.GetCurrentResearchName(), "");
    // The named value and the per-turn list agree with the sum.
    EXPECT_DOUBLE_EQ(player.GetFloatValue("ResearchPoints", -1.0), 1000.0);
    player.RemoveCity(city.Get());
}

TEST_F(PlayerEconomyTest, SpecialistsAreThePopulationPlusTheirIncomeTruncated)
{
    struct SCase
    {
        float population;
        float income;
        int32_t expected;
    };
    int32_t id = 10;
    for (const SCase& c : {SCase{0.0f, 2.9f, 2}, SCase{3.0f, -4.5f, -1}}) {
        SmartPtr<CCity> city = MakeCity(++id, 1, 0.0f);
        city->FindResourceData("Population")->SetStored(c.population);
        city->NewCityResourceData("AvailableSpecialists", 0.0f)->AddToBase(c.income);
        CPlayer player;
        player.AddCity(city.Get(), 1);
        EXPECT_EQ(player.GetAvailableSpecialists(), c.expected) << c.income;
        player.RemoveCity(city.Get());
    }
}
} // namespace
