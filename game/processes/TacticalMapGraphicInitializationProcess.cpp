/*
 * Turns the record of a battle map into ground graphics within a single update. The update
 * prepares the decal manager and the mapper's sector nodes, builds the sectors one by one, links
 * the terrains and hands the filled record to the presentation. The record is the shared state: it
 * supplies the map data and the scene and collects the graphics in its grids. The steps depend on
 * their order, since sectors need their nodes, the other graphics of a sector need its terrain,
 * and linking needs the terrains in the grid.
 */
#include "game/processes/TacticalMapGraphicInitializationProcess.h"

#include "engine/Core/DebugLog.h"
#include "engine/IScene.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/SceneNode.h"
#include "engine/SectorMapper.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/SceneNodes/DecalGraphicBatchManager.h"
#include "game/SceneNodes/SectorGraphicsFactory.h"
#include "game/Shell/IGamePresentation.h"
#include "game/processes/MapGraphicInitializationProcess.h"
#include "game/processes/ProcessTypes.h"

#include <cstdio>
#include <utility>

namespace
{
// A battle map's graphic is kept only where its grid has the column: one the
// view could not release is let go at once and counts as not made. A kept
// one is named after its sector, put at the sector's origin and added to the
// scene. Returns the graphic kept, or null; the grid holds the reference.
CSceneNode* KeepInScene(CSceneNode* graphic, SectorGraphicGrid grid, const char* prefix, int32_t column,
                        int32_t row, float x, float z, IScene* scene)
{
    // A sector without this graphic gets its slot cleared, so no earlier entry stays behind in the
    // grid.
    if (graphic == nullptr) {
        SetGridEntry(grid, column, row, nullptr);
        return nullptr;
    }
    if (!HasGridColumn(grid, column)) {
        graphic->Release();
        return nullptr;
    }
    SetGridEntry(grid, column, row, graphic);
    char name[96];
    // Column 3, row 1 with the water prefix gives "TacticalWaterNode 3-1".
    std::snprintf(name, sizeof(name), "%s %d-%d", prefix, column, row);
    graphic->SetName(name);
    GFXMatrix translation;
    // Elements 12 and 14 carry the x and z translation; the height is left as the matrix starts
    // out.
    translation.m[12] = x;
    translation.m[14] = z;
    graphic->SetWorldMatrix(translation.m);
    if (scene != nullptr) {
        scene->AddNode(graphic);
    }
    // Gives back the reference that came with the new graphic. The pointer returned below is
    // borrowed from the grid, so the caller must not release it.
    graphic->Release();
    return graphic;
}
} // namespace

CTacticalMapGraphicInitializationProcess::CTacticalMapGraphicInitializationProcess(
    int32_t view, std::unique_ptr<SMapGraphicInitData> record)
    : CProcess(ProcessType::START_UP), m_View(view), m_Record(std::move(record))
{
    SetName("CTacticalMapGraphicInitializationProcess");
}

void CTacticalMapGraphicInitializationProcess::OnUpdate(uint32_t elapsedMs)
{
    CProcess::OnUpdate(elapsedMs);
    // Without a record there are no counts, grids or scene to work on, so the process ends before
    // it touches the mapper.
    if (m_Record == nullptr) {
        Kill();
        return;
    }
    CSectorMapper* mapper = GetTacticalSectorMapper();
    if (mapper == nullptr) {
        EchoDebugMessage("WARNING: CTacticalMapGraphicInitializationProcess: no tactical sector mapper, the "
                         "battle map gets no ground graphics");
        Kill();
        return;
    }
    // The units' shadows and the map's other decals are drawn through the
    // one decal batch manager; a later map finds it made (E_FAIL, harmless).
    InitializeDecalGraphicBatchManager();
    // Must come before the loops: BuildSector skips a sector whose node it cannot get.
    mapper->InitSectorNodes();
    EchoDebugMessage("Creating tactical terrain gfx...");
    const int32_t columns = m_Record->sectorColumns;
    const int32_t rows = m_Record->sectorRows;
    for (int32_t column = 0; column < columns; ++column) {
        for (int32_t row = 0; row < rows; ++row) {
            BuildSector(*mapper, column, row);
        }
    }
    // Waits until both loops are done, because a terrain's neighbour in the next column or row is
    // made after it.
    CMapGraphicInitializationProcess::LinkAllNeighbours(m_Record->terrainGrid, columns, rows);
    if (CSceneNode* root = mapper->GetQuadTreeRoot()) {
        if (m_Record->scene != nullptr) {
            m_Record->scene->AddNode(root);
        }
        // The root came with a reference of its own, which is given back whether or not there was
        // a scene to add it to.
        root->Release();
    }
    // For another view the grids are not handed on, and the record goes with this process, which
    // owns it.
    if (m_View == IGamePresentation::MAP_VIEW_TACTICAL) {
        GetGamePresentation().SetTacticalMapGraphics(*m_Record);
    }
    Kill();
}

void CTacticalMapGraphicInitializationProcess::BuildSector(CSectorMapper& mapper, int32_t column, int32_t row)
{
    CSceneNode* sectorNode = mapper.GetSectorNode(column, row);
    // A sector without a node gets no graphics, and its grid entries are left as they were.
    if (sectorNode == nullptr) {
        return;
    }
    // The node is asked for just to learn that the sector has one; its reference goes back at
    // once, as the graphics are not hung under it.
    sectorNode->Release();
    SMapGraphicInitData& record = *m_Record;
    ISectorGraphicsFactory& factory = GetSectorGraphicsFactory();
    const float x = float(mapper.SectorXToWorld(column));
    const float z = float(mapper.SectorYToWorld(row));
    const float waterLevel = CMapGraphicInitializationProcess::TERRAIN_WATER_LEVEL;
    const float tileRate = CMapGraphicInitializationProcess::TERRAIN_TILE_RATE;
    // Empties the slot first, so the grid shows no earlier terrain for this sector while the
    // factory works.
    SetGridEntry(record.terrainGrid, column, row, nullptr);

    CSceneNode* made = factory.CreateTerrainGraphic(record.scene, record.mapData.Get(), &mapper, column, row,
                                                    waterLevel, tileRate, tileRate, 0);
    // Marked before KeepInScene, which adds the terrain to the scene or, without a grid column,
    // releases it. The same column test here keeps the mark to terrains that will stay.
    if (made != nullptr && HasGridColumn(record.terrainGrid, column)) {
        factory.MarkTacticalTerrain(made);
    }
    // From here on the kept pointer is used instead of the made one: it is null when the terrain
    // was released, so the calls below are not given a graphic that may be gone.
    CSceneNode* terrain =
        KeepInScene(made, record.terrainGrid, "TacticalTerrainNode", column, row, x, z, record.scene);
    KeepInScene(factory.CreateWaterGraphic(record.scene, record.mapData.Get(), &mapper, column, row, terrain,
                                           waterLevel),
                record.waterGrid, "TacticalWaterNode", column, row, x, z, record.scene);
    KeepInScene(factory.CreateCliffGraphic(record.scene, record.mapData.Get(), &mapper, column, row, terrain),
                record.cliffGrid, "TacticalCliffNode", column, row, x, z, record.scene);
    KeepInScene(
        factory.CreateChasmEdgeGraphic(record.scene, record.mapData.Get(), &mapper, column, row, terrain),
        record.chasmEdgeGrid, "TacticalChasmEdgeNode", column, row, x, z, record.scene);
}
