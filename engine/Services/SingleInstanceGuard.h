#pragma once

#include "platform/os/InstanceLock.h"

#include <string>

// Keeps a second copy of the program from running. The entry point makes
// one, named "QuentariGame", before anything else, and ends at once when
// another copy already holds the name. The name is held for the guard's
// life and is freed by the system also when the process dies.
//
// Threads: main thread only.
class CSingleInstanceGuard
{
public:
    // initialOwner is accepted for the callers' sake: the name is taken either
    // way, since what other copies test is whether it is in use at all.
    CSingleInstanceGuard(const std::string& name, bool initialOwner);
    ~CSingleInstanceGuard();
    CSingleInstanceGuard(const CSingleInstanceGuard&) = delete;
    CSingleInstanceGuard& operator=(const CSingleInstanceGuard&) = delete;

    // 1 when another process held the name at construction.
    int IsAlreadyRunning() const { return m_AlreadyExists; }
    // 1 when the name could be reached at all (held here, or found held
    // elsewhere). 0 means the lock file could not be made: the guard then
    // protects nothing and the program runs.
    int IsCreated() const { return m_Created; }
    // The system error code (errno) of the attempt, 0 when the name was taken.
    int GetLastError() const { return m_LastError; }

    // Frees the name before destruction.
    void Close();

private:
    platform::CInstanceLock m_Lock;
    int m_AlreadyExists = 0;
    int m_Created = 0;
    int m_LastError = 0;
};
