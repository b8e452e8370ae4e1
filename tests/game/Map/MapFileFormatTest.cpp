/*
 * Checks the comma-separated text records of the map file in both directions: each Format function
 * turns a record into text and the matching Parse function fills a record from it. The parsers
 * write into a record the caller has prepared, and a missing or empty value leaves the field as it
 * was, so starting values are part of the format. Round trips cover every kind of record, while
 * the tests after them pin the exact text, the starting values and the handling of malformed
 * input.
 */
#include "game/Map/MapFileFormat.h"

#include "../../engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
// Formats the record, parses the text into a record holding the reader's
// starting values, and compares.
template <class Record>
testing::AssertionResult RoundTrips(const Record& record, std::string (*format)(const Record&),
                                    void (*parse)(const char*, Record&), const Record& start = Record())
{
    const std::string text = format(record);
    // A field the text does not carry keeps its value from start, so a record passes only if it
    // agrees with start there. The last number of an NPC spawn, for one, is not written and has to
    // be -1 in the record compared.
    Record read = start;
    parse(text.c_str(), read);
    if (read == record) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "text '" << text << "' did not read back as written";
}

SMapFileImprovement MakeCity()
{
    SMapFileImprovement city;
    city.x = 10;
    city.y = 12;
    city.name = "Kell Harbour";
    city.typeName = "CityCenter";
    city.owner = 2;
    city.value1 = 1;
    city.value2 = 3;
    city.value3 = -1;
    city.tileCount = 2;
    city.tiles[0] = {10, 12, 7};
    // The largest unsigned 32-bit value, to show that the third number of a tile is not squeezed
    // into a signed range.
    city.tiles[1] = {11, 12, 4294967295u};
    return city;
}
} // namespace

