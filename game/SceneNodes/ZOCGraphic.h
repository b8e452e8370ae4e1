#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SceneNode.h"
#include "game/Map/TerritoryOutline.h"
#include "game/SceneNodes/QueuedTaskCount.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CEffectWrapper;
class CIndexBufferWrapper;
class CInputLayoutWrapper;
class CTerrainGraphic;
class CTextureWrapper;
class CVertexBufferWrapper;
class IGFXEffectTechnique;
class IScene;
struct SZOCEffectHandles;

// The face a zone-of-control graphic answers for IID_ZOC_GRAPHIC (12,
// game/GameInterfaceIds.h): an identification only, through which the draw
// nodes tell the borders from the sector's other graphics.
class IZOCGraphic : public ICoreUnknown
{
};

// One vertex of the border lists ("ZOCGraphicVertexInputLayout", 24 bytes):
// the world position, w (1 as built) and the texture coordinates u along
// the border and v across it.
struct SZOCVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(SZOCVertex) == 24);

// A run of a list that 16-bit indices reach: its indices count from its
// first vertex, so a list longer than 65,536 vertices is drawn in several
// calls instead of wrapping its indices.
struct SZOCDrawChunk
{
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t firstIndex = 0;
    uint32_t triangleCount = 0;
};

// One triangle list while it is built.
struct SZOCListGeometry
{
    std::vector<SZOCVertex> vertices;
    std::vector<uint16_t> indices;   // relative to their chunk's first vertex
    std::vector<SZOCDrawChunk> chunks;
    uint32_t triangleCount = 0;
};

// One player's three lists on this sector while they are built.
struct SZOCPlayerGeometry
{
    SZOCListGeometry line;
    SZOCListGeometry clothLine;
    SZOCListGeometry haze;
};

// What a rebuild draws from, copied on the game thread when the rebuild is
// queued: one entry a player of the world (index = player index), with the
// player's display colour (RGBA 0..1) and those of its borders whose
// rectangle meets the sector.
struct SZOCBorderSnapshot
{
    struct SPlayer
    {
        bool known = false;   // the world had the player
        float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        std::vector<STerritoryOutline> borders;
    };
    std::vector<SPlayer> players;
};

// One list's device buffers on this sector and what the last rebuild put
// in them. The capacities (in vertices and indices) grow and never shrink.
struct SZOCListBuffers
{
    SmartPtr<CVertexBufferWrapper> vertexBuffer;
    SmartPtr<CIndexBufferWrapper> indexBuffer;
    uint32_t vertexCount = 0;
    uint32_t triangleCount = 0;
    uint32_t indexCount = 0;
    uint32_t vertexCapacity = 0;
    uint32_t indexCapacity = 0;
    std::vector<SZOCDrawChunk> chunks;
};

// One player on this sector.
struct SZOCPlayerBuffers
{
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    SZOCListBuffers line;
    SZOCListBuffers clothLine;
    SZOCListBuffers haze;
};

// The borders of the players' zones of control on one sector of the world
// map: for every player a coloured line just inside the border, a wider
// line for the cloth-map view and a haze curtain rising from the border,
// drawn after the opaque pass with the terrain's fog of war so that borders
// in unexplored land stay hidden.
//
// Every frame the update looks at the map's zone-of-control change marks
// (its sector's and the map-wide one) and, when one is set, copies the
// borders meeting the sector and queues a CZOCUpdateZOCGeometryTask that
// builds the lists and fills the buffers.
//
// Made by CreateZOCGraphic. Counted from 0; the terrain graphic, effect,
// layout, textures and buffers are held with one reference each. Threads:
// set up and updated on the game thread; the rebuild and the drawing run
// where draw tasks and drawing run (the graphics thread when one runs), and
// only they touch the player records and the bounds. The water level is
// written by the update and read by the rebuild, hence atomic.
class CZOCGraphic : public CSceneNode, public IZOCGraphic
{
public:
    CZOCGraphic();
    ~CZOCGraphic() override;

    // 12 gives the IZOCGraphic face; the rest as the scene node.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    int32_t GetRefCount() const override { return CSceneNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNode::SetKeepAlive(keepAlive); }

    // 1 (nothing done) without a world; else 0, a rebuild queued when the
    // sector's or the map-wide mark was set. Game thread only.
    HRESULT Update(float seconds) override;
    // E_FAIL without layout, effect or terrain graphic; 0 without drawing
    // in terrain passes other than 0 and 2; else the last draw's result.
    HRESULT Render(IRenderContext* context) override;
    // Lets go of the terrain graphic and the two textures.
    void ReleaseResources() override;
    // The layout, textures and effect it lacks, then the scene node's own
    // initialisation; E_FAIL without the resource manager.
    HRESULT Initialize(IRenderContext* context) override;

