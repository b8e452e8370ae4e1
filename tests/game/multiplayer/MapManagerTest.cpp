/*
 * Tests how maps are registered, looked up, picked at random, saved, loaded and described, first
 * against managers made on the spot and, in the last two tests, against the one CreateMapManager
 * gives. A map gets its record from a file name, a definition field or an image. Lookups then hand
 * out a counted reference that the caller must release, which is why Drop or Release follows them.
 * The multiplayer flag has no setter in use here, so MarkMultiplayer writes an image, patches the
 * flag bytes and loads it back. The game context decides whether a map's contents come from the
 * disk or from the archive in memory.
 */
#include "game/multiplayer/MapManager.h"

#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/World/TestTextTables.h"
#include "tests/game/World/WorldTestSupport.h"
#include "tests/platform/os/ScratchFolder.h"
#include "tests/TestPaths.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ZipWriter.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Map/MapDataDefClasses.h"
#include "game/Map/MapFileLoader.h"
#include "game/Map/MapSaver.h"
#include "game/Map/SavedMapRegistrar.h"
#include "game/multiplayer/MapFileName.h"
#include "game/multiplayer/MultiplayerMapData.h"
#include "platform/os/CrtRandom.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace
{
// Drops the reference a manager call hands out.
void Drop(CMultiplayerMapData* map)
{
    // A lookup that misses gives null, so its result can be passed straight in, as
    // Drop(manager.FindMap("Forest")) does further down.
    if (map != nullptr) {
        map->Release();
    }
}

// Finds or makes the record and sets the three properties that the selection tests filter on. A
// failed ASSERT returns from this helper alone, so the calling test runs on and fails later on the
// absent map.
void AddMap(MapManager& manager, const char* name, const char* mapType, bool seed, bool tactical = false)
{
    CMultiplayerMapData* map = manager.FindOrAddMap(name, nullptr);
    ASSERT_NE(map, nullptr);
    map->SetMapType(mapType);
    map->SetSeedMap(seed);
    map->SetTactical(tactical);
    // The manager holds its own reference, so the record stays listed after the one handed out
    // here is released.
    map->Release();
}

// The manager's image with every map's multiplayer flag (the last int32 of
// each map) set as asked, read back, as a definition image gives it.
void MarkMultiplayer(MapManager& manager, const std::set<std::string>& names)
{
    // Declared outside the block so that the image outlives the archive that writes it.
    std::vector<uint8_t> bytes;
    std::vector<size_t> flagOffsets;
    {
        // The last argument is 1 for the archives written to in this test code and 0 for those
        // opened from memory.
        CSaveArchive archive("test archive", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
        std::vector<CMultiplayerMapData*> maps;
        // All four flags are set so that seed and tactical maps enter the image too; with the
        // flags off a map can be left out, and loading the image would then lose it.
        manager.CollectMaps(maps, true, true, true, true);
        // The count comes first, then the maps one after another, which is the layout LoadMaps
        // reads.
        archive.WriteInt32(int32_t(maps.size()));
        for (CMultiplayerMapData* map : maps) {
            ASSERT_EQ(map->Save(&archive), 1);
            if (names.count(map->GetInternalName()) != 0) {
                // Right after a map is saved the position stands just past its flag. If a map ends
                // at position 120, its flag fills bytes 116 to 119, so 116 is kept.
                flagOffsets.push_back(archive.GetPosition() - 4);
            }
            // Each collected map carries a reference of its own, to be given back once the map is
            // written.
            map->Release();
        }
        // The flags are overwritten in place after the last map is written, so no length or later
        // offset moves.
        for (size_t offset : flagOffsets) {
            ASSERT_EQ(archive.OverwriteUInt32(offset, 1), 1);
        }
        const uint8_t* data = nullptr;
        size_t length = 0;
        ASSERT_EQ(archive.GetBuffer(&data, &length), 1);
        // The bytes are copied while the archive that owns the buffer is still alive; the block's
        // end destroys it.
        bytes.assign(data, data + length);
    }
    CSaveArchive archive("test archive", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    ASSERT_TRUE(archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1));
    // Loading puts the image's values into the manager's list. Callers therefore drop their map
    // pointers before this helper runs and look the maps up again afterwards.
    ASSERT_EQ(manager.LoadMaps(&archive), 1);
}

// Reads in binary mode so that line ends stay as they are in the file. A file that can't be opened
// gives an empty string, which shows up only when the caller's map fails to load.
std::string ReadInstallFile(const std::string& name)
{
    std::ifstream in(std::string(GetTestDataDir()) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Holds exactly one trigger, Trigger_Turns, so a trigger count of 1 proves that the companion file
// was read along with the map.
const char* const TRIGGER_DATA = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n"
                                 "<OrvaneMapTriggerData><GameTriggerStartTurn InternalName=\"Trigger_Turns\">"
                                 "<PlayerID>0</PlayerID><Active>1</Active><TurnNumber>2</TurnNumber>"
                                 "</GameTriggerStartTurn></OrvaneMapTriggerData>\n";

// The definition reader makes map images of "OrvaneMap" documents; the
// manager under test is the test's own, the game context a networked or a
// standard game's.
class MapManagerLoadTest : public testing::Test
{
protected:
    // The definition classes and types are registered before a test can load a map, since the
    // reader needs them to turn a document into an image.
    MapManagerLoadTest()
    {
        RegisterMapDataDefClasses();
        RegisterDataDefTypes();
        SetGameContext(&m_Context);
    }
    // The context is a member of this fixture, and members are destroyed after this body runs, so
    // the global pointer is cleared while its target still exists.
    ~MapManagerLoadTest() override { SetGameContext(nullptr); }

    // Changes the context already set, so the next load sees the new game type without another
    // SetGameContext.
    void Networked(bool networked)
    {
        m_Context.m_GameType = networked ? IGameContext::GAME_NETWORKED : IGameContext::GAME_STANDARD;
    }

    SmartPtr<CMapSaver> Load(MapManager& manager, const char* name)
    {
        SmartPtr<CMapSaver> image;
        // Attach takes over the reference the manager returns instead of adding one, so the image
        // is freed with the smart pointer. A failed load leaves the pointer empty.
        image.Attach(manager.LoadMapDefinitions(name));
        return image;
    }

    CTestGameContext m_Context;
    CScratchFolder m_Scratch;
};
} // namespace

// The prefix is matched without regard to case, and a hyphen ends each part. "custom-MyType-My
// Map" gives the type MyType and the display name My Map, while "seed-Small-Forest" gives
// SmallMaps and no display name.
TEST(MapFileNameTest, OnlySeedAndCustomNamesSayAnything)
{
    struct SCase
    {
        const char* name;
        bool derived;
        bool seed;
        const char* mapType;
        const char* displayName;
    };
    // The rows that derive nothing cover an unknown size ("huge"), an empty size or type
    // ("seed--x", "custom-"), an empty or unknown prefix and a name without hyphens. In those rows
    // all fields stay at their defaults.
    const SCase cases[] = {
        {"seed-Small-Forest", true, true, "SmallMaps", ""},
        {"SEED-tiny", true, true, "TinyMaps", ""},
        {"seed-huge-x", false, false, "", ""},
        {"custom-MyType-My Map", true, false, "MyType", "My Map"},
        {"Custom-MyType", true, false, "MyType", ""},
        {"Forest", false, false, "", ""},
        {"-small-x", false, false, "", ""},
        {"seed--x", false, false, "", ""},
        {"custom-", false, false, "", ""},
        {"other-small-x", false, false, "", ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SMapFileNameFields fields = ParseMapFileName(c.name);
        EXPECT_EQ(fields.derived, c.derived);
        EXPECT_EQ(fields.seedMap, c.seed);
        EXPECT_EQ(fields.mapType, c.mapType);
        EXPECT_EQ(fields.displayName, c.displayName);
    }
}

// Seven files are written and three count as maps. The trigger companion, the text file, the file
// with a leading dot and the file in the deeper folder are passed over.
TEST(MapManagerTest, RegistersMapFilesAndSkipsTheirCompanions)
{
    CScratchFolder folder;
    folder.Write("Maps/Forest.xml", "<Map/>");
    folder.Write("Maps/Forest_TriggerData.xml", "<Triggers/>");
    folder.Write("Maps/seed-Small-Vale.xml", "<Map/>");
    folder.Write("Maps/custom-Skirmish-Two Rivers.xml", "<Map/>");
    folder.Write("Maps/readme.txt", "not a map");
    folder.Write("Maps/.hidden.xml", "<Map/>");
    folder.Write("Maps/Deeper/Inner.xml", "<Map/>");
    CTestLog log;
    MapManager manager;
    // The first flag marks the maps tactical and the second marks them user-made, as the checks on
    // Forest show.
    EXPECT_EQ(manager.RegisterMapFiles(folder.File("Maps"), false, true, false), 3u);
    EXPECT_EQ(log.Count("MapManager registered 3 files on disk"), 1u);
    EXPECT_EQ(manager.GetMapCount(), 3u);
    EXPECT_TRUE(manager.HasNewMapFiles());

    // The lookup ignores case, but the record keeps the spelling of the file name.
    CMultiplayerMapData* forest = manager.FindMap("forest");
    ASSERT_NE(forest, nullptr);
    EXPECT_STREQ(forest->GetInternalName(), "Forest");
    EXPECT_EQ(forest->GetFilePath(), folder.File("Maps/Forest.xml"));
    // The thumbnail path is derived from the map's own path by putting Thumb.png in place of .xml;
    // no such file was written, so its existence is not required.
    EXPECT_EQ(forest->GetThumbnailPath(), folder.File("Maps/ForestThumb.png"));
    EXPECT_TRUE(forest->IsUserMade());
    EXPECT_TRUE(forest->IsWorldMap());
    EXPECT_FALSE(forest->IsSeedMap());
    EXPECT_TRUE(forest->GetMapType().empty());
    Drop(forest);
    EXPECT_EQ(manager.FindMap("Forest_TriggerData"), nullptr);

    CMultiplayerMapData* vale = manager.FindMap("SEED-SMALL-VALE");
    ASSERT_NE(vale, nullptr);
    EXPECT_TRUE(vale->IsSeedMap());
    // Nothing but the file name can give this type, since the file's content is a bare Map
    // element.
    EXPECT_EQ(vale->GetMapType(), "SmallMaps");
    Drop(vale);
    CMultiplayerMapData* rivers = manager.FindMap("custom-Skirmish-Two Rivers");
    ASSERT_NE(rivers, nullptr);
    EXPECT_EQ(rivers->GetDisplayName(), "Two Rivers");
    EXPECT_EQ(rivers->GetMapType(), "Skirmish");
    Drop(rivers);
}

// A map first known from its definition and then found on disk must stay one record. Here the
// pointer taken before the registration shows the new folder's tactical flag, so the record was
// updated and not replaced.
TEST(MapManagerTest, ARegisteredAgainMapKeepsItsRecordAndTakesTheNewFolder)
{
    CScratchFolder folder;
    folder.Write("Maps/Forest.xml", "<Map/>");
    folder.Write("Tactical/Forest.xml", "<Map/>");
    MapManager manager;
    int existed = -1;
    CMultiplayerMapData* fromDefinition = manager.FindOrAddMap("Forest", &existed);
    ASSERT_NE(fromDefinition, nullptr);
    // The out value tells the two outcomes apart: 0 for a record just added, 1 for one already
    // listed.
    EXPECT_EQ(existed, 0);
    fromDefinition->SetField("MapType", "MediumMaps");

    // The result counts the file even though its record existed, so it is 1 while the map count
    // also stays 1.
    EXPECT_EQ(manager.RegisterMapFiles(folder.File("Tactical"), true, false, false), 1u);
    EXPECT_FALSE(manager.HasNewMapFiles());
    EXPECT_EQ(manager.GetMapCount(), 1u);
    EXPECT_TRUE(fromDefinition->IsTactical());
    EXPECT_FALSE(fromDefinition->IsWorldMap());
    // The plain name Forest derives no type, so the type set from the definition must survive the
    // registration.
    EXPECT_EQ(fromDefinition->GetMapType(), "MediumMaps");

    CMultiplayerMapData* again = manager.FindOrAddMap("FOREST", &existed);
    EXPECT_EQ(again, fromDefinition);
    EXPECT_EQ(existed, 1);
    Drop(again);
    Drop(fromDefinition);
}

// The first group runs on an empty manager, where even the random picks must cope with having no
// candidates. The last two checks need a listed map: "Fores" shows that a prefix is no match.
TEST(MapManagerTest, LookupsOnAnEmptyOrWrongNameGiveNull)
{
    MapManager manager;
    EXPECT_EQ(manager.FindMap("Forest"), nullptr);
    EXPECT_EQ(manager.FindMapByID(0), nullptr);
    EXPECT_EQ(manager.FindMatchingMap(nullptr, nullptr, false, 0), nullptr);
    EXPECT_TRUE(manager.GetAnyMapName().empty());
    EXPECT_EQ(manager.FindOrAddMap("", nullptr), nullptr);
    AddMap(manager, "Forest", "SmallMaps", false);
    EXPECT_EQ(manager.FindMap("Fores"), nullptr);
    EXPECT_EQ(manager.FindMap(nullptr), nullptr);
}

// Fields arrive as text and are converted by name, so "42" becomes the number 42. The result is 1
// for a known field and 0 for an unknown one such as Weather.
TEST(MapManagerTest, FieldsFromDefinitions)
{
    CMultiplayerMapData map;
    EXPECT_EQ(map.SetField("MapID", "42"), 1);
    EXPECT_EQ(map.SetField("IsSeedMap", "1"), 1);
    EXPECT_EQ(map.SetField("SupportedPlayers", "3"), 1);
    EXPECT_EQ(map.SetField("DisplayName", "Vale of Reeds"), 1);
    EXPECT_EQ(map.SetField("Description", "Two rivers meet."), 1);
    EXPECT_EQ(map.SetField("Weather", "rain"), 0);
    EXPECT_EQ(map.GetMapID(), 42);
    EXPECT_TRUE(map.IsSeedMap());
    EXPECT_EQ(map.GetSupportedPlayers(), 3);
    EXPECT_EQ(map.GetDisplayName(), "Vale of Reeds");
    EXPECT_EQ(map.GetDescription(), "Two rivers meet.");
}

TEST(MapManagerTest, TheImageCarriesEveryMapAndTheMultiplayerFlag)
{
    MapManager manager;
    AddMap(manager, "Forest", "SmallMaps", true);
    AddMap(manager, "Ridge", "LargeMaps", false, true);
    CMultiplayerMapData* forest = manager.FindMap("Forest");
    // The ID gives the reloaded map a second key, so the test can find it by 7 as well as by name.
    forest->SetField("MapID", "7");
    forest->SetFilePath("Data/Maps/Forest.xml");
    Drop(forest);
    MarkMultiplayer(manager, {"Ridge"});

    ASSERT_EQ(manager.GetMapCount(), 2u);
    CMultiplayerMapData* loaded = manager.FindMapByID(7);
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->GetInternalName(), "Forest");
    EXPECT_EQ(loaded->GetMapType(), "SmallMaps");
    EXPECT_EQ(loaded->GetFilePath(), "Data/Maps/Forest.xml");
    EXPECT_TRUE(loaded->IsSeedMap());
    EXPECT_FALSE(loaded->IsMultiplayer());
    Drop(loaded);
    CMultiplayerMapData* ridge = manager.FindMap("ridge");
    ASSERT_NE(ridge, nullptr);
    EXPECT_TRUE(ridge->IsMultiplayer());
    EXPECT_TRUE(ridge->IsTactical());
    EXPECT_FALSE(ridge->IsWorldMap());
    Drop(ridge);

    // An image cut inside its second map, and one whose count passes its
    // bytes, fail without a crash and leave the list as it was.
    CSaveArchive whole("test archive", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
    ASSERT_EQ(manager.SaveMaps(&whole), 1);
    const uint8_t* data = nullptr;
    size_t length = 0;
    ASSERT_EQ(whole.GetBuffer(&data, &length), 1);
    // Eight bytes less takes away the last map's flag and the four bytes before it, so the reader
    // runs out inside that map after reading the first one whole.
    const std::vector<uint8_t> cut(data, data + length - 8);
    CSaveArchive hostileImage("test archive", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
    // The count promises a million maps and no byte follows it.
    hostileImage.WriteInt32(1000000);
    ASSERT_EQ(hostileImage.GetBuffer(&data, &length), 1);
    const std::vector<uint8_t> hostile(data, data + length);
    CTestLog log;
    for (const std::vector<uint8_t>* bytes : {&cut, &hostile}) {
        CSaveArchive reader("test archive", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
        ASSERT_TRUE(reader.OpenFromMemory(bytes->data(), bytes->size(), 0, 1));
        EXPECT_EQ(manager.LoadMaps(&reader), 0);
        EXPECT_EQ(manager.GetMapCount(), 2u);
    }
    // One error line for each of the two bad images.
    EXPECT_EQ(log.Count("ERROR: MapManager"), 2u);
    Drop(manager.FindMap("Forest"));
    // Finding ID 7 again shows that the old records survived the failed loads with their values,
    // which the count alone would not show.
    CMultiplayerMapData* kept = manager.FindMapByID(7);
    EXPECT_NE(kept, nullptr);
    Drop(kept);
}

// The same three maps and the same flags give {Forest} in a standard game and {Vale, Ridge} in a
// networked one. Being a seed map or tactical doesn't keep a flagged map out of the networked
// list.
TEST(MapManagerTest, ANetworkedGameCollectsOnlyMultiplayerMaps)
{
    MapManager manager;
    AddMap(manager, "Forest", "SmallMaps", false);
    AddMap(manager, "Vale", "SmallMaps", true);
    AddMap(manager, "Ridge", "SmallMaps", false, true);
    MarkMultiplayer(manager, {"Vale", "Ridge"});

    CTestGameContext context;
    SetGameContext(&context);
    for (bool networked : {false, true}) {
        SCOPED_TRACE(networked ? "networked" : "standard");
        context.m_GameType = networked ? IGameContext::GAME_NETWORKED : IGameContext::GAME_STANDARD;
        std::vector<CMultiplayerMapData*> maps;
        EXPECT_EQ(manager.CollectMaps(maps, false, false, false, false), networked ? 2u : 1u);
        std::set<std::string> names;
        for (CMultiplayerMapData* map : maps) {
            // The name is copied into the set before the release, so the comparison doesn't depend
            // on the record.
            names.insert(map->GetInternalName());
            map->Release();
        }
        const std::set<std::string> expected =
            networked ? std::set<std::string>{"Vale", "Ridge"} : std::set<std::string>{"Forest"};
        EXPECT_EQ(names, expected);
    }
    // The networked pick takes no map without the flag and no tactical map.
    context.m_GameType = IGameContext::GAME_NETWORKED;
    // The pick is random, so it is repeated; with Vale as the one eligible map each draw must give
    // the same name.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(manager.GetAnyMapName(), "Vale");
    }
    SetGameContext(nullptr);
}

TEST(MapManagerTest, RandomChoiceMatchesFallsBackAndRepeatsWithTheSeed)
{
    MapManager manager;
    AddMap(manager, "Forest", "SmallMaps", false);
    AddMap(manager, "Vale", "SmallMaps", true);
    AddMap(manager, "Ridge", "LargeMaps", true);
    AddMap(manager, "Arena", "SmallMaps", true, true);

    // A map whose type is unknown counts -1 players and so passes any minimum.
    CMultiplayerMapData* unknownType = manager.GetMatchingMap("LargeMaps", nullptr, true, 6);
    ASSERT_NE(unknownType, nullptr);
    EXPECT_STREQ(unknownType->GetInternalName(), "Ridge");
    EXPECT_EQ(unknownType->GetSupportedPlayers(), -1);
    Drop(unknownType);

    // Of the two SmallMaps seed maps, Vale and Arena, the tactical Arena must not be drawn. A
    // single draw could miss Arena by luck, hence the sixteen rounds; the lower-case type also
    // shows that case is ignored.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(manager.GetRandomMapName("smallmaps", "", true), "Vale");
        EXPECT_NE(manager.GetAnyMapName(), "Arena");
    }

    CTestLog log;
    // No map has this type, so the manager warns and picks from the others, still leaving out
    // tactical maps.
    const std::string fallback = manager.GetRandomMapName("HugeMaps", "", false);
    EXPECT_FALSE(fallback.empty());
    EXPECT_NE(fallback, "Arena");
    // The style is empty and the seed flag prints as 0, which explains the gap before the comma
    // and the odd wording.
    EXPECT_EQ(log.Count("WARNING: GetRandomMapName couldn't find a random map of type HugeMaps, style , and 0 is a "
                        "seed map, picking a random map"),
              1u);
    // A null type is reported as an invalid argument, yet the caller still gets a playable name.
    EXPECT_FALSE(manager.GetRandomMapName(nullptr, "", false).empty());
    EXPECT_EQ(log.Count("WARNING: GetRandomMapName given invalid arguments"), 1u);

    // Reseeding at the start of each run puts the generator in the same state, so the two lists of
    // twelve must be equal. Another draw between the seeding and the picks would break that.
    auto picks = [&manager] {
        platform::CrtSrand(1234);
        std::vector<std::string> names;
        for (int i = 0; i < 12; ++i) {
            names.push_back(manager.GetAnyMapName());
        }
        return names;
    };
    const std::vector<std::string> first = picks();
    EXPECT_EQ(picks(), first);
    // Without this check a manager that returned one fixed map would pass the comparison above.
    EXPECT_GT(std::set<std::string>(first.begin(), first.end()).size(), 1u);
}

// Both an unknown and an empty name give null; the log check covers the unknown one, whose name
// the message must carry.
TEST(MapManagerTest, AnUnknownMapLoadsNothingAndSaysSo)
{
    MapManager manager;
    CTestLog log;
    EXPECT_EQ(manager.LoadMapDefinitions("Nowhere"), nullptr);
    EXPECT_EQ(manager.LoadMapDefinitions(""), nullptr);
    EXPECT_NE(log.Read().find("ERROR: MapManager has no map named Nowhere"), std::string::npos);
}

// Building the description joins a type line and a players line. SmallMaps with 4 gives both, a
// count of 0 turns the second into the "not specified" text, and an empty type drops the first
// line altogether.
TEST(MapManagerTest, TheEndOfLoadNamesTheMapAndDescribesIt)
{
    struct SCase
    {
        const char* mapType;
        const char* supportedPlayers;
        const char* description;
    };
    // No map types are registered here, so only "NotSpecified" stands for the default players.
    const SCase cases[] = {
        {"SmallMaps", "4", "Type: SmallMaps\nPlayers: 4"},
        {"SmallMaps", "0", "Type: SmallMaps\nnot specified"},
        {"", "2", "Players: 2"},
    };
    CTestTextTables texts("[TABLEALIAS MultiplayerClient]\n[MapTypeLabel] Type:\n[SupportedPlayersLabel] Players:\n"
                          "[DefaultPlayersLabel] Default:\n[NotSpecified] not specified\n");
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.description);
        // A new manager for each row keeps a description made for one case from being taken as
        // already written in the next.
        MapManager manager;
        CMultiplayerMapData* map = manager.FindOrAddMap("Vale", nullptr);
        ASSERT_NE(map, nullptr);
        // An empty display name makes the end of loading fall back to the internal name, Vale.
        map->SetDisplayName("");
        map->SetField("MapType", c.mapType);
        map->SetField("SupportedPlayers", c.supportedPlayers);
        manager.OnDefinitionsLoaded();
        EXPECT_EQ(map->GetDisplayName(), "Vale");
        EXPECT_EQ(map->GetDescription(), c.description);
        Drop(map);
    }
    MapManager manager;
    CMultiplayerMapData* written = manager.FindOrAddMap("Ridge", nullptr);
    written->SetField("Description", "Hills.");
    manager.OnDefinitionsLoaded();
    // A description given by the definition is kept; text is generated only where there is none.
    EXPECT_EQ(written->GetDescription(), "Hills.");
    manager.ResetMaps();
    // The reference held by the test keeps the record valid across the reset, so it can still be
    // read here.
    EXPECT_TRUE(written->GetDescription().empty());
    EXPECT_EQ(written->GetDisplayName(), "Ridge");
    Drop(written);
}

TEST_F(MapManagerLoadTest, ANetworkedGameReadsItsMapsFromTheArchiveInMemoryAndTakesNoOther)
{
    // The scope below ends the writer before the manager reads the file. Entries are named
    // Maps/<name>.xml, with tactical maps under Maps/TacticalMaps, and the manager must arrive at
    // these paths from the name and the tactical flag.
    const std::string zipPath = m_Scratch.File("MultiplayerMaps.zip");
    {
        CZipWriter zip(zipPath.c_str());
        const std::string forest = ReadInstallFile("Data/Maps/Tiny_Test.xml");
        const std::string field = ReadInstallFile("Data/Maps/TacticalMaps/T_Generic_01.xml");
        // The root element is never closed, so the entry is found but its parsing fails.
        const std::string broken = "<OrvaneMap><MapTileWidth>8</MapTileWidth>";
        ASSERT_EQ(zip.AddData(forest.data(), forest.size(), nullptr, "Maps/Forest.xml"), 1);
        ASSERT_EQ(zip.AddData(TRIGGER_DATA, std::strlen(TRIGGER_DATA), nullptr, "Maps/Forest_TriggerData.xml"), 1);
        ASSERT_EQ(zip.AddData(field.data(), field.size(), nullptr, "Maps/TacticalMaps/Field.xml"), 1);
        ASSERT_EQ(zip.AddData(broken.data(), broken.size(), nullptr, "Maps/Broken.xml"), 1);
        ASSERT_EQ(zip.Close(), 1);
    }
    MapManager manager;
    AddMap(manager, "Forest", "SmallMaps", false);
    AddMap(manager, "Field", "", false, true);
    AddMap(manager, "Broken", "SmallMaps", false);
    // Listed in the manager but not put into the archive, to tell a missing entry from an unknown
    // map.
    AddMap(manager, "Missing", "SmallMaps", false);
    Networked(true);
    {
        CTestLog log;
        // Nothing has been read into the manager yet, so a networked load has no source and must
        // fail with its own message.
        EXPECT_FALSE(Load(manager, "Forest"));
        EXPECT_EQ(log.Count("ERROR: MapManager has no multiplayer map archive to load map Forest from"), 1u);
    }
    ASSERT_EQ(manager.ReadArchiveFile(zipPath), 1);
    ASSERT_TRUE(manager.HasArchive());

    CTestLog log;
    SmartPtr<CMapSaver> forest = Load(manager, "forest");
    ASSERT_TRUE(forest);
    EXPECT_EQ(forest->GetTilesWritten(), 64);
    EXPECT_EQ(forest->IsTactical(), 0);
    ASSERT_EQ(forest->GetTriggers().size(), 1u) << "the trigger data entry beside the map's";
    EXPECT_STREQ(forest->GetTriggers()[0]->GetInternalName(), "Trigger_Turns");
    SmartPtr<CMapSaver> field = Load(manager, "Field");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->IsTactical(), 1);
    EXPECT_EQ(field->GetAttackerStarts().size(), 10u);
    // Checked before the failing loads below, which write errors on purpose into the same log.
    EXPECT_EQ(log.Count("ERROR: "), 0u);
    EXPECT_EQ(log.Count("WARNING: "), 0u);

    // A missing entry is not replaced by another map, which the other
    // players would not be playing.
    EXPECT_FALSE(Load(manager, "Missing"));
    EXPECT_EQ(log.Count("ERROR: MapManager: MultiplayerMaps.zip has no entry Maps/Missing.xml; map Missing is not "
                        "loaded"),
              1u);
    EXPECT_FALSE(Load(manager, "Broken"));
    EXPECT_EQ(log.Count("GenericLoadXMLFromZipFile Error loading file Maps/Broken.xml"), 1u);

    // Bytes that are no archive load nothing.
    manager.SetArchiveBytes("not a zip", 9);
    EXPECT_FALSE(Load(manager, "Forest"));
    EXPECT_EQ(log.Count("ERROR: MapManager cannot open MultiplayerMaps.zip to load map Forest"), 1u);
    // The path doesn't exist, so the read returns 0 and must leave the bytes set above in place.
    EXPECT_EQ(manager.ReadArchiveFile(m_Scratch.File("none.zip")), 0);
    EXPECT_TRUE(manager.HasArchive()) << "a failed read keeps the bytes held";
}

TEST_F(MapManagerLoadTest, OtherGamesReadTheMapFileAndItsTriggerFile)
{
    m_Scratch.Write("Maps/Forest.xml", ReadInstallFile("Data/Maps/Tiny_Test.xml"));
    m_Scratch.Write("Maps/Forest_TriggerData.xml", TRIGGER_DATA);
    m_Scratch.Write("Maps/Cut.xml", "<OrvaneMap><MapTileWidth>8");
    MapManager manager;
    // Forest and Cut count as maps; Forest's trigger file doesn't, though the load below must
    // still find it beside the map.
    ASSERT_EQ(manager.RegisterMapFiles(m_Scratch.File("Maps"), false, false, false), 2u);
    Networked(false);

    CTestLog log;
    SmartPtr<CMapSaver> forest = Load(manager, "Forest");
    ASSERT_TRUE(forest);
    EXPECT_EQ(forest->GetTilesWritten(), 64);
    EXPECT_EQ(forest->GetTriggers().size(), 1u);
    EXPECT_EQ(log.Count("ERROR: "), 0u);

    EXPECT_FALSE(Load(manager, "Cut"));
    EXPECT_EQ(log.Count("GenericLoadXMLFile Error loading file " + m_Scratch.File("Maps/Cut.xml")), 1u);
    // The record stays listed after its file is gone. The second load must fail, which shows that
    // the manager goes back to the disk and doesn't reuse the earlier image.
    std::remove(m_Scratch.File("Maps/Forest.xml").c_str());
    EXPECT_FALSE(Load(manager, "Forest"));
    EXPECT_EQ(log.Count("GenericLoadXMLFile Error loading file " + m_Scratch.File("Maps/Forest.xml")), 1u);
}

// The shipped archive holds the maps of online games as the map folders
// have them, and the map loader of a networked game reads them from it only.
TEST_F(MapManagerLoadTest, TheShippedArchiveHoldsTheOnlineMapsOfTheMapFolders)
{
    const std::string install = GetTestDataDir();
    MapManager* maps = CreateMapManager();
    // LoadMapFile takes no manager and uses this shared one, so records left by other tests are
    // dropped first.
    maps->ReleaseMaps();
    maps->RegisterMapFiles(install + "/Data/Maps", false, false, false);
    // Registration doesn't go down into subfolders, so the tactical folder needs its own call,
    // with the tactical flag set.
    maps->RegisterMapFiles(install + "/Data/Maps/TacticalMaps", true, false, false);
    ASSERT_EQ(maps->ReadArchiveFile(install + "/MultiplayerMaps.zip"), 1);

    struct SCase
    {
        const char* name;
        int tactical;
        size_t triggers;
    };
    const SCase cases[] = {
        {"custom-Skirmish-Two Rivers", 0, 0},
        {"seed-small-Vale", 0, 1},
        {"T_Ford_01", 1, 0},
    };
    CTestLog log;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each map is loaded once from the folders and once from the archive, switching only the
        // game type between the loads, so that a difference in tiles or start locations comes from
        // the archive.
        Networked(false);
        SmartPtr<CMapSaver> fromDisk;
        fromDisk.Attach(LoadMapFile(c.name, c.tactical, nullptr));
        ASSERT_TRUE(fromDisk);
        Networked(true);
        SmartPtr<CMapSaver> fromArchive;
        fromArchive.Attach(LoadMapFile(c.name, c.tactical, nullptr));
        ASSERT_TRUE(fromArchive);
        EXPECT_EQ(fromArchive->GetTiles(), fromDisk->GetTiles());
        EXPECT_EQ(fromArchive->GetStartLocations(), fromDisk->GetStartLocations());
        // The count is compared with the table and not with the disk image, so triggers missing
        // from both sources would still be noticed.
        EXPECT_EQ(fromArchive->GetTriggers().size(), c.triggers);
        EXPECT_EQ(fromArchive->IsTactical(), c.tactical);
    }
    EXPECT_EQ(log.Count("ERROR: "), 0u);
    EXPECT_EQ(log.Count("WARNING: "), 0u);
    // A map of the folders that the archive lacks is not played online.
    EXPECT_EQ(LoadMapFile("Tiny_Test", 0, nullptr), nullptr);
    EXPECT_EQ(log.Count("ERROR: MapManager: MultiplayerMaps.zip has no entry Maps/Tiny_Test.xml"), 1u);
    // The manager outlives this test, so its maps and archive bytes are cleared to keep them from
    // reaching later tests.
    maps->ReleaseMaps();
    maps->SetArchiveBytes(nullptr, 0);
}

