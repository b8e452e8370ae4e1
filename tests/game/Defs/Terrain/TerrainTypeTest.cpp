#include "game/Defs/Terrain/TerrainType.h"

#include "../../Map/MapTestTerrain.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/Terrain/EnvironmentType.h"
#include "game/Defs/Terrain/ForestType.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/Terrain/TerrainSubTypeData.h"
#include "game/Defs/Terrain/TerrainTypeEnvironmentData.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "platform/os/CrtRandom.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(TerrainType, UnsetFieldsKeepTheirDefaults)
{
    CScopedTerrainTypes types;
    const CTerrainType* type = types.Add("Plain", {});
    EXPECT_EQ(type->GetMovementCost(), 8);
    EXPECT_EQ(type->GetPlacementChance(), 100);
    EXPECT_EQ(type->GetMinBrushRadius(), 2);
    EXPECT_EQ(type->GetMaxBrushRadius(), 3);
    EXPECT_EQ(type->GetPlacementOrder(), -1);
    EXPECT_EQ(type->GetCategory(), -1);
    EXPECT_EQ(type->GetSuperCategory(), -1);
    EXPECT_EQ(type->GetGenMethod(), 0);
    EXPECT_EQ(type->IsSuitableForStartingLocation(), 1);
    EXPECT_EQ(type->GetTerrainIndex(), 0);
}

TEST(TerrainType, ReadsFieldsAsTheDataWritesThem)
{
    struct SCase
    {
        const char* tag;
        const char* value;
        int taken;
        int32_t (*read)(const CTerrainType&);
        int32_t expected;
    };
    const SCase cases[] = {
        {"Category", "Chasm", 1, [](const CTerrainType& t) { return t.GetCategory(); }, 8},
        {"Category", "chasm", 1, [](const CTerrainType& t) { return t.GetCategory(); }, -1},
        {"SuperCategory", "Forest", 1, [](const CTerrainType& t) { return t.GetSuperCategory(); }, 3},
        {"GenMethod", "Swath", 1, [](const CTerrainType& t) { return t.GetGenMethod(); }, 3},
        {"GenMethod", "Wiggle", 1, [](const CTerrainType& t) { return t.GetGenMethod(); }, 7},
        {"GenMethod", "", 0, [](const CTerrainType& t) { return t.GetGenMethod(); }, 0},
        {"PassableByLandUnits", "true", 1, [](const CTerrainType& t) { return t.IsPassableBy(0); }, 1},
        {"PassableByLandUnits", "True", 1, [](const CTerrainType& t) { return t.IsPassableBy(0); }, 1},
        {"PassableByChasmUnits", "1", 1, [](const CTerrainType& t) { return t.IsPassableBy(3); }, 1},
        {"PassableByLandUnits", "yes", 1, [](const CTerrainType& t) { return t.IsPassableBy(0); }, 0},
        {"MaxHeight", "70.9", 1, [](const CTerrainType& t) { return int32_t(t.GetMaxHeight() * 10); }, 700},
        {"TerrainObjectType", "Forest", 1, [](const CTerrainType& t) { return t.GetTerrainObjectKind(); }, 5},
        {"SuitableForStartingLocation", "false", 1,
         [](const CTerrainType& t) { return t.IsSuitableForStartingLocation(); }, 0},
        {"categoryy", "Land", 0, [](const CTerrainType& t) { return t.GetCategory(); }, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + "=" + c.value);
        CScopedTerrainTypes types;
        CTerrainType* type = types.Add("Plain", {});
        EXPECT_EQ(type->SetField(c.tag, c.value), c.taken);
        EXPECT_EQ(c.read(*type), c.expected);
    }
}

TEST(TerrainType, MovementClassesBeyondChasmAreNeverPassable)
{
    CScopedTerrainTypes types;
    const CTerrainType* type = types.Add("Open", {{"PassableByLandUnits", "1"}, {"PassableByWaterUnits", "1"},
                                                  {"PassableByAirUnits", "1"}, {"PassableByChasmUnits", "1"}});
    EXPECT_EQ(type->IsPassableBy(3), 1);
    EXPECT_EQ(type->IsPassableBy(4), 0);
    EXPECT_EQ(type->IsPassableBy(-1), 0);
}

