#include "tests/engine/Core/TestLog.h"
#include "tests/game/Objects/ImprovementTestWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class CCampaignCosts : public IGameContext
{
public:
    int32_t GetGameType() const override { return GAME_CAMPAIGN; }
    int32_t GetProductionCostPercent() const override { return 150; }
};
} // namespace

TEST_F(ImprovementWorldTest, TurnsFollowProductionCostAndCampaign)
{
    constexpr double NO_CITY = -1.0;
    struct SCase
    {
        const char* name;
        const char* type;
        double production;
        bool campaign;
        int32_t turns;
    };
    const SCase cases[] = {
        {"without a city production is 1.0", "Tower", NO_CITY, false, 7},
        {"0.004 never finishes", "Hall", 0.004, false, -1},
        {"0.005 finishes", "Hall", 0.005, false, 2000},
        {"10.5 at 1.0: 7 at 150 %", "Tower", 1.0, true, 11},
        {"never below the minimum", "Hall", 100.0, false, 2},
        {"10 at 5", "Hall", 5.0, false, 2},
        {"campaign 150 %: 15 at 5", "Hall", 5.0, true, 3},
    };
    int32_t nextCity = 1;
    CCampaignCosts campaign;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetGameContext(c.campaign ? &campaign : nullptr);
        SmartPtr<CImprovement> improvement = MakeImprovement(c.type);
        if (c.production != NO_CITY) {
            improvement->SetOwnerCity(AddCity(nextCity++, c.production));
        }
        improvement->BeginConstruction();
        EXPECT_EQ(improvement->GetTurnsToComplete(), c.turns);
    }
    SetGameContext(&campaign);
    SmartPtr<CImprovement> inCity = MakeImprovement("Hall");
    inCity->SetOwnerCity(AddCity(nextCity++, 5.0));
    EXPECT_FLOAT_EQ(inCity->GetConstructionCost(), 15.0f);
    // Before construction begins: the type's turns in the city.
    EXPECT_EQ(inCity->GetTurnsToComplete(), 3);
    // Without a city the campaign does not apply: the plain labour.
    EXPECT_EQ(MakeImprovement("Tower")->GetTurnsToBuild(), 7);
    EXPECT_EQ(MakeImprovement(nullptr)->GetTurnsToBuild(), 2);
}

TEST_F(ImprovementWorldTest, MinimumTurnsHoldAFullBarBack)
{
    SmartPtr<CImprovement> hall = MakeImprovement("Hall");
    hall->SetOwnerCity(AddCity(1, 100.0));
    hall->BeginConstruction();
    std::vector<int32_t> turns{hall->GetTurnsToComplete()};
    std::vector<bool> ready{hall->IsReadyToComplete()};
    for (int32_t turn = 0; turn < 2; ++turn) {
        hall->AddConstructionProgress(100.0f, 0);
        turns.push_back(hall->GetTurnsToComplete());
        ready.push_back(hall->IsReadyToComplete());
    }
    EXPECT_EQ(turns, (std::vector<int32_t>{2, 1, 0}));
    EXPECT_EQ(ready, (std::vector<bool>{false, false, true}));
    // Once ready, further turns add nothing.
    hall->AddConstructionProgress(100.0f, 0);
    EXPECT_EQ(hall->GetBuildTurnsElapsed(), 2);
    EXPECT_FLOAT_EQ(hall->GetConstructionProgress(), 200.0f);

    // Bought: full bar and the minimum turns at once.
    SmartPtr<CImprovement> bought = MakeImprovement("Hall");
    bought->BeginConstruction();
    bought->AddConstructionProgress(0.0f, 1);
    EXPECT_TRUE(bought->IsReadyToComplete());
    EXPECT_FLOAT_EQ(bought->GetConstructionProgress(), 10.0f);
}

TEST_F(ImprovementWorldTest, RefundsGiveBackTheWholeCostAtMost)
{
    struct SCase
    {
        const char* name;
        bool finished;
        int32_t refund;
        float demolishPercent;
        float gold;
    };
    const SCase cases[] = {
        {"paying", false, 0, 0.0f, -40.0f},
        {"cancelled unfinished: all back", false, 1, 0.0f, 40.0f},
        {"razed at 250 %: capped at the cost", true, 1, 250.0f, 40.0f},
        {"razed at 50 %", true, 1, 50.0f, 20.0f},
        {"razed below 0 %: nothing", true, 1, -20.0f, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CImprovement> hall = MakeImprovement("Hall");
        hall->SetOwner(0);
        if (c.finished) {
            ASSERT_EQ(hall->OnConstructionComplete(1, 1), 1);
        }
        std::vector<CImprovement::SCostChange> changes;
        hall->CollectConstructionCostChanges(c.refund, c.demolishPercent, changes);
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].Resource, "Gold");
        EXPECT_TRUE(changes[0].Stored);
        EXPECT_TRUE(changes[0].Global);
        EXPECT_FLOAT_EQ(changes[0].Amount, c.gold);
    }
}

TEST_F(ImprovementWorldTest, CostsArePaidByAndRefundedToTheOwner)
{
    CPlayer* owner = m_World->GetPlayer(0);
    owner->AdjustResource("Gold", 100.0f, 0, 0.0f, 0);
    SmartPtr<CImprovement> hall = MakeImprovement("Hall");
    hall->SetOwner(0);
    hall->DeductConstructionCosts();
    EXPECT_FLOAT_EQ(owner->GetResourceAmount("Gold"), 60.0f);
    hall->DeductConstructionCostsEx(1);
    EXPECT_FLOAT_EQ(owner->GetResourceAmount("Gold"), 100.0f);
    // Razed without a city: no stationed units to salvage anything.
    ASSERT_EQ(hall->OnConstructionComplete(1, 1), 1);
    hall->DeductConstructionCostsEx(1);
    EXPECT_FLOAT_EQ(owner->GetResourceAmount("Gold"), 100.0f);

    CTestLog log;
    SmartPtr<CImprovement> ownerless = MakeImprovement("Hall");
    ownerless->DeductConstructionCosts();
    EXPECT_EQ(log.Count("WARNING: Trying to deduct the construction costs of improvement"), 1u);
    EXPECT_FLOAT_EQ(owner->GetResourceAmount("Gold"), 100.0f);
}
