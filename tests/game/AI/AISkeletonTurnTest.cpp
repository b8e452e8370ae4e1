#include "game/AI/AISkeleton.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Spells/SpellDef.h"
#include "game/Events/GameEventCenter.h"
#include "tests/game/AI/AITestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Notes the order of the base's turn steps (the opponent's own turn is in
// AIOpponentTurnTest.cpp).
class CStepRecordingAI : public CAIFaction
{
public:
    CStepRecordingAI() = default;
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
    // Definitions made by hand: freed by their last release.
    SmartPtr<CAbilityBonusOption> trophy(new CAbilityBonusOption());
    trophy->SetKeepAlive(0);
    trophy->SetInternalName("Trophy_Banner", 1);
    SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
    modifier->SetKeepAlive(0);
    EXPECT_EQ(trophy->AddChild(modifier.Get()), 1);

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

// Without essence a city has no room for a spell that does not stack.
TEST_F(AISkeletonTurn, StrategicSpellCityNeedsRoomOrAStackingSpell)
{
    SmartPtr<CSpellDef> spell(new CSpellDef());
    spell->SetKeepAlive(0);
    EXPECT_EQ(Self().ChooseStrategicSpellCity(spell.Get()), nullptr) << "no city";
    auto* first = new CCity(9);
    auto* second = new CCity(10);
    for (CCity* city : {first, second}) {
        m_World->AddCity(city);
        ASSERT_EQ(Self().AddCity(city, 1), 1);
    }
    EXPECT_EQ(Self().ChooseStrategicSpellCity(spell.Get()), nullptr);
    EXPECT_EQ(Self().ChooseStrategicSpellCity(nullptr), nullptr);
    ASSERT_EQ(spell->SetField("CanStack", "1"), 1);
    {
        SmartPtr<CCity> chosen;
        chosen.Attach(Self().ChooseStrategicSpellCity(spell.Get()));
        EXPECT_EQ(chosen.Get(), first);
    }
    m_World->Clear();
}