TEST(MapFileFormat, EveryRecordKindReadsBackAsWritten)
{
    SMapFileTileRun run;
    run.count = 37;
    run.tile = {4, 2, 5, -1, -30.25f, 1};
    // The reader cuts this float to a whole number, so a fraction here could not survive the round
    // trip. The point record below uses whole values because its writer cuts them.
    SMapFileForest forest{3, 4, "Forest_3_4", "SwampForest01", 12, 6.0f};
    SMapFileForest emptyNames{3, 4, "", "", 0, 2.0f};
    SMapFileRiverTile river{7, 8, 2, {1, 0, 2, 0}};
    SMapFileObject object{5, 6, MAP_OBJECT_WORLD_PROP, "Statue01", "WorldProp", 9, 1, -1, -1, 1, 1.5f, 1};
    SMapFileObject objectWithoutName{5, 6, MAP_OBJECT_RESOURCE, "", "IronOre", 0, 0, 3, -1, 1, 1.0f, 0};
    SMapFileObject wildlands;
    wildlands.x = 20;
    wildlands.y = 21;
    wildlands.objectName = "HauntedMarsh";
    // The type name is not part of a placement's text; the parser fills in this constant. The
    // record has to hold it beforehand or the comparison would fail.
    wildlands.typeName = WILDLANDS_TILE_KIND_NAME;
    wildlands.owner = 270;
    SMapFileImprovement farm;
    farm.x = 4;
    farm.y = 5;
    farm.typeName = "Farm";
    SMapFileNPCSpawn npc{1, 2, "Hermit", 1, 40, 3, 7, 0, -1};
    SMapFileQuestSpawn quest{9, 9, "RandomQuest", 0, 3};
    SMapFileCreatureSpawn creature{14, 15, "WolfPack", 0, 25, 2, 3, -1, 0, -1, "Alpha"};
    SMapFileCreatureSpawn creatureNoSecond{14, 15, "WolfPack", 0, 25, 2, 3, 1, 0, -1, ""};

    // The record types differ, so each round trip is wrapped in a function without arguments that
    // fits one table. The lambdas refer to the local records above and must not outlive this test.
    const std::pair<const char*, std::function<testing::AssertionResult()>> cases[] = {
        {"TileData", [&] { return RoundTrips(run, FormatTileRun, ParseTileRun); }},
        {"TerrainTypeInfo",
         [&] { return RoundTrips(SMapFileTerrainName{7, "Grassland"}, FormatTerrainName, ParseTerrainName); }},
        {"TileMod", [&] { return RoundTrips(SMapFileTileValue{3, 4, 12}, FormatTileMod, ParseTileValue); }},
        {"BlockedTile, unsigned type",
         [&] { return RoundTrips(SMapFileTileValue{3, 4, -1}, FormatBlockedTile, ParseTileValue); }},
        {"ForestData", [&] { return RoundTrips(forest, FormatForest, ParseForest); }},
        {"ForestData, empty names", [&] { return RoundTrips(emptyNames, FormatForest, ParseForest); }},
        {"RiverTileData", [&] { return RoundTrips(river, FormatRiverTile, ParseRiverTile); }},
        {"point", [&] { return RoundTrips(SMapFilePoint{12.0f, -3.0f}, FormatPoint, ParsePoint); }},
        {"StartLoc", [&] { return RoundTrips(SMapFileStartLocation{30, 31, 2}, FormatStartLocation,
                                             ParseStartLocation); }},
        {"MapObjectData", [&] { return RoundTrips(object, FormatMapObject, ParseMapObject); }},
        {"MapObjectData, empty object name",
         [&] { return RoundTrips(objectWithoutName, FormatMapObject, ParseMapObject); }},
        {"WildlandsPlacementTile",
         [&] { return RoundTrips(wildlands, FormatWildlandsPlacement, ParseWildlandsPlacement); }},
        {"NPCSpawn", [&] { return RoundTrips(npc, FormatNPCSpawn, ParseNPCSpawn); }},
        {"QuestSpawn", [&] { return RoundTrips(quest, FormatQuestSpawn, ParseQuestSpawn); }},
        {"CreatureSpawn", [&] { return RoundTrips(creature, FormatCreatureSpawn, ParseCreatureSpawn); }},
        {"CreatureSpawn, no second name",
         [&] { return RoundTrips(creatureNoSecond, FormatCreatureSpawn, ParseCreatureSpawn); }},
        {"RandomGoodieHut",
         [&] { return RoundTrips(SMapFileGoodieHut{6, 7, 2, 3}, FormatGoodieHut, ParseGoodieHut); }},
        {"MinorFaction",
         [&] { return RoundTrips(SMapFileMinorFaction{8, 9, "Mirefolk"}, FormatMinorFaction, ParseMinorFaction,
                                 SMapFileMinorFaction{0, 0, ""}); }},
        {"TriggerTile",
         [&] { return RoundTrips(SMapFileTriggerTile{1, 2, 3, 4}, FormatTriggerTile, ParseTriggerTile); }},
    };
    for (const auto& [name, check] : cases) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(check());
    }

    // Improvements are handled apart because their parser returns a result, which does not fit the
    // signature RoundTrips takes. The farm covers an empty name and no tiles.
    for (const SMapFileImprovement& improvement : {MakeCity(), farm}) {
        SCOPED_TRACE(improvement.name);
        SMapFileImprovement read;
        ASSERT_EQ(ParseImprovement(FormatImprovement(improvement).c_str(), read), 1);
        EXPECT_EQ(read, improvement);
    }
}

