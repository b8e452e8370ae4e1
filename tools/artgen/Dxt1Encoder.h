#pragma once

#include <cstdint>

// DXT1 blocks from colours 0xAARRGGBB in integers only, so generated art has
// the same bytes on every machine and compiler (the engine's encoder works
// in floats). The end points are the corners of the opaque texels' bounding
// box in RGB, rounded to 5:6:5; each texel takes the nearest of the
// interpolated colours (ties: the lower index). A block with a texel whose
// alpha is below 128 uses the three-colour mode with that texel transparent.

// texels: 16 colours, row by row; block: 8 bytes.
void EncodeDxt1Block(const uint32_t* texels, uint8_t* block);
