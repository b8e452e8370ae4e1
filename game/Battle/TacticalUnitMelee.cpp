// One melee attack between two battle units: who may strike whom, the
// clumsy redirect, the rolls, the small-hit rule, enrage, abilities passed
// on a hit, the maul, the bash, the backswing, damage with reflection, the
// kill, the mana-shield marks and the defender's counter-attack.
#include "game/Battle/TacticalUnit.h"

#include "engine/Core/IntegerConversion.h"
#include "engine/Core/SmartPtr.h"
#include "game/Battle/AttackRolls.h"
#include "game/Battle/BattleReportText.h"
#include "game/Battle/DamageApplication.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/Unit.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/Spells/TacticalSpellCasting.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

#include <string>
#include <vector>

namespace
{
// The reach of a unit's weapon: the model has no weapon reach, so every
// unit strikes one tile beyond the footprints.
constexpr int32_t MELEE_WEAPON_REACH = 1;

// An absorbed attack still counts as scoring here, which is why the splash test in
// PerformMeleeAttack excludes it by name.
bool IsScoringMeleeType(int32_t type)
{
    return type != DAMAGE_RESULT_DODGE && type != DAMAGE_RESULT_MISS && type != DAMAGE_RESULT_IMMUNE &&
           type != DAMAGE_RESULT_NONE;
}

// The enrage bonus on a scoring attack: d + d x count x bonus, truncated.
int32_t EnragedDamage(int32_t damage, uint32_t count, float bonus)
{
    // With 10 damage, a count of 2 and a bonus of 0.25 this gives 10 + 10 x 2 x 0.25 = 15. Zero
    // damage stays zero whatever the count.
    return TruncateToInt32(double(damage) + double(damage) * double(count) * double(bonus));
}

// Hands over the log together with the damage, unlike the healing and escape reports, which pass
// on the line alone.
void TakeMeleeCombatLog(CTacticalUnit* unit)
{
    if (CTacticalBattle* battle = GetTacticalBattle()) {
        battle->AppendUnitCombatLogAndDamage(unit);
    }
}

// The opponent-dependent modifiers of both world units, taken on for one
// exchange and dropped after it.
class CMeleeVersusModifiers
{
public:
    // Both units must outlive this object, as it keeps references to them. Being tied to scope,
    // the modifiers are dropped on whichever path leaves the exchange.
    CMeleeVersusModifiers(CTacticalUnit& attacker, CTacticalUnit& defender) : m_Attacker(attacker), m_Defender(defender)
    {
        m_Attacker.ApplyVersusModifiers(m_Defender);
        m_Defender.ApplyVersusModifiers(m_Attacker);
    }
    ~CMeleeVersusModifiers()
    {
        m_Attacker.RemoveVersusModifiers();
        m_Defender.RemoveVersusModifiers();
    }
    // A copy would drop the modifiers a second time when it was destroyed.
    CMeleeVersusModifiers(const CMeleeVersusModifiers&) = delete;
    CMeleeVersusModifiers& operator=(const CMeleeVersusModifiers&) = delete;

private:
    CTacticalUnit& m_Attacker;
    CTacticalUnit& m_Defender;
};

// Nothing plays the exchange: it ends as its animation would, the fallen
// unit destroyed now. Left standing at 0 hit points until its own turn, it
// would be struck and fall a second time.
void DestroyFallenAtOnce(CTacticalUnit& unit)
{
    // The second test keeps a unit that is already destroyed from being destroyed again.
    if (unit.IsDead() != 0 && !unit.CBasicGameObject::IsDestroyed()) {
        unit.SetDestroyed(true, true);
    }
}

// The unit that was struck comes first and the one that hurts itself last, so a reflected
// counter-attack passes the two the other way round.
std::string MeleeReflectLine(const CTacticalUnit* struck, int32_t reflected, const CTacticalUnit* striker)
{
    return FormatBattleReportLine("BattleReport", "ReflectDamageLine", "%s reflects %d damage back at %s.",
                                  {SFormatArg::Text(GetBattleReportName(struck)), SFormatArg::Int(reflected),
                                   SFormatArg::Text(GetBattleReportName(striker))});
}
}   // namespace

