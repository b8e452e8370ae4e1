#include "game/Battle/TacticalUnit.h"

#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Map/MapData.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/Spells/SpellResourceCost.h"
#include "platform/os/CrtRandom.h"
#include "tests/game/Battle/TacticalMoveTestWorld.h"
#include "tests/game/World/TestTextTables.h"
#include "../../engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
// The started battle on the 12 x 12 map with the battle's words installed:
// the attacker's unit (the caster) at (2, 3), the defender's at (9, 3), and
// room for more units in the lower half of the map.
class TacticalSpellTest : public CTacticalMoveTestWorld
{
protected:
    void SetUp() override
    {
        CTacticalMoveTestWorld::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // The battle's words as the tests read them; any other entry is missing.
        m_Texts.Read("[TABLEALIAS BattleReport]\n"
                     "[CastSpellLine] %s casts %s.\n"
                     "[CastSpellTargetLine] %s casts %s at %s.\n"
                     "[RangedAttackLine] %s shoots %s for %d damage.\n"
                     "[RangedAttackLine_Crit] %s's shot wounds %s for %d!\n"
                     "[MissLine] %s misses %s.\n"
                     "[SpellDamageLine] %s's %s hurts %s for %d.\n"
                     "[SpellDamageLine_Crit] %s's %s deals %d to %s!\n"
                     "[ReflectDamageLine] %s reflects %d at %s.\n"
                     "[TABLEALIAS DamageResult]\n"
                     "[Resisted] Resisted\n"
                     "[SpellResist_Full] %s shrugs off %s's %s.\n"
                     "[TABLEALIAS TacticalWnd]\n"
                     "[Dodge] Dodge\n"
                     "[Backswing] Backswing\n"
                     "[CriticalStrike] Critical %s\n"
                     "[CastSpell] Casting %s\n"
                     "[RangedAttackUnavailable] This attack is not available\n"
                     "[TABLEALIAS MainImageScrollSubWnd]\n"
                     "[SpellNoMana] No mana\n"
                     // A table entry that asks for a text where a number comes: our
                     // own wording is used instead.
                     "[SpellCooldown] Ready in %s turns\n");
        Place(A(), 2, 3);
        Place(E(), 9, 3);
    }

    CTacticalUnit* Caster() const { return &A(); }
    CTacticalUnit* Target() const { return &E(); }

    // One more unit of the defender on the battle tile.
    CTacticalUnit* AddEnemy(int32_t x, int32_t y) { return AddUnitBeside(E(), x, y); }

    static SmartPtr<CSpellDef> MakeSpell(const std::vector<std::pair<const char*, const char*>>& fields)
    {
        SmartPtr<CSpellDef> spell(new CSpellDef());
        spell->SetKeepAlive(0);
        spell->SetInternalName("Spell_Test", 1);
        spell->SetField("DisplayName", "Bolt");
        spell->SetField("SpellType", "Tactical");
        for (const auto& [field, value] : fields) {
            spell->SetField(field, value);
        }
        return spell;
    }

    static std::string Name(const CTacticalUnit* unit) { return unit->GetWorldUnit()->GetName(); }

    CTestTextTables m_Texts;
};
} // namespace

// An area spell reaches the tiles within radius + 0.5 of the target tile:
// radius 1 the full 3 x 3 square (the diagonals lie at distance² 2), radius
// 2 the 5 x 5 square without its corners.
TEST_F(TacticalSpellTest, RadiusReachesSquareThenDisc)
{
    for (int32_t x = 3; x <= 7; ++x) {
        for (int32_t y = 7; y <= 11; ++y) {
            ASSERT_NE(AddEnemy(x, y), nullptr) << x << "," << y;
        }
    }
    Caster()->SetSpellTargetTile(5, 9);
    const struct
    {
        const char* radius;
        size_t count;
    } cases[] = {{"0", 1u}, {"1", 9u}, {"2", 21u}};
    for (const auto& c : cases) {
        SmartPtr<CSpellDef> spell = MakeSpell({{"SpellTargetType", "EnemyUnitIgnoreFriendly"}, {"Radius", c.radius}});
        std::vector<CTacticalUnit*> targets;
        Caster()->CollectSpellTargets(spell.Get(), targets);
        EXPECT_EQ(targets.size(), c.count) << "radius " << c.radius;
    }
    // Friends are left out unless the spell allows friendly fire.
    SmartPtr<CSpellDef> allies = MakeSpell({{"SpellTargetType", "FriendlyUnit"}, {"Radius", "2"}});
    std::vector<CTacticalUnit*> targets;
    Caster()->CollectSpellTargets(allies.Get(), targets);
    EXPECT_TRUE(targets.empty());
}

