/*
 * Checks the fog texture of one terrain sector, from tile scan to texels. UpdateVisibility reads
 * the tiles of the sector and its margin from the visibility grid, and queues a refresh when
 * states changed or one was asked for. The refresh swaps the current and previous textures and
 * draws the new states into the current one. Without a graphics thread the queued work is done by
 * the time the call returns; with one it waits for RunTaskPass. The tests read the result through
 * ReadFogTexels and the tile states through StateOfTile.
 */
#include "game/SceneNodes/FogOfWarMap.h"

#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/SectorMapper.h"
#include "engine/TileVisibilityGrid.h"
#include "game/SceneNodes/FogOfWarSampleTable.h"
#include "game/SceneNodes/TerrainUpdateFOWMapTask.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// A world of 3 x 3 sectors of 4 x 4 tiles with player 0 local, the fog
// grids 8 x 8 tiles with their margins.
class FogOfWarMapTest : public SceneNodeGraphicsTest
{
protected:
    // 3 sectors of 4 tiles along each axis.
    static constexpr int32_t MAP_TILES = 12;
    // The 4 tiles of a sector plus a margin of 2 on either side.
    static constexpr int32_t GRID = 8;

    FogOfWarMapTest()
    {
        CreateWorldObject();
        GetWorld()->LocalPlayerIndex = 0;
        mapper.Initialize(100, 100, 4, 4, 3, 3);
        slot = &mapper;
    }
    ~FogOfWarMapTest() override { DestroyWorldObject(); }

    // The samples are counted per tile and axis, and neighbouring tiles share their edge samples:
    // 5 samples give 4 texels a tile, so the grid of 8 tiles needs 32 texels. Initialize takes the
    // address of slot, not the mapper itself, so slot has to outlive the map.
    SmartPtr<CFogOfWarMap> MakeMap(int32_t sectorX, int32_t sectorY, int32_t samples = 5, int32_t blackBorder = 0)
    {
        SmartPtr<CFogOfWarMap> map(new CFogOfWarMap());
        EXPECT_EQ(map->Initialize(&slot, sectorX, sectorY, samples, samples, MAP_TILES, MAP_TILES, 4, 4, 100, 100,
                                  8.0f, blackBorder),
                  S_OK);
        return map;
    }

    // The level bytes of the current texture, row by row.
    static std::vector<uint8_t> ReadFogTexels(CFogOfWarMap& map)
    {
        std::vector<uint8_t> texels;
        CTextureWrapper* texture = map.GetTexture(0);
        if (texture == nullptr) {
            return texels;
        }
        // Attach takes over the reference from GetTexture, and the smart pointer gives it back on
        // every way out.
        SmartPtr<IGFXTexture> device;
        device.Attach(texture->GetTexture());
        GFXLockedRect locked;
        if (!device || FAILED(device->LockRect(GFXLOCK_READ, 0, &locked, nullptr))) {
            return texels;
        }
        // L8 holds the level in its one byte, A8R8G8B8 in red.
        const bool wide = texture->GetDescription().format != GFXFMT_L8;
        const int32_t width = map.GetTextureWidth();
        for (int32_t y = 0; y < map.GetTextureHeight(); ++y) {
            for (int32_t x = 0; x < width; ++x) {
                // Rows are stepped by the pitch, which may be larger than the visible width.
                // A8R8G8B8 lies in memory as blue, green, red, alpha, so red is byte 2 of its 4.
                const int32_t offset = y * locked.pitch + (wide ? 4 * x + 2 : x);
                texels.push_back(static_cast<const uint8_t*>(locked.bits)[offset]);
            }
        }
        device->UnlockRect(0);
        return texels;
    }

    // Does no range check: x and y have to lie inside the texture.
    static uint8_t TexelAt(const std::vector<uint8_t>& texels, int32_t width, int32_t x, int32_t y)
    {
        return texels[size_t(y) * size_t(width) + size_t(x)];
    }

    // Every state unexplored but the visible cell (3, 3).
    static std::vector<uint8_t> OneVisibleCell()
    {
        std::vector<uint8_t> states(GRID * GRID, 0);
        // Row 3, column 3 is index 27. With 4 texels a tile this cell covers texels 12 to 15 on
        // each axis.
        states[3 * GRID + 3] = 2;
        return states;
    }

