// The city's answers as a property bucket: its live values by name, read by
// the value calculators, the computer players and the screens.
#include "game/City/City.h"

#include "engine/Data/DataNumberText.h"
#include "game/City/CityWorldAccess.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <cstring>
#include <strings.h>

namespace
{
// Exact names: the data spells these two with this case only.
const char* const IS_PRODUCTION_QUEUE_EMPTY = "IsProductionQueueEmpty";
const char* const IS_NOT_CONTIGUOUS_WITH_CAPITAL_ZOC = "IsNotContiguousWithCapitalZOC";

bool IsResourceTypeName(const char* name)
{
    return FindCityResourceTypeName(name) != nullptr;
}
} // namespace

// The bucket is read-only here: this and the other setters drop what they are given, because each
// answer is worked out from the city when it is asked for.
void CCity::SetTextValue(const char*, const char*)
{
}

void CCity::SetIntValue(const char*, int32_t)
{
}

void CCity::SetFloatValue(const char*, double)
{
}

void CCity::SetInt64Value(const char*, int64_t)
{
}

void CCity::SetBoolValue(const char*, int)
{
}

void CCity::GetValueAsText(const char* name, std::string& text) const
{
    // Cleared first, so an unknown or null name leaves the text empty. The integer getters and the
    // end of GetFloatValue take empty as the sign to return their default.
    text.clear();
    if (GetValueType(name) == VALUE_TYPE_FLOAT) {
        text = FormatDataDouble(GetFloatValue(name, 0.0));
    }
}

const char* CCity::GetTextValue(const char*, const char* defaultValue) const
{
    // No value of the city is offered as text through this call, so even a known name such as
    // "CityLevel" gets the default; GetValueAsText is the way to its text.
    return defaultValue;
}

int CCity::GetTextValues(const char*, std::vector<std::string>& values) const
{
    values.clear();
    return 0;
}

double CCity::GetFloatValue(const char* name, double defaultValue) const
{
    if (name == nullptr) {
        return defaultValue;
    }
    if (const char* resource = FindCityResourceTypeName(name)) {
        return double(GetResourceValue(resource, nullptr));
    }
    if (strcasecmp(name, IS_PRODUCTION_QUEUE_EMPTY) == 0) {
        return IsProductionQueueEmpty() ? 1.0 : 0.0;
    }
    // The capital itself answers 0.0, whatever its contiguity flag holds.
    if (strcasecmp(name, IS_NOT_CONTIGUOUS_WITH_CAPITAL_ZOC) == 0) {
        return (m_IsCapital == 0 && m_IsContiguousWithCapitalZOC == 0) ? 1.0 : 0.0;
    }
    if (strcasecmp(name, "GetTreasury") == 0) {
        const CPlayer* owner = PeekWorldPlayer(GetOwnerPlayerId());
        // A city without a known owner has a treasury of 0.0; the caller's default is not used for
        // this name.
        return owner != nullptr ? double(owner->GetGold()) : 0.0;
    }
    if (strcasecmp(name, "CityLevel") == 0) {
        return double(m_Level);
    }
    if (strcasecmp(name, "CityPopulation") == 0) {
        return double(GetPopulation());
    }
    // GetValueAsText calls back into this method for names typed as float. That ends because those
    // names have all returned above. A name added to GetValueType therefore needs its own branch
    // before this point, or the two methods call each other without end.
    std::string text;
    GetValueAsText(name, text);
    return text.empty() ? defaultValue : ParseDataDouble(text.c_str());
}

int32_t CCity::GetIntValue(const char* name, int32_t defaultValue) const
{
    // Goes through the text form, so the integer follows the formatting and parsing rules of the
    // data. A null name has no type, leaves the text empty and gives the default.
    std::string text;
    GetValueAsText(name, text);
    return text.empty() ? defaultValue : ParseDataInt32(text.c_str());
}

int64_t CCity::GetInt64Value(const char* name, int64_t defaultValue) const
{
    std::string text;
    GetValueAsText(name, text);
    return text.empty() ? defaultValue : ParseDataInt64(text.c_str());
}

bool CCity::GetBoolValue(const char*, bool defaultValue) const
{
    return defaultValue;
}

int CCity::SetTextValueAt(const char*, const char*)
{
    return 0;
}

int CCity::SetFloatValueAt(const char*, double)
{
    return 0;
}

int CCity::SetIntValueAt(const char*, int32_t)
{
    return 0;
}

int CCity::SetInt64ValueAt(const char*, int64_t)
{
    return 0;
}

int CCity::SetBoolValueAt(const char*, int)
{
    return 0;
}

bool CCity::HasValue(const char* name) const
{
    return GetValueType(name) != VALUE_TYPE_NONE;
}

bool CCity::RemoveValue(const char*)
{
    return false;
}

void CCity::SetColorValue(const char*, int32_t, int32_t, int32_t, int32_t)
{
}

int32_t CCity::GetValueType(const char* name) const
{
    if (name == nullptr) {
        return VALUE_TYPE_NONE;
    }
    // This list decides what HasValue and the text and integer getters know. The two names
    // compared with strcmp must match in case here, while the others match in any case.
    if (IsResourceTypeName(name) || strcmp(name, IS_PRODUCTION_QUEUE_EMPTY) == 0 ||
        strcmp(name, IS_NOT_CONTIGUOUS_WITH_CAPITAL_ZOC) == 0 || strcasecmp(name, "GetTreasury") == 0 ||
        strcasecmp(name, "CityLevel") == 0 || strcasecmp(name, "CityPopulation") == 0) {
        return VALUE_TYPE_FLOAT;
    }
    return VALUE_TYPE_NONE;
}
