/*
 * Tests roads on small painted grids: step costs, the path search and its budget, road levels on
 * tiles, and the saved road section, damaged counts included. Roads are written as byte records
 * and read back, so they enter the world as saved roads do. Each test paints its map with UseGrid
 * before it touches roads. Road level definitions and the next road id live outside the world, so
 * the fixture deletes the former and the save test resets the latter itself.
 */
#include "WorldTestSupport.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/Defs/RoadLevelDef.h"
#include "game/Map/MapData.h"
#include "game/Map/MapImageApply.h"
#include "game/Objects/Road.h"
#include "game/Objects/RoadPlanning.h"
#include "game/World/WorldSaveSections.h"
#include "tests/game/Map/MapTestGrid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace
{
// A world over a painted grid, with road levels 0 to 2 defined.
class WorldRoadsTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        for (const char* level : {"0", "1", "2"}) {
            CRoadLevelDef* def = CreateRoadLevelDef();
            ASSERT_NE(def, nullptr);
            def->SetField("RoadLevel", level);
            // Drops the creator's reference; the level stays defined until TearDown deletes it.
            def->Release();
        }
    }
    void TearDown() override
    {
        DeleteAllRoadLevelDefs();
        WorldTest::TearDown();
    }
    void UseGrid(const std::vector<std::string>& rows)
    {
        m_Grid.Build(rows);
        // The world releases its map when it is cleared, while the grid still holds that map as
        // its own. This extra reference is the one the world gives up.
        m_Grid.Map().AddRef();
        m_World->MapData = &m_Grid.Map();
    }

    CTestGrid m_Grid;
};

// A road record: id, owner, cities, level, progress, then the path.
std::vector<uint8_t> RoadRecord(int32_t id, int32_t level, const std::vector<CGridPoint>& path,
                                int32_t pathCount = -1)
{
    CSaveArchive archive("road", 230, 1983, 1);
    // With -1 for both cities, loading the road joins no road networks.
    for (int32_t value : {id, -1, -1, -1, level}) {
        archive.WriteInt32(value);
    }
    archive.WriteFloat(2.5f);
    // A pathCount of 0 or more is written in place of the real size, which makes a record whose
    // count disagrees with its tiles.
    archive.WriteInt32(pathCount >= 0 ? pathCount : int32_t(path.size()));
    for (const CGridPoint& tile : path) {
        archive.WriteInt32(tile.m_X);
        archive.WriteInt32(tile.m_Y);
    }
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    archive.GetBuffer(&bytes, &length);
    // Copied out because the buffer belongs to the archive, which ends with this function.
    return std::vector<uint8_t>(bytes, bytes + length);
}

std::unique_ptr<CSaveArchive> OpenRecord(const std::vector<uint8_t>& bytes)
{
    auto archive = std::make_unique<CSaveArchive>("road", 230, 1983, 0);
    EXPECT_EQ(archive->OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
    return archive;
}

// A road of the world read from a record (it lists itself).
CRoad* LoadRoad(const std::vector<uint8_t>& bytes)
{
    auto* road = new CRoad();
    // This reference is the caller's to release. The world's list keeps the road alive afterwards,
    // which the save test relies on.
    road->AddRef();
    auto archive = OpenRecord(bytes);
    EXPECT_EQ(road->Load(archive.get()), 1);
    return road;
}
} // namespace

TEST_F(WorldRoadsTest, StepCostFollowsTheTerrainCategory)
{
    UseGrid({"LWMFBCTK"});
    const struct
    {
        int32_t x;
        uint32_t cost;
    } cases[] = {
        {0, 21}, {1, 1021}, {2, 1021}, {3, 22}, {4, 21}, {5, 25}, {6, 21}, {7, 21}, {-1, 21}, {8, 21},
    };
    // Crossing one W or M tile costs about as much as 48 plain steps (1021 against 21). Tiles off
    // either end of the row cost the same as plain land, and a diagonal step costs no more than a
    // straight one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        for (int32_t direction = 0; direction < 8; ++direction) {
            EXPECT_EQ(GetRoadStepCost(m_World->MapData, c.x, 0, direction), c.cost);
        }
    }
}

