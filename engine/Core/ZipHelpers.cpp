#include "engine/Core/ZipHelpers.h"

#include "engine/Core/DebugLog.h"
#include "platform/os/FileSearch.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>

namespace
{
// Deflate cannot inflate a stream by more than about 1032 to 1; an entry that
// claims more than this many bytes per compressed byte is corrupt or hostile.
constexpr uint64_t MAX_DEFLATE_RATIO = 1100;
// No entry the engine writes or reads comes near this; a claim above it is
// refused before anything is allocated.
constexpr uint64_t MAX_ENTRY_BYTES = 0x40000000u;
// minizip reads at most an unsigned int at a time.
constexpr uint64_t READ_CHUNK_BYTES = 0x10000000u;

// A stored entry's bytes straight from the archive: minizip copies stored
// data a byte at a time through a small buffer, which cost more than reading
// the definitions out of the image.
bool ReadStoredZipEntry(const SZipMemoryImage* image, const char* path, int64_t offset, uint8_t* out,
                        uint64_t size)
{
    if (offset < 0) {
        return false;
    }
    if (image) {
        if (uint64_t(offset) > image->length || size > image->length - uint64_t(offset)) {
            return false;
        }
        std::memcpy(out, image->bytes + offset, size_t(size));
        return true;
    }
    std::FILE* file = std::fopen(platform::ResolvePathCase(path).c_str(), "rb");
    if (!file) {
        return false;
    }
    const bool read = fseeko(file, off_t(offset), SEEK_SET) == 0 && std::fread(out, 1, size_t(size), file) == size;
    std::fclose(file);
    return read;
}

// The plain end record without a comment, as every archive we write ends.
constexpr size_t END_RECORD_BYTES = 22;
// The zip64 locator, which lies just before the plain end record.
constexpr size_t ZIP64_LOCATOR_BYTES = 20;

uint32_t ReadLittle32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// true when the image ends with a plain end record without a comment and
// nothing marks it as zip64: no locator before the record, and no count,
// size or offset in it at the value that defers to zip64 fields.
bool EndsWithPlainEndRecord(const SZipMemoryImage& image)
{
    if (image.length < END_RECORD_BYTES) {
        return false;
    }
    const uint8_t* record = image.bytes + image.length - END_RECORD_BYTES;
    const auto word16 = [record](size_t at) { return uint32_t(record[at]) | uint32_t(record[at + 1]) << 8; };
    if (ReadLittle32(record) != 0x06054b50u || word16(20) != 0) {
        return false;
    }
    if (word16(4) == 0xFFFFu || word16(6) == 0xFFFFu || word16(8) == 0xFFFFu || word16(10) == 0xFFFFu ||
        ReadLittle32(record + 12) == 0xFFFFFFFFu || ReadLittle32(record + 16) == 0xFFFFFFFFu) {
        return false;
    }
    return image.length < END_RECORD_BYTES + ZIP64_LOCATOR_BYTES ||
           ReadLittle32(record - ZIP64_LOCATOR_BYTES) != 0x07064b50u;
}

struct SMemoryStream
{
    const SZipMemoryImage* image;
    uint64_t position;
    // Refuses the first seek to the end, which is minizip's look for a zip64
    // record: it reads up to 64 KiB backwards for a record that
    // EndsWithPlainEndRecord found absent, which cost more than the rest of
    // opening a small archive. The look fails and minizip goes on to the
    // plain record, which it finds at once.
    bool refuseFirstEndSeek;
};

voidpf ZCALLBACK OpenMemoryStream(voidpf opaque, const void* /*name*/, int mode)
{
    if ((mode & ZLIB_FILEFUNC_MODE_WRITE) != 0 || !opaque) {
        return nullptr;
    }
    return new (std::nothrow) SMemoryStream{static_cast<const SZipMemoryImage*>(opaque), 0, false};
}

voidpf ZCALLBACK OpenPlainMemoryStream(voidpf opaque, const void* name, int mode)
{
    SMemoryStream* memory = static_cast<SMemoryStream*>(OpenMemoryStream(opaque, name, mode));
    if (memory) {
        memory->refuseFirstEndSeek = true;
    }
    return memory;
}

uLong ZCALLBACK ReadMemoryStream(voidpf /*opaque*/, voidpf stream, void* buffer, uLong size)
{
    SMemoryStream* memory = static_cast<SMemoryStream*>(stream);
    const uint64_t length = memory->image->length;
    if (memory->position >= length) {
        return 0;
    }
    const uint64_t count = std::min<uint64_t>(size, length - memory->position);
    std::memcpy(buffer, memory->image->bytes + memory->position, size_t(count));
    memory->position += count;
    return uLong(count);
}

uLong ZCALLBACK WriteMemoryStream(voidpf /*opaque*/, voidpf /*stream*/, const void* /*buffer*/, uLong /*size*/)
{
    return 0;
}

ZPOS64_T ZCALLBACK TellMemoryStream(voidpf /*opaque*/, voidpf stream)
{
    return static_cast<SMemoryStream*>(stream)->position;
}

long ZCALLBACK SeekMemoryStream(voidpf /*opaque*/, voidpf stream, ZPOS64_T offset, int origin)
{
    SMemoryStream* memory = static_cast<SMemoryStream*>(stream);
    const uint64_t length = memory->image->length;
    uint64_t base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        base = 0;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        base = memory->position;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        if (memory->refuseFirstEndSeek) {
            memory->refuseFirstEndSeek = false;
            return -1;
        }
        base = length;
        break;
    default:
        return -1;
    }
    // Offsets come from the archive's own records: refuse any that leave the image.
    if (base > length || offset > length - base) {
        return -1;
    }
    memory->position = base + offset;
    return 0;
}

