/*
 * Checks how city event records are written to bytes and read back. One table pairs each event
 * name with a function that builds a filled record and one that checks a decoded copy; the
 * round-trip and damage tests both loop over it. Blank records come from the game centre's
 * factory, picked by event name as for received bytes. Cities and improvements travel as IDs, so
 * decoding depends on the fixture's world holding the objects named.
 */
#include "game/Events/CityEventRecords.h"

#include "engine/Core/SmartPtr.h"
#include "game/Events/EventRegistrationTable.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "platform/os/CrtRandom.h"
#include "tests/game/City/CityEventsTestWorld.h"
#include "tests/game/Events/EventRecordsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A blank record as the game centre makes one for received bytes.
std::unique_ptr<CEventData> MakeBlankCityRecord(const char* eventName)
{
    // The name gives the row in the registration table and the row picks the factory. The caller
    // owns the returned record, which is why it goes straight into a unique_ptr.
    return std::unique_ptr<CEventData>(CGameEventCenter::CreateEventData(FindEventIndexByName(eventName)));
}

// One row of the record table. make builds a new record on every call, so tests can change or drop
// what they get without affecting each other.
struct SCityRecordCase
{
    const char* eventName;
    std::function<std::unique_ptr<CEventData>()> make;
    // Fields of the record read back, checked through its own getters.
    std::function<void(const CEventData&)> check;
};

