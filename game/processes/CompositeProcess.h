#pragma once

#include "engine/Core/Process.h"
#include "engine/Core/ProcessManager.h"

#include <cstdint>

// A process that runs a process list of its own: each of its updates
// updates the inner list with the same elapsed time, and once the inner list
// is empty it ends. A subclass fills the list (the combat texts' manager
// starts one text process in it per target). Killing it kills every inner
// process at once, so a battle's end that kills the composite stops its
// texts too; a deep search of the shell's processes
// (CProcessManager::FindProcessesOfType with the composite's type) finds
// the inner ones.
//
// The inner list starts empty with time scale 1: the outer manager has
// scaled the time already.
//
// Threads: the game thread (the shell's process manager).
class CCompositeProcess : public CProcess, public CProcessManager
{
public:
    explicit CCompositeProcess(uint32_t type);
    // The inner processes are removed without being killed.
    ~CCompositeProcess() override;

    void OnUpdate(uint32_t elapsedMs) override;
    // Sets the dead flag, then kills and removes every inner process.
    void Kill() override;
};