int ZCALLBACK CloseMemoryStream(voidpf /*opaque*/, voidpf stream)
{
    delete static_cast<SMemoryStream*>(stream);
    return 0;
}

int ZCALLBACK ErrorMemoryStream(voidpf /*opaque*/, voidpf /*stream*/)
{
    return 0;
}
} // namespace

unzFile OpenZipArchive(const char* path, const SZipMemoryImage* image, uint64_t* archiveBytes)
{
    if (archiveBytes) {
        *archiveBytes = 0;
    }
    if (image) {
        if (!image->bytes || image->length == 0) {
            return nullptr;
        }
        zlib_filefunc64_def functions = {};
        functions.zopen64_file = EndsWithPlainEndRecord(*image) ? OpenPlainMemoryStream : OpenMemoryStream;
        functions.zread_file = ReadMemoryStream;
        functions.zwrite_file = WriteMemoryStream;
        functions.ztell64_file = TellMemoryStream;
        functions.zseek64_file = SeekMemoryStream;
        functions.zclose_file = CloseMemoryStream;
        functions.zerror_file = ErrorMemoryStream;
        functions.opaque = const_cast<SZipMemoryImage*>(image);
        unzFile archive = unzOpen2_64(path ? path : "", &functions);
        if (!archive && functions.zopen64_file == OpenPlainMemoryStream) {
            // A minizip that looks for the plain record first would have
            // been refused that look: opened again the usual way.
            functions.zopen64_file = OpenMemoryStream;
            archive = unzOpen2_64(path ? path : "", &functions);
        }
        if (!archive) {
            DebugMessage("ERROR: ZIP image '%s' of %zu bytes is not a readable ZIP archive.", path ? path : "",
                         image->length);
            return nullptr;
        }
        if (archiveBytes) {
            *archiveBytes = image->length;
        }
        return archive;
    }
    if (!path || !*path) {
        return nullptr;
    }
    const std::string resolved = platform::ResolvePathCase(path);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(resolved, error);
    if (error || !std::filesystem::is_regular_file(status)) {
        // A missing file is the caller's to report: many look before they need one.
        return nullptr;
    }
    const uintmax_t size = std::filesystem::file_size(resolved, error);
    unzFile archive = error ? nullptr : unzOpen64(resolved.c_str());
    if (!archive) {
        DebugMessage("ERROR: '%s' is not a readable ZIP archive.", resolved.c_str());
        return nullptr;
    }
    if (archiveBytes) {
        *archiveBytes = uint64_t(size);
    }
    return archive;
}

int ReadCurrentZipEntryInfo(unzFile archive, char* name, SZipEntryInfo& info)
{
    name[0] = 0;
    unz_file_info64 record = {};
    // One char is kept back for the terminator: minizip leaves a name that
    // fills the buffer unterminated.
    if (!archive ||
        unzGetCurrentFileInfo64(archive, &record, name, uLong(ZIP_ENTRY_NAME_CHARS), nullptr, 0, nullptr, 0) !=
            UNZ_OK) {
        name[0] = 0;
        return 0;
    }
    name[std::min<uint64_t>(record.size_filename, ZIP_ENTRY_NAME_CHARS)] = 0;
    info.compressedSize = record.compressed_size;
    info.uncompressedSize = record.uncompressed_size;
    info.method = uint32_t(record.compression_method);
    info.crc = uint32_t(record.crc);
    info.dosDate = uint32_t(record.dosDate);
    info.internalAttributes = uint32_t(record.internal_fa);
    info.externalAttributes = uint32_t(record.external_fa);
    return 1;
}

