#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CResourceType;
class CSaveArchive;
class IDataDefTypeList;

// The resource-type list and the shard-type list, in creation order, each
// holding one reference on its types. Functions returning a type add a
// reference for the caller, who releases it.
//
// After loading, every type is also filed under each terrain index it
// prefers (the terrain filing, one reference per filing), rebuilt by each
// end-of-load pass.
//
// Threads: the lists change only while definitions load (under their
// locks); lookups take the same locks.

// By "Type" text (name hash, so ignoring case); null when none.
CResourceType* FindResourceType(const char* type);
// HashDefName of the text, -1 for null: what a type's type hash is
// compared with.
int32_t GetResourceTypeNameHash(const char* type);
CResourceType* FindResourceTypeByTypeHash(int32_t typeHash);
// 1 when a type has that type hash.
int32_t HasResourceTypeWithTypeHash(int32_t typeHash);
// By internal name (name hash); null for a null name or none.
CResourceType* FindResourceTypeTimed(const char* name);
CResourceType* GetResourceTypeByIndex(int32_t index);
int32_t GetResourceTypeCount();
// The display name of the type of that Type text, borrowed; null when none.
const char* GetResourceTypeDisplayNameByType(const char* type);
// The icon of the type of that Type text, borrowed; null when none.
const char* GetResourceTypeIconByType(const char* type);
// The Global flag of the type of that Type text; 0 when none.
int32_t IsResourceTypeGlobal(const char* type);

// Choices for map placement, with CrtRand(); the result carries a reference.
// Among the types allowed on the terrain with a Rarity of at least 1, each
// rolls CrtRand() % (whole Rarity) and the highest roll above 0 wins (the
// first on a tie); null when every roll is 0 or for terrain -1.
CResourceType* ChooseResourceTypeForTerrain(int32_t terrainIndex);
// As above, then, when that gives nothing (or for terrain -1), the same
// roll over every type without the terrain test. Null for an empty list.
CResourceType* ChooseResourceType(int32_t terrainIndex);
// The first type filed under the terrain (resource types, then shard
// types) whose Type equals the text (any case) and, with roll set, whose
// RollRarity succeeds. Null for terrain -1 or nothing filed there.
CResourceType* FindResourceTypeForTerrain(int32_t terrainIndex, const char* type, int32_t roll);
// FindResourceTypeForTerrain for a terrain other than -1, else (or when it
// gives nothing) the first listed type of that Type and, when displayName
// is not null, that DisplayName (both any case).
CResourceType* FindResourceTypeByTypeAndName(const char* type, const char* displayName, int32_t terrainIndex,
                                             int32_t roll);
// counts is resized to the list's length (the shard-type list with shards
// set); the entry at each type's sequence number becomes MinPerPlayer x
// factor, truncated. Answers the sum.
int32_t CalcResourcePlacementCounts(uint32_t factor, std::vector<int32_t>& counts, int32_t shards);
// The registry's steps for "ResourceType" and "ResourceShardType": the
// listed type of that name as it stands, or a new one (a shard type has
// IsShard set). Null only when memory runs out.
CResourceType* FindOrCreateResourceType(const char* name);
CResourceType* FindOrCreateResourceShardType(const char* name);

// By internal name.
CResourceType* FindResourceShardType(const char* name);
// The first shard type whose Type equals the text (any case).
CResourceType* FindResourceShardTypeByType(const char* type);
// One shard type by CrtRand(); null for an empty list.
CResourceType* ChooseRandomResourceShardType();
int32_t GetResourceShardTypeCount();
CResourceType* GetResourceShardTypeByIndex(int32_t index);

// The registry's drivers of the two lists.
std::unique_ptr<IDataDefTypeList> CreateResourceTypeDefList();
std::unique_ptr<IDataDefTypeList> CreateResourceShardTypeDefList();
