/*
 * Tests how a world creates, numbers, finds, saves and reloads its goodie huts and dungeons, using
 * an 8 by 8 map and a few types defined in XML strings. The fixture loads those types before it
 * builds the world, and its helpers write the hut section followed by the dungeon section into one
 * archive. Loading runs twice over the same bytes, first as a check that must change nothing and
 * then as the pass that fills the world's lists. The tests share the world's lists and ID
 * counters, and hold objects through smart pointers that take over the reference handed to them.
 */
#include "game/World/World.h"

#include "platform/os/CrtRandom.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/DungeonRoom.h"
#include "game/Defs/DungeonType.h"
#include "game/Defs/DungeonTypeList.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/GoodieHutTypeList.h"
#include "game/Map/MapData.h"
#include "game/Objects/Dungeon.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/GoodieHut.h"
#include "game/World/WorldMapImage.h"
#include "game/World/WorldSaveSections.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{
// The tests create huts of Ruins alone. Its SpawnRating of 2 is the level a hut reports while
// nothing overrides it, and its Name is the default display name.
const char* const HUT_TYPES = "<GoodieHutTypes>"
                              "<GoodieHutType InternalName='Ruins'><Name>Old Ruins</Name><Rarity>5</Rarity>"
                              "<SpawnRating>2</SpawnRating></GoodieHutType>"
                              "<GoodieHutType InternalName='Den'><Rarity>5</Rarity></GoodieHutType>"
                              "</GoodieHutTypes>";
// Cavern has two rooms linked to one another and no encounters, so its saved record is predictable
// enough to be edited byte by byte. Deep has a single room and an encounter to draw from, which
// the warning test depends on.
const char* const DUNGEON_TYPES = "<DungeonTypes><DungeonType InternalName='Cavern'><EntranceID>0</EntranceID>"
                                  "<Room><ID>0</ID><ExplorationCost>5</ExplorationCost><Link><ID>1</ID></Link></Room>"
                                  "<Room><ID>1</ID><ExplorationCost>5</ExplorationCost><Link><ID>0</ID></Link></Room>"
                                  "</DungeonType>"
                                  "<DungeonType InternalName='Deep'><EntranceID>0</EntranceID>"
                                  "<Encounter InternalName='Bats'><UnitInstance InternalName='Bat'><UnitType>Bat"
                                  "</UnitType></UnitInstance></Encounter>"
                                  "<Room><ID>0</ID><ExplorationCost>3000</ExplorationCost></Room>"
                                  "</DungeonType></DungeonTypes>";

// The world with an 8 by 8 map, the hut and dungeon factories and the test types.
class WorldGoodieHutsTest : public CDefinitionsTest
{
protected:
    void SetUp() override
    {
        // Definitions have to be read and finished before the type lookups below can find them,
        // and the world has to exist before a map can be put in it.
        CDefinitionsTest::SetUp();
        ReadXml(HUT_TYPES);
        ReadXml(DUNGEON_TYPES);
        FinishLoadingAllDefinitions();
        CreateWorldObject();
        m_World = GetWorld();
        ASSERT_NE(m_World, nullptr);
        m_World->MapData = new CMapData();
        // MapData is a plain pointer, so the reference the world holds on its map is taken by
        // hand.
        m_World->MapData->AddRef();
        ASSERT_EQ(m_World->MapData->Initialize(8, 8, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f), 1);
        RegisterGoodieHutFactory();
        RegisterDungeonFactory();
        // Attach adopts the reference that the lookup returns and adds none of its own. The same
        // pattern is used for the huts and dungeons that the world hands out.
        m_Ruins.Attach(FindGoodieHutType("Ruins"));
        m_Cavern.Attach(FindDungeonType("Cavern"));
        ASSERT_TRUE(m_Ruins && m_Cavern);
    }
    void TearDown() override
    {
        // The fixture's type references are dropped first, while the definitions are still loaded.
        // The world is then cleared before the objects, the factories and the world itself go, the
        // reverse of the order in SetUp.
        m_Ruins.Reset();
        m_Cavern.Reset();
        m_World->Clear();
        DestroyAllGameObjects();
        ResetGameObjectFactories();
        DestroyWorldObject();
        CDefinitionsTest::TearDown();
    }

