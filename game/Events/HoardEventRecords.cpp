/*
 * Passes column, row and player to the base record in the getters' index order.
 */
#include "game/Events/HoardEventRecords.h"

#include <initializer_list>

CEventData_RazeResourceHoard::CEventData_RazeResourceHoard(int32_t column, int32_t row, int32_t player)
    : CWorldIntRecord(EVENT_NAME, 3, std::initializer_list<int32_t>{column, row, player}.begin())
{
}
