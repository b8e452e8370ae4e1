#pragma once

#include <memory>

class IDataDefTypeList;

// The registry's driver of the "MultiplayerMap" definitions: their records
// are the map manager's (a definition and a map file of one name fill one
// record), so every list operation goes to the manager. A definition marks
// its map as one offered for online games.
//
// Threads: as IDataDefTypeList; the manager takes its own lock.
std::unique_ptr<IDataDefTypeList> CreateMultiplayerMapDefList();
