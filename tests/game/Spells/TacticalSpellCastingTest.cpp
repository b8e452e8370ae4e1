#include "game/Spells/TacticalSpellCasting.h"

#include "game/Battle/ApplyTacticalModifierProcess.h"
#include "platform/os/CrtRandom.h"
#include "tests/game/Battle/FakeTacticalBattle.h"
#include "game/Shell/RecordingPresentation.h"
#include "tests/game/Spells/SpellTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::string TacticalModifier(const char* attribute, const std::string& extra = "")
{
    return ModifierXml(std::string("<ModType>Unit</ModType><Attribute>") + attribute + "</Attribute>" + extra);
}

class TacticalSpellCastingTest : public CSpellDefinitionsTest
{
protected:
    void SetUp() override
    {
        CSpellDefinitionsTest::SetUp();
        const std::string offensive = "<SpellType>Tactical</SpellType><SpellClass>Offensive</SpellClass>";
        LoadSpells(
            SpellXml("Strike", offensive + "<SpellTargetType>EnemyUnit</SpellTargetType>" + TacticalModifier("Hit") +
                                   TacticalModifier("Slow", "<IsForSpellResist>1</IsForSpellResist>")) +
            SpellXml("Wither", offensive + "<SpellTargetType>AllEnemyUnits</SpellTargetType>" +
                                   TacticalModifier("Weaken", "<Duration>2</Duration>") +
                                   TacticalModifier("Slow", "<IsForSpellResist>1</IsForSpellResist>")) +
            SpellXml("Rally", "<SpellType>Tactical</SpellType><SpellTargetType>AllFriendlyUnits</SpellTargetType>" +
                                  TacticalModifier("Cheer") +
                                  TacticalModifier("Focus", "<ApplyToCaster>1</ApplyToCaster>")) +
            SpellXml("Quake", offensive + "<SpellTargetType>EnemyUnit</SpellTargetType><Radius>1</Radius>" +
                                  TacticalModifier("Shake") +
                                  TacticalModifier("Epicentre",
                                                   "<ApplyToSpellRadiusCenterOnly>1</ApplyToSpellRadiusCenterOnly>")) +
            SpellXml("Vast", offensive + "<SpellTargetType>EnemyUnit</SpellTargetType><Radius>1e30</Radius>" +
                                 TacticalModifier("Hit")) +
            SpellXml("Spark", offensive + "<SpellTargetType>EnemyUnit</SpellTargetType><Radius>0.4</Radius>" +
                                  TacticalModifier("Hit")) +
            SpellXml("Doom", offensive + "<SpellTargetType>RandomEnemyUnit</SpellTargetType>" +
                                 TacticalModifier("Hit")) +
            SpellXml("Mire", "<SpellType>Tactical</SpellType><SpellTargetType>NeutralGround</SpellTargetType>" +
                                 TacticalModifier("Bog") +
                                 TacticalModifier("Marker", "<ApplyToTile>1</ApplyToTile>")) +
            SpellXml("Blast", offensive + "<SpellTargetType>EnemyUnit</SpellTargetType><Cooldown>3</Cooldown>"
                                          "<Range>5</Range><ModifierDelay>0.5</ModifierDelay>" +
                                  CostXml("Mana", "30") + CostXml("Gold", "5") + CostXml("Mana", "2", true) +
                                  TacticalModifier("Hit")));
    }

    std::vector<std::string> Attributes(const CFakeTacticalBattle& battle) const
    {
        std::vector<std::string> out;
        for (const auto& entry : battle.applied) {
            out.push_back(entry.attribute + "@" + std::to_string(entry.targetID));
        }
        return out;
    }
};
} // namespace

