#include "game/SceneNodes/SelectionGraphic.h"

#include "engine/BoundingBox.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/ISceneSink.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "game/Map/MapData.h"
#include "game/Objects/SelectionCursorNode.h"
#include "game/Screens/MapViewOptions.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/WorldMapViewServices.h"
#include "game/Shell/WorldSceneSink.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Objects/ObjectsTestWorld.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr const char* RING_TEST_DIFFUSE = "gfx/cursor_select_owner.png";
constexpr const char* RING_TEST_TINTABLE = "gfx/cursor_select_tintable.png";
constexpr const char* RING_TEST_ANIMATED = "gfx/cursor_select_owner_anim.png";

// A ring placed at (x, y, z) with no parent.
void PlaceRing(CSelectionGraphic& ring, float x, float y, float z)
{
    const float matrix[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                              0.0f, 0.0f, 1.0f, 0.0f, x,    y,    z,    1.0f};
    ring.SetWorldMatrix(matrix);
}

// Rings on the null device with the install's effects and pictures indexed,
// in a scene of their own; draw tasks run as they are added.
class SelectionGraphicTest : public SceneNodeGraphicsTest
{
protected:
    SelectionGraphicTest() : previousFolder(std::filesystem::current_path()), scene(CreateScene())
    {
        std::filesystem::current_path(GetTestDataDir());
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
        InitializeSceneNodeRegistry();
    }
    ~SelectionGraphicTest() override
    {
        ShutdownSceneNodeRegistry();
        std::filesystem::current_path(previousFolder);
    }

    SmartPtr<CSelectionGraphic> MakeRing(const char* diffuse = nullptr, const char* tintable = nullptr,
                                         const char* animated = nullptr, int32_t heightMapKind = 0)
    {
        SmartPtr<CSelectionGraphic> ring;
        ring.Attach(CreateSelectionGraphic(scene.get(), 100.0f, 100.0f, diffuse, tintable, animated, -1,
                                           heightMapKind));
        return ring;
    }

    std::filesystem::path previousFolder;
    std::unique_ptr<CScene> scene;
};

// A world of 8 x 8 tiles whose ground stands at 80, but for a low western
// half (x under 400) at 5.
class CScopedRingGround
{
public:
    CScopedRingGround()
    {
        CMapData& map = m_World.MakeMap(8, 8);
        for (uint32_t vy = 0; vy < map.GetVertexRows(); ++vy) {
            for (uint32_t vx = 0; vx < map.GetVertexColumns(); ++vx) {
                const bool west = float(vx) * map.GetVertexSpacingX() < 400.0f;
                map.GetVertex(vx, vy)->m_FinalHeight = west ? 5.0f : 80.0f;
            }
        }
    }

private:
    CScopedTestWorld m_World;
};

// The "ClothMapOnly" option on, and the cloth-map query the world map view
// installs, for one test.
class CScopedClothMapOnly
{
public:
    CScopedClothMapOnly()
    {
        auto options = std::make_unique<CPrefsOptionTable>(20);
        options->RegisterBoolOption("Display", "ClothMapOnly", MAP_OPTION_CLOTH_MAP_ONLY, 1);
        SetPrefsOptionTable(std::move(options));
        SetClothMapShownQuery(&IsClothMapActive);
    }
    ~CScopedClothMapOnly()
    {
        SetClothMapShownQuery(nullptr);
        SetPrefsOptionTable(nullptr);
    }
};
} // namespace

