#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Map/TileValidator.h"

#include <cstddef>
#include <memory>

class CTacticalCoverGrid;
class CTacticalUnit;

// The highlight's validator while a tactical unit is selected: the free
// tiles the unit can reach with the moves it has. A pass floods the unit's
// step costs from its tile over the rectangle; each tile near enough for the
// moves then traces its way back through that cost field.
//
// Holds one reference on its unit for its whole life; the path finder only
// inside a pass. A pass takes the units where they stand at its beginning,
// like its cost field: nothing may move until it ends.
//
// Threads: main thread.
class CTacticalTileValidator : public CDefaultTileValidator
{
public:
    // The search flags of the reach flood.
    static constexpr uint32_t REACH_SEARCH_FLAGS = 137;

    CTacticalTileValidator(CSectorMapper* mapper, CTacticalUnit* unit);
    ~CTacticalTileValidator() override;
    CTacticalTileValidator(const CTacticalTileValidator&) = delete;
    CTacticalTileValidator& operator=(const CTacticalTileValidator&) = delete;

    // acceptAny skips the placement test and the unit's own tile test, and
    // measures the reach with the moves per turn instead of the moves left.
    // path holds the traced way; it stays empty for a tile refused before
    // the trace, one farther than the moves could walk among them.
    int32_t IsTileValid(int32_t x, int32_t y, std::deque<CGridPoint>& path, int32_t acceptAny) override;
    // E_FAIL when no path finder is free, with no unit or no mapper.
    HRESULT BeginValidation(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY) override;
    void EndValidation() override;

    // The map view's toggle: the unit's own tile is not rejected for the
    // unit standing on it.
    void SetOwnTileAllowed(int32_t allowed) { m_OwnTileAllowed = allowed != 0 ? 1 : 0; }

    // The reach rule: with m the budget rounded up, a way of pathTiles tiles
    // (start included) costing pathCost is within reach when it holds a tile,
    // m x moveCost >= pathCost and m + 1 >= pathTiles.
    static int32_t IsWithinReach(float budget, float moveCost, uint32_t pathCost, size_t pathTiles);
    // The tile part of that rule alone: a way of pathTiles tiles holds one
    // and at most m + 1.
    static bool HasFewEnoughTiles(float budget, size_t pathTiles);
    // The cost past which no way is accepted (IsWithinReach on the larger
    // of the unit's two budgets), for the flood to stop at.
    uint32_t GetReachCostLimit() const;

private:
    SmartPtr<CTacticalUnit> m_Unit;
    std::unique_ptr<CTacticalCoverGrid> m_Cover;   // inside a pass only
    int32_t m_OwnTileAllowed = 0;
};
