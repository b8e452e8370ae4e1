/*
 * Checks that map images survive being written to disk and read back, and that bad files are
 * turned away. The saving tests build an image in memory, write it and look at the raw text of the
 * files; the loading tests write XML by hand and look at the image that comes back. Both work
 * inside a scratch folder that the fixture lays out as a data folder and a user folder. The loader
 * is given those folders directly, while a save without a folder lands in the user folder named by
 * an environment variable. Failures are judged by return values and by counting log messages.
 */
#include "game/Map/MapFileLoader.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Map/MapDataDefClasses.h"
#include "game/Map/MapFolders.h"
#include "game/Map/MapSaver.h"
#include "game/Triggers/TriggerElementText.h"
#include "game/Map/SavedMapRegistrar.h"
#include "../../engine/Core/TestLog.h"
#include "../../platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
const char* const MAP_HEAD = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<OrvaneMap>\n";
const char* const MAP_TAIL = "</OrvaneMap>\n";

// A 4 x 2 map with the elements given, and all its tiles unless asked not to.
std::string MapText(const std::string& elements, bool withTiles = true)
{
    // The size comes before the tiles because a run can only be checked against a known size. The
    // record 8,0 is one run over all 4 x 2 = 8 tiles. A case that brings its own TileData passes
    // withTiles as false, or the two sets of runs would add up.
    return std::string(MAP_HEAD) + "\t<MapTileWidth>4</MapTileWidth>\n\t<MapTileHeight>2</MapTileHeight>\n" +
           (withTiles ? "\t<TileData>8,0</TileData>\n" : "") + elements + MAP_TAIL;
}

// Counts matches that do not overlap, since each search resumes behind the last match. The needle
// must not be empty: the search moves on by its length and would stay in place.
size_t CountOf(const std::string& text, const std::string& needle)
{
    size_t count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) {
        ++count;
    }
    return count;
}

// A data folder and a user folder in a scratch folder, with the map classes
// registered in the definition factory.
class MapFileIOTest : public testing::Test
{
protected:
    // Runs anew for each test, as every test gets its own fixture object. The variable and
    // m_Folders.userFolder have to name the same folder, so that saves and loads meet in one
    // place.
    MapFileIOTest() : m_User("SUNDERMOOR_USER_DIR", (m_Scratch.Path() + "/user").c_str())
    {
        RegisterMapDataDefClasses();
        RegisterDataDefTypes();
        m_Folders.dataFolder = m_Scratch.Path() + "/Data";
        m_Folders.userFolder = m_Scratch.Path() + "/user";
    }

    // The registrar outlives a single test, so it is taken out here, which also covers a test that
    // an ASSERT ends early.
    ~MapFileIOTest() override { SetSavedMapRegistrar(nullptr); }

    // A refused map comes back as an empty pointer, which the tests check as a bool. The defaults
    // ask for an ordinary map outside any campaign.
    SmartPtr<CMapSaver> Load(const std::string& name, int tactical = 0, const CDataDefObject* campaign = nullptr)
    {
        SmartPtr<CMapSaver> image;
        image.Attach(LoadMapFileFrom(name.c_str(), tactical, campaign, m_Folders));
        return image;
    }

    // A small image with a record of every kind the tests look at.
    static SmartPtr<CMapSaver> MakeImage(const char* displayName)
    {
        // No tile is set, so all eight keep their default values and are equal. The tests on runs
        // count on that.
        SmartPtr<CMapSaver> image(new CMapSaver());
        image->SetDisplayName(displayName);
        image->SetDimensions(4, 2, 1, 1, 4, 2);
        image->SetTerrainName(0, "Terrain_Grassland");
        return image;
    }

    // The tag decides what CreateChild makes, so a restriction tag adds a restriction through this
    // same helper. The child still has to be handed to AddChild to become part of the image's
    // lists.
    static void AddTrigger(CMapSaver& image, const char* tag, const char* name)
    {
        SmartPtr<CDataDefObject> child;
        child.Attach(image.CreateChild(tag, name));
        image.AddChild(child.Get());
    }

