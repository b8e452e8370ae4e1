#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MessageData.h"

#include <cstdint>
#include <vector>

class CUnit;

// The army unit list's payload: the units standing on one map tile, any
// owner's, and the tile. With expandArmies the members of every army found
// there follow the units (the sector mapper lists only the leaders).
// Nothing is collected while the army unit list window does not exist.
//
// Ownership: one reference to every unit.
//
// Threads: main thread.
class CArmyMessageData : public CMessageData
{
public:
    CArmyMessageData(int32_t tileX, int32_t tileY, int32_t expandArmies);
    ~CArmyMessageData() override;

    const std::vector<SmartPtr<CUnit>>& GetUnits() const { return m_Units; }
    int32_t GetTileX() const { return m_TileX; }
    int32_t GetTileY() const { return m_TileY; }

private:
    std::vector<SmartPtr<CUnit>> m_Units;
    int32_t m_TileX;
    int32_t m_TileY;
};
