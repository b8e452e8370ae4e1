/*
 * Covers the preview shown before an attack: the words and numbers for the blow and for the strike
 * back, and the card of the unit aimed at. The first tests call the screen's static functions
 * directly, with plain numbers or with a pair of units, and read the returned texts. The last ones
 * go through the battle screen and check which panels it shows or hides. The pair tests take their
 * formats from the text table below, so an expected string depends on that table as well as on the
 * rules.
 */
#include "game/Screens/TacticalWnd.h"

#include "game/Battle/TacticalUnit.h"
#include "game/Spells/SpellDef.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Battle/BattleUnitsTestSupport.h"
#include "tests/game/Screens/TacticalScreenTestWorld.h"
#include "tests/game/World/TestTextTables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The texts of the preview, each showing what it was given.
const char* const PREVIEW_TEXTS = "[TABLEALIAS TacticalWnd]\n"
                                  "[HitChanceName] Hit\n"
                                  "[ResistChanceName] Resist\n"
                                  "[HitChanceFormat] %.0f%%\n"
                                  "[DamageFormat] %d-%d\n"
                                  "[DamageFormat_Even] %d\n"
                                  "[ComparisonWeak] weak to %s\n"
                                  "[ComparisonImmune] immune to %s\n"
                                  "[ComparisonStrong] strong against %s\n"
                                  "[ComparisonNeutral] even\n"
                                  "[ComparisonNeutral_Counter] even back\n";

// Frees a tactical unit as the object manager does after a battle.
struct SPreviewTacticalFree
{
    void operator()(CTacticalUnit* unit) const
    {
        unit->SetDestroyed(true, false);
        unit->SetKeepAlive(0);
        // The unit goes when the last reference is given back, so one is taken first. The flags
        // are set beforehand because the unit is gone afterwards.
        unit->AddRef();
        unit->Release();
    }
};
using PreviewTacticalPtr = std::unique_ptr<CTacticalUnit, SPreviewTacticalFree>;

// Two world units of the rolls' test definitions on the battle map: the
// attacker of player 0 and a target of the player given, which strikes back
// once a round.
class TacticalWndPreviewRules : public CBattleUnitsTest
{
protected:
    void SetUp() override
    {
        CBattleUnitsTest::SetUp();
        m_Texts.Read(PREVIEW_TEXTS);
    }

    // The attacker belongs to player 0, so a targetOwner of 0 makes a friend and 1 an enemy. With
    // a dodge of 0 the accuracy comes through as the hit chance.
    void MakePair(float accuracy, float dodge, int32_t targetOwner)
    {
        m_AttackerUnit = MakeUnit({{"UnitStat_Accuracy", accuracy}, {"UnitStat_Attack", 10.0f}});
        m_TargetUnit = MakeUnit({{"UnitStat_Dodge", dodge}, {"UnitStat_MaxCounterAttack", 1.0f}});
        m_AttackerUnit->SetOwner(0);
        m_TargetUnit->SetOwner(targetOwner);
        m_TargetUnit->ResetCounterAttacks();
        m_Attacker.reset(new CTacticalUnit());
        m_Attacker->SetWorldUnit(m_AttackerUnit.get());
        m_Target.reset(new CTacticalUnit());
        m_Target->SetWorldUnit(m_TargetUnit.get());
    }

    void TearDown() override
    {
        m_Attacker.reset();
        m_Target.reset();
        m_AttackerUnit.reset();
        m_TargetUnit.reset();
        CBattleUnitsTest::TearDown();
    }

    CTestTextTables m_Texts;
    UnitPtr<CUnit> m_AttackerUnit;
    UnitPtr<CUnit> m_TargetUnit;
    PreviewTacticalPtr m_Attacker;
    PreviewTacticalPtr m_Target;
};
} // namespace

