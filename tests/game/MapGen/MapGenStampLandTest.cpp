/*
 * Checks how the generator fills a sea map with land stamps, joins them by bridges, and replays a
 * run from a map seed file. The fixture supplies a map type with spawn targets, a style and a
 * fixed seed, and moves into a scratch folder where seed files can be written. Stamps are read
 * first, the map is rebuilt for each case, and then GenerateStampLand or LoadMapSeedFile places
 * the stamps. Results are judged by the drawn map, the sector use counts and the log, whose
 * "Picked stamp" lines are also the format of a seed file. Runs that are compared must start from
 * the same random seed.
 */
#include "game/MapGen/MapGenerator.h"

#include "game/Map/MapType.h"
#include "game/Map/MapTypeStyleData.h"
#include "game/MapGen/MapGenPathCosts.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/MapGen/MapGenStampTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// WriteSeedFile spells this number out in the file name, so the two have to change together.
constexpr uint32_t STAMP_LAND_TEST_SEED = 4711;

// The sea of MapGenStampTest with a map type and style; the working folder
// is a scratch folder of the test's own, for map seed files.
class MapGenStampLandTest : public MapGenStampTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, because SetUpGenerator at the end works on the generator
        // it provides.
        MapGenStampTest::SetUp();
        m_MapType.SetField("DisplayName", "Small Isles/2");
        m_Style = SmartPtr<CMapTypeStyleData>(new CMapTypeStyleData());
        m_Style->SetField("DisplayName", "Wet..Lands");
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::error_code error;
        m_OldFolder = std::filesystem::current_path(error);
        // The test's name and the fixture's address keep tests that run at the same time out of
        // each other's folders.
        m_Folder = std::filesystem::temp_directory_path(error) /
                   (std::string("sundermoor_seeds_") + info->name() + "_" +
                    std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::remove_all(m_Folder, error);
        std::filesystem::create_directories(m_Folder / "mapseeds", error);
        // Seed files are found relative to the working folder, so the test moves to where
        // WriteSeedFile puts them.
        std::filesystem::current_path(m_Folder, error);
        SetUpGenerator();
    }
    void TearDown() override
    {
        std::error_code error;
        // Leave the scratch folder before deleting it; Windows does not remove a folder that is a
        // process's working folder.
        std::filesystem::current_path(m_OldFolder, error);
        std::filesystem::remove_all(m_Folder, error);
        MapGenStampTest::TearDown();
    }

    // A fresh sea with the map type and style set, seeded alike.
    void Rebuild()
    {
        // Stamps already read stay available after a rebuild, so tests read them once and then
        // rebuild for each case.
        BuildMap();
        SetUpGenerator();
    }
    void SetUpGenerator()
    {
        Generator().SetMapType(&m_MapType);
        Generator().SetMapStyle(m_Style.Get());
        Generator().SetSeed(STAMP_LAND_TEST_SEED);
        // 0 switches Wildlands stamps off whatever the map type says; -1 would take the map type's
        // NumWildlands instead.
        Generator().SetWildlandsCount(0);
        Generator().InitSectorQuotas(0.0f);
    }
    // The targets go into the map type that the generator points to, so they can be set before or
    // after Rebuild, as long as it is before generating.
    void SetTargets(int32_t tiny, int32_t small, int32_t medium, int32_t large)
    {
        m_MapType.SetField("TinySeedSpawns", std::to_string(tiny).c_str());
        m_MapType.SetField("SmallSeedSpawns", std::to_string(small).c_str());
        m_MapType.SetField("MediumSeedSpawns", std::to_string(medium).c_str());
        m_MapType.SetField("LargeSeedSpawns", std::to_string(large).c_str());
    }
    // Islands of one sector, several per Frequency.
    void ReadTinyIslands()
    {
        std::vector<SStampSpec> specs;
        for (int32_t i = 0; i < 12; ++i) {
            // Frequencies run from 1 to 4 in turn, three stamps of each: Isle0 has 1, Isle1 has 2,
            // and Isle4 has 1 again.
            specs.push_back({"Isle" + std::to_string(i), 1 + i % 4, USAGE_TINY});
        }
        ReadStamps(specs);
    }
    void WriteSeedFile(const std::string& text)
    {
        // The name is built from the seed and the two display names. The space and slash of "Small
        // Isles/2" become underscores, and so does the second dot of "Wet..Lands". Opening the
        // file empties an earlier one, and it is closed on return, so a load right afterwards sees
        // the full text.
        std::ofstream file(m_Folder / "mapseeds" / "4711-Small_Isles_2-Wet._Lands.txt");
        file << text;
    }
    // The "Picked stamp" lines of a log.
    static std::string PickedLines(const std::string& log)
    {
        std::istringstream lines(log);
        std::string line;
        std::string picked;
        while (std::getline(lines, line)) {
            if (line.find("Picked stamp ") != std::string::npos) {
                // getline drops the line end, so it is put back; the line is otherwise kept whole,
                // prefix included, as the seed file needs it.
                picked += line + "\n";
            }
        }
        return picked;
    }
    std::vector<std::string> GenerateFromScratch()
    {
        // Seeding right before the call makes the run repeatable. The map is not rebuilt here, so
        // the caller must start from a fresh sea.
        platform::CrtSrand(STAMP_LAND_TEST_SEED);
        Generator().GenerateStampLand({m_Land});
        return Draw();
    }

    // A definition is kept alive at count 0, so the test owns it outright.
    CMapType m_MapType;
    // The generator gets only the bare pointer, so the fixture holds the style for the whole test.
    SmartPtr<CMapTypeStyleData> m_Style;
    std::filesystem::path m_Folder;
    std::filesystem::path m_OldFolder;
};

