#pragma once

#include "engine/Core/MemBuffer.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CSaveArchive;

// A reader or writer handed to LoadWith and SaveWith. Any result it returns
// is ignored: a reader that finds its data unusable calls SetError.
using SaveArchiveCallback = std::function<void(CSaveArchive* archive)>;

// The versioned binary stream of saved games, of the definition image and of
// the sub-records of game events. The stream is a header (format version and
// build number, 32-bit little-endian) followed by whatever the writers put
// in, read back in the same order: values little-endian, strings as a 32-bit
// length and the bytes without terminator, string vectors as a 32-bit count
// and each string. On disk the stream is the entry "Save.tmp" of a ZIP file,
// beside "Description.txt" and "TimeInGame.txt".
//
// Every read is bounded by the bytes of the stream, not by the buffer's
// storage. The first read that would pass the end logs an "ERROR: " line and
// sets a sticky error: from then on every read yields zeros or empty values
// and answers 0, and LoadWith, OpenFromMemory and SaveWith fail. Readers may
// therefore read a whole record and test HasError once at the end; before
// allocating for a stored count they use ReadCount, which checks the count
// against the bytes that remain.
//
// Threads: one thread at a time; no lock.
class CSaveArchive
{
public:
    static constexpr size_t DEFAULT_INITIAL_SIZE = 0x100000;
    static constexpr size_t DEFAULT_GROWTH_STEP = 0x100000;
    static constexpr int32_t NO_MINIMUM_VERSION = -1;
    static constexpr int32_t NO_BUILD_NUMBER = -1;

    static constexpr int32_t MODE_NEW = 0;
    static constexpr int32_t MODE_WRITING = 1;   // header written
    static constexpr int32_t MODE_READING = 2;   // after ResetForLoad

    // Entry names of the ZIP file of a saved game.
    static constexpr const char* STREAM_ENTRY = "Save.tmp";
    static constexpr const char* DESCRIPTION_ENTRY = "Description.txt";
    static constexpr const char* TIME_IN_GAME_ENTRY = "TimeInGame.txt";

    // path: the file of the archive or a label for an in-memory archive;
    // null is taken as empty. version is both the version written and the
    // version expected on reading. With writeHeader nonzero the archive is in
    // MODE_WRITING and the header is written at once.
    CSaveArchive(const char* path, int32_t version, int32_t buildNumber, int writeHeader);
    // The same with the buffer's initial size and growth step in bytes.
    CSaveArchive(size_t initialSize, size_t growthStep, const char* path, int32_t version,
                 int32_t buildNumber, int writeHeader);
    ~CSaveArchive();

    CSaveArchive(const CSaveArchive&) = delete;
    CSaveArchive& operator=(const CSaveArchive&) = delete;

    // Writing. Each answers 1, or 0 when the buffer could not grow (the
    // sticky error is then set and SaveWith will not write the file).
    int Write(const void* bytes, size_t n);
    int WriteString(const std::string& text);
    // A null text writes nothing.
    int WriteCString(const char* text);
    // The count, then each string; an empty vector writes the count 0.
    int WriteStringVector(const std::vector<std::string>& strings);
    int WriteInt8(int8_t value);
    int WriteUInt8(uint8_t value);
    int WriteInt16(int16_t value);
    int WriteUInt16(uint16_t value);
    int WriteInt32(int32_t value);
    int WriteUInt32(uint32_t value);
    int WriteInt64(int64_t value);
    int WriteUInt64(uint64_t value);
    int WriteFloat(float value);
    int WriteDouble(double value);
    // As a 32-bit 0 or 1.
    int WriteBool(bool value);
    // Puts a value over four bytes already written at the offset: a length
    // in front of a record, known once the record is written. 1 when done;
    // 0, nothing changed, when the four bytes are not all in the stream.
    int OverwriteUInt32(size_t offset, uint32_t value);

