// Which tiles of the map are the city's own.
#include "game/City/City.h"

#include "engine/BasicGameObject.h"
#include "game/City/CityTileObject.h"

// The hub tile is answered before the lock is taken. The list may hold null entries, so each one
// is tested before its tile is read.
bool CCity::IsCityTile(int32_t x, int32_t y)
{
    if (x == m_HubTileX && y == m_HubTileY) {
        return true;
    }
    CRecursiveLockGuard hold(m_TileObjectLock);
    for (const CBasicGameObject* object : m_TileObjects) {
        if (object != nullptr && object->GetTileX() == x && object->GetTileY() == y) {
            return true;
        }
    }
    return false;
}