    // Turns a map tile into a grid cell. For sector 1, tile 8 becomes 8 - 4 + 2 = 6, so (8, 8) is
    // read from index 6 * 8 + 6 = 54. The tile has to lie within the grid, from 2 before the
    // sector to 5 past its first tile; anything else would read a wrong cell or leave the array.
    uint8_t StateOfTile(const CFogOfWarMap& map, int32_t sectorX, int32_t sectorY, int32_t x, int32_t y) const
    {
        const int32_t k = x - sectorX * 4 + CFogOfWarMap::MARGIN;
        const int32_t i = y - sectorY * 4 + CFogOfWarMap::MARGIN;
        return map.GetTileStates()[size_t(i) * GRID + size_t(k)];
    }

    CSectorMapper mapper;
    // A pointer of its own, because the map is handed its address.
    CSectorMapper* slot = nullptr;
};
} // namespace

TEST_F(FogOfWarMapTest, StartsWithBlankTexturesAndTheShadersScale)
{
    SmartPtr<CFogOfWarMap> map = MakeMap(1, 1);
    ASSERT_NE(map->GetTexture(0), nullptr);
    ASSERT_NE(map->GetPreviousTexture(0), nullptr);
    // The two must be separate textures, as a refresh draws into one while the other keeps the
    // picture before it.
    EXPECT_NE(map->GetTexture(0), map->GetPreviousTexture(0));
    EXPECT_EQ(map->GetTexture(0)->GetDescription().format, GFXFMT_A8R8G8B8);
    EXPECT_EQ(map->GetGridWidth(), GRID);
    EXPECT_EQ(map->GetTextureWidth(), 32);
    const std::vector<uint8_t> texels = ReadFogTexels(*map);
    ASSERT_EQ(texels.size(), 32u * 32u);
    EXPECT_EQ(std::count(texels.begin(), texels.end(), 0), 32 * 32);
    // The margins' texels lie outside the sector's part of the texture.
    EXPECT_FLOAT_EQ(map->GetTileRate(), (1.0f - 16.0f / 32.0f) / 8.0f);
    // The margins take 2 * 2 tiles of 4 texels, 16 of the 32, which leaves half the texture for
    // the sector. Its part starts after 2 of the 8 grid tiles, at 0.25.
    EXPECT_FLOAT_EQ(map->GetTileOffset(), 2.0f / 8.0f);
}

TEST_F(FogOfWarMapTest, EachStateHasItsTexelInEitherFormat)
{
    struct SCase { const char* name; uint8_t state; uint8_t texel; };
    const SCase cases[] = {{"unexplored", 0, 0}, {"explored", 1, 102}, {"visible", 2, 255}};
    // Without the option the device is asked, and the null device takes L8.
    for (int32_t noL8 : {1, 0}) {
        CFogOfWarMap::SetNoL8Option(noL8);
        SmartPtr<CFogOfWarMap> map = MakeMap(1, 1);
        // The option is static and shared by all maps. It is put back right after the map is made,
        // before a failing ASSERT could leave the test and pass the changed setting on.
        CFogOfWarMap::SetNoL8Option(1);
        ASSERT_NE(map->GetTexture(0), nullptr);
        EXPECT_EQ(map->GetTexture(0)->GetDescription().format, noL8 != 0 ? GFXFMT_A8R8G8B8 : GFXFMT_L8);
        for (const SCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (noL8 != 0 ? " A8R8G8B8" : " L8"));
            // With one state in every cell, neither the reach of a tile nor the smoothing can mix
            // levels, so all texels must carry the plain value. Explored is 102, which is 0.4 of
            // 255.
            ASSERT_EQ(map->RefreshTexture(std::vector<uint8_t>(GRID * GRID, c.state), true), S_OK);
            const std::vector<uint8_t> texels = ReadFogTexels(*map);
            ASSERT_FALSE(texels.empty());
            EXPECT_EQ(std::count(texels.begin(), texels.end(), c.texel), 32 * 32);
        }
    }
}

