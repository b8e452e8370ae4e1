/*
 * Checks how a sector turns the blend weights of the map's vertices into a texture set.
 * CollectSectorTextures gives the layers met on the ground an entry each, CalcTextures builds a
 * set from these entries, and SwapPendingTextures makes that set the current one, so the calls
 * have to come in this order. Each blend map carries three entries in its red, green and blue
 * channels, and a set holds at most 30 ground textures in 10 blend maps. The tests write the
 * weights into the map after the sector exists, then run the three steps by hand and read the
 * texels back.
 */
#include "game/SceneNodes/TerrainGraphic.h"

#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/ImageCodecs.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/SectorMapper.h"
#include "game/Map/MapData.h"
#include "game/Map/MapDataRecords.h"
#include "game/SceneNodes/SceneGraphicFactory.h"
#include "game/SceneNodes/TerrainTextureSet.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The bytes of one texel, in memory order: blue, green, red, alpha.
struct SBlendTexel
{
    uint8_t b, g, r, a;
};

// Copies level 0 into a tightly packed list, row after row, so texel (x, y) is at y * width + x. A
// missing texture or a failed lock gives an empty list and leaves width unwritten, so callers
// check the size before they index.
std::vector<SBlendTexel> ReadBlendTexels(CTextureWrapper* texture, uint32_t* width = nullptr)
{
    std::vector<SBlendTexel> texels;
    SmartPtr<IGFXTexture> device;
    if (texture != nullptr) {
        device.Attach(texture->GetTexture());
    }
    GFXSurfaceDesc desc;
    GFXLockedRect locked;
    // The order matters: the device is tested before it is used, and the lock comes last, so no
    // early return leaves the texture locked.
    if (!device || FAILED(device->GetLevelDesc(0, &desc)) ||
        FAILED(device->LockRect(GFXLOCK_READ, 0, &locked, nullptr))) {
        return texels;
    }
    for (uint32_t y = 0; y < desc.height; ++y) {
        // Rows are stepped by the pitch, which may be larger than width * 4 bytes.
        const auto* row = static_cast<const uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch);
        for (uint32_t x = 0; x < desc.width; ++x) {
            texels.push_back({row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]});
        }
    }
    device->UnlockRect(0);
    if (width != nullptr) {
        *width = desc.width;
    }
    return texels;
}

// One sector of 16 x 16 tiles of 100 units, five vertices a tile side (65 x
// 65 sector vertices), whose blend weights the tests write themselves.
class TerrainTexturesTest : public SceneNodeGraphicsTest
{
protected:
    TerrainTexturesTest() : scene(CreateScene())
    {
        InitializeSceneNodeRegistry();
        CreateWorldObject();
        GetWorld()->LocalPlayerIndex = 0;
        mapper.Initialize(100, 100, 16, 16, 1, 1);
        map = SmartPtr<CMapData>(new CMapData());
        map->Initialize(16, 16, 5, 5, 100.0f, 100.0f, 16, 16, 1600.0f, 1600.0f);
    }
    ~TerrainTexturesTest() override
    {
        ShutdownSceneNodeRegistry();
        map = SmartPtr<CMapData>();
        DestroyWorldObject();
        std::error_code error;
        // The overload with an error code reports a failure without throwing, which matters inside
        // a destructor.
        std::filesystem::remove_all(folder, error);
    }

    SmartPtr<CTerrainGraphic> Make()
    {
        SmartPtr<CTerrainGraphic> terrain;
        // The creation already runs one collection of the sector's textures, before a test has
        // written weights. The tests therefore collect again after SetWeights.
        terrain.Attach(CreateTerrainGraphic(scene.get(), map.Get(), &mapper, 0, 0, 30.0f, 4.0f, 4.0f, 0));
        return terrain;
    }

