/*
 * Checks map types and their styles at three levels: a style's fields, weights and range rolls, a
 * single map type's archive form, and the list of map types that the XML loader fills. The archive
 * tests write bytes with MapTypeBytes, reopen them from memory and compare what a second object
 * reads. The list is shared by the whole program, so the list tests run in a fixture that empties
 * it before and after. Find and Get calls that return a map type or style hand over a reference,
 * which the tests release or give to a SmartPtr through Attach.
 */
#include "game/Map/MapType.h"

#include "platform/os/CrtRandom.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Map/MapDataDefClasses.h"
#include "tests/engine/Core/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace
{
// The bytes of an archive of that version holding what write put in.
std::vector<uint8_t> MapTypeBytes(int32_t version, const std::function<void(CSaveArchive&)>& write)
{
    // Unlike a bare tile form, these bytes keep the archive header, because OpenFromMemory takes
    // the version from it.
    CSaveArchive archive("MapTypes", version, TEST_ARCHIVE_BUILD, 1);
    write(archive);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    archive.GetBuffer(&bytes, &length);
    return std::vector<uint8_t>(bytes, bytes + length);
}

// The map types of the XML given, read through the definition registry.
class MapTypeListTest : public testing::Test
{
protected:
    MapTypeListTest()
    {
        // Map types left by an earlier test would change the counts and indices checked here, so
        // the list is emptied before use. The classes have to be registered because Read finds
        // them through the registry.
        DeleteAllMapTypes();
        RegisterMapDataDefClasses();
        RegisterDataDefTypes();
    }
    ~MapTypeListTest() override { DeleteAllMapTypes(); }

    static void Read(const std::string& xml)
    {
        GenericLoadXMLBuffer(xml.data(), xml.size(), "MapTypes.xml", nullptr, nullptr, 0);
    }

    static std::string MapTypeXml(const char* name, int32_t width, int32_t height, int tactical = 0)
    {
        // The name goes into the attribute as it stands, so it must not hold characters that XML
        // would need escaped.
        return std::string("\t<MapType InternalName=\"") + name + "\">\n\t\t<MapSectorWidth>" +
               std::to_string(width) + "</MapSectorWidth>\n\t\t<MapSectorHeight>" + std::to_string(height) +
               "</MapSectorHeight>\n\t\t<TacticalBattle>" + std::to_string(tactical) + "</TacticalBattle>\n" +
               "\t</MapType>\n";
    }

    static int32_t SizeClassOf(const char* name)
    {
        CMapType* mapType = FindMapTypeByName(name);
        if (mapType == nullptr) {
            // The value -99 marks a map type that was not found, as -1 already means one without a
            // size class.
            return -99;
        }
        const int32_t sizeClass = mapType->GetSizeClass();
        mapType->Release();
        return sizeClass;
    }
};
} // namespace

TEST(MapTypeStyleData, RangeRollsStayBelowTheMaximum)
{
    struct SCase
    {
        int32_t min;
        int32_t max;
        std::set<int32_t> allowed;
    };
    // The maximum is left out, so 2..5 gives 2, 3 or 4. An equal pair gives that one value, and a
    // minimum above the maximum gives 0.
    const SCase cases[] = {
        {2, 5, {2, 3, 4}},
        {5, 5, {5}},
        {5, 2, {0}},
        {-3, -1, {-3, -2}},
    };
    // A fixed seed makes the rolls repeatable. With 200 rolls over at most three values, each
    // allowed value turns up, so the sets can be compared for equality, which also catches a value
    // outside the range.
    platform::CrtSrand(7);
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        std::set<int32_t> seen;
        for (int i = 0; i < 200; ++i) {
            seen.insert(CMapTypeStyleData::RollRange(c.min, c.max));
        }
        EXPECT_EQ(seen, c.allowed);
    }
}

