#pragma once

#include <cstdint>

// What the player asks of the world without owning it: the world's facts it
// reads (the number of players, the special players, the turn). Its
// requests go to its own listener as game events (PlayerRequests.cpp); what
// it shows goes through the game presentation (IGamePresentation.h). The
// world installs an implementation; until then the default answers as if
// there were no world (no players, turn 0, single player).
//
// Threads: any thread may ask; the installer installs before and uninstalls
// after every asker runs.
class IPlayerNotices
{
public:
    virtual ~IPlayerNotices() = default;

    // The world's facts.
    virtual int32_t GetNumPlayers() const = 0;
    virtual int32_t IsWildCreaturesPlayer(int32_t playerIndex) const = 0;
    virtual int32_t IsWildlandsPlayer(int32_t playerIndex) const = 0;
    virtual int32_t GetTurnNumber() const = 0;
    virtual int32_t IsMultiplayer() const = 0;
};

// Borrowed: the installer keeps it alive until it installs null, which
// restores the default.
void SetPlayerNotices(IPlayerNotices* notices);
// The installed notices or the default: never null.
IPlayerNotices& GetPlayerNotices();
