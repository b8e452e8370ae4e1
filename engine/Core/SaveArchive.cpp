/*
 * Builds and parses a saved-game stream in one memory buffer and moves it to and from a ZIP file.
 * The buffer's position is the shared cursor for reading and writing, while m_End marks where the
 * stream stops. Typed writers funnel into Write; typed readers try TakeIfThere first and fall back
 * on Take, which sets the sticky m_Error. Copied loads end in LoadStreamCopy, which checks the
 * header and leaves the cursor behind it for the reader callback. Saving runs WriteHeader, the
 * writer callback and SaveFile in that order.
 */
#include "engine/Core/SaveArchive.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/ZipReader.h"
#include "engine/Core/ZipWriter.h"
#include "platform/os/FileSearch.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace
{
constexpr size_t WORD_BYTES = 4;
// Streams of these versions carry three more header words, which no reader uses.
constexpr int32_t FIRST_PADDED_VERSION = 215;
constexpr int32_t LAST_PADDED_VERSION = 218;
constexpr size_t PADDING_WORDS = 3;
// The first word of "Description.txt".
constexpr int32_t DESCRIPTION_FORM = 1;

// Puts the lowest byte first whatever the host's byte order: 0x01020304 in 4 bytes becomes 04 03
// 02 01. bytes must be at most 8, since a shift by 64 or more is undefined, and out needs room for
// that many.
void EncodeLittleEndian(uint64_t value, size_t bytes, uint8_t* out)
{
    for (size_t i = 0; i < bytes; ++i) {
        out[i] = uint8_t(value >> (8 * i));
    }
}

uint64_t DecodeLittleEndian(const uint8_t* in, size_t bytes)
{
    uint64_t value = 0;
    for (size_t i = 0; i < bytes; ++i) {
        value |= uint64_t(in[i]) << (8 * i);
    }
    return value;
}

// Goes through uint32_t so that the top bit becomes the sign: FF FF FF FF gives -1.
int32_t DecodeInt32(const uint8_t* in)
{
    return int32_t(uint32_t(DecodeLittleEndian(in, WORD_BYTES)));
}

// The file the archive is written to before it replaces the real one: "~"
// and the file name, in the same folder, so that the rename never crosses
// file systems.
std::filesystem::path MakeTemporaryPath(const std::filesystem::path& path)
{
    return path.parent_path() / ("~" + path.filename().string());
}
} // namespace

CSaveArchive::CSaveArchive(const char* path, int32_t version, int32_t buildNumber, int writeHeader)
    : CSaveArchive(DEFAULT_INITIAL_SIZE, DEFAULT_GROWTH_STEP, path, version, buildNumber, writeHeader)
{
}

CSaveArchive::CSaveArchive(size_t initialSize, size_t growthStep, const char* path, int32_t version,
                           int32_t buildNumber, int writeHeader)
    : m_BuildNumber(buildNumber), m_Path(path ? path : ""), m_Buffer(initialSize, growthStep, nullptr),
      m_Version(version), m_ExpectedVersion(version)
{
    if (writeHeader) {
        WriteHeader();
    }
}

CSaveArchive::~CSaveArchive() = default;

// Stores at the buffer's position. Writing 0 bytes succeeds, which lets WriteString store an empty
// text as its length alone.
int CSaveArchive::Write(const void* bytes, size_t n)
{
    if (n == 0) {
        return 1;
    }
    if (!bytes) {
        DebugMessage("ERROR: CSaveArchive '%s': asked to write %zu bytes from nowhere.", m_Path.c_str(), n);
        return 0;
    }
    EnsureOwnedStorage();
    if (FAILED(m_Buffer.Reserve(n))) {
        if (!m_Error) {
            DebugMessage("ERROR: CSaveArchive '%s': out of memory writing %zu bytes at offset %zu.", m_Path.c_str(),
                         n, m_Buffer.GetPosition());
        }
        m_Error = true;
        return 0;
    }
    m_Buffer.WriteUnchecked(bytes, n);
    // max keeps the end when bytes before it are rewritten; a new stream therefore starts by
    // setting m_End to 0.
    m_End = std::max(m_End, m_Buffer.GetPosition());
    return 1;
}