    // Has to stay ahead of m_User: members are built in the order they are declared, and the
    // variable's value is made from this folder's path.
    CScratchFolder m_Scratch;
    CScopedEnvironment m_User;
    SMapFolders m_Folders;
};
} // namespace

TEST_F(MapFileIOTest, EqualTilesAreWrittenAsRuns)
{
    SmartPtr<CMapSaver> image = MakeImage("Runs");
    const std::string path = m_Scratch.File("Runs.xml");
    // The second argument allows overwriting. The test writes to the same path twice, so the
    // second write would fail with 0 here.
    ASSERT_EQ(image->WriteXML(path.c_str(), 1), S_OK);
    EXPECT_EQ(CountOf(m_Scratch.Read("Runs.xml"), "<TileData>"), 1u);
    // The first number is the length of the run, the rest are the values of an untouched tile. All
    // 4 x 2 = 8 tiles are equal, so one record holds them.
    EXPECT_NE(m_Scratch.Read("Runs.xml").find("<TileData>8,-1,-1,0.000000,0,0,-1</TileData>"), std::string::npos);

    SMapFileTile higher;
    higher.height = 2.5f;
    // Tiles run along the rows, so changing (3, 0) splits the eight tiles into 3 before it, the
    // tile itself, and 8 - 4 = 4 after it, among them the whole second row.
    image->SetTileRecord(3, 0, higher);
    ASSERT_EQ(image->WriteXML(path.c_str(), 1), S_OK);
    const std::string text = m_Scratch.Read("Runs.xml");
    const size_t first = text.find("<TileData>3,");
    const size_t second = text.find("<TileData>1,-1,-1,2.500000");
    const size_t third = text.find("<TileData>4,");
    // A failed find gives npos, the largest size_t. A missing first or second record already
    // breaks the chain of comparisons, but a missing third would pass it, hence the extra check.
    EXPECT_TRUE(first < second && second < third && third != std::string::npos) << text;
}

