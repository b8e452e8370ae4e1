/*
 * Checks how a road graphic turns the road tiles of a map into pieces, and those pieces into
 * vertex and index buffers. The selection tests fill a small map, ask for the pieces of single
 * tiles and compare the kinds and levels laid. The geometry tests feed hand-made meshes and piece
 * lists to CreateRoadGeometry, so the expected counts follow by arithmetic. Road level definitions
 * and piece meshes are shared by the whole process, so a graphic is dropped before its map holder,
 * one holder before the next, and the meshes are reset around each geometry test.
 */
#include "game/SceneNodes/RoadGraphic.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "game/Defs/RoadLevelDef.h"
#include "game/Map/MapData.h"
#include "game/SceneNodes/RoadUpdateRoadGeometryTask.h"
#include "game/Terrain/TerrainElementMesh.h"
#include "platform/os/CrtRandom.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
struct SRoadTile
{
    int32_t x;
    int32_t y;
    int32_t level;
};

// Road levels 0 to maxLevel defined, and a 16 x 16 map of 100-unit tiles
// holding the given roads.
class RoadMapHolder
{
public:
    // Both ends count: a maxLevel of 2 defines levels 0, 1 and 2. The maximum is a parameter
    // because the choice of build pieces depends on it.
    RoadMapHolder(uint32_t maxLevel, const std::vector<SRoadTile>& roads)
    {
        for (uint32_t level = 0; level <= maxLevel; ++level) {
            CRoadLevelDef* def = CreateRoadLevelDef();
            def->SetField("RoadLevel", std::to_string(level).c_str());
            def->Release();
        }
        map = SmartPtr<CMapData>(new CMapData());
        map->Initialize(16, 16, 5, 5, 100.0f, 100.0f, 16, 16, 1600.0f, 1600.0f);
        for (const SRoadTile& road : roads) {
            // A tile needs both calls: one marks it as holding a road, the other stores the level.
            // The coordinates are signed in SRoadTile and cast here, so they must not be negative.
            map->SetTileRoad(uint32_t(road.x), uint32_t(road.y), 1);
            map->SetTileRoadType(uint32_t(road.x), uint32_t(road.y), road.level);
        }
    }
    // Deletes the definitions of every holder, so two holders must not live at the same time.
    ~RoadMapHolder() { DeleteAllRoadLevelDefs(); }

    SmartPtr<CMapData> map;
};

// The pieces the selection laid, as (kind, level), sorted.
std::vector<std::pair<int32_t, int32_t>> CollectRoadPieces(const CRoadGraphic& roads)
{
    std::vector<std::pair<int32_t, int32_t>> pieces;
    for (int32_t kind = 0; kind < ROAD_PIECE_KIND_COUNT; ++kind) {
        for (const SRoadPiecePlacement& placement : roads.GetPieceLists()[size_t(kind)]) {
            pieces.emplace_back(kind, placement.level);
        }
    }
    // The kinds already come in ascending order, so the sort only settles the levels within one
    // kind.
    std::sort(pieces.begin(), pieces.end());
    return pieces;
}

// The variant a tile with coordinate sum x + y draws among count pieces.
int32_t ExpectedRoadVariant(int32_t first, int32_t count, int32_t sum)
{
    // A stream of its own, seeded with the sum, gives the same draw each time. Tile (5, 5) seeds
    // it with 10, and a count of 5 then picks one of first to first + 4.
    platform::CCrtRandomStream stream{uint32_t(sum)};
    return first + stream.Next() % count;
}