// "abc" takes 7 bytes: 03 00 00 00 and the three letters. A zero byte inside the text is stored
// too, but ReadStringView stops at it.
int CSaveArchive::WriteString(const std::string& text)
{
    if (text.size() > UINT32_MAX) {
        DebugMessage("ERROR: CSaveArchive '%s': a text of %zu bytes does not fit its length field.",
                     m_Path.c_str(), text.size());
        m_Error = true;
        return 0;
    }
    if (!WriteUInt32(uint32_t(text.size()))) {
        return 0;
    }
    return Write(text.data(), text.size());
}

int CSaveArchive::WriteCString(const char* text)
{
    // Null leaves out the length word as well, unlike an empty text, which stores a length of 0;
    // the reading side has to know which was the case.
    if (!text) {
        return 1;
    }
    const size_t length = std::strlen(text);
    if (!WriteUInt32(uint32_t(length))) {
        return 0;
    }
    return Write(text, length);
}

int CSaveArchive::WriteStringVector(const std::vector<std::string>& strings)
{
    if (!WriteUInt32(uint32_t(strings.size()))) {
        return 0;
    }
    for (const std::string& text : strings) {
        if (!WriteString(text)) {
            return 0;
        }
    }
    return 1;
}

int CSaveArchive::WriteInt8(int8_t value)
{
    return WriteLittleEndian(uint8_t(value), 1);
}

int CSaveArchive::WriteUInt8(uint8_t value)
{
    return WriteLittleEndian(value, 1);
}

// A signed value goes through the unsigned type of its width, which keeps its bits: -2 is stored
// as FE FF.
int CSaveArchive::WriteInt16(int16_t value)
{
    return WriteLittleEndian(uint16_t(value), 2);
}

int CSaveArchive::WriteUInt16(uint16_t value)
{
    return WriteLittleEndian(value, 2);
}

int CSaveArchive::WriteInt32(int32_t value)
{
    return WriteLittleEndian(uint32_t(value), 4);
}

int CSaveArchive::WriteUInt32(uint32_t value)
{
    return WriteLittleEndian(value, 4);
}

int CSaveArchive::WriteInt64(int64_t value)
{
    return WriteLittleEndian(uint64_t(value), 8);
}

int CSaveArchive::WriteUInt64(uint64_t value)
{
    return WriteLittleEndian(value, 8);
}

// The bits are stored, not a converted number: 1.0f is 0x3F800000 and goes out as 00 00 80 3F.
int CSaveArchive::WriteFloat(float value)
{
    return WriteLittleEndian(std::bit_cast<uint32_t>(value), 4);
}

int CSaveArchive::WriteDouble(double value)
{
    return WriteLittleEndian(std::bit_cast<uint64_t>(value), 8);
}

int CSaveArchive::WriteBool(bool value)
{
    return WriteLittleEndian(value ? 1u : 0u, 4);
}

int CSaveArchive::OverwriteUInt32(size_t offset, uint32_t value)
{
    // offset is compared with m_End first so that the subtraction cannot wrap. In a 10-byte stream
    // offset 6 is accepted and offset 7, with 3 bytes left, is not. Borrowed bytes belong to the
    // caller and are left alone.
    if (m_Borrowed || offset > m_End || m_End - offset < 4) {
        return 0;
    }
    uint8_t* data = nullptr;
    m_Buffer.GetData(&data, nullptr);
    if (data == nullptr) {
        return 0;
    }
    EncodeLittleEndian(value, 4, data + offset);
    return 1;
}

