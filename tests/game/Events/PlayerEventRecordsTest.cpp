/*
 * Compares the bytes of player event records with bytes spelled out by hand, then reads them back.
 * A table pairs a maker of filled records with the expected bytes, and the first test takes each
 * row through writing, reading, cutting short and padding. The second feeds the resource record
 * false entry counts and checks that its old contents survive. The record factories must be
 * registered before a blank is asked for by name.
 */
#include "game/Events/PlayerEventRecords.h"

#include "game/Objects/Improvement.h"

#include "tests/game/Events/EventRecordsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct SPlayerRecordCase
{
    // Also the key MakeBlank finds the record's factory by, so it must be the event name itself.
    const char* name;
    // A maker and not a finished record: the rows are copied into the vector from a braced list,
    // and a unique_ptr cannot be copied.
    std::function<std::unique_ptr<CEventData>()> make;
    RecordBytes wire;   // the bytes a peer sends for it
};

// Copies the bytes, as reading an integer through a float pointer is undefined. It lets a row give
// one pattern to both sides: 0x3F000000 is 0.5f in the record and the same integer on the wire.
float Bits(uint32_t bits)
{
    float value;
    static_assert(sizeof(value) == sizeof(bits));
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// Neighbouring fields mostly get different values, so that swapped fields change the bytes. The
// makers run after this function has returned, hence they capture the floats by value. Null
// objects, as in the empire tree row, go out as -1.
std::vector<SPlayerRecordCase> AllPlayerRecords()
{
    const float half = Bits(0x3F000000u);   // 0.5
    const float two = Bits(0x40000000u);    // 2.0
    return {
        {CEventData_GenericPlayerMsg::EVENT_NAME,
         [=] { return std::make_unique<CEventData_GenericPlayerMsg>(3, "SetCurrentTechResearch", "Mining", 0, half,
                                                                    two, half, two); },
         CWire().Str("SetCurrentTechResearch").Str("Mining").I32(0).I32(0x3F000000).I32(0x40000000)
             .I32(0x3F000000).I32(0x40000000).Get()},
        {CEventData_PlayerRequestNewTurn::EVENT_NAME,
         [] { return std::make_unique<CEventData_PlayerRequestNewTurn>(2); }, CWire().I32(2).Get()},
        {CEventData_PlayerTechnologyUnlocked::EVENT_NAME,
         [] { return std::make_unique<CEventData_PlayerTechnologyUnlocked>(1, "Mining"); },
         CWire().I32(1).Str("Mining").Get()},
        {CEventData_PlayerResourceLevelChanged::EVENT_NAME,
         [=] {
             auto record = std::make_unique<CEventData_PlayerResourceLevelChanged>(4);
             // Mana is set before Gold, yet the wire has Gold first: entries go out in name order,
             // not in the order they were set. The count is 2, as the nameless entry is dropped.
             record->SetResource("Mana", half, two);
             record->SetResource("Gold", two, half);
             record->SetResource("", two, two);   // not entered
             return record;
         },
         CWire().I32(4).I32(2).Str("Gold").I32(0x40000000).I32(0x3F000000).Str("Mana").I32(0x3F000000)
             .I32(0x40000000).Get()},
        {CEventData_DestroyPioneerImprovement::EVENT_NAME,
         [] { return std::make_unique<CEventData_DestroyPioneerImprovement>(40, -1, 1); },
         CWire().I32(40).I32(-1).I32(1).Get()},
        // The list flag follows the improvement: one still being built is
        // looked for among the secondary improvements.
        {CEventData_FlipPioneerImprovement::EVENT_NAME,
         [] {
             CImprovement* building = new CImprovement(nullptr);
             building->SetKeepAlive(0);
             // The record sends the object's id and not the object, so this 41 is the first value
             // on the wire.
             building->SetObjectID(41);
             return std::make_unique<CEventData_FlipPioneerImprovement>(building, 2, 1);
         },
         CWire().I32(41).I32(2).I32(1).Get()},
        {CEventData_ReadyForAutoTurn::EVENT_NAME, [] { return std::make_unique<CEventData_ReadyForAutoTurn>(1); },
         CWire().I32(1).Get()},
        {CEventData_SelectNextUnit::EVENT_NAME, [] { return std::make_unique<CEventData_SelectNextUnit>(77); },
         CWire().I32(77).Get()},
        {CEventData_CancelEnchantment::EVENT_NAME, [] { return std::make_unique<CEventData_CancelEnchantment>(2); },
         CWire().I32(2).Get()},
        {CEventData_AddEmpireTreeNode::EVENT_NAME,
         [] { return std::make_unique<CEventData_AddEmpireTreeNode>(nullptr, nullptr, 9, nullptr, "Quest", 1); },
         CWire().I32(-1).I32(-1).I32(9).I32(-1).Str("Quest").I32(1).Get()},
        {CEventData_PlayerPowerRatingChanged::EVENT_NAME,
         [] { return std::make_unique<CEventData_PlayerPowerRatingChanged>(3); }, CWire().I32(3).Get()},
        {CEventData_PlayerRelationsChanged::EVENT_NAME,
         [] { return std::make_unique<CEventData_PlayerRelationsChanged>(0); }, CWire().I32(0).Get()},
    };
}
} // namespace

