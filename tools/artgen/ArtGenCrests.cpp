// artgen crests: the crest pictures the definitions name (artgen crests
// --out data/Gfx). Its sources are the definitions themselves: every crest
// of LogoTypes.xml gets its main picture ("MainLogo") and its torn one
// ("RippedLogo"), every faction of Factions.xml the small crest its units
// wear ("RandomTexture_Crest"). A crest is a heater shield in the colours of
// the faction that prefers it ("PreferredLogoType", "FactionColor"), its
// ordinary picked by the crest's "CrestLayout"; a crest no faction prefers
// keeps the crests' default colours, half grey and white. A crest named in
// the charge table below also bears its own figure (a tower, a frog, a
// skull...), so that crests tell apart at a glance even where two factions'
// colours are close; the definitions have no tag for a figure. Integer
// arithmetic only, so the same definitions give the same bytes everywhere.

#include "tools/artgen/ArtGen.h"

#include "tools/artgen/PngEncoder.h"
#include "tools/artgen/TexturePaint.h"

#include <pugixml.hpp>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Sides in pixels: the main and torn pictures fill medallions and the
// lobby's crest boxes, the small one is a texture on unit models.
constexpr uint32_t CREST_SIDE = 64;
constexpr uint32_t CREST_SMALL_SIDE = 32;
// Each pixel is 4 x 4 samples, so the shield's edge is smooth.
constexpr int32_t CREST_SAMPLES = 4;
// The crests' default colours: field half grey, ordinary white.
constexpr uint32_t CREST_DEFAULT_FIELD = 0x808080u;
constexpr uint32_t CREST_DEFAULT_ORDINARY = 0xFFFFFFu;
// Metal on colour, colour on metal: gold (or the charge's own metal) on a
// dark field, sable on a light one.
constexpr uint32_t CREST_GOLD = 0xE6C24Au;
constexpr uint32_t CREST_SILVER = 0xE4E4E0u;
constexpr uint32_t CREST_SABLE = 0x262626u;
constexpr uint32_t CREST_LIGHT_FIELD_LUMA = 140;
constexpr int32_t CREST_LAYOUTS = 5;

// The figures a crest can bear on its field.
enum class ECrestCharge
{
    None,
    Tower,
    Frog,
    Hammer,
    Flame,
    Moon,
    Axe,
    Skull,
};

struct SCrestChargeEntry
{
    const char* crest;   // the crest's InternalName, matched exactly as the definitions match it
    ECrestCharge charge;
    uint32_t metal;      // its colour on a dark field
};

// One figure per crest, keyed by the crest's name. A crest missing here keeps
// its ordinary alone.
constexpr SCrestChargeEntry CREST_CHARGES[] = {
    {"Crest_Tower", ECrestCharge::Tower, CREST_GOLD},
    {"Crest_Frog", ECrestCharge::Frog, CREST_GOLD},
    {"Crest_Hammer", ECrestCharge::Hammer, CREST_GOLD},
    {"Crest_Flame", ECrestCharge::Flame, CREST_GOLD},
    {"Crest_Moon", ECrestCharge::Moon, CREST_SILVER},
    {"Crest_Axe", ECrestCharge::Axe, CREST_SILVER},
    {"Crest_Skull", ECrestCharge::Skull, CREST_SILVER},
};

// The fields of crests no faction prefers, by the crest name's family: the
// custom faction editor's crests ("KingdomCrest", "KingdomCrest2"...) take
// the colour of their number, counted from 1, round their family's
// palette, so that the player sees the crests change as he steps through
// them. A crest of no family keeps the default colours.
struct SCrestFamily
{
    const char* prefix;   // matched exactly at the start of the crest's name
    uint32_t fields[6];
};

constexpr SCrestFamily CREST_FAMILIES[] = {
    // Kingdoms: blues and greens.
    {"KingdomCrest", {0x1E3C8Cu, 0x2A6E3Au, 0x3A5AA0u, 0x1F5F6Fu, 0x6A8AC8u, 0x2C4A2Cu}},
    // Empires: blood, night and rust.
    {"UmbrantCrest", {0x6E1414u, 0x2A1A3Au, 0x4A0E2Eu, 0x1A1A1Au, 0x5A3A14u, 0x3A0A0Au}},
    {"GenericCrest", {0x8C2A2Au, 0x2A4A8Cu, 0x2E6A34u, 0x6A2A6Au, 0xC8A03Cu, 0x4A4A4Au}},
    // A new faction's own crest: violet.
    {"CustomLogoType_", {0x5A2A8Au, 0x5A2A8Au, 0x5A2A8Au, 0x5A2A8Au, 0x5A2A8Au, 0x5A2A8Au}},
};

