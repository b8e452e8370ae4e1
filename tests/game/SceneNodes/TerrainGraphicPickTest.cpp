#include "game/SceneNodes/TerrainGraphic.h"

#include "engine/ICamera.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/SectorMapper.h"
#include "game/Map/MapData.h"
#include "game/Map/MapDataRecords.h"
#include "game/SceneNodes/SceneGraphicFactory.h"
#include "game/World/World.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace
{
// Two sectors across, one down, of 16 x 16 tiles of 100 units and five
// vertices a tile side: 129 x 65 map vertices 25 units apart. The terrain
// is sector 0's; its scene's camera looks from high above.
class TerrainPickTest : public SceneNodeGraphicsTest
{
protected:
    TerrainPickTest() : scene(CreateScene())
    {
        InitializeSceneNodeRegistry();
        CreateWorldObject();
        mapper.Initialize(100, 100, 16, 16, 2, 1);
        map = SmartPtr<CMapData>(new CMapData());
        map->Initialize(32, 16, 5, 5, 100.0f, 100.0f, 16, 16, 1600.0f, 1600.0f);
        terrain.Attach(CreateTerrainGraphic(scene.get(), map.Get(), &mapper, 0, 0, 30.0f, 4.0f, 4.0f, 0));
        scene->GetCamera()->SetEye(800.0f, 5000.0f, 800.0f);
    }
    ~TerrainPickTest() override
    {
        terrain = SmartPtr<CTerrainGraphic>();
        ShutdownSceneNodeRegistry();
        map = SmartPtr<CMapData>();
        DestroyWorldObject();
    }

    // Every map vertex at height(x, z) of its world position; the sector's
    // box follows, as after a rebuild.
    void SetHeights(const std::function<float(float, float)>& height)
    {
        for (uint32_t row = 0; row < map->GetVertexRows(); ++row) {
            for (uint32_t column = 0; column < map->GetVertexColumns(); ++column) {
                map->GetVertex(column, row)->m_FinalHeight = height(25.0f * float(column), 25.0f * float(row));
            }
        }
        terrain->CreateSectionVertexBuffer();
    }

    std::unique_ptr<CScene> scene;
    CSectorMapper mapper;
    SmartPtr<CMapData> map;
    SmartPtr<CTerrainGraphic> terrain;
};

// Flat ground at 0 but for one vertex raised to 100 at (500, 500).
float OnePeakHeight(float x, float z)
{
    return x == 500.0f && z == 500.0f ? 100.0f : 0.0f;
}
} // namespace

