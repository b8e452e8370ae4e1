#pragma once

class CUnitType;

// Unit types that come to a player otherwise than from a city or a design
// page: sovereigns, champions, townsfolk and other characters; the bare
// bodies of a people (the generic types a race or a faction names, the
// bases the design page builds designs on) and the town folk a city hosts
// (a faction's sage and shopkeeper); and the wild (creatures of a monster
// class other than men, and the monsters the world spawns by rating).
// No city trains them as they stand and the designs list offers none of
// them: a design starts from a body through New. False for null.
bool IsUntrainableKindOfUnitType(const CUnitType* type);
