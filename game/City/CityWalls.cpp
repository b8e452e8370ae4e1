// The city's wall ring: the segments worked out on the quarter-tile grid
// around the hub and the improvements, the wall set they are drawn from, and
// the pieces, icons and selection decals each piece type takes.
#include "game/City/City.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/ISceneSink.h"
#include "game/City/CityBuildingManager.h"
#include "game/City/CityWallGrid.h"
#include "game/Objects/Improvement.h"
#include "game/Defs/City/CityWallSet.h"

namespace
{
// Marks every placement the improvement reports and skips those GetPlacement refuses. The mask
// goes through unchanged, so a zero mask makes the grid mark all four quarters of the tile.
void MarkWallFootprint(CCityWallGrid& grid, const CImprovement* improvement)
{
    if (improvement == nullptr) {
        return;
    }
    const int32_t count = improvement->GetPlacementCount();
    for (int32_t i = 0; i < count; ++i) {
        int32_t x = 0;
        int32_t y = 0;
        uint32_t mask = 0;
        if (improvement->GetPlacement(i, x, y, mask)) {
            grid.MarkWallSubTiles(x, y, mask);
        }
    }
}

// The piece groups of the wall set's lists.
enum EWallPieceGroup
{
    WALL_GROUP_NONE,
    WALL_GROUP_STRAIGHT,
    WALL_GROUP_INNER_CORNER,
    WALL_GROUP_OUTER_CORNER,
    WALL_GROUP_GATE,
    WALL_GROUP_FILLER,
};

// The gate's second cells (13, 15, 17, 19) take no piece: the first cell's
// gate spans both.
EWallPieceGroup GetWallPieceGroup(int32_t pieceType)
{
    if (pieceType >= 0 && pieceType <= 3) {
        return WALL_GROUP_STRAIGHT;
    }
    if (pieceType >= 4 && pieceType <= 7) {
        return WALL_GROUP_INNER_CORNER;
    }
    if (pieceType >= 8 && pieceType <= 11) {
        return WALL_GROUP_OUTER_CORNER;
    }
    // Types 13, 15, 17 and 19 match no test here and end as WALL_GROUP_NONE, which gives them
    // neither a piece nor an icon.
    if (pieceType == 12 || pieceType == 14 || pieceType == 16 || pieceType == 18) {
        return WALL_GROUP_GATE;
    }
    if (pieceType == CCityWallGrid::PIECE_FILLER) {
        return WALL_GROUP_FILLER;
    }
    return WALL_GROUP_NONE;
}

// An empty name counts as no name, so callers test for null alone.
const char* NonEmptyOrNull(const char* text)
{
    return text != nullptr && text[0] != '\0' ? text : nullptr;
}

// The group chooses both a list's length and its getter; entry is then wrapped into that length,
// so the same cell takes the same piece for as long as the list is unchanged. Null when the group
// has no list or the list is empty.
const char* PickWallPiece(const CCityWallSet& set, EWallPieceGroup group, int64_t entry)
{
    uint32_t count = 0;
    const char* (CCityWallSet::*get)(uint32_t) const = nullptr;
    switch (group) {
    case WALL_GROUP_STRAIGHT: count = set.GetStraightCount(); get = &CCityWallSet::GetStraight; break;
    case WALL_GROUP_INNER_CORNER: count = set.GetInnerCornerCount(); get = &CCityWallSet::GetInnerCorner; break;
    case WALL_GROUP_OUTER_CORNER: count = set.GetOuterCornerCount(); get = &CCityWallSet::GetOuterCorner; break;
    case WALL_GROUP_GATE: count = set.GetGateCount(); get = &CCityWallSet::GetGate; break;
    case WALL_GROUP_FILLER: count = set.GetFillerCount(); get = &CCityWallSet::GetFiller; break;
    case WALL_GROUP_NONE: break;
    }
    // An empty list must leave here, since the modulo below would divide by zero.
    if (count == 0 || get == nullptr) {
        return nullptr;
    }
    // Tiles left of or above the map's origin still pick an entry in range.
    const int64_t index = ((entry % int64_t(count)) + int64_t(count)) % int64_t(count);
    // With three entries, entry 7 gives index 1, and entry -1 gives (-1 + 3) % 3 = 2.
    return (set.*get)(uint32_t(index));
}

// One icon per group, so no entry is needed. Fillers and the gate's second cells have none and
// give null.
const char* PickWallIcon(const CCityWallSet& set, EWallPieceGroup group, bool selection)
{
    switch (group) {
    case WALL_GROUP_STRAIGHT:
        return NonEmptyOrNull(selection ? set.GetStraightSelectionIcon() : set.GetStraightIcon());
    case WALL_GROUP_INNER_CORNER:
        return NonEmptyOrNull(selection ? set.GetInnerCornerSelectionIcon() : set.GetInnerCornerIcon());
    case WALL_GROUP_OUTER_CORNER:
        return NonEmptyOrNull(selection ? set.GetOuterCornerSelectionIcon() : set.GetOuterCornerIcon());
    case WALL_GROUP_GATE:
        return NonEmptyOrNull(selection ? set.GetGateSelectionIcon() : set.GetGateIcon());
    case WALL_GROUP_FILLER:
    case WALL_GROUP_NONE:
        break;
    }
    return nullptr;
}
} // namespace

