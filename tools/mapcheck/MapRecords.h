#pragma once

#include <string>

class CMapSaver;

// "records: shards 1, dungeons 1, huts 1, ..., minor factions 1": the map
// file's records per kind, what a game on the map places from them at its
// creation and at its start.
std::string FormatMapRecordLine(const CMapSaver& image);
