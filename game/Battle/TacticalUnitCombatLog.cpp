// Combat texts over tactical units and the marks of their attack
// animations: a melee attack's texts, reactions and sounds wait for the
// attacker's hit mark, so that they show when the blow lands.
#include "game/Battle/TacticalUnit.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Battle/BattleReportText.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Defs/SoundPack.h"
#include "game/Objects/Unit.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Spells/SpellDef.h"
#include "game/World/GameText.h"

#include <string>

namespace
{
constexpr const char* GENERIC_ATTACKER_SOUND_PACK = "SoundPack_Generic_Attacker";
const float CRITICAL_MELEE_RED[3] = {1.0f, 0.1f, 0.1f};

// The label of a melee strike, each set flag replacing the one before: a
// partial mana shield wins over everything, a critical over deadly and
// assassin strikes. None for a result that is no hit.
const char* GetMeleeStrikeLabel(const SDamageResult& result)
{
    if (!result.IsHit()) {
        return nullptr;
    }
    const char* label = nullptr;
    const std::pair<int32_t, const char*> flags[] = {
        {result.assassinStrike, "AssassinStrike"}, {result.dmStrike, "DMStrike"},
        {result.critical, "CriticalStrike"},       {result.manaShieldFull, "ManaShieldFull"},
        {result.manaShieldPartial, "ManaShieldPartial"},
    };
    for (const auto& [set, key] : flags) {
        if (set != 0) {
            label = key;
        }
    }
    return label;
}

// The first troop model still standing; -1 when none is (or the unit has
// no models, whose marks then carry no troop either).
int32_t GetFirstStandingTroop(const CTacticalUnit& unit)
{
    const std::vector<STacticalTroop>& troops = unit.GetTroops();
    for (size_t index = 0; index < troops.size(); ++index) {
        if (troops[index].shownDead == 0) {
            return int32_t(index);
        }
    }
    return -1;
}

std::string PickPackSound(const CSoundPack* pack, std::string (CSoundPack::*pick)() const)
{
    return pack != nullptr ? (pack->*pick)() : std::string();
}

// The unit's own sound of the kind, else the generic attacker's; creatures
// without a sound of their own stay silent when asked to.
std::string FindAttackSound(const CTacticalUnit& unit, std::string (CSoundPack::*pick)() const, bool creaturesSilent)
{
    std::string sound = PickPackSound(unit.GetSoundPack(), pick);
    if (!sound.empty()) {
        return sound;
    }
    const CUnit* worldUnit = unit.GetWorldUnit();
    if (creaturesSilent && worldUnit != nullptr && worldUnit->IsOwnedByCreatureFaction()) {
        return sound;
    }
    SmartPtr<CSoundPack> generic;
    generic.Attach(FindSoundPackByName(GENERIC_ATTACKER_SOUND_PACK));
    return PickPackSound(generic.Get(), pick);
}

void PlayBattleSound(const std::string& sound)
{
    if (!sound.empty()) {
        GetGamePresentation().PlaySound(sound.c_str(), 1, 1);
    }
}

void SpawnCombatTextOverObject(int32_t objectId, const std::string& text, const float first[3], const float second[3],
                               int32_t style)
{
    SCombatTextRecord record;
    record.objectId = objectId;
    record.text = text;
    for (int32_t index = 0; index < 3; ++index) {
        record.first[index] = first[index];
        record.second[index] = second[index];
    }
    record.style = style;
    GetGamePresentation().SpawnCombatText(record);
}
} // namespace

void CTacticalUnit::SpawnCombatText(const std::string& text, const float first[3], const float second[3],
                                    int32_t style) const
{
    SpawnCombatTextOverObject(GetObjectID(), text, first, second, style);
}

