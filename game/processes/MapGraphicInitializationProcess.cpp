/*
 * Builds a map's ground graphics in a single update and then ends. OnUpdate prepares the decal
 * manager, the effect bounds and the sector nodes, lets BuildSector fill the record's grids sector
 * by sector, and links the terrains once all of them exist. The quad tree goes into the scene
 * last, with the finished graphics already hanging under its sector nodes. Node getters, factory
 * calls and interface queries each hand over a reference that is released here, while SetGridEntry
 * takes a separate one for the grid.
 */
#include "game/processes/MapGraphicInitializationProcess.h"

#include "engine/Core/DebugLog.h"
#include "engine/IEffectRenderer.h"
#include "engine/IScene.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/SceneNode.h"
#include "engine/SectorMapper.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/GameInterfaceIds.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/SceneNodes/DecalGraphicBatchManager.h"
#include "game/SceneNodes/ITerrainGraphic.h"
#include "game/SceneNodes/SectorGraphicsFactory.h"
#include "game/Shell/IGamePresentation.h"
#include "game/processes/ProcessTypes.h"

#include <cstdio>
#include <utility>

namespace
{
// Direction index and (column, row) offset, in the order the links are made.
struct SNeighbourStep
{
    // Directions count the eight surrounding cells row by row, from 0 at (-1, -1) to 7 at (1, 1).
    // Opposite directions add up to 7: 2 is (1, -1) and 5 is (-1, 1).
    uint32_t direction;
    int32_t columnOffset;
    int32_t rowOffset;
};
// Direction 4 stands before 3 here, so the direction has to be read from the entry and not taken
// from its index.
constexpr SNeighbourStep NEIGHBOUR_STEPS[8] = {{0, -1, -1}, {1, 0, -1}, {2, 1, -1}, {4, 1, 0},
                                               {3, -1, 0},  {5, -1, 1}, {6, 0, 1},  {7, 1, 1}};

void PumpShellDuringMapBuild()
{
    if (CBasicGameShell* shell = GetBasicGameShell()) {
        shell->PumpMessages();
    }
}

// Names the graphic after its sector, puts it at the sector's origin and
// hangs it under the sector's node.
void PlaceInSector(CSceneNode* graphic, const char* prefix, int32_t column, int32_t row, float x, float z,
                   CSceneNode* sectorNode)
{
    // Column 3, row 5 with the prefix "WaterNode" gives "WaterNode 3-5". A name too long for the
    // buffer is cut off, still terminated.
    char name[96];
    std::snprintf(name, sizeof(name), "%s %d-%d", prefix, column, row);
    graphic->SetName(name);
    GFXMatrix translation;
    // Elements 12 and 14 are the x and z of the translation; the height in element 13 is left as
    // the matrix was constructed.
    translation.m[12] = x;
    translation.m[14] = z;
    graphic->SetWorldMatrix(translation.m);
    sectorNode->AddChild(graphic);
}

// A graphic over the terrain: placed when made and kept by its grid when
// the grid has the column; a graphic not made leaves a null entry. The
// creation reference stays with the caller.
void PlaceOverTerrain(CSceneNode* graphic, SectorGraphicGrid grid, const char* prefix, int32_t column,
                      int32_t row, float x, float z, CSceneNode* sectorNode)
{
    if (graphic != nullptr) {
        PlaceInSector(graphic, prefix, column, row, x, z, sectorNode);
    }
    // Called for a null graphic too, so that an older entry of this sector is released and
    // cleared. When the grid lacks the column nothing is stored, and the graphic just hangs under
    // the sector's node.
    SetGridEntry(grid, column, row, graphic);
}

void ReleaseIfMade(CSceneNode* graphic)
{
    if (graphic != nullptr) {
        graphic->Release();
    }
}
} // namespace

CMapGraphicInitializationProcess::CMapGraphicInitializationProcess(
    int32_t view, std::unique_ptr<SMapGraphicInitData> record)
    : CProcess(ProcessType::START_UP), m_View(view), m_Record(std::move(record))
{
    SetName("CMapGraphicInitializationProcess");
}

