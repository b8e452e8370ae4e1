/*
 * Checks how resource and shard types are read from XML, looked up, saved to an image and loaded
 * back, and which texts and icons belong to resource actions. The usual test builds a few elements
 * with Resource, passes them to Load, and fetches the result through a look-up whose reference
 * Attach takes over. Definitions live in lists shared by the whole program, so a test that loads
 * several times under one name resets them in between. Types and shards are kept apart: each has
 * its own tag, look-ups and count.
 */
#include "game/Defs/ResourceActions.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "engine/Core/SmartPtr.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/World/TestTextTables.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class ResourceTypeTest : public CDefinitionsTest
{
protected:
    // The finishing pass runs over all definitions at once, so whatever else a test needs, such as
    // terrain types, is read before this call.
    static void Load(const std::string& types)
    {
        ReadXml("<ResourceTypes>" + types + "</ResourceTypes>");
        FinishLoadingAllDefinitions();
    }
};

// Neither name nor fields are escaped: the fields may hold nested elements, but a name with an
// apostrophe would end the attribute early.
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
    // This look-up goes by the Type text and ignores letter case, so 'gold' finds Res_Coin.
    byType.Attach(FindResourceType("gold"));
    ASSERT_TRUE(byType);
    EXPECT_STREQ(byType->GetInternalName(), "Res_Coin");
    SmartPtr<CResourceType> byName;
    // This one goes by InternalName. 'Gold' is only a Type here, so it finds nothing.
    byName.Attach(FindResourceTypeTimed("Gold"));
    EXPECT_FALSE(byName);
    EXPECT_STREQ(GetResourceTypeDisplayNameByType("Gold"), "Coin");
    EXPECT_EQ(GetResourceTypeDisplayNameByType("Wood"), nullptr);
    EXPECT_EQ(IsResourceTypeGlobal("Mana"), 1);
    EXPECT_EQ(FindResourceType(nullptr), nullptr);
}