// Small crests the definitions name in no faction: the crest texture of a
// faction that is still being made (the previews of the faction editor and
// the tile editor's pedestrians), drawn from the custom faction's default
// crest.
struct SCrestSmallCopy
{
    const char* output;
    const char* crest;
};

constexpr SCrestSmallCopy CREST_SMALL_COPIES[] = {
    {"gfx/logos/new_faction_crest.png", "CustomLogoType_Zerevara"},
};

struct SCrestDesign
{
    uint32_t field = CREST_DEFAULT_FIELD;
    uint32_t ordinary = CREST_DEFAULT_ORDINARY;
    int32_t layout = 0;
    ECrestCharge charge = ECrestCharge::None;
    uint32_t metal = CREST_GOLD;
    bool torn = false;
};

struct SCrestRequest
{
    std::string output;   // '/'-separated, below the output folder
    SCrestDesign design;
    uint32_t side = CREST_SIDE;
};

// The shield and its parts in 64ths of the picture's side.
constexpr int32_t SHIELD_LEFT = 8;
constexpr int32_t SHIELD_RIGHT = 56;
constexpr int32_t SHIELD_TOP = 4;
constexpr int32_t SHIELD_SHOULDER = 20;   // where the straight sides turn into the arcs
constexpr int32_t SHIELD_BORDER = 3;
constexpr int32_t SHIELD_CENTRE_X = 32;
constexpr int32_t SHIELD_CENTRE_Y = 30;

enum class ECrestPart
{
    Outside,
    Border,
    Field,
    Ordinary,
};

// A heater shield inset by 'inset' sample units: straight sides down to the
// shoulder, then two arcs of the shield's width centred on the opposite
// sides, meeting in the point. Insetting both arcs by the same amount keeps
// the border's width even all round.
bool IsInsideCrestShield(int64_t u, int64_t v, int64_t unit, int64_t inset)
{
    const int64_t left = SHIELD_LEFT * unit;
    const int64_t right = SHIELD_RIGHT * unit;
    if (u < left + inset || u > right - inset || v < SHIELD_TOP * unit + inset) {
        return false;
    }
    const int64_t shoulder = SHIELD_SHOULDER * unit;
    if (v <= shoulder) {
        return true;
    }
    const int64_t radius = right - left - inset;
    const int64_t dv = v - shoulder;
    return (u - right) * (u - right) + dv * dv <= radius * radius &&
           (u - left) * (u - left) + dv * dv <= radius * radius;
}

bool IsOnCrestOrdinary(int32_t layout, int64_t u, int64_t v, int64_t unit)
{
    const int64_t du = u - SHIELD_CENTRE_X * unit;
    const int64_t dv = v - SHIELD_CENTRE_Y * unit;
    const int64_t absU = du < 0 ? -du : du;
    switch (layout) {
    case 1: {
        // A chevron: a band rising to its point above the centre.
        const int64_t below = v - (18 * unit + absU);
        return below >= 0 && below <= 10 * unit;
    }
    case 2:
        // Per pale: the dexter half (the viewer's left) in the field's colour.
        return du >= 0;
    case 3: {
        const int64_t absV = dv < 0 ? -dv : dv;
        return absU <= 5 * unit || absV <= 5 * unit;
    }
    case 4: {
        const int64_t a = du - dv;
        const int64_t b = du + dv;
        return (a < 0 ? -a : a) <= 7 * unit || (b < 0 ? -b : b) <= 7 * unit;
    }
    default:
        // A roundel in the middle of a plain field.
        return du * du + dv * dv <= 100 * unit * unit;
    }
}

// ---- The charges' shapes, in 64ths of the picture's side like the shield ----
// Every test takes the sample's position (u, v) and the sample units of one
// 64th ('unit'), so a figure scales with the picture.

bool IsInCrestBox(int64_t u, int64_t v, int64_t unit, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return u >= left * unit && u <= right * unit && v >= top * unit && v <= bottom * unit;
}

bool IsInCrestDisc(int64_t u, int64_t v, int64_t unit, int32_t centreX, int32_t centreY, int32_t radius)
{
    const int64_t du = u - centreX * unit;
    const int64_t dv = v - centreY * unit;
    return du * du + dv * dv <= int64_t(radius) * radius * unit * unit;
}