    // Every vertex of the map without weights, then the given ones.
    void SetWeights(const std::vector<std::pair<std::pair<uint32_t, uint32_t>, std::vector<uint8_t>>>& weights)
    {
        // The map starts with weights of its own, which would otherwise mix with the given ones.
        for (uint32_t vy = 0; vy < map->GetVertexRows(); ++vy) {
            for (uint32_t vx = 0; vx < map->GetVertexColumns(); ++vx) {
                map->GetVertex(vx, vy)->m_Blend.clear();
                map->GetVertex(vx, vy)->m_BlendCount = 0;
            }
        }
        for (const auto& entry : weights) {
            SMapVertex* vertex = map->GetVertex(entry.first.first, entry.first.second);
            vertex->m_Blend = entry.second;
            // The blend list holds pairs of layer index and weight, so {0, 51, 3, 204} counts as
            // 2: layer 0 with 51 and layer 3 with 204.
            vertex->m_BlendCount = uint8_t(entry.second.size() / 2);
        }
    }

    // An 8 x 8 PNG the resource manager indexes under its name.
    void AddGroundPng(const std::string& name)
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path() / ("sundermoor_ground_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        CImage image;
        image.Create(platform::D3DRTYPE_TEXTURE, platform::D3DFMT_A8R8G8B8, 8, 8, 1, 1);
        SImageLevel level = image.GetLevel(0, 0);
        std::memset(level.data, 0x80, level.size);
        std::vector<uint8_t> bytes;
        WritePngImage(image, "test", bytes);
        std::ofstream file(folder / name, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Closed before the scan, so the whole image is on disk when the manager can first read
        // it.
        file.close();
        // Without directories in the key, the image is found under its bare file name, the same
        // name the map's layer uses.
        CResourceManager::GetGlobal()->SetKeepDirectories(0);
        CResourceManager::GetGlobal()->ScanFolder(folder.string(), "*.png", true);
    }

    std::unique_ptr<CScene> scene;
    CSectorMapper mapper;
    SmartPtr<CMapData> map;
    std::filesystem::path folder;
};
} // namespace