TEST_F(FogOfWarMapTest, ATileLightsTheTexelsWithinReachOfItsCentre)
{
    SmartPtr<CFogOfWarMap> map = MakeMap(1, 1);
    // Smoothing would blur the hard edge that this test measures.
    map->SetSmoothing(0);
    ASSERT_EQ(map->RefreshTexture(OneVisibleCell(), true), S_OK);
    const std::vector<uint8_t> texels = ReadFogTexels(*map);
    ASSERT_EQ(texels.size(), 32u * 32u);
    struct SCase { const char* name; int32_t x; int32_t y; uint8_t texel; };
    // In tile units the lit tile has its centre at 3.5, and texel n lies at n / 4. Texel (16, 13)
    // is 0.5 and 0.25 away, a distance of 0.56, and is lit. Texel (17, 13) is 0.75 and 0.25 away,
    // 0.79, which is past the reach of 0.707.
    const SCase cases[] = {
        {"inside the tile", 13, 14, 255},
        // The diagonal neighbour's corner lies exactly sqrt(0.5) away.
        {"diagonal corner", 16, 16, 255},
        {"beside the diagonal corner", 17, 16, 0},
        {"below the diagonal corner", 16, 17, 0},
        {"right neighbour's first column", 16, 13, 255},
        {"right neighbour's second column", 17, 13, 0},
        {"far away", 0, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TexelAt(texels, 32, c.x, c.y), c.texel);
    }
    const std::shared_ptr<const SFogOfWarSampleTable> table = GetFogOfWarSampleTable(5, 5);
    EXPECT_FLOAT_EQ(table->reach, std::sqrt(0.5f));
    // Compared exactly, not nearly: the corner lies right on the limit, and a distance rounded up
    // by one bit would leave the corner texel dark.
    EXPECT_EQ(table->GetDistance(0, 1), table->reach);
}

TEST_F(FogOfWarMapTest, SmoothingAveragesEachTexelWithItsFourNeighbours)
{
    SmartPtr<CFogOfWarMap> map = MakeMap(1, 1);
    map->SetSmoothing(0);
    ASSERT_EQ(map->RefreshTexture(OneVisibleCell(), true), S_OK);
    const std::vector<uint8_t> raw = ReadFogTexels(*map);
    map->SetSmoothing(1);
    ASSERT_EQ(map->RefreshTexture(OneVisibleCell(), true), S_OK);
    const std::vector<uint8_t> smooth = ReadFogTexels(*map);
    ASSERT_EQ(raw.size(), smooth.size());
    // Clamping makes a texel at the border stand in for the neighbours it lacks. The corner (0, 0)
    // therefore counts itself three times among the five.
    auto level = [&raw](int32_t x, int32_t y) {
        return TexelAt(raw, 32, std::clamp(x, 0, 31), std::clamp(y, 0, 31)) / 255.0f;
    };
    int32_t softened = 0;
    for (int32_t y = 0; y < 32; ++y) {
        for (int32_t x = 0; x < 32; ++x) {
            const float mean =
                (level(x, y) + level(x - 1, y) + level(x + 1, y) + level(x, y - 1) + level(x, y + 1)) / 5.0f;
            // The mean is cut down to a whole number, not rounded. One lit texel among five gives
            // 0.2 * 255 = 51.
            ASSERT_EQ(TexelAt(smooth, 32, x, y), uint8_t(mean * 255.0f)) << x << ", " << y;
            softened += TexelAt(smooth, 32, x, y) != TexelAt(raw, 32, x, y) ? 1 : 0;
        }
    }
    // Guards against an empty pass: the loop alone would not show that smoothing changed any
    // texel.
    EXPECT_GT(softened, 0);
}

TEST_F(FogOfWarMapTest, AnUnseenNeighbourhoodIsNotScannedUnlessForced)
{
    SmartPtr<CFogOfWarMap> map = MakeMap(1, 1);
    int32_t fogState = -1;
    int32_t queued = -1;
    // Taken after the map is made, so that tasks from its set-up do not count.
    const uint32_t before = drawManager.GetTasksAdded();
    EXPECT_EQ(map->UpdateVisibility(&fogState, &queued, 0), 0);
    // Both results start at -1, so 0 shows that they are written even when no scan is needed.
    EXPECT_EQ(fogState, 0);
    EXPECT_EQ(queued, 0);
    EXPECT_EQ(drawManager.GetTasksAdded(), before);
    // The last argument forces the refresh: a task is queued although the neighbourhood is still
    // unexplored.
    map->UpdateVisibility(&fogState, &queued, 1);
    EXPECT_EQ(fogState, 0);
    EXPECT_EQ(queued, 1);
    EXPECT_EQ(drawManager.GetTasksAdded(), before + 1);

    // A sight in a neighbouring sector: the scan runs and finds it.
    mapper.GetVisibilityGrid()->AddSightSource(9, 9, 1.0f, 0, 1);
    map->UpdateVisibility(&fogState, &queued, 0);
    EXPECT_EQ(queued, 1);
    // The sector's state is 0 when nothing is explored and 2 when all is visible; a mixture like
    // this one gives 1.
    EXPECT_EQ(fogState, 1);
    EXPECT_EQ(StateOfTile(*map, 1, 1, 8, 8), 2);
    EXPECT_EQ(StateOfTile(*map, 1, 1, 7, 7), 0);
    // Out of sight again, the tile stays explored.
    mapper.GetVisibilityGrid()->RemoveSightSource(9, 9, 0, 1);
    map->UpdateVisibility(&fogState, &queued, 0);
    // The change from visible to explored, 2 to 1, counts as a change and is drawn as well.
    EXPECT_EQ(StateOfTile(*map, 1, 1, 8, 8), 1);
    // Nothing changed since: no refresh.
    map->UpdateVisibility(&fogState, &queued, 0);
    EXPECT_EQ(queued, 0);
    EXPECT_EQ(fogState, 1);
}

