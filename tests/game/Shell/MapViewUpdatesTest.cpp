#include "game/Shell/MapViewUpdates.h"

#include "engine/Core/SmartPtr.h"
#include "engine/SceneNode.h"
#include "game/City/City.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/World/World.h"

#include <gtest/gtest.h>

#include <vector>

// From the title menu no map view and no world exist: every update the
// options screen asks for is then nothing, and the zoom switch is kept for
// the view a game makes later.
TEST(MapViewUpdates, WithoutViewsOrWorldEachUpdateDoesNothingAndTheZoomSwitchIsKept)
{
    ASSERT_EQ(CurrentMainMapView, nullptr);
    ASSERT_EQ(GetWorld(), nullptr);
    ApplyMainMapPostEffects();
    ApplyWorldTintToMainMap();
    UpdateMainMapClothMap(1);
    ApplyMainMapZoomLevels();
    ApplyMapViewBrightness();
    ApplyMapViewContrast();
    ApplyEditorZoom();
    SetCityHudsVisible(0);

    SetZoomLimitOff(5);
    EXPECT_EQ(GetMainMapViewShared().closeZoomAllowed, 1);
    SetZoomLimitOff(0);
    EXPECT_EQ(GetMainMapViewShared().closeZoomAllowed, 0);
}

// Every city's banner follows the switch; only 1 shows it, and a city still
// without a banner is passed over.
TEST(MapViewUpdates, EveryCitysBannerFollowsTheHudSwitch)
{
    CreateWorldObject();
    ASSERT_NE(GetWorld(), nullptr);
    std::vector<SmartPtr<CSceneNode>> banners;
    for (int32_t id = 1; id <= 3; ++id) {
        CCity* city = new CCity(id);
        GetWorld()->AddCity(city);
        banners.emplace_back(new CSceneNode());
        city->SetHUDGraphic(banners.back().Get());
    }
    GetWorld()->AddCity(new CCity(4));

    struct SCase
    {
        int32_t visible;
        bool hidden;
    };
    const SCase cases[] = {{0, true}, {1, false}, {2, true}, {1, false}, {-1, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.visible);
        SetCityHudsVisible(c.visible);
        for (const SmartPtr<CSceneNode>& banner : banners) {
            EXPECT_EQ(banner->IsHidden(), c.hidden);
        }
    }
    DestroyWorldObject();
}
