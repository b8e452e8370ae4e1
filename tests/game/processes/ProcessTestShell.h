#pragma once

#include "engine/Core/ProcessManager.h"
#include "tests/engine/Shell/EmptyGameShell.h"

#include <cstdint>

// The engine shell installed with a real process manager, for tests that
// start processes through the game's starters and step the frames
// themselves.
class CProcessTestShell : public CEmptyGameShell
{
public:
    CProcessTestShell()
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
    }
    CProcessManager& Processes() { return *m_ProcessManager; }
    // One frame's process pass; the processes left.
    size_t Step(uint32_t elapsedMs)
    {
        m_ProcessManager->Update(elapsedMs);
        return m_ProcessManager->GetProcessCount();
    }
};