TEST(TerrainType, ResolvesBorderRulesBothWays)
{
    CScopedTerrainTypes types;
    CTerrainType* desert = types.Add("Desert", {{"Category", "Land"}, {"CannotBorder", "TUNDRA:Distance=2"}});
    CTerrainType* tundra = types.Add("Tundra", {{"Category", "Land"}, {"CannotBorder", "Desert,Distance,5"}});
    CTerrainType* lava = types.Add("Lava", {{"Category", "Chasm"}, {"CannotBorder", "Category=Water,Distance,3"}});
    CTerrainType* sea = types.Add("Sea", {{"Category", "Water"}});
    CTerrainType* lake = types.Add("Lake", {{"Category", "Water"}, {"MustBorder", "Sea"}});
    CTerrainType* reef = types.Add("Reef", {{"MustBorder", "Category:Water"}, {"MustBorder", "Lava"}});
    types.Finish();

    // A pair that bans each other keeps the larger distance on both sides.
    EXPECT_FALSE(desert->CanBorderTerrain(tundra->GetTerrainIndex()));
    EXPECT_FALSE(tundra->CanBorderTerrain(desert->GetTerrainIndex()));
    EXPECT_EQ(desert->GetBorderDistance(tundra->GetTerrainIndex()), 5);
    EXPECT_EQ(tundra->GetBorderDistance(desert->GetTerrainIndex()), 5);
    // Names match without regard to case; each list is sorted, once each.
    EXPECT_EQ(desert->GetCannotBorderTerrainIndices(), std::vector<int32_t>{tundra->GetTerrainIndex()});
    EXPECT_EQ(lava->GetCannotBorderTerrainIndices(),
              (std::vector<int32_t>{sea->GetTerrainIndex(), lake->GetTerrainIndex()}));
    // A category ban reaches every type of the category, both ways.
    EXPECT_FALSE(lava->CanBorderCategory(TERRAIN_CATEGORY_WATER));
    EXPECT_FALSE(lava->CanBorderTerrain(sea->GetTerrainIndex()));
    EXPECT_FALSE(sea->CanBorderTerrain(lava->GetTerrainIndex()));
    EXPECT_EQ(sea->GetBorderDistance(lava->GetTerrainIndex()), 3);
    EXPECT_TRUE(lava->CanBorderTerrain(desert->GetTerrainIndex()));
    // Must-border pairs are recorded on both sides; a banned pair is not.
    EXPECT_TRUE(lake->MustBorderTerrain(sea->GetTerrainIndex()));
    EXPECT_TRUE(sea->MustBorderTerrain(lake->GetTerrainIndex()));
    EXPECT_TRUE(reef->MustBorderCategory(TERRAIN_CATEGORY_WATER));
    EXPECT_TRUE(reef->MustBorderTerrain(lava->GetTerrainIndex()));
    EXPECT_FALSE(desert->HasNeighbourhoodRules());
    EXPECT_TRUE(reef->HasNeighbourhoodRules());
}

TEST(TerrainType, MustBorderChecksOnlyCategoriesInUseAndTerrainsPlacedEarlier)
{
    CScopedTerrainTypes types;
    CTerrainType* early = types.Add("Early", {{"PlacementOrder", "1"}});
    CTerrainType* late = types.Add("Late", {{"PlacementOrder", "9"}});
    CTerrainType* middle = types.Add("Middle", {{"PlacementOrder", "5"}, {"MustBorder", "Early"},
                                                {"MustBorder", "Late"}, {"MustBorder", "Category:Beach"}});
    types.Finish();
    std::vector<int32_t> noBeachTiles(10, 0);
    std::vector<int32_t> beachTiles(10, 0);
    beachTiles[TERRAIN_CATEGORY_BEACH] = 4;
    const std::vector<int32_t> earlyIndex = {early->GetTerrainIndex()};
    EXPECT_TRUE(middle->CheckNeighbourhood({}, earlyIndex, noBeachTiles));
    EXPECT_FALSE(middle->CheckNeighbourhood({}, {}, noBeachTiles));
    EXPECT_FALSE(middle->CheckNeighbourhood({}, earlyIndex, beachTiles));
    EXPECT_TRUE(middle->CheckNeighbourhood({TERRAIN_CATEGORY_BEACH}, earlyIndex, beachTiles));
    (void)late;
}

