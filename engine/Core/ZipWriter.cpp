/*
 * Writes a ZIP archive through minizip: Open creates the file, AddData and AddFile both hand their
 * bytes to AddEntryLocked, and Close finishes it. One entry is opened, filled and closed within a
 * single AddEntryLocked call, so under m_Lock entries cannot interleave. A minizip failure in an
 * entry is remembered in m_WriteFailed and turns the answer of the later Close to 0, even if the
 * entries after it succeed. SetStored and SetFixedStamp only change state that the next entry
 * reads.
 */
#include "engine/Core/ZipWriter.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/FileFunctions.h"
#include "engine/Core/TimeStamp.h"
#include "platform/os/FileSearch.h"

#include <minizip/zip.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

namespace
{
// minizip writes at most an unsigned int at a time.
constexpr size_t WRITE_CHUNK_BYTES = 0x10000000u;
// The DOS attribute bits that ZIP tools read from an entry made on a DOS-like host.
constexpr uint32_t ATTRIBUTE_READ_ONLY = 0x01;
constexpr uint32_t ATTRIBUTE_DIRECTORY = 0x10;
constexpr uint32_t ATTRIBUTE_ARCHIVE = 0x20;

zipFile AsZipFile(void* archive)
{
    return static_cast<zipFile>(archive);
}

// The file's attribute word as the entry records it: minizip marks entries
// as made on a DOS-like host, so the DOS bits are what readers look for.
uint32_t GetAttributeWord(const char* path)
{
    if (!path || !*path) {
        return CZipWriter::NO_ATTRIBUTES;
    }
    std::error_code error;
    const std::filesystem::file_status status =
        std::filesystem::status(platform::ResolvePathCase(path), error);
    // A missing file also lands here, so a timeFile that names nothing on disk gives NO_ATTRIBUTES
    // and not a failure.
    if (error || !std::filesystem::exists(status)) {
        return CZipWriter::NO_ATTRIBUTES;
    }
    if (std::filesystem::is_directory(status)) {
        return ATTRIBUTE_DIRECTORY;
    }
    // A writable file gives 0x20; one whose owner may not write gives 0x20 | 0x01 = 0x21.
    // Directories have returned above with 0x10 alone.
    uint32_t word = ATTRIBUTE_ARCHIVE;
    if ((status.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none) {
        word |= ATTRIBUTE_READ_ONLY;
    }
    return word;
}

std::string GetFileNamePart(const char* path)
{
    if (!path || !*path) {
        return std::string();
    }
    std::string name(path);
    // Both separators count: "data/ui\font.tga" gives "font.tga". A path that ends in a separator
    // gives an empty name, which AddEntryLocked refuses.
    const size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}
} // namespace

CZipWriter::CZipWriter() = default;

CZipWriter::CZipWriter(const char* path)
{
    Open(path);
}

CZipWriter::~CZipWriter()
{
    Close();
}

bool CZipWriter::Open(const char* path)
{
    CRecursiveLockGuard hold(m_Lock);
    // Close takes m_Lock again while this method holds it, which works only because the lock is
    // recursive. It also clears m_Path and m_WriteFailed, so a failed Open leaves the writer
    // closed with an empty path.
    Close();
    if (!path || !*path) {
        return false;
    }
    const std::string resolved = platform::ResolvePathCase(path);
    m_Archive = zipOpen64(resolved.c_str(), APPEND_STATUS_CREATE);
    if (!m_Archive) {
        DebugMessage("ERROR: CZipWriter: cannot create the ZIP file '%s'.", resolved.c_str());
        return false;
    }
    m_Path = resolved;
    m_WriteFailed = false;
    return true;
}

bool CZipWriter::IsOpen() const
{
    CRecursiveLockGuard hold(m_Lock);
    return m_Archive != nullptr;
}

int CZipWriter::AddData(const void* bytes, size_t length, const char* timeFile, const char* entryName)
{
    CRecursiveLockGuard hold(m_Lock);
    if (!m_Archive || !bytes || length == 0) {
        return 0;
    }
    return AddEntryLocked(bytes, length, timeFile, entryName);
}

int CZipWriter::AddFile(const char* path, const char* entryName)
{
    CRecursiveLockGuard hold(m_Lock);
    if (!m_Archive || !path || !*path) {
        return 0;
    }
    std::unique_ptr<char[]> content;
    size_t length = 0;
    // A failed read is not an error here: the length goes back to 0 and an entry without data is
    // still added under the file's name.
    if (FAILED(ReadWholeFile(path, content, length))) {
        length = 0;
    }
    return AddEntryLocked(content.get(), length, path, entryName);
}

void CZipWriter::SetStored(bool stored)
{
    CRecursiveLockGuard hold(m_Lock);
    m_Stored = stored;
}

void CZipWriter::SetFixedStamp(const SDateTime* time, uint32_t attributes)
{
    CRecursiveLockGuard hold(m_Lock);
    m_HasFixedStamp = time != nullptr;
    // The time is copied, so the caller's object need not outlive the call.
    m_FixedTime = time != nullptr ? *time : SDateTime();
    m_FixedAttributes = attributes;
}

int CZipWriter::Close()
{
    CRecursiveLockGuard hold(m_Lock);
    if (!m_Archive) {
        return 0;
    }
    // The central directory is written here: until then the file is no archive.
    const int closed = zipClose(AsZipFile(m_Archive), nullptr);
    // The handle is dropped whether or not zipClose succeeded, because minizip frees it in both
    // cases; a second Close, such as the destructor's, then finds nothing open and returns 0.
    m_Archive = nullptr;
    const bool complete = closed == ZIP_OK && !m_WriteFailed;
    if (closed != ZIP_OK) {
        DebugMessage("ERROR: CZipWriter: could not complete the ZIP file '%s' (code %d).", m_Path.c_str(), closed);
    }
    // Cleared only now because the message above still names the file.
    m_Path.clear();
    m_WriteFailed = false;
    return complete ? 1 : 0;
}

int CZipWriter::AddEntryLocked(const void* bytes, size_t length, const char* timeFile, const char* entryName)
{
    // Only a null entryName falls back to the file name. An empty one is refused below, before
    // minizip is called, and leaves m_WriteFailed as it was.
    const std::string name = entryName ? std::string(entryName) : GetFileNamePart(timeFile);
    if (name.empty()) {
        DebugMessage("ERROR: CZipWriter: an entry of '%s' has no name.", m_Path.c_str());
        return 0;
    }
    SDateTime time = m_FixedTime;
    // With a fixed stamp the test ends at its first part and the disk is not asked, so the entry
    // does not depend on the clock or on the file's own time.
    if (!m_HasFixedStamp && (!timeFile || !GetFileLastWriteTime(timeFile, time))) {
        time = GetLocalDateTime();
    }
    zip_fileinfo info = {};
    info.tmz_date.tm_sec = time.second;
    info.tmz_date.tm_min = time.minute;
    info.tmz_date.tm_hour = time.hour;
    info.tmz_date.tm_mday = time.day;
    // minizip counts months from 0, as struct tm does, and adds the 1 the format wants.
    info.tmz_date.tm_mon = time.month > 0 ? time.month - 1u : 0u;
    info.tmz_date.tm_year = time.year;
    info.internal_fa = INTERNAL_ATTRIBUTES;
    info.external_fa = m_HasFixedStamp ? m_FixedAttributes : GetAttributeWord(timeFile);

    // The plain ZIP size fields have 32 bits and the value 0xFFFFFFFF is kept as the ZIP64 marker,
    // so an entry of that length or more must be announced as large before its first byte is
    // written.
    const int large = length >= 0xFFFFFFFFu ? 1 : 0;
    int result = zipOpenNewFileInZip64(AsZipFile(m_Archive), name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                       m_Stored ? 0 : Z_DEFLATED, m_Stored ? 0 : Z_DEFAULT_COMPRESSION, large);
    if (result != ZIP_OK) {
        DebugMessage("ERROR: CZipWriter: cannot add the entry '%s' to '%s' (code %d).", name.c_str(),
                     m_Path.c_str(), result);
        m_WriteFailed = true;
        return 0;
    }
    const uint8_t* next = static_cast<const uint8_t*>(bytes);
    // AddFile passes null bytes for an unreadable file; the loop is then skipped, and opening and
    // closing the entry alone records an empty one.
    size_t left = bytes ? length : 0;
    while (left > 0 && result == ZIP_OK) {
        // 0x18000000 bytes, for example, go out as 0x10000000 and then 0x08000000. The cap keeps
        // the cast to unsigned below from cutting the length.
        const size_t chunk = std::min(left, WRITE_CHUNK_BYTES);
        result = zipWriteInFileInZip(AsZipFile(m_Archive), next, unsigned(chunk));
        next += chunk;
        left -= chunk;
    }
    // Closed even after a failed write, so that the archive is not left with an open entry. The
    // write's code is the one reported when both fail, since it came first.
    const int closed = zipCloseFileInZip(AsZipFile(m_Archive));
    if (result != ZIP_OK || closed != ZIP_OK) {
        DebugMessage("ERROR: CZipWriter: writing the entry '%s' of '%s' failed (code %d).", name.c_str(),
                     m_Path.c_str(), result != ZIP_OK ? result : closed);
        m_WriteFailed = true;
        return 0;
    }
    return 1;
}