int CSaveArchive::Read(void* destination, size_t n)
{
    if (n == 0) {
        return 0;
    }
    // TakeIfThere is the quick path and fails silently; the second attempt through Take is what
    // logs the overrun and sets m_Error. A null destination just moves past the bytes.
    const uint8_t* bytes = TakeIfThere(n);
    if (!bytes) {
        bytes = Take(n);
    }
    if (!bytes) {
        if (destination) {
            std::memset(destination, 0, n);
        }
        return 0;
    }
    if (destination) {
        std::memcpy(destination, bytes, n);
    }
    return 1;
}

int CSaveArchive::Peek(void* destination, size_t n)
{
    if (n == 0) {
        return 0;
    }
    // Tested here instead of through Take, because a peek must neither move the position nor set
    // m_Error.
    if (m_Error || n > GetRemaining()) {
        if (destination) {
            std::memset(destination, 0, n);
        }
        return 0;
    }
    uint8_t* data = nullptr;
    m_Buffer.GetData(&data, nullptr);
    if (destination) {
        std::memcpy(destination, data + m_Buffer.GetPosition(), n);
    }
    return 1;
}

const uint8_t* CSaveArchive::Skip(size_t n)
{
    return Take(n);
}

int8_t CSaveArchive::ReadInt8()
{
    return int8_t(uint8_t(ReadLittleEndian(1)));
}

uint8_t CSaveArchive::ReadUInt8()
{
    return uint8_t(ReadLittleEndian(1));
}

int16_t CSaveArchive::ReadInt16()
{
    return int16_t(uint16_t(ReadLittleEndian(2)));
}

uint16_t CSaveArchive::ReadUInt16()
{
    return uint16_t(ReadLittleEndian(2));
}

int64_t CSaveArchive::ReadInt64()
{
    return int64_t(ReadLittleEndian(8));
}

uint64_t CSaveArchive::ReadUInt64()
{
    return ReadLittleEndian(8);
}

double CSaveArchive::ReadDouble()
{
    return std::bit_cast<double>(ReadLittleEndian(8));
}

uint32_t CSaveArchive::ReadCount(size_t minElementBytes)
{
    const size_t offset = GetPosition();
    const int32_t count = ReadInt32();
    if (m_Error) {
        return 0;
    }
    if (count < 0) {
        DebugMessage("ERROR: CSaveArchive '%s': count %d at offset %zu is negative.", m_Path.c_str(), count, offset);
        m_Error = true;
        return 0;
    }
    const size_t elementBytes = minElementBytes > 0 ? minElementBytes : 1;
    // Dividing the remaining bytes avoids a product that could overflow. With 18 bytes left and
    // elements of at least 4, 18 / 4 is 4, so a count of 5 is refused. The divisor was raised to
    // at least 1 above.
    if (size_t(count) > GetRemaining() / elementBytes) {
        DebugMessage("ERROR: CSaveArchive '%s': count %d at offset %zu needs at least %zu bytes, %zu remain.",
                     m_Path.c_str(), count, offset, size_t(count) * elementBytes, GetRemaining());
        m_Error = true;
        return 0;
    }
    return uint32_t(count);
}

int CSaveArchive::ReadString(std::string& text)
{
    std::string_view view;
    const int read = ReadStringView(view);
    // Most texts of a definition record are empty: a clear costs a store,
    // an assignment a call into the library.
    if (view.empty()) {
        text.clear();
    } else {
        text.assign(view);
    }
    return read;
}

int CSaveArchive::ReadStringView(std::string_view& text)
{
    text = std::string_view();
    const uint32_t length = ReadUInt32();
    if (m_Error) {
        return 0;
    }
    if (length == 0) {
        return 1;
    }
    // Checked against what remains before the text is built, so a hostile
    // length costs nothing.
    const uint8_t* bytes = TakeIfThere(length);
    if (!bytes) {
        bytes = Take(length);
    }
    if (!bytes) {
        return 0;
    }
    const char* chars = reinterpret_cast<const char*>(bytes);
    // The position has moved past all of length, while the view ends at the first zero byte: a
    // length of 5 over the bytes a, b, 0, c, d gives "ab", and the next read starts after the d.
    text = std::string_view(chars, strnlen(chars, length));
    return 1;
}

