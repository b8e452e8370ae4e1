/*
 * Turns the record of a strike into counted damage, display texts and wire values. The raw damage
 * field is not the final figure: GetTotalDamage applies the result type to it, and the colour,
 * floating text and combat line all go through that method so that they agree. Write and Read
 * share one field visitor, which keeps their order identical, and Read fills a temporary that
 * replaces the record only once its checks have passed.
 */
#include "game/Battle/DamageResult.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/MemBuffer.h"
#include "game/Spells/SpellDef.h"
#include "game/World/GameText.h"

#include <cstdint>

namespace
{
constexpr const char* DAMAGE_RESULT_TABLE = "DamageResult";
constexpr const char* TACTICAL_TABLE = "TacticalWnd";

// A type that deals nothing whatever the damage field holds.
bool DealsNothing(int32_t type)
{
    // Resist is left out on purpose of the count: a resisted strike keeps whatever damage it
    // holds. Heal is listed because its amount lives in the healing field.
    return type == DAMAGE_RESULT_DODGE || type == DAMAGE_RESULT_MISS || type == DAMAGE_RESULT_ABSORB ||
           type == DAMAGE_RESULT_IMMUNE || type == DAMAGE_RESULT_HEAL;
}

// The "TacticalWnd" key of the floating word of the types shown as a word.
const char* FloatingTextKey(int32_t type)
{
    switch (type) {
    case DAMAGE_RESULT_RESIST:
        return "Resist";
    case DAMAGE_RESULT_DODGE:
        return "Dodge";
    case DAMAGE_RESULT_MISS:
        return "Miss";
    case DAMAGE_RESULT_ABSORB:
        return "Blocked";
    case DAMAGE_RESULT_IMMUNE:
        return "Immune";
    case DAMAGE_RESULT_PING:
        return "Ping";
    default:
        return nullptr;
    }
}

// Calls visit on the eighteen carried values in wire order.
template <class TResult, class TVisit>
void VisitWireFields(TResult& r, TVisit visit)
{
    // This sequence is the wire format and differs from the order of declaration, so both machines
    // must share it. Adding or removing a visit also means changing WIRE_VALUE_COUNT, or Read
    // rejects the records.
    visit(r.damage);
    visit(r.hitMargin);
    visit(r.healing);
    visit(r.hitCount);
    visit(r.reflectedDamage);
    visit(r.assassinStrike);
    visit(r.dmStrike);
    visit(r.critical);
    visit(r.counterAttack);
    visit(r.clumsy);
    visit(r.backswing);
    visit(r.bash);
    visit(r.manaShieldFull);
    visit(r.manaShieldPartial);
    visit(r.cloakOfFear);
    visit(r.splash);
    visit(r.attackType);
    visit(r.resultType);
}
}   // namespace

void SDamageResult::Reset()
{
    *this = SDamageResult();
}

void SDamageResult::Init(int32_t type, int32_t isCounterAttack)
{
    // Has to come first, since it would wipe the two values set below. It also returns the attack
    // factor to 1 and the splash and clumsy flags to 0, so callers set those after Init.
    Reset();
    attackType = type;
    counterAttack = isCounterAttack;
}

int32_t SDamageResult::GetTotalDamage() const
{
    if (DealsNothing(resultType)) {
        return 0;
    }
    const int32_t counted = damage > 0 ? damage : 0;
    // A damage of 14 counts as 28. The largest value still doubled is 1073741823, giving
    // 2147483646; anything above becomes INT32_MAX.
    if (resultType == DAMAGE_RESULT_EFFECTIVE) {
        // Saturate: a doubled hostile value must not wrap into a heal.
        return counted > INT32_MAX / 2 ? INT32_MAX : counted * 2;
    }
    return counted;
}

bool SDamageResult::IsHit() const
{
    // Being a hit does not mean that damage was dealt: Heal passes here although its total is 0,
    // and so do Resist and Ping.
    return resultType != DAMAGE_RESULT_NONE && resultType != DAMAGE_RESULT_DODGE &&
           resultType != DAMAGE_RESULT_MISS && resultType != DAMAGE_RESULT_ABSORB &&
           resultType != DAMAGE_RESULT_IMMUNE;
}

void SDamageResult::GetTextColour(float& r, float& g, float& b) const
{
    r = 1.0f;
    g = 1.0f;
    b = 1.0f;
    // Dropping red and blue leaves green. A strike that both hurts and heals stays white, because
    // its total is above 0.
    if ((GetTotalDamage() == 0 || DealsNothing(resultType)) && healing > 0) {
        r = 0.0f;
        b = 0.0f;
    }
}

std::string SDamageResult::GetFloatingText() const
{
    // Shows the counted value, so an Effective strike with a raw damage of 7 reads "-14".
    if (resultType == DAMAGE_RESULT_NORMAL || resultType == DAMAGE_RESULT_EFFECTIVE) {
        return "-" + std::to_string(GetTotalDamage());
    }
    if (resultType == DAMAGE_RESULT_HEAL) {
        return "+" + std::to_string(healing);
    }
    // Resist gets its word here and no number, even when the strike dealt damage.
    const char* key = FloatingTextKey(resultType);
    if (key == nullptr) {
        return std::string();
    }
    return GetGameText(TACTICAL_TABLE, key);
}

