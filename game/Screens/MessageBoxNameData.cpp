/*
 * Gives the plain name record an answer that does nothing, and trims typed names before they are
 * judged and reported.
 */
#include "game/Screens/MessageBoxNameData.h"

void CMessageBoxNameData::OnResult(const char* /*text*/, int32_t /*result*/)
{
}

std::string TrimMessageBoxName(const char* text)
{
    if (text == nullptr) {
        return std::string();
    }
    std::string value(text);
    const char* blanks = " \t\r\n";
    const size_t first = value.find_first_not_of(blanks);
    // A text of blanks only has no first character to keep, and substr would throw on npos.
    if (first == std::string::npos) {
        return std::string();
    }
    const size_t last = value.find_last_not_of(blanks);
    // With " Bo " first is 1 and last is 2, so the length is 2 and "Bo" remains; blanks inside a
    // name stay.
    return value.substr(first, last - first + 1);
}
