// The fight of a quick battle: rounds of turns, each unit's turn start,
// attack, the target's counter-attack and the deaths that follow.
#include "game/Battle/QuickBattle.h"
#include "game/Battle/QuickBattleState.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/IntegerConversion.h"
#include "game/Battle/DamageApplication.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/World/GameText.h"

#include <algorithm>
#include <cmath>

namespace
{
// Plays the fight one turn at a time. RunRound walks the turn order; a unit that can act gets
// StartTurn, then Attack against the enemy side's current target, then perhaps a counter-attack
// through the same Attack with the sides swapped. CheckDeath follows for both, and the round ends
// early when a side has nobody living. The hit points that decide who lives are those in each
// side's own array, so every step that hurts or heals a fighter must keep that array up to date.
constexpr const char* QUICK_ROUND_REPORT_TABLE = "BattleReport";
constexpr const char* QUICK_ROUND_DAMAGE_TABLE = "DamageResult";
constexpr const char* QUICK_ROUND_TACTICAL_TABLE = "TacticalWnd";

// The situational modifiers of both fighters hold for one attack and go on
// every way out of it. Each fighter's versus modifiers come from its list
// kept for the battle.
class CQuickBattleSituationalHold
{
public:
    CQuickBattleSituationalHold(CUnit& attacker, CVersusModifierList& attackerVersus, CUnit& defender,
                                CVersusModifierList& defenderVersus)
        : m_Attacker(attacker), m_Defender(defender)
    {
        attackerVersus.Apply(m_Attacker, m_Defender);
        defenderVersus.Apply(m_Defender, m_Attacker);
    }
    ~CQuickBattleSituationalHold()
    {
        m_Attacker.RemoveVersusModifiers();
        m_Defender.RemoveVersusModifiers();
    }
    // Not copyable: a copy's destructor would take the modifiers off while the first hold still
    // needs them.
    CQuickBattleSituationalHold(const CQuickBattleSituationalHold&) = delete;
    CQuickBattleSituationalHold& operator=(const CQuickBattleSituationalHold&) = delete;

private:
    CUnit& m_Attacker;
    CUnit& m_Defender;
};

int32_t QuickBattleWholeStat(const CUnit& unit, const char* name)
{
    return TruncateToInt32(unit.GetUnitStat(name));
}

void QuickBattleCountDownActions(CUnit& unit)
{
    if (unit.GetHitPoints() > 0) {
        unit.CountActionLimitedModifiers();
    }
}
} // namespace

// The fallback stands in when the table has no text for the key. A line such as "X has fallen."
// put after text without a line break gets one; a line that brings its own, or follows one, does
// not get a second.
void CQuickBattle::Report(const char* table, const char* key, const char* fallback,
                          std::initializer_list<SFormatArg> args)
{
    const char* format = FindGameText(table, key);
    const std::string line = FormatCheckedText(key, format != nullptr ? format : fallback, fallback, args);
    // Every report line starts a line of its own; the tables' entries, which
    // the tactical combat log shares, carry no line break.
    if (!m_Report.empty() && m_Report.back() != '\n' && (line.empty() || line.front() != '\n')) {
        m_Report += "\n";
    }
    m_Report += line;
}

// False as soon as a side has nobody living, which leaves the remaining turns unplayed; true when
// the whole order was walked.
bool CQuickBattle::RunRound()
{
    for (const STurn& turn : m_TurnOrder) {
        SQuickBattleSide& own = turn.attacking ? m_Attackers : m_Defenders;
        SQuickBattleSide& enemy = turn.attacking ? m_Defenders : m_Attackers;
        const int32_t index = turn.index;
        // Each target is named after the side it belongs to: attackers strike at
        // m_DefendersTarget, defenders at m_AttackersTarget.
        int32_t target = turn.attacking ? m_DefendersTarget : m_AttackersTarget;
        CUnit* unit = own.UnitAt(index);
        // A fallen unit stays in the turn order and is passed over here. A unit rated below 1
        // loses the whole turn, StartTurn included, so it neither regenerates nor ticks its
        // cooldowns.
        if (unit == nullptr || own.hitPoints[size_t(index)] <= 0 || unit->GetCombatRating() < 1.0f) {
            continue;
        }
        StartTurn(own, index);
        // The target may have died since it was picked, for example by reflected damage on its own
        // turn, so it is checked again before each attack.
        if (!enemy.IsValid(target) || enemy.hitPoints[size_t(target)] < 1) {
            target = PickTarget(enemy);
        }
        const SDamageResult result = Attack(own, index, enemy, target, 0);
        if (result.resultType != DAMAGE_RESULT_NONE) {
            if (CanCounterAttack(own, index, enemy, target, result.attackType == ATTACK_TYPE_MELEE)) {
                Attack(enemy, target, own, index, 1);
            }
            // The striker can fall to reflected damage or to the counter-attack. No new target is
            // asked for here: the enemy's next turn finds this one below 1 and picks again.
            if (CheckDeath(own, index, enemy, target, nullptr)) {
                return false;
            }
        }
        if (CheckDeath(enemy, target, own, index, &target)) {
            return false;
        }
    }
    return true;
}

