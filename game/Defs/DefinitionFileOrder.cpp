#include "game/Defs/DefinitionFileOrder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace
{
// The element names of the definitions that read another file's
// definitions while they are made, and of the definitions they read, each
// with the chain of files it is kept in order on: the definitions that look
// one another up share a chain, and files on different chains never wait
// for one another. Found in a comment or a text the file is kept in order
// all the same: that costs it its freedom of order, never a wrong result.
struct SOrderedTag
{
    std::string_view tag;
    EDefinitionOrderChain chain;
};
constexpr SOrderedTag ORDERED_TAGS[] = {
    {"OrvaneDefs", EDefinitionOrderChain::CONSTANTS},        // the constants
    {"ImprovementType", EDefinitionOrderChain::CONSTANTS},   // reads the constants' zone-of-control defaults
    {"CutScene", EDefinitionOrderChain::CONSTANTS},          // reads the constants' default lights
    {"TechTree", EDefinitionOrderChain::TECHS},              // finds techs and categories by name
    {"TechDef", EDefinitionOrderChain::TECHS},
    {"TechCategory", EDefinitionOrderChain::TECHS},
    {"ForestType", EDefinitionOrderChain::FORESTS},   // finds its tree types by name
    {"TreeType", EDefinitionOrderChain::FORESTS},
    // Kinds the sample data spreads over several files of one group: their
    // list order and sequence numbers follow the order the files are read
    // in, and map generation walks the terrain types in list order.
    {"TerrainType", EDefinitionOrderChain::TERRAIN},
    {"SpellDef", EDefinitionOrderChain::SPELLS},
    {"DataChecksum", EDefinitionOrderChain::CHECKSUMS},
};

constexpr uint32_t ALL_CHAINS = (1u << uint32_t(EDefinitionOrderChain::COUNT)) - 1;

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

// What may end an element's name: white space, '>', '/' and '<' (the
// last making the '<' before it no tag at all).
struct SNameEnds
{
    bool ends[256] = {};
    constexpr SNameEnds()
    {
        for (const unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r', '>', '/', '<'}) {
            ends[c] = true;
        }
    }
};
constexpr SNameEnds NAME_ENDS;

// Per first byte of a name, the lengths (as bits) of the ordered tags that
// begin with it: most names, closing tags among them, are passed over on
// their first byte, without their name being walked.
struct SOrderedTagLengths
{
    uint32_t byFirstByte[256] = {};
    constexpr SOrderedTagLengths()
    {
        for (const SOrderedTag& ordered : ORDERED_TAGS) {
            byFirstByte[static_cast<unsigned char>(ordered.tag[0])] |= 1u << ordered.tag.size();
        }
    }
};
constexpr SOrderedTagLengths ORDERED_TAG_LENGTHS;

// The longest ordered tag: no longer name can be one.
constexpr size_t LONGEST_ORDERED_TAG = [] {
    size_t longest = 0;
    for (const SOrderedTag& ordered : ORDERED_TAGS) {
        longest = ordered.tag.size() > longest ? ordered.tag.size() : longest;
    }
    return longest;
}();
// A name one byte longer than the longest is still measured: its bit must fit.
static_assert(LONGEST_ORDERED_TAG + 1 < 32);
} // namespace

uint32_t DefinitionFileOrderChains(const char* path)
{
    std::string text;
    if (path == nullptr || !ReadWholeFile(path, text)) {
        return 0;
    }
    return DefinitionTextOrderChains(text);
}

uint32_t DefinitionTextOrderChains(std::string_view text)
{
    // One pass over the element openings, the files looked at on the
    // loading threads beside the reads: a name is compared only when no
    // longer than the longest ordered tag. The pass ends once the file is
    // on every chain.
    uint32_t chains = 0;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (chains != ALL_CHAINS) {
        at = static_cast<const char*>(std::memchr(at, '<', size_t(end - at)));
        if (at == nullptr) {
            break;
        }
        const char* const name = ++at;
        if (at == end) {
            break;
        }
        const uint32_t lengths = ORDERED_TAG_LENGTHS.byFirstByte[static_cast<unsigned char>(*at)];
        if (lengths == 0) {
            continue;
        }
        const char* const limit = end - at > ptrdiff_t(LONGEST_ORDERED_TAG) ? at + LONGEST_ORDERED_TAG + 1 : end;
        while (at < limit && !NAME_ENDS.ends[static_cast<unsigned char>(*at)]) {
            ++at;
        }
        // The whole tag, not the start of a longer one, and followed by
        // what ends a tag's name.
        if (at == end || *at == '<' || !NAME_ENDS.ends[static_cast<unsigned char>(*at)]) {
            continue;
        }
        const size_t length = size_t(at - name);
        if ((lengths & (1u << length)) == 0) {
            continue;
        }
        const std::string_view tag(name, length);
        for (const SOrderedTag& ordered : ORDERED_TAGS) {
            if (tag == ordered.tag) {
                chains |= 1u << uint32_t(ordered.chain);
                break;
            }
        }
    }
    return chains;
}
