/*
 * Checks which tiles a highlight covers, the overlay geometry made from them and when it is drawn.
 * A test sets centre, radius and visibility, then calls RefreshHighlight, which turns those
 * settings into a tile list and vertices; the getters and Render work from that result. Changes
 * only mark the list or the geometry as dirty, so what is read before the next refresh is still
 * the old state. World, sector mapper and registry are set up by the fixture and have to outlive
 * the highlights, which the tests hold in local pointers.
 */
#include "game/SceneNodes/TileHighlightGraphic.h"

#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/SectorMapper.h"
#include "game/Map/TileValidator.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/SceneNodes/TerrainGraphic.h"
#include "game/World/World.h"
#include "platform/gfx/NullGfxDevice.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int32_t HIGHLIGHT_TEST_TILES = 16;
constexpr int32_t HIGHLIGHT_TEST_TILE_SIZE = 100;

// Answers for a whole row of tiles at once, as a validator tracing a path
// would, and counts how often it is asked.
class CRowGroupValidator : public CTileValidator
{
public:
    // Adds the tiles x to x + 2 of the row, whatever the highlight covers. That matches one whole
    // row only for a radius of 1 asked from its left column: 7 gives 7, 8 and 9.
    int32_t IsTileValid(int32_t x, int32_t y, std::deque<CGridPoint>& path, int32_t /*acceptAny*/) override
    {
        ++asked;
        for (int32_t column = x; column < x + 3; ++column) {
            path.push_back(CGridPoint(column, y));
        }
        return 1;
    }
    HRESULT BeginValidation(int32_t /*minX*/, int32_t /*minY*/, int32_t /*maxX*/, int32_t /*maxY*/) override
    {
        // A failure here turns down the whole pass before a single tile is asked about.
        return refuse ? E_FAIL : S_OK;
    }

    int32_t asked = 0;
    bool refuse = false;
};

// A highlight over a world of 16 x 16 tiles of 100 units (no map, so the
// ground is at 0) on the null device, the install's effects and textures
// indexed; draw tasks run as they are added.
class TileHighlightGraphicTest : public SceneNodeGraphicsTest
{
protected:
    TileHighlightGraphicTest() : previousFolder(std::filesystem::current_path()), scene(CreateScene())
    {
        std::filesystem::current_path(GetTestDataDir());
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
        InitializeSceneNodeRegistry();
        CreateWorldObject();
        // Four sectors each way with four tiles each: 4 x 4 = 16 tiles along a side.
        mapper = CreateWorldSectorMapper(HIGHLIGHT_TEST_TILE_SIZE, 4, HIGHLIGHT_TEST_TILES / 4,
                                         HIGHLIGHT_TEST_TILES / 4);
        EXPECT_NE(mapper, nullptr);
    }
    ~TileHighlightGraphicTest() override
    {
        // The terrain pass is chosen through a free function and not on an object of the fixture,
        // so it is set back to 0 for the tests that follow.
        SelectTerrainRenderPass1(0);
        DestroyWorldSectorMapper();
        DestroyWorldObject();
        ShutdownSceneNodeRegistry();
        std::filesystem::current_path(previousFolder);
    }

    // Keep the result in a local of the test: it is then released before the fixture's destructor
    // takes down the mapper and the world.
    SmartPtr<CTileHighlightGraphic> MakeHighlight()
    {
        SmartPtr<CTileHighlightGraphic> highlight;
        highlight.Attach(CreateTileHighlightGraphic(scene.get(), "gfx/TileSelectionTexture.png", 0, mapper));
        return highlight;
    }

    // A set drops duplicates, so its size is the number of distinct tiles. Comparing the vertex
    // count with the same number also shows that no tile was listed twice.
    static std::set<std::pair<int32_t, int32_t>> TilesOf(const CTileHighlightGraphic& highlight)
    {
        std::set<std::pair<int32_t, int32_t>> tiles;
        for (const STileHighlightTile& tile : highlight.GetTileRecords()) {
            tiles.insert({tile.column, tile.row});
        }
        return tiles;
    }

