#pragma once

#include <cstdint>
#include <memory>

class CImprovementType;
class CSaveArchive;
class IDataDefTypeList;

// The one registry of improvement types, in creation order; it holds one
// reference on each. Every function returning a type adds a reference for
// the caller, who releases it. Name lookups compare name hashes, so letter
// case does not matter and the first registered of two like names is found.
//
// Threads: every function takes the registry's recursive lock.

// The definition factory's step for "ImprovementType": the registered type
// of that name (a second element fills it further), or a new one
// registered. Null, after a "WARNING: " line, for a null or empty name, and
// when memory runs out.
CImprovementType* FindOrCreateImprovementType(const char* name);
int32_t GetImprovementTypeCount();
// Null past the end.
CImprovementType* GetImprovementTypeByIndex(int32_t index);
// Null for a null or empty name or none registered.
CImprovementType* FindImprovementTypeByName(const char* name);
// A hash of 0 gives null.
CImprovementType* FindImprovementTypeByNameHash(int32_t nameHash);

// The registry's block of the definition image: the uint32 count, then per
// entry an int32 presence flag and the type's form. Load appends even when a
// type of the same name exists; 1 when read whole, else 0 (logged) and the
// block's types dropped.
void SaveImprovementTypes(CSaveArchive* archive);
int LoadImprovementTypes(CSaveArchive* archive);
// OnEndLoadData over every type.
void EndLoadImprovementTypes();
// Every type back to its defaults (the objects stay registered).
void ResetImprovementTypes();
// Deletes every type whatever its references and empties the registry.
void DestroyImprovementTypes();

// The registry's driver of the definition framework (tag "ImprovementType").
std::unique_ptr<IDataDefTypeList> CreateImprovementTypeDefList();
