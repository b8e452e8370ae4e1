#pragma once

#include <cstdint>

class CPlayer;
class CUnitType;

// A fresh design derived from one or two unit types for sovereigns, their
// spouses and children, champions and computer leaders: its own internal
// name, rolled base attributes, random equipment fitting the model, random
// skin and eye textures, inherited or faction colours and a random info
// card background. Every draw comes from the game's seeded generator
// (platform::CrtRand), so one seed makes the same design on every machine.
//
// registerIt: the new type is registered at the end (unless a type of its
// internal name exists). name: the shown name and the stem of the internal
// name. player (may be null): the faction for the gender fallback and the
// colours, and the prerequisites the equipment must meet. randomUnitKind: 0
// peasant, 1 merchant, 2 hero. gender: 0 male, 1 female. otherType: a
// second parent or null. randomizeStats: roll the base attributes.
// clearEssence: the design has no essence. isSovereign: the shown name
// becomes the "Sovereign" title and the name its personal name.
//
// The new type with one reference for the caller (not kept alive: the last
// release frees it); null for a null baseType, when no source of the gender
// is found, or when the copy cannot be made.
//
// Threads: the game thread (the registry locks itself).
CUnitType* CreateRandomizedUnitType(int32_t registerIt, const char* name, CPlayer* player, CUnitType* baseType,
                                    int32_t randomUnitKind, int32_t gender, CUnitType* otherType,
                                    int32_t randomizeStats, int32_t clearEssence, int32_t isSovereign);

// The attribute bonus of a child of two parents: 0 without otherType; else
// the base's spawn rating, or the other's when that gives 0, less 1 (a
// rating of -1 or below counts as none).
uint32_t GetRandomizedAttributeBonus(const CUnitType* baseType, const CUnitType* otherType);