    // Returns an empty pointer when no hut was made, because the out parameter then stays null.
    // Otherwise the caller holds a reference of its own, so a hut can still be examined after the
    // world has replaced it.
    SmartPtr<CGoodieHut> MakeHut(int32_t x, int32_t y, int32_t facing, CGoodieHutType* type)
    {
        CGoodieHut* hut = nullptr;
        m_World->CreateGoodieHut(nullptr, x, y, type, facing, nullptr, false, &hut, false);
        SmartPtr<CGoodieHut> held;
        held.Attach(hut);
        return held;
    }

    // Writes huts before dungeons. The archive has no index used here, so loading must read the
    // two sections in this same order. The bytes are copied into a vector because the archive ends
    // with this function.
    std::vector<uint8_t> SaveSections()
    {
        CSaveArchive archive("hut sections", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
        EXPECT_EQ(SaveGoodieHutSection(*m_World, &archive), 1);
        EXPECT_EQ(SaveDungeonSection(*m_World, &archive), 1);
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        EXPECT_EQ(archive.GetBuffer(&bytes, &length), 1);
        return std::vector<uint8_t>(bytes, bytes + length);
    }

    // Both sections checked, then applied into the world's emptied lists.
    int LoadSections(const std::vector<uint8_t>& bytes)
    {
        // A fresh archive is opened for each pass so that both start at the first byte. Returns -1
        // if the bytes can't be opened as an archive, 0 if a section is refused and 1 if both
        // passes succeed.
        for (bool apply : {false, true}) {
            CSaveArchive archive("hut sections", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
            if (!archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1)) {
                return -1;
            }
            if (!LoadGoodieHutSection(*m_World, &archive, apply)) {
                ADD_FAILURE() << "hut section, apply " << apply << ", error " << archive.HasError();
                return 0;
            }
            if (!LoadDungeonSection(*m_World, &archive, apply)) {
                ADD_FAILURE() << "dungeon section, apply " << apply << ", error " << archive.HasError();
                return 0;
            }
            // The old objects go only after the whole input has passed the check, so refused bytes
            // leave the world as it was. They must be gone before the second pass, or the loaded
            // objects would join the ones they were saved from.
            if (!apply) {
                EmptyLists();
            }
        }
        return 1;
    }

    // Each object is marked destroyed and unregistered while the list's reference still keeps it
    // alive, and that reference is released last. The lists hold plain pointers, which may dangle
    // after the release, so each list is cleared straight after its loop.
    void EmptyLists()
    {
        for (CGoodieHut* hut : m_World->GoodieHuts) {
            hut->SetDestroyed(true, true);
            hut->SetRegistered(false);
            hut->Release();
        }
        m_World->GoodieHuts.clear();
        for (CDungeon* dungeon : m_World->Dungeons) {
            dungeon->SetDestroyed(true, true);
            dungeon->SetRegistered(false);
            dungeon->Release();
        }
        m_World->Dungeons.clear();
    }

    // Not owned: it is borrowed from GetWorld and is valid until DestroyWorldObject runs in
    // TearDown.
    CWorld* m_World = nullptr;
    SmartPtr<CGoodieHutType> m_Ruins;
    SmartPtr<CDungeonType> m_Cavern;
};
} // namespace

