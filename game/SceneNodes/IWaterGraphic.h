#pragma once

#include "engine/Core/ICoreUnknown.h"

#include <cstdint>
#include <vector>

class CTerrainGraphic;
class IRenderContext;

// The water of one map sector, interface id 7.
class IWaterGraphic : public ICoreUnknown
{
public:
    // Recomputes the transparency map and queues its upload: 1, 0 without
    // map data.
    virtual int32_t GenerateTransparencyMap() = 0;
    // Features on single tiles: none are drawn in this game, so 1 and
    // nothing built.
    virtual int32_t BuildTileFeatures(CTerrainGraphic* terrain, IRenderContext* context) = 0;
    // Appends the stored shoreline points (x, y, z each, in world units):
    // how many were appended.
    virtual int32_t GetShorelinePoints(std::vector<float>& points) const = 0;

protected:
    ~IWaterGraphic() = default;
};
