#include "game/AI/AISkeleton.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Events/GameEventCenter.h"
#include "tests/game/AI/AITestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Notes the order of the turn's steps.
class CStepRecordingAI : public CAIOpponent
{
public:
    void OnFirstTurn() override { m_Steps += "first;"; }
    void RunTurnSteps() override { m_Steps += "steps;"; }
    std::string m_Steps;
};

using AISkeletonTurn = AITestWorld;
} // namespace

TEST_F(AISkeletonTurn, FirstTurnStepComesOnTurnOneOnlyAndMovingUnitsHoldTheRequest)
{
    struct SCase { const char* name; int32_t turn; int32_t moving; const char* steps; int32_t wantsToEnd; };
    const SCase cases[] = {
        {"turn 1", 1, 0, "first;steps;", 1},
        {"a later turn", 2, 0, "steps;", 1},
        {"units still on their way", 3, 1, "steps;", 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CStepRecordingAI player;
        player.SetUnitsMoving(c.moving);
        m_World->TurnNumber = c.turn;
        EXPECT_EQ(player.TakeTurn(), 0);
        EXPECT_EQ(player.m_Steps, c.steps);
        EXPECT_EQ(player.WantsToEndTurn(), c.wantsToEnd);
    }
}

TEST_F(AISkeletonTurn, TrophyGoesToACityOfThePlayer)
{
    CreateGameEventCenter();
    GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
    SmartPtr<CAbilityBonusOption> trophy;
    trophy.Attach(new CAbilityBonusOption());
    trophy->SetInternalName("Trophy_Banner", 1);
    auto* modifier = new COrvaneGameModifier();
    modifier->AddRef();
    EXPECT_EQ(trophy->AddChild(modifier), 1);
    modifier->Release();

    EXPECT_EQ(Self().GrantTrophy(trophy.Get()), 0) << "no city";
    auto* city = new CCity(9);
    m_World->AddCity(city);
    ASSERT_EQ(Self().AddCity(city, 1), 1);
    ASSERT_EQ(city->CreateListener(), 1);
    EXPECT_EQ(Self().GrantTrophy(nullptr), 0);
    EXPECT_EQ(GetGameEventCenter()->GetQueuedCount(), 0u);
    EXPECT_EQ(Self().GrantTrophy(trophy.Get()), 1);
    EXPECT_EQ(GetGameEventCenter()->GetQueuedCount(), 1u);
    m_World->Clear();
    DestroyGameEventCenter();
}