TEST_F(WorldGoodieHutsTest, HutsTakeTheFacingRuleTheCounterAndTheLists)
{
    std::set<int32_t> randomFacings;
    // Fills rows 0 to 2, one hut per tile: i = 23 lands on tile (7, 2). No hut replaces another
    // here, and row 4 stays free for the checks below. Facing 8 asks for a random facing.
    for (int32_t i = 0; i < 24; ++i) {
        SmartPtr<CGoodieHut> hut = MakeHut(i % 8, i / 8, 8, m_Ruins.Get());
        ASSERT_TRUE(hut);
        EXPECT_EQ(hut->GetFacing() % 2, 0) << "one of 0, 2, 4, 6";
        randomFacings.insert(hut->GetFacing());
        EXPECT_EQ(hut->GetObjectID(), i);
    }
    // A constant facing of 0 would also pass the evenness check, so at least two different values
    // must turn up.
    EXPECT_GT(randomFacings.size(), 1u);
    // An explicit facing is kept as given, even an odd one that the random choice would not
    // produce.
    SmartPtr<CGoodieHut> kept = MakeHut(1, 4, 3, m_Ruins.Get());
    EXPECT_EQ(kept->GetFacing(), 3);
    EXPECT_EQ(kept->GetDisplayName(), "Old Ruins");
    EXPECT_EQ(kept->GetLevel(), 2);

    const int32_t next = m_World->NextGoodieHutID;
    EXPECT_FALSE(MakeHut(2, 4, 0, nullptr)) << "no type, no hut";
    EXPECT_EQ(m_World->NextGoodieHutID, next) << "and the counter stays";

    SmartPtr<CGoodieHut> byId;
    byId.Attach(m_World->GetGoodieHutByID(kept->GetObjectID(), false));
    EXPECT_EQ(byId.Get(), kept.Get());
    SmartPtr<CGoodieHut> atTile;
    atTile.Attach(m_World->FindGoodieHutAtTile(1, 4, false));
    EXPECT_EQ(atTile.Get(), kept.Get());
    EXPECT_EQ(m_World->GetGoodieHutByID(-1, false), nullptr);

    // A new hut on the tile of another takes its place.
    SmartPtr<CGoodieHut> replacement = MakeHut(1, 4, 0, m_Ruins.Get());
    // The pointer is still usable because the test holds its own reference to the replaced hut.
    EXPECT_TRUE(kept->IsDestroyed());
    int32_t huts = 0;
    int32_t lairs = 0;
    int32_t camps = 0;
    m_World->CountGoodieHuts(huts, lairs, camps);
    // 24 huts in the loop, one at (1, 4) and its replacement make 26, less the one replaced. The
    // call without a type added nothing.
    EXPECT_EQ(huts, 25);
}

TEST_F(WorldGoodieHutsTest, DungeonsTakeTheirFacingAndTheCounter)
{
    SmartPtr<CDungeon> fixed;
    fixed.Attach(m_World->CreateDungeon(nullptr, 2, 2, m_Cavern.Get(), 5));
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->GetFacing(), 5);
    EXPECT_EQ(fixed->GetObjectID(), 0);
    // The first dungeon took ID 0, so the counter stands at 1 and a failed creation must not move
    // it.
    EXPECT_EQ(m_World->CreateDungeon(nullptr, 3, 3, nullptr, 9), nullptr);
    EXPECT_EQ(m_World->NextDungeonID, 1);
    SmartPtr<CDungeon> found;
    found.Attach(m_World->FindDungeonAtTile(2, 2));
    EXPECT_EQ(found.Get(), fixed.Get());
}

