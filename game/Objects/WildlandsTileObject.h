#pragma once

#include "engine/BasicGameObject.h"

#include <cstdint>

class CSaveArchive;

// One map tile of a wildlands area (kind 20 "WildlandsTile"): a plain game
// object filed with the sector mapper on its tile, owned by the wildlands
// player and claiming the tile for it outright. A unit moving onto it meets
// the area (CMobileGameObject::OnMeetWildlandsTile). It knows its place in
// its area's grid and its area's id; the area (CWildlandsInstance) holds the
// one reference on it.
//
// Threads: the game thread.
class CWildlandsTileObject : public CBasicGameObject
{
public:
    // Takes the next tile number as its object id and the world's
    // wildlands player as its owner.
    CWildlandsTileObject(int32_t gridX, int32_t gridY);
    // A tile to be read from a saved record: no number taken, no owner.
    CWildlandsTileObject();
    ~CWildlandsTileObject() override;

    // The game object's record, then the grid position. 0 for a null
    // archive or a short record.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;

    int32_t GetGridX() const { return m_GridX; }
    int32_t GetGridY() const { return m_GridY; }
    int32_t GetAreaID() const { return m_AreaID; }
    void SetAreaID(int32_t id) { m_AreaID = id; }

    // The tile numbers start again with each game.
    static void ResetTileCounter();

private:
    int32_t m_GridX;
    int32_t m_GridY;
    int32_t m_AreaID = -1;
};
