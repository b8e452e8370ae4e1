#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SceneNode.h"
#include "game/SceneNodes/QueuedTaskCount.h"

#include <cstdint>
#include <mutex>
#include <vector>

class CCubeTextureWrapper;
class CEffectWrapper;
class CIndexBufferWrapper;
class CInputLayoutWrapper;
class CMapData;
class CSectorMapper;
class CTerrainGraphic;
class CTextureWrapper;
class CVertexBufferWrapper;
class IRenderContext;
class IScene;

// The water of one map sector, interface id 7.
class IWaterGraphic : public ICoreUnknown
{
public:
    // Recomputes the transparency map and queues its upload: 1, 0 without
    // map data.
    virtual int32_t GenerateTransparencyMap() = 0;
    // Features on single tiles: none are drawn in this game, so 1 and
    // nothing built.
    virtual int32_t BuildTileFeatures(CTerrainGraphic* terrain, IRenderContext* context) = 0;
    // Appends the stored shoreline points (x, y, z each, in world units):
    // how many were appended.
    virtual int32_t GetShorelinePoints(std::vector<float>& points) const = 0;

protected:
    ~IWaterGraphic() = default;
};

// One side of a water tile that faces land: direction 0 (0, -1), 1
// (-1, 0), 2 (0, +1), 3 (+1, 0) in tiles.
struct SWaterShoreEdge
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t direction = 0;
};

// One vertex of the shoreline band, in world units.
struct SWaterShoreVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    float fade = 0.0f;
};

// True when b can follow a on one coastline.
bool WaterShoreEdgesConnect(const SWaterShoreEdge& a, const SWaterShoreEdge& b);
// Appends the edge to the first chain that takes it, else starts a chain.
void AddWaterShoreEdge(std::vector<std::vector<SWaterShoreEdge>>& chains, const SWaterShoreEdge& edge);
// Joins chains whose ends meet, reversing one where needed, until none do.
void JoinWaterShoreChains(std::vector<std::vector<SWaterShoreEdge>>& chains);

// The water surface of one sector of the world map: a flat quad at the
// water level (stretched far past the map on border sectors, so that sea
// surrounds the world), shaded with animated normal maps, a sky
// reflection, the terrain's fog of war, a transparency map that thins the
// water over shallow ground and hides it over land, the tiles' water
// colours and a band of waves along the coasts.
//
// Made by CreateWaterGraphic. Counted from 0; the map data and the terrain
// graphic of the sector are held with one reference each, the sector
// mapper is borrowed (the world keeps it). Threads: set up and updated on
// the game thread; the textures and the shoreline upload run in draw tasks
// holding a reference, the draw where the scene is drawn. m_SharedLock
// guards what the two sides hand each other: the transparency map and its
// handed-on flag (made by a task, handed on by the update) and the
// shoreline's buffers and counts (made by the update, drawn by the
// render). The process-wide values (the level, the animation, the modes,
// the effect handles) are unguarded: the scene's update and draw take
// turns on them.
class CWaterGraphic : public CSceneNode, public IWaterGraphic
{
public:
    CWaterGraphic();
    ~CWaterGraphic() override;

    // 7 gives the IWaterGraphic face; the rest as the scene node.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    int32_t GetRefCount() const override { return CSceneNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNode::SetKeepAlive(keepAlive); }

    // The map data is held, the mapper borrowed; also sets the shared water
    // level. Nothing is kept from a null mapper.
    void SetParameters(CMapData* mapData, CSectorMapper* mapper, int32_t sectorX, int32_t sectorY,
                       float waterLevel);
    // Replaces the held terrain graphic (null lets it go).
    void SetTerrainGraphic(CTerrainGraphic* terrain);
    // E_FAIL for a null context or without a resource manager; else 0 with
    // the finishing task queued.
    HRESULT Initialize(IRenderContext* context) override;
    // Run by the finishing task: the transparency map, the tile colours and
    // the first update. The scene node's Initialize result.
    HRESULT FinishInitialize(IRenderContext* context);
    HRESULT Update(float seconds) override;
    // 0 when nothing is drawn; E_FAIL while the effect is not loaded.
    HRESULT Render(IRenderContext* context) override;
    // Lets go of the terrain graphic.
    void ReleaseResources() override;

