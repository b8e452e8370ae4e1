/*
 * Checks map stamps from XML text through to the world map: reading, usage rules, picking and
 * collecting, placing, and saving to an archive or to a file. Most tests build stamp XML with
 * StampXml, feed it to the loader through Read and fetch the result by name with Stamp. The stamp
 * list is global, so the plain fixture empties it before and after a test. The placing tests add a
 * painted grid, a world, a sector mapper and object factories, which are taken down again before
 * the grid itself goes.
 */
#include "game/Map/MapStamp.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/SectorMapper.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/GameObjectCreationParams.h"
#include "game/Defs/Terrain/ForestType.h"
#include "game/Defs/WildlandsType.h"
#include "game/Map/MapRiverData.h"
#include "game/Map/MapStampList.h"
#include "game/Map/MapStampNames.h"
#include "game/Map/MapStampPicks.h"
#include "game/Map/MapStampPlacement.h"
#include "game/Objects/Forest.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WildlandsInstance.h"
#include "game/Objects/WorldProp.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Map/MapTestGrid.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// In radians this is pi / 2, so one of it turns a stamp by a quarter and the half turn case below
// passes it doubled.
constexpr float HALF_TURN = 1.5707964f;

// The stamp list filled from XML for one test and emptied afterwards.
class MapStampTest : public testing::Test
{
protected:
    MapStampTest()
    {
        RegisterDataDefTypes();
        // The list is shared by the whole process, and tests here compare its exact size, so
        // entries left over from earlier code would break them.
        DeleteAllMapStamps();
    }
    // For the placing fixture this runs after its members are destroyed and finds the list already
    // emptied by the derived destructor.
    ~MapStampTest() override { DeleteAllMapStamps(); }

    // Wraps the given elements in the root element and loads them on top of what the list already
    // holds, so a test may call it several times to add stamps or to extend one.
    static void Read(const std::string& stampsXml)
    {
        const std::string xml = "<StampTypes>\n" + stampsXml + "</StampTypes>\n";
        GenericLoadXMLBuffer(xml.data(), xml.size(), "Stamps.xml", nullptr, nullptr, 0);
    }

    // A stamp of the given body, with tiles drawn as rows of letters
    // (MapTestGrid.h); '.' leaves the tile out.
    static std::string StampXml(const char* name, const std::string& body, const std::vector<std::string>& rows = {})
    {
        // The width comes from the first row, so rows should be equally long. A '.' still counts
        // towards width and height but writes no tile. For a stamp "Hill" with rows "LM" and "ML",
        // the letter at x 1 of row 0 becomes the tile "Hill_1_0" with LocalX 1 and LocalY 0.
        std::string xml = std::string("<StampType InternalName=\"") + name + "\">" + body;
        if (!rows.empty()) {
            xml += "<TileWidth>" + std::to_string(rows[0].size()) + "</TileWidth><TileHeight>" +
                   std::to_string(rows.size()) + "</TileHeight>";
        }
        for (size_t y = 0; y < rows.size(); ++y) {
            for (size_t x = 0; x < rows[y].size(); ++x) {
                if (rows[y][x] == '.') {
                    continue;
                }
                // The lookup gives null for an unknown letter and for a terrain that is not in the
                // global list, as in tests that build no CTestGrid. The tile is then written with
                // an empty terrain name and still counts as a tile.
                CTerrainType* type = CTestGrid::TypeOfLetter(rows[y][x]);
                xml += std::string("<MapTile InternalName=\"") + name + "_" + std::to_string(x) + "_" +
                       std::to_string(y) + "\"><LocalX>" + std::to_string(x) + "</LocalX><LocalY>" +
                       std::to_string(y) + "</LocalY><TerrainType>" +
                       (type != nullptr ? type->GetInternalName() : "") + "</TerrainType></MapTile>";
            }
        }
        return xml + "</StampType>\n";
    }

    // Attach takes over the reference handed out by the lookup, so a caller needs no Release. A
    // temporary used as Stamp("X").Get() drops its reference at the end of the statement; the
    // pointer stays good after that because the list holds the stamp too.
    static SmartPtr<CMapStamp> Stamp(const char* name)
    {
        SmartPtr<CMapStamp> stamp;
        stamp.Attach(FindMapStampByName(name));
        return stamp;
    }
};

