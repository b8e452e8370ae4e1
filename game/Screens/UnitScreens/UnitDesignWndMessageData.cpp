/*
 * Builds and destroys the record here, where the unit type's full definition is included.
 */
#include "game/Screens/UnitScreens/UnitDesignWndMessageData.h"

#include "game/Defs/UnitType.h"

CUnitDesignWndMessageData::CUnitDesignWndMessageData(CPlayer* player, CUnitType* startType)
    : m_Player(player), m_StartType(startType)
{
}

CUnitDesignWndMessageData::~CUnitDesignWndMessageData() = default;