// A missing target or world unit answers 0, not blocked, so callers have to check for those
// themselves, as CanMeleeAttack does.
int32_t CTacticalUnit::WouldAttackBeBlocked(const CTacticalUnit* target) const
{
    if (!m_WorldUnit || target == nullptr || target->GetWorldUnit() == nullptr) {
        return 0;
    }
    return m_WorldUnit->IsBlockedByHigherStat(target->GetWorldUnit(), nullptr) ? 1 : 0;
}

// Answers whether this unit may strike now. A unit that is prone, has no attack left or holds a
// readied spell may not. The two switches lift the reach test and the rule against striking a unit
// of the same owner; the remaining tests hold in any case.
int32_t CTacticalUnit::CanMeleeAttack(CTacticalUnit* target, int32_t ignoreReach, int32_t allowSameOwner)
{
    if (m_KnockedProne != 0 || m_CanAttack == 0 || m_ReadiedSpell || !m_WorldUnit || target == nullptr ||
        target->GetWorldUnit() == nullptr) {
        return 0;
    }
    if (ignoreReach == 0) {
        const int32_t distance = target->GetDistanceTo(this, METRIC_CHEBYSHEV);
        // Chebyshev distance counts a diagonal step as one tile. Footprint radii of 1 and 0 allow
        // a distance of up to 1 + 0 + 1 = 2.
        if (distance > GetFootprintRadius() + target->GetFootprintRadius() + MELEE_WEAPON_REACH) {
            return 0;
        }
    }
    if (allowSameOwner == 0 && CBasicGameObject::GetOwner() == target->CBasicGameObject::GetOwner()) {
        return 0;
    }
    if (WouldAttackBeBlocked(target) != 0 || m_CanAttack == 0 || target->CBasicGameObject::IsDestroyed()) {
        return 0;
    }
    return 1;
}

