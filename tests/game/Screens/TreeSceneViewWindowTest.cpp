#include "game/Screens/TreeSceneViewWindow.h"

#include "game/SceneNodes/MWin3DGraphic.h"
#include "game/Screens/TreeViewTestEntryWnd.h"

#include "engine/BoundingBox.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/CustomToolTipWin.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/ToolTipData.h"
#include "engine/GUI/ToolTipManager.h"
#include "engine/ICamera.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
std::vector<uint32_t> s_OwnerHeard;   // the codes the view's owner heard

intptr_t OwnerCallback(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t /*data*/)
{
    s_OwnerHeard.push_back(GetMWinCode(message));
    return 1;
}

// Shows at once and remembers what it was given.
class CRecordingToolTipWin : public CCustomToolTipWin
{
public:
    CRecordingToolTipWin() : CCustomToolTipWin(0) {}
    int SetToolTip(int32_t /*localX*/, int32_t /*localY*/, int32_t /*screenX*/, int32_t /*screenY*/,
                   const platform::RECT* /*ownerRect*/, CToolTipData* tip) override
    {
        text = tip != nullptr ? tip->GetText() : "";
        return 1;
    }
    void AvoidCursor(int32_t /*mouseX*/, int32_t /*mouseY*/) override {}
    int ShowToolTipWindow(bool show) override
    {
        shown = show;
        return show ? 1 : 0;
    }
    bool UsesDelay() const override { return false; }

    std::string text;
    bool shown = false;
};

// The view's scene makes the global resource manager when there is none;
// one made for the test is let go after the scene, so no later test finds
// it (a layout would then load its texture pack without a device).
struct SMadeResourceManager
{
    SMadeResourceManager() : made(CResourceManager::GetGlobal() == nullptr) {}
    ~SMadeResourceManager()
    {
        if (made) {
            CResourceManager::ReleaseGlobal();
        }
    }
    bool made;
};

// One entry of 200 x 80 pixels lying flat at the origin as a 40 x 16 quad,
// an icon with its own tooltip at (10, 40) and one with text only at
// (50, 40), both 30 pixels a side; after it in the tree, a node with a
// never-culled box as a connector has, at the same height; and a window
// graphic of a plain window that is no entry, far to the side.
struct STreeViewFixture
{
    STreeViewFixture() : view(&owner), ownTip(&entry), textOnly(&entry)
    {
        owner.SetSize(800, 600);
        owner.SetMessageCallback(&OwnerCallback);
        view.SetSize(800, 600);
        view.RecalculateRects();
        entry.SetSize(200, 80);
        entry.SetCardText("Bronze Working");
        ownTip.SetPosition(10, 40);
        ownTip.SetSize(30, 30);
        ownTip.SetUnlockText("Unlocks: Granary");
        SmartPtr<CToolTipData> record(CToolTipData::CToolTipDataWithText("Granary: keeps food", 0));
        ownTip.SetToolTipData(record.Get());
        textOnly.SetPosition(50, 40);
        textOnly.SetSize(30, 30);
        textOnly.SetUnlockText("Unlocks: Spearman");
        entry.RecalculateRects();
        plain.SetSize(100, 100);
        plain.RecalculateRects();

        graphic.Attach(CreateMWin3DGraphic(view.GetScene(), &entry, 40.0f, 16.0f));
        graphic->SetRotationX(-1.5707964f);
        EXPECT_EQ(view.AddSceneNode(graphic.Get()), S_OK);
        entry.SetSceneGraphic(graphic.Get());
        other.Attach(CreateMWin3DGraphic(view.GetScene(), &plain, 20.0f, 20.0f));
        other->SetRotationX(-1.5707964f);
        other->SetPosition(60.0f, 0.0f, 0.0f);
        EXPECT_EQ(view.AddSceneNode(other.Get()), S_OK);
        connector = SmartPtr<CSceneNode>(new CSceneNode());
        connector->SetName("Connector");
        CBoundingBox box;
        box.InitFromMinMax({-5000.0f, -5000.0f, -5000.0f}, {5000.0f, 5000.0f, 5000.0f});
        connector->SetLocalBoundingBox(&box);
        EXPECT_EQ(view.AddSceneNode(connector.Get()), S_OK);

        ICamera& camera = *view.GetCamera();
        camera.SetZoom(120.0f, true);
        s_OwnerHeard.clear();
    }
    ~STreeViewFixture()
    {
        ReleaseToolTipManager();
        ResetGuiState();
    }

