#pragma once

#include <cstdint>

class classEditFieldWin;

// The front end's openers: each queues its screen through the popup
// manager (QueueGamePopup or the manager's own queue), which drops a kind
// without a registered window with its once-per-kind warning.
//
// Threads: the game thread.

constexpr int32_t POPUP_KIND_LOADING = 0;
constexpr int32_t POPUP_KIND_WORLD_SETUP = 1;
constexpr int32_t POPUP_KIND_OPPONENT_SETUP = 2;
constexpr int32_t POPUP_KIND_TITLE = 3;
constexpr int32_t POPUP_KIND_CREDITS = 4;
constexpr int32_t POPUP_KIND_CHOOSE_SOVEREIGN = 6;
constexpr int32_t POPUP_KIND_CREATE_SOVEREIGN = 7;
constexpr int32_t POPUP_KIND_CHOOSE_OPPONENTS = 8;
constexpr int32_t POPUP_KIND_COLOR_PICKER = 9;
constexpr int32_t POPUP_KIND_OPTIONS = 11;
constexpr int32_t POPUP_KIND_WORKSHOP = 12;
constexpr int32_t POPUP_KIND_CUSTOMIZE_FACTION = 17;
constexpr int32_t POPUP_KIND_LOAD_WND = 19;
constexpr int32_t POPUP_KIND_CAMPAIGN = 20;
constexpr int32_t POPUP_KIND_TITLE_MOVIE = 21;
constexpr int32_t POPUP_KIND_FULLSCREEN_MOVIE = 22;
constexpr int32_t POPUP_KIND_MAIN_GAME = 59;
constexpr int32_t POPUP_KIND_MESSAGE_BOX = 61;
constexpr int32_t POPUP_KIND_MESSAGE_BOX_3 = 62;
constexpr int32_t POPUP_KIND_NAME_BOX = 63;

// The load and save dialog (kind 19) over the current screen. caller gets
// the dialog's answer (CLoadWndReturnMessage) through its SetMessageData;
// kind 0..6 (what is listed), mode 0 save, 1 load; the roles of the three
// buttons, the last first (0 none, 1 Delete, 2 Cancel, 3 Load, 4 Save,
// 5 New, 6 hidden); defaultButton: the button a double click presses, as
// an offset from the first, -1 for none. 1 when queued, 0 without a popup
// manager.
int OpenLoadWnd(classEditFieldWin* caller, int32_t kind, int32_t mode, int32_t roleOfButton3, int32_t roleOfButton2,
                int32_t roleOfButton1, int32_t defaultButton, const char* initialName);

// The sovereign choice (kind 6), every other top-level window but the title
// movie hidden. name: carried in the request, not read by the screen.
void OpenChooseSovereign(const char* name);

// The sovereign creator (kind 7), a new sovereign of the faction of that
// internal name (null or empty, or a name it does not list: a playable
// faction drawn at random).
void OpenSovereignCreator(const char* factionName);

// The faction customisation (kind 17) with a message-box record whose
// integer word (m_Word) is value.
void OpenCustomizeFaction(int32_t value);

// The choice of the computer opponents (kind 8). maxOpponents: -1 for no
// limit; difficulty: the internal name of the opponents' default computer
// difficulty (null: the screen's own default).
void OpenChooseOpponents(int32_t maxOpponents, const char* difficulty);

// The opponent set-up (kind 2).
void OpenOpponentSetup();

// The world set-up (kind 1).
void OpenWorldSetup();

// The colour picker (kind 9) over the current screen, starting from
// current (A8R8G8B8) with newColor mixed; name: the channel handed back
// with the colour. 1 when queued, 0 without the picker or a popup manager.
int OpenColorPicker(uint32_t current, uint32_t newColor, const char* name);

// Cancels the colour picker when it shows: its target gets its starting
// colour back.
void CloseColorPickerIfShown();

// The title menu (kind 3) over the background movie, whose controls are
// made first when they are not yet.
void OpenTitleScreen();

// The credits (kind 4).
void OpenCreditsScreen();

// Asks whether to start the tutorial scenario (a message box, kind 61).
void OfferTutorialGame();

// Asks an online player leaving through the title menu whether to cancel,
// resign or quit (kind 62). player: the local player's index; titleButton:
// the title menu's button index the answer repeats.
void AskCancelResignQuit(int32_t player, int32_t titleButton);

// Asks whether the local player retires from the running game (kind 61).
void ShowConfirmRetire();

// ---- The race name box (OpenRaceNameBox.cpp) ----
// The name box (kind 63) asking for a new race's name for the custom faction
// editor, with defaultText in its entry (null: empty); the answer goes to
// the editor's CreateCustomRace with the two flags. Queued behind the popup
// showing; nothing without a popup manager.
void OpenRaceNameBox(int32_t writeRaceFile, int32_t finish, const char* defaultText);
