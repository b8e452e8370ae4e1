/*
 * Hands out the installed source of world facts, or a built-in one that describes an empty
 * single-player game while none is installed. The pointer is borrowed and atomic, and storing null
 * brings the built-in answers back.
 */
#include "game/Player/IPlayerNotices.h"

#include <atomic>

namespace
{
// No world: no players, turn 0, a single-player game.
class CNoPlayerNotices : public IPlayerNotices
{
public:
    int32_t GetNumPlayers() const override { return 0; }
    int32_t IsWildCreaturesPlayer(int32_t) const override { return 0; }
    int32_t IsWildlandsPlayer(int32_t) const override { return 0; }
    int32_t GetTurnNumber() const override { return 0; }
    int32_t IsMultiplayer() const override { return 0; }
};

CNoPlayerNotices g_NoNotices;
std::atomic<IPlayerNotices*> g_Notices{nullptr};
} // namespace

void SetPlayerNotices(IPlayerNotices* notices)
{
    g_Notices.store(notices);
}

IPlayerNotices& GetPlayerNotices()
{
    IPlayerNotices* notices = g_Notices.load();
    return notices != nullptr ? *notices : g_NoNotices;
}
