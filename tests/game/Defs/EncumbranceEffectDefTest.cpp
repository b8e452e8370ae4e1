/*
 * Checks how an encumbrance band reads its text fields and its binary form. The first test builds
 * one band through successive SetField calls, so later checks rest on what earlier calls left
 * behind; that band is then saved, loaded back and loaded again from shortened bytes. The second
 * test writes a stream by hand with a false effect count and expects the load to fail, empty the
 * object and log an error.
 */
#include "game/Defs/EncumbranceEffectDef.h"

#include "engine/Core/SaveArchive.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <vector>

TEST(EncumbranceEffectDef, ParsesItsFields)
{
    CEncumbranceEffectDef band;
    EXPECT_EQ(band.GetColor(), (SDefColor{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(band.SetField("Color", "255, 128, 0"), 1);
    EXPECT_FLOAT_EQ(band.GetColor().r, 1.0f);
    // Channels are scaled from 0-255 to 0-1: 128 / 255 = 0.50196, hence the tolerance.
    EXPECT_NEAR(band.GetColor().g, 0.502f, 0.001f);
    EXPECT_EQ(band.SetField("Color", "12"), 1);   // fewer than three: colour kept
    EXPECT_FLOAT_EQ(band.GetColor().r, 1.0f);
    EXPECT_EQ(band.SetField("displayname", "x"), 0);
    EXPECT_EQ(band.SetField("Range", "0.25"), 1);
    // An item that is no number reads as 0 and does not stop the next one: the minimum becomes 0.0
    // and the maximum 0.75.
    EXPECT_EQ(band.SetField("Range", "x, 0.75"), 1);
    EXPECT_FLOAT_EQ(band.GetRangeMin(), 0.0f);
    EXPECT_FLOAT_EQ(band.GetRangeMax(), 0.75f);

    band.SetField("StatEffect", "UnitStat_Moves, -0.5");
    band.SetField("StatEffect", "UnitStat_Attack -0.5 -1");
    // Even an empty text adds an entry, which is why the count below is 3 and not 2.
    band.SetField("StatEffect", "");
    ASSERT_EQ(band.GetStatEffectCount(), 3u);
    EXPECT_FLOAT_EQ(band.GetStatEffectMultiplier("UnitStat_Moves"), -0.5f);
    EXPECT_FLOAT_EQ(band.GetStatEffectFlat("UnitStat_Moves"), 0.0f);
    EXPECT_FLOAT_EQ(band.GetStatEffectFlat("UnitStat_Attack"), -1.0f);
    // Stat names compare with their letter case, and a name that is not found answers 0.
    EXPECT_FLOAT_EQ(band.GetStatEffectMultiplier("unitstat_moves"), 0.0f);
    EXPECT_FALSE(band.HasStatEffect(nullptr));
    EXPECT_EQ(band.GetStatEffect(99).statName, "");

    // The binary form gives back the same band; a cut-short one fails.
    band.SetInternalName("Heavy", 1);
    const std::vector<uint8_t> bytes = SaveToBytes(band, 230);
    CEncumbranceEffectDef loaded;
    ASSERT_EQ(LoadFromBytes(loaded, bytes), 1);
    EXPECT_STREQ(loaded.GetInternalName(), "Heavy");
    EXPECT_EQ(loaded.GetColor(), band.GetColor());
    ASSERT_EQ(loaded.GetStatEffectCount(), 3u);
    for (size_t index = 0; index < 3; ++index) {
        EXPECT_EQ(loaded.GetStatEffect(index), band.GetStatEffect(index));
    }
    CTestLog log;
    const std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 2);
    EXPECT_EQ(LoadFromBytes(loaded, cut), 0);
    EXPECT_EQ(loaded.GetStatEffectCount(), 0u);
    // Cut inside the base form: nothing of the band read before stays.
    ASSERT_EQ(LoadFromBytes(loaded, bytes), 1);
    // The full load just before puts a range maximum of 0.75 and three effects back, so the zeros
    // below show that the failed load wiped them.
    EXPECT_EQ(LoadFromBytes(loaded, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12)), 0);
    EXPECT_EQ(loaded.GetDisplayName(), "");
    EXPECT_FLOAT_EQ(loaded.GetRangeMax(), 0.0f);
    EXPECT_EQ(loaded.GetStatEffectCount(), 0u);
}

TEST(EncumbranceEffectDef, HostileStatEffectCountsAreRefused)
{
    struct SCase
    {
        const char* name;
        int32_t count;
        size_t padding;
    };
    const SCase cases[] = {
        {"over the bytes left", 1000, 0},
        {"over the cap", 300, 300 * 12},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSaveArchive out("band", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
        CEncumbranceEffectDef band;
        // The qualified call writes the base part alone, so the band's own part can follow by hand
        // in the order the loader reads it: a string, six floats, the count.
        band.CDataDefObject::Save(&out);
        out.WriteCString("Heavy");
        for (int i = 0; i < 6; ++i) {
            out.WriteFloat(0.5f);
        }
        out.WriteInt32(c.count);
        // For the count of 300, 3600 filler bytes follow, so a shortage of bytes is not what
        // refuses it; the count of 1000 has nothing behind it.
        for (size_t i = 0; i < c.padding; ++i) {
            out.WriteUInt8(0);
        }
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        out.GetBuffer(&bytes, &length);
        CTestLog log;
        CEncumbranceEffectDef loaded;
        loaded.SetField("DisplayName", "Old");
        EXPECT_EQ(LoadFromBytes(loaded, std::vector<uint8_t>(bytes, bytes + length)), 0);
        EXPECT_EQ(loaded.GetDisplayName(), "");
        EXPECT_EQ(loaded.GetStatEffectCount(), 0u);
        EXPECT_NE(log.Read().find("ERROR: "), std::string::npos);
    }
}
