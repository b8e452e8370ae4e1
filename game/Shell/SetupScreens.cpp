#include "game/Shell/SetupScreens.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Prefs.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MessageData.h"
#include "game/Screens/FrontEnd/ChooseOpponentWnd.h"
#include "game/Screens/FrontEnd/LoadWnd.h"
#include "game/Screens/FrontEnd/ColorPickerWnd.h"
#include "game/Screens/FrontEnd/BGBinkWnd.h"
#include "game/Screens/FrontEnd/LoadingWnd.h"
#include "game/OrvanePopupManager.h"
#include "game/OrvaneShell.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Screens/FrontEnd/ChooseSovereignWnd.h"
#include "game/Screens/FrontEnd/CreditsWnd.h"
#include "game/Screens/FrontEnd/CustomizeFactionWnd.h"
#include "game/Screens/FrontEnd/CreateSovereignWnd.h"
#include "game/Screens/FrontEnd/TitleWnd.h"
#include "game/Screens/FrontEnd/OpponentSetupWnd.h"
#include "game/Screens/FrontEnd/OptionsWnd.h"
#include "game/Screens/FrontEnd/WorkshopWnd.h"
#include "game/Screens/FrontEnd/WorldSetupWnd.h"
#include "game/Screens/Popups/CampaignManagementWnd.h"
// [setup-includes]

#include <new>

namespace
{
bool g_FrontEndHeld = false;
// The full-screen clips before the title, in this order; found by their
// base names in the movie folders.
constexpr const char* INTRO_CLIPS[] = {"movies/QuentariLogoBumper.bik", "movies/Intro.bik"};
} // namespace

void SetFrontEndHeld(bool held)
{
    g_FrontEndHeld = held;
}

bool IsFrontEndHeld()
{
    return g_FrontEndHeld;
}

void QueueIntroAndTitle()
{
    // A quick start or a campaign named on the command line goes straight
    // to its game; a held front end shows the screens of its program.
    const COrvaneShell* shell = GetOrvaneShell();
    if (shell == nullptr || shell->IsQuickStart() != 0 || !shell->GetStartCampaignName().empty() ||
        IsFrontEndHeld()) {
        return;
    }
    CPrefs* prefs = GetPrefs();
    if (prefs != nullptr && prefs->GetInt("Setup", "SkipIntro", 0) == 0) {
        for (const char* clip : INTRO_CLIPS) {
            SmartPtr<CMessageData> movie(new (std::nothrow) CMessageData());
            if (movie) {
                movie->SetMessageText(clip);
                QueueGamePopup(POPUP_KIND_FULLSCREEN_MOVIE, movie.Get(), false);
            }
        }
    }
    // Behind the clips; its kind brings the background movie up under it.
    OpenTitleScreen();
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
    // The sovereign creator (kind 7), registered as its popup window; it
    // makes its five pages, and loads nothing until it is first opened.
    new CCreateSovereignWnd(root);
    // The opponents' choice (kind 8), registered as its popup window.
    new CChooseOpponentWnd(root);
    // The load and save dialog (kind 19), registered as its popup window.
    new CLoadWnd(root);
    // The title menu (kind 3), registered as its popup window; its layout
    // loads now, as it shows right after the intro clips.
    auto* title = new CTitleWnd(root);
    if (!IsFrontEndHeld()) {
        title->LoadResources();
    }
    // The world set-up (kind 1), registered as its popup window.
    new CWorldSetupWnd(root);
    // The opponent set-up (kind 2), registered as its popup window; it
    // reads the extra faction colours and city names now.
    new COpponentSetupWnd(root);
    // The options screen and pause menu (kind 11), registered as its popup
    // window; its rows are made on its first showing.
    new COptionsWnd(root);
    // The credits (kind 4), registered as its popup window; the text is
    // read when the window is first initialised.
    new CCreditsWnd(root);
    // The workshop menu (kind 12), registered as its popup window; the
    // title menu's Workshop and the closing editors queue it.
    new CWorkshopWnd(root);
    // The custom faction editor (kind 17), registered as its popup window;
    // the workshop menu and the sovereign creator queue it.
    new CCustomizeFactionWnd(root);
    // The campaign screen (kind 20), registered as its popup window; the
    // title menu's Campaign queues it.
    new CCampaignManagementWnd(root);
    // Loaded now: an opener places the picker by its size before it shows.
    // A held front end loads nothing ahead, so that the draw manager's
    // first frames are the screens' of the program that holds it.
    CColorPickerWnd* picker = GetColorPickerWnd();
    if (picker != nullptr && !IsFrontEndHeld()) {
        picker->LoadResources();
    }
    QueueIntroAndTitle();
}
