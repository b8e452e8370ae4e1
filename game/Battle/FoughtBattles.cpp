/*
 * Keeps one list of battle records for the whole process, filled and emptied under the same lock.
 */
#include "game/Battle/FoughtBattles.h"

#include <mutex>

namespace
{
// Bounded: a game nobody reports on keeps only its latest battles.
constexpr size_t MAX_RECORDED_BATTLES = 4096;

std::mutex g_FoughtLock;
std::vector<SFoughtBattle> g_Fought;
} // namespace

void RecordFoughtBattle(const SFoughtBattle& battle)
{
    std::lock_guard<std::mutex> lock(g_FoughtLock);
    if (g_Fought.size() >= MAX_RECORDED_BATTLES) {
        g_Fought.erase(g_Fought.begin());
    }
    g_Fought.push_back(battle);
}

std::vector<SFoughtBattle> TakeFoughtBattles()
{
    std::lock_guard<std::mutex> lock(g_FoughtLock);
    std::vector<SFoughtBattle> taken;
    // The swap leaves the shared list empty without copying a record, before the lock is released.
    taken.swap(g_Fought);
    return taken;
}
