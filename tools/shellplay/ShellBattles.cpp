#include "ShellBattles.h"

#include "engine/Core/Process.h"
#include "engine/Core/ProcessManager.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/World/World.h"
#include "game/processes/ProcessTypes.h"

#include <cstdlib>
#include <vector>

namespace
{
SmartPtr<CUnit> FirstUnitOf(const CPlayer& player)
{
    CUnit* best = nullptr;
    player.ForEachUnit([&best](CUnit* unit) {
        if (unit == nullptr || unit->IsDestroyed() || unit->IsSovereign()) {
            return;
        }
        if (best == nullptr || unit->GetObjectID() < best->GetObjectID()) {
            best = unit;
        }
    });
    return SmartPtr<CUnit>(best != nullptr ? best : player.GetSovereign());
}
} // namespace

SmartPtr<CUnit> FindScriptUnit(const std::string& word)
{
    CWorld* world = GetWorld();
    if (world == nullptr || word.empty()) {
        return SmartPtr<CUnit>();
    }
    if (word == "local") {
        const CPlayer* local = world->GetLocalPlayer();
        return local != nullptr ? FirstUnitOf(*local) : SmartPtr<CUnit>();
    }
    if (word.rfind("ai", 0) == 0) {
        const int wanted = std::atoi(word.c_str() + 2);
        int seen = 0;
        for (int32_t index = 0; index < world->GetNumPlayers(); ++index) {
            const CPlayer* player = world->GetPlayer(index);
            if (player == nullptr || index == world->LocalPlayerIndex || world->IsMajorPlayer(index) == 0) {
                continue;
            }
            if (++seen == wanted) {
                return FirstUnitOf(*player);
            }
        }
        return SmartPtr<CUnit>();
    }
    SmartPtr<CUnit> unit;
    unit.Attach(world->GetUnitByID(std::atoi(word.c_str())));
    return unit;
}

bool AreQuickBattlesRunning(CBasicGameShell& shell)
{
    const CWorld* world = GetWorld();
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