TEST(TerrainType, ListLookups)
{
    CScopedTerrainTypes types;
    types.Add("Grass", {{"Category", "Land"}});
    types.Add("Pines", {{"Category", "Forest"}, {"SuperCategory", "Land"}});
    types.Add("Ocean", {{"Category", "Water"}});
    types.Finish();

    EXPECT_EQ(GetTerrainTypeCount(), 3);
    CTerrainType* found = FindTerrainType("pines");   // names hash without letter case
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetTerrainIndex(), 1);
    found->Release();
    EXPECT_EQ(FindTerrainType("Swamp"), nullptr);
    EXPECT_EQ(GetTerrainTypeIndexByName("Ocean"), 2);
    EXPECT_EQ(GetTerrainTypeIndexByName("Swamp"), -1);
    EXPECT_EQ(GetTerrainTypeByIndex(3), nullptr);
    EXPECT_EQ(GetTerrainTypeByIndex(-1), nullptr);

    CTerrainType* water = FindFirstTerrainTypeOfCategory(TERRAIN_CATEGORY_WATER);
    ASSERT_NE(water, nullptr);
    EXPECT_STREQ(water->GetInternalName(), "Ocean");
    water->Release();
    EXPECT_EQ(FindFirstTerrainTypeOfCategory(TERRAIN_CATEGORY_CITY), nullptr);

    std::vector<CTerrainType*> land;
    CollectTerrainTypesByCategory(TERRAIN_CATEGORY_LAND, land, 0);
    EXPECT_EQ(land.size(), 1u);
    ReleaseTerrainTypes(land);
    CollectTerrainTypesByCategory(TERRAIN_CATEGORY_LAND, land, 1);
    ASSERT_EQ(land.size(), 2u);
    EXPECT_STREQ(land[1]->GetInternalName(), "Pines");
    ReleaseTerrainTypes(land);
}

TEST(TerrainType, TypesBorderingAKindAreThoseThatMustBorderIt)
{
    CScopedTerrainTypes types;
    types.Add("Grass", {{"Category", "Land"}});
    types.Add("Strand", {{"Category", "Beach"}, {"MustBorder", "Category:Water"}});
    types.Add("Dune", {{"Category", "Beach"}, {"CannotBorder", "Category:Water"}});
    types.Add("Ocean", {{"Category", "Water"}});
    types.Add("Tideflat", {{"Category", "Beach"}, {"MustBorder", "Category:Water"}});
    types.Finish();

    std::vector<CTerrainType*> coast;
    GetTerrainTypesBorderingKind(TERRAIN_CATEGORY_WATER, coast);
    ASSERT_EQ(coast.size(), 2u);
    EXPECT_STREQ(coast[0]->GetInternalName(), "Strand");
    EXPECT_STREQ(coast[1]->GetInternalName(), "Tideflat");
    // The list adds to what the caller holds.
    GetTerrainTypesBorderingKind(TERRAIN_CATEGORY_LAND, coast);
    EXPECT_EQ(coast.size(), 2u);
    ReleaseTerrainTypes(coast);
}

TEST(TerrainType, RedefiningATypeKeepsTheObjectAndIndexButReplacesChildren)
{
    CScopedTerrainTypes types;
    CTerrainType* first = types.Add("Grass", {{"Category", "Land"}});
    types.Add("Ocean", {});
    CDataDefObject* child = first->CreateChild("TerrainTypeEnvData", "Barren");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(first->AddChild(child), 0);   // no type id yet: the factory stamps it
    child->SetTypeID(CTerrainTypeEnvironmentData::TYPE_ID);
    EXPECT_EQ(first->AddChild(child), 1);
    child->Release();
    EXPECT_EQ(first->GetNumEnvironmentData(), 1);

    CTerrainType* again = FindOrCreateTerrainType("Grass");
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->GetTerrainIndex(), 0);
    EXPECT_EQ(again->GetNumEnvironmentData(), 0);
    EXPECT_EQ(again->GetCategory(), TERRAIN_CATEGORY_LAND);
    again->Release();
}

