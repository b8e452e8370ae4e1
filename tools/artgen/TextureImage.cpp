/*
 * Copies painted levels into an engine image. BuildArtImage creates the image to the description's
 * layout, then StoreLevel fills the memory of each face and level, by way of EncodeDxt1Level for
 * DXT1 and texel by texel otherwise. The painted texels lie packed without gaps, while the image
 * is addressed through its row and slice pitches, so the two are never copied as one run. ArtGrey
 * also serves the PNG writer, which gives L8 art the same greys in both.
 */
#include "tools/artgen/TextureImage.h"

#include "engine/Renderer/Image/Image.h"
#include "tools/artgen/Dxt1Encoder.h"
#include "tools/artgen/TextureSource.h"

#include <algorithm>

using namespace platform;

namespace
{
D3DFORMAT ToD3DFormat(const std::string& format)
{
    return format == "A8R8G8B8"   ? D3DFMT_A8R8G8B8
           : format == "X8R8G8B8" ? D3DFMT_X8R8G8B8
           : format == "L8"       ? D3DFMT_L8
           : format == "DXT1"     ? D3DFMT_DXT1
                                  : D3DFMT_UNKNOWN;
}

D3DRESOURCETYPE ToResourceType(EArtKind kind)
{
    return kind == EArtKind::Cube     ? D3DRTYPE_CUBETEXTURE
           : kind == EArtKind::Volume ? D3DRTYPE_VOLUMETEXTURE
                                      : D3DRTYPE_TEXTURE;
}

// Blocks at the right and bottom edges of a level narrower than 4 texels
// repeat its last column and row.
void EncodeDxt1Level(const SArtLevel& art, const SImageLevel& level)
{
    // Rounded up, so a partly filled block still counts: 6 texels need 2 blocks, 1 texel needs 1.
    const uint32_t blocksWide = (art.width + 3) / 4;
    const uint32_t blocksHigh = (art.height + 3) / 4;
    for (uint32_t z = 0; z < art.depth; ++z) {
        for (uint32_t by = 0; by < blocksHigh; ++by) {
            for (uint32_t bx = 0; bx < blocksWide; ++bx) {
                uint32_t texels[16];
                for (uint32_t i = 0; i < 16; ++i) {
                    // The clamp keeps the read inside the level: at width 6 the second block takes
                    // columns 4, 5, 5, 5.
                    const uint32_t x = std::min(bx * 4 + i % 4, art.width - 1);
                    const uint32_t y = std::min(by * 4 + i / 4, art.height - 1);
                    texels[i] = art.texels[(size_t(z) * art.height + y) * art.width + x];
                }
                // For DXT1 the row pitch steps over a row of blocks, not of texels, hence by and
                // not by * 4.
                EncodeDxt1Block(texels, level.data + size_t(z) * level.slicePitch + size_t(by) * level.rowPitch +
                                            size_t(bx) * 8);
            }
        }
    }
}

void StoreLevel(const SArtLevel& art, D3DFORMAT format, const SImageLevel& level)
{
    if (format == D3DFMT_DXT1) {
        EncodeDxt1Level(art, level);
        return;
    }
    // Runs on through rows and slices in the order the texels were painted; it must advance on the
    // grey path too, which is why the loop header steps it.
    size_t at = 0;
    for (uint32_t z = 0; z < art.depth; ++z) {
        for (uint32_t y = 0; y < art.height; ++y) {
            uint8_t* row = level.data + size_t(z) * level.slicePitch + size_t(y) * level.rowPitch;
            for (uint32_t x = 0; x < art.width; ++x, ++at) {
                const uint32_t colour = art.texels[at];
                if (format == D3DFMT_L8) {
                    row[x] = ArtGrey(colour);
                    continue;
                }
                // Texels of these formats are little-endian words: blue first.
                row[x * 4] = uint8_t(colour);
                row[x * 4 + 1] = uint8_t(colour >> 8);
                row[x * 4 + 2] = uint8_t(colour >> 16);
                row[x * 4 + 3] = format == D3DFMT_X8R8G8B8 ? 0xFF : uint8_t(colour >> 24);
            }
        }
    }
}
} // namespace

uint8_t ArtGrey(uint32_t colour)
{
    const uint32_t r = (colour >> 16) & 0xFF;
    const uint32_t g = (colour >> 8) & 0xFF;
    const uint32_t b = colour & 0xFF;
    // The weights add up to 256, so white gives (255 * 256 + 128) >> 8 = 255 and the result always
    // fits a byte; pure red gives 77.
    return uint8_t((77 * r + 150 * g + 29 * b + 128) >> 8);
}

bool BuildArtImage(const ArtFaces& faces, const STextureSource& source, CImage& out, std::string& error)
{
    const D3DFORMAT format = ToD3DFormat(source.format);
    // Filled apart and swapped in at the end, so 'out' keeps its old content when the image is
    // refused.
    CImage image;
    if (FAILED(image.Create(ToResourceType(source.kind), format, source.width, source.height, source.depth,
                            source.levels))) {
        error = "the engine refused an image of this kind, size, format and levels";
        return false;
    }
    for (uint32_t face = 0; face < faces.size(); ++face) {
        for (uint32_t level = 0; level < faces[face].size(); ++level) {
            StoreLevel(faces[face][level], format, image.GetLevel(face, level));
        }
    }
    out.Swap(image);
    return true;
}