TEST(MapFileFormat, RecordsAreWrittenInTheFileSyntax)
{
    SMapFileTileRun run;
    run.count = 8;
    // The text does not follow the order of the members: the height and the last member are
    // written before the third and fourth, giving 55.000000,1,3,-1.
    run.tile = {0, 2, 3, -1, 55.0f, 1};
    SMapFileImprovement farm;
    farm.x = 4;
    farm.y = 5;
    farm.typeName = "Farm";
    // Floats get six decimals, except in points, which are cut towards zero: -3.2 becomes -3.
    // Blocked tiles and start locations write -1 as unsigned 4294967295. The 99 in the NPC and
    // creature records has no place in the text. An empty name still leaves its comma, so the
    // values behind it keep their positions.
    const std::pair<std::string, std::string> cases[] = {
        {FormatTileRun(run), "8,0,2,55.000000,1,3,-1"},
        {FormatBlockedTile({1, 2, -1}), "1,2,4294967295"},
        {FormatPoint({12.7f, -3.2f}), "12,-3"},
        {FormatStartLocation({5, 6, -1}), "5,6,4294967295"},
        {FormatForest({1, 2, "F", "Oak", 3, 2.75f}), "1,2,F,Oak,3,2.750000"},
        {FormatImprovement(MakeCity()), "10,12,Kell Harbour,CityCenter,2,1,3,-1,2,10,12,7,11,12,4294967295"},
        {FormatImprovement(farm), "4,5,,Farm,9,0,-1,-1,0"},
        {FormatNPCSpawn({1, 2, "Hermit", 1, 40, 3, 7, 0, 99}), "1,2,Hermit,1,40,3,7,0"},
        {FormatCreatureSpawn({1, 2, "Wolf", 0, 25, 2, 3, 4, 5, 99, "Alpha"}), "1,2,Wolf,0,25,2,3,4,5,Alpha"},
        {FormatWildlandsPlacement({3, 4, 0, "Marsh", "WildlandsTile", 90}), "3,4,Marsh,90"},
    };
    for (const auto& [written, expected] : cases) {
        EXPECT_EQ(written, expected);
    }
}

TEST(MapFileFormat, MissingAndEmptyValuesKeepTheirStartingValues)
{
    SMapFileTileRun empty;
    ParseTileRun("", empty);
    EXPECT_EQ(empty, SMapFileTileRun());

    SMapFileTileRun shortRun;
    // Only the first two values are present; the rest of the tile keeps its defaults, such as -1
    // for the second terrain index.
    ParseTileRun("5,1", shortRun);
    EXPECT_EQ(shortRun.count, 5);
    EXPECT_EQ(shortRun.tile.category, 1);
    EXPECT_EQ(shortRun.tile.secondTerrainIndex, -1);

    // An empty value in the middle stays in its place: the values after it
    // do not shift.
    SMapFileObject object;
    ParseMapObject("5,6,3,,IronOre,2", object);
    EXPECT_EQ(object.objectName, "");
    EXPECT_EQ(object.typeName, "IronOre");
    EXPECT_EQ(object.owner, 2);
    EXPECT_EQ(object.level, -1);

    SMapFileNPCSpawn npc;
    ParseNPCSpawn("1,2,,0,5,-1", npc);
    EXPECT_EQ(npc.name, "");
    EXPECT_EQ(npc.spawnRating, 5);
    EXPECT_EQ(npc.value7, -1);
    EXPECT_EQ(npc.value8, 1);

    SMapFileCreatureSpawn creature;
    // The two empty values leave value7 and value8 at their defaults of -1 and 1, while the 7
    // behind them still lands in value9.
    ParseCreatureSpawn("1,2,Wolf,0,25,2,,,7,Alpha", creature);
    EXPECT_EQ(creature.value7, -1);
    EXPECT_EQ(creature.value8, 1);
    EXPECT_EQ(creature.value9, 7);
    EXPECT_EQ(creature.secondName, "Alpha");

    SMapFileObject placement;
    // The owner is missing and stays 0, but the type name is set even though the text never
    // mentions it.
    ParseWildlandsPlacement("3,4,Marsh", placement);
    EXPECT_EQ(placement.x, 3);
    EXPECT_EQ(placement.objectName, "Marsh");
    EXPECT_EQ(placement.typeName, "WildlandsTile");
    EXPECT_EQ(placement.owner, 0);
}

