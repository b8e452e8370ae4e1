#pragma once

#include "engine/Core/SmartPtr.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSaveArchive;
class CUnitStatType;
class IDataDefTypeList;

// The one list of unit stat types, in creation order, holding one reference
// on each. Names are found without regard to letter case (name hash, then
// the name itself, so two names of one hash are never confused). Functions
// returning a stat type add a reference for the caller; the collectors fill
// holders.
//
// Threads: the list changes only while definitions load or unload; the
// loading threads may find and create at once under the list's lock. From
// the end of a definitions load (its first finishing step) until the list
// next changes, the look-ups by name and the collectors read a frozen copy
// of the look-up without the lock, so that every player's turn thread reads
// stats at once.

using UnitStatTypeList = std::vector<SmartPtr<CUnitStatType>>;

// Null for a null or empty name and for a name no stat type has.
CUnitStatType* FindUnitStatType(const char* name);
bool UnitStatTypeExists(const char* name);
int32_t GetUnitStatTypeCount();
// With a reference for the caller; null past the end.
CUnitStatType* GetUnitStatTypeByIndex(int32_t index);

// The texts of the named stat type, "" when there is none; valid while the
// list holds the stat type.
const char* GetUnitStatDisplayName(const char* name);
const char* GetUnitStatShortName(const char* name);
const char* GetUnitStatIcon(const char* name);
// The flag, 0 when there is no such stat type.
int32_t IsPhysicalUnitStat(const char* name);
int32_t IsAttackUnitStat(const char* name);
int32_t IsDefenseUnitStat(const char* name);
// 0 when there is no such stat type.
float GetUnitStatDefaultValue(const char* name);

// Each empties out first, then appends the matching stat types in list order.
void GetAttackStatTypes(UnitStatTypeList& out);
void GetPhysicalAttackStatTypes(UnitStatTypeList& out);
void GetPhysicalDefenseStatTypes(UnitStatTypeList& out);
// Hidden ones only when includeHidden is nonzero.
void GetUnitStatTypesOfCategory(UnitStatTypeList& out, int32_t category, int32_t includeHidden);

// The factory's step for "UnitStatType": the stat type of that name as it
// stands, so that a later element amends it, or a new one appended (the
// factory names it). Null only when memory runs out.
CUnitStatType* FindOrCreateUnitStatType(const char* name);

// The block of the definition image: an int32 count, then each record.
void SaveUnitStatTypes(CSaveArchive* archive);
// Appends the block's stat types. 1 when read whole; otherwise an "ERROR: "
// line, 0, and nothing of the block stays listed.
int LoadUnitStatTypes(CSaveArchive* archive);
// Every stat type back to its defaults; they stay listed.
void ResetUnitStatTypes();
// Drops every stat type; one still held elsewhere is logged and left to its
// holder.
void ReleaseUnitStatTypes();

// The registry's driver of the list (tag "UnitStatType").
std::unique_ptr<IDataDefTypeList> CreateUnitStatTypeDefList();
