#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/IPWPackManager.h"
#include "engine/Core/RecursiveLock.h"
#include "platform/os/HResult.h"

#include <map>
#include <memory>
#include <string>

class CZUDedoFile;

// The program's layout-pack manager (see IPWPackManager). Each kept pack
// holds one reference of the manager's, dropped by UnloadPack and the
// destructor. Pack names are compared as whole strings.
//
// Threads: with useLock every operation takes m_Lock (and, while holding it,
// may create and open a pack, which takes the pack's own lock); without it
// the manager belongs to one thread.
class CZUDedoManager : public IPWPackManager, public CCoreRefCount
{
public:
    explicit CZUDedoManager(int useLock);
    ~CZUDedoManager() override;

    CZUDedoManager(const CZUDedoManager&) = delete;
    CZUDedoManager& operator=(const CZUDedoManager&) = delete;

    int QueryInterface(int32_t id, void** out) override;
    int32_t AddRef() override;
    int32_t Release() override;
    int32_t GetRefCount() const override;
    void SetDebugName(const char* name) override;

    int LoadPack(const char* fileName) override;
    int UnloadPack(const char* fileName) override;
    IZUDedo* GetPack(const char* fileName, int loadIfMissing) override;

private:
    std::map<std::string, CZUDedoFile*> m_Packs;   // one reference each
    int m_UseLock;
    std::unique_ptr<CRecursiveLock> m_Lock;        // only with m_UseLock
};

// Makes a manager and hands it out with the caller's only reference, which
// the caller releases. S_OK, or E_INVALIDARG for a null out and
// E_OUTOFMEMORY when it cannot be made (*out then null).
HRESULT CreateZUDedoManager(IPWPackManager** out, int useLock);

// The process-wide manager of the layout packs the GUI reads (with its
// lock), made on the first call. Borrowed, no reference for the caller:
// valid until ReleaseLayoutPackManager, which the layout cache calls under
// its own lock, so the layout loader (also under that lock) never sees it
// go. Null only when it cannot be made.
IPWPackManager* GetLayoutPackManager();
// Drops the process-wide manager and every pack it keeps; the next
// GetLayoutPackManager makes a new one.
void ReleaseLayoutPackManager();
