#pragma once

#include "engine/Core/RecursiveLock.h"
#include "engine/Core/ZipEntryInfo.h"
#include "platform/os/HResult.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

// Reads a ZIP archive from a file or from a block of memory: finds entries
// by name (without regard to ASCII letter case), walks them, and reads an
// entry whole into a buffer that it keeps until it closes.
//
// Threads: every member takes m_Lock, so one reader may be shared.
class CZipReader
{
public:
    static constexpr size_t MAX_ENTRY_NAME_CHARS = 259;

    CZipReader();
    explicit CZipReader(const char* path);
    // With bytes and a length, opens them as a memory image labelled name;
    // otherwise opens name as a file.
    CZipReader(const char* name, const void* bytes, size_t length);
    ~CZipReader();

    CZipReader(const CZipReader&) = delete;
    CZipReader& operator=(const CZipReader&) = delete;

    // Closes what is open, then opens the file; a null or empty path leaves
    // the reader closed. Answers whether an archive is open.
    bool OpenFile(const char* path);
    // Closes what is open, then opens the bytes as an archive. The bytes are
    // not copied: the caller keeps them alive while the reader is open. An
    // empty name is replaced by a made-up unique label "unz...". False for no
    // bytes, length 0, or bytes that are no readable ZIP archive.
    bool OpenMemory(const char* name, const void* bytes, size_t length);
    bool IsOpen() const;

    // S_OK with the entry current (its data not yet read); E_FAIL when it is
    // absent, its record cannot be read, or nothing is open. A null or empty
    // name answers S_OK and changes nothing.
    HRESULT LocateEntry(const char* name);
    // S_OK with the first or next entry current; E_FAIL for an empty archive,
    // at the end, on an error, or when nothing is open.
    HRESULT FirstEntry();
    HRESULT NextEntry();

    // Empty when no entry is current.
    const char* GetCurrentEntryName() const;
    // The uncompressed size of the current entry; 0 when none is current.
    size_t GetCurrentEntrySize() const;
    // The current entry's record; all zero when none is current.
    SZipEntryInfo GetCurrentEntryInfo() const;
    // The whole current entry in a buffer of its size plus one zero byte, so
    // a text entry can be used as a terminated text. The same buffer on every
    // call for the same entry; it belongs to the reader and lives until Close.
    // Null for an empty, unreadable or corrupt entry (logged unless empty).
    const uint8_t* ReadCurrentEntry();
    // As ReadCurrentEntry, but a stored entry of an archive opened on a
    // memory image is answered where it lies in the image, checked and not
    // copied, and without the zero byte after it; it lives as long as the
    // image. Every other entry is read as ReadCurrentEntry reads it.
    const uint8_t* ViewCurrentEntry();
    // As ViewCurrentEntry for a stored entry of a memory image, with its CRC
    // left to the caller: a reader of a large entry checks it on another
    // thread while it reads, and trusts nothing it read until
    // IsEntryIntact has passed. Null, with nothing logged, for any other
    // entry (the caller then takes ViewCurrentEntry); null, logged, for a
    // stored entry that cannot be opened or lies outside the image.
    const uint8_t* ViewCurrentEntryUnchecked();
    // Whether the bytes carry the CRC-32 the entry's record names
    // (GetCurrentEntryInfo().crc). Any thread; touches no reader.
    static bool IsEntryIntact(const uint8_t* bytes, size_t size, uint32_t crc);

    // Frees every buffer read and closes the archive.
    void Close();

    // The file path or the memory image's label; empty when closed.
    const std::string& GetPath() const { return m_Path; }

private:
    struct SEntry
    {
        SZipEntryInfo info;
        std::unique_ptr<uint8_t[]> data;
    };

    void CloseLocked();
    HRESULT LoadCurrentInfoLocked();

    mutable CRecursiveLock m_Lock;
    std::string m_Path;
    void* m_Archive = nullptr;                      // minizip's unzFile, null when closed
    uint64_t m_ArchiveBytes = 0;                    // size of the file or image
    char m_CurrentName[MAX_ENTRY_NAME_CHARS + 1] = {};
    bool m_HasCurrent = false;
    SZipEntryInfo m_CurrentInfo;
    const uint8_t* m_CurrentData = nullptr;         // owned by m_Entries
    std::map<std::string, SEntry> m_Entries;        // every entry read, by its stored name
    SZipMemoryImage m_Image;                        // the borrowed bytes of a memory archive
};
