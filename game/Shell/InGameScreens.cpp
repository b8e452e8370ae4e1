#include "game/Shell/InGameScreens.h"

#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MainMapViewSetup.h"
#include "game/Screens/MedallionBox.h"

void RegisterGameControls()
{
    CMedallionBox::RegisterUserType();
    RegisterMainMapViewWindowType();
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
    // The main game window forgets itself as it goes; its map view's global
    // is the view's own.
    SetMainGameScreen(nullptr);
}
