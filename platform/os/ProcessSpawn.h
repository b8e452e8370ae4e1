#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Starting a helper program (the atlas generator) and waiting for it. The
// program is run directly with an argument vector, never through a shell,
// so no argument is ever interpreted as shell syntax.
//
// Threads: one object belongs to one thread.
namespace platform
{
constexpr uint32_t PROCESS_WAIT_INFINITE = 0xFFFFFFFFu;

enum EProcessWait
{
    PROCESS_EXITED,      // the exit code is known
    PROCESS_TIMED_OUT,   // still running
    PROCESS_WAIT_FAILED, // nothing started, or the child could not be waited for
};

class CProcessSpawn
{
public:
    CProcessSpawn() = default;
    // Reaps a child that has ended; one still running is left to run.
    ~CProcessSpawn();
    CProcessSpawn(const CProcessSpawn&) = delete;
    CProcessSpawn& operator=(const CProcessSpawn&) = delete;

    // program is a path (no search along PATH); arguments follow the program
    // name, which the child gets as its first argument. hidden is accepted for
    // the callers' sake: there is no console window to hide here. False when the
    // program could not be started (missing, not executable) or one is already
    // running under this object.
    bool Start(const std::string& program, const std::vector<std::string>& arguments, bool hidden = false);

    // timeoutMs may be PROCESS_WAIT_INFINITE. Waiting again after PROCESS_EXITED
    // answers PROCESS_EXITED at once.
    EProcessWait Wait(uint32_t timeoutMs);

    // After PROCESS_EXITED: the exit status, or 128 + the signal number for a
    // child ended by a signal, as shells report it. -1 before.
    int32_t GetExitCode() const { return m_ExitCode; }

    // Kills the child (SIGKILL) and reaps it; true when it has ended. The exit
    // code then tells the signal.
    bool Terminate();

    bool IsRunning();
    int32_t GetProcessId() const { return m_Pid; }

private:
    // Records the status of a reaped child.
    void OnReaped(int status);

    int32_t m_Pid = -1;       // -1: nothing started
    bool m_Exited = false;
    int32_t m_ExitCode = -1;
};
} // namespace platform