std::unique_ptr<uint8_t[]> ReadCurrentZipEntryData(unzFile archive, const SZipEntryInfo& info,
                                                   uint64_t archiveBytes, size_t paddingBytes,
                                                   const char* archiveName, const char* entryName,
                                                   const SZipMemoryImage* image)
{
    const uint64_t size = info.uncompressedSize;
    if (!archive || size == 0) {
        return nullptr;
    }
    archiveName = archiveName ? archiveName : "";
    entryName = entryName ? entryName : "";
    const bool plausible = info.compressedSize <= archiveBytes && size <= MAX_ENTRY_BYTES &&
                           (info.method != 0 || size == info.compressedSize) &&
                           (info.method != Z_DEFLATED || size / MAX_DEFLATE_RATIO <= info.compressedSize);
    if (!plausible) {
        DebugMessage("ERROR: ZIP entry '%s' of '%s' claims %llu bytes from %llu compressed in a %llu byte "
                     "archive; not read.",
                     entryName, archiveName, static_cast<unsigned long long>(size),
                     static_cast<unsigned long long>(info.compressedSize),
                     static_cast<unsigned long long>(archiveBytes));
        return nullptr;
    }
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[size_t(size) + paddingBytes]);
    if (!data) {
        DebugMessage("ERROR: no memory for the %llu bytes of ZIP entry '%s' of '%s'.",
                     static_cast<unsigned long long>(size), entryName, archiveName);
        return nullptr;
    }
    if (unzOpenCurrentFile(archive) != UNZ_OK) {
        DebugMessage("ERROR: cannot open ZIP entry '%s' of '%s'.", entryName, archiveName);
        return nullptr;
    }
    if (info.method == 0) {
        const int64_t offset = unzGetCurrentFileZStreamPos64(archive);
        unzCloseCurrentFile(archive);
        if (!ReadStoredZipEntry(image, archiveName, offset, data.get(), size)) {
            DebugMessage("ERROR: ZIP entry '%s' of '%s' could not be read whole.", entryName, archiveName);
            return nullptr;
        }
        if (uint32_t(crc32_z(0, data.get(), size_t(size))) != info.crc) {
            DebugMessage("ERROR: ZIP entry '%s' of '%s' is corrupt (its CRC does not match).", entryName,
                         archiveName);
            return nullptr;
        }
        std::memset(data.get() + size, 0, paddingBytes);
        return data;
    }
    uint64_t total = 0;
    while (total < size) {
        const uint64_t chunk = std::min(size - total, READ_CHUNK_BYTES);
        const int read = unzReadCurrentFile(archive, data.get() + total, unsigned(chunk));
        if (read <= 0) {
            break;
        }
        total += uint64_t(read);
    }
    // Closing after the last byte is where minizip compares the CRC.
    const int closed = unzCloseCurrentFile(archive);
    if (total != size) {
        DebugMessage("ERROR: ZIP entry '%s' of '%s' ended after %llu of %llu bytes.", entryName, archiveName,
                     static_cast<unsigned long long>(total), static_cast<unsigned long long>(size));
        return nullptr;
    }
    if (closed != UNZ_OK) {
        DebugMessage("ERROR: ZIP entry '%s' of '%s' is corrupt (check failed, code %d).", entryName, archiveName,
                     closed);
        return nullptr;
    }
    std::memset(data.get() + size, 0, paddingBytes);
    return data;
}

const uint8_t* ViewStoredZipEntryData(unzFile archive, const SZipEntryInfo& info, const SZipMemoryImage& image,
                                      const char* archiveName, const char* entryName, bool checkCRC)
{
    const uint64_t size = info.uncompressedSize;
    if (!archive || size == 0) {
        return nullptr;
    }
    archiveName = archiveName ? archiveName : "";
    entryName = entryName ? entryName : "";
    if (info.method != 0 || size != info.compressedSize || size > MAX_ENTRY_BYTES) {
        DebugMessage("ERROR: ZIP entry '%s' of '%s' is no stored entry of %llu bytes; not read.", entryName,
                     archiveName, static_cast<unsigned long long>(size));
        return nullptr;
    }
    if (unzOpenCurrentFile(archive) != UNZ_OK) {
        DebugMessage("ERROR: cannot open ZIP entry '%s' of '%s'.", entryName, archiveName);
        return nullptr;
    }
    const int64_t offset = unzGetCurrentFileZStreamPos64(archive);
    unzCloseCurrentFile(archive);
    if (offset < 0 || uint64_t(offset) > image.length || size > image.length - uint64_t(offset)) {
        DebugMessage("ERROR: ZIP entry '%s' of '%s' could not be read whole.", entryName, archiveName);
        return nullptr;
    }
    const uint8_t* data = image.bytes + offset;
    if (checkCRC && uint32_t(crc32_z(0, data, size_t(size))) != info.crc) {
        DebugMessage("ERROR: ZIP entry '%s' of '%s' is corrupt (its CRC does not match).", entryName, archiveName);
        return nullptr;
    }
    return data;
}
