/*
 * Checks the textures a terrain sector builds from its map: the passable map, which marks blocked
 * tiles, and the environment map, which tints tiles by terrain. The fixture loads terrain types,
 * the world and a map two sectors wide. A test changes tiles or colours first and calls Make
 * afterwards, because the textures are filled during the set-up. It then copies the texels out
 * through a lock and compares single bytes.
 */
#include "game/SceneNodes/TerrainGraphic.h"

#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/SectorMapper.h"
#include "game/Defs/Terrain/TerrainSubTypeData.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeEnvironmentData.h"
#include "game/Map/MapData.h"
#include "game/SceneNodes/FogOfWarMap.h"
#include "game/SceneNodes/SceneGraphicFactory.h"
#include "game/World/World.h"
#include "tests/game/Map/MapTestTerrain.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// The texels of a map texture, row by row, bytesPerTexel bytes each.
std::vector<uint8_t> ReadTerrainMapBytes(CTextureWrapper* texture, uint32_t* width, uint32_t* format)
{
    // On failure the vector is empty and width and format are left untouched, which is why the
    // callers start them at 0.
    std::vector<uint8_t> bytes;
    SmartPtr<IGFXTexture> device;
    if (texture != nullptr) {
        device.Attach(texture->GetTexture());
    }
    GFXSurfaceDesc desc;
    GFXLockedRect locked;
    if (!device || FAILED(device->GetLevelDesc(0, &desc)) ||
        FAILED(device->LockRect(GFXLOCK_READ, 0, &locked, nullptr))) {
        return bytes;
    }
    const uint32_t texel = desc.format == GFXFMT_L8 ? 1 : 4;
    for (uint32_t y = 0; y < desc.height; ++y) {
        // Rows in the locked texture are pitch bytes apart, which may be more than the texels
        // need. Copying only width * texel bytes drops the padding, so callers can index with the
        // width alone.
        const auto* row = static_cast<const uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch);
        bytes.insert(bytes.end(), row, row + desc.width * texel);
    }
    device->UnlockRect(0);
    *width = desc.width;
    *format = desc.format;
    return bytes;
}

// Gives the type a child record of that tag with its cloth-map colour
// ("R, G, B") and one more field; 1 when the type kept it.
int32_t AddTintRecord(CTerrainType* type, const char* tag, const char* name, int32_t typeId, const char* field,
                      const char* value, const char* colour)
{
    CDataDefObject* record = type->CreateChild(tag, name);
    if (record == nullptr) {
        return 0;
    }
    // The fields are set before OnEndLoadData, and the record joins the type only after that call,
    // so it is complete when the type gets to see it.
    record->SetTypeID(typeId);
    record->SetField(field, value);
    record->SetField("ClothMapColor", colour);
    record->OnEndLoadData();
    const int32_t kept = type->AddChild(record);
    // This gives up the reference from CreateChild whether or not the type kept the record, so the
    // pointer must not be used afterwards.
    record->Release();
    return kept;
}

// A map of sectorsAcross x 1 sectors of 16 x 16 tiles of 100 units.
class TerrainMapsTest : public SceneNodeGraphicsTest
{
protected:
    TerrainMapsTest() : scene(CreateScene())
    {
        InitializeSceneNodeRegistry();
        CreateWorldObject();
        GetWorld()->LocalPlayerIndex = 0;
        types.AddOnePerCategory();
        types.Finish();
        mapper.Initialize(100, 100, 16, 16, 2, 1);
        map = SmartPtr<CMapData>(new CMapData());
        map->Initialize(32, 16, 5, 5, 100.0f, 100.0f, 16, 16, 1600.0f, 1600.0f);
    }
    ~TerrainMapsTest() override
    {
        ShutdownSceneNodeRegistry();
        // The map is released by hand ahead of the world object. The terrain types are the first
        // member and so are destroyed last, after everything that refers to them.
        map = SmartPtr<CMapData>();
        DestroyWorldObject();
    }

    SmartPtr<CTerrainGraphic> Make(int32_t column)
    {
        SmartPtr<CTerrainGraphic> terrain;
        terrain.Attach(CreateTerrainGraphic(scene.get(), map.Get(), &mapper, column, 0, 30.0f, 4.0f, 4.0f, 0));
        return terrain;
    }

    CScopedTerrainTypes types;
    std::unique_ptr<CScene> scene;
    CSectorMapper mapper;
    SmartPtr<CMapData> map;
};
} // namespace

