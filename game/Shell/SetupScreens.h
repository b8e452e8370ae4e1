#pragma once

class MWin;

// The front end's windows, made once at the game's initialisation under the
// root window, hidden, each registered as its popup kind's window; the root
// owns them. Logs "Create setup screens."; nothing without a root.
void CreateSetupScreens(MWin* root);
