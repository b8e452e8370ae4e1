#pragma once

class MWin;

// The front end's windows, made once at the game's initialisation under the
// root window, hidden, each registered as its popup kind's window; the root
// owns them. Logs "Create setup screens."; nothing without a root.
void CreateSetupScreens(MWin* root);

// The front end held back: start-up then opens no title movie and loads no
// front-end screen ahead, and the popup manager drops the title movie's
// requests (kind 21). The developer programs that show
// screens of their own over the program (guiview) hold it before the start.
void SetFrontEndHeld(bool held);
bool IsFrontEndHeld();
