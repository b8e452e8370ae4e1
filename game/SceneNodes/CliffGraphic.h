#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManagerTask.h"
#include "engine/SceneNode.h"
#include "game/SceneNodes/QueuedTaskCount.h"
#include "game/SceneNodes/TerrainPieceGeometry.h"
#include "game/SceneNodes/WhiteFallbackTexture.h"

#include <array>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <vector>

class CAnimationHKBFileData;
class CEffectWrapper;
class CInputLayoutWrapper;
class CMapData;
class CSectorMapper;
class CTerrainGraphic;
class CTextureWrapper;
class CVertexBufferWrapper;
class IGFXEffectTechnique;
struct TerrainElementMeshData;

// The face a cliff graphic answers for IID_CLIFF_GRAPHIC (10): the terrain
// graphic draws the cliff tops through it while its own technique is begun.
class ICliffGraphic : public ICoreUnknown
{
public:
    // Draws the tops with every pass of technique whose entry of passMask
    // is 0 (passes past its end are drawn). The first failure, else the
    // last draw's result.
    virtual HRESULT DrawCliffTops(IGFXEffectTechnique* technique, const std::vector<uint8_t>& passMask) = 0;
    // With "DrawCliffTops_Outline" and "DrawCliffTops_Cloth_Diffuse": E_FAIL
    // without the technique.
    virtual HRESULT DrawCliffTopsOutline() = 0;
    virtual HRESULT DrawCliffTopsClothDiffuse() = 0;
};

// A cliff piece standing on a tile: the tile centre at cliff height, the
// placement matrix (row vectors: a model point p goes to p M) and the
// environment whose side geometry it joins.
struct SCliffPiecePlacement
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float matrix[16] = {};
    int32_t environment = 0;
};

// A cliff piece whose face meets a cliff tile of another environment.
struct SCliffTransitionPlacement
{
    int32_t tileX = 0;
    int32_t tileY = 0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float matrix[16] = {};
    int32_t transitionKind = 0;   // 0..11, the blend mask
    int32_t environmentA = 0;     // both the tile's own environment
    int32_t environmentB = 0;
    int32_t neighbourEnvironment = 0;
};

// One transition face with its own buffers and the three cliff textures it
// blends.
struct SCliffTransitionTile
{
    STerrainPieceGeometry geometry;
    int32_t transitionKind = 0;
    SmartPtr<CTextureWrapper> groundTextures[3];
    int32_t vertexDataNeedsWriting = 1;
    SCliffTransitionPlacement placement;
    int32_t pieceKind = 0;
    float tileStart[3] = {};   // the tile's corner at cliff height
};

// The cliffs of one terrain sector: the tiles of category "Cliff" stand as
// raised blocks made of prefabricated pieces chosen from their neighbours.
// Their faces are merged into one buffer set per environment (barren,
// dead, grassland) and drawn here; faces that meet a cliff of another
// environment are transition tiles blended by a mask; the tops are merged in
// the terrain's vertex format and drawn by the terrain graphic.
//
// Placements hold world positions; the face vertices are kept in the
// sector's own coordinates, since the node's world matrix already moves them
// to the sector.
//
// Made by CreateCliffGraphic; counted from 0, holding the map data and the
// terrain graphic (which holds it back: ReleaseResources breaks the cycle).
// The piece files are loaded by the first graphic of the process and their
// meshes extracted once and shared.
//
// Threads: set up and updated on the game thread; the geometry task and the
// drawing run on the graphics thread when one runs. m_Lock guards the
// placement lists, the transition tiles and the geometry while a rebuild
// replaces them and while the destructor releases them; Render runs on the
// rebuild's thread and does not take it.
class CCliffGraphic : public CSceneNode, public ICliffGraphic
{
public:
    CCliffGraphic();
    ~CCliffGraphic() override;

    // 10 gives the ICliffGraphic face; the rest as the scene node.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    int32_t GetRefCount() const override { return CSceneNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNode::SetKeepAlive(keepAlive); }

    // Nothing without a mapper (borrowed: the world keeps it); the map data
    // is held.
    void SetSector(CMapData* mapData, CSectorMapper* mapper, int32_t sectorX, int32_t sectorY);
    // Held; the terrain graphic is handed this graphic as its cliffs.
    void SetTerrainGraphic(CTerrainGraphic* terrain);
    // E_FAIL without a scene or resource manager (nothing loaded, nothing
    // queued); else S_OK.
    HRESULT Initialize(IRenderContext* scene) override;
    // Queues a full rebuild when the terrain asks for one, or every update
    // while the always-refresh flag is set. S_OK.
    HRESULT Update(float seconds) override;
    // Draws in the terrain's current render pass (RenderInPass).
    HRESULT Render(IRenderContext* scene) override;
    // Draws as the terrain render pass selector's value asks: 3 and, in
    // basic mode, every pass but the cloth map's 1 and 2 draw nothing.
    HRESULT RenderInPass(IRenderContext* scene, int32_t pass);
    void ReleaseResources() override;

    HRESULT DrawCliffTops(IGFXEffectTechnique* technique, const std::vector<uint8_t>& passMask) override;
    HRESULT DrawCliffTopsOutline() override;
    HRESULT DrawCliffTopsClothDiffuse() override;

    // Process-wide: the effect handles are looked up again at the next render.
    static void ReleaseEffectHandles();
    // The handles from the held effect; nothing while it is not on the device.
    void LookUpEffectHandles();

