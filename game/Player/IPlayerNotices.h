#pragma once

#include <cstdint>

// What the player tells the rest of the game without owning it: the world's
// facts it reads (the number of players, the special players, the turn) and
// the screens, windows and requests it triggers. The world installs an
// implementation; until then the default answers as if there were no world
// (no players, turn 0, single player) and shows or posts nothing.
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

    // The screens.
    virtual void RequestMainScreenRefresh() = 0;
    // The screens that show a tax rate, besides the main game screen.
    virtual void RequestTaxRateScreensRefresh() = 0;
    virtual void RequestMapViewRefresh() = 0;
    // The main game screen's view of a player's end-of-turn state in a
    // multiplayer game.
    virtual void OnPlayerTurnStateChanged(int32_t playerIndex) = 0;
    // The computer-player message window: title and text are keys of the
    // string table.
    virtual void ShowAIMessage(const char* stringTable, const char* titleKey, const char* textKey,
                               const char* picture) = 0;

    // The player's resource-level-changed request, posted as a game event.
    virtual void RequestResourceLevelChanged(int32_t playerIndex, const char* resourceName, float newAmount,
                                             float oldAmount) = 0;
};

// Borrowed: the installer keeps it alive until it installs null, which
// restores the default.
void SetPlayerNotices(IPlayerNotices* notices);
// The installed notices or the default: never null.
IPlayerNotices& GetPlayerNotices();
