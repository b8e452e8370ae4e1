/*
 * Switches the screen between the main window and a speaker popup. The popup's base Show and Hide
 * are called by qualified name, so an override that forwards here does not call itself again.
 */
#include "game/Screens/Popups/SpeakerPopupScreen.h"

#include "game/Screens/FullscreenBackgroundWnd.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Shell/GameContext.h"
#include "game/World/World.h"

void ShowSpeakerPopup(COrvaneFullscreenBackgroundWnd& popup)
{
    const CWorld* world = GetWorld();
    if (world != nullptr && world->IsAutoTurnEnabled() != 0) {
        popup.Hide(true);
        return;
    }
    CMainGameWnd* main = GetMainGameWnd();
    popup.COrvaneFullscreenBackgroundWnd::Show();
    if (main != nullptr && !main->IsHidden(false)) {
        main->Hide();
    }
}

void HideSpeakerPopup(COrvaneFullscreenBackgroundWnd& popup, bool notifyParent)
{
    CMainGameWnd* main = GetMainGameWnd();
    // Asked once, before the popup hides, so that the main window and the music follow the same
    // answer.
    const bool running = GetShellGameContext().IsGameInProgress();
    if (main != nullptr && running) {
        main->Show();
    }
    popup.COrvaneFullscreenBackgroundWnd::Hide(notifyParent);
    CWorld* world = GetWorld();
    if (world != nullptr && running) {
        world->PlayMusicArrangement();
    }
}