bool IsInCrestEllipse(int64_t u, int64_t v, int64_t unit, int32_t centreX, int32_t centreY, int32_t radiusX,
                      int32_t radiusY)
{
    const int64_t du = (u - centreX * unit) * radiusY;
    const int64_t dv = (v - centreY * unit) * radiusX;
    const int64_t r = int64_t(radiusX) * radiusY * unit;
    return du * du + dv * dv <= r * r;
}

// |du| / halfWidth + |dv| / halfHeight <= 1: a lozenge.
bool IsInCrestLozenge(int64_t u, int64_t v, int64_t unit, int32_t centreX, int32_t centreY, int32_t halfWidth,
                      int32_t halfHeight)
{
    const int64_t du = u - centreX * unit;
    const int64_t dv = v - centreY * unit;
    return (du < 0 ? -du : du) * halfHeight + (dv < 0 ? -dv : dv) * halfWidth <=
           int64_t(halfWidth) * halfHeight * unit;
}

// Within 'radius' of the segment between two points: a bar with rounded ends.
bool IsOnCrestSegment(int64_t u, int64_t v, int64_t unit, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY,
                      int32_t radius)
{
    const int64_t ax = fromX * unit;
    const int64_t ay = fromY * unit;
    const int64_t dx = (toX - fromX) * unit;
    const int64_t dy = (toY - fromY) * unit;
    const int64_t along = (u - ax) * dx + (v - ay) * dy;
    const int64_t length2 = dx * dx + dy * dy;
    const int64_t r2 = int64_t(radius) * radius * unit * unit;
    if (along <= 0 || length2 == 0) {
        return (u - ax) * (u - ax) + (v - ay) * (v - ay) <= r2;
    }
    if (along >= length2) {
        return (u - ax - dx) * (u - ax - dx) + (v - ay - dy) * (v - ay - dy) <= r2;
    }
    // The distance to the line is cross / length: compare squares, scaled by length2.
    const int64_t cross = (u - ax) * dy - (v - ay) * dx;
    return cross * cross <= r2 * length2;
}

// Inside the triangle of three corners, whichever way round they are given.
bool IsInCrestTriangle(int64_t u, int64_t v, int64_t unit, const int32_t (&corners)[6])
{
    int32_t positive = 0;
    int32_t negative = 0;
    for (int32_t i = 0; i < 3; ++i) {
        const int64_t ax = corners[2 * i] * unit;
        const int64_t ay = corners[2 * i + 1] * unit;
        const int64_t bx = corners[(2 * i + 2) % 6] * unit;
        const int64_t by = corners[(2 * i + 3) % 6] * unit;
        const int64_t cross = (bx - ax) * (v - ay) - (by - ay) * (u - ax);
        positive += cross > 0 ? 1 : 0;
        negative += cross < 0 ? 1 : 0;
    }
    return positive == 0 || negative == 0;
}

// A watchtower: three merlons on a parapet, the tower, its plinth; the
// arched door and the arrow slit show the field through.
bool IsOnCrestTower(int64_t u, int64_t v, int64_t unit)
{
    const bool door = IsInCrestBox(u, v, unit, 29, 38, 35, 48) || IsInCrestDisc(u, v, unit, 32, 38, 3);
    const bool slit = IsInCrestBox(u, v, unit, 31, 24, 33, 31);
    if (door || slit) {
        return false;
    }
    return IsInCrestBox(u, v, unit, 20, 10, 25, 15) || IsInCrestBox(u, v, unit, 29, 10, 35, 15) ||
           IsInCrestBox(u, v, unit, 39, 10, 44, 15) || IsInCrestBox(u, v, unit, 20, 15, 44, 20) ||
           IsInCrestBox(u, v, unit, 24, 20, 40, 46) || IsInCrestBox(u, v, unit, 21, 44, 43, 48);
}

