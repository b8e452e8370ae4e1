/*
 * Builds map file images in memory and checks what they hold. Many are fed through SetField, one
 * named text element at a time, where earlier elements decide how later ones are taken: width and
 * height must come before any tile run. Others are filled by the adders, by child triggers and
 * restrictions, or from the rivers of a live CMapData. Bad tile data shows up as a read error
 * count and as log lines, which CTestLog gathers.
 */
#include "game/Map/MapSaver.h"

#include "engine/Core/SmartPtr.h"
#include "game/Map/MapData.h"
#include "game/Map/MapRiverData.h"
#include "../../engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using SElement = std::pair<const char*, const char*>;

// Sends the elements in list order, which is part of what is tested. The results of SetField are
// dropped here; callers look at GetReadErrorCount and the log instead.
void Feed(CMapSaver& image, const std::vector<SElement>& elements)
{
    for (const SElement& element : elements) {
        image.SetField(element.first, element.second);
    }
}
} // namespace

TEST(MapSaver, NewImageIsEmptyAndRandomizesStartLocations)
{
    CMapSaver image;
    int32_t x = 7;
    int32_t y = 7;
    int32_t player = 7;
    EXPECT_EQ(image.GetRandomizeStartLocations(), 1);
    EXPECT_EQ(image.GetStartLocation(0, x, y, player), 0);
    // A failed lookup returns 0 and leaves its outputs alone, so x still has its 7.
    EXPECT_EQ(x, 7);
    EXPECT_TRUE(image.GetTiles().empty());
    EXPECT_TRUE(image.GetTriggers().empty());
}

TEST(MapSaver, EditorAddersKeepOneEntryWhereTheyShould)
{
    CMapSaver image;
    image.SetStartLocation(5, 6, 2);
    // The second call for player 2 replaces that player's entry in place, so two entries remain
    // and index 0 holds (7,8).
    image.SetStartLocation(7, 8, 2);
    image.SetStartLocation(1, 1, 0);
    ASSERT_EQ(image.GetStartLocations().size(), 2u);
    EXPECT_EQ(image.GetStartLocations()[0], (SMapFileStartLocation{7, 8, 2}));
    EXPECT_EQ(image.FindStartLocationOfPlayer(0), 1);
    EXPECT_EQ(image.FindStartLocationOfPlayer(3), -1);

    image.AddRandomStartLocation(3, 4);
    image.AddRandomStartLocation(3, 4);
    EXPECT_EQ(image.GetRandomStartPoints().size(), 1u);
}

TEST(MapSaver, TileRecordsAnswerOnlyInsideTheMap)
{
    CMapSaver image;
    image.SetDimensions(4, 2, 1, 1, 4, 2);
    ASSERT_EQ(image.GetTiles().size(), 8u);
    SMapFileTile marked;
    marked.category = 3;
    // Tiles lie row by row, so (3,1) on a map 4 wide is index 1 * 4 + 3 = 7, the last of the
    // eight.
    ASSERT_EQ(image.SetTileRecord(3, 1, marked), 1);

    SMapFileTile tile;
    EXPECT_EQ(image.GetTileRecord(4, 0, tile), 0);
    EXPECT_EQ(image.GetTileRecord(-1, 0, tile), 0);
    EXPECT_EQ(image.GetTileRecord(3, 1, tile), 1);
    EXPECT_EQ(tile.category, 3);
    EXPECT_EQ(image.GetTiles()[7].category, 3);
}

TEST(MapSaver, TileRunsFillTheTilesInRowOrder)
{
    CMapSaver image;
    // The first number of a run is its length, and an empty run stands for one default tile: 3 + 1
    // + 4 fills all eight. Indices 0 to 2 come from the first run, 3 stays default and 4 to 7 come
    // from the last.
    Feed(image, {{"MapTileWidth", "4"}, {"MapTileHeight", "2"}, {"TileData", "3,0,2,55.0,0,1,-1"},
                 {"TileData", ""}, {"TileData", "4,1,-1,-30.0,0,2,-1"}});
    ASSERT_EQ(image.GetTiles().size(), 8u);
    EXPECT_EQ(image.GetTilesWritten(), 8);
    EXPECT_EQ(image.GetReadErrorCount(), 0);
    EXPECT_EQ(image.GetTiles()[2].terrainIndex, 1);
    EXPECT_EQ(image.GetTiles()[3], SMapFileTile());
    EXPECT_EQ(image.GetTiles()[7].terrainIndex, 2);
    EXPECT_FLOAT_EQ(image.GetTiles()[7].height, -30.0f);
}

