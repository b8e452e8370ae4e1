/*
 * Hands out the buffer's bytes under a lock count that Unlock lowers but never takes below zero.
 */
#include "engine/Renderer/MeshBuffer.h"

HRESULT CMeshBuffer::LockForReading(const void** data)
{
    if (data == nullptr) {
        return E_INVALIDARG;
    }
    *data = nullptr;
    if (m_Bytes.empty()) {
        return E_FAIL;
    }
    m_Locks.fetch_add(1);
    *data = m_Bytes.data();
    return S_OK;
}

HRESULT CMeshBuffer::Unlock()
{
    int32_t locks = m_Locks.load();
    while (locks > 0) {
        // A failed exchange reloads locks, so the loop tests the fresh count against zero again.
        if (m_Locks.compare_exchange_weak(locks, locks - 1)) {
            return S_OK;
        }
    }
    return E_FAIL;
}
