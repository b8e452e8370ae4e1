#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CBasicGameObject;
class CMobileGameObject;
class CPlayer;

// The steps of unit and player creation that belong to subsystems built
// later: the search for a founding tile near a minor faction's start.
// Those subsystems install one implementation; the default does nothing and
// finds nothing, so a minor faction gets no founding tile (then its start
// tile is used when it is land).
//
// Objects passed in are borrowed for the call.
//
// Threads: the game thread; installed before and uninstalled after every
// caller runs.
class IWorldCreationHooks
{
public:
    virtual ~IWorldCreationHooks() = default;

    // ---- Players ----
    // A tile near (x, y) where the player may found a city: 1 and the tile,
    // else 0.
    virtual int32_t FindFoundingTileNear(CPlayer* player, int32_t x, int32_t y, int32_t& foundX,
                                         int32_t& foundY);
};

// Borrowed: the installer keeps it alive until it installs null, which
// restores the default.
void SetWorldCreationHooks(IWorldCreationHooks* hooks);
// The installed hooks or the default: never null.
IWorldCreationHooks& GetWorldCreationHooks();
