/*
 * Takes the world event records through their byte form and back, and pins the exact bytes.
 * AllRecords pairs a maker for a filled record with a check of the copy read back; two tests walk
 * that table by encoding the record, getting a blank from the factory by row name and calling
 * Deserialize on it. The later tests write their bytes by hand with CWire, so the layout is held
 * to fixed values as well as to the records' own writer. Throughout, Deserialize answers 1 for
 * accepted and 0 for refused, and a refused read must leave the record as it was.
 */
#include "game/Events/HoardEventRecords.h"
#include "game/Events/WorldArchiveRecords.h"
#include "game/Events/WorldEventRecordFactories.h"
#include "game/Events/WorldIntRecords.h"
#include "game/Events/WorldListRecords.h"
#include "game/Events/WorldNamedRecords.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Events/EventRegistrationTable.h"
#include "tests/game/Events/EventRecordsTestSupport.h"
#include "tests/game/Objects/ObjectsTestWorld.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// An embedded object: a marker and a text, as a later class would save itself.
void WriteObject(CSaveArchive* archive, int32_t marker, const std::string& text)
{
    // A fatal assertion leaves only this helper, not the calling maker, so a null archive is
    // reported without being written to and the case carries on.
    ASSERT_NE(archive, nullptr);
    archive->WriteInt32(marker);
    archive->WriteString(text);
}

// Reads in the order WriteObject wrote, marker first and then text. The two helpers must change
// together.
void ExpectObject(const CEmbeddedArchive& block, int32_t marker, const std::string& text)
{
    // Stops here when the block is absent, before its archive is used; the block's name tells
    // which one failed in a record that has two.
    ASSERT_TRUE(block.IsPresent()) << block.GetName();
    CSaveArchive* archive = block.GetArchive();
    EXPECT_EQ(archive->ReadInt32(), marker);
    std::string read;
    archive->ReadString(read);
    EXPECT_EQ(read, text);
    // Asked after both reads, so an error raised by either of them shows here.
    EXPECT_FALSE(archive->HasError());
}

// One row of the round trip table. It holds a maker rather than a finished record, so each test
// builds its own fresh one.
struct SWorldRecordCase
{
    // Also the factory lookup key, up to any " (" that RowName cuts off; a row's suffix may be
    // worded freely, the part before it may not.
    const char* name;
    // The lambdas return pointers to different record classes; std::function converts each one to
    // the base pointer.
    std::function<std::unique_ptr<CEventData>()> make;
    // Fields of the record read back, checked through its own getters.
    std::function<void(const CEventData&)> check;
};

