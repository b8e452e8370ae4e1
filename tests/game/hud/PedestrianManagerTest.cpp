/*
 * Tests the pedestrians that walk a tile design's paths, from heading and colours to population,
 * movement, drawing and shutdown. A typical test gives a manager a design, calls Populate to
 * create figures on its paths, then Update to advance and place them and Render to draw them.
 * Managers, motion paths and the ground query are shared by the whole program, so tests must put
 * them back. SHeldManager does this for the managers and paths when it goes out of scope.
 */
#include "game/hud/PedestrianManager.h"

#include "engine/Core/SceneMatrix.h"
#include "engine/Core/SmartPtr.h"
#include "engine/IBSplineMotionPath.h"
#include "game/Graphics/CharacterGraphic.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/hud/PedestrianMotionPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/hud/PedestrianTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
constexpr float TEST_PI = 3.14159265358979f;

// A manager the test holds, put back on the shutdown list's terms at the end.
struct SHeldManager
{
    CPedestrianManager* manager = CreatePedestrianManager();
    // The order matters. The design is let go while the test's reference still keeps the manager
    // alive, then that reference is dropped, and then the shutdown list gives up its own. The
    // cached walks are cleared last, when this manager no longer has a use for them.
    ~SHeldManager()
    {
        manager->SetTileDesign(nullptr);
        manager->Release();
        ReleasePedestrianManagers();
        ClearPedestrianMotionPaths();
    }
    CPedestrianManager* operator->() const { return manager; }
};

// The ground query is a bare function pointer with no context argument, so the test hands it the
// height through this variable.
float s_QueriedGround = 0.0f;
bool AnswerGround(float /*x*/, float /*z*/, float* height)
{
    *height = s_QueriedGround;
    return true;
}
} // namespace

class PedestrianManagerTest : public PedestrianTestFixture
{
};

TEST(PedestrianHeading, FacesTheWayItWalks)
{
    struct SCase { const char* name; float x; float z; float yaw; };
    // The yaw is not reduced to one turn: -x gives 2.5 pi, not 0.5 pi, and no tangent gives the
    // same. The diagonal lies halfway between -z (2 pi) and +x (1.5 pi). In the flat band z counts
    // as 0; a z of 0.00009 taken at face value would turn the yaw by about 0.00009, more than the
    // tolerance of 0.00001.
    const SCase cases[] = {
        {"+z", 0.0f, 1.0f, TEST_PI},
        {"-z", 0.0f, -1.0f, 2.0f * TEST_PI},
        {"+x, t.z 0", 1.0f, 0.0f, 1.5f * TEST_PI},
        {"-x, t.z 0", -1.0f, 0.0f, 2.5f * TEST_PI},
        {"+x within the flat band", 1.0f, 0.00009f, 1.5f * TEST_PI},
        {"no tangent", 0.0f, 0.0f, 2.5f * TEST_PI},
        {"diagonal behind", 1.0f, -1.0f, 1.75f * TEST_PI},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(CPedestrianManager::GetHeadingYaw(c.x, c.z), c.yaw, 1e-5f);
    }
}

TEST(PedestrianColors, WithoutALocalPlayerEveryColourIsZero)
{
    float colours[CPedestrianManager::COLOR_COUNT][4];
    // Filled with 9 beforehand, so a channel that BuildColorTable leaves unwritten is caught and
    // cannot pass as zero.
    for (auto& colour : colours) {
        for (float& channel : colour) {
            channel = 9.0f;
        }
    }
    CPedestrianManager::BuildColorTable(colours);
    for (const auto& colour : colours) {
        for (float channel : colour) {
            EXPECT_EQ(channel, 0.0f);
        }
    }
}

