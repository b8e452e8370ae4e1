// artgen movies: the sample clips of data/Movies, described below (a test
// card or a painter in code, so the code is their readable source). artgen
// moviefixtures: the broken clips the movie tests refuse.

#include "tools/artgen/ArtGen.h"

#include "platform/os/CrtRandom.h"
#include "platform/video/MovieClipWriter.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

using platform::EMovieClipCodec;
using platform::SMovieClip;

namespace
{
// Header and part of the first frame of the four-frame clip.
constexpr uintmax_t TRUNCATED_BYTES = 900;

struct SClipEntry
{
    const char* name;
    SMovieClip clip;
};

SMovieClip Clip(uint32_t width, uint32_t height, EMovieClipCodec codec, uint32_t quantiser, uint32_t toneHz)
{
    SMovieClip clip;
    clip.width = width;
    clip.height = height;
    clip.codec = codec;
    clip.quantiser = quantiser;
    clip.toneHz = toneHz;
    return clip;
}

bool MakeFolder(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "ERROR: artgen: cannot make the folder '%s': %s\n", folder.c_str(),
                     error.message().c_str());
        return false;
    }
    return true;
}

int WriteClips(const SArtGenFolders& folders, const std::vector<SClipEntry>& clips)
{
    if (!MakeFolder(folders.out)) {
        return 1;
    }
    int failures = 0;
    for (const SClipEntry& entry : clips) {
        const std::string path = (std::filesystem::path(folders.out) / entry.name).string();
        std::string error;
        if (!platform::WriteMovieClip(path, entry.clip, error)) {
            std::fprintf(stderr, "ERROR: artgen: %s not written: %s\n", path.c_str(), error.c_str());
            ++failures;
            continue;
        }
        std::printf("%s\n", path.c_str());
    }
    std::printf("artgen %s: %zu clips, %d failed\n", folders.command.c_str(), clips.size(), failures);
    return failures == 0 ? 0 : 1;
}

// The first bytes of a clip: its header and part of its first frame.
bool CutShort(const std::string& path, uintmax_t keepBytes)
{
    std::error_code error;
    std::filesystem::resize_file(path, keepBytes, error);
    if (error) {
        std::fprintf(stderr, "ERROR: artgen: cannot cut '%s' short: %s\n", path.c_str(), error.message().c_str());
        return false;
    }
    return true;
}
// The Matroska writer refuses a 0 x 0 picture, so the 16 x 16 clip's
// header gets its sizes set to 0 afterwards: the picture width and height
// elements (ids 0xB0 and 0xBA, one byte each) follow one another.
bool ZeroPictureSize(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const char sizes[] = {char(0xB0), char(0x81), char(16), char(0xBA), char(0x81), char(16)};
    auto found = std::search(bytes.begin(), bytes.end(), std::begin(sizes), std::end(sizes));
    if (found == bytes.end()) {
        std::fprintf(stderr, "ERROR: artgen: no picture size found in '%s'\n", path.c_str());
        return false;
    }
    found[2] = 0;
    found[5] = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "ERROR: artgen: cannot write '%s'\n", path.c_str());
        return false;
    }
    return true;
}
// ---- The painted clips: integers only, so every machine paints the same
// frames; each loops without a seam (every motion runs a whole number of
// its periods over the clip).

uint32_t MoviePixel(int32_t r, int32_t g, int32_t b, int32_t a = 255)
{
    auto clamp = [](int32_t v) { return uint32_t(std::clamp(v, 0, 255)); };
    return (clamp(a) << 24) | (clamp(r) << 16) | (clamp(g) << 8) | clamp(b);
}

int32_t Mix(int32_t from, int32_t to, int32_t t256)
{
    return from + (to - from) * t256 / 256;
}

// Value noise on a lattice of cellsX x cellsY values that wraps, sampled
// at x, y in 1/256 pixels with cells of cell pixels: 0 .. 255, eased
// between the lattice values.
class CMovieNoise
{
public:
    CMovieNoise(uint32_t seed, int32_t cellsX, int32_t cellsY, int32_t cell)
        : m_CellsX(cellsX), m_CellsY(cellsY), m_Cell(cell), m_Values(size_t(cellsX) * size_t(cellsY))
    {
        platform::CCrtRandomStream random(seed);
        for (int32_t& value : m_Values) {
            value = random.Next() & 0xFF;
        }
    }