TEST_F(ResourceTypeTest, FoundForATerrainByKindInListOrder)
{
    ReadXml("<TerrainTypes><TerrainType InternalName='Hill'><Category>Mountain</Category></TerrainType>"
            "<TerrainType InternalName='Meadow'><Category>Land</Category></TerrainType>"
            "<TerrainType InternalName='Moor'><Category>Land</Category></TerrainType></TerrainTypes>");
    // List order decides between several matches. Iron_Any prefers both Moor and Hill but stands
    // third, so Hill goes to Iron_Hill and Moor to Iron_Land, which takes in Land terrain through
    // its category. Loose prefers no terrain and doesn't step in when the terrain index is
    // invalid.
    Load(Resource("ResourceType", "Iron_Hill", "<Type>Iron</Type><PreferredTerrain>Hill</PreferredTerrain>") +
         Resource("ResourceType", "Iron_Land", "<Type>Iron</Type><PreferredTerrain>Category:Land</PreferredTerrain>") +
         Resource("ResourceType", "Iron_Any", "<Type>Iron</Type><PreferredTerrain>Moor</PreferredTerrain>"
                                             "<PreferredTerrain>Hill</PreferredTerrain>") +
         Resource("ResourceType", "Wheat", "<Type>Wheat</Type><PreferredTerrain>Meadow</PreferredTerrain>") +
         Resource("ResourceType", "Loose", "<Type>Iron</Type>"));
    const int32_t hill = GetTerrainTypeIndexByName("Hill");
    const int32_t meadow = GetTerrainTypeIndexByName("Meadow");
    const int32_t moor = GetTerrainTypeIndexByName("Moor");
    struct SCase { const char* name; int32_t terrain; const char* kind; const char* found; };
    const SCase cases[] = {
        {"first of the kind preferring it", hill,   "Iron",  "Iron_Hill"},
        {"kind matched without case",       moor,   "IRON",  "Iron_Land"},
        {"a category's terrain",            meadow, "iron",  "Iron_Land"},
        {"other kind on the terrain",       meadow, "Wheat", "Wheat"},
        {"kind not on the terrain",         hill,   "Wheat", nullptr},
        {"unknown kind",                    hill,   "Gold",  nullptr},
        {"no terrain",                      -1,     "Iron",  nullptr},
        {"terrain past the list",           99,     "Iron",  nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CResourceType> found;
        found.Attach(FindResourceTypeForTerrain(c.terrain, c.kind, 0));
        if (c.found == nullptr) {
            EXPECT_FALSE(found);
        } else {
            ASSERT_TRUE(found);
            EXPECT_STREQ(found->GetInternalName(), c.found);
        }
    }
    // Unloaded types are no longer found.
    UnloadAllDefinitions();
    // The index was valid a moment ago; the look-up must not answer from what it found before the
    // unload.
    EXPECT_EQ(FindResourceTypeForTerrain(hill, "Iron", 0), nullptr);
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
    // Gold matches without regard to letter case, element mana only as written: 'EarthMana' sets
    // the flag, 'earthmana' doesn't. The shard index needs the shard tag as well as the type:
    // FireShard gets index 1 as a ResourceShardType but stays at -1 as a ResourceType, though the
    // flag is set in both.
    const SCase cases[] = {
        {"gold in small letters", "ResourceType", "gold", CResourceType::FLAG_GOLD, 1, -1},
        {"element mana exact case", "ResourceType", "EarthMana", CResourceType::FLAG_ELEMENT_MANA, 1, -1},
        {"element mana other case", "ResourceType", "earthmana", CResourceType::FLAG_ELEMENT_MANA, 0, -1},
        {"shard of fire", "ResourceShardType", "FireShard", CResourceType::FLAG_FIRE_SHARD, 1, 1},
        {"fire shard as a resource", "ResourceType", "FireShard", CResourceType::FLAG_FIRE_SHARD, 1, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses the name R again, so the previous one has to go first.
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
    // Worth comes after the unknown tag, which shows that reading goes on past it.
    Load(Resource("ResourceType", "Food", "<Type>Food</Type><Tastiness>9</Tastiness><Worth>3</Worth>"));
    SmartPtr<CResourceType> type;
    type.Attach(FindResourceTypeTimed("Food"));
    ASSERT_TRUE(type);
    EXPECT_EQ(type->GetWorth(), 3);
    // Neither field is in the XML, so these are the defaults: both are 1.
    EXPECT_EQ(type->IsStored(), 1);
    EXPECT_EQ(type->NeedsToBeUnlocked(), 1);
    EXPECT_EQ(log.Count("WARNING: ResourceType Food: unknown tag Tastiness ignored"), 1u);
}

// Resource tags and "InternalName" match in their exact letter case; the
// placement tags go to the placement fields, and one they refuse is no
// unknown tag.
TEST_F(ResourceTypeTest, TagsByExactNameAndPlacementTagsApart)
{
    // taken is what SetField returns, warnings how often it reports an unknown tag. The two part
    // ways for a known tag with unusable text, such as Rarity with no text or TileDesignForTerrain
    // without a colon: not taken, yet no warning. An empty tag is passed over the same way, while
    // Worth accepts empty text.
    struct SCase
    {
        const char* tag;
        const char* text;
        int taken;
        size_t warnings;
    };
    const SCase cases[] = {
        {"Worth", "3", 1, 0},
        {"Worth", "", 1, 0},
        {"worth", "3", 0, 1},
        {"InternalName", "Ore", 1, 0},
        {"internalname", "Ore", 0, 1},
        {"TileDesign", "Ore_A", 1, 0},
        {"Rarity", "2", 1, 0},
        {"Rarity", "", 0, 0},
        {"TileDesignForTerrain", "NoColon", 0, 0},
        {"rarity", "2", 0, 1},
        {"Tastiness", "9", 0, 1},
        {"DiplomatXXXXXXXXXXXXXXXePerUnit", "5", 0, 1},   // a tag's length and ends, so its hash
        {"", "1", 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + "=" + c.text);
        CTestLog log;
        CResourceType type;
        EXPECT_EQ(type.SetField(c.tag, c.text), c.taken);
        EXPECT_EQ(log.Count("unknown tag"), c.warnings) << log.Read();
    }
    CResourceType type;
    type.SetField("InternalName", "Ore");
    type.SetField("Worth", "3");
    type.SetField("Rarity", "2");
    EXPECT_STREQ(type.GetInternalName(), "Ore");
    EXPECT_EQ(type.GetWorth(), 3);
    EXPECT_FLOAT_EQ(type.GetRarity(), 2.0f);
}

TEST_F(ResourceTypeTest, ImageRoundTrip)
{
    // Stored is 0 here, against a default of 1, so a value lost in the image would show.
    Load(Resource("ResourceType", "Gold", "<Type>Gold</Type><Stored>0</Stored><TileDesign>Mine</TileDesign>") +
         Resource("ResourceShardType", "Shard_Air", "<Type>AirShard</Type>"));
    const std::vector<uint8_t> bytes = CaptureAllDefinitions();
    CSaveArchive reader("image", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    ASSERT_EQ(reader.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
    // The lists still hold the types from Load at this point. The count of 1 below shows that
    // loading an image replaces them instead of adding to them.
    ASSERT_EQ(LoadAllDefinitions(&reader, 0), 1);
    EXPECT_EQ(GetResourceTypeCount(), 1);
    SmartPtr<CResourceType> gold;
    gold.Attach(FindResourceType("Gold"));
    ASSERT_TRUE(gold);
    EXPECT_EQ(gold->IsStored(), 0);
    EXPECT_TRUE(gold->IsGold());
    EXPECT_STREQ(gold->GetTileDesign(0), "Mine");
    SmartPtr<CResourceType> shard;
    shard.Attach(GetResourceShardTypeByIndex(0));
    ASSERT_TRUE(shard);
    EXPECT_EQ(shard->IsShard(), 1);
    EXPECT_EQ(shard->GetShardIndex(), 2);
}

TEST_F(ResourceTypeTest, EachSpecialTypeSetsExactlyItsFlag)
{
    // A name's place is its flag number, so the order must follow the flag constants. A flag added
    // without a name here would leave a null pointer at the end, which the string building below
    // can't take.
    const char* const types[CResourceType::NUM_FLAGS] = {
        "Population", "Gold", "Prestige", "Research", "TroopTraining", "Mana", "EarthShard", "FireShard",
        "AirShard", "WaterShard", "LifeShard", "DeathShard", "DeathMana", "Food", "Unrest",
    };
    std::string xml;
    for (int32_t flag = 0; flag < CResourceType::NUM_FLAGS; ++flag) {
        xml += Resource("ResourceType", ("R" + std::to_string(flag)).c_str(),
                        std::string("<Type>") + types[flag] + "</Type>");
    }
    Load(xml + Resource("ResourceType", "Plain", "<Type>Timber</Type>"));
    for (int32_t flag = 0; flag < CResourceType::NUM_FLAGS; ++flag) {
        SCOPED_TRACE(types[flag]);
        SmartPtr<CResourceType> type;
        type.Attach(FindResourceType(types[flag]));
        ASSERT_TRUE(type);
        for (int32_t other = 0; other < CResourceType::NUM_FLAGS; ++other) {
            // Checking every pair also catches a type that sets a second flag, for example
            // DeathMana setting Mana's.
            EXPECT_EQ(type->HasFlag(other), other == flag ? 1 : 0) << other;
        }
    }
    SmartPtr<CResourceType> plain;
    // The type hash ignores letter case: 'timber' finds the type written as Timber.
    plain.Attach(FindResourceTypeByTypeHash(GetResourceTypeNameHash("timber")));
    ASSERT_TRUE(plain);
    EXPECT_EQ(HasResourceTypeWithTypeHash(GetResourceTypeNameHash("Silk")), 0);
    EXPECT_EQ(plain->HasFlag(CResourceType::NUM_FLAGS), 0);
}

TEST_F(ResourceTypeTest, FieldsTileDesignsAndStorage)
{
    Load(Resource("ResourceType", "Ore",
                  "<Type>Ore</Type><IconColor>255, 128, 0</IconColor><TileDesign>Ore_A</TileDesign>"
                  "<TileDesign>Ore_B</TileDesign><CityStorage>2</CityStorage>"
                  "<CityStorage>Level, 2, Amount, 0.5</CityStorage><HarvestType>Mine</HarvestType>") +
         Resource("ResourceType", "Bare", "<Type>Bare</Type>"));
    SmartPtr<CResourceType> ore;
    ore.Attach(FindResourceTypeTimed("Ore"));
    ASSERT_TRUE(ore);
    // Three parts become a colour with full alpha on top: 255, 128, 0 gives FF alpha, FF red, 80
    // green, 00 blue.
    EXPECT_EQ(ore->GetIconColor(), 0xFFFF8000u);
    EXPECT_EQ(ore->HasHarvestType(), 1);
    EXPECT_STREQ(ore->GetTileDesign(1), "Ore_B");
    // Two designs have the indices 0 and 1; 2 and -2 give null. -1 is accepted and gives a text
    // when the type has designs, or null when it has none, as for Bare.
    EXPECT_EQ(ore->GetTileDesign(2), nullptr);
    EXPECT_EQ(ore->GetTileDesign(-2), nullptr);
    EXPECT_NE(ore->GetTileDesign(-1), nullptr);
    ASSERT_EQ(ore->GetCityStorage().size(), 2u);
    // A bare number makes an entry for level 0; the long form names its level and amount, here 2
    // and 0.5.
    EXPECT_EQ(ore->GetCityStorage()[0].Level, 0);
    EXPECT_EQ(ore->GetCityStorage()[1].Level, 2);
    EXPECT_FLOAT_EQ(ore->GetCityStorage()[1].Amount, 0.5f);
    SmartPtr<CResourceType> bare;
    bare.Attach(FindResourceTypeTimed("Bare"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->GetTileDesign(-1), nullptr);
    EXPECT_STREQ(bare->GetMedallionImage(2), "");
}

// A type read again (a later element of its name) starts its lists and
// children afresh: nothing is held twice, and the image keeps them whole.
TEST_F(ResourceTypeTest, ChildrenAreHeldOnceAndSurviveTheImage)
{
    const std::string deposit = Resource(
        "ResourceType", "Iron",
        "<Type>Iron</Type><TileDesign>Iron_Vein</TileDesign><PreferredTerrain>Hill</PreferredTerrain>"
        "<Medallions><Grassland>Iron.png</Grassland></Medallions>"
        "<AIData><AIPersonality>AI_General</AIPersonality><AIPriority>10</AIPriority></AIData>"
        "<GameModifier InternalName='IronBonus'><ModType>Resource</ModType><Attribute>Iron</Attribute>"
        "</GameModifier>");
    // The element is read twice under one name. Lists that were added to instead of restarted
    // would count 2 in the checks below.
    Load(deposit + deposit);
    SmartPtr<CResourceType> iron;
    iron.Attach(FindResourceType("Iron"));
    ASSERT_TRUE(iron);
    EXPECT_EQ(iron->GetTileDesignCount(), 1);
    EXPECT_EQ(iron->GetPreferredTerrainNames().size(), 1u);
    ASSERT_EQ(iron->GetGameModifiers().size(), 1u);
    EXPECT_STREQ(iron->GetGameModifiers()[0]->GetInternalName(), "IronBonus");
    EXPECT_EQ(iron->GetAIData().GetHintCount(), 1u);
    EXPECT_STREQ(iron->GetMedallionImage(2), "Iron.png");
    std::vector<COrvaneGameModifier*> modifiers;
    iron->CollectResourceModifiers(modifiers);
    EXPECT_EQ(modifiers.size(), 1u);
    // CollectResourceModifiers hands out each modifier with a reference of its own, which the
    // caller must release.
    for (COrvaneGameModifier* modifier : modifiers) {
        modifier->Release();
    }

    const std::vector<uint8_t> bytes = CaptureAllDefinitions();
    // The test's own hold has to go before the unload, or the old type would outlive it and be
    // reported as still held.
    iron = SmartPtr<CResourceType>();
    UnloadAllDefinitions();
    CSaveArchive reader("image", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    ASSERT_EQ(reader.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
    ASSERT_EQ(LoadAllDefinitions(&reader, 0), 1);
    FinishLoadingAllDefinitions();
    // The finishing pass ran again after the load, so equal bytes also show that it adds nothing
    // to the image.
    EXPECT_EQ(CaptureAllDefinitions(), bytes);
    iron.Attach(FindResourceType("Iron"));
    ASSERT_TRUE(iron);
    EXPECT_EQ(iron->GetGameModifiers().size(), 1u);
    EXPECT_FLOAT_EQ(iron->GetAIData().GetHintValue("AI_General", false, false), 10.0f);
    EXPECT_STREQ(iron->GetMedallionImage(2), "Iron.png");
}

// Versions 33 and 53 lack TileYieldIcon and CanBeRazed; 57 lacks the
// modifiers. A hostile count is refused.
TEST_F(ResourceTypeTest, OlderRecordsAndHostileCounts)
{
    // hostileTileDesigns is a switch, not a count: 1 makes the writer store a huge tile design
    // count. The icon and CanBeRazed columns are compared only when the load should succeed, so
    // they mean nothing in the refused case.
    struct SCase
    {
        int32_t version;
        const char* tileYieldIcon;
        int32_t canBeRazed;
        int32_t hostileTileDesigns;
        int expected;
    };
    const SCase cases[] = {
        {33, "", 0, 0, 1}, {53, "Yield.png", 0, 0, 1}, {58, "Yield.png", 1, 0, 1}, {58, "", 0, 1, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        CMapObjectPlacementDef placement;
        placement.SetInternalName("Old", 0);
        // The record carries no field names, so the order and width of these writes are the
        // format. One value too many or too few shifts all that follow.
        auto reader = MakeReadableStream(
            [&](CSaveArchive& archive) {
                // The qualified call writes only the base part of the record, even if the class
                // has a Save of its own. It goes out twice: once for the resource type itself and
                // once for the placement record inside it.
                placement.CDataDefObject::Save(&archive);
                // The placement record of these versions: no start-point
                // fields, empty lists.
                placement.CDataDefObject::Save(&archive);
                archive.WriteInt32(0);
                for (int i = 0; i < 3; ++i) {
                    archive.WriteFloat(0.0f);
                }
                for (int i = 0; i < 4; ++i) {
                    archive.WriteInt32(0);
                }
                archive.WriteString("");
                archive.WriteInt32(0);
                for (int i = 0; i < 9; ++i) {
                    archive.WriteString(i == 4 ? "Old" : "");
                }
                if (c.version >= 34) {
                    archive.WriteString("Yield.png");
                }
                archive.WriteInt32(0);
                archive.WriteString("");
                for (int i = 0; i < 6; ++i) {
                    archive.WriteInt16(0);
                }
                for (int i = 0; i < 4; ++i) {
                    archive.WriteInt32(0);
                }
                for (int i = 0; i < 9; ++i) {
                    archive.WriteFloat(0.0f);
                }
                for (int i = 0; i < 10; ++i) {
                    archive.WriteInt32(0);
                }
                // CanBeRazed starts with version 54, so 53 has to load it as 0 although later
                // versions store 1 here.
                if (c.version >= 54) {
                    archive.WriteInt32(1);
                }
                archive.WriteInt32(0);   // no medallions
                // 0x7FFFFFF0 is 2147483632, still positive as a signed number, so a check for
                // negative counts alone wouldn't stop it.
                archive.WriteInt32(c.hostileTileDesigns != 0 ? 0x7FFFFFF0 : 0);
                archive.WriteInt32(0);
                archive.WriteInt32(0);
                archive.WriteInt32(0);   // AI hints
                if (c.version >= 58) {
                    archive.WriteInt32(0);
                }
            },
            c.version);
        CResourceType loaded;
        ASSERT_EQ(loaded.Load(reader.get()), c.expected);
        if (c.expected == 1) {
            EXPECT_EQ(loaded.GetType(), "Old");
            EXPECT_EQ(loaded.GetTileYieldIcon(), c.tileYieldIcon);
            EXPECT_EQ(loaded.CanBeRazed(), c.canBeRazed);
            // A full read leaves no bytes over. Leftovers would mean that a field of this version
            // was skipped.
            EXPECT_EQ(reader->GetRemaining(), 0u);
        }
    }
}

TEST_F(ResourceTypeTest, SampleDataHoldsShardsAndAPlacedDeposit)
{
    ReadXml(ReadDataFile("TerrainTypes.xml"), "TerrainTypes.xml");
    ReadXml(ReadDataFile("ResourceTypes.xml"), "ResourceTypes.xml");
    FinishLoadingAllDefinitions();
    // Six element shards, the four the spawn ratings place and the
    // wellspring whose site yields essence.
    ASSERT_EQ(GetResourceShardTypeCount(), 11);
    for (const char* shardType : {"EarthShard", "FireShard", "AirShard", "WaterShard", "LifeShard", "DeathShard"}) {
        SmartPtr<CResourceType> shard;
        shard.Attach(FindResourceShardTypeByType(shardType));
        ASSERT_TRUE(shard) << shardType;
        EXPECT_GE(shard->GetShardIndex(), 0);
    }
    SmartPtr<CResourceType> population;
    population.Attach(FindResourceType("Population"));
    ASSERT_TRUE(population);
    EXPECT_EQ(population->HasFlag(CResourceType::FLAG_POPULATION), 1);

    SmartPtr<CResourceType> deposit;
    deposit.Attach(FindResourceTypeTimed("IronDeposit"));
    ASSERT_TRUE(deposit);
    const int32_t highlands = GetTerrainTypeIndexByName("Terrain_Highlands");
    EXPECT_TRUE(deposit->IsTerrainAllowed(highlands));
    EXPECT_TRUE(deposit->IsTerrainAllowed(GetTerrainTypeIndexByName("Terrain_Grassland")));
    EXPECT_FALSE(deposit->IsTerrainAllowed(GetTerrainTypeIndexByName("Terrain_Sea")));
    EXPECT_FALSE(deposit->IsTerrainAllowed(GetTerrainTypeIndexByName("Terrain_Woodland")));
    EXPECT_STREQ(deposit->GetTileDesignForTerrain(uint32_t(highlands)), "IronDeposit_Highlands");
    EXPECT_STREQ(deposit->GetMedallionImage(0), "gfx/Medallions/Medallion_Iron_Barren.png");
    EXPECT_FLOAT_EQ(deposit->GetAIData().GetHintValue("AI_General", true, true), 30.0f);
    EXPECT_EQ(deposit->GetGameModifiers().size(), 1u);
    SmartPtr<CResourceType> filed;
    // The look-up goes by type, not by the name IronDeposit. Both pointers must be the same entry,
    // not just equal ones.
    filed.Attach(FindResourceTypeForTerrain(highlands, "ironore", 0));
    EXPECT_EQ(filed.Get(), deposit.Get());
    std::vector<int32_t> counts;
    EXPECT_EQ(CalcResourcePlacementCounts(2, counts, 0), 2);
}

TEST(ResourceActions, TextsAndIconsByActionCode)
{
    CTestTextTables tables;
    EXPECT_EQ(GetResourceActionTooltip(1), nullptr);   // no tables loaded
    // Each action takes its text from its own key in the MainGameWnd table: 1 gives Details, 2
    // Build, 3 Raze.
    tables.Read("[TABLEALIAS MainGameWnd]\n[ResourceDetails_Tooltip] Details\n[ResourceBuild_Tooltip] Build\n"
                "[Resource_Raze] Raze\n");
    EXPECT_STREQ(GetResourceActionTooltip(1), "Details");
    EXPECT_STREQ(GetResourceActionTooltip(2), "Build");
    EXPECT_STREQ(GetResourceActionTooltip(3), "Raze");
    EXPECT_EQ(GetResourceActionTooltip(4), nullptr);
    EXPECT_STREQ(GetResourceActionIcon(2), "Action_BuildMode.png");
    EXPECT_STREQ(GetResourceActionInvalidIcon(2), "Action_BuildMode_Invalid.png");
    // Action 3 has a tooltip but no icon, so callers must expect null here.
    EXPECT_EQ(GetResourceActionIcon(3), nullptr);
}
