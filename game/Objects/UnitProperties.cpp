// The unit's answers as a property bucket: its live values by name, read by
// the value calculators, the quests and the screens.
#include "game/Objects/Unit.h"

#include "engine/Data/DataNumberText.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Player/Player.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <strings.h>

namespace
{
// The owner's shard counts by name, in the order of the shard kinds.
const char* const SHARD_NAMES[] = {
    "UnitOwner_GetNumAirShards",  "UnitOwner_GetNumEarthShards", "UnitOwner_GetNumFireShards",
    "UnitOwner_GetNumWaterShards", "UnitOwner_GetNumLifeShards", "UnitOwner_GetNumDeathShards",
};
// A shard is a whole unit of the owner's mana of its element, in the same order.
using ManaGetter = uint32_t (CPlayer::*)() const;
// Entry k answers the name at SHARD_NAMES[k], so a change of order in one table needs the same
// change in the other. The assert below compares only the lengths.
constexpr ManaGetter SHARD_MANA[] = {&CPlayer::GetAirMana,   &CPlayer::GetEarthMana, &CPlayer::GetFireMana,
                                     &CPlayer::GetWaterMana, &CPlayer::GetLifeMana,  &CPlayer::GetDeathMana};
static_assert(std::size(SHARD_MANA) == std::size(SHARD_NAMES));

// GetValueType reports these names as floats, and GetOwnFloatValue must answer each of them. A
// name listed here but not handled there would send GetFloatValue to GetValueAsText, which calls
// GetFloatValue again for a float name, without end. A name handled there but not listed here
// would have a value, yet HasValue would deny it.
const char* const OWN_FLOAT_NAMES[] = {
    "Unit_GetHPCurrent", "Unit_GetCurrentDamage", "Unit_GetLevel", "Unit_GetTroopCount",
    "UnitOwner_GetMana", "UnitOwner_GetNumAirShards", "UnitOwner_GetNumEarthShards",
    "UnitOwner_GetNumFireShards", "UnitOwner_GetNumWaterShards", "UnitOwner_GetNumLifeShards",
    "UnitOwner_GetNumDeathShards", "UnitOwner_GetNumAllShards",
};

bool IsOwnFloatName(const char* name)
{
    for (const char* own : OWN_FLOAT_NAMES) {
        if (strcasecmp(name, own) == 0) {
            return true;
        }
    }
    return false;
}

// The stat a name stands for: the value expressions write stat names in
// brackets, and a bucket may be asked with them. Empty when the name is not
// a stat's either way.
std::string StatNameOf(const char* name)
{
    if (UnitStatTypeExists(name)) {
        return name;
    }
    const size_t length = std::strlen(name);
    // More than two characters are required so that "[]" does not yield an empty stat name.
    // "[UnitStat_Dodge]" has 16 characters, and the 14 between the brackets are looked up.
    if (length > 2 && name[0] == '[' && name[length - 1] == ']') {
        std::string inner(name + 1, length - 2);
        if (UnitStatTypeExists(inner.c_str())) {
            return inner;
        }
    }
    return std::string();
}

int64_t TruncateToInt64(double value)
{
    // NaN is the one value unequal to itself. It is taken out first because both range checks
    // below are false for it and the cast would be undefined.
    if (!(value == value)) {
        return 0;
    }
    // The bound lies a little under 2^63 (about 9.223e18), so whatever reaches the cast fits;
    // values between the two are raised to the maximum as well.
    if (value >= 9.2e18) {
        return std::numeric_limits<int64_t>::max();
    }
    if (value <= -9.2e18) {
        return std::numeric_limits<int64_t>::min();
    }
    return int64_t(value);
}
} // namespace

// Returns false and leaves value untouched when the name is not one of the unit's own. The name
// must not be null, since strcasecmp reads it; GetFloatValue checks that before it calls.
bool CUnit::GetOwnFloatValue(const char* name, double& value) const
{
    // In a battle the counterpart's figures are the live ones: its wounds
    // and losses reach the unit only when the battle ends.
    const auto* tactical = dynamic_cast<const CTacticalUnit*>(m_TacticalUnit);
    const CBasicGameObject& live = tactical != nullptr ? static_cast<const CBasicGameObject&>(*tactical) : *this;
    if (strcasecmp(name, "Unit_GetHPCurrent") == 0) {
        value = double(live.GetHitPoints());
        return true;
    }
    if (strcasecmp(name, "Unit_GetCurrentDamage") == 0) {
        // Each figure is widened before the subtraction, so the difference cannot wrap in the
        // getters' own type. With 40 maximum and 25 current hit points the damage is 15.
        value = double(live.GetMaxHitPoints()) - double(live.GetHitPoints());
        return true;
    }
    if (strcasecmp(name, "Unit_GetLevel") == 0) {
        value = double(m_Level);
        return true;
    }
    if (strcasecmp(name, "Unit_GetTroopCount") == 0) {
        value = double(tactical != nullptr ? tactical->GetLivingTroops() : m_TroopCount);
        return true;
    }
    const CPlayer* owner = GetOwnerPlayer();
    if (strcasecmp(name, "UnitOwner_GetMana") == 0) {
        // Without an owner the name is still known: the answer is 0 with true, not the caller's
        // default. The shard counts below do the same.
        value = owner != nullptr ? double(owner->GetResourceAmount("Mana")) : 0.0;
        return true;
    }
    double allShards = 0.0;
    // One pass serves both kinds of question. A single shard name returns from inside the loop;
    // only when none matches does the sum run over all the kinds, ready for the total below. An
    // owner with 2 air and 1 fire gives 3.
    for (size_t kind = 0; kind < std::size(SHARD_NAMES); ++kind) {
        const double count = owner != nullptr ? double((owner->*SHARD_MANA[kind])()) : 0.0;
        if (strcasecmp(name, SHARD_NAMES[kind]) == 0) {
            value = count;
            return true;
        }
        allShards += count;
    }
    if (strcasecmp(name, "UnitOwner_GetNumAllShards") == 0) {
        value = allShards;
        return true;
    }
    return false;
}