    int32_t Sample(int64_t x256, int64_t y256) const
    {
        const int64_t span = int64_t(m_Cell) * 256;
        const int64_t wrapX = span * m_CellsX;
        const int64_t wrapY = span * m_CellsY;
        x256 = ((x256 % wrapX) + wrapX) % wrapX;
        y256 = ((y256 % wrapY) + wrapY) % wrapY;
        const int32_t cx = int32_t(x256 / span);
        const int32_t cy = int32_t(y256 / span);
        const int32_t u = Ease(int32_t((x256 % span) * 256 / span));
        const int32_t v = Ease(int32_t((y256 % span) * 256 / span));
        const int32_t top = Mix(At(cx, cy), At(cx + 1, cy), u);
        const int32_t bottom = Mix(At(cx, cy + 1), At(cx + 1, cy + 1), u);
        return Mix(top, bottom, v);
    }

private:
    // 3t^2 - 2t^3 over 0 .. 256.
    static int32_t Ease(int32_t t) { return t * t * (768 - 2 * t) / 65536; }
    int32_t At(int32_t x, int32_t y) const
    {
        return m_Values[size_t(y % m_CellsY) * size_t(m_CellsX) + size_t(x % m_CellsX)];
    }

    int32_t m_CellsX;
    int32_t m_CellsY;
    int32_t m_Cell;
    std::vector<int32_t> m_Values;
};

// A triangle wave 0 .. 256 .. 0 over period frames.
int32_t Triangle(uint32_t frame, uint32_t period, uint32_t phase)
{
    const int32_t t = int32_t((frame + phase) % period) * 512 / int32_t(period);
    return t < 256 ? t : 512 - t;
}

constexpr uint32_t TITLE_MOVIE_WIDTH = 512;
constexpr uint32_t TITLE_MOVIE_HEIGHT = 384;
constexpr uint32_t TITLE_MOVIE_FRAMES = 240;
constexpr int32_t TITLE_HORIZON = 262;

