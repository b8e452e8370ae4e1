#include "game/Defs/GlobalDefs.h"

#include "engine/Core/DebugLog.h"
#include "game/Defs/OrvaneDefs.h"

#include <atomic>
#include <mutex>
#include <new>

namespace
{
std::atomic<COrvaneDefs*> g_GlobalDefs{nullptr};
std::mutex g_GlobalDefsLock;   // serialises creation, replacement and release

// Under g_GlobalDefsLock.
void ReleaseLocked()
{
    COrvaneDefs* old = g_GlobalDefs.exchange(nullptr);
    if (old != nullptr) {
        old->Release();
    }
}
}

COrvaneDefs* GetGlobalDefs()
{
    return g_GlobalDefs.load();
}

COrvaneDefs* CreateGlobalDefs()
{
    // Made, and the old record let go, outside the lock: a record is large,
    // and loading threads reading several files may each make one.
    COrvaneDefs* defs = new (std::nothrow) COrvaneDefs();
    if (defs == nullptr) {
        std::lock_guard<std::mutex> hold(g_GlobalDefsLock);
        ReleaseLocked();
        EchoDebugMessage("ERROR: CreateGlobalDefs could not allocate the global constants record");
        return nullptr;
    }
    defs->AddRef();   // the global's
    defs->AddRef();   // the caller's
    COrvaneDefs* old = nullptr;
    {
        std::lock_guard<std::mutex> hold(g_GlobalDefsLock);
        old = g_GlobalDefs.exchange(defs);
    }
    if (old != nullptr) {
        old->Release();
    }
    return defs;
}

int LoadGlobalDefs(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // An image may hold the record more than once, and loading threads read
    // its blocks side by side: the loads go one at a time, each into the
    // global record it holds a reference to, so that no other load or
    // creation frees the record while it is being read into.
    static std::mutex loads;
    std::lock_guard<std::mutex> loading(loads);
    COrvaneDefs* defs = nullptr;
    {
        std::lock_guard<std::mutex> hold(g_GlobalDefsLock);
        defs = g_GlobalDefs.load();
        if (defs != nullptr) {
            defs->AddRef();
        }
    }
    if (defs == nullptr) {
        defs = CreateGlobalDefs();
        if (defs == nullptr) {
            return 0;
        }
    }
    const int loaded = defs->Load(archive);
    defs->Release();
    return loaded;
}

int SaveGlobalDefs(CSaveArchive* archive)
{
    COrvaneDefs* defs = GetGlobalDefs();
    if (archive == nullptr || defs == nullptr) {
        return 0;
    }
    return defs->Save(archive);
}

void RestoreGlobalDefs(COrvaneDefs* defs)
{
    if (defs != nullptr) {
        defs->AddRef();   // the global's
    }
    COrvaneDefs* old = nullptr;
    {
        std::lock_guard<std::mutex> hold(g_GlobalDefsLock);
        old = g_GlobalDefs.exchange(defs);
    }
    if (old != nullptr) {
        old->Release();
    }
}

void ReleaseGlobalDefs()
{
    std::lock_guard<std::mutex> hold(g_GlobalDefsLock);
    ReleaseLocked();
}
