#include "game/AI/AIOpponent.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "platform/os/CrtRandom.h"
#include "tests/game/City/CityEventsTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The city event world with a computer opponent as player 3, its town
// "Aitown" at (6, 6) and 1000 gold, and a unit type that founds towns.
class AICityTrainingWorld : public CityEventsTest
{
protected:
    static constexpr int32_t AI_OPPONENT = 3;

    void SetUp() override
    {
        CityEventsTest::SetUp();
        ASSERT_EQ(m_World->AddPlayer(new CAIOpponent()), AI_OPPONENT);
        m_Opponent = static_cast<CAIOpponent*>(m_World->GetPlayer(AI_OPPONENT));
        m_Opponent->AdjustResourceOfType(m_Gold, 1000.0f, 0, 0.0f, 0);
        m_Town = Found(AI_OPPONENT, "Aitown", 6, 6);
        ASSERT_NE(m_Town, nullptr);
        m_Settlers.Attach(FindOrCreateUnitType("Settlers"));
        ASSERT_TRUE(m_Settlers);
        SmartPtr<COrvaneGameModifier> buildTown(new COrvaneGameModifier());
        buildTown->SetField("ModType", "Unit");
        buildTown->SetField("Attribute", "UnlockAction");
        buildTown->SetField("StrVal", "BuildTown");
        m_Settlers->AddModifier(buildTown.Get());
        ASSERT_EQ(CAIOpponent::GetUnitTypeRole(m_Settlers.Get()), CAIOpponent::ROLE_FOUNDER);
    }

    void TearDown() override
    {
        m_World->Clear();
        m_Settlers = nullptr;
        ReleaseAllUnitTypes();
        CityEventsTest::TearDown();
    }

    CAIOpponent* m_Opponent = nullptr;
    CCity* m_Town = nullptr;
    SmartPtr<CUnitType> m_Settlers;
};
} // namespace

// Early in the game a peaceful opponent without settlers trains a founder:
// the order goes through the city's request, the city queues it, and the
// decision is noted with its role and grouping.
TEST_F(AICityTrainingWorld, APeacefulOpponentWithoutSettlersTrainsAFounder)
{
    CAIOpponent::STrainingInputs inputs;
    inputs.turn = 10;
    inputs.settlersPerCity = 0.0f;
    inputs.scoutsPerCity = 1.0f;
    inputs.cityCount = 1;
    inputs.gold = 1000.0f;
    inputs.income = 5.0f;
    int32_t trained = 0;
    for (uint32_t seed = 1; seed <= 8 && trained == 0; ++seed) {
        platform::CrtSrand(seed);
        trained = m_Opponent->ChooseUnitTrainingWith(m_Town, inputs);
    }
    ASSERT_EQ(trained, 1);
    const std::vector<std::string> notes = m_Opponent->TakeDecisionNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "Trains Settlers in Aitown (role 1, grouping own)");
    RunHost();
    EXPECT_EQ(m_Town->GetTrainingQueueLength(), 1);
}

// A city's turn trains through KeepTraining with what the player gathers
// itself (no settlers yet); on a map without open land near the city no
// rally point can be laid, and the city goes on without one.
TEST_F(AICityTrainingWorld, ManageCityTrainsAndLaysNoRallyPointWithoutLand)
{
    m_World->TurnNumber = 10;
    int32_t trained = 0;
    for (uint32_t seed = 1; seed <= 8 && trained == 0; ++seed) {
        platform::CrtSrand(seed);
        trained = m_Opponent->ManageCity(m_Town);
    }
    EXPECT_EQ(trained, 1);
    EXPECT_EQ(m_Opponent->GetRallyPointCount(), 0);
}
