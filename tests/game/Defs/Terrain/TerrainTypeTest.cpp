/*
 * Drives terrain type definitions from text fields through to lookups, border rules, saved images,
 * prop draws, tile yields and unloading. Most tests build a list with CScopedTerrainTypes: Add
 * sets a type's fields from strings, and Finish then turns the names inside rules into terrain
 * indices, so border queries come after it. The lookup functions take no list handle, so the tests
 * share one process-wide list, and a type's index is its position in order of adding. Image tests
 * write the list to an archive, clear or change it, load it back and compare, including with cut
 * or contradictory data. Objects from the Find, Choose and Collect functions are held for the
 * caller and released here, while the list owns its types.
 */
#include "game/Defs/Terrain/TerrainType.h"

#include "../../Map/MapTestTerrain.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/Terrain/EnvironmentType.h"
#include "game/Defs/Terrain/ForestType.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/Terrain/TerrainSubTypeData.h"
#include "game/Defs/Terrain/TerrainTypeEnvironmentData.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Map/MapData.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <cstring>

// Adds a type with an empty field list and does not call Finish, so the getters show the values a
// new object starts with. Here -1 means no category and no placement order, and the index is 0
// because this is the first type in the list.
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

// Works row by row: one field is set from text on a new type, then read back through the row's
// getter. The rows fix how strict the parsing is: category names need their exact case, "true" may
// be written "True", and an unknown word such as "yes" leaves the flag at 0.
TEST(TerrainType, ReadsFieldsAsTheDataWritesThem)
{
    struct SCase
    {
        const char* tag;
        const char* value;
        // What SetField returns, which is not the same as the value being understood. "chasm" is
        // taken (1) although the category stays -1, while a misspelt tag or an empty GenMethod
        // gives 0.
        int taken;
        // A plain function pointer, filled from lambdas without captures. The conversion needs the
        // exact return type, so a getter that does not return int32_t needs a cast inside its
        // lambda, as the MaxHeight row has.
        int32_t (*read)(const CTerrainType&);
        int32_t expected;
    };
    // The MaxHeight row multiplies by ten so that a kept fraction would show: "70.9" is read as
    // 70, giving 700, where a full parse would give about 709.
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
        // A new list for each row keeps a field set by one row from reaching the next, which
        // matters where a row expects the default to survive.
        CScopedTerrainTypes types;
        CTerrainType* type = types.Add("Plain", {});
        EXPECT_EQ(type->SetField(c.tag, c.value), c.taken);
        EXPECT_EQ(c.read(*type), c.expected);
    }
}

// Movement classes run from 0 to 3, with land at 0, air at 2 and chasm at 3. The four flags are
// set on purpose, so the 0 read for classes 4 and -1 can come from the range check alone and not
// from a flag left unset.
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
    // Names Tundra before that type exists, so the rule has to wait as text until Finish. The
    // rules in this test also mix colon, equals sign and comma as separators, and these are read
    // alike.
    CTerrainType* desert = types.Add("Desert", {{"Category", "Land"}, {"CannotBorder", "TUNDRA:Distance=2"}});
    CTerrainType* tundra = types.Add("Tundra", {{"Category", "Land"}, {"CannotBorder", "Desert,Distance,5"}});
    CTerrainType* lava = types.Add("Lava", {{"Category", "Chasm"}, {"CannotBorder", "Category=Water,Distance,3"}});
    CTerrainType* sea = types.Add("Sea", {{"Category", "Water"}});
    CTerrainType* lake = types.Add("Lake", {{"Category", "Water"}, {"MustBorder", "Sea"}});
    // Repeating a tag adds a rule instead of replacing the earlier one: Reef ends up with both a
    // category and a single terrain that it must border.
    CTerrainType* reef = types.Add("Reef", {{"MustBorder", "Category:Water"}, {"MustBorder", "Lava"}});
    types.Finish();

    // A pair that bans each other keeps the larger distance on both sides.
    EXPECT_FALSE(desert->CanBorderTerrain(tundra->GetTerrainIndex()));
    EXPECT_FALSE(tundra->CanBorderTerrain(desert->GetTerrainIndex()));
    // Desert asked for 2 tiles and Tundra for 5, so both sides read max(2, 5) = 5.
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
    // Sea states no rule of its own. Its 3 comes from Lava's ban on the whole Water category,
    // which is spread to the members of that category and mirrored back.
    EXPECT_EQ(sea->GetBorderDistance(lava->GetTerrainIndex()), 3);
    EXPECT_TRUE(lava->CanBorderTerrain(desert->GetTerrainIndex()));
    // Only banned partners hold a distance; any other index reads 0.
    for (int32_t index : {lava->GetTerrainIndex(), sea->GetTerrainIndex(), int32_t(-1), int32_t(1000)}) {
        EXPECT_EQ(desert->GetBorderDistance(index), 0) << index;
    }
    // A distance set afterwards replaces its partner's or joins in order.
    desert->SetBorderDistance(sea->GetTerrainIndex(), 4);
    // Tundra is already a banned partner with distance 5, so its entry is overwritten with 7,
    // whereas Sea had no entry and gets a new one.
    desert->SetBorderDistance(tundra->GetTerrainIndex(), 7);
    // No type has index 1000, so the call must leave no entry behind; the read of index 1000 below
    // still gives 0.
    desert->SetBorderDistance(1000, 9);
    EXPECT_EQ(desert->GetBorderDistance(sea->GetTerrainIndex()), 4);
    EXPECT_EQ(desert->GetBorderDistance(tundra->GetTerrainIndex()), 7);
    EXPECT_EQ(desert->GetBorderDistance(1000), 0);
    // Must-border pairs are recorded on both sides; a banned pair is not.
    EXPECT_TRUE(lake->MustBorderTerrain(sea->GetTerrainIndex()));
    EXPECT_TRUE(sea->MustBorderTerrain(lake->GetTerrainIndex()));
    EXPECT_TRUE(reef->MustBorderCategory(TERRAIN_CATEGORY_WATER));
    EXPECT_TRUE(reef->MustBorderTerrain(lava->GetTerrainIndex()));
    // Desert has a ban but no must-border rule, so bans alone do not count as neighbourhood rules.
    // A caller cannot use this result to tell whether a type has bans.
    EXPECT_FALSE(desert->HasNeighbourhoodRules());
    EXPECT_TRUE(reef->HasNeighbourhoodRules());
}