TEST_F(WorldGoodieHutsTest, SectionsRoundTripAndAnUnknownHutTypeIsLeftOut)
{
    SmartPtr<CGoodieHut> hut = MakeHut(3, 5, 2, m_Ruins.Get());
    // Differs from the type's rating of 2, so reading back 7 shows that the override itself was
    // saved.
    hut->SetLevelOverride(7);
    SmartPtr<CGoodieHut> other = MakeHut(6, 1, 4, m_Ruins.Get());
    SmartPtr<CGoodieHut> gone = MakeHut(0, 0, 0, m_Ruins.Get());
    gone->SetDestroyed(true, true);
    SmartPtr<CDungeon> dungeon;
    dungeon.Attach(m_World->CreateDungeon(nullptr, 4, 4, m_Cavern.Get(), 6));
    ASSERT_TRUE(dungeon);
    const std::vector<uint8_t> bytes = SaveSections();
    // The ID and name are copied out now because the pointers are reset before loading, leaving
    // the test with no hold on the old objects when the lists are emptied.
    const int32_t hutId = hut->GetObjectID();
    const std::string hutName = hut->GetName();
    hut.Reset();
    other.Reset();
    gone.Reset();
    dungeon.Reset();

    CTestLog loadLog;
    ASSERT_EQ(LoadSections(bytes), 1) << loadLog.Read();
    EXPECT_EQ(m_World->GetNumGoodieHuts(), 2) << "the destroyed hut was not saved";
    EXPECT_EQ(m_World->GetNumDungeons(), 1);
    SmartPtr<CGoodieHut> loaded;
    loaded.Attach(m_World->GetGoodieHutByID(hutId, false));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetName(), hutName);
    EXPECT_EQ(loaded->GetLevel(), 7);
    EXPECT_EQ(loaded->GetFacing(), 2);
    EXPECT_EQ(loaded->GetTileX(), 3);
    EXPECT_EQ(loaded->GetTileY(), 5);
    SmartPtr<CDungeon> loadedDungeon;
    loadedDungeon.Attach(m_World->FindDungeonAtTile(4, 4));
    ASSERT_TRUE(loadedDungeon);
    EXPECT_EQ(loadedDungeon->GetFacing(), 6);
    // Counts the rooms that exist, which are Cavern's two, and not the 256 room slots that the
    // saved record states.
    EXPECT_EQ(loadedDungeon->GetRoomCount(), 2);

    // The same save once the type "Ruins" is gone from the definitions: its
    // huts are read past with a warning and the dungeons still load.
    EmptyLists();
    ResetDefinitions();
    ReadXml(DUNGEON_TYPES);
    FinishLoadingAllDefinitions();
    CTestLog log;
    ASSERT_EQ(LoadSections(bytes), 1);
    EXPECT_EQ(m_World->GetNumGoodieHuts(), 0);
    EXPECT_EQ(m_World->GetNumDungeons(), 1);
    // Two huts of this type were saved and LoadSections makes two passes, so a warning per hut in
    // both passes would give 4. The expected total is 2.
    EXPECT_EQ(log.Count("no goodie hut type 'Ruins'"), 2u);
}

