// The map data's territory borders: section flags, the map-wide mark and
// the outlines per player that the zone-of-control graphics draw.
#include "game/Map/MapData.h"

#include "engine/TerritoryGrid.h"

#include <algorithm>

namespace
{
// Player slots an outline may belong to.
constexpr int32_t MAX_OUTLINE_PLAYERS = 32;

// Ends the closed polyline on its first point unless it already does.
void CloseOutline(CPolyline& polyline)
{
    // An empty polyline has neither a first nor a last point, so it is left before either is read.
    if (polyline.empty()) {
        return;
    }
    const SPolylinePoint& first = polyline.front();
    const SPolylinePoint& last = polyline.back();
    if (last.x != first.x || last.y != first.y) {
        polyline.push_back(first);
    }
}

// The comparison goes by position, so the same players in another order count as a change. Colour
// is compared as well as index, which makes a recoloured player enough for a new map-wide mark.
bool AreSameTerritoryBorderPlayers(const std::vector<STerritoryBorderPlayer>& a,
                                   const std::vector<STerritoryBorderPlayer>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].index != b[i].index || a[i].colour != b[i].colour) {
            return false;
        }
    }
    return true;
}
} // namespace

// Returns 0 only for a null grid, before anything is touched; otherwise 1, even when no player got
// an outline. The section flags are only raised here, and they stay up until
// ClearBorderSectionChanged lowers them one by one.
int32_t CMapData::RebuildTerritoryOutlines(const CTerritoryGrid* source, const STerritoryBorderRequest& request)
{
    if (source == nullptr) {
        return 0;
    }
    // A sector's index counts rows in whole map widths, not in sectors: it
    // is taken apart again here and every map section under the sector's
    // tiles is marked, so no index reaches past the flags.
    const int32_t stride = std::max(request.indexStride, 1);
    // As with the stride, a minimum of 1 keeps a zero in the request from causing a division by
    // zero or an empty sector.
    const int32_t sectorX = std::max(request.sectorTilesX, 1);
    const int32_t sectorY = std::max(request.sectorTilesY, 1);
    const uint32_t sectionX = std::max(m_TilesPerSectionX, 1u);
    const uint32_t sectionY = std::max(m_TilesPerSectionY, 1u);
    for (int32_t index : request.sectorIndices) {
        if (index < 0) {
            continue;
        }
        // With a stride of 100 and sectors of 8 by 8 tiles, index 203 is column 3, row 2, so its
        // first tile is (24, 16). The products are 64 bits wide, so a large index cannot overflow
        // them.
        const int64_t x0 = int64_t(index % stride) * sectorX;
        const int64_t y0 = int64_t(index / stride) * sectorY;
        if (x0 >= int64_t(m_Width) || y0 >= int64_t(m_Height)) {
            continue;
        }
        // The last tile is inclusive and clipped to the map: from x0 24 on a map 30 wide it is 29,
        // not 31, which with 4-tile sections marks columns 6 and 7.
        const int64_t x1 = std::min<int64_t>(x0 + sectorX, m_Width) - 1;
        const int64_t y1 = std::min<int64_t>(y0 + sectorY, m_Height) - 1;
        for (uint32_t sy = uint32_t(y0) / sectionY; sy <= uint32_t(y1) / sectionY && sy < m_SectionsY; ++sy) {
            for (uint32_t sx = uint32_t(x0) / sectionX; sx <= uint32_t(x1) / sectionX && sx < m_SectionsX; ++sx) {
                const size_t flag = size_t(sy) * m_SectionsX + sx;
                if (flag < m_BorderSections.size()) {
                    m_BorderSections[flag] = 1;
                }
            }
        }
    }

    // All outlines are built anew, so a player who is no longer in the request loses his.
    m_TerritoryOutlines.clear();
    std::vector<CPolyline> polylines;
    for (const STerritoryBorderPlayer& player : request.players) {
        if (player.index < 0 || player.index >= MAX_OUTLINE_PLAYERS ||
            source->BuildOwnerOutline(player.index, polylines) == 0 || polylines.empty()) {
            continue;
        }
        std::vector<STerritoryOutline>& outlines = m_TerritoryOutlines[player.index];
        for (CPolyline& polyline : polylines) {
            // Closing comes after the corner cut, so the last point repeats the first point of the
            // final shape, and the closing stretch is there when the outline is densified.
            OrientPolyline(polyline);
            CutPolylineCorners(polyline);
            CloseOutline(polyline);
            outlines.emplace_back();
            DensifyTerritoryOutline(polyline, outlines.back());
        }
    }
    // Other players or colours can alter borders in sections that no sector index names, hence the
    // map-wide mark.
    if (!AreSameTerritoryBorderPlayers(request.players, m_TerritoryBorderPlayers)) {
        m_TerritoryBorderPlayers = request.players;
        SetBorderChangedEverywhere();
    }
    return 1;
}

// Null means a bad player number; a valid player without territory gets an empty list. Don't keep
// the pointer across RebuildTerritoryOutlines or ForgetTerritoryBorders, since both clear the
// container it points into.
const std::vector<STerritoryOutline>* CMapData::GetTerritoryOutlines(int32_t player)
{
    if (player < 0 || player >= MAX_OUTLINE_PLAYERS) {
        return nullptr;
    }
    return &m_TerritoryOutlines[player];
}

int32_t CMapData::IsBorderSectionChanged(uint32_t sx, uint32_t sy) const
{
    if (sx >= m_SectionsX || sy >= m_SectionsY) {
        return 0;
    }
    const size_t flag = size_t(sy) * m_SectionsX + sx;
    return flag < m_BorderSections.size() ? m_BorderSections[flag] : 0;
}

void CMapData::ClearBorderSectionChanged(uint32_t sx, uint32_t sy)
{
    if (sx >= m_SectionsX || sy >= m_SectionsY) {
        return;
    }
    const size_t flag = size_t(sy) * m_SectionsX + sx;
    if (flag < m_BorderSections.size()) {
        m_BorderSections[flag] = 0;
    }
}

// Lowering the picked-up flag makes a fresh mark outlast the next SettleBorderChangedEverywhere,
// even if an earlier mark had been picked up already.
void CMapData::SetBorderChangedEverywhere()
{
    m_BorderChangedEverywhere = 1;
    m_BorderRebuildPickedUp = 0;
}

// The mark falls only once a rebuild has picked it up; until then the call changes nothing and can
// be repeated.
void CMapData::SettleBorderChangedEverywhere()
{
    if (m_BorderRebuildPickedUp != 0) {
        m_BorderChangedEverywhere = 0;
        m_BorderRebuildPickedUp = 0;
    }
}

// With the remembered players gone, the next rebuild that names a player finds a difference and
// marks the whole map. The section flags stay as they are.
void CMapData::ForgetTerritoryBorders()
{
    m_TerritoryOutlines.clear();
    m_TerritoryBorderPlayers.clear();
    m_BorderChangedEverywhere = 0;
    m_BorderRebuildPickedUp = 0;
}
