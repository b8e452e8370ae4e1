/*
 * Turns a comma-separated text into a fixed number of floats.
 */
#include "game/Spells/SpellTextParsing.h"

#include "game/Defs/DefTextParsing.h"

#include <string>
#include <vector>

namespace
{
// The text is read through a fixed buffer of 256 bytes.
constexpr size_t SPELL_TEXT_PARSE_LIMIT = 255;
} // namespace

void ParseSpellCommaFloats(const char* text, float* out, size_t count)
{
    std::vector<std::string> pieces;
    if (text != nullptr) {
        // A number that crosses the limit is cut short, not dropped.
        const std::string bounded = std::string(text).substr(0, SPELL_TEXT_PARSE_LIMIT);
        SplitDefTokens(bounded.c_str(), ",", pieces);
    }
    for (size_t i = 0; i < count; ++i) {
        // With count 4, "1,2" gives 1, 2, 0, 0; pieces past count are ignored.
        out[i] = i < pieces.size() ? ParseDefFloat(pieces[i].c_str()) : 0.0f;
    }
}
