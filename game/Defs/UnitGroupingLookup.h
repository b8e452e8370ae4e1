#pragma once

// The class comes with the look-ups: callers that keep a grouping type as a
// plain definition convert the pointer, which needs the whole class.
#include "game/Defs/UnitGroupingType.h"

#include <cstdint>
#include <memory>

class CSaveArchive;
class IDataDefTypeList;

// The list of unit grouping types in creation order, one reference held on
// each, and its look-ups, which the definitions that name a grouping (unit
// types, unit instances of encounters) call. Names may repeat: a new
// element always makes a new grouping type. Each look-up answers the
// grouping type with a reference for the caller, or null.
//
// Threads: every function takes the list's lock.

// The factory's step for "UnitGroupingType": a new grouping type appended,
// named (unless the name is null), one reference for the caller. Null when
// memory runs out ("NewUnitGroupingType FAILED - out of memory").
CUnitGroupingType* CreateUnitGroupingType(const char* name);
// The first grouping type in list order whose internal name equals the
// name exactly (case counts); null for null or none.
CUnitGroupingType* FindUnitGroupingType(const char* name);
// The first grouping type in list order whose TroopCount is the count.
CUnitGroupingType* FindUnitGroupingTypeByTroopCount(int32_t troopCount);
int32_t GetUnitGroupingTypeCount();
// Null past the end.
CUnitGroupingType* GetUnitGroupingTypeByIndex(int32_t index);

// The block of the definition image: an int32 count, then each record.
void SaveUnitGroupingTypes(CSaveArchive* archive);
// Appends the block's grouping types. 1 when read whole; otherwise an
// "ERROR: " line, 0, and nothing of the block stays listed.
int LoadUnitGroupingTypes(CSaveArchive* archive);
void ResetUnitGroupingTypes();
// Drops every grouping type; one still held elsewhere is logged and left to
// its holder.
void ReleaseUnitGroupingTypes();
// The post-load step: every grouping type's technology prerequisites linked
// to their technologies (once per type until it is reset).
void RegisterGroupingTechBonuses();

// The registry's driver of the list; its technology-bonus pass runs
// RegisterGroupingTechBonuses.
std::unique_ptr<IDataDefTypeList> CreateUnitGroupingTypeDefList();
