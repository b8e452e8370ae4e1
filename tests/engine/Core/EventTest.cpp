/*
 * Serializes events to bytes and rebuilds them through a record table, checking both directions
 * field by field. A form starts with type, result and record index, 4 little-endian bytes apiece;
 * an index of -1 ends it there, while a payload adds its length and its own bytes. The table used
 * for rebuilding is filled from TEST_KINDS, whose makers create the empty payload that the bytes
 * are then read into. Broken forms take the same path and must leave the target event as it was.
 * The last test hands a table's types to an event centre.
 */
#include "engine/Core/Event.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/EventCenter.h"
#include "engine/Core/EventData.h"
#include "engine/Core/EventMemPool.h"
#include "engine/Core/EventRecordTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Record kinds of the test table, by position.
constexpr int32_t PING_INDEX = 0;    // travels without a payload
// Must match the position in TEST_KINDS. CMoveData passes this value to its base, so an event of
// the entry at 2 also travels with index 1, and the type id alone tells the two apart.
constexpr int32_t MOVE_INDEX = 1;    // shared with the entry after it
constexpr int32_t OTHER_INDEX = 3;

// Appends the lowest byte first, whatever the byte order of the host: 0x01020304 adds 04 03 02 01.
void PutLE(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(uint8_t(value >> shift));
    }
}

// Needs four readable bytes. Each one is widened before its shift, since a uint8_t promotes to
// signed int, where a high byte shifted by 24 would run into the sign bit.
uint32_t GetLE(const uint8_t* in)
{
    return uint32_t(in[0]) | (uint32_t(in[1]) << 8) | (uint32_t(in[2]) << 16) | (uint32_t(in[3]) << 24);
}

// A destination: two 32-bit values, exactly 8 bytes on the wire.
class CMoveData : public CEventData
{
public:
    CMoveData(int32_t x = 0, int32_t y = 0)
        : CEventData(MOVE_INDEX)
        , m_X(x)
        , m_Y(y)
    {
    }

    // The outputs are set only once the buffer is filled, so a failed allocation leaves them
    // untouched.
    int Serialize(uint8_t** outBuffer, uint32_t* outLength) const override
    {
        uint8_t* bytes = AllocateEventBuffer(8);
        if (bytes == nullptr) {
            return 0;
        }
        std::vector<uint8_t> form;
        // The unsigned cast keeps the bit pattern of negatives: -3 becomes 0xFFFFFFFD, goes out as
        // FD FF FF FF, and the cast in Deserialize turns it back into -3.
        PutLE(form, uint32_t(m_X));
        PutLE(form, uint32_t(m_Y));
        std::memcpy(bytes, form.data(), form.size());
        *outBuffer = bytes;
        *outLength = 8;
        return 1;
    }

    int Deserialize(const uint8_t* buffer, uint32_t length) override
    {
        // Checked before any read, so both GetLE calls stay inside the buffer and a refused record
        // keeps its old coordinates.
        if (length != 8) {
            return 0;
        }
        m_X = int32_t(GetLE(buffer));
        m_Y = int32_t(GetLE(buffer + 4));
        return 1;
    }

    int32_t m_X;
    int32_t m_Y;
};

// Another kind, which a move event must never be rebuilt as.
class COtherData : public CEventData
{
public:
    COtherData()
        : CEventData(OTHER_INDEX)
    {
    }
    // Accepts whatever it is given. When a move type arrives with index 3, the refusal therefore
    // has to come from the table and cannot come from this payload.
    int Deserialize(const uint8_t* buffer, uint32_t length) override { return 1; }
};

CEventData* MakeMove()
{
    return new CMoveData();
}

CEventData* MakeOther()
{
    return new COtherData();
}

// The order is part of the byte format, because an entry's position is the index written on the
// wire. A null maker marks a kind without payload. Only the last entry names a channel, so
// registration is tested with an empty channel list and with one holding 0.
const SEventRecordKind TEST_KINDS[] = {
    {"Event_Ping", NO_EVENT_CHANNEL, nullptr},
    {"Event_SetDestination", NO_EVENT_CHANNEL, MakeMove},
    {"Event_LeaveCitySetDestination", NO_EVENT_CHANNEL, MakeMove},
    {"Event_Other", 0, MakeOther},
};

// Copies the bytes before the event frees its buffer, so callers have nothing to release. A failed
// Serialize gives an empty vector, which the size assertions of the callers then catch.
std::vector<uint8_t> SerializeToVector(const CEvent& event)
{
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    if (!event.Serialize(&bytes, &length)) {
        return {};
    }
    std::vector<uint8_t> copy(bytes, bytes + length);
    event.FreeSerialized(bytes);
    return copy;
}