std::vector<SWorldRecordCase> AllRecords()
{
    // A braced list hands its elements to the vector by copying. That works because std::function
    // can be copied; a row that held a unique_ptr directly would not compile here.
    return {
        {CEventData_CreatePlayer::EVENT_NAME,
         [] { return std::make_unique<CEventData_CreatePlayer>("Aldric", "of Vale", uint8_t(0xA5), 77); },
         [](const CEventData& r) {
             const auto& p = As<CEventData_CreatePlayer>(r);
             EXPECT_EQ(p.GetName(), "Aldric");
             EXPECT_EQ(p.GetSecondName(), "of Vale");
             // 0xA5 has its top bit set, so a flag that came back as a signed byte would read as
             // -91 and fail.
             EXPECT_EQ(p.GetFlag(), 0xA5);
             EXPECT_EQ(p.GetValue(), 77);
         }},
        {CEventData_KillPlayer::EVENT_NAME, [] { return std::make_unique<CEventData_KillPlayer>(3); },
         [](const CEventData& r) { EXPECT_EQ(As<CEventData_KillPlayer>(r).GetPlayer(), 3); }},
        {CEventData_UpdateSpawnRating::EVENT_NAME, [] { return std::make_unique<CEventData_UpdateSpawnRating>(12, 5); },
         [](const CEventData& r) {
             EXPECT_EQ(As<CEventData_UpdateSpawnRating>(r).GetRatingCode(), 12);
             EXPECT_EQ(As<CEventData_UpdateSpawnRating>(r).GetPlayer(), 5);
         }},
        {CEventData_GoodieHutCleared::EVENT_NAME,
         [] { return std::make_unique<CEventData_GoodieHutCleared>(101, 2, 303, 4); },
         [](const CEventData& r) {
             const auto& c = As<CEventData_GoodieHutCleared>(r);
             EXPECT_EQ(c.GetHutID(), 101);
             EXPECT_EQ(c.GetPlayer(), 2);
             EXPECT_EQ(c.GetUnitID(), 303);
             EXPECT_EQ(c.GetHutTypeValue(), 4);
         }},
        {CEventData_FactionPopulationChange::EVENT_NAME,
         [] { return std::make_unique<CEventData_FactionPopulationChange>(11, 22, 33); },
         [](const CEventData& r) {
             const auto& f = As<CEventData_FactionPopulationChange>(r);
             EXPECT_EQ(f.GetFirst(), 11);
             EXPECT_EQ(f.GetSecond(), 22);
             EXPECT_EQ(f.GetThird(), 33);
         }},
        {CEventData_QuestLocationVisited::EVENT_NAME,
         [] { return std::make_unique<CEventData_QuestLocationVisited>(1, 2, 3, 4); },
         [](const CEventData& r) {
             // The values are 1 to 4 in order, so index i must give i + 1: index 0 gives 1 and
             // index 3 gives 4. Swapped fields would show.
             for (uint32_t i = 0; i < 4; ++i) {
                 EXPECT_EQ(As<CEventData_QuestLocationVisited>(r).GetValueAt(i), int32_t(i + 1));
             }
         }},
        {CEventData_DestroyQuestLocation::EVENT_NAME, [] { return std::make_unique<CEventData_DestroyQuestLocation>(6); },
         [](const CEventData& r) { EXPECT_EQ(As<CEventData_DestroyQuestLocation>(r).GetPosition(), 6); }},
        {CEventData_UnitKilled::EVENT_NAME,
         [] { return std::make_unique<CEventData_UnitKilled>(8, "Orc", "Brute", 9, 1); },
         [](const CEventData& r) {
             const auto& k = As<CEventData_UnitKilled>(r);
             EXPECT_EQ(k.GetFirstValue(), 8);
             EXPECT_EQ(k.GetFirstName(), "Orc");
             EXPECT_EQ(k.GetSecondName(), "Brute");
             EXPECT_EQ(k.GetThirdValue(), 9);
             EXPECT_EQ(k.GetFourthValue(), 1);
         }},
        {CEventData_BattleFinished::EVENT_NAME,
         [] {
             auto b = std::make_unique<CEventData_BattleFinished>(40, 41, 42, 43, 2);
             b->AddName("Zed");
             b->AddName("Ann");
             return b;
         },
         [](const CEventData& r) {
             const auto& b = As<CEventData_BattleFinished>(r);
             EXPECT_EQ(b.GetBattleID(), 40);
             EXPECT_EQ(b.GetFirstValue(), 41);
             EXPECT_EQ(b.GetSecondValue(), 42);
             EXPECT_EQ(b.GetCityID(), 43);
             EXPECT_EQ(b.GetResultCode(), 2);
             // The names come back as a sorted set, so the order of the AddName calls, Zed before
             // Ann, does not survive and must not be relied on.
             EXPECT_EQ(b.GetNames(), (std::set<std::string>{"Ann", "Zed"}));
         }},
        {CEventData_EndOfGame::EVENT_NAME,
         [] {
             // Makes two unfilled entries. The single AddPlayer fills the first, which leaves the
             // second with player -1 for the check to find.
             auto e = std::make_unique<CEventData_EndOfGame>(2);
             e->AddPlayer(0, 500, 3);
             return e;
         },
         [](const CEventData& r) {
             const auto& entries = As<CEventData_EndOfGame>(r).GetEntries();
             // Must be fatal: the lines below index entries 0 and 1, which would run past the end
             // of a shorter list.
             ASSERT_EQ(entries.size(), 2u);
             EXPECT_EQ(entries[0].player, 0);
             EXPECT_EQ(entries[0].score, 500);
             EXPECT_EQ(entries[0].victoryCode, 3);
             EXPECT_EQ(entries[1].player, -1);
         }},
        {CEventData_DisperseUnitsAtTile::EVENT_NAME,
         [] {
             auto d = std::make_unique<CEventData_DisperseUnitsAtTile>(10, 11);
             d->AddUnit(30, 1, 2);
             d->AddUnit(10, 3, 4);
             d->AddUnit(20, 5, 6);
             return d;
         },
         [](const CEventData& r) {
             const auto& d = As<CEventData_DisperseUnitsAtTile>(r);
             EXPECT_EQ(d.GetColumn(), 10);
             EXPECT_EQ(d.GetRow(), 11);
             ASSERT_EQ(d.GetEntryCount(), 3u);
             // The units were added as 30, 10, 20 and are expected in ascending id order, each
             // still with its own target: unit 30 was added first with (1, 2) and comes last with
             // it.
             const int32_t expected[3][3] = {{10, 3, 4}, {20, 5, 6}, {30, 1, 2}};
             for (uint32_t i = 0; i < 3; ++i) {
                 // Declared anew on each pass, so a value left from the previous entry cannot
                 // satisfy the checks.
                 int32_t unit = 0, x = 0, y = 0;
                 ASSERT_EQ(d.GetEntry(i, unit, x, y), 1);
                 EXPECT_EQ(unit, expected[i][0]);
                 EXPECT_EQ(x, expected[i][1]);
                 EXPECT_EQ(y, expected[i][2]);
             }
         }},
        {CEventData_GoodieHutIntersect::EVENT_NAME,
         [] {
             auto g = std::make_unique<CEventData_GoodieHutIntersect>(70, 71);
             g->SetEncounter(SGoodieHutEncounter{1, 70, 2, 3, 71, 9});
             // The Create call gives the record an embedded archive and returns it for writing.
             // The content has to go in before the record is encoded, which is why it is written
             // inside the maker.
             WriteObject(g->CreateEncounterUnitInfoBlock(), 0x55, "monsters");
             return g;
         },
         [](const CEventData& r) {
             const auto& g = As<CEventData_GoodieHutIntersect>(r);
             EXPECT_EQ(g.GetHutID(), 70);
             EXPECT_EQ(g.GetUnitID(), 71);
             // The encounter is reached through a pointer, so a missing one must end the check
             // before the lines that follow it.
             ASSERT_NE(g.GetEncounter(), nullptr);
             EXPECT_EQ(g.GetEncounter()->index, 2);
             EXPECT_EQ(g.GetEncounter()->unitId, 71);
             EXPECT_EQ(g.GetEncounter()->owner, -1);   // not on the wire
             ExpectObject(g.GetEncounterUnitInfo(), 0x55, "monsters");
         }},
        {CEventData_CreateDynastyMemberChild::EVENT_NAME,
         [] {
             auto c = std::make_unique<CEventData_CreateDynastyMemberChild>(15);
             WriteObject(c->CreateChildInfoBlock(), 0x11, "child");
             return c;
         },
         [](const CEventData& r) {
             EXPECT_EQ(As<CEventData_CreateDynastyMemberChild>(r).GetMemberID(), 15);
             ExpectObject(As<CEventData_CreateDynastyMemberChild>(r).GetChildInfo(), 0x11, "child");
         }},
        {CEventData_CreateDynastyMemberSpouse::EVENT_NAME,
         [] {
             auto s = std::make_unique<CEventData_CreateDynastyMemberSpouse>(16);
             // Only one of this record's two blocks is created. The check then proves that an
             // absent spouse block and a present unit type block are told apart after reading.
             WriteObject(s->CreateUnitTypeInfoBlock(), 0x22, "type");
             return s;
         },
         [](const CEventData& r) {
             const auto& s = As<CEventData_CreateDynastyMemberSpouse>(r);
             EXPECT_EQ(s.GetMemberID(), 16);
             EXPECT_FALSE(s.GetSpouseInfo().IsPresent());
             ExpectObject(s.GetUnitTypeInfo(), 0x22, "type");
         }},
        {CEventData_ChangeDynastyMemberChildName::EVENT_NAME,
         [] { return std::make_unique<CEventData_ChangeDynastyMemberChildName>(17, "Edda"); },
         [](const CEventData& r) {
             EXPECT_EQ(As<CEventData_ChangeDynastyMemberChildName>(r).GetMemberID(), 17);
             EXPECT_EQ(As<CEventData_ChangeDynastyMemberChildName>(r).GetName(), "Edda");
         }},
        {"Event_SpawnResourceHoard (tile form)",
         [] { return std::make_unique<CEventData_SpawnResourceHoard>("Hoard", 4, 5, "Iron", 0, "Given", 1, 0); },
         [](const CEventData& r) {
             const auto& h = As<CEventData_SpawnResourceHoard>(r);
             EXPECT_EQ(h.GetHoardName(), "Hoard");
             EXPECT_EQ(h.GetColumn(), 4);
             EXPECT_EQ(h.GetRow(), 5);
             EXPECT_EQ(h.GetResourceTypeName(), "Iron");
             EXPECT_EQ(h.GetGivenName(), "Given");
             EXPECT_EQ(h.GetFirstFlag(), 1);
             EXPECT_EQ(h.GetSecondFlag(), 0);
             EXPECT_FALSE(h.GetHoard().IsPresent());
         }},
        {"Event_SpawnResourceHoard (archive form)",
         [] {
             // The constructor still gets a tile and names, but creating the block below switches
             // the record to its archive form. The receiver therefore sees column -1 and an empty
             // resource type instead of 4 and "Shard", while the special and second flags arrive
             // as set.
             auto h = std::make_unique<CEventData_SpawnResourceHoard>("Hoard", 4, 5, "Shard", 1, "G", 0, 1);
             WriteObject(h->CreateHoardBlock(), 0x33, "hoard");
             return h;
         },
         [](const CEventData& r) {
             const auto& h = As<CEventData_SpawnResourceHoard>(r);
             EXPECT_EQ(h.GetSpecialFlag(), 1);
             EXPECT_EQ(h.GetSecondFlag(), 1);
             // The hoard travels as its archive, not as tile and names.
             EXPECT_EQ(h.GetColumn(), -1);
             EXPECT_EQ(h.GetResourceTypeName(), "");
             ExpectObject(h.GetHoard(), 0x33, "hoard");
         }},
        {"Event_SpawnGoodieHut (tile form)",
         [] { return std::make_unique<CEventData_SpawnGoodieHut>("Hut", 6, 7, "Ruins", 5, 2, 3); },
         [](const CEventData& r) {
             const auto& h = As<CEventData_SpawnGoodieHut>(r);
             EXPECT_EQ(h.GetHutName(), "Hut");
             EXPECT_EQ(h.GetHutTypeName(), "Ruins");
             EXPECT_EQ(h.GetColumn(), 6);
             EXPECT_EQ(h.GetRow(), 7);
             EXPECT_EQ(h.GetCreationValue(), 5);
             EXPECT_EQ(h.GetLevel(), 2);
             EXPECT_EQ(h.GetOwnerValue(), 3);
         }},
        {"Event_SpawnGoodieHut (archive form)",
         [] {
             auto h = std::make_unique<CEventData_SpawnGoodieHut>("Hut", 6, 7, "Ruins", 5, 2, 3);
             WriteObject(h->CreateHutBlock(), 0x44, "hut");
             return h;
         },
         [](const CEventData& r) {
             // The sender was built with the name "Hut", yet the receiver's name is empty: once a
             // hut block exists, the hut's details are expected from the archive.
             EXPECT_EQ(As<CEventData_SpawnGoodieHut>(r).GetHutName(), "");
             ExpectObject(As<CEventData_SpawnGoodieHut>(r).GetHut(), 0x44, "hut");
         }},
        {CEventData_BuildWildImprovement::EVENT_NAME,
         [] {
             auto b = std::make_unique<CEventData_BuildWildImprovement>();
             WriteObject(b->CreateParamsBlock(), 0x66, "params");
             return b;
         },
         [](const CEventData& r) { ExpectObject(As<CEventData_BuildWildImprovement>(r).GetParams(), 0x66, "params"); }},
        {CEventData_ApplyTradeOffer::EVENT_NAME,
         [] {
             auto a = std::make_unique<CEventData_ApplyTradeOffer>(2);
             WriteObject(a->CreateTradeOfferBlock(), 0x77, "offer");
             return a;
         },
         [](const CEventData& r) {
             EXPECT_EQ(As<CEventData_ApplyTradeOffer>(r).GetPlayer(), 2);
             ExpectObject(As<CEventData_ApplyTradeOffer>(r).GetTradeOffer(), 0x77, "offer");
         }},
        {CEventData_RenameObject::EVENT_NAME,
         [] { return std::make_unique<CEventData_RenameObject>(CEventData_RenameObject::KIND_UNIT, 88, "Bob"); },
         [](const CEventData& r) {
             // The maker uses the named constant and the check uses the plain number, so
             // renumbering KIND_UNIT would fail here instead of quietly changing what peers
             // receive.
             EXPECT_EQ(As<CEventData_RenameObject>(r).GetKind(), 2);
             EXPECT_EQ(As<CEventData_RenameObject>(r).GetObjectID(), 88);
             EXPECT_EQ(As<CEventData_RenameObject>(r).GetName(), "Bob");
         }},
        {CEventData_RenameCity::EVENT_NAME, [] { return std::make_unique<CEventData_RenameCity>(9, "Highmoor"); },
         [](const CEventData& r) {
             EXPECT_EQ(As<CEventData_RenameCity>(r).GetCityID(), 9);
             EXPECT_EQ(As<CEventData_RenameCity>(r).GetName(), "Highmoor");
         }},
        {CEventData_DestroyForest::EVENT_NAME, [] { return std::make_unique<CEventData_DestroyForest>(1, 2, 3, 0); },
         [](const CEventData& r) {
             const auto& f = As<CEventData_DestroyForest>(r);
             EXPECT_EQ(f.GetColumn(), 1);
             EXPECT_EQ(f.GetRow(), 2);
             EXPECT_EQ(f.GetPayingPlayer(), 3);
             EXPECT_EQ(f.GetTacticalFlag(), 0);
         }},
        {CEventData_RazeResourceHoard::EVENT_NAME,
         [] { return std::make_unique<CEventData_RazeResourceHoard>(4, 7, 2); },
         [](const CEventData& r) {
             const auto& raze = As<CEventData_RazeResourceHoard>(r);
             EXPECT_EQ(raze.GetColumn(), 4);
             EXPECT_EQ(raze.GetRow(), 7);
             EXPECT_EQ(raze.GetPlayer(), 2);
         }},
        {CEventData_CreateTradeRouteForTreaty::EVENT_NAME,
         [] {
             // Built without cities, so this row covers the road block alone; the cities are
             // tested below, where a world exists to look them up in.
             auto t = std::make_unique<CEventData_CreateTradeRouteForTreaty>();
             WriteObject(t->CreateRoadBlock(), 0x88, "road");
             return t;
         },
         [](const CEventData& r) { ExpectObject(As<CEventData_CreateTradeRouteForTreaty>(r).GetRoad(), 0x88, "road"); }},
    };
}

