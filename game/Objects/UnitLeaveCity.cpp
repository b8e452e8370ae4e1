// A stationed unit steps out of its city onto a tile next to it and sets
// out for where it was sent.
#include "game/Objects/Unit.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Player/Player.h"

int32_t CUnit::LeaveCity(int32_t tileX, int32_t tileY, int32_t* outX, int32_t* outY)
{
    int32_t exitX = -1;
    int32_t exitY = -1;
    if (outX != nullptr && outY != nullptr && *outX != -1 && *outY != -1) {
        exitX = *outX;
        exitY = *outY;
    } else if (m_City != nullptr) {
        m_City->FindExitTile(exitX, exitY, this, tileX, tileY, 1);
    }
    if (exitX == -1 || exitY == -1 || !CanEnterTile(exitX, exitY, 0)) {
        const char* name = GetDisplayName();
        EchoDebugMessage("WARNING: LeaveCity couldn't find a perimeter tile to send unit %s to",
                         name != nullptr ? name : "");
        return 0;
    }
    if (tileX == -1 || tileY == -1) {
        tileX = exitX;
        tileY = exitY;
    }
    if (outX != nullptr) {
        *outX = exitX;
    }
    if (outY != nullptr) {
        *outY = exitY;
    }
    SmartPtr<CUnit> self(this);
    SmartPtr<CCity> left(m_City);
    if (left) {
        left->UnstationUnit(this);
    }
    // The first step out is free: the move to the exit tile pays it back.
    SetMovesLeft(GetMovesLeft() + GetWorldTileMovementCost(exitX, exitY));
    MoveToTile(exitX, exitY);
    // Sent onto the city itself or a closed tile, the unit waits inside the
    // exit tile.
    if (!CanEnterTile(tileX, tileY, 0) || (left && left->IsCityTile(tileX, tileY))) {
        CancelMove();
        RequestSetDestinationWithinTile(SVector3());
    } else {
        MoveOrder(tileX, tileY, SVector3());
    }
    CPlayer* owner = GetOwnerPlayer();
    if (owner != nullptr && GetMovesLeft() > 0) {
        owner->UpdateUnitAwaitingOrders(this);
    }
    return m_City == nullptr ? 1 : 0;
}