TEST(MapTypeStyleData, StampStyleWeightsAreMatchedExactly)
{
    SmartPtr<CMapTypeStyleData> style(new CMapTypeStyleData());
    EXPECT_EQ(style->SetField("Forests", "2.5"), 1);
    EXPECT_FLOAT_EQ(style->GetStampStyleWeight(8), 2.5f);
    EXPECT_FLOAT_EQ(style->GetStampStyleWeightTotal(), 2.5f);
    // The refused spelling must leave the weight stored under the right one untouched.
    EXPECT_EQ(style->SetField("forests", "4"), 0);
    EXPECT_FLOAT_EQ(style->GetStampStyleWeight(8), 2.5f);
    // Other names are matched without regard to case.
    EXPECT_EQ(style->SetField("shardbasequantitymax", "6"), 1);
    EXPECT_EQ(style->GetRangeValue(CMapTypeStyleData::SHARD_BASE_QUANTITY_MAX), 6);
    // The total grows by the weight that is set: 2.5 + 1.0 = 3.5.
    style->SetStampStyleWeight(8, 1.0f);
    EXPECT_FLOAT_EQ(style->GetStampStyleWeightTotal(), 3.5f);
    // Index 8 is the last weight. Setting index 9 is ignored, and reading it gives 0.
    style->SetStampStyleWeight(9, 1.0f);
    EXPECT_FLOAT_EQ(style->GetStampStyleWeight(9), 0.0f);
}