TEST_F(FogOfWarMapTest, RevealedGroundIsVisibleSaveTheBlackBorderAndTilesPastTheMap)
{
    mapper.GetVisibilityGrid()->SetRevealAll(true);
    int32_t fogState = -1;
    SmartPtr<CFogOfWarMap> centre = MakeMap(1, 1);
    // Null is accepted for a result the caller does not need.
    centre->UpdateVisibility(&fogState, nullptr, 0);
    EXPECT_EQ(fogState, 2);
    const std::vector<uint8_t> texels = ReadFogTexels(*centre);
    EXPECT_EQ(std::count(texels.begin(), texels.end(), 255), 32 * 32);

    // The map's own corner with a black border of 1. Columns 0 and 1 stay black and tile 2 is the
    // first to show, so the border reaches one tile further than its number suggests.
    SmartPtr<CFogOfWarMap> corner = MakeMap(0, 0, 5, 1);
    corner->UpdateVisibility(&fogState, nullptr, 0);
    // Revealed tiles beside black ones make a mixture, so the state is 1 and not 2.
    EXPECT_EQ(fogState, 1);
    EXPECT_EQ(StateOfTile(*corner, 0, 0, 2, 2), 2);
    EXPECT_EQ(StateOfTile(*corner, 0, 0, 1, 3), 0);
    EXPECT_EQ(StateOfTile(*corner, 0, 0, 3, 0), 0);
    // Lies off the map but inside the margin, at column 1 of the grid, so it has a cell to read.
    EXPECT_EQ(StateOfTile(*corner, 0, 0, -1, 3), 0);

    // The last sector's grid reaches two tiles past the map: they keep 0.
    SmartPtr<CFogOfWarMap> last = MakeMap(2, 2);
    last->UpdateVisibility(&fogState, nullptr, 0);
    // Tile 11 is the last of the map's 12, while this grid runs from 6 to 13.
    EXPECT_EQ(StateOfTile(*last, 2, 2, 11, 11), 2);
    EXPECT_EQ(StateOfTile(*last, 2, 2, 12, 11), 0);
    EXPECT_EQ(StateOfTile(*last, 2, 2, 11, 13), 0);
}

TEST_F(FogOfWarMapTest, TexturesMadeAfterTheFirstScanKeepItsFogState)
{
    // With the graphics thread the textures' task runs after the terrain's
    // set-up has scanned its tiles.
    mapper.GetVisibilityGrid()->SetRevealAll(true);
    SmartPtr<CFogOfWarMap> map = MakeMap(1, 1);
    int32_t fogState = -1;
    map->UpdateVisibility(&fogState, nullptr, 0);
    ASSERT_EQ(fogState, 2);
    // Called a second time by hand to stand for the late task. New textures must not set the
    // scanned state back to 0.
    EXPECT_EQ(map->CreateTextures(), S_OK);
    EXPECT_EQ(map->GetSectorFogState(), 2);
}

TEST_F(FogOfWarMapTest, ARequestedRefreshRedrawsUnchangedStatesOnce)
{
    // A device reset left the textures blank while no tile changed.
    mapper.GetVisibilityGrid()->SetRevealAll(true);
    SmartPtr<CFogOfWarMap> map = MakeMap(1, 1);
    int32_t queued = -1;
    map->UpdateVisibility(nullptr, &queued, 0);
    ASSERT_EQ(queued, 1);
    // A control: without a request, unchanged states queue nothing.
    map->UpdateVisibility(nullptr, &queued, 0);
    EXPECT_EQ(queued, 0);
    map->RequestRefresh();
    EXPECT_TRUE(map->IsRefreshWanted());
    map->UpdateVisibility(nullptr, &queued, 0);
    EXPECT_EQ(queued, 1);
    // The update that queues the redraw also clears the request; otherwise every later update
    // would queue another.
    EXPECT_FALSE(map->IsRefreshWanted());
    map->UpdateVisibility(nullptr, &queued, 0);
    EXPECT_EQ(queued, 0);
}