    intptr_t Send(uint32_t code, uintptr_t data, uintptr_t param = 0)
    {
        return view.CallMessageCallback(MakeMWinMessage(code, view.GetId()), param, data);
    }
    // The view's point over a world point.
    uintptr_t PointAt(const GFXVector3& world)
    {
        GFXVector2 screen;
        EXPECT_EQ(view.GetCamera()->Project(&screen, world), S_OK);
        return PackGuiPoint(int32_t(std::lround(screen.x)), int32_t(std::lround(screen.y)));
    }
    // The view's point over a pixel of a graphic's window.
    uintptr_t PointOver(CMWin3DGraphic& shown, float x, float y)
    {
        GFXMatrix world;
        shown.GetWorldMatrix(&world);
        return PointAt(TransformCoord(GFXVector3{x, y, 0.0f}, world));
    }
    // A tooltip window that shows at once, with something shown on it.
    CRecordingToolTipWin& ToolTips()
    {
        CToolTipManager* manager = CreateToolTipManager();
        manager->RegisterToolTipWindow(tips.GetWindowKind(), &tips);
        SmartPtr<CToolTipData> earlier(CToolTipData::CToolTipDataWithText("earlier", 0));
        manager->ShowToolTip(0, 0, 0, 0, nullptr, earlier.Get());
        return tips;
    }

    SMadeResourceManager resources;   // first: let go after the view
    MWin owner;
    CTreeSceneViewWindow view;
    CTreeViewTestEntryWnd entry;
    CTreeViewTestUnlockWnd ownTip;
    CTreeViewTestUnlockWnd textOnly;
    MWin plain;
    SmartPtr<CMWin3DGraphic> graphic;
    SmartPtr<CMWin3DGraphic> other;
    SmartPtr<CSceneNode> connector;
    CRecordingToolTipWin tips;
};
} // namespace

