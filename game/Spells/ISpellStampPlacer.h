#pragma once

#include <cstdint>

// Where a terraforming spell puts its map stamp: the map stamps, once they
// exist, install a placer; without one a spell's "TerrainStamp" places
// nothing.
//
// Threads: game thread only.
class ISpellStampPlacer
{
public:
    virtual ~ISpellStampPlacer() = default;
    // Places the named stamp centred on the tile, turned by rotation
    // (radians), its tiles morphing over morphSeconds. False when no stamp
    // has that name.
    virtual bool PlaceStamp(const char* stampName, int32_t x, int32_t y, float rotation, float morphSeconds) = 0;
};

// Borrowed: the installer keeps it alive until it installs null.
void SetSpellStampPlacer(ISpellStampPlacer* placer);
// Null while none is installed.
ISpellStampPlacer* GetSpellStampPlacer();
