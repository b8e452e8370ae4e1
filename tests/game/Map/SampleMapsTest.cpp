/*
 * Loads the sample maps through the game's map loader and checks what comes out of them. A fixture
 * registers the data classes and holds two folder sets, one pointing at the installed test data
 * and one at a scratch folder. The first test checks known contents and a log free of errors and
 * warnings. The second writes each sample into the scratch folder, loads the copy by the same
 * name, and compares both the loaded images and the bytes on disk. The last looks at one campaign
 * map for its kinds of triggers, results and restrictions, then sends those through a write and a
 * read as well.
 */
#include "game/Map/MapFileLoader.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Map/MapDataDefClasses.h"
#include "game/Map/MapFolders.h"
#include "game/Map/MapSaver.h"
#include "game/Triggers/GameTriggerResult.h"
#include "game/Triggers/TriggerElementText.h"
#include "../../engine/Core/TestLog.h"
#include "../../platform/os/ScratchFolder.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

namespace
{
// Empty for a missing file.
std::string ReadFile(const std::string& path)
{
    // Binary mode keeps line endings as they are on disk, which the byte-for-byte comparisons
    // depend on.
    std::ifstream in(path, std::ios::binary);
    // A stream that failed to open yields an iterator equal to the end iterator, so the string
    // comes out empty instead of the read failing.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Compares by formatted element text, in order, so two separately loaded objects with the same
// content count as equal. A difference shows up in the test output as readable text.
void ExpectSameTriggers(const std::vector<SmartPtr<CGameTrigger>>& a, const std::vector<SmartPtr<CGameTrigger>>& b)
{
    // A size mismatch returns from this helper only, which keeps the loop from indexing past the
    // shorter list. The calling test runs on, with the failure recorded.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(FormatTriggerElement(*a[i]), FormatTriggerElement(*b[i]));
    }
}

// Works as ExpectSameTriggers does, with the text of the restriction element as the measure of
// equality.
void ExpectSameRestrictions(const std::vector<SmartPtr<CGameRestriction>>& a,
                            const std::vector<SmartPtr<CGameRestriction>>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(FormatRestrictionElement(*a[i]), FormatRestrictionElement(*b[i]));
    }
}

// Takes the original first and the copy second. Plain expectations are used, so one run reports
// every field that differs, not just the first. A field added to the map image needs its own line
// here, or its loss in a round trip is caught only by the byte comparison.
void ExpectSameImage(const CMapSaver& a, const CMapSaver& b)
{
    EXPECT_EQ(a.GetDisplayName(), b.GetDisplayName());
    EXPECT_EQ(a.GetTileWidth(), b.GetTileWidth());
    EXPECT_EQ(a.GetTileHeight(), b.GetTileHeight());
    EXPECT_EQ(a.GetSectorWidth(), b.GetSectorWidth());
    EXPECT_EQ(a.GetSectorHeight(), b.GetSectorHeight());
    EXPECT_EQ(a.GetSectorTileWidth(), b.GetSectorTileWidth());
    EXPECT_EQ(a.GetSectorTileHeight(), b.GetSectorTileHeight());
    EXPECT_EQ(a.GetSpecialMap(), b.GetSpecialMap());
    EXPECT_EQ(a.GetRandomizeStartLocations(), b.GetRandomizeStartLocations());
    EXPECT_EQ(a.GetTiles(), b.GetTiles());
    EXPECT_EQ(a.GetTerrainNames(), b.GetTerrainNames());
    EXPECT_EQ(a.GetStartLocations(), b.GetStartLocations());
    EXPECT_EQ(a.GetRandomStartPoints(), b.GetRandomStartPoints());
    EXPECT_EQ(a.GetAttackerStarts(), b.GetAttackerStarts());
    EXPECT_EQ(a.GetDefenderStarts(), b.GetDefenderStarts());
    EXPECT_EQ(a.GetRandomResources(), b.GetRandomResources());
    EXPECT_EQ(a.GetEscapePoints(), b.GetEscapePoints());
    EXPECT_EQ(a.GetRandomGoodieHuts(), b.GetRandomGoodieHuts());
    EXPECT_EQ(a.GetBlockedTiles(), b.GetBlockedTiles());
    EXPECT_EQ(a.GetTileMods(), b.GetTileMods());
    EXPECT_EQ(a.GetForests(), b.GetForests());
    EXPECT_EQ(a.GetSwampForests(), b.GetSwampForests());
    EXPECT_EQ(a.GetRiverTiles(), b.GetRiverTiles());
    EXPECT_EQ(a.GetMapObjects(), b.GetMapObjects());
    EXPECT_EQ(a.GetImprovements(), b.GetImprovements());
    EXPECT_EQ(a.GetCities(), b.GetCities());
    EXPECT_EQ(a.GetWildlandsPlacements(), b.GetWildlandsPlacements());
    EXPECT_EQ(a.GetNPCSpawns(), b.GetNPCSpawns());
    EXPECT_EQ(a.GetQuestSpawns(), b.GetQuestSpawns());
    EXPECT_EQ(a.GetCreatureSpawns(), b.GetCreatureSpawns());
    EXPECT_EQ(a.GetMinorFactions(), b.GetMinorFactions());
    // Triggers and restrictions are lists of pointers to objects, so they go through the text
    // helpers instead of a direct comparison of the lists.
    ExpectSameTriggers(a.GetTriggers(), b.GetTriggers());
    ExpectSameRestrictions(a.GetRestrictions(), b.GetRestrictions());
}