TEST(TreeSceneViewWindow, HoverShowsTheIconsTooltipItsTextOrTheCardAndHidesOverAnythingElse)
{
    struct SCase
    {
        const char* name;
        float x, y;           // a pixel of the entry's window
        bool overPlain;       // over the plain window's graphic instead
        const char* shown;    // null: the tooltip hidden
        uint32_t iconShows;   // of the icon with its own tooltip
        uint32_t cards;
    };
    const SCase cases[] = {
        {"icon with its own tooltip", 25.0f, 55.0f, false, "Granary: keeps food", 1, 0},
        {"icon with text only", 65.0f, 55.0f, false, "Unlocks: Spearman", 0, 0},
        {"rest of the entry", 150.0f, 20.0f, false, "Bronze Working", 0, 1},
        {"between the icons", 45.0f, 55.0f, false, "Bronze Working", 0, 1},
        {"empty space: the connector's box", 400.0f, -300.0f, false, nullptr, 0, 0},
        {"a window that is no entry", 50.0f, 50.0f, true, nullptr, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        STreeViewFixture f;
        CRecordingToolTipWin& tips = f.ToolTips();
        const uintptr_t point = c.overPlain ? f.PointOver(*f.other, c.x, c.y) : f.PointOver(*f.graphic, c.x, c.y);
        EXPECT_EQ(f.Send(MWIN_HOVER, point), 1);
        if (c.shown == nullptr) {
            EXPECT_FALSE(tips.shown);
            EXPECT_EQ(GetToolTipManager()->GetShownWindow(), nullptr);
        } else {
            EXPECT_TRUE(tips.shown);
            EXPECT_EQ(tips.text, c.shown);
        }
        EXPECT_EQ(f.ownTip.GetToolTipShowCount(), c.iconShows);
        EXPECT_EQ(f.entry.GetCardShowCount(), c.cards);
        EXPECT_TRUE(s_OwnerHeard.empty()) << "the hover stays in the view";
    }
}

TEST(TreeSceneViewWindow, WithoutATooltipManagerTheTextIsNotShownAndNothingBreaks)
{
    STreeViewFixture f;
    EXPECT_EQ(f.Send(MWIN_HOVER, f.PointOver(*f.graphic, 65.0f, 55.0f)), 1);
    EXPECT_EQ(f.Send(MWIN_HOVER, f.PointOver(*f.graphic, 150.0f, 20.0f)), 1);
    EXPECT_EQ(f.entry.GetCardShowCount(), 0u) << "the card needs the manager too";
    f.view.ShowTextToolTip("nobody shows this", 10, 10);
}

TEST(TreeSceneViewWindow, DoubleClickReachesOnlyAnEntry)
{
    STreeViewFixture f;
    EXPECT_EQ(f.Send(MWIN_LEFT_DOUBLE_CLICK, f.PointAt(GFXVector3{0.0f, 0.0f, 60.0f})), 1);
    EXPECT_EQ(f.Send(MWIN_LEFT_DOUBLE_CLICK, f.PointOver(*f.other, 50.0f, 50.0f)), 1);
    EXPECT_EQ(f.entry.GetDoubleClickCount(), 0u) << "empty space, the connector's box, a plain window";
    EXPECT_EQ(f.Send(MWIN_LEFT_DOUBLE_CLICK, f.PointOver(*f.graphic, 150.0f, 20.0f)), 1);
    EXPECT_EQ(f.entry.GetDoubleClickCount(), 1u);
    EXPECT_TRUE(s_OwnerHeard.empty());

    // Hidden, the entry's graphic is never picked.
    f.graphic->SetHidden(true);
    EXPECT_EQ(f.Send(MWIN_LEFT_DOUBLE_CLICK, f.PointOver(*f.graphic, 150.0f, 20.0f)), 1);
    EXPECT_EQ(f.entry.GetDoubleClickCount(), 1u);
}

TEST(TreeSceneViewWindow, DragPansSmoothlyOverAFifteenthOfASecondAndAtMostAHundredUnitsAMove)
{
    STreeViewFixture f;
    ICamera& camera = *f.view.GetCamera();
    // From this far the ground under the two points lies far more than
    // 100 units apart.
    camera.SetZoom(400.0f, true);
    EXPECT_FLOAT_EQ(f.view.GetMaxPanStep(), CTreeSceneViewWindow::MAX_PAN_STEP);
    f.view.SetDragPanEnabled(true);
    ASSERT_FALSE(camera.IsSmoothing());
    const float startX = camera.GetTargetX();
    const float startY = camera.GetTargetY();

    // A drag from the middle to the far corner.
    EXPECT_EQ(f.Send(MWIN_LEFT_DOWN, PackGuiPoint(400, 300)), 1);
    EXPECT_EQ(f.Send(MWIN_DRAG_START, PackGuiPoint(401, 300)), 1);
    EXPECT_TRUE(camera.IsSmoothing());
    EXPECT_TRUE(s_OwnerHeard.empty()) << "the drag start is not passed on";
    EXPECT_EQ(f.Send(MWIN_MOUSE_MOVE, PackGuiPoint(799, 10)), 1);
    const auto moved = [&]() {
        return std::hypot(camera.GetTargetX() - startX, camera.GetTargetY() - startY);
    };
    // Half the smoothing time takes up half the pan.
    camera.Update(0.075f);
    EXPECT_NEAR(moved(), 50.0f, 0.5f);
    camera.Update(1.0f);
    EXPECT_NEAR(moved(), 100.0f, 0.5f);
    EXPECT_EQ(f.Send(MWIN_LEFT_UP, PackGuiPoint(799, 10)), 1);
}

TEST(TreeSceneViewWindow, OtherMessagesBehaveAsInAnySceneView)
{
    STreeViewFixture f;
    ICamera& camera = *f.view.GetCamera();
    // The wheel zooms a view with a user value, 10 units a notch.
    f.view.SetUserValue(1);
    const float zoom = camera.GetZoom();
    EXPECT_EQ(f.Send(MWIN_WHEEL, PackGuiPoint(400, 300), uintptr_t(uint32_t(-120) << 16)), 1);
    EXPECT_NEAR(camera.GetZoom(), zoom + 10.0f, 1e-3f);
    // The owner hears of the zoom, and of the clicks, as the scene view
    // passes them on.
    f.Send(MWIN_LEFT_CLICK, f.PointOver(*f.graphic, 150.0f, 20.0f));
    f.Send(MWIN_RIGHT_CLICK, PackGuiPoint(400, 300));
    EXPECT_EQ(s_OwnerHeard, (std::vector<uint32_t>{CModelViewWindow::MSG_VIEW_ZOOMED, MWIN_LEFT_CLICK, MWIN_RIGHT_CLICK}));
    EXPECT_EQ(f.entry.GetDoubleClickCount(), 0u);
    EXPECT_FALSE(camera.IsSmoothing());
}

TEST(TreeSceneViewWindow, TheLayoutTypeMakesTheViewWithItsId)
{
    RegisterTreeSceneViewWindowType();
    SMadeResourceManager resources;
    MWin parent;
    const EFUserType* type = FindEFUserType(CTreeSceneViewWindow::USER_TYPE_NAME);
    ASSERT_NE(type, nullptr);
    MWin* made = type->create(&parent, nullptr, 321);
    auto* view = dynamic_cast<CTreeSceneViewWindow*>(made);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetId(), 321);
    EXPECT_EQ(view->GetParent(), &parent);
    EXPECT_FLOAT_EQ(view->GetMaxPanStep(), 100.0f);
    parent.DeleteAllChildren();
}