    // --- Placement and geometry (CliffGraphicGeometry.cpp) ---
    // 1 without map data (the lists stay), else 0.
    int32_t PlaceCliffPieces();
    // Graphics thread. The whole rebuild: E_FAIL without the resource
    // manager (the task tries again), else the transition tiles' result.
    HRESULT UpdateCliffGeometry(int32_t fullRebuild);
    // The piece meshes from the loaded files, once a process.
    void ExtractCliffPieceMeshes();
    // E_FAIL without the resource manager or without tops (the tops' buffers
    // are then let go).
    HRESULT BuildCliffTopGeometry();
    HRESULT BuildCliffTransitionTiles();

    // The pieces' file names in piece-kind order (24, or 6 in basic mode).
    static const std::vector<const char*>& GetCliffPieceFiles(int32_t basic);
    // Kind 0..11, else null.
    static const char* GetCliffTransitionTextureName(int32_t kind);
    // The shared meshes, for a process that loads them itself (tests, tools):
    // kind k's top and side; the flag marks them extracted.
    static void SetCliffPieceMeshes(const std::vector<TerrainElementMeshData>& tops,
                                    const std::vector<TerrainElementMeshData>& sides);
    static void ResetCliffPieceMeshes();
    // The next Initialize loads the piece files again.
    static void ResetCliffPieceFilesRequested();

    int32_t GetPieceKindCount() const { return m_PieceKindCount; }
    const std::vector<std::vector<SCliffPiecePlacement>>& GetPlacements() const { return m_Placements; }
    const std::vector<std::vector<SCliffTransitionPlacement>>& GetTransitionPlacements() const
    {
        return m_TransitionPlacements;
    }
    const STerrainPieceGeometry& GetSideGeometry(int32_t environment) const { return m_SideGeometry[size_t(environment)]; }
    const std::list<SCliffTransitionTile>& GetTransitionTiles() const { return m_TransitionTiles; }
    uint32_t GetTopVertexCount() const { return m_TopVertexCount; }
    uint32_t GetTopIndexCount() const { return m_TopIndexCount; }
    // Draw calls of the last Render, for developer reports.
    int32_t GetLastDrawCount() const { return m_LastDrawCount; }
    int32_t IsNoFog() const { return m_NoFog; }

    // Draw tasks queued since the graphic was made (developer reports).
    uint32_t GetTasksQueued() const { return m_TasksQueued.Get(); }

private:
    HRESULT SetTopStreams();
    HRESULT DrawTopPasses(IGFXEffectTechnique* technique, const std::vector<uint8_t>* passMask);
    void QueueGeometryTask(int32_t fullRebuild);
    void ReleaseTopBuffers();
    CTextureWrapper* LoadCliffTexture(const char* name);
    CTextureWrapper* LoadEnvironmentCliffTexture(int32_t environment);
    // The texture when it is there and loaded, else the white fallback.
    CTextureWrapper* TextureOrWhite(CTextureWrapper* texture);

    SmartPtr<CMapData> m_MapData;
    CSectorMapper* m_Mapper = nullptr;   // borrowed
    float m_SectorWidth = 0.0f;
    float m_SectorDepth = 0.0f;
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
    int32_t m_PieceKindCount = 24;
    int32_t m_Basic = 0;
    std::vector<SmartPtr<CAnimationHKBFileData>> m_PieceFiles;
    std::vector<std::vector<SCliffPiecePlacement>> m_Placements;             // guarded by m_Lock
    std::vector<std::vector<SCliffTransitionPlacement>> m_TransitionPlacements;   // guarded by m_Lock
    std::mutex m_Lock;
    SmartPtr<CInputLayoutWrapper> m_InputLayout;
    std::array<STerrainPieceGeometry, 3> m_SideGeometry;   // guarded by m_Lock
    std::list<SCliffTransitionTile> m_TransitionTiles;     // guarded by m_Lock
    SmartPtr<CEffectWrapper> m_Effect;
    SmartPtr<CTextureWrapper> m_TransitionTextures[12];
    SmartPtr<CTextureWrapper> m_ParchmentTexture;
    SmartPtr<CTextureWrapper> m_ParchmentFogTexture;
    SmartPtr<CTextureWrapper> m_GridTexture;
    // Bound where a side's or a transition's texture is missing.
    CWhiteFallbackTexture m_WhiteTexture{"CliffWhiteFallbackTexture"};
    SmartPtr<CVertexBufferWrapper> m_TopLocalBuffer;
    SmartPtr<CVertexBufferWrapper> m_TopSectorBuffer;
    SmartPtr<CVertexBufferWrapper> m_TopFogMorphBuffer;
    SmartPtr<CIndexBufferWrapper> m_TopIndexBuffer;
    uint32_t m_TopVertexCount = 0;
    uint32_t m_TopIndexCount = 0;
    uint32_t m_TopTriangleCount = 0;
    std::vector<STerrainPieceDraw> m_TopDraws;
    int32_t m_NoFog = 0;
    int32_t m_LastDrawCount = 0;
};

// Runs a cliff graphic's geometry rebuild on the graphics thread; done when
// the rebuild's result is not negative, else tried again at the next pass.
class CCliffUpdateCliffGeometryTask : public CDrawManagerTask
{
public:
    CCliffUpdateCliffGeometryTask(CCliffGraphic* graphic, int32_t fullRebuild);
    ~CCliffUpdateCliffGeometryTask() override;

    const char* GetTaskName() const override { return "CliffUpdateCliffGeometryTask"; }
    bool PerformTask() override;

private:
    SmartPtr<CCliffGraphic> m_Graphic;
    int32_t m_FullRebuild;
};

// The factory: null (with a "WARNING: " line) without a scene, map data or
// a mapper dividing a map. The graphic comes with a reference for the
// caller and is registered, even when its Initialize failed (logged).
CCliffGraphic* CreateCliffGraphic(IRenderContext* scene, CMapData* mapData, CSectorMapper* mapper, int32_t column,
                                  int32_t row, CTerrainGraphic* terrain);
