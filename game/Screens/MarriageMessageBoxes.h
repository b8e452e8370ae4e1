#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Screens/MessageBoxData.h"

#include <cstdint>

class CPlayer;
class CUnit;

// The marriage questions: a sovereign's proposal to a champion, and a
// proposal the game offers the player. Yes/No boxes of popup 61.
//
// Threads: main thread.

// Whether the player's sovereign proposes to the champion
// ("ProposeToNPCMessageBox"). Yes with a reputation not above the
// champion's level is refused by the champion; else a single dynasty head
// marries the champion and the wedding scene plays.
//
// Ownership: the champion by a counted reference; the player borrowed (the
// world keeps its players for the game).
class CProposeToNPCPopupWndMessageData : public CMessageBoxData
{
public:
    CProposeToNPCPopupWndMessageData(CUnit* champion, CPlayer* player);
    ~CProposeToNPCPopupWndMessageData() override;

    void OnMessageBoxResult(const char* text, int32_t checkboxState, int32_t result) override;

private:
    CPlayer* m_Player = nullptr;   // borrowed
    SmartPtr<CUnit> m_Champion;
};

// A marriage the game offers ("MarriageProposalBox", the offer's text):
// Yes gives the dynasty head of the player of that index a new spouse,
// outside network games.
class CQuestMarriageProposalData : public CMessageBoxData
{
public:
    explicit CQuestMarriageProposalData(int32_t playerIndex);

    void OnMessageBoxResult(const char* text, int32_t checkboxState, int32_t result) override;

    int32_t GetPlayerIndex() const { return m_PlayerIndex; }

private:
    int32_t m_PlayerIndex = -1;
};

// Each queues its box behind the popups waiting; nothing without a
// champion, or without a text.
void AskProposeToNPC(CUnit* champion, CPlayer* player);
void ShowQuestMarriageProposal(int32_t playerIndex, const char* text);
