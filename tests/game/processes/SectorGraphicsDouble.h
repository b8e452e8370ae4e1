#pragma once

// A sector graphics factory for the map graphic tests and benches: its
// graphics are plain scene nodes that remember what made them; the terrain
// answers the terrain interface and writes down its neighbours. Every call
// (and every shell pump the test shell sees) goes into one log, in order:
// "Terrain 1-0", "Water 1-0", ..., "pump". A kind can be refused for one
// sector, and terrains can be made unready for a number of tries, as a
// terrain whose data are not ready yet: such a terrain adds its own
// finishing process, as the real terrain's set-up does.

#include "engine/Core/ProcessManager.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SceneNode.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/GameInterfaceIds.h"
#include "game/SceneNodes/ITerrainGraphic.h"
#include "game/SceneNodes/SectorGraphicsFactory.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/processes/FinishTerrainInitProcess.h"
#include "game/processes/MapGraphicInitData.h"
#include "tests/engine/Shell/EmptyGameShell.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace mapgfxtest
{
// Live graphics of the double, to see that one let go was deleted.
inline int32_t& LiveGraphics()
{
    static int32_t count = 0;
    return count;
}

class CDoubleSectorGraphic : public CSceneNode, public ITerrainGraphic
{
public:
    CDoubleSectorGraphic(std::string kind, int32_t column, int32_t row, CSceneNode* terrain)
        : m_Kind(std::move(kind)), m_Column(column), m_Row(row), m_Terrain(terrain)
    {
        ++LiveGraphics();
    }
    ~CDoubleSectorGraphic() override { --LiveGraphics(); }

    // Only a terrain answers the terrain interface.
    bool QueryInterface(uint32_t interfaceId, void** out) override
    {
        if (interfaceId == IID_TERRAIN_GRAPHIC && m_Kind == "Terrain" && out != nullptr) {
            *out = static_cast<ITerrainGraphic*>(this);
            AddRef();
            return true;
        }
        return CSceneNode::QueryInterface(interfaceId, out);
    }
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    int32_t GetRefCount() const override { return CSceneNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNode::SetKeepAlive(keepAlive); }

    // Written down without a reference: the eight links of every terrain
    // would otherwise hold each other alive after the test.
    void SetNeighbour(uint32_t index, ITerrainGraphic* terrain) override
    {
        m_SetOrder.push_back(index);
        if (index < 8) {
            m_Neighbours[index] = terrain;
        }
    }
    // The rest of the terrain's face: what the map graphic set-up never asks.
    ITerrainGraphic* GetNeighbour(uint32_t) const override { return nullptr; }
    void ReleaseNeighbours() override {}
    void SetLightDirection(const float*) override {}
    void SetLightDiffuse(const float*) override {}
    void SetLightAmbient(const float*) override {}
    void SetRimLightColor0(const float*) override {}
    void SetRimLightColor0(uint32_t) override {}
    void SetRimLightColor0(float, float, float, float) override {}
    void SetRimLightColor1(const float*) override {}
    void SetRimLightColor1(uint32_t) override {}
    void SetRimLightColor1(float, float, float, float) override {}
    int32_t UpdateLevelOfDetail(const float*) override { return 0; }
    void GetPosition(float out[3]) const override { out[0] = out[1] = out[2] = 0.0f; }
    int32_t GetVertexCountX() const override { return 0; }
    int32_t GetVertexCountZ() const override { return 0; }
    void GetFogTextureSectorScale(float out[2]) const override { out[0] = out[1] = 0.0f; }
    void GetFogTextureStart(float out[2]) const override { out[0] = out[1] = 0.0f; }
    int32_t RebuildRoads(int32_t) override { return 0; }
    void DisableFogOfWar() override {}
    void SetCliffGraphic(CSceneNode*) override {}
    CSceneNode* GetCliffGraphic() const override { return nullptr; }
    CTextureWrapper* GetTileGroundTexture(int32_t, int32_t) const override { return nullptr; }
    int32_t IntersectRay(const float*, const float*, float*) const override { return 0; }
    int32_t IsPointOnRoad(const float*) const override { return 0; }

    std::string m_Kind;
    int32_t m_Column;
    int32_t m_Row;
    CSceneNode* m_Terrain; // what the factory was given; borrowed
    ITerrainGraphic* m_Neighbours[8] = {};
    std::vector<uint32_t> m_SetOrder;
    bool m_Tactical = false;
    int32_t m_TriesLeft = 0; // finishing tries that still fail
    bool m_Finished = true;  // a finishing try has succeeded, or none was needed
    float m_ZOCRect[4] = {};
};

// The test shell: a process manager of its own, and every pump written into
// the double's log.
class CMapGfxTestShell : public CEmptyGameShell
{
public:
    explicit CMapGfxTestShell(std::vector<std::string>* log) : m_Log(log)
    {
        m_ProcessManager = new CProcessManager();
        SetBasicGameShell(this);
    }
    ~CMapGfxTestShell() override { SetBasicGameShell(nullptr); }
    void PumpMessages() override
    {
        ++m_Pumps;
        if (m_Log != nullptr) {
            m_Log->push_back("pump");
        }
    }

    CProcessManager& Processes() { return *GetProcessManager(); }

    std::vector<std::string>* m_Log;
    int32_t m_Pumps = 0;
};

class CDoubleSectorGraphicsFactory : public ISectorGraphicsFactory
{
public:
    CDoubleSectorGraphicsFactory() { SetSectorGraphicsFactory(this); }
    ~CDoubleSectorGraphicsFactory() override { SetSectorGraphicsFactory(nullptr); }

    CSceneNode* CreateTerrainGraphic(IScene* scene, CMapData*, CSectorMapper*, int32_t column, int32_t row,
                                     float waterLevel, float tileRateX, float tileRateZ,
                                     int32_t flag) override
    {
        m_TerrainArgumentsSeen = waterLevel == 30.0f && tileRateX == 4.0f && tileRateZ == 4.0f && flag == 0;
        CDoubleSectorGraphic* terrain = Make("Terrain", column, row, nullptr);
        if (terrain != nullptr && m_TerrainTries > 0) {
            // As a terrain whose first finishing step failed.
            terrain->m_TriesLeft = m_TerrainTries + column;
            terrain->m_Finished = false;
            GetBasicGameShell()->AddProcess(new CFinishTerrainInitProcess(terrain, scene));
        }
        return terrain;
    }
    CSceneNode* CreateWaterGraphic(IScene*, CMapData*, CSectorMapper*, int32_t column, int32_t row,
                                   CSceneNode* terrain, float) override
    {
        return Make("Water", column, row, terrain);
    }
    CSceneNode* CreateCliffGraphic(IScene*, CMapData*, CSectorMapper*, int32_t column, int32_t row,
                                   CSceneNode* terrain) override
    {
        return Make("Cliff", column, row, terrain);
    }
    CSceneNode* CreateChasmEdgeGraphic(IScene*, CMapData*, CSectorMapper*, int32_t column, int32_t row,
                                       CSceneNode* terrain) override
    {
        return Make("ChasmEdge", column, row, terrain);
    }
    CSceneNode* CreateZOCGraphic(IScene*, int32_t column, int32_t row, const float lower[2],
                                 const float upper[2], float height, CSceneNode* terrain) override
    {
        CDoubleSectorGraphic* graphic = Make("ZOC", column, row, terrain);
        if (graphic != nullptr) {
            const float rect[4] = {lower[0], lower[1], upper[0], upper[1]};
            std::copy(rect, rect + 4, graphic->m_ZOCRect);
            m_ZOCHeightSeen = height;
        }
        return graphic;
    }
    void MarkTacticalTerrain(CSceneNode* terrain) override
    {
        static_cast<CDoubleSectorGraphic*>(terrain)->m_Tactical = true;
    }
    HRESULT FinishTerrainInit(CSceneNode* terrain, IScene*) override
    {
        return FinishOneTry(static_cast<CDoubleSectorGraphic*>(terrain));
    }
    HRESULT FinishGenerateRoads(ICoreUnknown* roads) override
    {
        return FinishOneTry(static_cast<CDoubleSectorGraphic*>(static_cast<ITerrainGraphic*>(roads)));
    }

    // A terrain is unfinished after this many tries plus its column.
    void MakeTerrainsUnready(int32_t tries) { m_TerrainTries = tries; }
    void Refuse(const std::string& kind, int32_t column, int32_t row)
    {
        m_Refused.insert({kind, {column, row}});
    }
    size_t CountCalls(const std::string& prefix) const
    {
        size_t count = 0;
        for (const std::string& call : m_Log) {
            count += call.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return count;
    }

    std::vector<std::string> m_Log;
    bool m_TerrainArgumentsSeen = false;
    float m_ZOCHeightSeen = 0.0f;

private:
    CDoubleSectorGraphic* Make(const char* kind, int32_t column, int32_t row, CSceneNode* terrain)
    {
        m_Log.push_back(std::string(kind) + " " + std::to_string(column) + "-" + std::to_string(row));
        if (m_Refused.count({kind, {column, row}}) != 0) {
            return nullptr;
        }
        auto* graphic = new CDoubleSectorGraphic(kind, column, row, terrain);
        graphic->AddRef();
        return graphic;
    }
    static HRESULT FinishOneTry(CDoubleSectorGraphic* graphic)
    {
        if (graphic->m_TriesLeft > 0) {
            --graphic->m_TriesLeft;
            return E_FAIL;
        }
        graphic->m_Finished = true;
        return S_OK;
    }

    int32_t m_TerrainTries = 0;
    std::set<std::pair<std::string, std::pair<int32_t, int32_t>>> m_Refused;
};

// The grids' indices in CTestSectorGrids.
constexpr int32_t GRID_TERRAIN = 0;
constexpr int32_t GRID_WATER = 1;
constexpr int32_t GRID_CLIFF = 2;
constexpr int32_t GRID_CHASM_EDGE = 3;
constexpr int32_t GRID_FIFTH = 4;

// The five grids of a view, columns x rows, every entry null; a grid can be
// left out whole or lack a column. Releases what the grids hold.
class CTestSectorGrids
{
public:
    static constexpr int32_t GRID_COUNT = 5;

    CTestSectorGrids(int32_t columns, int32_t rows)
    {
        for (int32_t grid = 0; grid < GRID_COUNT; ++grid) {
            m_Entries[grid].assign(size_t(columns), std::vector<CSceneNode*>(size_t(rows), nullptr));
            for (std::vector<CSceneNode*>& column : m_Entries[grid]) {
                m_Columns[grid].push_back(column.data());
            }
        }
    }
    ~CTestSectorGrids()
    {
        for (auto& grid : m_Entries) {
            for (auto& column : grid) {
                for (CSceneNode* entry : column) {
                    if (entry != nullptr) {
                        entry->Release();
                    }
                }
            }
        }
    }
    CTestSectorGrids(const CTestSectorGrids&) = delete;
    CTestSectorGrids& operator=(const CTestSectorGrids&) = delete;

    void DropGrid(int32_t grid) { m_Dropped.insert(grid); }
    // The entries stay for the release; the grid no longer shows the column.
    void DropColumn(int32_t grid, int32_t column) { m_Columns[grid][size_t(column)] = nullptr; }

    SectorGraphicGrid Grid(int32_t grid)
    {
        return m_Dropped.count(grid) != 0 ? nullptr : m_Columns[grid].data();
    }
    CDoubleSectorGraphic* At(int32_t grid, int32_t column, int32_t row) const
    {
        return static_cast<CDoubleSectorGraphic*>(m_Entries[grid][size_t(column)][size_t(row)]);
    }
    // Puts a graphic in place beforehand (the grid takes a reference).
    void Seed(int32_t grid, int32_t column, int32_t row, CSceneNode* graphic)
    {
        graphic->AddRef();
        m_Entries[grid][size_t(column)][size_t(row)] = graphic;
    }
    void FillRecord(SMapGraphicInitData& record)
    {
        record.terrainGrid = Grid(0);
        record.waterGrid = Grid(1);
        record.cliffGrid = Grid(2);
        record.chasmEdgeGrid = Grid(3);
        record.fifthGrid = Grid(4);
    }

private:
    std::vector<std::vector<CSceneNode*>> m_Entries[GRID_COUNT];
    std::vector<CSceneNode**> m_Columns[GRID_COUNT];
    std::set<int32_t> m_Dropped;
};
// The map views as a test sees them: those named exist; a view finishes
// when the test's rule says so (at once without one). Installed for its life.
class CMapViewPresentation : public CRecordingPresentation
{
public:
    CMapViewPresentation() { SetGamePresentation(this); }
    ~CMapViewPresentation() override { SetGamePresentation(nullptr); }

    int32_t FinishInitMapGfx(int32_t view) override
    {
        if (m_Views.count(view) == 0) {
            return MAP_VIEW_MISSING;
        }
        ++m_FinishCalls;
        return m_FinishRule ? m_FinishRule(view) : 0;
    }
    void SetMapEditorGraphicsReady(int32_t ready) override { m_EditorReady.push_back(ready); }
    void SetTacticalMapGraphics(const SMapGraphicInitData& record) override
    {
        ++m_TacticalHandBacks;
        m_HandedTerrainGrid = record.terrainGrid;
        m_HandedFifth = record.fifthGrid;
    }

    std::set<int32_t> m_Views;
    std::function<int32_t(int32_t)> m_FinishRule;
    int32_t m_FinishCalls = 0;
    std::vector<int32_t> m_EditorReady;
    int32_t m_TacticalHandBacks = 0;
    SectorGraphicGrid m_HandedTerrainGrid = nullptr;
    SectorGraphicGrid m_HandedFifth = nullptr;
};
} // namespace mapgfxtest
