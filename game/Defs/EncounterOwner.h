#pragma once

#include <cstdint>

class CUnitInstanceDef;
class CUnitType;
class CWorld;

// The owner choice every unit instance of an encounter makes while no owner
// is set (the spawn and the strength estimate share it): an NPC champion
// belongs to the NPC-champion player of its type's allegiance, else (like
// every other unit) to the wild creatures.
int32_t ChooseEncounterOwner(const CWorld& world, const CUnitInstanceDef& instance, const CUnitType& type);
