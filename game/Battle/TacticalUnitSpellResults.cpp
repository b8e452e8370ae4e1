// What spells, abilities and ranged attacks did to a tactical unit: the
// combat texts over it, its report lines and its hit reactions.
#include "game/Battle/TacticalUnit.h"

#include "engine/Core/SmartPtr.h"
#include "game/Battle/BattleReportText.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/World/GameText.h"

#include <string>

namespace
{
// Cyan, for the name of a modifier shown in place of a damage number.
const float MODIFIER_NAME_COLOUR[3] = {0.0f, 1.0f, 1.0f};

// The strike label of a spell's or shot's result: critical over deadly
// strike over assassin strike; none for a result that is no hit.
const char* GetSpellStrikeLabel(const SDamageResult& result)
{
    if (!result.IsHit()) {
        return nullptr;
    }
    // Each later test overwrites the label, so the order of the three decides which one wins. A
    // result that is both an assassin strike and critical ends as CriticalStrike.
    const char* label = nullptr;
    if (result.assassinStrike != 0) {
        label = "AssassinStrike";
    }
    if (result.dmStrike != 0) {
        label = "DMStrike";
    }
    if (result.critical != 0) {
        label = "CriticalStrike";
    }
    return label;
}

// The effect lasts beyond this moment: it has turns left, a duration or a
// per-turn part.
bool EffectLasts(const COrvaneGameModifierInstance& instance, const COrvaneGameModifier& modifier)
{
    // One of the three is enough: an instance with 0 turns left still counts as lasting when its
    // modifier has a Duration of 3.
    return instance.GetRemainingTurns() > 0 || modifier.Duration > 0 || modifier.PerTurn != 0;
}
} // namespace

// Chooses between two displays: damage gets a number, a report and a hit reaction, while a result
// without damage shows the modifier's name, if it has one. The sound comes after either.
void CTacticalUnit::ShowTacticalModifierResult(COrvaneGameModifierInstance* instance, const SDamageResult& result)
{
    if (instance == nullptr) {
        return;
    }
    float colour[3];
    result.GetTextColour(colour[0], colour[1], colour[2]);
    // Null when the acting unit is missing or of another class, so what follows must cope with
    // having no caster.
    auto* caster = dynamic_cast<CTacticalUnit*>(instance->GetActingTacticalUnit());
    const COrvaneGameModifier* modifier = instance->PeekModifier();
    // Both conditions are needed: a result with a type but a total of 0 goes on to the name
    // display instead.
    if (result.resultType != DAMAGE_RESULT_NONE && result.GetTotalDamage() != 0) {
        const std::string floating = result.GetFloatingText();
        // The label serves as a text key whose entry wraps the number. The default wording is a
        // bare %s, which leaves the number as it is.
        const char* label = GetSpellStrikeLabel(result);
        const std::string text =
            label != nullptr
                ? FormatBattleText(BATTLE_TACTICAL_WINDOW_TABLE, label, "%s", {SFormatArg::Text(floating.c_str())})
                : floating;
        CSpellRepository* repository = GetSpellRepository();
        // The source name can be looked up as a spell only if the source is one. Damage from other
        // sources still floats over the unit, but gets no report line or hit reaction from here.
        if (instance->GetSourceType() == CSpellDef::TYPE_ID && repository != nullptr) {
            SmartPtr<CSpellDef> spell;
            spell.Attach(repository->FindSpell(instance->GetSourceName().c_str()));
            // The attack type picks the handler: ranged attacks may end in a dodge pose, spells
            // and abilities show the struck state. Other types get neither.
            if (spell && result.attackType == ATTACK_TYPE_RANGED) {
                OnRangedHit(caster, result);
            } else if (spell && (result.attackType == ATTACK_TYPE_SPELL || result.attackType == ATTACK_TYPE_ABILITY)) {
                OnSpellDamage(caster, spell.Get(), result);
            }
        }
        SpawnCombatText(text, colour, colour,
                        IsEvadedResult(result) ? SCombatTextRecord::STYLE_EVADED : SCombatTextRecord::STYLE_DAMAGE);
        // Reflected damage is reported from the opposite side: this unit is the one reflecting and
        // the caster the one hurt. Reflecting 7 floats "-7" over the caster.
        if (caster != nullptr && result.reflectedDamage > 0) {
            // The damage handler above may just have written its own lines. Clearing the log first
            // lets the reflect line go out by itself.
            ClearCombatLog();
            AppendCombatLog(FormatBattleText(BATTLE_REPORT_TABLE, "ReflectDamageLine",
                                             "%s reflects %d damage back at %s.",
                                             {SFormatArg::Text(GetBattleReportName(this)),
                                              SFormatArg::Int(result.reflectedDamage),
                                              SFormatArg::Text(GetBattleReportName(caster))}));
            PassCombatLogToBattle(this, 0);
            caster->SpawnCombatText("-" + std::to_string(result.reflectedDamage), colour, COMBAT_TEXT_WHITE,
                                    SCombatTextRecord::STYLE_PLAIN);
        }
    } else if (modifier != nullptr && !modifier->DisplayName.empty()) {
        // The plus marks an effect that stays: a lasting modifier named Haste shows as "+Haste",
        // one that is over at once as "Haste".
        const std::string text = (EffectLasts(*instance, *modifier) ? "+" : "") + modifier->DisplayName;
        SpawnCombatText(text, MODIFIER_NAME_COLOUR, COMBAT_TEXT_WHITE, SCombatTextRecord::STYLE_PLAIN);
    }
    // Reached even if no text was shown. Null and an empty string both mean there is no sound.
    const char* sound = instance->GetRandomSoundFX();
    if (sound != nullptr && sound[0] != '\0') {
        GetGamePresentation().PlaySound(sound, 1, 1);
    }
}