TEST_F(TacticalSpellCastingTest, OutcomeTableDecidesTheModifiers)
{
    // No outcome and a hit take the main modifiers; a resisting target takes
    // only the spell-resist ones; the stopping outcomes take nothing at all.
    struct SCase
    {
        const char* name;
        bool hasOutcome;
        int32_t outcome;
        std::vector<std::string> applied;
        std::vector<int32_t> shown;
    };
    const SCase cases[] = {
        {"no outcome", false, 0, {"Hit@2"}, {}},
        {"hit", true, 1, {"Hit@2"}, {}},
        {"resisted", true, 2, {"Slow@2"}, {2}},
        {"missed", true, 3, {}, {3}},
        {"dodged", true, 4, {}, {4}},
        {"immune", true, 5, {}, {5}},
        {"blocked", true, 6, {}, {6}},
        {"not affected", true, -1, {}, {-1}},
    };
    SmartPtr<CSpellDef> strike = Spell("Strike");
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFakeTacticalBattle battle;
        CFakeTacticalUnit& caster = battle.AddUnit(0, 10, 10);
        CFakeTacticalUnit& enemy = battle.AddUnit(1, 11, 10);
        STacticalCastRecord cast;
        cast.x = 11;
        cast.y = 10;
        if (c.hasOutcome) {
            cast.outcomes[enemy.id] = c.outcome;
        }
        int32_t affected = -1;
        EXPECT_EQ(ApplyTacticalSpellAtTile(*strike, caster, 11, 10, &affected, cast, 0), c.applied.empty() ? 0 : 1);
        EXPECT_EQ(Attributes(battle), c.applied);
        EXPECT_EQ(affected, c.applied.empty() ? -1 : enemy.id);
        EXPECT_EQ(enemy.versusApplied, 0);
        EXPECT_EQ(caster.versusApplied, 0);
        if (!c.applied.empty()) {
            EXPECT_EQ(battle.applied[0].modifier, "Strike");
            EXPECT_EQ(battle.applied[0].outcome, c.hasOutcome ? c.outcome : 0);
        }
    }
}

TEST_F(TacticalSpellCastingTest, AllEnemiesFormTakesEveryEnemyOnceColumnsFirst)
{
    CFakeTacticalBattle battle;
    CFakeTacticalUnit& caster = battle.AddUnit(0, 0, 0);
    battle.AddUnit(0, 1, 1);
    CFakeTacticalUnit& late = battle.AddUnit(1, 20, 2);
    CFakeTacticalUnit& early = battle.AddUnit(1, 3, 30);
    CFakeTacticalUnit& resisting = battle.AddUnit(1, 3, 31);
    CFakeTacticalUnit& carrying = battle.AddUnit(1, 5, 5);
    carrying.spellHashes.push_back(HashDefName("Wither"));
    SmartPtr<CSpellDef> wither = Spell("Wither");
    STacticalCastRecord cast;
    cast.outcomes[resisting.id] = CTacticalUnit::OUTCOME_RESISTED;

    std::vector<STacticalApplyEntry> preview;
    ApplyTacticalSpellToAllEnemies(*wither, caster, cast, preview, 1);
    ASSERT_EQ(preview.size(), 3u);
    EXPECT_TRUE(battle.applied.empty());
    EXPECT_EQ(preview[0].x, 3);
    EXPECT_EQ(preview[0].affectedID, -1);

    std::vector<STacticalApplyEntry> out;
    ApplyTacticalSpell(*wither, caster, cast, out);
    const std::vector<std::string> expected = {"Weaken@" + std::to_string(early.id),
                                               "Slow@" + std::to_string(resisting.id),
                                               "Weaken@" + std::to_string(late.id)};
    EXPECT_EQ(Attributes(battle), expected);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[2].affectedID, late.id);
    EXPECT_EQ(cast.tacticalTargets.size(), 3u);
}

