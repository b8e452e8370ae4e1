#pragma once

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Core/ICoreUnknown.h"
#include "engine/Core/SmartPtr.h"
#include "game/SceneNodes/QueuedTaskCount.h"
#include "game/SceneNodes/WhiteFallbackTexture.h"
#include "game/Terrain/TerrainElementMesh.h"
#include "platform/os/CrtRandom.h"
#include "platform/os/HResult.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class CEffectWrapper;
class IGFXEffect;
class IGFXEffectParameter;
class IGFXEffectTechnique;
class CIndexBufferWrapper;
class CInputLayoutWrapper;
class CMapData;
class CTextureWrapper;
class CVertexBufferWrapper;
class IRenderContext;

// Where one road piece lies: the centre of its tile (y the terrain height
// there), in the sector's world coordinates, and the road level it is drawn with.
struct SRoadPiecePlacement
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    int32_t level = 0;
};

// One draw of a level's buffers: 16-bit indices reach 65,536 vertices, so a
// level with more is drawn in several, each from its own base vertex.
struct SRoadLevelDraw
{
    int32_t baseVertex = 0;
    uint32_t firstIndex = 0;
    uint32_t vertexCount = 0;
    uint32_t triangleCount = 0;
};

// The roads of one road level in one sector, drawn with the level's texture.
struct SRoadLevelGeometry
{
    SmartPtr<CVertexBufferWrapper> vertexBuffer;
    SmartPtr<CIndexBufferWrapper> indexBuffer;
    SmartPtr<CTextureWrapper>* textureSlot = nullptr;   // into the graphic's level textures
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    uint32_t triangleCount = 0;
    uint32_t vertexCapacity = 2000;
    uint32_t indexCapacity = 2000;
    int32_t indexBufferNeedsCreation = 1;
    int32_t vertexBufferNeedsCreation = 1;
    std::string levelName;
    std::vector<SRoadLevelDraw> draws;
};

constexpr int32_t ROAD_PIECE_KIND_COUNT = 65;
// Geometry buffers grow in steps of this many vertices or indices.
constexpr uint32_t ROAD_CAPACITY_STEP = 2000;

// The road piece kinds the selection names (the index of each piece list).
namespace RoadPiece
{
constexpr int32_t BUILD_E = 0;
constexpr int32_t BUILD_N = 1;
constexpr int32_t BUILD_NE = 2;
constexpr int32_t BUILD_NW = 3;
constexpr int32_t BUILD_S = 4;
constexpr int32_t BUILD_SE = 5;
constexpr int32_t BUILD_SW = 6;
constexpr int32_t BUILD_W = 7;
constexpr int32_t CORNER_NE = 8;
constexpr int32_t CORNER_NW = 9;
constexpr int32_t CORNER_SE = 10;
constexpr int32_t CORNER_SW = 11;
constexpr int32_t ROUND_CENTER = 27;
constexpr int32_t STRAIGHT_N_S = 36;   // five variants
constexpr int32_t STRAIGHT_NW_SE = 41;
constexpr int32_t STRAIGHT_SW_NE = 42;
constexpr int32_t STRAIGHT_W_E = 43;   // five variants
} // namespace RoadPiece

// "gfx/hkb/roads/R1_" + the kind's name + ".hkb"; empty past the table.
std::string GetRoadPieceFileName(int32_t kind);
// The technique the roads draw with: pass 2 is the cloth map's (without fog
// of war when the fog is switched off or the sector is all in sight),
// fogState 2 the sector all in sight.
const char* GetRoadTechniqueName(int32_t pass, int32_t fogState, bool fogDisabled);