TEST(MapTypeStyleData, EachTagIsTakenByItsOwnLetterRule)
{
    using FRead = float (*)(const CMapTypeStyleData&);
    // Lambdas without captures turn into plain function pointers, so the table can hold a reader
    // per row. The range readers convert to float to fit the one signature.
    const FRead generic = [](const CMapTypeStyleData& s) { return s.GetStampStyleWeight(0); };
    const FRead firstRange = [](const CMapTypeStyleData& s) {
        return float(s.GetRangeValue(CMapTypeStyleData::ISLAND_SPAWN_SIZE_MIN));
    };
    const FRead lastRange = [](const CMapTypeStyleData& s) {
        return float(s.GetRangeValue(CMapTypeStyleData::NUM_FORESTS_MAX));
    };
    const FRead waterMax = [](const CMapTypeStyleData& s) { return s.GetWaterPercentageMax(); };
    const FRead total = [](const CMapTypeStyleData& s) { return s.GetStampStyleWeightTotal(); };
    struct SCase
    {
        const char* name;
        int taken;
        FRead read;
        float expected;
    };
    // Stamp style names need their exact letters, so GENERIC is refused, and the total of 0 shows
    // that no weight took the value. Range and water names ignore case but must match in full: one
    // letter missing, one too many or three names run together are refused.
    const SCase cases[] = {
        {"Generic", 1, generic, 7.0f},
        {"GENERIC", 0, total, 0.0f},
        {"islandspawnsizemin", 1, firstRange, 7.0f},
        {"NUMFORESTSMAX", 1, lastRange, 7.0f},
        {"waterPercentageMAX", 1, waterMax, 7.0f},
        {"NumForestsMa", 0, lastRange, 0.0f},
        {"NumForestsMaxx", 0, lastRange, 0.0f},
        {"IslandSpawnSizeMinIslandSpawnSizeMinIslandSpawnSizeMin", 0, firstRange, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CMapTypeStyleData> style(new CMapTypeStyleData());
        EXPECT_EQ(style->SetField(c.name, "7"), c.taken);
        EXPECT_FLOAT_EQ(c.read(*style), c.expected);
    }
}

TEST(MapType, StoredFormReadsBack)
{
    CMapType written;
    written.SetInternalName("MediumMaps", 1);
    const std::pair<const char*, const char*> fields[] = {
        {"MapSectorWidth", "6"},        {"MapSectorHeight", "5"},          {"TinySeedSpawns", "9"},
        {"NumWildlands", "3"},          {"WaterPercentageMin", "30"},      {"WaterPercentageMax", "45.5"},
        {"ResearchRateMultiplier", "0.8"}, {"DisplayName", "Medium"},      {"MaxSupportedPlayers", "6"},
    };
    for (const auto& [name, value] : fields) {
        ASSERT_EQ(written.SetField(name, value), 1) << name;
    }
    // Unlike the range names of a style, a map type's field names need their exact letters. The
    // width therefore stays 6, as the read below confirms.
    EXPECT_EQ(written.SetField("mapsectorwidth", "9"), 0);
    SmartPtr<CMapTypeStyleData> style;
    // The style is added after the map type's fields are set. It answers the map type's 45.5 as
    // its own water maximum, although that field is not set on the style.
    style.Attach(written.AddStyle("Medium_Islands"));
    style->SetField("ShardBaseQuantityMin", "2");
    style->SetField("Swamps", "0.5");
    EXPECT_FLOAT_EQ(style->GetWaterPercentageMax(), 45.5f);

    const std::vector<uint8_t> bytes = MapTypeBytes(230, [&](CSaveArchive& archive) { written.Save(&archive); });
    CSaveArchive archive("MapTypes", 230, TEST_ARCHIVE_BUILD, 0);
    ASSERT_EQ(archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
    CMapType read;
    ASSERT_EQ(read.Load(&archive), 1);
    EXPECT_STREQ(read.GetInternalName(), "MediumMaps");
    EXPECT_EQ(read.GetSectorWidth(), 6);
    EXPECT_EQ(read.GetTinySeedSpawns(), 9);
    EXPECT_EQ(read.GetNumWildlands(), 3);
    EXPECT_EQ(read.GetMaxSupportedPlayers(), 6);
    EXPECT_FLOAT_EQ(read.GetWaterPercentageMax(), 45.5f);
    EXPECT_FLOAT_EQ(read.GetResearchRateMultiplier(), 0.8f);
    EXPECT_EQ(read.GetDisplayName(), "Medium");
    SmartPtr<CMapTypeStyleData> readStyle;
    // Style names are found without regard to case.
    readStyle.Attach(read.GetStyleByName("medium_islands"));
    ASSERT_TRUE(readStyle);
    EXPECT_FLOAT_EQ(readStyle->GetStampStyleWeight(7), 0.5f);
    // The total has to be right after loading as well, though no weight has been set on this
    // object by hand.
    EXPECT_FLOAT_EQ(readStyle->GetStampStyleWeightTotal(), 0.5f);
    EXPECT_EQ(readStyle->GetRangeValue(CMapTypeStyleData::SHARD_BASE_QUANTITY_MIN), 2);
}

// Archives of older versions lack the fields added since; a map type read
// from them keeps its starting values there and reads nothing too many.
TEST(MapType, OlderArchivesHoldFewerFields)
{
    struct SCase
    {
        int32_t version;
        int32_t tiny;
        int32_t wildlands;
        float waterMax;
        float researchRate;
    };
    // Versions 110, 74, 23 and 7 are the last ones without the research rate, the water
    // percentages, the wildlands and the tiny seed spawns. Up to version 7 the tiny count is
    // expected as 36 less 4, 3, 2 and 1, the first values of the loop below, which gives 26.
    const SCase cases[] = {
        {230, 9, 3, 45.5f, 0.8f},
        {110, 9, 3, 45.5f, 1.0f},
        {74, 9, 3, 0.0f, 1.0f},
        {23, 9, 0, 0.0f, 1.0f},
        {7, 36 - 4 - 3 - 2 - 1, 0, 0.0f, 1.0f},
        {6, 36 - 4 - 3 - 2 - 1, 0, 0.0f, 1.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        const std::vector<uint8_t> bytes = MapTypeBytes(c.version, [&](CSaveArchive& a) {
            CMapType named;
            named.SetInternalName("MediumMaps", 1);
            // The qualified call writes just the base class part. The map type's own fields follow
            // by hand, in the order in which Load reads them, so that those newer than the version
            // can be left out.
            named.CDataDefObject::Save(&a);
            a.WriteInt32(6);
            a.WriteInt32(5);
            a.WriteFloat(1.0f);
            a.WriteFloat(1.0f);
            a.WriteInt32(1);
            if (c.version > 7) {
                a.WriteInt32(9);
            }
            for (int32_t value : {4, 3, 2, 1, 2, 8, 2, 0, 1}) {
                a.WriteInt32(value);
            }
            a.WriteString("Medium");
            a.WriteInt32(0);
            if (c.version > 23) {
                a.WriteInt32(3);
            }
            if (c.version > 74) {
                a.WriteFloat(30.0f);
                a.WriteFloat(45.5f);
            }
            if (c.version > 110) {
                a.WriteFloat(0.8f);
            }
            // This marker stands right behind the map type. Reading it back after the load proves
            // that Load took neither too few nor too many bytes.
            a.WriteInt32(0x5A5A);
        });
        // The reader is made with version 230, but the older version in the header of the bytes
        // decides which fields are read.
        CSaveArchive archive("MapTypes", 230, TEST_ARCHIVE_BUILD, 0);
        ASSERT_EQ(archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
        CMapType read;
        ASSERT_EQ(read.Load(&archive), 1);
        EXPECT_EQ(read.GetTinySeedSpawns(), c.tiny);
        EXPECT_EQ(read.GetNumWildlands(), c.wildlands);
        EXPECT_FLOAT_EQ(read.GetWaterPercentageMax(), c.waterMax);
        EXPECT_FLOAT_EQ(read.GetResearchRateMultiplier(), c.researchRate);
        EXPECT_EQ(archive.ReadInt32(), 0x5A5A);
    }
}

TEST(MapType, ShortArchiveChangesNothing)
{
    CMapType written;
    written.SetInternalName("Wide", 1);
    written.SetField("MapSectorWidth", "9");
    std::vector<uint8_t> bytes = MapTypeBytes(230, [&](CSaveArchive& archive) { written.Save(&archive); });
    // The cut falls at the end, so the stored width of 9 is still intact. The width must
    // nevertheless stay 3, which means that Load may not change the object before it has read
    // everything.
    bytes.resize(bytes.size() - 6);
    CSaveArchive archive("MapTypes", 230, TEST_ARCHIVE_BUILD, 0);
    ASSERT_EQ(archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
    CMapType read;
    read.SetField("MapSectorWidth", "3");
    EXPECT_EQ(read.Load(&archive), 0);
    EXPECT_EQ(read.GetSectorWidth(), 3);
}

TEST_F(MapTypeListTest, MapTypesAreClassifiedBySize)
{
    Read("<MapTypes>\n" + MapTypeXml("TinyMaps", 4, 3) + MapTypeXml("SmallMaps", 5, 4) +
         MapTypeXml("MediumMaps", 6, 5) + MapTypeXml("LargeMaps", 8, 6) + MapTypeXml("DuelMaps", 3, 2) +
         MapTypeXml("SmallToo", 4, 5) + MapTypeXml("HugeMaps", 10, 8) + MapTypeXml("Battle", 1, 1, 1) +
         MapTypeXml("SmallMaps", 5, 4) + "</MapTypes>\n");
    // Nine entries are read but SmallMaps comes twice, and a repeated name does not add a second
    // map type.
    EXPECT_EQ(GetNumMapTypes(), 8u);
    ClassifyMapTypes();
    // TinyMaps, SmallMaps, MediumMaps and LargeMaps set the classes 1 to 4; the smaller DuelMaps
    // gets 0 and the larger HugeMaps 5. SmallToo is 4 by 5 against the 5 by 4 of SmallMaps and
    // shares its class, so swapping the sides makes no difference. Battle is tactical and stays at
    // -1.
    const std::pair<const char*, int32_t> cases[] = {
        {"DuelMaps", 0}, {"TinyMaps", 1}, {"SmallMaps", 2}, {"SmallToo", 2},
        {"MediumMaps", 3}, {"LargeMaps", 4}, {"HugeMaps", 5}, {"Battle", -1},
    };
    for (const auto& [name, sizeClass] : cases) {
        EXPECT_EQ(SizeClassOf(name), sizeClass) << name;
    }
    EXPECT_EQ(GetMapTypeIndexByDisplayName("nothing"), -1);
}

TEST_F(MapTypeListTest, WithoutAllFourReferenceTypesNothingIsClassified)
{
    // MediumMaps is missing, so even the reference types that are present keep -1.
    Read("<MapTypes>\n" + MapTypeXml("TinyMaps", 4, 3) + MapTypeXml("SmallMaps", 5, 4) +
         MapTypeXml("LargeMaps", 8, 6) + "</MapTypes>\n");
    ClassifyMapTypes();
    EXPECT_EQ(SizeClassOf("TinyMaps"), -1);
    EXPECT_EQ(SizeClassOf("LargeMaps"), -1);
}

TEST_F(MapTypeListTest, StylesAreReadInsideTheirMapType)
{
    Read("<MapTypes>\n\t<MapType InternalName=\"Vast\">\n\t\t<DisplayName>Vast</DisplayName>\n"
         "\t\t<WaterPercentageMin>20</WaterPercentageMin>\n\t\t<WaterPercentageMax>35</WaterPercentageMax>\n"
         "\t\t<MapStyle InternalName=\"Vast_Fens\">\n\t\t\t<DisplayName>Fens</DisplayName>\n"
         "\t\t\t<Swamps>3</Swamps>\n\t\t</MapStyle>\n\t</MapType>\n</MapTypes>\n");
    CMapType* vast = FindMapTypeByDisplayName("Vast");
    ASSERT_NE(vast, nullptr);
    // Attach takes over the reference from the lookup, so it is released even when a later ASSERT
    // leaves the test early.
    SmartPtr<CMapType> hold;
    hold.Attach(vast);
    ASSERT_EQ(vast->GetStyleCount(), 1u);
    SmartPtr<CMapTypeStyleData> fens;
    fens.Attach(vast->GetStyleByDisplayName("FENS"));
    ASSERT_TRUE(fens);
    // The style has no water tag of its own and answers the 35 of the map type around it.
    EXPECT_FLOAT_EQ(fens->GetWaterPercentageMax(), 35.0f);
    EXPECT_FLOAT_EQ(fens->GetStampStyleWeight(7), 3.0f);
    EXPECT_EQ(GetMapTypeIndexByDisplayName("Vast"), 0);
}

TEST_F(MapTypeListTest, TheWholeListTravelsInTheDefinitionStream)
{
    Read("<MapTypes>\n" + MapTypeXml("TinyMaps", 4, 3) + MapTypeXml("Battle", 1, 1, 1) + "</MapTypes>\n");
    SmartPtr<CMapType> tiny;
    tiny.Attach(FindMapTypeByName("TinyMaps"));
    ASSERT_TRUE(tiny);
    SmartPtr<CMapTypeStyleData> style;
    style.Attach(tiny->AddStyle("Tiny_Fens"));
    // The test gives up its own references first, so that they don't keep the old objects alive
    // past DeleteAllMapTypes.
    tiny.Reset();
    style.Reset();

    const std::vector<uint8_t> bytes = MapTypeBytes(230, [](CSaveArchive& archive) { SaveAllMapTypes(archive); });
    DeleteAllMapTypes();
    EXPECT_EQ(GetNumMapTypes(), 0u);
    CSaveArchive archive("MapTypes", 230, TEST_ARCHIVE_BUILD, 0);
    ASSERT_EQ(archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
    ASSERT_EQ(LoadAllMapTypes(archive), 1);
    ASSERT_EQ(GetNumMapTypes(), 2u);
    SmartPtr<CMapType> battle;
    // The list keeps its order in the stream: Battle was read second and is found at index 1
    // again.
    battle.Attach(GetMapTypeByIndex(1));
    ASSERT_TRUE(battle);
    EXPECT_STREQ(battle->GetInternalName(), "Battle");
    EXPECT_EQ(battle->IsTacticalBattle(), 1);
    tiny.Attach(FindMapTypeByName("TinyMaps"));
    ASSERT_TRUE(tiny);
    // The style was added in code and not read from the XML, and it still travels with its map
    // type.
    EXPECT_EQ(tiny->GetStyleCount(), 1u);
}
