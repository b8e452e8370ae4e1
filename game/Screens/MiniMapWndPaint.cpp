/*
 * Paints the mini map's two pictures pixel by pixel: a map image with two by two pixels per tile,
 * and an overlay with the outline of the camera's view. RedrawMiniMap lays down fog or terrain at
 * full weight, tints owned tiles, then adds cities and last units, so later layers cover earlier
 * ones. UpdateViewFrustum finds where the view's edges meet the ground plane y = 0 and joins those
 * points with antialiased lines. Tile rows grow upwards and image rows downwards, so both paths
 * flip y. Both also swap a still shared image for another before painting.
 */
#include "game/Screens/MiniMapWnd.h"

#include "engine/BoundingBox.h"
#include "engine/ICamera.h"
#include "engine/SectorMapper.h"
#include "engine/TileVisibilityGrid.h"
#include "game/City/City.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Shell/GameGlobals.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
const SMiniMapPixel MINI_MAP_CITY_COLOR{200, 200, 0, 255};
const SMiniMapPixel MINI_MAP_OWN_UNIT_COLOR{255, 255, 255, 255};
const SMiniMapPixel MINI_MAP_HOSTILE_UNIT_COLOR{255, 0, 0, 255};
// White with alpha 0: invisible until a line blends its own colour and alpha in.
const SMiniMapPixel MINI_MAP_CLEARED_OVERLAY{255, 255, 255, 0};
constexpr int32_t MINI_MAP_DEFAULT_FOG_ALPHA = 150;
// Wu's lines walk whole pixels: ends far off the overlay (a view edge
// nearly level with the ground) are held this far out, past which nothing
// is drawn anyway.
constexpr float MINI_MAP_LINE_LIMIT = 1.0e6f;

// Float noise below this counts up: a colour blended with itself stays.
constexpr double MINI_MAP_BLEND_EPSILON = 1.0e-4;

// Mixes f of the new value with 1 - f of the old and truncates. With f = 0.4, colour 200 and old
// 100 the sum is 80 + 60, giving 140; the small addend keeps a sum of 139.9999999 from dropping to
// 139, and the clamp holds 255 plus the addend at 255.
uint8_t MiniMapBlendChannel(uint8_t colour, uint8_t old, float f)
{
    const double value = double(f) * double(colour) + (1.0 - double(f)) * double(old) + MINI_MAP_BLEND_EPSILON;
    return uint8_t(std::clamp(value, 0.0, 255.0));
}

// Alpha is mixed like the other channels and is not used as a weight. At f = 1 the target takes
// over the source's alpha as well, which is how the fog's alpha gets into the map image.
SMiniMapPixel MiniMapBlend(const SMiniMapPixel& colour, const SMiniMapPixel& old, float f)
{
    return SMiniMapPixel{MiniMapBlendChannel(colour.r, old.r, f), MiniMapBlendChannel(colour.g, old.g, f),
                         MiniMapBlendChannel(colour.b, old.b, f), MiniMapBlendChannel(colour.a, old.a, f)};
}

// A game constants colour (floats 0..1) as bytes, each truncated.
SMiniMapPixel MiniMapColorFromDef(const SDefColor& colour)
{
    // 0.5 gives 127.5 and so 127. The clamp comes before the cast because converting a float
    // outside the byte's range is undefined.
    const auto byte = [](float value) { return uint8_t(std::clamp(value * 255.0f, 0.0f, 255.0f)); };
    return SMiniMapPixel{byte(colour.r), byte(colour.g), byte(colour.b), byte(colour.a)};
}

// Land whose pixels RedrawMiniMap turns to the coastal colour where they touch water.
bool IsMiniMapCoastCategory(int32_t category)
{
    return category == TERRAIN_CATEGORY_MOUNTAIN || category == TERRAIN_CATEGORY_BEACH ||
           category == TERRAIN_CATEGORY_CLIFF;
}