TEST_F(SelectionGraphicTest, A100By100RingSpansItsSquareWithABoxTenHigh)
{
    SmartPtr<CSelectionGraphic> ring = MakeRing();
    ASSERT_TRUE(ring);
    EXPECT_TRUE(ring->IsGeometryDirty());
    PlaceRing(*ring, 250.0f, 0.0f, 350.0f);
    ASSERT_EQ(ring->Update(0.0f), S_OK);
    EXPECT_FALSE(ring->IsGeometryDirty());
    const std::vector<SSelectionGraphicVertex>& vertices = ring->GetVertices();
    ASSERT_EQ(vertices.size(), size_t(CSelectionGraphic::VERTEX_COUNT));
    float low[2] = {1e9f, 1e9f};
    float high[2] = {-1e9f, -1e9f};
    for (const SSelectionGraphicVertex& vertex : vertices) {
        low[0] = std::min(low[0], vertex.x);
        low[1] = std::min(low[1], vertex.z);
        high[0] = std::max(high[0], vertex.x);
        high[1] = std::max(high[1], vertex.z);
        // The coordinates run with the place across the square.
        EXPECT_NEAR(vertex.u, (vertex.x + 50.0f) / 100.0f, 1e-5f);
        EXPECT_NEAR(vertex.v, (vertex.z + 50.0f) / 100.0f, 1e-5f);
    }
    EXPECT_FLOAT_EQ(low[0], -50.0f);
    EXPECT_FLOAT_EQ(low[1], -50.0f);
    EXPECT_NEAR(high[0], 50.0f, 1e-4f);
    EXPECT_NEAR(high[1], 50.0f, 1e-4f);
    // The first cell's corners in order, then the second cell starts a step on.
    const float cell[4][2] = {{-50.0f, -50.0f}, {-43.75f, -50.0f}, {-43.75f, -43.75f}, {-50.0f, -43.75f}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(vertices[size_t(k)].x, cell[k][0]);
        EXPECT_FLOAT_EQ(vertices[size_t(k)].z, cell[k][1]);
    }
    EXPECT_FLOAT_EQ(vertices[0].u, 0.0f);
    EXPECT_FLOAT_EQ(vertices[0].v, 0.0f);
    EXPECT_FLOAT_EQ(vertices[4].x, -43.75f);
    CBoundingBox box;
    ring->GetLocalBoundingBox(&box);
    EXPECT_FLOAT_EQ(box.GetMin().x, -50.0f);
    EXPECT_FLOAT_EQ(box.GetMin().y, 0.0f);
    EXPECT_FLOAT_EQ(box.GetMin().z, -50.0f);
    EXPECT_FLOAT_EQ(box.GetMax().x, 50.0f);
    EXPECT_FLOAT_EQ(box.GetMax().y, 10.0f);
    EXPECT_FLOAT_EQ(box.GetMax().z, 50.0f);
}

TEST_F(SelectionGraphicTest, CornersLieOverTheGroundNeverBelow31AndFlatOnTheClothMap)
{
    CScopedRingGround ground;
    SmartPtr<CSelectionGraphic> ring = MakeRing();
    ASSERT_TRUE(ring);
    // Across the step from the low half (x < 400) to the high one.
    const float worldX = 400.0f;
    const float worldY = 20.0f;
    const float worldZ = 400.0f;
    PlaceRing(*ring, worldX, worldY, worldZ);
    ring->Update(0.0f);
    int32_t low = 0;
    int32_t high = 0;
    for (const SSelectionGraphicVertex& vertex : ring->GetVertices()) {
        const float ground = GetMapHeightAtPosition(vertex.x + worldX, vertex.z + worldZ, 0);
        (ground < CSelectionGraphic::LOWEST_GROUND ? low : high) += 1;
        // One unit over the ground (in the node's space), never under 31.
        EXPECT_FLOAT_EQ(vertex.y + worldY, std::max(ground, 31.0f) + 1.0f);
    }
    EXPECT_GT(low, 0);
    EXPECT_GT(high, 0);

    {
        CScopedClothMapOnly cloth;
        PlaceRing(*ring, worldX, worldY, worldZ);
        ring->Update(0.0f);
        for (const SSelectionGraphicVertex& vertex : ring->GetVertices()) {
            EXPECT_FLOAT_EQ(vertex.y, 31.0f);
        }
    }
    // Kind 3 samples no ground: flat at the world's 0, one unit up.
    SmartPtr<CSelectionGraphic> flat = MakeRing(nullptr, nullptr, nullptr, CSelectionGraphic::FLAT_HEIGHT_MAP_KIND);
    PlaceRing(*flat, worldX, worldY, worldZ);
    flat->Update(0.0f);
    for (const SSelectionGraphicVertex& vertex : flat->GetVertices()) {
        EXPECT_FLOAT_EQ(vertex.y + worldY, 1.0f);
    }
}