// The program's world on a 12 x 12 map of land in sectors of 4 x 4 tiles of
// 100 world units, with the factories of world props and forests, a forest
// type and the wildlands type "Barrow" (without a stamp of its own).
class MapStampPlaceTest : public MapStampTest
{
protected:
    // The order matters: the terrain types and the map come first, then the world that points at
    // the map, then the sector mapper and the factories that the placed objects need.
    void SetUp() override
    {
        m_Grid.Build(std::vector<std::string>(12, std::string(12, 'L')));
        // A start on water is refused.
        m_Grid.Types().Add("Water", {{"SuitableForStartingLocation", "false"}});
        CreateWorldObject();
        m_World = GetWorld();
        ASSERT_NE(m_World, nullptr);
        // The grid's destructor releases the reference it took itself, so the world's pointer to
        // the same map gets one of its own.
        m_Grid.Map().AddRef();
        m_World->MapData = &m_Grid.Map();
        // Sectors of 4 tiles, 3 by 3 of them, cover exactly the 12 x 12 tiles painted above, and
        // 100 is the tile size that CTestGrid::Build uses. Changing one of these means changing
        // the others.
        m_Mapper = CreateWorldSectorMapper(100, 4, 3, 3);
        ASSERT_NE(m_Mapper, nullptr);
        RegisterWorldPropFactory();
        RegisterForestFactory();
        m_Pines = FindOrCreateForestType("PineForest");
        m_Barrow.Attach(FindOrCreateWildlandsType("Barrow"));
    }
    // Works from users to what they use: the world's contents go before the objects, the factories
    // and the world itself. The fixture's own references to the wildlands type and the forest type
    // are dropped before the type lists are emptied.
    void TearDown() override
    {
        m_World->Clear();
        DestroyAllGameObjects();
        ResetGameObjectFactories();
        DestroyWorldObject();
        DestroyWorldSectorMapper();
        m_Barrow.Reset();
        DeleteAllWildlandsTypes();
        m_Pines->Release();
        DeleteAllForestTypes();
    }
    // The stamps' tiles hold terrain types, which go with the grid.
    ~MapStampPlaceTest() override { DeleteAllMapStamps(); }

    // With the types of CTestGrid the tests here expect 0 for Land, 1 for Water and 2 for
    // Mountain.
    int32_t Category(int32_t x, int32_t y) { return m_Grid.Map().GetTileTerrainCategory(x, y); }

    void PlantForest(int32_t x, int32_t y)
    {
        // A failed ASSERT leaves just this helper, not the test that called it, so the test would
        // run on without the forest.
        ASSERT_NE(m_World->CreateForest(nullptr, x, y, m_Pines, 1.0f, 0, 0, 0), nullptr);
    }

    // The tiles of the world map's live forests, in list order.
    std::vector<CGridPoint> ForestTiles() const
    {
        std::vector<CGridPoint> tiles;
        for (const CWorldForest* forest : m_World->Forests) {
            // The list may hold empty slots and forests that are already destroyed, so both are
            // passed over; otherwise a tile cleared by a stamp could still be reported.
            if (forest != nullptr && !forest->IsDestroyed()) {
                tiles.emplace_back(forest->GetTileX(), forest->GetTileY());
            }
        }
        return tiles;
    }

    // Members are destroyed after this class's destructor body but before the base destructor.
    // That is why the body deletes the stamps itself: the base's call would come when the terrain
    // types are already gone.
    CTestGrid m_Grid;
    CWorld* m_World = nullptr;
    CSectorMapper* m_Mapper = nullptr;   // the world's
    CForestType* m_Pines = nullptr;      // one reference
    SmartPtr<CWildlandsType> m_Barrow;
};
} // namespace

// Covers repeated, malformed and optional elements in one stamp. The style "Mountains" has index
// 1, its second spelling in lower case adds nothing to the set, 6 is taken as a number and 12 lies
// past the table, which leaves {1, 6}. The rules value 131073 is bit 17 plus bit 0.
TEST_F(MapStampTest, XmlFillsTheStampAndItsChildren)
{
    Read(StampXml("Hill",
                  "<DisplayName>Hill</DisplayName><IsCore>true</IsCore><Frequency>3</Frequency>"
                  "<Style>Mountains</Style><Style>6</Style><Style>mountains</Style><Style>12</Style>"
                  "<Rules>131073</Rules><Wildlands>Barrow</Wildlands>"
                  "<StartingLocation>1,2</StartingLocation><StartingLocation>0,1,4294967295</StartingLocation>"
                  "<StartingLocation>2,0,3</StartingLocation>"
                  "<MapRiverData InternalName=\"Brook\"><RiverID>4</RiverID><Tile>0,0</Tile><Tile>1,1</Tile>"
                  "</MapRiverData>"
                  "<GameObjectCreationParams InternalName=\"Prop\"><ObjectType>WorldProp</ObjectType>"
                  "</GameObjectCreationParams>",
                  {"LM", "ML"}));
    // A second element of the name adds to the same stamp.
    Read(StampXml("Hill", "<DisplayName>Hill again</DisplayName>"));
    // The stamp was read as "Hill", so this also shows that names are looked up without regard to
    // case.
    SmartPtr<CMapStamp> stamp = Stamp("hill");
    ASSERT_TRUE(stamp);
    EXPECT_EQ(GetNumMapStamps(), 1u);
    EXPECT_EQ(stamp->GetDisplayName(), "Hill again");
    EXPECT_EQ(stamp->GetReserved(), 1);
    EXPECT_EQ(stamp->IsCore(), 1);
    EXPECT_EQ(stamp->GetFrequency(), 3);
    EXPECT_EQ(stamp->GetStyles(), (std::set<int32_t>{1, 6}));
    EXPECT_EQ(stamp->GetRules(), 131073u);
    EXPECT_EQ(stamp->GetKind(), CMapStamp::KIND_WILDLANDS);
    EXPECT_EQ(stamp->GetKindText(), "Barrow");
    ASSERT_EQ(stamp->GetStartLocations().size(), 3u);
    // A start location without a third number has no player, held as -1. The second one spells the
    // same thing as 4294967295, the unsigned 32-bit form of -1.
    EXPECT_EQ(stamp->GetStartLocations()[0].player, -1);
    EXPECT_EQ(stamp->GetStartLocations()[1].player, -1);
    // This location has x = 2 in a stamp 2 tiles wide. Reading keeps it as written and does not
    // check it against the size.
    EXPECT_EQ(stamp->GetStartLocations()[2].player, 3);
    EXPECT_EQ(stamp->GetTileWidth(), 2);
    ASSERT_EQ(stamp->GetTileCount(), 4u);
    // Tiles point back at the stamp that holds them, and reading has to set that link.
    EXPECT_EQ(stamp->GetTile(0)->GetOwnerStamp(), stamp.Get());
    ASSERT_EQ(stamp->GetRiverCount(), 1u);
    EXPECT_EQ(stamp->GetRiver(0)->GetTiles().size(), 2u);
    ASSERT_EQ(stamp->GetObjectCount(), 1u);
    EXPECT_STREQ(stamp->GetObject(0)->GetObjectType(), "WorldProp");
}