// A unit whose footprint covers 3 x 3 tiles lies under every tile of the
// area, yet is struck once.
TEST_F(TacticalSpellTest, MultiTileUnitIsCollectedOnce)
{
    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByName("Militia"));
    ASSERT_TRUE(type);
    const int32_t oldRadius = type->GetTileRadius();
    type->SetField("TileRadius", "1");
    CTacticalUnit* big = AddEnemy(5, 9);
    ASSERT_NE(big, nullptr);
    Caster()->SetSpellTargetTile(5, 9);
    SmartPtr<CSpellDef> spell = MakeSpell({{"SpellTargetType", "EnemyUnit"}, {"Radius", "1"}});
    std::vector<CTacticalUnit*> targets;
    Caster()->CollectSpellTargets(spell.Get(), targets);
    type->SetField("TileRadius", std::to_string(oldRadius).c_str());
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0], big);
}

// Why a unit may not cast: the checks in order, with the reason shown.
TEST_F(TacticalSpellTest, CastRefusalsAndTheirReasons)
{
    CTacticalUnit* caster = Caster();
    caster->GetWorldUnit()->SetStoredStat("UnitStat_TacticalSpellManaCost_Multiplier", 1.0f);
    caster->GetWorldUnit()->RefreshStats();
    SmartPtr<CSpellDef> plain = MakeSpell({{"SpellTargetType", "EnemyUnit"}});
    SmartPtr<CSpellDef> strategic = MakeSpell({{"SpellType", "Strategic"}});
    SmartPtr<CSpellDef> ranged = MakeSpell({{"IsRangedAttack", "1"}});
    SmartPtr<CSpellDef> costly = MakeSpell({});
    SmartPtr<CSpellResourceCost> mana(new CSpellResourceCost());
    mana->SetKeepAlive(0);
    mana->SetTypeID(CSpellResourceCost::TYPE_ID);
    mana->SetField("Resource", "Mana");
    mana->SetField("Amount", "100000");
    costly->AddChild(mana.Get());
    costly->OnEndLoadData();
    SmartPtr<CSpellDef> cooling = MakeSpell({});
    cooling->SetInternalName("Spell_Cooling", 1);
    caster->SetSpellCooldown("Spell_Cooling", 2);
    ASSERT_GT(caster->GetTacticalSpellManaCost(*costly), 0.0f);
    const struct
    {
        const char* what;
        CSpellDef* spell;
        int32_t charging;
        int32_t allowed;
        const char* reason;
    } cases[] = {
        {"no spell", nullptr, 0, 0, ""},
        {"strategic spell", strategic.Get(), 0, 0, ""},
        {"ranged attack no item unlocks", ranged.Get(), 0, 0, "This attack is not available"},
        {"no mana", costly.Get(), 0, 0, "No mana"},
        {"cooldown", cooling.Get(), 0, 0, "Ready again in 2 turns."},
        {"plain spell", plain.Get(), 0, 1, ""},
        {"charging unit, any spell", strategic.Get(), 1, 1, ""},
    };
    for (const auto& c : cases) {
        caster->SetCharging(c.charging);
        std::string reason;
        EXPECT_EQ(caster->CanCastTacticalSpell(c.spell, &reason), c.allowed) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
    }
    caster->SetCharging(0);
    // Knocked prone, or with its action spent, it casts nowhere.
    caster->SetCanAttack(0);
    EXPECT_EQ(caster->CanCastSpellAt(Target()->GetTileX(), Target()->GetTileY(), plain.Get(), nullptr, 1), 0);
    EXPECT_EQ(caster->CanCastSelectedSpellOn(Target(), nullptr, 1), 0) << "no readied spell";
}

