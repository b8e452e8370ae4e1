#include "game/AI/AIMinor.h"
#include "game/AI/AIOpponent.h"

#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitListener.h"
#include "game/Objects/UnitListenerHook.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "platform/os/CrtRandom.h"
#include "tests/game/World/SmallSpellWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
// A strategic ward on a friendly city: cast on the capital while the
// capital lacks it, with no draw to wait for. Instant: a lasting one would
// need essence in the city.
const std::string STRATEGIC_WARD =
    SpellXml("Ward", "<SpellType>Strategic</SpellType><SpellClass>Defensive</SpellClass>"
                     "<SpellTargetType>FriendlyCity</SpellTargetType><Range>10</Range>" +
                         ModifierXml("<ModType>City</ModType><Attribute>Ward</Attribute><Value>1</Value>"));

// A computer opponent as player 0 on the small world, its sovereign at
// (2, 2) and its capital at (5, 5).
class AIStrategicSpells : public CSmallSpellWorldTest
{
protected:
    void SetUp() override
    {
        CSmallSpellWorldTest::SetUp();
        LoadSpells(STRATEGIC_WARD + SpellsOfTheTest());
        BuildLandWorld(0);
        // A city out of the player's sight is no target.
        SeeAround(5, 5, 6.0f);
        ASSERT_EQ(m_World->AddPlayer(NewComputerPlayer()), 0);
        m_World->TurnNumber = 3;
        CreateGameEventCenter();
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        CUnitListener::InstallMaker();
        sovereign->SetObjectID(10);
        sovereign->SetCanCastSpells(1);
        sovereign->SetMovesLeft(4);
        m_World->AddUnit(sovereign.get());
        ASSERT_EQ(sovereign->CreateListener(), 1);
        ASSERT_NE(FoundCity(0, 5, 5), nullptr);
        Opponent().MakeFirstCityCapital();
    }
    void TearDown() override
    {
        SetUnitListenerMaker(nullptr);
        DestroyGameEventCenter();
        CSmallSpellWorldTest::TearDown();
    }

    virtual CAISkeleton* NewComputerPlayer() { return new CAIOpponent(); }
    virtual std::string SpellsOfTheTest() { return {}; }
    CAIOpponent& Opponent() { return *static_cast<CAIOpponent*>(m_World->GetPlayer(0)); }
    CAISkeleton& Player() { return *static_cast<CAISkeleton*>(m_World->GetPlayer(0)); }
    static size_t Queued() { return GetGameEventCenter()->GetQueuedCount(); }

    UnitPtr<CSpellTestUnit> sovereign{new CSpellTestUnit(0, 2, 2, false, true)};
};
} // namespace

// The players without a turn of their own casting: a minor faction.
class AIFrameStepSpells : public AIStrategicSpells
{
protected:
    CAISkeleton* NewComputerPlayer() override { return new CAIMinor(); }
};

// The frame step calls UpdateAI every frame; the sovereign casts once in
// each turn, and never without a sovereign.
TEST_F(AIFrameStepSpells, SovereignCastsOnceInEachTurn)
{
    const size_t before = Queued();   // the founding's own events
    EXPECT_EQ(Player().UpdateAI(), 0) << "no sovereign";
    EXPECT_EQ(Queued(), before);
    m_World->TurnNumber = 4;
    Player().SetSovereign(sovereign.get());
    struct SCase { int32_t turn; int32_t answer; size_t queued; };
    const SCase cases[] = {
        {4, 1, 1},   // the first frame of the turn casts on the capital
        {4, 0, 1},   // the later frames of the turn do not
        {4, 0, 1},
        {5, 1, 2},   // the next turn's first frame casts again
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.turn);
        m_World->TurnNumber = c.turn;
        EXPECT_EQ(Player().UpdateAI(), c.answer);
        EXPECT_EQ(Queued() - before, c.queued);
    }
    Player().SetSovereign(nullptr);
}

// The opponent casts in its turn (CastSpells) only: its frame step never
// adds a second cast, scripted or not.
TEST_F(AIStrategicSpells, OpponentFrameStepNeverCasts)
{
    const size_t before = Queued();
    Opponent().SetSovereign(sovereign.get());
    for (const bool scripted : {false, true}) {
        Opponent().SetOrdersFromScript(scripted);
        EXPECT_EQ(Opponent().UpdateAI(), 0);
    }
    EXPECT_EQ(Queued(), before);
    Opponent().SetSovereign(nullptr);
}

