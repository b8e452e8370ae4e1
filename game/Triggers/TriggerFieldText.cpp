/*
 * Splits comma-separated field texts into numbers and names, and formats integers back. Both
 * parsers clip the text first and ignore anything after a second comma.
 */
#include "game/Triggers/TriggerFieldText.h"

#include "engine/Data/DataNumberText.h"

#include <strings.h>

#include <string_view>

namespace
{
constexpr size_t MAX_FIELD_CHARS = 255;

// The view is built from the pointer directly, so callers must rule out null first.
std::string_view Clip(const char* text)
{
    const std::string_view view(text);
    return view.substr(0, MAX_FIELD_CHARS);
}
} // namespace

void ParseTriggerIntPair(const char* text, int32_t& first, int32_t& second)
{
    if (text == nullptr) {
        return;
    }
    const std::string_view view = Clip(text);
    const size_t comma = view.find(',');
    const std::string head(view.substr(0, comma));
    // An empty part is skipped, not read as zero: ",5" leaves first alone and sets second to 5,
    // while "12,,9" sets first to 12 and leaves second alone.
    if (!head.empty()) {
        first = ParseDataInt32(head.c_str());
    }
    if (comma == std::string_view::npos) {
        return;
    }
    const std::string_view rest = view.substr(comma + 1);
    const std::string tail(rest.substr(0, rest.find(',')));
    if (!tail.empty()) {
        second = ParseDataInt32(tail.c_str());
    }
}

void ParseTriggerNameValue(const char* text, std::string& name, int32_t& value)
{
    // Outputs are reset before the null check, so unlike the pair parser this one leaves no
    // earlier values behind.
    name.clear();
    value = 0;
    if (text == nullptr) {
        return;
    }
    const std::string_view view = Clip(text);
    const size_t comma = view.find(',');
    name.assign(view.substr(0, comma));
    if (comma != std::string_view::npos) {
        const std::string_view rest = view.substr(comma + 1);
        const std::string tail(rest.substr(0, rest.find(',')));
        value = ParseDataInt32(tail.c_str());
    }
}

std::string FormatTriggerInt(int32_t value)
{
    return std::to_string(value);
}

bool IsTriggerFieldName(const char* name, const char* expected)
{
    return name != nullptr && ::strcasecmp(name, expected) == 0;
}