void CTacticalUnit::OnSpellDamage(CTacticalUnit* caster, const CSpellDef* spell, const SDamageResult& result)
{
    // The total also decides the wording: 0 counts as a miss in the report, whatever the result
    // type says.
    const int32_t total = result.GetTotalDamage();
    const char* casterName = GetBattleReportName(caster);
    const char* spellName = spell != nullptr ? spell->GetDisplayName().c_str() : "";
    if (total != 0) {
        // A critical changes the text key only; the default wording is the same for both.
        AppendCombatLog(FormatBattleText(BATTLE_REPORT_TABLE,
                                         result.critical != 0 ? "SpellDamageLine_Crit" : "SpellDamageLine",
                                         "%s's %s deals %d damage to %s.",
                                         {SFormatArg::Text(casterName), SFormatArg::Text(spellName),
                                          SFormatArg::Int(total), SFormatArg::Text(GetBattleReportName(this))}));
    } else {
        AppendCombatLog(FormatBattleText(BATTLE_REPORT_TABLE, "MissLine", "%s misses %s.",
                                         {SFormatArg::Text(casterName), SFormatArg::Text(GetBattleReportName(this))}));
    }
    // A spell without damage still shows the struck state.
    if (GetHitPoints() > 0) {
        // The hit points are read as they stand now, so the damage must be applied before this
        // call. Otherwise a killing spell would show as a mere hit, without its death line.
        SetActionState(STATE_HIT, 0);
    } else {
        AppendCombatLog(FormatBattleText(BATTLE_REPORT_TABLE, "DeathLine", "%s has fallen.",
                                         {SFormatArg::Text(GetBattleReportName(this))}));
        MarkDeathReported();
    }
    PlayOnHitEffect(0);
    if (caster != nullptr) {
        // A total of 0 is stored too, so a miss replaces the figure of the caster's previous
        // attack.
        caster->SetLastDamageDealt(total);
    }
    // The same lines go out for both sides, this unit with 0 and the caster with 1. They must be
    // complete by now, the death line included.
    PassCombatLogToBattle(this, 0);
    PassCombatLogToBattle(caster, 1);
}

