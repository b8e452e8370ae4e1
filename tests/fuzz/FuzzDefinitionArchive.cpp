/*
 * Puts a matching version and build number before the raw bytes and opens the result as an
 * in-memory archive, giving null for empty input or a failed open.
 */
#include "tests/fuzz/FuzzDefinitionArchive.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefinitionStream.h"

#include <vector>

namespace
{
void PutWord(std::vector<uint8_t>& out, int32_t value)
{
    // Low byte first: 0x01020304 is stored as 04 03 02 01. The unsigned copy keeps the shifts free
    // of sign extension.
    const uint32_t word = uint32_t(value);
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(uint8_t(word >> shift));
    }
}
} // namespace

std::unique_ptr<CSaveArchive> OpenFuzzDefinitionArchive(const uint8_t* bytes, size_t size)
{
    if (size == 0) {
        return nullptr;
    }
    std::vector<uint8_t> stream;
    // The 8 is the header, two words of four bytes.
    stream.reserve(8 + size);
    PutWord(stream, DEFINITION_STREAM_VERSION);
    PutWord(stream, DEFINITION_STREAM_BUILD_NUMBER);
    stream.insert(stream.end(), bytes, bytes + size);
    auto archive = std::make_unique<CSaveArchive>(0, CSaveArchive::DEFAULT_GROWTH_STEP, "fuzz",
                                                  DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    // The stream is copied: the vector may go.
    if (archive->OpenFromMemory(stream.data(), stream.size(), 0, 1) == 0) {
        return nullptr;
    }
    return archive;
}