// The title's background: a dusk sky over far violet mountains, two layers
// of cloud drifting slowly to the left (one lattice width over the clip, the
// near layer twice as far), stars twinkling above, and on the near hill a
// dark keep whose two windows glow and fade.
void PaintTitleBackground(uint32_t frame, uint32_t width, uint32_t height, uint32_t* pixels)
{
    static const CMovieNoise farClouds(101, 8, 6, 64);
    static const CMovieNoise nearClouds(202, 16, 12, 32);
    static const CMovieNoise ridge(303, 16, 1, 32);
    const int64_t t = frame - 1;
    const int64_t farShift = t * int64_t(8 * 64 * 256) / TITLE_MOVIE_FRAMES;
    const int64_t nearShift = t * int64_t(2 * 16 * 32 * 256) / TITLE_MOVIE_FRAMES;
    for (uint32_t y = 0; y < height; ++y) {
        const int32_t yi = int32_t(y);
        // Indigo at the top to amber at the horizon.
        const int32_t sky = std::min(256, yi * 256 / TITLE_HORIZON);
        int32_t r = Mix(22, 214, sky * sky / 256);
        int32_t g = Mix(24, 124, sky * sky / 256);
        int32_t b = Mix(58, 84, sky);
        for (uint32_t x = 0; x < width; ++x) {
            const int32_t xi = int32_t(x);
            int32_t pr = r;
            int32_t pg = g;
            int32_t pb = b;
            // The sun's glow low on the right, below the horizon.
            const int32_t dx = xi - 360;
            const int32_t dy = yi - 290;
            const int32_t glow = std::max(0, 256 - (dx * dx + dy * dy) / 160);
            pr += glow * 60 / 256;
            pg += glow * 34 / 256;
            pb += glow * 10 / 256;
            // Clouds thin out toward the horizon and vanish below it.
            const int32_t band = std::clamp((TITLE_HORIZON - 20 - yi) * 256 / 140, 0, 256);
            if (band > 0) {
                const int32_t far = farClouds.Sample(int64_t(xi) * 256 + farShift, int64_t(yi) * 512);
                const int32_t nearValue = nearClouds.Sample(int64_t(xi) * 256 + nearShift, int64_t(yi) * 384);
                const int32_t density = (far * 2 + nearValue) / 3;
                const int32_t cover = std::clamp((density - 120) * 3, 0, 200) * band / 256;
                // Lit rose from below, grey violet above.
                const int32_t lit = std::min(256, yi * 256 / 220);
                pr = Mix(pr, Mix(84, 236, lit), cover);
                pg = Mix(pg, Mix(72, 160, lit), cover);
                pb = Mix(pb, Mix(110, 150, lit), cover);
            }
            // Far mountains.
            const int32_t mountainTop = 214 + ridge.Sample(int64_t(xi) * 256, 0) / 5;
            if (yi >= mountainTop) {
                const int32_t haze = std::clamp((yi - mountainTop) * 4, 0, 80);
                pr = 58 - haze / 4;
                pg = 42 - haze / 4;
                pb = 74 - haze / 4;
            }
            // The near hill, a curve rising to the keep on the left.
            const int32_t hx = xi - 150;
            const int32_t hillTop = 300 + hx * hx / 900;
            if (yi >= hillTop) {
                pr = 20;
                pg = 16;
                pb = 22;
            }
            pixels[size_t(y) * width + x] = MoviePixel(pr, pg, pb);
        }
    }
    // The keep: a tower, a hall and crenellations, all in the hill's shade.
    auto fill = [&](int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour) {
        for (int32_t y = std::max(0, top); y < std::min(int32_t(height), bottom); ++y) {
            for (int32_t x = std::max(0, left); x < std::min(int32_t(width), right); ++x) {
                pixels[size_t(y) * width + size_t(x)] = colour;
            }
        }
    };
    const uint32_t shade = MoviePixel(20, 16, 22);
    fill(118, 228, 146, 306, shade);
    fill(146, 260, 206, 306, shade);
    for (int32_t c = 0; c < 4; ++c) {
        fill(118 + c * 8, 222, 122 + c * 8, 228, shade);
    }
    for (int32_t c = 0; c < 8; ++c) {
        fill(146 + c * 8, 254, 150 + c * 8, 260, shade);
    }
    fill(130, 200, 134, 222, shade);
    const int32_t flicker = Triangle(frame, TITLE_MOVIE_FRAMES / 2, 0);
    const uint32_t window = MoviePixel(200 + flicker * 50 / 256, 140 + flicker * 40 / 256, 60);
    fill(128, 244, 134, 254, window);
    fill(170, 276, 176, 284, window);
    // Stars: a fixed scatter, each twinkling at its own phase.
    platform::CCrtRandomStream stars(404);
    for (int32_t i = 0; i < 60; ++i) {
        const int32_t sx = stars.Next() % int32_t(width);
        const int32_t sy = stars.Next() % 150;
        const uint32_t phase = uint32_t(stars.Next()) % TITLE_MOVIE_FRAMES;
        const int32_t fade = std::max(0, 256 - sy * 256 / 150);
        const int32_t light = (120 + Triangle(frame, TITLE_MOVIE_FRAMES / 4, phase) / 2) * fade / 256;
        uint32_t& pixel = pixels[size_t(sy) * width + size_t(sx)];
        const int32_t pr = std::max(int32_t((pixel >> 16) & 0xFF), light);
        const int32_t pg = std::max(int32_t((pixel >> 8) & 0xFF), light);
        const int32_t pb = std::max(int32_t(pixel & 0xFF), light);
        pixel = MoviePixel(pr, pg, pb);
    }
}

constexpr uint32_t LOADING_ICON_SIDE = 64;
constexpr uint32_t LOADING_ICON_FRAMES = 30;
constexpr int32_t LOADING_ICON_DOTS = 8;

