#include "platform/os/ProcessSpawn.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

extern char** environ;

namespace platform
{
namespace
{
// The pid once the child is reaped, 0 while it runs, -1 (errno set) when it cannot be waited for.
pid_t ReapChild(pid_t pid, int& status, bool block)
{
    for (;;) {
        const pid_t result = ::waitpid(pid, &status, block ? 0 : WNOHANG);
        if (result >= 0 || errno != EINTR) {
            return result;
        }
    }
}
} // namespace

CProcessSpawn::~CProcessSpawn()
{
    IsRunning();
}

bool CProcessSpawn::Start(const std::string& program, const std::vector<std::string>& arguments, bool hidden)
{
    if (program.empty() || IsRunning()) {
        return false;
    }
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    // The child starts with no blocked signals and default actions, whatever this process changed.
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) {
        return false;
    }
    sigset_t emptyMask;
    sigemptyset(&emptyMask);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signalNumber : {SIGPIPE, SIGINT, SIGTERM, SIGQUIT, SIGHUP, SIGCHLD}) {
        sigaddset(&defaults, signalNumber);
    }
    posix_spawnattr_setsigmask(&attributes, &emptyMask);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    const int result = ::posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (result != 0) {
        return false;
    }
    m_Pid = pid;
    m_Exited = false;
    m_ExitCode = -1;
    return true;
}

EProcessWait CProcessSpawn::Wait(uint32_t timeoutMs)
{
    if (m_Pid < 0) {
        return PROCESS_WAIT_FAILED;
    }
    if (m_Exited) {
        return PROCESS_EXITED;
    }
    int status = 0;
    if (timeoutMs == PROCESS_WAIT_INFINITE) {
        const pid_t result = ReapChild(m_Pid, status, true);
        if (result <= 0) {
            return PROCESS_WAIT_FAILED;
        }
        OnReaped(status);
        return PROCESS_EXITED;
    }
    // Polling with a growing pause: the waits here are for a program that runs
    // for seconds, so a few milliseconds late do not matter.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        const pid_t result = ReapChild(m_Pid, status, false);
        if (result < 0) {
            return PROCESS_WAIT_FAILED;
        }
        if (result > 0) {
            OnReaped(status);
            return PROCESS_EXITED;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            return PROCESS_TIMED_OUT;
        }
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
}

bool CProcessSpawn::Terminate()
{
    if (!IsRunning()) {
        return m_Pid >= 0;
    }
    ::kill(m_Pid, SIGKILL);
    // SIGKILL cannot be caught, but a child stuck in the kernel may take a moment to go.
    return Wait(5000) == PROCESS_EXITED;
}

bool CProcessSpawn::IsRunning()
{
    if (m_Pid < 0 || m_Exited) {
        return false;
    }
    int status = 0;
    const pid_t result = ReapChild(m_Pid, status, false);
    if (result > 0) {
        OnReaped(status);
        return false;
    }
    // -1 means it is not our child any more (SIGCHLD ignored, or reaped elsewhere).
    return result == 0;
}

void CProcessSpawn::OnReaped(int status)
{
    m_Exited = true;
    if (WIFEXITED(status)) {
        m_ExitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        m_ExitCode = 128 + WTERMSIG(status);
    } else {
        m_ExitCode = -1;
    }
}
} // namespace platform
