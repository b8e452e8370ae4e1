/*
 * Checks the reset values of CMapSettings, the counts it works out from frequency options, and its
 * stored form. The storage tests save into an in-memory archive, in places alter the raw bytes,
 * and load them into a fresh object, so they depend on the exact order in which Save writes its
 * words. Some counts are drawn at random when their option is set, so the seed has to come first
 * where a result must repeat. The last test also fills the shared table of map types and empties
 * it again.
 */
#include "game/Map/MapSettings.h"

#include "platform/os/CrtRandom.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Map/MapDataDefClasses.h"
#include "game/Map/MapType.h"
#include "../../engine/Core/ArchiveBytes.h"
#include "../../engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
// The bytes of an archive of that version holding what write put in.
std::vector<uint8_t> SettingsBytes(int32_t version, const std::function<void(CSaveArchive&)>& write)
{
    CSaveArchive archive("Settings", version, TEST_ARCHIVE_BUILD, 1);
    write(archive);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    archive.GetBuffer(&bytes, &length);
    return std::vector<uint8_t>(bytes, bytes + length);
}

// Appends the value low byte first, the order the archive reads: 0x5A5A becomes 5A 5A 00 00. Going
// through uint32_t keeps the shift well defined for negative values.
void AppendInt32(std::vector<uint8_t>& bytes, int32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(uint8_t(uint32_t(value) >> (8 * i)));
    }
}

SmartPtr<CMapSettings> MakeSettings()
{
    return SmartPtr<CMapSettings>(new CMapSettings());
}
} // namespace

TEST(MapSettings, FreshSettingsHoldTheirResetValues)
{
    SmartPtr<CMapSettings> settings = MakeSettings();
    EXPECT_TRUE(settings->IsRandomMap());
    EXPECT_EQ(settings->GetVictoryOption(2), 1);
    EXPECT_EQ(settings->GetWildlandsFrequency(), 2);
    EXPECT_EQ(settings->GetNamedEntryIndex(), 10000);
    EXPECT_EQ(settings->GetMapTypeInternalName(), nullptr);
    EXPECT_EQ(settings->GetMapTypeSizeClass(), -1);
    EXPECT_FLOAT_EQ(settings->GetResearchRateMultiplier(), 1.0f);
    EXPECT_FLOAT_EQ(settings->GetSectorMarginWidth(), 0.5f);

    EXPECT_EQ(settings->GetPlacementChoice(6), -1);
    // Slots run from 0 to 5. Slot 6 reads as -1 and a write to it is dropped, while 5 is the last
    // one that stores.
    settings->SetPlacementChoice(6, 4);
    settings->SetPlacementChoice(5, 4);
    EXPECT_EQ(settings->GetPlacementChoice(5), 4);
    settings->SetMapFile("Islands", 1);
    EXPECT_FALSE(settings->IsRandomMap());
    settings->SetMapFileFlag(1);
    EXPECT_FALSE(settings->IsRandomMap());
    settings->ClearMapFile();
    EXPECT_TRUE(settings->IsRandomMap());
    settings->SetVictoryOption(CMapSettings::VICTORY_SPELL, 0);
    settings->Reset();
    EXPECT_EQ(settings->GetVictoryOption(CMapSettings::VICTORY_SPELL), 1);
    EXPECT_EQ(settings->GetPlacementChoice(5), 0);
}

TEST(MapSettings, DerivedCountsFollowTheirFormulas)
{
    SmartPtr<CMapSettings> settings = MakeSettings();
    // Each step adds 37.5 huts and the fraction is dropped: option 1 gives 37, and option 3 gives
    // 112 from 112.5.
    const std::pair<int32_t, int32_t> huts[] = {{0, 0}, {1, 37}, {2, 75}, {3, 112}, {4, 150}};
    for (const auto& [option, count] : huts) {
        settings->SetGoodieHutFrequency(option);
        EXPECT_EQ(settings->GetGoodieHutCount(), count) << option;
    }
    // The setters draw from the generator that CrtSrand seeds, so many seeds are tried to check
    // the range and not one lucky value. Option 0 means no dungeons, but it can still give one
    // forest and gives at least 49 for the spawn density.
    for (uint32_t seed = 1; seed < 60; ++seed) {
        platform::CrtSrand(seed);
        settings->SetDungeonFrequency(0);
        EXPECT_EQ(settings->GetDungeonCount(), 0);
        settings->SetForestQuantity(0);
        EXPECT_GE(settings->GetForestCount(), 0);
        EXPECT_LE(settings->GetForestCount(), 1);
        settings->SetSpawnDensityOption(0);
        EXPECT_GE(settings->GetSpawnDensityCount(), 49);
        EXPECT_LE(settings->GetSpawnDensityCount(), 64);
        settings->SetDungeonFrequency(2);
        EXPECT_GE(settings->GetDungeonCount(), 40);
        EXPECT_LE(settings->GetDungeonCount(), 49);
    }
    // No style is set here, and the quantity is then 4.
    settings->RollStyleQuantity();
    EXPECT_EQ(settings->GetShardBaseQuantity(), 4);
}

