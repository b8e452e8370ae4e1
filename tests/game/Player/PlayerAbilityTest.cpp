/*
 * Checks a player's ability values, its history table and the totals in a profile. The ability
 * tests share a fixture that declares three types, because adjusting a name succeeds for a
 * declared type and fails otherwise. The history tests push a table or a hand-written record
 * through one archive in memory, copy its bytes and load them through a second archive, so the
 * record's layout is checked as well as its contents. A log recorder counts messages, since a
 * silent refusal and a reported one can return the same value.
 */
#include "game/Player/Player.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/PlayerAbilityType.h"
#include "game/Defs/ResourceType.h"
#include "game/Player/PlayerHistory.h"
#include "game/Player/PlayerProfile.h"
#include "game/Player/ResourceQuantity.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
// Ability types declared for one test and gone again afterwards.
class PlayerAbilityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"A_Sight", "A_MaxArmySize", "A_ResourceSharing"}) {
            SmartPtr<CPlayerAbilityType> type;
            // Attach takes over the reference the call hands back, so it is released at the end of
            // each pass; the type stays declared until TearDown.
            type.Attach(FindOrCreatePlayerAbilityType(name));
        }
    }
    void TearDown() override { DeletePlayerAbilityTypes(); }
};

// Copies the buffer out, so the bytes can be measured or loaded after the archive has been written
// to again or is gone.
std::vector<uint8_t> BytesOf(CSaveArchive& archive)
{
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    EXPECT_EQ(archive.GetBuffer(&bytes, &length), 1);
    return std::vector<uint8_t>(bytes, bytes + length);
}

// Gives -1 when the archive does not open, which keeps that failure apart from the 0 of a refused
// record and the 1 of a loaded one.
int LoadHistory(CPlayerHistory& history, const std::vector<uint8_t>& bytes)
{
    CSaveArchive archive("history", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    if (!archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1)) {
        return -1;
    }
    return history.Load(&archive);
}
} // namespace

TEST_F(PlayerAbilityTest, ValuesWithoutAFactionAreTheAdjustmentsAlone)
{
    CPlayer player;
    CTestLog log;
    EXPECT_EQ(player.AdjustAbility("A_Sight", 2.0f), 1);
    EXPECT_EQ(player.AdjustAbility("A_Sight", -0.5f), 1);
    EXPECT_FLOAT_EQ(player.GetAbilityValue("A_Sight"), 1.5f);
    // One type, but the player's maps keep names by their bytes.
    EXPECT_EQ(player.AdjustAbility("a_sight", 1.0f), 1);
    EXPECT_FLOAT_EQ(player.GetAbilityValue("A_Sight"), 1.5f);
    EXPECT_FLOAT_EQ(player.GetAbilityValue("a_sight"), 1.0f);

    EXPECT_EQ(player.AdjustAbility("A_Nothing", 1.0f), 0);
    EXPECT_EQ(player.AdjustAbility("", 1.0f), 0);
    EXPECT_EQ(player.AdjustAbility(nullptr, 1.0f), 0);
    EXPECT_EQ(player.GetBaseAbilities().count("A_Nothing"), 0u);
    // The message starts with the faction's display name, which is empty here; that is where the
    // leading space comes from.
    EXPECT_EQ(log.Count(" Tried to Adjust Invalid Ability: A_Nothing"), 1u);

    // A declared ability the player lacks is 0 without a word, even warned.
    EXPECT_FLOAT_EQ(player.GetAbilityValue("A_MaxArmySize", true), 0.0f);
    EXPECT_FLOAT_EQ(player.GetAbilityValue("", true), 0.0f);
    EXPECT_FLOAT_EQ(player.GetAbilityValue("A_Nothing"), 0.0f);
    // Three reads have passed without a message: a declared type, an empty name with the warning
    // on, and an undeclared name with the warning off.
    EXPECT_EQ(log.Count("Tried to Get Invalid Ability"), 0u);
    EXPECT_FLOAT_EQ(player.GetAbilityValue("A_Nothing", true), 0.0f);
    EXPECT_EQ(log.Count(" Tried to Get Invalid Ability: A_Nothing"), 1u);
}

TEST_F(PlayerAbilityTest, FactionValuesUnderlieTheAdjustments)
{
    SmartPtr<CFactionConfig> faction(new CFactionConfig());
    faction->SetKeepAlive(0);   // definitions live on by default; this one goes with the test
    faction->SetField("DisplayName", "The Crown");
    faction->SetAbilityValue("A_Sight", 3.0f);
    faction->SetAbilityValue("A_MaxArmySize", 4.0f);
    CPlayer player;
    player.SetFaction(faction.Get(), 0);
    EXPECT_STREQ(player.GetFactionDisplayName(), "The Crown");
    EXPECT_FLOAT_EQ(player.GetAbilityValue("A_MaxArmySize"), 4.0f);
    EXPECT_EQ(player.AdjustAbility("A_Sight", 1.0f), 1);
    EXPECT_FLOAT_EQ(player.GetAbilityValue("A_Sight"), 4.0f);
    // The value read above is 3.0 from the faction plus 1.0 granted, 4.0 in all, but the base map
    // holds the grant alone. That is why the faction's share can go when the faction does.
    EXPECT_FLOAT_EQ(player.GetBaseAbilities().at("A_Sight"), 1.0f) << "the faction's value is not granted";

    CTestLog log;
    player.AdjustAbility("A_Bogus", 1.0f);
    EXPECT_EQ(log.Count("The Crown Tried to Adjust Invalid Ability: A_Bogus"), 1u);

    // Without the faction only the grants remain.
    player.SetFaction(nullptr, 0);
    player.AdjustAbility("A_Sight", 0.0f);   // any adjustment rebuilds
    EXPECT_FLOAT_EQ(player.GetAbilityValue("A_Sight"), 1.0f);
    EXPECT_FLOAT_EQ(player.GetAbilityValue("A_MaxArmySize"), 0.0f);
    EXPECT_STREQ(player.GetFactionDisplayName(), "");
    player.Reset();
}

