#pragma once

#include "engine/Core/Prefs.h"

#include <cstddef>

// The range of each numeric preference the program uses as a size, a count,
// a volume, a speed, a delay or an index into a list, and of each slider and
// spinner of the options screen: the game's preference store holds the
// file's numbers to them (a number outside gives way to its default, said
// aloud). A switch read only as on or off has no row, nor a setting checked
// where it is read (the map zooms, the opponents' count, the coordinator
// ports).
//
// Threads: a constant table; any thread.

// One row per key, for CPrefs::SetRanges and the tests.
const SPrefsRange* GetPreferenceRangeTable(size_t& count);
