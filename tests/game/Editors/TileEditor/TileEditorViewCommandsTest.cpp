/*
 * Drives a tile editor view through its numbered commands and checks the state each one leaves:
 * grid, snapping, bloom, ground tint, camera target, held object and bounding boxes. The tests
 * that need a view make a fresh one with MakeView, send numbers to ExecuteCommand and read the
 * result back through the getters. Toggles are sent repeatedly, so that both directions are seen.
 * Commands that should do nothing are judged by comparing an SViewSnapshot taken beforehand with
 * one taken after each of them. The choice of post effects and the render mode callback are static
 * functions and are called directly.
 */
#include "game/Editors/TileEditor/TileEditorViewWindow.h"

#include "engine/Core/Hash.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DXSasEngine/DXSASEffect.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/DrawManagerNode.h"
#include "engine/Grid.h"
#include "engine/ICamera.h"
#include "game/SceneNodes/TileEditorBaseGraphic.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignGraphicKey.h"
#include "game/TileDesigns/TileDesignObject.h"
#include "game/TileEditorDrawManagerNode.h"
#include "tests/game/Editors/TileEditor/TileEditorViewTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// What the commands that should change nothing could touch.
struct SViewSnapshot
{
    float targetX = 0.0f;
    float targetZ = 0.0f;
    SVector3 position;
    SVector3 rotation;
    float scale = 0.0f;
    uint32_t cells = 0;
    int32_t snap = 0;
    uint8_t bloom = 0;
    int32_t mode = 0;
    std::vector<int32_t> randomize;
    uint32_t objects = 0;

    // Compares the floats exactly, without a tolerance, because an ignored command must not even
    // recompute a value. A field added to the struct has to be added here and in TakeSnapshot, or
    // a change to it goes unnoticed.
    bool operator==(const SViewSnapshot& other) const
    {
        return targetX == other.targetX && targetZ == other.targetZ && position.x == other.position.x &&
               position.y == other.position.y && position.z == other.position.z &&
               rotation.x == other.rotation.x && rotation.y == other.rotation.y &&
               rotation.z == other.rotation.z && scale == other.scale && cells == other.cells &&
               snap == other.snap && bloom == other.bloom && mode == other.mode && randomize == other.randomize &&
               objects == other.objects;
    }
};

// Reads the camera, the held object and the tile design without checking for null, so the view
// must already have all three.
SViewSnapshot TakeSnapshot(CTileEditorViewWindow& view)
{
    SViewSnapshot shot;
    shot.targetX = view.GetCamera()->GetTargetX();
    // The camera's target is a point on the ground, and its second coordinate is the world's z.
    shot.targetZ = view.GetCamera()->GetTargetY();
    CTileDesignObject* object = view.GetHeldObject();
    shot.position = object->GetPosition();
    shot.rotation = object->GetRotation();
    shot.scale = object->GetScale();
    shot.cells = view.GetGridCellCount();
    shot.snap = view.IsSnapToGrid();
    shot.bloom = view.IsBloomOn();
    shot.mode = view.GetMode();
    // One entry for each flag in order, so the index in the vector is the flag's number.
    for (int32_t flag = 0; flag < CTileEditorViewWindow::RANDOM_COUNT; ++flag) {
        shot.randomize.push_back(view.GetRandomization(flag));
    }
    shot.objects = view.GetTileDesign()->GetObjectCount();
    return shot;
}
} // namespace

using TileEditorViewCommandsTest = TileEditorViewTest;

// ---- Grid ----

TEST_F(TileEditorViewCommandsTest, AFinerGridDoublesTheCellsUpToAHundredAndTwentyEight)
{
    CTileEditorViewWindow& view = MakeView();
    struct SStep
    {
        uint32_t cells;
        float size;
    };
    // The view starts with 4 cells, so the first command gives 8. Cells times size stays at 100 in
    // each row, as in 8 x 12.5 and 128 x 0.78125. The last row repeats 128 to show that a further
    // command leaves the limit alone.
    for (const SStep& step : {SStep{8, 12.5f}, SStep{16, 6.25f}, SStep{32, 3.125f}, SStep{64, 1.5625f},
                              SStep{128, 0.78125f}, SStep{128, 0.78125f}}) {
        view.ExecuteCommand(8);
        EXPECT_EQ(view.GetGridCellCount(), step.cells);
        EXPECT_FLOAT_EQ(view.GetGridCellSize(), step.size) << step.cells;
        // Both grid nodes must still be there after each step, including the last one, which
        // changes no count.
        EXPECT_NE(view.GetGridNode(), nullptr);
        EXPECT_NE(view.GetQuadrantGridNode(), nullptr);
    }
}

