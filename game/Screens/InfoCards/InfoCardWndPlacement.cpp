// Where the card window goes: beside the hovered control by the card's
// placement, at the mouse, or beside the map tile a card is anchored to.

#include "game/Screens/InfoCards/InfoCardWnd.h"

#include "engine/GUI/ToolTipManager.h"
#include "engine/SectorMapper.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Screens/InfoCards/InfoCardToolTipBase.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/MapViewProjection.h"
#include "platform/gfx/GfxRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
constexpr int32_t TILE_CARD_OFFSET = 15;
constexpr int32_t MOUSE_CARD_OFFSET = 25;
constexpr int32_t RIGHT_CARD_GAP = 8;
constexpr int32_t MAP_KIND_WORLD = 0;
constexpr int32_t MAP_KIND_TACTICAL = 1;

struct SScreenPoint
{
    int32_t x = 0;
    int32_t y = 0;
};

// A projected coordinate as a 16-bit screen position: a corner far off the
// screen (or behind the camera) is held at the 16-bit edge instead of
// wrapping round to the other side.
int32_t ClampTo16(float value)
{
    if (std::isnan(value)) {
        return 0;
    }
    const float clamped = std::clamp(value, float(INT16_MIN), float(INT16_MAX));
    return int16_t(clamped);
}

int32_t TruncateToInt(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    return int32_t(std::clamp(value, double(INT32_MIN), double(INT32_MAX)));
}
} // namespace

void PlaceInfoCardBesideTile(const float corners[4][2], int32_t width, int32_t height, int32_t screenWidth,
                             int32_t screenHeight, int32_t& x, int32_t& y)
{
    // R: the rightmost corner (a later one wins a tie), B: the lowest (an
    // earlier one wins); both start from the origin.
    SScreenPoint right;
    SScreenPoint bottom;
    int32_t minX = INT32_MAX;
    int32_t minY = INT32_MAX;
    for (int32_t index = 0; index < 4; ++index) {
        const SScreenPoint corner{ClampTo16(corners[index][0]), ClampTo16(corners[index][1])};
        if (corner.x >= right.x) {
            right = corner;
        }
        if (corner.y > bottom.y) {
            bottom = corner;
        }
        minX = std::min(minX, corner.x);
        minY = std::min(minY, corner.y);
    }
    // The card starts on the tile's lower right edge, from B along the
    // edge towards R.
    double slope = 0.0;
    double step = 0.0;
    double dx = 0.0;
    if (right.x == bottom.x) {
        x = bottom.x;
        y = bottom.y;
    } else {
        dx = double(right.x - bottom.x);
        slope = double(bottom.y - right.y) / dx;
        step = 1.0 + slope != 0.0 ? dx / (1.0 + slope) : 0.0;
        x = TruncateToInt(bottom.x + step);
        y = TruncateToInt(bottom.y - step * slope);
    }
    bool flippedX = false;
    bool flippedY = false;
    if (x + width > screenWidth) {
        flippedX = true;
        x = slope == 0.0 ? minX : TruncateToInt(bottom.x - step * slope * slope);
    }
    if (y + height > screenHeight) {
        flippedY = true;
        if (!flippedX) {
            y = slope == 0.0 ? minY : TruncateToInt(right.y - (dx - step) / slope);
        }
    }
    if (!flippedX && !flippedY) {
        x += TILE_CARD_OFFSET;
        y += TILE_CARD_OFFSET;
    } else if (flippedX && !flippedY) {
        x -= TILE_CARD_OFFSET + width;
        y += TILE_CARD_OFFSET;
    } else if (!flippedX) {
        x += TILE_CARD_OFFSET;
        y -= height + TILE_CARD_OFFSET;
    } else {
        x -= width;
        y -= height;
    }
}