// A frog seen from above: body, head with two bulging eyes, the forelegs
// reaching forward and the hind legs folded at the knee; the pupils show
// the field through.
bool IsOnCrestFrog(int64_t u, int64_t v, int64_t unit)
{
    if (IsInCrestDisc(u, v, unit, 26, 15, 2) || IsInCrestDisc(u, v, unit, 38, 15, 2)) {
        return false;
    }
    if (IsInCrestEllipse(u, v, unit, 32, 33, 8, 10) || IsInCrestEllipse(u, v, unit, 32, 22, 8, 6) ||
        IsInCrestDisc(u, v, unit, 26, 16, 4) || IsInCrestDisc(u, v, unit, 38, 16, 4)) {
        return true;
    }
    // The legs of one side, mirrored for the other.
    const int64_t du = u - 32 * unit;
    const int64_t left = 32 * unit - (du < 0 ? -du : du);
    return IsOnCrestSegment(left, v, unit, 26, 28, 19, 30, 2) || IsOnCrestSegment(left, v, unit, 19, 30, 17, 23, 2) ||
           IsInCrestDisc(left, v, unit, 17, 22, 3) || IsOnCrestSegment(left, v, unit, 27, 39, 19, 37, 3) ||
           IsOnCrestSegment(left, v, unit, 19, 37, 24, 46, 3) || IsOnCrestSegment(left, v, unit, 24, 46, 29, 49, 2) ||
           IsInCrestEllipse(left, v, unit, 29, 49, 3, 2);
}

// A forge hammer: a broad head with flared faces on an upright haft whose
// grip is bound near its end.
bool IsOnCrestHammer(int64_t u, int64_t v, int64_t unit)
{
    return IsInCrestBox(u, v, unit, 20, 13, 44, 23) || IsInCrestBox(u, v, unit, 17, 11, 20, 25) ||
           IsInCrestBox(u, v, unit, 44, 11, 47, 25) || IsInCrestBox(u, v, unit, 30, 23, 34, 50) ||
           IsInCrestBox(u, v, unit, 29, 41, 35, 44);
}

// A teardrop: a disc drawn up into a point, for the flame and its tongues.
bool IsInCrestDrop(int64_t u, int64_t v, int64_t unit, int32_t centreX, int32_t centreY, int32_t radius, int32_t tipX,
                   int32_t tipY)
{
    // The point's two sides meet the disc about where they touch it: a
    // little above the centre, at nine tenths of the radius out.
    const int32_t shoulderY = centreY - radius * 2 / 5;
    const int32_t reach = radius * 9 / 10;
    const int32_t corners[6] = {tipX, tipY, centreX - reach, shoulderY, centreX + reach, shoulderY};
    return IsInCrestDisc(u, v, unit, centreX, centreY, radius) || IsInCrestTriangle(u, v, unit, corners);
}

// A flame: a tall teardrop between two lower tongues leaning out, its heart
// showing the field through.
bool IsOnCrestFlame(int64_t u, int64_t v, int64_t unit)
{
    if (IsInCrestDrop(u, v, unit, 32, 42, 5, 32, 27)) {
        return false;
    }
    return IsInCrestDrop(u, v, unit, 32, 38, 11, 32, 8) || IsInCrestDrop(u, v, unit, 22, 42, 5, 17, 24) ||
           IsInCrestDrop(u, v, unit, 42, 42, 5, 47, 24);
}

// A crescent opening to the upper right and a four-pointed star in its lap.
bool IsOnCrestMoon(int64_t u, int64_t v, int64_t unit)
{
    const bool crescent = IsInCrestDisc(u, v, unit, 29, 32, 16) && !IsInCrestDisc(u, v, unit, 36, 26, 14);
    const bool star = IsInCrestLozenge(u, v, unit, 40, 22, 2, 8) || IsInCrestLozenge(u, v, unit, 40, 22, 8, 2);
    return crescent || star;
}

// A two-bladed axe: the haft with a spike on top, and a blade each side,
// wider at its curved edge than at the haft.
bool IsOnCrestAxe(int64_t u, int64_t v, int64_t unit)
{
    const int32_t spike[6] = {30, 11, 34, 11, 32, 6};
    if (IsInCrestBox(u, v, unit, 30, 11, 34, 52) || IsInCrestTriangle(u, v, unit, spike)) {
        return true;
    }
    // One blade's outline against the haft's near side, mirrored for the
    // other: narrow at the haft, flaring out to an arc round the haft.
    const int64_t du = u - 32 * unit;
    const int64_t mirrored = 32 * unit + (du < 0 ? -du : du);
    if (mirrored < 34 * unit || mirrored > 49 * unit) {
        return false;
    }
    const int32_t upper[6] = {34, 19, 49, 9, 49, 25};
    const int32_t lower[6] = {34, 31, 49, 41, 49, 25};
    const bool flare = IsInCrestTriangle(mirrored, v, unit, upper) || IsInCrestTriangle(mirrored, v, unit, lower) ||
                       IsInCrestBox(mirrored, v, unit, 34, 19, 49, 31);
    return flare && IsInCrestDisc(mirrored, v, unit, 24, 25, 23);
}

