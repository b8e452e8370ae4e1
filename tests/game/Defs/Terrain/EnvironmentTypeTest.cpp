/*
 * Checks how environment definitions are read, looked up by name or code, reset, saved and loaded,
 * together with the decals and clouds they own. One XML sample feeds the reading tests, while
 * hand-written records let the loader meet older versions, longer lists and impossible counts. The
 * definitions sit in shared lists: a reset empties the objects in place, and a load fills the
 * lists from a stream. The last test reads the sample data files instead and checks what the map
 * generator relies on, such as list positions that equal the environment codes.
 */
#include "game/Defs/Terrain/EnvironmentType.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/Terrain/EnvironmentCloudType.h"
#include "game/Defs/Terrain/EnvironmentDecalType.h"
#include "game/Defs/Terrain/ForestType.h"
#include "game/Defs/Terrain/MountainRangeType.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeEnvironmentData.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using EnvironmentType = CDefinitionsTest;

// A decal given twice under one name in two letter cases, a cloud with a
// short vector, and a fourth environment under another name.
const char* const ENVIRONMENT_XML =
    "<?xml version='1.0' encoding='ISO-8859-1'?>"
    "<Defs>"
    "<EnvironmentType InternalName='Blasted'><EnvironmentChangeEffect>fx_blast</EnvironmentChangeEffect>"
    "</EnvironmentType>"
    "<EnvironmentType InternalName='grasslandENVIRONMENT'>"
    "  <ClothMapColor>255, 128, 0</ClothMapColor><SnowLevel>95.5</SnowLevel>"
    "  <WaterColor_RedChannel>0.25</WaterColor_RedChannel><SnowcapTexture>cap.dds</SnowcapTexture>"
    "  <JobCostBuildRoad>3</JobCostBuildRoad><EnvironmentChangeEffect>fx_bloom</EnvironmentChangeEffect>"
    "  <EnvironmentDecal InternalName='Decal_Daisies'><Texture>daisies.dds</Texture><Rarity>0.4</Rarity>"
    "  </EnvironmentDecal>"
    "  <EnvironmentDecal InternalName='decal_daisies'><MaximumWidth>2.5</MaximumWidth></EnvironmentDecal>"
    "  <EnvironmentDecal InternalName='Decal_Stones'><ParticleEffect>dust</ParticleEffect></EnvironmentDecal>"
    "  <EnvironmentCloud InternalName='Cloud_Puffs'><Texture>puffs.dds</Texture>"
    "    <MinimumCloudSize>2.5,4</MinimumCloudSize><MaximumGroupSize>6, 2</MaximumGroupSize>"
    "    <MinimumCloudCount>3</MinimumCloudCount><MaximumCloudCount>8</MaximumCloudCount></EnvironmentCloud>"
    "</EnvironmentType>"
    "<EnvironmentType InternalName='BarrenEnvironment'/>"
    "</Defs>";

// Borrowed; the list keeps it.
CEnvironmentType* GetEnvironment(const char* name)
{
    // The find adds a reference, and it is given back at once. The pointer therefore stays good
    // only while the list holds the object, and callers must not release it again.
    CEnvironmentType* type = FindEnvironmentType(name);
    if (type != nullptr) {
        type->Release();
    }
    return type;
}

// An environment record up to the road cost, written field by field as an
// image of the given version holds it.
void WriteEnvironmentHead(CSaveArchive& out, int32_t version)
{
    CEnvironmentType named;
    named.SetInternalName("DeadEnvironment", 1);
    // The qualified call writes only the base part, which carries the name; the environment's own
    // fields follow by hand. Their order and number must match what Load reads, since a single
    // value too many or too few shifts everything after it.
    named.CDataDefObject::Save(&out);
    out.WriteInt32(1);
    for (int text = 0; text < 9; ++text) {
        out.WriteString(std::string("text"));
    }
    // Older records have no such string. Writing it for them would make the loader take its bytes
    // for the numbers that follow.
    if (version >= CEnvironmentType::VERSION_CHANGE_EFFECT) {
        out.WriteString(std::string("fx_wither"));
    }
    // These 26 floats end the head. The caller goes on with the count of road costs, the costs,
    // the decal count and the cloud count.
    for (int number = 0; number < 2 + 24; ++number) {
        out.WriteFloat(0.5f);
    }
}