    // IWaterGraphic.
    int32_t GenerateTransparencyMap() override;
    int32_t BuildTileFeatures(CTerrainGraphic* terrain, IRenderContext* context) override;
    int32_t GetShorelinePoints(std::vector<float>& points) const override;

    // Graphics thread: uploads the alphas (64 x 64 bytes) as the
    // transparency map. 0 when no texture could be had, else the lock's or
    // unlock's result (negative keeps the task queued).
    HRESULT GenerateTransparencyMapTexture(const float* heights, const uint8_t* alphas);
    // Graphics thread: the sector's water colours and a one-tile rim, one
    // texel a tile. 1 when nothing could change, else the lock's or
    // unlock's result.
    HRESULT CreateTileColorsTexture();
    // Rebuilds the shoreline band from the tiles of the sector and a
    // one-tile rim; nothing without map data or mapper.
    void BuildShoreline();
    // 1 well inside the sector, 0 within 50 world units of its border.
    float ShoreFade(float x, float z) const;
    // The band's two rows of vertices from its inner and outer points.
    void BuildShoreStrips(const std::vector<float>& inner, const std::vector<float>& outer,
                          std::vector<SWaterShoreVertex>& innerVertices,
                          std::vector<SWaterShoreVertex>& outerVertices) const;

    void SetLightDirection(const float direction[3]);
    void SetLightDiffuse(const float colour[4]);
    void SetLightAmbient(const float colour[4]);

    // For tests and developer reports.
    int32_t HasWater() const { return m_HasWater; }
    int32_t HasTransparencyMap() const { return m_HasTransparencyMap; }
    int32_t IsOnMapEdge() const { return m_OnMapEdge; }
    int32_t GetFogState() const { return m_FogState; }
    int32_t IsReady() const { return m_Ready; }
    CTextureWrapper* GetTransparencyMap() const { return m_TransparencyMap.Get(); }
    CTextureWrapper* GetTileColorsTexture() const { return m_TileColorsTexture.Get(); }
    float GetTileColorsScale() const { return m_TileColorsScale; }
    float GetTileColorsOffset() const { return m_TileColorsOffset; }
    // The last quad FillQuad made, 4 vertices of x, y, z, u, v.
    const float* GetQuadVertices() const { return m_QuadVertices; }
    int32_t GetShoreVertexCount() const { return m_ShoreVertexCount; }
    int32_t GetShoreTriangleCount() const { return m_ShoreTriangleCount; }
    // The last shoreline's vertices: x, z from the sector's minimum corner,
    // u, v (1 on the anchors, 0 on the band's far edge), fade.
    const SmartPtr<CVertexBufferWrapper>& GetShoreVertexBuffer() const { return m_ShoreVertexBuffer; }
    // The chains of the last shoreline build.
    const std::vector<std::vector<SWaterShoreEdge>>& GetShoreChains() const { return m_ShoreChains; }
    // The technique name the last Render chose, "" before one.
    const char* GetLastTechniqueName() const { return m_LastTechnique; }
    // The fade between the terrain's fog textures the last Render drew
    // with (0 .. 1), -1 when it drew one texture or none.
    float GetLastFogFade() const { return m_LastFogFade; }
    const float* GetFogTextureStart() const { return m_FogTextureStart; }
    const float* GetFogTextureScale() const { return m_FogTextureScale; }

    // Draw tasks queued since the graphic was made (developer reports).
    uint32_t GetTasksQueued() const { return m_TasksQueued.Get(); }

private:
    void LoadEffect();
    HRESULT CreateQuad();
    void FillQuad();
    void ReadFogTextureMapping();
    void QueueTileColorsTask();
    // The texel's world point lies on the map's outer rim.
    bool IsRimTexel(int32_t row, int32_t column, int32_t width, int32_t height) const;

