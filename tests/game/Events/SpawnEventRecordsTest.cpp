/*
 * Checks how spawn event records go to bytes and back, and which bytes they refuse. One table
 * pairs an event name with a builder and a checker; the round trip and the refusal tests both walk
 * it, so a new record type needs one row to get both. The other tests pin down what a round trip
 * can't show: the exact order of the base fields, the limits on counts, the floors set by
 * constructors and the item types lost on reading. Decode answers 1 for a record taken and 0 for
 * one refused.
 */
#include "game/Events/SpawnEventRecords.h"

#include "engine/Core/SaveArchive.h"
#include "tests/game/Events/EventRecordsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Apart from owner and count, which are both 2, the numbers all differ, so a field read in
// another's place shows up in ExpectSampleFields. The level of 4 lies above the floor of 1 that
// some constructors apply, and so comes through unchanged.
SSpawnUnitFields SampleFields()
{
    SSpawnUnitFields fields;
    fields.unitClass = 3;
    fields.owner = 2;
    fields.name = "Brannoc";
    fields.column = 11;
    fields.row = 12;
    fields.unitTypeName = "Ogre";
    fields.creationMode = 1;
    fields.groupingName = "Pack";
    // Set although it isn't sent: the empty name expected after decoding then proves that it was
    // left out.
    fields.formationName = "Wedge";
    fields.level = 4;
    fields.objectId = 77;
    fields.moveValue = 5;
    fields.messageRecipient = 0;
    fields.messageName = "AIMsg_Hello";
    fields.count = 2;
    fields.facing = 6;
    return fields;
}

// The formation name is the one field expected to differ from SampleFields. The level is left to
// the caller because some records raise a low one.
void ExpectSampleFields(const SSpawnUnitFields& fields, int32_t level)
{
    EXPECT_EQ(fields.unitClass, 3);
    EXPECT_EQ(fields.owner, 2);
    EXPECT_EQ(fields.name, "Brannoc");
    EXPECT_EQ(fields.column, 11);
    EXPECT_EQ(fields.row, 12);
    EXPECT_EQ(fields.unitTypeName, "Ogre");
    EXPECT_EQ(fields.creationMode, 1);
    EXPECT_EQ(fields.groupingName, "Pack");
    EXPECT_EQ(fields.formationName, "");   // never travels
    EXPECT_EQ(fields.level, level);
    EXPECT_EQ(fields.objectId, 77);
    EXPECT_EQ(fields.moveValue, 5);
    EXPECT_EQ(fields.messageRecipient, 0);
    EXPECT_EQ(fields.messageName, "AIMsg_Hello");
    EXPECT_EQ(fields.count, 2);
    EXPECT_EQ(fields.facing, 6);
}

// One row per record type. MakeBlank finds the empty receiver by eventName, so the name must be
// the one the factory knows; check then sees that receiver after decoding, not the record that
// make built.
struct SSpawnRecordCase
{
    const char* eventName;
    // Returns the base pointer so that rows of different record types fit in one table.
    std::function<std::unique_ptr<CEventData>()> make;
    std::function<void(const CEventData&)> check;
};