// All the work happens in one call, and both ways out kill the process, so the map is never built
// twice by the same process.
void CMapGraphicInitializationProcess::OnUpdate(uint32_t elapsedMs)
{
    CProcess::OnUpdate(elapsedMs);
    CSectorMapper* mapper = GetWorldSectorMapper();
    if (m_Record == nullptr || mapper == nullptr) {
        Kill();
        return;
    }
    // The units' shadows and the map's other decals are drawn through the
    // one decal batch manager; a later map finds it made (E_FAIL, harmless).
    InitializeDecalGraphicBatchManager();
    // The effects' quad tree covers the map: without its extent every
    // effect would fall into the four leaves around the origin.
    if (IEffectRenderer* effects = GetEffectRenderer()) {
        effects->SetBounds(0.0f, 0.0f, float(mapper->GetMapWorldWidth()), float(mapper->GetMapWorldHeight()));
    }
    // Must come before the loops: BuildSector skips each sector whose node is missing.
    mapper->InitSectorNodes();
    PumpShellDuringMapBuild();
    EchoDebugMessage("Creating terrain gfx...");
    const int32_t columns = mapper->GetSectorsAcross();
    const int32_t rows = mapper->GetSectorsDown();
    for (int32_t column = 0; column < columns; ++column) {
        for (int32_t row = 0; row < rows; ++row) {
            BuildSector(*mapper, column, row);
        }
    }
    PumpShellDuringMapBuild();
    // Linking waits until all sectors are built. Done inside the loop, a terrain would find no
    // neighbour in the columns and rows still to come.
    LinkAllNeighbours(m_Record->terrainGrid, columns, rows);
    if (CSceneNode* root = mapper->GetQuadTreeRoot()) {
        if (m_Record->scene != nullptr) {
            m_Record->scene->AddNode(root);
        }
        // The reference from the getter is given back whether or not there was a scene to take the
        // root.
        root->Release();
    }
    // Reported after the links and the scene are complete, so the editor is not told earlier that
    // its graphics are ready.
    if (m_View == IGamePresentation::MAP_VIEW_EDITOR) {
        GetGamePresentation().SetMapEditorGraphicsReady(1);
    }
    Kill();
}

// Makes the terrain first because the water, cliff, chasm-edge and zone-of-control graphics are
// all created from it. Each graphic is placed at the sector's world origin under the sector's
// node.
void CMapGraphicInitializationProcess::BuildSector(CSectorMapper& mapper, int32_t column, int32_t row)
{
    // The node comes with a reference, which each later way out of this method has to release.
    CSceneNode* sectorNode = mapper.GetSectorNode(column, row);
    if (sectorNode == nullptr) {
        return;
    }
    SMapGraphicInitData& record = *m_Record;
    ISectorGraphicsFactory& factory = GetSectorGraphicsFactory();
    const float x = float(mapper.SectorXToWorld(column));
    const float z = float(mapper.SectorYToWorld(row));

    CSceneNode* terrain =
        factory.CreateTerrainGraphic(record.scene, record.mapData.Get(), &mapper, column, row,
                                     TERRAIN_WATER_LEVEL, TERRAIN_TILE_RATE, TERRAIN_TILE_RATE, 0);
    if (terrain == nullptr) {
        // Clears the entry so that linking skips this sector. None of the graphics over the
        // terrain are tried, as they need it.
        SetGridEntry(record.terrainGrid, column, row, nullptr);
        sectorNode->Release();
        return;
    }
    PlaceInSector(terrain, "TerrainNode", column, row, x, z, sectorNode);
    // Without its terrain grid column the sector keeps its bare terrain: the
    // view could not find the graphics over it to draw or release them.
    if (HasGridColumn(record.terrainGrid, column)) {
        SetGridEntry(record.terrainGrid, column, row, terrain);

        CSceneNode* water = factory.CreateWaterGraphic(record.scene, record.mapData.Get(), &mapper, column,
                                                       row, terrain, TERRAIN_WATER_LEVEL);
        PlaceOverTerrain(water, record.waterGrid, "WaterNode", column, row, x, z, sectorNode);
        CSceneNode* cliffs =
            factory.CreateCliffGraphic(record.scene, record.mapData.Get(), &mapper, column, row, terrain);
        PlaceOverTerrain(cliffs, record.cliffGrid, "CliffNode", column, row, x, z, sectorNode);
        PumpShellDuringMapBuild();
        CSceneNode* chasmEdges =
            factory.CreateChasmEdgeGraphic(record.scene, record.mapData.Get(), &mapper, column, row, terrain);
        PlaceOverTerrain(chasmEdges, record.chasmEdgeGrid, "ChasmEdgeNode", column, row, x, z, sectorNode);

        const float width = float(mapper.GetSectorWorldWidth());
        const float height = float(mapper.GetSectorWorldHeight());
        // The zone-of-control graphic gets its sector's rectangle in world units, computed from
        // the sector size. With sectors 64 wide and 64 high, column 2 and row 1 give lower (128,
        // 64) and upper (192, 128).
        const float lower[2] = {float(column) * width, float(row) * height};
        const float upper[2] = {lower[0] + width, lower[1] + height};
        CSceneNode* zoneOfControl =
            factory.CreateZOCGraphic(record.scene, column, row, lower, upper, ZOC_HEIGHT, terrain);
        PlaceOverTerrain(zoneOfControl, record.fifthGrid, "ZOCNode", column, row, x, z, sectorNode);

        // Only the creation references go here; the grids have taken their own in SetGridEntry. A
        // graphic the factory did not make is null and is passed over.
        ReleaseIfMade(water);
        ReleaseIfMade(cliffs);
        ReleaseIfMade(chasmEdges);
        ReleaseIfMade(zoneOfControl);
    }
    // Released last, after the graphics that were created from it. Without a grid column this was
    // the only reference taken here, and the terrain is left to the sector's node.
    terrain->Release();
    sectorNode->Release();
}

