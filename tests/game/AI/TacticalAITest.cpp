#include "game/AI/TacticalAI.h"

#include "game/Battle/InitiativeEvent.h"
#include "game/Events/SpellEventRecords.h"
#include "game/Objects/Champion.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "platform/os/CrtRandom.h"
#include "tests/game/Battle/TacticalMoveTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{
// The battle of the open field (A attacks E) with the tactical AI's
// players: their mana, casters of the test's spells, more units.
class TacticalAITest : public CTacticalMoveTestWorld
{
protected:
    void SetUp() override
    {
        CTacticalMoveTestWorld::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        platform::CrtSrand(11);
    }

    void SetMana(const CTacticalUnit& side, float mana)
    {
        m_World->GetPlayer(side.CBasicGameObject::GetOwner())->SetResourceAmount("Mana", mana, 1);
    }

    // A champion of the unit's side on the tile who has learned the spells.
    CTacticalUnit* Caster(const CTacticalUnit& side, int32_t x, int32_t y, std::initializer_list<const char*> spells)
    {
        CTacticalUnit* caster = AddUnitBeside(side, x, y, "Militia", true);
        EXPECT_NE(caster, nullptr);
        if (caster != nullptr) {
            caster->GetWorldUnit()->SetCanCastSpells(1);
        }
        for (const char* name : spells) {
            SmartPtr<CSpellDef> spell = Spell(name);
            EXPECT_TRUE(spell) << name;
            if (caster != nullptr && spell) {
                caster->GetWorldUnit()->AddLearnedSpell(spell->GetNameHash());
            }
        }
        return caster;
    }

    static std::string Hint(int32_t priority)
    {
        return "<AIData InternalName='Hint'><AIPersonality>AI_General</AIPersonality><AIPriority>" +
               std::to_string(priority) + "</AIPriority></AIData>";
    }

    float Evaluate(const CTacticalUnit& unit, const CTacticalUnit& enemy, int32_t& action) const
    {
        const CSpellDef* spell = nullptr;
        return EvaluateTacticalTarget(unit, enemy, action, spell);
    }
};
} // namespace

// Draws on a bound of 0 or less give 0 and use up no number of the game's
// generator: a negative hint never draws modulo a negative or huge bound.
TEST_F(TacticalAITest, RollsOnNoBoundDrawNothing)
{
    platform::CrtSrand(5);
    const int first = platform::CrtRand();
    platform::CrtSrand(5);
    EXPECT_EQ(TacticalRoll(0), 0);
    EXPECT_EQ(TacticalRoll(-7), 0);
    EXPECT_EQ(TacticalRoll(TacticalWholePart(-4.0f + 1.0f)), 0) << "a negative hint's roll";
    EXPECT_EQ(platform::CrtRand(), first);
    EXPECT_EQ(TacticalWholePart(std::nanf("")), 0);
    EXPECT_EQ(TacticalWholePart(-1.0e20f), 0);
    EXPECT_EQ(TacticalWholePart(1.0e20f), INT32_MAX);
    EXPECT_EQ(TacticalWholePart(3.9f), 3);
}

// The importance of a unit: sovereign 10 or champion 5, plus level, plus
// 2, less 2 for a unit bound to a timed cast.
TEST_F(TacticalAITest, ImportanceOfUnits)
{
    struct SCase
    {
        bool champion;
        bool sovereign;
        int32_t level;
        bool bound;
        int32_t expected;
    };
    const SCase cases[] = {
        {true, true, 3, false, 15},
        {false, false, 1, true, 1},
        {true, false, 2, false, 9},
        {false, false, 4, false, 6},
    };
    int32_t x = 1;
    for (const SCase& c : cases) {
        UnitRef made = MakeUnit(A().GetOwner(), m_Attacker->GetTileX(), m_Attacker->GetTileY(), "Militia", c.level,
                                c.champion, c.sovereign);
        ASSERT_TRUE(made);
        m_Extra.push_back(made);
        if (c.bound) {
            made->BeginChannelling(2, std::make_unique<CEventData_UnitCastSpell>());
        }
        CTacticalUnit* unit = m_Battle->AddSummonedUnit(made.Get(), x, 8);
        x += 2;
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(GetTacticalUnitImportance(*unit), c.expected)
            << "champion " << c.champion << ", sovereign " << c.sovereign << ", level " << c.level;
        made->CancelChanneling();
    }
}