TEST_F(MapFileIOTest, SectionsAndCommentsFollowTheLists)
{
    SmartPtr<CMapSaver> image = MakeImage("Sections");
    // The list holds three stretches of equal kinds: 3 3, then 0, then 3. A heading is written
    // where the kind changes and the list is not regrouped, so the resource heading is expected
    // twice and the shard heading once, between them.
    const int32_t kinds[] = {3, 3, 0, 3};
    for (int32_t kind : kinds) {
        SMapFileObject object;
        object.kind = kind;
        object.typeName = "Thing";
        image->AddMapObject(object);
    }
    // Added in an order that differs from the expected one below. That order is not a plain sort
    // by x, as 5,30 comes after 9,1, nor by y, as 5,2 comes before 7,1.
    const std::pair<int32_t, int32_t> spawns[] = {{20, 3}, {5, 30}, {5, 2}, {9, 1}, {7, 1}};
    for (const auto& [x, y] : spawns) {
        SMapFileCreatureSpawn spawn;
        spawn.x = x;
        spawn.y = y;
        spawn.name = "Wolf";
        image->AddCreatureSpawn(spawn);
    }
    const std::string path = m_Scratch.File("Sections.xml");
    ASSERT_EQ(image->WriteXML(path.c_str(), 0), S_OK);
    const std::string text = m_Scratch.Read("Sections.xml");

    EXPECT_NE(text.find("<!--TERRAIN TYPES-->"), std::string::npos);
    EXPECT_NE(text.find("<!--TERRAIN TILE DATA-->"), std::string::npos);
    // The image has no start locations and no triggers, and empty lists leave no heading. Without
    // triggers there is no trigger file either.
    EXPECT_EQ(text.find("ASSIGNED STARTING LOCATIONS"), std::string::npos);
    EXPECT_EQ(text.find("GAME TRIGGERS"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(m_Scratch.File("Sections_TriggerData.xml")));

    EXPECT_EQ(CountOf(text, "<!--RESOURCES-->"), 2u);
    EXPECT_EQ(CountOf(text, "<!--SHARDS-->"), 1u);
    EXPECT_LT(text.find("<!--SHARDS-->"), text.rfind("<!--RESOURCES-->"));

    std::vector<size_t> order;
    for (const char* record : {"5,2,Wolf", "7,1,Wolf", "9,1,Wolf", "5,30,Wolf", "20,3,Wolf"}) {
        order.push_back(text.find(std::string("<CreatureSpawn>") + record));
        // Stops at a missing record, because npos at the end of the list would still count as
        // sorted.
        ASSERT_NE(order.back(), std::string::npos) << record;
    }
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

TEST_F(MapFileIOTest, AnExistingMapFileIsKeptWithoutOverwrite)
{
    SmartPtr<CMapSaver> first = MakeImage("First");
    SmartPtr<CMapSaver> second = MakeImage("Second");
    const std::string path = m_Scratch.File("Map.xml");
    ASSERT_EQ(first->WriteXML(path.c_str(), 0), S_OK);
    // The overwrite flag is the second argument of WriteXML but the first of SaveMapToFolder, and
    // the answers differ too: an HRESULT here, 1 or 0 there. The name "Map" given to the later
    // calls takes the place of the display name, so all of them aim at Map.xml.
    EXPECT_EQ(second->WriteXML(path.c_str(), 0), E_FAIL);
    EXPECT_NE(m_Scratch.Read("Map.xml").find("First"), std::string::npos);
    EXPECT_EQ(second->SaveMapToFolder(0, "Map", m_Scratch.Path().c_str()), 0);
    EXPECT_EQ(second->SaveMapToFolder(1, "Map", m_Scratch.Path().c_str()), 1);
    EXPECT_NE(m_Scratch.Read("Map.xml").find("Second"), std::string::npos);
}

// Saving again replaces the trigger file with the map file, so the map and
// its triggers never come from two different saves.
TEST_F(MapFileIOTest, TriggerFileIsReplacedOnEverySave)
{
    // The saves below pass no name, so the display name supplies both Islands.xml and
    // Islands_TriggerData.xml.
    SmartPtr<CMapSaver> image = MakeImage("Islands");
    AddTrigger(*image, "GameTriggerStartTurn", "Trigger_Dawn");
    image->GetTriggers()[0]->SetField("WorldTile", "1,1");
    ASSERT_EQ(image->SaveMapToFolder(1, nullptr, m_Scratch.Path().c_str()), 1);
    ASSERT_TRUE(std::filesystem::exists(m_Scratch.File("Islands_TriggerData.xml")));
    // One trigger is spread over two files: its tile is looked for in the map file, its name in
    // the trigger file.
    EXPECT_NE(m_Scratch.Read("Islands.xml").find("<WorldTile>1,1</WorldTile>"), std::string::npos);
    EXPECT_NE(m_Scratch.Read("Islands_TriggerData.xml").find("Trigger_Dawn"), std::string::npos);

    // Renaming the trigger shows whether the file was replaced or added to: the old name must be
    // gone after the next save.
    image->GetTriggers()[0]->SetField("InternalName", "Trigger_Dusk");
    AddTrigger(*image, "GameRestrictionBlockTiles", "Restriction_Gate");
    ASSERT_EQ(image->SaveMapToFolder(1, nullptr, m_Scratch.Path().c_str()), 1);
    const std::string triggers = m_Scratch.Read("Islands_TriggerData.xml");
    EXPECT_EQ(triggers.find("Trigger_Dawn"), std::string::npos);
    EXPECT_NE(triggers.find("Trigger_Dusk"), std::string::npos);
    EXPECT_NE(triggers.find("<!--GAME RESTRICTIONS-->"), std::string::npos);

    // With both lists empty there is nothing to write, but the trigger file of the last save has
    // to go. Left in place, it would be read beside the map on the next load and bring the
    // released triggers back.
    image->ReleaseTriggers();
    image->ReleaseRestrictions();
    ASSERT_EQ(image->SaveMapToFolder(1, nullptr, m_Scratch.Path().c_str()), 1);
    EXPECT_FALSE(std::filesystem::exists(m_Scratch.File("Islands_TriggerData.xml")));
}

TEST_F(MapFileIOTest, DisplayNamesBecomeSafeFileNamesInTheUserMapFolder)
{
    // Static, so that the lambda can reach it without a capture. It is cleared because a static
    // keeps its entries if the test runs again in the same process.
    static std::vector<SSavedMapEntry> registered;
    registered.clear();
    SetSavedMapRegistrar([](const SSavedMapEntry& entry) { registered.push_back(entry); });

    // The expected path is relative to the scratch folder; the tactical flag adds the TacticalMaps
    // folder to it.
    struct SCase
    {
        const char* displayName;
        int32_t tactical;
        const char* expected;
    };
    // Dots and slashes of both kinds each become one underscore, so the nine characters of
    // ../../../ give nine underscores and no step up the folders. A colon becomes a space and a
    // hyphen, which turns "War: " into "War - ".
    const SCase cases[] = {
        {"Misty Isles", 0, "user/Maps/Misty Isles.xml"},
        {"../../../etc/passwd", 0, "user/Maps/_________etc_passwd.xml"},
        {"War: Round 2", 1, "user/Maps/TacticalMaps/War - Round 2.xml"},
        {"a\\b/c.d", 0, "user/Maps/a_b_c_d.xml"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.displayName);
        SmartPtr<CMapSaver> image = MakeImage(c.displayName);
        image->SetTactical(c.tactical);
        ASSERT_EQ(image->SaveMapToFolder(1, nullptr, nullptr), 1);
        EXPECT_TRUE(std::filesystem::exists(m_Scratch.File(c.expected)));
        // Ends the test before back() is called on an empty vector, which is undefined.
        ASSERT_FALSE(registered.empty());
        EXPECT_EQ(registered.back().filePath, m_Scratch.File(c.expected));
        EXPECT_EQ(registered.back().tactical, c.tactical);
        const std::string thumbnail = registered.back().thumbnailPath;
        // Thumb.png is nine characters long, so this compares the end of the path. The thumbnail
        // has to lie in the same folder as its map.
        EXPECT_EQ(thumbnail.substr(thumbnail.size() - 9), "Thumb.png");
        EXPECT_EQ(std::filesystem::path(thumbnail).parent_path(),
                  std::filesystem::path(m_Scratch.File(c.expected)).parent_path());
    }
    EXPECT_FALSE(std::filesystem::exists(m_Scratch.File("etc")));

    // Opened after the loop, so that it counts only what the unnamed map logs. An empty display
    // name leaves nothing to name the file after, and the save answers 0 with one error.
    CTestLog log;
    SmartPtr<CMapSaver> unnamed = MakeImage("");
    EXPECT_EQ(unnamed->SaveMapToFolder(1, nullptr, nullptr), 0);
    EXPECT_EQ(log.Count("ERROR: "), 1u);
}

TEST_F(MapFileIOTest, MapsAreFoundInTheDataFolderFirst)
{
    // The display names tell which of the files called Islands.xml was loaded.
    const std::string dataMap = MapText("\t<DisplayName>From data</DisplayName>\n");
    const std::string userMap = MapText("\t<DisplayName>From user</DisplayName>\n");
    m_Scratch.Write("Data/Maps/Islands.xml", dataMap);
    m_Scratch.Write("user/Maps/Islands.xml", userMap);
    m_Scratch.Write("user/Maps/OnlyUser.xml", userMap);
    m_Scratch.Write("Data/Maps/Ordinary.xml", dataMap);
    m_Scratch.Write("user/Maps/TacticalMaps/UserField.xml", userMap);
    m_Scratch.Write("elsewhere/Islands.xml", MapText("\t<DisplayName>Elsewhere</DisplayName>\n"));

    SmartPtr<CMapSaver> islands = Load("Islands");
    ASSERT_TRUE(islands);
    EXPECT_EQ(islands->GetDisplayName(), "From data");
    EXPECT_EQ(islands->IsTactical(), 0);

    SmartPtr<CMapSaver> campaign;
    // Any definition object serves as the campaign here. With one given, a map that exists only in
    // the user folder is not found; the next line finds the same map without it.
    EXPECT_FALSE(Load("OnlyUser", 0, islands.Get()));
    EXPECT_TRUE(Load("OnlyUser"));
    // A tactical load does not fall back to the ordinary map folder, where this map does exist.
    EXPECT_FALSE(Load("Ordinary", 1));
    SmartPtr<CMapSaver> field = Load("UserField", 1);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->IsTactical(), 1);

    // A full path inside a map folder is taken as it is. It reaches the user's map although the
    // data folder comes first by name, and although the tactical flag is set for a map outside
    // TacticalMaps.
    SmartPtr<CMapSaver> byPath = Load(m_Scratch.File("user/Maps/Islands.xml"), 1);
    ASSERT_TRUE(byPath);
    EXPECT_EQ(byPath->GetDisplayName(), "From user");

    // A path outside the map folders is looked up by its name instead.
    SmartPtr<CMapSaver> outside = Load(m_Scratch.File("elsewhere/Islands.xml"));
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->GetDisplayName(), "From data");
    EXPECT_FALSE(Load("NoSuchMap"));
    EXPECT_FALSE(Load(""));
}

