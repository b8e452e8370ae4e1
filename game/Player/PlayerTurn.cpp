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

void CPlayer::UpdateTreaties(uint32_t turn)
{
    (void)turn;
    // TODO: expiry and the bonus and tribute figures once treaties exist.
}

int32_t CPlayer::HasCityAwaitingOrders() const
{
    return 0;
}