// A spell with a cast time starts charging instead; a spell cast at once
// writes its report line and floats its name over the caster.
TEST_F(TacticalSpellTest, ChargeOrCastWithReportLine)
{
    CScopedRecordingPresentation recording;
    CTacticalUnit* caster = Caster();
    SmartPtr<CSpellDef> slow = MakeSpell({{"CastTime", "2"}, {"IsCastable", "1"}});
    EXPECT_EQ(caster->CastTacticalSpell(Target()->GetTileX(), Target()->GetTileY(), slow.Get(), 0, 0), 0);
    EXPECT_EQ(caster->IsCharging(), 1);
    EXPECT_EQ(m_Battle->GetBattleLog().find("casts"), std::string::npos);

    SmartPtr<CSpellDef> bolt = MakeSpell({{"SpellTargetType", "EnemyUnit"}, {"IsCastable", "1"}});
    recording.m_Presentation.m_Calls.clear();
    caster->CastTacticalSpell(Target()->GetTileX(), Target()->GetTileY(), bolt.Get(), 1, 0);
    EXPECT_EQ(caster->IsCharging(), 0);
    EXPECT_NE(m_Battle->GetBattleLog().find("\n" + Name(caster) + " casts Bolt at " + Name(Target()) + "."),
              std::string::npos)
        << m_Battle->GetBattleLog();
    EXPECT_EQ(caster->GetLinkedUnitID(), Target()->GetObjectID());
    EXPECT_EQ(Target()->GetLinkedUnitID(), caster->GetObjectID());
    EXPECT_EQ(caster->HasCastThisTurn(), 1);
    const std::vector<std::string> expected = {
        "FocusTacticalCameraOnUnit " + std::to_string(Target()->GetObjectID()) + "|1",
        "SpawnCombatText " + std::to_string(caster->GetObjectID()) + "|Casting Bolt|1,1,1|1,1,1|0",
    };
    EXPECT_EQ(recording.m_Presentation.m_Calls, expected);

    // The release mark of the cast animation (playing now, no longer the
    // charge's idle) lets caster and target go.
    caster->SetActionState(CTacticalUnit::STATE_IDLE, 0);
    CTacticalUnit::OnAttackAnimationEvent(CTacticalUnit::ANNOTATION_SPELL_RELEASE, caster->GetObjectID(),
                                          CTacticalUnit::OBJECT_KIND_TACTICAL_UNIT, -1);
    EXPECT_EQ(caster->GetLinkedUnitID(), -1);
    EXPECT_EQ(Target()->GetLinkedUnitID(), -1);
    EXPECT_EQ(caster->GetSpellBeingCast(), nullptr);

    // Headless, a caster out of its charge releases at once; a quiet cast
    // writes no line.
    const std::string before = m_Battle->GetBattleLog();
    caster->CastTacticalSpell(Target()->GetTileX(), Target()->GetTileY(), bolt.Get(), 1, 1);
    EXPECT_EQ(caster->GetLinkedUnitID(), -1);
    EXPECT_EQ(Target()->GetLinkedUnitID(), -1);
    EXPECT_EQ(m_Battle->GetBattleLog(), before);
}

