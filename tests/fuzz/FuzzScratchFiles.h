#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The scratch files through which fuzz targets hand bytes to readers that
// take a path: one folder per process under the system's temporary folder,
// removed when the process ends normally (a crashed run leaves it, beside
// the crash file, for the look afterwards).
//
// Threads: the fuzzing thread only.

// The process's folder, made on first use; the run stops when it cannot be.
const std::string& GetFuzzScratchFolder();

// The bytes as the file at the path, its folders made first. false when it
// could not be written.
bool WriteFuzzFile(const std::string& path, const uint8_t* bytes, size_t size);

// The bytes as the entry "Save.tmp" (stored) of a ZIP file at the path, as
// saved games and the definition image hold their stream: the ZIP layer
// checks a CRC the fuzzer would rarely hit, so the targets make it and the
// mutations reach the stream's readers. false when it could not be written.
bool WriteFuzzStreamZip(const std::string& path, const uint8_t* bytes, size_t size);
