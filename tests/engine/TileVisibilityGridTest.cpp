/*
 * Checks a grid that keeps, per player, how many sight sources see a tile and whether it was ever
 * explored, and derives sector counts and fog edge codes from that. Table tests pin down single
 * rules such as clipping, refusal and edge codes, and a save test shows that explored tiles
 * survive a load while sight does not. The last test applies random operations to the grid and to
 * CReferenceFog, a slow model that recounts from the live sources, and compares the two.
 */
#include "engine/TileVisibilityGrid.h"

#include "engine/Core/SaveArchive.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace
{

// Tests use PLAYER + 1 and higher for other players, to show that one player's sight does not leak
// into another's.
constexpr int32_t PLAYER = 2;

// Explores one tile and leaves it unseen: a square of radius 0.5 is the tile
// alone.
void ExploreTile(CTileVisibilityGrid& grid, int32_t x, int32_t y, int32_t player)
{
    // Adding and then withdrawing the same square brings the sight count back to 0, while the
    // explored mark stays. No source is registered by this, so GetNumSightSources does not change.
    grid.ApplySightCircle(x, y, true, 0.5f, player);
    grid.ApplySightCircle(x, y, false, 0.5f, player);
}

int32_t SightCount(const CTileVisibilityGrid& grid, int32_t x, int32_t y, int32_t player)
{
    for (const STileVisibilityEntry& entry : grid.GetTileEntries(x, y)) {
        if (entry.m_Player == player) {
            return entry.m_SightCount;
        }
    }
    // A player without an entry on the tile counts as 0, the same as one whose sources have all
    // been withdrawn.
    return 0;
}

// The edge-code rules as data: the neighbours that must be unexplored, those
// that must be explored (bit d for direction d), and the code; first match.
struct SEdgeRule
{
    // Neighbours named in neither mask do not matter to the rule.
    uint32_t m_Zeros;
    uint32_t m_Ones;
    int32_t m_Code;
};
constexpr uint32_t NeighbourBit(int32_t d)
{
    return 1u << d;
}
// The order decides between rules that overlap. With only north (0) and east (6) explored, the
// rules for codes 0 and 1 would fit as well, but the one for code 4 comes first and wins.
const SEdgeRule EDGE_RULES[] = {
    {NeighbourBit(4) | NeighbourBit(2) | NeighbourBit(3), NeighbourBit(7), 2},
    {NeighbourBit(0) | NeighbourBit(2) | NeighbourBit(1), NeighbourBit(5), 3},
    {NeighbourBit(4) | NeighbourBit(5) | NeighbourBit(6), NeighbourBit(1), 8},
    {NeighbourBit(6) | NeighbourBit(7) | NeighbourBit(0), NeighbourBit(3), 9},
    {NeighbourBit(1), NeighbourBit(0) | NeighbourBit(2), 10},
    {NeighbourBit(3), NeighbourBit(4) | NeighbourBit(2), 11},
    {NeighbourBit(7), NeighbourBit(6) | NeighbourBit(0), 4},
    {NeighbourBit(5), NeighbourBit(6) | NeighbourBit(4), 5},
    {NeighbourBit(4), NeighbourBit(0), 0},
    {NeighbourBit(2), NeighbourBit(6), 1},
    {NeighbourBit(0), NeighbourBit(4), 6},
    {NeighbourBit(6), NeighbourBit(2), 7},
};
// Direction 0 is north, towards smaller y, and the numbers go on through north-west, west and
// south-west to south at 4, then back up by the east side. Odd directions are the diagonals.
constexpr int32_t STEP_X[8] = {0, -1, -1, -1, 0, 1, 1, 1};
constexpr int32_t STEP_Y[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// Visibility recomputed from nothing: the live sources give the sight
// counts, every square ever applied gives the explored tiles.
class CReferenceFog
{
public:
    CReferenceFog(int32_t width, int32_t height, int32_t sectorSide)
        : m_Width(width), m_Height(height), m_SectorSide(sectorSide)
    {
    }

    // Has to be called whenever a source is added, moved or resized. Tiles are only ever inserted,
    // so removing a source needs no call and leaves its tiles explored.
    void Cover(const SSightSource& s)
    {
        for (int32_t x = 0; x < m_Width; ++x) {
            for (int32_t y = 0; y < m_Height; ++y) {
                if (InSquare(s, x, y)) {
                    m_Explored.insert({s.m_Player, x, y});
                }
            }
        }
    }
    bool InSquare(const SSightSource& s, int32_t x, int32_t y) const
    {
        // The larger of the two axis distances makes the area a square. Distances are whole
        // numbers, so a radius of 2.5 reaches 2 tiles and covers 5 x 5.
        return float(std::max(std::abs(x - s.m_X), std::abs(y - s.m_Y))) <= s.m_Radius;
    }
    int32_t Count(const std::vector<SSightSource>& sources, int32_t x, int32_t y, int32_t player) const
    {
        int32_t n = 0;
        for (const SSightSource& s : sources) {
            // InSquare looks at the position alone, so the owner is compared here.
            n += (s.m_Player == player && InSquare(s, x, y)) ? 1 : 0;
        }
        return n;
    }
    bool Explored(int32_t x, int32_t y, int32_t player) const
    {
        // Cover inserts no tile outside the map, so a neighbour beyond the border reads as
        // unexplored. EdgeCode relies on this and does no bounds check of its own.
        return m_Explored.count({player, x, y}) != 0;
    }
    int32_t SectorCount(int32_t sx, int32_t sy, int32_t player) const
    {
        int32_t n = 0;
        // The upper limits cut off the last sector when the map is no multiple of the sector side:
        // at width 19 and side 4, sector 4 covers just x 16 to 18.
        for (int32_t x = sx * m_SectorSide; x < std::min((sx + 1) * m_SectorSide, m_Width); ++x) {
            for (int32_t y = sy * m_SectorSide; y < std::min((sy + 1) * m_SectorSide, m_Height); ++y) {
                n += Explored(x, y, player) ? 1 : 0;
            }
        }
        return n;
    }
    int32_t EdgeCode(int32_t x, int32_t y, int32_t player) const
    {
        // An unexplored tile has code 13 whatever surrounds it, so the neighbours are not looked
        // at.
        if (!Explored(x, y, player)) {
            return 13;
        }
        uint32_t mask = 0;
        for (int32_t d = 0; d < 8; ++d) {
            if (Explored(x + STEP_X[d], y + STEP_Y[d], player)) {
                mask |= NeighbourBit(d);
            }
        }
        for (const SEdgeRule& rule : EDGE_RULES) {
            if ((mask & rule.m_Zeros) == 0 && (mask & rule.m_Ones) == rule.m_Ones) {
                return rule.m_Code;
            }
        }
        // No rule fits both when the eight neighbours are all explored and when none is, so these
        // opposite cases share code 14.
        return 14;
    }

private:
    struct SKey
    {
        int32_t m_Player, m_X, m_Y;
        bool operator<(const SKey& o) const
        {
            // std::set needs a strict order over the whole key. Leaving a member out would make
            // different tiles count as the same entry.
            return std::tie(m_Player, m_X, m_Y) < std::tie(o.m_Player, o.m_X, o.m_Y);
        }
    };
    int32_t m_Width, m_Height, m_SectorSide;
    std::set<SKey> m_Explored;
};

} // namespace

TEST(TileVisibilityGrid, SourcesCoverTheirSquareInsideTheMap)
{
    struct SCase
    {
        const char* name;
        int32_t x, y;
        float radius;
        int32_t minX, minY, maxX, maxY;   // the covered rectangle
    };
    // In the last case 15 + 3 and 11 + 3 run past the map and stop at its last column 15 and last
    // row 11.
    const SCase cases[] = {
        {"radius 1 is 3 x 3", 5, 5, 1.0f, 4, 4, 6, 6},
        {"radius 2.5 is 5 x 5", 5, 5, 2.5f, 3, 3, 7, 7},
        {"corner clipped", 0, 0, 2.0f, 0, 0, 2, 2},
        {"far corner clipped", 15, 11, 3.0f, 12, 8, 15, 11},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTileVisibilityGrid grid;
        ASSERT_EQ(grid.Initialize(16, 12, 4, 4), S_OK);
        ASSERT_TRUE(grid.AddSightSource(c.x, c.y, c.radius, PLAYER, 7));
        // The loops start at -1 and end one past the map, so queries outside it are covered too
        // and must answer false.
        for (int32_t x = -1; x <= 16; ++x) {
            for (int32_t y = -1; y <= 12; ++y) {
                const bool inside = x >= c.minX && x <= c.maxX && y >= c.minY && y <= c.maxY;
                EXPECT_EQ(grid.IsTileVisible(x, y, PLAYER), inside) << x << "," << y;
                EXPECT_EQ(grid.IsTileExplored(x, y, PLAYER), inside) << x << "," << y;
                EXPECT_FALSE(grid.IsTileVisible(x, y, PLAYER + 1));
            }
        }
    }
}

TEST(TileVisibilityGrid, RefusesBadSourcesAndSizes)
{
    CTestLog log;
    CTileVisibilityGrid grid;
    // Before Initialize nothing is in the grid, and nothing may crash.
    EXPECT_FALSE(grid.IsTileExplored(0, 0, PLAYER));
    EXPECT_EQ(grid.GetFogEdgeCode(0, 0), 14);
    EXPECT_FALSE(grid.AddSightSource(0, 0, 2.0f, PLAYER, 1));
    EXPECT_EQ(grid.ComputeFogEdgeCode(0, 0, PLAYER), 14.0f);

    EXPECT_EQ(grid.Initialize(0, 5, 2, 2), E_INVALIDARG);
    EXPECT_EQ(grid.Initialize(5, CTileVisibilityGrid::MAX_SIDE + 1, 2, 2), E_INVALIDARG);
    // After two refused sizes the grid is still uninitialised, so a source that would otherwise be
    // valid is turned away.
    EXPECT_FALSE(grid.AddSightSource(0, 0, 2.0f, PLAYER, 1));

    ASSERT_EQ(grid.Initialize(8, 8, 4, 4), S_OK);
    // Valid columns are 0 to 7, so 8 is the first one outside.
    EXPECT_FALSE(grid.AddSightSource(8, 0, 2.0f, PLAYER, 1));
    EXPECT_FALSE(grid.AddSightSource(-1, 3, 2.0f, PLAYER, 1));
    EXPECT_FALSE(grid.AddSightSource(3, 3, 0.0f, PLAYER, 1));
    // The smallest radius accepted is 1; 0.99 is not rounded up.
    EXPECT_FALSE(grid.AddSightSource(3, 3, 0.99f, PLAYER, 1));
    // Comparisons with NaN are false, so a test of the form radius < 1 alone would let it through.
    EXPECT_FALSE(grid.AddSightSource(3, 3, std::nanf(""), PLAYER, 1));
    EXPECT_EQ(grid.GetNumSightSources(), 0);
    // Player -1 is no owner: its source is kept but sees nothing.
    EXPECT_TRUE(grid.AddSightSource(3, 3, 2.0f, -1, 1));
    EXPECT_FALSE(grid.IsTileVisible(3, 3, -1));
    EXPECT_FALSE(grid.IsTileExplored(3, 3, -1));
    // The source at (3, 3) has the same id but belongs to player -1, so the player has to match as
    // well.
    EXPECT_FALSE(grid.RemoveSightSource(3, 3, PLAYER, 1));
    EXPECT_FALSE(grid.ResizeSightSource(2.0f, PLAYER, 99));
    // A huge radius or far-away tile clips, not overflows.
    EXPECT_TRUE(grid.AddSightSource(0, 0, 3.0e9f, PLAYER, 2));
    // 3.0e9 does not fit in an int32_t, so the radius has to be limited before it is turned into
    // tile numbers.
    EXPECT_TRUE(grid.IsTileVisible(7, 7, PLAYER));
    // The new tile is far outside the map, yet the move succeeds and the old square is withdrawn.
    EXPECT_TRUE(grid.MoveSightSource(0, 0, 2147483000, 5, 2.0f, PLAYER, 2));
    EXPECT_FALSE(grid.IsTileVisible(7, 7, PLAYER));
    EXPECT_NE(log.Read().find("ERROR: CTileVisibilityGrid::Initialize: map size 0 x 5 refused"), std::string::npos);
}

TEST(TileVisibilityGrid, SightCountsAddRemoveMoveAndResize)
{
    CTileVisibilityGrid grid;
    ASSERT_EQ(grid.Initialize(24, 24, 4, 4), S_OK);

    // Two sources on one tile.
    ASSERT_TRUE(grid.AddSightSource(5, 5, 1.0f, PLAYER, 1));
    ASSERT_TRUE(grid.AddSightSource(5, 5, 1.0f, PLAYER, 2));
    EXPECT_EQ(SightCount(grid, 5, 5, PLAYER), 2);
    ASSERT_TRUE(grid.RemoveSightSource(5, 5, PLAYER, 1));
    // The count dropped from 2 to 1, and one remaining source is enough to keep the tile visible.
    EXPECT_TRUE(grid.IsTileVisible(5, 5, PLAYER));
    // -1, -1 finds the source wherever it stands.
    ASSERT_TRUE(grid.RemoveSightSource(-1, -1, PLAYER, 2));
    EXPECT_FALSE(grid.IsTileVisible(5, 5, PLAYER));
    EXPECT_TRUE(grid.IsTileExplored(5, 5, PLAYER));
    // Fog is 0.75 on a tile explored but not seen now and 1.0 on one never explored. The
    // reveal-all check further down shows 0.0 for a visible tile.
    EXPECT_EQ(grid.GetFogLevel(5, 5, PLAYER), 0.75f);
    EXPECT_EQ(grid.GetFogLevel(15, 15, PLAYER), 1.0f);

    // A radius-2 move one column east withdraws column 8, adds column 13.
    ASSERT_TRUE(grid.AddSightSource(10, 10, 2.0f, PLAYER, 3));
    // Radius 2 covers columns 8 to 12 around x 10 and 9 to 13 around x 11. The four shared columns
    // must keep a count of 1, neither losing nor doubling it.
    ASSERT_TRUE(grid.MoveSightSource(10, 10, 11, 10, 2.0f, PLAYER, 3));
    for (int32_t y = 8; y <= 12; ++y) {
        EXPECT_EQ(SightCount(grid, 8, y, PLAYER), 0);
        EXPECT_EQ(SightCount(grid, 13, y, PLAYER), 1);
        for (int32_t x = 9; x <= 12; ++x) {
            EXPECT_EQ(SightCount(grid, x, y, PLAYER), 1);
        }
    }
    // Resizing 3 -> 1 withdraws the rings at distances 2 and 3.
    ASSERT_TRUE(grid.ResizeSightSource(3.0f, PLAYER, 3));
    ASSERT_TRUE(grid.ResizeSightSource(1.0f, PLAYER, 3));
    // These bounds are the full radius-3 square around (11, 10), so a ring left behind by the
    // resize would be found.
    for (int32_t x = 8; x <= 14; ++x) {
        for (int32_t y = 7; y <= 13; ++y) {
            const int32_t d = std::max(std::abs(x - 11), std::abs(y - 10));
            EXPECT_EQ(SightCount(grid, x, y, PLAYER), d <= 1 ? 1 : 0) << x << "," << y;
        }
    }
    // A radius below 1 turns a move or resize into a removal.
    ASSERT_TRUE(grid.ResizeSightSource(0.0f, PLAYER, 3));
    EXPECT_EQ(grid.GetNumSightSources(), 0);
    // A move of a missing source adds it; old tile -1 adds it too.
    EXPECT_TRUE(grid.MoveSightSource(1, 1, 20, 20, 1.0f, PLAYER, 4));
    EXPECT_TRUE(grid.MoveSightSource(-1, -1, 2, 2, 1.0f, PLAYER, 5));
    EXPECT_EQ(grid.GetNumSightSources(), 2);
    // Source 4 stands on this tile, and 0.5 is below the smallest radius, so the move removes it
    // and leaves source 5.
    EXPECT_TRUE(grid.MoveSightSource(20, 20, 20, 20, 0.5f, PLAYER, 4));
    EXPECT_EQ(grid.GetNumSightSources(), 1);
    EXPECT_FALSE(grid.IsTileVisible(20, 20, PLAYER));

    // A withdrawal with no addition leaves -1 and explores the tile.
    grid.ApplySightCircle(22, 2, false, 0.5f, PLAYER + 1);
    // The count is not held at 0 but goes negative, and a tile is visible only with a count above
    // 0.
    EXPECT_EQ(SightCount(grid, 22, 2, PLAYER + 1), -1);
    EXPECT_TRUE(grid.IsTileExplored(22, 2, PLAYER + 1));
    EXPECT_FALSE(grid.IsTileVisible(22, 2, PLAYER + 1));
    // With sectors of 4, tile (22, 2) lies in sector (22 / 4, 2 / 4) = (5, 0).
    EXPECT_EQ(grid.GetSectorExploredCount(5, 0, PLAYER + 1), 1);
}

TEST(TileVisibilityGrid, FogEdgeCodesFromNeighbours)
{
    struct SCase
    {
        const char* name;
        std::vector<int32_t> explored;   // direction codes of explored neighbours
        int32_t code;
    };
    const SCase cases[] = {
        {"all around", {0, 1, 2, 3, 4, 5, 6, 7}, 14},
        {"alone", {}, 14},
        {"north only", {0}, 0},
        {"east only", {6}, 1},
        {"south only", {4}, 6},
        {"west only", {2}, 7},
        {"north-east only", {7}, 2},
        {"south-east only", {5}, 3},
        {"north-west only", {1}, 8},
        {"south-west only", {3}, 9},
        {"north and west, not between", {0, 2}, 10},
        {"south and west, not between", {4, 2}, 11},
        {"east and north, not between", {6, 0}, 4},
        {"east and south, not between", {6, 4}, 5},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTileVisibilityGrid grid;
        ASSERT_EQ(grid.Initialize(9, 9, 3, 3), S_OK);
        // The middle tile must be explored itself, or its code would be 13 for any set of
        // neighbours.
        ExploreTile(grid, 4, 4, PLAYER);
        for (int32_t d : c.explored) {
            ExploreTile(grid, 4 + STEP_X[d], 4 + STEP_Y[d], PLAYER);
        }
        EXPECT_EQ(grid.ComputeFogEdgeCode(4, 4, PLAYER), float(c.code));
        // GetFogEdgeCode takes no player, so it is read right after the code was computed for
        // PLAYER.
        EXPECT_EQ(grid.GetFogEdgeCode(4, 4), c.code);
        EXPECT_EQ(grid.ComputeFogEdgeCode(0, 0, PLAYER), 13.0f);
        // Column 9 is outside the 9-wide map and gives 14, unlike the unexplored tile (0, 0)
        // inside it, which gives 13.
        EXPECT_EQ(grid.ComputeFogEdgeCode(9, 0, PLAYER), 14.0f);
        EXPECT_EQ(grid.GetFogEdgeCode(-1, 4), 14);
        // Reveal all: every tile explored, every neighbour counts.
        grid.SetRevealAll(true);
        EXPECT_EQ(grid.ComputeFogEdgeCode(0, 0, PLAYER), 14.0f);
        EXPECT_TRUE(grid.IsTileVisible(8, 8, PLAYER + 5));
        EXPECT_EQ(grid.GetFogLevel(8, 8, PLAYER + 5), 0.0f);
    }
}

TEST(TileVisibilityGrid, SectorFlagsFollowTouches)
{
    // 10 x 7 with sectors of 4: the partial last sectors get cells too.
    CTileVisibilityGrid grid;
    ASSERT_EQ(grid.Initialize(10, 7, 4, 4), S_OK);
    // The divisions round up: 10 / 4 gives 3 sectors across and 7 / 4 gives 2 down.
    EXPECT_EQ(grid.GetSectorsAcross(), 3);
    EXPECT_EQ(grid.GetSectorsDown(), 2);
    EXPECT_TRUE(grid.IsSectorFogDirty(2, 1));
    EXPECT_FALSE(grid.IsSectorViewDirty(2, 1));   // SetAllSectorFlags clears view dirty

    // Initialize leaves the fog flags set. They are cleared here so that those found below come
    // from the new source.
    grid.SetAllSectorFlags(false);
    ASSERT_TRUE(grid.AddSightSource(9, 6, 1.0f, PLAYER, 1));
    // The source covers x 8 to 10 and y 5 to 7, but the map ends at x 9 and y 6, which leaves 2 x
    // 2 tiles.
    EXPECT_EQ(grid.GetSectorExploredCount(2, 1, PLAYER), 4);
    EXPECT_EQ(grid.GetSectorExploredCount(2, 0, PLAYER), 0);
    EXPECT_TRUE(grid.HasExploredInSector(2, 1, PLAYER));
    EXPECT_FALSE(grid.HasExploredInSector(0, 0, PLAYER));
    // No tile of sector (1, 0) changed, but it touches sector (2, 1) at a corner. Neighbours are
    // marked too, because the edge code of a tile depends on tiles across the sector border.
    EXPECT_TRUE(grid.IsSectorFogDirty(1, 0));
    EXPECT_FALSE(grid.IsSectorFogDirty(0, 0));
    EXPECT_FALSE(grid.IsSectorFogDirty(3, 1));

    grid.ClearSectorFogDirty(2, 1);
    EXPECT_FALSE(grid.IsSectorFogDirty(2, 1));
    grid.MarkSectorsViewDirtyAround(0, 0);
    // Sector (1, 1) meets (0, 0) at a corner and is marked, while (2, 0) is two sectors away and
    // is not.
    EXPECT_TRUE(grid.IsSectorViewDirty(1, 1));
    EXPECT_FALSE(grid.IsSectorViewDirty(2, 0));
    grid.ClearSectorViewDirty(1, 1);
    EXPECT_FALSE(grid.IsSectorViewDirty(1, 1));
    grid.ClearSectorViewDirty(-4, 9);   // outside: nothing
    EXPECT_FALSE(grid.IsSectorViewDirty(-4, 9));
}

TEST(TileVisibilityGrid, SaveAndLoadKeepExploredAndDropSight)
{
    CTileVisibilityGrid grid;
    ASSERT_EQ(grid.Initialize(12, 9, 4, 4), S_OK);
    ASSERT_TRUE(grid.AddSightSource(3, 3, 2.0f, PLAYER, 1));
    ASSERT_TRUE(grid.AddSightSource(10, 7, 1.0f, PLAYER + 1, 2));
    CSaveArchive out(4096, 4096, "Fog", 1, 1, 1);
    ASSERT_EQ(grid.Save(&out), S_OK);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    ASSERT_EQ(out.GetBuffer(&bytes, &length), 1);
    const std::vector<uint8_t> stream(bytes, bytes + length);

    CTileVisibilityGrid loaded;
    // The grid is given the same size and sector side as the saved one before loading.
    ASSERT_EQ(loaded.Initialize(12, 9, 4, 4), S_OK);
    CSaveArchive in(4096, 4096, "Fog", 1, 1, 0);
    ASSERT_EQ(in.OpenFromMemory(stream.data(), stream.size(), 0, 1), 1);
    ASSERT_EQ(loaded.Load(&in), S_OK);
    for (int32_t x = 0; x < 12; ++x) {
        for (int32_t y = 0; y < 9; ++y) {
            EXPECT_EQ(loaded.IsTileExplored(x, y, PLAYER), grid.IsTileExplored(x, y, PLAYER));
            EXPECT_EQ(loaded.IsTileExplored(x, y, PLAYER + 1), grid.IsTileExplored(x, y, PLAYER + 1));
            // Sources are not brought back by Load, so no tile may be visible even where it is
            // explored.
            EXPECT_FALSE(loaded.IsTileVisible(x, y, PLAYER));
        }
    }
    EXPECT_EQ(loaded.GetSectorExploredCount(0, 0, PLAYER), grid.GetSectorExploredCount(0, 0, PLAYER));
    // The source at (10, 7) covers rows 6 to 8, but sector row 1 ends at y 7, so 3 x 2 tiles count
    // here and row 8 belongs to the sector below.
    EXPECT_EQ(loaded.GetSectorExploredCount(2, 1, PLAYER + 1), 6);   // x 9..11, y 6..7
    // Sight comes back with its source.
    ASSERT_TRUE(loaded.AddSightSource(3, 3, 2.0f, PLAYER, 1));
    // A count of 2 would mean that the old sight had been loaded along with the explored tiles.
    EXPECT_EQ(SightCount(loaded, 3, 3, PLAYER), 1);

    // Every truncation fails and leaves the grid as it was.
    CTestLog log;
    for (size_t cut = 0; cut < stream.size(); cut += 7) {
        CTileVisibilityGrid target;
        ASSERT_EQ(target.Initialize(12, 9, 4, 4), S_OK);
        // This mark belongs to a player the stream knows nothing of, so it can only remain if the
        // failed load left the grid alone.
        ExploreTile(target, 11, 8, PLAYER + 3);
        CSaveArchive partial(4096, 4096, "Fog", 1, 1, 0);
        // A cut that the archive refuses to open never gets as far as Load, so there is nothing to
        // check for it.
        if (partial.OpenFromMemory(stream.data(), cut, 0, 1) != 1) {
            continue;
        }
        EXPECT_EQ(target.Load(&partial), E_FAIL) << cut;
        EXPECT_TRUE(target.IsTileExplored(11, 8, PLAYER + 3));
        EXPECT_FALSE(target.IsTileExplored(3, 3, PLAYER));
    }
    EXPECT_EQ(grid.Save(nullptr), E_INVALIDARG);
    EXPECT_EQ(grid.Load(nullptr), E_INVALIDARG);
}

TEST(TileVisibilityGrid, RandomWalksMatchRecomputation)
{
    // Neither side is a multiple of 4, so the comparison takes in partial sectors at both far
    // borders.
    constexpr int32_t WIDTH = 19;
    constexpr int32_t HEIGHT = 13;
    constexpr int32_t SECTOR = 4;
    const float radii[] = {1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 4.0f};
    // A fixed seed repeats the same operations on each run, so the step number in a failure
    // message can be reached again.
    platform::CrtSrand(20261213);
    const auto random = [](int32_t n) { return platform::CrtRand() % n; };

    CTileVisibilityGrid grid;
    ASSERT_EQ(grid.Initialize(WIDTH, HEIGHT, SECTOR, SECTOR), S_OK);
    CReferenceFog reference(WIDTH, HEIGHT, SECTOR);
    std::vector<SSightSource> sources;   // the model's live sources
    int32_t nextId = 1;

    for (int32_t step = 0; step < 400; ++step) {
        // Without a live source the only possible operation is to add one. This also keeps
        // random() from being called with 0, which would divide by zero.
        const int32_t op = sources.empty() ? 0 : random(5);
        const int32_t player = random(3);
        if (op == 0) {
            // Values in a braced list are evaluated from left to right, so the random numbers go
            // to the same members on each run.
            SSightSource s{random(WIDTH), random(HEIGHT), radii[random(6)], nextId++, player};
            ASSERT_TRUE(grid.AddSightSource(s.m_X, s.m_Y, s.m_Radius, s.m_Player, s.m_Id));
            sources.push_back(s);
            reference.Cover(s);
        } else if (op == 1 || op == 2) {
            // Mostly short steps, sometimes a jump across the map.
            SSightSource& s = sources[size_t(random(int32_t(sources.size())))];
            int32_t x = s.m_X + random(3) - 1;
            int32_t y = s.m_Y + random(3) - 1;
            if (op == 2) {
                x = random(WIDTH);
                y = random(HEIGHT);
            }
            // A short step from a border tile can leave the map by one, and the model expects its
            // sources to stand inside.
            x = std::clamp(x, 0, WIDTH - 1);
            y = std::clamp(y, 0, HEIGHT - 1);
            const float radius = random(4) == 0 ? radii[random(6)] : s.m_Radius;
            // The grid is told the old position, so the model's copy is updated only after this
            // call.
            ASSERT_TRUE(grid.MoveSightSource(s.m_X, s.m_Y, x, y, radius, s.m_Player, s.m_Id));
            s.m_X = x;
            s.m_Y = y;
            s.m_Radius = radius;
            reference.Cover(s);
        } else if (op == 3) {
            SSightSource& s = sources[size_t(random(int32_t(sources.size())))];
            s.m_Radius = radii[random(6)];
            // The resize names no tile; the source is found by player and id.
            ASSERT_TRUE(grid.ResizeSightSource(s.m_Radius, s.m_Player, s.m_Id));
            reference.Cover(s);
        } else {
            const size_t index = size_t(random(int32_t(sources.size())));
            const SSightSource s = sources[index];
            // Both ways to remove a source are used, by tile and by id alone, and must have the
            // same effect.
            ASSERT_TRUE(random(2) == 0 ? grid.RemoveSightSource(s.m_X, s.m_Y, s.m_Player, s.m_Id)
                                       : grid.RemoveSightSourceById(s.m_Player, s.m_Id));
            sources.erase(sources.begin() + std::ptrdiff_t(index));
        }
        ASSERT_EQ(grid.GetNumSightSources(), int32_t(sources.size()));

        // The full comparison runs on steps 19, 39 and so on, 20 times in all, because the model
        // walks the whole source list for each tile.
        if (step % 20 != 19) {
            continue;
        }
        for (int32_t p = 0; p < 3; ++p) {
            for (int32_t x = 0; x < WIDTH; ++x) {
                for (int32_t y = 0; y < HEIGHT; ++y) {
                    const int32_t count = reference.Count(sources, x, y, p);
                    ASSERT_EQ(SightCount(grid, x, y, p), count) << "step " << step << " tile " << x << "," << y;
                    ASSERT_EQ(grid.IsTileVisible(x, y, p), count > 0);
                    ASSERT_EQ(grid.IsTileExplored(x, y, p), reference.Explored(x, y, p));
                }
            }
            for (int32_t sx = 0; sx < grid.GetSectorsAcross(); ++sx) {
                for (int32_t sy = 0; sy < grid.GetSectorsDown(); ++sy) {
                    // Edge codes are read without naming a player, so those of all sectors are
                    // computed for p before the loop below reads them.
                    grid.ComputeSectorFogEdges(sx, sy, p);
                    ASSERT_EQ(grid.GetSectorExploredCount(sx, sy, p), reference.SectorCount(sx, sy, p));
                }
            }
            for (int32_t x = 0; x < WIDTH; ++x) {
                for (int32_t y = 0; y < HEIGHT; ++y) {
                    ASSERT_EQ(grid.GetFogEdgeCode(x, y), reference.EdgeCode(x, y, p))
                        << "step " << step << " player " << p << " tile " << x << "," << y;
                }
            }
        }
    }
}