// A ranged exchange on a unit of six troops: the texts floated over the
// target and the caster, the reactions and the report lines.
TEST_F(TacticalSpellTest, RangedHitTextsAndReportLines)
{
    CScopedRecordingPresentation recording;
    CTacticalUnit* archer = Caster();
    CTacticalUnit* target = Target();
    target->SetTroopModelCount(6);
    const std::string archerId = std::to_string(archer->GetObjectID());
    const std::string targetId = std::to_string(target->GetObjectID());

    SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
    modifier->SetKeepAlive(0);
    modifier->DisplayName = "Regrowth";
    SmartPtr<COrvaneGameModifierInstance> instance;
    instance.Attach(CreateGameModifierInstance(modifier.Get()));
    ASSERT_TRUE(instance);
    instance->SetActingTacticalUnit(archer);

    SDamageResult hit;
    hit.attackType = ATTACK_TYPE_RANGED;
    hit.resultType = DAMAGE_RESULT_NORMAL;
    hit.damage = 7;
    hit.critical = 1;
    hit.reflectedDamage = 3;
    target->ShowTacticalModifierResult(instance.Get(), hit);
    target->OnRangedHit(archer, hit);

    // An effect without damage floats its name (instant: no plus sign).
    SDamageResult heal;
    target->ShowTacticalModifierResult(instance.Get(), heal);
    const std::vector<std::string> expected = {
        "SpawnCombatText " + targetId + "|Critical -7|1,1,1|1,1,1|2",
        "SpawnCombatText " + archerId + "|-3|1,1,1|1,1,1|0",
        // The struck unit's first troop member shows the blow.
        "StartEffect Generic_OnHit|950,0,350",
        "SpawnCombatText " + targetId + "|Regrowth|0,1,1|1,1,1|0",
    };
    EXPECT_EQ(recording.m_Presentation.m_Calls, expected);
    EXPECT_EQ(target->GetActionState(), CTacticalUnit::STATE_HIT);
    EXPECT_EQ(archer->GetLastDamageDealt(), 7);
    const std::string log = m_Battle->GetBattleLog();
    EXPECT_NE(log.find(Name(target) + " reflects 3 at " + Name(archer) + "."), std::string::npos) << log;
    EXPECT_NE(log.find("\n" + Name(archer) + "'s shot wounds " + Name(target) + " for 7!"), std::string::npos) << log;

    // A shot without damage: the miss line and the evading reaction.
    SDamageResult miss;
    miss.attackType = ATTACK_TYPE_RANGED;
    miss.resultType = DAMAGE_RESULT_MISS;
    target->OnRangedHit(archer, miss);
    EXPECT_EQ(target->GetActionState(), CTacticalUnit::STATE_DODGING);
    EXPECT_NE(m_Battle->GetBattleLog().find(Name(archer) + " misses " + Name(target) + "."), std::string::npos);
    EXPECT_EQ(archer->GetLastDamageDealt(), 0);
}

// A resisted, a dodged and a damaging spell: texts and report lines.
TEST_F(TacticalSpellTest, SpellOutcomesOnTheTarget)
{
    CScopedRecordingPresentation recording;
    CTacticalUnit* caster = Caster();
    CTacticalUnit* target = Target();
    SmartPtr<CSpellDef> bolt = MakeSpell({});
    SDamageResult resist;
    resist.attackType = ATTACK_TYPE_SPELL;
    resist.resultType = DAMAGE_RESULT_RESIST;
    target->OnSpellResisted(bolt.Get(), caster, resist);
    EXPECT_NE(m_Battle->GetBattleLog().find(Name(target) + " shrugs off " + Name(caster) + "'s Bolt.\n"),
              std::string::npos);

    SDamageResult dodge;
    dodge.attackType = ATTACK_TYPE_SPELL;
    dodge.resultType = DAMAGE_RESULT_DODGE;
    target->OnSpellAvoided(bolt.Get(), caster, dodge);
    EXPECT_EQ(target->GetActionState(), CTacticalUnit::STATE_DODGING);
    const std::string dodgeLine = dodge.FormatCombatLine(Name(caster).c_str(), Name(target).c_str(), nullptr);
    EXPECT_NE(m_Battle->GetBattleLog().find(dodgeLine), std::string::npos);
    const std::string targetId = std::to_string(target->GetObjectID());
    const std::vector<std::string> expected = {
        "SpawnCombatText " + targetId + "|Resisted|1,1,1|1,1,1|0",
        "SpawnCombatText " + targetId + "|Dodge|1,1,1|1,1,1|0",
    };
    EXPECT_EQ(recording.m_Presentation.m_Calls, expected);

    // A critical hit uses the critical line; a table line whose values come
    // in another order than ours falls back to our own wording. A spell
    // without damage still strikes.
    SDamageResult critical;
    critical.attackType = ATTACK_TYPE_SPELL;
    critical.resultType = DAMAGE_RESULT_NORMAL;
    critical.damage = 9;
    critical.critical = 1;
    target->OnSpellDamage(caster, bolt.Get(), critical);
    EXPECT_NE(m_Battle->GetBattleLog().find(Name(caster) + "'s Bolt deals 9 to " + Name(target) + "!"),
              std::string::npos);
    EXPECT_EQ(caster->GetLastDamageDealt(), 9);
    critical.critical = 0;
    target->OnSpellDamage(caster, bolt.Get(), critical);
    EXPECT_NE(m_Battle->GetBattleLog().find(Name(caster) + "'s Bolt deals 9 damage to " + Name(target) + "."),
              std::string::npos);
    target->SetActionState(CTacticalUnit::STATE_IDLE, 0);
    target->OnSpellDamage(caster, bolt.Get(), SDamageResult());
    EXPECT_NE(m_Battle->GetBattleLog().find(Name(caster) + " misses " + Name(target) + "."), std::string::npos);
    EXPECT_EQ(target->GetActionState(), CTacticalUnit::STATE_HIT);
}

