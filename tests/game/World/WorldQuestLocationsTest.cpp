/*
 * Follows quest locations from creation to save and reload: who may see them, what a visit does,
 * how records and whole sections are read back, and which scene nodes they make. A location takes
 * its name and design from its type, and its quest, known players and facing from the call that
 * creates it. A loaded record brings guardian IDs, which ResolveGuardians later turns into units.
 * A section is read in two passes, a check that adds nothing and an apply that adds the locations.
 * Damaged data is made by patching saved bytes at fixed offsets.
 */
#include "WorldTestSupport.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/EncounterDef.h"
#include "game/Defs/QuestLocationType.h"
#include "game/Defs/QuestLocationTypeList.h"
#include "game/Map/MapData.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/Unit.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/Quests/QuestDef.h"
#include "game/Quests/QuestDefRegistry.h"
#include "game/World/WorldSaveSections.h"
#include "tests/engine/RecordingSceneSink.h"
#include "tests/game/Map/MapTestGrid.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/game/Objects/UnitPtr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Frees a location as the world's object list does.
struct SQuestLocationFree
{
    // The keep-alive flag has to be cleared first, so that dropping the last reference frees the
    // object. The AddRef and Release pair gives a location that nobody has referenced yet a last
    // reference to drop.
    void operator()(CQuestLocation* location) const
    {
        location->SetKeepAlive(0);
        location->AddRef();
        location->Release();
    }
};
using QuestLocationPtr = std::unique_ptr<CQuestLocation, SQuestLocationFree>;

// Writes the value lowest byte first, so 77 becomes 4D 00 00 00. The cast to unsigned keeps the
// shifts well defined for negative values. The vector must already reach at + 3.
void PutInt32Bytes(std::vector<uint8_t>& bytes, size_t at, int32_t value)
{
    for (size_t i = 0; i < 4; ++i) {
        bytes[at + i] = uint8_t((uint32_t(value) >> (8 * i)) & 0xFF);
    }
}

class CTestChampion : public CUnit
{
public:
    CTestChampion() : CUnit(nullptr, nullptr, nullptr) {}
    bool IsChampion() const override { return true; }
};

// A destructable type with two guardian encounters: one always drawn, one
// never.
class WorldQuestLocationsTest : public WorldTest
{
protected:
    // The factory must be registered before the world can create a location. m_Type is built with
    // new and not entered in the type list, which the section test relies on.
    void SetUp() override
    {
        WorldTest::SetUp();
        RegisterQuestLocationFactory();
        m_Type = new CQuestLocationType();
        m_Type->AddRef();
        m_Type->SetInternalName("QuestSite_Shrine", 1);
        m_Type->SetField("Name", "Shrine of Ash");
        m_Type->SetField("ShowName", "0");
        for (const char* likelihood : {"100", "0"}) {
            auto* encounter = new CEncounterDef();
            encounter->AddRef();
            encounter->SetField("Liklihood", likelihood);
            EXPECT_EQ(m_Type->AddChild(encounter), 1);
            encounter->Release();
        }
    }
    void TearDown() override
    {
        // Locations refer to m_Type, so the world lets them go before the type is released.
        m_World->Clear();
        m_Type->SetKeepAlive(0);
        m_Type->Release();
        WorldTest::TearDown();
    }
    // A location of the type on tile (2, 3) of the default 100-unit tiles.
    QuestLocationPtr Make()
    {
        QuestLocationPtr location(new CQuestLocation(m_Type));
        location->SetPosition(250.0f, 350.0f, 0.0f);
        return location;
    }

    CQuestLocationType* m_Type = nullptr;
};

bool HasCall(const CRecordingSceneSink& sink, const std::string& call)
{
    return std::find(sink.m_Calls.begin(), sink.m_Calls.end(), call) != sink.m_Calls.end();
}

// Uses the tile's centre: tile (2, 3) gives (250, 350), the spot where Make puts its location.
template <class T>
void PlaceOnTile(T& object, int32_t x, int32_t y)
{
    object.SetPosition(float(x) * 100.0f + 50.0f, float(y) * 100.0f + 50.0f, 0.0f);
}
} // namespace