TEST_F(TileEditorViewCommandsTest, ACoarserGridHalvesTheCellsDownToOne)
{
    CTileEditorViewWindow& view = MakeView();
    struct SStep
    {
        uint32_t cells;
        float size;
    };
    // From 4 cells the commands give 2, then 1, and the repeated row shows that 1 is the floor.
    for (const SStep& step : {SStep{2, 50.0f}, SStep{1, 100.0f}, SStep{1, 100.0f}}) {
        view.ExecuteCommand(9);
        EXPECT_EQ(view.GetGridCellCount(), step.cells);
        EXPECT_FLOAT_EQ(view.GetGridCellSize(), step.size) << step.cells;
    }
    // And back: the finer grid starts from 1.
    view.ExecuteCommand(8);
    // Had the count sunk to 0, doubling would have left it there; 2 shows that it really stopped
    // at 1.
    EXPECT_EQ(view.GetGridCellCount(), 2u);
}

TEST_F(TileEditorViewCommandsTest, TheGridToggleHidesAndShowsTheGrid)
{
    CTileEditorViewWindow& view = MakeView();
    CGrid* grid = view.GetGridNode();
    ASSERT_NE(grid, nullptr);
    // The start has to be visible, or the first toggle below would prove the opposite of what is
    // meant.
    ASSERT_FALSE(grid->IsHidden());
    view.ExecuteCommand(6);
    // The node is asked from the view again, so the check doesn't depend on the earlier pointer
    // still being the view's grid.
    EXPECT_TRUE(view.GetGridNode()->IsHidden());
    view.ExecuteCommand(6);
    EXPECT_FALSE(view.GetGridNode()->IsHidden());
}

TEST_F(TileEditorViewCommandsTest, SnapAndBloomAreToggles)
{
    CTileEditorViewWindow& view = MakeView();
    // Snapping starts off and bloom starts on, which is why the first command gives 1 here but 0
    // for bloom further down.
    view.ExecuteCommand(7);
    EXPECT_EQ(view.IsSnapToGrid(), 1);
    view.ExecuteCommand(7);
    EXPECT_EQ(view.IsSnapToGrid(), 0);
    view.ExecuteCommand(5);
    EXPECT_EQ(view.IsBloomOn(), 0);
    view.ExecuteCommand(5);
    EXPECT_EQ(view.IsBloomOn(), 1);
}

TEST_F(TileEditorViewCommandsTest, TheGroundLookSwitchesBetweenDarkFlatAndTextured)
{
    CTileEditorViewWindow& view = MakeView();
    CTileEditorBaseGraphic* ground = view.GetBaseGraphic();
    ASSERT_NE(ground, nullptr);
    float tint[4] = {};
    // The first call leaves 0 and 0.25 in the first and fourth components, the second call 1 and
    // 1. The other two components aren't checked.
    view.ExecuteCommand(0);
    ground->GetTintColor(tint);
    EXPECT_FLOAT_EQ(tint[0], 0.0f);
    EXPECT_FLOAT_EQ(tint[3], 0.25f);
    view.ExecuteCommand(0);
    ground->GetTintColor(tint);
    EXPECT_FLOAT_EQ(tint[0], 1.0f);
    EXPECT_FLOAT_EQ(tint[3], 1.0f);
}

// ---- Camera steps ----

