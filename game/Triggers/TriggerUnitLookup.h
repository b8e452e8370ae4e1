#pragma once

#include <cstdint>

class CUnit;

// The world's unit of the lowest object id whose type has the internal name
// (any letter case), owned by owner unless that is -1, and not destroyed
// when alive is not 0; with a reference for the caller, or null for none (or
// no world, or an empty name). Trigger results and their unit requirements
// find the unit a story names this way.
CUnit* FindTriggerUnitOfType(const char* typeName, int32_t owner, int32_t alive);