TEST_F(FogOfWarMapTest, MapsOfOtherVerticesPerTileKeepTheirOwnSamples)
{
    SmartPtr<CFogOfWarMap> fine = MakeMap(1, 1, 5);
    SmartPtr<CFogOfWarMap> coarse = MakeMap(1, 1, 3);
    fine->SetSmoothing(0);
    coarse->SetSmoothing(0);
    ASSERT_EQ(fine->RefreshTexture(OneVisibleCell(), true), S_OK);
    ASSERT_EQ(coarse->RefreshTexture(OneVisibleCell(), true), S_OK);
    // 3 samples give 2 texels a tile, and 8 tiles make 16.
    ASSERT_EQ(coarse->GetTextureWidth(), 16);
    const std::vector<uint8_t> fineTexels = ReadFogTexels(*fine);
    const std::vector<uint8_t> coarseTexels = ReadFogTexels(*coarse);
    EXPECT_EQ(TexelAt(fineTexels, 32, 16, 16), 255);
    EXPECT_EQ(TexelAt(fineTexels, 32, 17, 16), 0);
    // The same tile corner as texel 16 in the fine map: 8 / 2 and 16 / 4 are both 4 tiles. If the
    // maps shared one table, one of them would light the wrong texels.
    EXPECT_EQ(TexelAt(coarseTexels, 16, 8, 8), 255);
    EXPECT_EQ(TexelAt(coarseTexels, 16, 9, 8), 0);
    EXPECT_NE(GetFogOfWarSampleTable(5, 5).get(), GetFogOfWarSampleTable(3, 3).get());
    // Equal sample counts share one table, so the same pointer comes back.
    EXPECT_EQ(GetFogOfWarSampleTable(5, 5).get(), GetFogOfWarSampleTable(5, 5).get());
}

TEST_F(FogOfWarMapTest, OneVertexPerTileGivesNoTextureAndDividesByNothing)
{
    CTestLog log;
    // 1 sample leaves 1 - 1 = 0 texels a tile. Initialize still succeeds, as MakeMap checks; the
    // map merely has no texture.
    SmartPtr<CFogOfWarMap> map = MakeMap(1, 1, 1);
    EXPECT_EQ(map->GetTexture(0), nullptr);
    EXPECT_EQ(log.Count("ERROR: CFogOfWarMap::CreateTextures - 1 x 1 samples a tile give no texel"), 1u);
    int32_t queued = 0;
    // Scanning and queuing go on without a texture, and the refresh after it reports success with
    // nothing to draw.
    EXPECT_EQ(map->UpdateVisibility(nullptr, &queued, 1), 0);
    EXPECT_EQ(queued, 1);
    EXPECT_EQ(map->RefreshTexture(OneVisibleCell(), true), S_OK);
    const std::shared_ptr<const SFogOfWarSampleTable> table = GetFogOfWarSampleTable(1, 1);
    // One sample has 9 distances, one for each tile of the 3 x 3 block round it. The last is its
    // own tile, at distance 0.
    ASSERT_EQ(table->distances.size(), 9u);
    EXPECT_FLOAT_EQ(table->GetDistance(0, 8), 0.0f);
    EXPECT_FLOAT_EQ(table->GetDistance(0, 0), 1.0f);
}

TEST_F(FogOfWarMapTest, ARetriedRefreshSwapsTheTexturesOnce)
{
    SmartPtr<CFogOfWarMap> map = MakeMap(1, 1);
    CTextureWrapper* first = map->GetTexture(0);
    CTextureWrapper* second = map->GetPreviousTexture(0);
    SmartPtr<IGFXTexture> held;
    // The previous texture is the one the next refresh draws into. Holding its lock makes the
    // refresh fail until it is released.
    held.Attach(second->GetTexture());
    GFXLockedRect locked;
    ASSERT_EQ(held->LockRect(GFXLOCK_WRITE, 0, &locked, nullptr), S_OK);

    SmartPtr<CTerrainUpdateFOWMapTask> task(
        new CTerrainUpdateFOWMapTask(map.Get(), std::vector<uint8_t>(GRID * GRID, 2)));
    // False means "not done, run me again". The swap has already happened by then, so the second
    // texture is the current one.
    EXPECT_FALSE(task->PerformTask());
    EXPECT_EQ(map->GetTexture(0), second);
    // A retry must not swap again, or the textures would change places with every failed try and
    // the drawing could end up in the wrong one.
    EXPECT_FALSE(task->PerformTask());
    EXPECT_EQ(map->GetTexture(0), second);
    held->UnlockRect(0);
    EXPECT_TRUE(task->PerformTask());
    EXPECT_EQ(map->GetTexture(0), second);
    EXPECT_EQ(map->GetPreviousTexture(0), first);
    const std::vector<uint8_t> texels = ReadFogTexels(*map);
    EXPECT_EQ(std::count(texels.begin(), texels.end(), 255), 32 * 32);
}

