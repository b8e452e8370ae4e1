#include "game/processes/WorldProcesses.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Process.h"
#include "engine/Core/ProcessManager.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Shell/BeginCampaignProcess.h"
#include "game/Shell/CreateWorldProcess.h"
#include "game/processes/CreateMapEditorWorldProcess.h"
#include "game/processes/ProcessTypes.h"
#include "game/processes/QuickBattleCleanupProcess.h"
#include "game/processes/StartUpTileEditorProcess.h"

#include <atomic>
#include <vector>

namespace
{
std::atomic<uint32_t> g_EndedWorlds{0};

// Start-up processes that build the next world or editor rather than act
// on the running one.
bool BuildsNextWorld(const CProcess& process)
{
    return dynamic_cast<const CCreateWorldProcess*>(&process) != nullptr ||
           dynamic_cast<const CBeginCampaignProcess*>(&process) != nullptr ||
           dynamic_cast<const CCreateMapEditorWorldProcess*>(&process) != nullptr ||
           dynamic_cast<const CStartUpTileEditorProcess*>(&process) != nullptr;
}

bool HasWorldType(const CProcess& process)
{
    const uint32_t type = process.GetType();
    if (type == ProcessType::START_UP || type == ProcessType::WORLD_ANIMATION) {
        return true;
    }
    for (uint32_t tactical : TACTICAL_BATTLE_PROCESS_TYPES) {
        if (type == tactical) {
            return true;
        }
    }
    return false;
}

// A chain with a world builder in it is the next world's; otherwise any
// process of a world type makes the whole chain the ending world's (a
// quick battle's chain may have come to its type-1 wait).
bool ActsOnEndingWorld(const CProcess& first)
{
    bool world = false;
    for (const CProcess* process = &first; process != nullptr; process = process->GetNextProcess().Get()) {
        if (BuildsNextWorld(*process)) {
            return false;
        }
        world = world || HasWorldType(*process);
    }
    return world;
}
} // namespace

void EndWorldProcesses()
{
    // First: a clean-up let go of below sees the count moved on and no
    // longer counts itself as waiting.
    ++g_EndedWorlds;
    CQuickBattleCleanupProcess::ForgetWaitingCleanups();
    std::vector<SmartPtr<CProcess>> removed;
    CBasicGameShell* shell = GetBasicGameShell();
    if (CProcessManager* manager = shell != nullptr ? shell->GetProcessManager() : nullptr) {
        manager->RemoveEntriesIf(&ActsOnEndingWorld, removed);
    }
    // A chain still held elsewhere keeps nothing of the world behind its
    // first link.
    for (const SmartPtr<CProcess>& first : removed) {
        SmartPtr<CProcess> process = first;
        while (process) {
            SmartPtr<CProcess> next = process->GetNextProcess();
            process->SetNextProcess(SmartPtr<CProcess>());
            process = next;
        }
    }
    if (!removed.empty()) {
        DebugMessage("The ended world's processes were removed: %u", unsigned(removed.size()));
    }
}

uint32_t GetEndedWorldCount()
{
    return g_EndedWorlds.load();
}
