#pragma once

#include "engine/GUI/MessageData.h"

#include <cstdint>

class CPlayer;

// The end-game screen's request (popup kind 48, shown by CGameOverWnd):
// how the game ended (CWorld's OUTCOME_ codes) and for whom. The player is
// kept by index and looked up when the screen fills: a record waiting in
// the queue holds no pointer into a world that may be gone by then.
//
// Ownership: reference-counted as every message record.
// Threads: main thread.
class CGameOverWndMessageData : public CMessageData
{
public:
    CGameOverWndMessageData(int32_t outcome, int32_t playerIndex);
    ~CGameOverWndMessageData() override = default;

    int32_t GetOutcome() const { return m_Outcome; }
    int32_t GetPlayerIndex() const { return m_PlayerIndex; }
    // The world's player of the index (borrowed); null without a world or
    // such a player.
    CPlayer* GetPlayer() const;

private:
    int32_t m_Outcome;
    int32_t m_PlayerIndex;
};
