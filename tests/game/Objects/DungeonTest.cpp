/*
 * Tests dungeons built from room definitions: which rooms are taken in, how the walk from the
 * entrance finds a player's current room, how facing and environment are rolled, what the save
 * record keeps and where the scene node goes. A test writes its rooms with RoomXml, LoadType turns
 * them into a type, and a new CDungeon is built on that type. Random results are checked by
 * seeding the C runtime generator before each dungeon is made and testing range or spread over
 * many seeds, so no exact sequence is relied on.
 */
#include "game/Objects/Dungeon.h"

#include "platform/os/CrtRandom.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/DungeonRoom.h"
#include "game/Defs/DungeonType.h"
#include "game/Defs/DungeonTypeList.h"
#include "game/World/World.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/RecordingSceneSink.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{
// Every room gets level base 2, which is where the level of 2 expected in the first test comes
// from. Each link becomes an element of its own, in the given order; an empty list makes a room
// with no way on.
std::string RoomXml(int32_t id, int32_t cost, const std::vector<int32_t>& links)
{
    std::string xml = "<Room><ID>" + std::to_string(id) + "</ID><ExplorationCost>" + std::to_string(cost) +
                      "</ExplorationCost><LvlBase>2</LvlBase>";
    for (int32_t link : links) {
        xml += "<Link><ID>" + std::to_string(link) + "</ID></Link>";
    }
    return xml + "</Room>";
}

// SetUp and TearDown mirror each other: the definitions come first and the world second, then the
// world goes while the base fixture is still up.
class DungeonTest : public CDefinitionsTest
{
protected:
    // Exploration is kept for valid player indices only: the world's slots.
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        CreateWorldObject();
    }
    void TearDown() override
    {
        DestroyWorldObject();
        CDefinitionsTest::TearDown();
    }

    // Throws away earlier definitions and reads a single type called Cave, with its plain fields
    // ahead of its rooms. A test may call this twice, since its SmartPtr still holds the first
    // type. Callers assert the result because a failed lookup comes back as null.
    SmartPtr<CDungeonType> LoadType(const std::string& rooms, const std::string& fields)
    {
        ResetDefinitions();
        ReadXml("<DungeonTypes><DungeonType InternalName='Cave'>" + fields + rooms + "</DungeonType></DungeonTypes>");
        FinishLoadingAllDefinitions();
        SmartPtr<CDungeonType> type;
        // The lookup hands over a reference, so it is attached here instead of being counted a
        // second time.
        type.Attach(FindDungeonType("Cave"));
        return type;
    }

    // The room explored by the player; each encounter met stops one try.
    static void ExploreRoom(CDungeon& dungeon, int32_t id, int32_t player)
    {
        SmartPtr<CDungeonRoom> room;
        room.Attach(dungeon.GetRoom(id));
        // An encounter can use up a try before the room is done, hence the repeats. The limit of
        // 16 keeps a room that cannot be finished from hanging the test, and a missing room skips
        // the loop and fails below.
        for (int32_t attempt = 0; room && attempt < 16 && !room->IsExploredBy(player); ++attempt) {
            int32_t treasures = 0;
            room->Explore(player, 1000, treasures, nullptr);
        }
        // A fatal assertion leaves just this helper, so the calling test carries on after a
        // failure here.
        ASSERT_TRUE(room && room->IsExploredBy(player)) << "room " << id;
    }

    static void ExploreAll(CDungeon& dungeon, int32_t player)
    {
        // Room IDs may have gaps, so each slot number is tried and the empty ones are skipped. A
        // room the player has already explored passes through ExploreRoom without another try.
        for (int32_t id = 0; id < CDungeon::ROOM_SLOTS; ++id) {
            SmartPtr<CDungeonRoom> room;
            room.Attach(dungeon.GetRoom(id));
            if (room) {
                ExploreRoom(dungeon, id, player);
            }
        }
    }
};
} // namespace

TEST_F(DungeonTest, RoomIDsOutside0To255AreRefused)
{
    // The capture starts before loading, so the refusals are counted whether they are logged while
    // reading the type or while building the dungeon.
    CTestLog log;
    SmartPtr<CDungeonType> type =
        LoadType(RoomXml(0, 5, {}) + RoomXml(255, 5, {}) + RoomXml(256, 5, {}) + RoomXml(-1, 5, {}), "");
    ASSERT_TRUE(type);
    SmartPtr<CDungeon> dungeon(new CDungeon(type.Get()));
    EXPECT_EQ(dungeon->GetRoomCount(), 2);
    for (int32_t id : {0, 255}) {
        SmartPtr<CDungeonRoom> room;
        room.Attach(dungeon->GetRoom(id));
        EXPECT_TRUE(room) << id;
    }
    // ID 1 is within range but was not defined, so an empty slot and a number out of range give
    // the same null. The two accepted rooms cost 5 each, which makes the total of 10 below.
    for (int32_t id : {-1, 256, 1}) {
        EXPECT_EQ(dungeon->GetRoom(id), nullptr) << id;
    }
    EXPECT_EQ(log.Count("Dungeon Room ID is out of bounds. Not added to the Dungeon."), 2u);
    EXPECT_EQ(dungeon->ComputeTotalExplorationCost(), 10);
    EXPECT_EQ(dungeon->GetLevel(), 2);
    EXPECT_EQ(dungeon->GetExplorationProgress(-1), 0) << "no explorer";
}