TEST(TerrainType, TypeBlockRoundTripsWithChildren)
{
    // The type makes its game modifiers through the registry.
    RegisterDataDefTypes();
    CScopedTerrainTypes types;
    CTerrainType* grass = types.Add("Grass", {{"Category", "Land"}, {"MaxHeight", "80"}, {"MinHeight", "50"},
                                              {"CannotBorder", "Lava"}, {"TerrainName", "Meadow"},
                                              {"DiffuseColor", "255, 0, 51"}, {"PassableByAirUnits", "1"}});
    types.Add("Lava", {{"Category", "Chasm"}, {"PlacementOrder", "4"}});
    CDataDefObject* environment = grass->CreateChild("TerrainTypeEnvData", "GrassBarren");
    environment->SetTypeID(CTerrainTypeEnvironmentData::TYPE_ID);
    environment->SetField("Environment", "dead");
    environment->SetField("Texture", "grass_dead.dds");
    grass->AddChild(environment);
    environment->Release();
    CDataDefObject* subType = grass->CreateChild("TerrainSubTypeData", "UnderPines");
    subType->SetTypeID(CTerrainSubTypeData::TYPE_ID);
    subType->SetField("SubTerrain", "Lava");
    grass->AddChild(subType);
    subType->Release();
    CDataDefObject* modifier = grass->CreateChild("GameModifier", "GrassYield");
    modifier->SetField("ModType", "Resource");
    grass->AddChild(modifier);
    modifier->Release();
    types.Finish();

    auto archive = MakeReadableArchive(230, [](CSaveArchive& out) { SaveTerrainTypes(&out); });
    ClearTerrainTypes();
    ASSERT_EQ(LoadTerrainTypes(archive.get()), 1);
    EXPECT_EQ(FinishTerrainTypeLoading(), 0);

    CTerrainType* loaded = CScopedTerrainTypes::Get("Grass");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetCategory(), TERRAIN_CATEGORY_LAND);
    EXPECT_FLOAT_EQ(loaded->GetMaxHeight(), 80.0f);
    EXPECT_FLOAT_EQ(loaded->GetMinHeight(), 50.0f);
    EXPECT_EQ(loaded->IsPassableBy(2), 1);
    EXPECT_STREQ(loaded->GetTerrainNameAt(0), "Meadow");
    EXPECT_EQ(loaded->HasLightingColors(), 1);
    EXPECT_FLOAT_EQ(loaded->GetDiffuseColor()[2], 0.2f);
    EXPECT_FALSE(loaded->CanBorderTerrain(1));
    ASSERT_EQ(loaded->GetNumModifiers(), 1);
    EXPECT_EQ(loaded->GetModifiers()[0]->ModType, "Resource");
    CTerrainTypeEnvironmentData* data = loaded->GetEnvironmentData(1);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetTexture(), "grass_dead.dds");
    data->Release();
    CTerrainSubTypeData* entry = loaded->GetSubTerrainEntry(1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetSubTerrainName(), "Lava");
    entry->Release();
    // Indices come back as stored, and new types continue after them.
    EXPECT_EQ(GetTerrainTypeIndexByName("Lava"), 1);
    EXPECT_EQ(GetNextTerrainIndex(), 2);
    CTerrainType* added = FindOrCreateTerrainType("Snow");
    EXPECT_EQ(added->GetTerrainIndex(), 2);
    added->Release();
}

TEST(TerrainType, TruncatedTypeBlockLoadsNothing)
{
    CScopedTerrainTypes types;
    types.Add("Grass", {{"Category", "Land"}});
    types.Add("Ocean", {{"Category", "Water"}});
    CSaveArchive full("test", 230, 1983, 1);
    SaveTerrainTypes(&full);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    full.GetBuffer(&bytes, &length);
    ClearTerrainTypes();
    types.Add("Kept", {});

    // The stream ends in the middle of the second type.
    CSaveArchive truncated("test", 230, 1983, 0);
    ASSERT_EQ(truncated.OpenFromMemory(bytes, length - 20, 0, 1), 1);
    EXPECT_EQ(LoadTerrainTypes(&truncated), 0);
    EXPECT_EQ(GetTerrainTypeCount(), 1);
    EXPECT_NE(CScopedTerrainTypes::Get("Kept"), nullptr);
    EXPECT_EQ(CScopedTerrainTypes::Get("Grass"), nullptr);
}

TEST(TerrainType, HostileCountsAreRefused)
{
    CScopedTerrainTypes types;
    auto archive = MakeReadableArchive(230, [](CSaveArchive& out) { out.WriteInt32(0x7FFFFFFF); });
    EXPECT_EQ(LoadTerrainTypes(archive.get()), 0);
    EXPECT_EQ(GetTerrainTypeCount(), 0);
}

