#pragma once

#include <cstdint>

// What the technology definitions ask of a player's technology manager: how
// many technologies it has researched, whether a technology is open to the
// player at all, and whether the player has learned it. The
// prerequisite tests and research costs take one of these; the manager
// class implements it.
//
// Threads: asked on the game thread.
class ITechManager
{
public:
    virtual ~ITechManager() = default;

    // Raised by one each time a technology is learned.
    virtual int32_t GetResearchedTechCount() const = 0;
    // 1 when the manager's technology list (the technologies this player can
    // have) holds one whose name hash equals that of the name, else 0.
    virtual int32_t HasTech(const char* name) const = 0;
    // 1 while the technology of that name (any letter case) counts as
    // learned; 0 when it does not or the player has no such technology.
    virtual int32_t IsTechUnlocked(const char* name) const = 0;
};
