// The world map view's city build mode and road target mode: the camera's
// flight to the hub and back, the preview's turns and a harbour's water
// side, the clicks that demolish, clear forests or leave the mode, and the
// road's target city.

#include "game/Screens/MainMapViewWindow.h"

#include "engine/Core/PrefsOptionTable.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/PopupQueue.h"
#include "engine/ICamera.h"
#include "engine/KeyMapManager.h"
#include "engine/Renderer/GFXViewMath.h"
#include "engine/ResourceManager.h"
#include "game/City/City.h"
#include "game/City/CityTileObject.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/CityBuildMessageData.h"
#include "game/World/World.h"
#include "tests/game/City/CityWorldFixture.h"
#include "tests/game/Map/MapTestGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t BUILD_TEST_ZOOM_OPTION = 19;
constexpr int32_t BUILD_TEST_MANUAL_OPTION = 20;

TEST(MainMapViewBuildRules, FlightsTakeTheirTimeByDistance)
{
    const struct
    {
        float distance;
        float seconds;
    } cases[] = {{0.0f, 1.2f}, {999.0f, 1.2f}, {1000.0f, 0.4f}, {2500.0f, 1.0f}, {5000.0f, 2.0f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(CMainMapViewWindow::GetBuildFlightSeconds(c.distance), c.seconds) << c.distance;
    }
}

TEST(MainMapViewBuildRules, TheWheelTurnsByQuartersAndWrapsButNeverAHarbour)
{
    const struct
    {
        int32_t orientation;
        int32_t quarters;
        int32_t wheel;
        bool harbor;
        int32_t turned;
    } cases[] = {
        {3, 2, 120, false, 0},    // 3 + 2 wraps to 0
        {1, 2, -120, false, 3},   // 1 - 2 wraps to 3
        {2, 2, 120, false, 0},
        {0, 2, 120, false, 2},
        {3, 1, 120, false, 0},
        {0, 1, -120, false, 3},
        {1, 4, 120, false, 2},    // a whole tile turns a quarter
        {1, 1, -120, true, 1},    // a harbour keeps its water side
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CMainMapViewWindow::TurnPlacementOrientation(c.orientation, c.quarters, c.wheel, c.harbor), c.turned)
            << c.orientation << " by " << c.wheel << " over " << c.quarters << " quarters";
    }
}

// A city of the local player at (8, 8) on a land map with forests one and
// two tiles east of the hub, water south of (4, 3), another city of the
// player at (3, 12) and one of the other player at (12, 3); the numbered
// options, the key sets and the popup queue the mode uses.
class MainMapViewBuildModeTest : public CityMapWorldTest
{
protected:
    void SetUp() override
    {
        CityMapWorldTest::SetUp();
        std::vector<std::string> rows(16, std::string(16, 'L'));
        rows[8][9] = 'F';
        rows[8][10] = 'F';
        rows[4][4] = 'W';
        m_Grid.Build(rows);
        m_Grid.Map().AddRef();
        m_World->MapData = &m_Grid.Map();
        ASSERT_EQ(AddPlayer(), 0);
        ASSERT_EQ(AddPlayer(), 1);
        m_World->LocalPlayerIndex = 0;
        SetKeyMapManager(&m_Keys);
        m_Root.SetSize(1024, 768);
        SetOrvanePopupManager(&m_Popups);
        UseOptions(1, 0);
        // The view's scene makes the global resource manager when there is
        // none; it goes with the view, or later tests find one that indexes
        // no pictures.
        m_MadeResources = CResourceManager::GetGlobal() == nullptr;
        m_View = std::make_unique<CMainMapViewWindow>(nullptr);
        m_View->Initialize();
        m_View->RegisterKeyMap();
        m_City = Found(0, 8, 8, "Keyhold");
        m_Second = Found(0, 3, 12, "Farhold");
        m_Foreign = Found(1, 12, 3, "Otherhold");
        ASSERT_NE(m_City, nullptr);
        ASSERT_NE(m_Second, nullptr);
        ASSERT_NE(m_Foreign, nullptr);
    }

