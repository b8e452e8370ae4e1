#pragma once

#include <string_view>

// Whether a definition file must keep its place in its group's list when the
// group's files are read on several threads: true when it holds a definition
// that, while it is created or its fields are read, looks at the game
// constants or at another list (improvement types and cut scenes take their
// defaults from the constants, tech trees find their techs and categories,
// forest types their tree types), or a definition such a look-up finds (the
// constants, techs, tech categories, tree types), or definitions of a kind
// the sample data spreads over several files of one group (terrain types,
// spells, data checksums), whose list order follows the reading order.
// Those files are read in
// list order, one after another, so that each look-up sees what it saw on one
// thread; the others may be read in any order. A file that cannot be read
// answers false (its read fails all the same).
//
// Threads: any thread; it only reads the file.
bool DefinitionFileKeepsListOrder(const char* path);
// The same for a file's text, read by the caller.
bool DefinitionTextKeepsListOrder(std::string_view text);
