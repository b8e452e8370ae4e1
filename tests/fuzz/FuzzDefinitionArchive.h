#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class CSaveArchive;

// A reading archive over fuzz bytes for the readers of the definition
// image's blocks: the stream header of this program's definition stream
// comes first, written here, so the mutations go to the block's own bytes
// rather than to a header the reader would refuse. Null when the archive
// does not open (an empty input).
std::unique_ptr<CSaveArchive> OpenFuzzDefinitionArchive(const uint8_t* bytes, size_t size);
