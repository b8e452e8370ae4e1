// The map editor view as a window: its factory and the current view, the
// map's save name, the thumbnails' sizes and their steps over the frames,
// the wheel with Shift over the object tools, keyboard scrolling's cap, the
// info line and the map graphics' finish waiting for the terrains.

#include "tests/game/Editors/MapEditor/MapEditorViewTestFixture.h"

#include "engine/GUI/MWinMessages.h"
#include "engine/ICamera.h"
#include "engine/Scene.h"
#include "game/Editors/MapEditor/MapEditorTool.h"
#include "game/Objects/SelectableObject.h"
#include "tests/engine/Core/TestLog.h"

#include <cmath>

namespace
{
constexpr uint32_t VIEW_TEST_SHIFT = 0x8000;

intptr_t SendWheel(CMapEditorViewWindow& view, int32_t delta, uint32_t modifiers)
{
    const uintptr_t param = (uintptr_t(uint16_t(int16_t(delta))) << 16) | modifiers;
    return view.HandleMessage(&view, MakeMWinMessage(MWIN_WHEEL, 0), param, PackGuiPoint(400, 300));
}

class CMapEditorViewTestObject : public CSelectableObject
{
public:
    CMapEditorViewTestObject() { SetKeepAlive(0); }
};

GFXVector3 TargetOf(const CMapEditorViewWindow& view)
{
    GFXVector3 target{};
    view.GetCamera()->GetTarget(&target);
    return target;
}
} // namespace

TEST_F(MapEditorViewTest, TheFactoryMakesTheCurrentViewAndItsEndForgetsIt)
{
    MWin* made = CMapEditorViewWindow::Create(nullptr, nullptr, 13);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetId(), 13u);
    EXPECT_EQ(CurrentMapEditorView, made);
    EXPECT_EQ(made->GetName(), "MapEditorViewWindow");
    delete made;
    EXPECT_EQ(CurrentMapEditorView, nullptr);
}

TEST_F(MapEditorViewTest, AnEmptySaveNameSavesAsDefault)
{
    CMapEditorViewWindow& view = MakeView();
    view.RequestMapSave("Isles");
    EXPECT_EQ(view.GetMapName(), "Isles");
    view.RequestMapSave("");
    EXPECT_EQ(view.GetMapName(), "Default");
    view.RequestMapSave(nullptr);
    EXPECT_EQ(view.GetMapName(), "Default");
}

// A save's thumbnail is always 128 x 128 and named; the whole map's picture
// is 128 pixels a sector.
TEST_F(MapEditorViewTest, ThumbnailSizesFollowTheSectors)
{
    MakeMapper(6, 4);
    CMapEditorViewWindow& view = MakeView();
    view.InitMapGfx();
    ASSERT_EQ(view.GetSectorColumns(), 6);
    ASSERT_EQ(view.GetSectorRows(), 4);

    view.BeginMapThumbnail(false, nullptr);
    EXPECT_EQ(view.GetScreenshotWidth(), 768);
    EXPECT_EQ(view.GetScreenshotHeight(), 512);
    EXPECT_TRUE(view.IsThumbnailPending());
    EXPECT_EQ(view.IsThumbnailMode(), 1);

    view.BeginMapThumbnail(true, "Custom-TinyMaps-Isles");
    EXPECT_EQ(view.GetScreenshotWidth(), 128);
    EXPECT_EQ(view.GetScreenshotHeight(), 128);
}

