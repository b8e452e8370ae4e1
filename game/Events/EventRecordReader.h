#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SGameObjectRef;

// Reads a record's fields back from bytes received from a peer, in the order
// CEventRecordWriter wrote them. Nothing is read outside the bytes: a value
// that would run past the end reads as zeros in full, takes none of the
// bytes, and marks the reader with ERROR_OVERRUN (the first one logs
// "Overran end of MemBuffer."); later reads also fail. A count is checked
// against the bytes that remain before anything is allocated for it.
//
// The bytes are borrowed and must outlive the reader.
// Threads: one reader per thread.
class CEventRecordReader
{
public:
    static constexpr uint16_t ERROR_OVERRUN = 1202;
    // A value read in full that no record may hold (an unknown object kind).
    static constexpr uint16_t ERROR_BAD_VALUE = 1203;

    CEventRecordReader(const uint8_t* bytes, uint32_t length);

    int32_t ReadInt32();
    uint32_t ReadUint32();
    float ReadFloat();
    // Empty on failure. 1 when read.
    int ReadString(std::string& text);
    // Empty on failure; a count above maxCount fails as well. 1 when read.
    int ReadIntList(std::vector<int32_t>& values, uint32_t maxCount = UINT32_MAX);
    // EVENT_TARGET_NONE and -1 on failure, and for a kind this build does not
    // know. 1 when read.
    int ReadObjectRef(SGameObjectRef& object);
    // A pointer to length bytes inside the input (for an embedded archive),
    // or null when fewer remain.
    const uint8_t* Skip(uint32_t length);

    uint32_t GetRemaining() const { return m_Length - m_Position; }
    uint16_t GetError() const { return m_Error; }
    // 1 when every read succeeded and every byte was used: what a record's
    // Deserialize answers, so a record with trailing bytes is refused too.
    int IsComplete() const { return m_Error == 0 && m_Position == m_Length ? 1 : 0; }

private:
    // Null, with the error set, when length bytes do not remain.
    const uint8_t* Take(uint32_t length);

    const uint8_t* m_Bytes;
    uint32_t m_Length;
    uint32_t m_Position = 0;
    uint16_t m_Error = 0;
};