// CheckNeighbourhood gets the neighbouring categories, the neighbouring terrain indices and the
// tile count per category. A must-border rule is enforced only if it can already be met: a terrain
// must have a lower placement order than the type itself, and a category must have tiles on the
// map.
TEST(TerrainType, MustBorderChecksOnlyCategoriesInUseAndTerrainsPlacedEarlier)
{
    CScopedTerrainTypes types;
    CTerrainType* early = types.Add("Early", {{"PlacementOrder", "1"}});
    CTerrainType* late = types.Add("Late", {{"PlacementOrder", "9"}});
    // With order 5, Middle requires Early (order 1) but ignores Late (order 9), which would be
    // placed after it. That is why the first check below passes although Late is not among the
    // neighbours.
    CTerrainType* middle = types.Add("Middle", {{"PlacementOrder", "5"}, {"MustBorder", "Early"},
                                                {"MustBorder", "Late"}, {"MustBorder", "Category:Beach"}});
    types.Finish();
    // Indexed by category id, so the vector must be long enough for the ids that the rules name.
    // Entry i holds the number of tiles of category i.
    std::vector<int32_t> noBeachTiles(10, 0);
    std::vector<int32_t> beachTiles(10, 0);
    beachTiles[TERRAIN_CATEGORY_BEACH] = 4;
    const std::vector<int32_t> earlyIndex = {early->GetTerrainIndex()};
    EXPECT_TRUE(middle->CheckNeighbourhood({}, earlyIndex, noBeachTiles));
    // Fails because Early is missing. The next check supplies Early but also counts 4 beach tiles,
    // which brings the Beach rule into force, and it fails until the neighbours include that
    // category.
    EXPECT_FALSE(middle->CheckNeighbourhood({}, {}, noBeachTiles));
    EXPECT_FALSE(middle->CheckNeighbourhood({}, earlyIndex, beachTiles));
    EXPECT_TRUE(middle->CheckNeighbourhood({TERRAIN_CATEGORY_BEACH}, earlyIndex, beachTiles));
    (void)late;
}

// Covers lookups by name, index and category, with their answers when nothing matches: null for a
// type, -1 for an index. An index just past the end (3 of 3) and a negative one both give null.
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
    // FindTerrainType hands out a held reference, so each successful find is paired with a
    // Release. Without it the type's count would stay too high.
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
    // The last argument decides whether the super category counts as well. With 0 only Grass
    // matches Land; with 1 Pines joins it, being Forest by category but Land by super category.
    CollectTerrainTypesByCategory(TERRAIN_CATEGORY_LAND, land, 0);
    EXPECT_EQ(land.size(), 1u);
    ReleaseTerrainTypes(land);
    CollectTerrainTypesByCategory(TERRAIN_CATEGORY_LAND, land, 1);
    ASSERT_EQ(land.size(), 2u);
    EXPECT_STREQ(land[1]->GetInternalName(), "Pines");
    ReleaseTerrainTypes(land);
}

// The collection goes by must-border rules alone. Dune also has a rule about Water, but it is a
// ban, so Dune stays out, and Ocean is not listed for merely being Water.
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
    CollectTerrainTypesMustBorderCategory(TERRAIN_CATEGORY_WATER, coast);
    ASSERT_EQ(coast.size(), 2u);
    EXPECT_STREQ(coast[0]->GetInternalName(), "Strand");
    EXPECT_STREQ(coast[1]->GetInternalName(), "Tideflat");
    // The list adds to what the caller holds.
    CollectTerrainTypesMustBorderCategory(TERRAIN_CATEGORY_LAND, coast);
    // No type must border Land, so the second call adds nothing. The size of 2 still tells
    // something: had the call cleared the vector first, it would be 0.
    EXPECT_EQ(coast.size(), 2u);
    ReleaseTerrainTypes(coast);
}

