#pragma once

#include "engine/Core/RecursiveLock.h"
#include "engine/Core/TimeStamp.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Creates a ZIP archive and adds entries from memory or from files on disk,
// each deflated at the default level, or stored as they are once SetStored
// asked for it. The file is complete only once Close
// (or the destructor) has written the central directory.
//
// Threads: every member takes m_Lock, so one writer may be shared.
class CZipWriter
{
public:
    static constexpr uint32_t INTERNAL_ATTRIBUTES = 128;
    // The attribute word of an entry whose time file is missing.
    static constexpr uint32_t NO_ATTRIBUTES = 0xFFFFFFFFu;
    // A plain file's attribute word (the DOS archive bit).
    static constexpr uint32_t FILE_ATTRIBUTES = 0x20u;

    CZipWriter();
    // Open (path).
    explicit CZipWriter(const char* path);
    ~CZipWriter();

    CZipWriter(const CZipWriter&) = delete;
    CZipWriter& operator=(const CZipWriter&) = delete;

    // Closes an open archive, then creates a new ZIP file at the path,
    // replacing an existing one. False for a null or empty path or a file
    // that cannot be created.
    bool Open(const char* path);
    bool IsOpen() const;
    // Entries added from now on are stored without compression: for large
    // entries read at every start, where inflating costs more than reading.
    void SetStored(bool stored);
    // Entries added from now on carry this time and attribute word whatever
    // their time file says, so that an archive made twice from the same
    // bytes is the same file (generated data checked against its sources).
    // Null goes back to the time file's stamp or the current time.
    void SetFixedStamp(const SDateTime* time, uint32_t attributes = FILE_ATTRIBUTES);

    // Adds an entry of length bytes. Its time is the fixed stamp's when one
    // is set, else the last-write time of timeFile when that file exists,
    // else the local time now; its external attributes are the fixed
    // stamp's, else timeFile's attribute word (NO_ATTRIBUTES without one);
    // its name is entryName or, when that is null, timeFile's file name.
    // 1 when the entry was written; 0 with nothing open, no bytes, length 0
    // or no name.
    int AddData(const void* bytes, size_t length, const char* timeFile, const char* entryName);
    // The same for the whole content of a file (an unreadable file gives an
    // empty entry), with the file's own time and attributes; the name is
    // entryName or the file's name.
    int AddFile(const char* path, const char* entryName);

    // Completes and closes the file. 1 when every entry and the directory
    // were written; 0 when a write failed or nothing was open.
    int Close();

    const std::string& GetPath() const { return m_Path; }

private:
    int AddEntryLocked(const void* bytes, size_t length, const char* timeFile, const char* entryName);

    mutable CRecursiveLock m_Lock;
    std::string m_Path;
    void* m_Archive = nullptr;    // minizip's zipFile, null when none is open
    bool m_WriteFailed = false;   // an entry failed since Open
    bool m_Stored = false;        // entries are stored, not deflated
    bool m_HasFixedStamp = false;
    SDateTime m_FixedTime;        // every entry's time while m_HasFixedStamp
    uint32_t m_FixedAttributes = 0;
};