// The loading icon: eight gold beads on a faint ring, a bright one going
// round once a second with a fading trail; clear everywhere else.
void PaintLoadingIcon(uint32_t frame, uint32_t width, uint32_t height, uint32_t* pixels)
{
    // The beads' centres at 22 pixels from the middle, in eighths of a turn.
    static const int32_t DOT_OFFSETS[LOADING_ICON_DOTS][2] = {
        {0, -22}, {16, -16}, {22, 0}, {16, 16}, {0, 22}, {-16, 16}, {-22, 0}, {-16, -16},
    };
    constexpr int32_t DOT_RADIUS = 5;
    constexpr int32_t SAMPLES = 4;
    const int32_t middle = int32_t(width) / 2;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            int32_t alpha = 0;
            int32_t light = 0;
            for (int32_t d = 0; d < LOADING_ICON_DOTS; ++d) {
                const int32_t cx = (middle + DOT_OFFSETS[d][0]) * SAMPLES;
                const int32_t cy = (middle + DOT_OFFSETS[d][1]) * SAMPLES;
                int32_t inside = 0;
                for (int32_t sy = 0; sy < SAMPLES; ++sy) {
                    for (int32_t sx = 0; sx < SAMPLES; ++sx) {
                        const int32_t px = int32_t(x) * SAMPLES + sx - cx;
                        const int32_t py = int32_t(y) * SAMPLES + sy - cy;
                        inside += px * px + py * py <= DOT_RADIUS * DOT_RADIUS * SAMPLES * SAMPLES ? 1 : 0;
                    }
                }
                if (inside == 0) {
                    continue;
                }
                // How far behind the leader the bead is, 0 .. 239 in 1/30
                // of an eighth of a turn: the leader full, the trail fading.
                const int32_t lead = int32_t(frame - 1) * LOADING_ICON_DOTS;
                const int32_t behind =
                    ((lead - d * int32_t(LOADING_ICON_FRAMES)) % 240 + 240) % 240;
                const int32_t strength = 70 + (239 - behind) * 185 / 239;
                alpha = std::max(alpha, inside * 255 / (SAMPLES * SAMPLES) * strength / 255);
                light = std::max(light, strength);
            }
            // The faint ring the beads sit on.
            const int32_t rx = int32_t(x) - middle;
            const int32_t ry = int32_t(y) - middle;
            const int32_t distance2 = rx * rx + ry * ry;
            if (alpha == 0 && distance2 >= 20 * 20 && distance2 <= 24 * 24) {
                alpha = 56;
                light = 90;
            }
            pixels[size_t(y) * width + x] =
                alpha == 0 ? 0u : MoviePixel(Mix(120, 255, light), Mix(80, 214, light), Mix(30, 120, light), alpha);
        }
    }
}
constexpr uint32_t LOGO_WIDTH = 480;
constexpr uint32_t LOGO_HEIGHT = 160;
constexpr uint32_t LOGO_FRAMES = 30;
constexpr int32_t LOGO_SCALE = 7;          // pixels a glyph cell
constexpr int32_t LOGO_TEXT_TOP = 58;
constexpr int32_t LOGO_GLYPH_ROWS = 7;
constexpr int32_t LOGO_GLYPH_COLUMNS = 5;
constexpr const char* LOGO_WORD = "SUNDERMOOR";

// The letters of the logo's word, 5 x 7 cells each.
const char* LogoGlyph(char letter)
{
    switch (letter) {
    case 'S': return ".###.#...##.....###.....##...#.###.";
    case 'U': return "#...##...##...##...##...##...#.###.";
    case 'N': return "#...###..##.#.##..###...##...##...#";
    case 'D': return "####.#...##...##...##...##...#####.";
    case 'E': return "######....#....####.#....#....#####";
    case 'R': return "####.#...##...#####.#.#..#..#.#...#";
    case 'M': return "#...###.###.#.##.#.##...##...##...#";
    case 'O': return ".###.#...##...##...##...##...#.###.";
    default: return nullptr;
    }
}

