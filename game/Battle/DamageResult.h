#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CSpellDef;
class MemBuffer;

// How an attack was made.
enum EAttackType : int32_t
{
    ATTACK_TYPE_NONE = -1,
    ATTACK_TYPE_MELEE = 0,
    ATTACK_TYPE_RANGED = 1,
    ATTACK_TYPE_SPELL = 2,
    ATTACK_TYPE_ABILITY = 3,
};

// What a strike or attack came to.
enum EDamageResultType : int32_t
{
    DAMAGE_RESULT_NONE = -1,
    DAMAGE_RESULT_NORMAL = 0,
    DAMAGE_RESULT_EFFECTIVE = 1,
    DAMAGE_RESULT_RESIST = 2,
    DAMAGE_RESULT_DODGE = 3,
    DAMAGE_RESULT_MISS = 4,
    DAMAGE_RESULT_ABSORB = 5,
    DAMAGE_RESULT_IMMUNE = 6,
    DAMAGE_RESULT_HEAL = 7,
    DAMAGE_RESULT_PING = 8,
};

// The record of one strike or attack: the attack rolls fill it, the battle
// code keeps it on the struck unit, the combat texts and the battle log turn
// it into words, and the tactical attack events carry it between machines
// (eighteen 4-byte values; the attack factor, the text-shown flag and the
// secondary targets stay on the machine that made it).
//
// Threads: a plain value; one thread at a time.
struct SDamageResult
{
    // Values carried on the wire; a record read from a peer is refused when
    // its counts or enums fall outside these.
    static constexpr uint32_t WIRE_VALUE_COUNT = 18;
    static constexpr uint32_t WIRE_BYTES = WIRE_VALUE_COUNT * 4;

    float attackFactor = 1.0f;   // on every attack value of a strike
    int32_t damage = 0;
    int32_t hitMargin = 0;       // accuracy minus dodge of the last hit roll
    int32_t reflectedDamage = 0;
    int32_t healing = 0;
    int32_t hitCount = 0;        // a ranged attack makes one strike per hit
    int32_t attackType = ATTACK_TYPE_NONE;
    int32_t resultType = DAMAGE_RESULT_NONE;
    int32_t assassinStrike = 0;
    int32_t dmStrike = 0;
    int32_t critical = 0;
    int32_t counterAttack = 0;
    int32_t backswing = 0;
    int32_t bash = 0;
    int32_t clumsy = 0;          // redirected by clumsiness: no strike modifiers
    int32_t manaShieldFull = 0;
    int32_t manaShieldPartial = 0;
    int32_t cloakOfFear = 0;     // a strike was lost to "CloakOfFear"
    int32_t splash = 0;          // the strike is splash damage
    int32_t textShown = 1;
    // Units struck beside the target: (object id, damage), in the order added.
    std::vector<std::pair<int32_t, int32_t>> targets;

    // Every field to its initial value, attack type none, targets emptied.
    void Reset();
    // Reset, then the attack type and counter-attack flag.
    void Init(int32_t type, int32_t isCounterAttack);

    // The damage as it counts: never negative, doubled for Effective, 0 for
    // Dodge, Miss, Absorb, Immune and Heal.
    int32_t GetTotalDamage() const;
    // 0 for Dodge, Miss, Absorb, Immune and none.
    bool IsHit() const;
    // White; green when nothing was lost and something was healed.
    void GetTextColour(float& r, float& g, float& b) const;
    // The floating text above the struck unit: "-14", "+12", or the
    // "TacticalWnd" word of the type; empty for none and unknown types.
    std::string GetFloatingText() const;
    // The battle log line ("CombatText" of "DamageResult"); label null picks
    // counter-attack, critical or the attack type's text.
    std::string FormatCombatLine(const char* attackerName, const char* defenderName, const char* label) const;

    void AddTarget(int32_t objectId, int32_t targetDamage);
    int32_t GetTargetCount() const { return int32_t(targets.size()); }
    // false (out untouched) outside the list.
    bool GetTarget(int32_t index, std::pair<int32_t, int32_t>& out) const;
    void ClearTargets() { targets.clear(); }

    // The eighteen values in wire order.
    void Write(MemBuffer& buffer) const;
    // 1 when the eighteen values were there and the attack type (-1..3) and
    // result type (-1..8) are known; otherwise an "ERROR: " line, 0 and the
    // record unchanged. A read record has attack factor 1, text shown 1 and
    // no targets, whatever the sender held.
    int Read(MemBuffer& buffer);
};

// Melee without a definition; with one, Ranged for "IsRangedAttack", else
// Ability for "IsSpecialAbility", else Spell.
void InitDamageResultForAttack(SDamageResult& result, int32_t isCounterAttack, const CSpellDef* attack);

// The "DamageResult" texts of the values; empty for a value without a key.
std::string GetAttackTypeText(int32_t type);
std::string GetDamageResultTypeText(int32_t type);

bool IsValidAttackType(int32_t type);
bool IsValidDamageResultType(int32_t type);