// The test framework builds a new fixture for each test, so the registrations run again and the
// scratch folder starts anew each time.
class SampleMapsTest : public testing::Test
{
protected:
    SampleMapsTest()
    {
        RegisterMapDataDefClasses();
        RegisterDataDefTypes();
        // Only the data folder is set for the installed samples, and only the user folder for the
        // copies. A load with m_Copies is therefore not pointed at the samples, and a copy that
        // was never written cannot pass by way of the original.
        m_Install.dataFolder = std::string(GetTestDataDir()) + "/Data";
        // The empty file is there for its folders: Maps and Maps/TacticalMaps must exist before
        // WriteXML puts the copies into them.
        m_Scratch.Write("user/Maps/TacticalMaps/.keep", "");
        m_Copies.userFolder = m_Scratch.Path() + "/user";
    }

    SmartPtr<CMapSaver> Load(const std::string& name, int tactical, const SMapFolders& folders)
    {
        SmartPtr<CMapSaver> image;
        // The loader's raw pointer goes straight into the smart pointer. A failed load shows as an
        // empty one, so callers assert on the result before they use it.
        image.Attach(LoadMapFileFrom(name.c_str(), tactical, nullptr, folders));
        return image;
    }

    CScratchFolder m_Scratch;
    SMapFolders m_Install;
    SMapFolders m_Copies;
};
} // namespace