void CTacticalUnit::OnRangedHit(CTacticalUnit* attacker, const SDamageResult& result)
{
    // The log is not cleared here, so the line break sets this shot apart from anything already in
    // it.
    AppendCombatLog("\n");
    const int32_t total = result.GetTotalDamage();
    const char* attackerName = GetBattleReportName(attacker);
    if (total != 0) {
        AppendCombatLog(FormatBattleText(BATTLE_REPORT_TABLE,
                                         result.critical != 0 ? "RangedAttackLine_Crit" : "RangedAttackLine",
                                         "%s shoots %s for %d damage.",
                                         {SFormatArg::Text(attackerName), SFormatArg::Text(GetBattleReportName(this)),
                                          SFormatArg::Int(total)}));
        // Unlike OnSpellDamage, the struck state, the death check and the hit effect happen only
        // when damage was dealt. As there, the hit points must already be reduced.
        if (GetHitPoints() > 0) {
            SetActionState(STATE_HIT, 0);
        } else {
            AppendCombatLog(FormatBattleText(BATTLE_REPORT_TABLE, "DeathLine", "%s has fallen.",
                                             {SFormatArg::Text(GetBattleReportName(this))}));
            MarkDeathReported();
        }
        PlayOnHitEffect(0);
    } else {
        AppendCombatLog(FormatBattleText(
            BATTLE_REPORT_TABLE, "MissLine", "%s misses %s.",
            {SFormatArg::Text(attackerName), SFormatArg::Text(GetBattleReportName(this))}));
        // A miss is shown as the unit dodging, where OnSpellDamage would still show it struck.
        SetActionState(STATE_DODGING, 0);
    }
    // Stored after hits and misses alike, so the attacker's figure belongs to this shot.
    if (attacker != nullptr) {
        attacker->SetLastDamageDealt(total);
    }
    PassCombatLogToBattle(this, 0);
    PassCombatLogToBattle(attacker, 1);
}

void CTacticalUnit::OnSpellAvoided(const CSpellDef* spell, CTacticalUnit* caster, const SDamageResult& result)
{
    (void)spell;
    float colour[3];
    result.GetTextColour(colour[0], colour[1], colour[2]);
    SpawnCombatText(result.GetFloatingText(), colour, COMBAT_TEXT_WHITE, SCombatTextRecord::STYLE_PLAIN);
    // Other ways of avoiding the spell change the text and the report line, but leave the unit's
    // state as it is.
    if (result.resultType == DAMAGE_RESULT_DODGE) {
        SetActionState(STATE_DODGING, 0);
    }
    // Cleared first, so that what is passed on holds this result's line alone.
    ClearCombatLog();
    AppendCombatLog(result.FormatCombatLine(GetBattleReportName(caster), GetBattleReportName(this), nullptr));
    PassCombatLogToBattle(this, 0);
}

// The result supplies only the text colour; the wording depends on the spell itself.
void CTacticalUnit::OnSpellResisted(const CSpellDef* spell, CTacticalUnit* caster, const SDamageResult& result)
{
    float colour[3];
    result.GetTextColour(colour[0], colour[1], colour[2]);
    SpawnCombatText(GetGameText(BATTLE_DAMAGE_RESULT_TABLE, "Resisted"), colour, COMBAT_TEXT_WHITE,
                    SCombatTextRecord::STYLE_PLAIN);
    // Partial or full is read from the spell, not from the damage: a spell with resist modifiers
    // still has some effect when resisted, one without has none. A missing spell counts as full.
    const bool partial = spell != nullptr && !spell->GetSpellResistModifiers().empty();
    const char* spellName = spell != nullptr ? spell->GetDisplayName().c_str() : "";
    // Both wordings take their names in the same order, namely resisting unit, caster, spell, so
    // one argument list serves either key.
    const std::string line = FormatBattleText(
        BATTLE_DAMAGE_RESULT_TABLE, partial ? "SpellResist_Partial" : "SpellResist_Full",
        partial ? "%s partly resists %s's %s." : "%s shrugs off %s's %s.",
        {SFormatArg::Text(GetBattleReportName(this)), SFormatArg::Text(GetBattleReportName(caster)),
         SFormatArg::Text(spellName)});
    ClearCombatLog();
    AppendCombatLog(line);
    AppendCombatLog("\n");
    PassCombatLogToBattle(this, 0);
}
