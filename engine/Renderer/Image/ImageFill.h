#pragma once

#include "platform/os/HResult.h"

class CImage;

// Called once per texel of every level: position is the texel's centre and
// texelSize the size of one texel, both in texture coordinates (0..1; the
// third component is 0 for 2D images). For a cube image position is the
// direction from the cube's centre through the texel on its face, each
// component -1..1, as a cube texture is sampled. The colour is written as
// red, green, blue and alpha.
using ImageFillCallback = void (*)(float colour[4], const float position[3], const float texelSize[3],
                                   void* context);

// Fills every level of every face (in the image's own format). S_OK;
// E_INVALIDARG (logged) for an empty image or a null callback; E_FAIL for a
// format that cannot be written, the image unchanged.
HRESULT FillImage(CImage& image, ImageFillCallback callback, void* context);
