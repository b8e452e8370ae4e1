/*
 * Paints an analysed map grid into an RGB buffer in memory, eight by eight pixels a tile, and
 * writes that buffer out as a PNG. The picture is built in layers that paint over one another: the
 * shaded ground, then the marks inside the tiles, then the markers for starts and escape tiles.
 * The layers share one canvas and reach its pixels through a single setter that drops whatever
 * falls outside, so the drawing code does no edge checks of its own.
 */
#include "MapPicture.h"

#include "engine/Core/DebugLog.h"
#include "game/Map/MapData.h"
#include "game/Map/MapTileInfo.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
constexpr int32_t TILE_PIXELS = 8;
// Wider than a tile, so a marker reaches three pixels past its tile on each side and can cover
// part of a marker on the next tile.
constexpr int32_t MARKER_PIXELS = 14;

struct SColour
{
    uint8_t r;
    uint8_t g;
    uint8_t b;
};

// By terrain category 0..9; then the colour of a tile without terrain.
constexpr SColour CATEGORY_COLOURS[11] = {
    {112, 162, 72},    // Land
    {40, 88, 168},     // Water
    {138, 122, 104},   // Mountain
    {36, 102, 48},     // Forest
    {222, 204, 144},   // Beach
    {84, 64, 56},      // Cliff
    {196, 96, 176},    // City
    {92, 150, 204},    // Coastal
    {36, 28, 40},      // Chasm
    {96, 76, 96},      // ChasmEdge
    {255, 0, 255},     // no terrain
};
constexpr SColour RIVER = {24, 72, 230};
constexpr SColour ROAD = {150, 110, 70};
constexpr SColour BLOCKED = {120, 0, 0};
constexpr SColour CHOKE_POINT = {255, 140, 0};
constexpr SColour FREE_START = {200, 200, 200};
constexpr SColour ATTACKER = {230, 30, 30};
constexpr SColour DEFENDER = {30, 60, 230};
constexpr SColour ESCAPE = {250, 230, 40};
constexpr SColour OUTLINE = {0, 0, 0};
constexpr SColour RING = {255, 255, 255};
constexpr SColour PLAYER_COLOURS[8] = {
    {220, 40, 40}, {40, 90, 220}, {240, 200, 30}, {150, 60, 200},
    {30, 190, 190}, {240, 120, 30}, {240, 110, 200}, {90, 200, 60},
};

class CCanvas
{
public:
    CCanvas(int32_t width, int32_t height)
        : m_Width(width), m_Height(height), m_Pixels(size_t(width) * size_t(height) * 3, 0)
    {
    }

    void Set(int32_t x, int32_t y, const SColour& colour)
    {
        // Negative values have to be caught before the casts below, which would turn them into
        // huge indices. Markers on the map's edge rely on this clipping.
        if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) {
            return;
        }
        uint8_t* pixel = &m_Pixels[(size_t(y) * size_t(m_Width) + size_t(x)) * 3];
        pixel[0] = colour.r;
        pixel[1] = colour.g;
        pixel[2] = colour.b;
    }

    // x1 and y1 are exclusive, so neighbouring tiles filled from px to px + 8 neither overlap nor
    // leave a gap.
    void Fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const SColour& colour)
    {
        for (int32_t y = y0; y < y1; ++y) {
            for (int32_t x = x0; x < x1; ++x) {
                Set(x, y, colour);
            }
        }
    }

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    const std::vector<uint8_t>& GetPixels() const { return m_Pixels; }

private:
    int32_t m_Width;
    int32_t m_Height;
    std::vector<uint8_t> m_Pixels;   // RGB, row by row from the top
};

SColour Shade(const SColour& colour, float factor)
{
    // Clamped before the cast, because converting a float beyond the range of uint8_t is
    // undefined: 222 * 1.3 gives 288.6 and becomes 255. Fractions are cut off, so 112 * 0.8 = 89.6
    // becomes 89.
    auto channel = [factor](uint8_t value) { return uint8_t(std::clamp(float(value) * factor, 0.0f, 255.0f)); };
    return SColour{channel(colour.r), channel(colour.g), channel(colour.b)};
}

