#include "game/Shell/FrontEndOpeners.h"

#include "game/OrvanePopupManager.h"

// The screen covers the display, as the other set-up screens do.
void OpenWorldSetup()
{
    QueueGameScreen(POPUP_KIND_WORLD_SETUP, nullptr);
}
