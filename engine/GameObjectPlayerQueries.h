#pragma once

#include <cstdint>

// What game objects ask of the players of the world: who plays on this
// machine and who is human. The world implements it and installs it when
// it exists; until then the default answers as if there were no world.
//
// Threads: any thread may ask; the installer must install before and
// uninstall after every asker runs.
class IGameObjectPlayerQueries
{
public:
    virtual ~IGameObjectPlayerQueries() = default;
    // -1 without a world.
    virtual int32_t GetLocalPlayerIndex() const = 0;
    // False for -1 or an index without a player.
    virtual bool IsHumanPlayer(int32_t player) const = 0;
    virtual bool IsLocalPlayer(int32_t player) const = 0;
};

// Borrowed: the installer keeps it alive until it installs null, which
// restores the default.
void SetGameObjectPlayerQueries(IGameObjectPlayerQueries* queries);
// The installed queries, or the default (-1 / false): never null.
const IGameObjectPlayerQueries& GetGameObjectPlayerQueries();