// Whether the pixel lies in a letter of the word, centred in the clip.
bool InLogoLetter(int32_t x, int32_t y)
{
    const int32_t letters = int32_t(std::char_traits<char>::length(LOGO_WORD));
    const int32_t cells = letters * (LOGO_GLYPH_COLUMNS + 1) - 1;
    const int32_t left = (int32_t(LOGO_WIDTH) - cells * LOGO_SCALE) / 2;
    if (x < left || y < LOGO_TEXT_TOP) {
        return false;
    }
    const int32_t cellX = (x - left) / LOGO_SCALE;
    const int32_t cellY = (y - LOGO_TEXT_TOP) / LOGO_SCALE;
    const int32_t letter = cellX / (LOGO_GLYPH_COLUMNS + 1);
    const int32_t column = cellX % (LOGO_GLYPH_COLUMNS + 1);
    if (letter >= letters || column >= LOGO_GLYPH_COLUMNS || cellY >= LOGO_GLYPH_ROWS) {
        return false;
    }
    const char* glyph = LogoGlyph(LOGO_WORD[letter]);
    return glyph != nullptr && glyph[cellY * LOGO_GLYPH_COLUMNS + column] == '#';
}

// The title's logo, clear around it: the word in gold letters with a dark
// rim, a low sun glowing behind them with its rays turning slowly, and a
// gold rule under them; a shine runs over the letters once a second.
void PaintLogo(uint32_t frame, uint32_t width, uint32_t height, uint32_t* pixels)
{
    constexpr int32_t SUN_X = 240;
    constexpr int32_t SUN_Y = 62;
    constexpr int32_t SUN_RADIUS = 44;
    constexpr int32_t RULE_Y = 126;
    const int32_t textBottom = LOGO_TEXT_TOP + LOGO_GLYPH_ROWS * LOGO_SCALE;
    // The shine's centre moves from left of the word to right of it.
    const int32_t shine = -120 + int32_t(frame - 1) * 720 / int32_t(LOGO_FRAMES);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const int32_t xi = int32_t(x);
            const int32_t yi = int32_t(y);
            int32_t r = 0;
            int32_t g = 0;
            int32_t b = 0;
            int32_t a = 0;
            // The sun above the rule: a bright disc in a glow with twelve
            // rays that turn a twelfth of a turn over the clip.
            const int32_t dx = xi - SUN_X;
            const int32_t dy = yi - SUN_Y;
            const int32_t distance2 = dx * dx + dy * dy;
            if (yi < RULE_Y) {
                const int32_t glow = std::max(0, 256 - distance2 * 256 / (SUN_RADIUS * SUN_RADIUS * 4));
                int32_t ray = 0;
                if (distance2 > 0) {
                    // The angle in tenths of a degree, near enough from the
                    // octant and the ratio of the sides: integers only.
                    const int32_t ax = std::abs(dx);
                    const int32_t ay = std::abs(dy);
                    int32_t angle = ax >= ay ? ay * 450 / std::max(1, ax) : 900 - ax * 450 / std::max(1, ay);
                    if (dx < 0) {
                        angle = 1800 - angle;
                    }
                    if (dy < 0) {
                        angle = 3600 - angle;
                    }
                    angle = (angle + int32_t(frame - 1) * 300 / int32_t(LOGO_FRAMES)) % 300;
                    ray = angle < 110 ? 256 - std::abs(angle - 55) * 256 / 55 : 0;
                }
                const int32_t reach = std::max(0, 256 - distance2 * 256 / (SUN_RADIUS * SUN_RADIUS * 9));
                a = std::max(glow * 150 / 256, ray * reach / 256 * 120 / 256);
                r = 255;
                g = 196;
                b = 92;
                if (distance2 <= SUN_RADIUS * SUN_RADIUS) {
                    a = 235;
                    r = 255;
                    g = Mix(236, 176, std::min(256, distance2 * 256 / (SUN_RADIUS * SUN_RADIUS)));
                    b = Mix(170, 70, std::min(256, distance2 * 256 / (SUN_RADIUS * SUN_RADIUS)));
                }
            }
            // The rule: a gold line with a diamond at its middle.
            if (std::abs(yi - RULE_Y) <= 1 && std::abs(xi - SUN_X) < 190) {
                r = 200;
                g = 160;
                b = 80;
                a = 255;
            }
            if (std::abs(xi - SUN_X) + std::abs(yi - RULE_Y) * 2 <= 10) {
                r = 255;
                g = 216;
                b = 120;
                a = 255;
            }
            // The letters: gold from light at the top to deep at the foot,
            // brighter where the shine passes; a dark rim two pixels wide.
            if (InLogoLetter(xi, yi)) {
                const int32_t t = (yi - LOGO_TEXT_TOP) * 256 / (textBottom - LOGO_TEXT_TOP);
                r = Mix(255, 186, t);
                g = Mix(236, 118, t);
                b = Mix(150, 34, t);
                const int32_t lit = std::max(0, 256 - std::abs(xi + yi / 2 - shine) * 256 / 28);
                r = Mix(r, 255, lit * 3 / 4);
                g = Mix(g, 255, lit * 3 / 4);
                b = Mix(b, 240, lit * 3 / 4);
                a = 255;
            } else if (yi >= LOGO_TEXT_TOP - 2 && yi < textBottom + 2) {
                bool rim = false;
                for (int32_t oy = -2; oy <= 2 && !rim; ++oy) {
                    for (int32_t ox = -2; ox <= 2 && !rim; ++ox) {
                        rim = InLogoLetter(xi + ox, yi + oy);
                    }
                }
                if (rim) {
                    r = 40;
                    g = 24;
                    b = 12;
                    a = 230;
                }
            }
            pixels[size_t(y) * width + x] = a == 0 ? 0u : MoviePixel(r, g, b, a);
        }
    }
}

