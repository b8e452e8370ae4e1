/*
 * Tests dungeon types read from XML and the rooms placed from them. The helpers build room and
 * link text, Load turns it into a finished type named Vault, and Place creates a room object that
 * keeps its own treasure and encounter counts and the progress of each player. Rooms are referred
 * to in two ways that must not be mixed up: by position in the type's list, starting at 0, and by
 * the ID that links and the entrance use. Draws come from the C runtime generator, so tests that
 * need a certain outcome try seeds until they get it.
 */
#include "game/Defs/DataLinker.h"
#include "game/Defs/DungeonRoom.h"
#include "game/Defs/DungeonRoomDef.h"
#include "game/Defs/DungeonType.h"
#include "game/Defs/DungeonTypeList.h"
#include "game/Defs/EncounterDef.h"
#include "game/World/World.h"
#include "engine/Core/SmartPtr.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// The definitions and a world (its player slots make the player indexes
// valid) for one test.
class DungeonTypeTest : public CDefinitionsTest
{
protected:
    // The base set-up comes first, so the world is created with the factory installed and the
    // lists empty.
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        CreateWorldObject();
    }
    void TearDown() override
    {
        // Undoes the set-up in reverse. The rooms go first because each holds on to its type, and
        // a type still held when the definitions are unloaded would be reported.
        for (CDungeonRoom* room : m_Rooms) {
            room->Release();
        }
        m_Rooms.clear();
        DestroyWorldObject();
        CDefinitionsTest::TearDown();
    }

    // Puts the type's own fields ahead of its rooms and returns an owned reference, or null when
    // no Vault came out of the load. A failing assertion inside ReadXml leaves only ReadXml, so
    // callers check the result themselves. Calling this twice without ResetDefinitions reads the
    // same name again.
    static SmartPtr<CDungeonType> Load(const std::string& rooms, const std::string& fields = "")
    {
        ReadXml("<DungeonTypes><DungeonType InternalName='Vault'>" + fields + rooms + "</DungeonType></DungeonTypes>");
        FinishLoadingAllDefinitions();
        SmartPtr<CDungeonType> type;
        type.Attach(FindDungeonType("Vault"));
        return type;
    }

    // A placed room of the type's room at index, kept until the test ends.
    CDungeonRoom* Place(CDungeonType* type, int32_t index)
    {
        // The index is a list position, so index 0 usually means the room with ID 1. The added
        // reference belongs to m_Rooms and is given back in TearDown; callers get a borrowed
        // pointer.
        CDungeonRoom* room = new CDungeonRoom(type, type->GetRoom(index));
        room->AddRef();
        m_Rooms.push_back(room);
        return room;
    }

    std::vector<CDungeonRoom*> m_Rooms;
};

// The fields are inserted as raw XML, so they may carry nested elements such as links, treasures
// or encounters.
std::string DungeonRoomXml(int32_t id, const std::string& fields)
{
    return "<Room><ID>" + std::to_string(id) + "</ID>" + fields + "</Room>";
}

// The number is the ID of the target room, not its position.
std::string DungeonLinkXml(int32_t id)
{
    return "<Link><ID>" + std::to_string(id) + "</ID></Link>";
}

// Fits inside a room as well as directly inside the type, which is how the tests tell the two
// sources of encounters apart.
const char* const DUNGEON_TEST_ENCOUNTER =
    "<Encounter><EnemyLeader>Bat</EnemyLeader><UnitInstance><UnitType>Bat</UnitType></UnitInstance></Encounter>";
} // namespace