    // The sector's indices and its rectangle in world x and z; unused is
    // not read. 0.
    int32_t SetSectorInfo(int32_t sectorX, int32_t sectorY, const float minimum[2], const float maximum[2],
                          float unused);
    // The old terrain is released and the new one (null allowed) held; a
    // node that is no terrain graphic counts as none.
    void SetTerrainGraphic(CSceneNode* terrain);

    // --- Geometry (ZOCGraphicGeometry.cpp) ---
    // Builds every player's lists from the snapshot and fills the buffers.
    // 0 (a failed fill leaves those buffers as they were).
    int32_t RebuildGeometry(const SZOCBorderSnapshot& borders);
    // For a border wholly inside the sector, and for one that crosses its
    // edge (clipped to the rectangle).
    void BuildBorderStrips(const CPolyline& border, SZOCPlayerGeometry& geometry);
    void BuildClippedBorderStrips(const CPolyline& border, SZOCPlayerGeometry& geometry);
    // 0 no corner inside the rectangle, 1 all inside, 2 some inside.
    int32_t ClassifyQuad(const SZOCVertex quad[4]) const;
    // The quad clipped to the rectangle into out (emptied first); with
    // recomputeHeights every vertex takes the border height of its x, z.
    // The number of vertices out holds.
    int32_t ClipQuadToSector(const SZOCVertex quad[4], std::vector<SZOCVertex>& out, bool recomputeHeights) const;
    // The height of a border vertex: 1 above the map's ground, or 60 on
    // water, beaches, cliffs and chasms; the water level without a world.
    float GetBorderHeight(float x, float z) const;
    // The geometries into the player records' buffers: S_OK, E_FAIL
    // without the resource manager, else the last failed lock's result.
    HRESULT FillPlayerBuffers(const std::vector<SZOCPlayerGeometry>& geometries,
                              const SZOCBorderSnapshot& borders);

    // Where draw tasks run; records past the world's players are gone.
    const std::vector<SZOCPlayerBuffers>& GetPlayerRecords() const { return m_Players; }
    const float* GetCentre() const { return m_Centre; }
    float GetWaterLevel() const { return m_WaterLevel.load(); }
    float GetElapsedTime() const { return m_ElapsedTime; }

    // Draw tasks queued since the graphic was made (developer reports).
    uint32_t GetTasksQueued() const { return m_TasksQueued.Get(); }

private:
    // The borders of every player of the world meeting the sector, and the
    // players' colours. Game thread.
    void TakeBorderSnapshot(SZOCBorderSnapshot& out) const;
    void ResetBounds();
    void WidenBounds(const SZOCVertex& vertex);
    // The player's lists drawn with the technique begun: the line (pass 0,
    // the cloth-map line in render pass 4) and the haze (pass 1).
    HRESULT DrawPlayer(const SZOCPlayerBuffers& player, IGFXEffectTechnique* technique);

    int32_t m_SectorX = 0;
    int32_t m_SectorY = 0;
    CQueuedTaskCount m_TasksQueued;
    float m_MinX = 0.0f;
    float m_MinZ = 0.0f;
    float m_MaxX = 0.0f;
    float m_MaxZ = 0.0f;
    float m_Unused = 0.0f;
    SmartPtr<CInputLayoutWrapper> m_InputLayout;
    SmartPtr<CEffectWrapper> m_Effect;
    std::vector<SZOCPlayerBuffers> m_Players;
    std::atomic<float> m_WaterLevel{50.0f};
    SmartPtr<CTerrainGraphic> m_Terrain;
    SmartPtr<CTextureWrapper> m_LineTexture;
    SmartPtr<CTextureWrapper> m_HazeTexture;
    float m_ElapsedTime = 0.0f;
    float m_BoundsMax[3] = {};
    float m_BoundsMin[3] = {};
    float m_Centre[3] = {};
    // The effect's techniques and parameters, where drawing runs.
    std::unique_ptr<SZOCEffectHandles> m_Handles;
};

// The zone-of-control graphic of sector (column, row) of the world map:
// lower and upper are its rectangle's corners in world x and z; height is
// kept unread; terrain (may be null) is the sector's terrain graphic. With
// one reference for the caller, or null with a "WARNING: " line for a null
// scene or rectangle. A graphic whose Initialize failed is logged,
// registered and returned.
CZOCGraphic* CreateZOCGraphic(IScene* scene, int32_t column, int32_t row, const float lower[2],
                              const float upper[2], float height, CSceneNode* terrain);
