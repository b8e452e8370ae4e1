/*
 * Encodes the three cheat records, compares the bytes with ones built by hand, and reads them back
 * into blank records made by name through the factories. The second test sends malformed bytes
 * down the same path and requires a refusal, a logged error and an unchanged record. Both depend
 * on a fixed wire layout of 32-bit words, with floats as their bits and a count before the unit
 * ids, so a change to a record's fields or their order has to be matched here.
 */
#include "game/Events/CheatEventRecords.h"

#include "game/Events/EventRecordFactories.h"
#include "tests/game/Events/EventRecordsTestSupport.h"
#include "../../engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// The factories are registered on every call, so either test can run alone. Registering again has
// to be harmless, since the case loop below does it for each case.
std::unique_ptr<CEventData> MakeBlankCheat(const char* eventName)
{
    RegisterEventRecordFactories();
    return MakeBlank(eventName);
}

// Copies the float's bits into an integer word, where a cast would convert the value: 1.0f travels
// as 0x3F800000. Returning the wire lets calls nest, and the innermost writes first, so x belongs
// in the inner call and z in the outer.
CWire& CheatF32(CWire& wire, float value)
{
    int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return wire.I32(bits);
}

TEST(CheatEventRecords, EachRecordTravelsInWireOrderAndReadsBackThroughItsFactory)
{
    const CEventData_CheatGeneric generic(1);
    EXPECT_EQ(Encode(generic), CWire().I32(1).Get());

    // The player travels before the command.
    const CEventData_CheatPlayerGeneric player(5, 3);
    EXPECT_EQ(Encode(player), CWire().I32(5).I32(3).Get());

    CEventData_CheatTeleport teleport(650.5f, -20.0f, 7.0f);
    teleport.AddUnitID(42);
    teleport.AddUnitID(-3);
    CWire wire;
    // Six words: x, y, z, the count 2, then 42 and -3 in the order they were added.
    CheatF32(CheatF32(CheatF32(wire, 650.5f), -20.0f), 7.0f).I32(2).I32(42).I32(-3);
    EXPECT_EQ(Encode(teleport), wire.Get());

    std::unique_ptr<CEventData> blank = MakeBlankCheat(CEventData_CheatGeneric::EVENT_NAME);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(As<CEventData_CheatGeneric>(*blank).GetCommand(), 0);
    ASSERT_EQ(Decode(*blank, Encode(generic)), 1);
    EXPECT_EQ(As<CEventData_CheatGeneric>(*blank).GetCommand(), 1);

    blank = MakeBlankCheat(CEventData_CheatPlayerGeneric::EVENT_NAME);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(As<CEventData_CheatPlayerGeneric>(*blank).GetPlayer(), -1) << "the factory names nobody";
    EXPECT_EQ(As<CEventData_CheatPlayerGeneric>(*blank).GetCommand(), 0);
    ASSERT_EQ(Decode(*blank, Encode(player)), 1);
    EXPECT_EQ(As<CEventData_CheatPlayerGeneric>(*blank).GetPlayer(), 5);
    EXPECT_EQ(As<CEventData_CheatPlayerGeneric>(*blank).GetCommand(), 3);

    blank = MakeBlankCheat(CEventData_CheatTeleport::EVENT_NAME);
    ASSERT_NE(blank, nullptr);
    ASSERT_EQ(Decode(*blank, Encode(teleport)), 1);
    const auto& read = As<CEventData_CheatTeleport>(*blank);
    EXPECT_FLOAT_EQ(read.GetX(), 650.5f);
    EXPECT_FLOAT_EQ(read.GetY(), -20.0f);
    EXPECT_FLOAT_EQ(read.GetZ(), 7.0f);
    EXPECT_EQ(read.GetUnitIDs(), (std::vector<int32_t>{42, -3}));
}

TEST(CheatEventRecords, HostileBytesAreRefusedWholeAndTheRecordKept)
{
    CEventData_CheatTeleport kept(100.0f, 200.0f, 0.0f);
    kept.AddUnitID(9);
    const RecordBytes keptBytes = Encode(kept);

    CWire huge;
    // The count claims 2147483647 ids and one follows. Times four bytes, that count no longer fits
    // 32 bits, so a length check must not multiply in that width.
    CheatF32(CheatF32(CheatF32(huge, 1.0f), 1.0f), 1.0f).I32(int32_t(0x7FFFFFFF)).I32(1);
    CWire aboveCap;
    CheatF32(CheatF32(CheatF32(aboveCap, 1.0f), 1.0f), 1.0f).I32(int32_t(CEventData_CheatTeleport::MAX_UNIT_IDS + 1));
    // The <= writes MAX_UNIT_IDS + 1 ids, as many as the count says, so the length is right and
    // the cap alone is left to refuse it.
    for (uint32_t i = 0; i <= CEventData_CheatTeleport::MAX_UNIT_IDS; ++i) {
        aboveCap.I32(int32_t(i));
    }
    CWire countOverBytes;
    CheatF32(CheatF32(CheatF32(countOverBytes, 1.0f), 1.0f), 1.0f).I32(3).I32(1).I32(2);
    RecordBytes padded = keptBytes;
    padded.push_back(0);

    struct SCase { const char* name; const char* eventName; RecordBytes bytes; };
    const SCase cases[] = {
        {"teleport count far beyond the bytes", CEventData_CheatTeleport::EVENT_NAME, huge.Get()},
        {"teleport count above the cap", CEventData_CheatTeleport::EVENT_NAME, aboveCap.Get()},
        {"teleport count one beyond the ids", CEventData_CheatTeleport::EVENT_NAME, countOverBytes.Get()},
        {"teleport with a trailing byte", CEventData_CheatTeleport::EVENT_NAME, padded},
        {"teleport cut inside the position", CEventData_CheatTeleport::EVENT_NAME, RecordBytes(keptBytes.begin(),
                                                                                           keptBytes.begin() + 6)},
        {"generic without bytes", CEventData_CheatGeneric::EVENT_NAME, RecordBytes{}},
        {"generic with two words", CEventData_CheatGeneric::EVENT_NAME, CWire().I32(1).I32(1).Get()},
        {"player cheat without its command", CEventData_CheatPlayerGeneric::EVENT_NAME, CWire().I32(1).Get()},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CEventData> record = MakeBlankCheat(c.eventName);
        ASSERT_NE(record, nullptr);
        // A teleport record is filled with good values first, so a read that changed some fields
        // before failing would show. The other kinds stay blank.
        if (auto* teleport = dynamic_cast<CEventData_CheatTeleport*>(record.get())) {
            ASSERT_EQ(Decode(*teleport, keptBytes), 1);
        }
        const RecordBytes before = Encode(*record);
        CTestLog log;
        EXPECT_EQ(Decode(*record, c.bytes), 0);
        EXPECT_GE(log.Count("ERROR: "), 1u);
        EXPECT_EQ(Encode(*record), before) << "a refused read leaves the record as it was";
    }

    // A count of 0 is a record that moves nothing.
    CWire none;
    CheatF32(CheatF32(CheatF32(none, 1.0f), 1.0f), 1.0f).I32(0);
    std::unique_ptr<CEventData> empty = MakeBlankCheat(CEventData_CheatTeleport::EVENT_NAME);
    ASSERT_EQ(Decode(*empty, none.Get()), 1);
    EXPECT_TRUE(As<CEventData_CheatTeleport>(*empty).GetUnitIDs().empty());
}
} // namespace