void CInfoCardWnd::PlaceBesideTile(int32_t& x, int32_t& y) const
{
    if (m_HeldCard == nullptr) {
        return;
    }
    int32_t tileX = -1;
    int32_t tileY = -1;
    int32_t isTactical = 0;
    m_HeldCard->GetAnchorTile(tileX, tileY, isTactical);
    if (tileX == -1 || tileY == -1) {
        return;
    }
    const CSectorMapper* mapper = isTactical != 0 ? GetTacticalSectorMapper()
                                                  : static_cast<const CSectorMapper*>(GetWorldSectorMapper());
    if (mapper == nullptr) {
        return;
    }
    const SMapPosition origin = mapper->GetTilePosition(tileX, tileY, false);
    const int32_t mapKind = isTactical != 0 ? MAP_KIND_TACTICAL : MAP_KIND_WORLD;
    float corners[4][2] = {};
    for (int32_t i = 0; i < 2; ++i) {
        for (int32_t j = 0; j < 2; ++j) {
            SMapPosition corner = origin;
            corner.x = origin.x + float(i * mapper->GetTileWidth());
            corner.y = origin.y + float(j * mapper->GetTileHeight());
            corner.z = GetMapHeightAtPosition(corner.x, corner.y, mapKind);
            // No map view shown: the point stays where it was.
            if (!ProjectWorldToScreen(corners[i * 2 + j], corner)) {
                return;
            }
        }
    }
    int32_t width = 0;
    int32_t height = 0;
    GetPlacementSize(width, height);
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    GetToolTipScreenSize(screenWidth, screenHeight);
    PlaceInfoCardBesideTile(corners, width, height, screenWidth, screenHeight, x, y);
}

void CInfoCardWnd::PlaceBesideControl(int32_t& x, int32_t& y, const platform::RECT* ownerRect) const
{
    if (m_HeldCard == nullptr) {
        return;
    }
    int32_t width = 0;
    int32_t height = 0;
    GetPlacementSize(width, height);
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    GetToolTipScreenSize(screenWidth, screenHeight);
    const bool explicitPosition = m_HeldCard->HasExplicitPosition();
    if (explicitPosition) {
        x = m_HeldCard->GetExplicitX();
        y = m_HeldCard->GetExplicitY();
    }
    const bool besideControl = !explicitPosition && ownerRect != nullptr;
    const int32_t placement = m_HeldCard->GetPlacement();
    switch (placement) {
    case INFO_CARD_ABOVE:
        if (besideControl) {
            x = ownerRect->right;
            y = ownerRect->top;
        }
        y -= height;
        break;
    case INFO_CARD_BELOW_LEFT:
        if (besideControl) {
            x = ownerRect->right;
            y = ownerRect->bottom;
        }
        x -= width;
        break;
    case INFO_CARD_BELOW_RIGHT:
        if (besideControl) {
            x = ownerRect->right;
            y = ownerRect->bottom;
        }
        break;
    case INFO_CARD_RIGHT:
        if (besideControl) {
            x = ownerRect->right + RIGHT_CARD_GAP;
            y = ownerRect->top;
        }
        // The gap counts as part of the card for the flips below.
        width += RIGHT_CARD_GAP;
        break;
    case INFO_CARD_AT_MOUSE:
        x += MOUSE_CARD_OFFSET;
        y += MOUSE_CARD_OFFSET;
        width += MOUSE_CARD_OFFSET;
        height += MOUSE_CARD_OFFSET;
        break;
    case INFO_CARD_AT_CONTROL:
        // Exactly at the control's corner, on the screen or not.
        if (ownerRect != nullptr) {
            x = ownerRect->left;
            y = ownerRect->top;
            return;
        }
        break;
    default:
        break;
    }
    if (x + width > screenWidth) {
        x -= width;
    }
    if (y + height > screenHeight) {
        y -= height;
    }
    y = std::max(y, 0);
    x = std::max(x, 0);
    // A card pushed back over its control's right part steps left off it.
    const bool checkCover = placement == INFO_CARD_ABOVE || (placement == INFO_CARD_RIGHT && ownerRect != nullptr);
    if (checkCover && ownerRect != nullptr && ownerRect->top < y + height && x < ownerRect->right) {
        x -= width;
    }
    x = int16_t(std::clamp(x, int32_t(INT16_MIN), int32_t(INT16_MAX)));
    y = int16_t(std::clamp(y, int32_t(INT16_MIN), int32_t(INT16_MAX)));
}