TEST_F(SelectionGraphicTest, AMoveRebuildsAtTheNextUpdateNotAtOnce)
{
    CScopedRingGround ground;
    SmartPtr<CSelectionGraphic> ring = MakeRing();
    ASSERT_TRUE(ring);
    PlaceRing(*ring, 150.0f, 0.0f, 150.0f);   // the low half
    ring->Update(0.1f);
    const std::vector<SSelectionGraphicVertex> before = ring->GetVertices();

    PlaceRing(*ring, 650.0f, 0.0f, 150.0f);   // the high half
    EXPECT_TRUE(ring->IsGeometryDirty());
    EXPECT_FLOAT_EQ(ring->GetVertices()[0].y, before[0].y);
    // Nothing is drawn from a mesh that no longer fits its place: the
    // alpha, which every drawn frame pulses, stays.
    const float alpha = ring->GetColor()[3];
    EXPECT_EQ(ring->Render(scene.get()), S_OK);
    EXPECT_FLOAT_EQ(ring->GetColor()[3], alpha);

    ring->Update(0.1f);
    EXPECT_FALSE(ring->IsGeometryDirty());
    EXPECT_FLOAT_EQ(ring->GetVertices()[0].y, 81.0f);
    EXPECT_FLOAT_EQ(before[0].y, 32.0f);
    // Drawn now: half a unit a second of the last frame's 0.1 s.
    EXPECT_EQ(ring->Render(scene.get()), S_OK);
    EXPECT_NEAR(std::fabs(ring->GetColor()[3] - alpha), 0.05f, 1e-5f);
}

TEST_F(SelectionGraphicTest, TheTexturesAtHandChooseTheTechnique)
{
    struct SCase
    {
        bool diffuse, tintable, animated;
        const char* technique;
    };
    const SCase cases[] = {
        {true, true, true, "SelectionGraphicTechnique"},
        {true, false, true, "SelectionGraphicTechnique_Texture_Animated"},
        {true, true, false, "SelectionGraphicTechnique_Texture_Tinting"},
        {true, false, false, "SelectionGraphicTechnique_TextureOnly"},
        {false, true, true, "SelectionGraphicTechnique_Tinting_Animated"},
        {false, true, false, "SelectionGraphicTechnique_TintableOnly"},
        {false, false, true, "SelectionGraphicTechnique_AnimatedOnly"},
        {false, false, false, "SelectionGraphicTechnique_NoTexture"},
    };
    CTestLog log;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.technique);
        SmartPtr<CSelectionGraphic> ring = MakeRing(c.diffuse ? RING_TEST_DIFFUSE : nullptr,
                                                    c.tintable ? RING_TEST_TINTABLE : "",
                                                    c.animated ? RING_TEST_ANIMATED : nullptr);
        ASSERT_TRUE(ring);
        EXPECT_EQ(ring->GetDiffuseTexture() != nullptr, c.diffuse);
        EXPECT_EQ(ring->GetTintableTexture() != nullptr, c.tintable);
        EXPECT_EQ(ring->GetAnimatedTexture() != nullptr, c.animated);
        ring->Update(0.0f);
        EXPECT_FALSE(ring->AreParametersResolved());
        // Looked up where the ring is drawn.
        EXPECT_EQ(ring->Render(scene.get()), S_OK);
        ASSERT_TRUE(ring->AreParametersResolved());
        EXPECT_EQ(ring->GetTechniqueName(), c.technique);
    }
    // The effect file holds every technique the rings ask for.
    EXPECT_EQ(log.Count("WARNING:"), 0u);
    EXPECT_EQ(log.Count("ERROR:"), 0u);
}

