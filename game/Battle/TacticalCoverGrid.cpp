/*
 * Turns one walk over the battle's units and one over the map's objects into per-tile tables, so
 * later queries are mostly a bounds check and an array read. The constructor fills the tables in
 * order: standing and covering units first, then filed objects, then enemy adjacency, which is
 * derived from the finished enemy covers. Nothing updates them afterwards, so a unit that moves
 * makes the answers stale.
 */
#include "game/Battle/TacticalCoverGrid.h"

#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalUnit.h"

#include "engine/BasicGameObjectFunctor.h"
#include "engine/SectorMapper.h"

#include <algorithm>

namespace
{
// Marks the tile of every object the walk visits, destroyed and unregistered
// ones too: a mark only sends a tile to the full query.
class CMarkObjectTilesFunctor : public IBasicGameObjectBaseFunctor
{
public:
    CMarkObjectTilesFunctor(std::vector<uint8_t>& marks, int32_t width, int32_t height)
        : m_Marks(marks), m_Width(width), m_Height(height)
    {
    }
    void Visit(CBasicGameObject* object) override
    {
        const int32_t x = object->GetTileX();
        const int32_t y = object->GetTileY();
        // Objects outside the grid are dropped, as their index would miss the array or land in
        // another row.
        if (x >= 0 && y >= 0 && x < m_Width && y < m_Height) {
            m_Marks[size_t(y) * size_t(m_Width) + size_t(x)] = 1;
        }
    }

private:
    // Borrowed: the array must outlive the functor and already hold width x height entries.
    std::vector<uint8_t>& m_Marks;
    int32_t m_Width;
    int32_t m_Height;
};
} // namespace

CTacticalCoverGrid::CTacticalCoverGrid(const CTacticalBattle& battle, const CTacticalUnit& self, int32_t width,
                                       int32_t height)
    : m_Width(std::max(0, width)), m_Height(std::max(0, height)), m_BaseStepCost(self.GetBaseStepCost())
{
    // Both sizes were clamped to 0 or more, so a negative one gives empty tables instead of a huge
    // count.
    const size_t tiles = size_t(m_Width) * size_t(m_Height);
    m_Standing.assign(tiles, nullptr);
    m_Covering.assign(tiles, nullptr);
    m_EnemyCovers.assign(tiles, 0);
    const int32_t owner = self.CBasicGameObject::GetOwner();
    for (CTacticalUnit* unit : battle.GetUnits()) {
        if (unit == nullptr || !unit->IsRegistered() || unit->CBasicGameObject::IsDestroyed()) {
            continue;
        }
        const int32_t ux = unit->CBasicGameObject::GetTileX();
        const int32_t uy = unit->CBasicGameObject::GetTileY();
        // The battle's order decides which unit a tile reports.
        if (IsOnGrid(ux, uy) && m_Standing[size_t(uy) * size_t(m_Width) + size_t(ux)] == nullptr) {
            m_Standing[size_t(uy) * size_t(m_Width) + size_t(ux)] = unit;
        }
        // This skip comes after the standing table is written: the unit itself can be found
        // standing on its tile, but never counts as covering one or as an enemy.
        if (unit == &self) {
            continue;
        }
        const int32_t radius = unit->GetFootprintRadius();
        const bool enemy = unit->CBasicGameObject::GetOwner() != owner;
        // The footprint is a square clipped to the grid: radius 1 at (0, 0) spans nine tiles, of
        // which four are kept.
        for (int32_t y = uy - radius; y <= uy + radius; ++y) {
            for (int32_t x = ux - radius; x <= ux + radius; ++x) {
                if (!IsOnGrid(x, y)) {
                    continue;
                }
                const size_t index = size_t(y) * size_t(m_Width) + size_t(x);
                if (m_Covering[index] == nullptr) {
                    m_Covering[index] = unit;
                }
                // Set even when an earlier unit already holds the covering slot, so an enemy
                // overlapping a friend still counts.
                if (enemy) {
                    m_EnemyCovers[index] = 1;
                }
            }
        }
    }
    // What the unit's map files where: without the map every tile counts as
    // filed, so every query still runs.
    if (CSectorMapper* mapper = self.GetSectorMapper(); mapper != nullptr && tiles != 0) {
        m_Filed.assign(tiles, 0);
        CMarkObjectTilesFunctor mark(m_Filed, m_Width, m_Height);
        mapper->ForEachObjectInRect(0, 0, m_Width - 1, m_Height - 1, &mark);
    } else {
        m_Filed.assign(tiles, 1);
    }
    // Every step a flood weighs asks this: once per tile here rather than
    // eight look-ups a step.
    m_EnemyAdjacent.assign(tiles, 0);
    // Needs the enemy covers of all units, so it cannot be merged into the unit loop above.
    for (int32_t y = 0; y < m_Height; ++y) {
        for (int32_t x = 0; x < m_Width; ++x) {
            m_EnemyAdjacent[size_t(y) * size_t(m_Width) + size_t(x)] = uint8_t(ScanForAdjacentEnemy(x, y));
        }
    }
}

CTacticalUnit* CTacticalCoverGrid::FindUnitStandingOn(int32_t x, int32_t y) const
{
    return IsOnGrid(x, y) ? m_Standing[size_t(y) * size_t(m_Width) + size_t(x)] : nullptr;
}

CTacticalUnit* CTacticalCoverGrid::FindOtherUnitCovering(int32_t x, int32_t y) const
{
    return IsOnGrid(x, y) ? m_Covering[size_t(y) * size_t(m_Width) + size_t(x)] : nullptr;
}

bool CTacticalCoverGrid::HasObjectFiledAt(int32_t x, int32_t y) const
{
    // The bounds test must come first, as it keeps the array read from running off the grid.
    return !IsOnGrid(x, y) || m_Filed[size_t(y) * size_t(m_Width) + size_t(x)] != 0;
}

int32_t CTacticalCoverGrid::IsEnemyAdjacentToTile(int32_t x, int32_t y) const
{
    // A tile just off the map may still touch one on it.
    return IsOnGrid(x, y) ? m_EnemyAdjacent[size_t(y) * size_t(m_Width) + size_t(x)] : ScanForAdjacentEnemy(x, y);
}

int32_t CTacticalCoverGrid::ScanForAdjacentEnemy(int32_t x, int32_t y) const
{
    for (int32_t ny = y - 1; ny <= y + 1; ++ny) {
        for (int32_t nx = x - 1; nx <= x + 1; ++nx) {
            // The centre tile is left out: an enemy covering only (3, 3) gives 1 for (2, 2) but 0
            // for (3, 3).
            if ((nx != x || ny != y) && IsOnGrid(nx, ny) && m_EnemyCovers[size_t(ny) * size_t(m_Width) + size_t(nx)] != 0) {
                return 1;
            }
        }
    }
    return 0;
}