// Truncation toward zero, and what it leaves.
float MiniMapIntegerPart(float value)
{
    // Not a floor: -2.5 gives -2, and the fractional part is then -0.5, so a negative value has a
    // negative fraction.
    return std::trunc(value);
}

float MiniMapFractionalPart(float value)
{
    return value - std::trunc(value);
}
} // namespace

void CMiniMapWnd::BlendTileBlock(int32_t tileX, int32_t tileY, const SMiniMapPixel& color, float f)
{
    const CSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr || !m_MapImage || !mapper->IsTileInBounds(tileX, tileY)) {
        return;
    }
    const int32_t mapHeight = mapper->GetMapHeight();
    for (int32_t i = 0; i < 2; ++i) {
        for (int32_t j = 0; j < 2; ++j) {
            // With a map height of 10, tile row 0 covers image rows 18 and 19, and tile row 9
            // covers rows 0 and 1.
            BlendImagePixel(2 * tileX + i, 2 * (mapHeight - tileY) - 2 + j, color, f);
        }
    }
}

void CMiniMapWnd::BlendImagePixel(int32_t column, int32_t row, const SMiniMapPixel& color, float f)
{
    // The bounds are tested on the signed values, before the casts below would turn a negative
    // column into a huge unsigned one.
    if (!m_MapImage || !m_MapImage->Contains(column, row)) {
        return;
    }
    const uint32_t x = uint32_t(column);
    const uint32_t y = uint32_t(row);
    m_MapImage->Set(x, y, MiniMapBlend(color, m_MapImage->Get(x, y), f));
}

// Uses a line's coverage as the blend weight. Over a cleared pixel, half coverage of an opaque
// colour leaves alpha 127. Pixels off the overlay are dropped here, so DrawOverlayLine may plot
// past the edges.
void CMiniMapWnd::BlendOverlayPixel(int32_t column, int32_t row, float f)
{
    if (!m_OverlayImage || !m_OverlayImage->Contains(column, row)) {
        return;
    }
    const COrvaneDefs* defs = GetGlobalDefs();
    const SMiniMapPixel colour = defs != nullptr ? MiniMapColorFromDef(defs->MiniMapFrustumColor) : SMiniMapPixel{};
    const uint32_t x = uint32_t(column);
    const uint32_t y = uint32_t(row);
    // Wu's coverage lies in 0..1 on the overlay; off it (negative minor
    // coordinates) it is held there.
    m_OverlayImage->Set(x, y, MiniMapBlend(colour, m_OverlayImage->Get(x, y), std::clamp(f, 0.0f, 1.0f)));
}

// Scales each colour channel by background / 255 and leaves alpha alone: 200 over a background of
// 128 gives 25600 / 255 = 100. The background holds one pixel per tile and is read by tile
// coordinates; a tile beyond it keeps its colour.
void CMiniMapWnd::MultiplyByBackground(SMiniMapPixel& color, int32_t x, int32_t y) const
{
    if (!m_BackgroundPixels || !m_BackgroundPixels->Contains(x, y)) {
        return;
    }
    const SMiniMapPixel back = m_BackgroundPixels->Get(uint32_t(x), uint32_t(y));
    color.r = uint8_t(uint32_t(color.r) * back.r / 255u);
    color.g = uint8_t(uint32_t(color.g) * back.g / 255u);
    color.b = uint8_t(uint32_t(color.b) * back.b / 255u);
}

