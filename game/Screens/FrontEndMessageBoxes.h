#pragma once

#include "game/Screens/MessageBoxData.h"

#include <cstdint>

// The questions of the title menu and the options screen about leaving,
// abandoning or retiring from a game and about starting the tutorial. Each
// takes its title "Title" and its message "Message" from a string table of
// its own (TitleMessageBoxes.str); all but the cancel, resign or quit box
// are Yes/No boxes of popup kind 61, that one a three-button box (kind 62:
// Cancel, Forfeit, Leave). Only Yes (and Forfeit or Leave) act.
//
// Ownership: reference-counted as every message record (made with new; the
// popup queue and the box window hold them).
//
// Threads: the main thread.

// A title button pressed while a game runs: Yes leaves the online game when
// one runs, then the title repeats the button's action without asking.
class CConfirmAbandonCurrentGameMessageData : public CMessageBoxData
{
public:
    static constexpr const char* TEXT_TABLE = "ConfirmAbandonGameMessageBox";

    explicit CConfirmAbandonCurrentGameMessageData(int32_t titleButton);

    void OnMessageBoxResult(const char* text, int32_t checkboxState, int32_t result) override;
    int32_t GetTitleButton() const { return m_TitleButton; }

private:
    int32_t m_TitleButton;
};

// A title button pressed during a running online game. Forfeit posts the
// player's defeat first; Forfeit and Leave then leave the online game,
// reset the game context and have the title repeat the button's action
// without asking. Cancel does nothing.
class CCancelResignQuitMessageBoxData : public CMessageBoxData
{
public:
    static constexpr const char* TEXT_TABLE = "CancelResignQuitMessageBox";

    // player: the local player's index, whose defeat Forfeit posts.
    CCancelResignQuitMessageBoxData(int32_t player, int32_t titleButton);

    void OnMessageBoxResult(const char* text, int32_t checkboxState, int32_t result) override;
    int32_t GetPlayer() const { return m_Player; }
    int32_t GetTitleButton() const { return m_TitleButton; }

private:
    int32_t m_Player;
    int32_t m_TitleButton;
};

// The title's Exit: "Message" while a game runs, else "MessageAlternate".
// Yes hides the background movie and asks the shell to close the main
// window (the close message the shell ends the program on); No refreshes a
// shown title.
class CConfirmExitGameMessageData : public CMessageBoxData
{
public:
    static constexpr const char* TEXT_TABLE = "ConfirmExitGameMessageBox";

    explicit CConfirmExitGameMessageData(int gameRunning);

    void OnMessageBoxResult(const char* text, int32_t checkboxState, int32_t result) override;
};

// The tutorial offer: Yes starts the campaign scenario
// CCampaignDef::TUTORIAL_SCENARIO through the shell's campaign start.
class CStartTutorialGameMessageBoxData : public CMessageBoxData
{
public:
    static constexpr const char* TEXT_TABLE = "StartTutorialGameMessageBox";

    CStartTutorialGameMessageBoxData();

    void OnMessageBoxResult(const char* text, int32_t checkboxState, int32_t result) override;
};

// The options screen's Retire: Yes makes the local player retire from the
// running game (CWorld::Retire, which shows the game's end); nothing
// without a world.
class CConfirmRetireMessageData : public CMessageBoxData
{
public:
    static constexpr const char* TEXT_TABLE = "ConfirmRetireMessageBox";

    CConfirmRetireMessageData();

    void OnMessageBoxResult(const char* text, int32_t checkboxState, int32_t result) override;
};