// The attacker's hit mark floats the stored result over the target once,
// on its first standing troop's mark, and sets the struck reaction going;
// an animation that never reached its mark leaves a warning.
TEST_F(TacticalSpellTest, HitMarkFloatsTheTextOnce)
{
    CScopedRecordingPresentation recording;
    CTestLog log;
    CTacticalUnit* archer = Caster();
    CTacticalUnit* target = Target();
    target->SetTroopModelCount(6);
    archer->SetAttackTarget(target);
    SDamageResult hit;
    hit.attackType = ATTACK_TYPE_RANGED;
    hit.resultType = DAMAGE_RESULT_NORMAL;
    hit.damage = 7;
    hit.critical = 1;
    hit.backswing = 1;
    target->SetLastDamageResult(hit);
    archer->CheckCombatTextSpawned();
    EXPECT_NE(log.Read().find("WARNING: Combat text not spawned for -7 attack on " + Name(target)),
              std::string::npos);

    // The archer has no troop models: its marks carry no troop either.
    const int32_t archerId = archer->GetObjectID();
    const uint32_t kind = CTacticalUnit::ANNOTATION_HIT;
    CTacticalUnit::OnAttackAnimationEvent(kind, archerId, CTacticalUnit::OBJECT_KIND_TACTICAL_UNIT + 1, -1);
    CTacticalUnit::OnAttackAnimationEvent(kind, archerId, CTacticalUnit::OBJECT_KIND_TACTICAL_UNIT, 2);
    EXPECT_TRUE(recording.m_Presentation.m_Calls.empty()) << "other objects and other troops' marks";
    CTacticalUnit::OnAttackAnimationEvent(kind, archerId, CTacticalUnit::OBJECT_KIND_TACTICAL_UNIT, -1);
    const std::vector<std::string> calls = recording.m_Presentation.m_Calls;
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0],
              "SpawnCombatText " + std::to_string(target->GetObjectID()) + "|Critical -7|1,0.1,0.1|1,0.1,0.1|9");
    EXPECT_EQ(calls[1], "SpawnCombatText " + std::to_string(archerId) + "|Backswing|1,1,1|1,1,1|0");
    for (size_t index = 2; index < calls.size(); ++index) {
        EXPECT_TRUE(calls[index].rfind("PlaySound ", 0) == 0 || calls[index].rfind("UpdateHPHUDTexture", 0) == 0)
            << calls[index];
    }
    EXPECT_EQ(target->GetActionState(), CTacticalUnit::STATE_HIT);
    EXPECT_EQ(target->GetLastDamageResult().textShown, 1);
    const size_t warnings = log.Read().size();
    archer->CheckCombatTextSpawned();
    EXPECT_EQ(log.Read().size(), warnings) << "no warning once the text was shown";
}

