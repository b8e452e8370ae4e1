#include "engine/GUI/ModelViewWindow.h"

#include "engine/BackgroundNode.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DXSasEngine/DXSASDrawManagerNode.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/DrawManagerNode.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/IBackground.h"
#include "engine/ICamera.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/GUI/GuiDrawFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
constexpr float TWO_PI = 6.2831853f;

struct SViewReport
{
    uint32_t message;
    uintptr_t param;
    uintptr_t data;
};

std::vector<SViewReport> s_ViewReports;   // what the owner heard

intptr_t ViewOwnerCallback(MWin* /*window*/, uint32_t message, uintptr_t param, uintptr_t data)
{
    s_ViewReports.push_back({message, param, data});
    return 1;
}

// The angle from a to b, folded into (-pi, pi].
float AngleBetween(float a, float b)
{
    float d = std::fmod(b - a, TWO_PI);
    if (d > TWO_PI / 2.0f) {
        d -= TWO_PI;
    } else if (d <= -TWO_PI / 2.0f) {
        d += TWO_PI;
    }
    return d;
}

// A model view of 800 x 600 at the screen's corner under an owner that
// records what it hears.
struct SModelViewFixture
{
    SModelViewFixture() : view(&owner)
    {
        owner.SetSize(800, 600);
        owner.SetMessageCallback(&ViewOwnerCallback);
        view.SetPosition(0, 0);
        view.SetSize(800, 600);
        view.RecalculateRects();
        s_ViewReports.clear();
    }
    ~SModelViewFixture() { ResetGuiState(); }

    intptr_t Send(uint32_t code, uintptr_t param = 0, uintptr_t data = 0)
    {
        return view.CallMessageCallback(MakeMWinMessage(code, view.GetId()), param, data);
    }
    ICamera& Camera() { return *view.GetCamera(); }

    MWin owner;
    CModelViewWindow view;
};
} // namespace

TEST(ModelViewWindow, StartsWithItsSceneCameraAndViewport)
{
    SModelViewFixture f;
    ASSERT_NE(f.view.GetScene(), nullptr);
    ASSERT_NE(f.view.GetCamera(), nullptr);
    EXPECT_EQ(f.view.GetName(), "ModelView");
    EXPECT_TRUE(f.Camera().IsYUp());
    float clear[4];
    f.view.GetScene()->GetClearColor(clear);
    EXPECT_FLOAT_EQ(clear[3], 1.0f);
    // Looking down at 45 degrees, from five eighths of a turn round.
    EXPECT_NEAR(f.Camera().GetPitch(), TWO_PI / 8.0f, 1e-5f);
    EXPECT_NEAR(f.Camera().GetYaw(), 5.0f * TWO_PI / 8.0f, 1e-5f);
    // Shown at once: no layout to wait for.
    f.view.Show();
    EXPECT_FALSE(f.view.IsHidden(false));

    // The viewport follows the window on the screen; a window reaching
    // left of the screen starts it at 0.
    f.owner.SetPosition(30, 40);
    f.view.SetSize(200, 100);
    f.view.RecalculateRects();
    GFXViewport camera;
    f.Camera().GetViewport(&camera);
    EXPECT_EQ(camera.x, 30u);
    EXPECT_EQ(camera.y, 40u);
    EXPECT_EQ(camera.width, 200u);
    EXPECT_EQ(f.view.GetViewport().height, 100u);
    f.view.SetPosition(-50, 0);
    f.view.RecalculateRects();
    EXPECT_EQ(f.view.GetViewport().x, 0u);
    EXPECT_EQ(f.view.GetViewport().width, 200u);
}