// The roads of one terrain sector, laid from prefabricated road pieces:
// which pieces a tile gets follows from its neighbours' roads (the piece
// selection, RoadPieceSelection.cpp); this class loads and extracts the 65
// piece models once for the process, keeps the sector's placements, builds
// one vertex and index buffer per road level and draws them in the
// terrain's render. Owned by its terrain sector, not a scene node; counted
// so that its tasks and its process can hold it (QueryInterface answers no id).
//
// Threads: SetMapData, Initialize, GenerateRoads and UpdateRoadPieces on the
// game thread; ExtractRoadMeshData, CreateRoadGeometry and DrawRoads where
// draw tasks run and the scene draws (the graphics thread when one runs).
// The process-wide model and mesh tables are written once (the models by the
// first Initialize with an animation core, the meshes by the one extraction
// task) and only read afterwards. The piece lists are handed over by copy:
// the geometry task carries the lists it was queued with, so a rebuild on
// the game thread never changes what a queued task reads.
class CRoadGraphic : public CCoreUnknownImpl<ICoreUnknown>
{
public:
    using PieceLists = std::array<std::vector<SRoadPiecePlacement>, ROAD_PIECE_KIND_COUNT>;

    CRoadGraphic();

    bool QueryInterface(uint32_t interfaceId, void** out) override;

    // Holds a reference to the map; 0.
    int32_t SetMapData(CMapData* mapData, int32_t tilesX, int32_t tilesZ, int32_t tileSizeX, int32_t tileSizeZ,
                       int32_t sectorX, int32_t sectorY);
    // E_FAIL without a scene or resource manager.
    HRESULT Initialize(IRenderContext* scene);
    // Queues the mesh extraction (once a process) and the process that lays
    // the pieces once the meshes exist. E_OUTOFMEMORY, logged, when either
    // cannot be made.
    HRESULT GenerateRoads();
    // E_FAIL while the meshes are not extracted; else lays the pieces of
    // every tile and queues the geometry task when there are any.
    HRESULT UpdateRoadPieces();
    // Process-wide, where draw tasks run: the loaded piece models into the
    // mesh table. 0.
    static HRESULT ExtractRoadMeshData();
    // Where draw tasks run: rewrites the level buffers from the lists. 1
    // (logged) without meshes; negative when a buffer could not be made or
    // locked, so the task runs again.
    HRESULT CreateRoadGeometry(const PieceLists& lists);
    HRESULT CreateRoadGeometry() { return CreateRoadGeometry(m_PieceLists); }
    // Where draw tasks run, after a device reset: the level buffers are
    // dynamic, so the reset made them again empty; they are written again
    // from the lists the last geometry build used. A buffer that cannot be
    // written now is written by a geometry task queued for it. 0.
    HRESULT RestoreGeometry();
    // pass 2 is the cloth map's; fogState 2 draws without fog of war. E_FAIL
    // when the layout, effect or map is missing or not on the device yet;
    // 0 when the sector has no road.
    HRESULT DrawRoads(IRenderContext* scene, int32_t pass, int32_t fogState);

    // The piece selection of one tile (map coordinates) at its position
    // (tile centre, terrain height): 1 when the tile had a road.
    int32_t AddTilePieces(int32_t x, int32_t y, const float position[3]);
    void AddBuildPieces(int32_t x, int32_t y, const float position[3], const bool flags[8]);
    void AddCornerPieces(int32_t x, int32_t y, const float position[3]);
    // flags: NE, NW, SE, SW. Nonzero when any is set.
    int32_t TestDiagonalCorners(int32_t x, int32_t y, bool flags[4]) const;

    const PieceLists& GetPieceLists() const { return m_PieceLists; }
    int32_t GetPlacementCount() const { return m_PlacementCount; }
    // Whether an UpdateRoadPieces has laid the pieces since the last GenerateRoads.
    bool ArePiecesLaid() const { return m_PiecesLaid; }
    // GenerateRoads calls since the graphic was made: tools tell by it which
    // sectors a road change rebuilt.
    uint32_t GetGenerationCount() const { return m_GenerationCount; }
    const std::vector<SRoadLevelGeometry>& GetLevelGeometry() const { return m_LevelGeometry; }
    size_t GetLevelTextureCount() const { return m_LevelTextures.size(); }

    // The process-wide state, for tests and tools.
    static bool AreMeshesExtracted();
    static bool IsExtractionQueued();
    static bool ArePieceModelsLoaded();
    // Drops the process-wide models and meshes, so the next graphic loads
    // and extracts them again (after the data folder changed, and in tests).
    static void ResetSharedPieces();
    // While set no road graphic draws (tools that compare pictures made
    // before the roads); the roads are still built.
    static void SetRoadsHidden(bool hidden);
    // Tests and tools: this table, one record a piece kind, as if extracted.
    static void SetSharedMeshes(std::vector<TerrainElementMeshData> meshes);