// A skull: the rounded cranium over a narrower jaw, its sockets, nose and
// the gaps between its teeth showing the field through.
bool IsOnCrestSkull(int64_t u, int64_t v, int64_t unit)
{
    const int32_t nose[6] = {32, 31, 30, 36, 34, 36};
    const bool hollow = IsInCrestEllipse(u, v, unit, 27, 27, 4, 5) || IsInCrestEllipse(u, v, unit, 37, 27, 4, 5) ||
                        IsInCrestTriangle(u, v, unit, nose) || IsInCrestBox(u, v, unit, 24, 39, 40, 40) ||
                        IsInCrestBox(u, v, unit, 27, 40, 28, 45) || IsInCrestBox(u, v, unit, 31, 40, 33, 45) ||
                        IsInCrestBox(u, v, unit, 36, 40, 37, 45);
    if (hollow) {
        return false;
    }
    return IsInCrestEllipse(u, v, unit, 32, 25, 14, 13) || IsInCrestBox(u, v, unit, 24, 30, 40, 38) ||
           IsInCrestBox(u, v, unit, 25, 38, 39, 45);
}

bool IsOnCrestCharge(ECrestCharge charge, int64_t u, int64_t v, int64_t unit)
{
    switch (charge) {
    case ECrestCharge::Tower:
        return IsOnCrestTower(u, v, unit);
    case ECrestCharge::Frog:
        return IsOnCrestFrog(u, v, unit);
    case ECrestCharge::Hammer:
        return IsOnCrestHammer(u, v, unit);
    case ECrestCharge::Flame:
        return IsOnCrestFlame(u, v, unit);
    case ECrestCharge::Moon:
        return IsOnCrestMoon(u, v, unit);
    case ECrestCharge::Axe:
        return IsOnCrestAxe(u, v, unit);
    case ECrestCharge::Skull:
        return IsOnCrestSkull(u, v, unit);
    case ECrestCharge::None:
        break;
    }
    return false;
}

// The torn crest: the part right of a jagged line down the shield is gone.
bool IsTornAwayFromCrest(int64_t u, int64_t v, int64_t unit)
{
    const int64_t tooth = 4 * unit;
    const int64_t phase = v % (2 * tooth);
    const int64_t zigzag = phase < tooth ? phase : 2 * tooth - phase;
    return u > 40 * unit - (v / 6) + zigzag;
}

ECrestPart ClassifyCrestSample(const SCrestDesign& design, int64_t u, int64_t v, int64_t unit)
{
    if (design.torn && IsTornAwayFromCrest(u, v, unit)) {
        return ECrestPart::Outside;
    }
    if (!IsInsideCrestShield(u, v, unit, 0)) {
        return ECrestPart::Outside;
    }
    if (!IsInsideCrestShield(u, v, unit, SHIELD_BORDER * unit)) {
        return ECrestPart::Border;
    }
    if (design.charge == ECrestCharge::None) {
        return IsOnCrestOrdinary(design.layout, u, v, unit) ? ECrestPart::Ordinary : ECrestPart::Field;
    }
    // A charge stands alone on a plain field in place of the roundel; over
    // any other ordinary it is counterchanged, so it shows on both tinctures.
    const bool onOrdinary = design.layout != 0 && IsOnCrestOrdinary(design.layout, u, v, unit);
    return onOrdinary != IsOnCrestCharge(design.charge, u, v, unit) ? ECrestPart::Ordinary : ECrestPart::Field;
}

uint32_t ScaleCrestColour(uint32_t rgb, uint32_t t256)
{
    uint32_t scaled = 0;
    for (uint32_t shift = 0; shift <= 16; shift += 8) {
        uint32_t channel = ((rgb >> shift) & 0xFFu) * t256 / 256u;
        scaled |= (channel > 255u ? 255u : channel) << shift;
    }
    return scaled;
}