std::string SDamageResult::FormatCombatLine(const char* attackerName, const char* defenderName,
                                            const char* label) const
{
    const std::string typeText = GetDamageResultTypeText(resultType);
    std::string labelText;
    // The first match wins, so a critical counter-attack is labelled as a counter-attack.
    if (label != nullptr) {
        labelText = label;
    } else if (counterAttack != 0) {
        labelText = GetGameText(DAMAGE_RESULT_TABLE, "CounterAttack");
    } else if (critical != 0) {
        labelText = GetGameText(DAMAGE_RESULT_TABLE, "CritAttack");
    } else {
        labelText = GetAttackTypeText(attackType);
    }
    // The full stop ends a line without damage; the damage text brings its own. A total of 14 in
    // the format below reads " (14 damage).", with the leading space passed as an argument.
    std::string damageText = ".";
    const int32_t total = GetTotalDamage();
    if (!DealsNothing(resultType) && total > 0) {
        damageText = FormatCheckedText("combat damage text", GetGameText(DAMAGE_RESULT_TABLE, "Damage"),
                                       "%s(%d damage).", {SFormatArg::Text(" "), SFormatArg::Int(total)});
    }
    // The defender is named before the attacker, and the arguments must keep the order and kinds
    // of the placeholders: five strings.
    return FormatCheckedText("combat line", GetGameText(DAMAGE_RESULT_TABLE, "CombatText"), "%s: %s from %s (%s)%s",
                             {SFormatArg::Text(defenderName), SFormatArg::Text(typeText.c_str()),
                              SFormatArg::Text(attackerName), SFormatArg::Text(labelText.c_str()),
                              SFormatArg::Text(damageText.c_str())});
}

void SDamageResult::AddTarget(int32_t objectId, int32_t targetDamage)
{
    targets.emplace_back(objectId, targetDamage);
}

bool SDamageResult::GetTarget(int32_t index, std::pair<int32_t, int32_t>& out) const
{
    if (index < 0 || index >= GetTargetCount()) {
        return false;
    }
    out = targets[size_t(index)];
    return true;
}

void SDamageResult::Write(MemBuffer& buffer) const
{
    VisitWireFields(*this, [&buffer](const int32_t& value) { buffer.Write(&value, sizeof(value)); });
}

int SDamageResult::Read(MemBuffer& buffer)
{
    // Reading into a separate record leaves this one untouched on failure and gives the uncarried
    // fields their initial values on success.
    SDamageResult read;
    uint32_t valuesRead = 0;
    VisitWireFields(read, [&buffer, &valuesRead](int32_t& value) {
        if (buffer.Read(&value, sizeof(value)) != nullptr) {
            ++valuesRead;
        }
    });
    // The visitor cannot stop early, so it goes on after a failed read and the count of successful
    // ones is judged here.
    if (valuesRead != WIRE_VALUE_COUNT) {
        EchoDebugMessage("ERROR: SDamageResult::Read: the record is cut short after %u of %u values", valuesRead,
                         WIRE_VALUE_COUNT);
        return 0;
    }
    if (!IsValidAttackType(read.attackType) || !IsValidDamageResultType(read.resultType)) {
        EchoDebugMessage("ERROR: SDamageResult::Read: attack type %d or result type %d is unknown",
                         read.attackType, read.resultType);
        return 0;
    }
    *this = std::move(read);
    return 1;
}

void InitDamageResultForAttack(SDamageResult& result, int32_t isCounterAttack, const CSpellDef* attack)
{
    int32_t type = ATTACK_TYPE_MELEE;
    if (attack != nullptr) {
        // Tested before the special ability, so an attack that is both counts as Ranged.
        if (attack->IsRangedAttack() != 0) {
            type = ATTACK_TYPE_RANGED;
        } else if (attack->IsSpecialAbility() != 0) {
            type = ATTACK_TYPE_ABILITY;
        } else {
            type = ATTACK_TYPE_SPELL;
        }
    }
    result.Init(type, isCounterAttack);
}

std::string GetAttackTypeText(int32_t type)
{
    // Indexed by the enum value, so the keys must follow the order of EAttackType. The range check
    // keeps ATTACK_TYPE_NONE, which is -1, from becoming an index.
    static const char* const KEYS[] = {"AttackTypeMelee", "AttackTypeRanged", "AttackTypeSpell", "AttackTypeAbility"};
    if (type < ATTACK_TYPE_MELEE || type > ATTACK_TYPE_ABILITY) {
        return std::string();
    }
    return GetGameText(DAMAGE_RESULT_TABLE, KEYS[type]);
}

std::string GetDamageResultTypeText(int32_t type)
{
    // The position of each key is its EDamageResultType value; a type inserted in the middle of
    // the enum needs its key at the same place.
    static const char* const KEYS[] = {
        "DamageResultTypeNormal", "DamageResultTypeEffective", "DamageResultTypeResist",
        "DamageResultTypeDodge",  "DamageResultTypeMiss",      "DamageResultTypeAbsorb",
        "DamageResultTypeImmune", "DamageResultTypeHeal",
    };
    // Ping has no text of its own.
    if (type < DAMAGE_RESULT_NORMAL || type > DAMAGE_RESULT_HEAL) {
        return std::string();
    }
    return GetGameText(DAMAGE_RESULT_TABLE, KEYS[type]);
}

bool IsValidAttackType(int32_t type)
{
    // None is accepted although it has no text: a freshly reset record holds it and must survive
    // being written and read.
    return type >= ATTACK_TYPE_NONE && type <= ATTACK_TYPE_ABILITY;
}

bool IsValidDamageResultType(int32_t type)
{
    // Relies on the enum having no gaps and on Ping being its last value; a type added after Ping
    // is refused until this bound moves.
    return type >= DAMAGE_RESULT_NONE && type <= DAMAGE_RESULT_PING;
}