TEST(PlayerHistory, InitializedPlayerCarriesAZeroTableThatRoundTrips)
{
    CPlayer player;
    EXPECT_EQ(player.GetHistory(), nullptr);
    player.Initialize();
    ASSERT_NE(player.GetHistory(), nullptr);
    CPlayerHistory& history = *player.GetHistory();
    EXPECT_EQ(history.GetCell(10, 9999), 0);
    history.SetCell(0, 0, 7);
    history.SetCell(10, 9999, -3);
    history.SetCell(11, 0, 5);   // outside: ignored

    CSaveArchive out("history", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
    // The archive may hold bytes before the record starts, so the record is measured as a
    // difference.
    const size_t before = BytesOf(out).size();
    ASSERT_EQ(history.Save(&out), 1);
    const std::vector<uint8_t> bytes = BytesOf(out);
    // Two 4-byte counts make 8 bytes, and 11 * 10000 cells of 4 bytes make 440000.
    EXPECT_EQ(bytes.size() - before, 8u + 440000u);

    CPlayerHistory loaded;
    ASSERT_EQ(LoadHistory(loaded, bytes), 1);
    EXPECT_EQ(loaded.GetCell(0, 0), 7);
    EXPECT_EQ(loaded.GetCell(10, 9999), -3);
    EXPECT_EQ(loaded.GetCell(5, 5), 0);

    player.Initialize();
    // The table is asked for again, so the check holds whether Initialize clears it in place or
    // makes a new one.
    EXPECT_EQ(player.GetHistory()->GetCell(0, 0), 0) << "initialising clears the table";
}

TEST(PlayerHistory, OtherShapesAndShortRecordsAreRefused)
{
    struct SCase
    {
        const char* name;
        int32_t rows;
        int32_t columns;
        // Cells really written after the two counts: the short record promises 110000 and brings
        // 100.
        int32_t cellsWritten;
        int result;
    };
    // Besides 11 by 10000, a record of zero rows is accepted, here even with 77 columns. With
    // 0x7FFFFFFF columns the cell count of 11 rows would not fit in 32 bits.
    const SCase cases[] = {
        {"empty record", 0, 77, 0, 1},
        {"more rows", 12, 10000, 0, 0},
        {"more columns", 11, 10001, 0, 0},
        {"fewer rows", 10, 10000, 0, 0},
        {"negative rows", -1, 10000, 0, 0},
        {"hostile columns", 11, 0x7FFFFFFF, 0, 0},
        {"cut short", 11, 10000, 100, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSaveArchive out("history", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
        out.WriteInt32(c.rows);
        out.WriteInt32(c.columns);
        for (int32_t i = 0; i < c.cellsWritten; ++i) {
            out.WriteInt32(9);
        }
        CPlayerHistory history;
        history.SetCell(1, 1, 4);
        CTestLog log;
        EXPECT_EQ(LoadHistory(history, BytesOf(out)), c.result);
        EXPECT_EQ(history.GetCell(1, 1), 0) << "a refused or empty record leaves a cleared table";
        // Cell (0, 0) would be 9 if the 100 cells of the short record were kept.
        EXPECT_EQ(history.GetCell(0, 0), 0);
        EXPECT_EQ(log.Count("ERROR: player history"), c.result == 1 ? 0u : 1u);
    }
    CPlayerHistory history;
    EXPECT_EQ(history.Load(nullptr), 0);
    EXPECT_EQ(history.Save(nullptr), 0);
}

TEST(PlayerProfile, NamesAndTotalsOfTheEntriesPresent)
{
    CProfile profile;
    profile.SetName("  Sir Lance\tLot \r\n");
    EXPECT_EQ(profile.GetProfileDisplayName(), "  Sir Lance\tLot \r\n");
    // The key name is lower-cased and loses its blanks, tab and line ends, inside as well as at
    // the edges; the display name keeps them.
    EXPECT_EQ(profile.GetKeyName(), "sirlancelot");

    SmartPtr<CResourceType> gold(new CResourceType());
    gold->SetInternalName("Gold", 1);
    gold->SetKeepAlive(0);
    SmartPtr<CResourceType> mana(new CResourceType());
    mana->SetInternalName("Mana", 1);
    mana->SetKeepAlive(0);
    CResourceQuantity goldEntry(gold.Get(), 1.0f, 0, 0.0f);
    profile.AddGainedEntry(goldEntry);
    profile.AddSpentEntry(goldEntry);
    profile.AddGainedResource(gold.Get(), 5.0f);
    profile.AddSpentResource(gold.Get(), -2.0f);
    profile.AddGainedResource(mana.Get(), 9.0f);   // no entry: ignored
    profile.AddGainedResource(nullptr, 9.0f);
    ASSERT_EQ(profile.GetGainedResources().size(), 1u);
    EXPECT_FLOAT_EQ(profile.GetGainedResources()[0].GetAmount(), 6.0f);
    // The entry started at 1.0, so spending -2.0 gives -1.0: the total may go below zero.
    EXPECT_FLOAT_EQ(profile.GetSpentResources()[0].GetAmount(), -1.0f);
}