// Attack and counter-attack are both rolled before any damage is dealt, so the defender's roll
// does not depend on what the strike does to it. Then come enrage, passed abilities, bash, damage,
// the kill and, if both still stand, the rolled counter-attack. CanMeleeAttack is not asked here.
void CTacticalUnit::PerformMeleeAttack(CTacticalUnit* defender)
{
    int32_t clumsy = 0;
    if (m_WorldUnit) {
        // The roll runs from 0 to 99 and the chance must exceed it, so a chance of 25 succeeds on
        // 0 to 24. The other percentage rolls below work alike.
        const int32_t roll = platform::CrtRand() % 100;
        CTacticalBattle* battle = GetTacticalBattle();
        if (m_WorldUnit->GetUnitStat("UnitStat_ClumsyChance") > float(roll) && battle != nullptr) {
            if (CTacticalUnit* other = battle->FindRandomUnitInReach(this, defender)) {
                // Replacing the parameter sends the whole exchange to the new target. With nobody
                // else in reach, the intended defender is struck after all.
                defender = other;
                clumsy = 1;
            }
        }
    }
    // A unit without a world unit neither strikes nor is struck.
    if (defender == nullptr || defender->GetWorldUnit() == nullptr || !m_WorldUnit) {
        return;
    }
    CUnit* attackerUnit = m_WorldUnit.Get();
    CUnit* defenderUnit = defender->GetWorldUnit();

    SetLastMeleeTarget(defender);
    IGamePresentation& presentation = GetGamePresentation();
    presentation.FocusTacticalCameraOnUnit(this, 1);
    presentation.RefreshTacticalView();
    ClearCombatLog();
    AppendCombatLog("\n");
    // Kept for the mana-shield marks, which compare the hit points before and after the strike.
    const int32_t hitPointsBefore = defender->GetHitPoints();
    // Taken on ahead of the rolls so that they see the modifiers, and held until the method
    // returns, through damage, kill and counter-attack.
    CMeleeVersusModifiers versus(*this, *defender);

    SDamageResult attack;
    attack.Init(ATTACK_TYPE_MELEE, 0);
    SDamageResult counter;
    counter.Init(ATTACK_TYPE_MELEE, 1);
    attack.clumsy = clumsy;
    CResultTypeFlags attackFlags;
    CResultTypeFlags counterFlags;
    m_InMelee = 1;
    defender->SetInMelee(1);

    RollMeleeAttack(attackerUnit, defenderUnit, attack, m_OpeningAttack);
    // The opening attack is spent by this one roll, hit or miss; the counter-attack below passes 0
    // for it.
    m_OpeningAttack = 0;
    attackFlags.Set(attack.resultType);
    int32_t damage = 0;
    if (IsScoringMeleeType(attack.resultType)) {
        if (attack.damage == 0 && platform::CrtRand() % 2 == 0) {
            // A strike that lands for nothing still scratches now and then.
            attack.damage = 1;
            attackFlags.Set(DAMAGE_RESULT_PING);
        }
        // Stays 0 for an attack that does not score, and this value, not the rolled one, goes into
        // the result below.
        damage = attack.damage;
    }

    int32_t counterDamage = 0;
    int32_t counterRolled = 0;
    // The defender must be on its feet, without a readied spell, and have a counter-attack left,
    // and the attacker must not be exempt. The owner test matters because a clumsy strike can land
    // on an ally, who does not hit back.
    if (!defender->GetReadiedSpell() && defender->IsKnockedProne() == 0 && !defenderUnit->DoesNotCounterAttack() &&
        defenderUnit->HasCounterAttackLeft() && !attackerUnit->CannotBeCounterattacked() &&
        !ProvokesNoCounterattack() && defender->CBasicGameObject::GetOwner() != CBasicGameObject::GetOwner()) {
        RollMeleeAttack(defenderUnit, attackerUnit, counter, 0);
        counterRolled = 1;
        counterFlags.Set(counter.resultType);
        if (IsScoringMeleeType(counter.resultType)) {
            counterDamage = counter.damage;
        }
    }

    const float enrageBonus = attackerUnit->GetUnitStat("UnitStat_Enrage_Damage_Bonus");
    if (damage > 0) {
        // Counted before the bonus is worked out, so the first damaging hit already earns one
        // share: 8 damage with a bonus of 0.25 gives 10, then 12 on the next. A miss leaves the
        // count as it is; a damaging hit without the stat sets it to 0.
        m_EnrageCount = enrageBonus > 0.0f ? m_EnrageCount + 1 : 0;
        std::vector<std::string> passed;
        attackerUnit->GetMeleePassedAbilities(passed);
        for (const std::string& name : passed) {
            // Only abilities the defender did not have are recorded, so RemoveMeleePassedAbilities
            // later takes back what was passed and leaves the unit's own.
            if (!defenderUnit->HasAbilityBonusOption(name.c_str()) &&
                defenderUnit->AddAbilityBonusOptionByName(name.c_str()) != 0) {
                defender->m_PassedAbilities.push_back(name);
            }
        }
        m_MaulActiveBefore = m_MaulActive;
        CheckMaul();
    } else {
        // The backswing is rolled only when the attack did no damage. The mark just records it;
        // PerformBackswing carries out the swing.
        const int32_t roll = platform::CrtRand() % 100;
        if (attackerUnit->GetUnitStat("UnitStat_BackswingChance") > float(roll)) {
            m_BackswingPending = 1;
        }
        m_MaulActiveBefore = m_MaulActive;
        // An attack without damage ends the maul, so the next hit has to win the chance again in
        // CheckMaul.
        m_MaulActive = 0;
    }
    attack.damage = EnragedDamage(damage, uint32_t(m_EnrageCount), enrageBonus);
    attack.resultType = attackFlags.Combine();

    // A bash cancels the counter-attack already rolled: clearing the mark keeps CounterAttack from
    // being called below.
    if (attack.bash != 0) {
        counterRolled = 0;
        counter.damage = 0;
        counter.resultType = DAMAGE_RESULT_NONE;
        SmartPtr<COrvaneGameModifier> knockDown(new COrvaneGameModifier());
        knockDown->Duration = 1;
        knockDown->SetModType("TacticalUnit", 0);
        // ApplyTemporaryModifierEffects looks for this attribute and may still let the defender
        // avoid the fall through its own stat. The counter-attack is lost either way.
        knockDown->SetAttribute("TargetKnockedProne", 1);
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(knockDown.Get()));
        if (instance) {
            // The turn updates count down only instances with an acting unit, so naming one is
            // what lets the knock-down run out.
            instance->SetActingTacticalUnit(defender);
            instance->SetActingTacticalUnitID(defender->GetObjectID());
            defender->AddTemporaryModifier(instance.Get());
        }
    } else {
        counter.damage = counterDamage;
        counter.resultType = counterFlags.Combine();
    }

    const int32_t total = attack.GetTotalDamage();
    m_InMelee = 0;
    defender->SetInMelee(0);
    const bool played = presentation.StartMeleeAttackAnimation(this, defender);

    // Written before the damage is applied, so the strike stands in the log ahead of a death line
    // from OnKill.
    AppendCombatLog(attack.FormatCombatLine(GetBattleReportName(this), GetBattleReportName(defender), nullptr) + "\n");
    m_LastDamageDealt = total;
    ApplyDamageWithReflect(total, attackerUnit, defenderUnit, attack);
    // A death ward may lift the defender above 0 again inside OnKill, in which case it can still
    // strike back below.
    if (defender->GetHitPoints() < 1) {
        OnKill(defender);
    }
    if (IsScoringMeleeType(attack.resultType) && attack.resultType != DAMAGE_RESULT_ABSORB &&
        attackerUnit->GetUnitStat("UnitStat_SplashDamage") > 0.0f) {
        ApplySplashDamage(attackerUnit, defenderUnit, attack);
    }
    if (attack.reflectedDamage > 0) {
        AppendCombatLog(MeleeReflectLine(defender, attack.reflectedDamage, this));
    }
    if (defenderUnit->HasManaShield() != 0) {
        // From 20 hit points and a total of 8, ending at 20 marks the shield as full, while ending
        // at 15, above the expected 12, marks it as partial.
        if (defender->GetHitPoints() == hitPointsBefore) {
            attack.manaShieldFull = 1;
        } else if (int64_t(defender->GetHitPoints()) > int64_t(hitPointsBefore) - total) {
            attack.manaShieldPartial = 1;
        }
    }
    // Copied only now, since the reflected damage and the shield marks were added to the result
    // after the roll.
    defender->m_LastDamageResult = attack;
    defender->m_LastDamageResult.textShown = 0;

    // Only a defender that rolled its counter-attack strikes back: an ally,
    // a bashed defender or one that may not counter has no miss to report
    // and spends no counter-attack.
    if (counterRolled != 0 && defender->GetHitPoints() > 0 && GetHitPoints() > 0) {
        CounterAttack(defender, counter);
        m_LastDamageResult = counter;
        m_LastDamageResult.textShown = 0;
    }
    m_CanMove = 0;
    m_CanAttack = 0;
    // With no animation running, the marks and the removal of the fallen take place here.
    if (!played) {
        RaiseAttackMarksAtOnce(defender);
        if (defender->IsDead() != 0) {
            DestroyFallenAtOnce(*defender);
        } else if (defender->HasCounterAttacked() != 0) {
            // CounterAttack set this mark. It is used up here so that the counter-attack is shown
            // once.
            defender->SetHasCounterAttacked(0);
            if (!CBasicGameObject::IsDestroyed()) {
                defender->RaiseAttackMarksAtOnce(this);
                DestroyFallenAtOnce(*this);
            }
        }
    }
    TakeMeleeCombatLog(this);
    TakeMeleeCombatLog(defender);
}

