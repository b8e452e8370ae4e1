/*
 * Checks how a citizen type reads its fields from text, saves them and shares one definition
 * between XML elements of the same name. The first tests drive single objects through SetField and
 * byte images, without any XML. The last one runs the loader and the global list, where a later
 * element adds to an existing definition and a reset empties definitions without removing them.
 * Resource production is kept in a map by resource name, which decides both how duplicates behave
 * and the order in which entries are saved.
 */
#include "game/Defs/City/CityCitizenType.h"

#include "engine/Core/SmartPtr.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

TEST(CityCitizenType, ResourceProductionTakesExactlyANameAndAnAmount)
{
    using Production = std::map<std::string, float>;
    struct SCase
    {
        const char* name;
        std::vector<const char*> texts;
        Production expected;
    };
    // A text must split into exactly one name and one number, with any run of commas and blanks
    // counting as one separator. "Food, 1, 2" has three parts and is dropped whole instead of
    // being read as Food 1. A repeated name overwrites: 2 and then 3.5 gives 3.5, not 5.5.
    const SCase cases[] = {
        {"name, comma, blank, number", {"Food, 2"}, {{"Food", 2.0f}}},
        {"name alone", {"Food"}, {}},
        {"name and two numbers", {"Food, 1, 2"}, {}},
        {"empty text", {""}, {}},
        {"second replaces first", {"Food,2", "Food 3.5"}, {{"Food", 3.5f}}},
        {"runs of separators", {"Materials ,,  4"}, {{"Materials", 4.0f}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object for each row, as entries pile up in the map across calls.
        CCityCitizenType citizen;
        for (const char* text : c.texts) {
            citizen.SetField("ResourceProduction", text);
        }
        EXPECT_EQ(citizen.GetResourceProduction(), c.expected);
    }
}

TEST(CityCitizenType, KindsTaxRateAndRefusedFields)
{
    CTestLog log;
    CCityCitizenType citizen;
    EXPECT_FLOAT_EQ(citizen.GetTaxRate(), 1.0f);
    EXPECT_EQ(citizen.GetKind(), CITIZEN_KIND_NONE);

    EXPECT_EQ(citizen.SetField("Type", "cRaFtSmAn"), 1);
    EXPECT_EQ(citizen.GetKind(), CITIZEN_KIND_CRAFTSMAN);
    EXPECT_EQ(citizen.SetField("Type", "Merchant"), 1);
    // An unknown kind still counts as handled, with 1 returned, but it does not keep the old
    // value: Craftsman falls back to none.
    EXPECT_EQ(citizen.GetKind(), CITIZEN_KIND_NONE);
    EXPECT_EQ(log.Count("WARNING: Read invalid city citizen type Merchant"), 1u);

    // Tags are exact; empty texts change nothing.
    EXPECT_EQ(citizen.SetField("taxrate", "3"), 0);
    // The 0 covers three different refusals: wrong letter case, empty text and a tag the class
    // lacks. The rate is still at its default of 1 after all of them.
    EXPECT_EQ(citizen.SetField("TaxRate", ""), 0);
    EXPECT_EQ(citizen.SetField("Population", "3"), 0);
    EXPECT_FLOAT_EQ(citizen.GetTaxRate(), 1.0f);
}

TEST(CityCitizenType, RecordKeepsProductionInKeyOrder)
{
    CCityCitizenType written;
    written.SetField("Type", "Worker");
    written.SetField("DisplayName", "Worker");
    written.SetField("TaxRate", "0.75");
    written.SetField("ResourceProduction", "Materials, 2");
    written.SetField("ResourceProduction", "Food, 1");
    CCityCitizenType sorted;
    sorted.SetField("Type", "Worker");
    sorted.SetField("DisplayName", "Worker");
    sorted.SetField("TaxRate", "0.75");
    sorted.SetField("ResourceProduction", "Food, 1");
    sorted.SetField("ResourceProduction", "Materials, 2");
    // Both objects hold the same entries added in opposite order. Equal bytes mean that an image
    // depends on the content and not on the order of the XML.
    const std::vector<uint8_t> bytes = SaveToBytes(written, TEST_ARCHIVE_VERSION);
    EXPECT_EQ(bytes, SaveToBytes(sorted, TEST_ARCHIVE_VERSION));

    CCityCitizenType loaded;
    ASSERT_EQ(LoadFromBytes(loaded, bytes), 1);
    EXPECT_EQ(loaded.GetKind(), CITIZEN_KIND_WORKER);
    EXPECT_FLOAT_EQ(loaded.GetTaxRate(), 0.75f);
    EXPECT_EQ(loaded.GetResourceProduction(), written.GetResourceProduction());

    // A record cut anywhere reads as a failure.
    for (size_t length : {bytes.size() - 1, bytes.size() - 6}) {
        CCityCitizenType cut;
        EXPECT_EQ(LoadFromBytes(cut, std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(length))), 0);
        // Production stays empty even when the cut takes just the last byte, so entries read
        // before the failure must not remain in the object.
        EXPECT_TRUE(cut.GetResourceProduction().empty());
    }
}

class CityCitizenTypeList : public CDefinitionsTest
{
};

TEST_F(CityCitizenTypeList, ASecondElementOfANameAddsToTheFirst)
{
    ReadXml("<Defs><CityCitizenType InternalName='Citizen_Farmer'><Type>Farmer</Type>"
            "<ResourceProduction>Food, 2</ResourceProduction></CityCitizenType>"
            "<CityCitizenType InternalName='Citizen_Farmer'><ResourceProduction>Grain, 1</ResourceProduction>"
            "</CityCitizenType></Defs>");
    // Two elements with one name leave one definition, which the checks below find holding the
    // Food of the first and the Grain of the second. The second has no Type, and the kind from the
    // first survives.
    EXPECT_EQ(CountOf(CCityCitizenType::TAG), 1u);
    SmartPtr<CCityCitizenType> farmer;
    farmer.Attach(FindCityCitizenType("Citizen_Farmer"));
    ASSERT_NE(farmer.Get(), nullptr);
    EXPECT_EQ(farmer->GetKind(), CITIZEN_KIND_FARMER);
    EXPECT_EQ(farmer->GetResourceProduction().size(), 2u);
    // Unlike the Type text, the name lookup is case-sensitive.
    EXPECT_EQ(FindCityCitizenType("citizen_farmer"), nullptr);

    // The reset clears the contents in place. The definition stays listed, and the pointer taken
    // earlier sees it empty, so holders of a reference must expect the values to vanish under
    // them.
    ResetCityCitizenTypes();
    EXPECT_EQ(CountOf(CCityCitizenType::TAG), 1u);
    EXPECT_EQ(farmer->GetKind(), CITIZEN_KIND_NONE);
    EXPECT_TRUE(farmer->GetResourceProduction().empty());
}