// The picture waits for the frame after the camera moved; without a draw
// manager it cannot be taken, which is said, and the view goes back to
// normal all the same.
TEST_F(MapEditorViewTest, TheThumbnailIsTakenOnTheNextTickAndTheViewComesBack)
{
    MakeMapper(2, 2);
    CMapEditorViewWindow& view = MakeView();
    view.InitMapGfx();
    const float fieldOfView = view.GetCamera()->GetFieldOfView();
    CTestLog log;
    view.BeginMapThumbnail(true, "Isles");
    EXPECT_FLOAT_EQ(view.GetCamera()->GetFieldOfView(), 3.1415927f / 4.0f);
    // Straight down over the middle, the map's height filling the view.
    EXPECT_NEAR(view.GetCamera()->GetZoom(), 400.0f / std::tan(3.1415927f / 8.0f), 0.5f);
    EXPECT_NEAR(TargetOf(view).x, 400.0f, 0.01f);
    EXPECT_NEAR(TargetOf(view).z, 400.0f, 0.01f);
    view.HandleMessage(&view, MakeMWinMessage(MWIN_TICK, 0), 0, 0);
    EXPECT_TRUE(view.IsThumbnailPending()) << "no time has passed";
    view.HandleMessage(&view, MakeMWinMessage(MWIN_TICK, 0), 20, 0);
    EXPECT_FALSE(view.IsThumbnailPending());
    EXPECT_EQ(view.IsThumbnailMode(), 0);
    EXPECT_FLOAT_EQ(view.GetCamera()->GetFieldOfView(), fieldOfView);
    EXPECT_EQ(log.Count("WARNING: the map editor's picture "), 1u) << log.Read();
    EXPECT_EQ(log.Count("IslesThumb.png could not be taken"), 1u) << log.Read();
}

// Shift turns the placement one step an event over the object tools,
// however many notches; over other tools it does nothing, and the camera
// stays.
TEST_F(MapEditorViewTest, ShiftWheelTurnsThePlacementOneStepPerEvent)
{
    CMapEditorViewWindow& view = MakeView();
    CMapEditorTool* tool = view.GetTool();
    ASSERT_NE(tool, nullptr);
    const float distance = view.GetCamera()->GetZoom();
    struct SCase
    {
        const char* name;
        int32_t kind;
        int32_t delta;
        int32_t direction;
    };
    const SCase cases[] = {
        {"three notches out", MapEditorToolKind::SHARD, 360, 1},
        {"one notch", MapEditorToolKind::PROP, 120, 2},
        {"back", MapEditorToolKind::IMPROVEMENT, -240, 1},
        {"back past south", MapEditorToolKind::GOODIE_HUT, -120, 0},
        {"wraps to southeast", MapEditorToolKind::GOODIE_HUT, -120, 7},
        {"below a notch", MapEditorToolKind::SHARD, 60, 7},
        {"a land tool", MapEditorToolKind::LAND, 120, 7},
        {"the creature tool", MapEditorToolKind::CREATURE, 120, 7},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        tool->SetKind(c.kind);
        EXPECT_EQ(SendWheel(view, c.delta, VIEW_TEST_SHIFT), 1);
        EXPECT_EQ(view.GetPlacementDirection(), c.direction);
        EXPECT_FLOAT_EQ(view.GetCamera()->GetZoom(), distance);
    }
}

TEST_F(MapEditorViewTest, TheWheelZoomsByATenthOfTheDistanceANotch)
{
    CMapEditorViewWindow& view = MakeView();
    ICamera* camera = view.GetCamera();
    camera->SetZoomRange(400.0f, 25000.0f);
    camera->SetZoom(10000.0f, true);
    SendWheel(view, -240, 0);
    EXPECT_NEAR(camera->GetZoom(), 12000.0f, 1.0f);
}

// The view below the editor's title bar gets its own points from the GUI;
// zooming in moves toward the ground under that point on the screen.
TEST_F(MapEditorViewTest, TheWheelZoomsTowardTheGroundUnderTheCursor)
{
    CMapEditorViewWindow& view = MakeView();
    view.SetPosition(0, 40);
    ICamera* camera = view.GetCamera();
    camera->SetZoomRange(400.0f, 25000.0f);
    camera->SetZoom(10000.0f, true);
    camera->SetTarget(0.0f, 0.0f);
    camera->Update(0.0f);
    float ground[3] = {0.0f, 0.0f, 0.0f};
    view.ScreenToGround(ground, 700, 540, nullptr, nullptr);
    ASSERT_GT(std::fabs(ground[0]) + std::fabs(ground[1]), 1.0f);
    const uintptr_t param = uintptr_t(120) << 16;
    view.HandleMessage(&view, MakeMWinMessage(MWIN_WHEEL, 0), param, PackGuiPoint(700, 500));
    const GFXVector3 target = TargetOf(view);
    EXPECT_NEAR(target.x, ground[0] * 0.25f, 0.5f);
    EXPECT_NEAR(target.z, ground[1] * 0.25f, 0.5f);
    EXPECT_NEAR(camera->GetZoom(), 9000.0f, 1.0f);
}