// The budget's draw: with 30 mana at a factor of 1.0 the bound is 31 and,
// after turn 25, 20 of its 31 draws hold the casting back; early on none
// does; no budget, or mana below 2 late on, always holds it back.
TEST(AIOpponentSpellBudget, BudgetDrawHoldsBackTwentyOfThirtyOne)
{
    ASSERT_EQ(CAIOpponent::GetBudgetDrawBound(30.0f), 31);
    struct SCase { int32_t turn; float budget; float mana; int32_t heldBack; };
    const SCase cases[] = {
        {26, 30.0f, 30.0f, 20},
        {25, 30.0f, 30.0f, 0},
        {26, 0.0f, 30.0f, 31},
        {3, -5.0f, 30.0f, 31},
        {26, 30.0f, 1.5f, 31},
        {25, 30.0f, 1.5f, 0},
    };
    for (const SCase& c : cases) {
        int32_t heldBack = 0;
        for (int32_t draw = 0; draw < 31; ++draw) {
            heldBack += CAIOpponent::IsCastingHeldBack(c.budget, c.mana, c.turn, draw) ? 1 : 0;
        }
        EXPECT_EQ(heldBack, c.heldBack) << "turn " << c.turn << " budget " << c.budget << " mana " << c.mana;
    }
    EXPECT_EQ(CAIOpponent::GetBudgetDrawBound(1e12f), std::numeric_limits<int32_t>::max());
}

// A spell's score: the hint plus a draw up to it, times the worth. A
// negative hint draws nothing and scores 0, as does a non-finite worth.
TEST(AIOpponentSpellBudget, ScoreOfHintAndWorth)
{
    struct SCase { float hint; float worth; uint32_t low; uint32_t high; };
    const SCase cases[] = {
        {2.0f, 1.0f, 2, 4},
        {10.0f, 100.0f, 1000, 2000},
        {0.0f, 100.0f, 0, 0},
        {-3.0f, 5.0f, 0, 0},
        {-3.0f, -5.0f, 15, 15},   // two negatives make a plain product
        {4.0f, 0.0f, 0, 0},
        {4.0f, std::nanf(""), 0, 0},
        {1e30f, 1e30f, std::numeric_limits<uint32_t>::max(), std::numeric_limits<uint32_t>::max()},
    };
    for (const SCase& c : cases) {
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            platform::CrtSrand(seed);
            const uint32_t score = CAIOpponent::ScoreStrategicSpell(c.hint, c.worth);
            EXPECT_GE(score, c.low) << c.hint << " x " << c.worth;
            EXPECT_LE(score, c.high) << c.hint << " x " << c.worth;
        }
    }
    // A negative hint leaves the stream as it was.
    platform::CrtSrand(7);
    const int expected = platform::CrtRand();
    platform::CrtSrand(7);
    CAIOpponent::ScoreStrategicSpell(-3.0f, 5.0f);
    EXPECT_EQ(platform::CrtRand(), expected);
}

namespace
{
std::string StrategicSpell(const char* name, const char* target, int32_t cost, int32_t priority)
{
    return SpellXml(name, "<SpellType>Strategic</SpellType><SpellClass>Defensive</SpellClass><SpellTargetType>" +
                              std::string(target) + "</SpellTargetType>" +
                              CostXml("Mana", std::to_string(cost).c_str()) +
                              "<Range>10</Range><AIData><AIPersonality>AI_General</AIPersonality>"
                              "<AIPriority>" + std::to_string(priority) + "</AIPriority></AIData>" +
                              ModifierXml("<ModType>Unit</ModType><Attribute>Haste</Attribute><Value>1</Value>"));
}

// The opponent's sovereign knows a spell on itself of cost 90; spells on
// champions and on enemy units of the same cost are loaded beside it.
class AIOpponentCastSpells : public AIStrategicSpells
{
protected:
    std::string SpellsOfTheTest() override
    {
        return "<ResourceType InternalName='Mana'><Type>Mana</Type></ResourceType>" +
               StrategicSpell("Glory", "Self", 90, 10) + StrategicSpell("Blessing", "FriendlyChampion", 90, 1) +
               StrategicSpell("Bolt", "EnemyUnit", 90, 1);
    }
    void SetUp() override
    {
        AIStrategicSpells::SetUp();
        glory = GetSpellRepository()->FindSpell("Glory");
        ASSERT_NE(glory, nullptr);
        sovereign->AddLearnedSpell(glory->GetNameHash());
        Opponent().SetSovereign(sovereign.get());
        Opponent().AdjustResource("Mana", 200.0f, 0, 0.0f, 1);
    }
    void TearDown() override
    {
        Opponent().SetSovereign(nullptr);
        if (glory != nullptr) {
            glory->Release();
        }
        AIStrategicSpells::TearDown();
    }

