/*
 * Takes a named lock on construction and turns the outcome into three numbers that stay as they
 * are even after the lock is released.
 */
#include "engine/Services/SingleInstanceGuard.h"

#include "engine/Core/DebugLog.h"

CSingleInstanceGuard::CSingleInstanceGuard(const std::string& name, bool initialOwner)
{
    // Also true when the lock file could not be made, which is why IsHeld is asked separately
    // below.
    const bool nameFree = m_Lock.Acquire(name);
    m_AlreadyExists = nameFree ? 0 : 1;
    m_Created = (m_Lock.IsHeld() || m_AlreadyExists) ? 1 : 0;
    m_LastError = m_Lock.GetLastError();
    if (!m_Created) {
        EchoDebugMessage("WARNING: CSingleInstanceGuard: lock file %s could not be made (error %d), "
                         "running without a single-instance guard",
                         platform::CInstanceLock::GetLockPath(name).c_str(), m_LastError);
    }
}

CSingleInstanceGuard::~CSingleInstanceGuard()
{
    Close();
}

void CSingleInstanceGuard::Close()
{
    m_Lock.Release();
}