void CMiniMapWnd::RedrawMiniMap()
{
    const CSectorMapper* mapper = GetWorldSectorMapper();
    // The fog picture's width and height are divisors of the modulo below, so neither may be zero.
    if (mapper == nullptr || !m_FogPixels || m_FogPixels->GetWidth() == 0 || m_FogPixels->GetHeight() == 0 ||
        !m_MapImage) {
        return;
    }
    const int32_t mapWidth = mapper->GetMapWidth();
    const int32_t mapHeight = mapper->GetMapHeight();
    if (mapWidth <= 0 || mapHeight <= 0) {
        return;
    }
    if (m_MapImage.use_count() > 1) {
        // A copy task or the slot still holds this picture: paint a new one.
        m_MapImage = std::make_shared<SMiniMapPixels>(*m_MapImage);
    }
    CWorld* world = GetWorld();
    const int32_t local = GetLocalPlayerIndex();
    const CPlayer* localPlayer = world != nullptr ? world->GetPlayer(local) : nullptr;
    const COrvaneDefs* defs = GetGlobalDefs();
    const SMiniMapPixel coastal = defs != nullptr ? MiniMapColorFromDef(defs->MiniMapCoastalColor) : SMiniMapPixel{};
    // Just the low byte counts: a setting of 300 would give 44.
    const uint8_t fogAlpha = uint8_t((defs != nullptr ? defs->MiniMapFogAlpha : MINI_MAP_DEFAULT_FOG_ALPHA) & 0xFF);
    const CTileVisibilityGrid* visibility = mapper->GetVisibilityGrid();
    // Filled as owners turn up, so a player's colour is looked up once per redraw and not once per
    // tile.
    std::map<int32_t, SMiniMapPixel> ownerColours;

    for (int32_t x = 0; x < mapWidth; ++x) {
        for (int32_t y = 0; y < mapHeight; ++y) {
            // An unexplored tile gets fog alone: the continue skips both terrain and owner tint.
            // Without a visibility grid, tiles count as explored.
            if (visibility != nullptr && !visibility->IsTileExplored(x, y, local)) {
                // One fog pixel per tile, repeated across a larger map: with a fog width of 64,
                // tile 70 reads column 6.
                SMiniMapPixel fog = m_FogPixels->Get(uint32_t(x) % m_FogPixels->GetWidth(),
                                                     uint32_t(y) % m_FogPixels->GetHeight());
                fog.a = fogAlpha;
                BlendTileBlock(x, y, fog, 1.0f);
                continue;
            }
            SmartPtr<CTerrainType> type;
            if (world != nullptr) {
                type.Attach(world->GetTileTerrainType(x, y));
            }
            // The entry is read below without a null test, so the lookup has to give one for a
            // null type too.
            const SMiniMapTerrainColor* entry = FindTerrainColor(type.Get());
            const int32_t category = type ? type->GetCategory() : TERRAIN_CATEGORY_NONE;
            const bool coast = IsMiniMapCoastCategory(category);
            // A shoreline or a texture can give the tile's four pixels different colours;
            // otherwise one colour serves the whole block.
            if (coast || entry->texturePixels != nullptr) {
                for (int32_t i = 0; i < 2; ++i) {
                    for (int32_t j = 0; j < 2; ++j) {
                        const int32_t column = 2 * x + i;
                        const int32_t row = 2 * (mapHeight - y) - 2 + j;
                        SMiniMapPixel colour = entry->color;
                        if (const SMiniMapTexturePixels* texture = entry->texturePixels) {
                            colour = SMiniMapPixel{};
                            if (texture->pixels && texture->pixels->GetWidth() > 0 &&
                                texture->pixels->GetHeight() > 0) {
                                // Sampled by image pixel and not by tile, so the pattern runs on
                                // across tile borders.
                                colour = texture->pixels->Get(uint32_t(column) % texture->pixels->GetWidth(),
                                                              uint32_t(row) % texture->pixels->GetHeight());
                            }
                        }
                        if (coast) {
                            // Each pixel looks at the two neighbours it touches: the left ones (i
                            // = 0) at x - 1, the upper ones (j = 0) at y + 1, as the higher tile
                            // row lies above in the image. With water only on the left, just the
                            // two left pixels turn coastal.
                            const int32_t side = i == 0 ? x - 1 : x + 1;
                            const int32_t across = j == 0 ? y + 1 : y - 1;
                            if (GetTileTerrainCategoryAt(side, y) == TERRAIN_CATEGORY_WATER ||
                                GetTileTerrainCategoryAt(x, across) == TERRAIN_CATEGORY_WATER) {
                                colour = coastal;
                            }
                        }
                        // Alpha goes straight into the map image at weight 1, so these pixels are
                        // made opaque; the plain branch below keeps its entry's alpha.
                        colour.a = 255;
                        MultiplyByBackground(colour, x, y);
                        BlendImagePixel(column, row, colour, 1.0f);
                    }
                }
            } else {
                SMiniMapPixel colour = entry->color;
                MultiplyByBackground(colour, x, y);
                BlendTileBlock(x, y, colour, 1.0f);
            }
            const int32_t owner = mapper->GetTileOwner(x, y);
            if (owner != -1) {
                auto cached = ownerColours.find(owner);
                if (cached == ownerColours.end()) {
                    // An owner with no player behind it tints black.
                    SMiniMapPixel tint{0, 0, 0, 255};
                    if (const CPlayer* player = world != nullptr ? world->GetPlayer(owner) : nullptr) {
                        const uint32_t argb = player->GetFactionColor();
                        // The casts keep the low eight bits: 0xFF336699 gives 51, 102, 153.
                        tint = SMiniMapPixel{uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), 255};
                    }
                    cached = ownerColours.emplace(owner, tint).first;
                }
                // The pixels beneath were just overwritten at weight 1, so the tint does not build
                // up from redraw to redraw.
                BlendTileBlock(x, y, cached->second, 0.4f);
            }
        }
    }
    if (world == nullptr) {
        return;
    }
    // Each city is released at the end of its pass, so a continue or break added to this outer
    // loop would leave a reference behind.
    for (CCity* city : world->HoldCities()) {
        if (!mapper->IsTileHiddenFromPlayer(city->GetHubTileX(), city->GetHubTileY(), local)) {
            BlendTileBlock(city->GetHubTileX(), city->GetHubTileY(), MINI_MAP_CITY_COLOR, 1.0f);
        }
        for (int32_t index = 0; index < city->GetImprovementCount(); ++index) {
            SmartPtr<CImprovement> improvement;
            improvement.Attach(city->GetImprovementAt(index));
            if (!improvement) {
                continue;
            }
            for (uint32_t tile = 0; tile < improvement->GetNumPlacedTiles(); ++tile) {
                int32_t tx = -1;
                int32_t ty = -1;
                // Visibility is tested tile by tile, so a partly hidden improvement shows in part.
                if (improvement->GetPlacedTile(tile, &tx, &ty, nullptr) &&
                    !mapper->IsTileHiddenFromPlayer(tx, ty, local)) {
                    BlendTileBlock(tx, ty, MINI_MAP_CITY_COLOR, 1.0f);
                }
            }
        }
        city->Release();
    }
    for (CUnit* unit : world->HoldUnits()) {
        const int32_t tx = unit->GetTileX();
        const int32_t ty = unit->GetTileY();
        const int32_t owner = unit->GetOwner();
        // Kept as a flag instead of a continue, so that hidden units also reach the Release below.
        const bool shown = unit->IsRegistered() && !unit->IsDestroyed() && tx != -1 && ty != -1 &&
                           !mapper->IsTileHiddenFromPlayer(tx, ty, local);
        if (shown) {
            if (IsLocalPlayer(owner)) {
                BlendTileBlock(tx, ty, MINI_MAP_OWN_UNIT_COLOR, 1.0f);
            } else if (IsMajorFactionPlayer(owner) || IsWildCreaturesPlayer(owner) ||
                       (localPlayer != nullptr && localPlayer->IsAtWarWith(owner))) {
                BlendTileBlock(tx, ty, MINI_MAP_HOSTILE_UNIT_COLOR, 1.0f);
            }
        }
        unit->Release();
    }
}