// The row name of a case: the text before " (".
std::string RowName(const char* caseName)
{
    const std::string name(caseName);
    // With no " (" in the name, find gives npos and substr returns the whole text.
    // "Event_SpawnGoodieHut (tile form)" becomes "Event_SpawnGoodieHut", so both forms of a record
    // ask the factory for the same row.
    return name.substr(0, name.find(" ("));
}
} // namespace

// Every record read back into its factory-made blank gives the same fields and
// writes the same bytes again.
TEST(WorldEventRecords, EveryRecordRoundTripsThroughItsFactory)
{
    // The range-for keeps the returned vector alive for the whole loop, so the reference to each
    // case stays valid.
    for (const SWorldRecordCase& c : AllRecords()) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<CEventData> sent = c.make();
        const RecordBytes bytes = Encode(*sent);
        ASSERT_FALSE(bytes.empty());
        // The string from RowName is a temporary that ends with this statement; its c_str() is
        // good for this call only.
        std::unique_ptr<CEventData> received = MakeBlank(RowName(c.name).c_str());
        ASSERT_NE(received, nullptr);
        // One index comes from the class's own constructor, the other from the factory row found
        // by name. If they differed, a record would be sent under one row and read as another.
        EXPECT_EQ(received->GetRecordIndex(), sent->GetRecordIndex());
        ASSERT_EQ(received->Deserialize(bytes.data(), uint32_t(bytes.size())), 1);
        // Runs before the second encoding on purpose: the checks read through the embedded
        // archives, and that reading must not alter what the record writes afterwards.
        c.check(*received);
        // Catches fields the check above does not ask for, such as the given name "G" in the
        // hoard's archive form.
        EXPECT_EQ(Encode(*received), bytes);
    }
}