    std::filesystem::path previousFolder;
    std::unique_ptr<CScene> scene;
    // Not to be deleted through this pointer: DestroyWorldSectorMapper ends the mapper's life in
    // the destructor.
    CSectorMapper* mapper = nullptr;
};

TEST_F(TileHighlightGraphicTest, DiscsAndSquaresAreClippedToTheMap)
{
    struct SCase
    {
        const char* name;
        int32_t column, row, radius, disc;
        size_t tiles;
        std::vector<std::pair<int32_t, int32_t>> in, out;
    };
    // A disc takes a tile when dx² + dy² is at most (radius + 0.5)². For radius 2 the limit is
    // 6.25: (2, 1) gives 5 and is in, (2, 2) gives 8 and is out, so 25 - 4 corners = 21 tiles. At
    // (0, 0) only the 3 x 3 quarter lies on the map, less its corner: 8. The square at (0, 5)
    // keeps columns 0 and 1 of rows 4 to 6: 6.
    const SCase cases[] = {
        {"radius 0: the centre", 8, 8, 0, 1, 1, {{8, 8}}, {{9, 8}}},
        {"radius 1: corners at 2 <= 2.25", 8, 8, 1, 1, 9, {{9, 9}, {7, 7}}, {{10, 8}}},
        {"radius 2: (2, 2) out, (2, 1) in", 8, 8, 2, 1, 21, {{10, 9}, {6, 7}}, {{10, 10}, {6, 6}}},
        {"radius 2 square", 8, 8, 2, 0, 25, {{10, 10}}, {{11, 8}}},
        {"at the first corner", 0, 0, 2, 1, 8, {{2, 1}, {0, 0}}, {{2, 2}}},
        {"at the last corner", 15, 15, 2, 1, 8, {{13, 14}}, {{13, 13}}},
        {"a square at the edge", 0, 5, 1, 0, 6, {{0, 4}, {1, 6}}, {{2, 5}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new highlight for each case, so that no tiles or colours are carried over from the one
        // before.
        SmartPtr<CTileHighlightGraphic> highlight = MakeHighlight();
        ASSERT_TRUE(highlight);
        highlight->SetCenter(c.column, c.row);
        highlight->SetRadius(c.radius, c.disc);
        highlight->SetShown(1);
        ASSERT_EQ(highlight->RefreshHighlight(0.0f, 0), S_OK);
        const auto tiles = TilesOf(*highlight);
        EXPECT_EQ(tiles.size(), c.tiles);
        for (const auto& tile : c.in) {
            EXPECT_TRUE(highlight->IsTileHighlighted(tile.first, tile.second)) << tile.first << "," << tile.second;
        }
        for (const auto& tile : c.out) {
            EXPECT_FALSE(highlight->IsTileHighlighted(tile.first, tile.second)) << tile.first << "," << tile.second;
        }
        // A tile is cut into 4 x 4 quads: 5 x 5 = 25 vertices, 16 x 6 = 96 indices and 32
        // triangles. The 21 tiles of the radius 2 disc make 525 vertices and 672 triangles.
        EXPECT_EQ(highlight->GetVertexCount(), 25u * c.tiles);
        EXPECT_EQ(highlight->GetIndexCount(), 96u * c.tiles);
        EXPECT_EQ(highlight->GetTriangleCount(), 32u * c.tiles);
    }
}

TEST_F(TileHighlightGraphicTest, TheOverlayFollowsTheTileGridOverTheGround)
{
    SmartPtr<CTileHighlightGraphic> highlight = MakeHighlight();
    highlight->SetCenter(3, 5);
    // Radius 0 leaves a single tile, so all 25 vertices belong to (3, 5).
    highlight->SetRadius(0, 1);
    highlight->SetShown(1);
    highlight->RefreshHighlight(0.0f, 0);
    const std::vector<STileHighlightVertex>& vertices = highlight->GetVertices();
    ASSERT_EQ(vertices.size(), 25u);
    // The tile's corner without the half-tile offset, then quarter steps.
    EXPECT_FLOAT_EQ(vertices[0].x, float(mapper->TileXToWorld(3, false)));
    EXPECT_FLOAT_EQ(vertices[0].z, float(mapper->TileYToWorld(5, false)));
    // With five vertices to a row, index 6 is row 1, column 1: a quarter of the 100 unit tile
    // along both axes. Index 24 is the opposite corner, where the texture has run across the tile
    // exactly once.
    EXPECT_FLOAT_EQ(vertices[6].x - vertices[0].x, 25.0f);
    EXPECT_FLOAT_EQ(vertices[6].z - vertices[0].z, 25.0f);
    EXPECT_FLOAT_EQ(vertices[24].u, 1.0f);
    EXPECT_FLOAT_EQ(vertices[24].v, 1.0f);
    for (const STileHighlightVertex& vertex : vertices) {
        // The ground here is at 0: the overlay never lies below 32.
        EXPECT_FLOAT_EQ(vertex.y, 32.0f);
        EXPECT_FLOAT_EQ(vertex.colour[3], 0.25f);
    }
}

TEST_F(TileHighlightGraphicTest, OnlyChangesRebuildAndAJustShownHighlightWaitsAFrame)
{
    platform::CNullGfxDevice* device = drawManager.m_Made->NullDevice();
    SmartPtr<CTileHighlightGraphic> highlight = MakeHighlight();
    highlight->SetCenter(8, 8);
    highlight->SetRadius(1, 1);
    // Renders one frame and returns its number of indexed draws. The records are cleared first, so
    // frames drawn earlier do not count.
    auto draws = [&]() {
        device->ResetCallRecords();
        device->BeginScene();
        highlight->Render(scene.get());
        device->EndScene();
        const platform::SNullGfxCallRecord& call = device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE);
        return call.count;
    };
    // Hidden: nothing, even once built.
    highlight->RefreshHighlight(0.0f, 0);
    EXPECT_EQ(draws(), 0u);
    // Shown with the rebuild still pending: nothing that frame.
    highlight->SetShown(1);
    EXPECT_TRUE(highlight->AreTilesDirty());
    EXPECT_EQ(draws(), 0u);
    highlight->RefreshHighlight(0.0f, 0);
    EXPECT_EQ(draws(), 1u);
    // The nine tiles go out in one draw of 9 x 32 = 288 triangles, not in one draw per tile.
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).args[5], 9u * 32u);

    // The same centre, radius and colour change nothing.
    highlight->SetCenter(8, 8);
    highlight->SetRadius(1, 1);
    // The colour a new highlight already has, as none was set before; hence it is no change.
    const float colour[4] = {1.0f, 1.0f, 1.0f, 0.25f};
    highlight->SetColor(colour);
    EXPECT_FALSE(highlight->AreTilesDirty());
    // At radius 1 the disc and the square hold the same nine tiles, yet the list becomes dirty:
    // the settings are compared, not the tiles they lead to.
    highlight->SetRadius(1, 0);
    EXPECT_TRUE(highlight->AreTilesDirty());

    // A device restore builds the geometry again, not the list.
    highlight->RefreshHighlight(0.0f, 0);
    EXPECT_EQ(highlight->Restore(), S_OK);
    EXPECT_FALSE(highlight->AreTilesDirty());
    EXPECT_TRUE(highlight->IsGeometryDirty());
}

