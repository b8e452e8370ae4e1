#pragma once

#include "game/Defs/DefValueTypes.h"

#include <cstdint>
#include <string>

class CDataDefObject;
class CSceneNode;

// The four lights a cached tile-design graphic was built under: a graphic
// lit one way is never handed to a tile lit another.
struct STileDesignLighting
{
    SDefColor ambient;
    SDefColor diffuse;
    SDefColor rim0;
    SDefColor rim1;
};

// The world's default lighting: ambient, diffuse, rim colours 0 and 1.
STileDesignLighting GetDefaultTileDesignLighting();

// One colour channel as the key packs it: 255 at 1 or more, 0 at 0 or less
// (NaN too), else value * 255 + 0.5 truncated, so that 0.5 gives 128.
uint32_t PackTileDesignKeyChannel(float value);
// alpha << 24 | red << 16 | green << 8 | blue, each channel packed as above.
uint32_t PackTileDesignKeyColor(const SDefColor& colour);

// The cache key of a graphic: the key definition's internal name (nothing
// for null), each of the count colours packed and printed as a signed
// decimal, then "_<scene pointer>" and the four lights' red, green, blue and
// alpha printed "%f" in four groups ("_%f%f%f%f" each). A negative count
// is taken as 0.
std::string MakeTileDesignGraphicKey(const CDataDefObject* keyDefinition, const SDefColor* colours, int32_t count,
                                     const CSceneNode* scene, const STileDesignLighting& lighting);