// Supplies the record table on top of a world with a host city and a client city, each with its
// own owner.
class CityEventRecordsTest : public CityEventsTest
{
protected:
    // One record of each city row, filled with values unlike the defaults.
    std::vector<SCityRecordCase> AllRecords()
    {
        // The lambdas below capture these raw pointers by value, so the table must not be used
        // after the fixture's world is gone. Comparing a decoded pointer with them shows that the
        // ID led back to the same object.
        CCity* city = m_ClientCity;
        CImprovement* hub = HubOf(city);
        return {
            {"Event_GenericCityMsg",
             [] {
                 // A blank record carries -1 as its command and an empty text, so reading back 0
                 // and "Pikemen" cannot be mistaken for untouched defaults.
                 auto record = std::make_unique<CEventData_GenericCityMsg>(0, 3);
                 record->SetText("Pikemen");
                 return record;
             },
             [](const CEventData& r) {
                 const auto& record = As<CEventData_GenericCityMsg>(r);
                 EXPECT_EQ(record.GetCommand(), 0);
                 EXPECT_EQ(record.GetText(), "Pikemen");
                 EXPECT_EQ(record.GetArgument(), 3);
             }},
            {"Event_BuildImprovement", [city, hub] { return std::make_unique<CEventData_BuildImprovement>(city, hub); },
             [city, hub](const CEventData& r) {
                 EXPECT_EQ(As<CEventData_BuildImprovement>(r).GetCity(), city);
                 EXPECT_EQ(As<CEventData_BuildImprovement>(r).GetImprovement(), hub);
             }},
            {"Event_QueueImprovement",
             [] {
                 CImprovementBuildInfo request(CLIENT_PLAYER, "Barracks");
                 request.SetTile(4, 3, SubTileData(1), 0);
                 // The two trailing numbers default to 1, so 7 and 0 show that both were read, and
                 // read from behind the variable-length build info.
                 return std::make_unique<CEventData_QueueImprovement>(request, 7, 0);
             },
             [](const CEventData& r) {
                 const auto& record = As<CEventData_QueueImprovement>(r);
                 // A failed ASSERT returns from this lambda only. It keeps GetBuildInfo from being
                 // read when there is none, while the calling test carries on.
                 ASSERT_TRUE(record.HasBuildInfo());
                 EXPECT_STREQ(record.GetBuildInfo().GetTypeName(), "Barracks");
                 EXPECT_EQ(record.GetBuildInfo().Owner, CLIENT_PLAYER);
                 EXPECT_EQ(record.GetBuildInfo().GetTileX(), 4);
                 EXPECT_EQ(record.GetFirstInt(), 7);
                 EXPECT_EQ(record.GetSecondInt(), 0);
             }},
            {"Event_DestroyImprovement", [] { return std::make_unique<CEventData_DestroyImprovement>(12, 1, 0, 0, 5); },
             [](const CEventData& r) {
                 const auto& record = As<CEventData_DestroyImprovement>(r);
                 EXPECT_EQ(record.GetImprovementID(), 12);
                 // Field 4 is the last of five numbers, so finding 5 there shows that the ones
                 // before it kept their places.
                 EXPECT_EQ(record.GetField(4), 5);
             }},
            {"Event_MultipleImprovements",
             [] {
                 // The lists differ in length and content, so swapping them or misreading one
                 // count would show up in the checks.
                 return std::make_unique<CEventData_DestroyMultipleImprovements>(std::vector<int32_t>{4, 5},
                                                                                 std::vector<int32_t>{9}, 0, 0, 2);
             },
             [](const CEventData& r) {
                 const auto& record = As<CEventData_DestroyMultipleImprovements>(r);
                 EXPECT_EQ(record.GetQueuedIds(), (std::vector<int32_t>{4, 5}));
                 EXPECT_EQ(record.GetImprovementIds(), (std::vector<int32_t>{9}));
                 EXPECT_EQ(record.GetInt(2), 2);
             }},
            {"Event_UpgradeImprovement",
             [hub] {
                 // The type crosses the wire as its name, "Town", and the reader looks it up
                 // again; the check therefore compares names and not pointers.
                 SmartPtr<CImprovementType> town;
                 town.Attach(FindImprovementTypeByName("Town"));
                 return std::make_unique<CEventData_UpgradeImprovement>(hub, town.Get(), 0);
             },
             [hub](const CEventData& r) {
                 const auto& record = As<CEventData_UpgradeImprovement>(r);
                 EXPECT_EQ(record.GetImprovement(), hub);
                 ASSERT_NE(record.GetType(), nullptr);
                 EXPECT_STREQ(record.GetType()->GetInternalName(), "Town");
             }},
            {"Event_TrainUnit", [] { return std::make_unique<CEventData_TrainUnitMsg>("Archers", 4); },
             [](const CEventData& r) {
                 EXPECT_EQ(As<CEventData_TrainUnitMsg>(r).GetDesignName(), "Archers");
                 EXPECT_EQ(As<CEventData_TrainUnitMsg>(r).GetGroupingId(), 4);
             }},
            {"Event_ApplyCityLevelUpBonuses",
             [] {
                 auto record = std::make_unique<CEventData_ApplyCityLevelBonus>();
                 // Both bonuses below share this one modifier, yet they must be counted as two:
                 // instances are not merged because they look alike.
                 SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
                 modifier->ModType = "City";
                 modifier->Attribute = "BuildingDiscount";
                 SmartPtr<COrvaneGameModifierInstance> first(new COrvaneGameModifierInstance(modifier.Get()));
                 SmartPtr<COrvaneGameModifierInstance> second(new COrvaneGameModifierInstance(modifier.Get()));
                 record->AddBonus(first.Get());
                 // A null bonus is passed over, so three calls leave a count of 2.
                 record->AddBonus(nullptr);
                 record->AddBonus(second.Get());
                 return record;
             },
             [](const CEventData& r) { EXPECT_EQ(As<CEventData_ApplyCityLevelBonus>(r).GetBonusCount(), 2u); }},
            {"Event_CityLevelUp", [] { return std::make_unique<CEventData_CityLevelUp>("Town"); },
             [](const CEventData& r) { EXPECT_EQ(As<CEventData_CityLevelUp>(r).GetLevelName(), "Town"); }},
            {"Event_CityPopulationChange", [] { return std::make_unique<CEventData_CityPopulationMsg>(1, 2, 3, 4); },
             [](const CEventData& r) { EXPECT_EQ(As<CEventData_CityPopulationMsg>(r).GetField(3), 4); }},
            {"Event_EjectStationedUnits", [] { return std::make_unique<CEventData_CityEjectAllStationedUnits>(5, 6); },
             [](const CEventData& r) { EXPECT_EQ(As<CEventData_CityEjectAllStationedUnits>(r).GetField(1), 6); }},
            {"Event_AddImprovement",
             [city, hub] { return std::make_unique<CEventData_CityAddImprovement>(city, hub, 1, 2, 3); },
             [city, hub](const CEventData& r) {
                 const auto& record = As<CEventData_CityAddImprovement>(r);
                 EXPECT_EQ(record.GetCity(), city);
                 EXPECT_EQ(record.GetImprovement(), hub);
                 // Index 2 is the last of the three numbers passed after the city and the
                 // improvement.
                 EXPECT_EQ(record.GetInt(2), 3);
             }},
            {"Event_RushProduction", [] { return std::make_unique<CEventData_RushProduction>(37.5f); },
             [](const CEventData& r) { EXPECT_FLOAT_EQ(As<CEventData_RushProduction>(r).GetCost(), 37.5f); }},
            {"Event_CityUpdateFOW", [hub] { return std::make_unique<CEventData_CityUpdateFOW>(hub); },
             [hub](const CEventData& r) { EXPECT_EQ(As<CEventData_CityUpdateFOW>(r).GetImprovement(), hub); }},
        };
    }
};
} // namespace

