#include "engine/Core/CoreRefCount.h"

CCoreRefCount::CCoreRefCount(const CCoreRefCount& other)
    : m_KeepAlive(other.m_KeepAlive.load()), m_DebugName(other.m_DebugName.load())
{
}

CCoreRefCount& CCoreRefCount::operator=(const CCoreRefCount& other)
{
    // The references held on this object stay as they are: the holders still
    // point at it, whatever value it now has.
    m_KeepAlive = other.m_KeepAlive.load();
    m_DebugName = other.m_DebugName.load();
    return *this;
}

CCoreRefCount::~CCoreRefCount() = default;

int32_t CCoreRefCount::AddRef()
{
    return m_RefCount.fetch_add(1) + 1;
}

int32_t CCoreRefCount::Release()
{
    int32_t count = m_RefCount.load();
    do {
        if (count <= 0) {
            // Nothing to release: deleting here would delete an object that
            // someone else may still hold or that was never counted.
            m_OverReleases.fetch_add(1);
            return 0;
        }
    } while (!m_RefCount.compare_exchange_weak(count, count - 1));
    const int32_t remaining = count - 1;
    if (remaining == 0 && m_KeepAlive.load() == 0) {
        delete this;
    }
    return remaining;
}

int32_t CCoreRefCount::GetRefCount() const
{
    return m_RefCount.load();
}

void CCoreRefCount::SetKeepAlive(int32_t keepAlive)
{
    m_KeepAlive = keepAlive;
}

int32_t CCoreRefCount::GetKeepAlive() const
{
    return m_KeepAlive.load();
}

void CCoreRefCount::SetDebugName(const char* name)
{
    m_DebugName = name;
}

const char* CCoreRefCount::GetDebugName() const
{
    return m_DebugName.load();
}

int32_t CCoreRefCount::GetOverReleaseCount() const
{
    return m_OverReleases.load();
}
