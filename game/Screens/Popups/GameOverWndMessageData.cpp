/*
 * Stores only the outcome and a player index, so GetPlayer looks the player up afresh on every
 * call.
 */
#include "game/Screens/Popups/GameOverWndMessageData.h"

#include "game/World/World.h"

CGameOverWndMessageData::CGameOverWndMessageData(int32_t outcome, int32_t playerIndex)
    : m_Outcome(outcome), m_PlayerIndex(playerIndex)
{
}

CPlayer* CGameOverWndMessageData::GetPlayer() const
{
    const CWorld* world = GetWorld();
    return world != nullptr ? world->GetPlayer(m_PlayerIndex) : nullptr;
}
