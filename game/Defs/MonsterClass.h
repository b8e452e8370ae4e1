#pragma once

#include <cstdint>

// Monster classes of units, map objects and spells: "Beast" 0, "Construct"
// 1, "Dragon" 2, "Orvane" 3, "Men" 4, "Twisted" 5, "Champion" 6, "Bandit" 7.

// The class of a name in any letter case; 4 (Men) for any other name or null.
int32_t ParseMonsterClass(const char* name);

// The name of classes 0, 1, 2, 3 and 5; "Men" for every other number,
// Champion and Bandit included, as the unit screens have always shown them.
const char* GetMonsterClassName(int32_t monsterClass);
