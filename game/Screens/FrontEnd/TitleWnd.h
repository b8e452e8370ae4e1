#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>

class CLoadWndReturnMessage;

// The title menu (popup kind 3, "TitleWnd"), the first screen after the
// intro clips and the one every front-end screen returns to: a column of
// buttons (Skirmish, Campaign, Continue Game, Load Game, the tutorial offer
// on the button labelled Multiplayer, Workshop, Options, Exit, Credits), the
// animated logo, the version line with the total time played and the
// player's log-in line, which a click asks to log in with. Made hidden by
// the shell's front-end creation and registered as the kind's window; it
// shows over the background movie (the kind's row brings that to the front
// first) and plays the title music.
//
// Its first Show starts the game-data loaders (unless the definitions came
// from the image) and the multiplayer client's auto-login question and
// update check, once. A button that would end a running game asks first
// (popup 61, or 62 in a running online game) and the box repeats the action
// with confirm 0.
//
// Threads: the game thread.
class CTitleWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_SKIRMISH = 0;
    static constexpr uint32_t CONTROL_CAMPAIGN = 1;
    static constexpr uint32_t CONTROL_CONTINUE = 2;
    static constexpr uint32_t CONTROL_LOAD = 3;
    // Labelled "Multiplayer"; it offers the tutorial.
    static constexpr uint32_t CONTROL_TUTORIAL = 4;
    static constexpr uint32_t CONTROL_WORKSHOP = 5;
    static constexpr uint32_t CONTROL_OPTIONS = 6;
    static constexpr uint32_t CONTROL_EXIT = 7;
    static constexpr uint32_t CONTROL_CREDITS = 8;
    static constexpr uint32_t CONTROL_LOGO = 9;
    static constexpr uint32_t CONTROL_LOGIN_LINE = 18;
    static constexpr uint32_t CONTROL_VERSION = 19;

    static constexpr const char* TEXT_TABLE = "TitleWnd";
    static constexpr const char* LOGO_MOVIE = "Movies//Logo.bik";
    static constexpr const char* MUSIC_CUE = "TitleScreen_MainTheme_Simple";
    static constexpr uint32_t LOGO_TINT = 0x64FFFFFF;

    // Registers for periodic updates and as the popup kind's window.
    explicit CTitleWnd(MWin* parent);
    ~CTitleWnd() override;

    // Once: the start-up splash goes, the controls from the layout, their
    // texts, the greyed buttons and the logo movie.
    void Initialize() override;
    // The controls are made the first time the popup manager asks, once the
    // layout is there.
    int PollResources() override;
    // The first-show work once, the base show, the title music, Continue
    // Game greyed without a running game, the version line with the time
    // played.
    void Show() override;
    // Continue Game greyed without a running game; the log-in line anew.
    void Refresh() override;
    // The load dialog's answer (CLoadWndReturnMessage): Load loads the
    // chosen saved game behind the loading screen, Delete deletes it (by its
    // name, inside the saves folder only); anything else is ignored.
    void SetMessageData(CMessageData* data) override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The action of a title button (its control index). confirm 1: pressed
    // by the player, so a button that ends a running game asks first; 0:
    // a box repeats it after the player agreed.
    void DoButtonAction(int32_t index, int32_t confirm);
    // "LoggedInAs" with the client's user name, or "NotLoggedIn".
    void RebuildLoginLine();
    // The next periodic update rebuilds the log-in line.
    void MarkLoginLineStale() { m_LoginLineStale = true; }
    bool IsLoginLineStale() const { return m_LoginLineStale; }
    // "OrvaneVersion" and the shell's version text.
    const std::string& GetVersionLine() const { return m_VersionLine; }
    // The version line with "TimeInGame" and the hours and minutes played
    // ("%s %02ld:%02ld"); the version line alone without a shell.
    std::string MakeVersionAndTimeText() const;

    // A game is running: the game context's world-running flag.
    static bool IsGameRunning();
    // The running game is an online game whose session is live: started,
    // waiting for the host's token, or connected to its game server.
    static bool IsOnlineSessionActive();

private:
    void BuildLayout();
    void RunFirstShowWork();
    void OnLoadAnswer(const CLoadWndReturnMessage& answer);
    void OnLoginLineClicked();
    // The abandon or the cancel, resign or quit question; false without a
    // popup manager (nothing is asked then).
    bool AskBeforeLeavingGame(int32_t index);
    void StartNewSkirmish();
    void OpenWorkshop();
    void AskExit();

    bool m_StartUpPending = true;
    bool m_LoginLineStale = false;
    std::string m_VersionLine;
};

// The one title window; null before the shell made it and once it is
// deleted.
CTitleWnd* GetTitleWnd();

// The title's log-in line is rebuilt at its next periodic update; nothing
// without the title. The multiplayer client's log-in asks for it.
void MarkTitleLoginLineStale();
