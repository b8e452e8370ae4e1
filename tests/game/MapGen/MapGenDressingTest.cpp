/*
 * Tests the last touches the generator gives a map: environment textures, snow and water colours,
 * ground decals, and props. Helper classes set up the shared state these steps read, namely the
 * environment types, the world with its prop factory and the preferences, and take it down again
 * when a test ends. Each test then builds a small map from letters, runs one or two generator
 * steps and looks at the map or the world. Where chance plays a part, the random generator is
 * seeded just before the step.
 */
#include "game/MapGen/MapGenerator.h"

#include "platform/os/CrtRandom.h"
#include "engine/Core/Prefs.h"
#include "game/Defs/Terrain/EnvironmentDecalType.h"
#include "game/Defs/Terrain/EnvironmentType.h"
#include "game/Defs/Terrain/TerrainSubTypeData.h"
#include "game/Defs/Terrain/TerrainTypeEnvironmentData.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/WorldProp.h"
#include "game/OrvaneShell.h"
#include "game/World/World.h"
#include "tests/game/MapGen/MapGenTestSupport.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The three environments in code order; barren carries the decal types
// given as (name, rarity).
class CDressingEnvironments
{
public:
    explicit CDressingEnvironments(const std::vector<std::pair<const char*, const char*>>& decals)
    {
        // The environment types are shared by the whole program. Starting from none lets the three
        // names below stand alone.
        DeleteAllEnvironmentTypes();
        const char* names[] = {"BarrenEnvironment", "DeadEnvironment", "GrasslandEnvironment"};
        for (int32_t code = 0; code < 3; ++code) {
            CEnvironmentType* environment = FindOrCreateEnvironmentType(names[code]);
            // Each code gets values of its own, 100, 110 and 120 for the snow level, so a mix-up
            // between environments shows.
            environment->SetField("SnowLevel", std::to_string(100 + code * 10).c_str());
            environment->SetField("SnowcapTexture", (std::string("snow") + std::to_string(code) + ".dds").c_str());
            environment->SetField("WaterColor_RedChannel", "0.25");
            // Only the grassland differs in green, which lets a test tell from one channel whose
            // water colour a tile got.
            environment->SetField("WaterColor_GreenChannel", code == 2 ? "0.75" : "0.5");
            environment->SetField("WaterColor_BlueChannel", "1.0");
            if (code == 0) {
                for (const auto& [name, rarity] : decals) {
                    environment->AddDecalType(name);
                    CEnvironmentDecalType* decal = environment->FindDecalType(name);
                    decal->SetField("Texture", (std::string(name) + ".dds").c_str());
                    decal->SetField("ParticleEffect", "Dust");
                    decal->SetField("Rarity", rarity);
                    // The width range 10 to 20 and the depth range 30 to 40 do not overlap, so
                    // swapping the two would be caught.
                    decal->SetField("MinimumWidth", "10");
                    decal->SetField("MaximumWidth", "20");
                    decal->SetField("MinimumDepth", "30");
                    decal->SetField("MaximumDepth", "40");
                    // Gives back the reference obtained from FindDecalType. The environment keeps
                    // the decal type, and its own reference is given back the same way after the
                    // loop.
                    decal->Release();
                }
            }
            environment->Release();
        }
        FinishEnvironmentTypes();
    }
    // Removes the types again, so a later test does not find these environments.
    ~CDressingEnvironments() { DeleteAllEnvironmentTypes(); }
};

// Adds an environment data record (barren unless said) with a texture and
// props to a type.
void AddEnvironmentData(CTerrainType* type, const char* name, const char* environment, const char* texture,
                        const std::vector<const char*>& props)
{
    CDataDefObject* data = type->CreateChild("TerrainTypeEnvData", name);
    data->SetTypeID(CTerrainTypeEnvironmentData::TYPE_ID);
    // Takes the short name, such as "Barren", and not the full type name BarrenEnvironment.
    data->SetField("Environment", environment);
    data->SetField("Texture", texture);
    data->SetField("TextureWeight", "0.5");
    for (const char* prop : props) {
        data->SetField("TerrainPropData", prop);
    }
    // The record is filled in completely before it is attached. The local reference is released
    // afterwards, when the type holds the child.
    type->AddChild(data);
    data->Release();
}

// Grass G with barren and dead textures and a barren prop, rock R without
// props, peak M, cliff C and sea W.
void AddDressingTypes(CMapGenTestMap& test)
{
    const CScopedTerrainTypes::SField base{"IsBaseTerrain", "1"};
    CTerrainType* grass = test.AddType('G', "Grass", {base, {"Category", "Land"}});
    AddEnvironmentData(grass, "Grass_Barren", "Barren", "grass_barren.dds", {"Prop_Stump,1"});
    AddEnvironmentData(grass, "Grass_Dead", "Dead", "grass_dead.dds", {});
    test.AddType('R', "Rock", {base, {"Category", "Land"}});
    test.AddType('M', "Peak", {base, {"Category", "Mountain"}});
    test.AddType('C', "Crag", {base, {"Category", "Cliff"}});
    test.AddType('W', "Sea", {base, {"Category", "Water"}});
    test.FinishTypes();
}

