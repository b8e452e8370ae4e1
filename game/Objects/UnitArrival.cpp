// What happens when a unit arrives on a tile.
#include "game/Objects/Unit.h"

int CUnit::MoveToTile(int32_t x, int32_t y)
{
    const int moved = CMobileGameObject::MoveToTile(x, y);
    if (moved != 0 && !IsDestroyed()) {
        RevealNearbyObjects(GetTileX(), GetTileY());
    }
    return moved;
}