// Each record writes the peers' wire order, reads back into the blank its
// row's factory makes, and writes the same bytes again; no prefix of its
// bytes and no padded form reads.
TEST(PlayerEventRecords, RecordsKeepTheirWireOrderAndRoundTrip)
{
    RegisterPlayerEventRecordFactories();
    for (const SPlayerRecordCase& c : AllPlayerRecords()) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<CEventData> sent = c.make();
        const RecordBytes bytes = Encode(*sent);
        EXPECT_EQ(bytes, c.wire);
        std::unique_ptr<CEventData> received = MakeBlank(c.name);
        // Fatal, because the lines below use the pointer.
        ASSERT_NE(received, nullptr);
        EXPECT_EQ(received->GetRecordIndex(), sent->GetRecordIndex());
        ASSERT_EQ(Decode(*received, bytes), 1);
        EXPECT_EQ(Encode(*received), bytes);

        // A second blank, as the first now holds the sent values. Its bytes are noted before the
        // bad reads so that a partly applied one would show.
        std::unique_ptr<CEventData> blank = MakeBlank(c.name);
        const RecordBytes blankBytes = Encode(*blank);
        // Tries 0 up to one byte less than the whole; a record of one I32 is tried at 0, 1, 2 and
        // 3. The full buffer is passed, so the reader has to go by the length it is given.
        for (size_t length = 0; length < bytes.size(); ++length) {
            ASSERT_EQ(blank->Deserialize(bytes.data(), uint32_t(length)), 0) << "length " << length;
        }
        RecordBytes padded = bytes;
        // One byte too many is refused as well: a read must end exactly at the last byte.
        padded.push_back(0);
        EXPECT_EQ(Decode(*blank, padded), 0);
        EXPECT_EQ(Encode(*blank), blankBytes) << "a refused read keeps the fields";
    }
}

// The resource record's entry count is checked against the bytes left and
// its cap before anything is read; names are compared exactly.
TEST(PlayerEventRecords, ResourceLevelCountsAreBounded)
{
    // Filled before the bad reads, so that the checks at the end can tell a kept record from a
    // cleared one.
    CEventData_PlayerResourceLevelChanged record(1);
    record.SetResource("Gold", 3.0f, 1.0f);
    // The first claims two entries and carries one, the second has a negative count, and the third
    // is one above the cap with no entries behind it.
    const RecordBytes hostile[] = {
        CWire().I32(1).I32(2).Str("Gold").I32(0).I32(0).Get(),
        CWire().I32(1).I32(-1).Get(),
        CWire().I32(1).I32(int32_t(CEventData_PlayerResourceLevelChanged::MAX_ENTRIES + 1)).Get(),
    };
    for (const RecordBytes& bytes : hostile) {
        EXPECT_EQ(Decode(record, bytes), 0);
    }
    EXPECT_TRUE(record.HasResource("Gold"));
    EXPECT_FALSE(record.HasResource("gold"));
    EXPECT_FALSE(record.HasResource(nullptr));
    EXPECT_EQ(record.GetFirstValue("Gold"), 3.0f);
    EXPECT_EQ(record.GetSecondValue("Gold"), 1.0f);
    // A missing name reads as 0, the same as a stored 0; HasResource tells them apart.
    EXPECT_EQ(record.GetFirstValue("Mana"), 0.0f);
}