// A file that cannot be opened reads as an empty string, so a log that was never written fails the
// search for its error line.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

TEST(Event, SerializedFormWithoutPayloadIsTwelveBytes)
{
    const CEvent event("Event_Ping", nullptr);
    EXPECT_EQ(CEvent("abc", nullptr).GetTypeID(), 0x439C2F4Bu);   // the FNV-1 of the name
    const std::vector<uint8_t> bytes = SerializeToVector(event);
    ASSERT_EQ(bytes.size(), 12u);
    EXPECT_EQ(GetLE(&bytes[0]), MakeEventTypeID("Event_Ping"));
    EXPECT_EQ(int32_t(GetLE(&bytes[4])), CEvent::RESULT_PENDING);
    EXPECT_EQ(int32_t(GetLE(&bytes[8])), -1);
}

TEST(Event, SerializeFailsCleanlyWithoutOutputsOrAPayloadThatCannotWrite)
{
    CEventData refusing(MOVE_INDEX);   // the base record has nothing to write
    const CEvent event("Event_SetDestination", &refusing);
    // Both outputs start with leftover values, so null and 0 afterwards prove that a failed call
    // resets them.
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&refusing);
    uint32_t length = 99;
    EXPECT_EQ(event.Serialize(&bytes, &length), 0);
    EXPECT_EQ(bytes, nullptr);
    EXPECT_EQ(length, 0u);

    const CEvent plain("Event_Ping", nullptr);
    EXPECT_EQ(plain.Serialize(nullptr, &length), 0);
    EXPECT_EQ(plain.Serialize(&bytes, nullptr), 0);
    plain.FreeSerialized(nullptr);
}

TEST(Event, RoundTripsThroughTheRecordTable)
{
    const CEventRecordTable table(TEST_KINDS, std::size(TEST_KINDS));
    struct SCase { const char* name; int32_t x; int32_t y; bool failed; };
    // -70000 does not fit in 16 bits and -3 is negative, so a lost upper byte or sign would show
    // up in the comparison.
    const SCase cases[] = {
        {"Event_SetDestination", 5, -3, false},
        {"Event_LeaveCitySetDestination", -70000, 12, true},   // shares the move record
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMoveData move(c.x, c.y);
        CEvent event(c.name, &move);
        if (c.failed) {
            event.MarkFailed();
        }
        const std::vector<uint8_t> bytes = SerializeToVector(event);
        // 12 bytes of header, 4 of payload length and 8 for the two coordinates.
        ASSERT_EQ(bytes.size(), 24u);
        EXPECT_EQ(int32_t(GetLE(&bytes[8])), MOVE_INDEX);
        EXPECT_EQ(GetLE(&bytes[12]), 8u);

        CEvent rebuilt("Sentinel", nullptr);
        ASSERT_EQ(table.RebuildEvent(bytes.data(), uint32_t(bytes.size()), rebuilt), S_OK);
        // The name does not travel, only the type id made from it, so rebuilding replaces
        // "Sentinel" with an empty name.
        EXPECT_EQ(rebuilt.GetName(), "");
        EXPECT_EQ(rebuilt.GetTypeID(), MakeEventTypeID(c.name));
        EXPECT_EQ(rebuilt.HasFailed(), c.failed);
        CMoveData* payload = dynamic_cast<CMoveData*>(rebuilt.GetPayload());
        ASSERT_NE(payload, nullptr);
        EXPECT_EQ(payload->m_X, c.x);
        EXPECT_EQ(payload->m_Y, c.y);
        // TakePayload hands over the object that MakeMove allocated, and the test must delete it.
        delete rebuilt.TakePayload();
    }

    CEvent ping("Sentinel", nullptr);
    const std::vector<uint8_t> pingBytes = SerializeToVector(CEvent("Event_Ping", nullptr));
    ASSERT_EQ(table.RebuildEvent(pingBytes.data(), uint32_t(pingBytes.size()), ping), S_OK);
    EXPECT_EQ(ping.GetTypeID(), MakeEventTypeID("Event_Ping"));
    EXPECT_EQ(ping.GetPayload(), nullptr);
}

