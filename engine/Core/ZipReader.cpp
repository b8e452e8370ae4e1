#include "engine/Core/ZipReader.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/ZipHelpers.h"

#include <zlib.h>

#include <atomic>
#include <string>

namespace
{
static_assert(CZipReader::MAX_ENTRY_NAME_CHARS == ZIP_ENTRY_NAME_CHARS, "one name limit for every ZIP reader");

// Labels for memory images opened without a name; nothing is made on disk.
std::string MakeImageLabel()
{
    static std::atomic<uint32_t> s_NextLabel{1};
    return "unz" + std::to_string(s_NextLabel.fetch_add(1));
}
} // namespace

CZipReader::CZipReader() = default;

CZipReader::CZipReader(const char* path)
{
    OpenFile(path);
}

CZipReader::CZipReader(const char* name, const void* bytes, size_t length)
{
    if (bytes && length > 0) {
        OpenMemory(name, bytes, length);
    } else {
        OpenFile(name);
    }
}

CZipReader::~CZipReader()
{
    Close();
}

bool CZipReader::OpenFile(const char* path)
{
    CRecursiveLockGuard hold(m_Lock);
    CloseLocked();
    if (!path || !*path) {
        return false;
    }
    m_Archive = OpenZipArchive(path, nullptr, &m_ArchiveBytes);
    if (m_Archive) {
        m_Path = path;
    }
    return m_Archive != nullptr;
}

bool CZipReader::OpenMemory(const char* name, const void* bytes, size_t length)
{
    CRecursiveLockGuard hold(m_Lock);
    CloseLocked();
    m_Path = (name && *name) ? std::string(name) : MakeImageLabel();
    if (!bytes || length == 0) {
        m_Path.clear();
        return false;
    }
    m_Image.bytes = static_cast<const uint8_t*>(bytes);
    m_Image.length = length;
    m_Archive = OpenZipArchive(m_Path.c_str(), &m_Image, &m_ArchiveBytes);
    if (!m_Archive) {
        CloseLocked();
    }
    return m_Archive != nullptr;
}

bool CZipReader::IsOpen() const
{
    CRecursiveLockGuard hold(m_Lock);
    return m_Archive != nullptr;
}

HRESULT CZipReader::LocateEntry(const char* name)
{
    if (!name || !*name) {
        return S_OK;
    }
    CRecursiveLockGuard hold(m_Lock);
    if (!m_Archive) {
        return E_FAIL;
    }
    // minizip refuses longer names outright; none can match a stored entry we read.
    if (unzLocateFile(AsUnzipFile(m_Archive), name, ZIP_NAMES_IGNORE_CASE) != UNZ_OK) {
        return E_FAIL;
    }
    return LoadCurrentInfoLocked();
}

HRESULT CZipReader::FirstEntry()
{
    CRecursiveLockGuard hold(m_Lock);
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
    return LoadCurrentInfoLocked();
}

HRESULT CZipReader::NextEntry()
{
    CRecursiveLockGuard hold(m_Lock);
    if (!m_Archive || !m_HasCurrent || unzGoToNextFile(AsUnzipFile(m_Archive)) != UNZ_OK) {
        return E_FAIL;
    }
    return LoadCurrentInfoLocked();
}

const char* CZipReader::GetCurrentEntryName() const
{
    CRecursiveLockGuard hold(m_Lock);
    return m_CurrentName;
}

size_t CZipReader::GetCurrentEntrySize() const
{
    CRecursiveLockGuard hold(m_Lock);
    return m_HasCurrent ? size_t(m_CurrentInfo.uncompressedSize) : 0;
}

SZipEntryInfo CZipReader::GetCurrentEntryInfo() const
{
    CRecursiveLockGuard hold(m_Lock);
    return m_HasCurrent ? m_CurrentInfo : SZipEntryInfo();
}

const uint8_t* CZipReader::ReadCurrentEntry()
{
    CRecursiveLockGuard hold(m_Lock);
    if (!m_Archive || !m_HasCurrent) {
        return nullptr;
    }
    if (m_CurrentData) {
        return m_CurrentData;
    }
    auto found = m_Entries.find(m_CurrentName);
    if (found != m_Entries.end()) {
        m_CurrentData = found->second.data.get();
        return m_CurrentData;
    }
    std::unique_ptr<uint8_t[]> data = ReadCurrentZipEntryData(AsUnzipFile(m_Archive), m_CurrentInfo, m_ArchiveBytes,
                                                              1, m_Path.c_str(), m_CurrentName,
                                                              m_Image.bytes ? &m_Image : nullptr);
    if (!data) {
        return nullptr;
    }
    SEntry& entry = m_Entries[m_CurrentName];
    entry.info = m_CurrentInfo;
    entry.data = std::move(data);
    m_CurrentData = entry.data.get();
    return m_CurrentData;
}

const uint8_t* CZipReader::ViewCurrentEntry()
{
    CRecursiveLockGuard hold(m_Lock);
    if (!m_Archive || !m_HasCurrent) {
        return nullptr;
    }
    if (!m_Image.bytes || m_CurrentInfo.method != 0) {
        return ReadCurrentEntry();
    }
    return ViewStoredZipEntryData(AsUnzipFile(m_Archive), m_CurrentInfo, m_Image, m_Path.c_str(), m_CurrentName);
}

const uint8_t* CZipReader::ViewCurrentEntryUnchecked()
{
    CRecursiveLockGuard hold(m_Lock);
    if (!m_Archive || !m_HasCurrent || !m_Image.bytes || m_CurrentInfo.method != 0) {
        return nullptr;
    }
    return ViewStoredZipEntryData(AsUnzipFile(m_Archive), m_CurrentInfo, m_Image, m_Path.c_str(), m_CurrentName,
                                  false);
}

bool CZipReader::IsEntryIntact(const uint8_t* bytes, size_t size, uint32_t crc)
{
    if (bytes == nullptr) {
        return size == 0 && crc == 0;
    }
    return uint32_t(crc32_z(0, bytes, size)) == crc;
}

void CZipReader::Close()
{
    CRecursiveLockGuard hold(m_Lock);
    CloseLocked();
}

void CZipReader::CloseLocked()
{
    m_CurrentData = nullptr;
    m_Entries.clear();
    if (m_Archive) {
        unzClose(AsUnzipFile(m_Archive));
        m_Archive = nullptr;
    }
    m_Image = SZipMemoryImage();
    m_ArchiveBytes = 0;
    m_HasCurrent = false;
    m_CurrentName[0] = 0;
    m_CurrentInfo = SZipEntryInfo();
    m_Path.clear();
}

HRESULT CZipReader::LoadCurrentInfoLocked()
{
    m_CurrentData = nullptr;
    m_HasCurrent = ReadCurrentZipEntryInfo(AsUnzipFile(m_Archive), m_CurrentName, m_CurrentInfo) != 0;
    if (!m_HasCurrent) {
        DebugMessage("ERROR: CZipReader: cannot read an entry record of '%s'.", m_Path.c_str());
        return E_FAIL;
    }
    return S_OK;
}