constexpr uint32_t BUMPER_WIDTH = 512;
constexpr uint32_t BUMPER_HEIGHT = 384;
constexpr uint32_t BUMPER_FRAMES = 45;

// The studio's bumper, played once: on black, a gold ring round a quartered
// shield fades in, holds and fades out again.
void PaintBumper(uint32_t frame, uint32_t width, uint32_t height, uint32_t* pixels)
{
    constexpr int32_t CX = 256;
    constexpr int32_t CY = 192;
    const int32_t third = int32_t(BUMPER_FRAMES) / 3;
    const int32_t f = int32_t(frame) - 1;
    const int32_t fade = f < third ? f * 256 / third : f >= 2 * third ? (int32_t(BUMPER_FRAMES) - 1 - f) * 256 / third : 256;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const int32_t dx = int32_t(x) - CX;
            const int32_t dy = int32_t(y) - CY;
            const int32_t d2 = dx * dx + dy * dy;
            int32_t r = 8;
            int32_t g = 8;
            int32_t b = 12;
            if (d2 >= 86 * 86 && d2 <= 96 * 96) {
                r = 214;
                g = 170;
                b = 84;
            } else if (std::abs(dx) <= 48 && dy >= -56 && dy <= 40 - std::abs(dx) / 3 + 16 && dy < 56 - dx * dx / 48) {
                const bool quarter = (dx < 0) == (dy < -8);
                r = quarter ? 150 : 36;
                g = quarter ? 40 : 52;
                b = quarter ? 32 : 108;
            } else {
                // A faint glow round the ring.
                const int32_t glow = std::max(0, 256 - std::abs(d2 - 91 * 91) / 40);
                r += glow * 40 / 256;
                g += glow * 30 / 256;
                b += glow * 10 / 256;
            }
            pixels[size_t(y) * width + x] = MoviePixel(r * fade / 256, g * fade / 256, b * fade / 256);
        }
    }
}

constexpr uint32_t INTRO_FRAMES = 45;

// The intro, played once: the title's dusk rising out of black.
void PaintIntro(uint32_t frame, uint32_t width, uint32_t height, uint32_t* pixels)
{
    PaintTitleBackground(frame, width, height, pixels);
    const int32_t light = std::min(256, int32_t(frame - 1) * 256 / int32_t(INTRO_FRAMES - 1));
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        const uint32_t pixel = pixels[i];
        pixels[i] = MoviePixel(int32_t((pixel >> 16) & 0xFF) * light / 256, int32_t((pixel >> 8) & 0xFF) * light / 256,
                               int32_t(pixel & 0xFF) * light / 256);
    }
}
constexpr uint32_t MINICUT_WIDTH = 256;
constexpr uint32_t MINICUT_HEIGHT = 144;
constexpr uint32_t MINICUT_FRAMES = 60;