    // Reading. Read answers 1 when the n bytes were there; otherwise 0 with
    // the destination zero-filled and the sticky error set. A read of 0 bytes
    // answers 0 and changes nothing.
    int Read(void* destination, size_t n);
    // As Read, then the position goes back. 1 when the bytes were there; a
    // peek past the end does not set the error.
    int Peek(void* destination, size_t n);
    // Moves past n bytes and answers them in the buffer's storage (valid
    // until the archive is written to, reset or destroyed), or null for n 0
    // or an overrun.
    const uint8_t* Skip(size_t n);
    // Typed reads answer the value, or 0 (false) on an overrun.
    int8_t ReadInt8();
    uint8_t ReadUInt8();
    int16_t ReadInt16();
    uint16_t ReadUInt16();
    // The 32-bit reads are inline: the definition image is read in millions
    // of them, and the call cost more than the read.
    int32_t ReadInt32() { return int32_t(ReadWord()); }
    uint32_t ReadUInt32() { return ReadWord(); }
    int64_t ReadInt64();
    uint64_t ReadUInt64();
    float ReadFloat() { return std::bit_cast<float>(ReadWord()); }
    double ReadDouble();
    // A 32-bit word, true when nonzero.
    bool ReadBool() { return ReadWord() != 0; }
    // Reads a 32-bit element count and checks it against what remains, each
    // element taking at least minElementBytes bytes of the stream (a string
    // takes 4). A negative count or one that cannot fit sets the error and
    // answers 0, so a hostile count never reaches an allocation.
    uint32_t ReadCount(size_t minElementBytes);
    // A length-prefixed text up to its first zero byte. Empty for length 0;
    // empty with the error set when the length passes the end. Answers 1
    // when the read succeeded.
    int ReadString(std::string& text);
    // The same as a view of the stream's bytes, valid as long as those Skip
    // answers: for readers that keep the text elsewhere or only compare it.
    int ReadStringView(std::string_view& text);
    // The same into a destination of size bytes, always zero-terminated and
    // cut to size - 1 bytes.
    int ReadCString(char* destination, size_t size);
    // The count, then each string into the vector resized to the count; a
    // count of 0 leaves the vector as it was.
    int ReadStringVector(std::vector<std::string>& strings);

    // The stream's bytes and their length; 1 only when both are nonzero.
    // The bytes stay the archive's.
    int GetBuffer(const uint8_t** bytes, size_t* length) const;

    // Rewinds and reads the version and the stored build number, skipping
    // the three extra words of versions 215 to 218. 0 when the stream is too
    // short to hold them.
    int ReadHeader();
    // 1 when the stored header may be read: the stored build number is -1
    // or this archive's, and the stored version equals the expected one or,
    // with older versions accepted, is older and not below the minimum.
    int CheckHeader() const;

    // Loads a stream from memory; null bytes or length 0 give 0.
    // isZip: the bytes are a ZIP image whose entry "Save.tmp" holds the
    // stream (copied); a ZIP image without that entry is refused.
    // isImage: the bytes are the stream itself (copied).
    // Neither: the bytes become the storage, borrowed and not copied: the
    // caller keeps them alive while the archive reads them; the header is
    // read without being checked.
    // 0 for a refused or truncated header and a corrupt ZIP image.
    int OpenFromMemory(const void* bytes, size_t length, int isZip, int isImage);
    // Reads "Save.tmp" of the ZIP file at the path. 1 when already loaded.
    int LoadFile();
    // Writes the ZIP file at the path: first to a temporary file beside it,
    // which replaces the old file only when every entry was written. 0 on
    // any failure, and the old file is then untouched.
    int SaveFile();
    // Loads the file when nothing is loaded yet, then calls the reader.
    // 0 for a null reader, a failed load, or when the reader overran the
    // stream or called SetError.
    int LoadWith(const SaveArchiveCallback& reader);
    // Writes the header, calls the writer, then SaveFile. 0 for a null
    // writer, an empty path, a write that ran out of memory, or a failed
    // SaveFile.
    int SaveWith(const SaveArchiveCallback& writer);

    // MODE_READING, rewound, not loaded, error cleared: the next LoadWith
    // reads the file again.
    void ResetForLoad();
    // Not loaded, emptied, error cleared, version back to the expected one.
    void ResetForSave();