// Writer and reader get the same version, because the version decides which fields the loader
// expects. A caller that uses WriteEnvironmentHead must pass that same version there too.
std::unique_ptr<CSaveArchive> OpenRecord(int32_t version, const std::function<void(CSaveArchive&)>& write)
{
    CSaveArchive writer("environment", version, DEFINITION_STREAM_BUILD_NUMBER, 1);
    write(writer);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    writer.GetBuffer(&bytes, &length);
    auto reader = std::make_unique<CSaveArchive>("environment", version, DEFINITION_STREAM_BUILD_NUMBER, 0);
    // EXPECT is used because a fatal ASSERT returns without a value and so does not compile in a
    // function that returns one.
    EXPECT_EQ(reader->OpenFromMemory(bytes, length, 0, 1), 1);
    return reader;
}
} // namespace

TEST_F(EnvironmentType, ReadsItsFieldsDecalsAndClouds)
{
    ReadXml(ENVIRONMENT_XML);
    ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
    CEnvironmentType* grass = GetEnvironment("grasslandENVIRONMENT");
    ASSERT_NE(grass, nullptr);
    // The code comes from the name, not from the position in the data, and the mixed letter case
    // of the name does not hinder the match.
    EXPECT_EQ(grass->GetEnvironmentCode(), 2);
    const float* cloth = grass->GetClothMapColor();
    EXPECT_FLOAT_EQ(cloth[0], 1.0f);
    // Colour parts are scaled from 0..255 to 0..1, so 128 becomes 128 / 255 = 0.50196. The data
    // gives three parts, and the fourth reads 1.
    EXPECT_NEAR(cloth[1], 0.50196f, 1e-5);
    EXPECT_FLOAT_EQ(cloth[2], 0.0f);
    EXPECT_FLOAT_EQ(cloth[3], 1.0f);
    EXPECT_FLOAT_EQ(grass->GetSnowLevel(), 95.5f);
    EXPECT_FLOAT_EQ(grass->GetWaterColor()[0], 0.25f);
    EXPECT_EQ(grass->GetSnowcapTexture(), "cap.dds");
    EXPECT_EQ(grass->GetJobCostBuildRoad(0), 3);
    // One road cost is stored, so index 1 reads 0 instead of running past the value.
    EXPECT_EQ(grass->GetJobCostBuildRoad(1), 0);

    // One decal per name in any letter case; the second element adds to the first.
    ASSERT_EQ(grass->GetDecalTypeCount(), 2);
    // GetDecalType lends its pointer, unlike the finds by name, so nothing is released here.
    const CEnvironmentDecalType* daisies = grass->GetDecalType(0);
    EXPECT_EQ(daisies->GetTexture(), "daisies.dds");
    EXPECT_FLOAT_EQ(daisies->GetRarity(), 0.4f);
    // The width comes from the second element, while the texture and rarity of the first are still
    // there: repeating a name does not reset the decal.
    EXPECT_FLOAT_EQ(daisies->GetMaximumWidth(), 2.5f);
    const CEnvironmentDecalType* stones = grass->GetDecalType(1);
    EXPECT_EQ(stones->GetParticleEffect(), "dust");
    // Decal_Stones sets just a particle effect, so these three values are the defaults: a rarity
    // of 1 and a depth from 0 to 1.
    EXPECT_FLOAT_EQ(stones->GetRarity(), 1.0f);
    EXPECT_FLOAT_EQ(stones->GetMinimumDepth(), 0.0f);
    EXPECT_FLOAT_EQ(stones->GetMaximumDepth(), 1.0f);
    EXPECT_EQ(grass->GetDecalType(2), nullptr);
    EXPECT_EQ(grass->GetDecalType(-1), nullptr);

    ASSERT_EQ(grass->GetCloudTypeCount(), 1);
    const CEnvironmentCloudType* puffs = grass->GetCloudType(0);
    EXPECT_EQ(puffs->GetTexture(), "puffs.dds");
    EXPECT_FLOAT_EQ(puffs->GetMinimumCloudSize()[0], 2.5f);
    EXPECT_FLOAT_EQ(puffs->GetMinimumCloudSize()[1], 4.0f);
    // The value was written as 6, 2 with a space after the comma, which the vector reader accepts.
    EXPECT_FLOAT_EQ(puffs->GetMaximumGroupSize()[1], 2.0f);
    EXPECT_FLOAT_EQ(puffs->GetMaximumGroupSize()[2], 0.0f);   // a missing part reads 0
    EXPECT_EQ(puffs->GetMinimumCloudCount(), 3);
    EXPECT_EQ(puffs->GetMaximumCloudCount(), 8);
}

