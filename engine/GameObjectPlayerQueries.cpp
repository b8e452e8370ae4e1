/*
 * Keeps one atomic pointer to the installed player queries and falls back on a constant no-world
 * object while it is null.
 */
#include "engine/GameObjectPlayerQueries.h"

#include <atomic>

namespace
{
// No world: nobody plays here and nobody is human.
class CNoWorldPlayerQueries : public IGameObjectPlayerQueries
{
public:
    int32_t GetLocalPlayerIndex() const override { return -1; }
    bool IsHumanPlayer(int32_t) const override { return false; }
    bool IsLocalPlayer(int32_t) const override { return false; }
};

const CNoWorldPlayerQueries g_NoWorld;
std::atomic<IGameObjectPlayerQueries*> g_Installed{nullptr};
} // namespace

void SetGameObjectPlayerQueries(IGameObjectPlayerQueries* queries)
{
    g_Installed = queries;
}

const IGameObjectPlayerQueries& GetGameObjectPlayerQueries()
{
    // Read once, so an install in between cannot turn the tested pointer into another one.
    const IGameObjectPlayerQueries* installed = g_Installed.load();
    return installed != nullptr ? *installed : g_NoWorld;
}
