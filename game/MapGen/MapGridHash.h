#pragma once

#include <cstdint>

class CMapData;

// A digest of everything a map generation writes into a grid: the sizes,
// every tile's terrain, sub-terrain, environment, height, name index,
// blocking, continent, water body, tile group and choke-point status, the
// vertex heights, the start locations, the decals and the map colours. Two
// grids with the same digest came, for every practical purpose, from the
// same generation; the developer programs and the tests compare runs by it.
uint64_t HashMapGrid(const CMapData& map);