TEST_F(DungeonTest, RoomWalkIsBoundedAndEndsAtTheFirstUnexploredRoom)
{
    // Three linked rooms in a ring; the entrance is room 1.
    SmartPtr<CDungeonType> type =
        LoadType(RoomXml(1, 5, {2}) + RoomXml(2, 5, {3}) + RoomXml(3, 5, {1}), "<EntranceID>1</EntranceID>");
    ASSERT_TRUE(type);
    SmartPtr<CDungeon> dungeon(new CDungeon(type.Get()));
    EXPECT_EQ(dungeon->GetCurrentRoom(0), 1);
    // With room 1 done, player 0 is led along its link to room 2, while player 1 has explored
    // nothing and still stands at the entrance.
    ExploreRoom(*dungeon, 1, 0);
    EXPECT_EQ(dungeon->GetCurrentRoom(0), 2);
    EXPECT_EQ(dungeon->GetCurrentRoom(1), 1) << "progress is per player";
    // Every room explored: the walk circles the ring and gives up.
    ExploreAll(*dungeon, 0);
    EXPECT_EQ(dungeon->GetCurrentRoom(0), -1);

    // Room 0 links to room 9, which does not exist. Once room 0 is explored the walk has to follow
    // that link, finds an empty slot and answers -1.
    SmartPtr<CDungeonType> broken = LoadType(RoomXml(0, 5, {9}), "<EntranceID>0</EntranceID>");
    ASSERT_TRUE(broken);
    SmartPtr<CDungeon> lost(new CDungeon(broken.Get()));
    ExploreAll(*lost, 0);
    EXPECT_EQ(lost->GetCurrentRoom(0), -1) << "a link to no room";
    SmartPtr<CDungeon> typeless(new CDungeon(nullptr));
    EXPECT_EQ(typeless->GetCurrentRoom(0), -1);
}

TEST_F(DungeonTest, FacingAwayFromTheMountainOrRandom)
{
    SmartPtr<CDungeonType> mountain = LoadType(RoomXml(0, 5, {}), "<TerrainPlacement>NextToMountain</TerrainPlacement>");
    ASSERT_TRUE(mountain);
    SmartPtr<CDungeon> dungeon(new CDungeon(mountain.Get()));
    // 5 * 100 + 50 = 550 and 4 * 100 + 50 = 450 put the dungeon in the middle of column 5, row 4,
    // one column beyond its anchor tile. Both are set before the facing code is handled, so the
    // direction can be derived from them.
    dungeon->SetPosition(5 * 100.0f + 50.0f, 4 * 100.0f + 50.0f, 0.0f);
    dungeon->SetAnchorTile(4, 4);
    dungeon->SetEntranceFacing(9);
    EXPECT_EQ(dungeon->GetFacing(), 6) << "same row, larger column than the mountain";

    SmartPtr<CDungeonType> plain = LoadType(RoomXml(0, 5, {}), "");
    ASSERT_TRUE(plain);
    // Without the mountain placement, 9 gives a random direction, and so do 8, -3 and 12. Code 3,
    // tried further down, is kept as it is.
    for (int32_t code : {9, 8, -3, 12}) {
        SCOPED_TRACE(code);
        std::set<int32_t> facings;
        for (uint32_t seed = 1; seed <= 64; ++seed) {
            platform::CrtSrand(seed);
            SmartPtr<CDungeon> placed(new CDungeon(plain.Get()));
            placed->SetEntranceFacing(code);
            EXPECT_GE(placed->GetFacing(), 0);
            EXPECT_LE(placed->GetFacing(), 7);
            facings.insert(placed->GetFacing());
        }
        // At least five of the eight directions must turn up over the 64 seeds, so a fixed or
        // nearly fixed answer fails.
        EXPECT_GT(facings.size(), 4u) << "a random direction";
    }
    SmartPtr<CDungeon> fixed(new CDungeon(plain.Get()));
    fixed->SetEntranceFacing(3);
    EXPECT_EQ(fixed->GetFacing(), 3);
}

TEST_F(DungeonTest, EnvironmentSpreadTakesOnlyRealEnvironmentCodes)
{
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        platform::CrtSrand(seed);
        // Just the constructor runs between seeding and reading, so the values come from its own
        // rolls, even without a type.
        SmartPtr<CDungeon> dungeon(new CDungeon(nullptr));
        EXPECT_GE(dungeon->GetEnvironmentIndex(), 0);
        EXPECT_LE(dungeon->GetEnvironmentIndex(), 2);
        EXPECT_GE(dungeon->GetEnvironmentSpreadRadius(), 1);
        EXPECT_LE(dungeon->GetEnvironmentSpreadRadius(), 5);
    }
}