TEST_F(TerrainTexturesTest, FourTexturesFillTwoBlendMapsThreeChannelsEach)
{
    // Layers are numbered in the order they are added, so GroundN gets index N.
    for (const char* name : {"Ground0.png", "Ground1.png", "Ground2.png", "Ground3.png"}) {
        map->FindOrAddTextureLayer(name);
    }
    SmartPtr<CTerrainGraphic> terrain = Make();
    // Met in the order 3, 1, 0, 2: the entries still follow the indices.
    SetWeights({{{0, 0}, {3, 255}}, {{1, 0}, {1, 255}}, {{2, 0}, {0, 255}}, {{3, 0}, {2, 255}},
                {{4, 0}, {0, 51, 3, 204}}});
    // Collects before calculating, since CalcTextures lays out its blend maps by the collected
    // entries.
    terrain->CollectSectorTextures();
    ASSERT_EQ(terrain->GetSectorTextureCount(), 4);
    ASSERT_EQ(terrain->CalcTextures(), 0);
    terrain->SwapPendingTextures();
    SmartPtr<CTerrainTextureSet> set;
    set.Attach(terrain->GetTextureSet());
    ASSERT_TRUE(set);
    // Three entries fit one blend map, so four textures need a second one, which holds a single
    // entry.
    ASSERT_EQ(set->GetBlendTextureCount(), 2);
    EXPECT_EQ(set->GetBlendTexture(2, 0), nullptr);
    // The files are missing: every ground slot stays empty.
    EXPECT_EQ(set->GetGroundTextureCount(), 0);
    uint32_t width = 0;
    const std::vector<SBlendTexel> first = ReadBlendTexels(set->GetBlendTexture(0, 0), &width);
    const std::vector<SBlendTexel> second = ReadBlendTexels(set->GetBlendTexture(1, 0));
    // The device may make the texture wider than the 65 vertices, so the width is read and not
    // assumed. Vertex x of the first row is still texel x.
    ASSERT_GE(width, 65u);
    ASSERT_EQ(first.size(), second.size());

    struct SCase { const char* name; uint32_t column; SBlendTexel first; SBlendTexel second; };
    // Entry n lies in blend map n / 3, in channel n % 3 counted red, green, blue. Index 3 is
    // therefore red of the second map. The weights arrive unchanged as bytes, and the first map's
    // alpha reads 220 with or without weights.
    const SCase cases[] = {
        {"index 3: red of the second", 0, {0, 0, 0, 220}, {0, 0, 255, 220}},
        {"index 1: green", 1, {0, 255, 0, 220}, {0, 0, 0, 220}},
        {"index 0: red", 2, {0, 0, 255, 220}, {0, 0, 0, 220}},
        {"index 2: blue", 3, {255, 0, 0, 220}, {0, 0, 0, 220}},
        {"two textures share a vertex", 4, {0, 0, 51, 220}, {0, 0, 204, 220}},
        {"no weights", 5, {0, 0, 0, 220}, {0, 0, 0, 220}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SBlendTexel& a = first[c.column];
        const SBlendTexel& b = second[c.column];
        EXPECT_EQ(a.r, c.first.r);
        EXPECT_EQ(a.g, c.first.g);
        EXPECT_EQ(a.b, c.first.b);
        EXPECT_EQ(a.a, c.first.a);
        EXPECT_EQ(b.r, c.second.r);
        EXPECT_EQ(b.g, c.second.g);
        EXPECT_EQ(b.b, c.second.b);
    }
    // From the width the device reports, not the sector's 65 vertices.
    EXPECT_FLOAT_EQ(terrain->GetBlendCoordScale(), 64.5f / (float(width) * 4.0f));
    EXPECT_FLOAT_EQ(terrain->GetBlendCoordOffset(), 0.5f / (4.0f * float(width)));
}

TEST_F(TerrainTexturesTest, BadIndicesAreSkippedAndSumsClampedInsteadOfWrapping)
{
    map->FindOrAddTextureLayer("Ground0.png");
    map->FindOrAddTextureLayer("Ground1.png");
    SmartPtr<CTerrainGraphic> terrain = Make();
    CTestLog log;
    // Index 255 is no terrain texture; index 5 has no name; index 0 twice
    // over sums to 2.
    SetWeights({{{0, 0}, {0, 200, 255, 255, 5, 55}}, {{1, 0}, {0, 255, 0, 255}}, {{2, 0}, {5, 255}}});
    terrain->CollectSectorTextures();
    // Of the three indices met only layer 0 is usable, so the sector has one texture.
    EXPECT_EQ(terrain->GetSectorTextureCount(), 1);
    EXPECT_EQ(log.Count("index 255 is not below 255"), 1u);
    // Index 5 appears on two vertices but is reported once.
    EXPECT_EQ(log.Count("index 5 has no name"), 1u);
    ASSERT_EQ(terrain->CalcTextures(), 0);
    terrain->SwapPendingTextures();
    SmartPtr<CTerrainTextureSet> set;
    set.Attach(terrain->GetTextureSet());
    ASSERT_TRUE(set);
    ASSERT_EQ(set->GetBlendTextureCount(), 1);
    const std::vector<SBlendTexel> texels = ReadBlendTexels(set->GetBlendTexture(0, 0));
    ASSERT_GE(texels.size(), 3u);
    // The weight of layer 0 stands alone. The shares of the skipped indices are not handed to it.
    EXPECT_EQ(texels[0].r, 200);
    // 255 + 255 = 510 is held at 255, where a wrapping byte would give 254.
    EXPECT_EQ(texels[1].r, 255);
    // This vertex names only the unusable index, so it keeps no weight at all.
    EXPECT_EQ(texels[2].r, 0);
}

TEST_F(TerrainTexturesTest, LayersFarDownTheMapsListDrawAndASectorKeepsThirty)
{
    // The definitions name far more ground textures than a set holds: the
    // sector takes the ones its ground meets, wherever the map lists them.
    for (int i = 0; i < 45; ++i) {
        // Far more layers than the 30 a set can take, each with a different name, so layer i gets
        // index i.
        map->FindOrAddTextureLayer(("Ground" + std::to_string(i) + ".png").c_str());
    }
    // The set-up's collection meets the map's own ground, layer 0: entry 0.
    SmartPtr<CTerrainGraphic> terrain = Make();
    ASSERT_EQ(terrain->GetSectorTextureCount(), 1);
    // Layers 14 to 44 on vertices 0 to 30 of the first row: 31 more.
    std::vector<std::pair<std::pair<uint32_t, uint32_t>, std::vector<uint8_t>>> weights;
    // Vertex i carries layer 14 + i alone at full weight, so a layer can be traced by its column.
    for (uint32_t i = 0; i <= 30; ++i) {
        weights.push_back({{i, 0}, {uint8_t(14 + i), 255}});
    }
    SetWeights(weights);
    CTestLog log;
    terrain->CollectSectorTextures();
    // Entry 0 from the first collection is kept, though no vertex uses layer 0 any more. Layers 14
    // to 42 fill the 29 entries after it, and 43 and 44 find no room. Had entry 0 been dropped,
    // layer 43 would still have fitted.
    EXPECT_EQ(terrain->GetSectorTextureCount(), 30);
    EXPECT_EQ(log.Count("more than 30 ground textures, 'Ground43.png' (terrain texture index 43) is left out"), 1u);
    EXPECT_EQ(log.Count("more than 30 ground textures, 'Ground44.png' (terrain texture index 44) is left out"), 1u);
    ASSERT_EQ(terrain->CalcTextures(), 0);
    terrain->SwapPendingTextures();
    SmartPtr<CTerrainTextureSet> set;
    set.Attach(terrain->GetTextureSet());
    ASSERT_TRUE(set);
    // 30 entries at three a map fill exactly 10 blend maps.
    ASSERT_EQ(set->GetBlendTextureCount(), 10);
    // Layer 40 is entry 27, red of the tenth blend map; layer 42 entry 29,
    // its blue. The layers left out weigh nothing anywhere.
    const std::vector<SBlendTexel> last = ReadBlendTexels(set->GetBlendTexture(9, 0));
    ASSERT_GE(last.size(), 31u);
    // Column 26 carries layer 40. Layer L has entry L - 13, so this is entry 27: map 27 / 3 = 9,
    // channel 27 % 3 = 0.
    EXPECT_EQ(last[26].r, 255);
    EXPECT_EQ(last[26].b, 0);
    EXPECT_EQ(last[28].b, 255);
    // Columns 29 and 30 carry layers 43 and 44. All ten maps are searched, so a weight that
    // slipped into another entry would be found.
    for (uint32_t column : {29u, 30u}) {
        SCOPED_TRACE(column);
        for (int32_t b = 0; b < 10; ++b) {
            const std::vector<SBlendTexel> texels = ReadBlendTexels(set->GetBlendTexture(b, 0));
            ASSERT_GE(texels.size(), 31u);
            // Alpha stays out of the sum, since it holds no weight.
            EXPECT_EQ(texels[column].r + texels[column].g + texels[column].b, 0);
        }
    }
}

TEST_F(TerrainTexturesTest, TheTileAnswersItsHeaviestTextureOnceLoaded)
{
    // Only GroundA exists as a file, so layer 0 can be loaded and layer 1 cannot.
    AddGroundPng("GroundA.png");
    map->FindOrAddTextureLayer("GroundA.png");
    map->FindOrAddTextureLayer("GroundMissing.png");
    SmartPtr<CTerrainGraphic> terrain = Make();
    // The middle vertex of tile (0, 0) is (2, 2); of tile (1, 0) it is (6, 2).
    SetWeights({{{2, 2}, {1, 100, 0, 155}}, {{6, 2}, {1, 200, 0, 55}}});
    terrain->CollectSectorTextures();
    ASSERT_EQ(terrain->CalcTextures(), 0);
    SmartPtr<CTextureWrapper> ground;
    ground.Attach(terrain->GetTileGroundTexture(0, 0));
    ASSERT_TRUE(ground);
    SmartPtr<CTerrainTextureSet> set;
    // No swap was made here, so the set just built may still be the next one. If there is no next
    // set, it is already the current one.
    set.Attach(terrain->GetNextTextureSet());
    if (!set) {
        set.Attach(terrain->GetTextureSet());
    }
    ASSERT_TRUE(set);
    // The tile answers with the very texture of the set, not with another copy of it.
    EXPECT_EQ(ground.Get(), set->GetGroundTexture(0, 0));
    EXPECT_EQ(set->GetGroundTextureCount(), 1);
    // Its heaviest texture could not be loaded; outside the map nothing.
    EXPECT_EQ(terrain->GetTileGroundTexture(1, 0), nullptr);
    // Tiles run from 0 to 15, so 16 and -1 are the first ones outside on either side.
    EXPECT_EQ(terrain->GetTileGroundTexture(16, 0), nullptr);
    EXPECT_EQ(terrain->GetTileGroundTexture(-1, 0), nullptr);
}

TEST_F(TerrainTexturesTest, ALaterSetWaitsForTheSwap)
{
    map->FindOrAddTextureLayer("Ground0.png");
    SmartPtr<CTerrainGraphic> terrain = Make();
    SetWeights({{{0, 0}, {0, 255}}});
    terrain->CollectSectorTextures();
    ASSERT_EQ(terrain->CalcTextures(), 0);
    terrain->SwapPendingTextures();
    SmartPtr<CTerrainTextureSet> current;
    current.Attach(terrain->GetTextureSet());
    ASSERT_TRUE(current);
    EXPECT_EQ(terrain->IsSwapPending(), 0);
    // With a current set in place, a second calculation builds another set beside it and only
    // marks the swap as pending.
    ASSERT_EQ(terrain->CalcTextures(), 0);
    SmartPtr<CTerrainTextureSet> next;
    next.Attach(terrain->GetNextTextureSet());
    ASSERT_TRUE(next);
    EXPECT_NE(next.Get(), current.Get());
    EXPECT_EQ(terrain->IsSwapPending(), 1);
    SmartPtr<CTerrainTextureSet> still;
    still.Attach(terrain->GetTextureSet());
    // Until the swap, readers keep getting the old set, although the new one is ready.
    EXPECT_EQ(still.Get(), current.Get());
    terrain->SwapPendingTextures();
    SmartPtr<CTerrainTextureSet> swapped;
    swapped.Attach(terrain->GetTextureSet());
    EXPECT_EQ(swapped.Get(), next.Get());
    // The swap moves the next set over to current, so its slot is empty and nothing is pending any
    // more.
    EXPECT_EQ(terrain->GetNextTextureSet(), nullptr);
    EXPECT_EQ(terrain->IsSwapPending(), 0);
}

TEST_F(TerrainTexturesTest, TheSetRefusesSlotsPastItsEnd)
{
    CTestLog log;
    SmartPtr<CTextureWrapper> texture;
    texture.Attach(CResourceManager::GetGlobal()->GetUnmanagedTexture("SetSlotTexture", 4, 4, 1, GFXFMT_A8R8G8B8,
                                                                      GFXACCESS_MANAGED, true, false));
    ASSERT_TRUE(texture);
    SmartPtr<CTerrainTextureSet> set(new CTerrainTextureSet());
    // Blend slots run from 0 to 9. An index outside them or a null texture answers 0 and leaves
    // the count alone.
    EXPECT_EQ(set->SetBlendTexture(texture.Get(), 10), 0);
    EXPECT_EQ(set->SetBlendTexture(texture.Get(), -1), 0);
    EXPECT_EQ(set->SetBlendTexture(nullptr, 0), 0);
    EXPECT_EQ(set->GetBlendTextureCount(), 0);
    EXPECT_EQ(set->SetBlendTexture(texture.Get(), 9), 1);
    // Filling the same slot again succeeds but is not counted twice.
    EXPECT_EQ(set->SetBlendTexture(texture.Get(), 9), 1);
    // The count is that of filled slots, not the highest index in use: slot 9 alone gives 1.
    EXPECT_EQ(set->GetBlendTextureCount(), 1);
    EXPECT_EQ(set->GetBlendTexture(9, 0), texture.Get());
    EXPECT_EQ(set->GetBlendTexture(10, 1), nullptr);
    // Ground slots run from 0 to 29, so 30 is refused because of its index, while the next call
    // fails on the missing file. Each leaves one warning.
    EXPECT_EQ(set->LoadGroundTexture("Ground0.png", 30), 0);
    EXPECT_EQ(set->LoadGroundTexture("NoSuchGround.png", 0), 0);
    EXPECT_EQ(set->GetGroundTexture(30, 0), nullptr);
    EXPECT_EQ(set->GetGroundTextureCount(), 0);
    EXPECT_EQ(log.Count("WARNING: CTerrainTextureSet::LoadGroundTexture"), 2u);
}