// Each call of make builds a fresh record, so the tests that walk this table share none.
std::vector<SSpawnRecordCase> AllSpawnRecords()
{
    return {
        {"Event_SpawnUnit",
         [] {
             auto record = std::make_unique<CEventData_SpawnUnit>(SampleFields());
             // The record hands out its own block to be filled; the number written here is read
             // back by the checker.
             CSaveArchive* block = record->CreateUnitInfoBlock();
             block->WriteInt32(4242);
             return record;
         },
         [](const CEventData& read) {
             const auto& record = As<CEventData_SpawnUnit>(read);
             ExpectSampleFields(record.GetFields(), 4);
             // Inside a lambda a failed ASSERT leaves only the lambda. It keeps the next line from
             // reading an archive that isn't there, while the test itself goes on.
             ASSERT_TRUE(record.GetUnitInfo().IsPresent());
             EXPECT_EQ(record.GetUnitInfo().GetArchive()->ReadInt32(), 4242);
         }},
        {"Event_SpawnUnit_TrainingCompleted",
         [] {
             // The item list stays empty because unknown item types are dropped on reading, and
             // the record would then write fewer bytes than it was read from.
             return std::make_unique<CEventData_SpawnUnit_TrainingCompleted>(
                 9, std::map<std::string, float>{{"Zeal", 1.5f}, {"Arms", 2.0f}}, std::vector<std::string>{},
                 SampleFields());
         },
         [](const CEventData& read) {
             const auto& record = As<CEventData_SpawnUnit_TrainingCompleted>(read);
             ExpectSampleFields(record.GetFields(), 4);
             EXPECT_EQ(record.GetCityID(), 9);
             EXPECT_EQ(record.GetTrainingValues(), (std::map<std::string, float>{{"Arms", 2.0f}, {"Zeal", 1.5f}}));
         }},
        {"Event_SpawnUnit_CityGuardian",
         [] { return std::make_unique<CEventData_SpawnUnit_CityGuardian>(8, "Mod_Guard", SampleFields(), 1); },
         [](const CEventData& read) {
             const auto& record = As<CEventData_SpawnUnit_CityGuardian>(read);
             ExpectSampleFields(record.GetFields(), 4);
             EXPECT_EQ(record.GetCityID(), 8);
             EXPECT_EQ(record.GetModifierName(), "Mod_Guard");
             EXPECT_EQ(record.GetCityBound(), 1);
         }},
        {"Event_SpawnUnit_SummonUnit",
         [] { return std::make_unique<CEventData_SpawnUnit_SummonUnit>(55, "Mod_Summon", SampleFields()); },
         [](const CEventData& read) {
             const auto& record = As<CEventData_SpawnUnit_SummonUnit>(read);
             ExpectSampleFields(record.GetFields(), 4);
             EXPECT_EQ(record.GetSummonerID(), 55);
             EXPECT_EQ(record.GetModifierName(), "Mod_Summon");
         }},
        {"Event_SpawnUnit_GrowUpDynastyMemberChild",
         [] { return std::make_unique<CEventData_SpawnUnit_GrowUpDynastyMemberChild>(31, SampleFields()); },
         [](const CEventData& read) {
             const auto& record = As<CEventData_SpawnUnit_GrowUpDynastyMemberChild>(read);
             ExpectSampleFields(record.GetFields(), 4);
             EXPECT_EQ(record.GetMemberID(), 31);
         }},
        {"Event_SpawnUnit_RespawnCaravan",
         [] { return std::make_unique<CEventData_SpawnUnit_RespawnCaravan>(14, 1, "Wagon", 3, 4, "Caravan"); },
         [](const CEventData& read) {
             const auto& record = As<CEventData_SpawnUnit_RespawnCaravan>(read);
             EXPECT_EQ(record.GetTradeCityID(), 14);
             // The builder passes a single 1, yet class, creation mode and level all come back as
             // 1, so at least two of them are filled in without the caller.
             EXPECT_EQ(record.GetFields().unitClass, 1);
             EXPECT_EQ(record.GetFields().creationMode, 1);
             EXPECT_EQ(record.GetFields().level, 1);
             EXPECT_EQ(record.GetFields().unitTypeName, "Caravan");
         }},
        {"Event_SpawnNPC",
         [] {
             auto record = std::make_unique<CEventData_SpawnNPC>(4, "Hermit", 7, 8, 2, 3);
             record->CreateNPCInfoBlock()->WriteInt32(17);
             return record;
         },
         [](const CEventData& read) {
             const auto& record = As<CEventData_SpawnNPC>(read);
             EXPECT_EQ(record.GetPlayer(), 4);
             EXPECT_EQ(record.GetUnitTypeName(), "Hermit");
             EXPECT_EQ(record.GetColumn(), 7);
             EXPECT_EQ(record.GetRow(), 8);
             EXPECT_EQ(record.GetFirstValue(), 2);
             EXPECT_EQ(record.GetSecondValue(), 3);
             ASSERT_TRUE(record.GetNPCInfo().IsPresent());
             EXPECT_EQ(record.GetNPCInfo().GetArchive()->ReadInt32(), 17);
         }},
        {"Event_SpawnFreeNPCAdvisor",
         [] {
             auto record = std::make_unique<CEventData_SpawnFreeNPCAdvisor>(3);
             record->SetAdvisor(5, "Sage");
             return record;
         },
         [](const CEventData& read) {
             const auto& record = As<CEventData_SpawnFreeNPCAdvisor>(read);
             EXPECT_EQ(record.GetPlayer(), 3);
             EXPECT_EQ(record.GetAdvisorOwner(), 5);
             EXPECT_EQ(record.GetAdvisorTypeName(), "Sage");
             // SetAdvisor gave only an owner and a type name, so no advisor data may turn up on
             // the receiving side.
             EXPECT_FALSE(record.GetAdvisor().IsPresent());
         }},
        {"Event_SpawnUnit_GoodieHut_Encounter",
         [] {
             auto record = std::make_unique<CEventData_SpawnUnit_GoodieHutEncounter>(1, 2, 3, 4, 5);
             record->SetOwner(9);
             return record;
         },
         [](const CEventData& read) {
             const auto& record = As<CEventData_SpawnUnit_GoodieHutEncounter>(read);
             EXPECT_EQ(record.GetKind(), 1);
             EXPECT_EQ(record.GetHutID(), 2);
             EXPECT_EQ(record.GetIndex(), 3);
             EXPECT_EQ(record.GetValue(), 4);
             EXPECT_EQ(record.GetUnitID(), 5);
             EXPECT_EQ(record.GetOwner(), -1);   // the owner stays in memory
         }},
    };
}