// A target that others have already chosen counts more: twice for one,
// three times for two or more.
TEST_F(TacticalAITest, TargetedEnemiesScoreMore)
{
    Place(A(), 3, 5);
    Place(E(), 4, 5);
    int32_t action = -2;
    const float alone = Evaluate(A(), E(), action);
    ASSERT_GT(alone, 0.0f);
    EXPECT_EQ(action, TACTICAL_ACTION_WEAPON) << "no spells: the weapon";
    const float factors[] = {2.0f, 3.0f, 3.0f};
    for (float factor : factors) {
        A().SetChosenTarget(&E());
        EXPECT_FLOAT_EQ(Evaluate(A(), E(), action), alone * factor)
            << "targeted by " << E().GetChosenAsTargetCount();
    }
    // A target left at 0 hit points still divides as 1: the score stays a
    // number.
    E().SetHitPoints(0);
    const float dying = Evaluate(A(), E(), action);
    EXPECT_TRUE(std::isfinite(dying));
    EXPECT_GT(dying, 0.0f);
}

// A damage spell whose range falls short of the target is never the damage
// candidate; within range it is chosen.
TEST_F(TacticalAITest, DamageSpellsOnlyWithinRange)
{
    LoadSpells({{"Test_ShortBolt", "<SpellType>Tactical</SpellType><SpellClass>Offensive</SpellClass>"
                                   "<SpellSubClass>Damage</SpellSubClass><SpellTargetType>EnemyUnit</SpellTargetType>"
                                   "<Range>2</Range>" +
                                       ModifierXml("<ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
                                                   "<StrVal>CurHealth</StrVal><Value>-40</Value>") +
                                       Hint(9)}});
    SetMana(A(), 1000.0f);
    Place(A(), 1, 9);
    CTacticalUnit* caster = Caster(A(), 2, 2, {"Test_ShortBolt"});
    ASSERT_NE(caster, nullptr);
    caster->SetMovesLeft(0);
    struct SCase
    {
        int32_t distance;
        bool chosen;
    };
    for (const SCase& c : {SCase{4, false}, SCase{2, true}}) {
        Place(E(), 2 + c.distance, 2);
        int32_t spells = 0;
        for (int32_t i = 0; i < 30; ++i) {
            int32_t action = -2;
            const CSpellDef* spell = nullptr;
            EvaluateTacticalTarget(*caster, E(), action, spell);
            spells += action == TACTICAL_ACTION_DAMAGE_SPELL ? 1 : 0;
        }
        EXPECT_EQ(spells > 0, c.chosen) << "distance " << c.distance;
    }
}

// The estimate of a spell's damage: the last health modifier less the
// target's resistance; the caster's combat rating in mode 2.
TEST_F(TacticalAITest, SpellDamageEstimate)
{
    LoadSpells({{"Test_TwoBolts", "<SpellType>Tactical</SpellType>" +
                                      ModifierXml("<ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
                                                  "<StrVal>CurHealth</StrVal><Value>-9</Value>") +
                                      ModifierXml("<ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
                                                  "<StrVal>CurHealth</StrVal><Value>-5</Value>") +
                                      ModifierXml("<ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
                                                  "<StrVal>UnitStat_Defense</StrVal><Value>-30</Value>")}});
    SmartPtr<CSpellDef> spell = Spell("Test_TwoBolts");
    ASSERT_TRUE(spell);
    EXPECT_FLOAT_EQ(EstimateSpellDamage(A(), E(), 0, *spell), 5.0f);
    EXPECT_FLOAT_EQ(EstimateSpellDamage(A(), E(), 2, *spell), A().GetWorldUnit()->GetCombatRating());
    EXPECT_FLOAT_EQ(EstimateSpellDamage(A(), E(), 1, *spell), 0.0f);
}