// This unit is the one being struck: "defender" still means the defender of the first attack, who
// now hits back with the result rolled in PerformMeleeAttack.
void CTacticalUnit::CounterAttack(CTacticalUnit* defender, SDamageResult& result)
{
    if (defender == nullptr || defender->GetWorldUnit() == nullptr) {
        return;
    }
    CUnit* defenderUnit = defender->GetWorldUnit();
    CUnit* attackerUnit = m_WorldUnit.Get();
    // The conditions are asked again because damage, splash and kill effects have come between the
    // roll and this point.
    if (defender->GetReadiedSpell() || defender->IsKnockedProne() != 0 || defenderUnit->DoesNotCounterAttack() ||
        !defenderUnit->HasCounterAttackLeft() ||
        (attackerUnit != nullptr && attackerUnit->CannotBeCounterattacked()) || ProvokesNoCounterattack()) {
        return;
    }
    const int32_t damage = result.GetTotalDamage();
    // Damage dealt is set to 0 so that a figure from an earlier exchange is not taken for this
    // one.
    if (GetHitPoints() <= 0) {
        defender->SetLastDamageDealt(0);
        return;
    }
    defender->m_HasCounterAttacked = 1;
    defender->SetLastDamageDealt(damage);
    // Spent before the damage is looked at, so a counter-attack that misses uses one up as well.
    defenderUnit->UseCounterAttack();
    if (damage <= 0) {
        AppendCombatLog(FormatBattleReportLine("BattleReport", "CounterAttackMissLine",
                                               "%s strikes back at %s and misses.",
                                               {SFormatArg::Text(GetBattleReportName(defender)),
                                                SFormatArg::Text(GetBattleReportName(this))}));
        return;
    }
    AppendCombatLog(FormatBattleReportLine("BattleReport", "CounterAttackLine",
                                           "%s strikes back at %s for %d damage.",
                                           {SFormatArg::Text(GetBattleReportName(defender)),
                                            SFormatArg::Text(GetBattleReportName(this)), SFormatArg::Int(damage)}));
    // The roles are swapped against the first attack: the defender deals the damage and a
    // reflection comes back to it.
    ApplyDamageWithReflect(damage, defenderUnit, attackerUnit, result);
    if (GetHitPoints() < 1) {
        defender->OnKill(this);
    }
    if (result.IsHit() && defenderUnit->GetUnitStat("UnitStat_SplashDamage") > 0.0f) {
        ApplySplashDamage(defenderUnit, attackerUnit, result);
    }
    if (result.reflectedDamage > 0) {
        AppendCombatLog(MeleeReflectLine(this, result.reflectedDamage, defender));
    }
    // A reflection can fell the unit that struck back, and this unit then gets the kill.
    if (defender->GetHitPoints() < 1) {
        OnKill(defender);
    }
}