SArtLevel PaintCrest(const SCrestDesign& design, uint32_t side)
{
    SArtLevel level;
    level.width = side;
    level.height = side;
    level.depth = 1;
    level.texels.assign(size_t(side) * side, 0);
    // Sample units: a pixel is 2 * CREST_SAMPLES units, so every sample sits
    // on an odd unit, the middle of its cell; the 64ths scale by 'unit'.
    const int64_t unit = int64_t(side) * 2 * CREST_SAMPLES / 64;
    const uint32_t border = ScaleCrestColour(design.field, 90);
    const uint32_t samples = uint32_t(CREST_SAMPLES * CREST_SAMPLES);
    for (uint32_t y = 0; y < side; ++y) {
        // The field lit from above: a little lighter at the top, darker below.
        const uint32_t light = 288u - 64u * y / side;
        const uint32_t colours[] = {0, ScaleCrestColour(border, light), ScaleCrestColour(design.field, light),
                                    ScaleCrestColour(design.ordinary, light)};
        for (uint32_t x = 0; x < side; ++x) {
            uint32_t sums[3] = {0, 0, 0};
            uint32_t covered = 0;
            for (int32_t sy = 0; sy < CREST_SAMPLES; ++sy) {
                for (int32_t sx = 0; sx < CREST_SAMPLES; ++sx) {
                    const int64_t u = int64_t(x) * 2 * CREST_SAMPLES + 2 * sx + 1;
                    const int64_t v = int64_t(y) * 2 * CREST_SAMPLES + 2 * sy + 1;
                    const ECrestPart part = ClassifyCrestSample(design, u, v, unit);
                    if (part == ECrestPart::Outside) {
                        continue;
                    }
                    const uint32_t rgb = colours[size_t(part)];
                    sums[0] += (rgb >> 16) & 0xFFu;
                    sums[1] += (rgb >> 8) & 0xFFu;
                    sums[2] += rgb & 0xFFu;
                    ++covered;
                }
            }
            if (covered == 0) {
                continue;
            }
            // Colours averaged over the covered samples only, so the edge
            // fades by its alpha and not into black.
            const uint32_t alpha = (covered * 255u + samples / 2) / samples;
            const uint32_t red = (sums[0] + covered / 2) / covered;
            const uint32_t green = (sums[1] + covered / 2) / covered;
            const uint32_t blue = (sums[2] + covered / 2) / covered;
            level.texels[size_t(y) * side + x] = (alpha << 24) | (red << 16) | (green << 8) | blue;
        }
    }
    return level;
}

// "40, 96, 200" as 0xRRGGBB; false for anything but three numbers 0..255.
bool ParseCrestColour(const std::string& text, uint32_t& rgb)
{
    uint32_t channels[3] = {0, 0, 0};
    size_t index = 0;
    size_t at = 0;
    while (index < 3) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
            ++at;
        }
        const size_t start = at;
        uint32_t value = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && value <= 255u) {
            value = value * 10u + uint32_t(text[at] - '0');
            ++at;
        }
        if (at == start || value > 255u) {
            return false;
        }
        channels[index++] = value;
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
            ++at;
        }
        if (index < 3) {
            if (at >= text.size() || text[at] != ',') {
                return false;
            }
            ++at;
        }
    }
    if (at != text.size()) {
        return false;
    }
    rgb = (channels[0] << 16) | (channels[1] << 8) | channels[2];
    return true;
}

uint32_t ContrastCrestOrdinary(uint32_t field, uint32_t metal)
{
    const uint32_t luma = (299u * ((field >> 16) & 0xFFu) + 587u * ((field >> 8) & 0xFFu) + 114u * (field & 0xFFu)) / 1000u;
    return luma >= CREST_LIGHT_FIELD_LUMA ? CREST_SABLE : metal;
}

// The crest's figure and its metal from the charge table; none for a crest
// the table does not name.
void FindCrestCharge(const std::string& logoName, ECrestCharge& charge, uint32_t& metal)
{
    charge = ECrestCharge::None;
    metal = CREST_GOLD;
    for (const SCrestChargeEntry& entry : CREST_CHARGES) {
        if (logoName == entry.crest) {
            charge = entry.charge;
            metal = entry.metal;
            return;
        }
    }
}