TEST_F(PedestrianManagerTest, PopulationCountsFiguresByDensityAndAlternatesTheModels)
{
    StartScene();
    struct SCase { const char* name; uint32_t paths; float density; HRESULT result; uint32_t figures; };
    // The number of figures is paths times density, cut to a whole number: 3 * 0.5 = 1.5 gives 1,
    // 2 * 0.34 = 0.68 gives 0, and 3 * 1.2 = 3.6 gives 3. A result of 0 fails, and so does one
    // above the number of paths, such as 3 * 1.34 = 4.02; it is not lowered to fit and creates no
    // figures.
    const SCase cases[] = {
        {"one a path", 3, 1.0f, S_OK, 3},
        {"half of three is one", 3, 0.5f, S_OK, 1},
        {"a third of two is none", 2, 0.34f, E_FAIL, 0},
        {"truncated down to the paths", 3, 1.2f, S_OK, 3},
        {"more than the paths", 3, 1.34f, E_FAIL, 0},
        {"no paths", 0, 1.0f, E_FAIL, 0},
        {"negative", 3, -1.0f, E_FAIL, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the manager and so destroyed after it, once the manager has let go of
        // the design.
        SPedestrianDesign design("TD_Walkers", c.paths);
        SHeldManager manager;
        manager->SetTileDesign(design.design);
        EXPECT_EQ(manager->Populate(c.density, scene.get()), c.result);
        ASSERT_EQ(manager->GetPedestrianCount(), c.figures);
        for (uint32_t i = 0; i < c.figures; ++i) {
            CCharacterGraphic* node = manager->GetPedestrianNode(i);
            ASSERT_NE(node, nullptr);
            // Figures take the paths in order from the first, so a lower density leaves the later
            // paths empty.
            EXPECT_EQ(manager->GetPedestrianPathIndex(i), i);
            EXPECT_NE(manager->GetPedestrianMotionPath(i), nullptr);
            EXPECT_EQ(node->GetModelFileName(), i % 2 == 0 ? CPedestrianManager::FEMALE_MODEL
                                                           : CPedestrianManager::MALE_MODEL);
            EXPECT_EQ(node->GetAnimationPackName(), CPedestrianManager::ANIMATION_PACK);
            EXPECT_EQ(node->GetShadowDecalName(), CPedestrianManager::SHADOW_DECAL);
            // No world, no local player: colour 5 is no exception.
            EXPECT_EQ(node->GetColor(5)[0], 0.0f);
            EXPECT_EQ(node->GetColor(5)[3], 0.0f);
            // The pack's walk plays, not the model's own first animation.
            EXPECT_EQ(node->GetDefaultAnimation(), 4);
        }
        if (c.figures == 0) {
            EXPECT_EQ(manager->Render(scene.get()), E_FAIL);
        }
    }
}

TEST_F(PedestrianManagerTest, PopulatingWithoutADesignLogsAndFails)
{
    StartScene();
    SHeldManager manager;
    CTestLog log;
    EXPECT_EQ(manager->Populate(1.0f, scene.get()), E_FAIL);
    EXPECT_EQ(log.Count("CPedestrianManager FAILED to populate because tile design is NULL"), 1u);
    EXPECT_EQ(manager->Render(nullptr), E_FAIL);
}

TEST_F(PedestrianManagerTest, UpdateWrapsOnlyPastTheTotalAndPlacesTheFigureOnTheGround)
{
    StartScene();
    SPedestrianDesign design("TD_Walkers");
    // Along +z: six points, 2 s each, 12 s in all.
    design.AddStraightPath("North", SVector3{0, 0, 0}, SVector3{0, 0, 10.0f}, 2.0f);
    // Every time 0: the walk never wraps.
    design.AddStraightPath("Still", SVector3{0, 0, 0}, SVector3{10.0f, 0, 0}, 0.0f);
    SHeldManager manager;
    manager->SetTileDesign(design.design);
    manager->SetScale(0.5f);
    ASSERT_EQ(manager->Populate(1.0f, scene.get()), S_OK);
    ASSERT_FLOAT_EQ(manager->GetPedestrianMotionPath(0)->GetDuration(), 12.0f);

    GFXMatrix world;
    SetTranslationMatrix(world.m, 100.0f, 3.0f, 200.0f);
    struct SStep { float seconds; float north; float still; };
    // Each step adds to the time the last one left. For North, 0.5 + 25 = 25.5, less two rounds of
    // 12, is 1.5, so wrapping must keep the remainder and allow several rounds. Still has a total
    // of 0 and no round to subtract, so its time just adds up to 37.5.
    const SStep steps[] = {
        {5.0f, 5.0f, 5.0f},
        {7.0f, 12.0f, 12.0f},   // exactly the total: kept
        {0.5f, 0.5f, 12.5f},    // beyond it: wrapped once
        {25.0f, 1.5f, 37.5f},   // twice
    };
    for (const SStep& step : steps) {
        EXPECT_EQ(manager->Update(step.seconds, world, 3.0f), S_OK);
        EXPECT_FLOAT_EQ(manager->GetPedestrianTime(0), step.north);
        EXPECT_FLOAT_EQ(manager->GetPedestrianTime(1), step.still);
    }

    // Flat ground: the figure stands at its instance's base. Its matrix is
    // scale, the turn of a walk along +z (half round) and its place.
    GFXVector3 position;
    // Evaluated at 1.5, the time North has after the last step.
    manager->GetPedestrianMotionPath(0)->Evaluate(1.5f, &position, nullptr);
    GFXMatrix placed;
    manager->GetPedestrianNode(0)->GetWorldMatrix(&placed);
    // Half a turn has a cosine of -1, which the scale of 0.5 makes -0.5 on both axes. The position
    // below is the path's own, without the 100 and 200 of the world matrix, so the figure's matrix
    // is relative to its instance.
    EXPECT_NEAR(placed.m[0], -0.5f, 1e-4f);
    EXPECT_NEAR(placed.m[10], -0.5f, 1e-4f);
    EXPECT_NEAR(placed.m[12], position.x, 1e-4f);
    EXPECT_NEAR(placed.m[13], 0.0f, 1e-4f);
    EXPECT_NEAR(placed.m[14], position.z, 1e-4f);

    // A ground the terrain answers: its height less the base height.
    s_QueriedGround = 8.0f;
    SetPedestrianGroundQuery(&AnswerGround);
    // Zero seconds places the figure again without moving it along its path, so only the height
    // changes: 8 - 3 = 5.
    manager->Update(0.0f, world, 3.0f);
    // The query is global and is removed at once, so that it does not answer for later tests.
    SetPedestrianGroundQuery(nullptr);
    manager->GetPedestrianNode(0)->GetWorldMatrix(&placed);
    EXPECT_NEAR(placed.m[13], 5.0f, 1e-4f);
}

TEST_F(PedestrianManagerTest, TheLevelOfDetailSwitchesEveryFigureOff)
{
    StartScene();
    SPedestrianDesign design("TD_Walkers", 2);
    SHeldManager manager;
    manager->SetTileDesign(design.design);
    // Index 7 is set before the scene has that many calculators, which gives the first count its
    // out-of-range case.
    manager->SetLODIndex(7);
    ASSERT_EQ(manager->Populate(1.0f, scene.get()), S_OK);
    GFXMatrix world;
    manager->Update(0.5f, world, 0.0f);

    // The records are reset for each call, so the count covers one Render, with one indexed draw
    // per figure. Render must succeed even when the level of detail leaves nothing to draw.
    const auto drawCount = [&]() {
        device->BeginScene();
        device->ResetCallRecords();
        const HRESULT hr = manager->Render(scene.get());
        device->EndScene();
        EXPECT_TRUE(SUCCEEDED(hr));
        return device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).count;
    };
    // Outside a short table the factor is 1: both figures draw.
    EXPECT_EQ(drawCount(), 2u);
    // Eight calculators make index 7 valid. The two values lie on either side of the limit:
    // 0.00009 switches the figures off, while 0.0001 itself still draws.
    scene->SetLODCalculatorCount(8);
    scene->SetLODValue(7, 0.00009f);
    EXPECT_EQ(drawCount(), 0u);
    scene->SetLODValue(7, 0.0001f);
    EXPECT_EQ(drawCount(), 2u);
    manager->SetHidden(true);
    EXPECT_TRUE(manager->GetPedestrianNode(0)->IsHidden());
    EXPECT_TRUE(manager->GetPedestrianNode(1)->IsHidden());
}