TEST_F(TileHighlightGraphicTest, OnTheClothMapTheOverlayLiesOnTheSheet)
{
    SmartPtr<CTileHighlightGraphic> highlight = MakeHighlight();
    highlight->SetCenter(4, 4);
    highlight->SetRadius(1, 1);
    highlight->SetShown(1);
    highlight->RefreshHighlight(0.0f, 0);
    CResourceManagerRef resources;
    SmartPtr<CEffectWrapper> wrapper;
    // Looked up by file name to read back what Render sets. This relies on the resource manager
    // handing out the same effect object the highlight draws with.
    wrapper.Attach(resources.Get()->GetEffect("gfx/fx/fxo/editor_tilegraphic.fxo", false, false));
    ASSERT_TRUE(wrapper);
    SmartPtr<IGFXEffect> effect;
    effect.Attach(wrapper->GetEffectObject());
    ASSERT_TRUE(effect);
    SmartPtr<IGFXEffectParameter> active;
    active.Attach(effect->GetParameterByName("bClothMapActive"));
    SmartPtr<IGFXEffectParameter> height;
    height.Attach(effect->GetParameterByName("fClothMapHeight"));
    ASSERT_TRUE(active && height);

    platform::CNullGfxDevice* device = drawManager.m_Made->NullDevice();
    // The cloth map comes first, so the second pass shows that the flag is also switched off
    // again.
    for (int32_t clothMap : {1, 0}) {
        SCOPED_TRACE(clothMap);
        SelectTerrainRenderPass1(clothMap);
        // Put back to 0 for each pass; otherwise the 30 of the cloth map pass could still be there
        // when 0 is expected.
        height->SetFloat(0.0f);
        device->BeginScene();
        EXPECT_EQ(highlight->Render(scene.get()), S_OK);
        device->EndScene();
        // Starts at a value neither pass expects, so a read that writes nothing fails the check.
        int32_t on = -1;
        active->GetBool(&on);
        EXPECT_EQ(on, clothMap);
        float sheet = -1.0f;
        height->GetFloat(&sheet);
        EXPECT_FLOAT_EQ(sheet, clothMap != 0 ? 30.0f : 0.0f);
    }
}