// Defining a name again must give back the same object, because pointers and tile indices
// elsewhere refer to it. Child records are dropped so that the new definition supplies its own,
// while plain fields such as Category keep their values until they are set again.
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
    // Gives up the caller's hold from CreateChild. The type has taken its own hold in AddChild, so
    // the record stays in place, as the count of 1 shows.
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
    // Environment names match without regard to case: "dead" here and "Dead" in a later test both
    // give code 1, the code used to fetch this record after loading.
    environment->SetField("Environment", "dead");
    environment->SetField("Texture", "grass_dead.dds");
    grass->AddChild(environment);
    environment->Release();
    CDataDefObject* subType = grass->CreateChild("TerrainSubTypeData", "UnderPines");
    subType->SetTypeID(CTerrainSubTypeData::TYPE_ID);
    subType->SetField("SubTerrain", "Lava");
    grass->AddChild(subType);
    subType->Release();
    // Unlike the two children above, this one gets no SetTypeID call. The registry that made it
    // supplies the type id, so AddChild accepts it, as the one modifier read back after loading
    // shows.
    CDataDefObject* modifier = grass->CreateChild("GameModifier", "GrassYield");
    modifier->SetField("ModType", "Resource");
    grass->AddChild(modifier);
    modifier->Release();
    types.Finish();

    auto archive = MakeReadableArchive(230, [](CSaveArchive& out) { SaveTerrainTypes(&out); });
    // Empties the list so that what is found afterwards can only come from the archive. The
    // pointer grass must not be used past this point; the type is looked up again by name.
    ClearTerrainTypes();
    ASSERT_EQ(LoadTerrainTypes(archive.get()), 1);
    EXPECT_EQ(FinishTerrainTypeLoading(), 0);

    // CScopedTerrainTypes::Get is used without a matching Release, unlike FindTerrainType, so
    // adding one here would drop a hold that the test does not have.
    CTerrainType* loaded = CScopedTerrainTypes::Get("Grass");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetCategory(), TERRAIN_CATEGORY_LAND);
    EXPECT_FLOAT_EQ(loaded->GetMaxHeight(), 80.0f);
    EXPECT_FLOAT_EQ(loaded->GetMinHeight(), 50.0f);
    EXPECT_EQ(loaded->IsPassableBy(2), 1);
    EXPECT_STREQ(loaded->GetTerrainNameAt(0), "Meadow");
    EXPECT_EQ(loaded->HasLightingColors(), 1);
    // Colour components are written as 0 to 255 and held as fractions: the third one, 51, becomes
    // 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(loaded->GetDiffuseColor()[2], 0.2f);
    EXPECT_FALSE(loaded->CanBorderTerrain(1));
    ASSERT_EQ(loaded->GetNumModifiers(), 1);
    EXPECT_EQ(loaded->GetModifiers()[0]->ModType, "Resource");
    // The argument is an environment code, not a position: this is the type's only environment
    // record, and it is found under 1. The sub-terrain entry below is likewise found by the
    // terrain index of Lava, 1.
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

// Loading is all or nothing. Grass is complete in the cut stream and could be read, yet it must
// not appear, because the second record fails.
TEST(TerrainType, TruncatedTypeBlockLoadsNothing)
{
    CScopedTerrainTypes types;
    types.Add("Grass", {{"Category", "Land"}});
    types.Add("Ocean", {{"Category", "Water"}});
    CSaveArchive full("test", 230, 1983, 1);
    SaveTerrainTypes(&full);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    // Nothing here frees the returned bytes, so the archive named full has to stay in scope for as
    // long as they are read.
    full.GetBuffer(&bytes, &length);
    ClearTerrainTypes();
    // Added after saving, so it is not in the image. Its survival shows that a failed load leaves
    // the present list as it was.
    types.Add("Kept", {});

    // The stream ends in the middle of the second type.
    CSaveArchive truncated("test", 230, 1983, 0);
    // Dropping the last 20 bytes cuts into Ocean's record, while the count at the front still
    // promises two types.
    ASSERT_EQ(truncated.OpenFromMemory(bytes, length - 20, 0, 1), 1);
    EXPECT_EQ(LoadTerrainTypes(&truncated), 0);
    EXPECT_EQ(GetTerrainTypeCount(), 1);
    EXPECT_NE(CScopedTerrainTypes::Get("Kept"), nullptr);
    EXPECT_EQ(CScopedTerrainTypes::Get("Grass"), nullptr);
}

// The archive holds nothing but a count of 2147483647. The loader must give up when the records
// fail to appear, and must leave the list empty instead of filling it with blank types.
TEST(TerrainType, HostileCountsAreRefused)
{
    CScopedTerrainTypes types;
    auto archive = MakeReadableArchive(230, [](CSaveArchive& out) { out.WriteInt32(0x7FFFFFFF); });
    EXPECT_EQ(LoadTerrainTypes(archive.get()), 0);
    EXPECT_EQ(GetTerrainTypeCount(), 0);
}

