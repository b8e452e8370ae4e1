#pragma once

#include <cstdint>

class CResourceType;
class CUnit;
class CBasicGameObject;

// The small look-ups city code makes in the program's world and in the
// loaded definitions. Each answers its neutral value without a world, a
// map or a definition.
//
// Threads: any; the world and the definitions outlive every caller.

// The world map's terrain category of the tile; -1 without a map or off it.
int32_t GetCityTileTerrainCategory(int32_t x, int32_t y);
// Borrowed (the type list keeps the type): the resource type of that
// internal name, any letter case; null for null or none.
CResourceType* PeekCityResourceType(const char* name);
// The internal name of that resource type, borrowed from the definition;
// null when no type has the name.
const char* FindCityResourceTypeName(const char* name);
// The object as a unit, or null for null or another kind of object.
CUnit* AsCityUnit(CBasicGameObject* object);
const CUnit* AsCityUnit(const CBasicGameObject* object);