void CTacticalUnit::ShowMeleeHit(CTacticalUnit* attacker, CTacticalUnit* target, int32_t& hitSound)
{
    CTacticalBattle* battle = GetTacticalBattle();
    SDamageResult& result = target->m_LastDamageResult;
    result.textShown = 1;
    float colour[3];
    result.GetTextColour(colour[0], colour[1], colour[2]);
    const std::string floating = result.GetFloatingText();
    const char* label = GetMeleeStrikeLabel(result);
    const std::string text =
        label != nullptr ? FormatBattleText(BATTLE_TACTICAL_WINDOW_TABLE, label, "%s", {SFormatArg::Text(floating.c_str())})
                         : floating;
    if (IsEvadedResult(result)) {
        target->SpawnCombatText(text, colour, colour, SCombatTextRecord::STYLE_EVADED);
    } else if (result.critical != 0) {
        target->SpawnCombatText(text, CRITICAL_MELEE_RED, CRITICAL_MELEE_RED, SCombatTextRecord::STYLE_CRITICAL);
    } else {
        target->SpawnCombatText(text, colour, colour, SCombatTextRecord::STYLE_DAMAGE);
    }
    const std::pair<int32_t, const char*> flags[] = {
        {result.backswing, "Backswing"},
        {result.bash, "Bash"},
        {result.clumsy, "Clumsy"},
        {result.cloakOfFear, "CloakofFear"},
    };
    for (const auto& [set, key] : flags) {
        if (set != 0) {
            attacker->SpawnCombatText(GetGameText(BATTLE_TACTICAL_WINDOW_TABLE, key), colour, COMBAT_TEXT_WHITE,
                                      SCombatTextRecord::STYLE_PLAIN);
        }
    }
    // The spells a blow carries land with it, and the struck unit's answer.
    if (result.resultType != DAMAGE_RESULT_MISS && result.resultType != DAMAGE_RESULT_DODGE) {
        attacker->ApplyMeleeAppliesSpells(target);
        target->ApplyMeleeDefenseAppliesSpells(attacker);
    }
    for (const auto& [id, damage] : result.targets) {
        const std::string struck =
            damage != 0 ? "-" + std::to_string(damage) : std::string(GetGameText(BATTLE_TACTICAL_WINDOW_TABLE, "Dodge"));
        SpawnCombatTextOverObject(id, struck, colour, COMBAT_TEXT_WHITE, SCombatTextRecord::STYLE_PLAIN);
        SmartPtr<CTacticalUnit> other;
        if (battle != nullptr) {
            other.Attach(battle->FindUnitByObjectID(id, 0));
        }
        if (!other) {
            continue;
        }
        if (other->IsHPDisplayDirty() != 0) {
            other->RefreshHPDisplay();
            other->DestroyIfDead();
        }
        if (damage != 0) {
            int32_t ignored = 0;
            ApplyHitReaction(attacker, other.Get(), DAMAGE_RESULT_NORMAL, ignored);
        }
    }
    if (result.reflectedDamage > 0) {
        attacker->SpawnCombatText("-" + std::to_string(result.reflectedDamage), colour, COMBAT_TEXT_WHITE,
                                  SCombatTextRecord::STYLE_PLAIN);
        int32_t ignored = 0;
        ApplyHitReaction(target, attacker, DAMAGE_RESULT_NORMAL, ignored);
    }
    // The attacker's own bar waits for the counter-attack, which shows it.
    target->RefreshHPDisplay();
    if (target->HasCounterAttacked() == 0 || target->IsDead() != 0) {
        attacker->RefreshHPDisplay();
    }
    if (!IsEvadedResult(result)) {
        ApplyHitReaction(attacker, target, result.resultType, hitSound);
    }
}

void CTacticalUnit::OnAttackAnimationEvent(uint32_t kind, int32_t objectId, int32_t objectKind, int32_t troop)
{
    CTacticalBattle* battle = GetTacticalBattle();
    if (objectKind != OBJECT_KIND_TACTICAL_UNIT || battle == nullptr) {
        return;
    }
    SmartPtr<CTacticalUnit> attacker;
    attacker.Attach(battle->FindUnitByObjectID(objectId, 0));
    if (!attacker) {
        return;
    }
    const int32_t first = GetFirstStandingTroop(*attacker);
    CTacticalUnit* target = attacker->GetAttackTarget();
    switch (kind) {
    case ANNOTATION_HIT: {
        const int32_t state = attacker->GetActionState();
        if (state == STATE_CASTING_TARGETED || state == STATE_CASTING_MELEE || target == nullptr) {
            return;
        }
        SmartPtr<CTacticalUnit> held(target);
        int32_t hitSound = 0;
        if (troop == first) {
            ShowMeleeHit(attacker.Get(), target, hitSound);
        }
        // Every model that struck a troop member of the target shows the
        // blow landing there.
        const STacticalTroop* striker = attacker->GetTroop(troop);
        if (attacker->GetLastDamageDealt() != 0 && striker != nullptr && striker->targetTroop != -1) {
            target->PlayOnHitEffect(striker->targetTroop);
            target->PlayWeaponHitEffect(striker->targetTroop);
        }
        if (hitSound != 0) {
            PlayBattleSound(FindAttackSound(*attacker, &CSoundPack::GetAttackHitSound, false));
        }
        return;
    }
    case ANNOTATION_SPELL_RELEASE: {
        const int32_t state = attacker->GetActionState();
        if (state == STATE_IDLE_CHARGING || state == STATE_MELEE_SWING || state == STATE_MELEE_KILLING_BLOW) {
            return;
        }
        // The cast has left the caster's hands: the troop member's channel
        // graphics fly to the targets (each target of an area or army spell
        // its own, else the one linked), then caster and targets let go of
        // each other.
        if (CSpellDef* spell = attacker->GetSpellBeingCast()) {
            std::vector<CTacticalUnit*> targets;
            attacker->CollectSpellTargets(spell, targets);
            if (troop >= 0) {
                const int32_t type = spell->GetSpellTargetType();
                const float speed = spell->GetSpellCastProjectileSpeed();
                if (spell->GetRadius() > 0.005f || type == 2 || type == 6) {
                    for (CTacticalUnit* reached : targets) {
                        attacker->DetachCastSpellGfxFromBone(troop, nullptr, reached, -1, -1, speed);
                    }
                } else {
                    attacker->DetachCastSpellGfxFromBone(troop, nullptr,
                                                         battle->GetTacticalUnitByID(attacker->GetLinkedUnitID()),
                                                         attacker->GetSpellTargetX(), attacker->GetSpellTargetY(),
                                                         speed);
                }
            }
            for (CTacticalUnit* reached : targets) {
                reached->SetLinkedUnitID(-1);
            }
        }
        if (CTacticalUnit* linked = battle->GetTacticalUnitByID(attacker->GetLinkedUnitID())) {
            linked->SetLinkedUnitID(-1);
        }
        attacker->m_SpellBeingCast.Reset();
        attacker->SetLinkedUnitID(-1);
        return;
    }
    case ANNOTATION_SWING:
        if (troop == first) {
            PlayBattleSound(FindAttackSound(*attacker, &CSoundPack::GetSwingSound, true));
        }
        return;
    case ANNOTATION_MISS: {
        if (target == nullptr) {
            return;
        }
        const SDamageResult& result = target->GetLastDamageResult();
        int32_t ignored = 0;
        if (IsEvadedResult(result)) {
            PlayBattleSound(FindAttackSound(*attacker, &CSoundPack::GetMissSound, true));
            ApplyHitReaction(attacker.Get(), target, result.resultType, ignored);
            return;
        }
        for (const auto& [id, damage] : result.targets) {
            SmartPtr<CTacticalUnit> other;
            other.Attach(battle->FindUnitByObjectID(id, 0));
            if (!other) {
                continue;
            }
            other->RefreshHPDisplay();
            if (damage == 0) {
                ApplyHitReaction(attacker.Get(), other.Get(), DAMAGE_RESULT_DODGE, ignored);
            }
        }
        return;
    }
    default:
        // The camera shake's strength comes from the troop character's
        // animation, which headless play has none of.
        return;
    }
}

