/*
 * Reads and changes a player's figures by text name, ignoring case: income, research, tribute,
 * relation levels and resource amounts. GetValueType classifies a name, GetValueAsText picks a
 * getter by that type, and the numeric getters turn to the text for names they do not answer
 * themselves. This circle ends because a name typed as float or int is answered by its own getter
 * before that fallback. SetFloatValue adds to the present figure, while SetFloatValueAt replaces a
 * resource amount. Setters for the other types change nothing.
 */
#include "game/Player/Player.h"

#include "engine/Data/DataDefObject.h"
#include "engine/Data/DataNumberText.h"
#include "game/Defs/ResourceType.h"
#include "game/Player/PlayerDefinitionLookups.h"
#include "game/Player/RelationLevels.h"
#include "platform/os/AsciiText.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace
{
// "ResourceType" is 12 characters long, so the 13th is the first one that tells the two prefixes
// apart.
constexpr size_t PREFIX_TEST_LENGTH = 13;   // "ResourceTypeA" / "ResourceTypeP"
constexpr const char* AMOUNT_PREFIX = "ResourceTypeAmount:";
constexpr const char* PER_TURN_PREFIX = "ResourceTypePerTurn:";

enum class EResourceName
{
    NONE,
    AMOUNT,
    PER_TURN,
};

// The names the player answers as floats.
const std::string_view FLOAT_NAMES[] = {
    "Income",          "IncomeBonus",     "ResearchPoints",   "ResearchPointsBonus",
    "TributeFromOthers", "TributeToOthers", "NonTributeIncome",
};

// A name added to this list also needs its own branch in GetFloatValue. Without one, GetFloatValue
// would ask GetValueAsText, which sees a float and calls GetFloatValue again, without end.
bool IsFloatName(const char* name)
{
    for (std::string_view floatName : FLOAT_NAMES) {
        if (platform::EqualsNoCase(name, floatName)) {
            return true;
        }
    }
    return false;
}

// Only the first 13 characters decide, so "ResourceTypeAnything" counts as
// the amount prefix: value formulas rely on the short test.
EResourceName ClassifyResourceName(const char* name, const char*& resourceName)
{
    const size_t length = std::strlen(name);
    // A shorter name has to leave here, because the view below takes 13 characters without looking
    // for the terminator. resourceName stays untouched whenever NONE is returned.
    if (length < PREFIX_TEST_LENGTH) {
        return EResourceName::NONE;
    }
    const std::string_view head(name, PREFIX_TEST_LENGTH);
    EResourceName kind = EResourceName::NONE;
    if (platform::EqualsNoCase(head, std::string_view(AMOUNT_PREFIX, PREFIX_TEST_LENGTH))) {
        kind = EResourceName::AMOUNT;
    } else if (platform::EqualsNoCase(head, std::string_view(PER_TURN_PREFIX, PREFIX_TEST_LENGTH))) {
        kind = EResourceName::PER_TURN;
    } else {
        return EResourceName::NONE;
    }
    const char* colon = std::strchr(name, ':');
    // The result points into the caller's text and lives only as long as it.
    // "ResourceTypeAmount:Gold" gives "Gold"; a name without a colon is itself taken as the
    // resource name.
    resourceName = colon != nullptr ? colon + 1 : name;
    return kind;
}

bool IsNamed(const char* name, const char* expected)
{
    return platform::EqualsNoCase(name, expected);
}

std::string FormatFixed(double value)
{
    // As "%f", with a decimal point whatever the locale.
    char buffer[400];
    // The largest double has 309 digits before the point; with sign, point and six decimals that
    // makes 317 characters, so the buffer holds every finite value.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 6);
    if (result.ec != std::errc()) {
        return "0.000000";
    }
    // std::to_chars writes no terminator, so the text is bounded by the returned end pointer.
    return std::string(buffer, result.ptr);
}
} // namespace

void CPlayer::SetTextValue(const char*, const char*) {}

void CPlayer::SetIntValue(const char*, int32_t) {}

