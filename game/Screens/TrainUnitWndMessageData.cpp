/*
 * Wraps the city in a counted reference taken at construction.
 */
#include "game/Screens/TrainUnitWndMessageData.h"

#include "game/City/City.h"

CTrainUnitWndMessageData::CTrainUnitWndMessageData(CCity* city) : m_City(city) {}

CTrainUnitWndMessageData::~CTrainUnitWndMessageData() = default;
