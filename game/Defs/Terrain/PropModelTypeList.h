#pragma once

#include "engine/Core/SmartPtr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CPropModelType;
class CSaveArchive;
class IDataDefTypeList;

// The one list of prop model types, in creation order, holding one
// reference on each. Every function returning a type adds a reference for
// the caller, who releases it. Names are found by their name hash
// (HashDefName), so letter case does not matter.
//
// Threads: every function holds the list's recursive lock for its whole
// run, so a look-up and the append or read that follows it are one step:
// the loading threads fill the list while the graphics thread reads it.

// Null for a null name or when none has the name's hash.
CPropModelType* FindPropModelType(const char* name);
// The first type in list order that carries every tag (any letter case);
// an empty list matches the first type. Null when none does.
CPropModelType* FindPropModelTypeWithTags(const std::vector<std::string>& tags);
// Every type that carries every tag and, unless category is null or empty,
// has that category (any letter case): what an editor palette lists.
std::vector<SmartPtr<CPropModelType>> CollectPropModelTypes(const std::vector<std::string>& tags,
                                                            const char* category);
int32_t GetNumPropModelTypes();
// Null when the position is outside the list.
CPropModelType* GetPropModelTypeByIndex(int32_t index);
// The definition loader's step for "PropModelType": the listed type of the
// name as it is, or a new one with the defaults appended. Null only when
// memory runs out.
CPropModelType* FindOrCreatePropModelType(const char* name);
// An int32 count, then each type's binary form. 1 when written.
int SavePropModelTypes(CSaveArchive* archive);
// Appends the types of a block written by SavePropModelTypes. The count is
// bounded by the bytes left and the stream is checked after each type. 1
// when read whole; 0 after an "ERROR: " line, the block's types dropped.
int LoadPropModelTypes(CSaveArchive* archive);
// CPropModelType::Reset of every listed type (the clearing pass before an
// unload or reload).
void ResetAllPropModelTypes();
// Drops the list's reference on every type and empties the list. A type
// that a tile design object still holds stays alive for that holder and
// goes with its last reference.
void ClearPropModelTypes();

// The registry's driver of the list (tag "PropModelType").
std::unique_ptr<IDataDefTypeList> CreatePropModelTypeDefList();