// LvlHi is exclusive: base 3 with LvlHi 6 yields 3, 4 and 5. Leaving LvlHi out is a normal way to
// fix the level, whereas a LvlHi equal to or below the base gives the same fixed level but warns.
TEST_F(DungeonTypeTest, LevelsStayInsideTheRangeAndAnEmptyRangeGivesTheBaseWithAWarning)
{
    struct SCase
    {
        const char* name;
        const char* fields;
        // The exact levels expected over all rolls; left empty where the range is too wide to list
        // and only the bounds are checked.
        std::set<int32_t> levels;
        bool warned;
    };
    // In the widest case the distance between the bounds is 4294966000, which does not fit an
    // int32, so a range computed in that type would overflow.
    const SCase cases[] = {
        {"3 up to 6", "<LvlBase>3</LvlBase><LvlHi>6</LvlHi>", {3, 4, 5}, false},
        {"no upper bound", "<LvlBase>3</LvlBase>", {3}, false},
        {"empty range", "<LvlBase>3</LvlBase><LvlHi>3</LvlHi>", {3}, true},
        {"inverted range", "<LvlBase>7</LvlBase><LvlHi>2</LvlHi>", {7}, true},
        {"range wider than int32", "<LvlBase>-2147483000</LvlBase><LvlHi>2147483000</LvlHi>", {}, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so each case has to clear the type left by the one
        // before.
        ResetDefinitions();
        // Opened ahead of the load so that a warning given while loading is in the text read at
        // the end.
        CTestLog log;
        SmartPtr<CDungeonType> type = Load(DungeonRoomXml(1, c.fields));
        ASSERT_TRUE(type);
        const CDungeonRoomDef* room = type->GetRoom(0);
        std::set<int32_t> levels;
        // With three evenly drawn levels, the chance that 200 rolls miss one of them is
        // negligible, so the set can be compared exactly.
        for (int i = 0; i < 200; ++i) {
            const int32_t level = room->RollLevel();
            EXPECT_GE(level, room->GetLvlBase());
            // For an empty or inverted range the result is the base itself, which is not below
            // LvlHi, so the upper check applies to real ranges only.
            if (room->GetLvlHi() > room->GetLvlBase()) {
                EXPECT_LT(level, room->GetLvlHi());
            }
            levels.insert(level);
        }
        if (!c.levels.empty()) {
            EXPECT_EQ(levels, c.levels);
        }
        // Compares presence with expectation, so an unwanted warning fails just as a missing one
        // does.
        EXPECT_EQ(log.Read().find("WARNING: DungeonType Vault: room 1 has LvlHi") != std::string::npos, c.warned);
    }
}

// Checks the largest counts a room can draw for its cost. A small cost of 4 still allows one of
// each, while a negative cost allows none.
TEST_F(DungeonTypeTest, TreasureAndEncounterCountsFollowTheExplorationCost)
{
    struct SCase
    {
        const char* name;
        int32_t cost;
        int32_t maxTreasures;
        int32_t maxEncounters;
    };
    const SCase cases[] = {
        {"cost 10", 10, 2, 1},
        {"cost 4", 4, 1, 1},
        {"cost 45", 45, 9, 3},
        {"negative cost finds nothing", -20, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetDefinitions();
        SmartPtr<CDungeonType> type =
            Load(DungeonRoomXml(1, "<ExplorationCost>" + std::to_string(c.cost) + "</ExplorationCost>"));
        CDungeonRoom* room = Place(type.Get(), 0);
        std::set<int32_t> treasures;
        std::set<int32_t> encounters;
        // Reseeding makes the draws repeatable. The limits below must be both kept and actually
        // reached within these 300 seeds.
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            platform::CrtSrand(seed);
            treasures.insert(room->RollTreasureCount());
            encounters.insert(room->RollEncounters());
        }
        // The set is ordered, so its first element is the smallest draw and its last the largest.
        EXPECT_EQ(*treasures.begin(), 0);
        EXPECT_EQ(*treasures.rbegin(), c.maxTreasures);
        EXPECT_EQ(*encounters.rbegin(), c.maxEncounters);
    }
}

// Explore returns the points left over. Three rooms show the outcomes: finished at its cost,
// stopped by an encounter of its own, and stopped by an encounter that has no definition.
TEST_F(DungeonTypeTest, ExploringSpendsPointsUntilTheCostOrAnEncounter)
{
    SmartPtr<CDungeonType> type = Load(DungeonRoomXml(1, "<ExplorationCost>3</ExplorationCost>") +
                                       DungeonRoomXml(2, std::string("<ExplorationCost>45</ExplorationCost>") +
                                                      DUNGEON_TEST_ENCOUNTER) +
                                       DungeonRoomXml(3, "<ExplorationCost>45</ExplorationCost>"));
    CDungeonRoom* quiet = Place(type.Get(), 0);
    int32_t treasures = 0;
    // Nothing was rolled for this room, so no encounter interrupts: of 5 points 3 pay the cost and
    // 2 come back.
    EXPECT_EQ(quiet->Explore(0, 5, treasures, nullptr), 2);
    EXPECT_EQ(quiet->GetExplorationProgress(0), 3);
    EXPECT_TRUE(quiet->IsExploredBy(0));
    EXPECT_FALSE(quiet->IsExploredBy(1));
    // Already explored: every point comes back and nothing changes.
    EXPECT_EQ(quiet->Explore(0, 4, treasures, nullptr), 4);
    EXPECT_EQ(quiet->GetExplorationProgress(0), 3);
    // An invalid player gets no points back, unlike a player who has finished the room. Reading
    // progress just past the last player slot gives -1, which cannot be confused with a progress
    // of 0.
    EXPECT_EQ(quiet->Explore(-1, 4, treasures, nullptr), 0);
    EXPECT_EQ(quiet->GetExplorationProgress(CWorld::MAX_PLAYERS), -1);

    CDungeonRoom* guarded = Place(type.Get(), 1);
    uint32_t seed = 1;
    // Tries seeds until the room holds at least one encounter. This ends because a cost of 45 can
    // draw up to three.
    do {
        platform::CrtSrand(seed++);
    } while (guarded->RollEncounters() == 0);
    const int32_t before = guarded->GetEncounterCount();
    CEncounterDef* met = nullptr;
    // One point is spent before the encounter stops the exploring, and the other four are lost
    // rather than returned.
    EXPECT_EQ(guarded->Explore(2, 5, treasures, &met), 0);
    EXPECT_EQ(guarded->GetExplorationProgress(2), 1);
    EXPECT_EQ(guarded->GetEncounterCount(), before - 1);
    ASSERT_NE(met, nullptr);
    EXPECT_EQ(met->GetEnemyLeader(), "Bat");
    // Explore hands out the encounter with a reference that the caller must release.
    met->Release();

    // Neither the room nor the type holds encounters: the drawn one is empty
    // and still stops the exploring.
    CDungeonRoom* bare = Place(type.Get(), 2);
    do {
        platform::CrtSrand(seed++);
    } while (bare->RollEncounters() == 0);
    // Still points at the encounter released above; cleared so that the null check after the call
    // means something.
    met = nullptr;
    EXPECT_EQ(bare->Explore(3, 5, treasures, &met), 0);
    EXPECT_EQ(met, nullptr);
    EXPECT_EQ(bare->GetExplorationProgress(3), 1);
}

// A room without encounters of its own falls back to those of its type, and hands out the very
// same object rather than a copy.
TEST_F(DungeonTypeTest, EncountersComeFromTheTypeWhenTheRoomHasNone)
{
    SmartPtr<CDungeonType> type =
        Load(DungeonRoomXml(1, "<ExplorationCost>60</ExplorationCost>"), DUNGEON_TEST_ENCOUNTER);
    CDungeonRoom* room = Place(type.Get(), 0);
    uint32_t seed = 1;
    do {
        platform::CrtSrand(seed++);
    } while (room->RollEncounters() == 0);
    CEncounterDef* met = nullptr;
    int32_t treasures = 0;
    // 100 points would cover the cost of 60, yet nothing comes back, because the encounter ends
    // the exploring.
    EXPECT_EQ(room->Explore(0, 100, treasures, &met), 0);
    SmartPtr<CEncounterDef> typeEncounter;
    typeEncounter.Attach(type->GetEncounter(0));
    ASSERT_TRUE(typeEncounter);
    EXPECT_EQ(met, typeEncounter.Get());
    // Two separate references exist here: the one from Explore is released by hand, the one from
    // GetEncounter by its smart pointer.
    if (met != nullptr) {
        met->Release();
    }
}

// Rooms 1, 2 and 3 link in a ring and room 4 stands alone without links.
TEST_F(DungeonTypeTest, LinkedRoomIDsAndTheBoundedWalkThroughACycle)
{
    SmartPtr<CDungeonType> type =
        Load(DungeonRoomXml(1, "<ExplorationCost>0</ExplorationCost>" + DungeonLinkXml(2)) +
                 DungeonRoomXml(2, "<ExplorationCost>0</ExplorationCost>" + DungeonLinkXml(3)) +
                 DungeonRoomXml(3, "<ExplorationCost>0</ExplorationCost>" + DungeonLinkXml(1)) + DungeonRoomXml(4, ""),
             "<EntranceID>1</EntranceID>");
    ASSERT_EQ(type->GetRoomCount(), 4);
    std::vector<CDungeonRoom*> rooms;
    for (int32_t i = 0; i < 4; ++i) {
        rooms.push_back(Place(type.Get(), i));
    }
    struct SCase
    {
        const char* name;
        int32_t room;
        int32_t index;
        int32_t linked;
    };
    // The room column is a position and the linked column an ID: position 2 is room 3, whose link
    // leads back to room 1. Index -1 asks for a random link, which is predictable here as the room
    // has just one; -1 as a result means there is no such link.
    const SCase cases[] = {
        {"first link", 0, 0, 2},
        {"random link", 2, -1, 1},
        {"past the links", 0, 1, -1},
        {"room without links", 3, -1, -1},
        {"room without links at 0", 3, 0, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rooms[size_t(c.room)]->GetLinkedRoomID(c.index), c.linked);
    }
    // On the definition itself -1 does not mean a random link; it is out of range like any other
    // bad index.
    EXPECT_EQ(type->GetRoom(0)->GetLink(1), nullptr);
    EXPECT_EQ(type->GetRoom(0)->GetLink(-1), nullptr);

    // Every room of the cycle costs 0 and so is explored: the walk stops
    // after as many steps as there are rooms instead of circling for ever.
    const int32_t reached = FindCurrentDungeonRoomIndex(rooms, type->GetEntranceID(), 0);
    // The result is a position. Room 4 at position 3 cannot be reached from the ring, so the
    // answer stays below 3.
    EXPECT_GE(reached, 0);
    EXPECT_LT(reached, 3);
    // No room has ID 9, so there is nowhere to start.
    EXPECT_EQ(FindCurrentDungeonRoomIndex(rooms, 9, 0), -1);
}

// Covers the upper limit of the progress, a save and load of a room, and records whose counts do
// not fit.
TEST_F(DungeonTypeTest, ProgressSaturatesAndTheSavedRecordReadsBackBounded)
{
    SmartPtr<CDungeonType> type = Load(DungeonRoomXml(1, "<ExplorationCost>100000</ExplorationCost>"));
    CDungeonRoom* room = Place(type.Get(), 0);
    int32_t treasures = 0;
    // 40000 points stay below the cost of 100000, so it is the progress limit and not the cost
    // that stops the counter. The points beyond the limit are not given back.
    EXPECT_EQ(room->Explore(1, 40000, treasures, nullptr), 0);
    EXPECT_EQ(room->GetExplorationProgress(1), CDungeonRoom::MAX_EXPLORATION_PROGRESS);

    CSaveArchive writer("room", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
    ASSERT_EQ(room->Save(&writer), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    ASSERT_EQ(writer.GetBuffer(&bytes, &length), 1);
    CSaveArchive reader("room", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    ASSERT_EQ(reader.OpenFromMemory(bytes, length, 0, 1), 1);
    CDungeonRoom* copy = Place(type.Get(), 0);
    ASSERT_EQ(copy->Load(&reader), 1);
    // Nothing may be left over: Load has to consume exactly what Save wrote, or whatever follows
    // in a longer stream would be read from the wrong place.
    EXPECT_EQ(reader.GetRemaining(), 0u);
    EXPECT_EQ(copy->GetExplorationProgressMap(), room->GetExplorationProgressMap());

    struct SCase
    {
        const char* name;
        int32_t encounterCount;
        int32_t progressCount;
        int32_t loaded;
        int32_t encountersAfter;
    };
    // The last case announces 268435456 progress entries with no data behind them, so Load has to
    // reject the count and fail.
    const SCase cases[] = {
        {"no explorers", 0, 0, 1, 0},
        {"more encounters than were drawn are cut", 5, 0, 1, 0},
        {"hostile progress count", 0, 0x10000000, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes the record by hand in the order Load reads it, ending with the progress count and
        // no entries. The case is captured by reference, which is fine as the callback runs before
        // MakeReadableStream returns.
        auto stream = MakeReadableStream([&c](CSaveArchive& archive) {
            archive.WriteInt32(2);
            archive.WriteInt32(1);
            archive.WriteInt32(c.encounterCount);
            archive.WriteInt32(c.progressCount);
        });
        CTestLog log;
        CDungeonRoom* target = Place(type.Get(), 0);
        EXPECT_EQ(target->Load(stream.get()), c.loaded);
        EXPECT_EQ(target->GetEncounterCount(), c.encountersAfter);
        // Holds for the failed load too: a rejected record must not leave part of its contents in
        // the room.
        EXPECT_TRUE(target->GetExplorationProgressMap().empty());
        if (c.loaded == 0) {
            EXPECT_NE(log.Read().find("ERROR: CDungeonRoom::Load"), std::string::npos);
            EXPECT_EQ(target->GetTreasureCount(), 0);
        }
    }
}

// Writes a type with one of each kind of child to the definition image and reads it back.
TEST_F(DungeonTypeTest, NamesFindingAndTheImageRoundTrip)
{
    SmartPtr<CDungeonType> type =
        Load(DungeonRoomXml(1, "<Name>Gate</Name><LvlBase>2</LvlBase>" + DungeonLinkXml(2) +
                            "<Treasure><Title>Coins</Title></Treasure>" + DUNGEON_TEST_ENCOUNTER),
             "<Name>First</Name><Name>Second</Name><EntranceID>1</EntranceID><Medallions><All>v.png</All>"
             "</Medallions>");
    EXPECT_STREQ(type->GetName(1), "Second");
    // An index past the names gives an empty string, not null.
    EXPECT_STREQ(type->GetName(2), "");
    // Names are matched with case, so "vault" does not find "Vault".
    EXPECT_EQ(FindDungeonType("vault"), nullptr);

    const std::vector<uint8_t> bytes = CaptureAllDefinitions();
    CSaveArchive reader("image", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    ASSERT_EQ(reader.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
    // Gives up the test's reference first, so the old type is not kept alive while the image is
    // loaded in its place.
    type = nullptr;
    ASSERT_EQ(LoadAllDefinitions(&reader, 0), 1);
    // One type, not two: loading the image replaces what was listed before.
    ASSERT_EQ(GetDungeonTypeCount(), 1);
    SmartPtr<CDungeonType> read;
    read.Attach(FindDungeonType("Vault"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetNameCount(), 2);
    EXPECT_EQ(read->GetEntranceID(), 1);
    ASSERT_NE(read->GetMedallions(), nullptr);
    const CDungeonRoomDef* gate = read->GetRoom(0);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->GetName(), "Gate");
    EXPECT_EQ(gate->GetLvlBase(), 2);
    EXPECT_EQ(gate->GetTreasureCount(), 1);
    EXPECT_EQ(gate->GetEncounterCount(), 1);
    // Vault has no room 2 here, yet the link survives, since it stores the ID and not a pointer to
    // a room.
    ASSERT_NE(gate->GetLink(0), nullptr);
    EXPECT_EQ(gate->GetLink(0)->GetLinkedID(), 2);
}

TEST_F(DungeonTypeTest, ReadAgainReplacesAndDeleteAllReportsATypeAPlacedRoomHolds)
{
    const std::string rooms = DungeonRoomXml(1, "") + DungeonRoomXml(2, "");
    // Read twice without a reset in between: the second reading has to replace the type, not add a
    // second Vault or append its two rooms to make four.
    Load(rooms);
    SmartPtr<CDungeonType> type = Load(rooms);
    EXPECT_EQ(GetDungeonTypeCount(), 1);
    EXPECT_EQ(type->GetRoomCount(), 2);
    Place(type.Get(), 0);
    // After this the placed room is the one remaining holder, which is the "1 times" in the
    // expected warning.
    type = nullptr;

    CTestLog log;
    DeleteAllDungeonTypes();
    EXPECT_EQ(GetDungeonTypeCount(), 0);
    EXPECT_NE(log.Read().find("WARNING: DeleteAllDungeonTypes: 'Vault' is still held 1 times"), std::string::npos);
    EXPECT_EQ(m_Rooms[0]->GetRoomID(), 1);   // the room's definitions live on for it
}

// Runs the walk on the sample file instead of on text built here.
TEST_F(DungeonTypeTest, SampleDungeonIsACycleOfThreeLinkedRooms)
{
    ReadXml(ReadDataFile("Dungeons.xml"), "Dungeons.xml");
    FinishLoadingAllDefinitions();
    SmartPtr<CDungeonType> vault;
    vault.Attach(FindDungeonType("Dungeon_SunkenVault"));
    ASSERT_TRUE(vault);
    ASSERT_EQ(vault->GetRoomCount(), 3);
    std::vector<CDungeonRoom*> rooms;
    for (int32_t i = 0; i < 3; ++i) {
        rooms.push_back(Place(vault.Get(), i));
        // Positions 0, 1 and 2 hold rooms 1, 2 and 3, so the expected links are 2, 3 and, closing
        // the ring, 1.
        EXPECT_EQ(rooms.back()->GetLinkedRoomID(0), i == 2 ? 1 : i + 2);
    }
    // Explored whole by player 0, the walk goes round once and stops.
    int32_t treasures = 0;
    for (CDungeonRoom* room : rooms) {
        // 100 points are meant to cover each room's whole cost; no encounters were rolled, so
        // nothing stops the exploring early.
        room->Explore(0, 100, treasures, nullptr);
    }
    EXPECT_NE(FindCurrentDungeonRoomIndex(rooms, vault->GetEntranceID(), 0), -1);
    // Progress is kept per player: player 1 has explored nothing and therefore still stands in the
    // entrance at position 0.
    EXPECT_EQ(FindCurrentDungeonRoomIndex(rooms, vault->GetEntranceID(), 1), 0);
}
