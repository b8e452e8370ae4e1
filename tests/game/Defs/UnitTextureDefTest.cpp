/*
 * Covers the skin and eye texture definitions of units, two families with a common base and a list
 * each: reading from XML, defaults and reset, saving and loading as blocks, refusal of broken
 * blocks and the weighted random pick. TEXTURE_SAMPLE fills both lists, and the helpers fetch
 * single definitions from them by index. The two blocks lie one after the other in a single
 * stream, so they must be loaded in the order they were saved. The picks draw from the one
 * generator that CrtSrand seeds, so a draw made in between changes which definition comes out.
 */
#include "game/Defs/UnitTextureDef.h"
#include "game/Defs/UnitTextureDefLists.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/ItemSlotType.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class UnitTextureDefs : public CDefinitionsTest
{
};

// Skin_Fair is bound to two model types and has a weight of each sort: 3, 0 and a negative one.
// Skin_Ash names no model type, which leaves it open to all of them, and spells its texture field
// in lower case. Eyes_Amber has a weight for peasants only.
const char* const TEXTURE_SAMPLE =
    "<Defs>"
    "<UnitSkinTextureDef InternalName='Skin_Fair'><DisplayName>Fair</DisplayName><Icon>fair.png</Icon>"
    "<SkinTextureFilename>skin_fair.dds</SkinTextureFilename>"
    "<SupportedUnitModelType>Broad</SupportedUnitModelType><SupportedUnitModelType>Slender</SupportedUnitModelType>"
    "<RandomHeroUnitLiklihood>3</RandomHeroUnitLiklihood><RandomPeasantUnitLiklihood>0</RandomPeasantUnitLiklihood>"
    "<RandomMerchantUnitLiklihood>-5</RandomMerchantUnitLiklihood>"
    "</UnitSkinTextureDef>"
    "<UnitSkinTextureDef InternalName='Skin_Ash'><skintexturefilename>skin_ash.dds</skintexturefilename>"
    "<RandomHeroUnitLiklihood>1</RandomHeroUnitLiklihood>"
    "<IsAvailableForSovereignCustomization>0</IsAvailableForSovereignCustomization>"
    "</UnitSkinTextureDef>"
    "<UnitEyeTextureDef InternalName='Eyes_Amber'><DisplayName>Amber</DisplayName>"
    "<EyeTextureFilename>eyes_amber.dds</EyeTextureFilename>"
    "<RandomPeasantUnitLiklihood>5</RandomPeasantUnitLiklihood></UnitEyeTextureDef>"
    "</Defs>";

// Attach takes over the reference that the index look-up hands out, so callers have nothing to
// release. A bad index gives an empty pointer.
SmartPtr<CUnitSkinTextureDef> SkinAt(int32_t index)
{
    SmartPtr<CUnitSkinTextureDef> def;
    def.Attach(GetUnitSkinTextureDefByIndex(index));
    return def;
}

SmartPtr<CUnitEyeTextureDef> EyeAt(int32_t index)
{
    SmartPtr<CUnitEyeTextureDef> def;
    def.Attach(GetUnitEyeTextureDefByIndex(index));
    return def;
}

// Returns a copy, so the bytes can be compared after the archive has gone.
std::vector<uint8_t> StreamBytes(const CSaveArchive& archive)
{
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    archive.GetBuffer(&bytes, &length);
    return std::vector<uint8_t>(bytes, bytes + length);
}

// The loading side has to follow this order, skins before eyes.
void SaveBothTextureBlocks(CSaveArchive& out)
{
    SaveUnitSkinTextureDefs(&out);
    SaveUnitEyeTextureDefs(&out);
}
} // namespace

