#pragma once

#include "platform/anim/AnimReferenced.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Animation files (".hkb"): our own little-endian chunked format, read and
// written here (docs/hkb-format.md describes it). A file holds a version
// string and, optionally, a root container with an optional scene and an
// optional animation container.
//
// Every count and index is checked against the bytes left and the arrays it
// addresses; a file that fails any check is refused whole, with one message
// that names the problem and its byte offset, and nothing of it is kept.
namespace platform::anim
{
class CAnimRootContainer;

// The version string files are written with.
extern const char* const HKB_CURRENT_VERSION;

// One loaded file: it owns every kit object read from it (through the root
// container); the objects live while it lives or someone else holds them.
class CHkbPackfile : public CAnimReferenced
{
public:
    // false with GetError set when the file cannot be read or is refused;
    // nothing of a refused file is kept.
    bool Load(const std::string& path);
    bool LoadFromBytes(const uint8_t* bytes, size_t size);

    const std::string& GetError() const { return m_Error; }
    const std::string& GetContentsVersion() const { return m_Version; }
    // Compared without regard to letter case.
    bool IsCurrentVersion() const;
    // Brings an older version of ours up to the current one; false (the
    // contents unchanged) for a version this kit does not know.
    bool UpdateToCurrentVersion();

    // Borrowed from the file; null when the file holds no root container.
    CAnimRootContainer* GetRootContainer() const { return m_Root; }

protected:
    ~CHkbPackfile() override;

private:
    std::string m_Error;
    std::string m_Version;
    CAnimRootContainer* m_Root = nullptr;   // one kit reference
};

// The file's bytes: the version string and, when root is not null, the root
// container and what it holds. Objects are written as they are; the writer
// trusts its caller (tools and tests) and the reader checks the result.
std::vector<uint8_t> EncodeHkb(const std::string& version, const CAnimRootContainer* root);
// false with error set when the file cannot be written.
bool WriteHkbFile(const std::string& path, const std::string& version, const CAnimRootContainer* root,
                  std::string& error);
} // namespace platform::anim