// Each case starts from a new stamp, sets its bits in order, then clears its bits, and compares
// the whole rules word, so a side effect on an unrelated bit shows up as well. Order counts: with
// water and then land, setting water drops "any terrain", and setting land drops water, which
// leaves the land bit alone.
TEST_F(MapStampTest, UsageRulesStayConsistent)
{
    using S = CMapStamp;
    struct SCase
    {
        const char* name;
        std::vector<int32_t> set;
        std::vector<int32_t> cleared;
        uint32_t rules;
    };
    // Bit 0 is "any terrain" and stands whenever no particular terrain is set. Bit 13 lets several
    // terrains stand together, bits 11 and 12 or the sizes up to bit 19 replace one another within
    // their group, and the last valid bit is 20.
    const SCase cases[] = {
        {"a new stamp takes any terrain", {}, {}, 1u},
        {"a second terrain replaces the first", {S::USAGE_WATER, S::USAGE_LAND}, {}, 1u << S::USAGE_LAND},
        {"multiple categories keep both",
         {S::USAGE_MULTIPLE_TERRAIN_CATEGORIES, S::USAGE_WATER, S::USAGE_LAND},
         {},
         (1u << 13) | (1u << 1) | (1u << 2)},
        {"the last terrain cleared brings any back", {S::USAGE_LAND}, {S::USAGE_LAND}, 1u},
        {"any terrain drops the terrains",
         {S::USAGE_MULTIPLE_TERRAIN_CATEGORIES, S::USAGE_WATER, S::USAGE_ANY_TERRAIN},
         {},
         (1u << 13) | 1u},
        {"centre and edge of splat exclude each other",
         {S::USAGE_CENTER_IN_SPLAT, S::USAGE_EDGE_OF_SPLAT},
         {},
         1u | (1u << 12)},
        {"one size only", {S::USAGE_TINY, S::USAGE_LARGE}, {}, 1u | (1u << 19)},
        {"bits outside the table do nothing", {21, -1}, {40}, 1u},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CMapStamp> stamp(new CMapStamp());
        for (int32_t bit : c.set) {
            stamp->SetUsageFlag(bit);
        }
        for (int32_t bit : c.cleared) {
            stamp->ClearUsageFlag(bit);
        }
        EXPECT_EQ(stamp->GetRules(), c.rules);
        stamp->SetKeepAlive(0);
    }
}

// Stamps with a frequency or style outside the tables still count in the total of 4, but not in a
// tally. C has frequency 7 and yet counts for its style, Arctic, at index 2. D names no style and
// does not count as Generic, so index 0 stays at 1.
TEST_F(MapStampTest, CountsLeaveOutFrequenciesAndStylesOutsideTheTables)
{
    Read(StampXml("A", "<Frequency>2</Frequency><Style>Generic</Style><Style>Forests</Style>") +
         StampXml("B", "<Frequency>2</Frequency><Style>Forests</Style>") +
         StampXml("C", "<Frequency>7</Frequency><Style>Arctic</Style>") +
         StampXml("D", "<Frequency>-1</Frequency>"));
    // The tallies by frequency and style are read after this call; the sample stamp test keeps the
    // same order.
    EXPECT_EQ(CountMapStamps(), 4u);
    EXPECT_EQ(GetStampCountByFrequency(2), 2);
    EXPECT_EQ(GetStampCountByFrequency(0), 0);
    EXPECT_EQ(GetStampCountByFrequency(6), 0);
    EXPECT_EQ(GetStampCountByFrequency(-1), 0);
    EXPECT_EQ(GetStampCountByStyle(8), 2);
    EXPECT_EQ(GetStampCountByStyle(0), 1);
    EXPECT_EQ(GetStampCountByStyle(2), 1);
    EXPECT_EQ(GetStampCountByStyle(9), 0);
    EXPECT_EQ(GetMapStampFrequencyFactor(7), 0.0f);
    EXPECT_STREQ(GetStampStyleName(8), "Forests");
    EXPECT_EQ(GetStampStyleName(9), nullptr);
    EXPECT_STREQ(GetStampUsageName(20), "Usage_StartingPoint");
    EXPECT_EQ(GetStampUsageName(21), nullptr);
}