void CQuickBattle::StartTurn(SQuickBattleSide& own, int32_t index)
{
    CUnit& unit = *own.UnitAt(index);
    // Action-limited modifiers count down for the unit and its army members, each only while it
    // has hit points.
    if (unit.GetHitPoints() > 0) {
        QuickBattleCountDownActions(unit);
        for (uint32_t i = 0; i < unit.GetArmyMemberCount(); ++i) {
            SmartPtr<CUnit> member;
            member.Attach(unit.GetArmyMember(i));
            if (member) {
                QuickBattleCountDownActions(*member);
            }
        }
    }
    // The counter-attack allowance is renewed on the unit's own turn, not per round, so all its
    // answers until its next turn draw on the same allowance.
    unit.ResetCounterAttacks();
    unit.TickSpellCooldowns();
    const int32_t regen = QuickBattleWholeStat(unit, "UnitStat_TacticalHealthRegen");
    const int32_t before = unit.GetHitPoints();
    if (regen > 0 && before > 0 && before < unit.GetMaxHitPoints()) {
        // The gain is measured from the new total, so the report shows what was really added: if a
        // regeneration of 10 takes a unit from 95 to 100, the line says 5.
        const int32_t gained = unit.ChangeHitPoints(regen) - before;
        if (gained > 0) {
            m_Report += "\n";
            Report(QUICK_ROUND_REPORT_TABLE, "HealLine", "%s regenerates %d hit points.",
                   {SFormatArg::Text(unit.GetName().c_str()), SFormatArg::Int(gained)});
            // The side's array has to follow the unit here, or the fight would go on with the
            // count from before the healing.
            own.hitPoints[size_t(index)] = unit.GetHitPoints();
        }
    }
}