TEST_F(TacticalSpellCastingTest, CasterModifierOfAnArmySpellAppliesOnce)
{
    CFakeTacticalBattle battle;
    CFakeTacticalUnit& caster = battle.AddUnit(0, 10, 10);
    CFakeTacticalUnit& first = battle.AddUnit(0, 2, 2);
    CFakeTacticalUnit& second = battle.AddUnit(0, 3, 3);
    battle.AddUnit(1, 4, 4);
    SmartPtr<CSpellDef> rally = Spell("Rally");
    STacticalCastRecord cast;
    std::vector<STacticalApplyEntry> out;
    ApplyTacticalSpell(*rally, caster, cast, out);
    const std::vector<std::string> expected = {"Cheer@" + std::to_string(first.id),
                                               "Focus@" + std::to_string(caster.id),
                                               "Cheer@" + std::to_string(second.id)};
    EXPECT_EQ(Attributes(battle), expected);
}

TEST_F(TacticalSpellCastingTest, RadiusFormCoversItsAreaAndCentreOnlyModifiersStayAtTheCentre)
{
    CFakeTacticalBattle battle;
    CFakeTacticalUnit& caster = battle.AddUnit(0, 0, 0);
    CFakeTacticalUnit& centre = battle.AddUnit(1, 10, 10);
    CFakeTacticalUnit& edge = battle.AddUnit(1, 11, 11);
    battle.AddUnit(1, 12, 10);   // outside radius 1
    STacticalCastRecord cast;
    cast.x = 10;
    cast.y = 10;
    std::vector<STacticalApplyEntry> preview;
    ApplyTacticalSpellInRadius(*Spell("Quake"), caster, 10, 10, cast, preview, 1);
    EXPECT_EQ(preview.size(), 9u);
    preview.clear();
    ApplyTacticalSpellInRadius(*Spell("Spark"), caster, 10, 10, cast, preview, 1);
    EXPECT_EQ(preview.size(), 1u);
    preview.clear();
    ApplyTacticalSpellInRadius(*Spell("Quake"), caster, 0, 0, cast, preview, 1);
    EXPECT_EQ(preview.size(), 4u);   // the battle map's corner
    preview.clear();
    ApplyTacticalSpellInRadius(*Spell("Vast"), caster, 10, 10, cast, preview, 1);
    EXPECT_EQ(preview.size(), size_t(32 * 32)) << "a huge radius covers the map, no more";

    std::vector<STacticalApplyEntry> out;
    ApplyTacticalSpell(*Spell("Quake"), caster, cast, out);
    const std::vector<std::string> expected = {"Shake@" + std::to_string(centre.id),
                                               "Epicentre@" + std::to_string(centre.id),
                                               "Shake@" + std::to_string(edge.id)};
    EXPECT_EQ(Attributes(battle), expected);
    EXPECT_EQ(out.size(), 2u);
}

TEST_F(TacticalSpellCastingTest, RandomEnemyFormWithoutEnemiesDoesNothing)
{
    CFakeTacticalBattle battle;
    CFakeTacticalUnit& caster = battle.AddUnit(0, 0, 0);
    battle.AddUnit(0, 5, 5);
    STacticalCastRecord cast;
    std::vector<STacticalApplyEntry> out;
    ApplyTacticalSpell(*Spell("Doom"), caster, cast, out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(battle.applied.empty());

    CFakeTacticalUnit& enemy = battle.AddUnit(1, 7, 7);
    ApplyTacticalSpell(*Spell("Doom"), caster, cast, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].affectedID, enemy.id);
}

TEST_F(TacticalSpellCastingTest, GroundSpellDoesNotStackOverAnotherCast)
{
    CFakeTacticalBattle battle;
    CFakeTacticalUnit& caster = battle.AddUnit(0, 0, 0);
    SmartPtr<CSpellDef> mire = Spell("Mire");
    STacticalCastRecord first;
    first.castID = 1;
    EXPECT_EQ(ApplyTacticalSpellAtTile(*mire, caster, 6, 6, nullptr, first, 0), 0);
    EXPECT_EQ(battle.applied.size(), 2u);
    EXPECT_EQ(battle.tileModifiers.size(), 1u);
    EXPECT_EQ(first.tileTargets.size(), 2u);

    STacticalCastRecord second;
    second.castID = 2;
    ApplyTacticalSpellAtTile(*mire, caster, 6, 6, nullptr, second, 0);
    EXPECT_EQ(battle.applied.size(), 2u);
    EXPECT_TRUE(second.tileTargets.empty());
}

