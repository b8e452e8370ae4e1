/*
 * Resamples images on colours of four floats, one axis at a time. ResizeTexels turns each axis
 * into a table of weighted source texels with MakeAxisTaps, then runs FilterAxis across x, y and
 * z, each pass reading what the one before it wrote. ResizeImage and GenerateMipLevels wrap it for
 * CImage: they decode a level, resize the floats and encode the result in the image's own format.
 * Both build in a local image and swap it in at the end.
 */
#include "engine/Renderer/Image/ImageFilter.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/ImageConvert.h"
#include "engine/Renderer/Image/ImageTypes.h"

#include <algorithm>
#include <cmath>

namespace
{
struct SFilterTap
{
    // Already wrapped, mirrored or clamped into the source axis, so FilterAxis reads it without a
    // range check.
    uint32_t index;
    float weight;
};

// The taps of each new texel along one axis: taps[first[i] .. first[i + 1]).
struct SAxisTaps
{
    std::vector<SFilterTap> taps;
    // Holds one entry more than there are new texels, so first[i + 1] is valid for the last texel
    // too.
    std::vector<size_t> first;
};

// Brings an index beyond either edge back into 0..count - 1; count must not be 0. With 4 texels,
// wrapping turns -1 into 3 and 4 into 0, while mirroring turns -1 into 0 and 4 into 3, repeating
// the edge texel.
uint32_t AddressTexel(int64_t index, uint32_t count, bool mirror)
{
    const int64_t n = count;
    if (mirror) {
        int64_t k = index % (2 * n);
        // The remainder of a negative index is negative or zero in C++, so it is moved up by one
        // period, two lengths when mirrored.
        if (k < 0) {
            k += 2 * n;
        }
        return uint32_t(k < n ? k : 2 * n - 1 - k);
    }
    int64_t k = index % n;
    return uint32_t(k < 0 ? k + n : k);
}

// Works out which old texels each new one draws on, and how much. Both counts must be above 0,
// which ResizeTexels checks. An axis whose size does not change gets a single tap of weight 1 per
// texel, whatever the kind, so the pass over it is a plain copy.
SAxisTaps MakeAxisTaps(uint32_t from, uint32_t to, uint32_t kind, bool mirror)
{
    SAxisTaps axis;
    const double scale = double(from) / double(to);
    for (uint32_t i = 0; i < to; ++i) {
        axis.first.push_back(axis.taps.size());
        const size_t begin = axis.taps.size();
        switch (kind) {
        case IMAGE_FILTER_NONE:
            if (i < from) {
                axis.taps.push_back({i, 1.0f});
            }
            break;
        case IMAGE_FILTER_POINT: {
            // Going from 4 to 2 picks texels 1 and 3. The minimum keeps a product rounded up to
            // 'from' inside the axis.
            const uint32_t index = std::min(from - 1, uint32_t((i + 0.5) * scale));
            axis.taps.push_back({index, 1.0f});
            break;
        }
        case IMAGE_FILTER_LINEAR: {
            // The last 0.5 moves to coordinates in which old texel j is centred on j. Enlarging 2
            // to 4, new texel 0 has its centre at -0.25: texel -1 gets 0.25 and texel 0 gets 0.75,
            // and -1 then wraps to 1 or mirrors to 0.
            const double centre = (i + 0.5) * scale - 0.5;
            const double low = std::floor(centre);
            const float fraction = float(centre - low);
            axis.taps.push_back({AddressTexel(int64_t(low), from, mirror), 1.0f - fraction});
            if (fraction > 0.0f) {
                axis.taps.push_back({AddressTexel(int64_t(low) + 1, from, mirror), fraction});
            }
            break;
        }
        case IMAGE_FILTER_TRIANGLE: {
            // On reduction the tent widens with the scale so that no old texel is skipped. From 4
            // to 2, new texel 0 is centred at 0.5 with radius 2: texels -1 to 2 weigh 0.25, 0.75,
            // 0.75 and 0.25, halved by the division below.
            const double radius = std::max(1.0, scale);
            const double centre = (i + 0.5) * scale - 0.5;
            for (int64_t j = int64_t(std::ceil(centre - radius)); j <= int64_t(std::floor(centre + radius)); ++j) {
                const double weight = 1.0 - std::fabs(double(j) - centre) / radius;
                if (weight > 0.0) {
                    axis.taps.push_back({AddressTexel(j, from, mirror), float(weight)});
                }
            }
            break;
        }
        default: {   // IMAGE_FILTER_BOX
            // From 3 to 2, new texel 0 covers 0 to 1.5: old texel 0 overlaps by 1 and old texel 1
            // by 0.5, giving 2/3 and 1/3. The span stays on the axis, so the mirror bits have no
            // effect here; the test against 'from' catches an end rounded past the last texel.
            const double start = i * scale;
            const double end = (i + 1) * scale;
            for (int64_t j = int64_t(std::floor(start)); double(j) < end && j < int64_t(from); ++j) {
                const double overlap = std::min(end, double(j + 1)) - std::max(start, double(j));
                if (overlap > 0.0) {
                    axis.taps.push_back({uint32_t(j), float(overlap)});
                }
            }
            break;
        }
        }
        // Weights are scaled to add up to 1, so that a flat colour keeps its value. A texel
        // without taps (NONE past the old size) skips both loops, so its zero total divides
        // nothing.
        float total = 0.0f;
        for (size_t t = begin; t < axis.taps.size(); ++t) {
            total += axis.taps[t].weight;
        }
        for (size_t t = begin; t < axis.taps.size(); ++t) {
            axis.taps[t].weight /= total;
        }
    }
    axis.first.push_back(axis.taps.size());
    return axis;
}

// Filters along one axis. Each of 'lines' lines starts at line * lineStep
// texels and holds innerCount runs innerStep texels apart; along a run the
// texels are inStride (outStride) texels apart. The runs are the innermost
// loop, so the passes across rows and slices read memory in order.
void FilterAxis(const std::vector<float>& in, std::vector<float>& out, const SAxisTaps& axis, size_t lines,
                size_t inStride, size_t outStride, size_t inLineStep, size_t outLineStep, size_t innerCount,
                size_t innerStep)
{
    const size_t outCount = axis.first.size() - 1;
    for (size_t line = 0; line < lines; ++line) {
        for (size_t i = 0; i < outCount; ++i) {
            float* target = &out[(line * outLineStep + i * outStride) * 4];
            for (size_t inner = 0; inner < innerCount; ++inner) {
                // Taps are added on, so the sums must start at zero; a texel without taps stays
                // transparent black.
                std::fill(target + inner * innerStep * 4, target + inner * innerStep * 4 + 4, 0.0f);
            }
            for (size_t t = axis.first[i]; t < axis.first[i + 1]; ++t) {
                const float weight = axis.taps[t].weight;
                const float* source = &in[(line * inLineStep + axis.taps[t].index * inStride) * 4];
                for (size_t inner = 0; inner < innerCount; ++inner) {
                    const float* texel = source + inner * innerStep * 4;
                    float* sum = target + inner * innerStep * 4;
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += texel[c] * weight;
                    }
                }
            }
        }
    }
}