TEST(RoadPieceSelection, PiecesFollowTheNeighboursRoads)
{
    using Pieces = std::vector<std::pair<int32_t, int32_t>>;
    // The tile asked about, (x, y), need not hold a road itself. The expected pieces may be listed
    // in any order, since they are sorted before the comparison.
    struct SCase
    {
        const char* name;
        uint32_t maxLevel;
        std::vector<SRoadTile> roads;
        int32_t x;
        int32_t y;
        Pieces pieces;
    };
    // North is y + 1 and east is x + 1, so (5, 6) lies north of (5, 5). In the diagonal rows the
    // roads at (5, 6) and (6, 5) meet only at the corner that (5, 5) and (6, 6) share, so those
    // two empty tiles get the corner pieces, both at level 2, the higher of the two. The build
    // piece also takes the higher road's level, while the straight piece keeps the tile's own.
    const SCase cases[] = {
        {"an isolated road", 2, {{5, 5, 1}}, 5, 5, {{RoadPiece::ROUND_CENTER, 1}}},
        {"N with NE keeps N", 2, {{5, 5, 1}, {5, 6, 1}, {6, 6, 1}}, 5, 5,
         {{ExpectedRoadVariant(RoadPiece::STRAIGHT_N_S, 5, 10), 1}}},
        {"a higher road to the north builds up to it", 3, {{5, 5, 1}, {5, 6, 2}}, 5, 5,
         {{RoadPiece::BUILD_N, 2}, {ExpectedRoadVariant(RoadPiece::STRAIGHT_N_S, 5, 10), 1}}},
        {"no build piece below the top two levels", 2, {{5, 5, 1}, {5, 6, 2}}, 5, 5,
         {{ExpectedRoadVariant(RoadPiece::STRAIGHT_N_S, 5, 10), 1}}},
        {"a diagonal road crosses the NE corner", 3, {{5, 6, 1}, {6, 5, 2}}, 5, 5, {{RoadPiece::CORNER_NE, 2}}},
        {"and the SW corner across it", 3, {{5, 6, 1}, {6, 5, 2}}, 6, 6, {{RoadPiece::CORNER_SW, 2}}},
        {"N, E and SW have no piece: the round fallback", 2, {{5, 5, 1}, {5, 6, 1}, {6, 5, 1}, {4, 4, 1}}, 5, 5,
         {{RoadPiece::ROUND_CENTER, 1}, {29, 1}, {32, 1}, {34, 1}}},
        {"N and E turn", 2, {{5, 5, 1}, {5, 6, 1}, {6, 5, 1}}, 5, 5, {{ExpectedRoadVariant(48, 2, 10), 1}}},
        {"four diagonals cross", 2, {{5, 5, 1}, {4, 4, 1}, {4, 6, 1}, {6, 6, 1}, {6, 4, 1}}, 5, 5, {{22, 1}}},
        {"outside the map counts as no road", 2, {{0, 0, 1}, {1, 0, 1}}, 0, 0,
         {{ExpectedRoadVariant(RoadPiece::STRAIGHT_W_E, 5, 0), 1}}},
        {"a tile without road or diagonal gets nothing", 2, {{5, 6, 1}}, 5, 5, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, as the defined levels differ, and declared before the graphic
        // so that it is destroyed after it.
        RoadMapHolder holder(c.maxLevel, c.roads);
        SmartPtr<CRoadGraphic> roads(new CRoadGraphic());
        roads->SetMapData(holder.map.Get(), 16, 16, 100, 100, 0, 0);
        // The centre of tile (5, 5): 5 * 100 + 50. The rows for other tiles pass it too, because
        // only kind and level are compared.
        const float position[3] = {550.0f, 0.0f, 550.0f};
        roads->AddTilePieces(c.x, c.y, position);
        // Both calls run in each case, so a row also proves that neither adds a piece it does not
        // list.
        roads->AddCornerPieces(c.x, c.y, position);
        Pieces expected = c.pieces;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(CollectRoadPieces(*roads), expected);
        EXPECT_EQ(roads->GetPlacementCount(), int32_t(expected.size()));
    }
}

TEST(RoadPieceSelection, VariantDependsOnlyOnTheCoordinateSumAndLeavesTheGameRandomAlone)
{
    // Two runs of three tiles from south to north. Their middle tiles, (3, 7) and (7, 3), have the
    // same neighbours and the same sum, 10, so they must draw the same variant.
    RoadMapHolder holder(2, {{3, 6, 1}, {3, 7, 1}, {3, 8, 1}, {7, 2, 1}, {7, 3, 1}, {7, 4, 1}});
    SmartPtr<CRoadGraphic> roads(new CRoadGraphic());
    roads->SetMapData(holder.map.Get(), 16, 16, 100, 100, 0, 0);
    // Puts the game's generator in a known state. If the selection drew from it, the state read
    // afterwards would differ.
    platform::CrtSrand(1234);
    const uint32_t before = platform::CrtRandState();
    const float position[3] = {0.0f, 0.0f, 0.0f};
    roads->AddTilePieces(3, 7, position);
    roads->AddTilePieces(7, 3, position);
    EXPECT_EQ(platform::CrtRandState(), before);
    const std::vector<std::pair<int32_t, int32_t>> pieces = CollectRoadPieces(*roads);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].first, pieces[1].first);
    EXPECT_GE(pieces[0].first, RoadPiece::STRAIGHT_N_S);
    EXPECT_LE(pieces[0].first, RoadPiece::STRAIGHT_N_S + 4);
}

