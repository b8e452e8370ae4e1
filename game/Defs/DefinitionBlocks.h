#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CSaveArchive;

// The all-definitions stream (AllDefinitions.h) with an index of where each
// tag begins, so that its blocks are read apart, on several threads at once.
// The definition image carries the index after the stream; saved games carry
// the stream alone. Implemented beside the stream's serial reader, whose
// version gates and replace transaction it shares.
//
// Threads: as AllDefinitions.h. The loading threads the read starts have all
// ended when it returns.

// Offsets in bytes from the start of the archive's stream (header included).
struct SDefinitionBlockIndex
{
    uint32_t streamBegin = 0;            // the stream's tag count
    std::vector<uint32_t> tagOffsets;    // each tag's name, in stream order
    uint32_t streamEnd = 0;              // just past the last block
};

// SaveAllDefinitions, noting in the index where the stream and each tag
// begin and where the stream ends. 1 when written.
int SaveAllDefinitionsIndexed(CSaveArchive* archive, SDefinitionBlockIndex& index);

// As LoadAllDefinitionsConfirmed, for the stream of bytes..size (a whole
// stream, header included, borrowed for the call; label names it in
// messages) and its index: each block is read by its own reader, the blocks
// on up to threads threads (the caller's among them; 0 or 1 reads them all
// here). A block that waits on the definitions of others (a unit type names
// its items, a technology tree its technologies) starts only after them.
//
// The index is checked against the stream before anything is read: offsets
// ascending and inside the stream, one per tag of the stream's count; a
// block must end where the next tag begins. 0 with an "ERROR: " line for an
// index or stream that fails, every list then as before, as after a failed
// serial read.
int LoadAllDefinitionBlocksConfirmed(const uint8_t* bytes, size_t size, const std::string& label,
                                     const SDefinitionBlockIndex& index, unsigned threads,
                                     const std::function<bool()>& confirm);
