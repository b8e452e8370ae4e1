#include "tools/artgen/TexturePaint.h"

#include "platform/os/CrtRandom.h"
#include "tools/artgen/TextureSource.h"

#include <algorithm>

namespace
{
uint32_t Channel(uint32_t colour, uint32_t shift)
{
    return (colour >> shift) & 0xFF;
}

// a at t = 0, b at t = 255, each channel rounded.
uint32_t Blend(uint32_t a, uint32_t b, uint32_t t)
{
    uint32_t out = 0;
    for (uint32_t shift = 0; shift < 32; shift += 8) {
        out |= ((Channel(a, shift) * (255 - t) + Channel(b, shift) * t + 127) / 255) << shift;
    }
    return out;
}

// The layer's colour over the one below at mix/256, each channel rounded.
uint32_t Mix(uint32_t below, uint32_t layer, uint32_t mix)
{
    uint32_t out = 0;
    for (uint32_t shift = 0; shift < 32; shift += 8) {
        out |= ((Channel(below, shift) * (256 - mix) + Channel(layer, shift) * mix + 128) >> 8) << shift;
    }
    return out;
}

uint64_t IntegerSquareRoot(uint64_t value)
{
    uint64_t root = 0;
    uint64_t bit = uint64_t(1) << 62;
    while (bit > value) {
        bit >>= 2;
    }
    while (bit != 0) {
        if (value >= root + bit) {
            value -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return root;
}

// A wrapping lattice of values 0..255 drawn in lattice order from the seed,
// so that a texture of whole cells tiles without a seam.
struct SNoiseLattice
{
    uint32_t cell = 1;
    uint32_t counts[3] = {1, 1, 1};
    std::vector<uint32_t> values;

    void Build(uint32_t seed, uint32_t cellSize, const SArtLevel& level)
    {
        cell = cellSize;
        const uint32_t sides[3] = {level.width, level.height, level.depth};
        for (int axis = 0; axis < 3; ++axis) {
            counts[axis] = (sides[axis] + cell - 1) / cell;
        }
        platform::CCrtRandomStream stream(seed);
        values.resize(size_t(counts[0]) * counts[1] * counts[2]);
        for (uint32_t& value : values) {
            // The high bits of the generator's 15 are its best.
            value = uint32_t(stream.Next() >> 7) & 0xFF;
        }
    }

    uint32_t At(uint32_t x, uint32_t y, uint32_t z) const
    {
        const uint32_t coordinate[3] = {x, y, z};
        uint32_t index[3][2];
        uint64_t weight[3][2];
        for (int axis = 0; axis < 3; ++axis) {
            const uint32_t i = coordinate[axis] / cell;
            const uint32_t f = coordinate[axis] % cell;
            index[axis][0] = i % counts[axis];
            index[axis][1] = (i + 1) % counts[axis];
            weight[axis][0] = cell - f;
            weight[axis][1] = f;
        }
        uint64_t sum = 0;
        for (int corner = 0; corner < 8; ++corner) {
            const int a = corner & 1;
            const int b = (corner >> 1) & 1;
            const int c = (corner >> 2) & 1;
            const size_t at = (size_t(index[2][c]) * counts[1] + index[1][b]) * counts[0] + index[0][a];
            sum += values[at] * weight[0][a] * weight[1][b] * weight[2][c];
        }
        const uint64_t total = uint64_t(cell) * cell * cell;
        return uint32_t((sum + total / 2) / total);
    }
};

uint32_t RingShade(const SArtLayer& layer, const SArtLevel& level, uint32_t x, uint32_t y, uint32_t z)
{
    // In half texels, so that texel centres and corners are whole numbers.
    const int64_t dx = 2 * int64_t(x) + 1 - 2 * layer.numbers[0];
    const int64_t dy = 2 * int64_t(y) + 1 - 2 * layer.numbers[1];
    const int64_t dz = 2 * int64_t(z) + 1 - int64_t(level.depth);
    const uint64_t radius = IntegerSquareRoot(uint64_t(dx * dx + dy * dy + (level.depth > 1 ? dz * dz : 0)));
    const uint64_t period = uint64_t(layer.numbers[2]);
    const uint64_t phase = radius % (2 * period);
    return uint32_t((phase <= period ? phase : 2 * period - phase) * 255 / period);
}

// 0 at the disc's centre rising smoothly (no edge to the eye) to 255 at its
// radius in texels, and 255 beyond it: a soft spot that leaves the
// texture's border wholly the outer colour.
uint32_t DiscShade(const SArtLayer& layer, uint32_t x, uint32_t y)
{
    // In half texels, as the rings measure.
    const int64_t dx = 2 * int64_t(x) + 1 - 2 * layer.numbers[0];
    const int64_t dy = 2 * int64_t(y) + 1 - 2 * layer.numbers[1];
    const uint64_t radius = IntegerSquareRoot(uint64_t(dx * dx + dy * dy));
    const uint64_t edge = 2 * uint64_t(layer.numbers[2]);
    if (radius >= edge) {
        return 255;
    }
    // t^2 (3 - 2t) with t = radius / edge, in 255ths.
    const uint64_t t = radius * 255 / edge;
    return uint32_t((t * t * (3 * 255 - 2 * t) + 255 * 255 / 2) / (255 * 255));
}

// Shapes with crisp edges are measured at 16 x 16 points of each texel;
// in 32nds of a texel a texel spans 32 and its points sit at the odd
// numbers, never on a corner or an edge drawn through whole texels.
constexpr int64_t SHAPE_SCALE = 32;
constexpr int64_t SHAPE_POINTS = 16;

// The share of the texel's points inside, as 0 (none) .. 255 (all).
template <class TInside>
uint32_t ShapeCover(uint32_t x, uint32_t y, const TInside& inside)
{
    uint32_t count = 0;
    for (int64_t j = 0; j < SHAPE_POINTS; ++j) {
        for (int64_t i = 0; i < SHAPE_POINTS; ++i) {
            count += inside(SHAPE_SCALE * int64_t(x) + 2 * i + 1, SHAPE_SCALE * int64_t(y) + 2 * j + 1) ? 1 : 0;
        }
    }
    return (count * 255 + SHAPE_POINTS * SHAPE_POINTS / 2) / (SHAPE_POINTS * SHAPE_POINTS);
}

// 255 inside the circle, 0 outside, the share between on its edge. Texels
// well inside or outside take their centre's side alone.
uint32_t CircleCover(const SArtLayer& layer, uint32_t x, uint32_t y)
{
    const int64_t cx = SHAPE_SCALE * layer.numbers[0];
    const int64_t cy = SHAPE_SCALE * layer.numbers[1];
    const int64_t radius = SHAPE_SCALE * layer.numbers[2];
    auto inside = [&](int64_t px, int64_t py) {
        return (px - cx) * (px - cx) + (py - cy) * (py - cy) < radius * radius;
    };
    const int64_t dx = SHAPE_SCALE * int64_t(x) + SHAPE_SCALE / 2 - cx;
    const int64_t dy = SHAPE_SCALE * int64_t(y) + SHAPE_SCALE / 2 - cy;
    const int64_t distance = dx * dx + dy * dy;
    // Half a texel's diagonal is under 23 32nds.
    const int64_t near = radius > 23 ? (radius - 23) * (radius - 23) : 0;
    const int64_t far = (radius + 23) * (radius + 23);
    if (distance < near) {
        return 255;
    }
    if (distance > far) {
        return 0;
    }
    return ShapeCover(x, y, inside);
}

// Inside by the even-odd rule: a ray to the right from the point crosses
// the outline an odd number of times. The points lie at odd 32nds and the
// corners at whole texels, so no ray meets a corner.
bool IsInsidePolygon(const std::vector<int64_t>& corners, int64_t px, int64_t py)
{
    bool inside = false;
    const size_t count = corners.size() / 2;
    for (size_t i = 0, j = count - 1; i < count; j = i++) {
        const int64_t ax = SHAPE_SCALE * corners[2 * j];
        const int64_t ay = SHAPE_SCALE * corners[2 * j + 1];
        const int64_t bx = SHAPE_SCALE * corners[2 * i];
        const int64_t by = SHAPE_SCALE * corners[2 * i + 1];
        if ((ay > py) == (by > py)) {
            continue;
        }
        // The crossing lies right of the point when px < ax + (py - ay) *
        // (bx - ax) / (by - ay); multiplied out, by's side decides the sign.
        const int64_t left = (px - ax) * (by - ay);
        const int64_t right = (py - ay) * (bx - ax);
        if (by > ay ? left < right : left > right) {
            inside = !inside;
        }
    }
    return inside;
}

// As CircleCover: a texel that no side's bounds reach lies wholly on its
// centre's side.
uint32_t PolygonCover(const SArtLayer& layer, uint32_t x, uint32_t y)
{
    const std::vector<int64_t>& corners = layer.corners;
    const size_t count = corners.size() / 2;
    const int64_t left = int64_t(x);
    const int64_t top = int64_t(y);
    bool edge = false;
    for (size_t i = 0, j = count - 1; i < count && !edge; j = i++) {
        const int64_t lowX = std::min(corners[2 * i], corners[2 * j]);
        const int64_t highX = std::max(corners[2 * i], corners[2 * j]);
        const int64_t lowY = std::min(corners[2 * i + 1], corners[2 * j + 1]);
        const int64_t highY = std::max(corners[2 * i + 1], corners[2 * j + 1]);
        edge = lowX <= left + 1 && highX >= left && lowY <= top + 1 && highY >= top;
    }
    if (!edge) {
        const int64_t px = SHAPE_SCALE * left + SHAPE_SCALE / 2 + 1;
        const int64_t py = SHAPE_SCALE * top + SHAPE_SCALE / 2 + 1;
        return IsInsidePolygon(corners, px, py) ? 255 : 0;
    }
    return ShapeCover(x, y, [&](int64_t px, int64_t py) { return IsInsidePolygon(corners, px, py); });
}

void PaintLayer(const SArtLayer& layer, uint32_t face, SArtLevel& level)
{
    SNoiseLattice noise;
    if (layer.pattern == EArtPattern::Noise) {
        // Each cube face draws its own values.
        noise.Build(uint32_t(layer.numbers[0]) + face, uint32_t(layer.numbers[1]), level);
    }
    const uint32_t sides[3] = {level.width, level.height, level.depth};
    size_t at = 0;
    for (uint32_t z = 0; z < level.depth; ++z) {
        for (uint32_t y = 0; y < level.height; ++y) {
            for (uint32_t x = 0; x < level.width; ++x, ++at) {
                uint32_t colour = layer.colours[0];
                switch (layer.pattern) {
                case EArtPattern::Solid:
                    break;
                case EArtPattern::Checker: {
                    const uint32_t cell = uint32_t(layer.numbers[0]);
                    colour = layer.colours[((x / cell + y / cell + z / cell) & 1)];
                    break;
                }
                case EArtPattern::Gradient: {
                    const uint32_t coordinate[3] = {x, y, z};
                    const uint32_t axis = uint32_t(layer.numbers[0]);
                    const uint32_t span = sides[axis] - 1;
                    const uint32_t t = span == 0 ? 0 : coordinate[axis] * 255 / span;
                    colour = Blend(layer.colours[0], layer.colours[1], t);
                    break;
                }
                case EArtPattern::Rings:
                    colour = Blend(layer.colours[0], layer.colours[1], RingShade(layer, level, x, y, z));
                    break;
                case EArtPattern::Disc:
                    colour = Blend(layer.colours[0], layer.colours[1], DiscShade(layer, x, y));
                    break;
                case EArtPattern::Noise:
                    colour = Blend(layer.colours[0], layer.colours[1], noise.At(x, y, z));
                    break;
                case EArtPattern::Pixels:
                    colour = layer.grid[size_t(y % layer.gridHeight) * layer.gridWidth + x % layer.gridWidth];
                    break;
                case EArtPattern::Circle:
                    colour = Blend(layer.colours[1], layer.colours[0], CircleCover(layer, x, y));
                    break;
                case EArtPattern::Polygon:
                    colour = Blend(layer.colours[1], layer.colours[0], PolygonCover(layer, x, y));
                    break;
                }
                const uint32_t below = level.texels[at];
                level.texels[at] = !layer.over ? Mix(below, colour, layer.mix)
                                               : (Blend(below, colour, colour >> 24) & 0x00FFFFFF) |
                                                     (below & 0xFF000000);
            }
        }
    }
}

SArtLevel HalveLevel(const SArtLevel& above)
{
    SArtLevel level;
    level.width = std::max(1u, above.width >> 1);
    level.height = std::max(1u, above.height >> 1);
    level.depth = std::max(1u, above.depth >> 1);
    level.texels.resize(size_t(level.width) * level.height * level.depth);
    // Sides are powers of two, so a side that stays 1 takes one texel and
    // every other takes two.
    const uint32_t sx = above.width > 1 ? 2 : 1;
    const uint32_t sy = above.height > 1 ? 2 : 1;
    const uint32_t sz = above.depth > 1 ? 2 : 1;
    const uint32_t count = sx * sy * sz;
    size_t at = 0;
    for (uint32_t z = 0; z < level.depth; ++z) {
        for (uint32_t y = 0; y < level.height; ++y) {
            for (uint32_t x = 0; x < level.width; ++x, ++at) {
                uint32_t sums[4] = {0, 0, 0, 0};
                for (uint32_t k = 0; k < sz; ++k) {
                    for (uint32_t j = 0; j < sy; ++j) {
                        for (uint32_t i = 0; i < sx; ++i) {
                            const size_t from =
                                (size_t(z * sz + k) * above.height + (y * sy + j)) * above.width + (x * sx + i);
                            for (uint32_t c = 0; c < 4; ++c) {
                                sums[c] += Channel(above.texels[from], c * 8);
                            }
                        }
                    }
                }
                uint32_t colour = 0;
                for (uint32_t c = 0; c < 4; ++c) {
                    colour |= ((sums[c] + count / 2) / count) << (c * 8);
                }
                level.texels[at] = colour;
            }
        }
    }
    return level;
}
} // namespace

ArtFaces PaintTexture(const STextureSource& source)
{
    const uint32_t faceCount = source.kind == EArtKind::Cube ? 6 : 1;
    ArtFaces faces(faceCount);
    for (uint32_t face = 0; face < faceCount; ++face) {
        SArtLevel top;
        top.width = source.width;
        top.height = source.height;
        top.depth = source.depth;
        top.texels.assign(size_t(top.width) * top.height * top.depth, 0);
        for (const SArtLayer& layer : source.layers) {
            if (layer.face < 0 || uint32_t(layer.face) == face) {
                PaintLayer(layer, face, top);
            }
        }
        std::vector<SArtLevel>& chain = faces[face];
        chain.push_back(std::move(top));
        while (chain.size() < source.levels) {
            chain.push_back(HalveLevel(chain.back()));
        }
    }
    return faces;
}
