/*
 * Checks that a tax rate definition matches its tags by exact letters, refuses empty texts and
 * keeps its values through a save and load. The list test reads three elements from XML and checks
 * merging by name, look-up by name and index, and the reset.
 */
#include "game/Defs/TaxRateDef.h"

#include "engine/Core/SmartPtr.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

TEST(TaxRateDef, TakesItsThreeTagsExactlyAndIgnoresEmptyTexts)
{
    CTaxRateDef rate;
    EXPECT_EQ(rate.SetField("TaxRate", "1.5"), 1);
    // Both refused calls return 0 and leave the value alone, so the rate is still 1.5 below.
    EXPECT_EQ(rate.SetField("taxrate", "3"), 0);
    EXPECT_EQ(rate.SetField("TaxRate", ""), 0);
    EXPECT_EQ(rate.SetField("Unrest", "15"), 1);
    EXPECT_EQ(rate.SetField("DisplayName", "High"), 1);
    EXPECT_EQ(rate.SetField("", "1"), 0);
    EXPECT_FLOAT_EQ(rate.GetTaxRate(), 1.5f);

    CTaxRateDef loaded;
    ASSERT_EQ(LoadFromBytes(loaded, SaveToBytes(rate, TEST_ARCHIVE_VERSION)), 1);
    EXPECT_EQ(loaded.GetDisplayName(), "High");
    EXPECT_FLOAT_EQ(loaded.GetTaxRate(), 1.5f);
    EXPECT_FLOAT_EQ(loaded.GetUnrest(), 15.0f);
}

class TaxRateDefList : public CDefinitionsTest
{
};

TEST_F(TaxRateDefList, ASecondElementUpdatesTheFirstAndNamesAreExact)
{
    ReadXml("<Defs><TaxRateDef InternalName='TaxRate_High'><TaxRate>1.5</TaxRate><Unrest>15</Unrest></TaxRateDef>"
            "<TaxRateDef InternalName='TaxRate_Low'><TaxRate>0.5</TaxRate></TaxRateDef>"
            "<TaxRateDef InternalName='TaxRate_High'><Unrest>20</Unrest></TaxRateDef></Defs>");
    // Three elements give two definitions, because the third merges into the first. It names no
    // TaxRate, so 1.5 stays while Unrest goes from 15 to 20.
    ASSERT_EQ(GetTaxRateDefCount(), 2);
    SmartPtr<CTaxRateDef> high;
    high.Attach(FindTaxRateDefByName("TaxRate_High"));
    ASSERT_NE(high.Get(), nullptr);
    EXPECT_FLOAT_EQ(high->GetTaxRate(), 1.5f);
    EXPECT_FLOAT_EQ(high->GetUnrest(), 20.0f);
    EXPECT_EQ(FindTaxRateDefByName("taxrate_high"), nullptr);
    SmartPtr<CTaxRateDef> second;
    second.Attach(GetTaxRateDefByIndex(1));
    ASSERT_NE(second.Get(), nullptr);
    EXPECT_STREQ(second->GetInternalName(), "TaxRate_Low");
    EXPECT_EQ(GetTaxRateDefByIndex(2), nullptr);

    ResetTaxRateDefs();
    // A reset clears the values but keeps the definitions, so the pointer held here reads 0
    // afterwards.
    EXPECT_EQ(GetTaxRateDefCount(), 2);
    EXPECT_FLOAT_EQ(high->GetTaxRate(), 0.0f);
}
