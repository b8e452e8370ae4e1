#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>

class CAvailableGameMsgData;

// The password dialog (popup kind 16, "PasswordDialogWnd" on the layout
// "LogonWnd"): asks the host for the new game's name and password, and a
// joining player for the password of a protected game. Made hidden by the
// shell and registered as the kind's window.
//
// The typed password goes to the online service, which judges it: the game
// list never carries a game's password. A refused password asks again (the
// client queues this dialog with the same game): the dialog stays open,
// shows the incorrect-password text and empties the password.
//
// Ownership: holds the game's list record (one reference) while joining.
//
// Threads: main thread.
class CPasswordDialogWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_TITLE = 0;
    static constexpr uint32_t CONTROL_DONE = 1;
    static constexpr uint32_t CONTROL_CANCEL = 2;
    static constexpr uint32_t CONTROL_PICTURE = 3;
    static constexpr uint32_t CONTROL_NAME_TITLE = 4;
    static constexpr uint32_t CONTROL_PASSWORD_TITLE = 5;
    static constexpr uint32_t CONTROL_REMEMBER_CHECKBOX = 6;
    static constexpr uint32_t CONTROL_INCORRECT_PASSWORD = 7;
    static constexpr uint32_t CONTROL_NAME = 8;
    static constexpr uint32_t CONTROL_PASSWORD = 9;

    // Registers as the popup kind's window.
    explicit CPasswordDialogWnd(MWin* parent);
    ~CPasswordDialogWnd() override;

    void Initialize() override;
    // The controls are made once the layout is there.
    int PollResources() override;
    void OnFirstShow() override;
    // A game's list record: joining it; anything else (null included):
    // creating a game.
    void SetMessageData(CMessageData* data) override;
    // Enter is the first button, Escape the second while it shows.
    int OnAccept(MWin* sender, int32_t command, int32_t phase) override;
    int OnCancel(MWin* sender, int32_t command, int32_t phase) override;
    // The game's record goes with the window's resources, as the name box's
    // request does.
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Button 1 (done or continue) and button 2 (cancel).
    void OnButton(uint32_t control);
    // Null while creating.
    CAvailableGameMsgData* GetGame() const { return m_Game; }

private:
    void StoreGame(CAvailableGameMsgData* game);
    // The game context takes the password and, when one is typed, the name.
    void StoreNameAndPassword();
    void CreateGame(bool withPassword);
    void JoinGame();

    CAvailableGameMsgData* m_Game = nullptr;   // one reference
    // The game whose join was just refused; its record coming back is the
    // service asking for the password again.
    uint32_t m_TriedGameId = 0;
};

// The one dialog; null before the shell made it and once it is deleted.
CPasswordDialogWnd* GetPasswordDialogWnd();
