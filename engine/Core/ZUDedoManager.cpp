/*
 * Keeps opened layout packs in a map by file name and hands them out by reference count: the map
 * owns one reference to each pack, and GetPack adds another for its caller. The manager itself is
 * counted the same way, and CreateZUDedoManager leaves its caller with the first reference. One
 * shared instance sits behind a mutex of its own, separate from the lock that guards the map.
 */
#include "engine/Core/ZUDedoManager.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/ZUDedoFile.h"

#include <mutex>
#include <new>

CZUDedoManager::CZUDedoManager(int useLock) : m_UseLock(useLock)
{
    if (m_UseLock) {
        m_Lock = std::make_unique<CRecursiveLock>();
    }
}

CZUDedoManager::~CZUDedoManager()
{
    CRecursiveLockGuard hold(m_Lock.get());
    for (auto& [name, pack] : m_Packs) {
        pack->Release();
    }
    m_Packs.clear();
}

int CZUDedoManager::QueryInterface(int32_t id, void** out)
{
    if (!out) {
        return 0;
    }
    if (id != ZUDEDO_INTERFACE_ID && id != PACK_MANAGER_INTERFACE_ID) {
        *out = nullptr;
        return 0;
    }
    // This reference belongs to the caller. Both ids get the same IPWPackManager pointer, so the
    // void* must be cast back to that type.
    AddRef();
    *out = static_cast<IPWPackManager*>(this);
    return 1;
}

int32_t CZUDedoManager::AddRef()
{
    // The qualified name matters: a plain AddRef() here would call this override again without
    // end.
    return CCoreRefCount::AddRef();
}

int32_t CZUDedoManager::Release()
{
    return CCoreRefCount::Release();
}

int32_t CZUDedoManager::GetRefCount() const
{
    return CCoreRefCount::GetRefCount();
}

void CZUDedoManager::SetDebugName(const char* name)
{
    CCoreRefCount::SetDebugName(name);
}

int CZUDedoManager::LoadPack(const char* fileName)
{
    if (!fileName || !*fileName) {
        return 0;
    }
    CRecursiveLockGuard hold(m_Lock.get());
    // A name already kept also answers 0, so 0 does not always mean that the pack is unusable.
    if (m_Packs.count(fileName) != 0) {
        return 0;
    }
    CZUDedoFile* pack = new (std::nothrow) CZUDedoFile(fileName, m_UseLock);
    if (!pack) {
        DebugMessage("ERROR: CZUDedoManager: no memory for the layout pack '%s'.", fileName);
        return 0;
    }
    if (!pack->Open()) {
        DebugMessage("ERROR: CZUDedoManager: cannot open the layout pack '%s'.", fileName);
        // Never referenced: at count 0 it is ours to delete.
        delete pack;
        return 0;
    }
    pack->AddRef();
    m_Packs.emplace(fileName, pack);
    return 1;
}

int CZUDedoManager::UnloadPack(const char* fileName)
{
    if (!fileName) {
        return 0;
    }
    CRecursiveLockGuard hold(m_Lock.get());
    auto found = m_Packs.find(fileName);
    if (found == m_Packs.end()) {
        return 0;
    }
    CZUDedoFile* pack = found->second;
    m_Packs.erase(found);
    // Drops only the map's reference; a caller still holding one from GetPack keeps the pack
    // alive.
    pack->Release();
    return 1;
}

IZUDedo* CZUDedoManager::GetPack(const char* fileName, int loadIfMissing)
{
    if (!fileName) {
        return nullptr;
    }
    CRecursiveLockGuard hold(m_Lock.get());
    auto found = m_Packs.find(fileName);
    if (found == m_Packs.end()) {
        // LoadPack takes m_Lock again on this thread, which works only because the lock is
        // recursive.
        if (!loadIfMissing || !LoadPack(fileName)) {
            return nullptr;
        }
        found = m_Packs.find(fileName);
        if (found == m_Packs.end()) {
            return nullptr;
        }
    }
    found->second->AddRef();
    return found->second;
}

HRESULT CreateZUDedoManager(IPWPackManager** out, int useLock)
{
    if (!out) {
        return E_INVALIDARG;
    }
    *out = nullptr;
    CZUDedoManager* manager = new (std::nothrow) CZUDedoManager(useLock);
    if (!manager) {
        DebugMessage("ERROR: CreateZUDedoManager: no memory for the layout-pack manager.");
        return E_OUTOFMEMORY;
    }
    // The creation reference is dropped once the caller holds its own.
    manager->AddRef();
    void* handedOut = nullptr;
    // The count is 1 before this call, 2 after it and 1 again after Release; that last one is the
    // caller's.
    manager->QueryInterface(PACK_MANAGER_INTERFACE_ID, &handedOut);
    manager->Release();
    *out = static_cast<IPWPackManager*>(handedOut);
    return S_OK;
}

namespace
{
std::mutex g_LayoutPackManagerLock;
IPWPackManager* g_LayoutPackManager = nullptr;   // one reference
} // namespace

IPWPackManager* GetLayoutPackManager()
{
    const std::lock_guard<std::mutex> hold(g_LayoutPackManagerLock);
    if (g_LayoutPackManager == nullptr) {
        // On failure the pointer stays null, so the next call tries again.
        CreateZUDedoManager(&g_LayoutPackManager, 1);
    }
    return g_LayoutPackManager;
}

void ReleaseLayoutPackManager()
{
    IPWPackManager* manager = nullptr;
    {
        const std::lock_guard<std::mutex> hold(g_LayoutPackManagerLock);
        manager = g_LayoutPackManager;
        g_LayoutPackManager = nullptr;
    }
    if (manager != nullptr) {
        // Runs after the mutex is let go, so tearing down the packs does not hold up
        // GetLayoutPackManager.
        manager->Release();
    }
}
