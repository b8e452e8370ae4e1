#pragma once

#include "engine/Renderer/GFXMath.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <vector>

namespace platform
{
class IGfxDevice;
} // namespace platform

class IGFXLine;

// One vertex of a line strip: pretransformed (x, y in the device's window
// coordinates, z, 1 / w) and a packed ARGB colour.
struct SGFXLineVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float rhw = 1.0f;
    uint32_t colour = 0;
};

// The strip of a polyline of count points (pixel centres on whole numbers)
// and width: two vertices a point, half the width to each side; inner
// corners mitred, a mitre longer than MITRE_LIMIT half-widths cut to it;
// moved by +0.5 onto the device's pixel grid (centres at +0.5). A repeated
// point takes the direction of its neighbour. Empty for fewer than 2
// points or a line that never moves.
constexpr float GFX_LINE_MITRE_LIMIT = 4.0f;
void BuildGFXLineStrip(const GFXVector2* points, uint32_t count, float width, uint32_t colour,
                       std::vector<SGFXLineVertex>& strip);

// A new line object drawing on the device (which it keeps a reference to),
// with one reference for the caller. E_INVALIDARG without a device or out
// pointer; E_OUTOFMEMORY.
HRESULT CreateGFXLine(platform::IGfxDevice* device, IGFXLine** line);
