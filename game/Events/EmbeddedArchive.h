#pragma once

#include "game/Shell/GameGlobals.h"

#include <cstdint>
#include <memory>

class CEventRecordReader;
class CEventRecordWriter;
class CSaveArchive;

// An object carried inside an event record as the image of an in-memory save
// archive opened under a name that says what it holds ("ChildInfo", "Road",
// "TradeOffer" ...). The owning object writes itself into the archive that
// Create hands out; on the receiving machine the archive is rebuilt from the
// bytes, its header already read, and the object's own load reads it. The
// record therefore never needs to know the object's class.
//
// Wire form: int32 present flag (0 or 1) and, when 1, the body: int32 byte
// count and that many bytes. Some records place the body without the flag.
//
// Threads: one thread at a time, like the record that holds it.
class CEmbeddedArchive
{
public:
    // The save version the embedded objects write and read, and the
    // program's build number stamped beside it: the saved game's, so an
    // object sent to another machine carries every field a saved one does
    // (a unit its battle identifier and hunter flag).
    static constexpr int32_t ARCHIVE_VERSION = GAME_SAVE_VERSION;
    static constexpr int32_t BUILD_NUMBER = GAME_BUILD_NUMBER;
    // An embedded object larger than this is refused before anything is
    // allocated for it: no game object saves itself in megabytes.
    static constexpr uint32_t MAX_BYTES = 4u * 1024u * 1024u;

    // name: a string literal, kept by pointer.
    explicit CEmbeddedArchive(const char* name);
    ~CEmbeddedArchive();

    CEmbeddedArchive(CEmbeddedArchive&& other) noexcept;
    CEmbeddedArchive& operator=(CEmbeddedArchive&& other) noexcept;

    // Replaces any block with a new archive opened for writing, its header
    // written; the block keeps it and the caller writes the object into it.
    // Null when the archive could not be made (the block is then absent).
    CSaveArchive* Create();
    // After Create, the archive written so far; after a read, an archive
    // positioned after its header for the object to load from. Null when
    // absent. Borrowed: the block keeps it.
    CSaveArchive* GetArchive() const { return m_Archive.get(); }
    // Present when an archive is held and it has bytes without error.
    bool IsPresent() const;
    // A new reader over the block's bytes, positioned after the header: a
    // block written here and one received read alike, and as often as
    // needed. Null when absent or the bytes do not open.
    std::unique_ptr<CSaveArchive> OpenCopy() const;
    void Clear();
    const char* GetName() const { return m_Name; }

    // The flag and, when present, the body. A held archive that overran or
    // ran out of memory is written as absent.
    void Write(CEventRecordWriter& writer) const;
    // The body alone; 0 (nothing written) when the block is not present.
    int WriteBody(CEventRecordWriter& writer) const;

    // Flag and body. 1 when read, the block then holding what was read (or
    // nothing for flag 0); 0 for a short read, a flag other than 0 or 1, a
    // byte count above MAX_BYTES or bytes that do not open as an archive of
    // a supported version, the block then unchanged.
    int Read(CEventRecordReader& reader);
    // The body alone, with the same checks.
    int ReadBody(CEventRecordReader& reader);

private:
    const char* m_Name;
    std::unique_ptr<CSaveArchive> m_Archive;
};