TEST_F(TerrainMapsTest, PassableMapMarksEveryByteOfTheTexel)
{
    // Tile (1, 0) blocked: texel columns 8 to 15 of rows 0 to 7.
    map->SetTileBlocked(1, 0, 1);
    // The tile is blocked before this call because the set-up fills the texture.
    SmartPtr<CTerrainGraphic> terrain = Make(0);
    ASSERT_NE(terrain->GetPassableMap(), nullptr);
    EXPECT_EQ(terrain->GetPassableBytesPerTexel(), 4);
    uint32_t width = 0;
    uint32_t format = 0;
    const std::vector<uint8_t> bytes = ReadTerrainMapBytes(terrain->GetPassableMap(), &width, &format);
    ASSERT_EQ(width, 128u);
    EXPECT_EQ(format, GFXFMT_A8R8G8B8);
    ASSERT_EQ(bytes.size(), 128u * 128u * 4u);
    // 128 texels over 16 tiles make 8 texels a tile, so tile 1 starts at column 8. The cases take
    // its first and last texel and the row just below it, which catches a block that is one texel
    // too large or small.
    struct SCase { const char* name; uint32_t column; uint32_t row; uint8_t value; };
    const SCase cases[] = {
        {"open tile", 0, 0, 255},
        {"blocked tile", 8, 0, 0},
        {"blocked tile's last texel", 15, 7, 0},
        {"below the blocked tile", 8, 8, 255},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t at = (size_t(c.row) * 128 + c.column) * 4;
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(bytes[at + k], c.value);
        }
    }
    for (uint8_t value : bytes) {
        // Only the two extremes may occur, so borders between tiles are not blended. The assertion
        // stops at the first bad byte instead of reporting up to 65536 of them.
        ASSERT_TRUE(value == 0 || value == 255);
    }
}

TEST_F(TerrainMapsTest, PassableMapTakesL8WhenAllowed)
{
    // The option is static and affects every sector made while it is 0. It goes back to 1 straight
    // after Make, before an assertion could leave the test early.
    CFogOfWarMap::SetNoL8Option(0);
    SmartPtr<CTerrainGraphic> terrain = Make(0);
    CFogOfWarMap::SetNoL8Option(1);
    ASSERT_NE(terrain->GetPassableMap(), nullptr);
    uint32_t width = 0;
    uint32_t format = 0;
    const std::vector<uint8_t> bytes = ReadTerrainMapBytes(terrain->GetPassableMap(), &width, &format);
    // Allowing L8 does not guarantee it: the device may refuse, and the sector then uses another
    // format, for which the checks below would not hold.
    if (format != GFXFMT_L8) {
        GTEST_SKIP() << "the device takes no L8 textures";
    }
    EXPECT_EQ(terrain->GetPassableBytesPerTexel(), 1);
    ASSERT_EQ(bytes.size(), 128u * 128u);
    EXPECT_EQ(bytes[0], 255);
}