TEST_F(SelectionGraphicTest, TheAnimationPulsesForFourSecondsThenStartsAgain)
{
    SmartPtr<CSelectionGraphic> ring = MakeRing();
    ASSERT_TRUE(ring);
    const float pi = 3.14159265f;
    struct SStep
    {
        float seconds;   // added by this update
        float time, scale, alpha;
    };
    const SStep steps[] = {
        {1.0f, 1.0f, 0.8875f, std::sin(pi / 7.0f)},
        {2.5f, 3.5f, 0.98125f, 1.0f},
        {0.25f, 3.75f, 0.990625f, std::sin(0.75f * pi)},
        // At 4 s the cycle starts again, small and clear.
        {0.25f, 0.0f, 0.85f, 0.0f},
        {0.5f, 0.5f, 0.86875f, std::sin(0.5f * pi / 7.0f)},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.time);
        ring->Update(step.seconds);
        EXPECT_NEAR(ring->GetAnimationTime(), step.time, 1e-5f);
        EXPECT_NEAR(ring->GetAnimationScale(), step.scale, 1e-5f);
        EXPECT_NEAR(ring->GetAnimationAlpha(), step.alpha, 1e-5f);
    }
}

TEST_F(SelectionGraphicTest, TheFactoryRefusesWithoutAScene)
{
    CTestLog log;
    EXPECT_EQ(CreateSelectionGraphic(nullptr, 100.0f, 100.0f, nullptr, nullptr, nullptr, -1, 0), nullptr);
    EXPECT_EQ(log.Count("WARNING: CreateSelectionGraphic - invalid parameters"), 1u);
}

// The world map's objects get their rings from the factory the world scene
// sink installs: tinted by the owner, moved with the object, hidden when it
// is deselected and gone with its graphic.
TEST_F(SelectionGraphicTest, TheWorldSinkRingsTheSelectedObjectAndFollowsIt)
{
    CScopedTestWorld world;
    world.AddPlayer();
    world.AddPlayer(0x80FF4000u);
    InstallWorldSceneSink(scene.get());
    {
        SmartPtr<CTestSelectable> object(new CTestSelectable(2, 1));
        object->SetName("Scout");
        object->SetPosition(250.0f, 350.0f, 0.0f);
        object->BuildGraphic(nullptr);
        object->SetSelectedLook(true);
        object->ShowSelectionLook();
        auto* ring = dynamic_cast<CSelectionGraphic*>(object->PeekSelectionCursor());
        ASSERT_NE(ring, nullptr);
        EXPECT_STREQ(ring->GetName(), "SelectionCursor_Scout");
        EXPECT_FLOAT_EQ(ring->GetWidth(), 100.0f);
        EXPECT_FLOAT_EQ(ring->GetColor()[0], 1.0f);
        EXPECT_FLOAT_EQ(ring->GetColor()[1], 64.0f / 255.0f);
        EXPECT_FLOAT_EQ(ring->GetColor()[3], 128.0f / 255.0f);
        GFXMatrix placed;
        ring->GetWorldMatrix(&placed);
        EXPECT_FLOAT_EQ(placed.m[12], 250.0f);
        EXPECT_FLOAT_EQ(placed.m[14], 350.0f);
        ring->Update(0.0f);

        // A step of the object moves its ring, rebuilt at its next update.
        object->SetPosition(300.0f, 350.0f, 0.0f);
        object->SetGraphicPosition(object->GetPosition(), object->GetRotation());
        ring->GetWorldMatrix(&placed);
        EXPECT_FLOAT_EQ(placed.m[12], 300.0f);
        EXPECT_TRUE(ring->IsGeometryDirty());

        object->HideSelectionLook();
        EXPECT_TRUE(ring->IsHidden());
        object->RemoveGraphic();
        EXPECT_EQ(object->PeekSelectionCursor(), nullptr);
    }
    UninstallWorldSceneSink();
    EXPECT_EQ(GetSelectionCursorFactory(), nullptr);
}