// The checks on an empty list come before the first AddKnownPlayer, which turns the list into a
// restriction. Adding player 2 twice leaves one entry, and the local player 3 is then shut out.
TEST_F(WorldQuestLocationsTest, KnownPlayersRestrictWhoSeesTheLocation)
{
    QuestLocationPtr location = Make();
    EXPECT_EQ(location->GetName(), "Shrine of Ash");
    EXPECT_EQ(location->GetShowName(), 1) << "the tag alone shows the name";
    EXPECT_EQ(location->GetKind(), 11);
    m_World->LocalPlayerIndex = 3;
    EXPECT_TRUE(location->IsKnownToPlayer(3));
    EXPECT_TRUE(location->IsShownToLocalPlayer()) << "an empty list shows it to everybody";
    location->AddKnownPlayer(2);
    location->AddKnownPlayer(2);
    EXPECT_EQ(location->GetKnownPlayers(), std::vector<int32_t>({2}));
    EXPECT_FALSE(location->IsShownToLocalPlayer());
    EXPECT_TRUE(location->IsKnownToPlayer(2));
}

// Writes one location in two archive versions and expects the same values from both. The loaded
// object starts without a type, so its name and type name can only come from the record.
TEST_F(WorldQuestLocationsTest, RecordRoundTripsAndRefusesHostileLists)
{
    QuestLocationPtr location = Make();
    location->AddKnownPlayer(1);
    location->AddKnownPlayer(4);
    location->SetQuestName("Quest_LostRelic");
    location->SetQuestTargetLook();
    location->SetQuestTaken(true);
    const struct
    {
        int32_t version;
        int32_t reserved;
    } cases[] = {{230, -1}, {204, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        QuestLocationPtr loaded(new CQuestLocation(nullptr));
        ASSERT_EQ(LoadFromBytes(*loaded, SaveToBytes(*location, c.version)), 1);
        EXPECT_EQ(loaded->GetName(), "Shrine of Ash");
        EXPECT_EQ(loaded->GetTypeName(), "QuestSite_Shrine");
        EXPECT_STREQ(loaded->GetQuestName(), "Quest_LostRelic");
        EXPECT_TRUE(loaded->IsQuestTaken());
        EXPECT_FLOAT_EQ(loaded->GetLabelColor()[0], 232.0f / 255.0f);
        EXPECT_EQ(loaded->GetKnownPlayers(), std::vector<int32_t>({1, 4}));
        EXPECT_EQ(loaded->GetReservedValue(), c.reserved);
    }

    // The known-player count is the record's last list: count, 1, 4.
    std::vector<uint8_t> bytes = SaveToBytes(*location, TEST_ARCHIVE_VERSION);
    // The last three values take 4 bytes each, so the count starts 12 bytes before the end. It now
    // claims far more entries than the two that follow, and the load has to return 0.
    PutInt32Bytes(bytes, bytes.size() - 12, 0x7FFFFFFF);
    QuestLocationPtr hostile(new CQuestLocation(nullptr));
    EXPECT_EQ(LoadFromBytes(*hostile, bytes), 0);
    EXPECT_TRUE(hostile->GetKnownPlayers().empty()) << "a refused record changes nothing";
    EXPECT_EQ(hostile->GetReservedValue(), -1);
}

TEST_F(WorldQuestLocationsTest, GuardiansBlockVisitsUntilDestroyedAndChampionsVisit)
{
    CScopedRecordingPresentation presentation;
    CQuestLocation* location = nullptr;
    m_World->CreateQuestLocation(nullptr, 2, 3, m_Type, {}, 9, "Quest_LostRelic", &location);
    ASSERT_NE(location, nullptr);
    location->SetPosition(250.0f, 350.0f, 0.0f);
    // The 9 passed as facing is odd, so this would fail if it were stored as it is.
    EXPECT_EQ(location->GetFacing() % 2, 0) << "a random facing is one of 0, 2, 4, 6";
    EXPECT_EQ(m_World->GetNumQuestLocations(), 1);

    location->SpawnGuardians();
    EXPECT_EQ(location->GetGuardianEncounters(), std::vector<int32_t>({0})) << "Liklihood 100 always, 0 never";

    // A saved guardian id that resolves to a unit on the tile.
    UnitPtr<CUnit> guardian(new CUnit(nullptr, nullptr, nullptr));
    guardian->SetObjectID(77);
    PlaceOnTile(*guardian, 2, 3);
    // The unit must be in the world before ResolveGuardians runs, as the record holds nothing but
    // the number 77.
    m_World->AddUnit(guardian.get());
    {
        QuestLocationPtr record(new CQuestLocation(nullptr));
        std::vector<uint8_t> bytes = SaveToBytes(*record, TEST_ARCHIVE_VERSION);
        // The three lists end the record: guardians (count 1, id 77), then
        // empty encounters and players.
        bytes.resize(bytes.size() - 12);
        // The cut took away three empty counts of 4 bytes; these 16 bytes put back a list of one
        // ID and two empty lists.
        for (int32_t value : {1, 77, 0, 0}) {
            bytes.resize(bytes.size() + 4);
            PutInt32Bytes(bytes, bytes.size() - 4, value);
        }
        ASSERT_EQ(LoadFromBytes(*location, bytes), 1);
        // The record was saved from a location that was never placed, so the position is set again
        // to share tile (2, 3) with the guardian.
        location->SetPosition(250.0f, 350.0f, 0.0f);
    }
    location->ResolveGuardians();
    ASSERT_EQ(location->GetGuardians().size(), 1u);
    EXPECT_EQ(location->GetGuardians()[0], guardian.get());

    UnitPtr<CTestChampion> champion(new CTestChampion());
    PlaceOnTile(*champion, 2, 3);
    location->OnVisited(champion.get());
    EXPECT_FALSE(location->IsVisited()) << "a guardian on the tile blocks the visit";

    guardian->SetDestroyed(true, false);
    location->OnVisited(champion.get());
    EXPECT_TRUE(location->IsVisited());
    EXPECT_FLOAT_EQ(location->GetLabelColor()[0], 38.0f / 255.0f);
    EXPECT_TRUE(location->GetGuardians().empty()) << "the guardians are let go";
    EXPECT_TRUE(location->IsDestroyed()) << "a destructable location goes";
    EXPECT_EQ(m_World->CountLiveQuestLocations(), 0);

    // Any other unit of the local player is told champions only.
    QuestLocationPtr other = Make();
    UnitPtr<CUnit> soldier(new CUnit(nullptr, nullptr, nullptr));
    // A foreign unit comes first and is refused without a word. The message box count rises to 1
    // only once the unit's owner is the local player.
    m_World->LocalPlayerIndex = soldier->GetOwner() + 1;
    other->OnVisited(soldier.get());
    EXPECT_EQ(presentation.m_Presentation.Count("ShowMessageBox"), 0u);
    m_World->LocalPlayerIndex = soldier->GetOwner();
    other->OnVisited(soldier.get());
    EXPECT_EQ(presentation.m_Presentation.Count("ShowMessageBox"), 1u);
    EXPECT_FALSE(other->IsVisited());
    // The world lets go of the guardian and the location while this test still holds both; the
    // reference from CreateQuestLocation is given back last.
    m_World->Clear();
    location->Release();
}

TEST_F(WorldQuestLocationsTest, SavedSectionRemakesTheLocationsAndRefusesHostileCounts)
{
    CQuestLocation* location = nullptr;
    m_World->CreateQuestLocation(nullptr, 1, 1, m_Type, {0}, 2, "Quest_LostRelic", &location);
    ASSERT_NE(location, nullptr);
    location->Release();
    const int32_t counter = m_World->NextQuestLocationID;
    CSaveArchive out("world", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
    ASSERT_EQ(SaveQuestLocationSection(*m_World, &out), 1);
    const uint8_t* data = nullptr;
    size_t length = 0;
    out.GetBuffer(&data, &length);
    std::vector<uint8_t> section(data, data + length);
    m_World->Clear();
    m_World->NextQuestLocationID = counter;

    // Each load gets a fresh archive that starts at the first byte. The section is captured by
    // reference, so bytes patched further down reach the archive opened after the patch.
    auto open = [&section]() {
        auto archive = std::make_unique<CSaveArchive>("world", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
        EXPECT_EQ(archive->OpenFromMemory(section.data(), section.size(), 0, 1), 1);
        return archive;
    };
    // No map: the check pass refuses a tile it cannot place.
    EXPECT_EQ(LoadQuestLocationSection(*m_World, open().get(), false), 0);
    auto apply = open();
    // The type must be listed for the apply pass to find it by name; without
    // it the record is skipped with a warning.
    ASSERT_EQ(LoadQuestLocationSection(*m_World, apply.get(), true), 1);
    EXPECT_EQ(m_World->GetNumQuestLocations(), 0);
    EXPECT_FALSE(apply->HasError());
    EXPECT_EQ(m_World->NextQuestLocationID, counter);

    // An oversized count at byte 8 must end the load with an error, unlike the unlisted type
    // above, which is skipped and leaves the archive without one.
    PutInt32Bytes(section, 8, 0x7FFFFFFF);
    auto hostile = open();
    EXPECT_EQ(LoadQuestLocationSection(*m_World, hostile.get(), true), 0);
    EXPECT_TRUE(hostile->HasError());
}

TEST_F(WorldQuestLocationsTest, GraphicsNameTheirNodesAndFollowTheQuest)
{
    CScopedRecordingSceneSink scene;
    // One quest, "Quest_LostRelic", whose spawn rating each case sets.
    SmartPtr<CQuestDef> quest;
    quest.Attach(NewQuestDef("Quest_LostRelic"));
    ASSERT_TRUE(quest);
    FinalizeQuestDefs();
    m_Type->SetField("TileDesign", "QuestSite_Shrine");
    const struct
    {
        int32_t rating;
        const char* effect;   // null: none
    } cases[] = {{0, "Quest_White"}, {3, "Quest_Yellow"}, {5, "Quest_Red"}, {6, nullptr}, {-1, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rating);
        quest->SetField("SpawnRating", std::to_string(c.rating).c_str());
        // The sink is shared by all the ratings; clearing it keeps the calls of an earlier case
        // from satisfying the checks of this one.
        scene.m_Sink.m_Calls.clear();
        QuestLocationPtr location = Make();
        location->SetObjectID(12);
        location->SetQuestName("Quest_LostRelic");
        location->BuildGraphic(nullptr);
        const CRecordingSceneSink& sink = scene.m_Sink;
        EXPECT_TRUE(HasCall(sink, "Create TILE_DESIGN QuestLocationNode12|QuestSite_Shrine|"
                                  "gfx/fx/fxo/OrvaneMergedTileDesign.fxo|1"));
        EXPECT_TRUE(HasCall(sink, "Create TACTICAL_ICON QuestLocationIconNode12|" +
                                      std::string(CQuestLocation::DEFAULT_ICON) +
                                      "|gfx/fx/fxo/tactical_icon_batch.fxo|80"))
            << "an empty DrawnIcon draws the toppled castle";
        EXPECT_TRUE(HasCall(sink, "Attach QuestLocationIconNode12|QuestLocationNode12"));
        EXPECT_TRUE(HasCall(sink, "Create HUD_MARKER |HUD_Quest_01.png||1"));
        // Ratings 0, 3 and 5 add one particle node; 6 and -1 have no effect of their own and add
        // none.
        EXPECT_EQ(sink.CallsStartingWith("Create PARTICLES").size(), c.effect != nullptr ? 1u : 0u);
        if (c.effect != nullptr) {
            EXPECT_TRUE(HasCall(sink, std::string("Create PARTICLES ") + c.effect + "|" + c.effect + "||1"));
        }
        CSceneNode* graphic = location->GetGraphic();
        ASSERT_NE(graphic, nullptr);
        EXPECT_STREQ(graphic->GetName(), "QuestLocationIconNode12");
        // GetGraphic handed over a reference, which is given back here so that the node count at
        // the end can reach 0.
        graphic->Release();

        // A taken quest switches the marker once the display changes.
        location->SetQuestTaken(true);
        // The flag is static and so shared by all locations. It is raised for this one update and
        // lowered again, or it would still be set in the next case.
        CQuestLocation::SetDisplayOptionChanged(1);
        location->ApplyGraphicState(nullptr);
        CQuestLocation::SetDisplayOptionChanged(0);
        EXPECT_TRUE(HasCall(sink, "Texture |HUD_Quest_02.png"));
        location->RemoveGraphic();
        EXPECT_EQ(location->PeekHudIcon(), nullptr);
    }
    EXPECT_EQ(scene.m_Sink.GetLiveNodeCount(), 0) << "every node was let go";
    // The test's own hold on the quest goes before the definitions are unloaded.
    quest.Reset();
    UnloadQuestDefs();
}

// Unlike m_Type, this type is made through NewQuestLocationType, which lists it, so the apply pass
// can find it by name. The map is 4 x 2 tiles, which gives the check pass a tile (3, 1) to place
// the location on.
TEST_F(WorldQuestLocationsTest, SavedSectionBringsBackALocationOfAListedType)
{
    CTestGrid grid;
    grid.Build({"LLLL", "LLLL"});
    grid.Map().AddRef();
    m_World->MapData = &grid.Map();
    CQuestLocationType* listed = NewQuestLocationType("QuestSite_Listed");
    ASSERT_NE(listed, nullptr);
    listed->SetField("Name", "Listed Shrine");
    CQuestLocation* location = nullptr;
    m_World->CreateQuestLocation(nullptr, 3, 1, listed, {0, 2}, 4, "Quest_LostRelic", &location);
    ASSERT_NE(location, nullptr);
    location->SetPosition(350.0f, 150.0f, 0.0f);
    location->SetVisitedLook();
    location->Release();
    const int32_t counter = m_World->NextQuestLocationID;

    CSaveArchive out("world", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
    ASSERT_EQ(SaveQuestLocationSection(*m_World, &out), 1);
    const uint8_t* data = nullptr;
    size_t length = 0;
    out.GetBuffer(&data, &length);
    const std::vector<uint8_t> section(data, data + length);
    {
        // Another game: the list lets its locations go.
        CRecursiveLockGuard hold(m_World->QuestLocationLock);
        // Only the list is emptied. The map, which the check pass needs, and the counter stay as
        // they were.
        for (CQuestLocation* old : m_World->QuestLocations) {
            old->Release();
        }
        m_World->QuestLocations.clear();
    }

    for (bool apply : {false, true}) {
        CSaveArchive in("world", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
        ASSERT_EQ(in.OpenFromMemory(section.data(), section.size(), 0, 1), 1);
        ASSERT_EQ(LoadQuestLocationSection(*m_World, &in, apply), 1) << apply;
        EXPECT_EQ(m_World->GetNumQuestLocations(), apply ? 1 : 0);
    }
    CQuestLocation* loaded = m_World->GetQuestLocation(0);
    ASSERT_NE(loaded, nullptr);
    // Comparing pointers shows that the listed type itself was found, not another one of the same
    // name.
    EXPECT_EQ(loaded->PeekType(), listed);
    EXPECT_EQ(loaded->GetName(), "Listed Shrine");
    EXPECT_STREQ(loaded->GetQuestName(), "Quest_LostRelic");
    EXPECT_EQ(loaded->GetKnownPlayers(), std::vector<int32_t>({0, 2}));
    EXPECT_EQ(loaded->GetFacing(), 4);
    EXPECT_FLOAT_EQ(loaded->GetLabelColor()[0], 38.0f / 255.0f);
    EXPECT_EQ(m_World->NextQuestLocationID, counter) << "the saved counter stands";
    loaded->Release();
    // The grid is local to this test and gone by TearDown, so the world is cleared here while its
    // map still exists. The type is released and unloaded after the locations that use it.
    m_World->Clear();
    listed->Release();
    UnloadQuestLocationTypes();
}
