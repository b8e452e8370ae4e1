/*
 * Reads the entries of one ZIP archive, by name or by walking them in order, and keeps each
 * unpacked entry in a cache. Open must succeed before entries can be read. Lookups and the walk
 * share one position: the archive handle's current file together with m_CurrentName, m_CurrentInfo
 * and m_HasCurrent. Both end in ReadCurrentEntryToCache, which unpacks an entry on its first read
 * and afterwards returns the stored copy.
 */
#include "engine/Core/ZUDedoFile.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/ZipHelpers.h"

namespace
{
static_assert(CZUDedoFile::MAX_ENTRY_NAME_CHARS == ZIP_ENTRY_NAME_CHARS, "one name limit for every ZIP reader");
} // namespace

CZUDedoFile::CZUDedoFile(const char* path, int useLock) : m_Path(path ? path : ""), m_UseLock(useLock)
{
    // Without useLock the pointer stays null, and that null is what the guards in the methods
    // below receive. The lock has to be recursive because GetEntrySize holds it while calling
    // GetEntryData.
    if (m_UseLock) {
        m_Lock = std::make_unique<CRecursiveLock>();
    }
}

CZUDedoFile::~CZUDedoFile()
{
    if (m_Archive) {
        unzClose(AsUnzipFile(m_Archive));
        m_Archive = nullptr;
    }
}

int CZUDedoFile::QueryInterface(int32_t id, void** out)
{
    if (!out) {
        return 0;
    }
    if (id != ZUDEDO_INTERFACE_ID && id != PACK_MANAGER_INTERFACE_ID) {
        *out = nullptr;
        return 0;
    }
    // The reference added here belongs to the caller, who gives it back with Release. Both
    // accepted ids yield the same IZUDedo pointer.
    AddRef();
    *out = static_cast<IZUDedo*>(this);
    return 1;
}

int32_t CZUDedoFile::AddRef()
{
    // The qualification matters: a plain AddRef() here would call this method again without end.
    // The same holds for the three forwarders below.
    return CCoreRefCount::AddRef();
}

int32_t CZUDedoFile::Release()
{
    return CCoreRefCount::Release();
}

int32_t CZUDedoFile::GetRefCount() const
{
    return CCoreRefCount::GetRefCount();
}

void CZUDedoFile::SetDebugName(const char* name)
{
    CCoreRefCount::SetDebugName(name);
}

size_t CZUDedoFile::GetEntrySize(const char* name)
{
    CRecursiveLockGuard hold(m_Lock.get());
    if (!name || !*name) {
        return 0;
    }
    auto cached = m_Cache.find(name);
    if (cached != m_Cache.end()) {
        return cached->second.size;
    }
    if (!GetEntryData(name) || !m_HasCurrent) {
        return 0;
    }
    // The entry is cached under its stored name, which may differ from the requested one in letter
    // case. GetEntryData has just made it current, so m_CurrentName is the right key.
    cached = m_Cache.find(m_CurrentName);
    return cached != m_Cache.end() ? cached->second.size : 0;
}

// A lookup that misses the cache moves the shared position, so a NextEntry after it continues from
// the entry found here, not from where the walk stood. A cache hit leaves the position alone.
const uint8_t* CZUDedoFile::GetEntryData(const char* name)
{
    CRecursiveLockGuard hold(m_Lock.get());
    if (!name || !*name || !m_Archive) {
        return nullptr;
    }
    auto cached = m_Cache.find(name);
    if (cached != m_Cache.end()) {
        return cached->second.data.get();
    }
    // Asked under another letter case than the stored name: locating is
    // cheap, and the cache may already hold the entry under its stored name.
    if (unzLocateFile(AsUnzipFile(m_Archive), name, ZIP_NAMES_IGNORE_CASE) != UNZ_OK ||
        FAILED(LoadCurrentInfo())) {
        return nullptr;
    }
    const SCachedEntry* entry = ReadCurrentEntryToCache();
    return entry ? entry->data.get() : nullptr;
}

HRESULT CZUDedoFile::FirstEntry()
{
    CRecursiveLockGuard hold(m_Lock.get());
    if (!m_Archive) {
        return E_FAIL;
    }
    unz_global_info64 global = {};
    if (unzGetGlobalInfo64(AsUnzipFile(m_Archive), &global) != UNZ_OK || global.number_entry == 0 ||
        unzGoToFirstFile(AsUnzipFile(m_Archive)) != UNZ_OK) {
        m_HasCurrent = false;
        m_CurrentName[0] = 0;
        return E_FAIL;
    }
    return LoadCurrentInfo();
}

const char* CZUDedoFile::GetCurrentEntryName() const
{
    CRecursiveLockGuard hold(m_Lock.get());
    // Points into the object's own buffer, which a later move or lookup rewrites; the lock covers
    // only this call.
    return m_CurrentName;
}

HRESULT CZUDedoFile::NextEntry()
{
    CRecursiveLockGuard hold(m_Lock.get());
    // At the end of the archive the last entry stays current, so its name and data can still be
    // read after the E_FAIL.
    if (!m_Archive || !m_HasCurrent || unzGoToNextFile(AsUnzipFile(m_Archive)) != UNZ_OK) {
        return E_FAIL;
    }
    return LoadCurrentInfo();
}

const uint8_t* CZUDedoFile::ReadCurrentEntry(size_t* size)
{
    CRecursiveLockGuard hold(m_Lock.get());
    const SCachedEntry* entry = ReadCurrentEntryToCache();
    if (size) {
        *size = entry ? entry->size : 0;
    }
    return entry ? entry->data.get() : nullptr;
}

bool CZUDedoFile::Open()
{
    CRecursiveLockGuard hold(m_Lock.get());
    // An archive already open is kept, and a failed attempt leaves the handle null, so a later
    // call tries again.
    if (!m_Archive) {
        m_Archive = OpenZipArchive(m_Path.c_str(), nullptr, &m_ArchiveBytes);
    }
    return m_Archive != nullptr;
}

HRESULT CZUDedoFile::LoadCurrentInfo()
{
    // A record that cannot be read leaves no current entry: NextEntry and ReadCurrentEntry then
    // fail until FirstEntry or a lookup loads one.
    m_HasCurrent = ReadCurrentZipEntryInfo(AsUnzipFile(m_Archive), m_CurrentName, m_CurrentInfo) != 0;
    if (!m_HasCurrent) {
        DebugMessage("ERROR: CZUDedoFile: cannot read an entry record of '%s'.", m_Path.c_str());
        return E_FAIL;
    }
    return S_OK;
}

const CZUDedoFile::SCachedEntry* CZUDedoFile::ReadCurrentEntryToCache()
{
    if (!m_Archive || !m_HasCurrent) {
        return nullptr;
    }
    auto cached = m_Cache.find(m_CurrentName);
    if (cached != m_Cache.end()) {
        return &cached->second;
    }
    std::unique_ptr<uint8_t[]> data = ReadCurrentZipEntryData(AsUnzipFile(m_Archive), m_CurrentInfo, m_ArchiveBytes,
                                                              0, m_Path.c_str(), m_CurrentName, nullptr);
    if (!data) {
        return nullptr;
    }
    // Inserted only after the data was read, so a failed read leaves no empty entry behind and the
    // next request tries again. No method here removes an entry, so data pointers handed out last
    // as long as this object.
    SCachedEntry& entry = m_Cache[m_CurrentName];
    entry.info = m_CurrentInfo;
    entry.data = std::move(data);
    entry.size = size_t(m_CurrentInfo.uncompressedSize);
    return &entry;
}
