#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class CDataDefObject;
class CSaveArchive;

// Small helpers the definition types share for their tag tables, the
// (tag, text) field pairs they keep and the string lists they save.

// (tag, text) pairs kept in document order.
using DefFieldPairs = std::vector<std::pair<std::string, std::string>>;

// Exact, case-sensitive match against the first count tags of table.
bool IsDefTagInTable(const char* const* table, size_t count, const char* tag);

// The map placement rules every placeable definition takes (exact match);
// the types keep them as (tag, text) pairs.
bool IsDefPlacementTag(const char* tag);

// Null reads as the empty text.
std::string DefText(const char* text);

// Bounded reads: every count is checked against what the archive holds.
// AppendDefStrings adds to list; ReadDefStrings replaces it.
void AppendDefStrings(CSaveArchive* archive, std::vector<std::string>& list);
void ReadDefStrings(CSaveArchive* archive, std::vector<std::string>& list);

// Replaces pairs with the ones in the archive.
void ReadDefFieldPairs(CSaveArchive* archive, DefFieldPairs& pairs);
void WriteDefFieldPairs(CSaveArchive* archive, const DefFieldPairs& pairs);

// A generic child that swallows an element's fields until the owning type
// holds a class for it: not kept alive, named, one reference for the caller.
// Null when it cannot be made.
CDataDefObject* CreateDefPlaceholderChild(const char* name);