int CSaveArchive::ReadCString(char* destination, size_t size)
{
    if (destination && size > 0) {
        destination[0] = 0;
    }
    const uint32_t length = ReadUInt32();
    if (m_Error) {
        return 0;
    }
    if (length == 0) {
        return 1;
    }
    // The whole text is taken even when the destination is smaller, which keeps the next read at
    // the next field.
    const uint8_t* bytes = Take(length);
    if (!bytes) {
        return 0;
    }
    if (destination && size > 0) {
        const char* chars = reinterpret_cast<const char*>(bytes);
        // One byte is held back for the terminator: "hello" into a size of 4 gives "hel".
        const size_t count = strnlen(chars, std::min<size_t>(length, size - 1));
        std::memcpy(destination, chars, count);
        destination[count] = 0;
    }
    return 1;
}

int CSaveArchive::ReadStringVector(std::vector<std::string>& strings)
{
    // Each string needs at least its 4-byte length word, so the vector allocated below has no more
    // elements than a quarter of the remaining bytes.
    const uint32_t count = ReadCount(WORD_BYTES);
    if (m_Error) {
        return 0;
    }
    if (count == 0) {
        return 1;
    }
    // Filled aside and swapped in whole: a stream that ends early leaves the
    // caller's vector as it was.
    std::vector<std::string> read(count);
    for (std::string& text : read) {
        if (!ReadString(text)) {
            return 0;
        }
    }
    strings.swap(read);
    return 1;
}

int CSaveArchive::GetBuffer(const uint8_t** bytes, size_t* length) const
{
    uint8_t* data = nullptr;
    m_Buffer.GetData(&data, nullptr);
    if (bytes) {
        *bytes = data;
    }
    if (length) {
        *length = m_End;
    }
    return (data && m_End > 0) ? 1 : 0;
}

// The reads are bounded by m_End, so callers set that first. A standing m_Error is cleared because
// it would make them all yield 0. They are not tested one by one: a short stream sets m_Error,
// which decides the answer at the end. On success the position is just after the header, at 8, or
// at 20 for the padded versions.
int CSaveArchive::ReadHeader()
{
    m_Buffer.Rewind();
    m_Error = false;
    m_Version = ReadInt32();
    m_StoredBuildNumber = ReadInt32();
    if (m_Version >= FIRST_PADDED_VERSION && m_Version <= LAST_PADDED_VERSION) {
        Skip(PADDING_WORDS * WORD_BYTES);
    }
    return m_Error ? 0 : 1;
}

// A stored build number of -1 matches any build. With version 220 expected, older ones accepted
// and a minimum of 210, version 215 passes while 205 and 221 are refused. With older ones not
// accepted, only 220 passes.
int CSaveArchive::CheckHeader() const
{
    // A stream from another build may lay its records out differently.
    if (m_StoredBuildNumber != NO_BUILD_NUMBER && m_StoredBuildNumber != m_BuildNumber) {
        return 0;
    }
    // Newer streams are never read; older ones only when allowed.
    if (m_Version > m_ExpectedVersion || !m_AcceptOlderVersions) {
        return m_Version == m_ExpectedVersion ? 1 : 0;
    }
    return (m_MinimumVersion == NO_MINIMUM_VERSION || m_Version >= m_MinimumVersion) ? 1 : 0;
}

