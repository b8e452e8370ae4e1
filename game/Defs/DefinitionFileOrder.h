#pragma once

#include <cstdint>
#include <string_view>

// The chains of files kept in order: the definitions on one chain look one
// another up while they are made (improvement types and cut scenes take
// their defaults from the constants, tech trees find their techs and
// categories, forest types their tree types), or are of a kind the sample
// data spreads over several files of one group (terrain types, spells, data
// checksums), whose list order follows the reading order.
enum class EDefinitionOrderChain : uint32_t
{
    CONSTANTS,
    TECHS,
    FORESTS,
    TERRAIN,
    SPELLS,
    CHECKSUMS,
    COUNT,
};

// The chains (bits 1 << EDefinitionOrderChain) on which a definition file
// must keep its place in its group's list when the group's files are read
// on several threads: 0 when it holds no definition of an ordered kind. A
// file on chains is read in list order after every file before it on any
// of its chains, so that each look-up sees what it saw on one thread; files
// on no shared chain may be read in any order. A file that cannot be read
// answers 0 (its read fails all the same).
//
// Threads: any thread; it only reads the file.
uint32_t DefinitionFileOrderChains(const char* path);
// The same for a file's text, read by the caller.
uint32_t DefinitionTextOrderChains(std::string_view text);