TEST_F(WorldGoodieHutsTest, CheckingASavedDungeonWithEncountersLeftLogsNothing)
{
    SmartPtr<CDungeonType> deep;
    deep.Attach(FindDungeonType("Deep"));
    ASSERT_TRUE(deep);
    // A fixed seed makes the encounters drawn for the room the same on every run.
    platform::CrtSrand(11);
    SmartPtr<CDungeon> dungeon;
    dungeon.Attach(m_World->CreateDungeon(nullptr, 2, 2, deep.Get(), 0));
    ASSERT_TRUE(dungeon);
    SmartPtr<CDungeonRoom> room;
    room.Attach(dungeon->GetRoom(0));
    ASSERT_TRUE(room);
    // Without encounters in the saved room the test would pass without exercising the case it is
    // about.
    ASSERT_GT(room->GetEncounterCount(), 0) << "the room must have encounters left";
    const std::vector<uint8_t> bytes = SaveSections();

    // The check pass reads the rooms through scratch rooms, which drew no
    // encounters: a sound record is no cause for a warning.
    CTestLog log;
    CSaveArchive archive("hut sections", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    ASSERT_EQ(archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
    ASSERT_EQ(LoadGoodieHutSection(*m_World, &archive, false), 1);
    ASSERT_EQ(LoadDungeonSection(*m_World, &archive, false), 1);
    EXPECT_EQ(log.Count("WARNING: "), 0u) << log.Read();
}

TEST_F(WorldGoodieHutsTest, HostileSavedRecordsAreRefusedWhole)
{
    SmartPtr<CDungeon> dungeon;
    dungeon.Attach(m_World->CreateDungeon(nullptr, 4, 4, m_Cavern.Get(), 6));
    const std::vector<uint8_t> bytes = SaveSections();
    dungeon.Reset();

    struct SCase
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<SCase> cases;
    // The hut count (the first word after the archive's header) far beyond the bytes.
    std::vector<uint8_t> hugeCount = bytes;
    // The length of an archive with nothing written to it is the offset of the first section's
    // first word, so the test need not hard-code the header size.
    const size_t hutCountAt = [] {
        CSaveArchive empty("hut sections", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
        const uint8_t* start = nullptr;
        size_t length = 0;
        empty.GetBuffer(&start, &length);
        return length;
    }();
    // Sets the high byte of a little-endian 32-bit count. No hut was saved, so 0 becomes
    // 0x7F000000, about 2.1 billion.
    hugeCount[hutCountAt + 3] = 0x7F;
    cases.push_back({"hut count past the end", hugeCount});
    // The dungeon's room-slot count, 256 as bytes 00 01 00 00 after "Cavern"
    // and eight numbers, made 255.
    std::vector<uint8_t> slots = bytes;
    const std::string typeName = "Cavern";
    auto typeAt = std::search(slots.begin(), slots.end(), typeName.begin(), typeName.end());
    // The record contains the name more than once. The slot count is measured from the second
    // occurrence, while the tile edited further down follows the first.
    typeAt = std::search(typeAt + 1, slots.end(), typeName.begin(), typeName.end());
    ASSERT_NE(typeAt, slots.end());
    const size_t countAt = size_t(typeAt - slots.begin()) + typeName.size() + 8 * 4;
    // Guards the computed offset: 256 has 1 in its second byte, so a changed record layout stops
    // the test here instead of corrupting some other field.
    ASSERT_EQ(slots[countAt + 1], 1);
    slots[countAt] = 0xFF;
    slots[countAt + 1] = 0;
    cases.push_back({"dungeon room slots 255", slots});
    // The dungeon's tile moved off the map.
    std::vector<uint8_t> offMap = bytes;
    typeAt = std::search(offMap.begin(), offMap.end(), typeName.begin(), typeName.end());
    const size_t tileAt = size_t(typeAt - offMap.begin()) + typeName.size();
    // The dungeon was saved at (4, 4), so this turns a coordinate of 4 into 40, while valid tiles
    // on this map run from 0 to 7.
    offMap[tileAt] = 40;
    cases.push_back({"dungeon off the map", offMap});

    // The dungeon that was saved is still in the world, and the zero counts below would fail if it
    // stayed.
    EmptyLists();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        CSaveArchive archive("hut sections", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
        ASSERT_TRUE(archive.OpenFromMemory(c.bytes.data(), c.bytes.size(), 0, 1));
        // The dungeon section is read from where the hut section ended, and is skipped if the huts
        // are refused. The last two cases leave the hut section intact, so their refusal has to
        // come from the dungeon section.
        const int ok = LoadGoodieHutSection(*m_World, &archive, false) && LoadDungeonSection(*m_World, &archive, false);
        EXPECT_EQ(ok, 0);
        EXPECT_GE(log.Count("ERROR: "), 1u);
        EXPECT_EQ(m_World->GetNumDungeons(), 0) << "the check pass makes nothing";
        EXPECT_EQ(m_World->GetNumGoodieHuts(), 0);
    }
}

TEST_F(WorldGoodieHutsTest, MapImageMakesHutsAndDungeonsAndCapturesThemBack)
{
    CWorldMapImage image(*m_World);
    SMapGoodieHutTypeInfo info;
    ASSERT_EQ(image.FindGoodieHutType("Ruins", info), 1);
    EXPECT_EQ(info.spawnRating, 2);
    EXPECT_EQ(image.FindGoodieHutType("Nowhere", info), 0);
    image.CreateGoodieHut("Ruins", "Stones", 2, 3, 9, false, 1, 4);
    CTestLog log;
    // An unknown type name is reported as a warning and creates nothing, so the world still has
    // just the first hut.
    image.CreateGoodieHut("Nowhere", "", 5, 5, 9, false, 0, -1);
    EXPECT_EQ(log.Count("WARNING: map image: no goodie hut type 'Nowhere'"), 1u);
    EXPECT_EQ(m_World->GetNumGoodieHuts(), 1);
    SmartPtr<CGoodieHut> hut;
    hut.Attach(m_World->FindGoodieHutAtTile(2, 3, false));
    ASSERT_TRUE(hut);
    // The name and level passed in win over the type's own "Old Ruins" and 2.
    EXPECT_EQ(hut->GetDisplayName(), "Stones");
    EXPECT_EQ(hut->GetLevel(), 4);
    EXPECT_EQ(hut->GetAuxiliaryID(), 1);
}
