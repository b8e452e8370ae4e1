#pragma once

#include <cstdint>

class CDataDefObject;

// Look-ups of unit grouping types ("UnitGroupingType") for the definitions
// that name them (unit instances of encounters). Until grouping types have
// their own class they are the registry's generic definitions, read here
// through their "TroopCount" field. Each answers the definition with a
// reference for the caller, or null.

// The first grouping type in list order whose internal name equals the
// name exactly (case counts); null for null or none.
CDataDefObject* FindUnitGroupingType(const char* name);
// The first grouping type in list order whose TroopCount is the count.
CDataDefObject* FindUnitGroupingTypeByTroopCount(int32_t troopCount);