// A map the map editor saves joins the list as the next start would find it.
TEST(MapManagerTest, AMapTheEditorSavesIsListedAtOnce)
{
    // RegisterSavedMap also takes no manager and adds to the shared one, so the list is emptied
    // before and after.
    MapManager* maps = CreateMapManager();
    maps->ReleaseMaps();
    SSavedMapEntry entry;
    entry.displayName = "My Map";
    // The entry sets no map type; Arena has to be derived from this file name, whose stem also
    // becomes the internal name. The path is only recorded, and no file needs to exist there.
    entry.filePath = "/user/Maps/TacticalMaps/custom-Arena-My Map.xml";
    entry.thumbnailPath = "/user/Maps/TacticalMaps/custom-Arena-My MapThumb.png";
    entry.tactical = 1;
    RegisterSavedMap(entry);
    CMultiplayerMapData* map = maps->FindMap("CUSTOM-arena-my map");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetFilePath(), entry.filePath);
    EXPECT_EQ(map->GetThumbnailPath(), entry.thumbnailPath);
    EXPECT_TRUE(map->IsUserMade());
    EXPECT_TRUE(map->IsTactical());
    EXPECT_FALSE(map->IsWorldMap());
    EXPECT_EQ(map->GetMapType(), "Arena");
    EXPECT_EQ(map->GetDisplayName(), "My Map");
    Drop(map);
    maps->ReleaseMaps();
}