// Support: a human's units spend no mana on it while the draw on the budget
// gives 9 or less; "Focus" helps only a friend in melee; a heal never goes
// to a friend at full health.
TEST_F(TacticalAITest, SupportChoices)
{
    Place(E(), 9, 9);
    Place(A(), 3, 2);
    CTacticalUnit* caster = Caster(A(), 2, 2, {"Focus", "Spell_Mending"});
    ASSERT_NE(caster, nullptr);
    struct SCase
    {
        const char* what;
        float mana;
        int32_t enemyX;
        int32_t enemyY;
        bool wounded;
        bool supported;
    };
    const SCase cases[] = {
        {"budget 9: never", 8.0f, 4, 2, true, false},
        {"enemy beside the friends: Focus or a heal", 1000.0f, 4, 2, true, true},
        {"enemy two tiles away, nobody wounded: nothing", 1000.0f, 5, 2, false, false},
    };
    for (const SCase& c : cases) {
        SetMana(A(), c.mana);
        Place(E(), c.enemyX, c.enemyY);
        for (CTacticalUnit* unit : {&A(), caster}) {
            unit->SetHitPoints(c.wounded ? unit->GetMaxHitPoints() / 2 : unit->GetMaxHitPoints());
        }
        int32_t supported = 0;
        for (int32_t i = 0; i < 40; ++i) {
            int32_t action = -2;
            float score = 0.0f;
            const CSpellDef* spell = nullptr;
            CTacticalUnit* friendUnit = ChooseTacticalSupportAction(*caster, action, score, spell);
            if (friendUnit != nullptr) {
                ++supported;
                EXPECT_GT(score, 0.0f);
                ASSERT_NE(spell, nullptr);
                EXPECT_TRUE(action == TACTICAL_ACTION_BUFF || action == TACTICAL_ACTION_HEAL) << c.what;
            }
        }
        EXPECT_EQ(supported > 0, c.supported) << c.what;
    }
}

// Retreat: never for the wild creatures; a founder steps away from the
// nearest enemy, each axis clamped to its moves.
TEST_F(TacticalAITest, RetreatOfFoundersAndCreatures)
{
    Place(E(), 6, 6);
    CTacticalUnit* founder = AddUnitBeside(A(), 3, 4, "Pioneer");
    ASSERT_NE(founder, nullptr);
    E().SetMovesPerTurn(3);
    founder->SetMovesLeft(1);
    const int32_t wild = m_World->WildCreaturesPlayerIndex;
    m_World->WildCreaturesPlayerIndex = founder->GetOwner();
    EXPECT_EQ(TryTacticalRetreat(*founder, &E()), 0) << "creatures never retreat";
    m_World->WildCreaturesPlayerIndex = wild;
    EXPECT_FALSE(founder->HasDestination());

    ASSERT_EQ(TryTacticalRetreat(*founder, &E()), 1);
    EXPECT_EQ(founder->GetDestination(), CGridPoint(2, 3)) << "(-3, -2) clamped to one move a side";

    // Beyond three times the enemy's moves the founder stays.
    CTacticalUnit* far = AddUnitBeside(A(), 1, 10, "Pioneer");
    ASSERT_NE(far, nullptr);
    Place(E(), 11, 1);
    EXPECT_EQ(TryTacticalRetreat(*far, &E()), 0);

    // A sovereign may found its kingdom, but its type builds no town: it
    // stands and fights (it used to step away from every enemy, and two
    // such sides never met).
    Place(E(), 6, 6);
    CTacticalUnit* sovereign = AddUnitBeside(A(), 5, 4, "Militia", true);
    ASSERT_NE(sovereign, nullptr);
    auto* champion = dynamic_cast<CChampion*>(sovereign->GetWorldUnit());
    ASSERT_NE(champion, nullptr);
    champion->AddUnitAction(CUnit::ACTION_FOUND_KINGDOM);
    sovereign->SetMovesLeft(1);
    EXPECT_EQ(TryTacticalRetreat(*sovereign, &E()), 0);
    EXPECT_FALSE(sovereign->HasDestination());
}

// A melee unit whose path is longer than its moves, with a melee target
// within twice its moves, takes one step and lets the enemy come.
TEST_F(TacticalAITest, OneStepTowardANearMeleeTarget)
{
    Place(A(), 1, 5);
    Place(E(), 8, 5);
    A().SetMovesLeft(3);
    A().SetChosenTarget(&E());
    ASSERT_EQ(MoveTacticalUnitToward(A(), 7, 5, 1), 1);
    EXPECT_EQ(A().GetDestination(), CGridPoint(2, 5));

    // Far off, the unit walks as far as its moves take it.
    Place(E(), 11, 5);
    CTacticalUnit* walker = AddUnitBeside(A(), 1, 8);
    ASSERT_NE(walker, nullptr);
    walker->SetMovesLeft(2);
    walker->SetChosenTarget(&E());
    ASSERT_EQ(MoveTacticalUnitToward(*walker, 10, 8, 1), 1);
    EXPECT_EQ(walker->GetDestination(), CGridPoint(3, 8));
}

