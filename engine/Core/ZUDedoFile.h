#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/IZUDedo.h"
#include "engine/Core/RecursiveLock.h"
#include "engine/Core/ZipEntryInfo.h"

#include <map>
#include <memory>
#include <string>

// One layout pack (see IZUDedo): the ZIP archive at a path and the cache of
// the entries read from it. The first GetEntryData or GetEntrySize of an
// entry inflates it; every later call for the same name answers the cached
// bytes, which live as long as the pack. Made by the pack manager.
//
// Threads: with useLock every operation takes m_Lock, so the pack may be
// shared; without it the pack belongs to one thread.
class CZUDedoFile : public IZUDedo, public CCoreRefCount
{
public:
    static constexpr size_t MAX_ENTRY_NAME_CHARS = 259;

    // Opens nothing yet: see Open.
    CZUDedoFile(const char* path, int useLock);
    ~CZUDedoFile() override;

    CZUDedoFile(const CZUDedoFile&) = delete;
    CZUDedoFile& operator=(const CZUDedoFile&) = delete;

    int QueryInterface(int32_t id, void** out) override;
    int32_t AddRef() override;
    int32_t Release() override;
    int32_t GetRefCount() const override;
    void SetDebugName(const char* name) override;

    size_t GetEntrySize(const char* name) override;
    const uint8_t* GetEntryData(const char* name) override;
    HRESULT FirstEntry() override;
    const char* GetCurrentEntryName() const override;
    HRESULT NextEntry() override;
    const uint8_t* ReadCurrentEntry(size_t* size) override;

    // Opens the archive when not yet open; answers whether it is open.
    bool Open();

    const std::string& GetPath() const { return m_Path; }

private:
    struct SCachedEntry
    {
        SZipEntryInfo info;
        std::unique_ptr<uint8_t[]> data;
        size_t size = 0;
    };

    HRESULT LoadCurrentInfo();
    // Null and size 0 when the current entry cannot be read.
    const SCachedEntry* ReadCurrentEntryToCache();

    std::string m_Path;
    void* m_Archive = nullptr;                        // minizip's unzFile, null until Open
    uint64_t m_ArchiveBytes = 0;
    char m_CurrentName[MAX_ENTRY_NAME_CHARS + 1] = {};
    bool m_HasCurrent = false;
    SZipEntryInfo m_CurrentInfo;
    std::map<std::string, SCachedEntry> m_Cache;      // by the entry's stored name
    int m_UseLock;
    std::unique_ptr<CRecursiveLock> m_Lock;           // only with m_UseLock
};
