#pragma once

#include "engine/Core/ICoreUnknown.h"

#include <cstdint>

// What a ground cover graphic (grass, stones, small plants scattered over a
// sector) answers for IID_GROUND_COVER_GRAPHIC: the scene's level-of-detail
// fade it follows, so a view's fill can leave it out once the camera has
// zoomed out far enough for the fade to reach 0.
class IGroundCoverGraphic : public ICoreUnknown
{
public:
    // An index of the scene's level-of-detail fades (IScene::GetLODValue).
    virtual int32_t GetLODIndex() const = 0;
};
