#pragma once

#include <string>
#include <vector>

// The tile designs as the map objects ask for them: whether a design of a
// name exists and how it is drawn. Tile designs are their own definitions,
// not part of the build yet; until they install an answer, every named
// design exists and is plain (no colour slots, no attached effects), so
// the map objects make their nodes by name.
//
// Threads: the game thread; install before and uninstall after callers.
class ITileDesigns
{
public:
    virtual ~ITileDesigns() = default;
    // A null or empty name never exists.
    virtual bool Exists(const char* name) const;
    // The effect triggers attached to the design (started with an object
    // that shows it); null for a design without effects or of no name.
    // Borrowed: the design list keeps them.
    virtual const std::vector<std::string>* GetAttachedEffects(const char* name) const;
};

// Borrowed; null puts the default back. Never null.
void SetTileDesigns(ITileDesigns* designs);
const ITileDesigns& GetTileDesigns();
