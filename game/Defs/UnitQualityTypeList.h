#pragma once

#include <cstdint>
#include <memory>

class CSaveArchive;
class CUnitQualityType;
class IDataDefTypeList;

// The list of unit quality types in creation order, one reference held on
// each. There is no lookup by name: a new element always makes a new type.
//
// Threads: every function takes the list's lock.

// The factory's step for "UnitQualityType": a new type appended, named
// (unless the name is null), one reference for the caller. Null when memory
// runs out ("NewUnitQualityType FAILED - out of memory").
CUnitQualityType* CreateUnitQualityType(const char* name);
int32_t GetUnitQualityTypeCount();
// Null past the end.
CUnitQualityType* GetUnitQualityTypeByIndex(int32_t index);

// The block of the definition image: an int32 count, then each record.
void SaveUnitQualityTypes(CSaveArchive* archive);
// Appends the block's types. 1 when read whole; otherwise an "ERROR: " line,
// 0, and nothing of the block stays listed.
int LoadUnitQualityTypes(CSaveArchive* archive);
void ResetUnitQualityTypes();
// Drops every type; one still held elsewhere is logged and left to its holder.
void ReleaseUnitQualityTypes();
// The post-load step: every type's technology prerequisites linked to their
// technologies (once per type until it is reset).
void RegisterQualityTechBonuses();

// The registry's driver of the list; its technology-bonus pass runs
// RegisterQualityTechBonuses.
std::unique_ptr<IDataDefTypeList> CreateUnitQualityTypeDefList();