TEST(RoadGraphic, TechniqueFollowsPassFogStateAndTheNoFogSwitch)
{
    struct SCase
    {
        int32_t pass;
        int32_t fogState;
        bool fogDisabled;
        const char* technique;
    };
    // The switch matters only in pass 2: with it on, pass 0 in fog state 1 still draws with
    // DrawRoad. Fog state 2 selects a technique without fog in either pass.
    const SCase cases[] = {
        {0, 1, false, "DrawRoad"},
        {0, 2, false, "DrawRoad_NoFOW"},
        {2, 1, false, "DrawRoad_Tactical"},
        {2, 2, false, "DrawRoad_Tactical_NoFog"},
        {2, 1, true, "DrawRoad_Tactical_NoFog"},
        {0, 1, true, "DrawRoad"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.pass) + " " + std::to_string(c.fogState));
        EXPECT_STREQ(GetRoadTechniqueName(c.pass, c.fogState, c.fogDisabled), c.technique);
    }
}

// A road graphic of sector (0, 0) set up on the null device.
class RoadGeometryTest : public SceneNodeGraphicsTest
{
protected:
    // The shared meshes and their flags are static, so what an earlier test left is cleared before
    // this one starts.
    RoadGeometryTest() : scene(CreateScene()) { CRoadGraphic::ResetSharedPieces(); }
    ~RoadGeometryTest() override
    {
        // The graphic was given a plain pointer to the holder's map, so it goes first.
        roads = SmartPtr<CRoadGraphic>();
        holder.reset();
        CRoadGraphic::ResetSharedPieces();
    }

    void MakeRoads(const std::vector<SRoadTile>& tiles)
    {
        // The old map's definitions go before the new ones are made.
        roads = SmartPtr<CRoadGraphic>();
        // Assigning alone would build the new holder before destroying the old one, whose
        // destructor would then delete the definitions just made.
        holder.reset();
        holder = std::make_unique<RoadMapHolder>(2, tiles);
        roads = SmartPtr<CRoadGraphic>(new CRoadGraphic());
        roads->SetMapData(holder->map.Get(), 16, 16, 100, 100, 0, 0);
        ASSERT_EQ(roads->Initialize(scene.get()), S_OK);
    }

    // One piece kind (Round-Center) of the given size: a fan of triangles.
    static void UseRoundCentreMesh(uint32_t vertices)
    {
        // One entry for each kind; the others stay empty and add no vertices.
        std::vector<TerrainElementMeshData> meshes(ROAD_PIECE_KIND_COUNT);
        TerrainElementMeshData& mesh = meshes[RoadPiece::ROUND_CENTER];
        mesh.vertices.resize(vertices);
        // Four vertices give the triangles (0, 1, 2) and (0, 2, 3). Indices have 16 bits, so a
        // mesh may hold at most 65536 vertices.
        for (uint32_t v = 2; v < vertices; ++v) {
            mesh.indices.insert(mesh.indices.end(), {0, uint16_t(v - 1), uint16_t(v)});
        }
        mesh.triangleCount = int32_t(vertices - 2);
        CRoadGraphic::SetSharedMeshes(std::move(meshes));
    }

    static CRoadGraphic::PieceLists RoundCentres(uint32_t count, int32_t level)
    {
        CRoadGraphic::PieceLists lists;
        // The copies lie on one spot, which does not matter here: the level's vertex count is
        // count times that of the mesh.
        lists[RoadPiece::ROUND_CENTER].assign(count, SRoadPiecePlacement{50.0f, 0.0f, 50.0f, level});
        return lists;
    }

    std::unique_ptr<CScene> scene;
    std::unique_ptr<RoadMapHolder> holder;
    SmartPtr<CRoadGraphic> roads;
};