TEST_F(TileEditorViewCommandsTest, CameraStepsMoveTheTargetAlongTheViewsGroundAxes)
{
    CTileEditorViewWindow& view = MakeView();
    ICamera* camera = view.GetCamera();
    ASSERT_NE(camera, nullptr);
    // Turned, so that both ground components of each axis count.
    camera->SetRotation(0.9f, 0.7f);
    // The new rotation is brought into the camera before its matrix is read, since the expected
    // steps are computed from that matrix.
    camera->Update(0.0f);
    GFXMatrix matrix;
    camera->GetViewMatrix(&matrix);
    struct SCase
    {
        uint32_t command;
        float x;
        float z;
    };
    // The forward axis lies in elements 2, 6 and 10 and the right axis in 0, 4 and 8. Only the x
    // and z parts are used, and they aren't scaled back to length 1, so a tilted view moves less
    // than 3.5 units along the ground when stepping forward.
    const float fx = matrix.m[2];
    const float fz = matrix.m[10];
    const float rx = matrix.m[0];
    const float rz = matrix.m[8];
    for (const SCase& step : {SCase{12, fx, fz}, SCase{13, rx, rz}, SCase{14, -fx, -fz}, SCase{15, -rx, -rz}}) {
        // Each case starts from the same point, so the steps don't add up. With fx = 0.5, for
        // instance, command 12 would take x from 10 to 11.75.
        camera->MoveTargetTo(10.0f, -20.0f, true);
        view.ExecuteCommand(step.command);
        EXPECT_NEAR(camera->GetTargetX(), 10.0f + 3.5f * step.x, 1e-4f) << step.command;
        EXPECT_NEAR(camera->GetTargetY(), -20.0f + 3.5f * step.z, 1e-4f) << step.command;
    }
    // No clamping: a step may leave the hundred units.
    camera->MoveTargetTo(99.5f, 99.5f, true);
    view.ExecuteCommand(12);
    view.ExecuteCommand(13);
    // The two steps simply add up: 3.5 times the x parts of both axes on top of 99.5, with no
    // limit applied in between.
    EXPECT_NEAR(camera->GetTargetX(), 99.5f + 3.5f * (fx + rx), 1e-4f);
}

// ---- Nudges and randomisation ----

TEST_F(TileEditorViewCommandsTest, RotationAndPositionNudgesChangeTheHeldObject)
{
    CTileEditorViewWindow& view = MakeView();
    CTileDesignObject* object = view.GetHeldObject();
    ASSERT_NE(object, nullptr);
    struct SCase
    {
        uint32_t command;
        SVector3 rotation;
        SVector3 position;
    };
    // The commands come in pairs, plus then minus, for x, y and z: 0.1 for a rotation and 0.25 for
    // a position. The zeros matter too, since they demand that the other five values stay as they
    // were.
    for (const SCase& nudge : {SCase{21, {0.1f, 0, 0}, {}}, SCase{22, {-0.1f, 0, 0}, {}},
                               SCase{23, {0, 0.1f, 0}, {}}, SCase{24, {0, -0.1f, 0}, {}},
                               SCase{25, {0, 0, 0.1f}, {}}, SCase{26, {0, 0, -0.1f}, {}},
                               SCase{34, {}, {0.25f, 0, 0}}, SCase{35, {}, {-0.25f, 0, 0}},
                               SCase{36, {}, {0, 0.25f, 0}}, SCase{37, {}, {0, -0.25f, 0}},
                               SCase{38, {}, {0, 0, 0.25f}}, SCase{39, {}, {0, 0, -0.25f}}}) {
        // Set anew for each row so that nudges don't pile up. The six values differ, so a nudge on
        // the wrong axis shows: command 22 must give a rotation of 0.9, 2, 3 and leave the
        // position at 4, 5, 6.
        object->SetRotation(SVector3{1.0f, 2.0f, 3.0f});
        object->SetPosition(SVector3{4.0f, 5.0f, 6.0f});
        view.ExecuteCommand(nudge.command);
        const SVector3& rotation = object->GetRotation();
        const SVector3& position = object->GetPosition();
        EXPECT_NEAR(rotation.x, 1.0f + nudge.rotation.x, 1e-6f) << nudge.command;
        EXPECT_NEAR(rotation.y, 2.0f + nudge.rotation.y, 1e-6f) << nudge.command;
        EXPECT_NEAR(rotation.z, 3.0f + nudge.rotation.z, 1e-6f) << nudge.command;
        EXPECT_NEAR(position.x, 4.0f + nudge.position.x, 1e-6f) << nudge.command;
        EXPECT_NEAR(position.y, 5.0f + nudge.position.y, 1e-6f) << nudge.command;
        EXPECT_NEAR(position.z, 6.0f + nudge.position.z, 1e-6f) << nudge.command;
    }
}

