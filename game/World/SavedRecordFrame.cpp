/*
 * Frames a saved record with its byte length so that a reader can check or skip it. The writer
 * reserves the length field, lets the caller write the record and patches the field in Finish. The
 * reader turns the length into an end offset, which Finish compares with the position reached and
 * SkipRest moves to. Both report trouble through the archive's error state.
 */
#include "game/World/SavedRecordFrame.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"

CSavedRecordLengthWriter::CSavedRecordLengthWriter(CSaveArchive* archive) : m_Archive(archive)
{
    if (archive != nullptr && archive->GetVersion() >= RECORD_LENGTH_SAVE_VERSION) {
        m_LengthAt = archive->GetPosition();
        // A placeholder, as the length is unknown until the fields are written; if this write
        // fails, Finish has nothing to patch.
        m_Framed = archive->WriteUInt32(0) != 0;
    }
}

int CSavedRecordLengthWriter::Finish()
{
    if (m_Archive == nullptr) {
        return 0;
    }
    if (!m_Framed) {
        return m_Archive->HasError() ? 0 : 1;
    }
    // Cleared first, so a second Finish cannot stretch the length over data written after the
    // record.
    m_Framed = false;
    const size_t end = m_Archive->GetPosition();
    // The 4 bytes of the field itself are not counted: with the field at 100 and the end at 120,
    // the length is 16.
    const size_t length = end - m_LengthAt - 4;
    if (m_Archive->HasError() || length > UINT32_MAX || !m_Archive->OverwriteUInt32(m_LengthAt, uint32_t(length))) {
        m_Archive->SetError("a record's length could not be written");
        return 0;
    }
    return 1;
}

CSavedRecordLengthReader::CSavedRecordLengthReader(CSaveArchive* archive, const char* kind)
    : m_Archive(archive), m_Kind(kind != nullptr ? kind : "map object")
{
    if (archive == nullptr || archive->GetVersion() < RECORD_LENGTH_SAVE_VERSION) {
        return;
    }
    const int32_t length = archive->ReadInt32();
    if (archive->HasError()) {
        return;
    }
    if (length < 0 || size_t(length) > archive->GetRemaining()) {
        EchoDebugMessage("ERROR: CWorld::LoadGameWorld: a %s record claims %d bytes, %zu are left", m_Kind, length,
                         archive->GetRemaining());
        archive->SetError("record length out of range");
        return;
    }
    // The position is already past the length field here, so this is the offset just after the
    // record's last byte.
    m_End = archive->GetPosition() + size_t(length);
    m_Framed = true;
}

int CSavedRecordLengthReader::Finish()
{
    if (m_Archive == nullptr) {
        return 0;
    }
    if (m_Archive->HasError()) {
        return 0;
    }
    if (m_Framed && m_Archive->GetPosition() != m_End) {
        EchoDebugMessage("ERROR: CWorld::LoadGameWorld: a %s record was read to offset %zu, its length ends it at %zu",
                         m_Kind, m_Archive->GetPosition(), m_End);
        m_Archive->SetError("record read out of step");
        return 0;
    }
    return 1;
}

int CSavedRecordLengthReader::SkipRest()
{
    // Without a frame m_End is meaningless, so there is nothing to skip to.
    if (m_Archive == nullptr || !m_Framed || m_Archive->HasError() || m_Archive->GetPosition() > m_End) {
        return 0;
    }
    const size_t rest = m_End - m_Archive->GetPosition();
    return rest == 0 || m_Archive->Skip(rest) != nullptr ? 1 : 0;
}
