#pragma once

#include "engine/Core/Process.h"
#include "engine/Core/SmartPtr.h"

#include <cstdint>

class CBasicGameShell;
class CProcessManager;

// shellplay's "processes" command: from then on one line on stdout per
// event of the shell's process list, "process: frame F +NAME type T" for a
// process added, "+>" for a follow-up started in its predecessor's place
// and "-" for a dead process taken out. F counts the passes of the shell's
// process list since the command, so a script run with the same frame
// times prints the same lines. The popup manager's events print as
// "popup: frame F EVENT KIND WINDOW" in the same count. A request the popup
// manager drops as obsolete before it shows is told without the command
// too, for as long as the watch exists: "popup: dropped obsolete KIND WINDOW".
//
// Threads: the game thread.
class CShellProcessWatch
{
public:
    // Hears the popup manager's events from here on.
    CShellProcessWatch();
    ~CShellProcessWatch();
    CShellProcessWatch(const CShellProcessWatch&) = delete;
    CShellProcessWatch& operator=(const CShellProcessWatch&) = delete;

    // 0 without a process list. Watching twice goes on with the one count.
    int Start(CBasicGameShell& shell);
    void Stop();
    bool IsWatching() const { return m_Manager != nullptr; }
    uint32_t GetFrame() const { return m_Frame; }

private:
    class CFrameCounter;

    const CProcessManager* m_Manager = nullptr;
    SmartPtr<CProcess> m_Counter;
    uint32_t m_Frame = 0;
};

// The message boxes (popup kinds 61 to 64) the popup manager opened while a
// watch existed.
uint32_t CountMessageBoxesOpened();
