#pragma once

#include "engine/Core/ICoreUnknown.h"

// The face a zone-of-control graphic answers for IID_ZOC_GRAPHIC (12,
// game/GameInterfaceIds.h): an identification only, through which the draw
// nodes tell the borders from the sector's other graphics.
class IZOCGraphic : public ICoreUnknown
{
};
