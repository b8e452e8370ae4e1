#pragma once

#include <cstddef>
#include <cstdint>

// What the ZIP reader and the layout packs keep of an entry: the fields of
// the ZIP format's entry record that they use, without the ZIP library's
// types in our headers.
struct SZipEntryInfo
{
    uint64_t compressedSize = 0;      // bytes in the archive
    uint64_t uncompressedSize = 0;    // bytes once inflated
    uint32_t method = 0;              // 0 stored, 8 deflated
    uint32_t crc = 0;
    uint32_t dosDate = 0;             // the format's packed date and time
    uint32_t internalAttributes = 0;
    uint32_t externalAttributes = 0;
};

// A block of bytes read by the ZIP library as if it were a file. Borrowed:
// whoever opens it keeps the bytes alive while the archive is open.
struct SZipMemoryImage
{
    const uint8_t* bytes = nullptr;
    size_t length = 0;
};