TEST_F(TerrainMapsTest, EnvironmentMapTintsTilesByStrength)
{
    CTerrainType* land = CScopedTerrainTypes::Get("Land");
    ASSERT_NE(land, nullptr);
    ASSERT_EQ(AddTintRecord(land, "TerrainTypeEnvData", "LandGrassland", CTerrainTypeEnvironmentData::TYPE_ID,
                            "Environment", "Grassland", "51, 102, 153"),
              1);
    ASSERT_EQ(AddTintRecord(land, "TerrainSubTypeData", "LandForest", CTerrainSubTypeData::TYPE_ID, "SubTerrain",
                            "Forest", "255, 0, 0"),
              1);
    // Tile (0, 0) grassland, tile (1, 0) forest inside land, tile (2, 0)
    // without terrain type.
    ASSERT_EQ(map->ApplyTerrainTypeToTile(0, 0, land, 0, nullptr), 1);
    map->SetTileEnvironment(0, 0, 2);
    ASSERT_EQ(map->ApplyTerrainTypeToTile(1, 0, land, 0, CScopedTerrainTypes::Get("Forest")), 1);

    struct SCase { const char* name; float strength; uint8_t grass[3]; uint8_t forest[3]; };
    // A channel runs from 255 at strength 0 to the record's colour at strength 1, and fractions
    // are cut off. For 102 at half strength that is 255 - 153 * 0.5 = 178.5, stored as 178; for 0
    // it is 127.5, stored as 127.
    const SCase cases[] = {
        {"strength 0 is white", 0.0f, {255, 255, 255}, {255, 255, 255}},
        {"half way", 0.5f, {153, 178, 204}, {255, 127, 127}},
        {"strength 2 is used as 1", 2.0f, {51, 102, 153}, {255, 0, 0}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        map->SetEnvironmentColorStrength(c.strength);
        // A new sector is made for each case, since the strength is applied while the texture is
        // filled.
        SmartPtr<CTerrainGraphic> terrain = Make(0);
        ASSERT_NE(terrain->GetEnvironmentMap(), nullptr);
        uint32_t width = 0;
        uint32_t format = 0;
        const std::vector<uint8_t> bytes = ReadTerrainMapBytes(terrain->GetEnvironmentMap(), &width, &format);
        ASSERT_EQ(width, 18u);
        ASSERT_EQ(bytes.size(), 18u * 18u * 4u);
        // Texel (c, r) shows tile (c - 1, r - 1), the rim clamped into the map.
        auto texel = [&](uint32_t column, uint32_t row) { return &bytes[(size_t(row) * 18 + column) * 4]; };
        // These four texels all show tile (0, 0): column 0 and row 0 stand for tile -1, which is
        // clamped to 0.
        for (uint32_t column : {0u, 1u}) {
            for (uint32_t row : {0u, 1u}) {
                // In memory a texel is blue, green, red, alpha, so red is byte 2 and blue byte 0.
                EXPECT_EQ(texel(column, row)[2], c.grass[0]);
                EXPECT_EQ(texel(column, row)[1], c.grass[1]);
                EXPECT_EQ(texel(column, row)[0], c.grass[2]);
                EXPECT_EQ(texel(column, row)[3], 255);
            }
        }
        EXPECT_EQ(texel(2, 1)[2], c.forest[0]);
        EXPECT_EQ(texel(2, 1)[1], c.forest[1]);
        EXPECT_EQ(texel(2, 1)[0], c.forest[2]);
        // Tile (2, 0) has no terrain type and stays white at any strength.
        for (uint32_t k = 0; k < 3; ++k) {
            EXPECT_EQ(texel(3, 1)[k], 255);
        }
    }
    // Scale and offset skip the rim: a sector coordinate u becomes (16 * u + 1) / 18, so 0 lands
    // on texel edge 1 and 1 on texel edge 17.
    EXPECT_FLOAT_EQ(Make(0)->GetEnvironmentMapScale()[0], 16.0f / 18.0f);
    EXPECT_FLOAT_EQ(Make(0)->GetEnvironmentMapOffset()[1], 1.0f / 18.0f);
}

TEST_F(TerrainMapsTest, TheLastSectorsRimRepeatsTheMapsLastColumn)
{
    CTerrainType* water = CScopedTerrainTypes::Get("Water");
    ASSERT_EQ(AddTintRecord(water, "TerrainTypeEnvData", "WaterBarren", CTerrainTypeEnvironmentData::TYPE_ID,
                            "Environment", "Barren", "0, 0, 255"),
              1);
    // Sector 1 covers tiles 16 to 31, so tile 31 is the last column of both the sector and the
    // map. Texel 17 would show tile 32 and has to fall back to 31.
    ASSERT_EQ(map->ApplyTerrainTypeToTile(31, 0, water, 0, nullptr), 1);
    map->SetTileEnvironment(31, 0, 0);
    SmartPtr<CTerrainGraphic> terrain = Make(1);
    uint32_t width = 0;
    uint32_t format = 0;
    const std::vector<uint8_t> bytes = ReadTerrainMapBytes(terrain->GetEnvironmentMap(), &width, &format);
    ASSERT_EQ(bytes.size(), 18u * 18u * 4u);
    // Texels 16 and 17 of row 1 both show tile (31, 0); texel 15 tile (30, 0).
    EXPECT_EQ(bytes[(18 + 16) * 4 + 2], 0);
    // Pure blue has no red, so a red byte of 0 tells the tinted tile from a white one, where it is
    // 255.
    EXPECT_EQ(bytes[(18 + 17) * 4 + 2], 0);
    EXPECT_EQ(bytes[(18 + 17) * 4 + 0], 255);
    // One texel further in is the untouched tile 30, so the colour has not spread beyond the rim.
    EXPECT_EQ(bytes[(18 + 15) * 4 + 2], 255);
}

TEST_F(TerrainMapsTest, FillsWithoutTheirTextureFail)
{
    SmartPtr<CTerrainGraphic> bare(new CTerrainGraphic());
    // Without a texture the fills report an error and do not touch the missing surface.
    EXPECT_EQ(bare->FillPassableMap(), E_FAIL);
    EXPECT_EQ(bare->FillEnvironmentMap(), E_FAIL);
    // Here 1 means failure: there is no map data to size or fill a texture from, and the pointer
    // stays null.
    EXPECT_EQ(bare->CreateEnvironmentMap(), 1);
    EXPECT_EQ(bare->GetEnvironmentMap(), nullptr);
}