// However long the frame took, a held scroll key moves the camera at most
// 400 world units.
TEST_F(MapEditorViewTest, KeyboardScrollingIsCappedPerFrame)
{
    struct SCase
    {
        uint32_t elapsedMs;
        float distance;
    };
    const SCase cases[] = {{100, 150.0f}, {200, 300.0f}, {10000, 400.0f}, {0, 0.0f}};
    CMapEditorViewWindow& view = MakeView();
    ASSERT_NE(view.GetCamera(), nullptr);
    for (int32_t key = 0; key < 4; ++key) {
        for (const SCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "key " << key << " after " << c.elapsedMs << " ms");
            view.GetCamera()->SetTarget(0.0f, 0.0f);
            view.SetScrollKeyHeld(key, 1);
            view.OnUpdateTick(c.elapsedMs);
            view.SetScrollKeyHeld(key, 0);
            const GFXVector3 target = TargetOf(view);
            EXPECT_NEAR(std::sqrt(target.x * target.x + target.z * target.z), c.distance, 0.01f);
        }
    }
}

TEST_F(MapEditorViewTest, ScrollingStaysWithinAMapWidthOfTheOrigin)
{
    MakeMapper(1, 1);
    CMapEditorViewWindow& view = MakeView();
    view.GetCamera()->SetTarget(350.0f, 350.0f);
    view.SetScrollKeyHeld(0, 1);
    view.SetScrollKeyHeld(3, 1);
    for (int32_t frame = 0; frame < 10; ++frame) {
        view.OnUpdateTick(1000);
    }
    const GFXVector3 target = TargetOf(view);
    EXPECT_LE(std::fabs(target.x), 400.0f + 0.001f);
    EXPECT_LE(std::fabs(target.z), 400.0f + 0.001f);
}

TEST_F(MapEditorViewTest, TheInfoLineShowsOnlyWithTheToolInformation)
{
    MakeMapper(6, 4);
    CMapEditorViewWindow& view = MakeView();
    EXPECT_EQ(view.GetMapInfoLine(), "");
    view.ToggleToolInfo();
    EXPECT_EQ(view.GetMapInfoLine(), "Mapname: Work In Progress\nTiles: 24x16");
}

// Without a map there is nothing to wait for; with one the finish waits
// until the map's building has put its terrains into the grid.
TEST_F(MapEditorViewTest, FinishingTheMapGraphicsWaitsForTheTerrains)
{
    CMapEditorViewWindow& view = MakeView();
    EXPECT_EQ(view.FinishInitMapGfx(), 1);
    EXPECT_FALSE(view.IsMapGfxReady());

    MakeMapper(2, 2);
    view.InitMapGfx();
    ASSERT_NE(view.GetTerrainGrid(), nullptr);
    EXPECT_EQ(view.FinishInitMapGfx(), E_FAIL);
    EXPECT_FALSE(view.IsMapGfxReady());
    view.ReleaseMapGfx();
    EXPECT_EQ(view.GetTerrainGrid(), nullptr);
}

TEST_F(MapEditorViewTest, SpawnCountAndLevelAreAtLeastOne)
{
    CMapEditorViewWindow& view = MakeView();
    const int32_t values[][2] = {{3, 3}, {1, 1}, {0, 1}, {-5, 1}};
    for (const auto& value : values) {
        view.SetSpawnCount(value[0]);
        view.SetSpawnLevel(value[0]);
        EXPECT_EQ(view.GetSpawnCount(), value[1]);
        EXPECT_EQ(view.GetSpawnLevel(), value[1]);
    }
}

// The selection holds the map's objects: it goes with the map's graphics,
// before the world and its definitions do at the program's end.
TEST_F(MapEditorViewTest, ReleasingTheMapGraphicsLetsTheSelectionGo)
{
    CMapEditorViewWindow& view = MakeView();
    SmartPtr<CMapEditorViewTestObject> object(new CMapEditorViewTestObject());
    const int32_t held = object->GetRefCount();
    view.SelectObject(object.Get());
    ASSERT_EQ(view.GetSelectedObjectCount(), 1u);
    view.ReleaseMapGfx();
    EXPECT_EQ(view.GetSelectedObjectCount(), 0u);
    EXPECT_EQ(object->GetRefCount(), held);
}
