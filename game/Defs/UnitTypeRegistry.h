#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CSaveArchive;
class CUnitType;
class IDataDefTypeList;

// The one registry of unit types, in registration order; it holds one
// reference on each (never a null entry). Every function returning a unit
// type adds a reference for the caller, who releases it. Name lookups
// compare name hashes (HashDefName) and then the names themselves (any
// letter case), so letter case does not matter, the first registered of two
// like names is found and two names that share a hash never find each other.
//
// Threads: every function takes the registry's recursive lock; a look-up
// and the append that follows it are one step under it.

// 1 when added; 0 for null or a name already registered.
int RegisterUnitType(CUnitType* type);
// The definition factory's step for "UnitType": the registered type of that
// name reset to its defaults, or a new one registered. Null only when memory
// runs out.
CUnitType* FindOrCreateUnitType(const char* name);
// Null for a null name or none registered.
CUnitType* FindUnitTypeByName(const char* name);
CUnitType* FindUnitTypeByNameHash(int32_t nameHash);
// The display name of the type of that name, borrowed from the type; ""
// when there is none. Never null.
const char* GetUnitTypeDisplayNameByName(const char* name);
CUnitType* FindUnitTypeByChampionID(uint32_t championID);
// By the serial number (sequence number) the type took at construction.
CUnitType* FindUnitTypeBySerial(int32_t serial);
// The type whose key (Class, else DisplayName) and RaceType equal name and
// race exactly; else, with allowNameOnly, the last whose key alone equals
// name. Null for a null name or race.
CUnitType* FindUnitTypeByClassAndRace(const char* name, const char* race, int32_t allowNameOnly);
int32_t GetUnitTypeCount();
// With a reference for the caller; null outside the registry.
CUnitType* GetUnitTypeByIndex(int32_t index);
uint32_t GetHighestChampionID();
// Raised, never lowered, by the "ChampionID" tag and by loading.
void RaiseHighestChampionID(uint32_t championID);
// The serial number the next constructed unit type takes (then advanced).
int32_t TakeNextUnitTypeSerial();

// Sovereign types, leaving out player designs unless includeUserDesigned.
int32_t CountSovereignUnitTypes(int32_t includeUserDesigned);
// A sovereign picked with platform::CrtRand, hidden ones only with
// includeHidden; null when there is none.
CUnitType* PickRandomSovereignUnitType(int32_t includeHidden);
void CollectSovereignUnitTypes(std::vector<CUnitType*>& out, int32_t includeUserDesigned,
                               int32_t includeHidden, const CUnitType* excluded);
// The largest "SpawnRating" among NPC types, ratings below 0 ("none")
// left out; 0 without one.
uint32_t GetHighestNPCSpawnRating();
void SetNPCSpawnedForAllUnitTypes(int32_t value);
// NPC types passing the filters (-1 / empty race / skipSpawned 0: no
// filter); outTotal (may be null) receives the sum of their likelihoods.
void CollectNPCSpawnUnitTypes(std::vector<CUnitType*>& out, int32_t* outTotal, int32_t spawnRating,
                              int32_t allegianceIndex, const char* race, int32_t skipSpawned);
// Non-NPC types of spawn rating 1..20.
void CollectMonsterUnitTypes(std::vector<CUnitType*>& out);
// Releases every entry and empties the vector.
void ReleaseUnitTypes(std::vector<CUnitType*>& types);
// Nothing when the type is not registered.
void RemoveUnitType(CUnitType* type);
// Set by CUnitType::SetPendingDeletion: a purge has work to do.
void NoteUnitTypeDeletionPending();
bool IsUnitTypeDeletionPending();
// At the end of a turn: removes every type marked for deletion that
// isInUse says no unit or city uses. A marked type still in use keeps the
// pending flag up, so that a later purge removes it once it is free.
void PurgeDeletedUnitTypes(const std::function<bool(const CUnitType&)>& isInUse);
// Gives every technology a Tech prerequisite of a type names (types for
// computer players only left out) the unit type's unlock bonus; a
// technology that already shows the type gets none, so running it again
// adds nothing.
void LinkUnitTypesToTechs();

// The registry's block of the definition image: the creation counter, an
// int32 count, then each type's binary form. Load appends without checking
// names; 1 when read whole, else 0 (logged) and the block's types dropped.
// A count above MAX_UNIT_TYPE_RECORDS fails the block.
constexpr uint32_t MAX_UNIT_TYPE_RECORDS = 65536;
void SaveAllUnitTypes(CSaveArchive* archive);
int LoadAllUnitTypes(CSaveArchive* archive);
// Destroys every type at once (outstanding references are not waited for)
// and sets the creation counter and the highest champion id to 0.
void ReleaseAllUnitTypes();
void ResetAllUnitTypes();
void EndLoadAllUnitTypes();

// The registry's driver of the unit type registry (tag "UnitType").
std::unique_ptr<IDataDefTypeList> CreateUnitTypeDefList();
