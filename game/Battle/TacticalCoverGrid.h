#pragma once

#include <cstdint>
#include <vector>

class CTacticalBattle;
class CTacticalUnit;

// Where the units of a battle stand, as seen by one unit: per tile of the
// battle map, the first live unit standing exactly there, the first live unit
// other than that one whose footprint covers it, and whether a unit of
// another owner covers it; and the unit's base step cost. A highlight pass
// asks these for every tile; the grid answers in constant time what a walk
// over every unit (or a stat look-up) answers.
//
// A snapshot: valid only while no unit of the battle moves, arrives or
// leaves. Borrows the units it lists.
//
// Threads: main thread, like the battle it reads.
class CTacticalCoverGrid
{
public:
    // The map's size in tiles; the units live in the battle, self excluded.
    CTacticalCoverGrid(const CTacticalBattle& battle, const CTacticalUnit& self, int32_t width, int32_t height);

    // Null off the grid or where no unit stands; the unit itself counts.
    CTacticalUnit* FindUnitStandingOn(int32_t x, int32_t y) const;
    // Null off the grid or where no other unit stands.
    CTacticalUnit* FindOtherUnitCovering(int32_t x, int32_t y) const;
    // A unit of another owner covers one of the 8 tiles around (x, y) that
    // lie on the map.
    int32_t IsEnemyAdjacentToTile(int32_t x, int32_t y) const;
    // Some object of the unit's map (a unit, a prop, anything filed on it)
    // stands on the tile; true off the grid, where the grid cannot say. A
    // path search skips the map's object query on a tile this denies.
    bool HasObjectFiledAt(int32_t x, int32_t y) const;
    // The unit's base step cost when the grid was made.
    int32_t GetBaseStepCost() const { return m_BaseStepCost; }

private:
    bool IsOnGrid(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < m_Width && y < m_Height; }
    // IsEnemyAdjacentToTile worked out from the covers around the tile.
    int32_t ScanForAdjacentEnemy(int32_t x, int32_t y) const;

    int32_t m_Width;
    int32_t m_Height;
    int32_t m_BaseStepCost;
    std::vector<CTacticalUnit*> m_Standing;   // row by row; borrowed
    std::vector<CTacticalUnit*> m_Covering;   // row by row; borrowed
    std::vector<uint8_t> m_EnemyCovers;       // row by row
    std::vector<uint8_t> m_EnemyAdjacent;     // row by row: IsEnemyAdjacentToTile on the grid
    std::vector<uint8_t> m_Filed;             // row by row: HasObjectFiledAt on the grid
};