// An extra swing with its own roll. Unlike PerformMeleeAttack it has no clumsy redirect, no
// scratch for zero damage, no maul and no counter-attack. It does share the enrage count and the
// passing of abilities.
void CTacticalUnit::PerformBackswing(CTacticalUnit* target)
{
    if (target == nullptr || !m_WorldUnit || target->GetWorldUnit() == nullptr) {
        return;
    }
    CUnit* attackerUnit = m_WorldUnit.Get();
    CUnit* targetUnit = target->GetWorldUnit();
    IGamePresentation& presentation = GetGamePresentation();
    presentation.FocusTacticalCameraOnUnit(this, 1);
    presentation.RefreshTacticalView();
    SetCombatLogText(FormatBattleReportLine("TacticalWnd", "Backswing", "Backswing", {}));
    CMeleeVersusModifiers versus(*this, *target);

    SDamageResult swing;
    swing.Init(ATTACK_TYPE_MELEE, 0);
    swing.backswing = 1;
    CResultTypeFlags flags;
    RollMeleeAttack(attackerUnit, targetUnit, swing, m_OpeningAttack);
    m_OpeningAttack = 0;
    flags.Set(swing.resultType);
    const float enrageBonus = attackerUnit->GetUnitStat("UnitStat_Enrage_Damage_Bonus");
    int32_t damage = 0;
    // Damage is taken from a hit that did some; otherwise it stays 0, the enrage count is left
    // alone and no ability is passed.
    if (swing.IsHit() && swing.damage > 0) {
        damage = swing.damage;
        m_EnrageCount = enrageBonus > 0.0f ? m_EnrageCount + 1 : 0;
        std::vector<std::string> passed;
        attackerUnit->GetMeleePassedAbilities(passed);
        for (const std::string& name : passed) {
            if (!targetUnit->HasAbilityBonusOption(name.c_str()) &&
                targetUnit->AddAbilityBonusOptionByName(name.c_str()) != 0) {
                target->m_PassedAbilities.push_back(name);
            }
        }
    }
    swing.damage = EnragedDamage(damage, uint32_t(m_EnrageCount), enrageBonus);
    swing.resultType = flags.Combine();
    const int32_t total = swing.GetTotalDamage();

    const bool played = presentation.StartMeleeAttackAnimation(this, target);
    AppendCombatLog(swing.FormatCombatLine(GetBattleReportName(this), GetBattleReportName(target), nullptr) + "\n");
    m_LastDamageDealt = total;
    target->m_LastDamageResult = swing;
    target->m_LastDamageResult.textShown = 0;

    ApplyDamageWithReflect(total, attackerUnit, targetUnit, swing);
    if (swing.reflectedDamage > 0) {
        AppendCombatLog(MeleeReflectLine(target, swing.reflectedDamage, this));
    }
    if (target->GetHitPoints() < 1) {
        OnKill(target);
    }
    // Set again here, so the unit cannot move or attack after the swing, whatever happened to the
    // marks in between.
    m_CanMove = 0;
    m_CanAttack = 0;
    if (!played) {
        RaiseAttackMarksAtOnce(target);
        DestroyFallenAtOnce(*target);
    }
    TakeMeleeCombatLog(this);
}