    void TearDown() override
    {
        m_View.reset();
        if (m_MadeResources) {
            CResourceManager::ReleaseGlobal();
        }
        SetOrvanePopupManager(nullptr);
        SetKeyMapManager(nullptr);
        SetPrefsOptionTable(nullptr);
        CityMapWorldTest::TearDown();
    }

    static void UseOptions(int32_t zoom, int32_t manual)
    {
        auto table = std::make_unique<CPrefsOptionTable>(BUILD_TEST_MANUAL_OPTION + 1);
        table->RegisterBoolOption("GameOptions", "ZoomCityBuildMode", BUILD_TEST_ZOOM_OPTION, zoom);
        table->RegisterBoolOption("GameOptions", "ManualImprovementPlacement", BUILD_TEST_MANUAL_OPTION, manual);
        SetPrefsOptionTable(std::move(table));
    }

    // The ground point a quarter into the tile (x, map y, height).
    static void QuarterOf(int32_t x, int32_t y, float out[3])
    {
        out[0] = float(x) * 100.0f + 25.0f;
        out[1] = float(y) * 100.0f + 25.0f;
        out[2] = 0.0f;
    }

    // The kinds of the queued boxes, each as "road", "improvement x,y",
    // "forest x,y" or "other".
    std::vector<std::string> Asked() const
    {
        std::vector<std::string> asked;
        for (size_t i = 0; i < m_Popups.GetQueueLength(); ++i) {
            CMessageData* data = m_Popups.GetRequestAt(i).GetMessageData();
            if (auto* forest = dynamic_cast<CDestroyForestMsg*>(data)) {
                asked.push_back("forest " + std::to_string(forest->GetColumn()) + "," +
                                std::to_string(forest->GetRow()));
            } else if (auto* improvement = dynamic_cast<CDestroyImprovementMsg*>(data)) {
                asked.push_back("improvement " + std::to_string(improvement->GetTileColumn()) + "," +
                                std::to_string(improvement->GetTileRow()));
            } else if (dynamic_cast<CBuildRoadMsg*>(data) != nullptr) {
                asked.push_back("road");
            } else {
                asked.push_back("other");
            }
        }
        return asked;
    }

    static bool IsActive(const CKeyMapManager& keys, const char* name)
    {
        const SKeyMap* map = keys.FindKeyMap(name);
        return map != nullptr && map->IsActive();
    }

    static float Distance(const GFXVector3& a, const GFXVector3& b) { return GFXVec3Length(GFXVec3Subtract(a, b)); }

    // The camera's flight, as the view's tick moves it, to its end.
    static void Fly(ICamera& camera)
    {
        for (int32_t step = 0; step < 200 && !camera.IsPathFinished(); ++step) {
            camera.Update(0.05f);
        }
        camera.Update(0.05f);
    }

    CTestGrid m_Grid;
    CKeyMapManager m_Keys;
    MWin m_Root;
    COrvanePopupManager m_Popups{&m_Root};
    std::unique_ptr<CMainMapViewWindow> m_View;
    bool m_MadeResources = false;
    CCity* m_City = nullptr;
    CCity* m_Second = nullptr;
    CCity* m_Foreign = nullptr;
};
} // namespace

