/*
 * Reads a small XML sample into the shared rarity lists and checks its fields, the look-up by
 * name, the saved image and the refusal of damaged blocks. ReadXml fills the lists, the Find
 * functions hand out a reference that Attach takes over, and the Destroy functions empty the
 * lists. Saving and loading must go in the same order, rarity types before store entries, because
 * both blocks share one stream.
 */
#include "game/Defs/RarityStoreAvab.h"
#include "game/Defs/RarityType.h"
#include "game/Defs/RarityTypeLists.h"

#include "engine/Core/SmartPtr.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class RarityTypes : public CDefinitionsTest
{
};

const char* const RARITY_SAMPLE =
    "<Rarities>"
    "<RarityType InternalName='Rarity_Rare'><DisplayName>Rare</DisplayName>"
    "<PercentChance>12.7</PercentChance><StoreType>Smith</StoreType></RarityType>"
    "<RarityType InternalName='Rarity_Odd'><PercentChance>lots</PercentChance></RarityType>"
    // A later element of a known name amends it.
    "<RarityType InternalName='Rarity_Rare'><Description>Seldom seen.</Description></RarityType>"
    "<RarityStoreAvab InternalName='Store_Smith'><StoreType>Smith</StoreType>"
    "<percentchance>40</percentchance></RarityStoreAvab>"
    "</Rarities>";

std::vector<uint8_t> BytesOf(const CSaveArchive& archive)
{
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    archive.GetBuffer(&bytes, &length);
    return std::vector<uint8_t>(bytes, bytes + length);
}
} // namespace

TEST_F(RarityTypes, XmlFieldsAndExactNames)
{
    CTestLog log;
    ReadXml(RARITY_SAMPLE);
    // Three RarityType elements give two entries, since the second Rarity_Rare goes into the
    // first.
    ASSERT_EQ(CountOf("RarityType"), 2u);
    SmartPtr<CRarityType> rare;
    rare.Attach(FindRarityType("Rarity_Rare"));
    ASSERT_TRUE(rare);
    EXPECT_EQ(rare->GetDisplayName(), "Rare");
    EXPECT_EQ(rare->GetDescription(), "Seldom seen.");
    // The fraction is cut off, not rounded: 12.7 gives 12. Text that is no number, such as 'lots'
    // for Rarity_Odd, gives 0.
    EXPECT_EQ(rare->GetPercentChance(), 12);
    EXPECT_EQ(rare->SetField("StoreType", "Smith"), 0);   // not a rarity type's field
    EXPECT_EQ(FindRarityType("rarity_rare"), nullptr);
    EXPECT_EQ(FindRarityType(nullptr), nullptr);

    SmartPtr<CRarityType> odd;
    odd.Attach(FindRarityType("Rarity_Odd"));
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->GetPercentChance(), 0);

    SmartPtr<CRarityStoreAvab> smith;
    smith.Attach(FindRarityStoreAvab("Store_Smith"));
    ASSERT_TRUE(smith);
    EXPECT_EQ(smith->GetStoreType(), "Smith");
    // Store entries take the tag percentchance in small letters.
    EXPECT_EQ(smith->GetPercentChance(), 40);

    // The reset pass empties the fields and keeps the names.
    ResetRarityTypes();
    EXPECT_EQ(rare->GetDisplayName(), "");
    EXPECT_EQ(rare->GetPercentChance(), 0);
    EXPECT_STREQ(rare->GetInternalName(), "Rarity_Rare");
    // Neither the number that can't be read nor the foreign StoreType element counts as an error.
    EXPECT_EQ(log.Count("ERROR: "), 0u);
}

TEST_F(RarityTypes, ImageBlocksRoundTripToTheSameBytes)
{
    ReadXml(RARITY_SAMPLE);
    CSaveArchive first("rarities", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
    SaveRarityTypes(&first);
    SaveRarityStoreAvabs(&first);
    const std::vector<uint8_t> bytes = BytesOf(first);
    // With both lists emptied, whatever is found after the load must come from the image.
    DestroyRarityTypes();
    DestroyRarityStoreAvabs();

    CSaveArchive in("rarities", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    ASSERT_EQ(in.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
    ASSERT_EQ(LoadRarityTypes(&in), 1);
    ASSERT_EQ(LoadRarityStoreAvabs(&in), 1);
    SmartPtr<CRarityStoreAvab> smith;
    smith.Attach(FindRarityStoreAvab("Store_Smith"));
    ASSERT_TRUE(smith);
    EXPECT_EQ(smith->GetStoreType(), "Smith");

    CSaveArchive second("rarities", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
    SaveRarityTypes(&second);
    SaveRarityStoreAvabs(&second);
    // Comparing whole images covers the saved fields without naming each one.
    EXPECT_EQ(BytesOf(second), bytes);
    EXPECT_EQ(LoadRarityTypes(nullptr), 0);
}

TEST_F(RarityTypes, HostileBlocksAreRefusedWholeAndHeldEntriesSurviveTheDestroyPass)
{
    struct SCase
    {
        const char* name;
        int32_t count;
        size_t padding;
    };
    // The first block claims 50 entries but holds one record. The second has 2000 * 40 = 80000
    // bytes of padding, so that the cap refuses it and not a lack of bytes.
    const SCase cases[] = {
        {"count over the bytes left", 50, 0},
        {"count over the cap", 2000, 2000 * 40},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CSaveArchive> stream = MakeReadableStream([&c](CSaveArchive& out) {
            out.WriteInt32(c.count);
            CRarityType type;
            type.SetInternalName("Rarity_Good", 1);
            type.Save(&out);
            for (size_t i = 0; i < c.padding; ++i) {
                out.WriteUInt8(0);
            }
        });
        CTestLog log;
        EXPECT_EQ(LoadRarityTypes(stream.get()), 0);
        // The one well-formed record isn't kept either: a refused block leaves the list empty.
        EXPECT_EQ(CountOf("RarityType"), 0u);
        EXPECT_NE(log.Read().find("ERROR: LoadRarityTypes"), std::string::npos);
    }

    // Destroying drops the list's reference only: a holder keeps its entry.
    ReadXml(RARITY_SAMPLE);
    SmartPtr<CRarityType> held;
    held.Attach(FindRarityType("Rarity_Rare"));
    // The log starts after the read and the hold, so it sees only what the destroy pass writes.
    CTestLog log;
    DestroyRarityTypes();
    EXPECT_EQ(CountOf("RarityType"), 0u);
    EXPECT_EQ(held->GetDisplayName(), "Rare");
    EXPECT_EQ(log.Count("WARNING: DestroyRarityTypes: 'Rarity_Rare' is still held"), 1u);
}
