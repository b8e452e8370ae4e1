/*
 * Checks how CZOCGraphic turns players' territory borders into textured triangle bands for one map
 * sector, when it rebuilds them and when it draws them. The helpers make a square polyline, wrap
 * it in an outline with its bounds and put it into a border snapshot. RebuildGeometry takes such a
 * snapshot and leaves counts and buffers in the player records, while the strip builders fill a
 * plain geometry struct whose vertices and indices can be read one by one. Tests that need a world
 * create the global one themselves, and where it points at a local map they destroy it before that
 * map goes out of scope.
 */
#include "game/SceneNodes/ZOCGraphic.h"

#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/SectorMapper.h"
#include "engine/TerritoryGrid.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Map/MapData.h"
#include "game/Player/Player.h"
#include "game/SceneNodes/SceneGraphicFactory.h"
#include "game/SceneNodes/TerrainGraphic.h"
#include "game/SceneNodes/ZOCUpdateZOCGeometryTask.h"
#include "game/Shell/GameGlobals.h"
#include "game/World/World.h"
#include "platform/gfx/NullGfxDevice.h"
#include "tests/TestPaths.h"
#include "tests/game/Map/MapTestGrid.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace
{
// A counter-clockwise square ring of side units from (x, z), closed on
// its first point, with a point every step units along each side.
CPolyline MakeSquareBorder(float x, float z, float side, float step)
{
    CPolyline ring;
    // Rounds instead of truncating, so that a quotient a hair below a whole number doesn't cost
    // each side a point. Side 400 with step 25 gives 16 points a side, 64 in all, and 65 with the
    // closing one.
    const int32_t perSide = int32_t(std::lround(side / step));
    const float corners[4][2] = {{x, z}, {x + side, z}, {x + side, z + side}, {x, z + side}};
    const float directions[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (int32_t edge = 0; edge < 4; ++edge) {
        // Stops one step short of the next corner, which the following edge adds as its own first
        // point. No corner is doubled, so the ring has no zero-length segment.
        for (int32_t k = 0; k < perSide; ++k) {
            ring.push_back({corners[edge][0] + directions[edge][0] * step * float(k),
                            corners[edge][1] + directions[edge][1] * step * float(k)});
        }
    }
    ring.push_back(ring.front());
    return ring;
}

STerritoryOutline MakeOutline(const CPolyline& points)
{
    STerritoryOutline outline;
    outline.points = points;
    // The bounds start inverted, so the first point sets all four. An outline without points keeps
    // its minimum above its maximum.
    outline.minX = outline.minY = 1e30f;
    outline.maxX = outline.maxY = -1e30f;
    for (const SPolylinePoint& p : points) {
        // The polyline's y is the ground's z: the vertices built from it carry the same coordinate
        // as z.
        outline.minX = std::min(outline.minX, p.x);
        outline.minY = std::min(outline.minY, p.y);
        outline.maxX = std::max(outline.maxX, p.x);
        outline.maxY = std::max(outline.maxY, p.y);
    }
    return outline;
}

// Each polyline becomes one outline of player 0, marked as known. An empty list still gives a
// snapshot with one player, who has no borders, and that differs from a snapshot without players.
SZOCBorderSnapshot OnePlayerWith(const std::vector<CPolyline>& borders)
{
    SZOCBorderSnapshot snapshot;
    snapshot.players.resize(1);
    snapshot.players[0].known = true;
    for (const CPolyline& border : borders) {
        snapshot.players[0].borders.push_back(MakeOutline(border));
    }
    return snapshot;
}

// A zone-of-control graphic of sector (0, 0), 1600 units a side, on the
// null device, without a world unless a test makes one.
class ZOCGraphicTest : public SceneNodeGraphicsTest
{
protected:
    ZOCGraphicTest() : graphic(new CZOCGraphic())
    {
        const float lower[2] = {0.0f, 0.0f};
        const float upper[2] = {1600.0f, 1600.0f};
        // The graphic learns its sector's bounds before any geometry is built, since clipping is
        // done against them. Tests that need a smaller sector call this again.
        graphic->SetSectorInfo(0, 0, lower, upper, 0.0f);
    }
    ~ZOCGraphicTest() override
    {
        // Members are destroyed after this body has run, so without the explicit release the
        // graphic would still be alive while a world left by a test is torn down.
        graphic = SmartPtr<CZOCGraphic>();
        DestroyWorldObject();
    }

    SmartPtr<CZOCGraphic> graphic;
};

// The border has 65 points, so each list holds 130 vertices. Its 64 segments give two triangles
// each, 128 in all, and 384 indices. The square runs from 400 to 800 on both axes, well inside the
// sector, so clipping can't change these counts.
TEST_F(ZOCGraphicTest, BorderInsideTheSectorGivesTwoVerticesAPointInEachList)
{
    const CPolyline border = MakeSquareBorder(400.0f, 400.0f, 400.0f, 25.0f);
    const uint32_t n = uint32_t(border.size());
    ASSERT_EQ(graphic->RebuildGeometry(OnePlayerWith({border})), 0);
    ASSERT_EQ(graphic->GetPlayerRecords().size(), 1u);
    const SZOCPlayerBuffers& player = graphic->GetPlayerRecords()[0];
    for (const SZOCListBuffers* list : {&player.line, &player.clothLine, &player.haze}) {
        EXPECT_EQ(list->vertexCount, 2 * n);
        EXPECT_EQ(list->triangleCount, 2 * (n - 1));
        EXPECT_EQ(list->indexCount, 6 * (n - 1));
        EXPECT_TRUE(list->vertexBuffer && list->indexBuffer);
    }
}

// A player with nothing to draw still keeps a record, with all counts at zero, so records can go
// on being matched to players by index.
TEST_F(ZOCGraphicTest, BordersOffTheSectorOrMissingDrawNothing)
{
    struct SCase
    {
        const char* name;
        std::vector<CPolyline> borders;
    };
    const SCase cases[] = {
        {"far outside", {MakeSquareBorder(5000.0f, 5000.0f, 400.0f, 25.0f)}},
        {"no border", {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        graphic->RebuildGeometry(OnePlayerWith(c.borders));
        ASSERT_EQ(graphic->GetPlayerRecords().size(), 1u);
        const SZOCPlayerBuffers& player = graphic->GetPlayerRecords()[0];
        for (const SZOCListBuffers* list : {&player.line, &player.clothLine, &player.haze}) {
            EXPECT_EQ(list->vertexCount, 0u);
            EXPECT_EQ(list->triangleCount, 0u);
            EXPECT_EQ(list->indexCount, 0u);
        }
    }
}

TEST_F(ZOCGraphicTest, TextureRunsAlongTheBorderUpToOneRepeat)
{
    // u starts at 0 and ends on the inner line's length / 200, at most 1.
    struct SCase
    {
        const char* name;
        float side;
        float lastU;
    };
    // Before the band's own offset the rings are 1000 and 4000 units around, both longer than one
    // repeat of 200, so both cases end on the upper limit of 1.
    const SCase cases[] = {
        {"border of about one repeat", 250.0f, 1.0f},
        {"border of many repeats", 1000.0f, 1.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SZOCPlayerGeometry geometry;
        graphic->BuildBorderStrips(MakeSquareBorder(400.0f, 400.0f, c.side, 1.0f), geometry);
        // Two pairs of vertices are the least that make a band. With fewer, front and back would
        // have nothing to read or the loop below would compare nothing.
        ASSERT_GE(geometry.line.vertices.size(), 4u);
        EXPECT_FLOAT_EQ(geometry.line.vertices.front().u, 0.0f);
        EXPECT_FLOAT_EQ(geometry.line.vertices.back().u, c.lastU);
        // Never decreasing along the border, across the band the same.
        for (size_t k = 2; k < geometry.line.vertices.size(); k += 2) {
            // Vertices come in pairs, one on each edge of the band: k and k - 2 are neighbours
            // along the border, k and k + 1 lie opposite each other.
            EXPECT_GE(geometry.line.vertices[k].u, geometry.line.vertices[k - 2].u);
            EXPECT_FLOAT_EQ(geometry.line.vertices[k].u, geometry.line.vertices[k + 1].u);
        }
    }
}

TEST_F(ZOCGraphicTest, ShortBorderGetsItsShareOfOneRepeat)
{
    // A ring whose line runs less than 200 units: its share of one repeat.
    SZOCPlayerGeometry geometry;
    // The ring is 4 * 30 = 120 units around before the band's offset, so u should end somewhere
    // near 120 / 200 = 0.6. The exact value depends on the offset, which is why the length is
    // measured from the vertices.
    graphic->BuildBorderStrips(MakeSquareBorder(400.0f, 400.0f, 30.0f, 1.0f), geometry);
    float outerLength = 0.0f;
    // Odd vertices form one edge of the band. The sum starts at vertex 3, whose predecessor on
    // that edge is vertex 1.
    for (size_t k = 3; k < geometry.line.vertices.size(); k += 2) {
        outerLength += std::hypot(geometry.line.vertices[k].x - geometry.line.vertices[k - 2].x,
                                  geometry.line.vertices[k].z - geometry.line.vertices[k - 2].z);
    }
    ASSERT_GT(outerLength, 20.0f);
    // At 200 units or more u would stop at its limit of 1, and the ratio checked below would no
    // longer show.
    ASSERT_LT(outerLength, 200.0f);
    EXPECT_NEAR(geometry.line.vertices.back().u, outerLength / 200.0f, 1e-4f);
}

TEST_F(ZOCGraphicTest, BorderCrossingTheSectorEdgeIsClippedToIt)
{
    // The square spans x from 1400 to 2000 while the sector ends at 1600, so its far side and part
    // of two others must be cut away.
    const CPolyline border = MakeSquareBorder(1400.0f, 400.0f, 600.0f, 25.0f);
    ASSERT_EQ(graphic->RebuildGeometry(OnePlayerWith({border})), 0);
    const SZOCPlayerBuffers& player = graphic->GetPlayerRecords()[0];
    EXPECT_GT(player.line.triangleCount, 0u);
    SZOCPlayerGeometry geometry;
    // The player records tell how much was built but not where it lies, so the same border is
    // built once more into a struct whose vertices can be checked. The limits have no tolerance: a
    // cut vertex may lie on the sector's edge but not beyond it.
    graphic->BuildClippedBorderStrips(border, geometry);
    ASSERT_FALSE(geometry.line.vertices.empty());
    for (const SZOCListGeometry* list : {&geometry.line, &geometry.haze, &geometry.clothLine}) {
        for (const SZOCVertex& v : list->vertices) {
            EXPECT_GE(v.x, 0.0f);
            EXPECT_LE(v.x, 1600.0f);
            EXPECT_GE(v.z, 0.0f);
            EXPECT_LE(v.z, 1600.0f);
        }
        for (size_t i = 0; i < list->indices.size(); ++i) {
            ASSERT_LT(list->indices[i], list->vertices.size());
        }
    }
}

TEST_F(ZOCGraphicTest, ListsPastSixteenBitIndicesGoOnInAFurtherChunk)
{
    // 40,000 points: 80,000 vertices a list, past what 16-bit indices reach.
    const CPolyline border = MakeSquareBorder(100.0f, 100.0f, 1000.0f, 0.1f);
    // Each point gives two vertices, so 32768 points already fill the 65536 that 16-bit indices
    // can tell apart. This ring has 40001 points and needs at least 80002 vertices.
    ASSERT_GT(border.size(), 32768u);
    SZOCPlayerGeometry geometry;
    graphic->BuildBorderStrips(border, geometry);
    const SZOCListGeometry& line = geometry.line;
    ASSERT_GE(line.chunks.size(), 2u);
    EXPECT_EQ(line.triangleCount, 2 * (uint32_t(border.size()) - 1));
    uint32_t triangles = 0;
    for (const SZOCDrawChunk& chunk : line.chunks) {
        EXPECT_LE(chunk.vertexCount, 65536u);
        triangles += chunk.triangleCount;
        for (uint32_t i = 0; i < chunk.triangleCount * 3; ++i) {
            // Indices count from their chunk's first vertex, not from the start of the list, so
            // the bound is the chunk's own vertex count.
            ASSERT_LT(line.indices[chunk.firstIndex + i], chunk.vertexCount);
        }
    }
    // Together the chunks must hold all 80000 triangles, two for each of the 40000 segments. A
    // segment lost or drawn twice where chunks meet would change the sum.
    EXPECT_EQ(triangles, line.triangleCount);
    // The second chunk goes on from the first's last pair: no gap in the band.
    const SZOCDrawChunk& second = line.chunks[1];
    // The pair at the seam is stored twice, as the last of one chunk and the first of the next,
    // because a chunk's indices can't reach back into the one before. Stepping back two vertices
    // from the second chunk's start finds the same side of that pair, and the equal u keeps the
    // texture from jumping there.
    EXPECT_FLOAT_EQ(line.vertices[second.firstVertex].x, line.vertices[second.firstVertex - 2].x);
    EXPECT_FLOAT_EQ(line.vertices[second.firstVertex].u, line.vertices[second.firstVertex - 2].u);
}

TEST_F(ZOCGraphicTest, PlayerRecordsFollowTheWorldsPlayers)
{
    SZOCBorderSnapshot many;
    many.players.resize(40);
    // The border goes to the last of 40 players, so a fixed or too small number of records would
    // show up here.
    many.players[39].borders.push_back(MakeOutline(MakeSquareBorder(400.0f, 400.0f, 400.0f, 25.0f)));
    graphic->RebuildGeometry(many);
    ASSERT_EQ(graphic->GetPlayerRecords().size(), 40u);
    EXPECT_GT(graphic->GetPlayerRecords()[39].line.triangleCount, 0u);
    SZOCBorderSnapshot few;
    few.players.resize(2);
    // The records must shrink as well as grow: players who are gone from the snapshot leave none
    // behind.
    graphic->RebuildGeometry(few);
    EXPECT_EQ(graphic->GetPlayerRecords().size(), 2u);
}

TEST_F(ZOCGraphicTest, RebuildTaskWithoutAGraphicCompletesAtOnce)
{
    SmartPtr<CZOCUpdateZOCGeometryTask> task(new CZOCUpdateZOCGeometryTask(nullptr, SZOCBorderSnapshot()));
    EXPECT_TRUE(task->PerformTask());
    EXPECT_STREQ(task->GetTaskName(), "ZOCUpdateZOCGeometryTask");
}

TEST_F(ZOCGraphicTest, BorderHeightKeepsClearOfWaterAndBrokenGround)
{
    // Without a world the border lies at the water level.
    EXPECT_FLOAT_EQ(graphic->GetBorderHeight(150.0f, 150.0f), graphic->GetWaterLevel());

    CTestGrid grid;
    // Each row is one kind of ground along x, and tiles are 100 units wide, so z = 50, 150, 250
    // and 350 fall in the middle of the land, water, beach and cliff rows.
    grid.Build({"LLLL", "WWWW", "BBBB", "CCCC"}, 2);
    CreateWorldObject();
    grid.Map().AddRef();
    GetWorld()->MapData = &grid.Map();
    // Land high enough above the water that its own height counts.
    const float lower[2] = {0.0f, 0.0f};
    const float upper[2] = {400.0f, 400.0f};
    graphic->SetSectorInfo(0, 0, lower, upper, 0.0f);
    const float landGround = GetMapHeightAtPosition(150.0f, 50.0f, 0);
    struct SCase
    {
        const char* name;
        float z;
        float height;
    };
    const SCase cases[] = {
        {"water", 150.0f, 60.0f},
        {"beach", 250.0f, 60.0f},
        {"cliff", 350.0f, 60.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(graphic->GetBorderHeight(150.0f, c.z), c.height);
    }
    // The land rule is ground plus one unit, and it is checked when that reaches the water level.
    if (landGround + 1.0f >= graphic->GetWaterLevel()) {
        EXPECT_FLOAT_EQ(graphic->GetBorderHeight(150.0f, 50.0f), landGround + 1.0f);
    }
    // The world points at the map of the local grid, which goes out of scope before the fixture's
    // destructor runs, so the world has to go here.
    DestroyWorldObject();
}

TEST_F(ZOCGraphicTest, UpdateQueuesOneRebuildPerFlaggedSector)
{
    // Without a world (the front end) nothing is queued.
    EXPECT_EQ(graphic->Update(0.1f), 1);
    EXPECT_TRUE(graphic->GetPlayerRecords().empty());

    CTestGrid grid;
    // 32 tiles of 100 units make 3200 a side, room for two by two sectors of 16 tiles.
    grid.Build(std::vector<std::string>(32, std::string(32, 'L')), 16);
    CreateWorldObject();
    CWorld* world = GetWorld();
    grid.Map().AddRef();
    world->MapData = &grid.Map();
    world->AddPlayer(new CPlayer());
    std::vector<SmartPtr<CZOCGraphic>> sectors;
    for (int32_t s = 0; s < 3; ++s) {
        sectors.emplace_back(new CZOCGraphic());
        // The remainder gives the column and the quotient the row: s = 0, 1, 2 become sectors (0,
        // 0), (1, 0) and (0, 1).
        const float lower[2] = {1600.0f * float(s % 2), 1600.0f * float(s / 2)};
        const float upper[2] = {lower[0] + 1600.0f, lower[1] + 1600.0f};
        sectors.back()->SetSectorInfo(s % 2, s / 2, lower, upper, 0.0f);
    }
    // Sectors (0, 0) and (1, 0) flagged, (0, 1) not.
    STerritoryBorderRequest request;
    request.sectorIndices = {0, 1};
    request.indexStride = 32;
    request.sectorTilesX = 16;
    request.sectorTilesY = 16;
    CTerritoryGrid territory(100.0f);
    grid.Map().RebuildTerritoryOutlines(&territory, request);
    EXPECT_EQ(world->IsZOCChangedEverywhere(), 0);
    for (SmartPtr<CZOCGraphic>& sector : sectors) {
        EXPECT_EQ(sector->Update(0.1f), 0);
    }
    const size_t players = size_t(world->GetNumPlayers());
    // The records are read straight after Update, so the rebuild it queued must have run by the
    // time it returns. Sector 2 stays empty, which shows that a sector without a flag does no
    // work.
    EXPECT_EQ(sectors[0]->GetPlayerRecords().size(), players);
    EXPECT_EQ(sectors[1]->GetPlayerRecords().size(), players);
    EXPECT_TRUE(sectors[2]->GetPlayerRecords().empty());
    // A sector's own update takes back its flag; otherwise it would rebuild on every frame.
    EXPECT_EQ(world->IsSectorZOCChanged(0, 0), 0);
    EXPECT_EQ(world->IsSectorZOCChanged(1, 0), 0);

    // A new player list marks the whole map: every sector rebuilds once,
    // and the map's next update lets the mark go.
    request.sectorIndices.clear();
    request.players.push_back(STerritoryBorderPlayer{0, 0xFF0000FFu});
    grid.Map().RebuildTerritoryOutlines(&territory, request);
    ASSERT_EQ(world->IsZOCChangedEverywhere(), 1);
    for (SmartPtr<CZOCGraphic>& sector : sectors) {
        sector->Update(0.1f);
    }
    // Sector 2 is updated last and still rebuilds, so the mark must outlive the updates of the
    // sectors before it. That is why clearing it is left to the map and not to a sector.
    EXPECT_EQ(sectors[2]->GetPlayerRecords().size(), players);
    grid.Map().Update(0.1f);
    EXPECT_EQ(world->IsZOCChangedEverywhere(), 0);
    // The sector graphics are local and would otherwise outlive the world destroyed on the next
    // line.
    sectors.clear();
    DestroyWorldObject();
}
TEST_F(ZOCGraphicTest, DrawsInTheGroundAndClothMapPassesOnly)
{
    // The install's effects and textures, a one-sector terrain in sight.
    const std::filesystem::path previousFolder = std::filesystem::current_path();
    // The resource paths below are relative, so the folder changes before they are added. It
    // belongs to the whole process and is put back at the end for the tests that follow.
    std::filesystem::current_path(GetTestDataDir());
    SetResourceBaseDirectory(nullptr);
    AddResourceFilePath("Gfx", "*.fxo");
    AddResourceFilePath("Gfx", "*.png");
    InitializeSceneNodeRegistry();
    CreateWorldObject();
    std::unique_ptr<IScene> scene(CreateScene());
    CSectorMapper mapper;
    mapper.Initialize(100, 100, 16, 16, 1, 1);
    mapper.GetVisibilityGrid()->SetRevealAll(true);
    SmartPtr<CMapData> map(new CMapData());
    map->Initialize(16, 16, 5, 5, 100.0f, 100.0f, 16, 16, 1600.0f, 1600.0f);
    SmartPtr<CTerrainGraphic> terrain;
    terrain.Attach(CreateTerrainGraphic(scene.get(), map.Get(), &mapper, 0, 0, 30.0f, 4.0f, 4.0f, 0));
    ASSERT_NE(terrain.Get(), nullptr);

    const float lower[2] = {0.0f, 0.0f};
    const float upper[2] = {1600.0f, 1600.0f};
    // Without a terrain graphic there is nothing to draw with.
    SmartPtr<CZOCGraphic> bare;
    bare.Attach(CreateZOCGraphic(scene.get(), 0, 0, lower, upper, 0.0f, nullptr));
    ASSERT_NE(bare.Get(), nullptr);
    EXPECT_EQ(bare->Render(scene.get()), E_FAIL);

    SmartPtr<CZOCGraphic> zoc;
    zoc.Attach(CreateZOCGraphic(scene.get(), 0, 0, lower, upper, 0.0f, terrain.Get()));
    ASSERT_NE(zoc.Get(), nullptr);
    zoc->Update(0.0f);
    // The border is set after Update, so nothing Update may build from the world can replace it
    // before the draws are counted.
    zoc->RebuildGeometry(OnePlayerWith({MakeSquareBorder(400.0f, 400.0f, 400.0f, 25.0f)}));
    platform::CNullGfxDevice* device = drawManager.m_Made->NullDevice();
    device->BeginScene();
    // Clears the device's records first, so the number returned is that of this one Render and not
    // a running total.
    auto drawsOfRender = [&](HRESULT expected) {
        device->ResetCallRecords();
        EXPECT_EQ(zoc->Render(scene.get()), expected);
        return device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).count;
    };
    // One player: its line and its haze.
    EXPECT_EQ(drawsOfRender(S_OK), 2u);
    // Normals, depth and outline layers draw no borders.
    SelectTerrainRenderPass4(1);
    // S_OK is 0 too, so the result is success as in the ground pass, and the draw count alone
    // shows that the layer was skipped.
    EXPECT_EQ(drawsOfRender(0), 0u);
    // The pass selection is global state. Each pass is switched off again before the next is
    // chosen, so that every count belongs to a single pass.
    SelectTerrainRenderPass4(0);
    // The cloth map lies at the water level: the borders one unit above it.
    SelectTerrainRenderPass2(1);
    EXPECT_EQ(drawsOfRender(S_OK), 2u);
    SelectTerrainRenderPass2(0);
    device->EndScene();
    CResourceManagerRef resources;
    SmartPtr<CEffectWrapper> effect;
    effect.Attach(resources.Get()->GetEffect("gfx/fx/fxo/ZOC_shaders.fxo", false, false));
    ASSERT_TRUE(effect);
    SmartPtr<IGFXEffect> effectObject;
    effectObject.Attach(effect->GetEffectObject());
    ASSERT_TRUE(effectObject);
    SmartPtr<IGFXEffectParameter> level;
    // Reads what the latest Render left in the effect. The cloth map's render must therefore stay
    // the last one before this point, or the value would belong to another pass.
    level.Attach(effectObject->GetParameterByName("fWaterLevel"));
    ASSERT_TRUE(level);
    float value = 0.0f;
    level->GetFloat(&value);
    EXPECT_FLOAT_EQ(value, GetTerrainWaterLevel() + 1.0f);

    // Released from the users down to what they use: the border graphics before the terrain one of
    // them was given, the terrain before its map, and all graphics before the registry shuts down.
    zoc = SmartPtr<CZOCGraphic>();
    bare = SmartPtr<CZOCGraphic>();
    terrain = SmartPtr<CTerrainGraphic>();
    ShutdownSceneNodeRegistry();
    map = SmartPtr<CMapData>();
    DestroyWorldObject();
    std::filesystem::current_path(previousFolder);
}
} // namespace
