#pragma once

class MWin;

// The front end's windows, made once at the game's initialisation under the
// root window, hidden, each registered as its popup kind's window; the root
// owns them. Logs "Create setup screens."; nothing without a root. Then
// QueueIntroAndTitle.
void CreateSetupScreens(MWin* root);

// Without a quick start, a campaign named on the command line or a held
// front end: the intro clips (full-screen movies, kind 22: the logo bumper,
// then the intro) unless [Setup] "SkipIntro" is set, then the title menu
// (kind 3). Nothing without the game's shell.
void QueueIntroAndTitle();

// The front end held back: start-up then opens no intro clip and no title
// and loads no front-end screen ahead, and the popup manager drops the
// title movie's requests (kind 21). The developer programs that show
// screens of their own over the program (guiview) hold it before the start.
void SetFrontEndHeld(bool held);
bool IsFrontEndHeld();