TEST_F(RoadGeometryTest, LevelBuffersGrowInWholeStepsPastTheirCapacity)
{
    struct SCase
    {
        uint32_t firstVertices;
        uint32_t secondVertices;
        uint32_t capacity;
    };
    // 2000 fit the first buffer; 2001 need a second step; 4000 after 2000 a third.
    const SCase cases[] = {{2000, 2000, 2000}, {2001, 2001, 4000}, {2000, 4000, 6000}};
    // The third row shows that growth is not the smallest fit: 4000 vertices would fill two steps
    // of 2000, yet a level that already has 2000 ends at 6000. In the second row the repeated
    // build fits in 4000 and leaves the capacity alone.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.secondVertices);
        MakeRoads({});
        UseRoundCentreMesh(c.firstVertices);
        ASSERT_GE(roads->CreateRoadGeometry(RoundCentres(1, 1)), 0);
        UseRoundCentreMesh(c.secondVertices);
        ASSERT_GE(roads->CreateRoadGeometry(RoundCentres(1, 1)), 0);
        const SRoadLevelGeometry& level = roads->GetLevelGeometry()[1];
        EXPECT_EQ(level.vertexCount, c.secondVertices);
        EXPECT_EQ(level.vertexCapacity, c.capacity);
        EXPECT_EQ(roads->GetLevelGeometry()[0].vertexCount, 0u);
    }
}

TEST_F(RoadGeometryTest, PastSixteenBitIndicesALevelDrawsInSeveralParts)
{
    MakeRoads({});
    // Two pieces of 40000 vertices pass the 65536 that a 16-bit index can reach. The second piece
    // therefore starts a new draw, whose base vertex of 40000 lets its indices begin at 0 again.
    // The first piece has 39998 triangles, so the second draw starts at index 119994.
    UseRoundCentreMesh(40000);
    ASSERT_GE(roads->CreateRoadGeometry(RoundCentres(2, 2)), 0);
    const SRoadLevelGeometry& level = roads->GetLevelGeometry()[2];
    EXPECT_EQ(level.vertexCount, 80000u);
    ASSERT_EQ(level.draws.size(), 2u);
    EXPECT_EQ(level.draws[0].baseVertex, 0);
    EXPECT_EQ(level.draws[1].baseVertex, 40000);
    EXPECT_EQ(level.draws[1].firstIndex, uint32_t(3 * 39998));
    EXPECT_EQ(level.draws[1].vertexCount, 40000u);
}

TEST_F(RoadGeometryTest, WithoutMeshesTheGeometryTaskEndsAndDrawsNothing)
{
    MakeRoads({});
    // No mesh was set after the fixture's reset. The result, 1, is not negative, so it does not
    // count as a failure.
    EXPECT_EQ(roads->CreateRoadGeometry(RoundCentres(1, 1)), 1);
    EXPECT_EQ(roads->GetLevelGeometry()[1].vertexCount, 0u);
}

TEST_F(RoadGeometryTest, ModelsCountAsLoadedOnlyOnceACoreTriedThem)
{
    // Without a draw manager there is no animation core: nothing was tried,
    // so nothing is queued and the next try loads them.
    SetDrawManager(nullptr);
    MakeRoads({{5, 5, 1}});
    EXPECT_EQ(roads->GenerateRoads(), S_OK);
    EXPECT_FALSE(CRoadGraphic::ArePieceModelsLoaded());
    EXPECT_FALSE(CRoadGraphic::IsExtractionQueued());
    // GenerateRoads returned S_OK in the same state; only this call reports that the models could
    // not be tried.
    EXPECT_EQ(roads->UpdateRoadPieces(), E_FAIL);
    SetDrawManager(&drawManager);
    // With one the files are tried (none is indexed here: each warns) and
    // the extraction runs at once, as without a graphics thread.
    EXPECT_EQ(roads->UpdateRoadPieces(), S_OK);
    EXPECT_TRUE(CRoadGraphic::ArePieceModelsLoaded());
    EXPECT_TRUE(CRoadGraphic::AreMeshesExtracted());
    EXPECT_FALSE(CRoadGraphic::IsExtractionQueued());
}

TEST_F(RoadGeometryTest, ARebuildAfterTheMeshesExistQueuesOnlyTheGeometry)
{
    MakeRoads({{5, 5, 1}});
    UseRoundCentreMesh(4);
    // Read after the set-up, so that only the tasks of the two rebuilds below are counted.
    const uint32_t tasks = drawManager.GetTasksAdded();
    EXPECT_EQ(roads->GenerateRoads(), S_OK);
    EXPECT_EQ(roads->UpdateRoadPieces(), S_OK);
    // One geometry task a rebuild, no extraction.
    EXPECT_EQ(drawManager.GetTasksAdded(), tasks + 2);
    EXPECT_FALSE(CRoadGraphic::IsExtractionQueued());
    // One placement after two rebuilds: each replaces the lists instead of adding to them.
    EXPECT_EQ(roads->GetPlacementCount(), 1);
    EXPECT_EQ(roads->GetLevelGeometry()[1].vertexCount, 4u);
}