// Every shorter prefix and one trailing byte are refused, and the blank keeps
// its defaults: nothing half-read is used.
TEST(WorldEventRecords, TruncatedOrPaddedBytesAreRefused)
{
    for (const SWorldRecordCase& c : AllRecords()) {
        SCOPED_TRACE(c.name);
        const RecordBytes bytes = Encode(*c.make());
        std::unique_ptr<CEventData> record = MakeBlank(RowName(c.name).c_str());
        ASSERT_NE(record, nullptr);
        // Taken before any read is tried, as the reference for what an untouched record writes.
        const RecordBytes blank = Encode(*record);
        // Covers each cut from nothing at all to one byte short. A record of a single four-byte
        // integer is tried at lengths 0, 1, 2 and 3.
        for (size_t length = 0; length < bytes.size(); ++length) {
            // Fatal, so a reader that accepts short input is reported once with its first bad
            // length rather than again for each longer one.
            ASSERT_EQ(record->Deserialize(bytes.data(), uint32_t(length)), 0) << "length " << length;
        }
        RecordBytes padded = bytes;
        // The record itself is complete here, so only a check that all the bytes were used up can
        // refuse it.
        padded.push_back(0);
        EXPECT_EQ(record->Deserialize(padded.data(), uint32_t(padded.size())), 0);
        // The same object went through all the failed reads, so anything that one of them left
        // behind shows in this comparison.
        EXPECT_EQ(Encode(*record), blank);
    }
}