void CMapGraphicInitializationProcess::LinkNeighbour(CSceneNode* terrain, int32_t column, int32_t row,
                                                     uint32_t direction, int32_t columnOffset,
                                                     int32_t rowOffset, SectorGraphicGrid terrainGrid,
                                                     int32_t sectorColumns, int32_t sectorRows)
{
    // A successful query adds a reference to the face, which is released at the end of the method.
    ITerrainGraphic* face = nullptr;
    if (terrain == nullptr ||
        !terrain->QueryInterface(IID_TERRAIN_GRAPHIC, reinterpret_cast<void**>(&face)) || face == nullptr) {
        return;
    }
    const int32_t neighbourColumn = column + columnOffset;
    const int32_t neighbourRow = row + rowOffset;
    CSceneNode* neighbour = nullptr;
    // The upper bounds must be tested here, because GetGridEntry checks only for negative indexes
    // and missing columns. For the terrain at (0, 0), direction 0 leads to (-1, -1) and keeps the
    // neighbour null, while direction 7 leads to (1, 1) and is looked up if the map has at least
    // two columns and two rows.
    if (neighbourColumn >= 0 && neighbourColumn < sectorColumns && neighbourRow >= 0 &&
        neighbourRow < sectorRows) {
        neighbour = GetGridEntry(terrainGrid, neighbourColumn, neighbourRow);
    }
    ITerrainGraphic* neighbourFace = nullptr;
    if (neighbour != nullptr) {
        // The result is not tested: a neighbour without the terrain interface counts as no
        // neighbour, through the pointer that stays null.
        neighbour->QueryInterface(IID_TERRAIN_GRAPHIC, reinterpret_cast<void**>(&neighbourFace));
    }
    // Called with null as well, so at the map's edge the terrain is told that this side has no
    // neighbour.
    face->SetNeighbour(direction, neighbourFace);
    if (neighbourFace != nullptr) {
        neighbourFace->Release();
    }
    face->Release();
}

void CMapGraphicInitializationProcess::LinkAllNeighbours(SectorGraphicGrid terrainGrid, int32_t sectorColumns,
                                                         int32_t sectorRows)
{
    // Each terrain sets only its own side of a link; the other side is set when the loop reaches
    // the neighbour, which uses the opposite direction. In a map of one sector all eight calls
    // pass null.
    for (int32_t column = 0; column < sectorColumns; ++column) {
        if (!HasGridColumn(terrainGrid, column)) {
            continue;
        }
        for (int32_t row = 0; row < sectorRows; ++row) {
            CSceneNode* terrain = terrainGrid[column][row];
            // Empty entries are sectors whose terrain was not made; their neighbours get null for
            // that side.
            if (terrain == nullptr) {
                continue;
            }
            for (const SNeighbourStep& step : NEIGHBOUR_STEPS) {
                LinkNeighbour(terrain, column, row, step.direction, step.columnOffset, step.rowOffset,
                              terrainGrid, sectorColumns, sectorRows);
            }
        }
    }
}