// Values are added, not assigned: an income bonus of 10 followed by a write of 5 gives 15. To
// lower a bonus, pass a negative value.
void CPlayer::SetFloatValue(const char* name, double value)
{
    if (name == nullptr) {
        return;
    }
    const float amount = float(value);
    if (IsNamed(name, "IncomeBonus")) {
        m_ResourcesDirty = 1;
        m_IncomeBonus += amount;
        return;
    }
    if (IsNamed(name, "ResearchPointsBonus")) {
        m_ResourcesDirty = 1;
        m_ResearchPointsBonus += amount;
        return;
    }
    // Tribute received only grows and tribute paid only sinks: a write the
    // wrong way is ignored altogether.
    if (IsNamed(name, "TributeFromOthers")) {
        // At a total of 10, a write of 5 gives 15, while -3 leaves both the total and the dirty
        // flag alone. NaN fails this comparison and the one for paid tribute, so it is ignored
        // too.
        if (amount > 0.0f) {
            m_ResourcesDirty = 1;
            m_TributeFromOthers += amount;
        }
        return;
    }
    if (IsNamed(name, "TributeToOthers")) {
        if (amount < 0.0f) {
            m_ResourcesDirty = 1;
            m_TributeToOthers += amount;
        }
        return;
    }
    const char* resourceName = nullptr;
    if (ClassifyResourceName(name, resourceName) != EResourceName::AMOUNT) {
        // The per-turn list belongs to the recalculation, which would
        // overwrite any value written into it: such writes are ignored.
        return;
    }
    CResourceType* type = FindPlayerResourceType(resourceName);
    if (type == nullptr) {
        return;
    }
    // The flag is read before Release, since the type may be gone once this reference is given up.
    const bool stored = type->IsStored() != 0;
    type->Release();
    if (stored) {
        // With 100 in stock, a value of 25 asks for 125 and -25 asks for 75. Resources that are
        // not stored have no amount to change and are skipped.
        SetResourceAmount(resourceName, GetResourceAmount(resourceName) + amount, 1);
    }
}

void CPlayer::SetInt64Value(const char*, int64_t) {}

void CPlayer::SetBoolValue(const char*, int) {}

void CPlayer::GetValueAsText(const char* name, std::string& text) const
{
    // Clearing first means a null or unknown name leaves the text empty, which the numeric getters
    // take as "no value" and answer with their default.
    text.clear();
    switch (GetValueType(name)) {
    case VALUE_INT32:
        text = std::to_string(GetIntValue(name, 0));
        break;
    case VALUE_FLOAT:
        text = FormatFixed(GetFloatValue(name, 0.0));
        break;
    case VALUE_INT64:
        text = std::to_string(int64_t(GetIntValue(name, 0)));
        break;
    case VALUE_BOOL:
        text = GetBoolValue(name, false) ? "true" : "false";
        break;
    default: {
        // The null default separates "no text" from a real one, so the text stays empty when there
        // is nothing to report.
        const char* value = GetTextValue(name, nullptr);
        if (value != nullptr) {
            text = value;
        }
        break;
    }
    }
}

const char* CPlayer::GetTextValue(const char*, const char* defaultValue) const
{
    return defaultValue;
}

int CPlayer::GetTextValues(const char*, std::vector<std::string>& values) const
{
    values.clear();
    return 0;
}

double CPlayer::GetFloatValue(const char* name, double defaultValue) const
{
    if (name == nullptr) {
        return defaultValue;
    }
    if (IsNamed(name, "Income")) {
        return GetIncome(0);
    }
    if (IsNamed(name, "ResearchPoints")) {
        return GetResearchPerTurn(0, nullptr);
    }
    if (IsNamed(name, "IncomeBonus")) {
        return m_IncomeBonus;
    }
    if (IsNamed(name, "ResearchPointsBonus")) {
        return m_ResearchPointsBonus;
    }
    if (IsNamed(name, "TributeFromOthers")) {
        return m_TributeFromOthers;
    }
    if (IsNamed(name, "TributeToOthers")) {
        return m_TributeToOthers;
    }
    if (IsNamed(name, "NonTributeIncome")) {
        return m_NonTributeIncome;
    }
    const char* resourceName = nullptr;
    switch (ClassifyResourceName(name, resourceName)) {
    case EResourceName::AMOUNT:
        return GetResourceAmount(resourceName);
    case EResourceName::PER_TURN:
        // A stale per-turn list is a cache to refresh, not a change of the
        // player, so a const reader may recalculate it.
        return const_cast<CPlayer*>(this)->GetResourcePerTurn(resourceName, 0);
    case EResourceName::NONE:
        break;
    }
    // Only names not typed as float get this far, so GetValueAsText cannot call back into this
    // method. A relation level of 3 arrives as "3" and is parsed; an unknown name gives the
    // default.
    std::string text;
    GetValueAsText(name, text);
    return text.empty() ? defaultValue : ParseDataDouble(text.c_str());
}