HRESULT RefuseFilter(const char* operation, uint32_t filter)
{
    EchoDebugMessage("ERROR: (%s) Invalid filter 0x%X.", operation, filter);
    return E_INVALIDARG;
}
} // namespace

bool IsValidImageFilter(uint32_t filter)
{
    // Kinds 0, 6 and 7 fail, and so does IMAGE_DEFAULT, whose low bits are 7: callers must replace
    // that sentinel first.
    const uint32_t kind = filter & IMAGE_FILTER_KIND_MASK;
    const uint32_t allowed = IMAGE_FILTER_KIND_MASK | IMAGE_FILTER_MIRROR | IMAGE_FILTER_DITHER |
                             IMAGE_FILTER_DITHER_DIFFUSION | IMAGE_FILTER_SRGB;
    return kind >= IMAGE_FILTER_NONE && kind <= IMAGE_FILTER_BOX && (filter & ~allowed) == 0;
}

bool ResizeTexels(const std::vector<float>& rgba, uint32_t width, uint32_t height, uint32_t depth,
                  std::vector<float>& out, uint32_t outWidth, uint32_t outHeight, uint32_t outDepth, uint32_t filter)
{
    // FilterAxis indexes rgba by these sides without checks, so its size must match them exactly.
    if (!IsValidImageFilter(filter) || width == 0 || height == 0 || depth == 0 || outWidth == 0 || outHeight == 0 ||
        outDepth == 0 || rgba.size() != size_t(width) * height * depth * 4) {
        return false;
    }
    const uint32_t kind = filter & IMAGE_FILTER_KIND_MASK;
    const SAxisTaps xTaps = MakeAxisTaps(width, outWidth, kind, (filter & IMAGE_FILTER_MIRROR_U) != 0);
    const SAxisTaps yTaps = MakeAxisTaps(height, outHeight, kind, (filter & IMAGE_FILTER_MIRROR_V) != 0);
    const SAxisTaps zTaps = MakeAxisTaps(depth, outDepth, kind, (filter & IMAGE_FILTER_MIRROR_W) != 0);

    // x: lines are the (y, z) rows.
    std::vector<float> stepX(size_t(outWidth) * height * depth * 4);
    FilterAxis(rgba, stepX, xTaps, size_t(height) * depth, 1, 1, width, outWidth, 1, 0);
    // y: lines are the slices, each column of a slice filtered.
    std::vector<float> stepY(size_t(outWidth) * outHeight * depth * 4);
    FilterAxis(stepX, stepY, yTaps, depth, outWidth, outWidth, size_t(outWidth) * height,
               size_t(outWidth) * outHeight, outWidth, 1);
    // z: one line, every (x, y) position filtered across the slices.
    out.assign(size_t(outWidth) * outHeight * outDepth * 4, 0.0f);
    // out is first touched just above, after the x pass has finished with rgba, so both may be the
    // same vector.
    FilterAxis(stepY, out, zTaps, 1, size_t(outWidth) * outHeight, size_t(outWidth) * outHeight, 0, 0,
               size_t(outWidth) * outHeight, 1);
    return true;
}