TEST(Event, HostileBytesAreDroppedWithAnError)
{
    const CEventRecordTable table(TEST_KINDS, std::size(TEST_KINDS));
    const uint32_t moveType = MakeEventTypeID("Event_SetDestination");
    // type, result, index, length, then the record's bytes
    auto form = [](uint32_t type, int32_t index, std::vector<uint32_t> rest) {
        std::vector<uint8_t> bytes;
        PutLE(bytes, type);
        PutLE(bytes, uint32_t(CEvent::RESULT_PENDING));
        PutLE(bytes, uint32_t(index));
        for (uint32_t value : rest) {
            PutLE(bytes, value);
        }
        return bytes;
    };
    // Without the extra byte this is a complete 24-byte form; with it, one byte follows the 8 that
    // the length announces.
    std::vector<uint8_t> trailing = form(moveType, MOVE_INDEX, {8, 1, 2});
    trailing.push_back(0);
    std::vector<uint8_t> pingTrailing = form(MakeEventTypeID("Event_Ping"), -1, {});
    pingTrailing.push_back(0);
    std::vector<uint8_t> noLength = form(moveType, MOVE_INDEX, {8});
    // Cuts the 16 bytes to 14, which leaves half of the length field.
    noLength.resize(14);
    std::vector<uint8_t> shortHeader = form(moveType, -1, {});
    shortHeader.pop_back();

    struct SCase { const char* name; std::vector<uint8_t> bytes; };
    // Index 4 is the first one past the four entries, and -2 is negative without being the -1 that
    // means no payload. With a length of 0xFFFFFFFF, adding the 16 bytes before the record wraps
    // to 15 in 32 bits, so a bound check done by such a sum would let it pass.
    const SCase cases[] = {
        {"nothing", {}},
        {"short header", shortHeader},
        {"index past the table", form(moveType, 4, {8, 1, 2})},
        {"huge index", form(moveType, 0x7FFFFFFF, {8, 1, 2})},
        {"negative index", form(moveType, -2, {8, 1, 2})},
        {"record of another type", form(moveType, OTHER_INDEX, {8, 1, 2})},
        {"payload on a kind without one", form(MakeEventTypeID("Event_Ping"), PING_INDEX, {0})},
        {"no length field", noLength},
        {"length past the bytes", form(moveType, MOVE_INDEX, {100, 1, 2})},
        {"length of 4 gigabytes", form(moveType, MOVE_INDEX, {0xFFFFFFFFu, 1, 2})},
        {"length short of the bytes", trailing},
        {"no payload but more bytes", pingTrailing},
        {"record rejects its bytes", form(moveType, MOVE_INDEX, {4, 1})},
    };

    const std::filesystem::path logPath = std::filesystem::path(::testing::TempDir()) / "EventRebuildTest.err";
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case without a log, so the error line found below belongs to this case and
        // not to an earlier one.
        std::filesystem::remove(logPath);
        SetDebugLogFile(logPath.c_str());
        CEvent kept("Sentinel", nullptr);
        // An empty vector may return a non-null data pointer, so null is passed explicitly to test
        // it together with length 0.
        const uint8_t* data = c.bytes.empty() ? nullptr : c.bytes.data();
        EXPECT_EQ(table.RebuildEvent(data, uint32_t(c.bytes.size()), kept), E_INVALIDARG);
        EXPECT_EQ(kept.GetName(), "Sentinel");
        EXPECT_EQ(kept.GetPayload(), nullptr);
        EXPECT_NE(ReadFile(logPath).find("ERROR: CEventRecordTable: event"), std::string::npos);
    }
    SetDebugLogFile(nullptr);
    std::filesystem::remove(logPath);
}

TEST(Event, TableRegistersItsTypesWithACentre)
{
    CEventCenter centre(10, 10, 1, 10);
    const CEventRecordTable table(TEST_KINDS, std::size(TEST_KINDS));
    EXPECT_EQ(table.RegisterTypes(centre), S_OK);
    for (const SEventRecordKind& kind : TEST_KINDS) {
        SCOPED_TRACE(kind.eventName);
        const SEventTypeRecord* type = centre.FindEventType(MakeEventTypeID(kind.eventName));
        ASSERT_NE(type, nullptr);
        const std::vector<uint16_t> expected =
            kind.channel == NO_EVENT_CHANNEL ? std::vector<uint16_t>{} : std::vector<uint16_t>{kind.channel};
        EXPECT_EQ(type->channels, expected);
    }

    CEventRecordTable badChannel;
    EXPECT_EQ(badChannel.Add("Event_Lost", MakeOther, 7), 0);
    EXPECT_EQ(badChannel.Add("Event_Kept", MakeOther), 1);
    // One bad entry fails the call but does not stop it: Event_Kept comes after the entry with
    // channel 7 and is still registered.
    EXPECT_EQ(badChannel.RegisterTypes(centre), E_FAIL);
    EXPECT_NE(centre.FindEventType(MakeEventTypeID("Event_Kept")), nullptr);
}