// Every record read back into its factory-made blank gives the same fields and
// writes the same bytes again; every shorter prefix and one trailing byte are
// refused without touching the blank.
TEST_F(CityEventRecordsTest, EveryRecordRoundTripsAndRefusesCutOrPaddedBytes)
{
    const std::vector<SCityRecordCase> cases = AllRecords();
    // Pins the size of the table so that a lost row cannot go unnoticed. A new city record needs a
    // row here and this number raised.
    ASSERT_EQ(cases.size(), 14u);
    for (const SCityRecordCase& c : cases) {
        SCOPED_TRACE(c.eventName);
        const std::unique_ptr<CEventData> sent = c.make();
        // The record's own row must match the row found by name, since the blank that reads the
        // bytes is chosen by that row.
        EXPECT_EQ(sent->GetRecordIndex(), FindEventIndexByName(c.eventName));
        const RecordBytes bytes = Encode(*sent);
        // An empty result means that the record refused to be written; it would also leave the
        // prefix loop below with nothing to try.
        ASSERT_FALSE(bytes.empty());
        std::unique_ptr<CEventData> received = MakeBlankCityRecord(c.eventName);
        ASSERT_NE(received, nullptr);
        EXPECT_EQ(received->GetRecordIndex(), sent->GetRecordIndex());
        ASSERT_EQ(Decode(*received, bytes), 1);
        c.check(*received);
        // Encoding the copy again catches a lost field that the row's check function does not look
        // at.
        EXPECT_EQ(Encode(*received), bytes);

        std::unique_ptr<CEventData> blank = MakeBlankCityRecord(c.eventName);
        // The state to compare against after all the refusals. For the build and add records it is
        // empty, because a blank one has no city or improvement to write.
        const RecordBytes blankBytes = Encode(*blank);
        // Runs from no bytes at all to one byte short of the full record. The same blank is used
        // throughout, so a field changed by any refused read stays changed and shows in the
        // comparison at the end.
        for (size_t length = 0; length < bytes.size(); ++length) {
            ASSERT_EQ(blank->Deserialize(bytes.data(), uint32_t(length)), 0) << "length " << length;
        }
        RecordBytes padded = bytes;
        // One spare byte is enough for a refusal: a reader has to use up the input exactly, not
        // just find all its fields.
        padded.push_back(0);
        EXPECT_EQ(Decode(*blank, padded), 0);
        EXPECT_EQ(Encode(*blank), blankBytes);
    }
}

