#pragma once

#include <cstdint>

class COrvaneGameModifier;

// The game modifier that a tile modifier kind of a map file stands for; the
// world applies it to the tile. Kinds 0..3 adjust the physical defence of a
// unit defending the tile by 25, 50, -25 and -50 percent, kinds 4..7 its
// physical attack likewise, kinds 8..16 raise the tile's essence yield by
// 1..9.
//
// The modifier is given "ModType", "Attribute", "Operator", "StrVal", "Value"
// and "PerTurn" as its XML would give them; the stat is the last unit stat
// type in list order flagged both "IsPhysicalStat" and "IsDefenseStat" (or
// "IsAttackStat"), and "StrVal" stays empty when there is none.
//
// Threads: the game thread, while no definitions load.

constexpr int32_t TILE_MOD_KIND_COUNT = 17;

// The modifier with one reference for the caller, freed at its last release;
// null for a kind outside 0..16.
COrvaneGameModifier* CreateTileModGameModifier(int32_t kind);