TEST_F(PedestrianManagerTest, WalksAreSharedByDesignAndPathAndGoWhenTheDesignUnloads)
{
    StartScene();
    // Made through the design manager, because the test later unloads it by name.
    CTileDesign* registered = CTileDesignManager::CreateTileDesign("TD_Pedestrian_Walks", "Walks", 1);
    ASSERT_NE(registered, nullptr);
    registered->AddPath("Walk0");
    registered->AddWaypointToPath(0, {0, 0, 0}, {0, 0, 1}, 1.0f, -1);
    {
        // At the closing brace second is destroyed first, and its destructor empties the shutdown
        // list for both. The first manager survives that on the reference the test holds, which
        // its own destructor then releases.
        SHeldManager first;
        SHeldManager second;
        first->SetTileDesign(registered);
        second->SetTileDesign(registered);
        ASSERT_EQ(first->Populate(1.0f, scene.get()), S_OK);
        ASSERT_EQ(second->Populate(1.0f, scene.get()), S_OK);
        EXPECT_EQ(first->GetPedestrianMotionPath(0), second->GetPedestrianMotionPath(0));
        EXPECT_EQ(GetPedestrianMotionPathCount(), 1u);
        // Both managers and the test give up the design before it is unloaded.
        first->SetTileDesign(nullptr);
        second->SetTileDesign(nullptr);
        registered->Release();
        // The same name in another letter case is the same design.
        EXPECT_TRUE(CTileDesignManager::UnloadTileDesign("td_pedestrian_walks"));
        // Checked inside the braces, because the managers' destructors clear the walks anyway and
        // would hide a walk that outlived its design.
        EXPECT_EQ(GetPedestrianMotionPathCount(), 0u);
    }
}

TEST_F(PedestrianManagerTest, ShutdownReportsManagersStillHeld)
{
    CPedestrianManager* kept = CreatePedestrianManager();
    CPedestrianManager* dropped = CreatePedestrianManager();
    // Dropping the creator's reference does not destroy the manager: the shutdown list holds one
    // too, so the count stays at 2.
    dropped->Release();
    ASSERT_EQ(GetPedestrianManagerCount(), 2u);
    CTestLog log;
    ReleasePedestrianManagers();
    EXPECT_EQ(GetPedestrianManagerCount(), 0u);
    // Only the kept manager is reported. Its two references are the test's and the list's, so the
    // line is written before the list lets go, and the Release below is the last one and returns
    // 0.
    EXPECT_EQ(log.Count("CPedestrianManager LEAKED  ptr: "), 1u);
    EXPECT_EQ(log.Count("refs: 2"), 1u);
    EXPECT_EQ(kept->Release(), 0);
}
