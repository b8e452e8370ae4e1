#pragma once

#include <cstdint>

class CSectorMapper;

// True when a live unit or improvement of an owner other than owner stands
// on the tile: where a unit moved by the rules (not by its owner's order)
// must not be put.
bool IsTileHeldByAnotherOwner(CSectorMapper& mapper, int32_t x, int32_t y, int32_t owner);
