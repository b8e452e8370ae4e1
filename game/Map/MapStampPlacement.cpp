/*
 * Holds the data of one stamp placement and finds where two placements come closest.
 * CMapStamp::Place reads the target, size, offset and rotation from it and writes the covered
 * tiles and anchor back. The closest-pair search uses those results, so it is useful only after
 * both stamps have been placed; before that it just returns its starting points.
 */
#include "game/Map/MapStampPlacement.h"

#include "game/Map/MapData.h"
#include "game/Map/MapStamp.h"

#include <algorithm>
#include <cstdlib>

namespace
{
int32_t PlacementChebyshevDistance(const CGridPoint& a, const CGridPoint& b)
{
    return std::max(std::abs(a.m_X - b.m_X), std::abs(a.m_Y - b.m_Y));
}

// Where a search from a group starts when the caller names no tile.
CGridPoint PlacementGroupCentre(const CMapStampPlacement& group)
{
    if (!group.GetAnchor().IsUnset()) {
        return group.GetAnchor();
    }
    return CGridPoint(group.GetTargetX(), group.GetTargetY());
}
} // namespace

CMapStampPlacement::CMapStampPlacement(CMapStamp* stamp, int32_t x, int32_t y, int32_t centred, float rotation)
    : m_Stamp(stamp),
      m_TargetX(x),
      m_TargetY(y),
      m_Centred(centred),
      m_Rotation(rotation)
{
    if (stamp != nullptr) {
        // Copied once here, so a later SetSize replaces the stamp's own size for this placement.
        m_Width = stamp->GetTileWidth();
        m_Height = stamp->GetTileHeight();
    }
}

CMapStampPlacement::CMapStampPlacement(CMapStamp* stamp, int32_t x, int32_t y, int32_t centred, float rotation,
                                       int32_t sectorsWide, int32_t sectorsHigh)
    : CMapStampPlacement(stamp, x, y, centred, rotation)
{
    // Set in the body because a constructor that delegates cannot initialise members as well.
    m_SectorsWide = sectorsWide;
    m_SectorsHigh = sectorsHigh;
}

CMapStampPlacement::~CMapStampPlacement() = default;

int CMapStampPlacement::PlaceStamp(CWorld* world, CSectorMapper* mapper, std::vector<uint32_t>* sectors)
{
    if (!m_Stamp) {
        return 0;
    }
    // Passes itself along, so the covered tiles and the anchor end up in this object.
    return m_Stamp->Place(world, mapper, *this, sectors, 0);
}

void CMapStampPlacement::GetLinkTiles(const CMapStampPlacement& other, CGridPoint& mine, CGridPoint& theirs,
                                      const CMapData& grid) const
{
    // Both points are input as well as output: what the caller leaves in them decides where the
    // search starts.
    FindClosestTilePair(*this, mine, other, theirs, grid);
}

void CMapStampPlacement::SetSize(int32_t width, int32_t height)
{
    m_Width = width;
    m_Height = height;
}

void CMapStampPlacement::SetExtraOffset(int32_t x, int32_t y)
{
    // For a centred placement, a non-zero offset on either axis also makes the transform subtract
    // half the stamp's size on both.
    m_ExtraOffsetX = x;
    m_ExtraOffsetY = y;
}

void CMapStampPlacement::SetRect(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY)
{
    m_Rect[0] = minX;
    m_Rect[1] = minY;
    m_Rect[2] = maxX;
    m_Rect[3] = maxY;
}

void FindClosestTilePair(const CMapStampPlacement& groupA, CGridPoint& pa, const CMapStampPlacement& groupB,
                         CGridPoint& pb, const CMapData& grid)
{
    if (pa.m_X < 0 || pa.m_Y < 0) {
        pa = PlacementGroupCentre(groupA);
    }
    if (pb.m_X < 0 || pb.m_Y < 0) {
        pb = PlacementGroupCentre(groupB);
    }
    // The starting pair sets the distance to beat and is not itself tested for land. If it is 5
    // apart, a pair at 5 changes nothing and one at 4 replaces it; with no closer pair the
    // starting points are returned.
    int32_t best = PlacementChebyshevDistance(pa, pb);
    for (const CGridPoint& a : groupA.GetPlacedTiles()) {
        // Reads the grid as it is now, so a tile whose terrain changed after placement counts by
        // its present category. Testing it out here spares a whole pass over the other group.
        if (grid.GetTileTerrainCategory(a.m_X, a.m_Y) != 0) {
            continue;
        }
        for (const CGridPoint& b : groupB.GetPlacedTiles()) {
            if (grid.GetTileTerrainCategory(b.m_X, b.m_Y) != 0) {
                continue;
            }
            const int32_t distance = PlacementChebyshevDistance(a, b);
            if (distance < best) {
                best = distance;
                pa = a;
                pb = b;
            }
        }
    }
}