// A stamp stays in the draw until its placed count reaches a limit that depends on its frequency
// and on the factor passed in. The loop draws until nothing is left, so the totals do not depend
// on the random order.
TEST_F(MapStampTest, RandomPicksFollowPlacedCountsAndFrequencyFactors)
{
    Read(StampXml("Three", "<Frequency>3</Frequency><Rules>1</Rules>") +
         StampXml("One", "<Frequency>1</Frequency><Rules>1</Rules>") +
         StampXml("Zero", "<Frequency>0</Frequency><Rules>1</Rules>") +
         StampXml("Five", "<Frequency>5</Frequency><Rules>1</Rules>") +
         StampXml("Seven", "<Frequency>7</Frequency><Rules>1</Rules>") +
         StampXml("Water", "<Frequency>3</Frequency><Rules>2</Rules>"));
    platform::CrtSrand(7);
    // With factor 2 a frequency-3 stamp may be placed 10 times, a
    // frequency-1 stamp twice; frequencies 0, 5 and others never come.
    std::multiset<std::string> picks;
    // 200 is just a bound that stops a runaway loop. The expected end is the empty name after 10 +
    // 2 = 12 picks.
    for (int i = 0; i < 200; ++i) {
        const std::string name = PickRandomMapStamp(1u, 2.0f);
        if (name.empty()) {
            break;
        }
        picks.insert(name);
        // Picking does not raise the placed count, so the test does it in place of a real
        // placement. Without this the limits would not be reached.
        Stamp(name.c_str())->SetPlacedCount(Stamp(name.c_str())->GetPlacedCount() + 1);
    }
    EXPECT_EQ(picks.count("Three"), 10u);
    EXPECT_EQ(picks.count("One"), 2u);
    EXPECT_EQ(picks.size(), 12u);
    // The mask selects by rules bit: 2 matches the stamp "Water", which the draws with mask 1 left
    // out, and 4 matches no stamp, which gives an empty name.
    EXPECT_EQ(PickRandomMapStamp(2u, 2.0f), "Water");
    EXPECT_EQ(PickRandomMapStamp(4u, 2.0f), "");
}

