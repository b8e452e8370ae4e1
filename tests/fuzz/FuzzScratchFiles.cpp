/*
 * Gives the process one temporary folder, made on first request and removed at exit, and writes
 * inputs into files either as they are or as the single entry of a ZIP.
 */
#include "tests/fuzz/FuzzScratchFiles.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/ZipWriter.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace
{
std::string g_ScratchFolder;

void RemoveFuzzScratchFolder()
{
    // With an error code, a failed removal does not throw during exit.
    std::error_code error;
    std::filesystem::remove_all(g_ScratchFolder, error);
}
} // namespace

const std::string& GetFuzzScratchFolder()
{
    if (!g_ScratchFolder.empty()) {
        return g_ScratchFolder;
    }
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "sundermoor-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real folder name.
    if (error || mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "ERROR: fuzz: cannot make a scratch folder\n");
        std::abort();
    }
    g_ScratchFolder = pattern;
    std::atexit(RemoveFuzzScratchFolder);
    return g_ScratchFolder;
}

bool WriteFuzzFile(const std::string& path, const uint8_t* bytes, size_t size)
{
    std::error_code error;
    // The error is not examined: if the folder is missing, the stream fails to open and the
    // function returns false.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes), std::streamsize(size));
    return bool(file);
}

bool WriteFuzzStreamZip(const std::string& path, const uint8_t* bytes, size_t size)
{
    std::error_code error;
    // Drops the previous input's archive, so it cannot be mistaken for this one.
    std::filesystem::remove(path, error);
    CZipWriter writer;
    if (!writer.Open(path.c_str())) {
        return false;
    }
    writer.SetStored(true);
    // An entry of no bytes cannot be added: the file then lacks it, which
    // is a case of its own for the readers.
    const bool added = size == 0 || writer.AddData(bytes, size, nullptr, CSaveArchive::STREAM_ENTRY) != 0;
    // Close comes first in the condition so that it runs even when adding the entry failed.
    return writer.Close() != 0 && added;
}
