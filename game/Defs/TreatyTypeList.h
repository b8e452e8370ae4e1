#pragma once

#include <cstdint>
#include <memory>

class CSaveArchive;
class CTreatyType;
class IDataDefTypeList;

// The treaty type list, in creation order, holding one reference on each
// type. Functions returning a type add a reference for the caller.
//
// Threads: the list changes only while definitions load (under its lock);
// look-ups take the same lock.

// The type of that internal name (compared without case), or null.
CTreatyType* FindTreatyTypeByName(const char* name);
// The first type of that kind, or null.
CTreatyType* FindTreatyTypeByKind(int32_t kind);
// The listed type of that name as it stands; else a new one listed.
CTreatyType* GetOrCreateTreatyType(const char* name);
int32_t GetTreatyTypeCount();
// Null out of range.
CTreatyType* GetTreatyTypeByIndex(int32_t index);
// An int32 count, then each record. 1 when written.
int SaveAllTreatyTypes(CSaveArchive& archive);
// Appends the block's types. 1 when read whole; 0 after an "ERROR: " line,
// the types of the block dropped.
int LoadAllTreatyTypes(CSaveArchive& archive);
// Each type's end of loading (kinds, formulas).
int EndLoadAllTreatyTypes();
// The technology a type's prerequisite names shows the type among its
// bonuses.
int LinkTreatyTypesToTechs();
// Clears every type; the list keeps them.
void ClearAllTreatyTypes();
// Releases every type and empties the list; a type still held elsewhere is
// logged as leaked.
void UnloadAllTreatyTypes();

// The registry's driver of the list.
std::unique_ptr<IDataDefTypeList> CreateTreatyTypeDefList();