TEST(TacticalWndPreview, ADamageStatAgainstTheDefencesComesToOneWord)
{
    using C = CTacticalWnd;
    struct SCase
    {
        const char* name;
        // 1 weighs the value against the other defences with a factor of 1.25; 0 holds a
        // resistance against fixed limits and leaves the others empty.
        int32_t physical;
        float value;
        std::vector<float> others;
        int32_t hasResist;
        C::EDefenceComparison attack, counter;
    };
    // Physical 12 against 10 and 11 is neutral: strong needs 13.75 to clear the 11, weak needs
    // another defence of 15. A resistance is strong from 25 up and weak below -25; 100 is immune,
    // but only for the attack.
    const SCase cases[] = {
        // Pierce against pierce 10, slash 13, blunt 12: 13 is at least 12.5.
        {"a clearly higher other defence: weak", 1, 10.0f, {13.0f, 12.0f}, 1, C::COMPARISON_WEAK,
         C::COMPARISON_WEAK},
        // Pierce 20 against slash 15 and blunt 16: 20 >= 18.75 and 20 >= 20.
        {"clearly above every other: strong", 1, 20.0f, {15.0f, 16.0f}, 1, C::COMPARISON_STRONG,
         C::COMPARISON_STRONG},
        {"above but not clearly: neutral", 1, 12.0f, {10.0f, 11.0f}, 1, C::COMPARISON_NEUTRAL,
         C::COMPARISON_NEUTRAL},
        {"an equal defence: neutral", 1, 10.0f, {10.0f}, 1, C::COMPARISON_NEUTRAL, C::COMPARISON_NEUTRAL},
        {"resistance 25: strong", 0, 25.0f, {}, 1, C::COMPARISON_STRONG, C::COMPARISON_STRONG},
        {"resistance 24: neutral", 0, 24.0f, {}, 1, C::COMPARISON_NEUTRAL, C::COMPARISON_NEUTRAL},
        {"resistance 100: immune, strong on the counter", 0, 100.0f, {}, 1, C::COMPARISON_IMMUNE,
         C::COMPARISON_STRONG},
        {"resistance -25: neutral", 0, -25.0f, {}, 1, C::COMPARISON_NEUTRAL, C::COMPARISON_NEUTRAL},
        {"resistance -26: weak", 0, -26.0f, {}, 1, C::COMPARISON_WEAK, C::COMPARISON_WEAK},
        {"no resistance stat: strong, neutral on the counter", 0, 0.0f, {}, 0, C::COMPARISON_STRONG,
         C::COMPARISON_NEUTRAL},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument is 0 for the attack and 1 for the counterattack. Both are asked with
        // the same input because the answers part at 100 and at a missing stat.
        EXPECT_EQ(C::CompareDefences(c.physical, c.value, c.others, c.hasResist, 0), c.attack);
        EXPECT_EQ(C::CompareDefences(c.physical, c.value, c.others, c.hasResist, 1), c.counter);
    }
}

TEST(TacticalWndPreview, ACardsAttackSplitsAmongTheTroops)
{
    // 48 over 4 troops is 12 each. 50 gives 12.5, shown as 13, so the product can exceed the
    // card's attack. One troop gets no "x1", and 7.2 becomes 8.
    EXPECT_EQ(CTacticalWnd::FormatCardAttack(48.0f, 4), "12x4");
    EXPECT_EQ(CTacticalWnd::FormatCardAttack(50.0f, 4), "13x4") << "each troop's share rounded up";
    EXPECT_EQ(CTacticalWnd::FormatCardAttack(7.2f, 1), "8");
}

// The chance shown is the rules' own, clamped to 3..97.
TEST_F(TacticalWndPreviewRules, TheHitChanceShownIsClampedAsTheRulesClampIt)
{
    struct SCase
    {
        float accuracy;
        const char* shown;
    };
    // With no dodge the accuracy is the chance: 2 is raised to 3, 98 lowered to 97, and 50 passes
    // unchanged.
    const SCase cases[] = {{2.0f, "3%"}, {98.0f, "97%"}, {50.0f, "50%"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.accuracy);
        MakePair(c.accuracy, 0.0f, 1);
        const CTacticalWnd::SPreviewTexts texts =
            CTacticalWnd::BuildAttackPreview(m_Attacker.get(), m_Target.get(), nullptr);
        EXPECT_TRUE(texts.contextShown);
        EXPECT_TRUE(texts.shown);
        EXPECT_EQ(texts.chance, c.shown);
    }
}

TEST_F(TacticalWndPreviewRules, PreviewingASpellNeverShowsTheCounterattack)
{
    MakePair(60.0f, 0.0f, 1);
    // The same pair without a spell comes first: it proves that a counterattack exists, so its
    // absence from the cast is due to the spell.
    const CTacticalWnd::SPreviewTexts melee =
        CTacticalWnd::BuildAttackPreview(m_Attacker.get(), m_Target.get(), nullptr);
    ASSERT_TRUE(melee.counterShown) << "the target would strike back at a blow";
    EXPECT_EQ(melee.counterChance, "3%") << "no accuracy against no dodge";

    SmartPtr<CSpellDef> spell(new CSpellDef());
    spell->SetKeepAlive(0);
    spell->SetInternalName("Test_Spark", 1);
    const CTacticalWnd::SPreviewTexts cast =
        CTacticalWnd::BuildAttackPreview(m_Attacker.get(), m_Target.get(), spell.Get());
    EXPECT_TRUE(cast.shown);
    EXPECT_FALSE(cast.counterShown);
    EXPECT_TRUE(cast.counterChance.empty() && cast.counterDamage.empty());
    // The 3 to 97 limits of a blow are not applied here, or this would read 3%.
    EXPECT_EQ(cast.chance, "0%") << "a spell that cannot be resisted";
    // Low and high are both 0, which selects the one-number format; the attacker's attack of 10
    // does not enter this spell's damage.
    EXPECT_EQ(cast.damage, "0") << "one value: the even form";
}