TEST_F(TerrainPickTest, RaysMeetTheGroundWhereTheyPoint)
{
    struct SCase
    {
        const char* name;
        float (*height)(float, float);
        float origin[3];
        float direction[3];
        int32_t hit;
        float point[3];
    };
    auto flat = [](float, float) { return 30.0f; };
    // A plane: the walk's triangles and the map's blended height agree.
    auto slope = [](float x, float) { return 0.1f * x; };
    // A hill of 300 in the sector's east, so its box reaches above the rays.
    auto hill = [](float x, float) { return x > 1000.0f ? 300.0f : 30.0f; };
    const SCase cases[] = {
        {"straight down on a slope", slope, {430, 500, 610}, {0, -1, 0}, 1, {430, 43, 610}},
        {"slanting onto flat ground", flat, {100, 230, 100}, {1, -1, 0.5f}, 1, {300, 30, 200}},
        {"from outside the map, clipped", flat, {-100, 330, 400}, {1, -1, 0}, 1, {200, 30, 400}},
        // Past x = 0 first, z = 0 only later: it enters where z does.
        {"from past both edges", flat, {-20, 41, -10}, {1, -0.01f, 0.01f}, 1, {1080, 30, 1}},
        {"from outside, pointing away", flat, {-100, 330, 400}, {-1, -1, 0}, 0, {}},
        {"past one edge before the other", flat, {-100, 330, -2000}, {1, -0.01f, 0.01f}, 0, {}},
        {"from inside, slanting up", hill, {400, 60, 400}, {0.3f, 1, 0.2f}, 0, {}},
        {"from above the ground, straight up", hill, {400, 40, 400}, {0, 1, 0}, 0, {}},
        {"straight down from outside", flat, {-10, 500, 400}, {0, -1, 0}, 0, {}},
        // The cell under the ray holds the peak's corner: the plane of its
        // first triangle is met over the cell's other half, in the air; the
        // walk goes on to the ground.
        {"grazing past a peak", OnePeakHeight, {400, 60, 520}, {1, -0.1f, 0}, 1, {1000, 0, 520}},
        {"into the peak's side", OnePeakHeight, {400, 60, 500}, {1, -0.1f, 0}, 1, {487.80f, 51.22f, 500}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetHeights(c.height);
        const float length = std::sqrt(c.direction[0] * c.direction[0] + c.direction[1] * c.direction[1] +
                                       c.direction[2] * c.direction[2]);
        const float direction[3] = {c.direction[0] / length, c.direction[1] / length, c.direction[2] / length};
        float point[3] = {-1.0f, -1.0f, -1.0f};
        ASSERT_EQ(terrain->IntersectRay(c.origin, direction, point), c.hit);
        if (c.hit != 0) {
            EXPECT_NEAR(point[0], c.point[0], 0.05f);
            EXPECT_NEAR(point[1], c.point[1], 0.05f);
            EXPECT_NEAR(point[2], c.point[2], 0.05f);
            // The point is optional.
            EXPECT_EQ(terrain->IntersectRay(c.origin, direction, nullptr), 1);
        } else {
            EXPECT_EQ(point[0], -1.0f);
        }
    }
}

TEST_F(TerrainPickTest, BadRaysAndBareTerrainsMiss)
{
    SetHeights([](float, float) { return 30.0f; });
    const float origin[3] = {400, 500, 400};
    const float down[3] = {0, -1, 0};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float notANumber[3] = {nan, -1, 0};
    const float zero[3] = {0, 0, 0};
    EXPECT_EQ(terrain->IntersectRay(origin, notANumber, nullptr), 0);
    EXPECT_EQ(terrain->IntersectRay(nullptr, down, nullptr), 0);
    // A zero direction is a vertical one: the ground it stands on.
    EXPECT_EQ(terrain->IntersectRay(origin, zero, nullptr), 1);
    SmartPtr<CTerrainGraphic> bare(new CTerrainGraphic());
    EXPECT_EQ(bare->IntersectRay(origin, down, nullptr), 0);
    EXPECT_EQ(bare->IsPointOnRoad(origin), 0);
    const float a[3] = {0, 0, 0};
    EXPECT_EQ(bare->IsCellBackFacing(a, a, a, a), 0);
}

TEST_F(TerrainPickTest, RoadsReachAnEighthOfATileAndOutTowardsRoadNeighbours)
{
    // A road from (5, 5) east to (6, 5); (9, 9) alone; (15, 3) at the
    // sector's east edge with (16, 3) past it.
    for (const auto& tile : {std::pair{5u, 5u}, {6u, 5u}, {9u, 9u}, {15u, 3u}, {16u, 3u}}) {
        map->SetTileRoad(tile.first, tile.second, 1);
    }
    struct SCase { const char* name; float x; float z; int32_t onRoad; };
    const SCase cases[] = {
        {"road tile's centre", 550, 550, 1},
        {"just under an eighth, no road that way", 550, 538.1f, 1},
        {"an eighth exactly, no road that way", 550, 538, 0},
        {"out towards the road neighbour", 590, 550, 1},
        {"beside the way out, within 144 squared", 590, 561, 1},
        {"beside the way out, too far", 590, 563, 0},
        {"lone road tile, under an eighth", 961, 950, 1},
        {"lone road tile, an eighth", 962, 950, 0},
        {"lone road tile's corner", 995, 995, 0},
        {"tile without road", 150, 150, 0},
        {"towards the neighbour in the next sector", 1590, 350, 1},
        {"outside the sector", 1610, 350, 0},
        {"before the sector's start", -5, 550, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const float position[3] = {c.x, 40.0f, c.z};
        EXPECT_EQ(terrain->IsPointOnRoad(position), c.onRoad);
    }
    // The next sector's own coordinates: a point just before its start is
    // in sector 0's last tile, not on the road of its own first tile.
    SmartPtr<CTerrainGraphic> east(new CTerrainGraphic());
    ASSERT_EQ(east->SetMapData(map.Get(), &mapper, 1, 0, 30.0f, 4.0f, 4.0f), 0);
    const float startOfEast[3] = {10.0f, 0.0f, 350.0f};
    const float beforeEast[3] = {-50.0f, 0.0f, 350.0f};
    EXPECT_EQ(east->IsPointOnRoad(startOfEast), 1);
    EXPECT_EQ(east->IsPointOnRoad(beforeEast), 0);
}

TEST_F(TerrainPickTest, CellsFaceAwayFromACameraBelowThem)
{
    const float a[3] = {0, 10, 0};
    const float b[3] = {25, 10, 0};
    const float c[3] = {0, 10, 25};
    const float d[3] = {25, 10, 25};
    struct SCase { const char* name; float eyeHeight; int32_t backFacing; };
    const SCase cases[] = {
        {"camera above", 500.0f, 0},
        {"camera below", -500.0f, 1},
    };
    for (const SCase& k : cases) {
        SCOPED_TRACE(k.name);
        scene->GetCamera()->SetEye(12.0f, k.eyeHeight, 12.0f);
        EXPECT_EQ(terrain->IsCellBackFacing(a, b, c, d), k.backFacing);
    }
    // Seen from below, the ground lets a rising ray through.
    SetHeights([](float, float) { return 30.0f; });
    const float origin[3] = {400, 0, 400};
    const float up[3] = {0.6f, 0.8f, 0.0f};
    EXPECT_EQ(terrain->IntersectRay(origin, up, nullptr), 0);
}