// A picture name of the definitions as a path below the output folder:
// '/' separated, relative, without '..' and ending in ".png"; else empty.
std::string MakeCrestOutputPath(const std::string& name)
{
    std::string path = name;
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    if (path.size() < 5 || path.front() == '/' || path.find(':') != std::string::npos) {
        return std::string();
    }
    std::string extension = path.substr(path.size() - 4);
    for (char& c : extension) {
        c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    if (extension != ".png") {
        return std::string();
    }
    for (const fs::path& part : fs::path(path)) {
        if (part == "..") {
            return std::string();
        }
    }
    return path;
}

struct SCrestLogo
{
    std::string name;
    std::string main;
    std::string ripped;
    int32_t layout = 0;
};

struct SCrestFaction
{
    std::string name;
    std::string logo;
    std::string colour;
    std::vector<std::string> smallCrests;
};

bool LoadCrestDocument(const fs::path& path, pugi::xml_document& document, const std::string& command)
{
    const pugi::xml_parse_result parsed = document.load_file(path.c_str());
    if (!parsed) {
        std::fprintf(stderr, "ERROR: artgen %s: %s cannot be read: %s\n", command.c_str(), path.string().c_str(),
                     parsed.description());
        return false;
    }
    return true;
}

bool ReadCrestDefinitions(const SArtGenFolders& folders, std::vector<SCrestLogo>& logos,
                          std::vector<SCrestFaction>& factions)
{
    pugi::xml_document logoDocument;
    pugi::xml_document factionDocument;
    const fs::path data(folders.sources);
    if (!LoadCrestDocument(data / "LogoTypes.xml", logoDocument, folders.command) ||
        !LoadCrestDocument(data / "Factions.xml", factionDocument, folders.command)) {
        return false;
    }
    for (const pugi::xml_node& node : logoDocument.document_element().children("LogoType")) {
        SCrestLogo logo;
        logo.name = node.attribute("InternalName").as_string();
        logo.main = node.child("MainLogo").text().as_string();
        logo.ripped = node.child("RippedLogo").text().as_string();
        // As the definitions take it: a layout outside 0..4 leaves the default.
        const int32_t layout = node.child("CrestLayout").text().as_int(-1);
        logo.layout = layout >= 0 && layout < CREST_LAYOUTS ? layout : 0;
        logos.push_back(logo);
    }
    for (const pugi::xml_node& node : factionDocument.document_element().children()) {
        SCrestFaction faction;
        faction.name = node.attribute("InternalName").as_string();
        faction.logo = node.child("PreferredLogoType").text().as_string();
        faction.colour = node.child("FactionColor").text().as_string();
        for (const pugi::xml_node& crest : node.children("RandomTexture_Crest")) {
            faction.smallCrests.push_back(crest.text().as_string());
        }
        factions.push_back(faction);
    }
    return true;
}

// A faction's colours: its "FactionColor" on the field, the contrasting
// metal (the design's own) or sable on the ordinary and charge; the
// defaults for a faction without a colour. False for a colour that does not
// read.
bool DesignCrestOfFaction(const SCrestFaction& faction, SCrestDesign& design, const std::string& command)
{
    design.field = CREST_DEFAULT_FIELD;
    design.ordinary = CREST_DEFAULT_ORDINARY;
    if (faction.colour.empty()) {
        return true;
    }
    uint32_t rgb = 0;
    if (!ParseCrestColour(faction.colour, rgb)) {
        std::fprintf(stderr, "ERROR: artgen %s: faction %s: FactionColor '%s' is not three numbers 0..255\n",
                     command.c_str(), faction.name.c_str(), faction.colour.c_str());
        return false;
    }
    design.field = rgb;
    design.ordinary = ContrastCrestOrdinary(rgb, design.metal);
    return true;
}

// A crest of a family: its field by the number its name ends in (none is
// 1), the contrasting ordinary. False for a crest of no family.
bool DesignCrestOfFamily(const std::string& logoName, SCrestDesign& design)
{
    for (const SCrestFamily& family : CREST_FAMILIES) {
        const std::string prefix(family.prefix);
        if (logoName.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        uint32_t number = 0;
        size_t at = logoName.size();
        while (at > prefix.size() && logoName[at - 1] >= '0' && logoName[at - 1] <= '9') {
            --at;
        }
        for (size_t digit = at; digit < logoName.size() && number < 1000000u; ++digit) {
            number = number * 10u + uint32_t(logoName[digit] - '0');
        }
        const size_t count = sizeof(family.fields) / sizeof(family.fields[0]);
        design.field = family.fields[(number == 0 ? 0 : number - 1) % count];
        design.ordinary = ContrastCrestOrdinary(design.field, design.metal);
        return true;
    }
    return false;
}

// The colours of the first faction that prefers the crest; else its
// family's; the defaults for a crest of neither.
bool DesignCrestFor(const std::string& logoName, const std::vector<SCrestFaction>& factions, SCrestDesign& design,
                    const std::string& command)
{
    for (const SCrestFaction& faction : factions) {
        if (!logoName.empty() && faction.logo == logoName) {
            return DesignCrestOfFaction(faction, design, command);
        }
    }
    if (DesignCrestOfFamily(logoName, design)) {
        return true;
    }
    design.field = CREST_DEFAULT_FIELD;
    design.ordinary = CREST_DEFAULT_ORDINARY;
    return true;
}

// Adds a picture to make; a name already asked for keeps its first design.
bool AddCrestRequest(const std::string& name, const SCrestDesign& design, uint32_t side, const std::string& owner,
                     std::set<std::string>& taken, std::vector<SCrestRequest>& requests, const std::string& command)
{
    if (name.empty()) {
        return true;
    }
    const std::string output = MakeCrestOutputPath(name);
    if (output.empty()) {
        std::fprintf(stderr, "ERROR: artgen %s: %s names the picture '%s', not a relative .png path\n",
                     command.c_str(), owner.c_str(), name.c_str());
        return false;
    }
    std::string key = output;
    for (char& c : key) {
        c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    if (taken.insert(key).second) {
        requests.push_back(SCrestRequest{output, design, side});
    }
    return true;
}

bool WriteCrestPicture(const SArtGenFolders& folders, const SCrestRequest& request)
{
    const SArtLevel level = PaintCrest(request.design, request.side);
    std::vector<uint8_t> bytes;
    std::string error;
    if (!EncodeArtPng(level, "A8R8G8B8", bytes, error)) {
        std::fprintf(stderr, "ERROR: artgen %s: %s: %s\n", folders.command.c_str(), request.output.c_str(),
                     error.c_str());
        return false;
    }
    const fs::path path = fs::path(folders.out) / request.output;
    std::error_code code;
    fs::create_directories(path.parent_path(), code);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "ERROR: artgen %s: %s cannot be written\n", folders.command.c_str(),
                     path.string().c_str());
        return false;
    }
    std::printf("%s (%zu bytes)\n", request.output.c_str(), bytes.size());
    return true;
}
} // namespace

