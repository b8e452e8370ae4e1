// The city details screen over the main game window's live game: its bars,
// the next and previous city buttons, the close-up's camera (placed by the
// formula and given back when the screen closes), the tile-yield option it
// switches off while shown, the full-screen count it leaves as it found it,
// and a change of the city that refreshes it at the next update tick only.
#include "game/Screens/CityDetailsWnd.h"

#include "engine/Camera.h"
#include "engine/ICamera.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/Slider.h"
#include "engine/Scene.h"
#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/SceneNodes/ClothMapIcons.h"
#include "game/Screens/CityDetailsWndMessageData.h"
#include "game/Screens/CloseUpCamera.h"
#include "game/Screens/FullscreenBackgroundWnd.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Screens/ScreenCharacterHiding.h"
#include "game/Shell/ScreenOpeners.h"
#include "tests/game/Screens/CityDetailsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{
// What the map's camera answers: its planes, lens, range, pose and how it
// picks; equal before the close-up and after it, or the map would pick and
// draw elsewhere than it shows.
struct SMapCameraState
{
    std::vector<float> values;

    static SMapCameraState Of(ICamera& camera)
    {
        SMapCameraState state;
        std::vector<float>& v = state.values;
        GFXMatrix matrix;
        camera.GetProjectionMatrix(&matrix);
        v.insert(v.end(), std::begin(matrix.m), std::end(matrix.m));
        camera.GetViewMatrix(&matrix);
        v.insert(v.end(), std::begin(matrix.m), std::end(matrix.m));
        GFXViewport viewport;
        camera.GetViewport(&viewport);
        v.insert(v.end(), {float(viewport.x), float(viewport.y), float(viewport.width), float(viewport.height),
                           viewport.minZ, viewport.maxZ});
        v.insert(v.end(), {camera.GetFieldOfView(), camera.GetAspectRatio(), camera.GetNearPlane(),
                           camera.GetFarPlane(), camera.GetZoomMin(), camera.GetZoomMax(), camera.GetZoom(),
                           camera.GetPitchMin(), camera.GetPitchMax(), camera.GetPitch(), camera.GetYaw(),
                           camera.IsFreeMode() ? 1.0f : 0.0f, camera.IsYUp() ? 1.0f : 0.0f});
        GFXVector3 eye;
        camera.GetEye(&eye);
        v.insert(v.end(), {eye.x, eye.y, eye.z});
        // A pick at a point of the screen off the centre.
        GFXVector3 origin;
        GFXVector3 direction;
        if (SUCCEEDED(camera.GetPickRay(616, 88, &origin, &direction))) {
            v.insert(v.end(), {origin.x, origin.y, origin.z, direction.x, direction.y, direction.z});
        }
        return state;
    }
};

class CityDetailsWndTest : public CCityDetailsScreenTest
{
protected:
    // The main game window's map view, with the scene the close-up borrows.
    CScene* MapScene() const
    {
        return CurrentMainMapView != nullptr ? CurrentMainMapView->GetScene() : nullptr;
    }

    void ClickButton(uint32_t control)
    {
        m_Screen->HandleMessage(m_Screen, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(control)), 0, 0);
    }
};

