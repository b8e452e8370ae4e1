#pragma once

#include <cstddef>
#include <memory>

class CPWObjectDef;

// The layout text format: lines separated by LF (a line is cut at its last
// CR). "OBJECT" ... "!OBJECT" is an object, "EVENT name" ... "!EVENT" an
// event block of the current object, "TEXT" ... "!TEXT" text lines of the
// current event; other lines are property lines ("key value", else
// "key=value", else the line is key and value). Objects are never nested in
// the text: the first object closed is the root and every later one joins
// the object whose "OBJID" equals its "PARENTID" (depth first, without
// regard to case); an object whose parent is not there is dropped.
//
// Hostile input is bounded: a line longer than MAX_LAYOUT_LINE_BYTES is
// skipped with an "ERROR: " line, a text larger than MAX_LAYOUT_FILE_BYTES
// is refused, and a second object with the "OBJID" of one already placed
// gets a "WARNING: " line (children join the first, depth first). The
// source name names the text in those lines.

constexpr size_t MAX_LAYOUT_LINE_BYTES = 64u * 1024u;
constexpr size_t MAX_LAYOUT_FILE_BYTES = 16u * 1024u * 1024u;

// The root of the parsed tree, or null when no object was ever closed or
// the text is empty or too large. The bytes need no terminator.
std::unique_ptr<CPWObjectDef> ParseLayoutText(const char* bytes, size_t size, const char* sourceName);

// A ".zudedo" pack (a ZIP) at the path is read through the layout pack
// manager (ZUDedoManager.h) and its entry "package.ini" parsed; any other
// file is parsed as layout text. Null when neither yields a tree; a missing
// file is not logged (the loader caches the empty result).
std::unique_ptr<CPWObjectDef> ParseLayoutFile(const char* path);
