/*
 * Holds the ground graphics of the running world in five grids of sectors and brings them to a
 * drawable state. Build sizes the grids from the sector mapper and lets one process, run by a
 * local process manager, fill them through raw column pointers. FinishTerrains is then called
 * repeatedly until it returns true, and LayGeneratedRoads looks after sectors that got past that
 * point. The grids own their entries, so Release has to run before the scene goes.
 */
#include "tools/worldcheck/WorldCheckMap.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Process.h"
#include "engine/Core/ProcessManager.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SceneNode.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/SceneNodes/RoadGraphic.h"
#include "game/SceneNodes/SectorGraphicsFactory.h"
#include "game/SceneNodes/TerrainGraphic.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"
#include "game/processes/MapGraphicInitData.h"
#include "game/processes/MapGraphicInitializationProcess.h"

#include <memory>
#include <utility>

namespace
{
// The shell's frame step, in milliseconds, for the process's one update.
constexpr uint32_t WORLD_CHECK_PROCESS_STEP_MS = 33;
} // namespace

CWorldCheckMap::~CWorldCheckMap()
{
    Release();
}

bool CWorldCheckMap::Build(IScene* scene)
{
    // A second Build starts from empty grids; without this the references already held would be
    // overwritten and the column pointers would pile up.
    Release();
    CWorld* world = GetWorld();
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    SmartPtr<CMapData> mapData;
    if (world != nullptr) {
        mapData.Attach(world->GetMapData());
    }
    if (mapper == nullptr || !mapData) {
        EchoDebugMessage("ERROR: worldcheck: the world has no map to build graphics for");
        return false;
    }
    m_Columns = mapper->GetSectorsAcross();
    m_Rows = mapper->GetSectorsDown();
    for (int32_t grid = 0; grid < GRID_COUNT; ++grid) {
        // With 3 sectors across and 2 down, each grid becomes 3 vectors of 2 null entries and 3
        // column pointers, so the process can write grid[column][row]. The pointers aim into the
        // inner vectors' buffers, so those vectors must not be resized while the pointers are in
        // use.
        m_Entries[grid].assign(size_t(m_Columns), std::vector<CSceneNode*>(size_t(m_Rows), nullptr));
        for (std::vector<CSceneNode*>& column : m_Entries[grid]) {
            m_ColumnPointers[grid].push_back(column.data());
        }
    }
    m_TerrainFinished.assign(size_t(m_Columns) * size_t(m_Rows), 0);

    auto record = std::make_unique<SMapGraphicInitData>();
    record->scene = scene;
    record->mapData = mapData;
    // These positions are the grid numbers that GetGraphic and CountGraphics take. Terrain has to
    // stay 0, because FinishTerrains and LayGeneratedRoads cast what they find there to
    // CTerrainGraphic.
    record->terrainGrid = m_ColumnPointers[0].data();
    record->waterGrid = m_ColumnPointers[1].data();
    record->cliffGrid = m_ColumnPointers[2].data();
    record->chasmEdgeGrid = m_ColumnPointers[3].data();
    record->fifthGrid = m_ColumnPointers[4].data();
    SmartPtr<CProcess> process(
        new CMapGraphicInitializationProcess(IGamePresentation::MAP_VIEW_WORLD, std::move(record)));
    CProcessManager processes;
    processes.AddProcess(process);
    processes.Update(WORLD_CHECK_PROCESS_STEP_MS);
    // The local pointer keeps the process alive for this question. On failure, entries already
    // written stay owned by the grids until the next Release.
    if (!process->IsDead()) {
        EchoDebugMessage("ERROR: worldcheck: the map graphic initialisation did not end in its update");
        return false;
    }
    // The pass after takes the dead process out, as the shell's next frame.
    processes.Update(WORLD_CHECK_PROCESS_STEP_MS);
    return true;
}

bool CWorldCheckMap::FinishTerrains(IScene* scene)
{
    ISectorGraphicsFactory& factory = GetSectorGraphicsFactory();
    bool all = true;
    for (int32_t column = 0; column < m_Columns; ++column) {
        for (int32_t row = 0; row < m_Rows; ++row) {
            // Flags run column by column: with 4 rows, column 2 and row 1 is index 2 * 4 + 1 = 9.
            uint8_t& finished = m_TerrainFinished[size_t(column) * size_t(m_Rows) + size_t(row)];
            CSceneNode* terrain = GetGraphic(0, column, row);
            // A sector without terrain is passed over and does not hold back the result, so a grid
            // with no graphics counts as finished.
            if (terrain == nullptr || finished != 0) {
                continue;
            }
            // The road pieces wait for the meshes the graphics thread extracts;
            // the game's process lays them, here the frame loop does.
            const bool terrainDone = SUCCEEDED(factory.FinishTerrainInit(terrain, scene));
            CRoadGraphic* roads = static_cast<CTerrainGraphic*>(terrain)->GetRoadGraphic();
            const bool roadsLaid =
                roads == nullptr || roads->ArePiecesLaid() || SUCCEEDED(factory.FinishGenerateRoads(roads));
            // One flag covers both halves, so a terrain whose roads are still waiting goes through
            // FinishTerrainInit again on the next call.
            if (terrainDone && roadsLaid) {
                finished = 1;
            } else {
                all = false;
            }
        }
    }
    return all;
}

void CWorldCheckMap::LayGeneratedRoads()
{
    ISectorGraphicsFactory& factory = GetSectorGraphicsFactory();
    for (int32_t column = 0; column < m_Columns; ++column) {
        for (int32_t row = 0; row < m_Rows; ++row) {
            CSceneNode* terrain = GetGraphic(0, column, row);
            if (terrain == nullptr || m_TerrainFinished[size_t(column) * size_t(m_Rows) + size_t(row)] == 0) {
                continue;
            }
            CRoadGraphic* roads = static_cast<CTerrainGraphic*>(terrain)->GetRoadGraphic();
            // The result is not kept: a sector that fails is tried again on the next call for as
            // long as its pieces are not laid.
            if (roads != nullptr && !roads->ArePiecesLaid()) {
                factory.FinishGenerateRoads(roads);
            }
        }
    }
}

CSceneNode* CWorldCheckMap::GetGraphic(int32_t grid, int32_t column, int32_t row) const
{
    // Both sizes are 0 before Build and after Release, so every lookup then gives null instead of
    // indexing empty vectors.
    if (grid < 0 || grid >= GRID_COUNT || column < 0 || column >= m_Columns || row < 0 || row >= m_Rows) {
        return nullptr;
    }
    return m_Entries[grid][size_t(column)][size_t(row)];
}

uint32_t CWorldCheckMap::CountGraphics(int32_t grid) const
{
    uint32_t count = 0;
    for (int32_t column = 0; column < m_Columns; ++column) {
        for (int32_t row = 0; row < m_Rows; ++row) {
            count += GetGraphic(grid, column, row) != nullptr ? 1 : 0;
        }
    }
    return count;
}

void CWorldCheckMap::Release()
{
    for (int32_t grid = 0; grid < GRID_COUNT; ++grid) {
        for (std::vector<CSceneNode*>& column : m_Entries[grid]) {
            for (CSceneNode*& entry : column) {
                if (entry != nullptr) {
                    entry->Release();
                    entry = nullptr;
                }
            }
        }
        // Entries and column pointers are cleared together, since the pointers would otherwise
        // dangle. A repeated call finds nothing left to release.
        m_Entries[grid].clear();
        m_ColumnPointers[grid].clear();
    }
    m_TerrainFinished.clear();
    m_Columns = 0;
    m_Rows = 0;
}