// Brighter with height over the map's range, and brighter still on slopes
// that face the north-west light.
float HeightFactor(const CMapData& map, uint32_t x, uint32_t y, float low, float high)
{
    const float range = high - low;
    if (range <= 0.0f) {
        return 1.0f;
    }
    const float height = map.GetTileHeight(x, y);
    const float level = (height - low) / range;
    float slope = 0.0f;
    // The first row and column have no north-western neighbour and count as level ground; x - 1 on
    // an unsigned 0 would wrap round.
    if (x > 0 && y > 0) {
        slope = (height - map.GetTileHeight(x - 1, y - 1)) / range;
    }
    // Over heights 0 to 10, a tile at 5 whose north-western neighbour is at 3 gets 0.8 + 0.175 +
    // 0.12 = 1.095. The limits keep a steep drop from going nearly black and a steep rise from
    // washing out.
    return std::clamp(0.8f + 0.35f * level + 0.6f * slope, 0.55f, 1.3f);
}

void DrawTiles(const CMapData& map, CCanvas& canvas)
{
    float low = 0.0f;
    float high = 0.0f;
    for (uint32_t x = 0; x < map.GetWidth(); ++x) {
        for (uint32_t y = 0; y < map.GetHeight(); ++y) {
            const float height = map.GetTileHeight(x, y);
            // The first tile seeds both ends; starting from 0 would stretch the range of a map
            // that lies wholly above or below it.
            low = x == 0 && y == 0 ? height : std::min(low, height);
            high = x == 0 && y == 0 ? height : std::max(high, height);
        }
    }
    for (uint32_t x = 0; x < map.GetWidth(); ++x) {
        for (uint32_t y = 0; y < map.GetHeight(); ++y) {
            const int32_t category = map.GetTileTerrainCategory(int32_t(x), int32_t(y));
            const SColour base = CATEGORY_COLOURS[category >= 0 && category < 10 ? category : 10];
            const int32_t px = int32_t(x) * TILE_PIXELS;
            const int32_t py = int32_t(y) * TILE_PIXELS;
            canvas.Fill(px, py, px + TILE_PIXELS, py + TILE_PIXELS, Shade(base, HeightFactor(map, x, y, low, high)));
        }
    }
}

// Marks in one tile are drawn in the order road, river, blocked cross, choke point, so a later one
// hides what it covers of an earlier one.
void DrawTileMarks(const CMapData& map, CCanvas& canvas)
{
    const int32_t centre = TILE_PIXELS / 2;
    for (uint32_t x = 0; x < map.GetWidth(); ++x) {
        for (uint32_t y = 0; y < map.GetHeight(); ++y) {
            const int32_t px = int32_t(x) * TILE_PIXELS;
            const int32_t py = int32_t(y) * TILE_PIXELS;
            if (map.TileHasRoad(x, y) != 0) {
                canvas.Fill(px + 1, py + centre - 1, px + TILE_PIXELS - 1, py + centre + 1, ROAD);
                canvas.Fill(px + centre - 1, py + 1, px + centre + 1, py + TILE_PIXELS - 1, ROAD);
            }
            if (map.TileHasRiver(x, y) != 0) {
                // Sides 0 N, 1 W, 2 S, 3 E: a line from the centre to each
                // side the river flows in or out through.
                canvas.Fill(px + centre - 1, py + centre - 1, px + centre + 1, py + centre + 1, RIVER);
                // The arms run to the very edge of the tile, so they meet an arm that the next
                // tile draws towards them. With sides 0 and 2 set, pixel columns 3 and 4 are
                // filled from top to bottom.
                if (map.GetTileRiverSide(x, y, 0) > 0) {
                    canvas.Fill(px + centre - 1, py, px + centre + 1, py + centre, RIVER);
                }
                if (map.GetTileRiverSide(x, y, 1) > 0) {
                    canvas.Fill(px, py + centre - 1, px + centre, py + centre + 1, RIVER);
                }
                if (map.GetTileRiverSide(x, y, 2) > 0) {
                    canvas.Fill(px + centre - 1, py + centre, px + centre + 1, py + TILE_PIXELS, RIVER);
                }
                if (map.GetTileRiverSide(x, y, 3) > 0) {
                    canvas.Fill(px + centre, py + centre - 1, px + TILE_PIXELS, py + centre + 1, RIVER);
                }
            }
            if (map.IsTileBlocked(x, y, 0) != 0) {
                for (int32_t i = 0; i < TILE_PIXELS; ++i) {
                    canvas.Set(px + i, py + i, BLOCKED);
                    canvas.Set(px + TILE_PIXELS - 1 - i, py + i, BLOCKED);
                }
            }
            const CMapTileInfo* tile = map.PeekTile(x, y);
            if (tile != nullptr && tile->GetPossibleChokePointStatus() == 1) {
                canvas.Fill(px + centre - 2, py + centre - 2, px + centre + 2, py + centre + 2, CHOKE_POINT);
            }
        }
    }
}