TEST_F(WorldRoadsTest, PathGoesAroundWaterAndGivesUpWithinItsBudget)
{
    UseGrid({"LLLLLLL", "LWWWWWL", "LLLLLLL"});
    CSectorMapper mapper;
    ASSERT_EQ(SetUpMapperForGrid(mapper, *m_World->MapData), S_OK);
    std::deque<CGridPoint> path;
    SRoadSearch search;
    ASSERT_EQ(FindRoadPathOn(&mapper, m_World->MapData, 0, 1, 6, 1, nullptr, path, &search), 1);
    // The detour is no longer than the straight line because diagonal steps cost the same: (0,1)
    // to (1,0), along to (5,0), then (6,1) is six steps, 126 in all. Straight through the five
    // water tiles would cost 5 * 1021 + 21 = 5126.
    EXPECT_EQ(search.cost, 6u * 21u);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front().m_X, 0);
    EXPECT_EQ(path.back().m_X, 6);
    for (const CGridPoint& tile : path) {
        EXPECT_NE(m_World->MapData->GetTileTerrainCategory(tile.m_X, tile.m_Y), 1) << tile.m_X << "," << tile.m_Y;
    }

    // Across a wide lake every route costs more than the budget can explore.
    // The lake shares the fixture grid's terrain types.
    SmartPtr<CMapData> lake(new CMapData());
    ASSERT_EQ(lake->Initialize(40, 40, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f), 1);
    for (uint32_t y = 0; y < 40; ++y) {
        for (uint32_t x = 0; x < 40; ++x) {
            // Land lies in two opposite corners alone. Even the shortest route, 39 diagonal steps,
            // costs 38 * 1021 + 21 = 38819.
            const bool shore = (x == 0 && y == 0) || (x == 39 && y == 39);
            lake->ApplyTerrainTypeToTile(x, y, CTestGrid::TypeOfLetter(shore ? 'L' : 'W'), 0, nullptr);
        }
    }
    CSectorMapper lakeMapper;
    ASSERT_EQ(SetUpMapperForGrid(lakeMapper, *lake), S_OK);
    // The path still holds the first search's tiles here, so the check for an empty one shows that
    // a failed search clears it.
    EXPECT_EQ(FindRoadPathOn(&lakeMapper, lake.Get(), 0, 0, 39, 39, nullptr, path, &search), 0);
    EXPECT_TRUE(path.empty());
    EXPECT_LE(search.expansions, uint32_t(ROAD_EXPANSION_BUDGET));
}

TEST_F(WorldRoadsTest, LevelsRaiseTilesAndNeverLowerThem)
{
    UseGrid({"LLLL"});
    // The middle tile already has level 2 before a road across it is raised to 1. Each tile ends
    // with the higher of the two levels: 1, 2, 1.
    m_World->SetTileRoad(1, 0, 1);
    m_World->SetTileRoadLevel(1, 0, 2);
    CRoad* road = LoadRoad(RoadRecord(3, 0, {{0, 0}, {1, 0}, {2, 0}}));

    EXPECT_EQ(road->SetRoadLevel(1), 1);
    EXPECT_EQ(road->GetRoadLevel(), 1);
    EXPECT_EQ(m_World->GetTileRoadLevel(0, 0), 1);
    EXPECT_EQ(m_World->GetTileRoadLevel(1, 0), 2) << "a higher road stays";
    EXPECT_EQ(m_World->GetTileRoadLevel(2, 0), 1);
    EXPECT_EQ(m_World->GetTileRoadLevel(3, 0), -1) << "off the path";

    EXPECT_EQ(road->SetRoadLevel(0), 1);
    EXPECT_EQ(road->GetRoadLevel(), 0);
    EXPECT_EQ(m_World->GetTileRoadLevel(0, 0), 1) << "lowering the road leaves the tiles";

    // SetUp defines levels 0 to 2, so 7 is refused and the road keeps its level.
    EXPECT_EQ(road->SetRoadLevel(7), 0) << "no such road level";
    EXPECT_EQ(road->GetRoadLevel(), 0);
    road->Release();
}

