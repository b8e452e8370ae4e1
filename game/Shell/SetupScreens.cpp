#include "game/Shell/SetupScreens.h"

#include "engine/Core/DebugLog.h"
#include "game/Screens/FrontEnd/ChooseOpponentWnd.h"
#include "game/Screens/FrontEnd/LoadWnd.h"
#include "game/Screens/FrontEnd/ColorPickerWnd.h"
#include "game/Screens/FrontEnd/BGBinkWnd.h"
#include "game/Screens/FrontEnd/LoadingWnd.h"
#include "game/OrvanePopupManager.h"
#include "game/OrvaneShell.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Screens/FrontEnd/ChooseSovereignWnd.h"
// [setup-includes]

namespace
{
bool g_FrontEndHeld = false;
} // namespace

void SetFrontEndHeld(bool held)
{
    g_FrontEndHeld = held;
}

bool IsFrontEndHeld()
{
    return g_FrontEndHeld;
}

void CreateSetupScreens(MWin* root)
{
    if (root == nullptr) {
        return;
    }
    DebugMessage("Create setup screens.");
    // The loading screen (kind 0), registered as its popup window and as
    // the one loading screen.
    new CLoadingWnd(root);
    // The title movie (kind 21); its layout loads now, as it shows first,
    // unless the front end is held back.
    auto* titleMovie = new CBGBinkWnd(root);
    if (!IsFrontEndHeld()) {
        titleMovie->LoadResources();
    }
    // The colour picker (kind 9), registered as its popup window and as the
    // one picker.
    new CColorPickerWnd(root);
    // The sovereign choice (kind 6), registered as its popup window and as
    // the one screen the deletion question reaches.
    new CChooseSovereignWnd(root);
    // The opponents' choice (kind 8), registered as its popup window.
    new CChooseOpponentWnd(root);
    // The load and save dialog (kind 19), registered as its popup window.
    new CLoadWnd(root);
    // Loaded now: an opener places the picker by its size before it shows.
    // A held front end loads nothing ahead, so that the draw manager's
    // first frames are the screens' of the program that holds it.
    CColorPickerWnd* picker = GetColorPickerWnd();
    if (picker != nullptr && !IsFrontEndHeld()) {
        picker->LoadResources();
    }
    // The title movie clears the start-up splash; a quick start or a
    // campaign named on the command line goes straight to its game.
    const COrvaneShell* shell = GetOrvaneShell();
    if (shell != nullptr && shell->IsQuickStart() == 0 && shell->GetStartCampaignName().empty() &&
        !IsFrontEndHeld()) {
        QueueGamePopup(POPUP_KIND_TITLE_MOVIE, nullptr, false);
    }
}
