#pragma once

#include "engine/Renderer/IGFXEffect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Answers an effect's include requests from an ordered list of folders, so
// that effects name shared files by file name alone: "#include
// "lib/Common.fxh"" is read from the first listed folder that holds
// Common.fxh, never relative to the including file. Handed to the
// renderer's CreateEffectFromFile.
//
// Folders and names may use any letter case and '\' or '/'; they are mapped
// onto the files that exist.
//
// Threads: one parser a thread; a buffer from Open stays valid on any
// thread until Close.
class CFXIncludeParser : public IGFXEffectInclude
{
public:
    // The include type the effect interface reserves as its largest value;
    // never a real request.
    static constexpr uint32_t INCLUDE_TYPE_RESERVED = 0x7FFFFFFF;

    CFXIncludeParser() = default;
    virtual ~CFXIncludeParser() = default;
    CFXIncludeParser(const CFXIncludeParser&) = delete;
    CFXIncludeParser& operator=(const CFXIncludeParser&) = delete;

    // Appended after the folders added before; null is ignored. A folder
    // without a trailing separator gets one; "" is the working directory.
    void AddSearchPath(const char* folder);
    const std::vector<std::string>& GetSearchPaths() const { return m_SearchPaths; }
    // The first folder (as added) in which folder + fileName is a regular
    // file; null when none is, or for a null name. Valid until the list changes.
    const char* FindFolder(const char* fileName) const;

    // Reads the file named by fileName's last part from the first folder
    // that holds it into a new buffer of exactly its length (none added, a
    // non-null buffer even for an empty file). parentData is not used.
    // S_OK with *data and *bytes set; the reserved include type: S_OK and
    // nothing delivered. E_FAIL, logged, when no folder holds the file, it
    // cannot be read or is larger than 4 GiB; E_OUTOFMEMORY, logged, when
    // the buffer cannot be had; E_POINTER for null out pointers or name.
    // *data and *bytes are cleared on every failure.
    HRESULT Open(uint32_t includeType, const char* fileName, const void* parentData, const void** data,
                 uint32_t* bytes) override;
    // Frees a buffer Open returned; null is allowed. S_OK.
    HRESULT Close(const void* data) override;

protected:
    // Null when the memory cannot be had. The buffer is freed with delete[].
    virtual char* AllocateBuffer(size_t bytes);

private:
    std::vector<std::string> m_SearchPaths;   // each ends in '/', or is "" for the working directory
};

// An empty parser, or null after "WARNING: Failed to allocate memory for
// include parser - out of memory".
std::unique_ptr<CFXIncludeParser> CreateFXIncludeParser();

// The parser every game effect is made with: "gfx/fx/", "gfx/fx/fxo/" and
// "gfx/fx/include/", in that order, below installFolder ("" for the working
// directory, which the shell makes the install folder). Null as
// CreateFXIncludeParser.
std::unique_ptr<CFXIncludeParser> CreateGameFXIncludeParser(const std::string& installFolder = std::string());