    CSpellDef* glory = nullptr;
};
} // namespace

// A spell of cost 90 spends 9 on each champion or enemy unit it is cast on,
// 30 on anything else.
TEST_F(AIOpponentCastSpells, StrengthIsATenthOnManyTargetsElseAThird)
{
    struct SCase { const char* spell; float strength; };
    for (const SCase& c : {SCase{"Bolt", 9.0f}, SCase{"Blessing", 9.0f}, SCase{"Glory", 30.0f}}) {
        CSpellDef* spell = GetSpellRepository()->FindSpell(c.spell);
        ASSERT_NE(spell, nullptr);
        EXPECT_FLOAT_EQ(CAIOpponent::GetCastStrength(*spell), c.strength) << c.spell;
        spell->Release();
    }
}

// The sovereign casts its spell on itself in most turns (a draw of the
// score may pass it over) and tells the human of it about once in 50
// casts; the budget of the status bounds the cost.
TEST_F(AIOpponentCastSpells, SelfSpellIsAnnouncedAboutOnceInFifty)
{
    platform::CrtSrand(11);
    int32_t casts = 0;
    int32_t announced = 0;
    constexpr int32_t CALLS = 1000;
    for (int32_t call = 0; call < CALLS; ++call) {
        Opponent().UpdateEconomyStatus();   // stores the mana and clears the topics
        ASSERT_FLOAT_EQ(Opponent().GetSpellBudget(), 200.0f);
        const size_t before = Queued();
        Opponent().CastSpells(sovereign.get());
        ASSERT_LE(Queued() - before, 1u) << "one cast a call";
        casts += int32_t(Queued() - before);
        announced += Opponent().IsTalkTopicSet(18);
    }
    EXPECT_GT(casts, CALLS * 8 / 10);
    EXPECT_GE(announced, casts / 50 / 3);
    EXPECT_LE(announced, casts / 50 * 3);
    const std::vector<std::string> notes = Opponent().TakeDecisionNotes();
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.front().rfind("Casts Glory at ", 0), 0u) << notes.front();

    // Mana spent below the cost: nothing is cast.
    Opponent().AdjustResource("Mana", -150.0f, 0, 0.0f, 1);
    Opponent().UpdateEconomyStatus();
    const size_t before = Queued();
    Opponent().CastSpells(sovereign.get());
    EXPECT_EQ(Queued(), before);
}

// The budget is the mana of the turn's status; mana spent since then is not
// there to pay with: a spell the player cannot pay for now is never cast,
// whatever the budget, so no cast takes the mana below 0.
TEST_F(AIOpponentCastSpells, SpellThePlayerCannotPayForIsNeverCast)
{
    Opponent().UpdateEconomyStatus();
    ASSERT_FLOAT_EQ(Opponent().GetSpellBudget(), 200.0f);
    Opponent().AdjustResource("Mana", -150.0f, 0, 0.0f, 1);
    const size_t before = Queued();
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        platform::CrtSrand(seed);
        Opponent().CastSpells(sovereign.get());
    }
    EXPECT_EQ(Queued(), before);
    EXPECT_EQ(Opponent().CanPaySpellCosts(glory, nullptr, 1), 0);
    Opponent().AdjustResource("Mana", 150.0f, 0, 0.0f, 1);
    EXPECT_EQ(Opponent().CanPaySpellCosts(glory, nullptr, 2), 1) << "200 pays two casts of 90";
    EXPECT_EQ(Opponent().CanPaySpellCosts(glory, nullptr, 3), 0);
}