TEST(TerrainEnvironment, EnvironmentNamesItsForest)
{
    DeleteAllEnvironmentTypes();
    DeleteAllForestTypes();
    CForestType* forest = FindOrCreateForestType("SwampForest01");
    forest->SetField("MaxTreesPerTile", "150");
    forest->SetField("MinTreesPerTile", "-3");
    forest->SetField("minTreeScale", "75");
    forest->SetField("Tree", "Willow");
    forest->SetField("Tree", "Willow");
    EXPECT_EQ(forest->GetMaxTreesPerTile(), 99);
    EXPECT_EQ(forest->GetMinTreesPerTile(), 0);
    EXPECT_FLOAT_EQ(forest->GetMinTreeScale(), 0.75f);
    EXPECT_EQ(forest->GetTrees().size(), 1u);
    forest->Release();

    CEnvironmentType* dead = FindOrCreateEnvironmentType("deadENVIRONMENT");
    dead->SetField("forest", "SwampForest01");
    dead->SetField("ClothMapColor", "255, 128, 0");
    dead->Release();
    FinishEnvironmentTypes();

    CEnvironmentType* found = FindEnvironmentTypeByCode(1);
    ASSERT_NE(found, nullptr);
    CForestType* named = found->GetForestType();
    ASSERT_NE(named, nullptr);
    EXPECT_STREQ(named->GetInternalName(), "SwampForest01");
    named->Release();
    found->Release();
    // The name lookup is exact.
    EXPECT_EQ(FindEnvironmentType("DeadEnvironment"), nullptr);

    // Both round-trip through their type blocks.
    auto archive = MakeReadableArchive(230, [](CSaveArchive& out) {
        SaveAllForestTypes(&out);
        SaveAllEnvironmentTypes(&out);
    });
    DeleteAllEnvironmentTypes();
    DeleteAllForestTypes();
    ASSERT_EQ(LoadAllForestTypes(archive.get()), 1);
    ASSERT_EQ(LoadAllEnvironmentTypes(archive.get()), 1);
    CEnvironmentType* loaded = FindEnvironmentType("deadENVIRONMENT");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetEnvironmentCode(), 1);
    EXPECT_EQ(loaded->GetForestName(), "SwampForest01");
    loaded->Release();
    DeleteAllEnvironmentTypes();
    DeleteAllForestTypes();
}

TEST(TerrainType, DrawsPropsOfOneEnvironmentByWeight)
{
    CScopedTerrainTypes types;
    CTerrainType* meadow = types.Add("Meadow", {{"Category", "Land"}});
    CDataDefObject* dead = meadow->CreateChild("TerrainTypeEnvData", "Meadow_Dead");
    dead->SetTypeID(CTerrainTypeEnvironmentData::TYPE_ID);
    dead->SetField("Environment", "Dead");
    dead->SetField("TerrainPropData", "Prop_Stump,5");
    dead->SetField("TerrainPropData", "Prop_Bones,15");
    meadow->AddChild(dead);
    dead->Release();
    CDataDefObject* green = meadow->CreateChild("TerrainTypeEnvData", "Meadow_Green");
    green->SetTypeID(CTerrainTypeEnvironmentData::TYPE_ID);
    green->SetField("Environment", "Grassland");
    green->SetField("TerrainPropData", "Prop_Nothing,0");
    meadow->AddChild(green);
    green->Release();
    types.Finish();

    EXPECT_EQ(meadow->GetEnvironmentPropCount(1), 2);
    EXPECT_EQ(meadow->GetNumPropsForEnvironment(0), 0);   // no barren record
    EXPECT_TRUE(meadow->HasPropForEnvironment(1, "prop_bones"));
    EXPECT_FALSE(meadow->HasPropForEnvironment(0, "Prop_Bones"));
    EXPECT_FALSE(meadow->HasPropForEnvironment(1, nullptr));
    // The draw r = CrtRand() % 20 picks the stump for r 0..4, the bones for 5..19.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        platform::CrtSrand(seed);
        const int roll = platform::CrtRand() % 20;
        platform::CrtSrand(seed);
        const char* prop = meadow->PickEnvironmentProp(1);
        ASSERT_NE(prop, nullptr);
        EXPECT_STREQ(prop, roll < 5 ? "Prop_Stump" : "Prop_Bones") << roll;
    }
    // A zero total and a missing record give nothing.
    EXPECT_EQ(meadow->ChooseRandomProp(2), nullptr);
    EXPECT_EQ(meadow->ChooseRandomProp(0), nullptr);
}
