#pragma once

#include "engine/Core/ZipEntryInfo.h"

#include <minizip/unzip.h>

#include <cstddef>
#include <cstdint>
#include <memory>

// The glue between the engine's ZIP classes and minizip, shared by the ZIP
// reader and the layout packs. Only engine .cpp files include this header:
// minizip is private to the engine library.

// Entry names longer than this are cut when copied out of the archive.
constexpr size_t ZIP_ENTRY_NAME_CHARS = 259;

// minizip's case-sensitivity argument: 2 compares names without regard to
// ASCII letter case (its default of 0 is case-sensitive on Linux).
constexpr int ZIP_NAMES_IGNORE_CASE = 2;

// The engine keeps minizip's reader handles as void* so headers need not
// include minizip.
inline unzFile AsUnzipFile(void* archive)
{
    return static_cast<unzFile>(archive);
}

// Opens the ZIP file at the path (letter case of the path resolved), or the
// memory image when image is not null (the path is then only a label). Null
// when it cannot be opened; a file that exists but is no readable ZIP
// archive is logged. archiveBytes receives the size of the file or image.
unzFile OpenZipArchive(const char* path, const SZipMemoryImage* image, uint64_t* archiveBytes);

// Reads the current entry's record and its name into name, which holds
// ZIP_ENTRY_NAME_CHARS + 1 chars and is always terminated: a longer name is
// cut. 1, or 0 with name empty.
int ReadCurrentZipEntryInfo(unzFile archive, char* name, SZipEntryInfo& info);

// The whole current entry in a new buffer of its size plus paddingBytes zero
// bytes. The sizes stored in the entry are checked against the archive's
// size before anything is allocated, and the data against the entry's CRC.
// Null for an empty entry, and (logged) for an entry that cannot be opened,
// claims more bytes than its archive could hold, reads short or is corrupt.
// A stored entry is read from image when the archive was opened on one, and
// otherwise from the file archiveName names.
std::unique_ptr<uint8_t[]> ReadCurrentZipEntryData(unzFile archive, const SZipEntryInfo& info,
                                                   uint64_t archiveBytes, size_t paddingBytes,
                                                   const char* archiveName, const char* entryName,
                                                   const SZipMemoryImage* image);

// The bytes of the current entry, which must be stored, where they lie in
// the image the archive was opened on: checked as ReadCurrentZipEntryData
// checks them (its sizes and its CRC), but not copied. Null for an empty
// entry, and (logged) for one that cannot be opened, lies outside the image
// or is corrupt. With checkCRC false the CRC is left to the caller
// (DoesZipEntryCRCMatch), who must not trust the bytes before it has passed.
const uint8_t* ViewStoredZipEntryData(unzFile archive, const SZipEntryInfo& info, const SZipMemoryImage& image,
                                      const char* archiveName, const char* entryName, bool checkCRC = true);
