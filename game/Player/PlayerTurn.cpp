/*
 * Flags a computer player as wanting to end its turn in TakeTurn.
 */
#include "game/Player/Player.h"

#include "engine/BasicGameObject.h"
#include "game/World/IGameContext.h"

int32_t CPlayer::TakeTurn()
{
    if (IsAI()) {
        SetWantsToEndTurn(1);
    }
    return 0;
}

int32_t CPlayer::HasCityAwaitingOrders() const
{
    return 0;
}
