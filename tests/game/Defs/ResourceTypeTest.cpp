#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "engine/Core/SmartPtr.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class ResourceTypeTest : public CDefinitionsTest
{
protected:
    static void Load(const std::string& types)
    {
        ReadXml("<ResourceTypes>" + types + "</ResourceTypes>");
        FinishLoadingAllDefinitions();
    }
};

std::string Resource(const char* tag, const char* name, const std::string& fields)
{
    return std::string("<") + tag + " InternalName='" + name + "'>" + fields + "</" + tag + ">";
}
} // namespace

TEST_F(ResourceTypeTest, FoundByTypeOrByInternalName)
{
    Load(Resource("ResourceType", "Res_Coin", "<Type>Gold</Type><DisplayName>Coin</DisplayName>") +
         Resource("ResourceType", "Mana", "<Type>Mana</Type><Global>1</Global>"));
    SmartPtr<CResourceType> byType;
    byType.Attach(FindResourceType("gold"));
    ASSERT_TRUE(byType);
    EXPECT_STREQ(byType->GetInternalName(), "Res_Coin");
    SmartPtr<CResourceType> byName;
    byName.Attach(FindResourceTypeTimed("Gold"));
    EXPECT_FALSE(byName);
    EXPECT_STREQ(GetResourceTypeDisplayNameByType("Gold"), "Coin");
    EXPECT_EQ(GetResourceTypeDisplayNameByType("Wood"), nullptr);
    EXPECT_EQ(IsResourceTypeGlobal("Mana"), 1);
    EXPECT_EQ(FindResourceType(nullptr), nullptr);
}

TEST_F(ResourceTypeTest, FlagsAndShardIndexFromTheType)
{
    struct SCase
    {
        const char* name;
        const char* tag;
        const char* type;
        int32_t flag;
        int32_t flagValue;
        int32_t shardIndex;
    };
    const SCase cases[] = {
        {"gold in small letters", "ResourceType", "gold", CResourceType::FLAG_GOLD, 1, -1},
        {"element mana exact case", "ResourceType", "EarthMana", CResourceType::FLAG_ELEMENT_MANA, 1, -1},
        {"element mana other case", "ResourceType", "earthmana", CResourceType::FLAG_ELEMENT_MANA, 0, -1},
        {"shard of fire", "ResourceShardType", "FireShard", CResourceType::FLAG_FIRE_SHARD, 1, 1},
        {"fire shard as a resource", "ResourceType", "FireShard", CResourceType::FLAG_FIRE_SHARD, 1, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetDefinitions();
        Load(Resource(c.tag, "R", std::string("<Type>") + c.type + "</Type>"));
        SmartPtr<CResourceType> type;
        const bool shard = std::string(c.tag) == CResourceType::SHARD_TAG;
        type.Attach(shard ? FindResourceShardType("R") : FindResourceTypeTimed("R"));
        ASSERT_TRUE(type);
        EXPECT_EQ(type->HasFlag(c.flag), c.flagValue);
        EXPECT_EQ(type->GetShardIndex(), c.shardIndex);
    }
}

TEST_F(ResourceTypeTest, UnknownTagIsWarnedAndDefaultsStay)
{
    CTestLog log;
    Load(Resource("ResourceType", "Food", "<Type>Food</Type><Tastiness>9</Tastiness><Worth>3</Worth>"));
    SmartPtr<CResourceType> type;
    type.Attach(FindResourceTypeTimed("Food"));
    ASSERT_TRUE(type);
    EXPECT_EQ(type->GetWorth(), 3);
    EXPECT_EQ(type->IsStored(), 1);
    EXPECT_EQ(type->NeedsToBeUnlocked(), 1);
    EXPECT_EQ(log.Count("WARNING: ResourceType Food: unknown tag Tastiness ignored"), 1u);
}

TEST_F(ResourceTypeTest, ImageRoundTrip)
{
    Load(Resource("ResourceType", "Gold", "<Type>Gold</Type><Stored>0</Stored><TileDesign>Mine</TileDesign>") +
         Resource("ResourceShardType", "Shard_Air", "<Type>AirShard</Type>"));
    const std::vector<uint8_t> bytes = CaptureAllDefinitions();
    CSaveArchive reader("image", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    ASSERT_EQ(reader.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
    ASSERT_EQ(LoadAllDefinitions(&reader, 0), 1);
    EXPECT_EQ(GetResourceTypeCount(), 1);
    SmartPtr<CResourceType> gold;
    gold.Attach(FindResourceType("Gold"));
    ASSERT_TRUE(gold);
    EXPECT_EQ(gold->IsStored(), 0);
    EXPECT_TRUE(gold->IsGold());
    EXPECT_STREQ(gold->FindKeptField("TileDesign"), "Mine");
    SmartPtr<CResourceType> shard;
    shard.Attach(GetResourceShardTypeByIndex(0));
    ASSERT_TRUE(shard);
    EXPECT_EQ(shard->IsShard(), 1);
    EXPECT_EQ(shard->GetShardIndex(), 2);
}
