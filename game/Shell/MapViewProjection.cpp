/*
 * Turns a map position into pixels of the whole screen: the shown view's camera projects the
 * point, and the view's corner is added. The world map view wins when both are shown.
 */
#include "game/Shell/MapViewProjection.h"

#include "engine/Renderer/GFXMath.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Screens/TacticalMapViewWindow.h"

namespace
{
bool IsViewShown(const CMapViewWindow* view)
{
    return view != nullptr && view->IsInitialized() && !view->IsHidden(true);
}
} // namespace

bool ProjectWorldToScreen(float screen[2], const SMapPosition& world)
{
    const CMapViewWindow* view = nullptr;
    if (IsViewShown(CurrentMainMapView)) {
        view = CurrentMainMapView;
    } else if (IsViewShown(CurrentTacticalMapView)) {
        view = CurrentTacticalMapView;
    }
    if (view == nullptr) {
        return false;
    }
    float x = 0.0f;
    float y = 0.0f;
    // The scene's axes put the height second.
    view->WorldToScreen(GFXVector3{world.x, world.z, world.y}, &x, &y);
    // The camera projects into the view's own pixels.
    const platform::RECT& rect = view->GetScreenRect();
    // With the view's left edge at 300, a projected x of 100 becomes 400 on the screen.
    screen[0] = x + float(rect.left);
    screen[1] = y + float(rect.top);
    return true;
}