TEST_F(RoadGeometryTest, ASectorWithoutRoadsQueuesNothingAndDrawsNothing)
{
    MakeRoads({});
    UseRoundCentreMesh(4);
    const uint32_t tasks = drawManager.GetTasksAdded();
    EXPECT_EQ(roads->UpdateRoadPieces(), S_OK);
    EXPECT_EQ(roads->GetPlacementCount(), 0);
    EXPECT_EQ(drawManager.GetTasksAdded(), tasks);
}
TEST_F(RoadGeometryTest, TheGeometryTaskBuildsFromTheListsItWasQueuedWith)
{
    MakeRoads({});
    UseRoundCentreMesh(4);
    // The task gets three pieces of its own, while the map has no roads. Three times 4 vertices
    // make the 12 expected below, although the graphic's own lists are empty by then.
    SmartPtr<CRoadUpdateRoadGeometryTask> task(new CRoadUpdateRoadGeometryTask(roads.Get(), RoundCentres(3, 1)));
    // A rebuild on the game thread meanwhile empties the graphic's own lists.
    EXPECT_EQ(roads->UpdateRoadPieces(), S_OK);
    EXPECT_EQ(roads->GetPlacementCount(), 0);
    EXPECT_TRUE(task->PerformTask());
    EXPECT_EQ(roads->GetLevelGeometry()[1].vertexCount, 12u);
}
} // namespace

TEST_F(RoadGeometryTest, ADeviceResetWritesTheLevelBuffersAgain)
{
    MakeRoads({});
    UseRoundCentreMesh(4);
    ASSERT_GE(roads->CreateRoadGeometry(RoundCentres(1, 1)), 0);
    // A reference into the graphic, so the lambdas below read whichever buffers the level holds at
    // the time of the call.
    const SRoadLevelGeometry& level = roads->GetLevelGeometry()[1];
    ASSERT_TRUE(level.vertexBuffer);
    ASSERT_TRUE(level.indexBuffer);
    // The first vertex's x (the piece's, 50) and the second triangle's last index (3).
    auto firstX = [&level]() {
        SmartPtr<IGFXBuffer> buffer;
        // Attach takes over the reference without adding one, so it is given back when the lambda
        // returns.
        buffer.Attach(level.vertexBuffer->GetBuffer());
        void* data = nullptr;
        // Stays -1 when the buffer cannot be mapped, which no check mistakes for the written
        // value.
        float x = -1.0f;
        if (buffer && SUCCEEDED(buffer->Map(GFXLOCK_READ, &data)) && data != nullptr) {
            x = static_cast<const SMeshVertex*>(data)->x;
            buffer->Unmap();
        }
        return x;
    };
    auto lastIndex = [&level]() {
        SmartPtr<IGFXBuffer> buffer;
        buffer.Attach(level.indexBuffer->GetBuffer());
        void* data = nullptr;
        int32_t index = -1;
        if (buffer && SUCCEEDED(buffer->Map(GFXLOCK_READ, &data)) && data != nullptr) {
            index = static_cast<const uint16_t*>(data)[5];
            buffer->Unmap();
        }
        return index;
    };
    ASSERT_FLOAT_EQ(firstX(), 50.0f);
    ASSERT_EQ(lastIndex(), 3);

    // The reset makes the dynamic buffers again, empty.
    ASSERT_EQ(InvalidateResources(), S_OK);
    ASSERT_EQ(RestoreResources(), S_OK);
    // Shows that the old contents are gone, so the 50 read below can only come from
    // RestoreGeometry.
    ASSERT_NE(firstX(), 50.0f);
    EXPECT_EQ(roads->RestoreGeometry(), S_OK);
    EXPECT_FLOAT_EQ(firstX(), 50.0f);
    EXPECT_EQ(lastIndex(), 3);
    EXPECT_EQ(level.vertexCount, 4u);
    ASSERT_EQ(level.draws.size(), 1u);
    EXPECT_EQ(level.draws[0].triangleCount, 2u);
}