// A map file names its size before its tiles and its runs add up to that
// size; a file that breaks this is refused rather than half used.
TEST(MapSaver, BrokenTileDataIsRefusedAndNeverOverruns)
{
    struct SCase
    {
        const char* name;
        std::vector<SElement> elements;
        int32_t tilesWritten;
    };
    // A run that is too long still fills the map to its last tile, so 10 on an 8-tile map writes
    // 8. Refused sizes include 2000000 x 2000000, whose product does not fit in 32 bits, and 192 x
    // 192, which is 36864 tiles. A size sent after the tiles is an error too, and the count
    // written stays 8.
    const SCase cases[] = {
        {"run past the end", {{"MapTileWidth", "4"}, {"MapTileHeight", "2"}, {"TileData", "10,0"}}, 8},
        {"second run past the end",
         {{"MapTileWidth", "4"}, {"MapTileHeight", "2"}, {"TileData", "8,0"}, {"TileData", "1,0"}}, 8},
        {"negative run", {{"MapTileWidth", "4"}, {"MapTileHeight", "2"}, {"TileData", "-5,0"}}, 0},
        {"huge run", {{"MapTileWidth", "4"}, {"MapTileHeight", "2"}, {"TileData", "99999999999,0"}}, 8},
        {"tiles before the size", {{"TileData", "8,0"}, {"MapTileWidth", "4"}, {"MapTileHeight", "2"}}, 0},
        {"width only", {{"MapTileWidth", "4"}, {"TileData", "8,0"}}, 0},
        {"zero width", {{"MapTileWidth", "0"}, {"MapTileHeight", "2"}, {"TileData", "1,0"}}, 0},
        {"hostile size", {{"MapTileWidth", "2000000"}, {"MapTileHeight", "2000000"}, {"TileData", "1,0"}}, 0},
        {"area too large", {{"MapTileWidth", "192"}, {"MapTileHeight", "192"}, {"TileData", "1,0"}}, 0},
        {"size changed after the tiles",
         {{"MapTileWidth", "4"}, {"MapTileHeight", "2"}, {"TileData", "8,0"}, {"MapTileWidth", "64"}}, 8},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        CMapSaver image;
        Feed(image, c.elements);
        EXPECT_GT(image.GetReadErrorCount(), 0);
        EXPECT_GE(log.Count("ERROR: "), 1u);
        EXPECT_EQ(image.GetTilesWritten(), c.tilesWritten);
        EXPECT_LE(image.GetTiles().size(), size_t(CMapSaver::MAX_TILES));
        EXPECT_TRUE(image.GetTiles().empty() || image.GetTiles().size() == 8u);
    }
}

TEST(MapSaver, ElementsFillTheirLists)
{
    CTestLog log;
    CMapSaver image;
    Feed(image, {{"StartLoc", "1,1,5"},
                 {"PlayerStartingPT", "2,2,9"},
                 {"RandStartingPT", "3,3"},
                 {"Improvement", "4,5,Kell,CityCenter,1,0,-1,-1,0"},
                 {"Improvement", "6,7,,Farm,1,0,-1,-1,0"},
                 {"WildlandsPlacementTile", "3,4,HauntedMarsh"},
                 {"MinorFaction", "8,9"},
                 {"TerrainTypeInfo", "2,Grassland"},
                 {"TerrainTypeInfo", "2,Tundra"},
                 {"RandomizeStartLocations", "0"},
                 {"EscapeTile", "7"}});
    ASSERT_EQ(image.GetStartLocations().size(), 3u);
    // Only StartLoc keeps the player number it names. The other two get 1 and 2, equal to their
    // places in the list, and the 9 in the text is not used.
    EXPECT_EQ(image.GetStartLocations()[0].player, 5);
    EXPECT_EQ(image.GetStartLocations()[1].player, 1);
    EXPECT_EQ(image.GetStartLocations()[2].player, 2);
    // An Improvement element goes to the cities when its third field has a name, as Kell does, and
    // to the improvements when that field is empty.
    ASSERT_EQ(image.GetCities().size(), 1u);
    EXPECT_EQ(image.GetCities()[0].name, "Kell");
    ASSERT_EQ(image.GetImprovements().size(), 1u);
    EXPECT_EQ(image.GetImprovements()[0].typeName, "Farm");

    int32_t x = 0;
    int32_t y = 0;
    int32_t rotation = -1;
    std::string type;
    ASSERT_EQ(image.GetWildlandsPlacement(0, x, y, type, rotation), 1);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    EXPECT_EQ(type, "HauntedMarsh");
    EXPECT_EQ(rotation, 0);
    EXPECT_EQ(image.GetMinorFactions()[0], (SMapFileMinorFaction{8, 9, ""}));
    EXPECT_EQ(image.GetTerrainNames().at(2), "Tundra");
    EXPECT_EQ(image.GetRandomizeStartLocations(), 0);
    EXPECT_EQ(image.GetEscapeTile(0, x, y), 1);
    // y held 4 from the wildlands lookup, so this 0 was written for the coordinate that the
    // EscapeTile text leaves out.
    EXPECT_EQ(y, 0);
    EXPECT_EQ(log.Count("WARNING: "), 0u);
}