void CTacticalUnit::RaiseAttackMarksAtOnce(CTacticalUnit* target)
{
    if (target == nullptr) {
        return;
    }
    // The exchange holds both units until its marks are raised.
    SmartPtr<CTacticalUnit> self(this);
    SmartPtr<CTacticalUnit> held(target);
    // An exchange played by the processes keeps its combat opponent until
    // its clean-up: the marks give back what they found.
    SmartPtr<CTacticalUnit> opponent(m_AttackTarget.Get());
    SetAttackTarget(target);
    const int32_t id = GetObjectID();
    const int32_t first = GetFirstStandingTroop(*this);
    // Each model strikes the target's standing members in turn, as the
    // exchange animation pairs them.
    std::vector<int32_t> standing;
    const std::vector<STacticalTroop>& targetTroops = target->GetTroops();
    for (size_t index = 0; index < targetTroops.size(); ++index) {
        if (targetTroops[index].shownDead == 0) {
            standing.push_back(int32_t(index));
        }
    }
    std::vector<int32_t> characters;
    for (size_t index = 0; index < m_Troops.size(); ++index) {
        characters.push_back(int32_t(index));
        m_Troops[index].targetTroop = standing.empty() ? -1 : standing[index % standing.size()];
    }
    if (characters.empty()) {
        characters.push_back(-1);
    }
    for (int32_t troop : characters) {
        OnAttackAnimationEvent(ANNOTATION_SWING, id, OBJECT_KIND_TACTICAL_UNIT, troop);
    }
    for (int32_t troop : characters) {
        OnAttackAnimationEvent(ANNOTATION_HIT, id, OBJECT_KIND_TACTICAL_UNIT, troop);
    }
    OnAttackAnimationEvent(ANNOTATION_CAMERA_SHAKE, id, OBJECT_KIND_TACTICAL_UNIT, first);
    const SDamageResult& result = target->GetLastDamageResult();
    bool evaded = !result.IsHit();
    for (const auto& [struck, damage] : result.targets) {
        evaded = evaded || damage == 0;
    }
    if (evaded) {
        OnAttackAnimationEvent(ANNOTATION_MISS, id, OBJECT_KIND_TACTICAL_UNIT, first);
    }
    CheckCombatTextSpawned();
    for (STacticalTroop& troop : m_Troops) {
        troop.targetTroop = -1;
    }
    SetAttackTarget(opponent.Get());
}

void CTacticalUnit::CheckCombatTextSpawned() const
{
    const CTacticalUnit* target = GetAttackTarget();
    if (target == nullptr) {
        return;
    }
    const SDamageResult& result = target->GetLastDamageResult();
    const std::string text = result.GetFloatingText();
    if (result.textShown == 0 && !text.empty()) {
        EchoDebugMessage("WARNING: Combat text not spawned for %s attack on %s, check attacker %s's attack animation "
                         "for a missing attack hit annotation",
                         text.c_str(), GetBattleReportName(target), GetBattleReportName(this));
    }
}