TEST_F(WorldRoadsTest, SaveAndLoadKeepLevelsAndTheIdCounter)
{
    UseGrid({"LLLL", "LLLL"});
    // The counter is shared by all roads and outlasts a test. Starting from 0 means that the 42
    // below comes from loading id 41.
    CRoad::SetNextRoadID(0);
    CRoad* road = LoadRoad(RoadRecord(41, 0, {{0, 0}, {1, 1}, {2, 1}}));
    ASSERT_EQ(road->SetRoadLevel(1), 1);
    road->Release();
    EXPECT_EQ(CRoad::GetNextRoadID(), 42) << "loading lifts the counter above the loaded id";

    CSaveArchive out("world", 230, 1983, 1);
    ASSERT_EQ(SaveRoadSection(*m_World, &out), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    out.GetBuffer(&bytes, &length);
    const std::vector<uint8_t> section(bytes, bytes + length);

    // A new game: no roads, no road tiles, a counter from the start.
    m_World->Clear();
    // Clear gave up the world's reference to the grid's map, so it needs a new one.
    m_Grid.Map().AddRef();
    m_World->MapData = &m_Grid.Map();
    // Road marks live in the map, which outlasts Clear. The three path tiles go back to level 0,
    // or the tile checks at the end would pass on old values.
    for (int32_t x = 0; x < 3; ++x) {
        m_World->SetTileRoad(x, x == 0 ? 0 : 1, 0);
    }
    CRoad::SetNextRoadID(0);

    // Loading takes two passes over the same bytes, first checking and then applying. Reading
    // moves through an archive, so each pass opens its own.
    auto check = OpenRecord(section);
    ASSERT_EQ(LoadRoadSection(*m_World, check.get(), false), 1);
    EXPECT_EQ(m_World->GetNumRoads(), 0) << "the check pass changes nothing";
    auto apply = OpenRecord(section);
    ASSERT_EQ(LoadRoadSection(*m_World, apply.get(), true), 1);
    ASSERT_EQ(m_World->GetNumRoads(), 1);
    CRoad* loaded = m_World->GetRoadByID(41);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetRoadLevel(), 1);
    EXPECT_FLOAT_EQ(loaded->GetBuildProgress(), 2.5f);
    EXPECT_EQ(loaded->GetPath().size(), 3u);
    // The lookup by id handed out a reference, which is given back here.
    loaded->Release();
    EXPECT_EQ(m_World->GetTileRoadLevel(0, 0), 1);
    EXPECT_EQ(m_World->GetTileRoadLevel(2, 1), 1);
    CRoad next;
    EXPECT_EQ(next.GetRoadID(), 42) << "a road made after loading takes a new id";
}

TEST_F(WorldRoadsTest, HostileRoadRecordsAreRefusedWhole)
{
    UseGrid({"LLLL"});
    const struct
    {
        const char* name;
        std::vector<uint8_t> section;
    } cases[] = {
        {"road count past the bytes", [] {
             std::vector<uint8_t> bytes = RoadRecord(1, 0, {{0, 0}});
             // The road count belongs after the archive's first 8 bytes, ahead of the records.
             // These bytes read, lowest first, as 2147483647 roads, while one record follows.
             bytes.insert(bytes.begin() + 8, {0xFF, 0xFF, 0xFF, 0x7F});
             return bytes;
         }()},
        {"path count past the bytes", [] {
             std::vector<uint8_t> record = RoadRecord(1, 0, {{0, 0}}, 0x7FFFFFFF);
             std::vector<uint8_t> bytes(record.begin(), record.begin() + 8);
             // Here the road count is a true 1, so the reader gets into the record and meets the
             // path count of 0x7FFFFFFF with a single tile behind it.
             bytes.insert(bytes.end(), {1, 0, 0, 0});
             bytes.insert(bytes.end(), record.begin() + 8, record.end());
             return bytes;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto archive = OpenRecord(c.section);
        // The checking pass alone must refuse the section, before a road is listed.
        EXPECT_EQ(LoadRoadSection(*m_World, archive.get(), false), 0);
        EXPECT_TRUE(archive->HasError());
        EXPECT_EQ(m_World->GetNumRoads(), 0);
    }
}