// Works the ring out anew from the current footprints: mark, fill, walk, then replace the
// segments. The early returns leave the existing segments and the dirty flags as they are.
void CCity::UpdateCityWalls()
{
    if (PeekWallSet() == nullptr) {
        return;
    }
    CCityWallGrid grid;
    if (grid.Allocate(m_TileMinX, m_TileMaxX, m_TileMinY, m_TileMaxY) == 0) {
        // A zero count tells an empty tile box, which is normal, from a box that was too large or
        // could not be allocated, which is logged.
        if (grid.GetRequestedCellCount() == 0) {
            return;   // no tiles yet
        }
        EchoDebugMessage("UpdateCityWalls - failed to allocate sub tile buffer of size: %ld for city: %s",
                         static_cast<long>(grid.GetRequestedCellCount()), m_Name.c_str());
        return;
    }
    // The hub counts once it is the city's; improvements are listed only
    // after they joined the city.
    if (m_Hub != nullptr && m_Hub->IsMarkedAsCityHub()) {
        MarkWallFootprint(grid, m_Hub);
    }
    {
        // Held only while the list is read; it is released before the building manager is asked
        // for its queue.
        CRecursiveLockGuard hold(m_ImprovementLock);
        for (const CImprovement* improvement : m_Improvements) {
            MarkWallFootprint(grid, improvement);
        }
    }
    // Queued improvements stand on their lots already: the ring closes
    // around them too.
    if (m_BuildingManager != nullptr) {
        std::vector<CImprovement*> queued;
        m_BuildingManager->CollectQueuedImprovements(queued);
        for (CImprovement* improvement : queued) {
            MarkWallFootprint(grid, improvement);
            // The collected list carries a reference for each improvement, given back once its
            // footprint is marked.
            improvement->Release();
        }
    }
    // Gaps are filled before the walk because the wall codes are read from neighbouring cells: a
    // notch filled later would leave codes that no longer fit the footprint.
    grid.FillWallGaps();
    grid.CalcWallDirections(m_Name.c_str());
    BuildWallSegments(grid);
    m_TerritoryDirty = 1;
    m_VisibilityDirty = 1;
}

void CCity::BuildWallSegments(const CCityWallGrid& grid)
{
    // The old graphics go first, while m_WallSegments still names their nodes; after the swap the
    // city would have lost those pointers.
    ClearWallGraphics();
    std::vector<SCityWallSegment> segments;
    grid.CollectSegments(segments);
    // The new list is built before the lock is taken, so readers wait only for the swap. The guard
    // is declared after the vector and so is destroyed first: the old segments are freed with the
    // lock already released.
    CRecursiveLockGuard hold(m_WallLock);
    m_WallSegments.swap(segments);
}

// The city holds one reference on its wall set. Null leaves it without one, and UpdateCityWalls
// then does nothing. The segments are not rebuilt here; only the dirty flags are set.
void CCity::SetWallSet(CCityWallSet* wallSet)
{
    if (m_WallSet == wallSet) {
        return;
    }
    // The new reference is taken before the old one is given up.
    if (wallSet != nullptr) {
        wallSet->AddRef();
    }
    ReleaseAndNull(m_WallSet);
    m_WallSet = wallSet;
    m_TerritoryDirty = 1;
    m_VisibilityDirty = 1;
}