    mutable std::mutex m_SharedLock;
    int32_t m_Ready = 0;
    SmartPtr<CMapData> m_MapData;
    CSectorMapper* m_Mapper = nullptr;   // borrowed
    SmartPtr<CTextureWrapper> m_TransparencyMap;
    int32_t m_TransparencyWidth = 64;
    int32_t m_TransparencyHeight = 64;
    int32_t m_HasWater = 0;
    int32_t m_HasTransparencyMap = 0;
    int32_t m_OnMapEdge = 0;
    int32_t m_EdgeX = 0;   // 0 none, 1 the first border, 2 the last, 3 both
    int32_t m_EdgeY = 0;
    int32_t m_TransparencyHandedOn = 0;
    float m_SectorWidth = 0.0f;
    float m_SectorDepth = 0.0f;
    int32_t m_TilesPerSectorX = 0;
    int32_t m_TilesPerSectorZ = 0;
    int32_t m_TileSizeX = 0;
    int32_t m_TileSizeZ = 0;
    int32_t m_SectorX = 0;
    int32_t m_SectorY = 0;
    int32_t m_SectorsAcross = 0;
    int32_t m_SectorsDown = 0;

    SmartPtr<CInputLayoutWrapper> m_ShoreLayout;
    SmartPtr<CVertexBufferWrapper> m_ShoreVertexBuffer;
    SmartPtr<CIndexBufferWrapper> m_ShoreIndexBuffer;
    int32_t m_ShoreVertexCount = 0;
    int32_t m_ShoreTriangleCount = 0;
    int32_t m_ShoreIndexCount = 0;
    std::vector<float> m_ShorelinePoints;   // nothing adds to it: GetShorelinePoints appends none
    std::vector<std::vector<SWaterShoreEdge>> m_ShoreChains;

    float m_WorldPosition[3] = {};
    float m_BoundsMin[3] = {};
    float m_BoundsMax[3] = {};
    IRenderContext* m_Context = nullptr;   // borrowed
    int32_t m_FogState = 0;
    float m_FogTextureScale[2] = {};
    float m_FogTextureStart[2] = {};
    float m_FogPollTimer = 0.25f;
    uint32_t m_InstanceNumber;
    CQueuedTaskCount m_TasksQueued;
    SmartPtr<CTerrainGraphic> m_Terrain;
    SmartPtr<CEffectWrapper> m_Effect;
    SmartPtr<CInputLayoutWrapper> m_InputLayout;
    SmartPtr<CVertexBufferWrapper> m_VertexBuffer;
    SmartPtr<CTextureWrapper> m_NormalMap;
    SmartPtr<CCubeTextureWrapper> m_SkyReflection;
    SmartPtr<CTextureWrapper> m_WavesTexture;
    SmartPtr<CTextureWrapper> m_TileColorsTexture;
    float m_TileColorsScale = 0.0f;
    float m_TileColorsOffset = 0.0f;
    float m_WavePhases[3];
    float m_WaveOffsets[3] = {};
    float m_WaveAlphas[3] = {};
    float m_QuadVertices[20] = {};
    const char* m_LastTechnique = "";
    float m_LastFogFade = -1.0f;
};

// With one reference for the caller, or null with its "WARNING: " line.
// Scene, map data and a mapper dividing a map are required; terrain may be
// null. A water whose Initialize failed is logged, registered and returned.
CWaterGraphic* CreateWaterGraphic(IScene* scene, CMapData* mapData, CSectorMapper* mapper, int32_t column,
                                  int32_t row, CTerrainGraphic* terrain, float waterLevel);

// Once a frame with the elapsed seconds: the normal maps' drift.
void AdvanceWaterAnimation(float seconds);
// The terrain's cloth-map selectors: no water is drawn while either is set;
// setting one clears the other.
void SetClothMapWaterMode(int32_t flag);
void SetHiddenWaterMode(int32_t value);
// The zoom the last draw used: the transparency map's level, the next
// level and the fraction towards it (0 without a transition).
void GetWaterShoreZoom(float& level, float& nextLevel, float& fraction, int32_t& transition);
// The zoom of the transparency map for a camera at height h; level keeps
// its value when fogState is 0.
void ChooseWaterShoreZoom(float height, int32_t fogState);
// The technique the draw uses for the sector's fog state (0, 1, 2), with
// or without the transparency map, in or out of a zoom transition.
const char* GetWaterTechniqueName(int32_t fogState, int32_t withMap, int32_t transition);
float GetWaterLevel();