TEST(SpawnEventRecords, EveryRecordRoundTripsThroughItsFactory)
{
    for (const SSpawnRecordCase& c : AllSpawnRecords()) {
        SCOPED_TRACE(c.eventName);
        std::unique_ptr<CEventData> sent = c.make();
        const RecordBytes bytes = Encode(*sent);
        ASSERT_FALSE(bytes.empty());
        // Built from the name alone, as a receiver would, so this also proves that the factory
        // knows the event.
        std::unique_ptr<CEventData> received = MakeBlank(c.eventName);
        ASSERT_NE(received, nullptr);
        ASSERT_EQ(Decode(*received, bytes), 1);
        c.check(*received);
        // Covers what the checkers pass over, such as the caravan's name and position. The checker
        // has already read from the info blocks by now, so reading them must not alter what is
        // written.
        EXPECT_EQ(Encode(*received), bytes) << "a read record must write the same bytes";
    }
}

TEST(SpawnEventRecords, ShortLongAndPaddedBytesAreRefusedAndTheRecordKept)
{
    for (const SSpawnRecordCase& c : AllSpawnRecords()) {
        SCOPED_TRACE(c.eventName);
        const RecordBytes bytes = Encode(*c.make());
        std::unique_ptr<CEventData> received = MakeBlank(c.eventName);
        ASSERT_NE(received, nullptr);
        // Taken before the first refused read, as the state to compare with afterwards.
        const RecordBytes blank = Encode(*received);

        // Needs at least one byte, which the round trip test asserts for these same records. With
        // only the last byte gone, nearly all fields can still be read, so a reader that stored
        // them as it went would leave the record half changed.
        RecordBytes shortBytes(bytes.begin(), bytes.end() - 1);
        RecordBytes padded = bytes;
        padded.push_back(0);
        // The three refusals run on the same record, one after the other, and the single
        // comparison below covers them all.
        EXPECT_EQ(Decode(*received, shortBytes), 0);
        EXPECT_EQ(Decode(*received, padded), 0);
        EXPECT_EQ(Decode(*received, RecordBytes{}), 0);
        EXPECT_EQ(Encode(*received), blank) << "a refused read leaves the record as it was";
    }
}

