#pragma once

#include <cstdint>
#include <vector>

class CSceneNode;
class IScene;

// The world map's ground graphics built as the world map view builds them:
// the view's five sector grids (terrain, water, cliffs, chasm edges, zones
// of control) handed to the map graphic initialisation process, which the
// process manager updates once as the shell's frame would; then, frame by
// frame, each terrain's second set-up step until all have finished, as the
// view's finishing process asks of it.
//
// Owns one reference to every graphic in its grids. Threads: the game
// thread.
class CWorldCheckMap
{
public:
    static constexpr int32_t GRID_COUNT = 5;

    CWorldCheckMap() = default;
    ~CWorldCheckMap();
    CWorldCheckMap(const CWorldCheckMap&) = delete;
    CWorldCheckMap& operator=(const CWorldCheckMap&) = delete;

    // The world's sector mapper and map are the running game's; the scene
    // is borrowed and outlives the graphics' use. False, with an "ERROR: "
    // line, without a world map or when the process did not end.
    bool Build(IScene* scene);
    // Tries the second set-up step of every terrain that has not finished.
    // True once every terrain has.
    bool FinishTerrains(IScene* scene);
    // Lays the road pieces of every finished sector whose roads were
    // generated again since (a road changed on the map) before the meshes
    // existed, as the game's process does once they do.
    void LayGeneratedRoads();

    int32_t GetColumns() const { return m_Columns; }
    int32_t GetRows() const { return m_Rows; }
    // Borrowed; null outside the grid or where the factory made nothing.
    CSceneNode* GetGraphic(int32_t grid, int32_t column, int32_t row) const;
    // The graphics of one grid that were made.
    uint32_t CountGraphics(int32_t grid) const;

    // Every graphic let go, before the scene goes.
    void Release();

private:
    int32_t m_Columns = 0;
    int32_t m_Rows = 0;
    // Per grid, per column, per row; one reference each.
    std::vector<std::vector<CSceneNode*>> m_Entries[GRID_COUNT];
    // Per grid, the column pointers the process writes through.
    std::vector<CSceneNode**> m_ColumnPointers[GRID_COUNT];
    std::vector<uint8_t> m_TerrainFinished;   // per sector, column by column
};
