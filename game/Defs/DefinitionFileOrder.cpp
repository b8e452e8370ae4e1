#include "game/Defs/DefinitionFileOrder.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// The element openings of the definitions that read another file's
// definitions while they are made, and of the definitions they read. Found
// in a comment or a text the file is kept in order all the same: that costs
// it its freedom of order, never a wrong result.
constexpr const char* ORDERED_TAGS[] = {
    "<OrvaneDefs",        // the constants
    "<ImprovementType",   // reads the constants' zone-of-control defaults
    "<CutScene",          // reads the constants' default lights
    "<TechTree",          // finds techs and categories by name
    "<TechDef",
    "<TechCategory",
    "<ForestType",        // finds its tree types by name
    "<TreeType",
    // Kinds the sample data spreads over several files of one group: their
    // list order and sequence numbers follow the order the files are read
    // in, and map generation walks the terrain types in list order.
    "<TerrainType",
    "<SpellDef",
    "<DataChecksum",
};

bool ReadWholeFile(const char* path, std::string& text)
{
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    char buffer[1 << 16];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
        text.append(buffer, read);
    }
    const bool complete = std::ferror(file) == 0;
    std::fclose(file);
    return complete;
}
} // namespace

bool DefinitionFileKeepsListOrder(const char* path)
{
    std::string text;
    if (path == nullptr || !ReadWholeFile(path, text)) {
        return false;
    }
    for (const char* tag : ORDERED_TAGS) {
        const size_t length = std::strlen(tag);
        for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + length)) {
            // The whole tag, not the start of a longer one.
            const char next = at + length < text.size() ? text[at + length] : '\0';
            if (next == '>' || next == '/' || std::isspace(static_cast<unsigned char>(next)) != 0) {
                return true;
            }
        }
    }
    return false;
}
