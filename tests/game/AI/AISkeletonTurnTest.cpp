/*
 * Runs a computer player inside a small test world and checks what it decides there: the order of
 * its turn steps, whether a trophy is granted, which city gets a strategic spell, how a unit's
 * goal is described and what a spell is worth. Most tests reach the player through Self(), add
 * cities or units and then ask the same question with missing, null and fitting input. A test that
 * places objects in the world empties it with Clear before it ends.
 */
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
// Notes the order of the turn's steps.
class CStepRecordingAI : public CAIOpponent
{
public:
    // Neither override calls its base, so the real steps do not run and m_Steps shows nothing but
    // the order of the calls.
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
        // TakeTurn answers 0 whether or not units are moving, so the wish to end the turn has to
        // be read from WantsToEndTurn.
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
    // Still 0 after two refused grants, one without a city and one without a trophy, so neither
    // left an event behind.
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
    // Stacking is the one property of the spell that changes between the null answer above and the
    // city chosen below.
    ASSERT_EQ(spell->SetField("CanStack", "1"), 1);
    {
        SmartPtr<CCity> chosen;
        // Attach takes over the reference that comes with the returned city, and the inner block
        // gives it back before the world is cleared. Both cities now qualify; the one added first
        // wins.
        chosen.Attach(Self().ChooseStrategicSpellCity(spell.Get()));
        EXPECT_EQ(chosen.Get(), first);
    }
    m_World->Clear();
}

// The debug display's line for each goal; a goal whose target cannot be
// found says so.
TEST_F(AISkeletonTurn, UnitGoalIsDescribed)
{
    CUnit* unit = PlaceUnit(0, 30, 4, 4);
    struct SCase { int32_t goal; std::string text; };
    // The unit has no target, which is why goals 2 and 3 give the confused answer. The rating for
    // goal 4 is read from the unit so that the expected text does not depend on a fixed strength.
    const SCase cases[] = {
        {1, "Looking to start a new city."},
        {2, "I don't really know where I'm going. I want to attack a city but I'm confused."},
        {3, "I don't really know where I'm going. I want to attack some guy but I'm confused."},
        {4, "Combat Rating: " + std::to_string(unit->GetPowerRating()) + "., Going to a rally point."},
        {6, "I'm exploring"},
        {9, "I'm hurt and going home to heal."},
        {0, "I'm right where I want to be. Do I have a Destination? 0. "},
    };
    std::string text;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.goal);
        unit->SetAIGoal(c.goal);
        Self().DescribeUnitGoal(unit, text);
        EXPECT_EQ(text, c.text);
    }
    Self().DescribeUnitGoal(nullptr, text);
    EXPECT_EQ(text, "");
    m_World->Clear();
}

// A city spell is worth 5 while a city has room for it within the spell's
// range of the caster (a negative range reaches everywhere); a spell on an
// enemy unit is worth nothing while no local human threatens the player.
TEST_F(AISkeletonTurn, StrategicSpellValueFollowsTheTargetType)
{
    CUnit* caster = PlaceUnit(0, 30, 8, 8);
    struct SCase { const char* name; const char* targetType; const char* range; bool city; float value; };
    const SCase cases[] = {
        {"city spell, no city", "FriendlyCity", "-1", false, 0.0f},
        {"city spell reaching everywhere", "FriendlyCity", "-1", true, 5.0f},
        {"city spell of range 6, city 5 tiles away", "FriendlyCity", "6", true, 5.0f},
        {"city spell of range 2", "FriendlyCity", "2", true, 0.0f},
        {"enemy unit spell without threats", "EnemyUnit", "-1", true, 0.0f},
        {"a target type without worth", "EmptyTile", "-1", true, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The city is placed by the second case and stays for the rest, so the case without a city
        // has to remain first. It stands 5 tiles from the caster on each axis (8 - 3), inside a
        // range of 6 and outside a range of 2.
        if (c.city && Self().GetNumCities() == 0) {
            PlaceCity(9, 0, 3, 3);
        }
        SmartPtr<CSpellDef> spell(new CSpellDef());
        spell->SetKeepAlive(0);
        ASSERT_EQ(spell->SetField("SpellTargetType", c.targetType), 1);
        ASSERT_EQ(spell->SetField("Range", c.range), 1);
        // Stacking takes the need for room in the city out of the question, so the city's
        // presence, the range and the target type decide the value.
        ASSERT_EQ(spell->SetField("CanStack", "1"), 1);
        EXPECT_FLOAT_EQ(Self().GetStrategicSpellValue(spell.Get(), caster), c.value);
    }
    EXPECT_FLOAT_EQ(Self().GetStrategicSpellValue(nullptr, caster), 0.0f);
    m_World->Clear();
}