// Blank records carry the defaults each receiver relies on, in wire order.
TEST_F(CityEventRecordsTest, FactoriesMakeTheDocumentedDefaults)
{
    struct SCase { const char* eventName; RecordBytes wire; };
    // The expected bytes are put together value by value, independently of the records' own
    // writers, so a changed order or default fails here even if writer and reader still agree. For
    // the queue record, 0 means that no build info follows, and 1 and 1 are its two numbers. The
    // rush cost is a float, and 0.0f has the same four zero bytes as the integer 0.
    const SCase cases[] = {
        {"Event_GenericCityMsg", CWire().I32(-1).Str("").I32(-1).I32(0).I32(0).I32(0).Get()},
        {"Event_QueueImprovement", CWire().I32(0).I32(1).I32(1).Get()},
        {"Event_DestroyImprovement", CWire().I32(-1).I32(0).I32(1).I32(1).I32(0).Get()},
        {"Event_MultipleImprovements", CWire().I32(0).I32(0).I32(1).I32(1).I32(0).Get()},
        {"Event_UpgradeImprovement", CWire().I32(-1).Str("").I32(-1).I32(-1).I32(0).Get()},
        {"Event_TrainUnit", CWire().Str("").I32(1).Get()},
        {"Event_CityLevelUp", CWire().Str("").Get()},
        {"Event_ApplyCityLevelUpBonuses", CWire().I32(0).Get()},
        {"Event_CityPopulationChange", CWire().I32(-1).I32(-1).I32(0).I32(0).Get()},
        {"Event_EjectStationedUnits", CWire().I32(-1).I32(-1).Get()},
        {"Event_RushProduction", CWire().I32(0).Get()},
        {"Event_CityUpdateFOW", CWire().I32(-1).I32(-1).I32(-1).Get()},
        // Without a city and an improvement these two write nothing at all.
        {"Event_BuildImprovement", {}},
        {"Event_AddImprovement", {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.eventName);
        std::unique_ptr<CEventData> record = MakeBlankCityRecord(c.eventName);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetRecordIndex(), FindEventIndexByName(c.eventName));
        EXPECT_EQ(Encode(*record), c.wire);
    }
    // Peers tell the multiple removal by its row.
    EXPECT_EQ(CEventData_DestroyMultipleImprovements().GetRecordIndex(), 48);
}