TEST_F(MapFileIOTest, TriggerFileIsReadFromBesideTheMap)
{
    m_Scratch.Write("user/Maps/Islands.xml",
                    MapText("\t<GameTriggerStartTurn InternalName=\"Trigger_Dawn\">\n"
                            "\t\t<WorldTile>2,1</WorldTile>\n\t</GameTriggerStartTurn>\n"));
    m_Scratch.Write("user/Maps/Islands_TriggerData.xml",
                    "<OrvaneMapTriggerData>\n"
                    "\t<GameTriggerStartTurn InternalName=\"TRIGGER_DAWN\">\n\t\t<TurnNumber>5</TurnNumber>\n"
                    "\t</GameTriggerStartTurn>\n"
                    "\t<GameRestrictionDisableMovement InternalName=\"Restriction_Hold\">\n"
                    "\t\t<PlayerID>1</PlayerID>\n\t</GameRestrictionDisableMovement>\n"
                    "</OrvaneMapTriggerData>\n");
    // The two files are joined by trigger name without regard to case, so Trigger_Dawn and
    // TRIGGER_DAWN are one trigger. It keeps the map file's spelling and tile and gains the turn
    // number from the trigger file. The restriction stands only in the trigger file and is added.
    SmartPtr<CMapSaver> image = Load("Islands");
    ASSERT_TRUE(image);
    ASSERT_EQ(image->GetTriggers().size(), 1u);
    const CGameTrigger& trigger = *image->GetTriggers()[0];
    EXPECT_STREQ(trigger.GetInternalName(), "Trigger_Dawn");
    EXPECT_EQ(trigger.GetTriggerType(), CGameTrigger::KIND_START_TURN);
    ASSERT_EQ(trigger.GetWorldTiles().size(), 1u);
    EXPECT_EQ(trigger.GetWorldTiles()[0], std::make_pair(2, 1));
    EXPECT_NE(FormatTriggerElement(trigger).find("<TurnNumber>5</TurnNumber>"), std::string::npos);
    ASSERT_EQ(image->GetRestrictions().size(), 1u);
    EXPECT_STREQ(image->GetRestrictions()[0]->GetInternalName(), "Restriction_Hold");
    EXPECT_EQ(image->GetRestrictions()[0]->GetPlayerID(), 1);
}

