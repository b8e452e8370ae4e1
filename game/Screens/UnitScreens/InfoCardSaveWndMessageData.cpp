/*
 * Keeps the record's player as a plain pointer and its type and unit counted, and answers both
 * questions with true unless a derived record overrides them.
 */
#include "game/Screens/UnitScreens/InfoCardSaveWndMessageData.h"

#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"

CInfoCardSaveWndMessageData::CInfoCardSaveWndMessageData(CPlayer* player, CUnitType* unitType, CUnit* unit)
    : m_Player(player), m_UnitType(unitType), m_Unit(unit)
{
}

CInfoCardSaveWndMessageData::~CInfoCardSaveWndMessageData() = default;

bool CInfoCardSaveWndMessageData::IsNameEditable() const
{
    return true;
}

bool CInfoCardSaveWndMessageData::ShowsCosts() const
{
    return true;
}
