// What a city's defence asks of a unit.
#include "game/Objects/Unit.h"

void CUnit::RefreshMaxHitPoints()
{
    RefreshHitPointsFromStats();
}