// The rows are indexed by y first and x second, so rows[2][3] is the tile at x 3, y 2.
std::vector<std::string> Rows(int32_t width, int32_t height, char letter)
{
    return std::vector<std::string>(size_t(height), std::string(size_t(width), letter));
}

// The world with its world-prop factory, and a preferences store, for one
// test.
class CPropWorld
{
public:
    CPropWorld()
    {
        CreateWorldObject();
        RegisterWorldPropFactory();
    }
    // The world goes first, then any objects left, and the factories last. The preferences are
    // dropped here in the body because their file lies in m_Folder, which as a member is destroyed
    // only after the body has run.
    ~CPropWorld()
    {
        DestroyWorldObject();
        DestroyAllGameObjects();
        ResetGameObjectFactories();
        SetPrefs(nullptr);
    }
    void SetDensity(int32_t density)
    {
        // The store is kept in the scratch folder. Until this is called CPropWorld sets up no
        // preferences, which is the state the density -1 case needs.
        SetPrefs(std::make_unique<CPrefs>(m_Folder.Path() + "/Prefs.ini", 0));
        GetPrefs()->SetInt("Display", "EnvPropsTitle", density);
    }

private:
    CScratchFolder m_Folder;
};
} // namespace

TEST(MapGenDressing, EnvironmentArtReachesTheMap)
{
    CDressingEnvironments environments({});
    CMapGenTestMap test;
    AddDressingTypes(test);
    test.Build({"GGG", "GWG"});
    CMapData& map = test.Map();
    // Moves one tile to grassland and leaves the others barren, so both environments can be looked
    // up on the same map.
    map.SetTileEnvironment(0, 0, 2);
    CMapGenerator& generator = test.Generator();

    generator.RegisterEnvironmentArt();
    for (int32_t code = 0; code < 3; ++code) {
        SCOPED_TRACE(code);
        EXPECT_FLOAT_EQ(map.GetEnvironmentSnowLevel(code), 100.0f + 10.0f * float(code));
        const char* snowcap = map.GetTextureLayerName(map.GetEnvironmentHighLayer(code));
        ASSERT_NE(snowcap, nullptr);
        EXPECT_EQ(std::string(snowcap), "snow" + std::to_string(code) + ".dds");
    }
    // The grass tile of barren land shows its barren texture.
    const char* texture = map.GetTextureLayerName(map.GetTileTextureLayer(1, 0));
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(texture, "grass_barren.dds");

    generator.ApplyEnvironmentWaterColors();
    // Index 1 is green and index 3 alpha. The pointer is asserted before it is read.
    const float* barren = map.GetWaterColor(0);
    ASSERT_NE(barren, nullptr);
    EXPECT_FLOAT_EQ(barren[1], 0.5f);
    EXPECT_FLOAT_EQ(barren[3], 1.0f);   // the alpha has no tag: opaque
    // The colour follows the tile's environment and not its terrain: (0, 0) is grass and still
    // reports the grassland water colour.
    EXPECT_FLOAT_EQ(map.GetTileWaterColor(0, 0)[1], 0.75f);
    EXPECT_FLOAT_EQ(map.GetTileWaterColor(1, 1)[1], 0.5f);
    EXPECT_FLOAT_EQ(map.GetTileWaterColor(1, 1)[3], 1.0f);
}

TEST(MapGenDressing, DecalsLandOnOfferedLandTilesOnly)
{
    struct SCase
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> decals;
        // When set, the number of decals must equal the number of tries exactly.
        bool everyTry;   // else: none
    };
    // A single type is tested with rarity 1. With two types even a rarity of 0 must not cost a
    // try, so the full count is expected there too.
    const std::vector<SCase> cases = {
        {"one type of rarity 1 places every try", {{"Ash", "1.0"}}, true},
        {"several types place on every try, rare or not", {{"Ash", "0.0"}, {"Bone", "0.0"}}, true},
        {"no decal types", {}, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDressingEnvironments environments(c.decals);
        CMapGenTestMap test;
        AddDressingTypes(test);
        std::vector<std::string> rows = Rows(12, 12, 'G');
        // Peaks and cliffs fill two of the twelve rows, 24 of 144 tiles. The decal count must
        // still equal the tries, so no try may be lost on them.
        rows[3] = "MMMMMMCCCCCC";
        rows[7] = "CCCCCCMMMMMM";
        test.Build(rows);
        // Prepared before the seed: preparing shuffles with draws of its own.
        test.Map().GetNumRandomStartingPoints();
        platform::CrtSrand(5);
        // Predicts the generator's first draw, which sets the number of tries, between 10 and 39.
        // Seeding again with the same value makes GenerateDecals draw the same number. A draw
        // added ahead of that one in the generator would break the match.
        const int32_t tries = platform::CrtRand() % 30 + 10;
        platform::CrtSrand(5);
        test.Generator().GenerateDecals();

        const std::vector<SMapDecal>& decals = test.Map().GetDecals();
        EXPECT_EQ(int32_t(decals.size()), c.everyTry ? tries : 0);
        for (const SMapDecal& decal : decals) {
            // Positions are stored at 100 per tile, x in value 0 and y in value 2. The values 700
            // and 200 mean tile (7, 2), and the remainder must be 0.
            const int32_t x = decal.m_Values[0] / 100;
            const int32_t y = decal.m_Values[2] / 100;
            EXPECT_EQ(decal.m_Values[0] % 100, 0);
            EXPECT_EQ(decal.m_Values[1], 0);
            EXPECT_EQ(test.Draw()[size_t(y)][size_t(x)], 'G');
            EXPECT_GE(decal.m_Floats[0], 30.0f);   // depth
            EXPECT_LE(decal.m_Floats[0], 40.0f);
            EXPECT_GE(decal.m_Floats[1], 10.0f);   // width
            EXPECT_LE(decal.m_Floats[1], 20.0f);
        }
    }
}