TEST_F(TacticalSpellCastingTest, CastIsRequestedThenPerformedAndAppliedByItsProcess)
{
    CScopedRecordingPresentation recording;
    const CRecordingPresentation& presentation = recording.m_Presentation;
    CFakeTacticalBattle battle;
    CFakeTacticalUnit& caster = battle.AddUnit(0, 10, 10);
    caster.manaCost = 24.0f;
    CFakeTacticalUnit& enemy = battle.AddUnit(1, 12, 10);

    EXPECT_EQ(CastTacticalSpellAt(&caster, "NoSuchSpell", 12, 10), 0);
    ASSERT_EQ(CastTacticalSpellAt(&caster, "Blast", 12, 10), 1);
    ASSERT_EQ(caster.requests.size(), 1u);
    EXPECT_FLOAT_EQ(caster.requests[0].mana, 24.0f);

    STacticalCastRecord cast;
    cast.spellName = "Blast";
    cast.casterID = caster.id;
    cast.x = 12;
    cast.y = 10;
    ASSERT_EQ(PerformTacticalCast(battle, cast), 1);
    EXPECT_EQ(cast.castID, 100);
    EXPECT_EQ(caster.faceX, 12);
    EXPECT_EQ(caster.animations, std::vector<int32_t>{TACTICAL_CAST_ANIMATION_TARGETED});
    EXPECT_EQ(caster.casting, 1);
    EXPECT_FLOAT_EQ(caster.movesSpent, 30.0f);   // one spell action
    EXPECT_FLOAT_EQ(battle.resources["0:Mana"], -24.0f);   // the tactical cost, not the upkeep
    EXPECT_FLOAT_EQ(battle.resources["0:Gold"], -5.0f);
    EXPECT_EQ(caster.GetSpellCooldown("blast"), 3);
    EXPECT_EQ(battle.castsHeard, std::vector<std::string>{caster.name + ":Blast"});
    EXPECT_EQ(caster.personalItemsUsed, 1);
    EXPECT_EQ(caster.targetingCleared, 1);
    EXPECT_EQ(presentation.m_Calls, std::vector<std::string>{"RequestMainScreenRefresh"});

    // Nothing lands before the modifier delay is over.
    ASSERT_EQ(caster.plays.size(), 1u);
    EXPECT_EQ(caster.plays[0].timeoutMs, 1u);
    SmartPtr<CProcess> process = caster.plays[0].applyProcess;
    ASSERT_TRUE(process);
    process->OnUpdate(200);
    EXPECT_TRUE(battle.applied.empty());
    process->OnUpdate(400);
    EXPECT_TRUE(process->IsDead());
    EXPECT_EQ(Attributes(battle), std::vector<std::string>{"Hit@" + std::to_string(enemy.id)});
    EXPECT_EQ(battle.applied[0].castID, 100);
}

TEST_F(TacticalSpellCastingTest, ClientKeepsTheHostsCastIdAndUnknownCastsFail)
{
    CFakeTacticalBattle battle;
    battle.multiplayerClient = 1;
    CFakeTacticalUnit& caster = battle.AddUnit(0, 10, 10);
    STacticalCastRecord cast;
    cast.spellName = "Blast";
    cast.casterID = caster.id;
    cast.castID = 77;
    cast.cooldownFlag = 0;
    ASSERT_EQ(PerformTacticalCast(battle, cast), 1);
    EXPECT_EQ(cast.castID, 77);
    EXPECT_EQ(caster.GetSpellCooldown("Blast"), 0);

    STacticalCastRecord unknown = cast;
    unknown.spellName = "NoSuchSpell";
    EXPECT_EQ(PerformTacticalCast(battle, unknown), 0);
    unknown = cast;
    unknown.casterID = 99;
    EXPECT_EQ(PerformTacticalCast(battle, unknown), 0);
}