TEST(MapSettings, ASeedGivesTheSameCountsEveryTime)
{
    // PrepareForGeneration has to run before the setters, because it plants the seed that their
    // draws follow. Called after them, it would leave the counts to whatever was drawn earlier. A
    // null type and style are accepted.
    auto roll = [](int32_t seed) {
        SmartPtr<CMapSettings> settings = MakeSettings();
        settings->PrepareForGeneration(nullptr, nullptr, seed);
        settings->SetForestQuantity(3);
        settings->SetDungeonFrequency(3);
        settings->SetSpawnDensityOption(4);
        return std::vector<int32_t>{settings->GetSeed(), settings->GetForestCount(), settings->GetDungeonCount(),
                                    settings->GetSpawnDensityCount()};
    };
    EXPECT_EQ(roll(1234), roll(1234));
    EXPECT_EQ(roll(1234)[0], 1234);
}

TEST(MapSettings, WildlandsCountFollowsTheFrequency)
{
    struct SCase
    {
        int32_t frequency;
        int32_t count;
        int32_t adjusted;
    };
    // Frequency 2 leaves a count of 5 as it is, 1 lowers it to 4 but keeps a count of 1 at 1, and
    // 3 and 4 raise it to 6 and 7. The unknown frequency 9 changes nothing, and a negative count
    // ends as 0.
    const SCase cases[] = {
        {0, 5, 0}, {1, 1, 1}, {1, 5, 4}, {2, 5, 5}, {3, 5, 6}, {4, -3, 0}, {4, 5, 7}, {9, 5, 5}, {2, -2, 0},
    };
    SmartPtr<CMapSettings> settings = MakeSettings();
    for (const SCase& c : cases) {
        settings->SetWildlandsFrequency(c.frequency);
        EXPECT_EQ(settings->AdjustWildlandsCount(c.count), c.adjusted) << c.frequency << " " << c.count;
    }
}