// Two archers against none: a melee unit out of reach holds its ground for
// its first three turns and defends; a ranged unit shooting first steps
// directly away from its nearest enemy.
TEST_F(TacticalAITest, ArchersWorkFirst)
{
    Place(A(), 2, 5);
    Place(E(), 9, 5);
    CTacticalUnit* first = AddUnitBeside(A(), 1, 1, "Longbowmen");
    CTacticalUnit* second = AddUnitBeside(A(), 1, 9, "Longbowmen");
    ASSERT_TRUE(first != nullptr && second != nullptr);
    ASSERT_EQ(CountRangedTacticalUnits(A().GetOwner()), 2);
    A().SetMovesLeft(2);
    EXPECT_EQ(ShouldTacticalUnitAdvance(A()), 0);
    const STacticalDecision decision = RunTacticalUnitAI(A());
    EXPECT_EQ(decision.order, "defend");
    EXPECT_EQ(A().GetMovesLeft(), 0);

    Place(*first, 6, 5);
    first->SetMovesLeft(2);
    first->SetCanMove(1);
    first->SetCanAttack(1);
    const STacticalDecision shot = RunTacticalUnitAI(*first);
    EXPECT_EQ(shot.order, "attack");
    EXPECT_EQ(shot.attackAction, TACTICAL_ACTION_WEAPON);
    ASSERT_TRUE(first->HasDestination());
    EXPECT_EQ(first->GetDestination(), CGridPoint(3, 5)) << "directly away from E at 9,5";
}

// Casting at a random target: a defensive spell at an own unit, an
// offensive one at an enemy, a self spell at the caster.
TEST_F(TacticalAITest, RandomTargetsBySpellClass)
{
    Place(A(), 2, 2);
    Place(E(), 9, 9);
    CTacticalUnit* enemy = AddUnitBeside(E(), 8, 2);
    CTacticalUnit* own = AddUnitBeside(A(), 2, 9);
    ASSERT_TRUE(enemy != nullptr && own != nullptr);
    for (int32_t i = 0; i < 20; ++i) {
        CTacticalUnit* foe = PickRandomEnemyInRange(A(), -1);
        ASSERT_NE(foe, nullptr);
        EXPECT_NE(foe->GetOwner(), A().GetOwner());
        CTacticalUnit* friendUnit = PickRandomFriendInRange(A(), -1);
        ASSERT_NE(friendUnit, nullptr);
        EXPECT_EQ(friendUnit->GetOwner(), A().GetOwner());
    }
    EXPECT_EQ(PickRandomEnemyInRange(A(), 6), enemy) << "only one enemy within 6 tiles";
    EXPECT_EQ(PickRandomFriendInRange(A(), 0), &A());
    EXPECT_EQ(PickRandomEnemyInRange(A(), 1), nullptr);
}

// A charged spell with no unit left that it may strike is cancelled.
TEST_F(TacticalAITest, ChargedSpellWithoutTargetIsCancelled)
{
    SmartPtr<CSpellDef> thunderhead = Spell("Spell_Thunderhead");
    ASSERT_TRUE(thunderhead);
    Place(A(), 2, 2);
    Place(E(), 8, 2);
    ASSERT_EQ(m_Battle->StartChargingSpell(&A(), thunderhead.Get()), 1);
    ASSERT_EQ(A().IsCharging(), 1);
    E().SetDestroyed(true, false);
    EXPECT_EQ(AutoCastTacticalSpell(*thunderhead, A()), 0);
    EXPECT_EQ(A().IsCharging(), 0);
    for (const auto& entry : m_Battle->GetTurnOrder().GetWaitingEntries()) {
        EXPECT_FALSE(entry->GetUnit() == &A() && entry->GetKind() == InitiativeEvent::KIND_CHARGED_SPELLCAST);
    }
}