TEST(MapFileFormat, ForestFloatValueIsCutToAWholeNumber)
{
    SMapFileForest forest;
    // FormatForest writes the fraction, as in 2.750000, so reading such a record and writing it
    // again loses the 0.75.
    ParseForest("1,2,F,Oak,3,2.75", forest);
    EXPECT_FLOAT_EQ(forest.floatValue, 2.0f);
}

TEST(MapFileFormat, CommasInNamesAreWrittenAsSemicolons)
{
    CTestLog log;
    SMapFileImprovement city = MakeCity();
    // Written as it is, the comma would split the name into two values and push the type, owner
    // and tiles one place along.
    city.name = "Kell, the Harbour";
    const std::string text = FormatImprovement(city);
    EXPECT_EQ(log.Count("WARNING: "), 1u);

    SMapFileImprovement read;
    ASSERT_EQ(ParseImprovement(text.c_str(), read), 1);
    // The semicolon is not turned back into a comma on reading, so the changed name is lasting;
    // the warning is the only trace of it.
    EXPECT_EQ(read.name, "Kell; the Harbour");
    EXPECT_EQ(read.typeName, city.typeName);
    EXPECT_EQ(read.tileCount, 2);
    EXPECT_EQ(read.tiles[1].x, 11);
}

TEST(MapFileFormat, ImprovementRecordsOfTheWrongShape)
{
    struct SCase
    {
        const char* name;
        const char* text;
        int result;
        int32_t tileCount;
        size_t warnings;
    };
    // A record needs nine values before its tiles; the first text has seven and is rejected. A
    // ninth value of 0 drops the triples that follow. In the third text 1,2,3 makes one tile and
    // the leftover 4,5 brings a warning, yet the record is accepted. Of five full triples the
    // first four are kept, without a warning.
    const SCase cases[] = {
        {"fewer than nine values", "4,5,,Farm,9,0,-1", 0, 0, 1},
        {"no tiles switched on", "4,5,,Farm,9,0,-1,-1,0,1,2,3", 1, 0, 0},
        {"a broken triple", "4,5,,Farm,9,0,-1,-1,1,1,2,3,4,5", 1, 1, 1},
        {"more than four tiles", "4,5,,Farm,9,0,-1,-1,5,1,1,0,2,2,0,3,3,0,4,4,0,5,5,0", 1, 4, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        SMapFileImprovement read;
        // A marker: a rejected record must leave the caller's values alone, so 77 has to be there
        // afterwards.
        read.value1 = 77;
        EXPECT_EQ(ParseImprovement(c.text, read), c.result);
        EXPECT_EQ(read.tileCount, c.tileCount);
        EXPECT_EQ(log.Count("WARNING: "), c.warnings);
        if (c.result == 0) {
            EXPECT_EQ(read.value1, 77);
        }
    }
}

TEST(MapFileFormat, NumbersReadAsTheCLibraryReadsThem)
{
    SMapFileTileValue blocked;
    // Leading blanks are skipped, text that does not start with a number reads as 0, and the
    // unsigned 4294967295 comes back as -1, the form in which FormatBlockedTile wrote it.
    ParseTileValue("  7,x9,4294967295", blocked);
    EXPECT_EQ(blocked.x, 7);
    EXPECT_EQ(blocked.y, 0);
    EXPECT_EQ(blocked.value, -1);

    SMapFileTileRun run;
    // The fourth value is the height. A nan is replaced by 0, since it would otherwise spread
    // through every later calculation with that height.
    ParseTileRun("1,0,0,nan,0,0,0", run);
    EXPECT_EQ(run.tile.height, 0.0f);

    // The terrain name record reads no more than its first 63 characters.
    SMapFileTerrainName entry;
    // The "2," uses up two of the 63 characters, so 61 of the 80 letters remain.
    ParseTerrainName(("2," + std::string(80, 'T')).c_str(), entry);
    EXPECT_EQ(entry.name.size(), MAX_TERRAIN_RECORD_CHARS - 2);
}
