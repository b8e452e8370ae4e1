#pragma once

#include <string>

// The registered maps a random map is picked from (the multiplayer map
// manager owns the list). Without one installed the map files the map file
// finder sees answer (CMapFileFinderSource).
//
// Threads: the game thread.
class IRandomMapSource
{
public:
    virtual ~IRandomMapSource() = default;

    // A random map of the type and style; empty when none.
    virtual std::string PickRandomMapName(const char* /*mapType*/, const char* /*mapStyle*/) { return {}; }
    // A random map of any type; empty when none.
    virtual std::string PickAnyRandomMapName() { return {}; }
    // False when the list lacks the map or has it without its usable mark:
    // a networked game then picks another.
    virtual bool IsUsableNetworkMap(const char* /*mapName*/) { return false; }
};

// Borrowed; null puts the map file finder's answers back.
void SetRandomMapSource(IRandomMapSource* source);
// Never null.
IRandomMapSource* GetRandomMapSource();