// The chance is rolled only while no maul is active. Once active, the maul holds until an attack
// does no damage, and each damaging attack in PerformMeleeAttack applies the listed spells again.
void CTacticalUnit::CheckMaul()
{
    if (m_MaulActive == 0 && m_WorldUnit) {
        const int32_t roll = platform::CrtRand() % 100;
        if (m_WorldUnit->GetUnitStat("UnitStat_MaulChance") > float(roll)) {
            m_MaulActive = 1;
        }
    }
    COrvaneDefs* defs = GetGlobalDefs();
    CSpellRepository* repository = GetSpellRepository();
    CWorld* world = GetWorld();
    if (m_MaulActive == 0 || defs == nullptr || repository == nullptr || world == nullptr) {
        return;
    }
    std::vector<std::string> spellNames;
    defs->GetMaulDebuffSpells(spellNames);
    for (const std::string& name : spellNames) {
        SmartPtr<CSpellDef> spell;
        spell.Attach(repository->FindSpell(name.c_str()));
        // A name the repository does not know is passed over and the rest still apply.
        if (!spell) {
            continue;
        }
        for (CDataDefObject* object : spell->GetModifiers()) {
            const COrvaneGameModifier* modifier = dynamic_cast<const COrvaneGameModifier*>(object);
            SmartPtr<COrvaneGameModifierInstance> instance;
            instance.Attach(CreateTacticalSpellModifierInstance(modifier, *spell, *this, nullptr));
            if (instance) {
                // The modifiers go to this unit, the one that made the attack, not to its target.
                world->ApplyGameModifierToTacticalObject(instance.Get(), this, nullptr);
            }
        }
    }
}

// Removes the names recorded when enemies passed them on. Clearing the list afterwards keeps a
// second call from removing an ability the unit has gained since then.
void CTacticalUnit::RemoveMeleePassedAbilities()
{
    if (!m_WorldUnit) {
        return;
    }
    for (const std::string& name : m_PassedAbilities) {
        m_WorldUnit->RemoveAbilityBonusOption(name.c_str());
    }
    m_PassedAbilities.clear();
}
