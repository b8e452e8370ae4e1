#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CGoodieHutType;
class CSaveArchive;
class IDataDefTypeList;

// The goodie-hut type list, in creation order, holding one reference on each
// type, and beside it the terrain filing: terrain index (or -1 for types
// without terrain restriction) to the types filed under it, one reference
// per filing, rebuilt by each end-of-load pass. Functions returning a type
// add a reference for the caller, who releases it. Random choices use
// CrtRand().
//
// Threads: the list and the filing each have a recursive lock; every
// operation takes them, the list's first when it needs both.

// Exact, case-sensitive compare of the internal name; null when none.
CGoodieHutType* FindGoodieHutType(const char* name);
CGoodieHutType* FindGoodieHutTypeByNameHash(int32_t nameHash);
// Null out of range.
CGoodieHutType* GetGoodieHutTypeByIndex(int32_t index);
int32_t GetGoodieHutTypeCount();
// The listed type of that name, its child lists emptied so a second element
// of the name does not add its children twice; else a new one listed.
CGoodieHutType* FindOrCreateGoodieHutType(const char* name);

// An int32 count, then each record. 1 when written.
int SaveAllGoodieHutTypes(CSaveArchive& archive);
// Appends the block's types. 1 when read whole; 0 after an "ERROR: " line,
// the types of the block dropped.
int LoadAllGoodieHutTypes(CSaveArchive& archive);
// Every type's fix-up, then the terrain filing built anew.
void EndLoadGoodieHutTypes();
// Every type reset; the list and the filing keep them.
void ResetGoodieHutTypes();
// Empties the filing, then releases every type and empties the list; a type
// still held by someone else is logged as leaked with a "WARNING: " line.
void DeleteAllGoodieHutTypes();

// The weighted choice for the map: the types filed under the terrain, then
// those filed under -1 (terrain -1: the whole list) that have guard kind
// kind (4: any), are available in the game and whose SpawnRating is at most
// spawnRating (unsigned; spawnRating -1: any). Each rolls CrtRand() % its
// whole Rarity, halved below the rating and doubled at it; the first one
// stays chosen unless a later one rolls strictly higher. Null when none.
CGoodieHutType* ChooseGoodieHutType(int32_t spawnRating, int32_t terrainIndex, int32_t kind);
CGoodieHutType* ChooseGoodieHutTypeForTerrain(int32_t spawnRating, int32_t terrainIndex, int32_t kind);
// Among available starting-point types of the kind not in used, weighted by
// Rarity + 100.
CGoodieHutType* ChooseStartingGoodieHutType(int32_t kind, const std::vector<CGoodieHutType*>& used);
// Appends every available type of exactly that guard kind, each with a
// reference.
void CollectGoodieHutTypesOfKind(std::vector<CGoodieHutType*>& out, int32_t kind);
// Appends the available types of the kind (4: any) filed under the
// terrain, then those under -1, each with a reference; the list's size, 0
// for terrain -1.
int32_t CollectGoodieHutTypesForTerrain(int32_t terrainIndex, std::vector<CGoodieHutType*>& out, int32_t kind);
// The first available type in list order with a guardian NPC champion of
// that spawn rating and allegiance.
CGoodieHutType* FindGoodieHutTypeForNPCChampion(int32_t spawnRating, int32_t allegiance);

// The registry's driver of the list.
std::unique_ptr<IDataDefTypeList> CreateGoodieHutTypeDefList();
