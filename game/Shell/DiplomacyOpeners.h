#pragma once

#include <cstdint>

// The diplomacy screen's openers (popup kind 47, DiplomacyWnd.h): each
// builds the screen's payload (players by index) and queues the kind
// through the popup manager; without a manager the request is dropped with
// the manager's warning.
//
// Threads: game thread.

constexpr int32_t POPUP_KIND_DIPLOMACY = 47;

// The greeting ("Talk_Greeting_Generic") between the two players, either
// order. Between two human players there is nobody to greet on the screen:
// the chat window comes forward instead when it is shown, and nothing
// opens otherwise. Nothing for an index naming no player.
void OpenDiplomacy(int32_t playerIndex, int32_t otherPlayerIndex);
// The same, opened by the computer player's conversation popup: the
// greeting, or the trade page ("Talk_Greeting_GenericTrade").
void OpenDiplomacyConversation(int32_t playerIndex, int32_t otherPlayerIndex);
void OpenDiplomacyTrade(int32_t playerIndex, int32_t otherPlayerIndex);
// The greeting page on a talk of its own, as a conversation's answer opens
// it ("Talk_Greeting_RequestingPassage", "Talk_ArrangeMarriage"); the
// generic greeting for a null or empty topic.
void OpenDiplomacyOnTopic(int32_t playerIndex, int32_t otherPlayerIndex, const char* topic);
// The local player asks to talk to that player: the screen when the talk
// delay allows (CPlayer::CanContactDiplomatically), else the busy message.
// 1 when the screen was queued.
int32_t OpenDiplomacyIfContactAllowed(int32_t otherPlayerIndex);
// "PlayerIsBusyTitle" / "PlayerIsBusy" of "DiplomacyWnd" in a message box.
void ShowPlayerIsBusyMessage();
