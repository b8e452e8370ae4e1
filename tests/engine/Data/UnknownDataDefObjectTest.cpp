/*
 * Sends definitions built from XML tags, and modifiers, through a CSaveArchive and back. A writing
 * archive hands over its buffer, and a second archive opened on those bytes feeds a fresh object,
 * so what is checked comes from the stream alone. Truncated streams and a child that cannot be
 * created show that a failed Load returns 0. The last test makes the same trip with the modifier
 * id, which comes from a running count.
 */
#include "engine/Data/UnknownDataDefObject.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/GameModifier.h"
#include "engine/Data/GenericXMLLoader.h"

#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Data/DataTestFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(UnknownDataDefObject, BinaryFormCarriesPropertiesAndChildren)
{
    CDataTestFactory factory;
    const std::string text =
        "<Banner InternalName=\"North\"><Colour>1,2,3</Colour><Motto>First</Motto><Motto>Second</Motto>"
        "<Stripe InternalName=\"Top\"><Width>3</Width></Stripe></Banner>";
    std::vector<CDataDefObject*> output;
    ASSERT_EQ(GenericLoadXMLBuffer(text.data(), text.size(), "Banner.xml", nullptr, &output, 0), S_OK);
    auto* saved = dynamic_cast<CUnknownDataDefObject*>(FindIn(output, "Banner", "North"));
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->GetChildren().size(), 1u);

    CSaveArchive out("Defs", 230, 1983, 1);
    // Saving through the bucket writes the whole definition.
    ASSERT_EQ(static_cast<CPropertyBucket*>(saved)->Save(&out), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    out.GetBuffer(&bytes, &length);
    const std::vector<uint8_t> stream(bytes, bytes + length);
    ReleaseAll(output);
    // Both releases come before the load, so nothing the loaded object shows can come from the
    // definitions the XML loader made; the count of 0 confirms that they are gone.
    ReleaseUnknownDataDefObjects();
    EXPECT_EQ(GetUnknownDataDefObjectCount(), 0u);

    CSaveArchive in("Defs", 230, 1983, 0);
    ASSERT_EQ(in.OpenFromMemory(stream.data(), stream.size(), 0, 1), 1);
    CUnknownDataDefObject loaded;
    ASSERT_EQ(loaded.Load(&in), 1);
    EXPECT_EQ(in.GetRemaining(), 0u);
    EXPECT_STREQ(loaded.GetInternalName(), "North");
    EXPECT_STREQ(loaded.GetSourceFile(), "Banner.xml");
    std::vector<std::string> mottos;
    EXPECT_EQ(loaded.GetTextValues("Motto", mottos), 2);
    EXPECT_EQ(mottos, (std::vector<std::string>{"First", "Second"}));
    // The element holds three numbers, 1,2,3, and the missing alpha reads as 0xFF, which gives
    // 0xFF010203.
    EXPECT_EQ(loaded.GetColorValue("Colour", 0), 0xFF010203u);
    ASSERT_EQ(loaded.GetChildren().size(), 1u);
    auto* stripe = dynamic_cast<CUnknownDataDefObject*>(loaded.GetChildren()[0]);
    ASSERT_NE(stripe, nullptr);
    EXPECT_STREQ(stripe->GetInternalName(), "Top");
    EXPECT_EQ(stripe->GetIntValue("Width", 0), 3);
    // The name alone decides here: the tag matches nothing in the XML, and TOP finds Top
    // regardless of case. The result carries a reference that the caller must release.
    CDataDefObject* found = loaded.FindChild("AnyTag", "TOP");
    EXPECT_EQ(found, stripe);
    found->Release();
    // A child already in the list is refused, and so is null.
    EXPECT_EQ(loaded.AddChild(stripe), 0);
    EXPECT_EQ(loaded.AddChild(nullptr), 0);
    EXPECT_EQ(loaded.WriteXML("x.xml", 0), E_FAIL);

    // A stream cut anywhere fails the load and keeps nothing half-read.
    CTestLog log;
    for (size_t keep = 9; keep < stream.size(); keep += 5) {
        CSaveArchive shortIn("Defs", 230, 1983, 0);
        // Opening has to succeed even with only 9 bytes, so that the failure checked below is
        // Load's own.
        ASSERT_EQ(shortIn.OpenFromMemory(stream.data(), keep, 0, 1), 1);
        CUnknownDataDefObject partial;
        EXPECT_EQ(partial.Load(&shortIn), 0) << "kept " << keep;
    }
    EXPECT_NE(log.Read().find("ERROR: "), std::string::npos);
}

TEST(UnknownDataDefObject, AChildTheFactoryCannotMakeFailsTheLoad)
{
    CTestLog log;
    CRecordingDef child;
    child.SetTagName("Stripe");
    // A nameless stored child of an unknown tag: no factory can make it.
    CSaveArchive out("Defs", 230, 1983, 1);
    // Declared after the child, so it is destroyed first, while the child on the stack still
    // exists.
    CUnknownDataDefObject saved;
    saved.SetInternalName("Parent", 0);
    saved.AddChild(&child);
    saved.Save(&out);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    out.GetBuffer(&bytes, &length);
    CSaveArchive in("Defs", 230, 1983, 0);
    ASSERT_EQ(in.OpenFromMemory(bytes, length, 0, 1), 1);
    CUnknownDataDefObject loaded;
    EXPECT_EQ(loaded.Load(&in), 0);
    EXPECT_TRUE(loaded.GetChildren().empty());
    EXPECT_EQ(log.Count("ERROR: "), 1u);
}

TEST(GameModifier, IdsCountConstructionsAndRoundTrip)
{
    CGameModifier first;
    CGameModifier second;
    // A copy takes the next id instead of its source's: with first at n, second has n + 1 and copy
    // n + 2.
    CGameModifier copy(first);
    EXPECT_EQ(second.GetModifierID(), first.GetModifierID() + 1);
    EXPECT_EQ(copy.GetModifierID(), first.GetModifierID() + 2);

    CSaveArchive out("Mod", 230, 1983, 1);
    ASSERT_EQ(second.Save(&out), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    out.GetBuffer(&bytes, &length);
    CSaveArchive in("Mod", 230, 1983, 0);
    ASSERT_EQ(in.OpenFromMemory(bytes, length, 0, 1), 1);
    ASSERT_EQ(first.Load(&in), 1);
    EXPECT_EQ(first.GetModifierID(), second.GetModifierID());
    // The failed load must leave the id from the load before it in place.
    EXPECT_EQ(first.Load(&in), 0);   // nothing left
    EXPECT_EQ(first.GetModifierID(), second.GetModifierID());
}