HRESULT ResizeImage(const CImage& source, uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                    uint32_t filter, uint32_t mipFilter, CImage& out)
{
    if (!IsValidImageFilter(filter)) {
        return RefuseFilter("ResizeImage", filter);
    }
    if (!IsValidImageFilter(mipFilter)) {
        return RefuseFilter("ResizeImage", mipFilter);
    }
    if (source.IsEmpty()) {
        EchoDebugMessage("ERROR: (ResizeImage) The source image is empty.");
        return E_INVALIDARG;
    }
    CImage resized;
    HRESULT hr = resized.Create(source.GetKind(), source.GetFormat(), width, height, depth, levels);
    if (FAILED(hr)) {
        return hr;
    }
    std::vector<float> rgba;
    std::vector<float> scaled;
    // Faces are filtered one by one: taps beyond an edge wrap or mirror within the same face, not
    // into its neighbour.
    for (uint32_t face = 0; face < source.GetFaceCount(); ++face) {
        const SImageLevel top = source.GetLevel(face, 0);
        if (!DecodeLevel(source.GetFormat(), top, rgba) ||
            !ResizeTexels(rgba, top.width, top.height, top.depth, scaled, width, height, depth, filter) ||
            !EncodeLevel(source.GetFormat(), scaled.data(), resized.GetLevel(face, 0))) {
            EchoDebugMessage("ERROR: (ResizeImage) Unable to filter format %u.", source.GetFormat());
            return E_FAIL;
        }
    }
    hr = GenerateMipLevels(resized, 0, mipFilter);
    if (FAILED(hr)) {
        return hr;
    }
    out.Swap(resized);
    return S_OK;
}

HRESULT GenerateMipLevels(CImage& image, uint32_t sourceLevel, uint32_t filter)
{
    if (!IsValidImageFilter(filter)) {
        return RefuseFilter("GenerateMipLevels", filter);
    }
    if (image.IsEmpty() || sourceLevel >= image.GetLevelCount()) {
        EchoDebugMessage("ERROR: (GenerateMipLevels) Source level %u is outside the image's %u levels.", sourceLevel,
                         image.GetLevelCount());
        return E_INVALIDARG;
    }
    // Work on a copy: a format that cannot be filtered leaves the image as it was.
    CImage result = image;
    std::vector<float> above;
    std::vector<float> below;
    for (uint32_t face = 0; face < result.GetFaceCount(); ++face) {
        SImageLevel from = result.GetLevel(face, sourceLevel);
        if (!DecodeLevel(result.GetFormat(), from, above)) {
            EchoDebugMessage("ERROR: (GenerateMipLevels) Unable to filter format %u.", result.GetFormat());
            return E_FAIL;
        }
        for (uint32_t level = sourceLevel + 1; level < result.GetLevelCount(); ++level) {
            const SImageLevel to = result.GetLevel(face, level);
            if (!ResizeTexels(above, from.width, from.height, from.depth, below, to.width, to.height, to.depth,
                              filter) ||
                !EncodeLevel(result.GetFormat(), below.data(), to)) {
                EchoDebugMessage("ERROR: (GenerateMipLevels) Unable to filter format %u.", result.GetFormat());
                return E_FAIL;
            }
            // Each level is made from the level above as stored, so what a
            // block format loses on the way is what the next level starts from.
            if (!DecodeLevel(result.GetFormat(), to, above)) {
                return E_FAIL;
            }
            // Moves on together with above, whose size ResizeTexels checks against from's sides.
            from = to;
        }
    }
    image.Swap(result);
    return S_OK;
}
