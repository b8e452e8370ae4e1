#pragma once

#include <cstdint>

class CWorldCheckMap;
class ICamera;

// What lies under a window pixel: the camera's mouse ray through it met
// with the map's ground by the terrain's picking, the tile there and
// whether the point lies on a road of its sector.
struct SWorldCheckPick
{
    bool hit = false;
    float point[3] = {};   // world units
    int32_t tileX = 0;
    int32_t tileY = 0;
    bool onRoad = false;
};

// False, with an "ERROR: " line, when the map has no terrain to pick
// with; a ray that misses the ground is a pick without a hit.
bool PickWorldCheckTile(const CWorldCheckMap& map, const ICamera& camera, int32_t x, int32_t y,
                        SWorldCheckPick& pick);