// Blank records carry the defaults each row's receiver relies on, under their
// own row's index.
TEST(WorldEventRecords, FactoriesMakeTheDocumentedDefaults)
{
    struct SCase { const char* eventName; RecordBytes wire; };
    // The names are lookup keys and must match the registered rows letter for letter,
    // Event_GooditHutCleared included. Defaults are not uniformly -1: a blank battle writes four
    // times -1, then 4, then a name count of 0.
    const SCase cases[] = {
        {"Event_CreatePlayer", CWire().Str("").Str("").I32(0).I32(0).Get()},
        {"Event_KillPlayer", CWire().I32(-1).Get()},
        {"Event_UpdateSpawnRating", CWire().I32(-1).I32(-1).Get()},
        {"Event_GooditHutCleared", CWire().I32(-1).I32(-1).I32(-1).I32(0).Get()},
        // Wire order third, first, second of (0, 0, -1).
        {"Event_FactionPopulationChange", CWire().I32(-1).I32(0).I32(0).Get()},
        {"Event_QuestLocationVisited", CWire().I32(-1).I32(-1).I32(-1).I32(-1).Get()},
        {"Event_DestroyQuestLocation", CWire().I32(-1).Get()},
        {"Event_UnitKilled", CWire().I32(-1).Str("").Str("").I32(-1).I32(-1).Get()},
        {"Event_BattleFinished", CWire().I32(-1).I32(-1).I32(-1).I32(-1).I32(4).I32(0).Get()},
        {"Event_EndOfGame", CWire().I32(0).Get()},
        {"Event_DisperseUnitsAtTile", CWire().I32(-1).I32(-1).I32(0).Get()},
        {"Event_Goodie_Hut_Intersect", CWire().I32(-1).I32(-1).I32(0).Get()},
        {"Event_CreateDynastyMemberChild", CWire().I32(-1).I32(0).Get()},
        {"Event_CreateDynastyMemberSpouse", CWire().I32(-1).I32(0).I32(0).Get()},
        {"Event_ChangeDynastyMemberChildName", CWire().I32(-1).Str("").Get()},
        {"Event_SpawnResourceHoard",
         CWire().I32(0).I32(0).Str("").I32(0).I32(0).I32(-1).I32(-1).Str("").Str("").Get()},
        {"Event_SpawnGoodieHut", CWire().I32(0).I32(-1).I32(-1).Str("").Str("").I32(9).I32(0).I32(-1).Get()},
        {"Event_BuildWildImprovement", CWire().I32(0).Get()},
        {"Event_ApplyTradeOffer", CWire().I32(-1).I32(0).Get()},
        {"Event_RenameObject", CWire().I32(-1).I32(-1).Str("").Get()},
        {"Event_RenameCity", CWire().I32(-1).Str("").Get()},
        {"Event_DestroyForest", CWire().I32(-1).I32(-1).I32(-1).I32(-1).Get()},
        {"Event_RazeResourceHoard", CWire().I32(-1).I32(-1).I32(-1).Get()},
        {"Event_CreateTradeRouteForTreaty", CWire().I32(-1).I32(-1).I32(-1).I32(0).Get()},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.eventName);
        std::unique_ptr<CEventData> record = MakeBlank(c.eventName);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetRecordIndex(), FindEventIndexByName(c.eventName));
        // Needed beside the comparison above: if neither side knew the name, both could be -1 and
        // still be equal.
        EXPECT_NE(record->GetRecordIndex(), -1);
        // Comparing bytes instead of getters checks the default values and their order on the wire
        // together.
        EXPECT_EQ(Encode(*record), c.wire);
    }
}