// A city at its last level has no barrier: both bars read full; a city
// whose population or harvest passes the barrier shows full bars too.
TEST_F(CityDetailsWndTest, BarsStayFullAtAndPastTheBarrier)
{
    struct SCase { const char* name; const char* hub; float population; float food; };
    const SCase cases[] = {
        {"last level, no barrier", "CityHub3", 0.0f, 0.0f},
        {"population past the barrier", "CityHub1", 500.0f, 0.0f},
        {"harvest past the barrier", "CityHub1", 0.0f, 500.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CCity> city = MakeCity(m_Local, c.name, c.hub);
        ASSERT_TRUE(city);
        city->AdjustStoredResource("Population", c.population);
        if (c.food != 0.0f) {
            AddResourceModifier(*city, "Food", c.food);
        }
        const int32_t barrier = int32_t(city->GetNextLevelPopulation());
        Open(city.Get());
        const auto* population =
            dynamic_cast<const Slider*>(m_Screen->GetControl(CCityDetailsWnd::CONTROL_POPULATION_BAR));
        const auto* growth = dynamic_cast<const Slider*>(m_Screen->GetControl(CCityDetailsWnd::CONTROL_GROWTH_BAR));
        ASSERT_NE(population, nullptr);
        ASSERT_NE(growth, nullptr);
        if (barrier == 0) {
            EXPECT_EQ(population->GetValue(), 1);
            EXPECT_EQ(population->GetMaximum(), 1);
            EXPECT_EQ(growth->GetMaximum(), 1);
        }
        if (c.population > 0.0f) {
            ASSERT_GT(barrier, 0);
            EXPECT_EQ(population->GetValue(), population->GetMaximum());
            EXPECT_GE(population->GetMaximum(), barrier);
        }
        if (c.food > 0.0f) {
            ASSERT_GT(barrier, 0);
            EXPECT_EQ(growth->GetValue(), barrier);
            EXPECT_EQ(growth->GetMaximum(), barrier);
        }
    }
}

// Stepping through cities is for the local player's own, and only when it
// has another one to step to.
TEST_F(CityDetailsWndTest, NextAndPreviousOnlyForALocalOwnerOfSeveralCities)
{
    const int32_t other = OtherPlayer();
    ASSERT_GE(other, 0);
    SmartPtr<CCity> first = MakeCity(m_Local, "Firsthold");
    SmartPtr<CCity> foreign = MakeCity(other, "Farhold");
    ASSERT_TRUE(first);
    ASSERT_TRUE(foreign);
    const bool alone = LocalPlayer()->GetNumCities() == 1;

    Open(first.Get());
    EXPECT_EQ(IsControlShown(CCityDetailsWnd::CONTROL_NEXT_CITY), !alone);

    SmartPtr<CCity> second = MakeCity(m_Local, "Secondhold");
    ASSERT_TRUE(second);
    Open(first.Get());
    EXPECT_TRUE(IsControlShown(CCityDetailsWnd::CONTROL_NEXT_CITY));
    EXPECT_TRUE(IsControlShown(CCityDetailsWnd::CONTROL_PREVIOUS_CITY));

    Open(foreign.Get());
    EXPECT_FALSE(IsControlShown(CCityDetailsWnd::CONTROL_NEXT_CITY));
    EXPECT_FALSE(IsControlShown(CCityDetailsWnd::CONTROL_PREVIOUS_CITY));
}

// Shown, the map's scene looks through the screen's camera, placed by the
// close-up's formula over the hub; the tile-yield icons are off and the
// characters hidden. Done gives the map its own camera and the option back,
// and the count of open full-screen popups is what it was before.
TEST_F(CityDetailsWndTest, DoneRestoresTheMapCameraAndTheTileYieldOption)
{
    CScene* scene = MapScene();
    ASSERT_NE(scene, nullptr);
    ICamera* mapCamera = scene->GetCamera();
    ASSERT_NE(mapCamera, nullptr);
    SetShowTileYieldIcons(1);
    const uint32_t openBefore = GetOpenFullscreenPopupCount();
    SmartPtr<CCity> city = MakeCity(m_Local, "Camerahold");
    ASSERT_TRUE(city);

    Open(city.Get());
    m_Screen->Show();
    EXPECT_EQ(scene->GetCamera(), &m_Screen->GetCamera());
    EXPECT_EQ(m_Screen->GetSavedMapCamera(), mapCamera);
    EXPECT_EQ(AreTileYieldIconsShown(), 0);
    EXPECT_TRUE(IsCityDetailsHidingCharacters());
    SetCityDetailsPortraitRendering(true);
    EXPECT_FALSE(IsCityDetailsHidingCharacters());
    SetCityDetailsPortraitRendering(false);

    ClickButton(CCityDetailsWnd::CONTROL_DONE);
    EXPECT_TRUE(m_Screen->IsHidden(false));
    EXPECT_EQ(scene->GetCamera(), mapCamera);
    EXPECT_NE(AreTileYieldIconsShown(), 0);
    EXPECT_FALSE(IsCityDetailsHidingCharacters());
    EXPECT_EQ(GetOpenFullscreenPopupCount(), openBefore);
    EXPECT_EQ(m_Screen->GetCity(), nullptr);
}

// The close-up borrows the map's scene, never the map's camera: after Done
// the map's camera projects, frames and picks exactly as before Show, the
// close-up ticked and refreshed in between.
TEST_F(CityDetailsWndTest, DoneLeavesTheMapCameraAsItWas)
{
    CScene* scene = MapScene();
    ASSERT_NE(scene, nullptr);
    ICamera* mapCamera = scene->GetCamera();
    ASSERT_NE(mapCamera, nullptr);
    mapCamera->Update(0.0f);
    const SMapCameraState before = SMapCameraState::Of(*mapCamera);
    SmartPtr<CCity> city = MakeCity(m_Local, "Lensford");
    SmartPtr<CCity> other = MakeCity(m_Local, "Glassmere");
    ASSERT_TRUE(city);
    ASSERT_TRUE(other);

    Open(city.Get());
    m_Screen->Show();
    Tick();
    NotifyCityDetailsChanged(city.Get());
    Tick();
    ClickButton(CCityDetailsWnd::CONTROL_NEXT_CITY);
    Tick();
    ClickButton(CCityDetailsWnd::CONTROL_DONE);
    ASSERT_TRUE(m_Screen->IsHidden(false));
    ASSERT_EQ(scene->GetCamera(), mapCamera);
    mapCamera->Update(0.0f);
    const SMapCameraState after = SMapCameraState::Of(*mapCamera);
    ASSERT_EQ(after.values.size(), before.values.size());
    for (size_t i = 0; i < before.values.size(); ++i) {
        EXPECT_FLOAT_EQ(after.values[i], before.values[i]) << "value " << i;
    }
}

// The camera stands south-east of the hub, 36 degrees up, at the distance
// the hub's height and the field of view give, aimed 0.7 of the height
// above the ground; stepping to another city aims it at that city's hub.
TEST_F(CityDetailsWndTest, CloseUpCameraFollowsTheFormulaForEachCity)
{
    ASSERT_NE(MapScene(), nullptr);
    SmartPtr<CCity> first = MakeCity(m_Local, "Aimhold");
    SmartPtr<CCity> second = MakeCity(m_Local, "Farsight");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    Open(first.Get());
    m_Screen->Show();
    std::set<const CCity*> aimedAt;
    for (int32_t step = 0; step < 2; ++step) {
        CCity* city = m_Screen->GetCity();
        ASSERT_NE(city, nullptr);
        aimedAt.insert(city);
        SCOPED_TRACE(city->GetCityName());
        SmartPtr<CImprovement> hub;
        hub.Attach(city->GetCityHub());
        ASSERT_TRUE(hub);
        // A hub without art is seen at the default height.
        const float height = HubHeight(*hub) > 0.0f ? HubHeight(*hub) : CLOSE_UP_DEFAULT_HEIGHT;
        const double d = 0.7 * height;
        const double fov = m_Screen->GetCamera().GetFieldOfView();
        const double a = 54.0 * M_PI / 180.0;
        const double b = 135.0 * M_PI / 180.0;
        const double c = 36.0 * M_PI / 180.0;
        // Never nearer than the distance range's lower end.
        const double r =
            std::max(d * std::cos(a) + d * std::sin(a) / std::tan(fov / 2.0) + 150.0, double(CLOSE_UP_MIN_DISTANCE));
        // The map object's ground position (x, y) is the scene's x, z.
        const SVector3& where = hub->GetPosition();
        const double groundX = where.x;
        const double groundZ = where.y;
        const double px = groundX + std::sin(b) * r * std::cos(c);
        const double py = d + r * std::sin(c);
        const double pz = groundZ + std::cos(b) * r * std::cos(c);
        GFXVector3 eye;
        GFXVector3 forward;
        m_Screen->GetCamera().GetFreePose(&eye, &forward);
        EXPECT_NEAR(eye.x, px, 0.05);
        EXPECT_NEAR(eye.y, py, 0.05);
        EXPECT_NEAR(eye.z, pz, 0.05);
        const double dx = groundX - px;
        const double dy = d - py;
        const double dz = groundZ - pz;
        const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
        const double reach = std::sqrt(double(forward.x) * forward.x + double(forward.y) * forward.y +
                                       double(forward.z) * forward.z);
        ASSERT_GT(reach, 0.0);
        EXPECT_NEAR(forward.x / reach, dx / length, 1e-4);
        EXPECT_NEAR(forward.y / reach, dy / length, 1e-4);
        EXPECT_NEAR(forward.z / reach, dz / length, 1e-4);
        // The distance fog scales with the eye's distance to the target:
        // the target is the aimed point, not a step ahead of the eye.
        GFXVector3 target;
        m_Screen->GetCamera().GetTarget(&target);
        const double tx = target.x - eye.x;
        const double ty = target.y - eye.y;
        const double tz = target.z - eye.z;
        EXPECT_NEAR(std::sqrt(tx * tx + ty * ty + tz * tz), length, 0.05 * length);
        ClickButton(CCityDetailsWnd::CONTROL_NEXT_CITY);
    }
    EXPECT_EQ(aimedAt.size(), 2u);
}

// A change of the shown city waits for the next update tick; a change of
// another city, or one while the screen is hidden, asks for nothing.
TEST_F(CityDetailsWndTest, AChangeWhileShownRefreshesAtTheNextTick)
{
    SmartPtr<CCity> city = MakeCity(m_Local, "Oldname");
    SmartPtr<CCity> other = MakeCity(m_Local, "Elsewhere");
    ASSERT_TRUE(city);
    ASSERT_TRUE(other);
    SmartPtr<CImprovement> hub;
    hub.Attach(city->GetCityHub());
    ASSERT_TRUE(hub);

    NotifyCityDetailsChanged(city.Get());
    EXPECT_FALSE(m_Screen->IsRefreshPending());

    Open(city.Get());
    m_Screen->Show();
    hub->SetName("Newname");
    NotifyCityDetailsChanged(other.Get());
    EXPECT_FALSE(m_Screen->IsRefreshPending());
    NotifyCityDetailsChanged(city.Get());
    EXPECT_TRUE(m_Screen->IsRefreshPending());
    EXPECT_STREQ(m_Screen->GetStaticText(CCityDetailsWnd::CONTROL_NAME), "Oldname");
    Tick();
    EXPECT_FALSE(m_Screen->IsRefreshPending());
    EXPECT_STREQ(m_Screen->GetStaticText(CCityDetailsWnd::CONTROL_NAME), "Newname");

    ClickButton(CCityDetailsWnd::CONTROL_DONE);
    NotifyCityDetailsChanged(city.Get());
    EXPECT_FALSE(m_Screen->IsRefreshPending());
}

// The opener queues the screen's popup with the city; nothing for none.
TEST_F(CityDetailsWndTest, OpenerQueuesTheCityOrNothing)
{
    SmartPtr<CCity> city = MakeCity(m_Local, "Queuedhold");
    ASSERT_TRUE(city);
    const size_t before = QueuedCount(CCityDetailsWnd::POPUP_KIND);
    OpenCityDetails(nullptr, 0);
    EXPECT_EQ(QueuedCount(CCityDetailsWnd::POPUP_KIND), before);
    OpenCityDetails(city.Get(), 0);
    ASSERT_EQ(QueuedCount(CCityDetailsWnd::POPUP_KIND), before + 1);
    EXPECT_EQ(LastQueuedCity(CCityDetailsWnd::POPUP_KIND), city.Get());
}
} // namespace