TEST_F(TileEditorViewCommandsTest, EachRandomisationCommandFlipsItsOwnFlag)
{
    CTileEditorViewWindow& view = MakeView();
    struct SCase
    {
        uint32_t command;
        int32_t flag;
    };
    // The commands don't follow one axis order: rotation about y comes first at 27, the positions
    // follow at 28 to 30, and the x and z rotations come after them. Hence each pair is written
    // out.
    for (const SCase& toggle :
         {SCase{27, CTileEditorViewWindow::RANDOM_ROTATION_Y}, SCase{28, CTileEditorViewWindow::RANDOM_POSITION_X},
          SCase{29, CTileEditorViewWindow::RANDOM_POSITION_Y}, SCase{30, CTileEditorViewWindow::RANDOM_POSITION_Z},
          SCase{31, CTileEditorViewWindow::RANDOM_ROTATION_X}, SCase{32, CTileEditorViewWindow::RANDOM_ROTATION_Z},
          SCase{33, CTileEditorViewWindow::RANDOM_SCALE}}) {
        view.ExecuteCommand(toggle.command);
        // Looks at all the flags, not just the one that was flipped, so a command that touches a
        // neighbour fails.
        for (int32_t flag = 0; flag < CTileEditorViewWindow::RANDOM_COUNT; ++flag) {
            EXPECT_EQ(view.GetRandomization(flag), flag == toggle.flag ? 1 : 0) << toggle.command << " " << flag;
        }
        // Flipping back leaves all flags off for the next row, which its inner loop relies on.
        view.ExecuteCommand(toggle.command);
        EXPECT_EQ(view.GetRandomization(toggle.flag), 0) << toggle.command;
    }
}

TEST_F(TileEditorViewCommandsTest, TheCommandsWithoutActionAndThoseAboveThirtyNineChangeNothing)
{
    CTileEditorViewWindow& view = MakeView();
    // Moved away from the origin, so that a command which reset the position would be noticed.
    view.GetHeldObject()->SetPosition(SVector3{1.0f, 2.0f, 3.0f});
    const SViewSnapshot before = TakeSnapshot(view);
    // Covers the gaps inside the range and numbers beyond its end; the largest unsigned value
    // would show up a command that is treated as -1.
    for (uint32_t command : {3u, 4u, 16u, 17u, 18u, 19u, 20u, 40u, 41u, 100u, 0xFFFFFFFFu}) {
        view.ExecuteCommand(command);
        // Each comparison is with the state before the first command, so once something has
        // changed the later commands may fail with it: the first number reported is the one to
        // look at.
        EXPECT_TRUE(TakeSnapshot(view) == before) << command;
    }
}

// ---- Post effects ----

TEST_F(TileEditorViewCommandsTest, BloomShowsWithoutHDRAndHDRLightingWithIt)
{
    struct SCase
    {
        uint8_t bloom;
        int32_t hdr;
        int32_t bloomOn;
        int32_t hdrOn;
    };
    // The bloom switch governs both effects and HDR only picks which one runs: bloom 1 with HDR 1
    // gives HDR lighting alone, while bloom 0 gives neither whatever HDR says.
    for (const SCase& row : {SCase{1, 0, 1, 0}, SCase{1, 1, 0, 1}, SCase{0, 0, 0, 0}, SCase{0, 1, 0, 0}}) {
        const CTileEditorViewWindow::SPostEffectSwitches switches =
            CTileEditorViewWindow::ChoosePostEffects(row.bloom, row.hdr);
        // The cast makes the message print a number; a uint8_t would be written as a character.
        EXPECT_EQ(switches.bloom, row.bloomOn) << int(row.bloom) << " " << row.hdr;
        EXPECT_EQ(switches.hdr, row.hdrOn) << int(row.bloom) << " " << row.hdr;
    }
}

TEST_F(TileEditorViewCommandsTest, TheBloomToggleSwitchesTheViewsEffects)
{
    CTileEditorViewWindow& view = MakeView();
    CDXSASEngine* engine = view.GetDXSASEngine();
    ASSERT_NE(engine, nullptr);
    // FindEffect hands out a reference each.
    SmartPtr<CDXSASEffect> bloom;
    SmartPtr<CDXSASEffect> hdr;
    bloom.Attach(engine->FindEffect("BloomEffect"));
    hdr.Attach(engine->FindEffect("HDRLighting"));
    ASSERT_TRUE(bloom);
    ASSERT_TRUE(hdr);
    // The shell's HDR switch is off: bloom alone, then neither.
    EXPECT_EQ(bloom->IsEnabled(), 1);
    EXPECT_EQ(hdr->IsEnabled(), 0);
    view.ExecuteCommand(5);
    EXPECT_EQ(bloom->IsEnabled(), 0);
    EXPECT_EQ(hdr->IsEnabled(), 0);
    view.ExecuteCommand(5);
    EXPECT_EQ(bloom->IsEnabled(), 1);
}