// The mini cut-scene of a founded capital, played once: a sun rising over
// a hill behind a keep whose banner climbs its pole.
void PaintMinicutCapital(uint32_t frame, uint32_t width, uint32_t height, uint32_t* pixels)
{
    const int32_t t = int32_t(frame - 1) * 256 / int32_t(MINICUT_FRAMES - 1);
    const int32_t sunY = 120 - t * 70 / 256;
    const int32_t bannerTop = 78 - t * 30 / 256;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const int32_t xi = int32_t(x);
            const int32_t yi = int32_t(y);
            const int32_t sky = yi * 256 / int32_t(height);
            int32_t r = Mix(60 + t / 4, 232, sky);
            int32_t g = Mix(70 + t / 5, 170, sky);
            int32_t b = Mix(120, 96, sky);
            const int32_t dx = xi - 190;
            const int32_t dy = yi - sunY;
            if (dx * dx + dy * dy <= 18 * 18) {
                r = 255;
                g = 226;
                b = 140;
            }
            const int32_t hill = 112 + (xi - 128) * (xi - 128) / 900;
            const bool keep = (xi >= 92 && xi < 140 && yi >= 88) || (xi >= 86 && xi < 98 && yi >= 76) ||
                              (xi >= 134 && xi < 146 && yi >= 76);
            const bool pole = xi == 116 && yi >= 50 && yi < 88;
            const bool banner = xi > 116 && xi <= 132 && yi >= bannerTop && yi < bannerTop + 10;
            if (yi >= hill) {
                r = 46;
                g = 70;
                b = 34;
            }
            if (keep || pole) {
                r = 34;
                g = 30;
                b = 36;
            } else if (banner) {
                r = 180;
                g = 36;
                b = 30;
            }
            pixels[size_t(y) * width + x] = MoviePixel(r, g, b);
        }
    }
}
constexpr uint32_t TUTORIAL_BUILD_WIDTH = 320;
constexpr uint32_t TUTORIAL_BUILD_HEIGHT = 240;
constexpr uint32_t TUTORIAL_BUILD_FRAMES = 60;

// The game-concept lesson on building, played once: a city's lots as a
// grid of green plots round a keep; a highlight settles on one lot and a
// workshop rises on it, its roof last.
void PaintTutorialBuildMode(uint32_t frame, uint32_t width, uint32_t height, uint32_t* pixels)
{
    const int32_t t = int32_t(frame - 1) * 256 / int32_t(TUTORIAL_BUILD_FRAMES - 1);
    const int32_t wallTop = 150 - std::max(0, t - 96) * 40 / 160;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const int32_t xi = int32_t(x);
            const int32_t yi = int32_t(y);
            int32_t r = 52;
            int32_t g = 84;
            int32_t b = 40;
            const bool road = (xi % 80) < 6 || (yi % 60) < 6;
            if (road) {
                r = 120;
                g = 104;
                b = 80;
            }
            const bool keep = xi >= 140 && xi < 180 && yi >= 86 && yi < 150;
            if (keep) {
                r = 70;
                g = 66;
                b = 74;
            }
            // The chosen lot, from (166, 126): its highlight fades in first.
            const bool lot = xi >= 246 && xi < 320 && yi >= 126 && yi < 180;
            if (lot && !road) {
                const int32_t glow = std::min(256, t * 3);
                r = Mix(r, 220, glow / 2);
                g = Mix(g, 190, glow / 2);
                b = Mix(b, 90, glow / 2);
            }
            const bool walls = xi >= 262 && xi < 304 && yi >= wallTop && yi < 174;
            const bool roof = t > 200 && yi >= wallTop - 14 && yi < wallTop &&
                              std::abs(xi - 283) <= (yi - (wallTop - 14)) * 3 / 2 + 2;
            if (walls) {
                r = 150;
                g = 112;
                b = 74;
            } else if (roof) {
                r = 168;
                g = 46;
                b = 38;
            }
            pixels[size_t(y) * width + x] = MoviePixel(r, g, b);
        }
    }
}
} // namespace