// One strike, or the answer to one when counterAttack is 1. It returns without a roll when a
// fighter is missing or the attacker is still walking up. Otherwise the order is roll, count the
// damage, apply it, take reflected damage, reward a kill. Deaths are left to CheckDeath, which the
// caller must run afterwards.
SDamageResult CQuickBattle::Attack(SQuickBattleSide& own, int32_t index, SQuickBattleSide& enemy, int32_t target,
                                   int32_t counterAttack)
{
    SDamageResult result;
    result.Reset();
    CUnit* attacker = own.UnitAt(index);
    CUnit* defender = enemy.UnitAt(target);
    if (attacker == nullptr || defender == nullptr) {
        return result;
    }
    CQuickBattleSituationalHold situational(*attacker, own.versus[size_t(index)], *defender,
                                            enemy.versus[size_t(target)]);

    SQuickBattleUnitOptions& options = own.options[size_t(index)];
    const SQuickBattleOption* chosen = nullptr;
    if (QuickBattleConsidersSpells(*attacker, *defender, counterAttack)) {
        chosen = ChooseSpell(options, own, index, *defender);
    }
    // A chosen spell goes before the unit's default attack; with neither, attack is null, and
    // InitDamageResultForAttack sets the type that the steps below branch on.
    const CSpellDef* attack = chosen != nullptr ? chosen->spell.Get() : options.defaultAttack.Get();
    InitDamageResultForAttack(result, counterAttack, attack);

    int32_t& distance = own.distance[size_t(index)];
    // Only a melee strike of the unit's own turn needs an approach; counter-attacks and other
    // attack types work at any distance.
    if (counterAttack == 0 && result.attackType == ATTACK_TYPE_MELEE && distance > 0) {
        // With distance 5 and 2.5 moves, 2 is left and the turn ends; next turn the rest is not
        // above 0, so distance becomes 0 and the unit strikes in that same turn. The cap keeps
        // negative moves from pushing it beyond the starting distance.
        const double left = std::trunc(double(distance) - double(attacker->GetUnitStat("UnitStat_Moves")));
        distance = left > 0.0 ? int32_t(std::min(left, double(START_DISTANCE))) : 0;
        const char* towards = FindGameText(QUICK_ROUND_TACTICAL_TABLE, "MovesTowards");
        // Combat lines end without a line break; the approach starts its own.
        if (!m_Report.empty() && m_Report.back() != '\n') {
            m_Report += "\n";
        }
        m_Report += attacker->GetName() + " " + (towards != nullptr ? towards : "moves towards") + " " +
                    defender->GetName() + "\n";
        if (distance > 0) {
            return result;
        }
    }

    RollAttack(own, index, enemy, target, attack, result);

    int32_t& count = enemy.hitPoints[size_t(target)];
    // Damage beyond the target's remaining hit points is not counted: a strike of 30 against 12
    // deals 12, and that figure goes into both the side's damage taken and the attacker's damage
    // dealt.
    const int32_t dealt = std::max(0, std::min(result.GetTotalDamage(), count));
    count -= dealt;
    enemy.damageTaken += dealt;
    if (counterAttack == 0) {
        m_Report += "\n";
    }
    m_Report += result.FormatCombatLine(attacker->GetName().c_str(), defender->GetName().c_str(),
                                        chosen != nullptr ? chosen->name.c_str() : nullptr);
    ApplyQuickBattleDamage(dealt, attacker, defender, result);
    if (result.reflectedDamage > 0) {
        // Not limited to what the attacker has left, so its count can drop below 0.
        own.hitPoints[size_t(index)] -= result.reflectedDamage;
        Report(QUICK_ROUND_REPORT_TABLE, "ReflectDamageLine", "\n%s reflects %d damage back at %s.",
               {SFormatArg::Text(defender->GetName().c_str()), SFormatArg::Int(result.reflectedDamage),
                SFormatArg::Text(attacker->GetName().c_str())});
    }
    // The reward comes after the reflected damage and before the caller's death check, so healing
    // from the kill can lift a striker back up: at -3 with 10 to gain it ends at 7 and lives.
    if (count <= 0) {
        RewardKill(own, index, *defender);
    }
    attacker->SetBattleDamageDealt(attacker->GetBattleDamageDealt() + dealt);
    return result;
}

void CQuickBattle::RollAttack(SQuickBattleSide& own, int32_t index, SQuickBattleSide& enemy, int32_t target,
                              const CSpellDef* attack, SDamageResult& result)
{
    CUnit& attacker = *own.UnitAt(index);
    CUnit& defender = *enemy.UnitAt(target);
    SQuickBattleUnitOptions& options = own.options[size_t(index)];
    // Tells the rolls that this is the unit's first attack of the battle. It is read before the
    // cases below set hasAttacked.
    const int32_t opening = options.hasAttacked == 0 ? 1 : 0;
    switch (result.attackType) {
    case ATTACK_TYPE_SPELL:
    case ATTACK_TYPE_ABILITY: {
        int32_t needsStrike = 0;
        SpellEffectList effects;
        // Called for the effects it collects, which the spell's roll needs; the score and
        // needsStrike are not used.
        QuickBattleSpellScore(attacker, attack, needsStrike, effects);
        if (attack->GetCooldown() > 0) {
            attacker.SetBattleSpellCooldown(attack->GetNameHash(), attack->GetCooldown());
        }
        RollSpellAttack(attack, &defender, &attacker, result, effects);
        options.hasAttacked = 1;
        // The side pays a whole amount, so a cost of 7.6 takes 7.
        own.mana -= std::trunc(attacker.GetTacticalSpellManaCost(attack));
        break;
    }
    case ATTACK_TYPE_RANGED:
        // The strikes of a ranged attack are its hits: one roll per troop.
        RollQuickBattleRangedHits(attacker, defender, result);
        RollRangedAttack(&attacker, &defender, result, SpellEffectList(), opening);
        options.hasAttacked = 1;
        break;
    case ATTACK_TYPE_MELEE:
        RollMeleeAttack(&attacker, &defender, result, opening);
        options.hasAttacked = 1;
        // A melee strike brings both together: the target need not walk when its own turn comes.
        enemy.distance[size_t(target)] = 0;
        break;
    default:
        break;
    }
}

