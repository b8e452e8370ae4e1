#pragma once

#include "platform/os/HResult.h"

#include <cstdint>
#include <vector>

class CSaveArchive;

// One player's state on one tile.
struct STileVisibilityEntry
{
    int32_t m_Player = 0;
    int32_t m_SightCount = 0;   // that player's sight sources covering the tile; may fall below 0
    uint8_t m_Explored = 0;
};

// A square of sight around a tile; identified by (player, id), the id of a
// game object being its serial.
struct SSightSource
{
    int32_t m_X = 0;
    int32_t m_Y = 0;
    float m_Radius = 1.0f;   // in tiles, at least 1
    int32_t m_Id = 0;
    int32_t m_Player = 0;
};

// One player's explored-tile count in one sector.
struct SSectorExploredCount
{
    int32_t m_Player = 0;
    int32_t m_Count = 0;
};

// The fog of war of one map. Per tile and player: explored or not and how
// many of the player's sight sources cover it. Per sector: the tiles each
// player explored there and two redraw flags (fog dirty: the terrain
// graphics redraw the sector's fog; view dirty: the map view recomputes its
// fog edge codes). Sight sources are squares of tiles around a tile (a tile
// lies inside when its larger-axis distance is at most the radius); moving
// or resizing one touches only the tiles whose coverage changes.
//
// A tile outside the grid is never explored or visible, its edge code is
// 14, and sight on it is dropped. Player -1 stands for no owner and touches
// nothing. Reveal all makes every tile explored and visible for everyone.
//
// Threads: no lock of its own; the sector mapper's owner serialises sight
// changes (game thread and computer players' turns) against drawing.
class CTileVisibilityGrid
{
public:
    // Edge codes the fog drawing takes as "no edge" and "unexplored".
    static constexpr int32_t EDGE_CODE_NONE = 14;
    static constexpr int32_t EDGE_CODE_UNEXPLORED = 13;
    // The largest side a grid accepts, in tiles.
    static constexpr int32_t MAX_SIDE = 4096;

    CTileVisibilityGrid();

    // Discards every tile entry and sight source and sizes the grid. A
    // sector side below 2 counts as 1. A map not a whole number of sectors
    // gets one more, partial, sector so that every tile has its cell.
    // E_INVALIDARG (logged, grid left empty) for a side below 1 or above
    // MAX_SIDE.
    HRESULT Initialize(int32_t mapWidth, int32_t mapHeight, int32_t sectorWidth, int32_t sectorHeight);

    bool IsTileExplored(int32_t x, int32_t y, int32_t player) const;
    bool IsTileVisible(int32_t x, int32_t y, int32_t player) const;
    bool HasExploredInSector(int32_t sectorX, int32_t sectorY, int32_t player) const;
    // 0 without an entry or outside the sector grid.
    int32_t GetSectorExploredCount(int32_t sectorX, int32_t sectorY, int32_t player) const;
    // Empty outside the grid.
    std::vector<STileVisibilityEntry> GetTileEntries(int32_t x, int32_t y) const;
    // The last computed code; 14 outside the grid or before Initialize.
    int32_t GetFogEdgeCode(int32_t x, int32_t y) const;
    // 0.0 visible (or reveal all), 0.75 explored only, 1.0 otherwise.
    float GetFogLevel(int32_t x, int32_t y, int32_t player) const;

    // False for a tile outside the grid or a radius below 1 (or not a
    // number). A second source with the same (player, id) is not refused.
    bool AddSightSource(int32_t x, int32_t y, float radius, int32_t player, int32_t id);
    // The first source of (player, id) on (x, y); x or y -1 matches any tile.
    // False when there is none.
    bool RemoveSightSource(int32_t x, int32_t y, int32_t player, int32_t id);
    bool RemoveSightSourceById(int32_t player, int32_t id);
    // Old x or y -1: adds the source unless it already stands on the new
    // tile (then only its radius changes). A radius below 1 removes it. A
    // missing source is added at the new tile.
    bool MoveSightSource(int32_t oldX, int32_t oldY, int32_t newX, int32_t newY, float radius, int32_t player,
                         int32_t id);
    // A radius below 1 removes the source. False when it does not exist.
    bool ResizeSightSource(float radius, int32_t player, int32_t id);
    int32_t GetNumSightSources() const { return int32_t(m_SightSources.size()); }