// Without a presentation to play it, a melee exchange is over at once: the
// attacker's marks (swing, then each troop's hit) float its result over the
// defender, redraw the defender's bar and show the blow at each struck troop
// member; then the counter-attack's marks show the defender's dodged reply
// over the attacker, whose bar waited for it. Nothing is left unshown.
TEST_F(TacticalSpellTest, HeadlessMeleeExchangeFloatsItsTexts)
{
    CTestLog log;
    CTacticalUnit* attacker = Caster();
    CTacticalUnit* defender = Target();
    attacker->SetTroopModelCount(3);
    defender->SetTroopModelCount(3);
    CScopedRecordingPresentation recording;
    platform::CrtSrand(4);
    attacker->PerformMeleeAttack(defender);

    const std::string attackerId = std::to_string(attacker->GetObjectID());
    const std::string defenderId = std::to_string(defender->GetObjectID());
    const std::string onHit = "StartEffect Generic_OnHit|950,0,350";
    const std::vector<std::string> expected = {
        "FocusTacticalCameraOnUnit " + attackerId + "|1",
        "PlaySound Sfx_Blade_Swing.ogg|1|1",
        "SpawnCombatText " + defenderId + "|-2|1,1,1|1,1,1|2",
        "UpdateHPHUDTextureForUnit " + defenderId,
        onHit,
        onHit,
        onHit,
        "PlaySound Sfx_Blade_Swing.ogg|1|1",
        "SpawnCombatText " + attackerId + "|Dodge|1,1,1|1,1,1|6",
        "UpdateHPHUDTextureForUnit " + attackerId,
        "PlaySound Sfx_Blade_Miss.ogg|1|1",
    };
    EXPECT_EQ(recording.m_Presentation.m_Calls, expected);
    EXPECT_EQ(log.Read().find("Combat text not spawned"), std::string::npos);
    EXPECT_EQ(defender->GetLastDamageResult().textShown, 1);
    EXPECT_EQ(attacker->GetLastDamageResult().textShown, 1);
    EXPECT_EQ(defender->HasCounterAttacked(), 0) << "the counter has played";
    EXPECT_EQ(attacker->GetAttackTarget(), nullptr);
    EXPECT_EQ(defender->GetAttackTarget(), nullptr);
    for (const STacticalTroop& troop : attacker->GetTroops()) {
        EXPECT_EQ(troop.targetTroop, -1);
    }
}

// A spell the attacker's blows carry lands with the hit mark of a blow that
// struck, and never with one that was dodged.
TEST_F(TacticalSpellTest, MeleeBorneSpellLandsWithAStrikingBlow)
{
    SmartPtr<CSpellDef> wither;
    wither.Attach(GetSpellRepository()->FindSpell("Spell_WitherAll"));
    ASSERT_TRUE(wither);
    CTacticalUnit* attacker = Caster();
    CTacticalUnit* defender = Target();
    SmartPtr<COrvaneGameModifier> carries(new COrvaneGameModifier());
    carries->SetModType("Unit", 0);
    carries->SetAttribute("MeleeAppliesSpell", 1);
    carries->StrVal = "Spell_WitherAll";
    SmartPtr<COrvaneGameModifierInstance> instance;
    instance.Attach(CreateGameModifierInstance(carries.Get()));
    ASSERT_TRUE(instance);
    attacker->GetWorldUnit()->AddTemporaryModifier(instance.Get());

    // Seed 6: the blow is dodged (see the exchange above); seed 4 strikes.
    platform::CrtSrand(6);
    attacker->PerformMeleeAttack(defender);
    ASSERT_FALSE(defender->GetLastDamageResult().IsHit());
    EXPECT_EQ(defender->HasSpell(*wither), 0);
    attacker->SetCanAttack(1);
    platform::CrtSrand(4);
    attacker->PerformMeleeAttack(defender);
    ASSERT_TRUE(defender->GetLastDamageResult().IsHit());
    EXPECT_NE(defender->HasSpell(*wither), 0);
}