TEST_F(SampleMapsTest, SampleMapsLoadWithoutComplaint)
{
    // The log is set up before the first load and counted after the last, so the two zero counts
    // at the end cover all three maps.
    CTestLog log;
    SmartPtr<CMapSaver> vale = Load("Highmoor_Vale", 0, m_Install);
    ASSERT_TRUE(vale);
    EXPECT_EQ(vale->GetTileWidth(), 64);
    // All 4096 tiles must have been written, so a file that leaves tiles out fails here even if
    // its width is right.
    EXPECT_EQ(vale->GetTilesWritten(), 64 * 64);
    // The world map uses every kind of record of the map file.
    EXPECT_FALSE(vale->GetStartLocations().empty());
    EXPECT_FALSE(vale->GetRandomStartPoints().empty());
    EXPECT_EQ(vale->GetTerrainNames().size(), 12u) << "the common terrains and the pasture";
    EXPECT_FALSE(vale->GetTileMods().empty());
    EXPECT_FALSE(vale->GetForests().empty());
    EXPECT_FALSE(vale->GetSwampForests().empty());
    EXPECT_FALSE(vale->GetRiverTiles().empty());
    EXPECT_FALSE(vale->GetBlockedTiles().empty());
    EXPECT_EQ(vale->GetMapObjects().size(), 8u);
    EXPECT_EQ(vale->GetCities().size(), 1u);
    EXPECT_EQ(vale->GetImprovements().size(), 1u);
    EXPECT_FALSE(vale->GetNPCSpawns().empty());
    EXPECT_FALSE(vale->GetQuestSpawns().empty());
    EXPECT_EQ(vale->GetCreatureSpawns().size(), 2u);
    EXPECT_FALSE(vale->GetRandomResources().empty());
    EXPECT_FALSE(vale->GetRandomGoodieHuts().empty());
    EXPECT_FALSE(vale->GetMinorFactions().empty());
    EXPECT_FALSE(vale->GetWildlandsPlacements().empty());
    // The shrine's tile trigger, then the triggers that act in any game.
    ASSERT_EQ(vale->GetTriggers().size(), 6u);
    // The assertion on the trigger count above guards this index, and the assertion on the result
    // count guards the reads of the first result.
    EXPECT_EQ(vale->GetTriggers()[0]->GetWorldTiles().size(), 2u);
    ASSERT_EQ(vale->GetTriggers()[0]->GetResults().size(), 1u);
    EXPECT_STREQ(vale->GetTriggers()[0]->GetResults()[0]->GetElementTag(), "TriggerResultPopupDialog");
    EXPECT_STREQ(vale->GetTriggers()[0]->GetResults()[0]->GetInternalName(), "Trigger_ShrineFound_Popup");

    // The second argument marks a tactical map, and IsTactical must give the same 1 back from the
    // loaded image.
    SmartPtr<CMapSaver> field = Load("T_Generic_01", 1, m_Install);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->IsTactical(), 1);
    EXPECT_EQ(field->GetAttackerStarts().size(), 10u);
    EXPECT_EQ(field->GetDefenderStarts().size(), 10u);
    EXPECT_EQ(field->GetEscapePoints().size(), 2u);

    SmartPtr<CMapSaver> tiny = Load("Tiny_Test", 0, m_Install);
    ASSERT_TRUE(tiny);
    // This 64 is the number of tiles written, unlike the 64 expected of the first map's width.
    EXPECT_EQ(tiny->GetTilesWritten(), 64);
    EXPECT_EQ(log.Count("ERROR: "), 0u);
    EXPECT_EQ(log.Count("WARNING: "), 0u);
}