// A square marker centred on the tile and larger than it, so that it stands
// out on a large map: a black outline, a white ring, the colour inside.
void DrawMarker(CCanvas& canvas, int32_t x, int32_t y, const SColour& colour)
{
    const int32_t half = MARKER_PIXELS / 2;
    const int32_t cx = x * TILE_PIXELS + TILE_PIXELS / 2;
    const int32_t cy = y * TILE_PIXELS + TILE_PIXELS / 2;
    // Squares of 14, 12 and 8 pixels laid over one another leave an outline one pixel wide and a
    // ring two wide. On tile (0, 0) the marker starts at pixel -3 and the canvas cuts it off.
    canvas.Fill(cx - half, cy - half, cx + half, cy + half, OUTLINE);
    canvas.Fill(cx - half + 1, cy - half + 1, cx + half - 1, cy + half - 1, RING);
    canvas.Fill(cx - half + 3, cy - half + 3, cx + half - 3, cy + half - 3, colour);
}

void DrawStarts(const CMapData& map, CCanvas& canvas, bool markStartLocations)
{
    // The flag is tested in the loop condition, so it holds back just the start locations; the
    // attacker, defender and escape markers below are drawn either way.
    for (int32_t i = 0; markStartLocations && i < map.GetNumStartLocations(); ++i) {
        int32_t x = -1;
        int32_t y = -1;
        int32_t player = -1;
        if (map.GetStartLocation(uint32_t(i), x, y, &player, nullptr) == 0) {
            continue;
        }
        // With eight colours, player 9 wraps round to entry 1; a negative player is a free start.
        DrawMarker(canvas, x, y, player >= 0 ? PLAYER_COLOURS[player % 8] : FREE_START);
    }
    for (const CGridPoint& point : map.GetAttackerStartPoints()) {
        DrawMarker(canvas, point.m_X, point.m_Y, ATTACKER);
    }
    for (const CGridPoint& point : map.GetDefenderStartPoints()) {
        DrawMarker(canvas, point.m_X, point.m_Y, DEFENDER);
    }
    for (const CGridPoint& point : map.GetEscapeTiles()) {
        DrawMarker(canvas, point.m_X, point.m_Y, ESCAPE);
    }
}
} // namespace

int WriteMapPicture(const CMapData& map, const std::string& path, bool markStartLocations)
{
    if (map.GetWidth() == 0 || map.GetHeight() == 0 || !map.HasTiles()) {
        EchoDebugMessage("ERROR: mapcheck: no picture of an empty map for '%s'", path.c_str());
        return 0;
    }
    CCanvas canvas(int32_t(map.GetWidth()) * TILE_PIXELS, int32_t(map.GetHeight()) * TILE_PIXELS);
    // DrawTiles has to come first: it fills the whole canvas and would wipe out anything drawn
    // before it.
    DrawTiles(map, canvas);
    DrawTileMarks(map, canvas);
    DrawStarts(map, canvas, markStartLocations);

    // libpng's simplified interface reports failures in the image record
    // instead of jumping out of the caller.
    png_image image;
    // libpng expects the record zeroed, its opaque pointer above all, and the version set before
    // the call.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(canvas.GetWidth());
    image.height = png_uint_32(canvas.GetHeight());
    image.format = PNG_FORMAT_RGB;
    const int written = png_image_write_to_file(&image, path.c_str(), 0, canvas.GetPixels().data(),
                                                png_int_32(canvas.GetWidth() * 3), nullptr);
    if (written == 0) {
        EchoDebugMessage("ERROR: mapcheck: the picture '%s' could not be written: %s", path.c_str(), image.message);
        png_image_free(&image);
        return 0;
    }
    return 1;
}
