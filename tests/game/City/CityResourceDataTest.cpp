/*
 * Puts a single city resource record through its rules without a city: the cap on its store, the
 * clearing of a turn's figures before a recount, the counting of the names that affect it, and a
 * save and load through bytes. The load test alone runs on a world fixture, and there the saved
 * name decides whether the record takes the saved amounts.
 */
#include "game/City/CityResourceData.h"

#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/game/City/CityTestDoubles.h"

#include <gtest/gtest.h>

TEST(CityResourceData, CapHoldsTheStoreOnlyWhileCapped)
{
    // The cap column counts only where setCap is true. Adjusting 2 by 20 would give 22 and stops
    // at 8, while the unlimited row passes the same cap with 10 + 5 = 15.
    struct SCase { const char* name; float stored; bool setCap; float cap; int32_t unlimited; float adjust;
                   int32_t capped; float result; };
    const SCase cases[] = {
        {"no cap",                10.0f, false,  0.0f, 0,  5.0f, 0, 15.0f},
        {"cap lowers the store",  10.0f, true,   8.0f, 0,  0.0f, 1,  8.0f},
        {"adjust stops at cap",    2.0f, true,   8.0f, 0, 20.0f, 1,  8.0f},
        {"unlimited ignores cap", 10.0f, true,   8.0f, 1,  5.0f, 0, 15.0f},
        {"negative cap is none",  10.0f, true,  -1.0f, 0,  0.0f, 0, 10.0f},
        {"zero cap empties",      10.0f, true,   0.0f, 0,  0.0f, 1,  0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CityResourceData record("Gold", c.stored);
        // The flag goes in before the cap, so the unlimited row has no moment in which the cap of
        // 8 could cut its store of 10.
        record.SetUnlimited(c.unlimited);
        if (c.setCap) {
            record.SetCap(c.cap);
        }
        record.AdjustStored(c.adjust);
        EXPECT_EQ(record.IsCapped(), c.capped);
        EXPECT_FLOAT_EQ(record.GetStored(), c.result);
    }
}

TEST(CityResourceData, PendingRecalculationClearsTheTurnButKeepsTheStore)
{
    CityResourceData record("Food", 4.0f);
    record.SetBaseAndMultiplier(6.0f, 1.5f);
    EXPECT_FLOAT_EQ(record.GetPerTurn(), 9.0f);
    record.AddToBase(2.0f);
    EXPECT_FLOAT_EQ(record.GetPerTurn(), 12.0f);
    record.SetCap(30.0f);
    record.AddToUpkeep(-1.0f);
    // Marking the record zeroes the cap figure but leaves it a capped record, so the 4 in store
    // are cut to 0 as well.
    record.SetRecalcPending(1);
    EXPECT_FLOAT_EQ(record.GetBase(), 0.0f);
    EXPECT_FLOAT_EQ(record.GetUpkeep(), 0.0f);
    EXPECT_FLOAT_EQ(record.GetPerTurn(), 0.0f);
    EXPECT_FLOAT_EQ(record.GetCap(), 0.0f);
    EXPECT_FLOAT_EQ(record.GetStored(), 0.0f);   // still capped, now at 0
}

TEST(CityResourceData, AffectingNamesMatchWholeAndWithCase)
{
    CityResourceData record("Gold", 0.0f);
    record.AddAffectingName("CityLevel");
    // A name added twice is held twice, so it still affects the record after the first removal and
    // needs a second.
    record.AddAffectingName("CityLevel");
    record.AddAffectingName(nullptr);
    EXPECT_EQ(record.IsAffectedBy("CityLevel"), 1);
    EXPECT_EQ(record.IsAffectedBy("citylevel"), 0);
    EXPECT_EQ(record.IsAffectedBy("City"), 0);
    EXPECT_EQ(record.IsAffectedBy(nullptr), 0);
    record.RemoveAffectingName("CityLevel");
    EXPECT_EQ(record.IsAffectedBy("CityLevel"), 1);
    record.RemoveAffectingName("CityLevel");
    EXPECT_EQ(record.IsAffectedBy("CityLevel"), 0);
}

namespace
{
class CityResourceDataLoadTest : public CityWorldTest
{
};

std::vector<uint8_t> SaveCityResourceRecord(const char* name)
{
    CityResourceData saved(name, 7.0f);
    saved.SetCap(9.0f);
    saved.AddAffectingName("CityLevel");
    return SaveToBytes(saved, 230);
}
} // namespace

TEST_F(CityResourceDataLoadTest, LoadsKnownTypesAndSkipsUnknownOnesInStep)
{
    const std::vector<uint8_t> bytes = SaveCityResourceRecord("gold");
    CityResourceData known;
    ASSERT_EQ(LoadFromBytes(known, bytes), 1);
    // Saved as "gold", the record comes back under the type's own spelling.
    EXPECT_EQ(known.GetName(), "Gold");
    EXPECT_FLOAT_EQ(known.GetStored(), 7.0f);
    EXPECT_FLOAT_EQ(known.GetCap(), 9.0f);
    EXPECT_EQ(known.IsAffectedBy("CityLevel"), 1);

    CityResourceData unknown;
    const std::vector<uint8_t> harbour = SaveCityResourceRecord("Harbour");
    // A name without a loaded type is no failure: the load still returns 1.
    ASSERT_EQ(LoadFromBytes(unknown, harbour), 1);
    EXPECT_FALSE(unknown.HasCap());
    EXPECT_FLOAT_EQ(unknown.GetStored(), 0.0f);
    EXPECT_EQ(unknown.IsAffectedBy("CityLevel"), 1);   // read after the skipped amounts
    // Kept out of the sums, but the saved amounts are written back.
    EXPECT_EQ(SaveToBytes(unknown, 230), harbour);

    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 3);
    CityResourceData truncated;
    EXPECT_EQ(LoadFromBytes(truncated, cut), 0);
}
