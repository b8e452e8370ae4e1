#include "game/World/World.h"

#include "engine/Core/SmartPtr.h"
#include "game/Battle/BattleReportText.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/Spells/TacticalCastRecord.h"
#include "game/Spells/TacticalSpellCasting.h"
#include "game/World/GameText.h"
#include "tests/game/Battle/TacticalMoveTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A started battle where modifiers reach battle units through the world,
// as a cast's application sends them.
class TacticalModifierResultTest : public CTacticalMoveTestWorld
{
protected:
    // A change of the target's current health by value, cast by caster.
    static SmartPtr<COrvaneGameModifierInstance> HealthChange(float value, CTacticalUnit* caster)
    {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->Value = value;
        modifier->SetModType("Unit", 0);
        modifier->SetAttribute("CurHealth", 1);
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        if (instance && caster != nullptr) {
            instance->SetActingTacticalUnit(caster);
            instance->SetActingUnit(caster->GetWorldUnit());
        }
        return instance;
    }

    static std::string DeathLine(const CTacticalUnit& unit)
    {
        return FormatBattleText("BattleReport", "DeathLine", "%s has fallen.",
                                {SFormatArg::Text(GetBattleReportName(&unit))});
    }

    static size_t CountOf(const std::string& text, const std::string& part)
    {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
            ++count;
        }
        return count;
    }

    static std::string Calls(const CScopedRecordingPresentation& recording)
    {
        std::string text;
        for (const std::string& call : recording.m_Presentation.m_Calls) {
            text += call + "\n";
        }
        return text;
    }
};
} // namespace

// What a health modifier does to a battle unit: the loss lands on the battle
// unit (not on the world unit, which the battle's end settles), its number
// floats over it, and a unit brought to 0 dies once, through its caster's
// kill, its own death, or not at all when a death ward saves it.
TEST_F(TacticalModifierResultTest, HealthModifierWoundsOrKillsTheBattleUnitOnce)
{
    struct SCase
    {
        const char* name;
        bool lethal;
        bool ownHand;
        bool ward;
        bool dies;
    };
    const SCase cases[] = {
        {"wound", false, false, false, false},
        {"killing blow", true, false, false, true},
        {"own hand", true, true, false, true},
        {"death ward saves", true, false, true, false},
    };
    int32_t row = 3;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CScopedRecordingPresentation recording;
        CTacticalUnit* victim = AddUnitBeside(E(), 8, row++);
        ASSERT_NE(victim, nullptr);
        CUnit* world = victim->GetWorldUnit();
        const int32_t maximum = victim->GetMaxHitPoints();
        const int32_t worldBefore = world->GetHitPoints();
        ASSERT_GT(maximum, 10);
        world->SetDeathWard(c.ward ? 1 : 0);
        const float value = c.lethal ? -float(maximum + 5) : -10.0f;
        SmartPtr<COrvaneGameModifierInstance> instance = HealthChange(value, c.ownHand ? victim : &A());
        const std::string logBefore = m_Battle->GetBattleLog();

        GetWorld()->ApplyGameModifierToTacticalObject(instance.Get(), victim, nullptr);

        const std::string logAdded = m_Battle->GetBattleLog().substr(logBefore.size());
        EXPECT_EQ(world->GetHitPoints(), worldBefore) << "the world unit keeps its own hit points";
        EXPECT_FALSE(world->CBasicGameObject::IsDestroyed());
        EXPECT_EQ(victim->IsDead(), c.dies ? 1 : 0);
        EXPECT_EQ(victim->CBasicGameObject::IsDestroyed(), c.dies);
        EXPECT_EQ(CountOf(logAdded, DeathLine(*victim)), c.dies ? 1u : 0u) << logAdded;
        const std::string floated = "SpawnCombatText " + std::to_string(victim->GetObjectID()) + "|-";
        EXPECT_EQ(CountOf(Calls(recording), floated), 1u)
            << Calls(recording);
        if (!c.lethal) {
            EXPECT_EQ(victim->GetHitPoints(), maximum - 10);
        } else if (c.ward) {
            EXPECT_EQ(victim->GetHitPoints(), maximum / 2);
            EXPECT_EQ(victim->IsRevived(), 1);
            EXPECT_EQ(world->HasDeathWard(), 0) << "the ward is spent";
        } else {
            EXPECT_EQ(victim->GetHitPoints(), 0);
        }
    }
    EXPECT_EQ(m_Battle->IsBattleOver(), 0) << "the defender's first unit still stands";
}