int CSaveArchive::OpenFromMemory(const void* bytes, size_t length, int isZip, int isImage)
{
    if (!bytes || length == 0) {
        DebugMessage("ERROR: CSaveArchive '%s': no bytes to open.", m_Path.c_str());
        return 0;
    }
    // A refusal from here on leaves the archive not loaded; null or empty input, refused above,
    // leaves it as it was.
    m_Loaded = 0;
    if (isZip) {
        CZipReader reader("Save", bytes, length);
        if (!reader.IsOpen()) {
            DebugMessage("ERROR: CSaveArchive '%s': the %zu bytes given are not a readable ZIP image.",
                         m_Path.c_str(), length);
            return 0;
        }
        if (FAILED(reader.LocateEntry(STREAM_ENTRY))) {
            DebugMessage("ERROR: CSaveArchive '%s': the ZIP image holds no \"%s\".", m_Path.c_str(), STREAM_ENTRY);
            return 0;
        }
        const uint8_t* stream = reader.ReadCurrentEntry();
        if (!stream) {
            DebugMessage("ERROR: CSaveArchive '%s': \"%s\" of the ZIP image cannot be read.", m_Path.c_str(),
                         STREAM_ENTRY);
            return 0;
        }
        return LoadStreamCopy(stream, reader.GetCurrentEntrySize());
    }
    if (isImage) {
        return LoadStreamCopy(bytes, length);
    }
    // Event records read their sub-records in place, without a copy.
    m_Buffer.Attach(const_cast<void*>(bytes), length, 0);
    // m_Borrowed keeps Write and OverwriteUInt32 off the caller's block, although its const was
    // cast away. m_End has to be set before ReadHeader, whose reads it bounds.
    m_Borrowed = true;
    m_End = length;
    if (!ReadHeader()) {
        DebugMessage("ERROR: CSaveArchive '%s': %zu bytes are too few for a header.", m_Path.c_str(), length);
        return 0;
    }
    m_Loaded = 1;
    return 1;
}

int CSaveArchive::LoadFile()
{
    // A loaded stream is kept as it is, position included; reading the file again takes a reset
    // first.
    if (m_Loaded) {
        return 1;
    }
    if (m_Path.empty()) {
        DebugMessage("ERROR: CSaveArchive: there is no file to load from.");
        return 0;
    }
    CZipReader reader(m_Path.c_str());
    if (!reader.IsOpen()) {
        DebugMessage("ERROR: CSaveArchive: cannot open the saved game '%s'.", m_Path.c_str());
        return 0;
    }
    if (FAILED(reader.LocateEntry(STREAM_ENTRY))) {
        DebugMessage("ERROR: CSaveArchive: the saved game '%s' holds no \"%s\".", m_Path.c_str(), STREAM_ENTRY);
        return 0;
    }
    const uint8_t* stream = reader.ReadCurrentEntry();
    if (!stream) {
        DebugMessage("ERROR: CSaveArchive: \"%s\" of the saved game '%s' cannot be read.", STREAM_ENTRY,
                     m_Path.c_str());
        return 0;
    }
    return LoadStreamCopy(stream, reader.GetCurrentEntrySize());
}

int CSaveArchive::SaveFile()
{
    if (m_Path.empty()) {
        DebugMessage("ERROR: CSaveArchive: there is no file to save to.");
        return 0;
    }
    const std::filesystem::path target(platform::ResolvePathCase(m_Path));
    const std::filesystem::path temporary = MakeTemporaryPath(target);
    std::error_code error;
    // The old file is replaced only by a complete new one: a failed save
    // keeps the previous game.
    if (!WriteZipFile(temporary.string())) {
        std::filesystem::remove(temporary, error);
        DebugMessage("ERROR: CSaveArchive: '%s' was not saved; the previous file is kept.", m_Path.c_str());
        return 0;
    }
    std::filesystem::rename(temporary, target, error);
    if (error) {
        DebugMessage("ERROR: CSaveArchive: cannot move '%s' into place as '%s' (%s); the previous file is kept.",
                     temporary.string().c_str(), target.string().c_str(), error.message().c_str());
        // error is reused here, so its message has to be logged before this call.
        std::filesystem::remove(temporary, error);
        return 0;
    }
    return 1;
}