// The values are worked out on each read, so there is nothing for a write to change. This setter
// and those after it ignore the call.
void CUnit::SetTextValue(const char*, const char*)
{
}

void CUnit::SetIntValue(const char*, int32_t)
{
}

void CUnit::SetFloatValue(const char*, double)
{
}

void CUnit::SetInt64Value(const char*, int64_t)
{
}

void CUnit::SetBoolValue(const char*, int)
{
}

void CUnit::GetValueAsText(const char* name, std::string& text) const
{
    // Cleared before the null check, so a null or unknown name leaves the text empty. GetIntValue,
    // GetInt64Value and GetBoolValue take empty text as the sign to return their default.
    text.clear();
    if (name == nullptr) {
        return;
    }
    // Integer values are formatted from the float value: reading them back
    // through GetIntValue would come here again without end.
    switch (GetValueType(name)) {
    case VALUE_TYPE_INT: {
        const double value = GetFloatValue(name, 0.0);
        // The cast to int32 is defined only within its range, hence the clamp. fmin would turn NaN
        // into the largest int32, so the next line tests the unclamped value and writes 0 for NaN.
        // A stat of 7.9 becomes "7".
        const double clamped = std::fmax(std::fmin(value, double(std::numeric_limits<int32_t>::max())),
                                         double(std::numeric_limits<int32_t>::min()));
        text = std::to_string(int32_t(value == value ? clamped : 0.0));
        break;
    }
    case VALUE_TYPE_FLOAT:
        text = FormatDataDouble(GetFloatValue(name, 0.0));
        break;
    default: {
        const char* value = GetTextValue(name, "");
        text = value != nullptr ? value : "";
        break;
    }
    }
}

// Gives the default even for names that hold a number; GetValueAsText is the way to read those as
// text.
const char* CUnit::GetTextValue(const char*, const char* defaultValue) const
{
    return defaultValue;
}

int CUnit::GetTextValues(const char*, std::vector<std::string>& values) const
{
    values.clear();
    return 0;
}

double CUnit::GetFloatValue(const char* name, double defaultValue) const
{
    if (name == nullptr) {
        return defaultValue;
    }
    double value = 0.0;
    if (GetOwnFloatValue(name, value)) {
        return value;
    }
    // A bracketed name is reduced to the bare stat name here, because GetUnitStat is asked with
    // the name the registry knows.
    const std::string statName = StatNameOf(name);
    if (!statName.empty()) {
        return double(GetUnitStat(statName.c_str()));
    }
    std::string text;
    // Only names that are neither own values nor stats get this far. GetValueType gives them no
    // type, so GetValueAsText takes its default branch and does not call back here.
    GetValueAsText(name, text);
    return text.empty() ? defaultValue : ParseDataDouble(text.c_str());
}

int32_t CUnit::GetIntValue(const char* name, int32_t defaultValue) const
{
    std::string text;
    GetValueAsText(name, text);
    return text.empty() ? defaultValue : ParseDataInt32(text.c_str());
}

int64_t CUnit::GetInt64Value(const char* name, int64_t defaultValue) const
{
    // Integer values skip the text path, which would cap them at 2147483647: a stat of 3000000000
    // comes back whole.
    if (name != nullptr && GetValueType(name) == VALUE_TYPE_INT) {
        return TruncateToInt64(GetFloatValue(name, 0.0));
    }
    std::string text;
    GetValueAsText(name, text);
    return text.empty() ? defaultValue : ParseDataInt64(text.c_str());
}

bool CUnit::GetBoolValue(const char* name, bool defaultValue) const
{
    std::string text;
    GetValueAsText(name, text);
    if (text.empty()) {
        return defaultValue;
    }
    // Only the first character decides, so "True", "true" and "1" all count as true.
    return text[0] == 'T' || text[0] == 't' || text[0] == '1';
}

int CUnit::SetTextValueAt(const char*, const char*)
{
    return 0;
}

int CUnit::SetFloatValueAt(const char*, double)
{
    return 0;
}

int CUnit::SetIntValueAt(const char*, int32_t)
{
    return 0;
}

int CUnit::SetInt64ValueAt(const char*, int64_t)
{
    return 0;
}

int CUnit::SetBoolValueAt(const char*, int)
{
    return 0;
}

bool CUnit::HasValue(const char* name) const
{
    return GetValueType(name) != VALUE_TYPE_NONE;
}

bool CUnit::RemoveValue(const char*)
{
    return false;
}

int32_t CUnit::GetValueType(const char* name) const
{
    if (name == nullptr) {
        return VALUE_TYPE_NONE;
    }
    // Own names are tested before stats, the same order GetFloatValue uses, so the type reported
    // matches the value returned.
    if (IsOwnFloatName(name)) {
        return VALUE_TYPE_FLOAT;
    }
    if (!StatNameOf(name).empty()) {
        return VALUE_TYPE_INT;
    }
    return VALUE_TYPE_NONE;
}
