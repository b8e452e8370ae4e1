/*
 * Pins down the byte layout event records travel in and how the reader behaves when the bytes are
 * wrong. Fields go into a CEventRecordWriter, the local Finish turns them into a vector, and a
 * CEventRecordReader must take them out in the same order, since the bytes carry no field names or
 * types. A reader keeps its error once a read fails, so callers may read all the fields and ask
 * IsComplete at the end. The last test covers the listener ids derived from object references.
 */
#include "game/Events/EventRecordReader.h"
#include "game/Events/EventRecordWriter.h"

#include "engine/Core/EventMemPool.h"
#include "engine/Core/Hash.h"
#include "game/Events/GameObjectRef.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// Gives an empty vector when the writer refuses. Otherwise the bytes are copied first, because the
// writer's buffer has to go back through FreeEventBuffer.
std::vector<uint8_t> Finish(CEventRecordWriter& writer)
{
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    if (!writer.Finish(&bytes, &length)) {
        return {};
    }
    std::vector<uint8_t> copy(bytes, bytes + length);
    FreeEventBuffer(bytes);
    return copy;
}
} // namespace

TEST(EventRecordCodec, WritesLittleEndianRawFields)
{
    CEventRecordWriter writer;
    writer.WriteInt32(5);
    writer.WriteString("");
    writer.WriteString("ab");
    writer.WriteIntList({-1});
    // Two different bytes in the id make the order visible: 0x0102 must come out as 02 01 00 00.
    writer.WriteObjectRef(SGameObjectRef{EVENT_TARGET_CITY, 0x0102});
    const std::vector<uint8_t> expected = {
        5, 0, 0, 0,                          // int 5
        0, 0, 0, 0,                          // empty string: the length alone
        2, 0, 0, 0, 'a', 'b',                // no terminator
        1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,  // list of one -1
        2, 0, 0, 0, 0x02, 0x01, 0, 0,        // kind, then object id
    };
    EXPECT_EQ(Finish(writer), expected);
}

TEST(EventRecordCodec, EmptyRecordIsNotWritten)
{
    CEventRecordWriter writer;
    // Both outputs start with junk, so the test proves that Finish resets them even when it
    // returns 0. The pointer is never followed.
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&writer);
    uint32_t length = 7;
    EXPECT_EQ(writer.Finish(&bytes, &length), 0);
    EXPECT_EQ(bytes, nullptr);
    EXPECT_EQ(length, 0u);
}

TEST(EventRecordCodec, RoundTripReadsEveryByte)
{
    CEventRecordWriter writer;
    writer.WriteInt32(-7);
    writer.WriteFloat(1.5f);
    writer.WriteString("Théoden");
    writer.WriteIntList({3, 4, 5});
    writer.WriteObjectRef(SGameObjectRef{EVENT_TARGET_UNIT, 42});
    const std::vector<uint8_t> bytes = Finish(writer);

    CEventRecordReader reader(bytes.data(), uint32_t(bytes.size()));
    EXPECT_EQ(reader.ReadInt32(), -7);
    EXPECT_FLOAT_EQ(reader.ReadFloat(), 1.5f);
    std::string text;
    EXPECT_EQ(reader.ReadString(text), 1);
    EXPECT_EQ(text, "Théoden");
    std::vector<int32_t> list;
    EXPECT_EQ(reader.ReadIntList(list), 1);
    EXPECT_EQ(list, (std::vector<int32_t>{3, 4, 5}));
    SGameObjectRef unit;
    EXPECT_EQ(reader.ReadObjectRef(unit), 1);
    EXPECT_EQ(unit.kind, uint32_t(EVENT_TARGET_UNIT));
    EXPECT_EQ(unit.objectId, 42);
    EXPECT_EQ(reader.IsComplete(), 1);
}

TEST(EventRecordCodec, ShortDataReadsAsZerosAndMarksTheReader)
{
    CTestLog log;
    const uint8_t bytes[2] = {0x11, 0x22};
    CEventRecordReader reader(bytes, sizeof(bytes));
    EXPECT_EQ(reader.ReadInt32(), 0);
    // Each read wants four bytes and finds two, so both give 0, yet the log below holds a single
    // overrun line: the reader reports its first failure and stays marked.
    EXPECT_EQ(reader.ReadInt32(), 0);
    EXPECT_EQ(reader.GetError(), CEventRecordReader::ERROR_OVERRUN);
    EXPECT_EQ(reader.GetRemaining(), 2u);   // none of the bytes were taken
    EXPECT_EQ(reader.IsComplete(), 0);
    EXPECT_EQ(log.Count("Overran end of MemBuffer."), 1u);
}

TEST(EventRecordCodec, HostileCountsAreBoundedByTheBytesLeft)
{
    CTestLog log;
    enum EField { LIST, TEXT, OBJECT };
    struct SCase { const char* name; EField field; std::vector<uint8_t> bytes; };
    // Each count claims more than follows it: "list one short" promises two values, eight bytes,
    // with four left. The check has to come before space is reserved, or a count of 0xFFFFFFFF
    // would ask for gigabytes.
    const SCase cases[] = {
        {"list of 4 billion",   LIST,   {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0}},
        {"list one short",      LIST,   {2, 0, 0, 0, 1, 0, 0, 0}},
        {"string past the end", TEXT,   {9, 0, 0, 0, 'a'}},
        {"unknown object kind", OBJECT, {99, 0, 0, 0, 1, 0, 0, 0}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CEventRecordReader reader(c.bytes.data(), uint32_t(c.bytes.size()));
        // The outputs hold known values beforehand, so a refused read may leave them alone or
        // empty them, but must not hand over half-read data.
        std::vector<int32_t> list{1};
        std::string text = "old";
        SGameObjectRef object{EVENT_TARGET_CITY, 3};
        const int read = c.field == LIST   ? reader.ReadIntList(list)
                         : c.field == TEXT ? reader.ReadString(text)
                                           : reader.ReadObjectRef(object);
        EXPECT_EQ(read, 0);
        EXPECT_NE(reader.GetError(), 0);
        EXPECT_TRUE(list.empty() || list == std::vector<int32_t>{1});
        EXPECT_TRUE(text.empty() || text == "old");
        EXPECT_EQ(reader.IsComplete(), 0);
    }
    const uint8_t twoInts[] = {2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0};
    CEventRecordReader capped(twoInts, sizeof(twoInts));
    std::vector<int32_t> list;
    // These bytes are whole, a count of 2 and two values; it is the limit of 1 passed here that
    // refuses them.
    EXPECT_EQ(capped.ReadIntList(list, 1), 0);
}

TEST(EventRecordCodec, ObjectListenerIdsDoNotDependOnDisplayNames)
{
    char name[48];
    MakeGameObjectListenerName(SGameObjectRef{EVENT_TARGET_CITY, 7}, name, sizeof(name));
    // The name is built from the kind's number and the object id, and its hash is the listener id.
    // Machines that agree on both numbers therefore reach the same id without exchanging it, and
    // city 7 and unit 7 stay apart.
    EXPECT_STREQ(name, "Listener_2_7");
    EXPECT_EQ(MakeGameObjectListenerID(SGameObjectRef{EVENT_TARGET_CITY, 7}), HashFNV1("Listener_2_7"));
    EXPECT_NE(MakeGameObjectListenerID(SGameObjectRef{EVENT_TARGET_CITY, 7}),
              MakeGameObjectListenerID(SGameObjectRef{EVENT_TARGET_UNIT, 7}));
}