// Counts from the wire are checked against the bytes that remain and a limit
// before anything is allocated for them.
TEST(WorldEventRecords, HostileCountsAreRefused)
{
    struct SCase { const char* eventName; RecordBytes wire; };
    // The count is one over the limit. The next line supplies the bytes such a count calls for, so
    // that the limit alone can cause the refusal.
    RecordBytes tooManyEntries = CWire().I32(int32_t(CEventData_EndOfGame::MAX_ENTRIES) + 1).Get();
    // An entry is three four-byte integers, 12 bytes, so MAX_ENTRIES + 1 zeroed entries follow the
    // count. Without them the record would be refused for missing bytes and the limit would go
    // untested.
    tooManyEntries.resize(tooManyEntries.size() + 12 * (CEventData_EndOfGame::MAX_ENTRIES + 1), 0);
    // The five integers that stand before the name count in a battle record; they are valid, so
    // the refusal must come from what is appended to them.
    const RecordBytes battleHead = CWire().I32(1).I32(2).I32(3).I32(4).I32(4).Get();
    // The counts are picked to slip past careless arithmetic. 0x40000000 entries of 12 bytes make
    // 3 * 2^32, which wraps to 0 in 32 bits and would seem to fit in any buffer; -1 would turn
    // huge if taken as unsigned. The second battle row has one whole name before the broken one,
    // so a reader that stored names as it went would be caught.
    const SCase cases[] = {
        {"Event_EndOfGame", CWire().I32(0x7FFFFFFF).Get()},
        {"Event_EndOfGame", CWire().I32(-1).I32(0).I32(0).I32(0).Get()},
        {"Event_EndOfGame", tooManyEntries},
        {"Event_DisperseUnitsAtTile", CWire().I32(1).I32(1).I32(0x40000000).I32(5).I32(5).I32(5).Get()},
        {"Event_BattleFinished", CWire().Raw(battleHead).I32(0x7FFFFFFF).Str("a").Get()},
        {"Event_BattleFinished", CWire().Raw(battleHead).I32(2).Str("a").I32(0x7FFFFFF0).Get()},
        {"Event_CreateDynastyMemberChild", CWire().I32(1).I32(1).I32(-16).Get()},
        {"Event_SpawnGoodieHut", CWire().I32(1).I32(int32_t(CEmbeddedArchive::MAX_BYTES) + 1).Get()},
        {"Event_Goodie_Hut_Intersect", CWire().I32(1).I32(2).I32(7).Get()},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.eventName);
        std::unique_ptr<CEventData> record = MakeBlank(c.eventName);
        ASSERT_NE(record, nullptr);
        const RecordBytes blank = Encode(*record);
        EXPECT_EQ(record->Deserialize(c.wire.data(), uint32_t(c.wire.size())), 0);
        // A count refused halfway through must not leave the fields before it, such as the
        // battle's leading integers, in the record.
        EXPECT_EQ(Encode(*record), blank);
    }
}

