/*
 * Builds the road record with endCityId as field 0, which GetEndCityID reads.
 */
#include "game/Events/BuildRoadEventRecord.h"

CEventData_BuildRoad::CEventData_BuildRoad(int32_t endCityId) : CEventData_IntFields(EVENT_NAME, {endCityId})
{
}