    // Draw tasks queued since the graphic was made (developer reports).
    uint32_t GetTasksQueued() const { return m_TasksQueued.Get(); }
    // The technique and draw calls of the last DrawRoads that had pieces to
    // draw; null and 0 until one has.
    const char* GetLastTechniqueName() const { return m_LastTechnique.load(); }
    int32_t GetLastDrawCount() const { return m_LastDrawCount.load(); }

protected:
    ~CRoadGraphic() override;

private:
    // The road level of a map tile; -1 without a road or outside the map.
    int32_t GetTileRoadLevel(int32_t x, int32_t y) const;
    bool TileHasRoad(int32_t x, int32_t y) const;
    void PlacePiece(int32_t kind, const float position[3], int32_t level);
    // A variant of `count` kinds from `first`, by the tile's generator.
    int32_t PickVariant(int32_t first, int32_t count);
    void LoadPieceModels();
    void LookUpEffectHandles(IGFXEffect* effect);
    // Filled white on first use where draw tasks run.
    CTextureWrapper* GetWhiteTexture();
    void LoadEffectAndTextures();
    // The level's buffers at their capacities; negative when one could not be made.
    HRESULT CreateLevelBuffers(SRoadLevelGeometry& level);
    HRESULT FillLevelBuffers(SRoadLevelGeometry& level, int32_t levelIndex, const PieceLists& lists);

    uint32_t m_GenerationCount = 0;
    float m_SectorWidth = 0.0f;
    float m_SectorDepth = 0.0f;
    SmartPtr<CMapData> m_MapData;
    int32_t m_TilesX = 0;
    int32_t m_TilesZ = 0;
    int32_t m_TileSizeX = 0;
    int32_t m_TileSizeZ = 0;
    float m_BoundsMin[3] = {0.0f, 0.0f, 0.0f};
    float m_Origin[3] = {0.0f, 0.0f, 0.0f};
    float m_BoundsMax[3] = {0.0f, 0.0f, 0.0f};
    float m_HalfExtents[3] = {0.0f, 0.0f, 0.0f};
    float m_Centre[3] = {0.0f, 0.0f, 0.0f};
    int32_t m_SectorX = 0;
    int32_t m_SectorY = 0;
    uint32_t m_InstanceNumber = 0;
    CQueuedTaskCount m_TasksQueued;
    std::atomic<const char*> m_LastTechnique{nullptr};
    std::atomic<int32_t> m_LastDrawCount{0};
    SmartPtr<CInputLayoutWrapper> m_InputLayout;
    int32_t m_PlacementCount = 0;
    bool m_PiecesLaid = false;
    PieceLists m_PieceLists;
    // The lists the last CreateRoadGeometry wrote, for the restore; only
    // where draw tasks run.
    PieceLists m_BuiltPieceLists;
    SmartPtr<CEffectWrapper> m_Effect;
    // Looked up again only when the effect object changes (a reload).
    const IGFXEffect* m_HandlesEffect = nullptr;
    SmartPtr<IGFXEffectTechnique> m_DrawRoad;
    SmartPtr<IGFXEffectTechnique> m_DrawRoadTactical;
    SmartPtr<IGFXEffectTechnique> m_DrawRoadTacticalNoFog;
    SmartPtr<IGFXEffectTechnique> m_DrawRoadNoFOW;
    SmartPtr<IGFXEffectParameter> m_WorldViewProjection;
    SmartPtr<IGFXEffectParameter> m_GroundTexture1;
    SmartPtr<IGFXEffectParameter> m_ClothMapRoadColour;
    // Shared by every road graphic under one name.
    CWhiteFallbackTexture m_WhiteTexture{"RoadWhiteFallbackTexture"};
    std::vector<SmartPtr<CTextureWrapper>> m_LevelTextures;
    std::vector<SRoadLevelGeometry> m_LevelGeometry;
    // The variants' generator, seeded per tile: the thread's own stream is
    // left alone, so laying roads never changes the game's random numbers.
    platform::CCrtRandomStream m_TileRandom;
};
