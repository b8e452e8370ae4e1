#pragma once

#include <string>

// A named lock that at most one holder on the machine has at a time, for
// keeping a second copy of the program from starting. It is an exclusive
// flock on "<name>.lock" in the runtime folder ($XDG_RUNTIME_DIR, else /tmp,
// where the name gets the user id added so that two users do not block each
// other), or in the user folder when SUNDERMOOR_USER_DIR is set, so that runs
// with separate user folders are separate. The system drops the lock when
// the holder exits, however it ends; the file itself stays.
//
// Two objects in one process exclude each other too: each opens the file on
// its own. Child processes do not inherit the lock.
//
// Threads: one object belongs to one thread.
namespace platform
{
class CInstanceLock
{
public:
    CInstanceLock() = default;
    ~CInstanceLock();
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;

    // False only when another holder has the name. When the lock file cannot be
    // made at all the answer is true but IsHeld() is false: the program runs
    // unguarded rather than not at all, and GetLastError() tells why. Characters
    // other than letters, digits, '-', '_' and '.' in the name become '_'.
    // A second call releases what the first one took.
    bool Acquire(const std::string& name);

    void Release();
    bool IsHeld() const { return m_Fd >= 0; }

    // The errno of the last failed Acquire, 0 after a successful one.
    int GetLastError() const { return m_LastError; }

    // The file Acquire used or would use for name.
    static std::string GetLockPath(const std::string& name);

private:
    int m_Fd = -1;
    int m_LastError = 0;
};
} // namespace platform