    // For readers that find their data unusable: logs "ERROR: " with the
    // reason (once per archive until reset) and sets the sticky error.
    void SetError(const char* reason);
    bool HasError() const { return m_Error; }

    void SetTimeInGame(int32_t hours, int32_t minutes, int32_t seconds);
    void GetTimeInGame(int32_t* hours, int32_t* minutes, int32_t* seconds) const;
    void SetAcceptOlderVersions(int32_t accept) { m_AcceptOlderVersions = accept; }
    void SetMinimumVersion(int32_t version) { m_MinimumVersion = version; }
    void SetExpectedVersion(int32_t version) { m_ExpectedVersion = version; }
    // Null is taken as empty.
    void SetPath(const char* path);
    void SetDescription(const char* description);

    // The version written by SaveWith or, after a header was read, the
    // stored version: what readers test their version gates against.
    int32_t GetVersion() const { return m_Version; }
    int32_t GetExpectedVersion() const { return m_ExpectedVersion; }
    int32_t GetBuildNumber() const { return m_BuildNumber; }
    // -1 until a header was read.
    int32_t GetStoredBuildNumber() const { return m_StoredBuildNumber; }
    int32_t GetAcceptOlderVersions() const { return m_AcceptOlderVersions; }
    int32_t GetMinimumVersion() const { return m_MinimumVersion; }
    int32_t GetMode() const { return m_Mode; }
    bool IsLoaded() const { return m_Loaded != 0; }
    const std::string& GetPath() const { return m_Path; }
    const std::string& GetDescription() const { return m_Description; }

    // Offsets in bytes from the start of the stream (header included).
    size_t GetPosition() const;
    size_t GetLength() const { return m_End; }
    size_t GetRemaining() const;

    // The description and time in game of a saved-game file, for the list of
    // saved games, without loading the stream. Any out pointer may be null.
    // 1 when the file and both entries were read; 0 (logged) otherwise.
    static int ReadSaveInfo(const char* path, std::string* description, int32_t* hours,
                            int32_t* minutes, int32_t* seconds);

private:
    // The next n bytes of the stream, or null after setting the error.
    const uint8_t* Take(size_t n);
    // The next n bytes when they are all there and no error stands; else null
    // with nothing changed, and the caller goes through Take, which reports.
    // Inline: the definition image is read in millions of small values.
    const uint8_t* TakeIfThere(size_t n) { return m_Error ? nullptr : m_Buffer.TrySkip(n, m_End); }
    void ReportOverrun(size_t n);
    int WriteLittleEndian(uint64_t value, size_t bytes);
    uint64_t ReadLittleEndian(size_t bytes);
    // A 32-bit little-endian word; past the end, 0 through the checked path.
    uint32_t ReadWord()
    {
        if (const uint8_t* b = TakeIfThere(4)) {
            return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        }
        return uint32_t(ReadLittleEndian(4));
    }
    // Gives up borrowed storage before anything is written into it.
    void EnsureOwnedStorage();
    // Replaces the stream with a copy of the bytes and checks its header.
    int LoadStreamCopy(const void* bytes, size_t length);
    void WriteHeader();
    int WriteZipFile(const std::string& zipPath);

    int32_t m_AcceptOlderVersions = 1;
    int32_t m_MinimumVersion = NO_MINIMUM_VERSION;
    int32_t m_BuildNumber;
    int32_t m_StoredBuildNumber = NO_BUILD_NUMBER;
    int32_t m_Hours = 0;
    int32_t m_Minutes = 0;
    int32_t m_Seconds = 0;
    std::string m_Path;
    std::string m_Description;
    MemBuffer m_Buffer;
    int32_t m_Version;
    int32_t m_ExpectedVersion;
    uint8_t m_Loaded = 0;
    int32_t m_Mode = MODE_NEW;
    size_t m_End = 0;            // bytes of the stream: written or loaded
    bool m_Borrowed = false;     // storage is the caller's block (OpenFromMemory, neither mode)
    bool m_Error = false;        // sticky until reset
};
