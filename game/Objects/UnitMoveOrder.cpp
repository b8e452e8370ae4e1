// The world map's move order of a unit, with the rule that a siege holds the
// besieger in place.
#include "game/Objects/Unit.h"

#include "engine/SectorMapper.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/GameText.h"

int32_t CUnit::MoveOrder(int32_t tileX, int32_t tileY, const SVector3& position)
{
    const CSectorMapper* mapper = GetSectorMapper();
    if (mapper != nullptr &&
        (tileX < 0 || tileY < 0 || tileX >= mapper->GetMapWidth() || tileY >= mapper->GetMapHeight())) {
        return 0;
    }
    CPlayer* owner = GetOwnerPlayer();
    if (tileX == GetTileX() && tileY == GetTileY()) {
        CancelDestination();
        if (owner == nullptr || !owner->IsAI()) {
            return SetTargetPosition(position);
        }
        // A computer player ordering a unit onto its own tile ends its turn.
        ClearFollowTarget();
        SetMovesLeft(0);
        return 0;
    }
    if (IsBesieging()) {
        GetGamePresentation().ShowMessageBox(GetGameText("Warnings", "Warning"),
                                             "You must break the siege before moving this unit.", nullptr, 0);
        StopMove(1);
        return 0;
    }
    if (SetDestinationTile(tileX, tileY) != 1) {
        return 0;
    }
    if (owner != nullptr && GetMovesLeft() > 0) {
        owner->UpdateUnitAwaitingOrders(this);
    }
    return 1;
}
