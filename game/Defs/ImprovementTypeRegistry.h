#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CImprovementType;
class CSaveArchive;
class CTechData;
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
// Null for a null or empty name or none registered. A hash hit counts only
// when the names are equal without regard to case, so two names of one
// hash never stand in for each other.
CImprovementType* FindImprovementTypeByName(const char* name);
// A hash of 0 gives null.
CImprovementType* FindImprovementTypeByNameHash(int32_t nameHash);

// The registry's block of the definition image: the uint32 count, then per
// entry an int32 presence flag and the type's form. Load appends even when a
// type of the same name exists; 1 when read whole, else 0 (logged) and the
// block's types dropped.
void SaveImprovementTypes(CSaveArchive* archive);
int LoadImprovementTypes(CSaveArchive* archive);
// The upgrade links dropped, then OnEndLoadData over every type; running it
// again adds nothing.
void EndLoadImprovementTypes();
// The technology index emptied, every type back to its defaults (the
// objects stay registered).
void ResetImprovementTypes();
// The technology index emptied; the registry's reference on every type
// dropped (one still held elsewhere is logged and lives on for its holder).
void DestroyImprovementTypes();

// ---- The technology index: which types a technology opens ----
// Keyed by the technology's name hash; one reference per entry. A pair
// already entered is not entered again.
void AddImprovementTypeTechLink(const CTechData& tech, CImprovementType* type);
// Appends, referenced, the types entered under the technology, in the
// order they were entered; the number appended (0 for null).
int32_t GetImprovementTypesForTech(const CTechData* tech, std::vector<CImprovementType*>& out);
// Releases every entry.
void ClearImprovementTypeTechIndex();

// After loading: each type's own tech bonuses are appended to the
// technology they name, and each prerequisite that names a technology
// gives that technology an improvement-unlock bonus. A technology that
// already holds the bonus (or an unlock bonus of the same type and
// technology) is not given it twice.
void AttachImprovementTechBonuses();
void AttachImprovementPrereqTechBonuses();

// The registry's driver of the definition framework (tag "ImprovementType"):
// the tech-bonus pass attaches the prerequisites' unlock bonuses, the
// further pass the types' own bonuses, the main pass runs
// EndLoadImprovementTypes.
std::unique_ptr<IDataDefTypeList> CreateImprovementTypeDefList();