TEST_F(EnvironmentType, CodesComeFromNamesAndLookUpsTakeTheFirstOfACode)
{
    ReadXml(ENVIRONMENT_XML);
    ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
    // A name that matches no known environment gets code 0, the same code as the barren one.
    EXPECT_EQ(GetEnvironment("Blasted")->GetEnvironmentCode(), 0);
    // The unknown name precedes the barren environment, so code 0 finds it.
    CEnvironmentType* barren = FindEnvironmentTypeByCode(0);
    ASSERT_NE(barren, nullptr);
    EXPECT_STREQ(barren->GetInternalName(), "Blasted");
    // The look-up by code hands over a reference, unlike the helper above, so it has to be given
    // back.
    barren->Release();
    // No environment in the sample has code 1. The type look-up then gives null, and the change
    // effect below gives an empty string.
    EXPECT_EQ(FindEnvironmentTypeByCode(1), nullptr);
    EXPECT_EQ(GetEnvironmentChangeEffect(2), "fx_bloom");
    EXPECT_EQ(GetEnvironmentChangeEffect(0), "fx_blast");
    EXPECT_EQ(GetEnvironmentChangeEffect(1), "");
    // Code names do not depend on the loaded definitions: DeadEnvironment is not in the sample and
    // still has its name. A code out of range, such as 7, falls back to the barren name.
    EXPECT_STREQ(GetEnvironmentCodeName(1), "DeadEnvironment");
    EXPECT_STREQ(GetEnvironmentCodeName(7), "BarrenEnvironment");
}

TEST_F(EnvironmentType, ReadingAgainReplacesTheChildren)
{
    ReadXml(ENVIRONMENT_XML);
    // The second read meets environments that already exist. If it only added to them, the cloud
    // would be there twice; the counts must stay at two decals and one cloud.
    ReadXml(ENVIRONMENT_XML);
    CEnvironmentType* grass = GetEnvironment("grasslandENVIRONMENT");
    ASSERT_NE(grass, nullptr);
    EXPECT_EQ(grass->GetDecalTypeCount(), 2);
    EXPECT_EQ(grass->GetCloudTypeCount(), 1);
    // The reset empties the object but keeps it in place, so the borrowed pointer can still be
    // read. Its children are gone and its fields are back at their defaults.
    ResetEnvironmentTypes();
    EXPECT_EQ(grass->GetDecalTypeCount(), 0);
    EXPECT_EQ(grass->GetCloudTypeCount(), 0);
    EXPECT_EQ(grass->GetJobCostBuildRoad(0), 0);
    EXPECT_EQ(grass->GetSnowcapTexture(), "");
}

TEST_F(EnvironmentType, ChildrenAreMadeOnceAndFoundByName)
{
    CEnvironmentType environment;
    EXPECT_TRUE(environment.AddDecalType("Moss"));
    EXPECT_FALSE(environment.AddDecalType("MOSS"));
    EXPECT_TRUE(environment.AddCloudType("Haze"));
    EXPECT_FALSE(environment.AddCloudType("haze"));   // the name hash ignores letter case too
    // The tag selects the kind of child and the name is matched in any letter case. The child
    // comes with a reference, which is released below.
    CDataDefObject* moss = environment.FindChild(CEnvironmentDecalType::TAG, "moss");
    ASSERT_NE(moss, nullptr);
    // Adding a child that is already there counts as success but makes no second entry, as the
    // decal count of 1 at the end shows.
    EXPECT_EQ(environment.AddChild(moss), 1);
    moss->Release();
    CDataDefObject* created = environment.CreateChild(CEnvironmentCloudType::TAG, "Mist");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetTypeID(), CEnvironmentCloudType::TYPE_ID);
    // CreateChild also puts the new cloud into the environment, so Haze and Mist make two, and
    // releasing the reference afterwards does not remove it.
    EXPECT_EQ(environment.GetCloudTypeCount(), 2);
    created->Release();
    // A tag that is neither decal nor cloud gives null, both when finding and when creating.
    EXPECT_EQ(environment.FindChild("TreeType", "Moss"), nullptr);
    EXPECT_EQ(environment.CreateChild("TreeType", "Oak"), nullptr);
    // The type is right, but this decal is not one of the environment's own children, so it is
    // refused and the count stays the same.
    CEnvironmentDecalType stranger;
    EXPECT_EQ(environment.AddChild(&stranger), 0);
    EXPECT_EQ(environment.GetDecalTypeCount(), 1);
}