// The rules 65537 are bits 16 and 0, and 524289 are bits 19 and 0, so the mask 1 << 16 finds the
// three Tiny stamps. A mask of 0 accepts any rules and a frequency of 6 accepts any frequency
// other than 0, which has a switch of its own.
TEST_F(MapStampTest, CollectionsTakeRulesFrequencyRepeatsAndKinds)
{
    Read(StampXml("Tiny1", "<Frequency>1</Frequency><Rules>65537</Rules>") +
         StampXml("Tiny5", "<Frequency>5</Frequency><Rules>65537</Rules>") +
         StampXml("Tiny0", "<Frequency>0</Frequency><Rules>65537</Rules>") +
         StampXml("Large", "<Frequency>1</Frequency><Rules>524289</Rules><LandBridge>x</LandBridge>") +
         StampXml("Wild", "<Frequency>2</Frequency><Rules>1</Rules><Wildlands>Wild</Wildlands>"));
    Stamp("Tiny1")->SetPlacedCount(1);
    Stamp("Tiny5")->SetPlacedCount(1);
    struct SCase
    {
        const char* name;
        uint32_t mask;
        int32_t frequency;
        bool repeats;
        bool zero;
        std::vector<std::string> names;
    };
    // Tiny1 and Tiny5 both count as placed once. Allowing repeats brings back Tiny1 but not Tiny5,
    // since frequency 5 means one placement at most. In the last case repeats are off, so both
    // drop out, Tiny0 is not asked for, and Large and Wild remain in the order they were read.
    const SCase cases[] = {
        {"never placed only", 1u << 16, 6, false, false, {}},
        {"repeats, but frequency 5 once", 1u << 16, 6, true, false, {"Tiny1"}},
        {"frequency 0 when asked", 1u << 16, 6, true, true, {"Tiny1", "Tiny0"}},
        {"one frequency", 0, 1, true, false, {"Tiny1", "Large"}},
        {"any rules", 0, 6, false, false, {"Large", "Wild"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SmartPtr<CMapStamp>> out;
        EXPECT_EQ(CollectMapStamps(out, c.mask, c.frequency, c.repeats, c.zero), int32_t(c.names.size()));
        std::vector<std::string> names;
        for (const SmartPtr<CMapStamp>& stamp : out) {
            names.push_back(stamp->GetInternalName());
        }
        EXPECT_EQ(names, c.names);
    }
    std::vector<SmartPtr<CMapStamp>> kinds;
    // The stamps found are added behind what the vector already holds, and the result is the
    // number added by this call, so two calls leave two entries with Wild first.
    EXPECT_EQ(CollectMapStampsByKind(kinds, CMapStamp::KIND_WILDLANDS), 1);
    EXPECT_EQ(CollectMapStampsByKind(kinds, CMapStamp::KIND_LAND_BRIDGE), 1);
    EXPECT_EQ(CollectMapStampsByKind(kinds, 2), 0);
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_STREQ(kinds[0]->GetInternalName(), "Wild");
    ResetMapStampPlacementCounts();
    EXPECT_EQ(Stamp("Tiny5")->GetPlacedCount(), 0);
}

// For this 4 x 2 stamp the pivot is the local tile (2, 1). Placed at (10, 10) it lies on (12, 11);
// the corner (0, 0) is (-2, -1) away from it, a quarter turn makes that (-1, 2), and the tile
// lands on (11, 13). When centred, the pivot itself lies on the target, so the unturned corner
// falls on (8, 9).
TEST_F(MapStampTest, TileTransformRotatesAboutTheStampCentre)
{
    Read(StampXml("Four", "", {"LLLL", "LLLL"}));
    SmartPtr<CMapStamp> stamp = Stamp("Four");
    struct SCase
    {
        const char* name;
        int32_t centred;
        float rotation;
        int32_t localX;
        int32_t localY;
        CGridPoint expected;
    };
    const SCase cases[] = {
        {"no rotation", 0, 0.0f, 3, 1, CGridPoint(13, 11)},
        {"a quarter turn, corner", 0, HALF_TURN, 0, 0, CGridPoint(11, 13)},
        {"a quarter turn, far tile", 0, HALF_TURN, 3, 1, CGridPoint(12, 10)},
        {"centred", 1, 0.0f, 0, 0, CGridPoint(8, 9)},
        {"centred, a half turn", 1, 2.0f * HALF_TURN, 0, 0, CGridPoint(12, 11)},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stamp->TransformPosition(10, 10, c.centred, c.rotation, c.localX, c.localY), c.expected);
    }
}

// One placement checks every kind of content. The 3 x 3 stamp goes to (3, 2) without rotation, so
// a local tile (x, y) lands on (3 + x, 2 + y), which is how the coordinates below are found.
TEST_F(MapStampPlaceTest, PlacingCopiesTilesRiversStartsAndObjects)
{
    // The log has to be captured before the placement, since the message about the refused start
    // location is written during it.
    CTestLog log;
    Read(StampXml("Isle",
                  "<StartingLocation>1,2,2</StartingLocation><StartingLocation>0,0</StartingLocation>"
                  "<MapRiverData InternalName=\"In\"><Tile>1,0</Tile><Tile>2,0</Tile></MapRiverData>"
                  "<MapRiverData InternalName=\"Out\"><Tile>2,1</Tile><Tile>9,1</Tile></MapRiverData>"
                  "<GameObjectCreationParams InternalName=\"Prop\"><ObjectType>WorldProp</ObjectType>"
                  "<DataTypeName>Stone</DataTypeName><Position>130,120,5</Position></GameObjectCreationParams>"
                  "<GameObjectCreationParams InternalName=\"Wilds\"><ObjectType>WildlandsTile</ObjectType>"
                  "<DataTypeName>Barrow</DataTypeName></GameObjectCreationParams>",
                  {"WLM", "LLM", "LLL"}));
    CountMapStamps();
    SmartPtr<CMapStamp> stamp = Stamp("Isle");
    // Two forests under the stamp and one beside it.
    PlantForest(3, 2);
    PlantForest(5, 4);
    PlantForest(6, 2);
    std::vector<uint32_t> sectors;
    CMapStampPlacement placement(stamp.Get(), 3, 2, 0, 0.0f);
    ASSERT_EQ(stamp->Place(m_World, m_Mapper, placement, &sectors, 0), 1);

    EXPECT_EQ(Category(3, 2), 1);
    EXPECT_EQ(Category(5, 3), 2);
    EXPECT_EQ(Category(4, 3), 0);
    EXPECT_EQ(placement.GetPlacedTiles().size(), 9u);
    // The target tile (3, 2) is water in this stamp; the anchor is its land neighbour (4, 2).
    EXPECT_EQ(placement.GetAnchor(), CGridPoint(4, 2));
    // Tiles (3..5, 2..4) lie in sectors (0, 0), (1, 0), (0, 1) and (1, 1).
    EXPECT_EQ(sectors, (std::vector<uint32_t>{0u, 1u, 0x10000u, 0x10001u}));
    // The stamp's tiles were cleared, the others not.
    EXPECT_EQ(ForestTiles(), (std::vector<CGridPoint>{CGridPoint(6, 2)}));

    // The river running off the map is dropped whole; the other one stays.
    ASSERT_EQ(m_Grid.Map().GetNumRivers(), 1);
    // The river "In" has local tiles (1, 0) and (2, 0), now (4, 2) and (5, 2). For "Out", (2, 1)
    // would fit at (5, 3), but (9, 1) lands on x = 12, past the last column 11.
    EXPECT_EQ(m_Grid.Map().GetTileRiverID(5, 2), m_Grid.Map().GetRiver(0)->GetRiverID());
    EXPECT_EQ(m_Grid.Map().TileHasRiver(5, 3), 0);

    // (0, 0) went to water: logged and skipped; (1, 2) is taken by player 2.
    ASSERT_EQ(m_Grid.Map().GetNumStartLocations(), 1);
    int32_t x = 0;
    int32_t y = 0;
    int32_t player = 0;
    m_Grid.Map().GetStartLocation(0, x, y, &player, nullptr);
    EXPECT_EQ(CGridPoint(x, y), CGridPoint(4, 4));
    EXPECT_EQ(player, 2);
    EXPECT_NE(log.Read().find("Stamp Isle has starting location on invalid terrain local tile 0,0"),
              std::string::npos);

    // The prop moves with its tile (1, 1), now (4, 3).
    EXPECT_EQ(m_World->GetNumWorldProps(false), 1);
    SmartPtr<CWorldProp> prop;
    // The position 130, 120 falls into local tile (1, 1) at 100 units a tile, and adding the
    // target (3, 2) gives (4, 3).
    prop.Attach(m_World->GetWorldPropAtTile(4, 3, false));
    ASSERT_TRUE(prop);
    EXPECT_EQ(prop->GetTileDesignName(), "Stone");
    // The wildlands area is laid out from the stamp's target.
    ASSERT_EQ(m_World->WildlandsInstances.size(), 1u);
    const CWildlandsInstance* area = m_World->WildlandsInstances.front();
    EXPECT_EQ(area->PeekType(), m_Barrow.Get());
    // The wildlands parameters carry no position, and the origin is the tile the stamp was placed
    // at.
    EXPECT_EQ(area->IsOrigin(3, 2), 1);
    EXPECT_EQ(stamp->GetPlacedCount(), 1);
}

// The forest on the target tile shows that a refusal comes before clearing starts, and the placed
// count must stay 0 because picking relies on it. "Empty" has a width but no tiles, which is
// refused as well.
TEST_F(MapStampPlaceTest, RefusedPlacementsChangeNothing)
{
    Read(StampXml("Hill", "", {"M"}) + StampXml("Empty", "<TileWidth>2</TileWidth>"));
    CountMapStamps();
    SmartPtr<CMapStamp> hill = Stamp("Hill");
    PlantForest(1, 1);
    EXPECT_EQ(hill->PlaceOnMap(nullptr, m_Mapper, 1, 1, 0, 0.0f, nullptr, 0), 0);
    EXPECT_EQ(hill->PlaceOnMap(m_World, nullptr, 1, 1, 0, 0.0f, nullptr, 0), 0);
    // The map has columns 0 to 11, so 12 is the first value past the edge.
    EXPECT_EQ(hill->PlaceOnMap(m_World, m_Mapper, 12, 1, 0, 0.0f, nullptr, 0), 0);
    EXPECT_EQ(hill->PlaceOnMap(m_World, m_Mapper, -1, 1, 0, 0.0f, nullptr, 0), 0);
    EXPECT_EQ(hill->PlaceOnMap(m_World, m_Mapper, 1, 1, 0, 0.0f, nullptr, 1), 0);
    EXPECT_EQ(Stamp("Empty")->PlaceOnMap(m_World, m_Mapper, 1, 1, 0, 0.0f, nullptr, 0), 0);
    EXPECT_EQ(hill->GetPlacedCount(), 0);
    EXPECT_EQ(ForestTiles(), (std::vector<CGridPoint>{CGridPoint(1, 1)})) << "no tile was cleared";
    // A stamp hanging over the edge places the tiles that land on the map.
    Read(StampXml("Wide", "", {"MMM"}));
    CountMapStamps();
    // The three tiles aim at columns 10, 11 and 12; the last one is left out and the placement
    // still succeeds.
    EXPECT_EQ(Stamp("Wide")->PlaceOnMap(m_World, m_Mapper, 10, 0, 0, 0.0f, nullptr, 0), 1);
    EXPECT_EQ(Category(11, 0), 2);
}

// The stamps cover columns 0 to 2 and 6 to 8 on rows 4 and 5. Their water columns 2 and 6 are
// nearer to each other, but land is asked for, which gives columns 1 and 7. Both rows are equally
// far apart, and row 4 comes out of the tie.
TEST_F(MapStampPlaceTest, LinkTilesAreTheClosestLandPair)
{
    Read(StampXml("West", "", {"LLW", "LLW"}) + StampXml("East", "", {"WLL", "WLL"}));
    CountMapStamps();
    CMapStampPlacement west(Stamp("West").Get(), 0, 4, 0, 0.0f);
    CMapStampPlacement east(Stamp("East").Get(), 6, 4, 0, 0.0f);
    ASSERT_EQ(west.PlaceStamp(m_World, m_Mapper, nullptr), 1);
    ASSERT_EQ(east.PlaceStamp(m_World, m_Mapper, nullptr), 1);
    CGridPoint mine;
    CGridPoint theirs;
    west.GetLinkTiles(east, mine, theirs, m_Grid.Map());
    EXPECT_EQ(mine, CGridPoint(1, 4));
    EXPECT_EQ(theirs, CGridPoint(7, 4));
}

// Saves the whole list, empties it and loads it back, then loads a shortened copy. The placed
// count travels with the archive, so limits on repeated placement carry on after loading.
TEST_F(MapStampTest, ArchiveFormRoundTripsAndACutFormChangesNothing)
{
    Read(StampXml("Saved",
                  "<DisplayName>Saved</DisplayName><Frequency>4</Frequency><Style>Swamps</Style>"
                  "<Style>Generic</Style><LandBridge>Span</LandBridge><StartingLocation>1,0,5</StartingLocation>"
                  "<MapRiverData InternalName=\"R\"><RiverID>2</RiverID><Tile>0,0</Tile></MapRiverData>",
                  {"LW"}));
    SmartPtr<CMapStamp> stamp = Stamp("Saved");
    stamp->SetPlacedCount(3);
    CSaveArchive out("Stamps", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
    ASSERT_EQ(SaveAllMapStamps(out), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    out.GetBuffer(&bytes, &length);
    // The copy lets the same bytes be opened twice below, once in full and once cut.
    const std::vector<uint8_t> saved(bytes, bytes + length);

    // Without emptying the list first, the lookup could return the original stamp and the checks
    // would pass without a working load.
    DeleteAllMapStamps();
    {
        CSaveArchive in("Stamps", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
        ASSERT_EQ(in.OpenFromMemory(saved.data(), saved.size(), 0, 1), 1);
        ASSERT_EQ(LoadAllMapStamps(in), 1);
    }
    SmartPtr<CMapStamp> loaded = Stamp("Saved");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetFrequency(), 4);
    EXPECT_EQ(loaded->GetStyles(), (std::set<int32_t>{0, 7}));
    EXPECT_EQ(loaded->GetKind(), CMapStamp::KIND_LAND_BRIDGE);
    EXPECT_EQ(loaded->GetKindText(), "Span");
    EXPECT_EQ(loaded->GetPlacedCount(), 3);
    EXPECT_EQ(loaded->GetTileCount(), 2u);
    // The link from tile to stamp has to be set anew to the loaded stamp rather than to the one
    // that was saved.
    EXPECT_EQ(loaded->GetTile(1)->GetOwnerStamp(), loaded.Get());
    EXPECT_EQ(loaded->GetRiverCount(), 1u);
    ASSERT_EQ(loaded->GetStartLocations().size(), 1u);
    EXPECT_EQ(loaded->GetStartLocations()[0].player, 5);

    // Cut short inside the tiles: the block fails and adds nothing.
    DeleteAllMapStamps();
    CTestLog log;
    CSaveArchive cut("Stamps", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    // Leaving off the last 40 bytes still gives an archive that opens; the failure shows while the
    // stamps are read. A stamp read in part must not stay in the list.
    ASSERT_EQ(cut.OpenFromMemory(saved.data(), saved.size() - 40, 0, 1), 1);
    EXPECT_EQ(LoadAllMapStamps(cut), 0);
    EXPECT_EQ(GetNumMapStamps(), 0u);
    EXPECT_NE(log.Read().find("ERROR: "), std::string::npos);
}

// Writes a core stamp to a temporary folder, reads the text back into an empty list and compares
// the contents, then saves a user's stamp under a new name.
TEST_F(MapStampTest, WrittenFileReadsBackAndIsNotOverwrittenUnasked)
{
    Read(StampXml("Written",
                  "<DisplayName>Written</DisplayName><IsCore>1</IsCore><Frequency>2</Frequency>"
                  "<Wildlands>Wood</Wildlands><StartingLocation>0,0</StartingLocation>"
                  "<MapRiverData InternalName=\"R\"><RiverID>1</RiverID><Tile>1,0</Tile></MapRiverData>",
                  {"LF"}));
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "sundermoor_stamp_write";
    // Files from an aborted earlier run would count as existing, and the save without overwriting
    // would then be refused.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    SetCoreStampFolder(folder.string() + "/");
    SmartPtr<CMapStamp> stamp = Stamp("Written");
    ASSERT_TRUE(SaveMapStampToFile(stamp.Get(), 0, false));
    const std::filesystem::path file = folder / "Written.xml";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_STREQ(stamp->GetSourceFile(), file.string().c_str());
    // Not over an existing file unless asked.
    EXPECT_EQ(stamp->WriteXML(file.string().c_str(), 0), E_FAIL);

    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    DeleteAllMapStamps();
    GenericLoadXMLBuffer(text.str().data(), text.str().size(), "Written.xml", nullptr, nullptr, 0);
    SmartPtr<CMapStamp> read = Stamp("Written");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->IsCore(), 1);
    EXPECT_EQ(read->GetFrequency(), 2);
    // The source text names no style, yet the stamp comes back from its file with style 0,
    // Generic.
    EXPECT_EQ(read->GetStyles(), (std::set<int32_t>{0}));
    EXPECT_EQ(read->GetKindText(), "Wood");
    EXPECT_EQ(read->GetTileCount(), 2u);
    EXPECT_EQ(read->GetRiverCount(), 1u);
    ASSERT_EQ(read->GetStartLocations().size(), 1u);
    EXPECT_EQ(read->GetStartLocations()[0].player, -1);
    // A user's stamp saved under a name made from its display name.
    SmartPtr<CMapStamp> mine;
    mine.Attach(CreateMapStamp("Mine", "My Hill"));
    SetUserStampFolder(folder.string() + "/user/");
    std::filesystem::create_directories(folder / "user");
    // With true as the last argument the stamp is renamed from its display name before it is
    // written: "My Hill" loses its space, and both the internal name and the file name become
    // "MyHill".
    EXPECT_TRUE(SaveMapStampToFile(mine.Get(), 0, true));
    EXPECT_STREQ(mine->GetInternalName(), "MyHill");
    EXPECT_TRUE(std::filesystem::exists(folder / "user" / "MyHill.xml"));
    // The folders are settings that outlive the test, so they are put back before the temporary
    // folder is removed.
    SetCoreStampFolder("");
    SetUserStampFolder("");
    std::filesystem::remove_all(folder);
}

// Follows the reference count when a stamp takes the place of another of the same name, compared
// without regard to case.
TEST_F(MapStampTest, ReplacingAStampGivesBackTheListsReference)
{
    Read(StampXml("Old", "", {"L"}));
    SmartPtr<CMapStamp> old = Stamp("Old");
    const int32_t before = old->GetRefCount();
    SmartPtr<CMapStamp> fresh(new CMapStamp());
    fresh->SetInternalName("old", 1);
    AddOrReplaceMapStamp(fresh.Get());
    // Adding the stamp that is already listed must neither drop it nor list it twice.
    AddOrReplaceMapStamp(fresh.Get());
    EXPECT_EQ(GetNumMapStamps(), 1u);
    EXPECT_EQ(Stamp("Old").Get(), fresh.Get());
    // The list's reference is given back; the holder keeps the stamp whole.
    EXPECT_EQ(old->GetRefCount(), before - 1);
    EXPECT_EQ(old->GetTileCount(), 1u);
    old->Clear();

    SmartPtr<CMapStamp> made;
    made.Attach(CreateMapStamp("Made", "Made"));
    SmartPtr<CMapStamp> again;
    again.Attach(FindOrCreateMapStamp("made"));
    EXPECT_EQ(made.Get(), again.Get());
    // The two are the replacement for "Old" and "Made"; looking up "made" found the existing stamp
    // and created none.
    EXPECT_EQ(GetNumMapStamps(), 2u);
    EXPECT_EQ(CreateMapStamp("", "x"), nullptr);

    // New contents need tiles; taken ones know their stamp.
    EXPECT_EQ(made->SetContents(2, 2, {}, {}, {}, {}), 0);
    SmartPtr<CMapTileInfo> tile(new CMapTileInfo());
    EXPECT_EQ(made->SetContents(1, 1, {tile.Get()}, {}, {}, {{0, 0, 1}}), 1);
    EXPECT_EQ(tile->GetOwnerStamp(), made.Get());
    EXPECT_EQ(made->GetTileWidth(), 1);
    EXPECT_EQ(made->GetStartLocations().size(), 1u);
}

// Loads the sample folder file by file and checks that the data reaches the frequencies 1 to 5,
// the four sizes and both kinds.
TEST_F(MapStampTest, SampleStampsLoadWithEverySizeAndKind)
{
    const std::filesystem::path folder = std::filesystem::path(GetTestDataDir()) / "Data/English/Core Stamps";
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_EQ(GenericLoadXMLFile(entry.path().string().c_str(), nullptr, nullptr, 0), S_OK)
            << entry.path();
        ++files;
    }
    // Holds as long as each sample file adds exactly one stamp of a new name.
    EXPECT_EQ(CountMapStamps(), files);
    // An empty folder would satisfy the comparison above with 0 == 0, so a minimum is asked for
    // too.
    EXPECT_GE(files, 12u);
    for (int32_t frequency = 1; frequency <= 5; ++frequency) {
        EXPECT_GT(GetStampCountByFrequency(frequency), 0) << frequency;
    }
    for (int32_t bit = CMapStamp::USAGE_TINY; bit <= CMapStamp::USAGE_LARGE; ++bit) {
        std::vector<SmartPtr<CMapStamp>> sized;
        // The size bits are tried one at a time as the rules mask, with any frequency accepted;
        // stamps of frequency 0 are not counted here.
        EXPECT_GT(CollectMapStamps(sized, 1u << bit, 6, false, false), 0) << bit;
    }
    std::vector<SmartPtr<CMapStamp>> kinds;
    EXPECT_EQ(CollectMapStampsByKind(kinds, CMapStamp::KIND_WILDLANDS), 1);
    EXPECT_EQ(CollectMapStampsByKind(kinds, CMapStamp::KIND_LAND_BRIDGE), 1);
    EXPECT_GT(GetStampCountByStyle(GetStampStyleIndex("Fertile")), 0);
    EXPECT_GT(GetStampCountByStyle(GetStampStyleIndex("Forests")), 0);
    ASSERT_TRUE(Stamp("S_Master_Quest_Container_01"));
    EXPECT_EQ(Stamp("S_Master_Quest_Container_01")->GetFrequency(), 5);
    SmartPtr<CMapStamp> hill = Stamp("Stamp_SmallHill");
    ASSERT_TRUE(hill);
    EXPECT_EQ(hill->GetFrequency(), 0);
    SmartPtr<CMapStamp> valley = Stamp("Stamp_Valley_Medium");
    ASSERT_TRUE(valley);
    EXPECT_EQ(valley->GetRiverCount(), 1u);
    EXPECT_EQ(valley->GetStartLocations().size(), 1u);
    for (size_t i = 0; i < GetNumMapStamps(); ++i) {
        SmartPtr<CMapStamp> stamp;
        stamp.Attach(GetMapStampByIndex(i));
        // The sample stamps are full rectangles: a missing tile, which the format allows, would
        // make the count smaller than width times height.
        EXPECT_EQ(stamp->GetTileCount(), size_t(stamp->GetTileWidth() * stamp->GetTileHeight()))
            << stamp->GetInternalName();
    }
}