// Whatever a map file holds, loading answers a map or null and says why.
TEST_F(MapFileIOTest, BrokenMapFilesAreRefusedWithAReason)
{
    // An empty logged text means that the case makes no demand on the log.
    struct SCase
    {
        const char* name;
        std::string text;
        bool loads;
        const char* logged;
    };
    // The map has 4 x 2 = 8 tiles. A run of 9 passes the end and refuses the map, while a run of 3
    // leaves tiles over and only warns. The huge size would mean about 10 to the power of 16
    // tiles, more than 32 bits can count. A definition is refused at each depth tried: in the map,
    // in a trigger and within a value.
    const SCase cases[] = {
        {"run past the end", MapText("\t<TileData>9,0</TileData>\n", false), false, "ERROR: "},
        {"negative run", MapText("\t<TileData>-1,0</TileData>\n", false), false, "ERROR: "},
        {"tiles before the size",
         std::string(MAP_HEAD) + "\t<TileData>8,0</TileData>\n\t<MapTileWidth>4</MapTileWidth>\n" + MAP_TAIL, false,
         "ERROR: "},
        {"hostile size",
         std::string(MAP_HEAD) + "\t<MapTileWidth>99999999</MapTileWidth>\n\t<MapTileHeight>99999999</MapTileHeight>"
                                 "\n\t<TileData>1,0</TileData>\n" + MAP_TAIL,
         false, "ERROR: "},
        {"unknown element", MapText("\t<TileData>8,0</TileData>\n\t<Banner>Red</Banner>\n", false), true, "WARNING: "},
        {"too few tiles", MapText("\t<TileData>3,0</TileData>\n", false), true, "WARNING: "},
        {"another root", "<UnitTypes>\n\t<UnitType InternalName=\"Sneaky\">\n\t\t<Cost>1</Cost>\n"
                         "\t</UnitType>\n</UnitTypes>\n", false, "WARNING: "},
        {"a definition inside the map",
         MapText("\t<UnitType InternalName=\"Sneaky\">\n\t\t<Cost>1</Cost>\n\t</UnitType>\n"), false, "ERROR: "},
        {"a definition inside a trigger",
         MapText("\t<GameTriggerStartTurn InternalName=\"T\">\n\t\t<UnitType InternalName=\"Sneaky\">"
                 "<Cost>1</Cost></UnitType>\n\t</GameTriggerStartTurn>\n"), false, "ERROR: "},
        {"a definition behind a value",
         MapText("\t<DisplayName>Map<UnitType InternalName=\"Sneaky\"><Cost>1</Cost></UnitType></DisplayName>\n"),
         false, "ERROR: "},
        {"not XML at all", "\x01\x02 this is no map", false, ""},
        {"cut short", std::string(MAP_HEAD) + "\t<MapTileWidth>4</MapTile", false, "ERROR: "},
        {"empty file", "", false, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Scratch.Write("user/Maps/Broken.xml", c.text);
        CTestLog log;
        SmartPtr<CMapSaver> image = Load("Broken");
        EXPECT_EQ(bool(image), c.loads);
        if (*c.logged != '\0') {
            // At least one, since a single broken file may be reported at more than one level.
            EXPECT_GE(log.Count(c.logged), 1u);
        }
    }
    // No map file reaches into the game's own definitions.
    EXPECT_EQ(GetDataDefTypeListByTag("UnitType")->GetCount(), 0u);
}

// A trigger file beside the map that cannot be read refuses the map: a map
// without its triggers would play a scenario its author never made. A
// trigger file that reads, if with an element of no known kind, still loads.
TEST_F(MapFileIOTest, UnreadableTriggerFileRefusesTheMap)
{
    struct SCase
    {
        const char* name;
        const char* triggers;
        bool loads;
        const char* logged;
    };
    const SCase cases[] = {
        {"cut short", "<OrvaneMapTriggerData>\n\t<GameTriggerStartTurn InternalName=\"T\">\n\t\t<TurnNu", false,
         "ERROR: CMapSaver: trigger file"},
        {"not XML at all", "\x01\x02 these are no triggers", false, "ERROR: CMapSaver: trigger file"},
        {"another root", "<OrvaneMap><DisplayName>x</DisplayName></OrvaneMap>", false,
         "ERROR: CMapSaver: trigger file"},
        {"an element of no known kind", "<OrvaneMapTriggerData><Banner InternalName=\"B\"><X>1</X></Banner>"
                                        "</OrvaneMapTriggerData>",
         true, "WARNING: CMapSaver: trigger file"},
    };
    // The map itself is sound and stays the same for all cases, so only the trigger file can
    // decide the outcome.
    m_Scratch.Write("user/Maps/Scenario.xml", MapText(""));
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Scratch.Write("user/Maps/Scenario_TriggerData.xml", c.triggers);
        CTestLog log;
        EXPECT_EQ(bool(Load("Scenario")), c.loads);
        EXPECT_EQ(log.Count(c.logged), 1u);
        // A refusal is reported twice, once for the trigger file and once by the loader for the
        // map. A map that loads must not have the second message.
        EXPECT_EQ(log.Count("ERROR: LoadMapFile: map"), c.loads ? 0u : 1u);
    }
}