    // Adds or withdraws one unit of the player's sight on every tile of the
    // square around (x, y).
    void ApplySightCircle(int32_t x, int32_t y, bool add, float radius, int32_t player);

    // Stores and returns the tile's edge code for the player (13 unexplored,
    // 14 no edge or outside; outside nothing is stored).
    float ComputeFogEdgeCode(int32_t x, int32_t y, int32_t player);
    void ComputeSectorFogEdges(int32_t sectorX, int32_t sectorY, int32_t player);

    bool IsSectorFogDirty(int32_t sectorX, int32_t sectorY) const;
    void ClearSectorFogDirty(int32_t sectorX, int32_t sectorY);
    bool IsSectorViewDirty(int32_t sectorX, int32_t sectorY) const;
    void ClearSectorViewDirty(int32_t sectorX, int32_t sectorY);
    void MarkSectorsViewDirtyAround(int32_t sectorX, int32_t sectorY);
    // Fog dirty = value and view dirty = 0 on every cell.
    void SetAllSectorFlags(bool value);
    void SetRevealAll(bool value);
    bool IsRevealAll() const { return m_RevealAll; }
    // The drawn fog only (GetFogLevel): the local player's view shows every
    // tile while a reveal is in effect for that player. The explored and
    // visible tests, which the rules read, do not change. Not saved: the
    // player sets it again after a load.
    void SetViewRevealed(bool value);
    bool IsViewRevealed() const { return m_ViewRevealed; }

    int32_t GetMapWidth() const { return m_MapWidth; }
    int32_t GetMapHeight() const { return m_MapHeight; }
    int32_t GetSectorsAcross() const { return m_SectorsAcross; }
    int32_t GetSectorsDown() const { return m_SectorsDown; }

    // Explored flags and per-sector counts; sight counts and sources are not
    // saved (their owners add them again). S_OK, or E_INVALIDARG for a null
    // archive.
    HRESULT Save(CSaveArchive* archive) const;
    // Into a grid initialised for the same map. Read whole before anything
    // changes: E_FAIL (logged) on a truncated or hostile stream, and the
    // grid stays as it was. Loaded tiles have sight count 0; every cell
    // comes back fog dirty; cells beyond this grid's are read and dropped.
    HRESULT Load(CSaveArchive* archive);

private:
    struct SSectorCell
    {
        std::vector<SSectorExploredCount> m_Counts;   // in order of first touch
        bool m_FogDirty = true;
        bool m_ViewDirty = true;
    };

    bool IsInGrid(int32_t x, int32_t y) const;
    bool IsSectorInGrid(int32_t sectorX, int32_t sectorY) const;
    const STileVisibilityEntry* FindEntry(int32_t x, int32_t y, int32_t player) const;
    SSectorCell* GetCell(int32_t sectorX, int32_t sectorY);
    const SSectorCell* GetCell(int32_t sectorX, int32_t sectorY) const;
    static SSectorExploredCount& FindOrAddCount(SSectorCell& cell, int32_t player);
    // One unit of sight added or withdrawn on one tile.
    void TouchTile(int32_t x, int32_t y, bool add, int32_t player);
    // Index of the first matching source, -1 when none.
    int32_t FindSource(int32_t x, int32_t y, int32_t player, int32_t id) const;
    // Withdraws what only the old square covers and adds what only the new
    // one covers.
    void ApplySquareChange(int32_t oldX, int32_t oldY, float oldRadius, int32_t newX, int32_t newY,
                           float newRadius, int32_t player);

    std::vector<std::vector<std::vector<STileVisibilityEntry>>> m_Tiles;   // [x][y]
    std::vector<SSightSource> m_SightSources;                              // in order of addition
    std::vector<std::vector<SSectorCell>> m_SectorCells;                   // [sector x][sector y]
    std::vector<float> m_FogEdgeCodes;                                     // index y * width + x
    int32_t m_MapWidth = 1;
    int32_t m_MapHeight = 1;
    int32_t m_SectorsAcross = 1;
    int32_t m_SectorsDown = 1;
    int32_t m_SectorWidth = 1;
    int32_t m_SectorHeight = 1;
    bool m_RevealAll = false;
    bool m_ViewRevealed = false;
};
