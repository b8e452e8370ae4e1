#include "game/Shell/InGameScreens.h"

#include "game/Screens/CutSceneViewWindow.h"
#include "game/Screens/FrontEnd/ColorPaletteWnd.h"
#include "game/Screens/LightingWnd.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MainMapViewSetup.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/MiniMapWnd.h"
#include "game/Screens/TacticalMapViewWindow.h"
#include "game/Screens/TacticalWnd.h"
#include "game/Screens/TreeSceneViewWindow.h"
#include "game/Screens/UnitSceneViewWindow.h"

void RegisterGameControls()
{
    CMedallionBox::RegisterUserType();
    CCutSceneViewWindow::RegisterUserType();
    CUnitSceneViewWindow::RegisterUserType();
    RegisterTreeSceneViewWindowType();
    RegisterMainMapViewWindowType();
    RegisterTacticalMapViewWindowType();
    CColorPaletteWnd::RegisterUserType();
}

void CreateInGameScreens(MWin* root)
{
    if (root == nullptr) {
        return;
    }
    if (GetMainGameWnd() == nullptr) {
        new CMainGameWnd(root);
    }
    // The battle screen (popup kind 70), hidden until a battle is fought on
    // the tactical map.
    if (GetTacticalScreen() == nullptr) {
        SetTacticalScreen(new CTacticalWnd(root));
    }
    // The light-tuning tool (popup kind 52), hidden until the shell's
    // lighting command opens it over the world map.
    if (GetLightingWnd() == nullptr) {
        new CLightingWnd(root);
    }
}

void ClearScreenPointers()
{
    // The main game window's global is its own: it forgets it as it goes.
    // The mini-map is reached only through its owner from here on.
    SetMiniMapWnd(nullptr);
    SetTacticalScreen(nullptr);
}
