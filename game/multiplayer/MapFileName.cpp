/*
 * Derives map facts from a file's base name by splitting it at dashes and testing the first part.
 * A name of neither form returns the default fields, with derived false.
 */
#include "game/multiplayer/MapFileName.h"

#include "platform/os/AsciiText.h"

#include <string_view>
#include <vector>

namespace
{
struct SMapSizeWord
{
    const char* word;
    const char* mapType;
};

const SMapSizeWord MAP_SIZE_WORDS[] = {
    {"tiny", "TinyMaps"},
    {"small", "SmallMaps"},
    {"medium", "MediumMaps"},
    {"large", "LargeMaps"},
};

// Empty parts are kept: "a--b" gives "a", "" and "b", and a text without a dash gives itself as
// the one part.
std::vector<std::string> SplitAtDashes(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t dash = text.find('-', start);
        if (dash == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, dash - start));
        start = dash + 1;
    }
}
} // namespace

SMapFileNameFields ParseMapFileName(const std::string& baseName)
{
    SMapFileNameFields fields;
    // One dash guarantees at least two parts, which the access to parts[1] below relies on.
    if (baseName.find('-') == std::string::npos) {
        return fields;
    }
    const std::vector<std::string> parts = SplitAtDashes(baseName);
    if (parts[0].empty() || parts[1].empty()) {
        return fields;
    }
    if (platform::EqualsNoCase(parts[0], "seed")) {
        for (const SMapSizeWord& size : MAP_SIZE_WORDS) {
            if (platform::EqualsNoCase(parts[1], size.word)) {
                fields.derived = true;
                fields.seedMap = true;
                fields.mapType = size.mapType;
                return fields;
            }
        }
        // A seed name with an unknown size word counts as not derived.
        return fields;
    }
    if (platform::EqualsNoCase(parts[0], "custom")) {
        fields.derived = true;
        fields.mapType = parts[1];
        // "custom-Islands-Red-Sand" gives the type "Islands" and the display name "Red"; parts
        // after the third are not used.
        if (parts.size() > 2) {
            fields.displayName = parts[2];
        }
    }
    return fields;
}