// Expected bytes are written out by hand because a round trip cannot notice a writer and a reader
// that changed their order together; such a change would still break play with a peer that uses
// the old order.
TEST(WorldEventRecords, WireOrderMatchesThePeers)
{
    struct SCase { const char* name; RecordBytes actual; RecordBytes expected; };
    // Constructor order and wire order differ: the hoard name "H" is the first argument but the
    // last field written, and the given name "G" goes out ahead of the flags, the tile and the
    // resource type.
    CEventData_SpawnResourceHoard hoard("H", 4, 5, "Iron", 0, "G", 1, 0);
    // The values in a row differ where the order matters: a population change built from (1, 2, 3)
    // must go out as 3, 1, 2. The flag 0xFF must go out as 255, not as -1.
    const SCase cases[] = {
        {"population change: third, first, second", Encode(CEventData_FactionPopulationChange(1, 2, 3)),
         CWire().I32(3).I32(1).I32(2).Get()},
        {"rename object: kind, id, name", Encode(CEventData_RenameObject(3, 12, "Keep")),
         CWire().I32(3).I32(12).Str("Keep").Get()},
        {"hoard tile form", Encode(hoard),
         CWire().I32(0).I32(0).Str("G").I32(1).I32(0).I32(4).I32(5).Str("Iron").Str("H").Get()},
        {"player flag keeps its low byte", Encode(CEventData_CreatePlayer("a", "", 0xFF, 2)),
         CWire().Str("a").Str("").I32(255).I32(2).Get()},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }

    // Only the low byte of the received flag word counts.
    CEventData_CreatePlayer player;
    const RecordBytes wire = CWire().Str("x").Str("").I32(0x1234).I32(0).Get();
    ASSERT_EQ(player.Deserialize(wire.data(), uint32_t(wire.size())), 1);
    // From 0x1234 the upper byte 0x12 is dropped and 0x34 stays; the record is accepted all the
    // same.
    EXPECT_EQ(player.GetFlag(), 0x34);
}

// Covers what the list-carrying records do with unfilled places, overflow and duplicates, none of
// which the round trips show by themselves.
TEST(WorldEventRecords, ListRecordsKeepTheirRules)
{
    // Five major factions, three filled: five entries, the last two unfilled.
    CEventData_EndOfGame end(5);
    // Entries fill in call order and not by player number: players 0, 2 and 4 land in entries 0, 1
    // and 2.
    end.AddPlayer(0, 10, 1);
    end.AddPlayer(2, 20, 2);
    end.AddPlayer(4, 30, 3);
    // The count is 5, not 3: unfilled entries are sent too, as -1, 0, 0.
    EXPECT_EQ(Encode(end), CWire().I32(5).I32(0).I32(10).I32(1).I32(2).I32(20).I32(2).I32(4).I32(30).I32(3)
                               .I32(-1).I32(0).I32(0).I32(-1).I32(0).I32(0).Get());
    // Filling past the end appends.
    CEventData_EndOfGame small(0);
    small.AddPlayer(7, 1, 1);
    ASSERT_EQ(small.GetEntries().size(), 1u);
    EXPECT_EQ(small.GetEntries()[0].player, 7);

    // Two participants of one name carry the name once.
    CEventData_BattleFinished battle;
    battle.AddName("Grunt");
    battle.AddName("Grunt");
    EXPECT_EQ(battle.GetNames().size(), 1u);

    // A unit added twice keeps its last target.
    CEventData_DisperseUnitsAtTile disperse(1, 1);
    disperse.AddUnit(5, 1, 2);
    disperse.AddUnit(5, 3, 4);
    int32_t unit = 0, x = 0, y = 0;
    // The second AddUnit for unit 5 replaced the first instead of adding to it, so the target is
    // (3, 4) and the count stays 1.
    ASSERT_EQ(disperse.GetEntryCount(), 1u);
    ASSERT_EQ(disperse.GetEntry(0, unit, x, y), 1);
    EXPECT_EQ(x, 3);
    // Index 1 is just past the single entry; GetEntry reports that by returning 0.
    EXPECT_EQ(disperse.GetEntry(1, unit, x, y), 0);
}