int RunArtGenMovies(const SArtGenFolders& folders)
{
    // Colour bars with a frame counter, 30 frames a second for 2 seconds.
    // The wide clip needs two tiles side by side; coded with one key frame,
    // as the card changes only in its counter, it stays small.
    SMovieClip title = Clip(TITLE_MOVIE_WIDTH, TITLE_MOVIE_HEIGHT, EMovieClipCodec::MPEG4, 5, 0);
    title.frameCount = TITLE_MOVIE_FRAMES;
    title.painter = &PaintTitleBackground;
    // Lossless, as only that codec keeps the beads' alpha.
    SMovieClip loading = Clip(LOADING_ICON_SIDE, LOADING_ICON_SIDE, EMovieClipCodec::FFV1, 0, 0);
    loading.frameCount = LOADING_ICON_FRAMES;
    loading.painter = &PaintLoadingIcon;
    // The title's logo keeps its alpha: lossless as the loading icon.
    SMovieClip logo = Clip(LOGO_WIDTH, LOGO_HEIGHT, EMovieClipCodec::FFV1, 0, 0);
    logo.frameCount = LOGO_FRAMES;
    logo.painter = &PaintLogo;
    SMovieClip bumper = Clip(BUMPER_WIDTH, BUMPER_HEIGHT, EMovieClipCodec::MPEG4, 5, 0);
    bumper.frameCount = BUMPER_FRAMES;
    bumper.painter = &PaintBumper;
    SMovieClip intro = Clip(TITLE_MOVIE_WIDTH, TITLE_MOVIE_HEIGHT, EMovieClipCodec::MPEG4, 5, 0);
    intro.frameCount = INTRO_FRAMES;
    intro.painter = &PaintIntro;
    SMovieClip minicut = Clip(MINICUT_WIDTH, MINICUT_HEIGHT, EMovieClipCodec::MPEG4, 5, 0);
    minicut.frameCount = MINICUT_FRAMES;
    minicut.painter = &PaintMinicutCapital;
    SMovieClip tutorialBuild = Clip(TUTORIAL_BUILD_WIDTH, TUTORIAL_BUILD_HEIGHT, EMovieClipCodec::MPEG4, 5, 0);
    tutorialBuild.frameCount = TUTORIAL_BUILD_FRAMES;
    tutorialBuild.painter = &PaintTutorialBuildMode;
    const std::vector<SClipEntry> clips = {
        {"Bars320.mkv", Clip(320, 240, EMovieClipCodec::MJPEG, 6, 440)},
        {"Wide3000.mkv", Clip(3000, 500, EMovieClipCodec::MPEG4, 4, 0)},
        {"TitleSceenBGMovie.mkv", title},
        {"LoadingIcon.mkv", loading},
        {"Logo.mkv", logo},
        {"QuentariLogoBumper.mkv", bumper},
        {"Intro.mkv", intro},
        {"Minicut_K_FoundCapital.mkv", minicut},
        {"Tutorial_BuildMode.mkv", tutorialBuild},
    };
    return WriteClips(folders, clips);
}

int RunArtGenMovieFixtures(const SArtGenFolders& folders)
{
    SMovieClip truncated = Clip(320, 240, EMovieClipCodec::MJPEG, 6, 0);
    truncated.frameCount = 4;
    SMovieClip soundOnly = Clip(320, 240, EMovieClipCodec::MJPEG, 6, 440);
    soundOnly.hasVideo = false;
    soundOnly.frameCount = 15;
    SMovieClip zeroSize = Clip(16, 16, EMovieClipCodec::MJPEG, 6, 0);
    zeroSize.frameCount = 2;
    SMovieClip hugeSize = zeroSize;
    hugeSize.claimSize = true;
    hugeSize.claimedWidth = 40000;
    hugeSize.claimedHeight = 30000;
    // Each side allowed, the picture as a whole not.
    SMovieClip hugeArea = hugeSize;
    hugeArea.claimedWidth = 16000;
    hugeArea.claimedHeight = 16000;
    const std::vector<SClipEntry> clips = {
        {"Truncated.mkv", truncated},
        {"NoVideo.mkv", soundOnly},
        {"ZeroSize.mkv", zeroSize},
        {"HugeSize.mkv", hugeSize},
        {"HugeArea.mkv", hugeArea},
    };
    const int result = WriteClips(folders, clips);
    if (result != 0) {
        return result;
    }
    const std::filesystem::path out(folders.out);
    return CutShort((out / "Truncated.mkv").string(), TRUNCATED_BYTES) && ZeroPictureSize((out / "ZeroSize.mkv").string())
               ? 0
               : 1;
}