int CSaveArchive::LoadWith(const SaveArchiveCallback& reader)
{
    if (!reader) {
        return 0;
    }
    if (!m_Loaded) {
        LoadFile();
        if (!m_Loaded) {
            return 0;
        }
    }
    // A fresh load leaves the position just after the header. A second LoadWith without
    // ResetForLoad does not rewind: it goes on from where the last reader stopped.
    reader(this);
    // m_Loaded and m_Error both stay set after a failed reader, so trying the file again takes a
    // ResetForLoad.
    if (m_Error) {
        DebugMessage("ERROR: CSaveArchive: '%s' could not be read whole; its data are not used.", m_Path.c_str());
        return 0;
    }
    return 1;
}

int CSaveArchive::SaveWith(const SaveArchiveCallback& writer)
{
    if (!writer || m_Path.empty()) {
        return 0;
    }
    // The stream always starts afresh: a header written after old content
    // would make a file no reader can use.
    EnsureOwnedStorage();
    m_Buffer.Rewind();
    // Write only raises m_End: without this, 200 new bytes over an old stream of 500 would be
    // saved with 300 old ones behind them.
    m_End = 0;
    m_Error = false;
    WriteHeader();
    writer(this);
    if (m_Error) {
        DebugMessage("ERROR: CSaveArchive: the data for '%s' could not be written whole; nothing was saved.",
                     m_Path.c_str());
        return 0;
    }
    return SaveFile();
}

// The old bytes and m_End stay until the next load replaces them; m_Loaded at 0 is what makes
// LoadWith go to the file.
void CSaveArchive::ResetForLoad()
{
    m_Mode = MODE_READING;
    m_Buffer.Rewind();
    m_Loaded = 0;
    m_Error = false;
}

void CSaveArchive::ResetForSave()
{
    m_Loaded = 0;
    EnsureOwnedStorage();
    m_Buffer.Rewind();
    m_End = 0;
    m_Error = false;
    // A header read earlier may have put an older stored version here, and WriteHeader writes
    // m_Version.
    m_Version = m_ExpectedVersion;
}

void CSaveArchive::SetError(const char* reason)
{
    // Also quiet after an overrun, so the log shows the first cause and not what followed from it.
    if (!m_Error) {
        DebugMessage("ERROR: CSaveArchive '%s': %s (offset %zu).", m_Path.c_str(),
                     reason ? reason : "the data are not usable", GetPosition());
    }
    m_Error = true;
}

// The time is kept beside the stream, not in it: WriteZipFile stores the three numbers in an entry
// of their own. Loading does not fill them, and no range is checked.
void CSaveArchive::SetTimeInGame(int32_t hours, int32_t minutes, int32_t seconds)
{
    m_Hours = hours;
    m_Minutes = minutes;
    m_Seconds = seconds;
}

void CSaveArchive::GetTimeInGame(int32_t* hours, int32_t* minutes, int32_t* seconds) const
{
    if (hours) {
        *hours = m_Hours;
    }
    if (minutes) {
        *minutes = m_Minutes;
    }
    if (seconds) {
        *seconds = m_Seconds;
    }
}

// Does not unload: with a stream in memory, LoadFile goes on answering 1 for it until a reset.
void CSaveArchive::SetPath(const char* path)
{
    m_Path = path ? path : "";
}

void CSaveArchive::SetDescription(const char* description)
{
    m_Description = description ? description : "";
}

size_t CSaveArchive::GetPosition() const
{
    return m_Buffer.GetPosition();
}

size_t CSaveArchive::GetRemaining() const
{
    const size_t position = m_Buffer.GetPosition();
    // Answers 0 rather than a wrapped difference when the position is past m_End, as it can be
    // after LoadStreamCopy found a stream too short and set m_End to 0.
    return m_End > position ? m_End - position : 0;
}