void CQuickBattle::RewardKill(SQuickBattleSide& own, int32_t index, CUnit& victim)
{
    CUnit& unit = *own.UnitAt(index);
    int32_t& count = own.hitPoints[size_t(index)];
    const double healing = double(unit.GetUnitStat("UnitStat_HPFromKills"));
    const double missing = double(unit.GetMaxHitPoints()) - double(count);
    // Healing stops at the maximum: with 8 missing and 20 offered the gain is 8, and at full
    // health it is 0, which skips the report line too.
    const double gain = missing <= healing ? missing : healing;
    if (gain > 0.0) {
        count = int32_t(std::min(std::trunc(double(count) + gain), 2147483647.0));
        Report(QUICK_ROUND_DAMAGE_TABLE, "HPFromKill", "\n%s gains %.0f hit points from slaying %s.",
               {SFormatArg::Text(unit.GetName().c_str()), SFormatArg::Float(std::trunc(gain)),
                SFormatArg::Text(victim.GetName().c_str())});
    }
    const float mana = unit.GetUnitStat("UnitStat_ManaFromKills");
    if (mana > 0.0f) {
        // The side's mana becomes the player's when the results are
        // applied: a gain given to the player now would be overwritten.
        own.mana += mana;
        Report(QUICK_ROUND_DAMAGE_TABLE, "ManaFromKill", "\n%s gains %.0f mana from slaying %s.",
               {SFormatArg::Text(unit.GetName().c_str()), SFormatArg::Float(std::trunc(double(mana))),
                SFormatArg::Text(victim.GetName().c_str())});
    }
    const int32_t maxTroops = QuickBattleWholeStat(unit, "UnitStat_MaxTroopsFromKills");
    // The unit may grow to maxTroops but not past it: with a limit of 4, 3 troops become 4, and 4
    // stay. It also needs a grouping type of exactly the new size, otherwise nothing changes.
    const int32_t troops = unit.GetGroupingTroopCount() + 1;
    if (maxTroops > 0 && troops <= maxTroops) {
        SmartPtr<CUnitGroupingType> grouping;
        grouping.Attach(FindUnitGroupingTypeByTroopCount(troops));
        if (grouping) {
            unit.SetGroupingType(grouping.Get());
            // Read after the new grouping is set; the added troop brings its hit points into the
            // fight.
            count += unit.GetHitPointsPerTroop();
            Report(QUICK_ROUND_DAMAGE_TABLE, "TroopsFromKill", "\n%s gains a troop from slaying %s.",
                   {SFormatArg::Text(unit.GetName().c_str()), SFormatArg::Text(victim.GetName().c_str())});
        }
    }
}

// Here enemy is the side that would answer. Only a melee strike is answered, and only by a living
// unit with strength, no default attack of its own and a counter-attack left.
bool CQuickBattle::CanCounterAttack(const SQuickBattleSide& own, int32_t index, const SQuickBattleSide& enemy,
                                    int32_t target, bool meleeStrike) const
{
    const CUnit* attacker = own.UnitAt(index);
    const CUnit* defender = enemy.UnitAt(target);
    return attacker != nullptr && defender != nullptr && meleeStrike &&
           !enemy.options[size_t(target)].defaultAttack && defender->GetUnitStat("UnitStat_Strength") != 0.0f &&
           enemy.hitPoints[size_t(target)] > 0 && !defender->DoesNotCounterAttack() &&
           !attacker->CannotBeCounterattacked() && defender->HasCounterAttackLeft();
}

// True only when this death leaves the side with nobody living. With others left, targetOut, when
// given, gets a new target from the same side. Without a valid opponent index the death is not
// recorded.
bool CQuickBattle::CheckDeath(SQuickBattleSide& side, int32_t index, const SQuickBattleSide& other,
                              int32_t otherIndex, int32_t* targetOut)
{
    const CUnit* unit = side.UnitAt(index);
    if (unit == nullptr || !other.IsValid(otherIndex) || side.hitPoints[size_t(index)] >= 1 ||
        side.fallen[size_t(index)] != 0) {
        return false;
    }
    // A unit dies once, however often it is found below 1.
    side.fallen[size_t(index)] = 1;
    Report(QUICK_ROUND_REPORT_TABLE, "DeathLine", "\n%s has fallen.", {SFormatArg::Text(unit->GetName().c_str())});
    --side.living;
    ++side.deaths;
    if (side.living > 0) {
        if (targetOut != nullptr) {
            *targetOut = PickTarget(side);
        }
        return false;
    }
    return true;
}