// The same sea without a terrain type named "Land".
class MapGenStampLandWithoutLandTest : public MapGenStampTest
{
protected:
    // Bridging looks its terrain up by the name "Land", so another name makes that lookup fail
    // while stamps can still be placed.
    const char* LandTypeName() const override { return "Meadow"; }
};

// A sector covered more than once still counts as one here.
int32_t CountSectorsInUse(const CMapGenerator& generator)
{
    int32_t used = 0;
    for (const SMapGenSector& sector : generator.GetInnerSectors()) {
        used += sector.m_Count != 0 ? 1 : 0;
    }
    return used;
}
} // namespace

TEST_F(MapGenStampLandTest, PassesFillTheSectorsAndSkipSizesWithoutStamps)
{
    ReadTinyIslands();
    // Nine tiles each way make this stamp 2 x 2 sectors, so one Continent uses 4 of the 16 inner
    // sectors.
    ReadStamps({{"Continent", 3, USAGE_LARGE, std::vector<std::string>(9, std::string(9, 'L'))}});
    struct SCase
    {
        const char* name;
        float waterPercentage;
        std::vector<int32_t> targets;   // tiny, small, medium, large
        int32_t minimumSectorsInUse;
        int32_t maximumSectorsInUse;
        std::vector<std::string> logged;
        std::vector<std::string> notLogged;
    };
    // In the first case the minimum of 5 is one more than the Continent's 4 sectors, so at least
    // one Tiny stamp was placed although its target is 0. In the second, 75 percent of 16 sectors
    // is 12 water, leaving 4 for land; the Continent fills them, and the smaller sizes are not
    // tried or reported missing despite their targets of 5.
    const SCase cases[] = {
        // No Small stamps: the pass is skipped; Tiny fills every sector.
        {"tiny fills what large left", 0.0f, {0, 3, 0, 1}, 5, 16, {"Need more stamps of size 2"},
         {"Need more stamps of size 4", "Need more stamps of size 1"}},
        // Four land sectors wanted: the Large pass covers them alone.
        {"large alone reaches the land goal", 75.0f, {5, 5, 5, 1}, 4, 4, {}, {"Need more stamps of size"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        // This replaces the 0 percent that Rebuild has just set, so it has to come after it.
        Generator().InitSectorQuotas(c.waterPercentage);
        SetTargets(c.targets[0], c.targets[1], c.targets[2], c.targets[3]);
        CTestLog log;
        platform::CrtSrand(STAMP_LAND_TEST_SEED);
        Generator().GenerateStampLand({m_Land});
        const std::string text = log.Read();
        EXPECT_GE(CountSectorsInUse(Generator()), c.minimumSectorsInUse);
        EXPECT_LE(CountSectorsInUse(Generator()), c.maximumSectorsInUse);
        EXPECT_NE(text.find("Picked stamp Continent"), std::string::npos);
        for (const std::string& line : c.logged) {
            EXPECT_NE(text.find(line), std::string::npos) << line;
        }
        for (const std::string& line : c.notLogged) {
            EXPECT_EQ(text.find(line), std::string::npos) << line;
        }
        // Every stamp touched one placed before it, and the bridges joined
        // what did not: the land is one piece.
        Map().ResetContinentIDs();
        Map().GenerateContinentIDs();
        EXPECT_EQ(Map().GetNumContinents(), 1);
    }
}

// A count of -1 leaves the number of Wildlands stamps to the map type, and a count of 0 or more
// overrides it. A Frequency-5 stamp is expected exactly once in each run.
TEST_F(MapGenStampLandTest, FrequencyFiveAndWildlandsStampsComeBeforeThePassStamps)
{
    ReadTinyIslands();
    // No usage bits: only the Frequency-5 and the Wildlands tries take them.
    ReadStamps({{"Relic", 5, 0}, {"Wilds", 3, 0, {"LLLLL", "LLLLL", "LLLLL", "LLLLL", "LLLLL"}, "Generic", true}});
    SetTargets(6, 0, 0, 0);
    struct SCase
    {
        const char* name;
        int32_t wildlandsCount;
        const char* numWildlands;
        bool wildsPicked;
    };
    const SCase cases[] = {
        {"the map type's count", -1, "1", true},
        {"a map type without wildlands", -1, "0", false},
        {"the settings' count", 1, "0", true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        Generator().SetWildlandsCount(c.wildlandsCount);
        m_MapType.SetField("NumWildlands", c.numWildlands);
        CTestLog log;
        platform::CrtSrand(STAMP_LAND_TEST_SEED);
        Generator().GenerateStampLand({m_Land});
        const std::string text = log.Read();
        const size_t relic = text.find("Picked stamp Relic ");
        ASSERT_NE(relic, std::string::npos);
        // Searching on from just past the first match proves that there is no second one. The
        // space after the name keeps longer names from matching.
        EXPECT_EQ(text.find("Picked stamp Relic ", relic + 1), std::string::npos);
        EXPECT_EQ(text.find("Picked stamp Wilds ") != std::string::npos, c.wildsPicked);
    }
}

TEST_F(MapGenStampLandTest, SeedFileReplaysTheStampsOfTheRunThatLoggedThem)
{
    ReadTinyIslands();
    SetTargets(6, 0, 0, 0);
    // The log is opened before the first run because its lines become the seed file, and it stays
    // open so that the last check covers the replay as well.
    CTestLog log;
    const std::vector<std::string> generated = GenerateFromScratch();
    const std::string picked = PickedLines(log.Read());
    ASSERT_FALSE(picked.empty());
    WriteSeedFile(picked);

    Rebuild();
    // No random seed is set before the replay, so the stamps have to come from the file. The
    // drawing includes any bridges, so the replay must also end with the same joined land.
    EXPECT_EQ(Generator().LoadMapSeedFile(), 1);
    EXPECT_EQ(Draw(), generated);
    EXPECT_EQ(log.Read().find("WARNING: "), std::string::npos);
}

TEST_F(MapGenStampLandTest, UnusableSeedFilesFallBackToTheStampFill)
{
    ReadTinyIslands();
    SetTargets(6, 0, 0, 0);
    // This is the map that a run without a usable seed file must reproduce at the end of the test.
    const std::vector<std::string> generated = GenerateFromScratch();

    // No file: nothing logged, nothing placed.
    Rebuild();
    EXPECT_EQ(Generator().LoadMapSeedFile(), 0);
    EXPECT_EQ(CountLand(), 0);

    const std::string prefix = "Debug Message:  Picked stamp ";
    // The line must agree with the stamp list: Isle1 has Frequency 1 + 1 % 4 = 2.
    const std::string good = prefix + "Isle1 at tile 8,8, with rotation 0.000000, with 1 x 1 sectors, frequency is 2";
    struct SCase
    {
        const char* name;
        std::string line;
    };
    const SCase cases[] = {
        {"a stamp that does not exist", prefix + "Nowhere at tile 8,8, with rotation 0.000000, with 1 x 1 sectors, "
                                                 "frequency is 2"},
        {"a centre off the map", prefix + "Isle1 at tile 24,8, with rotation 0.000000, with 1 x 1 sectors, "
                                          "frequency is 2"},
        {"a stamp reaching past the border", prefix + "Isle1 at tile 1,8, with rotation 0.000000, with 1 x 1 sectors, "
                                                      "frequency is 2"},
        {"a negative centre", prefix + "Isle1 at tile -1,8, with rotation 0.000000, with 1 x 1 sectors, "
                                       "frequency is 2"},
        {"no sectors", prefix + "Isle1 at tile 8,8, with rotation 0.000000, with 0 x 1 sectors, frequency is 2"},
        {"more sectors than the map", prefix + "Isle1 at tile 8,8, with rotation 0.000000, with 1 x 7 sectors, "
                                               "frequency is 2"},
        {"not a quarter turn", prefix + "Isle1 at tile 8,8, with rotation 1.000000, with 1 x 1 sectors, "
                                        "frequency is 2"},
        {"a field that is no number", prefix + "Isle1 at tile 8,eight, with rotation 0.000000, with 1 x 1 sectors, "
                                               "frequency is 2"},
        {"a missing piece", prefix + "Isle1 at tile 8,8, with rotation 0.000000, with 1 by 1 sectors, "
                                     "frequency is 2"},
        {"not a log line", "Isle1,8,8,0,1,1"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        // The good line follows the bad one, so a land count of 0 shows that reading stops at the
        // first failing line instead of skipping it.
        WriteSeedFile(c.line + "\n" + good + "\n");
        CTestLog log;
        EXPECT_EQ(Generator().LoadMapSeedFile(), 0);
        EXPECT_NE(log.Read().find("WARNING: CMapGenerator::LoadMapSeedFile: line 1 of "), std::string::npos);
        EXPECT_EQ(CountLand(), 0);
    }

    // A stamp placed before the failing line stays; the file is not used.
    Rebuild();
    WriteSeedFile(good + "\n" + cases[0].line + "\n");
    EXPECT_EQ(Generator().LoadMapSeedFile(), 0);
    // Isle1 is 5 x 5 tiles, so one placed copy makes 25 tiles of land.
    EXPECT_EQ(CountLand(), 25);

    // The driver then fills the map as it would without the file.
    Rebuild();
    WriteSeedFile(cases[0].line + "\n");
    // The seed is set before the failed load, so the load must not use up random numbers;
    // otherwise the fill below would take other stamps and differ from the first run.
    platform::CrtSrand(STAMP_LAND_TEST_SEED);
    EXPECT_EQ(Generator().LoadMapSeedFile(), 0);
    Generator().GenerateStampLand({m_Land});
    EXPECT_EQ(Draw(), generated);
}

TEST_F(MapGenStampLandTest, DiscsStayInsideTheBorderAndStopAtRefusedTiles)
{
    // The result is the number of tiles painted. The tile test passed last limits painting to
    // water and coastal tiles.
    const auto paint = [this](int32_t x, int32_t y, int32_t radius) {
        return Generator().PaintTerrainDisc(m_Land, x, y, 0, 0, radius, -1, -1, 0,
                                            &CMapGenerator::IsWaterOrCoastalTile);
    };
    // The map is drawn anew on each call, so it shows the latest painting; rows come first, hence
    // y before x.
    const auto at = [this](int32_t x, int32_t y) { return Draw()[size_t(y)][size_t(x)]; };

    EXPECT_GT(paint(3, 3, 3), 0);
    EXPECT_GT(paint(21, 21, 3), 0);
    struct SCase
    {
        int32_t x;
        int32_t y;
        char expected;
    };
    // The radius is inclusive: (6,3) is exactly 3 tiles from (3,3) and is painted, while (6,4) has
    // 3 x 3 + 1 x 1 = 10, more than 9, and is not. (1,3) is within the radius but outside the
    // border.
    const SCase cases[] = {
        {2, 2, 'L'},   {6, 3, 'L'},   {1, 3, 'W'},   {3, 1, 'W'},   {6, 4, 'W'},    // the border at the top left
        {22, 21, 'L'}, {21, 22, 'L'}, {23, 21, 'W'}, {23, 23, 'W'},   // the border's last tile
        {21, 23, 'L'},   // the first row past the band is still scanned, then the scan ends
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(at(c.x, c.y), c.expected);
    }
    // Painted tiles are reserved; painting again finds them done.
    EXPECT_TRUE(Mapper().IsTileReserved(3, 3));
    EXPECT_EQ(paint(3, 3, 3), 0);

    // A reserved tile ends a row once it was touched; an untouched row ends
    // the disc once anything was painted.
    Mapper().ReserveTile(CGridPoint(12, 12));
    // x from 7 to 13 is the full width of a disc of radius 3 around x = 10, so row 14 has no free
    // tile for it.
    for (int32_t x = 7; x <= 13; ++x) {
        Mapper().ReserveTile(CGridPoint(x, 14));
    }
    EXPECT_GT(paint(10, 12, 3), 0);
    EXPECT_EQ(at(11, 12), 'L');
    EXPECT_EQ(at(12, 12), 'W');
    EXPECT_EQ(at(13, 12), 'W');
    // The reserved tile ended only row 12, and row 13 is painted again up to x = 12. Row 14 then
    // gives nothing, which ends the disc, so (10,15) stays water although it is exactly 3 tiles
    // from the centre.
    EXPECT_EQ(at(12, 13), 'L');
    EXPECT_EQ(at(10, 15), 'W');
    // Nothing without a type.
    EXPECT_EQ(Generator().PaintTerrainDisc(nullptr, 10, 10, 0, 0, 2, -1, -1, 0, nullptr), 0);
}

TEST_F(MapGenStampLandTest, BridgesJoinIslandsThatNoLandPathJoins)
{
    ReadStamps({{"Isle", 3}});
    std::vector<SMapGenSector> covered;
    std::vector<std::unique_ptr<CMapStampPlacement>> owned;
    std::vector<CMapStampPlacement*> placements;
    for (int32_t sector : {1, 3}) {
        // With sectors of 4 tiles the centres are 8 and 16, so the 5 x 5 islands cover tiles 6 to
        // 10 and 14 to 18 each way, with open water at 11 to 13 between them.
        const int32_t centre = SECTOR_TILES * sector + SECTOR_TILES;
        auto placement = std::make_unique<CMapStampPlacement>(Stamp("Isle").Get(), centre, centre, 1, 0.0f, 1, 1);
        int32_t minX = 0;
        int32_t minY = 0;
        int32_t maxX = 0;
        int32_t maxY = 0;
        ComputeStampFootprint(*Stamp("Isle"), 0.0f, centre, centre, minX, minY, maxX, maxY);
        placement->SetRect(minX, minY, maxX, maxY);
        ASSERT_EQ(Generator().ApplyStampPlacement(placement.get(), covered), 1);
        // The bare pointer must be taken before the move, which leaves the unique_ptr empty. The
        // placement itself stays where it is, and the owning list keeps it alive for
        // LinkStampLand.
        placements.push_back(placement.get());
        owned.push_back(std::move(placement));
    }
    EXPECT_EQ(covered.size(), 2u);
    EXPECT_EQ(Generator().GetSectorUse(3, 3), 1);
    // These are the facing corners of the two islands, so a path between them needs land across
    // the gap.
    EXPECT_FALSE(Generator().HasLandPath(10, 10, 14, 14, &LandPathCost));
    const int32_t before = CountLand();

    Generator().LinkStampLand(covered, placements);
    EXPECT_GT(CountLand(), before);
    EXPECT_TRUE(Generator().HasLandPath(10, 10, 14, 14, &LandPathCost));
    // The sector lists were rebuilt from the covered sectors.
    EXPECT_EQ(Generator().GetSectorUse(1, 1), 1);
    // Sector (2,2) lies between the islands but was not in the covered list, so land painted by a
    // bridge does not count as use.
    EXPECT_EQ(Generator().GetSectorUse(2, 2), 0);
    // A null placement puts nothing.
    EXPECT_EQ(Generator().ApplyStampPlacement(nullptr, covered), 0);
}

// When the bridge terrain is missing, linking logs a warning and leaves the stamps as they were
// placed.
TEST_F(MapGenStampLandWithoutLandTest, BridgesAreSkippedWithAWarning)
{
    ReadStamps({{"Isle", 3}});
    std::vector<SMapGenSector> covered;
    CMapStampPlacement west(Stamp("Isle").Get(), 8, 8, 1, 0.0f, 1, 1);
    CMapStampPlacement east(Stamp("Isle").Get(), 16, 16, 1, 0.0f, 1, 1);
    ASSERT_EQ(Generator().ApplyStampPlacement(&west, covered), 1);
    ASSERT_EQ(Generator().ApplyStampPlacement(&east, covered), 1);
    // Drawn after both stamps are down, so an equal drawing later means that linking itself
    // changed no tile.
    const std::vector<std::string> before = Draw();
    CTestLog log;
    Generator().LinkStampLand(covered, {&west, &east});
    EXPECT_NE(log.Read().find("WARNING: CMapGenerator::LinkStampLand: no terrain type \"Land\""), std::string::npos);
    EXPECT_EQ(Draw(), before);
}
