#pragma once

#include "engine/Core/ProcessManager.h"
#include "engine/ResourceManager.h"
#include "tests/engine/Shell/EmptyGameShell.h"

#include <cstdint>

// The engine shell installed with a real process manager, for tests that
// start processes through the game's starters and step the frames
// themselves. A world map view the processes start makes the global
// resource manager when there is none (the program makes it at start and
// lets it go at the end); one made while the shell runs goes with the
// shell, so no later test finds a cache it never set up.
class CProcessTestShell : public CEmptyGameShell
{
public:
    CProcessTestShell() : m_HadResources(CResourceManager::GetGlobal() != nullptr)
    {
        m_ProcessManager = new CProcessManager();
        SetBasicGameShell(this);
    }
    ~CProcessTestShell() override
    {
        m_ProcessManager->RemoveAll(1);
        delete m_ProcessManager;
        m_ProcessManager = nullptr;
        SetBasicGameShell(nullptr);
        if (!m_HadResources) {
            CResourceManager::ReleaseGlobal();
        }
    }
    CProcessManager& Processes() { return *m_ProcessManager; }
    // One frame's process pass; the processes left.
    size_t Step(uint32_t elapsedMs)
    {
        m_ProcessManager->Update(elapsedMs);
        return m_ProcessManager->GetProcessCount();
    }

private:
    bool m_HadResources;
};