// What a peer names that does not exist here, or more than any city sends,
// is refused whole; references that resolve to nothing leave the records
// that may go without them empty.
TEST_F(CityEventRecordsTest, UnknownObjectsAndHostileCountsAreRefused)
{
    // Real IDs let a case be wrong in a single place: a known city with improvement 999, or the
    // known hub with city 77.
    const int32_t cityId = m_ClientCity->GetCityID();
    const int32_t hubId = m_ClientCity->GetHubObjectId();
    struct SCase { const char* name; const char* eventName; RecordBytes wire; int expected; };
    // Expected 0 means refused, 1 means read with the unresolved references left null. Flag 2 is
    // neither "absent" nor "present". The overlong archive claims 1 << 20, or 1048576, bytes when
    // only 8 follow, and the list count of 1000 has 4 bytes behind it, so sizes must be checked
    // against what is left before they are used. The hub under the host's city is a real
    // improvement, but it belongs to the client's city, so it resolves to nothing.
    const SCase cases[] = {
        {"build: unknown improvement", "Event_BuildImprovement", CWire().I32(cityId).I32(999).Get(), 0},
        {"build: unknown city", "Event_BuildImprovement", CWire().I32(77).I32(hubId).Get(), 0},
        {"add: unknown improvement", "Event_AddImprovement",
         CWire().I32(cityId).I32(999).I32(0).I32(0).I32(0).Get(), 0},
        {"queue: no build info", "Event_QueueImprovement", CWire().I32(0).I32(1).I32(1).Get(), 0},
        {"queue: bad flag", "Event_QueueImprovement", CWire().I32(2).I32(1).I32(1).Get(), 0},
        {"queue: archive longer than the bytes", "Event_QueueImprovement",
         CWire().I32(1).I32(1 << 20).I32(1).I32(1).Get(), 0},
        {"multiple: list past the cap", "Event_MultipleImprovements",
         CWire().I32(int32_t(CEventData_DestroyMultipleImprovements::MAX_IDS + 1)).Get(), 0},
        {"multiple: count past the bytes", "Event_MultipleImprovements", CWire().I32(1000).I32(1).Get(), 0},
        {"bonuses: count past the cap", "Event_ApplyCityLevelUpBonuses", CWire().I32(65).I32(0).Get(), 0},
        {"bonuses: count without archive", "Event_ApplyCityLevelUpBonuses", CWire().I32(1).Get(), 0},
        {"bonuses: archive that is no archive", "Event_ApplyCityLevelUpBonuses",
         CWire().I32(1).I32(4).I32(7).Get(), 0},
        {"upgrade: unknown improvement and type", "Event_UpgradeImprovement",
         CWire().I32(999).Str("NoSuchType").I32(cityId).I32(CLIENT_PLAYER).I32(0).Get(), 1},
        {"upgrade: hub named in another city", "Event_UpgradeImprovement",
         CWire().I32(hubId).Str("Town").I32(m_HostCity->GetCityID()).I32(HOST_PLAYER).I32(0).Get(), 1},
        {"fog: unknown improvement", "Event_CityUpdateFOW", CWire().I32(-1).I32(CLIENT_PLAYER).I32(999).Get(), 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CEventData> record = MakeBlankCityRecord(c.eventName);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(Decode(*record, c.wire), c.expected);
        // Only upgrade and fog records may be read without their improvement, so the casts pick
        // out those cases and skip the rest.
        if (const auto* upgrade = dynamic_cast<const CEventData_UpgradeImprovement*>(record.get())) {
            EXPECT_EQ(upgrade->GetImprovement(), nullptr);
        }
        if (const auto* fog = dynamic_cast<const CEventData_CityUpdateFOW*>(record.get())) {
            EXPECT_EQ(fog->GetImprovement(), nullptr);
            // Applying a fog record that has no improvement must report 0 instead of following the
            // null pointer.
            EXPECT_EQ(fog->Apply(), 0);
        }
    }
}

// Posters hand the centre only what they can send: records short of their
// objects refuse to be written.
TEST_F(CityEventRecordsTest, RecordsWithoutTheirObjectsAreNotWritten)
{
    // Either half missing is enough to stop the writing: the first record lacks its improvement,
    // the second its city.
    EXPECT_TRUE(Encode(CEventData_BuildImprovement(m_ClientCity, nullptr)).empty());
    EXPECT_TRUE(Encode(CEventData_BuildImprovement(nullptr, HubOf(m_ClientCity))).empty());
    EXPECT_TRUE(Encode(CEventData_CityAddImprovement(m_ClientCity, nullptr)).empty());
    // One ID more than MAX_IDS. The writer keeps to the same cap as the reader, so a list that
    // peers would refuse is never put into bytes.
    const std::vector<int32_t> tooMany(CEventData_DestroyMultipleImprovements::MAX_IDS + 1, 1);
    EXPECT_TRUE(Encode(CEventData_DestroyMultipleImprovements(tooMany, {}, 1, 1, 0)).empty());
}

// Bytes of any shape are read or refused, never a crash: valid records with
// bytes changed at random, and noise.
TEST_F(CityEventRecordsTest, DamagedBytesNeverCrashTheReaders)
{
    // The fixed seed repeats the same sequence on every run, so a failing round can be reproduced
    // as long as the number and order of the draws stay the same.
    platform::CCrtRandomStream random(20);
    for (const SCityRecordCase& c : AllRecords()) {
        SCOPED_TRACE(c.eventName);
        // The temporary record lives until the end of this statement, long enough for Encode to
        // read it.
        const RecordBytes bytes = Encode(*c.make());
        for (int32_t round = 0; round < 200; ++round) {
            RecordBytes damaged = bytes;
            // Even rounds start from a valid record and hit up to three bytes, as the same
            // position may be drawn twice; most of the structure survives, so the damage reaches
            // deep into the reader. Odd rounds use pure noise of 0 to 47 bytes, which includes
            // empty input.
            if (round % 2 == 0) {
                for (int32_t hit = 0; hit < 3; ++hit) {
                    // The remainder needs a record of at least one byte, which holds because every
                    // row of the table is a complete record that can be written.
                    damaged[size_t(random.Next()) % damaged.size()] = uint8_t(random.Next());
                }
            } else {
                damaged.resize(size_t(random.Next()) % 48);
                for (uint8_t& byte : damaged) {
                    byte = uint8_t(random.Next());
                }
            }
            // A new blank for each round keeps the outcome independent of what earlier rounds
            // read.
            std::unique_ptr<CEventData> record = MakeBlankCityRecord(c.eventName);
            const int read = Decode(*record, damaged);
            EXPECT_TRUE(read == 0 || read == 1);
            if (read == 1) {
                // What was read writes itself out again.
                Encode(*record);
            }
        }
    }
}