int RunArtGenCrests(const SArtGenFolders& folders)
{
    std::vector<SCrestLogo> logos;
    std::vector<SCrestFaction> factions;
    if (!ReadCrestDefinitions(folders, logos, factions)) {
        return 1;
    }
    int result = 0;
    std::set<std::string> taken;
    std::vector<SCrestRequest> requests;
    for (const SCrestLogo& logo : logos) {
        SCrestDesign design;
        design.layout = logo.layout;
        FindCrestCharge(logo.name, design.charge, design.metal);
        if (!DesignCrestFor(logo.name, factions, design, folders.command)) {
            result = 1;
            continue;
        }
        const std::string owner = "crest " + logo.name;
        if (!AddCrestRequest(logo.main, design, CREST_SIDE, owner, taken, requests, folders.command)) {
            result = 1;
        }
        design.torn = true;
        if (!AddCrestRequest(logo.ripped, design, CREST_SIDE, owner, taken, requests, folders.command)) {
            result = 1;
        }
    }
    for (const SCrestFaction& faction : factions) {
        if (faction.smallCrests.empty()) {
            continue;
        }
        // The small crest shows the faction's own crest's ordinary and charge.
        SCrestDesign design;
        for (const SCrestLogo& logo : logos) {
            if (logo.name == faction.logo) {
                design.layout = logo.layout;
                FindCrestCharge(logo.name, design.charge, design.metal);
                break;
            }
        }
        if (!DesignCrestOfFaction(faction, design, folders.command)) {
            result = 1;
            continue;
        }
        for (const std::string& name : faction.smallCrests) {
            if (!AddCrestRequest(name, design, CREST_SMALL_SIDE, "faction " + faction.name, taken, requests,
                                 folders.command)) {
                result = 1;
            }
        }
    }
    for (const SCrestSmallCopy& copy : CREST_SMALL_COPIES) {
        for (const SCrestLogo& logo : logos) {
            if (logo.name != copy.crest) {
                continue;
            }
            SCrestDesign design;
            design.layout = logo.layout;
            FindCrestCharge(logo.name, design.charge, design.metal);
            if (!DesignCrestFor(logo.name, factions, design, folders.command) ||
                !AddCrestRequest(copy.output, design, CREST_SMALL_SIDE, "crest " + logo.name, taken, requests,
                                 folders.command)) {
                result = 1;
            }
            break;
        }
    }
    if (requests.empty() && result == 0) {
        std::fprintf(stderr, "ERROR: artgen %s: the definitions in %s name no crest picture\n",
                     folders.command.c_str(), folders.sources.c_str());
        return 1;
    }
    size_t written = 0;
    for (const SCrestRequest& request : requests) {
        if (WriteCrestPicture(folders, request)) {
            ++written;
        } else {
            result = 1;
        }
    }
    std::printf("artgen %s: %zu files written\n", folders.command.c_str(), written);
    return result;
}