TEST(SpawnEventRecords, BaseFieldsTravelInWireOrder)
{
    // Spelled out by hand because a round trip would still pass if writer and reader changed their
    // order together. The level 4 follows "Pack" directly, as the formation name has no place in
    // the bytes.
    const RecordBytes expected = CWire()
                                     .I32(3)
                                     .I32(2)
                                     .Str("Brannoc")
                                     .I32(11)
                                     .I32(12)
                                     .Str("Ogre")
                                     .I32(1)
                                     .Str("Pack")
                                     .I32(4)
                                     .I32(0)   // no "UnitInfo" block
                                     .I32(77)
                                     .I32(5)
                                     .I32(0)
                                     .Str("AIMsg_Hello")
                                     .I32(2)
                                     .I32(6)
                                     .Get();
    EXPECT_EQ(Encode(CEventData_SpawnUnit(SampleFields())), expected);
}

TEST(SpawnEventRecords, OversizedCountsAreRefused)
{
    // Base count above MAX_COUNT: it would drive the listener's creation loop.
    SSpawnUnitFields fields;
    // The bytes come from a real record holding the large count, so it is the reader that has to
    // turn it down.
    fields.count = CEventData_SpawnUnit::MAX_COUNT + 1;
    CEventData_SpawnUnit record;
    EXPECT_EQ(Decode(record, Encode(CEventData_SpawnUnit(fields))), 0);

    // Training values: a pair count far beyond the bytes that follow.
    RecordBytes base = Encode(CEventData_SpawnUnit(SSpawnUnitFields{}));
    // Placed behind a complete base record, so that decoding gets through the base fields and
    // reaches the count of 100000, after which no bytes are left.
    const RecordBytes tail = CWire().I32(-1).I32(100000).Get();
    base.insert(base.end(), tail.begin(), tail.end());
    CEventData_SpawnUnit_TrainingCompleted training;
    EXPECT_EQ(Decode(training, base), 0);
    // A refused count must not leave some of the pairs behind either.
    EXPECT_TRUE(training.GetTrainingValues().empty());
}

TEST(SpawnEventRecords, ConstructorsApplyTheirFloors)
{
    // Both values start below the floor of 1. The count is raised even for the plain spawn, while
    // the level is raised only by the guardian and summon records below.
    SSpawnUnitFields fields;
    fields.count = 0;
    fields.level = 0;
    const CEventData_SpawnUnit spawn(fields);
    EXPECT_EQ(spawn.GetFields().count, 1);
    EXPECT_EQ(spawn.GetFields().level, 0) << "the plain spawn keeps its level";
    EXPECT_EQ(CEventData_SpawnUnit_CityGuardian(1, "", fields, 0).GetFields().level, 1);
    EXPECT_EQ(CEventData_SpawnUnit_SummonUnit(1, "", fields).GetFields().level, 1);

    // The number of units to create is worked out from count and mode together: a count of 5
    // yields 1 in single mode and 5 in mode 0.
    fields.count = 5;
    fields.creationMode = CEventData_SpawnUnit::CREATION_MODE_SINGLE;
    EXPECT_EQ(CEventData_SpawnUnit(fields).GetSpawnCount(), 1);
    fields.creationMode = 0;
    EXPECT_EQ(CEventData_SpawnUnit(fields).GetSpawnCount(), 5);
}

TEST(SpawnEventRecords, ItemTypesThatNoLongerExistAreDropped)
{
    // The sender keeps both names, so the loss happens on reading. Decode still answers 1: an
    // unknown item type costs the item, not the whole spawn.
    const CEventData_SpawnUnit_TrainingCompleted sent(1, {}, {"LostBlade", "GoneShield"}, SSpawnUnitFields{});
    EXPECT_EQ(sent.GetItemTypeNames().size(), 2u);
    CEventData_SpawnUnit_TrainingCompleted received;
    ASSERT_EQ(Decode(received, Encode(sent)), 1);
    EXPECT_TRUE(received.GetItemTypeNames().empty());
}
}   // namespace
