#pragma once

#include "game/Map/MapFileRecords.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The record texts of a map file: each record is one element's text, its
// values separated by single commas without blanks. Integers are decimal
// (unsigned values as unsigned 32-bit numbers, so -1 is 4294967295), floats
// have six decimals and a decimal point whatever the locale, texts are
// written as they are.
//
// Reading splits a text at every comma and keeps empty values in their
// places, so an empty name in the middle of a record does not shift the
// values after it. A value that is missing or empty keeps the record's
// starting value (the caller fills the record with it first); a value that
// is not a number reads as 0. Texts cannot hold a comma: the formatters
// write ';' in its place and log a "WARNING: " line.
//
// Threads: free functions over their arguments; safe on any thread.

// Fixed-field records are read from at most this many characters of their
// text; the terrain name record from at most MAX_TERRAIN_RECORD_CHARS.
constexpr size_t MAX_FIXED_RECORD_CHARS = 255;
constexpr size_t MAX_TERRAIN_RECORD_CHARS = 63;

// The values of a record text, empty ones kept in place. An empty text is
// one empty value.
std::vector<std::string_view> SplitMapFileRecord(std::string_view text);

// Texts of a record never hold a comma: each becomes ';'.
std::string MakeMapFileRecordText(std::string_view text);

// A point's coordinate as it is written and answered: its whole part towards
// zero, held to the 32-bit range; infinity and not-a-number give 0.
int32_t TruncateMapFileCoordinate(float value);

// Formatters: the record's text as the writer puts it in the element.
std::string FormatTileRun(const SMapFileTileRun& run);
std::string FormatTerrainName(const SMapFileTerrainName& entry);
std::string FormatTileMod(const SMapFileTileValue& mod);
std::string FormatBlockedTile(const SMapFileTileValue& blocked);
std::string FormatForest(const SMapFileForest& forest);
std::string FormatRiverTile(const SMapFileRiverTile& river);
std::string FormatPoint(const SMapFilePoint& point);
std::string FormatStartLocation(const SMapFileStartLocation& start);
std::string FormatWildlandsPlacement(const SMapFileObject& placement);
std::string FormatMapObject(const SMapFileObject& object);
std::string FormatImprovement(const SMapFileImprovement& improvement);
std::string FormatNPCSpawn(const SMapFileNPCSpawn& spawn);
std::string FormatQuestSpawn(const SMapFileQuestSpawn& spawn);
std::string FormatCreatureSpawn(const SMapFileCreatureSpawn& spawn);
std::string FormatGoodieHut(const SMapFileGoodieHut& hut);
std::string FormatMinorFaction(const SMapFileMinorFaction& faction);
std::string FormatTriggerTile(const SMapFileTriggerTile& tile);

// Parsers: fill the values the text gives into a record that already holds
// its starting values. A null text is an empty one.
void ParseTileRun(const char* text, SMapFileTileRun& run);
void ParseTerrainName(const char* text, SMapFileTerrainName& entry);
// Tile modifiers and blocked tiles share the layout (the blocked type being
// unsigned in the file).
void ParseTileValue(const char* text, SMapFileTileValue& record);
// The float value is cut to its whole part, taken as an unsigned 32-bit number.
void ParseForest(const char* text, SMapFileForest& forest);
void ParseRiverTile(const char* text, SMapFileRiverTile& river);
// A missing coordinate reads as 0.
void ParsePoint(const char* text, SMapFilePoint& point);
void ParseStartLocation(const char* text, SMapFileStartLocation& start);
void ParseMapObject(const char* text, SMapFileObject& object);
void ParseQuestSpawn(const char* text, SMapFileQuestSpawn& spawn);
void ParseGoodieHut(const char* text, SMapFileGoodieHut& hut);
void ParseMinorFaction(const char* text, SMapFileMinorFaction& faction);
void ParseTriggerTile(const char* text, SMapFileTriggerTile& tile);

// Values 1 to 6 are always stored (an empty number reads as 0); values 7 and
// 8 only when present.
void ParseNPCSpawn(const char* text, SMapFileNPCSpawn& spawn);
// Values 1 to 6 always; 7, 8, 9 and the second name only when present.
void ParseCreatureSpawn(const char* text, SMapFileCreatureSpawn& spawn);
// x, y, wildlands type name and an optional rotation (0 when absent) into a
// map object record: object name := type name, type name := "WildlandsTile",
// owner := rotation; the other values keep the map object starting values.
void ParseWildlandsPlacement(const char* text, SMapFileObject& placement);
// 1 when the record was read. 0 (with a "WARNING: " line, record untouched)
// for fewer than nine values. Occupied tiles follow value 9 three values at a
// time when value 9 is not 0; at most four are kept, and values that do not
// make a whole triple are dropped with a "WARNING: " line.
int ParseImprovement(const char* text, SMapFileImprovement& improvement);

// The game-object kind name of wildlands tiles, the type name of every
// wildlands placement record.
extern const char* const WILDLANDS_TILE_KIND_NAME;
