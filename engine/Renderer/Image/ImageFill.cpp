/*
 * Fills an image's texels with colours computed by a callback. FillImage works on a copy: for each
 * level it calls the callback once per texel to fill a float buffer, then EncodeLevel packs that
 * buffer into the image's own format. The callback gets the texel's centre in 0..1 coordinates, or
 * for a cube the direction that CubeDirection derives from them.
 */
#include "engine/Renderer/Image/ImageFill.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/ImageConvert.h"

#include <vector>

using namespace platform;

namespace
{
// The direction through face coordinates (s, t), each -1..1, of a cube face
// in the order +X, -X, +Y, -Y, +Z, -Z, with t growing downwards on the face.
void CubeDirection(uint32_t face, float s, float t, float* direction)
{
    // The face's own axis stays at 1 or -1 and the vector is not normalised: the middle of the +Z
    // face gives (0, 0, 1), while a corner has length sqrt(3).
    switch (face) {
    case D3DCUBEMAP_FACE_POSITIVE_X:
        direction[0] = 1.0f, direction[1] = -t, direction[2] = -s;
        break;
    case D3DCUBEMAP_FACE_NEGATIVE_X:
        direction[0] = -1.0f, direction[1] = -t, direction[2] = s;
        break;
    case D3DCUBEMAP_FACE_POSITIVE_Y:
        direction[0] = s, direction[1] = 1.0f, direction[2] = t;
        break;
    case D3DCUBEMAP_FACE_NEGATIVE_Y:
        direction[0] = s, direction[1] = -1.0f, direction[2] = -t;
        break;
    case D3DCUBEMAP_FACE_POSITIVE_Z:
        direction[0] = s, direction[1] = -t, direction[2] = 1.0f;
        break;
    default:
        direction[0] = -s, direction[1] = -t, direction[2] = -1.0f;
        break;
    }
}
} // namespace

HRESULT FillImage(CImage& image, ImageFillCallback callback, void* context)
{
    if (image.IsEmpty() || callback == nullptr) {
        EchoDebugMessage("ERROR: (FillImage) Nothing to fill: an empty image or no fill function.");
        return E_INVALIDARG;
    }
    // The copy lets a failed encoding leave image unchanged, at the cost of holding both at once.
    CImage filled = image;
    const bool cube = image.GetKind() == D3DRTYPE_CUBETEXTURE;
    const bool volume = image.GetKind() == D3DRTYPE_VOLUMETEXTURE;
    std::vector<float> rgba;
    for (uint32_t face = 0; face < filled.GetFaceCount(); ++face) {
        for (uint32_t level = 0; level < filled.GetLevelCount(); ++level) {
            const SImageLevel target = filled.GetLevel(face, level);
            // Zeroed again for each level, so colour components the callback leaves alone are 0.
            rgba.assign(size_t(target.width) * target.height * target.depth * 4, 0.0f);
            const float texelSize[3] = {1.0f / float(target.width), 1.0f / float(target.height),
                                        volume ? 1.0f / float(target.depth) : 0.0f};
            float* colour = rgba.data();
            for (uint32_t z = 0; z < target.depth; ++z) {
                for (uint32_t y = 0; y < target.height; ++y) {
                    for (uint32_t x = 0; x < target.width; ++x, colour += 4) {
                        // Half a texel is added to reach the centres: a width of 4 gives 0.125,
                        // 0.375, 0.625 and 0.875.
                        float position[3] = {(float(x) + 0.5f) * texelSize[0], (float(y) + 0.5f) * texelSize[1],
                                             volume ? (float(z) + 0.5f) * texelSize[2] : 0.0f};
                        if (cube) {
                            // The range 0..1 becomes -1..1, so 0.125 turns into -0.75. Both
                            // coordinates are passed by value, which is why position can be input
                            // and output at once.
                            CubeDirection(face, position[0] * 2.0f - 1.0f, position[1] * 2.0f - 1.0f, position);
                        }
                        callback(colour, position, texelSize, context);
                    }
                }
            }
            // Encoding waits for the whole level because block formats take 4x4 texels at a time.
            if (!EncodeLevel(filled.GetFormat(), rgba.data(), target)) {
                EchoDebugMessage("ERROR: (FillImage) Unable to write format %u.", filled.GetFormat());
                return E_FAIL;
            }
        }
    }
    image.Swap(filled);
    return S_OK;
}