TEST(MapGenDressing, NoDecalsInBasicMode)
{
    // This same decal type places on every try in the test above, so an empty list here comes from
    // the basic mode.
    CDressingEnvironments environments(std::vector<std::pair<const char*, const char*>>{{"Ash", "1.0"}});
    CMapGenTestMap test;
    AddDressingTypes(test);
    test.Build(Rows(6, 6, 'G'));
    CreateGameShell();
    ASSERT_NE(GetOrvaneShell(), nullptr);
    GetOrvaneShell()->ParseCommandLine("-BASIC");
    test.Generator().GenerateDecals();
    // The shell is global. Left standing, it would carry the basic mode into later tests.
    delete GetOrvaneShell();
    EXPECT_TRUE(test.Map().GetDecals().empty());
}

TEST(MapGenDressing, PropDensityAndMargins)
{
    struct SCase
    {
        const char* name;
        int32_t density;   // -1: no preferences store
        int32_t tactical;
        // Counts the prop that already stands there. Of 48 tiles, four are ruled out, which gives
        // 44 new props and 45 in all. With two tiles clear on every side only x 2 to 5 and y 2 to
        // 3 remain, 8 tiles, and the same four lie within them, so 4 are placed and 5 stand.
        int32_t props;
        // Return value of PlaceEnvironmentProps, which is not the number of props: it is 8 on the
        // full map 8 tiles wide, 6 with the margin of two, and 0 when nothing is placed.
        int32_t result;
    };
    // An 8 x 6 map: one rock tile without props, one blocked tile, one
    // river tile and one tile with a prop already standing.
    const SCase cases[] = {
        {"density 5: every eligible tile", 5, 0, 48 - 4 + 1, 8},
        {"a density above 5 counts as 5", 9, 0, 48 - 4 + 1, 8},
        {"density 0: none", 0, 0, 1, 0},
        {"a negative density counts as 0", -7, 0, 1, 0},
        {"without preferences: none", -1, 0, 1, 0},
        {"a battle map keeps two tiles clear on every side", 5, 1, 8 - 4 + 1, 6},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the map, so it is destroyed after it.
        CPropWorld world;
        if (c.density != -1) {
            world.SetDensity(c.density);
        }
        CMapGenTestMap test;
        AddDressingTypes(test);
        std::vector<std::string> rows = Rows(8, 6, 'G');
        rows[2][3] = 'R';
        test.Build(rows);
        test.Map().SetTileBlocked(4, 3, 1);
        test.Map().SetTileRiver(5, 3, 1, 1);
        test.Generator().SetTactical(c.tactical);
        // Placed with the same tactical flag as the case, so that it is among the props counted
        // below and occupies (2, 2) for the generator.
        GetWorld()->CreateWorldProp(nullptr, 2, 2, "Prop_Standing", 0, 0, c.tactical, nullptr, 0, 0, 1.0f, 1);

        platform::CrtSrand(9);
        EXPECT_EQ(test.Generator().PlaceEnvironmentProps(), c.result);
        const bool tactical = c.tactical != 0;
        EXPECT_EQ(GetWorld()->GetNumWorldProps(tactical), c.props);
        // Columns 1 and 6 are the first ones outside the permitted x 2 to 5, checked in both
        // permitted rows. The loop does nothing for a world map.
        for (int32_t i = 0; tactical && i < 2; ++i) {
            EXPECT_EQ(GetWorld()->HasWorldPropAt(1, 2 + i, true), 0);
            EXPECT_EQ(GetWorld()->HasWorldPropAt(6, 2 + i, true), 0);
        }
        EXPECT_EQ(GetWorld()->HasWorldPropAt(3, 2, tactical), 0);   // rock
        EXPECT_EQ(GetWorld()->HasWorldPropAt(4, 3, tactical), 0);   // blocked
        EXPECT_EQ(GetWorld()->HasWorldPropAt(5, 3, tactical), 0);   // river
    }
}