TEST_F(UnitTextureDefs, XmlFieldsDefaultsAndTagsOfEachFamily)
{
    ReadXml(TEXTURE_SAMPLE);
    ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
    // Each of the two tags has a family of its own and must not fall to the generic definitions as
    // well.
    EXPECT_FALSE(IsGenericDataDefTag(CUnitSkinTextureDef::TAG));
    EXPECT_FALSE(IsGenericDataDefTag(CUnitEyeTextureDef::TAG));
    ASSERT_EQ(GetUnitSkinTextureDefCount(), 2);
    ASSERT_EQ(GetUnitEyeTextureDefCount(), 1);
    EXPECT_EQ(GetUnitSkinTextureDefByIndex(2), nullptr);
    EXPECT_EQ(GetUnitEyeTextureDefByIndex(-1), nullptr);

    SmartPtr<CUnitSkinTextureDef> fair = SkinAt(0);
    EXPECT_STREQ(fair->GetInternalName(), "Skin_Fair");
    EXPECT_EQ(fair->GetTypeID(), CUnitSkinTextureDef::TYPE_ID);
    EXPECT_EQ(fair->GetDisplayName(), "Fair");
    EXPECT_EQ(fair->GetIcon(), "fair.png");
    EXPECT_EQ(fair->GetTextureFilename(), "skin_fair.dds");
    ASSERT_EQ(fair->GetSupportedModelTypeCount(), 2);
    EXPECT_STREQ(fair->GetSupportedModelType(1), "Slender");
    EXPECT_EQ(fair->GetSupportedModelType(2), nullptr);
    EXPECT_EQ(fair->IsAvailableForSovereignCustomization(), 1);
    // A negative likelihood is ignored; 0 is an entry of its own.
    EXPECT_EQ(fair->GetRandomUnitLikelihood(RANDOM_UNIT_HERO), 3);
    EXPECT_TRUE(fair->HasRandomUnitLikelihood(RANDOM_UNIT_PEASANT));
    EXPECT_FALSE(fair->HasRandomUnitLikelihood(RANDOM_UNIT_MERCHANT));
    // The value is 0 with or without an entry; only HasRandomUnitLikelihood tells the peasant's
    // stored 0 from the merchant's dropped -5.
    EXPECT_EQ(fair->GetRandomUnitLikelihood(RANDOM_UNIT_MERCHANT), 0);

    SmartPtr<CUnitSkinTextureDef> ash = SkinAt(1);
    EXPECT_EQ(ash->GetTextureFilename(), "skin_ash.dds");
    EXPECT_EQ(ash->IsAvailableForSovereignCustomization(), 0);
    EXPECT_EQ(ash->GetSupportedModelTypeCount(), 0);
    EXPECT_EQ(EyeAt(0)->GetTextureFilename(), "eyes_amber.dds");

    // Each family knows its own file tag only.
    struct SCase
    {
        // A plain pointer without a reference: fair and amber hold the definitions for as long as
        // the table is used.
        CUnitTextureDef* def;
        const char* tag;
        int result;
    };
    SmartPtr<CUnitEyeTextureDef> amber = EyeAt(0);
    const SCase cases[] = {
        {amber.Get(), "SkinTextureFilename", 0},
        {amber.Get(), "eyetexturefilename", 1},
        {fair.Get(), "EyeTextureFilename", 0},
        {fair.Get(), "Texture", 0},
        {fair.Get(), nullptr, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.tag != nullptr ? c.tag : "null");
        EXPECT_EQ(c.def->SetField(c.tag, "other.dds"), c.result);
    }
    // Of the five calls one was accepted, the eye tag on the eye definition in another letter
    // case. The three refused on fair must have left its file name alone.
    EXPECT_EQ(amber->GetTextureFilename(), "other.dds");
    EXPECT_EQ(fair->GetTextureFilename(), "skin_fair.dds");

    // The reset pass keeps the defs and returns them to their defaults.
    ResetUnitSkinTextureDefs();
    ASSERT_EQ(GetUnitSkinTextureDefCount(), 2);
    // fair and ash were fetched before the reset and now show the defaults, so the reset works on
    // the listed objects in place and does not replace them.
    EXPECT_EQ(fair->GetDisplayName(), "");
    EXPECT_EQ(fair->GetSupportedModelTypeCount(), 0);
    EXPECT_FALSE(fair->HasRandomUnitLikelihood(RANDOM_UNIT_PEASANT));
    EXPECT_EQ(ash->IsAvailableForSovereignCustomization(), 1);
}

TEST_F(UnitTextureDefs, ImageBlocksRoundTripToTheSameBytes)
{
    ReadXml(TEXTURE_SAMPLE);
    std::unique_ptr<CSaveArchive> stream = MakeReadableStream(SaveBothTextureBlocks);
    const std::vector<std::string> before = DescribeAllDefinitions();
    ReleaseUnitSkinTextureDefs();
    ReleaseUnitEyeTextureDefs();
    ASSERT_EQ(GetUnitSkinTextureDefCount(), 0);
    ASSERT_EQ(LoadUnitSkinTextureDefs(stream.get()), 1);
    ASSERT_EQ(LoadUnitEyeTextureDefs(stream.get()), 1);
    // Both loads together take exactly what was written; a field read too much or too little in
    // the first block would upset the second.
    EXPECT_EQ(stream->GetRemaining(), 0u);
    EXPECT_EQ(DescribeAllDefinitions(), before);

    SmartPtr<CUnitSkinTextureDef> fair = SkinAt(0);
    EXPECT_EQ(fair->GetIcon(), "fair.png");
    EXPECT_STREQ(fair->GetSupportedModelType(0), "Broad");
    EXPECT_EQ(fair->GetRandomUnitLikelihood(RANDOM_UNIT_HERO), 3);
    // A weight of 0 has to be stored like any other, or the entry would be lost on the way through
    // the stream.
    EXPECT_TRUE(fair->HasRandomUnitLikelihood(RANDOM_UNIT_PEASANT));
    EXPECT_EQ(SkinAt(1)->IsAvailableForSovereignCustomization(), 0);
    EXPECT_EQ(EyeAt(0)->GetRandomUnitLikelihood(RANDOM_UNIT_PEASANT), 5);

    std::unique_ptr<CSaveArchive> again = MakeReadableStream(SaveBothTextureBlocks);
    EXPECT_EQ(StreamBytes(*again), StreamBytes(*stream));
}

