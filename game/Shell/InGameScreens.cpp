#include "game/Shell/InGameScreens.h"

#include "game/Screens/FrontEnd/ColorPaletteWnd.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MainMapViewSetup.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/MiniMapWnd.h"

void RegisterGameControls()
{
    CMedallionBox::RegisterUserType();
    RegisterMainMapViewWindowType();
    CColorPaletteWnd::RegisterUserType();
}

void CreateInGameScreens(MWin* root)
{
    if (root == nullptr || GetMainGameWnd() != nullptr) {
        return;
    }
    new CMainGameWnd(root);
}

void ClearScreenPointers()
{
    // The main game window's global is its own: it forgets it as it goes.
    // The mini-map is reached only through its owner from here on.
    SetMiniMapWnd(nullptr);
}