TEST_F(DungeonTest, RecordRoundTripsAndRefusesAnyRoomSlotCountBut256)
{
    SmartPtr<CDungeonType> type =
        LoadType(RoomXml(1, 5, {2}) + RoomXml(2, 5, {1}), "<Name>Deep Hollow</Name><EntranceID>1</EntranceID>");
    ASSERT_TRUE(type);
    SmartPtr<CDungeon> dungeon(new CDungeon(type.Get()));
    dungeon->SetAnchorTile(3, 7);
    ExploreRoom(*dungeon, 1, 2);
    std::vector<uint8_t> bytes = SaveToBytes(*dungeon, TEST_ARCHIVE_VERSION);

    SmartPtr<CDungeon> loaded(new CDungeon(type.Get()));
    ASSERT_EQ(LoadFromBytes(*loaded, bytes), 1);
    EXPECT_EQ(loaded->GetDisplayName(), "Deep Hollow");
    EXPECT_EQ(loaded->GetAnchorX(), 3);
    EXPECT_EQ(loaded->GetAnchorY(), 7);
    EXPECT_EQ(loaded->GetRewardTotal(), dungeon->GetRewardTotal());
    // The argument is the player and the expected value the room. If the exploration had been
    // lost, the walk would stop at the entrance and answer 1.
    EXPECT_EQ(loaded->GetCurrentRoom(2), 2) << "the explored entrance came back";

    // The slot count follows the type name ("Cave") and eight numbers.
    const std::string typeName = "Cave";
    // This finds the first place where the name occurs; the display name, Deep Hollow, does not
    // contain it.
    const auto typeAt = std::search(bytes.begin(), bytes.end(), typeName.begin(), typeName.end());
    ASSERT_NE(typeAt, bytes.end());
    // 4 bytes of name and 8 * 4 = 32 bytes of numbers put the count 36 bytes after the name's
    // first letter.
    const size_t countAt = size_t(typeAt - bytes.begin()) + typeName.size() + 8 * 4;
    ASSERT_LT(countAt + 4, bytes.size());
    // 256 is stored low byte first as 00 01 00 00, so its second byte is 1. If the layout of the
    // record changes, the test stops here instead of damaging some other field.
    ASSERT_EQ(bytes[countAt + 1], 1) << "256 sits there";
    std::vector<uint8_t> hostile;
    for (int32_t count : {255, 257, -1}) {
        SCOPED_TRACE(count);
        hostile = bytes;
        for (int i = 0; i < 4; ++i) {
            // Writes the count low byte first: 255 becomes FF 00 00 00, 257 becomes 01 01 00 00
            // and -1 becomes four times FF. The unsigned cast keeps the sign out of the shift.
            hostile[countAt + size_t(i)] = uint8_t(uint32_t(count) >> (8 * i));
        }
        CTestLog log;
        SmartPtr<CDungeon> refused(new CDungeon(type.Get()));
        EXPECT_EQ(LoadFromBytes(*refused, hostile), 0);
        EXPECT_EQ(log.Count("room slots"), 1u);
        EXPECT_EQ(refused->GetAnchorX(), -1) << "nothing of the record kept";
    }
}

TEST_F(DungeonTest, TheTileDesignSitsSunkUnderTheDungeon)
{
    SmartPtr<CDungeonType> type = LoadType(RoomXml(0, 5, {}), "<TileDesign>Cave_Design</TileDesign>");
    ASSERT_TRUE(type);
    CScopedRecordingSceneSink scene;
    {
        SmartPtr<CDungeon> dungeon(new CDungeon(type.Get()));
        dungeon->SetObjectID(3);
        dungeon->SetPosition(150.0f, 250.0f, 0.0f);
        dungeon->BuildGraphic(nullptr);
        EXPECT_EQ(scene.m_Sink.CallsStartingWith("Create TILE_DESIGN DungeonNode3|Cave_Design").size(), 1u);
        const std::vector<std::string> placed = scene.m_Sink.CallsStartingWith("Place DungeonNode3|");
        ASSERT_FALSE(placed.empty());
        // The scene takes the height second, so the position (150, 250) at height 0 is placed as
        // 150, -30, 250: the design lies 30 below the dungeon. The last placement is compared
        // because building may place the node more than once.
        EXPECT_EQ(placed.back(), "Place DungeonNode3|150,-30,250");
        dungeon->RemoveGraphic();
    }
    // Read after the block has ended, when the dungeon has let go as well, so a node left behind
    // by either step would show.
    EXPECT_EQ(scene.m_Sink.GetLiveNodeCount(), 0);
}