// Reading a sample and writing it gives the sample's bytes back (the samples
// are written as the game writes maps), and reading the copy gives the same
// image.
TEST_F(SampleMapsTest, SampleMapsSurviveAWriteAndAReadUnchanged)
{
    struct SCase
    {
        const char* name;
        int tactical;
        // Path of the map file relative to the user folder for the copy, and equally to the data
        // folder for the sample. For T_Generic_01 it is "Maps/TacticalMaps/T_Generic_01.xml" under
        // both, so the one string serves to write the copy and to find the file it is compared
        // with.
        const char* copy;
    };
    const SCase cases[] = {
        {"Highmoor_Vale", 0, "Maps/Highmoor_Vale.xml"},
        {"Tiny_Test", 0, "Maps/Tiny_Test.xml"},
        {"Ashen_Ford", 0, "Maps/Ashen_Ford.xml"},
        {"City_Test", 0, "Maps/City_Test.xml"},
        {"Graphics_Test", 0, "Maps/Graphics_Test.xml"},
        {"T_Generic_01", 1, "Maps/TacticalMaps/T_Generic_01.xml"},
        {"Tactical_Woodland_Clearing", 1, "Maps/TacticalMaps/Tactical_Woodland_Clearing.xml"},
        // The maps of online games (also in the multiplayer map archive).
        {"custom-Skirmish-Two Rivers", 0, "Maps/custom-Skirmish-Two Rivers.xml"},
        {"seed-small-Vale", 0, "Maps/seed-small-Vale.xml"},
        {"T_Ford_01", 1, "Maps/TacticalMaps/T_Ford_01.xml"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CMapSaver> original = Load(c.name, c.tactical, m_Install);
        // An assertion here leaves the whole test, so the maps after a failing one are not tried
        // in that run.
        ASSERT_TRUE(original);
        const std::string copyPath = m_Copies.userFolder + "/" + c.copy;
        ASSERT_EQ(original->WriteXML(copyPath.c_str(), 1), S_OK);

        // The same bare name is used as for the original, and only the folder set differs. This
        // checks that a map written to this path is found again by name.
        SmartPtr<CMapSaver> copy = Load(c.name, c.tactical, m_Copies);
        ASSERT_TRUE(copy);
        ExpectSameImage(*original, *copy);

        const std::string samplePath = m_Install.dataFolder + "/" + c.copy;
        // The scratch folder reads relative to its own root, hence the "user/" in front, which
        // matches the user folder set in the fixture. Comparing bytes also catches changes in
        // layout or order that the loaded image does not show.
        EXPECT_EQ(m_Scratch.Read(std::string("user/") + c.copy), ReadFile(samplePath));
        // The trigger file's path is derived from the map's path on both sides. Where neither file
        // exists, two empty strings are compared and the check holds.
        EXPECT_EQ(ReadFile(GetMapTriggerFilePath(copyPath)), ReadFile(GetMapTriggerFilePath(samplePath)));
    }
}

// The first campaign scenario's trigger file shows every trigger, result and
// restriction kind, and comes back the same through a write and a read.
TEST_F(SampleMapsTest, CampaignTriggerFileHoldsEveryKind)
{
    CTestLog log;
    const std::string path = m_Install.dataFolder + "/Maps/Campaigns/Highmoor_Exile.xml";
    // The loader is given a full path with its extension here, not a bare map name as in the other
    // tests.
    SmartPtr<CMapSaver> exile = Load(path, 0, m_Install);
    ASSERT_TRUE(exile);
    // Sets drop repeats and order, so the comparisons below ask only that each kind occurs at
    // least once and that no unexpected kind occurs.
    std::set<int32_t> triggerKinds;
    std::set<int32_t> resultKinds;
    std::set<int32_t> restrictionKinds;
    for (const SmartPtr<CGameTrigger>& trigger : exile->GetTriggers()) {
        triggerKinds.insert(trigger->GetTriggerType());
        for (const CGameTriggerResult* result : trigger->GetResults()) {
            resultKinds.insert(result->GetResultType());
        }
    }
    for (const SmartPtr<CGameRestriction>& restriction : exile->GetRestrictions()) {
        restrictionKinds.insert(restriction->GetRestrictionType());
    }
    std::set<int32_t> allResults;
    // Builds the kinds 0 to 20 without 15, which makes 20 expected result kinds.
    for (int32_t kind = 0; kind <= 20; ++kind) {
        if (kind != 15) {
            allResults.insert(kind);
        }
    }
    // Kinds 2 and 3 are left out of the expected triggers, and their presence in the file would
    // fail the test just as a missing kind would.
    EXPECT_EQ(triggerKinds, (std::set<int32_t>{0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(resultKinds, allResults);
    EXPECT_EQ(restrictionKinds, (std::set<int32_t>{0, 1, 2}));
    // Counted before the write, so these two checks speak only of loading the sample.
    EXPECT_EQ(log.Count("ERROR: "), 0u);
    EXPECT_EQ(log.Count("WARNING: "), 0u);

    // The copy goes directly into Maps, a folder the fixture has made, and not into a Campaigns
    // folder like the sample's.
    const std::string copyPath = m_Copies.userFolder + "/Maps/Highmoor_Exile.xml";
    ASSERT_EQ(exile->WriteXML(copyPath.c_str(), 1), S_OK);
    SmartPtr<CMapSaver> copy = Load(copyPath, 0, m_Copies);
    ASSERT_TRUE(copy);
    // Only triggers and restrictions are compared for this map. The rest of its image is not
    // checked here.
    ExpectSameTriggers(exile->GetTriggers(), copy->GetTriggers());
    ExpectSameRestrictions(exile->GetRestrictions(), copy->GetRestrictions());
}