TEST(ModelViewWindow, TurnsOnceInTenSecondsOfTicks)
{
    SModelViewFixture f;
    const float start = f.Camera().GetYaw();
    for (int tick = 0; tick < 50; ++tick) {
        EXPECT_EQ(f.Send(MWIN_TICK, 100), 0);
    }
    EXPECT_NEAR(std::fabs(AngleBetween(start, f.Camera().GetYaw())), TWO_PI / 2.0f, 1e-3f);
    EXPECT_NEAR(f.view.GetScene()->GetTotalTime(), 5.0f, 1e-4f);
    for (int tick = 0; tick < 50; ++tick) {
        f.Send(MWIN_TICK, 100);
    }
    EXPECT_NEAR(AngleBetween(start, f.Camera().GetYaw()), 0.0f, 1e-3f);

    // Paused, the scene's time stands while the turn goes on; switched off,
    // nothing turns.
    f.view.SetPaused(true);
    f.Send(MWIN_TICK, 2500);
    EXPECT_NEAR(std::fabs(AngleBetween(start, f.Camera().GetYaw())), TWO_PI / 4.0f, 1e-3f);
    EXPECT_NEAR(f.view.GetScene()->GetTotalTime(), 10.0f, 1e-4f);
    f.view.SetAutoRotate(false);
    const float stopped = f.Camera().GetYaw();
    f.Send(MWIN_TICK, 2500);
    EXPECT_FLOAT_EQ(f.Camera().GetYaw(), stopped);
}

