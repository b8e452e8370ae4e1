/*
 * Reads a server's answer, a text of "?Key=value" pieces, into an SVersionPongInfo. Each key is
 * searched for and cut out, so the pieces may come in any order, unknown ones are ignored, and
 * absent ones leave the defaults.
 */
#include "game/multiplayer/VersionPongText.h"

#include <charconv>
#include <string_view>

namespace
{
// Takes the key and its value out of text; false when the key is absent.
bool TakeValue(std::string& text, std::string_view key, std::string& valueOut)
{
    const size_t at = text.find(key);
    if (at == std::string::npos) {
        return false;
    }
    const size_t valueStart = at + key.size();
    size_t valueEnd = text.find('?', valueStart);
    if (valueEnd == std::string::npos) {
        valueEnd = text.size();
    }
    // In "?GameID=7?Name=Foo" the GameID value starts at 8 and ends at 9, which gives "7" and
    // leaves "?Name=Foo". If a key comes twice, the first one counts.
    valueOut = text.substr(valueStart, valueEnd - valueStart);
    text.erase(at, valueEnd - at);
    return true;
}

template <typename T>
void ParseNumber(const std::string& value, T& out)
{
    T parsed{};
    const char* end = value.data() + value.size();
    const auto result = std::from_chars(value.data(), end, parsed);
    // The whole value must be a number that fits T: "12" is taken, while "12x", an empty value or
    // an overflow leaves out unchanged.
    if (result.ec == std::errc() && result.ptr == end && !value.empty()) {
        out = parsed;
    }
}
} // namespace

SVersionPongInfo ParseVersionPongText(const char* text, size_t length)
{
    SVersionPongInfo info;
    if (text == nullptr || length == 0) {
        return info;
    }
    // A sender may close the text with a terminator: it ends there.
    std::string rest(text, length);
    rest.resize(rest.find('\0') == std::string::npos ? rest.size() : rest.find('\0'));
    std::string value;
    if (TakeValue(rest, "?GameID=", value)) {
        ParseNumber(value, info.gameID);
    }
    if (!rest.empty() && TakeValue(rest, "?Name=", value)) {
        info.name = value;
    }
    if (!rest.empty() && TakeValue(rest, "?Curr=", value)) {
        ParseNumber(value, info.currentPlayers);
    }
    if (!rest.empty() && TakeValue(rest, "?Max=", value)) {
        ParseNumber(value, info.maxPlayers);
    }
    if (!rest.empty() && TakeValue(rest, "?Open=", value)) {
        ParseNumber(value, info.open);
    }
    return info;
}
