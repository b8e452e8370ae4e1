/*
 * Carries a CSaveArchive inside an event record as a length and its bytes, with or without a
 * present flag in front. A sender fills the archive from Create and then calls Write or WriteBody;
 * a receiver calls the matching Read or ReadBody and takes its own readable archive from OpenCopy.
 * IsPresent decides what counts as an archive for both writing and copying.
 */
#include "game/Events/EmbeddedArchive.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Events/EventRecordReader.h"
#include "game/Events/EventRecordWriter.h"

#include <new>

namespace
{
// Embedded objects are small: a default archive would reserve a megabyte each.
constexpr size_t ARCHIVE_INITIAL_SIZE = 256;
constexpr size_t ARCHIVE_GROWTH_STEP = 1024;

// Gives null when memory runs out. Create passes 1 for writeHeader; archives opened from existing
// bytes pass 0, as those bytes bring their header.
std::unique_ptr<CSaveArchive> MakeArchive(const char* name, int writeHeader)
{
    return std::unique_ptr<CSaveArchive>(new (std::nothrow) CSaveArchive(
        ARCHIVE_INITIAL_SIZE, ARCHIVE_GROWTH_STEP, name, CEmbeddedArchive::ARCHIVE_VERSION,
        CEmbeddedArchive::BUILD_NUMBER, writeHeader));
}
} // namespace

// Keeps the pointer, not a copy of the text, so the name must outlive this object.
CEmbeddedArchive::CEmbeddedArchive(const char* name)
    : m_Name(name != nullptr ? name : "")
{
}

CEmbeddedArchive::~CEmbeddedArchive() = default;

CEmbeddedArchive::CEmbeddedArchive(CEmbeddedArchive&& other) noexcept = default;

CEmbeddedArchive& CEmbeddedArchive::operator=(CEmbeddedArchive&& other) noexcept = default;

// Replaces an archive already held, which ends earlier pointers to it. The result is borrowed, and
// null when memory runs out.
CSaveArchive* CEmbeddedArchive::Create()
{
    m_Archive = MakeArchive(m_Name, 1);
    if (m_Archive == nullptr) {
        EchoDebugMessage("ERROR: CEmbeddedArchive: no memory for the \"%s\" archive", m_Name);
    }
    return m_Archive.get();
}

bool CEmbeddedArchive::IsPresent() const
{
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    return m_Archive != nullptr && !m_Archive->HasError() && m_Archive->GetBuffer(&bytes, &length) != 0 &&
           length <= MAX_BYTES;
}

std::unique_ptr<CSaveArchive> CEmbeddedArchive::OpenCopy() const
{
    if (!IsPresent()) {
        return nullptr;
    }
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    m_Archive->GetBuffer(&bytes, &length);
    std::unique_ptr<CSaveArchive> copy = MakeArchive(m_Name, 0);
    if (copy == nullptr || copy->OpenFromMemory(bytes, length, 0, 1) == 0) {
        return nullptr;
    }
    return copy;
}

void CEmbeddedArchive::Clear()
{
    m_Archive.reset();
}

// An archive that is missing, in error or over MAX_BYTES goes out as flag 0 alone, which Read
// takes as a valid "none".
void CEmbeddedArchive::Write(CEventRecordWriter& writer) const
{
    const bool present = IsPresent();
    writer.WriteInt32(present ? 1 : 0);
    if (present) {
        WriteBody(writer);
    }
}

// Writes nothing at all when it returns 0, not even a length, so a caller with its own flag must
// settle that flag first.
int CEmbeddedArchive::WriteBody(CEventRecordWriter& writer) const
{
    if (!IsPresent()) {
        return 0;
    }
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    m_Archive->GetBuffer(&bytes, &length);
    writer.WriteUint32(uint32_t(length));
    writer.WriteBytes(bytes, uint32_t(length));
    return 1;
}

int CEmbeddedArchive::Read(CEventRecordReader& reader)
{
    const int32_t present = reader.ReadInt32();
    if (reader.GetError() != 0) {
        return 0;
    }
    // Flag 0 is a success that drops the archive held before; the failing paths leave it in place.
    if (present == 0) {
        m_Archive.reset();
        return 1;
    }
    if (present != 1) {
        EchoDebugMessage("ERROR: CEmbeddedArchive: \"%s\" present flag %d", m_Name, present);
        return 0;
    }
    return ReadBody(reader);
}

int CEmbeddedArchive::ReadBody(CEventRecordReader& reader)
{
    const uint32_t length = reader.ReadUint32();
    if (reader.GetError() != 0) {
        return 0;
    }
    if (length > MAX_BYTES) {
        EchoDebugMessage("ERROR: CEmbeddedArchive: \"%s\" of %u bytes refused (limit %u)", m_Name, length,
                         MAX_BYTES);
        return 0;
    }
    // Skip checks the length against what remains before anything is copied.
    const uint8_t* bytes = reader.Skip(length);
    if (bytes == nullptr || length == 0) {
        EchoDebugMessage("ERROR: CEmbeddedArchive: \"%s\" of %u bytes, %u remain", m_Name, length,
                         reader.GetRemaining());
        return 0;
    }
    std::unique_ptr<CSaveArchive> archive = MakeArchive(m_Name, 0);
    if (archive == nullptr) {
        EchoDebugMessage("ERROR: CEmbeddedArchive: no memory for the \"%s\" archive", m_Name);
        return 0;
    }
    // A copy, so the archive outlives the received bytes; the header is checked.
    if (archive->OpenFromMemory(bytes, length, 0, 1) == 0) {
        return 0;
    }
    // The old archive gives way only once the new one has opened.
    m_Archive = std::move(archive);
    return 1;
}