int CSaveArchive::ReadSaveInfo(const char* path, std::string* description, int32_t* hours, int32_t* minutes,
                               int32_t* seconds)
{
    if (description) {
        description->clear();
    }
    for (int32_t* value : {hours, minutes, seconds}) {
        if (value) {
            *value = 0;
        }
    }
    CZipReader reader(path);
    if (!reader.IsOpen()) {
        DebugMessage("ERROR: CSaveArchive: cannot open the saved game '%s'.", path ? path : "");
        return 0;
    }
    const uint8_t* text = SUCCEEDED(reader.LocateEntry(DESCRIPTION_ENTRY)) ? reader.ReadCurrentEntry() : nullptr;
    const size_t textBytes = text ? reader.GetCurrentEntrySize() : 0;
    // -1 stands for an entry too short for its two leading words and fails the next test before
    // textBytes - 8 could wrap. A stored length above INT32_MAX comes out negative and is refused
    // as well.
    const int32_t length = textBytes >= 2 * WORD_BYTES ? DecodeInt32(text + WORD_BYTES) : -1;
    if (length < 0 || size_t(length) > textBytes - 2 * WORD_BYTES) {
        DebugMessage("ERROR: CSaveArchive: \"%s\" of '%s' is missing or malformed.", DESCRIPTION_ENTRY, path);
        return 0;
    }
    if (description) {
        description->assign(reinterpret_cast<const char*>(text + 2 * WORD_BYTES), size_t(length));
    }
    const uint8_t* time = SUCCEEDED(reader.LocateEntry(TIME_IN_GAME_ENTRY)) ? reader.ReadCurrentEntry() : nullptr;
    if (!time || reader.GetCurrentEntrySize() < 3 * WORD_BYTES) {
        DebugMessage("ERROR: CSaveArchive: \"%s\" of '%s' is missing or malformed.", TIME_IN_GAME_ENTRY, path);
        return 0;
    }
    int32_t* values[] = {hours, minutes, seconds};
    for (size_t i = 0; i < 3; ++i) {
        if (values[i]) {
            *values[i] = DecodeInt32(time + i * WORD_BYTES);
        }
    }
    return 1;
}

const uint8_t* CSaveArchive::Take(size_t n)
{
    if (n == 0 || m_Error) {
        // Past the first overrun every read yields nothing, quietly: it was logged once.
        return nullptr;
    }
    if (n > GetRemaining()) {
        ReportOverrun(n);
        return nullptr;
    }
    return m_Buffer.Skip(n);
}

void CSaveArchive::ReportOverrun(size_t n)
{
    DebugMessage("ERROR: CSaveArchive '%s': Overran end of MemBuffer. %zu bytes asked at offset %zu of a %zu "
                 "byte stream.",
                 m_Path.c_str(), n, m_Buffer.GetPosition(), m_End);
    m_Error = true;
}

int CSaveArchive::WriteLittleEndian(uint64_t value, size_t bytes)
{
    uint8_t encoded[8];
    EncodeLittleEndian(value, bytes, encoded);
    return Write(encoded, bytes);
}

uint64_t CSaveArchive::ReadLittleEndian(size_t bytes)
{
    if (const uint8_t* there = TakeIfThere(bytes)) {
        return DecodeLittleEndian(there, bytes);
    }
    // Reached when the bytes are not all there: Read logs the overrun, unless an error already
    // stands, and zero-fills encoded, so the result is 0.
    uint8_t encoded[8] = {};
    Read(encoded, bytes);
    return DecodeLittleEndian(encoded, bytes);
}

void CSaveArchive::EnsureOwnedStorage()
{
    if (!m_Borrowed) {
        return;
    }
    // The borrowed bytes are the caller's and stay untouched; the buffer grows
    // fresh storage from its own pool on the next write.
    m_Buffer.Attach(nullptr, 0, 1);
    m_Borrowed = false;
    // Nothing of the borrowed stream is copied over: with m_End at 0 the archive holds an empty
    // stream.
    m_End = 0;
}