TEST(MapSaver, UnknownElementsAreSkippedWithAWarning)
{
    struct SCase
    {
        const char* name;
        int result;
        size_t warnings;
    };
    // Names match by exact case, so tiledata is as unknown as MapBanner. An empty name also
    // returns 0 but logs nothing, and none of these counts as a read error.
    const SCase cases[] = {
        {"MapVersion", 1, 0},
        {"MapBanner", 0, 1},
        {"tiledata", 0, 1},
        {"", 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        CMapSaver image;
        EXPECT_EQ(image.SetField(c.name, "1,2"), c.result);
        EXPECT_EQ(log.Count("WARNING: "), c.warnings);
        EXPECT_TRUE(image.GetTiles().empty());
        EXPECT_EQ(image.GetReadErrorCount(), 0);
    }
    CMapSaver image;
    EXPECT_EQ(image.SetField(nullptr, "1"), 0);
}

TEST(MapSaver, TriggersAreMadeFoundAndNumbered)
{
    CMapSaver image;
    SmartPtr<CDataDefObject> first;
    // CreateChild hands its caller a reference, and Attach takes it over without adding another.
    first.Attach(image.CreateChild("GameTriggerStartTurn", "Reinforcements"));
    ASSERT_TRUE(first);
    EXPECT_EQ(image.AddChild(first.Get()), 1);
    EXPECT_EQ(image.AddChild(first.Get()), 1);
    ASSERT_EQ(image.GetTriggers().size(), 1u);
    EXPECT_EQ(image.GetTriggers()[0]->GetTriggerID(), 0);

    SmartPtr<CDataDefObject> again;
    // A child of that kind whose name differs only in case is returned again instead of a second
    // one being made.
    again.Attach(image.CreateChild("GameTriggerStartTurn", "REINFORCEMENTS"));
    EXPECT_EQ(again.Get(), first.Get());

    // The kind is chosen without regard to case, the search by the
    // registered spelling only.
    SmartPtr<CDataDefObject> lower;
    lower.Attach(image.CreateChild("gametriggerstartturn", "Reinforcements"));
    ASSERT_TRUE(lower);
    EXPECT_NE(lower.Get(), first.Get());
    EXPECT_STREQ(static_cast<CGameTrigger*>(lower.Get())->GetElementTag(), "GameTriggerStartTurn");
    image.AddChild(lower.Get());
    EXPECT_EQ(image.GetTriggers()[1]->GetTriggerID(), 1);

    SmartPtr<CDataDefObject> restriction;
    // Restrictions have a list and numbering of their own, so this one gets 0 though two triggers
    // exist.
    restriction.Attach(image.CreateChild("GameRestrictionBlockTiles", "Gate"));
    image.AddChild(restriction.Get());
    EXPECT_EQ(image.GetRestrictions().size(), 1u);
    EXPECT_EQ(image.GetRestrictions()[0]->GetRestrictionID(), 0);

    EXPECT_EQ(image.CreateChild("UnitType", "Knight"), nullptr);
    EXPECT_EQ(image.FindChild("GameTriggerStartTurn", ""), nullptr);
    CMapSaver other;
    EXPECT_EQ(image.AddChild(&other), 0);
}

TEST(MapSaver, ReleasingTheImageReleasesItsTriggers)
{
    CGameTrigger* record = nullptr;
    {
        SmartPtr<CMapSaver> image(new CMapSaver());
        SmartPtr<CDataDefObject> child;
        child.Attach(image->CreateChild("GameTriggerWorldTile", "Ford"));
        image->AddChild(child.Get());
        record = static_cast<CGameTrigger*>(child.Get());
        // This extra reference keeps the record alive past the block, so that its count can still
        // be read.
        record->AddRef();
        // One reference each for child, the image and the AddRef above; the first two go with the
        // block, leaving 1.
        EXPECT_EQ(record->GetRefCount(), 3);
    }
    EXPECT_EQ(record->GetRefCount(), 1);
    record->Release();
}

TEST(MapSaver, RiversOfALiveMapBecomeRiverTileRecords)
{
    SmartPtr<CMapData> map(new CMapData());
    ASSERT_EQ(map->Initialize(6, 6, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f), 1);
    CMapRiverData* river = new CMapRiverData();
    river->AddRef();
    river->SetRiverID(4);
    for (const auto& [x, y] : {std::make_pair(2, 2), std::make_pair(2, 3), std::make_pair(3, 3)}) {
        river->AddTile(x, y);
        map->SetTileRiver(uint32_t(x), uint32_t(y), 1, 4);
    }
    // A point whose tile holds no river record gives none.
    river->AddTile(5, 5);
    map->AddRiver(river);
    map->UpdateRivers();

    CMapSaver image;
    image.AddRiversFromMap(*map);
    ASSERT_EQ(image.GetRiverTiles().size(), 3u);
    // The four numbers are links to neighbours: slot 0 for y - 1, 1 for x - 1, 2 for y + 1 and 3
    // for x + 1. In these records the tile before along the river is marked 1 and the one after it
    // 2, so (2,3) has 1 for (2,2) and 2 for (3,3).
    EXPECT_EQ(image.GetRiverTiles()[0], (SMapFileRiverTile{2, 2, 4, {0, 0, 2, 0}}));
    EXPECT_EQ(image.GetRiverTiles()[1], (SMapFileRiverTile{2, 3, 4, {1, 0, 0, 2}}));
    EXPECT_EQ(image.GetRiverTiles()[2], (SMapFileRiverTile{3, 3, 4, {0, 1, 0, 0}}));
}
