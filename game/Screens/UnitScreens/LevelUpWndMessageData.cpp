/*
 * Defines construction and destruction where the unit type held by the payload is complete.
 */
#include "game/Screens/UnitScreens/LevelUpWndMessageData.h"

#include "game/Objects/Unit.h"

CLevelUpWndMessageData::CLevelUpWndMessageData(CUnit* unit, int32_t level) : m_Unit(unit), m_Level(level)
{
}

CLevelUpWndMessageData::~CLevelUpWndMessageData() = default;