// A spell's strike tells of the death in the struck unit's report; the
// caster's kill then adds no second death line, and the battle ends once
// the last defender is gone.
TEST_F(TacticalModifierResultTest, LethalSpellStrikeReportsOneDeathAndEndsTheBattle)
{
    SmartPtr<CSpellDef> firebolt = Spell("Spell_Firebolt");
    ASSERT_TRUE(firebolt);
    ASSERT_FALSE(firebolt->GetModifiers().empty());
    const auto* damage = dynamic_cast<const COrvaneGameModifier*>(firebolt->GetModifiers().front());
    ASSERT_NE(damage, nullptr);
    CTacticalUnit& caster = A();
    CTacticalUnit& victim = E();
    victim.SetHitPoints(1);
    SmartPtr<COrvaneGameModifierInstance> instance;
    instance.Attach(CreateTacticalSpellModifierInstance(damage, *firebolt, caster, &victim));
    ASSERT_TRUE(instance);

    GetWorld()->ApplyGameModifierToTacticalObject(instance.Get(), &victim, nullptr);

    const std::string& log = m_Battle->GetBattleLog();
    EXPECT_NE(log.find(firebolt->GetDisplayName()), std::string::npos) << "the strike's report line\n" << log;
    EXPECT_EQ(CountOf(log, DeathLine(victim)), 1u) << log;
    EXPECT_EQ(victim.IsDead(), 1);
    EXPECT_TRUE(victim.CBasicGameObject::IsDestroyed());
    EXPECT_FALSE(victim.GetWorldUnit()->CBasicGameObject::IsDestroyed()) << "the battle's end settles it";
    // The last defender is gone: the battle's next updates end it.
    for (int32_t frame = 0; frame < 10 && m_Battle->IsBattleOver() == 0; ++frame) {
        m_Battle->Update(0.05f);
        for (CTacticalUnit* unit : m_Battle->GetUnits()) {
            unit->MarkStateDrawn();
        }
    }
    EXPECT_EQ(m_Battle->IsBattleOver(), 1);
}

// A rolled outcome that stops the spell shows as avoided (nothing applied);
// a resisted one shows as resisted and applies only the resist effects.
TEST_F(TacticalModifierResultTest, AvoidedAndResistedOutcomesShowOnTheTarget)
{
    SmartPtr<CSpellDef> wither = Spell("Spell_WitherAll");
    ASSERT_TRUE(wither);
    ASSERT_FALSE(wither->GetSpellResistModifiers().empty());
    struct SCase
    {
        const char* name;
        int32_t outcome;
        int32_t applied;
        int32_t state;   // the target's action state afterwards; -1 unchanged
        const char* floated;
    };
    const std::string resisted = GetGameText("DamageResult", "Resisted");
    const SCase cases[] = {
        {"resisted", DAMAGE_RESULT_RESIST, 1, -1, resisted.c_str()},
        {"dodged", DAMAGE_RESULT_DODGE, 0, CTacticalUnit::STATE_DODGING, nullptr},
        {"immune", DAMAGE_RESULT_IMMUNE, 0, -1, nullptr},
        {"not affected", DAMAGE_RESULT_NONE, 0, -1, ""},
    };
    int32_t row = 3;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CScopedRecordingPresentation recording;
        CTacticalUnit* target = AddUnitBeside(E(), 8, row++);
        ASSERT_NE(target, nullptr);
        const int32_t stateBefore = target->GetActionState();
        STacticalCastRecord cast;
        cast.x = target->GetTileX();
        cast.y = target->GetTileY();
        cast.outcomes[target->GetObjectID()] = c.outcome;
        const size_t logBefore = m_Battle->GetBattleLog().size();

        EXPECT_EQ(ApplyTacticalSpellAtTile(*wither, A(), cast.x, cast.y, nullptr, cast, 0), c.applied);

        EXPECT_EQ(cast.IsTacticalTarget(target->GetObjectID()), c.applied != 0);
        EXPECT_EQ(target->GetActionState(), c.state == -1 ? stateBefore : c.state);
        SDamageResult result;
        InitDamageResultForAttack(result, 0, wither.Get());
        result.resultType = c.outcome;
        const std::string text = c.floated != nullptr ? std::string(c.floated) : result.GetFloatingText();
        EXPECT_NE(Calls(recording).find(
                      "SpawnCombatText " + std::to_string(target->GetObjectID()) + "|" + text + "|"),
                  std::string::npos)
            << Calls(recording);
        EXPECT_GT(m_Battle->GetBattleLog().size(), logBefore) << "a report line for the target";
    }
}

// The spell's own test of the caster's player comes before the unit's:
// shards it lacks refuse the cast with their reason; the waiver lets it go.
TEST_F(TacticalModifierResultTest, PlayersShardsDecideTheBattleCast)
{
    SmartPtr<CSpellDef> spell(new CSpellDef());
    spell->SetKeepAlive(0);
    spell->SetInternalName("Spell_ShardTest", 1);
    spell->SetField("SpellType", "Tactical");
    spell->SetField("FireShards", "50");
    CPlayer* player = GetWorld()->GetPlayer(A().CBasicGameObject::GetOwner());
    ASSERT_NE(player, nullptr);
    ASSERT_LT(player->GetFireMana(), 50u);
    std::string reason;
    EXPECT_EQ(spell->CanPlayerCast(nullptr, &reason), 0);
    EXPECT_EQ(A().CanCastTacticalSpell(spell.Get(), &reason), 0);
    EXPECT_FALSE(reason.empty());
    std::string direct;
    EXPECT_EQ(spell->CanPlayerCast(player, &direct), 0);
    EXPECT_EQ(reason, direct) << "the player's reason is the one shown";
    player->SetShardCostWaived(1);
    reason.clear();
    EXPECT_EQ(A().CanCastTacticalSpell(spell.Get(), &reason), 1);
    EXPECT_EQ(reason, "");
    player->SetShardCostWaived(0);
}
