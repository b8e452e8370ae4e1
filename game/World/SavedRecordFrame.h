#pragma once

#include <cstddef>
#include <cstdint>

class CSaveArchive;

// From this saved-game version on, each record of a map object whose
// kind is looked up by name (goodie huts, quest locations, dungeons,
// shards, resource hoards, world props) has its byte length in front: a
// record whose type this game no longer has is skipped whole instead of
// leaving the rest of the stream to be read out of step. Older streams
// carry no length; their readers cope as before (or refuse the game).
constexpr int32_t RECORD_LENGTH_SAVE_VERSION = 249;

// Writes the length in front of one record: construct before the record's
// fields, Finish after them. Writes nothing for a stream of an older
// version.
class CSavedRecordLengthWriter
{
public:
    explicit CSavedRecordLengthWriter(CSaveArchive* archive);
    CSavedRecordLengthWriter(const CSavedRecordLengthWriter&) = delete;
    CSavedRecordLengthWriter& operator=(const CSavedRecordLengthWriter&) = delete;

    // 1 when the length is in place (or none is due); 0 when the archive
    // failed.
    int Finish();

private:
    CSaveArchive* m_Archive;
    size_t m_LengthAt = 0;
    bool m_Framed = false;
};

// Reads the length in front of one record and holds the reader to it.
// kind names the record in log lines ("goodie hut"). For an older stream
// there is no length, IsFramed is false, and Finish and SkipRest answer as
// if all went well.
class CSavedRecordLengthReader
{
public:
    // A length that is negative or passes the end of the stream sets the
    // archive's error with an "ERROR: " line naming the kind.
    CSavedRecordLengthReader(CSaveArchive* archive, const char* kind);
    CSavedRecordLengthReader(const CSavedRecordLengthReader&) = delete;
    CSavedRecordLengthReader& operator=(const CSavedRecordLengthReader&) = delete;

    bool IsFramed() const { return m_Framed; }
    // 1 when the record's reader stopped exactly at the record's end; 0,
    // with an "ERROR: " line and the archive's error set, when it read
    // more or less than the length says.
    int Finish();
    // Moves to the record's end, past whatever was not read: a record of
    // a type that is gone. 0 for an older stream (it cannot be skipped) or
    // a reader that already read past the end.
    int SkipRest();

private:
    CSaveArchive* m_Archive;
    const char* m_Kind;
    size_t m_End = 0;
    bool m_Framed = false;
};
