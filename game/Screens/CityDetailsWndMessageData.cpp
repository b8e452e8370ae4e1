/*
 * Takes and releases the city reference here, where CCity is fully defined.
 */
#include "game/Screens/CityDetailsWndMessageData.h"

#include "game/City/City.h"

CCityDetailsWndMessageData::CCityDetailsWndMessageData(CCity* city) : m_City(city) {}

CCityDetailsWndMessageData::~CCityDetailsWndMessageData() = default;
