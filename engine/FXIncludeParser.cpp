/*
 * Serves an effect's include requests by bare file name from an ordered list of folders.
 * AddSearchPath fills the list, Open picks a folder through FindFolder, reads the file into a heap
 * buffer and passes ownership out, and Close frees that buffer. The list is the only state kept
 * between calls, so folders have to be added before the first Open that needs them. The two
 * factories at the end build a parser, empty or with the game's folders, and report a failed
 * allocation as null.
 */
#include "engine/FXIncludeParser.h"

#include "platform/os/FileSearch.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/PathParts.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <new>

namespace
{
// Folder plus name, mapped onto the file that exists up to letter case.
std::string ResolveInFolder(const std::string& folder, const std::string& fileName)
{
    return platform::ResolvePathCase(folder + fileName);
}

bool IsRegularFile(const std::string& path)
{
    // The error_code overload makes a missing or unreachable path come back as false instead of
    // throwing. A directory that bears the wanted name is rejected too, so the search moves on to
    // the next folder.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}
} // namespace

void CFXIncludeParser::AddSearchPath(const char* folder)
{
    if (folder == nullptr) {
        return;
    }
    std::string path(folder);
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    // "gfx\fx" ends up as "gfx/fx/", ready for plain concatenation with a name. An empty path
    // stays empty, because a lone '/' would turn the working directory into the root.
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    m_SearchPaths.push_back(std::move(path));
}

const char* CFXIncludeParser::FindFolder(const char* fileName) const
{
    if (fileName == nullptr || fileName[0] == '\0') {
        return nullptr;
    }
    for (const std::string& folder : m_SearchPaths) {
        if (IsRegularFile(ResolveInFolder(folder, fileName))) {
            return folder.c_str();
        }
    }
    return nullptr;
}

HRESULT CFXIncludeParser::Open(uint32_t includeType, const char* fileName, const void* /*parentData*/,
                               const void** data, uint32_t* bytes)
{
    if (data == nullptr || bytes == nullptr) {
        return E_POINTER;
    }
    *data = nullptr;
    *bytes = 0;
    if (includeType == INCLUDE_TYPE_RESERVED) {
        return S_OK;
    }
    if (fileName == nullptr) {
        return E_POINTER;
    }
    // Only the file name counts: a folder written in the include line would
    // otherwise tie effects to one layout of the data, and could reach out
    // of the listed folders.
    const SPathParts parts = SplitPath(fileName);
    const std::string baseName = parts.name + parts.extension;
    const char* folder = FindFolder(baseName.c_str());
    if (folder == nullptr) {
        EchoDebugMessage("FXIncludeParser could not find file: %s", fileName);
        return E_FAIL;
    }
    // FindFolder returns the folder as it was added, not the path that matched, so the letter case
    // has to be resolved again.
    const std::string path = ResolveInFolder(folder, baseName);
    std::ifstream file(path, std::ios::binary);
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (!file || error) {
        EchoDebugMessage("FXIncludeParser failed to open file: %s", path.c_str());
        return E_FAIL;
    }
    // Must come before the narrowing to 32 bits below: a file of 4294967296 bytes would otherwise
    // be reported as 0 bytes long.
    if (size > std::numeric_limits<uint32_t>::max()) {
        EchoDebugMessage("ERROR: FXIncludeParser: %s holds %ju bytes, more than an include can pass",
                         path.c_str(), size);
        return E_FAIL;
    }
    // At least one byte, so that an empty file still gets a buffer to hand
    // back to Close: a null buffer reads as a failed open to the effect.
    char* buffer = AllocateBuffer(size > 0 ? size_t(size) : 1);
    if (buffer == nullptr) {
        EchoDebugMessage("ERROR: FXIncludeParser: out of memory for the %ju bytes of %s", size, path.c_str());
        return E_OUTOFMEMORY;
    }
    // A file that shrank after its size was taken fails here. The buffer has not been handed out
    // yet, so it is freed on the spot and *data stays null.
    if (size > 0 && !file.read(buffer, std::streamsize(size))) {
        delete[] buffer;
        EchoDebugMessage("FXIncludeParser failed to open file: %s", path.c_str());
        return E_FAIL;
    }
    *data = buffer;
    *bytes = uint32_t(size);
    return S_OK;
}

HRESULT CFXIncludeParser::Close(const void* data)
{
    delete[] static_cast<const char*>(data);
    return S_OK;
}

char* CFXIncludeParser::AllocateBuffer(size_t bytes)
{
    // The nothrow form lets Open turn exhausted memory into E_OUTOFMEMORY rather than let an
    // exception pass through the effect interface.
    return new (std::nothrow) char[bytes];
}

std::unique_ptr<CFXIncludeParser> CreateFXIncludeParser()
{
    std::unique_ptr<CFXIncludeParser> parser(new (std::nothrow) CFXIncludeParser());
    if (parser == nullptr) {
        EchoDebugMessage("WARNING: Failed to allocate memory for include parser - out of memory");
    }
    return parser;
}

std::unique_ptr<CFXIncludeParser> CreateGameFXIncludeParser(const std::string& installFolder)
{
    std::unique_ptr<CFXIncludeParser> parser = CreateFXIncludeParser();
    if (parser == nullptr) {
        return parser;
    }
    std::string base = installFolder;
    if (!base.empty() && base.back() != '/' && base.back() != '\\') {
        base += '/';
    }
    const char* const folders[] = {"gfx/fx/", "gfx/fx/fxo/", "gfx/fx/include/"};
    for (const char* folder : folders) {
        parser->AddSearchPath((base + folder).c_str());
    }
    return parser;
}
