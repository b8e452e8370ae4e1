#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManagerTask.h"
#include "engine/SceneNode.h"
#include "game/SceneNodes/QueuedTaskCount.h"
#include "game/SceneNodes/TerrainPieceGeometry.h"

#include <array>
#include <cstdint>
#include <vector>

class CAnimationHKBFileData;
class CEffectWrapper;
class CInputLayoutWrapper;
class CMapData;
class CSectorMapper;
class CTerrainGraphic;
class CTextureWrapper;
struct TerrainElementMeshData;

// The face a chasm-edge graphic answers for IID_CHASM_EDGE_GRAPHIC (11).
class IChasmEdgeGraphic : public ICoreUnknown
{
};

// A rim piece on a chasm-edge tile: the tile centre at rim height, its
// placement matrix (row vectors) and the environment whose geometry it joins.
struct SChasmEdgePiecePlacement
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float matrix[16] = {};
    int32_t environment = 0;
};

// The rims of the chasms of one terrain sector: the tiles of category
// "ChasmEdge" carry prefabricated rim pieces chosen from their neighbours,
// merged into one buffer set per environment (barren, dead, grassland) and
// lit by the world's light. A piece next to explored land morphs out of the
// fog (its fog-morph value 1), the others stay 0.
//
// Placements hold world positions; the face vertices are kept in the
// sector's own coordinates, since the node's world matrix already moves them
// to the sector.
//
// Made by CreateChasmEdgeGraphic; counted from 0, holding the map data and
// the terrain graphic until ReleaseResources. The piece files are loaded by
// the first graphic of the process and their meshes extracted once and
// shared.
//
// Threads: set up and updated on the game thread; the geometry task and
// Render run on the graphics thread when one runs, so they share the
// placement lists and buffers without a lock.
class CChasmEdgeGraphic : public CSceneNode, public IChasmEdgeGraphic
{
public:
    CChasmEdgeGraphic();
    ~CChasmEdgeGraphic() override;

    // 11 gives the IChasmEdgeGraphic face; the rest as the scene node.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    int32_t GetRefCount() const override { return CSceneNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNode::SetKeepAlive(keepAlive); }

    // Nothing without a mapper (borrowed: the world keeps it).
    void SetSector(CMapData* mapData, CSectorMapper* mapper, int32_t sectorX, int32_t sectorY);
    void SetTerrainGraphic(CTerrainGraphic* terrain);
    // E_FAIL without a scene or resource manager; else S_OK.
    HRESULT Initialize(IRenderContext* scene) override;
    HRESULT Update(float seconds) override;
    HRESULT Render(IRenderContext* scene) override;
    void ReleaseResources() override;

    static void ReleaseEffectHandles();
    void LookUpEffectHandles();

    // 1 without map data (the lists stay), else 0.
    int32_t PlaceChasmEdgePieces();
    void ExtractChasmEdgePieceMeshes();
    // Graphics thread. E_FAIL without the resource manager (the task tries
    // again), else S_OK.
    HRESULT UpdateChasmEdgeGeometry(int32_t fullRebuild);

    // The pieces' file names in piece-kind order (8, or 5 in basic mode).
    static const std::vector<const char*>& GetChasmEdgePieceFiles(int32_t basic);
    // The shared meshes, for a process that loads them itself (tests, tools).
    static void SetChasmEdgePieceMeshes(const std::vector<TerrainElementMeshData>& meshes);
    static void ResetChasmEdgePieceMeshes();
    static void ResetChasmEdgePieceFilesRequested();

    // 1 when the local player remembers this sector or one beside it.
    int32_t IsChasmSectorExplored() const;
    // 1 as soon as one of the 24 tiles round the placement's tile (not the
    // tile itself) is explored by the local player, else 0.
    float GetChasmPieceFogMorph(const SChasmEdgePiecePlacement& placement) const;

    int32_t GetPieceKindCount() const { return m_PieceKindCount; }
    const std::vector<std::vector<SChasmEdgePiecePlacement>>& GetPlacements() const { return m_Placements; }
    const STerrainPieceGeometry& GetGeometry(int32_t environment) const { return m_Geometry[size_t(environment)]; }
    int32_t GetLastDrawCount() const { return m_LastDrawCount; }

    // Draw tasks queued since the graphic was made (developer reports).
    uint32_t GetTasksQueued() const { return m_TasksQueued.Get(); }

private:
    void QueueGeometryTask(int32_t fullRebuild);
    CTextureWrapper* LoadChasmTexture(const char* name);

    SmartPtr<CMapData> m_MapData;
    CSectorMapper* m_Mapper = nullptr;   // borrowed
    float m_SectorWidth = 0.0f;
    float m_SectorDepth = 0.0f;
    int32_t m_SectorsAcross = 0;
    int32_t m_SectorsDown = 0;
    int32_t m_TilesAcross = 0;
    int32_t m_TilesDown = 0;
    int32_t m_TileWidth = 0;
    int32_t m_TileDepth = 0;
    float m_BoundsMin[3] = {};
    float m_Origin[3] = {};
    float m_BoundsMax[3] = {};
    float m_HalfExtent[3] = {};
    float m_Centre[3] = {};
    int32_t m_SectorX = 0;
    int32_t m_SectorY = 0;
    uint32_t m_InstanceNumber = 0;
    CQueuedTaskCount m_TasksQueued;
    SmartPtr<CTerrainGraphic> m_Terrain;
    int32_t m_PieceKindCount = 8;
    int32_t m_Basic = 0;
    std::vector<SmartPtr<CAnimationHKBFileData>> m_PieceFiles;
    std::vector<std::vector<SChasmEdgePiecePlacement>> m_Placements;
    SmartPtr<CInputLayoutWrapper> m_InputLayout;
    std::array<STerrainPieceGeometry, 3> m_Geometry;
    SmartPtr<CEffectWrapper> m_Effect;
    SmartPtr<CTextureWrapper> m_ParchmentTexture;
    SmartPtr<CTextureWrapper> m_ParchmentFogTexture;
    SmartPtr<CTextureWrapper> m_OuterRimTexture;
    SmartPtr<CTextureWrapper> m_GridTexture;
    int32_t m_NoFog = 0;
    int32_t m_EditorNoFog = 0;   // set for the graphic's life in the editors
    int32_t m_LastDrawCount = 0;
};

// Runs a chasm-edge graphic's geometry rebuild; done when its result is not
// negative, else tried again at the next pass.
class CChasmEdgeUpdateGeometryTask : public CDrawManagerTask
{
public:
    CChasmEdgeUpdateGeometryTask(CChasmEdgeGraphic* graphic, int32_t fullRebuild);
    ~CChasmEdgeUpdateGeometryTask() override;

    const char* GetTaskName() const override { return "ChasmEdgeUpdateGeometryTask"; }
    bool PerformTask() override;

private:
    SmartPtr<CChasmEdgeGraphic> m_Graphic;
    int32_t m_FullRebuild;
};

// The factory: null (with a "WARNING: " line) without a scene, map data or
// a mapper dividing a map. The graphic comes with a reference for the
// caller and is registered, even when its Initialize failed (logged).
CChasmEdgeGraphic* CreateChasmEdgeGraphic(IRenderContext* scene, CMapData* mapData, CSectorMapper* mapper,
                                          int32_t column, int32_t row, CTerrainGraphic* terrain);