// Blocks that a later class reads must open as archives of our version; a
// record whose block does not is refused.
TEST(WorldEventRecords, BlocksMustOpenAsArchives)
{
    // Well formed apart from its version, one above ours, so the version is the only ground for
    // refusing it.
    CSaveArchive newer(256, 256, "ChildInfo", CEmbeddedArchive::ARCHIVE_VERSION + 1, CSaveArchive::NO_BUILD_NUMBER, 1);
    newer.WriteInt32(1);
    const uint8_t* image = nullptr;
    size_t imageLength = 0;
    ASSERT_EQ(newer.GetBuffer(&image, &imageLength), 1);
    // Copied out so that the same bytes can be placed inside a larger message, after the member
    // id, the presence flag and the length.
    const RecordBytes newerImage(image, image + imageLength);

    struct SCase { const char* name; RecordBytes wire; int read; };
    // The layout is member id, presence flag, and for flag 1 a length and that many bytes. A flag
    // of 0 is the one accepted case and needs nothing after it; flag 1 with length 0 is refused,
    // so an absent block cannot be written as an empty one.
    const SCase cases[] = {
        {"newer version", CWire().I32(1).I32(1).I32(int32_t(newerImage.size())).Raw(newerImage).Get(), 0},
        {"too short for a header", CWire().I32(1).I32(1).I32(4).I32(230).Get(), 0},
        {"empty body", CWire().I32(1).I32(1).I32(0).Get(), 0},
        {"flag 2", CWire().I32(1).I32(2).Get(), 0},
        {"absent", CWire().I32(1).I32(0).Get(), 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CEventData_CreateDynastyMemberChild record;
        EXPECT_EQ(record.Deserialize(c.wire.data(), uint32_t(c.wire.size())), c.read);
        // All rows send member id 1 ahead of the block. After a refusal it must still be -1, so an
        // id already read may not be stored until the block has passed too.
        EXPECT_EQ(record.GetMemberID(), c.read == 1 ? 1 : -1);
        EXPECT_FALSE(record.GetChildInfo().IsPresent());
    }

    // The objects that cannot travel without their block.
    const RecordBytes noParams = CWire().I32(0).Get();
    // These are the same bytes that a blank of this record writes, so a blank can be encoded but
    // is not accepted back until it has its block.
    CEventData_BuildWildImprovement wild;
    EXPECT_EQ(wild.Deserialize(noParams.data(), uint32_t(noParams.size())), 0);
    const RecordBytes noOffer = CWire().I32(3).I32(0).Get();
    CEventData_ApplyTradeOffer offer;
    EXPECT_EQ(offer.Deserialize(noOffer.data(), uint32_t(noOffer.size())), 0);
    // Player 3 was read before the missing block was noticed, and must not be kept.
    EXPECT_EQ(offer.GetPlayer(), -1);

    // A hut whose archive broke while it saved itself is not sent at all.
    CEventData_SpawnGoodieHut hut("Hut", 1, 1, "Ruins", 9, 0, -1);
    hut.CreateHutBlock()->SetError("test");
    // Both outputs start out non-null and non-zero so that the checks below can tell a reset by
    // Serialize from values left alone. The pointer is a marker and is not to be dereferenced.
    uint8_t* bytes = reinterpret_cast<uint8_t*>(1);
    uint32_t length = 1;
    EXPECT_EQ(hut.Serialize(&bytes, &length), 0);
    EXPECT_EQ(bytes, nullptr);
    EXPECT_EQ(length, 0u);
}

// The trade route record holds its cities with references, resolves them by
// id on reading, and gives every reference back.
TEST(WorldEventRecords, TradeRouteHoldsAndResolvesCities)
{
    CScopedTestWorld world;
    CCity* home = new CCity(4);
    CCity* partner = new CCity(6);
    // The world takes over the reference each city was created with: the counts at the end are 1
    // although this test releases nothing itself.
    world->AddCity(home);
    world->AddCity(partner);
    // Not a city, so the record has to carry it by object id instead of city id.
    SmartPtr<CTestSelectable> outpost(new CTestSelectable(3));
    outpost->SetObjectID(55);

    RecordBytes toPartner;
    RecordBytes toOutpost;
    {
        // The inner scope matters: the records give their references back when they are destroyed
        // at its end, and the counts after it depend on that.
        CEventData_CreateTradeRouteForTreaty route(home, partner);
        EXPECT_EQ(home->GetRefCount(), 2);
        toPartner = Encode(route);
        CEventData_CreateTradeRouteForTreaty road(home, outpost.Get());
        EXPECT_EQ(outpost->GetRefCount(), 2);
        toOutpost = Encode(road);
    }
    // Home was held by both records, one for each route, and by the world; two references have to
    // be gone for this to be 1.
    EXPECT_EQ(home->GetRefCount(), 1);
    EXPECT_EQ(outpost->GetRefCount(), 1);
    // The fields are city id, partner city id, object id and the road block's flag. A city as
    // partner fills the second and leaves the third at -1; the outpost does the reverse.
    EXPECT_EQ(toPartner, CWire().I32(4).I32(6).I32(-1).I32(0).Get());
    EXPECT_EQ(toOutpost, CWire().I32(4).I32(-1).I32(55).I32(0).Get());

    {
        CEventData_CreateTradeRouteForTreaty received;
        ASSERT_EQ(received.Deserialize(toPartner.data(), uint32_t(toPartner.size())), 1);
        EXPECT_EQ(received.GetCity(), home);
        EXPECT_EQ(received.GetPartnerCity(), partner);
        EXPECT_EQ(partner->GetRefCount(), 2);
        // Reading again replaces the references instead of piling them up.
        const RecordBytes unknown = CWire().I32(4).I32(99).I32(55).I32(0).Get();
        // Accepted even though no city 99 exists. An unknown id is no reason to refuse: the
        // pointer becomes null and the id stays readable.
        ASSERT_EQ(received.Deserialize(unknown.data(), uint32_t(unknown.size())), 1);
        EXPECT_EQ(received.GetPartnerCity(), nullptr);
        EXPECT_EQ(received.GetPartnerCityID(), 99);
        EXPECT_EQ(received.GetObjectID(), 55);
        // Partner went from 2 back to 1 while the record is still alive, so the second read let go
        // of it and not the destructor.
        EXPECT_EQ(partner->GetRefCount(), 1);
    }
    // Every lookup's reference went back: the world's list holds the only ones.
    EXPECT_EQ(home->GetRefCount(), 1);
    EXPECT_EQ(partner->GetRefCount(), 1);
}
