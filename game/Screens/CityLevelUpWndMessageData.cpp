/*
 * Takes and drops the record's city reference where CCity is a complete type.
 */
#include "game/Screens/CityLevelUpWndMessageData.h"

#include "game/City/City.h"

CCityLevelUpWndMessageData::CCityLevelUpWndMessageData(CCity* city) : m_City(city)
{
}

CCityLevelUpWndMessageData::~CCityLevelUpWndMessageData() = default;