TEST(MapSettings, StoredFormReadsBack)
{
    SmartPtr<CMapSettings> written = MakeSettings();
    written->SetWorldName("Vale");
    written->SetMapFile("Highmoor_Vale", 1);
    written->SetSeed(77);
    written->SetForestQuantity(2);
    written->SetGoodieHutFrequency(3);
    written->SetQuestFrequency(4);
    // This 3 and the 12 below differ from the reset values 2 and 10000, so a field that Load
    // passed over would show.
    written->SetWildlandsFrequency(3);
    written->SetNamedEntryIndex(12);
    written->SetGamePacing(0);
    written->SetSinglePlayer(0);
    written->SetVictoryOption(CMapSettings::VICTORY_DIPLOMATIC, 0);
    written->SetVictoryOption(CMapSettings::VICTORY_CONQUEST, 1);
    written->SetPlacementChoice(3, 9);

    CTestLog log;
    const std::vector<uint8_t> bytes = SettingsBytes(230, [&](CSaveArchive& archive) { written->Save(&archive); });
    CSaveArchive archive("Settings", 230, TEST_ARCHIVE_BUILD, 0);
    ASSERT_EQ(archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
    SmartPtr<CMapSettings> read = MakeSettings();
    ASSERT_EQ(read->Load(&archive), 1);
    EXPECT_EQ(read->GetWorldName(), "Vale");
    EXPECT_EQ(read->GetMapFileName(), "Highmoor_Vale");
    EXPECT_EQ(read->GetSeed(), 77);
    // The count was drawn at random, so the drawn number itself has to be stored; the option alone
    // could give another.
    EXPECT_EQ(read->GetForestCount(), written->GetForestCount());
    EXPECT_EQ(read->GetGoodieHutCount(), 112);
    EXPECT_EQ(read->GetQuestOption(), 4);
    EXPECT_EQ(read->GetWildlandsFrequency(), 3);
    EXPECT_EQ(read->GetNamedEntryIndex(), 12);
    EXPECT_EQ(read->GetGamePacing(), 0);
    EXPECT_EQ(read->IsSinglePlayer(), 0);
    EXPECT_EQ(read->GetVictoryOption(CMapSettings::VICTORY_DIPLOMATIC), 0);
    EXPECT_EQ(read->GetPlacementChoice(3), 9);
    EXPECT_EQ(read->GetMapType(), nullptr);
    EXPECT_EQ(log.Count("Loaded saved game with map file: Highmoor_Vale"), 1u);
}

TEST(MapSettings, OlderArchivesKeepTheResetValuesOfLaterFields)
{
    SmartPtr<CMapSettings> written = MakeSettings();
    written->SetWildlandsFrequency(4);
    written->SetNamedEntryIndex(3);
    struct SCase
    {
        int32_t version;
        int32_t wildlands;
        int32_t namedEntry;
    };
    // Version 222 has neither field, 224 has the wildlands frequency and 225 has both. A missing
    // one must come out as its reset value, 2 or 10000.
    const SCase cases[] = {{222, 2, 10000}, {224, 4, 10000}, {225, 4, 3}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        // The stream of that version: the later words left out where it had none.
        const std::vector<uint8_t> full = SettingsBytes(230, [&](CSaveArchive& archive) { written->Save(&archive); });
        std::vector<uint8_t> bytes(full.begin(), full.end());
        // Header version, then drop the words the older version lacks: the
        // reserved choice and wildlands frequency follow the pacing word, then
        // the named-entry index.
        const size_t pacingEnd = 8 + (4 + 0) + (4 + 0) + 27 * 4 + 4 + 4;
        bytes[0] = uint8_t(c.version);
        bytes[1] = 0;
        // The later word goes first, so that its removal does not move the two erased next.
        // Version 222 loses 12 bytes in all, 224 loses 4.
        if (c.version <= 224) {
            bytes.erase(bytes.begin() + pacingEnd + 8, bytes.begin() + pacingEnd + 12);
        }
        if (c.version <= 222) {
            bytes.erase(bytes.begin() + pacingEnd, bytes.begin() + pacingEnd + 8);
        }
        // The reader is made for 230, yet Load must go by the version in the header bytes.
        CSaveArchive archive("Settings", 230, TEST_ARCHIVE_BUILD, 0);
        ASSERT_EQ(archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
        SmartPtr<CMapSettings> read = MakeSettings();
        ASSERT_EQ(read->Load(&archive), 1);
        EXPECT_EQ(read->GetWildlandsFrequency(), c.wildlands);
        EXPECT_EQ(read->GetNamedEntryIndex(), c.namedEntry);
        EXPECT_EQ(read->GetPlacementChoice(0), 0);
        // Nothing left over means that Load read just the words this version holds.
        EXPECT_EQ(archive.GetRemaining(), 0u);
    }
}

// The table holds six placement choices: a longer stored list is read past
// without writing beyond the table, and a damaged record changes nothing.
TEST(MapSettings, PlacementChoicesBeyondSixAreSkipped)
{
    SmartPtr<CMapSettings> written = MakeSettings();
    std::vector<uint8_t> bytes = SettingsBytes(230, [&](CSaveArchive& archive) { written->Save(&archive); });
    // Cuts off the stored count and its six choices, the last seven words of the record, to put a
    // list of nine in their place.
    bytes.resize(bytes.size() - 7 * 4);
    AppendInt32(bytes, 9);
    for (int32_t i = 0; i < 9; ++i) {
        AppendInt32(bytes, 100 + i);
    }
    // A marker behind the list: reading it back after Load proves that all nine values were
    // consumed, including the three that have no slot.
    AppendInt32(bytes, 0x5A5A);

    CTestLog log;
    CSaveArchive archive("Settings", 230, TEST_ARCHIVE_BUILD, 0);
    ASSERT_EQ(archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
    SmartPtr<CMapSettings> read = MakeSettings();
    ASSERT_EQ(read->Load(&archive), 1);
    EXPECT_EQ(read->GetPlacementChoice(5), 105);
    EXPECT_EQ(archive.ReadInt32(), 0x5A5A);
    EXPECT_EQ(log.Count("WARNING: "), 1u);

    // Takes away the count, the nine values and the marker, 1 + 9 + 1 = 11 words, and then leaves
    // a huge count with no values behind it.
    std::vector<uint8_t> hostile(bytes.begin(), bytes.end() - 11 * 4);
    AppendInt32(hostile, 0x7FFFFFFF);
    CSaveArchive damaged("Settings", 230, TEST_ARCHIVE_BUILD, 0);
    ASSERT_EQ(damaged.OpenFromMemory(hostile.data(), hostile.size(), 0, 1), 1);
    SmartPtr<CMapSettings> untouched = MakeSettings();
    untouched->SetPlacementChoice(0, 42);
    untouched->SetWorldName("Kept");
    EXPECT_EQ(untouched->Load(&damaged), 0);
    // Load may change the settings only once the whole record has proved readable, so even the
    // world name keeps its old value.
    EXPECT_EQ(untouched->GetPlacementChoice(0), 42);
    EXPECT_EQ(untouched->GetWorldName(), "Kept");
}

// A stored size in sectors is kept up to the largest map (192 tiles a side,
// 12 sectors of 16); beyond it, or below 0, the record names no map and is
// refused before a world could be sized from it.
TEST(MapSettings, SectorSizesBeyondTheLargestMapAreRefused)
{
    struct SCase
    {
        int32_t across;
        int32_t down;
        int result;
    };
    // Each side is checked by itself: 13 x 4 is only 52 sectors, fewer than the 144 of 12 x 12,
    // and is refused all the same. A size of 0 x 0 passes.
    const SCase cases[] = {{12, 12, 1}, {0, 0, 1}, {13, 4, 0}, {4, 13, 0}, {262249, 256, 0}, {-1, 4, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.across) + " x " + std::to_string(c.down));
        SmartPtr<CMapSettings> written = MakeSettings();
        written->SetSectorSize(c.across, c.down);
        const std::vector<uint8_t> bytes =
            SettingsBytes(230, [&](CSaveArchive& archive) { written->Save(&archive); });
        CTestLog log;
        CSaveArchive archive("Settings", 230, TEST_ARCHIVE_BUILD, 0);
        ASSERT_EQ(archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
        SmartPtr<CMapSettings> read = MakeSettings();
        // A size unlike any stored one, so that a refused load shows as 2 x 3 still in place.
        read->SetSectorSize(2, 3);
        EXPECT_EQ(read->Load(&archive), c.result);
        EXPECT_EQ(archive.HasError(), c.result == 0);
        EXPECT_EQ(read->GetSectorWidth(), c.result == 1 ? c.across : 2);
        EXPECT_EQ(read->GetSectorHeight(), c.result == 1 ? c.down : 3);
        EXPECT_EQ(log.Count("outside the largest map of 12 x 12"), c.result == 1 ? 0u : 1u);
    }
}

TEST(MapSettings, MapTypeAndStyleAreFoundByNameOnLoading)
{
    // The map type table outlives a single test, so it is emptied first. The classes are
    // registered before the XML that uses them is loaded.
    DeleteAllMapTypes();
    RegisterMapDataDefClasses();
    RegisterDataDefTypes();
    const std::string xml = "<MapTypes>\n\t<MapType InternalName=\"Vast\">\n\t\t<MapSectorWidth>9</MapSectorWidth>\n"
                            "\t\t<MapSectorHeight>7</MapSectorHeight>\n"
                            "\t\t<MapSectorMarginWidth>2.5</MapSectorMarginWidth>\n"
                            "\t\t<MapStyle InternalName=\"Vast_Fens\">\n\t\t\t<ShardBaseQuantityMin>6</ShardBaseQuantityMin>\n"
                            "\t\t\t<ShardBaseQuantityMax>6</ShardBaseQuantityMax>\n\t\t</MapStyle>\n"
                            "\t</MapType>\n</MapTypes>\n";
    GenericLoadXMLBuffer(xml.data(), xml.size(), "MapTypes.xml", nullptr, nullptr, 0);
    SmartPtr<CMapType> vast;
    vast.Attach(FindMapTypeByName("Vast"));
    ASSERT_TRUE(vast);
    SmartPtr<CMapTypeStyleData> fens;
    fens.Attach(vast->GetStyleByName("Vast_Fens"));
    ASSERT_TRUE(fens);

    SmartPtr<CMapSettings> written = MakeSettings();
    // A type without a style is not taken, and the map type stays null.
    written->SetMapTypeAndStyle(vast.Get(), nullptr);
    EXPECT_EQ(written->GetMapType(), nullptr);
    written->PrepareForGeneration(vast.Get(), fens.Get(), 5);
    EXPECT_EQ(written->GetSectorWidth(), 9);
    EXPECT_FLOAT_EQ(written->GetSectorMarginWidth(), 2.5f);
    EXPECT_EQ(written->GetSizeValue(), 5);
    written->RollStyleQuantity();
    // Minimum and maximum are both 6 in the XML, so the roll has one outcome, and it differs from
    // the 4 given without a style.
    EXPECT_EQ(written->GetShardBaseQuantity(), 6);

    const std::vector<uint8_t> bytes = SettingsBytes(230, [&](CSaveArchive& archive) { written->Save(&archive); });
    CSaveArchive archive("Settings", 230, TEST_ARCHIVE_BUILD, 0);
    ASSERT_EQ(archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
    SmartPtr<CMapSettings> read = MakeSettings();
    ASSERT_EQ(read->Load(&archive), 1);
    EXPECT_EQ(read->GetMapType(), vast.Get());
    EXPECT_EQ(read->GetMapTypeStyle(), fens.Get());
    EXPECT_STREQ(read->GetMapTypeStyleName(), "Vast_Fens");

    // The handles and both settings objects let go before the table is emptied, so none of them
    // still refers to a map type at that point.
    read.Reset();
    written.Reset();
    fens.Reset();
    vast.Reset();
    DeleteAllMapTypes();
}