TEST_F(TacticalWndPreviewRules, AFriendShowsItsCardAloneAndTheUnitItselfNothing)
{
    MakePair(60.0f, 0.0f, 0);
    const CTacticalWnd::SPreviewTexts friendly =
        CTacticalWnd::BuildAttackPreview(m_Attacker.get(), m_Target.get(), nullptr);
    EXPECT_TRUE(friendly.contextShown);
    EXPECT_FALSE(friendly.shown);
    EXPECT_FALSE(friendly.counterShown);
    EXPECT_TRUE(friendly.chance.empty());

    // The attacker stands for both sides here: the unit is its own target, and not even the card
    // appears.
    const CTacticalWnd::SPreviewTexts self =
        CTacticalWnd::BuildAttackPreview(m_Attacker.get(), m_Attacker.get(), nullptr);
    EXPECT_FALSE(self.contextShown || self.shown || self.counterShown);
}

// A translated format that takes other arguments is shown as it stands,
// with one warning however often the preview refreshes.
TEST_F(TacticalWndPreviewRules, AFormatWithOtherPlaceholdersShowsBareAndWarnsOnce)
{
    // The format asks for a string where the chance is a number; handing that to printf would be
    // undefined behaviour, so the text has to come out untouched. The words in brackets make the
    // warning counted below unmistakable.
    m_Texts.Set("TacticalWnd", "HitChanceFormat", "%s chance (preview test)");
    MakePair(60.0f, 0.0f, 1);
    CTestLog log;
    for (int32_t refresh = 0; refresh < 3; ++refresh) {
        const CTacticalWnd::SPreviewTexts texts =
            CTacticalWnd::BuildAttackPreview(m_Attacker.get(), m_Target.get(), nullptr);
        EXPECT_EQ(texts.chance, "%s chance (preview test)");
    }
    EXPECT_EQ(log.Count("WARNING: CTacticalWnd: HitChanceFormat: text '%s chance (preview test)'"), 1u)
        << log.Read();
}

// ---- On the battle screen ----

namespace
{
class TacticalWndPreviewScreen : public CTacticalScreenTestWorld
{
protected:
    bool IsShown(uint32_t control) const
    {
        const MWin* window = Screen().GetControl(control);
        // A control that does not exist also reads as not shown, so a false result alone does not
        // tell a hidden control from an absent one.
        return window != nullptr && !window->IsHidden(false);
    }
};
} // namespace

TEST_F(TacticalWndPreviewScreen, AnEnemyShowsThePanelsAndAFriendOnlyItsCard)
{
    CTacticalUnit* ally = AddUnitBeside(A(), 3, 3);
    ASSERT_NE(ally, nullptr);
    ASSERT_FALSE(IsShown(CTacticalWnd::CONTROL_CONTEXT_CARD_FRAME)) << "cleared at set-up";

    Screen().ShowAttackPreview(&A(), &E(), nullptr);
    EXPECT_TRUE(IsShown(CTacticalWnd::CONTROL_CONTEXT_CARD_FRAME));
    EXPECT_TRUE(IsShown(CTacticalWnd::CONTROL_ATTACK_BACK));
    EXPECT_TRUE(Screen().GetPreviewTexts().shown);

    // Straight from the enemy to a friend: the enemy's panels go.
    Screen().ShowAttackPreview(&A(), ally, nullptr);
    // The card stays because it now belongs to the friend; only the panels of the attack and the
    // counterattack go.
    EXPECT_TRUE(IsShown(CTacticalWnd::CONTROL_CONTEXT_CARD_FRAME));
    EXPECT_FALSE(IsShown(CTacticalWnd::CONTROL_ATTACK_BACK));
    EXPECT_FALSE(IsShown(CTacticalWnd::CONTROL_COUNTERATTACK_BACK));
    EXPECT_FALSE(Screen().GetPreviewTexts().shown);

    Screen().ClearContextCard();
    EXPECT_FALSE(IsShown(CTacticalWnd::CONTROL_CONTEXT_CARD_FRAME));
    EXPECT_FALSE(IsShown(CTacticalWnd::CONTROL_ATTACK_BACK));
}

// The same pair is not reckoned again until the target's hit points move.
TEST_F(TacticalWndPreviewScreen, TheSamePairIsRedoneOnlyAfterAHit)
{
    Screen().ShowAttackPreview(&A(), &E(), nullptr);
    ASSERT_TRUE(IsShown(CTacticalWnd::CONTROL_ATTACK_BACK));
    // Hiding the panel by hand leaves a mark: a preview that is worked out again would show it, so
    // it stays hidden only if the next call redoes nothing.
    Screen().HideControl(CTacticalWnd::CONTROL_ATTACK_BACK, true, false);
    Screen().ShowAttackPreview(&A(), &E(), nullptr);
    EXPECT_FALSE(IsShown(CTacticalWnd::CONTROL_ATTACK_BACK)) << "nothing redone for the same pair";
    // Both units are the same as before, so the hit points have to be part of what the screen
    // compares. One point is enough.
    E().SetHitPoints(E().GetHitPoints() - 1);
    Screen().ShowAttackPreview(&A(), &E(), nullptr);
    EXPECT_TRUE(IsShown(CTacticalWnd::CONTROL_ATTACK_BACK)) << "the hit changed the target's hit points";
}