int32_t CPlayer::GetIntValue(const char* name, int32_t defaultValue) const
{
    if (name == nullptr) {
        return defaultValue;
    }
    int32_t level = 0;
    // GetValueType uses this same lookup to report an int, so such a name is answered here and
    // never reaches the text fallback, which would call this method again.
    if (FindRelationLevelByName(name, level) != 0) {
        return level;
    }
    if (IsNamed(name, "TradeIncome")) {
        return int32_t(GetTradeIncome());
    }
    // Float figures take the way through text: an income of 12.5 reaches ParseDataInt32 as
    // "12.500000".
    std::string text;
    GetValueAsText(name, text);
    return text.empty() ? defaultValue : ParseDataInt32(text.c_str());
}

int64_t CPlayer::GetInt64Value(const char* name, int64_t defaultValue) const
{
    // Null needs no test of its own here: it is typed as VALUE_NONE, the text stays empty and the
    // default is returned.
    std::string text;
    GetValueAsText(name, text);
    return text.empty() ? defaultValue : ParseDataInt64(text.c_str());
}

bool CPlayer::GetBoolValue(const char*, bool defaultValue) const
{
    return defaultValue;
}

int CPlayer::SetTextValueAt(const char*, const char*)
{
    return 0;
}

// Hands over the value itself as the new amount: with 100 in stock, 25 asks for 25, where
// SetFloatValue would ask for 125. Returns 1 only when the resource exists and is stored.
int CPlayer::SetFloatValueAt(const char* name, double value)
{
    if (name == nullptr) {
        return 0;
    }
    const char* resourceName = nullptr;
    if (ClassifyResourceName(name, resourceName) != EResourceName::AMOUNT) {
        return 0;
    }
    CResourceType* type = FindPlayerResourceType(resourceName);
    if (type == nullptr) {
        return 0;
    }
    int result = 0;
    if (type->IsStored() != 0) {
        SetResourceAmountOfType(type, float(value), 1);
        result = 1;
    }
    // The reference is held until here because SetResourceAmountOfType still uses the type; both
    // the stored and the unstored case pass this release.
    type->Release();
    return result;
}

int CPlayer::SetIntValueAt(const char*, int32_t)
{
    return 0;
}

int CPlayer::SetInt64ValueAt(const char*, int64_t)
{
    return 0;
}

int CPlayer::SetBoolValueAt(const char*, int)
{
    return 0;
}

bool CPlayer::HasValue(const char* name) const
{
    return GetValueType(name) != VALUE_NONE;
}

bool CPlayer::RemoveValue(const char*)
{
    return false;
}

void CPlayer::SetColorValue(const char*, int32_t, int32_t, int32_t, int32_t) {}

int32_t CPlayer::GetValueType(const char* name) const
{
    if (name == nullptr) {
        return VALUE_NONE;
    }
    if (IsFloatName(name)) {
        return VALUE_FLOAT;
    }
    int32_t level = 0;
    if (FindRelationLevelByName(name, level) != 0) {
        return VALUE_INT32;
    }
    const char* resourceName = nullptr;
    // The prefix alone decides, without looking the resource up, so HasValue is true even for a
    // resource that does not exist. Per-turn names count as readable floats although the setters
    // ignore them.
    if (ClassifyResourceName(name, resourceName) != EResourceName::NONE) {
        return VALUE_FLOAT;
    }
    return VALUE_NONE;
}
