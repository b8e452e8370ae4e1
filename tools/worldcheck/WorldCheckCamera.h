#pragma once

#include <cstdint>

class ICamera;
struct SWorldCheckOptions;

// Where the run's camera stands and looks, in world units, and the tile
// its target lies on.
struct SWorldCheckCameraPose
{
    float eye[3] = {};
    float target[3] = {};
    int32_t targetTileX = 0;
    int32_t targetTileY = 0;
};

// The camera of the world map's scene for a back buffer of width x height:
// the eye and target of --camera, or the view preset's eye over the local
// player's start tile (the map's middle tile when the player has none),
// the target on the ground as drawn there. False, with an "ERROR: " line,
// without a world map.
bool PlaceWorldCheckCamera(const SWorldCheckOptions& options, int32_t width, int32_t height, ICamera& camera,
                           SWorldCheckCameraPose& pose);