TEST(TerrainEnvironment, EnvironmentNamesItsForest)
{
    // Forests and environments live in lists of their own, which CScopedTerrainTypes does not
    // manage. The test therefore empties them both before and after, or entries would pass between
    // tests.
    DeleteAllEnvironmentTypes();
    DeleteAllForestTypes();
    CForestType* forest = FindOrCreateForestType("SwampForest01");
    // Tree counts are clamped on reading, 150 to 99 and -3 to 0. Scales are given in percent, so
    // 75 becomes 0.75, and naming the same tree twice keeps one entry.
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
    // The environment refers to its forest by name, and this call finds the object for it. The
    // forest found is held for the caller, separately from the environment, so both are released.
    CForestType* named = found->GetForestType();
    ASSERT_NE(named, nullptr);
    EXPECT_STREQ(named->GetInternalName(), "SwampForest01");
    named->Release();
    found->Release();
    // The name lookup is exact.
    EXPECT_EQ(FindEnvironmentType("DeadEnvironment"), nullptr);

    // Both round-trip through their type blocks.
    auto archive = MakeReadableArchive(230, [](CSaveArchive& out) {
        // Both lists share one stream with nothing to tell them apart for the reader, so the loads
        // below must follow this order: forests, then environments.
        SaveAllForestTypes(&out);
        SaveAllEnvironmentTypes(&out);
    });
    DeleteAllEnvironmentTypes();
    DeleteAllForestTypes();
    ASSERT_EQ(LoadAllForestTypes(archive.get()), 1);
    ASSERT_EQ(LoadAllEnvironmentTypes(archive.get()), 1);
    CEnvironmentType* loaded = FindEnvironmentType("deadENVIRONMENT");
    ASSERT_NE(loaded, nullptr);
    // The code is back without FinishEnvironmentTypes being called again after the load.
    EXPECT_EQ(loaded->GetEnvironmentCode(), 1);
    EXPECT_EQ(loaded->GetForestName(), "SwampForest01");
    loaded->Release();
    DeleteAllEnvironmentTypes();
    DeleteAllForestTypes();
}

// A prop's value is its name and a weight, and repeated tags build up the list. The total for the
// dead environment is 5 + 15 = 20, and the draw walks through the weights in the order they were
// added.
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
    // The only weight here is 0, so environment 2 has a total of 0. Since the draw is taken modulo
    // the total, this case has to end in null before the division.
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
        // The generator is seeded twice with the same value: once to learn the roll, once so that
        // the pick makes the same draw. This holds only while the pick takes its roll from the
        // first number drawn; an extra draw before it would break the comparison.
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

// The prefix counts only at the very start and in its exact case. "category:Water" therefore
// resolves to no category, although terrain names themselves match without regard to case.
TEST(TerrainType, MustBorderTakesOnlyALeadingCategoryPrefix)
{
    struct SCase
    {
        const char* value;
        std::vector<int32_t> categories;   // resolved must-border category ids
        bool bordersNamedType;             // must border the type "Old Category:Wall"
    };
    const SCase cases[] = {
        {"Category:Water", {TERRAIN_CATEGORY_WATER}, false},
        // A name that only contains the prefix stays a terrain name, whole.
        {"Old Category:Wall", {}, true},
        {"category:Water", {}, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.value);
        CScopedTerrainTypes types;
        CTerrainType* shore = types.Add("Shore", {{"MustBorder", c.value}});
        // Present in every row, so a value cut at the inner "Category:" would be noticed: the rule
        // would then ask for a category called Wall and miss this type. It is added after Shore,
        // which leaves the name to be resolved in Finish.
        const CTerrainType* wall = types.Add("Old Category:Wall", {});
        types.Add("Sea", {{"Category", "Water"}});
        types.Finish();
        EXPECT_EQ(shore->GetMustBorderCategories(), c.categories);
        EXPECT_EQ(shore->MustBorderTerrain(wall->GetTerrainIndex()), c.bordersNamedType);
    }
}

TEST(TerrainType, RedefinedTypeKeepsItsIndexInTheBorderTables)
{
    CScopedTerrainTypes types;
    CTerrainType* marsh = types.Add("Marsh", {{"CannotBorder", "Dunes:Distance:2"}});
    CTerrainType* dunes = types.Add("Dunes", {{"Category", "Beach"}});
    types.Finish();
    // A second element of the same name (a mod's, say) adds a rule; the
    // type and its index stay, so the map's tiles still find it.
    CTerrainType* again = FindOrCreateTerrainType("Dunes");
    ASSERT_EQ(again, dunes);
    again->SetField("CannotBorder", "Marsh=Distance=5");
    again->Release();
    // The second Finish works the new rule into the tables. Marsh asked for 2 and Dunes now asks
    // for 5, so both sides change to 5. Running it again must not list a partner twice, hence the
    // single entry expected below.
    types.Finish();
    EXPECT_EQ(dunes->GetTerrainIndex(), 1);
    EXPECT_EQ(GetNextTerrainIndex(), 2);
    EXPECT_EQ(marsh->GetBorderDistance(1), 5);
    EXPECT_EQ(dunes->GetBorderDistance(0), 5);
    EXPECT_EQ(dunes->GetCannotBorderTerrainIndices(), std::vector<int32_t>{0});
}

