// The city details screen's close-up: the world map's own scene, drawn in
// the screen's scene control through a camera of the screen's aimed at the
// city's hub (the shared close-up set-up, as the outpost window's). The map
// keeps its scene and its camera; only which camera is active is borrowed
// while the screen shows, and given back when it hides or the city changes.

#include "game/Screens/CityDetailsWnd.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Screens/CloseUpCamera.h"

void CCityDetailsWnd::SetUpCityView()
{
    if (m_SceneControl == nullptr || !m_City) {
        return;
    }
    SmartPtr<CImprovement> hub;
    hub.Attach(m_City->GetCityHub());
    if (!hub) {
        return;
    }
    m_SavedMapCamera =
        SetUpWorldMapCloseUp(m_SceneControl, m_Camera, hub.Get(), CLOSE_UP_CITY_EXTRA_DISTANCE, m_SavedMapCamera);
}

void CCityDetailsWnd::RestoreMapCamera()
{
    EndWorldMapCloseUp(m_SceneControl, m_Camera, m_SavedMapCamera);
    m_SavedMapCamera = nullptr;
}