// Derives the eight frustum corners from the main view's camera and hands them on; with no mapper
// the overlay stays as it was.
void CMiniMapWnd::UpdateViewFrustum()
{
    if (GetWorldSectorMapper() == nullptr) {
        return;
    }
    const CMainMapViewWindow* view = CurrentMainMapView;
    const ICamera* camera = view != nullptr ? view->GetCamera() : nullptr;
    const GFXMatrix* viewMatrix = camera != nullptr ? camera->GetMatrix(CAMERA_MATRIX_VIEW) : nullptr;
    const GFXMatrix* projection = camera != nullptr ? camera->GetMatrix(CAMERA_MATRIX_PROJECTION) : nullptr;
    if (viewMatrix == nullptr || projection == nullptr) {
        // No camera to ask: the overlay shows no outline.
        GFXVector3 level[8];
        UpdateViewFrustumFromCorners(level);
        return;
    }
    CFrustum frustum;
    frustum.Build(*viewMatrix, *projection);
    UpdateViewFrustumFromCorners(frustum.corners);
}

// Corners i and i + 4 are the near and far end of one view edge. An edge that never meets the
// ground leaves its entry in known false, and its old m_FrustumCorners value is then not drawn.
void CMiniMapWnd::UpdateViewFrustumFromCorners(const GFXVector3 (&corners)[8])
{
    const CSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    bool known[4] = {};
    for (int32_t i = 0; i < 4; ++i) {
        const GFXVector3& nearEnd = corners[i];
        const GFXVector3& farEnd = corners[i + 4];
        if (nearEnd.y == farEnd.y) {
            // Level with the ground: it meets it nowhere.
            continue;
        }
        // Solves for height 0 along the edge: near y = 10 and far y = -30 give t = 10 / 40 = 0.25,
        // a quarter of the way. The edge counts as an endless line, as t is not held to 0..1.
        const float t = nearEnd.y / (nearEnd.y - farEnd.y);
        const float groundX = nearEnd.x + t * (farEnd.x - nearEnd.x);
        const float groundZ = nearEnd.z + t * (farEnd.z - nearEnd.z);
        m_FrustumCorners[i][0] = float(mapper->PositionToTileX(groundX));
        m_FrustumCorners[i][1] = float(mapper->PositionToTileY(groundZ));
        known[i] = true;
    }
    if (!m_OverlayImage || m_OverlayImage.use_count() > 1) {
        m_OverlayImage = SMiniMapPixels::Make(mapper->GetMapWidth(), mapper->GetMapHeight(), m_OverlayWidth,
                                              m_OverlayHeight);
    }
    // A reused overlay still carries the last outline, so it is wiped before the new one is drawn.
    for (uint32_t x = 0; x < m_OverlayImage->GetWidth(); ++x) {
        for (uint32_t y = 0; y < m_OverlayImage->GetHeight(); ++y) {
            m_OverlayImage->Set(x, y, MINI_MAP_CLEARED_OVERLAY);
        }
    }
    // Corners 0 and 3 lie on one diagonal of the view, 1 and 2 on the other.
    const int32_t lines[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
    for (const auto& line : lines) {
        if (known[line[0]] && known[line[1]]) {
            DrawOverlayLine(m_FrustumCorners[line[0]][0], m_FrustumCorners[line[0]][1], m_FrustumCorners[line[1]][0],
                            m_FrustumCorners[line[1]][1]);
        }
    }
}

// Draws one antialiased line between two tile positions, splitting each step's coverage between
// two neighbouring pixels.
void CMiniMapWnd::DrawOverlayLine(float column1, float row1, float column2, float row2)
{
    const CSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr || !m_OverlayImage || mapper->GetMapWidth() <= 0 || mapper->GetMapHeight() <= 0) {
        return;
    }
    const float mapHeight = float(mapper->GetMapHeight());
    const float sx = float(m_OverlayImage->GetWidth()) / float(mapper->GetMapWidth());
    const float sy = float(m_OverlayImage->GetHeight()) / mapHeight;
    const auto toPixel = [](float value) {
        // The clamp has to come first, because casting a float beyond the int32_t range is
        // undefined.
        return float(int32_t(std::clamp(value, -MINI_MAP_LINE_LIMIT, MINI_MAP_LINE_LIMIT)));
    };
    float x1 = toPixel(column1 * sx);
    // With 100 tile rows on 200 pixel rows, tile row 99 lands on pixel row 0 and tile row 0 on
    // 198.
    float y1 = toPixel((mapHeight - row1 - 1.0f) * sy);
    float x2 = toPixel(column2 * sx);
    float y2 = toPixel((mapHeight - row2 - 1.0f) * sy);

    // Equal extents are y-major.
    const bool yMajor = std::fabs(x2 - x1) <= std::fabs(y2 - y1);
    if (yMajor) {
        std::swap(x1, y1);
        std::swap(x2, y2);
    }
    // From here x is the major coordinate and y the minor one.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const float extent = x2 - x1;
    // Both ends on one pixel give an extent of 0, and the test avoids dividing by it.
    const float gradient = extent != 0.0f ? (y2 - y1) / extent : 0.0f;
    // Undoes the axis swap, so the steps below need not know which axis is major.
    const auto plot = [this, yMajor](float major, float minor, float coverage) {
        if (yMajor) {
            BlendOverlayPixel(int32_t(minor), int32_t(major), coverage);
        } else {
            BlendOverlayPixel(int32_t(major), int32_t(minor), coverage);
        }
    };

    const float firstEnd = MiniMapIntegerPart(x1 + 0.5f);
    const float firstMinor = y1 + gradient * (firstEnd - x1);
    // The ends are whole numbers, so x1 = 4 gives firstEnd 4 and a gap of 0.5: an end pixel gets
    // half its coverage.
    const float firstGap = 1.0f - MiniMapFractionalPart(x1 + 0.5f);
    plot(firstEnd, MiniMapIntegerPart(firstMinor), (1.0f - MiniMapFractionalPart(firstMinor)) * firstGap);
    plot(firstEnd, MiniMapIntegerPart(firstMinor) + 1.0f, MiniMapFractionalPart(firstMinor) * firstGap);

    const float secondEnd = MiniMapIntegerPart(x2 + 0.5f);
    const float secondMinor = y2 + gradient * (secondEnd - x2);
    const float secondGap = MiniMapFractionalPart(x2 + 0.5f);
    plot(secondEnd, MiniMapIntegerPart(secondMinor), (1.0f - MiniMapFractionalPart(secondMinor)) * secondGap);
    plot(secondEnd, MiniMapIntegerPart(secondMinor) + 1.0f, MiniMapFractionalPart(secondMinor) * secondGap);

    // Only the steps that can land on the overlay are walked: an end far
    // off it would otherwise cost a step a pixel of the way.
    const float limit = float(std::max(m_OverlayImage->GetWidth(), m_OverlayImage->GetHeight()));
    float major = firstEnd + 1.0f;
    float minor = firstMinor + gradient;
    if (major < -1.0f) {
        // Moves minor along with the skipped steps: from major -50 at gradient 0.5 it grows by 49
        // * 0.5 = 24.5, which keeps the line in place.
        minor += gradient * (-1.0f - major);
        major = -1.0f;
    }
    const float last = std::min(secondEnd - 1.0f, limit);
    // From (0, 0) to (4, 2) the gradient is 0.5: step 1 has minor 0.5 and covers rows 0 and 1 by
    // half each, step 2 has minor 1 and covers row 1 fully.
    for (; major <= last; major += 1.0f) {
        plot(major, MiniMapIntegerPart(minor), 1.0f - MiniMapFractionalPart(minor));
        plot(major, MiniMapIntegerPart(minor) + 1.0f, MiniMapFractionalPart(minor));
        minor += gradient;
    }
}