// The choice compares candidates in steps: base terrain first, then plain terrain before features,
// then the lower placement order, then the higher placement chance. Each later step matters only
// when the earlier ones tie.
TEST(TerrainType, ChoosesTheMustBorderTypePlacedFirst)
{
    CScopedTerrainTypes types;
    types.Add("Sea", {{"Category", "Water"}});
    // Sets no placement order and so keeps -1, which would lose to Strand's 1. Harbour can win
    // only because base terrain is compared first.
    types.Add("Harbour", {{"MustBorder", "Category:Water"}, {"IsBaseTerrain", "1"}, {"IsBorderTerrain", "1"}});
    types.Add("Strand", {{"MustBorder", "Category:Water"}, {"PlacementOrder", "1"}});
    // Compared as unsigned, -1 becomes 4294967295, so an unset order sorts behind 7 instead of
    // ahead of it.
    types.Add("Dock", {{"MustBorder", "Sea"}, {"PlacementOrder", "-1"}});
    types.Add("Quay", {{"MustBorder", "Sea"}, {"PlacementOrder", "7"}, {"MapGenPlaceChance", "80"}});
    types.Add("Pier", {{"MustBorder", "Sea"}, {"PlacementOrder", "7"}, {"MapGenPlaceChance", "90"}});
    // Has the lowest order of the types that must border Sea, 0, and would win if order were
    // compared before the feature flag.
    types.Add("Bank", {{"MustBorder", "Sea"}, {"PlacementOrder", "0"}, {"IsTerrainFeature", "1"}});
    types.Finish();
    const int32_t sea = GetTerrainTypeIndexByName("Sea");

    struct SCase
    {
        const char* name;
        int32_t terrainIndex;
        int32_t category;
        const char* chosen;
    };
    const SCase cases[] = {
        // Base terrain first, border terrain or not.
        {"by category and index", sea, TERRAIN_CATEGORY_WATER, "Harbour"},
        // Plain before features; order 7 before -1 (unsigned, last); the
        // tie on 7 goes to the higher chance.
        {"by index only", sea, TERRAIN_CATEGORY_NONE, "Pier"},
        {"nothing must border land", -1, TERRAIN_CATEGORY_LAND, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTerrainType* chosen = ChooseMustBorderTerrainType(c.terrainIndex, c.category);
        // The row without a result ends here, because the string comparison below would read
        // through a null pointer.
        if (c.chosen == nullptr) {
            EXPECT_EQ(chosen, nullptr);
            continue;
        }
        ASSERT_NE(chosen, nullptr);
        EXPECT_STREQ(chosen->GetInternalName(), c.chosen);
        chosen->Release();
    }

    // The collection lists the category's types, then the index's.
    std::vector<CTerrainType*> collected;
    CollectMustBorderTerrainTypes(sea, TERRAIN_CATEGORY_WATER, collected);
    std::vector<std::string> names;
    // Copies the names into strings before the types are released, so the comparison does not
    // depend on text that belongs to them.
    for (const CTerrainType* type : collected) {
        names.emplace_back(type->GetInternalName());
    }
    ReleaseTerrainTypes(collected);
    EXPECT_EQ(names, (std::vector<std::string>{"Harbour", "Strand", "Dock", "Quay", "Pier", "Bank"}));
}

TEST(TerrainType, LooksUpByObjectKindAndCategoryName)
{
    CScopedTerrainTypes types;
    types.Add("Grass", {{"Category", "Land"}});
    types.Add("Pines", {{"Category", "Forest"}, {"TerrainObjectType", "Forest"},
                        {"TerrainObjectGraphic", "PineForest01"}});
    types.Add("Oaks", {{"Category", "Forest"}, {"TerrainObjectType", "Forest"}});
    types.Add("Void", {});
    types.Finish();

    // Pines and Oaks both have this object kind, and the first in list order is returned. The
    // graphic looked up by kind below is likewise the one set on Pines.
    CTerrainType* forest = FindTerrainTypeByObjectKind(GetGameObjectKindByName("Forest"));
    ASSERT_NE(forest, nullptr);
    EXPECT_STREQ(forest->GetInternalName(), "Pines");
    forest->Release();
    EXPECT_STREQ(GetTerrainObjectGraphicForKind(GetGameObjectKindByName("Forest")), "PineForest01");
    EXPECT_EQ(GetTerrainObjectGraphicForKind(GetGameObjectKindByName("Mountain")), nullptr);
    EXPECT_STREQ(GetTerrainTypeNameAt(3), "Void");
    EXPECT_EQ(GetTerrainTypeNameAt(4), nullptr);

    std::vector<std::string> names = {"already there"};
    // The return value counts the names added by this call, 2, and not the size of the vector,
    // which is 3 because the earlier entry is kept.
    EXPECT_EQ(GetTerrainTypeNamesByCategory("Forest", names), 2);
    EXPECT_EQ(names, (std::vector<std::string>{"already there", "Pines", "Oaks"}));
    names.clear();
    // Category names are exact; an unknown one finds the types without one.
    EXPECT_EQ(GetTerrainTypeNamesByCategory("forest", names), 1);
    EXPECT_EQ(names, std::vector<std::string>{"Void"});
}

namespace
{
// Gives fixed answers to the three questions that the yield rules ask of the running game, so a
// row can pose as a campaign or tutorial without one being started.
class CTerrainYieldContext : public IGameContext
{
public:
    CTerrainYieldContext(int32_t gameType, bool fertile, bool tutorial)
        : m_GameType(gameType), m_Fertile(fertile), m_Tutorial(tutorial)
    {
    }
    int32_t GetGameType() const override { return m_GameType; }
    bool IsFertileLandBonus() const override { return m_Fertile; }
    bool IsTutorialCampaign() const override { return m_Tutorial; }

private:
    int32_t m_GameType;
    bool m_Fertile;
    bool m_Tutorial;
};

void AddChildWithFields(CTerrainType* type, const char* tag, const char* name, int32_t typeID,
                        const std::vector<CScopedTerrainTypes::SField>& fields)
{
    // The type id must be set before AddChild, which refuses an environment record without one. A
    // failed ASSERT leaves only this helper, not the test that called it, and it requires the
    // function to return void.
    CDataDefObject* child = type->CreateChild(tag, name);
    ASSERT_NE(child, nullptr);
    child->SetTypeID(typeID);
    for (const CScopedTerrainTypes::SField& field : fields) {
        child->SetField(field.first.c_str(), field.second.c_str());
    }
    EXPECT_EQ(type->AddChild(child), 1);
    child->Release();
}
} // namespace

// Checks two separate answers, whether the environment grants yields and which modifiers are
// collected. Neither follows from the other: the tutorial grants yields but collects none, while a
// campaign without the bonus grants none and still collects Wool.
TEST(TerrainType, TileYieldsFollowTheEnvironmentCampaignAndTutorial)
{
    RegisterDataDefTypes();
    CScopedTerrainTypes types;
    CTerrainType* pasture = types.Add("Pasture", {{"Category", "Land"}});
    AddChildWithFields(pasture, "TerrainTypeEnvData", "Pasture_Green", CTerrainTypeEnvironmentData::TYPE_ID,
                       {{"Environment", "Grassland"}, {"GrantsTileYields", "true"}});
    AddChildWithFields(pasture, "TerrainTypeEnvData", "Pasture_Barren", CTerrainTypeEnvironmentData::TYPE_ID,
                       {{"Environment", "Barren"}, {"GrantsTileYields", "false"}});
    AddChildWithFields(pasture, "GameModifier", "Grain", COrvaneGameModifier::TYPE_ID,
                       {{"ModType", "Resource"}, {"Attribute", "tileyieldgrain"}, {"Value", "2"}});
    AddChildWithFields(pasture, "GameModifier", "Wool", COrvaneGameModifier::TYPE_ID,
                       {{"ModType", "resource"}, {"Attribute", "TileYieldMaterials"}, {"Value", "1"}});
    // A city modifier among the resource ones. It must stay out of the yields and out of the
    // resource count of 2, and it is what the defence adjustment at the end of the test reads.
    AddChildWithFields(pasture, "GameModifier", "Walls", COrvaneGameModifier::TYPE_ID,
                       {{"ModType", "City"}, {"Attribute", "AdjustDefendingUnit"}, {"Value", "3"}});
    types.Finish();
    EXPECT_TRUE(pasture->HasResourceModifiers());

    struct SCase
    {
        const char* name;
        int32_t gameType;
        bool fertile;
        bool tutorial;
        // Environment code: 0 is barren, 1 dead and 2 grassland. Pasture has no record for 1, so
        // that row tests a missing record, whereas the row for 0 tests one that refuses yields.
        int32_t environment;
        bool grants;
        std::vector<std::string> yields;
    };
    const SCase cases[] = {
        {"standard grassland", IGameContext::GAME_STANDARD, false, false, 2, true, {"Grain", "Wool"}},
        {"barren grants nothing", IGameContext::GAME_STANDARD, true, false, 0, false, {}},
        {"no dead record", IGameContext::GAME_STANDARD, true, false, 1, false, {}},
        {"fertile campaign", IGameContext::GAME_CAMPAIGN, true, false, 2, true, {"Grain", "Wool"}},
        {"campaign without the bonus", IGameContext::GAME_CAMPAIGN, false, false, 2, false, {"Wool"}},
        {"tutorial", IGameContext::GAME_CAMPAIGN, true, true, 2, true, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTerrainYieldContext context(c.gameType, c.fertile, c.tutorial);
        SetGameContext(&context);
        EXPECT_EQ(pasture->GrantsResourceYields(c.environment), c.grants);
        std::vector<COrvaneGameModifier*> modifiers;
        pasture->CollectTileYieldModifiers(c.environment, modifiers);
        std::vector<std::string> names;
        for (COrvaneGameModifier* modifier : modifiers) {
            names.emplace_back(modifier->GetInternalName());
            // Collected modifiers come held for the caller, so each is released once its name has
            // been copied.
            modifier->Release();
        }
        EXPECT_EQ(names, c.yields);
        // The context is a local of this loop pass and was registered by address, so it is
        // withdrawn before it goes out of scope; otherwise the global pointer would be left
        // dangling.
        SetGameContext(nullptr);
    }

    std::vector<COrvaneGameModifier*> resources;
    pasture->CollectResourceModifiers(resources);
    EXPECT_EQ(resources.size(), 2u);
    for (COrvaneGameModifier* modifier : resources) {
        modifier->Release();
    }
    // Start at -1, which none of the expected results equals, so an output that was left unwritten
    // would show. A flat bonus of 3 leaves the factor at 1 and the second addend at 0.
    float add = -1.0f;
    float mul = -1.0f;
    float add2 = -1.0f;
    EXPECT_TRUE(pasture->GetCityDefenseAdjustment(nullptr, add, mul, add2));
    EXPECT_FLOAT_EQ(add, 3.0f);
    EXPECT_FLOAT_EQ(mul, 1.0f);
    EXPECT_FLOAT_EQ(add2, 0.0f);
}

// Tiles refer to terrain types, so unloading must be refused while a map is in place. A refusal
// returns 0 and must change nothing: the type and its environment record are both still there
// afterwards.
TEST(TerrainType, TypesStayLoadedWhileTheWorldHoldsAMap)
{
    CScopedTerrainTypes types;
    CTerrainType* grass = types.Add("Grass", {{"Category", "Land"}});
    AddChildWithFields(grass, "TerrainTypeEnvData", "Grass_Green", CTerrainTypeEnvironmentData::TYPE_ID,
                       {{"Environment", "Grassland"}});
    types.Finish();
    CreateWorldObject();
    CWorld* world = GetWorld();
    ASSERT_NE(world, nullptr);
    world->MapData = new CMapData();
    // Takes the hold on behalf of the world, whose member was assigned directly. Clear gives it up
    // later.
    world->MapData->AddRef();
    ASSERT_EQ(world->MapData->Initialize(8, 8, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f), 1);
    world->MapData->ApplyTerrainTypeToTile(1, 1, grass, 0, nullptr);
    EXPECT_EQ(ClearAllTerrainTypeChildren(), 0);
    EXPECT_EQ(ClearTerrainTypes(), 0);
    EXPECT_EQ(GetTerrainTypeCount(), 1);
    EXPECT_EQ(grass->GetNumEnvironmentData(), 1);
    // A world whose maps are released holds no tile.
    world->Clear();
    // The world object itself still exists here, so it was the map and not the world that blocked
    // the same call before.
    EXPECT_EQ(ClearTerrainTypes(), 1);
    EXPECT_EQ(GetTerrainTypeCount(), 0);
    DestroyWorldObject();
}

// The list owns its types: one that a faulty holder released once too often
// (its count already 0) goes with the list all the same, children and all,
// and the fault is named.
TEST(TerrainType, ATypeReleasedOnceTooOftenIsStillFreedWithTheList)
{
    CScopedTerrainTypes types;
    CTerrainType* grass = types.Add("Grass", {{"Category", "Land"}});
    AddChildWithFields(grass, "TerrainTypeEnvData", "Grass_Green", CTerrainTypeEnvironmentData::TYPE_ID,
                       {{"Environment", "Grassland"}});
    types.Add("Sea", {{"Category", "Water"}});
    // Has no matching hold in this test, so it uses up the one that belongs to the list. The
    // object outlives a count of 0, which is why the count can still be read on the next line.
    grass->Release();
    ASSERT_EQ(grass->GetRefCount(), 0);
    // Created before the clear, because that is the call expected to write the warning.
    CTestLog log;
    EXPECT_EQ(ClearTerrainTypes(), 1);
    EXPECT_EQ(GetTerrainTypeCount(), 0);
    // Only the over-released type is named.
    EXPECT_EQ(log.Count("released more often"), 1u) << log.Read();
    EXPECT_EQ(log.Count("WARNING: Terrain Type: Grass was released more often than it was held"), 1u);
}

namespace
{
// The counts of a hand-written terrain type record, as a damaged or
// hostile image would hold them.
struct STypeRecordCounts
{
    // One flag per movement class. Writing more or fewer changes the length of the record, which
    // the loader can follow only through this count.
    int32_t passable = 4;
    int32_t legacyFlag = 0;
    // The count that the image claims, kept apart from the number of integers written so that a
    // record can promise more than it holds.
    int32_t legacyCount = 0;
    int32_t legacyWritten = 0;       // integers actually written
    int32_t environments = 0;        // count word only; no record follows
    int32_t modifiers = 0;
};

// One type record in the image's field order, with every list empty but
// those the counts name.
void WriteTypeRecord(CSaveArchive& out, const char* name, const STypeRecordCounts& counts)
{
    // The image carries no field names, so the order and width of these writes must match what the
    // loader reads. One word too many or too few would shift every field after it.
    out.WriteString(name);   // the definition block
    out.WriteString("TerrainType");
    out.WriteString("TerrainTypes.xml");
    out.WriteString("");
    out.WriteInt32(0);
    out.WriteInt32(0);
    out.WriteInt32(CTerrainType::TYPE_ID);
    out.WriteString("");     // display name, movement note
    out.WriteString("");
    out.WriteFloat(55.0f);
    out.WriteFloat(50.0f);
    for (int i = 0; i < 6; ++i) {   // indestructible .. supports sub-terrain
        out.WriteInt32(0);
    }
    for (int i = 0; i < 6; ++i) {   // four name lists, two distance maps
        out.WriteInt32(0);
    }
    out.WriteInt32(8);       // movement cost, terrain index, object kind
    out.WriteInt32(0);
    out.WriteInt32(-1);
    out.WriteString("");     // object graphic
    for (int i = 0; i < 9; ++i) {   // category .. max brush radius
        // The first of the nine words is the category. It is set to a real value so that the
        // loaded type can be checked for it.
        out.WriteInt32(i == 0 ? TERRAIN_CATEGORY_LAND : 0);
    }
    out.WriteInt32(0);       // terrain names
    out.WriteInt32(counts.passable);
    // Writes at most 8 flags whatever the count says, so the huge count does not produce a huge
    // archive, and a negative count writes none.
    for (int32_t i = 0; i < counts.passable && i < 8; ++i) {
        out.WriteInt32(1);
    }
    // The legacy count is in the record only when this flag is not 0, so a record without the flag
    // goes straight on to the environment count.
    out.WriteInt32(counts.legacyFlag);
    if (counts.legacyFlag != 0) {
        out.WriteInt32(counts.legacyCount);
        for (int32_t i = 0; i < counts.legacyWritten; ++i) {
            out.WriteInt32(i);
        }
    }
    out.WriteInt32(counts.environments);
    out.WriteInt32(0);       // sub-types
    out.WriteInt32(counts.modifiers);
    out.WriteInt32(0);       // lighting colours
}
} // namespace

// Each row loads two records, the first well formed and the second carrying the counts under test.
// A bad count must fail the load as a whole, so the good first record must not be added either.
TEST(TerrainType, BadImageCountsFailTheLoadAndKeepTheList)
{
    struct SCase
    {
        const char* name;
        STypeRecordCounts counts;
        int loaded;
    };
    // Two flags more than there are movement classes. The loader has to read past the extra ones,
    // or the fields behind them would be taken from the wrong words.
    STypeRecordCounts sixFlags;
    sixFlags.passable = 6;
    STypeRecordCounts hugePassable;
    hugePassable.passable = 0x7FFFFFFF;
    STypeRecordCounts negativePassable;
    negativePassable.passable = -4;
    STypeRecordCounts legacy;
    legacy.legacyFlag = 1;
    legacy.legacyCount = 3;
    legacy.legacyWritten = 3;
    // Claims 0x40000000 integers where 3 are written. At 4 bytes each that is 2 to the power of
    // 32, which wraps to 0 in 32-bit arithmetic, so a length check made in that width would let it
    // through.
    STypeRecordCounts hugeLegacy = legacy;
    hugeLegacy.legacyCount = 0x40000000;
    STypeRecordCounts tooManyLegacy = legacy;   // the bytes are there, the count is absurd
    // Since the 5000 integers are written, running out of data cannot reject this record. The
    // refusal has to come from a limit on the count itself.
    tooManyLegacy.legacyCount = 5000;
    tooManyLegacy.legacyWritten = 5000;
    STypeRecordCounts environments;
    // No environment record follows, so the loader meets the few words left of the type record and
    // then the end of the stream.
    environments.environments = 1000;
    STypeRecordCounts modifiers;
    modifiers.modifiers = 2;
    const SCase cases[] = {
        {"well formed", {}, 1},
        {"six passable flags", sixFlags, 1},
        {"three legacy integers", legacy, 1},
        {"passable count past the end", hugePassable, 0},
        {"negative passable count", negativePassable, 0},
        {"legacy count past the end", hugeLegacy, 0},
        {"legacy count beyond any record", tooManyLegacy, 0},
        {"environment records missing", environments, 0},
        {"modifier records missing", modifiers, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CScopedTerrainTypes types;
        types.Add("Kept", {});
        auto archive = MakeReadableArchive(230, [&c](CSaveArchive& out) {
            out.WriteInt32(2);
            WriteTypeRecord(out, "First", {});
            WriteTypeRecord(out, "Second", c.counts);
        });
        EXPECT_EQ(LoadTerrainTypes(archive.get()), c.loaded);
        // A good load adds its two types to the one already there, 1 + 2 = 3; a failed one leaves
        // the count at 1.
        EXPECT_EQ(GetTerrainTypeCount(), c.loaded != 0 ? 3 : 1);
        EXPECT_NE(CScopedTerrainTypes::Get("Kept"), nullptr);
        if (c.loaded != 0) {
            const CTerrainType* second = CScopedTerrainTypes::Get("Second");
            ASSERT_NE(second, nullptr);
            EXPECT_EQ(second->IsPassableBy(3), 1);
            EXPECT_EQ(second->GetCategory(), TERRAIN_CATEGORY_LAND);
        }
    }
}