TEST(ModelViewWindow, WheelZoomsTenOrAThousandWithShift)
{
    struct SCase
    {
        const char* name;
        int16_t delta;
        uint16_t modifiers;
        float change;
    };
    const SCase cases[] = {
        {"notch in", 120, 0, -10.0f},
        {"notch out", -120, 0, 10.0f},
        {"notch in with Shift", 120, 0x8000, -1000.0f},
        {"two notches out with Shift", -240, 0x8000, 2000.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SModelViewFixture f;
        f.view.SetUserValue(1);
        f.Camera().SetZoomLimits(0.0f, 100000.0f);
        f.Camera().SetZoom(5000.0f, true);
        const uintptr_t param = (uintptr_t(uint16_t(c.delta)) << 16) | c.modifiers;
        const uintptr_t data = PackGuiPoint(10, 20);
        EXPECT_EQ(f.Send(MWIN_WHEEL, param, data), 1);
        EXPECT_NEAR(f.Camera().GetZoom(), 5000.0f + c.change, 1e-2f);
        ASSERT_EQ(s_ViewReports.size(), 1u);
        EXPECT_EQ(s_ViewReports[0].message, MakeMWinMessage(CModelViewWindow::MSG_VIEW_ZOOMED, f.view.GetId()));
        EXPECT_EQ(s_ViewReports[0].param, param);
        EXPECT_EQ(s_ViewReports[0].data, data);
    }

    // The camera's own limits: a notch with Shift toward the target stops at
    // the near distance, never on the target.
    {
        SModelViewFixture f;
        f.view.SetUserValue(1);
        f.Camera().SetZoom(1000.0f, true);
        f.Send(MWIN_WHEEL, (uintptr_t(120) << 16) | 0x8000, 0);
        EXPECT_GE(f.Camera().GetZoom(), 10.0f);
        EXPECT_LT(f.Camera().GetZoom(), 11.0f);
    }

    // Without its user value the window does not take the wheel.
    SModelViewFixture f;
    const float zoom = f.Camera().GetZoom();
    EXPECT_EQ(f.Send(MWIN_WHEEL, uintptr_t(120) << 16, 0), 0);
    EXPECT_FLOAT_EQ(f.Camera().GetZoom(), zoom);
    EXPECT_TRUE(s_ViewReports.empty());
}

TEST(ModelViewWindow, DragPanIsCutToTheMaximumStep)
{
    struct SCase
    {
        const char* name;
        int32_t fromX;
        int32_t toX;
        bool cut;
    };
    const SCase cases[] = {
        {"across the view", 100, 700, true},
        {"one pixel", 400, 401, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SModelViewFixture f;
        f.view.SetDragPanEnabled(true);
        GFXVector2 from;
        GFXVector2 to;
        ASSERT_EQ(f.Camera().PickGroundPoint2D(c.fromX, 300, &from), S_OK);
        ASSERT_EQ(f.Camera().PickGroundPoint2D(c.toX, 300, &to), S_OK);
        const float dx = from.x - to.x;
        const float dy = from.y - to.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // The long drag covers many times the step, the short one less.
        EXPECT_EQ(length > 10.0f, c.cut);
        const float scale = c.cut ? 10.0f / length : 1.0f;
        const float startX = f.Camera().GetTargetX();
        const float startY = f.Camera().GetTargetY();

        // By the mouse: the left button captures, the move pans, up releases.
        EXPECT_EQ(f.Send(MWIN_LEFT_DOWN, 0, PackGuiPoint(c.fromX, 300)), 1);
        EXPECT_EQ(MWin::GetMouseCaptureWindow(), &f.view);
        EXPECT_EQ(f.Send(MWIN_MOUSE_MOVE, 0, PackGuiPoint(c.toX, 300)), 1);
        EXPECT_EQ(f.Send(MWIN_LEFT_UP, 0, PackGuiPoint(c.toX, 300)), 1);
        EXPECT_EQ(MWin::GetMouseCaptureWindow(), nullptr);
        EXPECT_NEAR(f.Camera().GetTargetX() - startX, dx * scale, 1e-3f);
        EXPECT_NEAR(f.Camera().GetTargetY() - startY, dy * scale, 1e-3f);
    }

    // Drag pan is off by default; without the capture a move is not taken.
    SModelViewFixture f;
    const float startX = f.Camera().GetTargetX();
    f.Send(MWIN_LEFT_DOWN, 0, PackGuiPoint(100, 300));
    f.Send(MWIN_MOUSE_MOVE, 0, PackGuiPoint(700, 300));
    f.Send(MWIN_LEFT_UP, 0, PackGuiPoint(700, 300));
    EXPECT_FLOAT_EQ(f.Camera().GetTargetX(), startX);
    EXPECT_EQ(f.Send(MWIN_MOUSE_MOVE, 0, PackGuiPoint(10, 10)), 0);
}

TEST(ModelViewWindow, MiddleDragTurnsTheOtherWayAboveTheMiddle)
{
    SModelViewFixture f;
    f.view.SetSize(400, 300);
    f.view.RecalculateRects();
    // A drag right by 10 pixels at y, as the yaw it leaves.
    // As the shell sends it: a held button's move is a drag start first,
    // which the view answers itself so that nothing else is dragged.
    auto turnAt = [&f](int32_t y) {
        const float before = f.Camera().GetYaw();
        f.Send(MWIN_MIDDLE_DOWN, 0, PackGuiPoint(100, y));
        EXPECT_EQ(f.Send(MWIN_DRAG_START, 0, PackGuiPoint(110, y)), 1);
        f.Send(MWIN_MOUSE_MOVE, 0, PackGuiPoint(110, y));
        f.Send(MWIN_MIDDLE_UP, 0, PackGuiPoint(110, y));
        return AngleBetween(before, f.Camera().GetYaw());
    };
    const float above = turnAt(50);
    const float below = turnAt(250);
    EXPECT_NEAR(above, 10.0f * CModelViewWindow::ROTATE_PER_PIXEL, 1e-5f);
    EXPECT_NEAR(below, -10.0f * CModelViewWindow::ROTATE_PER_PIXEL, 1e-5f);

    // A vertical drag tilts; switched off, nothing turns.
    const float pitch = f.Camera().GetPitch();
    f.Send(MWIN_MIDDLE_DOWN, 0, PackGuiPoint(100, 200));
    f.Send(MWIN_MOUSE_MOVE, 0, PackGuiPoint(100, 190));
    f.Send(MWIN_MIDDLE_UP, 0, PackGuiPoint(100, 190));
    EXPECT_NEAR(f.Camera().GetPitch() - pitch, 10.0f * CModelViewWindow::ROTATE_PER_PIXEL, 1e-5f);
    f.view.SetDragRotateEnabled(false);
    EXPECT_FLOAT_EQ(turnAt(50), 0.0f);
    // Without the capture a drag start is not the view's.
    EXPECT_EQ(f.Send(MWIN_DRAG_START, 0, PackGuiPoint(110, 50)), 0);
}

TEST(ModelViewWindow, BackdropsStayFirstAndLastWhenTheBackgroundIsReplaced)
{
    SModelViewFixture f;
    SmartPtr<CSceneNode> content(new CSceneNode());
    SmartPtr<CSceneNode> model(new CSceneNode());
    f.view.GetScene()->AddNode(model.Get());
    ASSERT_EQ(f.view.SetForegroundImage("Gfx\\Images\\Frame64.png"), S_OK);
    ASSERT_EQ(f.view.SetBackgroundImage("Gfx\\Images\\Picture100x60.png"), S_OK);
    f.view.SetContentNode(content.Get());
    SmartPtr<CSceneNode> first(f.view.GetBackgroundNode());
    ASSERT_EQ(f.view.SetBackgroundImage("Gfx\\Images\\Checker4.png"), S_OK);
    SmartPtr<CSceneNode> late(new CSceneNode());
    f.view.GetScene()->AddNode(late.Get());
    f.view.SetBackgroundNode(f.view.GetBackgroundNode());

    CSceneNode* root = f.view.GetScene()->GetRoot();
    ASSERT_EQ(root->GetChildCount(), 5);
    EXPECT_EQ(root->GetChild(0), f.view.GetBackgroundNode());
    EXPECT_EQ(root->GetChild(1), content.Get());
    EXPECT_EQ(root->GetChild(2), model.Get());
    EXPECT_EQ(root->GetChild(3), late.Get());
    EXPECT_EQ(root->GetChild(4), f.view.GetForegroundNode());
    // The replaced picture has left the scene.
    EXPECT_NE(first.Get(), f.view.GetBackgroundNode());
    EXPECT_EQ(first->GetParent(), nullptr);
    EXPECT_STREQ(f.view.GetBackgroundNode()->GetName(), "ModelView_Scene BG: Gfx\\Images\\Checker4.png");
    EXPECT_STREQ(f.view.GetForegroundNode()->GetName(), "ModelView_Scene FG: Gfx\\Images\\Frame64.png");
    const CBackgroundNode* front = dynamic_cast<const CBackgroundNode*>(f.view.GetForegroundNode());
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(const_cast<CBackgroundNode*>(front)->GetBackgroundValue(), 1);
    EXPECT_EQ(front->GetUpright(), 1);
    GFXRect rect;
    const_cast<CBackgroundNode*>(front)->GetRect(&rect);
    EXPECT_EQ(rect.right, 799);
    // The pictures follow the camera.
    f.Send(MWIN_TICK, 100);
    GFXVector3 eye;
    f.Camera().GetEye(&eye);
    GFXMatrix world;
    f.view.GetBackgroundNode()->GetWorldMatrix(&world);
    EXPECT_NEAR(world.m[12], eye.x, 1e-3f);
    EXPECT_NEAR(world.m[13], eye.y, 1e-3f);

    // No name or no scene: nothing changes.
    EXPECT_EQ(f.view.SetBackgroundImage(""), E_INVALIDARG);
    f.view.ReleaseWindowScene();
    EXPECT_EQ(f.view.SetForegroundImage("Gfx\\Images\\Frame64.png"), E_FAIL);
    EXPECT_EQ(f.view.GetForegroundNode(), nullptr);
}

TEST(ModelViewWindow, DropOnItselfGoesToTheOwner)
{
    SModelViewFixture f;
    EXPECT_EQ(f.Send(MWIN_DRAG_DROP, 7, 8), 1);
    ASSERT_EQ(s_ViewReports.size(), 1u);
    EXPECT_EQ(s_ViewReports[0].message, MakeMWinMessage(MWIN_DRAG_DROP, f.view.GetId()));
    // A click means nothing to a plain model view.
    EXPECT_EQ(f.Send(MWIN_LEFT_CLICK), 0);
    EXPECT_EQ(s_ViewReports.size(), 1u);
}

namespace
{
intptr_t ModelViewTestTileTakesAll(MWin*, uint32_t, uintptr_t, uintptr_t)
{
    return 1;
}
} // namespace

// The shell reads every move with a button held as a drag start, wherever
// the cursor is: one carried off a view turning its camera must not drag
// the window it reaches.
TEST(ModelViewWindow, ADragCarriedOffTheViewStartsNoOtherDrag)
{
    MWin screen;
    screen.SetSize(800, 600);
    CModelViewWindow* view = new CModelViewWindow(&screen);
    view->SetPosition(0, 0);
    view->SetSize(400, 600);
    view->Show();
    MWin* tile = new MWin(&screen);
    tile->SetPosition(500, 100);
    tile->SetSize(50, 50);
    tile->SetDraggable(true);
    tile->SetMessageCallback(&ModelViewTestTileTakesAll);
    screen.RecalculateRects();
    const uintptr_t overTile = PackGuiPoint(520, 120);

    RouteMessage(&screen, MakeMWinMessage(MWIN_MIDDLE_DOWN, 0), 0, PackGuiPoint(200, 300));
    ASSERT_EQ(MWin::GetMouseCaptureWindow(), view);
    EXPECT_EQ(RouteMessage(&screen, MakeMWinMessage(MWIN_DRAG_START, 0), 0, overTile), 1);
    EXPECT_EQ(MWin::GetDraggedWindow(), nullptr);
    RouteMessage(&screen, MakeMWinMessage(MWIN_MIDDLE_UP, 0), 0, overTile);
    EXPECT_EQ(MWin::GetMouseCaptureWindow(), nullptr);

    // Without the view's capture the same move drags the tile.
    RouteMessage(&screen, MakeMWinMessage(MWIN_DRAG_START, 0), 0, overTile);
    EXPECT_EQ(MWin::GetDraggedWindow(), tile);
    ResetGuiState();
    screen.DeleteAllChildren();
}

namespace
{
class ModelViewEffectsTest : public GuiDrawTest
{
protected:
    ~ModelViewEffectsTest() override { ResetGuiState(); }
};
} // namespace

TEST_F(ModelViewEffectsTest, PostEffectEngineStartsOnTheDrawingSideAndRidesTheSceneNode)
{
    CTestLog log;
    MWin owner;
    CModelViewWindow view(&owner);
    view.SetSize(320, 200);
    view.RecalculateRects();
    EXPECT_EQ(view.AddUserDefinedCommand("Probe", nullptr, nullptr), E_FAIL);
    CDXSASEngine* engine = view.EnsureDXSASEngine();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(view.EnsureDXSASEngine(), engine);
    EXPECT_EQ(engine->GetBasePath(), "gfx/");
    // Started by a draw task (run at once here, without a graphics thread).
    drawManager.RunTasks();
    EXPECT_TRUE(engine->IsInitialized());
    GFXViewport viewport;
    ASSERT_EQ(engine->GetViewport(&viewport), S_OK);
    EXPECT_EQ(viewport.width, 320u);
    EXPECT_EQ(log.Count("ERROR: "), 0u);

    CDXSASDrawManagerNode* node = view.BuildSceneDrawNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetDXSASEngine(), engine);
    EXPECT_STREQ(node->GetName(), "ModelView_SceneDMNode");
    node->Release();
}

// The engine draws the finished scene into its own viewport, set when it
// started: a view moved after (its dialog centred once it is filled, the
// view itself moved or resized) takes the engine with it.
TEST_F(ModelViewEffectsTest, TheEngineViewportFollowsTheViewOnTheScreen)
{
    struct SCase
    {
        const char* what;
        int32_t dialogX, dialogY;   // the dialog's new place
        int32_t viewX, viewY;       // the view's, in the dialog
        uint16_t width, height;     // the view's size
    };
    const SCase cases[] = {
        {"the dialog centred", 320, 180, 20, 52, 292, 292},
        {"the view moved in its dialog", 0, 0, 40, 60, 292, 292},
        {"the view resized", 0, 0, 20, 52, 200, 120},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CTestLog log;
        MWin screen;
        screen.SetSize(1280, 800);
        MWin dialog(&screen);
        dialog.SetSize(640, 440);
        CModelViewWindow view(&dialog);
        view.SetPosition(20, 52);
        view.SetSize(292, 292);
        view.RecalculateRects();
        CDXSASEngine* engine = view.EnsureDXSASEngine();
        ASSERT_NE(engine, nullptr);
        drawManager.RunTasks();

        dialog.SetPosition(c.dialogX, c.dialogY);
        view.SetPosition(c.viewX, c.viewY);
        view.SetSize(c.width, c.height);
        drawManager.RunTasks();
        GFXViewport viewport;
        ASSERT_EQ(engine->GetViewport(&viewport), S_OK);
        EXPECT_EQ(viewport.x, uint32_t(c.dialogX + c.viewX));
        EXPECT_EQ(viewport.y, uint32_t(c.dialogY + c.viewY));
        EXPECT_EQ(viewport.width, c.width);
        EXPECT_EQ(viewport.height, c.height);
        EXPECT_EQ(log.Count("ERROR: "), 0u);
    }
}

// The view's update ticks turn the camera and bring the backdrops after it
// while the graphics thread draws the scene they hang in.
TEST_F(ModelViewEffectsTest, TheBackdropsFollowTheCameraWhileTheGraphicsThreadDraws)
{
    MWin anchor;
    anchor.SetSize(800, 600);
    CModelViewWindow* view = new CModelViewWindow(&anchor);
    view->SetSize(800, 600);
    view->RecalculateRects();
    view->Show();
    ASSERT_EQ(view->SetBackgroundImage("Gfx\\Images\\Picture100x60.png"), S_OK);
    ASSERT_EQ(view->SetForegroundImage("Gfx\\Images\\Checker4.png"), S_OK);

    renderer->EndScene();
    RecordGraphicsThread();
    ASSERT_EQ(drawManager.StartGraphicsThread(), S_OK);
    for (int frame = 0; frame < 40; ++frame) {
        view->CallMessageCallback(MakeMWinMessage(MWIN_TICK, view->GetId()), 16, 0);
        CDrawManagerNode* root = TakeNode();
        anchor.UpdateNodeTree(root, false);
        const uint32_t drawn = drawManager.GetFramesRendered();
        drawManager.SetNextRootNode(root);
        for (int wait = 0; wait < 2000 && drawManager.GetFramesRendered() == drawn; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    drawManager.StopGraphicsThread();
    RecordGraphicsThread();
    renderer->BeginScene();
    drawManager.RunTaskPass();

    // Both stand where the camera's eye stood after the last tick.
    GFXVector3 eye;
    view->GetCamera()->GetEye(&eye);
    for (CSceneNode* backdrop : {view->GetBackgroundNode(), view->GetForegroundNode()}) {
        ASSERT_NE(backdrop, nullptr);
        GFXMatrix world;
        backdrop->GetWorldMatrix(&world);
        EXPECT_NEAR(world.m[12], eye.x, 1e-3f);
        EXPECT_NEAR(world.m[13], eye.y, 1e-3f);
        EXPECT_NEAR(world.m[14], eye.z, 1e-3f);
    }
    drawManager.SetNextRootNode(TakeNode());
    anchor.DeleteAllChildren();
}