// Borrowed: no reference is added. Null when no set is held or the held object is not a
// CCityWallSet.
CCityWallSet* CCity::PeekWallSet() const
{
    return dynamic_cast<CCityWallSet*>(m_WallSet);
}

// The cell's position chooses among the group's pieces, so neighbouring cells vary: one row down
// moves one entry on, one column right moves two. Column 3, row 5 gives entry 11, which in a list
// of four is index 3. A nonzero fire reads the wall of fire's set instead of the city's own.
const char* CCity::GetWallPiece(int32_t pieceType, int32_t column, int32_t row, int32_t fire) const
{
    const EWallPieceGroup group = GetWallPieceGroup(pieceType);
    const int64_t entry = int64_t(row) + 2 * int64_t(column);
    if (fire == 0) {
        const CCityWallSet* set = PeekWallSet();
        return set != nullptr ? PickWallPiece(*set, group, entry) : nullptr;
    }
    SmartPtr<CCityWallSet> fireSet;
    fireSet.Attach(FindCityWallSet(WALL_OF_FIRE_SET));
    // The definition list keeps the set and its names alive after this
    // reference goes.
    return fireSet ? PickWallPiece(*fireSet, group, entry) : nullptr;
}

const char* CCity::GetWallIcon(int32_t pieceType, int32_t fire) const
{
    const EWallPieceGroup group = GetWallPieceGroup(pieceType);
    if (fire == 0) {
        const CCityWallSet* set = PeekWallSet();
        return set != nullptr ? PickWallIcon(*set, group, false) : nullptr;
    }
    SmartPtr<CCityWallSet> fireSet;
    fireSet.Attach(FindCityWallSet(WALL_OF_FIRE_SET));
    return fireSet ? PickWallIcon(*fireSet, group, false) : nullptr;
}

const char* CCity::GetWallSelectionIcon(int32_t pieceType) const
{
    const CCityWallSet* set = PeekWallSet();
    return set != nullptr ? PickWallIcon(*set, GetWallPieceGroup(pieceType), true) : nullptr;
}

// Replaces the contents of out with a copy taken under the lock, so the caller can go through it
// without holding m_WallLock.
void CCity::CopyWallSegments(std::vector<SCityWallSegment>& out) const
{
    CRecursiveLockGuard hold(m_WallLock);
    out = m_WallSegments;
}

int32_t CCity::GetWallSegmentCount() const
{
    CRecursiveLockGuard hold(m_WallLock);
    return int32_t(m_WallSegments.size());
}

// Only the selection decals are switched; the segments stay in the list, and their icons and
// models are not touched here.
void CCity::HideWallSegments()
{
    m_WallDisplayMode = WALL_DISPLAY_HIDDEN;
    CRecursiveLockGuard hold(m_WallLock);
    ISceneSink& sink = GetSceneSink();
    for (const SCityWallSegment& segment : m_WallSegments) {
        if (segment.selectionIcon != nullptr) {
            sink.ShowNode(segment.selectionIcon, false);
        }
    }
}

void CCity::ShowWallSegments()
{
    m_WallDisplayMode = WALL_DISPLAY_NORMAL;
    CRecursiveLockGuard hold(m_WallLock);
    ISceneSink& sink = GetSceneSink();
    for (const SCityWallSegment& segment : m_WallSegments) {
        if (segment.selectionIcon != nullptr) {
            sink.ShowNode(segment.selectionIcon, true);
        }
    }
}

void CCity::SetWallsHidden(int32_t value)
{
    // Acts only on a change: going from 0 to 1 hides, a second 1 does nothing, and 0 shows again
    // only after a nonzero value. Another nonzero value, such as 2 after 1, hides once more.
    if (value != 0 && value != m_WallsHidden) {
        HideWallSegments();
    } else if (value == 0 && m_WallsHidden != 0) {
        ShowWallSegments();
    }
    m_WallsHidden = value;
}
