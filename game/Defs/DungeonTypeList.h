#pragma once

#include <cstdint>
#include <memory>

class CDungeonType;
class CSaveArchive;
class IDataDefTypeList;

// The dungeon type list, in creation order, holding one reference on each
// type. Functions returning a type add a reference for the caller.
//
// Threads: the list changes only while definitions load (under its lock);
// look-ups take the same lock.

// Exact, case-sensitive compare of the internal name; null when none.
CDungeonType* FindDungeonType(const char* name);
// The listed type of that name, cleared so a second element of the name
// replaces the first instead of adding its children twice; else a new one
// listed.
CDungeonType* FindOrCreateDungeonType(const char* name);
int32_t GetDungeonTypeCount();
// Null out of range.
CDungeonType* GetDungeonTypeByIndex(int32_t index);
// An int32 count, then each record. 1 when written.
int SaveAllDungeonTypes(CSaveArchive& archive);
// Appends the block's types. 1 when read whole; 0 after an "ERROR: " line,
// the types of the block dropped.
int LoadAllDungeonTypes(CSaveArchive& archive);
// Clears every type; the list keeps them.
void ResetDungeonTypes();
// Releases every type and empties the list; a type still held by someone
// else (a placed room) is logged as leaked with a "WARNING: " line.
void DeleteAllDungeonTypes();

// The registry's driver of the list.
std::unique_ptr<IDataDefTypeList> CreateDungeonTypeDefList();