TEST_F(TileHighlightGraphicTest, ATileKeepsItsOwnColourWhileItStays)
{
    SmartPtr<CTileHighlightGraphic> highlight = MakeHighlight();
    highlight->SetCenter(8, 8);
    highlight->SetRadius(1, 1);
    highlight->SetShown(1);
    highlight->RefreshHighlight(0.0f, 0);
    const float red[4] = {1.0f, 0.0f, 0.0f, 0.5f};
    // Nine tiles have the indices 0 to 8; 9 and -1 lie outside on either side and are refused with
    // 0.
    EXPECT_EQ(highlight->SetTileColor(9, red), 0);
    EXPECT_EQ(highlight->SetTileColor(-1, red), 0);
    // A copy, not a reference: the refreshes below rebuild the records, and index 4 may then be
    // another tile.
    const STileHighlightTile target = highlight->GetTileRecords()[4];
    ASSERT_EQ(highlight->SetTileColor(4, red), 1);
    // Only the vertices carry colours: the list is kept.
    EXPECT_FALSE(highlight->AreTilesDirty());
    EXPECT_TRUE(highlight->IsGeometryDirty());
    highlight->RefreshHighlight(0.0f, 0);
    // Tile 4 owns the 25 vertices from 100 on. Green tells the colours apart: 0 in the red set
    // here, 1 in the default.
    EXPECT_FLOAT_EQ(highlight->GetVertices()[4 * 25].colour[1], 0.0f);

    // A move that keeps the tile keeps its colour; the others take the default.
    highlight->SetCenter(9, 8);
    highlight->RefreshHighlight(0.0f, 0);
    for (const STileHighlightTile& tile : highlight->GetTileRecords()) {
        const bool own = tile.column == target.column && tile.row == target.row;
        EXPECT_FLOAT_EQ(tile.colour[1], own ? 0.0f : 1.0f) << tile.column << "," << tile.row;
    }
}

