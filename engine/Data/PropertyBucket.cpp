/*
 * A typed write is turned into text and ends in SetTextValue or SetTextValueAt; a read of a single
 * value fetches the first text through FindFirst and parses it at that moment. A value written as
 * one type can therefore be read as another. The multimap m_Values is the only state and nothing
 * is cached beside it, so no call has to come before another. Save and Load stream the map as
 * pairs; Load adds to what is held, so a caller who wants the stream's content alone calls Clear
 * first.
 */
#include "engine/Data/PropertyBucket.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataNumberText.h"

#include <cstring>

namespace
{
// Two empty texts: the smallest stream form of a pair.
constexpr size_t MIN_PAIR_BYTES = 8;

// Building a std::string from a null pointer is undefined, so a null name becomes the empty name
// and is stored and looked up under that.
std::string ToName(const char* name)
{
    return name != nullptr ? std::string(name) : std::string();
}

// Both words suit GetBoolValue, which looks at the first letter only: 't' reads as true, 'f' as
// false.
const char* BoolText(int flag)
{
    return flag != 0 ? "true" : "false";
}
} // namespace

CPropertyBucket::~CPropertyBucket()
{
    m_Values.clear();
}

void CPropertyBucket::SetTextValue(const char* name, const char* text)
{
    // multimap keeps equal keys in insertion order, so the first value stays first.
    m_Values.emplace(ToName(name), text != nullptr ? text : "");
}

void CPropertyBucket::SetIntValue(const char* name, int32_t value)
{
    SetTextValue(name, std::to_string(value).c_str());
}

void CPropertyBucket::SetFloatValue(const char* name, double value)
{
    SetTextValue(name, FormatDataDouble(value).c_str());
}

void CPropertyBucket::SetInt64Value(const char* name, int64_t value)
{
    SetTextValue(name, std::to_string(value).c_str());
}

void CPropertyBucket::SetBoolValue(const char* name, int flag)
{
    SetTextValue(name, BoolText(flag));
}

void CPropertyBucket::GetValueAsText(const char* name, std::string& text) const
{
    const std::string* value = FindFirst(name);
    if (value != nullptr) {
        text = *value;
    } else {
        text.clear();
    }
}

const char* CPropertyBucket::GetTextValue(const char* name, const char* defaultValue) const
{
    const std::string* value = FindFirst(name);
    return value != nullptr ? value->c_str() : defaultValue;
}

int CPropertyBucket::GetTextValues(const char* name, std::vector<std::string>& values) const
{
    values.clear();
    const auto range = m_Values.equal_range(ToName(name));
    for (auto it = range.first; it != range.second; ++it) {
        values.push_back(it->second);
    }
    return int(values.size());
}

double CPropertyBucket::GetFloatValue(const char* name, double defaultValue) const
{
    const std::string* value = FindFirst(name);
    return value != nullptr ? ParseDataDouble(value->c_str()) : defaultValue;
}

int32_t CPropertyBucket::GetIntValue(const char* name, int32_t defaultValue) const
{
    const std::string* value = FindFirst(name);
    return value != nullptr ? ParseDataInt32(value->c_str()) : defaultValue;
}

int64_t CPropertyBucket::GetInt64Value(const char* name, int64_t defaultValue) const
{
    const std::string* value = FindFirst(name);
    return value != nullptr ? ParseDataInt64(value->c_str()) : defaultValue;
}

// "true", "Table" and "10" give true, "yes" and "2" give false. A number stored by SetIntValue is
// thus true here only when its text starts with 1.
bool CPropertyBucket::GetBoolValue(const char* name, bool defaultValue) const
{
    const std::string* value = FindFirst(name);
    if (value == nullptr || value->empty()) {
        return defaultValue;
    }
    const char first = (*value)[0];
    return first == 'T' || first == 't' || first == '1';
}

// With "a" and "b" stored under one name, setting "c" leaves "c" and "b".
int CPropertyBucket::SetTextValueAt(const char* name, const char* text)
{
    const std::string key = ToName(name);
    // lower_bound lands on the first of equal names.
    const auto it = m_Values.lower_bound(key);
    // For a missing name lower_bound gives the next greater name or the end, so the key must be
    // compared before the entry is written.
    if (it == m_Values.end() || it->first != key) {
        m_Values.emplace(key, text != nullptr ? text : "");
        return 0;
    }
    it->second = text != nullptr ? text : "";
    return 1;
}

int CPropertyBucket::SetFloatValueAt(const char* name, double value)
{
    return SetTextValueAt(name, FormatDataDouble(value).c_str());
}

int CPropertyBucket::SetIntValueAt(const char* name, int32_t value)
{
    return SetTextValueAt(name, std::to_string(value).c_str());
}

int CPropertyBucket::SetInt64ValueAt(const char* name, int64_t value)
{
    return SetTextValueAt(name, std::to_string(value).c_str());
}

int CPropertyBucket::SetBoolValueAt(const char* name, int flag)
{
    return SetTextValueAt(name, BoolText(flag));
}

// An empty text counts as a value here, though GetBoolValue treats it as missing.
bool CPropertyBucket::HasValue(const char* name) const
{
    return m_Values.find(ToName(name)) != m_Values.end();
}

bool CPropertyBucket::RemoveValue(const char* name)
{
    return m_Values.erase(ToName(name)) > 0;
}

int CPropertyBucket::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    const uint32_t count = archive->ReadCount(MIN_PAIR_BYTES);
    // Pairs gather in a local map so that an error midway leaves m_Values untouched. It is a
    // multimap as well, which keeps the stream order of the values of one name.
    std::multimap<std::string, std::string> read;
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        std::string name;
        std::string value;
        archive->ReadString(name);
        archive->ReadString(value);
        read.emplace(std::move(name), std::move(value));
    }
    if (archive->HasError()) {
        // Logged by the archive; nothing half-read goes into the bucket.
        return 0;
    }
    // Loaded values go behind those already held, so for a name present before, the old value
    // stays the one read. A map key is const and must be copied; only the value can be moved.
    for (auto& pair : read) {
        m_Values.emplace(pair.first, std::move(pair.second));
    }
    return 1;
}

int CPropertyBucket::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // The count is of pairs, not names: a name with two values is written twice.
    archive->WriteInt32(int32_t(m_Values.size()));
    for (const auto& pair : m_Values) {
        archive->WriteString(pair.first);
        archive->WriteString(pair.second);
    }
    return 1;
}

void CPropertyBucket::Clear()
{
    m_Values.clear();
}

void CPropertyBucket::AddAssignment(const char* text)
{
    if (text == nullptr) {
        return;
    }
    // The blank wins over '=' even when it comes later: "a=b c" gives the name "a=b" and the value
    // "c". "speed=5" has no blank and gives "speed" and "5".
    const char* separator = std::strchr(text, ' ');
    if (separator == nullptr) {
        separator = std::strchr(text, '=');
    }
    if (separator == nullptr) {
        m_Values.emplace(text, text);
        return;
    }
    // The separator belongs to neither part, and the value keeps any further blanks up to the end
    // of the text.
    m_Values.emplace(std::string(text, separator), std::string(separator + 1));
}

// Uses lower_bound because find may return any of several equal names, while the readers promise
// the first.
const std::string* CPropertyBucket::FindFirst(const char* name) const
{
    const std::string key = ToName(name);
    const auto it = m_Values.lower_bound(key);
    if (it == m_Values.end() || it->first != key) {
        return nullptr;
    }
    return &it->second;
}
