#pragma once

#include "engine/Core/GridPoint.h"
#include "engine/Core/SmartPtr.h"

#include <cstdint>
#include <vector>

class CMapData;
class CMapStamp;
class CSectorMapper;
class CWorld;

// One placement of a map stamp: where (the target tile, centred on it or
// with the stamp's corner there), at which rotation, and what the placement
// left behind: the map tiles it covered (the link tiles the generator joins
// placements by), the land tile nearest the target (the anchor), and the
// footprint and covered sectors the map generator records on it.
//
// Threads: game thread only.
class CMapStampPlacement
{
public:
    // stamp may be null (a placement that only carries a position, such as
    // a wildlands instance's); width and height are then 0.
    CMapStampPlacement(CMapStamp* stamp, int32_t x, int32_t y, int32_t centred, float rotation);
    // As the map generator builds one: with its footprint in sectors.
    CMapStampPlacement(CMapStamp* stamp, int32_t x, int32_t y, int32_t centred, float rotation, int32_t sectorsWide,
                       int32_t sectorsHigh);
    ~CMapStampPlacement();

    // The stamp put on the world map through this placement (CMapStamp::Place,
    // not tactical). 0 without a stamp.
    int PlaceStamp(CWorld* world, CSectorMapper* mapper, std::vector<uint32_t>* sectors);

    // The pair of land tiles, one of each placement's link tiles, at the
    // smallest Chebyshev distance (FindClosestTilePair), starting from the
    // given points (a negative one: the anchor).
    void GetLinkTiles(const CMapStampPlacement& other, CGridPoint& mine, CGridPoint& theirs,
                      const CMapData& grid) const;

    CMapStamp* GetStamp() const { return m_Stamp.Get(); }
    int32_t GetTargetX() const { return m_TargetX; }
    int32_t GetTargetY() const { return m_TargetY; }
    int32_t IsCentred() const { return m_Centred; }
    float GetRotation() const { return m_Rotation; }
    // The stamp's tile width and height (0 without a stamp); a transform
    // takes the stamp's own when these are 0.
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    void SetSize(int32_t width, int32_t height);
    int32_t GetExtraOffsetX() const { return m_ExtraOffsetX; }
    int32_t GetExtraOffsetY() const { return m_ExtraOffsetY; }
    void SetExtraOffset(int32_t x, int32_t y);
    int32_t GetSectorsWide() const { return m_SectorsWide; }
    int32_t GetSectorsHigh() const { return m_SectorsHigh; }

    // The footprint in tiles (first and last tile on each axis).
    void SetRect(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY);
    int32_t GetMinX() const { return m_Rect[0]; }
    int32_t GetMinY() const { return m_Rect[1]; }
    int32_t GetMaxX() const { return m_Rect[2]; }
    int32_t GetMaxY() const { return m_Rect[3]; }

    // The map tiles the placement covered, sorted, each once.
    const std::vector<CGridPoint>& GetPlacedTiles() const { return m_PlacedTiles; }
    std::vector<CGridPoint>& GetPlacedTiles() { return m_PlacedTiles; }
    // The sectors the generator counts as covered.
    const std::vector<CGridPoint>& GetCoveredSectors() const { return m_CoveredSectors; }
    void AddCoveredSector(int32_t sectorX, int32_t sectorY) { m_CoveredSectors.emplace_back(sectorX, sectorY); }
    // The land tile of the stamp placed nearest the target; unset when none.
    const CGridPoint& GetAnchor() const { return m_Anchor; }
    void SetAnchor(const CGridPoint& anchor) { m_Anchor = anchor; }

private:
    SmartPtr<CMapStamp> m_Stamp;
    int32_t m_TargetX = 0;
    int32_t m_TargetY = 0;
    int32_t m_Centred = 0;
    float m_Rotation = 0.0f;   // radians
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_ExtraOffsetX = 0;
    int32_t m_ExtraOffsetY = 0;
    int32_t m_SectorsWide = 0;
    int32_t m_SectorsHigh = 0;
    int32_t m_Rect[4] = {0, 0, 0, 0};
    std::vector<CGridPoint> m_PlacedTiles;
    std::vector<CGridPoint> m_CoveredSectors;
    CGridPoint m_Anchor;
};

// The closest pair of land tiles (terrain category 0 on the grid), a of
// group A and b of group B, by Chebyshev distance. The search starts from
// (pa, pb), a point with a negative coordinate standing for its group's
// anchor (its target when it has none); only a strictly closer pair
// replaces the best. The pair is returned in pa and pb.
void FindClosestTilePair(const CMapStampPlacement& groupA, CGridPoint& pa, const CMapStampPlacement& groupB,
                         CGridPoint& pb, const CMapData& grid);