TEST_F(TileHighlightGraphicTest, AValidatorIsAskedOnceForAGroupAndCanRefuseThePass)
{
    SmartPtr<CTileHighlightGraphic> highlight = MakeHighlight();
    auto owned = std::make_unique<CRowGroupValidator>();
    // The highlight takes ownership below; this plain pointer stays usable only while the
    // highlight keeps the validator.
    CRowGroupValidator* validator = owned.get();
    highlight->SetTileValidator(std::move(owned));
    highlight->SetCenter(8, 8);
    highlight->SetRadius(1, 0);
    highlight->RefreshHighlight(0.0f, 0);
    // Three rows of three: one question a row.
    EXPECT_EQ(TilesOf(*highlight).size(), 9u);
    // Asking about the first tile of a row also answers for its two neighbours, which are then not
    // asked about: 3 questions instead of 9.
    EXPECT_EQ(validator->asked, 3);

    validator->refuse = true;
    highlight->SetCenter(5, 5);
    highlight->RefreshHighlight(0.0f, 0);
    // Filled beforehand to show that GetTiles returns 0 without touching the caller's list when
    // there are no tiles. The vertices of the earlier pass are dropped too.
    std::vector<GFXVector2> tiles(2, GFXVector2{7.0f, 7.0f});
    EXPECT_EQ(highlight->GetTiles(tiles), 0);
    EXPECT_EQ(tiles.size(), 2u);
    EXPECT_EQ(highlight->GetVertexCount(), 0u);
}

TEST_F(TileHighlightGraphicTest, AMissingTextureIsToldAndTheHighlightLeftOut)
{
    // Opened before the factory runs, as the warning comes while the highlight is being created.
    CTestLog log;
    SmartPtr<CTileHighlightGraphic> highlight;
    highlight.Attach(CreateTileHighlightGraphic(scene.get(), "gfx/NoSuchSelection.png", 0, mapper));
    // A missing texture does not fail the factory, unlike a null context: the object exists and
    // can be given another texture later.
    ASSERT_TRUE(highlight);
    EXPECT_EQ(log.Count("WARNING: CTileHighlightGraphic - no texture gfx/NoSuchSelection.png: the highlight is "
                        "left out"),
              1u)
        << log.Read();
    highlight->SetCenter(8, 8);
    highlight->SetRadius(1, 1);
    highlight->SetShown(1);
    highlight->RefreshHighlight(0.0f, 0);
    EXPECT_EQ(highlight->GetVertexCount(), 9u * 25u);   // the tiles are still known
    platform::CNullGfxDevice* device = drawManager.m_Made->NullDevice();
    // The same highlight is used for both, so the second name shows that it recovers once a
    // texture is found. Until then Render returns E_FAIL and sends no draw.
    for (const char* texture : {"gfx/NoSuchSelection.png", "gfx/TileSelectionTexture.png"}) {
        SCOPED_TRACE(texture);
        highlight->SetTexture(texture);
        device->ResetCallRecords();
        device->BeginScene();
        const HRESULT drawn = highlight->Render(scene.get());
        device->EndScene();
        const bool found = std::string(texture) == "gfx/TileSelectionTexture.png";
        EXPECT_EQ(drawn, found ? S_OK : E_FAIL);
        EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).count, found ? 1u : 0u);
    }
}

TEST_F(TileHighlightGraphicTest, TheFactoryRefusesANullContext)
{
    CTestLog log;
    EXPECT_EQ(CreateTileHighlightGraphic(nullptr, "gfx/TileSelectionTexture.png", 0, mapper), nullptr);
    EXPECT_EQ(log.Count("WARNING: CreateTileHighlightGraphic - invalid parameters"), 1u);
    SmartPtr<CTileHighlightGraphic> highlight = MakeHighlight();
    ASSERT_TRUE(highlight);
    void* face = nullptr;
    ASSERT_TRUE(highlight->QueryInterface(IID_TILE_HIGHLIGHT_GRAPHIC, &face));
    // QueryInterface hands out a reference of its own, which is given back here; the smart pointer
    // still holds the highlight for the checks below.
    static_cast<ITileHighlightGraphic*>(face)->Release();
    std::vector<GFXVector2> tiles;
    highlight->SetCenter(2, 3);
    // No radius is set, so the default of 0 leaves just the centre tile. GetTiles reports it in
    // tile coordinates, column in x and row in y, not in world units.
    highlight->SetShown(1);
    highlight->RefreshHighlight(0.0f, 1);
    ASSERT_EQ(highlight->GetTiles(tiles), 1);
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_FLOAT_EQ(tiles[0].x, 2.0f);
    EXPECT_FLOAT_EQ(tiles[0].y, 3.0f);
}
} // namespace
