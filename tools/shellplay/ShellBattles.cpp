/*
 * Turns the words of a script command into units and tells whether quick battles are still going
 * on. A word is tried as the local player, then as a computer player, then as a unit id, and the
 * first form that fits decides the result, even when that result is empty. Both player forms share
 * one ranking of the player's units by object id.
 */
#include "ShellBattles.h"

#include "engine/Core/Process.h"
#include "engine/Core/ProcessManager.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/World/World.h"
#include "game/processes/ProcessTypes.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{
// The rank-th (from 1) of the player's units by object id that are not its
// sovereign; for the first, the sovereign when there is no other.
SmartPtr<CUnit> NthUnitOf(const CPlayer& player, int rank)
{
    // Sorted by id below because the rank must not depend on the order in which the player lists
    // his units.
    std::vector<CUnit*> units;
    player.ForEachUnit([&units](CUnit* unit) {
        if (unit != nullptr && !unit->IsDestroyed() && !unit->IsSovereign()) {
            units.push_back(unit);
        }
    });
    std::sort(units.begin(), units.end(),
              [](const CUnit* a, const CUnit* b) { return a->GetObjectID() < b->GetObjectID(); });
    if (rank >= 1 && size_t(rank) <= units.size()) {
        return SmartPtr<CUnit>(units[size_t(rank) - 1]);
    }
    SmartPtr<CUnit> sovereign;
    // Only rank 1 falls back to the sovereign. With a single other unit, rank 2 gives an empty
    // pointer, as does rank 0.
    sovereign.Attach(rank == 1 ? player.GetSovereign() : nullptr);
    return sovereign;
}

// "NAME" or "NAME.RANK": the rank, 1 without one, 0 for a bad one.
int RankOf(const std::string& word, size_t nameLength)
{
    // The word must be at least nameLength long. With length 5, "local" gives 1, "local.3" gives
    // 3, and "localx" or "local.x" gives 0, which NthUnitOf answers with no unit.
    if (word.size() == nameLength) {
        return 1;
    }
    return word[nameLength] == '.' ? std::atoi(word.c_str() + nameLength + 1) : 0;
}
} // namespace

SmartPtr<CUnit> FindScriptUnit(const std::string& word)
{
    CWorld* world = GetWorld();
    if (world == nullptr || word.empty()) {
        return SmartPtr<CUnit>();
    }
    if (word.rfind("local", 0) == 0) {
        const CPlayer* local = world->GetLocalPlayer();
        return local != nullptr ? NthUnitOf(*local, RankOf(word, 5)) : SmartPtr<CUnit>();
    }
    if (word.rfind("ai", 0) == 0 && word.size() >= 3) {
        // One digit only: "ai2.3" is the third unit of the second such player, while "ai12" has no
        // dot after its digit and so gets the bad rank 0.
        const int wanted = word[2] - '0';
        int seen = 0;
        for (int32_t index = 0; index < world->GetNumPlayers(); ++index) {
            const CPlayer* player = world->GetPlayer(index);
            if (player == nullptr || index == world->LocalPlayerIndex || world->IsMajorPlayer(index) == 0) {
                continue;
            }
            // Counts only the players that pass the test above, so N is not the player index. With
            // the local player at 0 and major players at 1 and 3, "ai2" means index 3. "ai0"
            // matches nobody, as the count starts at 1.
            if (++seen == wanted) {
                return NthUnitOf(*player, RankOf(word, 3));
            }
        }
        return SmartPtr<CUnit>();
    }
    SmartPtr<CUnit> unit;
    // atoi reads leading digits only, so a word without any asks for id 0.
    unit.Attach(world->GetUnitByID(std::atoi(word.c_str())));
    return unit;
}

bool AreQuickBattlesRunning(CBasicGameShell& shell)
{
    const CWorld* world = GetWorld();
    // The flag alone is enough. Without a world, or with the flag clear, the process list decides.
    if (world != nullptr && world->QuickBattleRunning.load() != 0) {
        return true;
    }
    CProcessManager* processes = shell.GetProcessManager();
    if (processes == nullptr) {
        return false;
    }
    std::vector<SmartPtr<CProcess>> found;
    processes->FindProcessesOfType(ProcessType::WORLD_ANIMATION, found, 1, 0);
    return !found.empty();
}