TEST_F(TileEditorViewCommandsTest, TheRenderModeCommandMapsTheThreePassesAndLeavesOthers)
{
    // The callback works on the node alone, so the test makes one without a view and must release
    // it itself.
    CTileEditorDrawManagerNode* node = CreateTileEditorDrawManagerNode(nullptr, nullptr, 0);
    ASSERT_NE(node, nullptr);
    struct SCase
    {
        const char* pass;
        int32_t mode;
    };
    // Each row starts from mode 1, so "unchanged" is told from mode 0.
    for (const SCase& row : {SCase{"scene", 0}, SCase{"terrain_edgedetect", 2}, SCase{"render_outline", 3},
                             SCase{"map_and_icons", 1}, SCase{"render_text_and_units", 1}, SCase{"bogus", 1}}) {
        node->SetRenderMode(1);
        // The callback reports 1 in each case tried here, also for a pass it doesn't act on, so
        // the return value doesn't tell whether the mode changed; the node has to be asked.
        EXPECT_EQ(CTileEditorViewWindow::SetRenderModeCallback(nullptr, HashName(row.pass), nullptr, node), 1);
        EXPECT_EQ(node->GetRenderMode(), row.mode) << row.pass;
    }
    // Starts from 2 rather than 1, so an unmatched hash is seen to keep the current mode and not
    // to fall back to 1.
    node->SetRenderMode(2);
    EXPECT_EQ(CTileEditorViewWindow::SetRenderModeCallback(nullptr, 12345u, nullptr, node), 1);
    EXPECT_EQ(node->GetRenderMode(), 2);
    node->Release();

    // Another kind of node, or none, is left alone.
    CDrawManagerNode* other = TakeNode();
    ASSERT_NE(other, nullptr);
    // The node comes from outside and may be of another kind, so the callback has to check it
    // before using it as a tile editor node; here it must return normally for a plain node and for
    // null.
    EXPECT_EQ(CTileEditorViewWindow::SetRenderModeCallback(nullptr, HashName("scene"), nullptr, other), 1);
    EXPECT_EQ(CTileEditorViewWindow::SetRenderModeCallback(nullptr, HashName("scene"), nullptr, nullptr), 1);
    other->Release();
}

TEST_F(TileEditorViewCommandsTest, TheBoundingBoxToggleShowsTheBoxOfEveryObjectsGraphic)
{
    CTileEditorViewWindow& view = MakeView();
    CTileDesign* design = view.GetTileDesign();
    // Two objects with stand-in graphics, and one without any.
    std::vector<SmartPtr<CSceneNode>> graphics;
    for (const char* name : {"BoxA", "BoxB", "NoGraphic"}) {
        SmartPtr<CTileDesignObject> source(new CTileDesignObject());
        source->SetKeepAlive(0);
        source->SetInternalName(name, 1);
        // The design stores a copy, so the source object isn't the one the command will reach.
        ASSERT_EQ(design->AddObjectCopy(source.Get()), 1);
        if (std::string(name) == "NoGraphic") {
            // This object stays in the design without a graphic, which makes the command pass over
            // one that has nothing to show a box for.
            continue;
        }
        SmartPtr<CTileDesignObject> placed;
        // Looks up the design's own copy by name; a graphic registered on the source would be
        // missed by the command.
        placed.Attach(design->FindObject(name));
        ASSERT_TRUE(placed);
        SmartPtr<CSceneNode> graphic(new CSceneNode());
        placed->RegisterGraphic(graphic.Get(), nullptr, nullptr, 0, nullptr, GetDefaultTileDesignLighting());
        // Keeps a reference of its own, so the nodes can still be asked after each command.
        graphics.push_back(graphic);
    }
    // The boxes start hidden, so the first command shows them, the second hides them and the third
    // shows them again, with both graphics in the same state each time.
    for (bool shown : {true, false, true}) {
        view.ExecuteCommand(1);
        for (const SmartPtr<CSceneNode>& graphic : graphics) {
            EXPECT_EQ(graphic->GetShowBoundingBox(), shown);
        }
    }
}