int CSaveArchive::LoadStreamCopy(const void* bytes, size_t length)
{
    m_Loaded = 0;
    EnsureOwnedStorage();
    // Always at the start: the header is read from offset 0.
    m_Buffer.Rewind();
    m_End = 0;
    m_Error = false;
    if (FAILED(m_Buffer.Reserve(length))) {
        DebugMessage("ERROR: CSaveArchive '%s': no memory for a stream of %zu bytes.", m_Path.c_str(), length);
        return 0;
    }
    m_Buffer.WriteUnchecked(bytes, length);
    m_End = length;
    if (!ReadHeader()) {
        DebugMessage("ERROR: CSaveArchive '%s': %zu bytes are too few for a header.", m_Path.c_str(), length);
        m_End = 0;
        return 0;
    }
    if (!CheckHeader()) {
        DebugMessage("ERROR: CSaveArchive '%s': stream version %d of build %d refused (this program reads version "
                     "%d of build %d).",
                     m_Path.c_str(), m_Version, m_StoredBuildNumber, m_ExpectedVersion, m_BuildNumber);
        m_End = 0;
        m_Buffer.Rewind();
        return 0;
    }
    // Set last, after both header tests, because LoadWith hands the stream to a reader as soon as
    // this is set.
    m_Loaded = 1;
    return 1;
}

void CSaveArchive::WriteHeader()
{
    m_Mode = MODE_WRITING;
    // The results are not looked at: a failure stays in m_Error, which SaveWith tests after the
    // writer has run.
    WriteInt32(m_Version);
    WriteInt32(m_BuildNumber);
    // The three words ReadHeader passes over in streams of these versions:
    // a stream written at one of them reads back.
    if (m_Version >= FIRST_PADDED_VERSION && m_Version <= LAST_PADDED_VERSION) {
        for (size_t i = 0; i < PADDING_WORDS; ++i) {
            WriteInt32(0);
        }
    }
}

int CSaveArchive::WriteZipFile(const std::string& zipPath)
{
    CZipWriter writer;
    if (!writer.Open(zipPath.c_str())) {
        return 0;
    }
    uint8_t* stream = nullptr;
    m_Buffer.GetData(&stream, nullptr);
    if (!writer.AddData(stream, m_End, nullptr, STREAM_ENTRY)) {
        DebugMessage("Error writing save data to file %s.", m_Path.c_str());
        writer.Close();
        return 0;
    }
    // "Description.txt": the form word, the length, the bytes without terminator.
    std::vector<uint8_t> description(2 * WORD_BYTES + m_Description.size());
    // "Cave" gives 12 bytes: 01 00 00 00, 04 00 00 00 and the four letters. ReadSaveInfo looks for
    // the length at offset 4 and the text at 8.
    EncodeLittleEndian(uint32_t(DESCRIPTION_FORM), WORD_BYTES, description.data());
    EncodeLittleEndian(uint32_t(m_Description.size()), WORD_BYTES, description.data() + WORD_BYTES);
    std::memcpy(description.data() + 2 * WORD_BYTES, m_Description.data(), m_Description.size());
    // A time of 2:05:30 becomes 02 00 00 00 05 00 00 00 1E 00 00 00.
    uint8_t time[3 * WORD_BYTES];
    EncodeLittleEndian(uint32_t(m_Hours), WORD_BYTES, time);
    EncodeLittleEndian(uint32_t(m_Minutes), WORD_BYTES, time + WORD_BYTES);
    EncodeLittleEndian(uint32_t(m_Seconds), WORD_BYTES, time + 2 * WORD_BYTES);
    const int written = writer.AddData(description.data(), description.size(), nullptr, DESCRIPTION_ENTRY) &&
                        writer.AddData(time, sizeof(time), nullptr, TIME_IN_GAME_ENTRY);
    // Closed even when an entry failed, and its result counts too: SaveFile replaces the old game
    // only on a 1.
    const int closed = writer.Close();
    return (written && closed) ? 1 : 0;
}