TEST_F(FogOfWarMapTest, TheNewPictureIsTakenOnceItsQueuedRefreshDrewIt)
{
    // Another thread draws: the refresh waits in the queue for its pass.
    drawManager.SetGraphicsThreadEnabled(true);
    SmartPtr<CFogOfWarMap> map = MakeMap(1, 1);
    drawManager.RunTaskPass();
    mapper.GetVisibilityGrid()->SetRevealAll(true);
    int32_t queued = 0;
    map->UpdateVisibility(nullptr, &queued, 0);
    ASSERT_EQ(queued, 1);
    int32_t afterReset = -1;
    // Taken now, the current texture would be the blank one before the swap.
    EXPECT_EQ(map->TakeFinishedRefresh(&afterReset), 0);
    drawManager.RunTaskPass();
    // The pass has drawn the queued refresh, so the picture may now be taken. The 0 in afterReset
    // marks an ordinary refresh.
    EXPECT_EQ(map->TakeFinishedRefresh(&afterReset), 1);
    EXPECT_EQ(afterReset, 0);
    const std::vector<uint8_t> texels = ReadFogTexels(*map);
    EXPECT_EQ(std::count(texels.begin(), texels.end(), 255), 32 * 32);
    // A finished refresh is handed out once; asking again gives 0 until another one is drawn.
    EXPECT_EQ(map->TakeFinishedRefresh(nullptr), 0);

    // The redraw a device reset asks for is told apart, for one take.
    map->RequestRefresh();
    map->UpdateVisibility(nullptr, &queued, 0);
    ASSERT_EQ(queued, 1);
    EXPECT_EQ(map->TakeFinishedRefresh(&afterReset), 0);
    drawManager.RunTaskPass();
    EXPECT_EQ(map->TakeFinishedRefresh(&afterReset), 1);
    EXPECT_EQ(afterReset, 1);
    // Forced, because no tile has changed. It shows that the reset mark does not cling to later
    // refreshes.
    map->UpdateVisibility(nullptr, &queued, 1);
    drawManager.RunTaskPass();
    EXPECT_EQ(map->TakeFinishedRefresh(&afterReset), 1);
    EXPECT_EQ(afterReset, 0);
    // Back to drawing at once before the local map is released and the fixture is torn down.
    drawManager.SetGraphicsThreadEnabled(false);
}

TEST_F(FogOfWarMapTest, NothingToCoverIsRefused)
{
    CTestLog log;
    SmartPtr<CFogOfWarMap> map(new CFogOfWarMap());
    // The sector is 0 tiles wide. The refusal leaves the map empty: no grid and no texture.
    EXPECT_EQ(map->Initialize(&slot, 0, 0, 5, 5, MAP_TILES, MAP_TILES, 0, 4, 100, 100, 8.0f, 0), E_INVALIDARG);
    EXPECT_EQ(map->GetGridWidth(), 0);
    EXPECT_EQ(map->GetTexture(0), nullptr);
    EXPECT_EQ(log.Count("ERROR: CFogOfWarMap::Initialize"), 1u);
    // Without a mapper the update scans nothing and changes nothing.
    CSectorMapper* empty = nullptr;
    SmartPtr<CFogOfWarMap> blind(new CFogOfWarMap());
    // The address is valid but the pointer behind it is null. Initialize accepts that, and it is
    // the update that has to cope with it.
    ASSERT_EQ(blind->Initialize(&empty, 0, 0, 5, 5, MAP_TILES, MAP_TILES, 4, 4, 100, 100, 8.0f, 0), S_OK);
    int32_t queued = -1;
    blind->UpdateVisibility(nullptr, &queued, 0);
    // Was -1 before the call, so the update did write its answer.
    EXPECT_EQ(queued, 0);
}