TEST_F(UnitTextureDefs, HostileBlocksAreRefusedWhole)
{
    struct SCase
    {
        const char* name;
        int32_t defs;
        int32_t modelTypes;
        std::vector<int32_t> likelihoods;   // kind, value pairs
    };
    // Kinds must rise strictly within a definition, which rules out both disorder and repeats: {2,
    // 1, 0, 1} goes from kind 2 back to 0, and {1, 1, 1, 2} names kind 1 twice. Of the model type
    // counts, 300 is over the cap of 256, while 200 is under it but has no texts behind it.
    const SCase cases[] = {
        {"def count over the bytes left", 100, 0, {}},
        {"model type count over the cap", 1, 300, {}},
        {"model type count over the bytes left", 1, 200, {}},
        {"kinds out of order", 1, 0, {2, 1, 0, 1}},
        {"kind repeated", 1, 0, {1, 1, 1, 2}},
        {"kind out of range", 1, 0, {3, 1}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CSaveArchive> stream = MakeReadableStream([&c](CSaveArchive& out) {
            out.WriteInt32(c.defs);
            CUnitSkinTextureDef def;
            def.SetTypeID(CUnitSkinTextureDef::TYPE_ID);
            def.CDataDefObject::Save(&out);
            for (int i = 0; i < 3; ++i) {
                out.WriteCString("");
            }
            out.WriteInt32(1);
            out.WriteInt32(c.modelTypes);
            // Room for the cap case: the count alone must refuse it.
            for (int32_t i = 0; i < (c.modelTypes > 256 ? c.modelTypes : 0); ++i) {
                out.WriteCString("");
            }
            // When model types are claimed the stream ends here, since the load has to give up at
            // their count. The likelihoods are written only for the cases that get this far.
            if (c.modelTypes == 0) {
                // The count is one of pairs, so four numbers give 2.
                out.WriteInt32(int32_t(c.likelihoods.size() / 2));
                for (int32_t value : c.likelihoods) {
                    out.WriteInt32(value);
                }
            }
        });
        CTestLog log;
        EXPECT_EQ(LoadUnitSkinTextureDefs(stream.get()), 0);
        EXPECT_EQ(GetUnitSkinTextureDefCount(), 0);
        EXPECT_NE(log.Read().find("ERROR: LoadUnitSkinTextureDefs"), std::string::npos);
    }
}

// The draws are taken in advance and the generator is seeded again, so the picks meet the same
// numbers. This works only while each pick takes exactly one draw and nothing else draws between
// them.
TEST_F(UnitTextureDefs, RandomPickFollowsTheSeededDrawByWeight)
{
    ReadXml(TEXTURE_SAMPLE);
    // Hero weights 3 (Skin_Fair, Broad and Slender only) and 1 (Skin_Ash):
    // draws 0..2 of each draw modulo 4 give the first, 3 the second.
    constexpr uint32_t seed = 1234;
    platform::CrtSrand(seed);
    std::vector<int> draws;
    for (int i = 0; i < 64; ++i) {
        draws.push_back(platform::CrtRand() % 4);
    }
    platform::CrtSrand(seed);
    int first = 0;
    for (int draw : draws) {
        SmartPtr<CUnitSkinTextureDef> pick;
        // The model type is given in lower case, so the match with Slender has to ignore case.
        pick.Attach(PickRandomUnitSkinTextureDef("slender", RANDOM_UNIT_HERO));
        ASSERT_TRUE(pick);
        EXPECT_STREQ(pick->GetInternalName(), draw < 3 ? "Skin_Fair" : "Skin_Ash");
        first += draw < 3 ? 1 : 0;
    }
    // Both definitions must have turned up within the 64 draws, or the loop would have tested one
    // branch only.
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 64);

    struct SCase
    {
        const char* name;
        const char* modelType;
        int32_t kind;
        const char* expected;   // null: none
    };
    // For Tall only Skin_Ash fits, so it is certain. For peasants on Broad, Skin_Fair weighs 0 and
    // Skin_Ash has no entry, so the sum is 0 and nothing is picked.
    const SCase cases[] = {
        {"a model type only the unrestricted def fits", "Tall", RANDOM_UNIT_HERO, "Skin_Ash"},
        {"the fitting defs weigh 0 for peasants", "Broad", RANDOM_UNIT_PEASANT, nullptr},
        {"no def has a merchant weight", "Broad", RANDOM_UNIT_MERCHANT, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Repeated because a single draw could hit the expected answer by chance.
        for (int i = 0; i < 8; ++i) {
            SmartPtr<CUnitSkinTextureDef> pick;
            pick.Attach(PickRandomUnitSkinTextureDef(c.modelType, c.kind));
            if (c.expected == nullptr) {
                EXPECT_FALSE(pick);
            } else {
                ASSERT_TRUE(pick);
                EXPECT_STREQ(pick->GetInternalName(), c.expected);
            }
        }
    }
    SmartPtr<CUnitEyeTextureDef> eye;
    // Eyes_Amber names no model type and so fits Broad too. With the only peasant weight it must
    // come out whatever is drawn.
    eye.Attach(PickRandomUnitEyeTextureDef("Broad", RANDOM_UNIT_PEASANT));
    ASSERT_TRUE(eye);
    EXPECT_EQ(eye->GetTextureFilename(), "eyes_amber.dds");
}
