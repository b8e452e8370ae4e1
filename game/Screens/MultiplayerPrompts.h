#pragma once

#include "game/Screens/MessageBoxData.h"
#include "game/Screens/MessageBoxNameData.h"

#include <cstdint>

class CAvailableGameMsgData;

// The message boxes the multiplayer client queues. Each takes its texts
// from the string tables when made and acts on the box's answer: the
// message box (popup kind 61, CMessageBoxWnd) reports the pressed button
// through OnMessageBoxResult, the name box (kind 63, CMessageBoxNameWnd)
// the typed text and the button through OnResult.
//
// Ownership: reference-counted as every message record (made with new, the
// popup queue holds them).
//
// Threads: made on any thread (the client's); answered on the main thread.

// A join that the service refused for another reason than the password: a
// name box (popup kind 63) whose message is the service's answer and whose
// entry takes a password, shown as stars. Accept with a typed text takes it
// as the game's password and joins the held game again; Cancel, or Accept
// with nothing typed, joins nothing.
class CJoinGamePrompt : public CMessageBoxNameData
{
public:
    // A null game is allowed; the answer then joins nothing.
    CJoinGamePrompt(const char* text, CAvailableGameMsgData* game);
    ~CJoinGamePrompt() override;

    using CMessageBoxNameData::OnResult;
    void OnResult(const char* text, int32_t result) override;
    // text: what the player typed, null for none; result: the box's answer
    // (MESSAGE_BOX_RESULT_CANCEL for a cancelled box). 1 when it joined.
    int Answer(const char* text, int32_t result);

    CAvailableGameMsgData* GetGame() const { return m_Game; }

private:
    CAvailableGameMsgData* m_Game = nullptr;   // one reference
};

// No host token came from the game server: a notice only.
class CCannotGetHostToken : public CMessageBoxData
{
public:
    CCannotGetHostToken();
};

// The title screen's question whether the player signs in automatically
// from now on; it waits for the answer. Yes turns the client's auto-login
// on (tried at once) and writes "AutoLogin" = 1 in the section
// "GameOptions" of the preferences; No leaves both alone.
class CAutoLoginPrompt : public CMessageBoxData
{
public:
    CAutoLoginPrompt();

    void OnMessageBoxResult(const char* text, int32_t checkboxState, int32_t result) override;
};