// Entering flies the camera to the hub + (0, 850, -50) with the build
// mode's keys in place of the map's; leaving flies it back to the eye it
// left and gives the map its keys again.
TEST_F(MainMapViewBuildModeTest, EnteringFliesToTheHubAndLeavingFliesBack)
{
    ICamera* camera = m_View->GetCamera();
    ASSERT_NE(camera, nullptr);
    GFXVector3 before;
    camera->GetEye(&before);
    m_View->BeginCityBuildMode(m_City);
    EXPECT_TRUE(m_View->IsCityBuildMode());
    EXPECT_EQ(m_View->GetBuildCity(), m_City);
    EXPECT_TRUE(IsActive(m_Keys, CMainMapViewWindow::KEYS_CITY_BUILD));
    EXPECT_FALSE(IsActive(m_Keys, CMainMapViewWindow::KEYS_MAIN));
    EXPECT_NE(m_World->CurrentMusicCue.find("Construction"), std::string::npos) << m_World->CurrentMusicCue;

    const CMainMapViewWindow::SCityBuildFlight& flight = m_View->GetBuildFlight();
    EXPECT_FLOAT_EQ(flight.buildEye.x, 850.0f);
    EXPECT_FLOAT_EQ(flight.buildEye.y, flight.hub.y + 850.0f);
    EXPECT_FLOAT_EQ(flight.buildEye.z, 850.0f - 50.0f);
    EXPECT_NEAR(Distance(flight.savedEye, before), 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(flight.seconds, CMainMapViewWindow::GetBuildFlightSeconds(Distance(flight.buildEye, before)));
    EXPECT_TRUE(camera->IsFreeMode());
    Fly(*camera);
    GFXVector3 eye;
    camera->GetEye(&eye);
    EXPECT_NEAR(Distance(eye, flight.buildEye), 0.0f, 1.0f);

    m_View->UpdateCityBuildMode();
    EXPECT_TRUE(m_View->IsDefaultMode());
    EXPECT_EQ(m_View->GetBuildCity(), nullptr);
    EXPECT_FALSE(IsActive(m_Keys, CMainMapViewWindow::KEYS_CITY_BUILD));
    EXPECT_TRUE(IsActive(m_Keys, CMainMapViewWindow::KEYS_MAIN));
    Fly(*camera);
    camera->GetEye(&eye);
    EXPECT_NEAR(Distance(eye, before), 0.0f, 1.0f);
}

TEST_F(MainMapViewBuildModeTest, WithoutTheZoomOptionTheCameraStays)
{
    UseOptions(0, 0);
    ICamera* camera = m_View->GetCamera();
    ASSERT_NE(camera, nullptr);
    m_View->BeginCityBuildMode(m_City);
    EXPECT_TRUE(m_View->IsCityBuildMode());
    EXPECT_FALSE(camera->IsFreeMode());
    m_View->UpdateCityBuildMode();
    EXPECT_FALSE(camera->IsFreeMode());
}

// In demolish mode a click asks to clear a forest next to the city (one
// tile away), not one two tiles away, and never the hub.
TEST_F(MainMapViewBuildModeTest, DemolishModeAsksForTheForestNextToTheCityOnly)
{
    m_View->BeginDemolishMode(nullptr);
    EXPECT_FALSE(m_View->IsDemolishMode()) << "only in build mode";
    m_View->BeginCityBuildMode(m_City);
    m_View->BeginDemolishMode(nullptr);
    ASSERT_TRUE(m_View->IsDemolishMode());
    ASSERT_EQ(m_City->GetDistanceToCity(9, 8), 1);
    ASSERT_EQ(m_City->GetDistanceToCity(10, 8), 2);
    {
        // The hub stands on every quarter of its tile: the click finds it.
        SmartPtr<CCityTileObject> tile;
        tile.Attach(m_City->FindTileObject(8, 8));
        ASSERT_TRUE(tile);
        SmartPtr<CImprovement> hub;
        hub.Attach(m_City->GetCityHub());
        for (int32_t quarter = 0; quarter < CCityTileObject::SUB_TILE_COUNT; ++quarter) {
            SmartPtr<CImprovement> standing;
            standing.Attach(tile->GetSubTileImprovement(quarter));
            EXPECT_EQ(standing.Get(), hub.Get()) << quarter;
        }
    }
    const struct
    {
        int32_t x;
        int32_t y;
        std::vector<std::string> asked;
    } cases[] = {
        {10, 8, {}},               // forest two tiles away
        {8, 8, {}},                // the hub
        {7, 8, {}},                // land next to the city
        {9, 8, {"forest 9,8"}},    // forest next to the city
    };
    for (const auto& c : cases) {
        float ground[3];
        QuarterOf(c.x, c.y, ground);
        m_View->OnCityBuildModeClick(ground, nullptr);
        EXPECT_EQ(Asked(), c.asked) << c.x << "," << c.y;
        EXPECT_TRUE(m_View->IsCityBuildMode()) << "demolish clicks stay in the mode";
    }
    m_View->EndDemolishMode();
    EXPECT_FALSE(m_View->IsDemolishMode());
}

// With nothing chosen a click on empty ground leaves build mode; one on an
// improvement of the same city stays; one on another city of the player
// moves the mode there.
TEST_F(MainMapViewBuildModeTest, AClickLeavesOnEmptyGroundOnlyAndMovesToAnotherCity)
{
    m_View->BeginCityBuildMode(m_City);
    SmartPtr<CImprovement> hub;
    hub.Attach(m_City->GetCityHub());
    ASSERT_TRUE(hub);
    float ground[3];
    QuarterOf(8, 8, ground);
    m_View->OnCityBuildModeClick(ground, hub.Get());
    EXPECT_TRUE(m_View->IsCityBuildMode());
    EXPECT_EQ(m_View->GetBuildCity(), m_City);

    SmartPtr<CImprovement> otherHub;
    otherHub.Attach(m_Second->GetCityHub());
    ASSERT_TRUE(otherHub);
    QuarterOf(3, 12, ground);
    m_View->OnCityBuildModeClick(ground, otherHub.Get());
    EXPECT_TRUE(m_View->IsCityBuildMode());
    EXPECT_EQ(m_View->GetBuildCity(), m_Second);

    QuarterOf(1, 1, ground);
    m_View->OnCityBuildModeClick(ground, nullptr);
    EXPECT_TRUE(m_View->IsDefaultMode());
    EXPECT_EQ(m_View->GetBuildCity(), nullptr);
    EXPECT_TRUE(Asked().empty());
}

// Road mode starts only for a city of the local player; a right click on
// another player's city ends it without asking, one on a second city of
// the player asks about the road.
TEST_F(MainMapViewBuildModeTest, TheRoadGoesOnlyToAnotherCityOfTheSameOwner)
{
    m_View->BeginBuildRoadMode(m_Foreign);
    EXPECT_TRUE(m_View->IsDefaultMode());
    EXPECT_EQ(m_View->GetRoadSource(), nullptr);

    SmartPtr<CImprovement> foreignHub;
    foreignHub.Attach(m_Foreign->GetCityHub());
    m_View->BeginBuildRoadMode(m_City);
    EXPECT_EQ(m_View->GetMode(), CMainMapViewWindow::MODE_ROAD_TARGET);
    EXPECT_EQ(m_View->GetRoadSource(), m_City);
    m_View->OnRoadTargetClick(foreignHub.Get());
    EXPECT_TRUE(m_View->IsDefaultMode());
    EXPECT_EQ(m_View->GetRoadTarget(), nullptr);
    EXPECT_TRUE(Asked().empty());

    SmartPtr<CImprovement> secondHub;
    secondHub.Attach(m_Second->GetCityHub());
    m_View->BeginBuildRoadMode(m_City);
    m_View->OnRoadTargetClick(secondHub.Get());
    EXPECT_TRUE(m_View->IsDefaultMode());
    EXPECT_EQ(m_View->GetRoadTarget(), m_Second);
    EXPECT_EQ(Asked(), std::vector<std::string>{"road"});
    EXPECT_FALSE(secondHub->IsSelected()) << "the target's look goes with the mode";
}

// A harbour takes its plot's water side; a plot without water keeps the
// turn it had and the facing never indexes the angles.
TEST_F(MainMapViewBuildModeTest, AHarbourTakesTheWaterSideAndAPlotWithoutWaterKeepsItsTurn)
{
    ASSERT_EQ(m_World->GetHarborDirection(4, 3), 2) << "water to +y";
    int32_t orientation = 1;
    EXPECT_TRUE(CMainMapViewWindow::TakeHarborFacing(m_World->GetHarborDirection(4, 3), orientation));
    EXPECT_EQ(orientation, 2);
    ASSERT_EQ(m_World->GetHarborDirection(1, 1), -1);
    EXPECT_FALSE(CMainMapViewWindow::TakeHarborFacing(m_World->GetHarborDirection(1, 1), orientation));
    EXPECT_EQ(orientation, 2);
}
