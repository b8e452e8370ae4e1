#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CSaveArchive;
class CTerrainType;
class IDataDefTypeList;

// The one list of terrain types. A type's position is its creation order and
// its terrain index; the list holds one reference on each type, which is
// kept alive until ClearTerrainTypes destroys it. Functions that return a
// type add a reference for the caller unless they say otherwise.
//
// Threads: the loading threads create types at the same time, so every
// function takes the list's lock. Types themselves are read only once
// loaded.

// The type of that internal name with its children released (a later
// element's children replace them), or a new type appended with the next
// terrain index. Null only when the type cannot be made.
CTerrainType* FindOrCreateTerrainType(const char* name);
// ClearChildren on every listed type. Refused (0, logged) while the world
// holds a map: its tiles read the children; 1 otherwise.
int ClearAllTerrainTypeChildren();
// Destroys every listed type (outstanding references are not waited for)
// and empties the list; 1. Refused (0, logged, the list untouched) while the
// world holds a map, whose tiles point at the types.
int ClearTerrainTypes();
// The type block of the all-definitions stream: the count, then each type.
void SaveTerrainTypes(CSaveArchive* archive);
// Reads the block, appending the types read. 1 when read whole; 0 (logged)
// for a null archive, a hostile count or a type that did not read, and the
// types of the block are then dropped again.
int LoadTerrainTypes(CSaveArchive* archive);
// Resets the next terrain index, sizes the placement-order table and runs
// every type's OnEndLoadData. Answers how many failed.
int FinishTerrainTypeLoading();

// By name hash of the internal name; null when unknown.
CTerrainType* FindTerrainType(const char* name);
// The terrain index of that name, -1 when unknown. No reference kept.
int32_t GetTerrainTypeIndexByName(const char* name);
// The first type whose terrain index equals the argument, or null.
CTerrainType* FindTerrainTypeByIndex(int32_t terrainIndex);
// The list position of the type of that name (by name hash), or -1.
int32_t FindTerrainTypePosition(const char* name);
// For each name, the list position of the type whose internal name is
// exactly that name, or -1; one look-up under one lock for the lot, as the
// placement rules of every resource type resolve their names at once.
void FindTerrainTypePositionsExact(const std::vector<std::string>& names, std::vector<int32_t>& positions);
// Appends the list positions of the types whose category equals the
// argument, in list order.
void CollectTerrainTypePositionsByCategory(int32_t category, std::vector<int32_t>& positions);
// A type's category was set: the table of each category's types is built
// again at its next use.
void NoteTerrainCategoryChanged();
// A value that changes whenever the list loses, swaps or gains types or any
// type's category is set: what the name and category look-ups answer stays
// the same while it does (once every listed type has its name).
std::array<uint64_t, 3> GetTerrainTypeListStamp();
// The type at a list position, or null out of range.
CTerrainType* GetTerrainTypeByIndex(int32_t position);
// Its internal name, borrowed while the list holds the type; null out of
// range.
const char* GetTerrainTypeNameAt(int32_t position);
int32_t GetTerrainTypeCount();
// The first type whose terrain object is of that game-object kind, or null.
CTerrainType* FindTerrainTypeByObjectKind(int32_t kind);
// That type's terrain object graphic, borrowed while the list holds the
// type; null when no type has the kind.
const char* GetTerrainObjectGraphicForKind(int32_t kind);
// Appends the internal names of the types of the named category (exact
// case; an unknown name matches the types without a category) in list
// order; answers how many were appended.
int32_t GetTerrainTypeNamesByCategory(const char* categoryName, std::vector<std::string>& names);
// The first type of that category in list order, or null.
CTerrainType* FindFirstTerrainTypeOfCategory(int32_t category);
// Appends, in list order, every type whose category equals the argument or,
// with includeSuper set, whose "SuperCategory" does; a reference each.
void CollectTerrainTypesByCategory(int32_t category, std::vector<CTerrainType*>& out, int32_t includeSuper);
// Appends, in list order, every type that must border the category (1 is
// water) wherever it lies; a reference each. The map generator's coast fill
// takes these as its coast types.
void CollectTerrainTypesMustBorderCategory(int32_t category, std::vector<CTerrainType*>& out);
// Appends the types that must border the category (none for -1), then
// those that must border the terrain index; a type that does both comes
// twice. A reference each.
void CollectMustBorderTerrainTypes(int32_t terrainIndex, int32_t category, std::vector<CTerrainType*>& out);
// Of the types that must border the category (unless -1) or the terrain
// index, the one the map generator places first (base terrain, then plain
// before features, before border terrain, then "PlacementOrder" unsigned,
// then the higher "MapGenPlaceChance"; list order among equals); a
// reference for the caller, null when none.
CTerrainType* ChooseMustBorderTerrainType(int32_t terrainIndex, int32_t category);
// Releases every entry and empties the vector.
void ReleaseTerrainTypes(std::vector<CTerrainType*>& types);

// The placement order recorded for a terrain index at the end of loading;
// -1 outside the table.
int32_t GetTerrainPlacementOrder(int32_t terrainIndex);
// The next terrain index a new type would get.
int32_t GetNextTerrainIndex();

// Used by CTerrainType::OnEndLoadData while the list is finished.
// Raises the next terrain index to at least index.
void RaiseNextTerrainIndex(int32_t index);
// Records a terrain index's placement order; nothing outside the table.
void SetTerrainPlacementOrder(int32_t terrainIndex, int32_t order);
// The listed types in list order, borrowed: valid until the list changes.
void GetListedTerrainTypes(std::vector<CTerrainType*>& out);

// A forwarder to the list, for the definition registry, which drives it (tag "TerrainType"): the
// factory's find-or-create, the type block, the clear pass (children
// released), the destroy pass and the end-of-load pass.
std::unique_ptr<IDataDefTypeList> CreateTerrainTypeDefList();