TEST_F(EnvironmentType, DefinitionImageKeepsDecalsAndClouds)
{
    ReadXml(ENVIRONMENT_XML);
    ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
    const std::vector<uint8_t> stream = CaptureAllDefinitions();
    // Emptying the definitions between save and load makes sure that the values checked below come
    // from the stream and not from the XML read earlier.
    ResetDefinitions();
    auto reader = std::make_unique<CSaveArchive>("image", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    ASSERT_EQ(reader->OpenFromMemory(stream.data(), stream.size(), 0, 1), 1);
    ASSERT_EQ(LoadAllDefinitions(reader.get(), 0), 1);
    CEnvironmentType* grass = GetEnvironment("grasslandENVIRONMENT");
    ASSERT_NE(grass, nullptr);
    EXPECT_EQ(grass->GetEnvironmentCode(), 2);
    EXPECT_EQ(grass->GetEnvironmentChangeEffect(), "fx_bloom");
    EXPECT_EQ(grass->GetJobCostBuildRoad(0), 3);
    ASSERT_EQ(grass->GetDecalTypeCount(), 2);
    EXPECT_STREQ(grass->GetDecalType(0)->GetInternalName(), "Decal_Daisies");
    EXPECT_FLOAT_EQ(grass->GetDecalType(0)->GetMaximumWidth(), 2.5f);
    ASSERT_EQ(grass->GetCloudTypeCount(), 1);
    EXPECT_FLOAT_EQ(grass->GetCloudType(0)->GetMinimumCloudSize()[0], 2.5f);
    EXPECT_EQ(grass->GetCloudType(0)->GetMaximumCloudCount(), 8);
    // The find by name returns the same object as the index but with a reference of its own, hence
    // the Release.
    CEnvironmentCloudType* puffs = grass->FindCloudType("Cloud_Puffs");
    EXPECT_EQ(puffs, grass->GetCloudType(0));
    puffs->Release();
}

TEST_F(EnvironmentType, OlderAndOddRecordsReadSafely)
{
    // Before the change effect was stored, the record holds none.
    auto old = OpenRecord(CEnvironmentType::VERSION_CHANGE_EFFECT - 1, [](CSaveArchive& out) {
        WriteEnvironmentHead(out, CEnvironmentType::VERSION_CHANGE_EFFECT - 1);
        // The rest of the record is one road cost with the value 6, then no decals and no clouds.
        out.WriteInt32(1);
        out.WriteInt32(6);
        out.WriteInt32(0);
        out.WriteInt32(0);
    });
    CEnvironmentType oldType;
    ASSERT_EQ(oldType.Load(old.get()), 1);
    EXPECT_EQ(oldType.GetEnvironmentChangeEffect(), "");
    EXPECT_EQ(oldType.GetJobCostBuildRoad(0), 6);

    // A road cost record of three values keeps the first and reads on.
    auto costs = OpenRecord(DEFINITION_STREAM_VERSION, [](CSaveArchive& out) {
        WriteEnvironmentHead(out, DEFINITION_STREAM_VERSION);
        // The count 3 is followed by 7, 8 and 9. The loader must consume all three even though it
        // keeps only the 7; if it stopped early, the 8 would be taken for the decal count.
        out.WriteInt32(3);
        out.WriteInt32(7);
        out.WriteInt32(8);
        out.WriteInt32(9);
        out.WriteInt32(0);
        out.WriteInt32(0);
    });
    CEnvironmentType costType;
    ASSERT_EQ(costType.Load(costs.get()), 1);
    EXPECT_EQ(costType.GetEnvironmentChangeEffect(), "fx_wither");
    EXPECT_EQ(costType.GetJobCostBuildRoad(0), 7);
    EXPECT_EQ(costType.GetJobCostBuildRoad(1), 0);

    // A hostile decal count fails the record before anything is allocated.
    auto hostile = OpenRecord(DEFINITION_STREAM_VERSION, [](CSaveArchive& out) {
        WriteEnvironmentHead(out, DEFINITION_STREAM_VERSION);
        out.WriteInt32(1);
        out.WriteInt32(2);
        // The record ends right after this count, so there is not one decal behind the million it
        // announces. Load must report failure and leave the list empty.
        out.WriteInt32(1000000);
    });
    CEnvironmentType hostileType;
    EXPECT_EQ(hostileType.Load(hostile.get()), 0);
    EXPECT_EQ(hostileType.GetDecalTypeCount(), 0);
}

TEST_F(EnvironmentType, TruncatedBlockLoadsNothing)
{
    ReadXml(ENVIRONMENT_XML);
    CSaveArchive writer("block", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
    // This writes the block of environments alone, without the other definitions, so the matching
    // single-type loader must read it.
    SaveAllEnvironmentTypes(&writer);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    writer.GetBuffer(&bytes, &length);
    ResetDefinitions();
    CTestLog log;
    CSaveArchive reader("block", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    // Leaving out the last three bytes cuts into the end of the block, after much of it could
    // already have been read.
    ASSERT_EQ(reader.OpenFromMemory(bytes, length - 3, 0, 1), 1);
    EXPECT_EQ(LoadAllEnvironmentTypes(&reader), 0);
    // Three environments were saved, but a failed block keeps none of them, not even those that
    // lie whole before the cut.
    EXPECT_EQ(GetEnvironmentTypeCount(), 0);
    EXPECT_NE(log.Read().find("ERROR: EnvironmentType"), std::string::npos);
}

TEST_F(EnvironmentType, SampleDataDressesEveryEnvironmentAndTheGeneratorsTerrains)
{
    // The environments refer to forests and mountain ranges by name, and the checks below look
    // those up, so this file has to be read along with the other two.
    ReadXml(ReadDataFile("ForestsAndMountains.xml"), "ForestsAndMountains.xml");
    ReadXml(ReadDataFile("EnvironmentTypes.xml"), "EnvironmentTypes.xml");
    ReadXml(ReadDataFile("TerrainTypes.xml"), "TerrainTypes.xml");
    ASSERT_EQ(FinishLoadingAllDefinitions(), 1);

    // The generator reaches an environment by its list position: the
    // positions must be the codes.
    ASSERT_EQ(GetEnvironmentTypeCount(), 3);
    for (int32_t code = 0; code < 3; ++code) {
        SCOPED_TRACE(code);
        CEnvironmentType* type = GetEnvironmentTypeByIndex(code);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->GetEnvironmentCode(), code);
        EXPECT_GT(type->GetSnowLevel(), 0.0f);
        EXPECT_FALSE(type->GetSnowcapTexture().empty());
        // The sum is tested because a single channel may well be 0; only a water colour that is
        // black altogether fails.
        EXPECT_GT(type->GetWaterColor()[0] + type->GetWaterColor()[1] + type->GetWaterColor()[2], 0.0f);
        EXPECT_GE(type->GetDecalTypeCount(), 1);
        EXPECT_GE(type->GetCloudTypeCount(), 1);
        CForestType* forest = type->GetForestType();
        ASSERT_NE(forest, nullptr);
        EXPECT_EQ(forest->GetFullTileTrees().size(), 1u);
        EXPECT_EQ(forest->GetCornerTrees().size(), 1u);
        forest->Release();
        // The range is lent by its find and must not be released, while the forest above came with
        // a reference.
        EXPECT_NE(FindMountainRangeType(type->GetMountainRangeName().c_str()), nullptr);
        type->Release();
    }

    CTerrainType* land = FindTerrainType("Land");
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(land->GetCategory(), 0);
    land->Release();
    std::vector<CTerrainType*> coastal;
    // The collected types come with references, which ReleaseTerrainTypes gives back in one go.
    // The result is therefore kept in a flag and checked after the release.
    CollectTerrainTypesByCategory(7, coastal, 1);
    bool superCoastal = false;
    for (CTerrainType* type : coastal) {
        superCoastal = superCoastal || type->GetSuperCategory() == 7;
    }
    ReleaseTerrainTypes(coastal);
    EXPECT_TRUE(superCoastal);
    // The shore of the coast repair is the first beach unless the first
    // cliff is placed more often.
    CTerrainType* beach = FindFirstTerrainTypeOfCategory(4);
    CTerrainType* cliff = FindFirstTerrainTypeOfCategory(5);
    ASSERT_NE(beach, nullptr);
    ASSERT_NE(cliff, nullptr);
    // The comparison is strict, so with this data the beach is placed more often than the cliff
    // and remains the shore.
    EXPECT_GT(beach->GetPlacementChance(), cliff->GetPlacementChance());
    for (CTerrainType* type : {beach, cliff}) {
        SCOPED_TRACE(type->GetInternalName());
        EXPECT_GT(type->GetMaxTilesPerSplat(), type->GetMinTilesPerSplat());
        // Beach and cliff must each have one prop and a texture for all three environment codes,
        // so that no environment is left without a dressed coast.
        for (int32_t code = 0; code < 3; ++code) {
            EXPECT_EQ(type->GetEnvironmentPropCount(code), 1);
            CTerrainTypeEnvironmentData* data = type->GetEnvironmentData(code);
            ASSERT_NE(data, nullptr);
            EXPECT_FALSE(data->GetTexture().empty());
            data->Release();
        }
        type->Release();
    }
}
