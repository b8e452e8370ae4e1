#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/SceneNode.h"
#include "game/SceneNodes/ITerrainGraphic.h"
#include "game/SceneNodes/QueuedTaskCount.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CFogOfWarMap;
class CInputLayoutWrapper;
class CMapData;
class CRoadGraphic;
class CSectorMapper;
class CTerrainLODManager;
class CTerrainNormalmap;
class CTerrainTextureSet;
class CTextureWrapper;
class CVertexBufferWrapper;
class IGFXEffectTechnique;
class IRenderContext;
struct STerrainEffectResources;
struct STerrainFogDistanceTable;
struct STerrainTechniqueRecord;
struct STerrainLODIndexBuffer;

// The ground of one sector of the world map or of a battle map: the node
// that owns what the sector needs to draw its terrain (its level-of-detail
// buffers, its fog-of-war map, and the geometry, textures and maps the
// draw tasks make for it) and reacts every frame to the map model's change
// marks of its sector and to the local player's sight.
//
// Sector (i, j) has its origin at (i x sector width, 0, j x sector depth);
// the node works in coordinates local to that corner. A sector has
// tiles x (vertices per tile - 1) + 1 vertices a side (2 in basic mode).
//
// Made by CreateTerrainGraphic. Counted from 0; the neighbours, the cliff
// graphic, the map data and the owned parts are held with one reference
// each; the scene is borrowed. Threads: set up, updated and asked on the
// game thread; its device work runs in draw tasks holding a reference, and
// the level of detail is chosen where it is drawn. m_NormalTextureLock
// guards the normal-map texture pair, the texture set pair and the
// swap-pending flag, which the section and texture tasks write and the game
// thread's update reads. m_TextureLock guards the sector texture list and
// the terrain-index map, which the game thread's collection grows and the
// texture task reads; the two locks are never held together.
class CTerrainGraphic : public CSceneNode, public ITerrainGraphic
{
public:
    CTerrainGraphic();
    ~CTerrainGraphic() override;

    // 5 gives the ITerrainGraphic face; the rest as the scene node.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    int32_t GetRefCount() const override { return CSceneNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNode::SetKeepAlive(keepAlive); }

    // The map data is held; mapper is the sector mapper of the map (borrowed:
    // the world keeps it). 0, or 1 (nothing kept but the released old map)
    // without a mapper or map data, or ("ERROR: ") for a sector of more
    // vertices than 16-bit indices reach. Also sets the process-wide water
    // level and tile rates.
    int32_t SetMapData(CMapData* mapData, CSectorMapper* mapper, int32_t sectorX, int32_t sectorZ,
                       float waterLevel, float tileRateX, float tileRateZ);
    // S_OK at once when already initialised, E_FAIL without a draw manager,
    // else SetUpSector's result.
    HRESULT Initialize(IRenderContext* scene) override;
    // 0, or 1 without map data or mapper (nothing done).
    int32_t SetUpSector(IRenderContext* scene);
    // Reacts to the map model's change marks and the player's sight.
    HRESULT Update(float seconds) override;
    HRESULT Restore() override;
    // Lets go of the cliff graphic, the neighbours and the map data.
    void ReleaseResources() override;

    virtual int32_t UpdateRivers(int32_t flag);
    virtual int32_t IsFogOfWarDisabled() const { return m_FogOfWarDisabled; }

    void SetNeighbour(uint32_t index, ITerrainGraphic* terrain) override;
    ITerrainGraphic* GetNeighbour(uint32_t index) const override;
    void ReleaseNeighbours() override;
    void SetLightDirection(const float direction[3]) override;
    void SetLightDiffuse(const float colour[4]) override;
    void SetLightAmbient(const float colour[4]) override;
    // The light every sector shares.
    static const float* GetLightDirection();
    static const float* GetLightDiffuse();
    static const float* GetLightAmbient();
    void SetRimLightColor0(const float colour[4]) override;
    void SetRimLightColor0(uint32_t argb) override;
    void SetRimLightColor0(float r, float g, float b, float a) override;
    void SetRimLightColor1(const float colour[4]) override;
    void SetRimLightColor1(uint32_t argb) override;
    void SetRimLightColor1(float r, float g, float b, float a) override;
    // Once a frame (later calls answer the same): the level of detail by
    // the eye's distance (world units) and the morph towards the next
    // coarser one. Returns the level.
    int32_t UpdateLevelOfDetail(const float eye[3]) override;
    const float* GetRimLightColor0() const { return m_RimLightColor0; }
    const float* GetRimLightColor1() const { return m_RimLightColor1; }
    // The origin through the node's world matrix.
    void GetPosition(float out[3]) const override;
    int32_t GetVertexCountX() const override { return m_VerticesX; }
    int32_t GetVertexCountZ() const override { return m_VerticesZ; }
    void GetFogTextureSectorScale(float out[2]) const override;
    void GetFogTextureStart(float out[2]) const override;
    // The fog-of-war texture's scale the ground binds as "vFOWTexScale".
    void GetFogTextureScale(float out[2]) const;
    const float* GetFogLayerScales() const { return m_FogLayerScales; }
    // The sector's water transparency map, from its water graphic (which
    // has added the reference this node takes over); null for none. Set on
    // the game thread while the graphics thread may draw with the last one:
    // the swap is locked and the drawing holds its own reference.
    void SetWaterTexture(CTextureWrapper* texture);
    // With a reference; null without one.
    SmartPtr<CTextureWrapper> GetWaterTexture() const;
    int32_t RebuildRoads(int32_t flag) override;
    void DisableFogOfWar() override { m_FogOfWarDisabled = 1; }
    void SetCliffGraphic(CSceneNode* cliff) override;
    CSceneNode* GetCliffGraphic() const override;

    // With a reference for the caller, or null without a fog-of-war map.
    CTextureWrapper* GetFogOfWarTexture() const;
    // The fog-of-war map's, else this node's: 0 unexplored, 1 mixed, 2 visible.
    int32_t GetFogState() const;
    // 0 without a fog-of-war map.
    float GetFogCoordScalar() const;
    float GetFogCoordOffset() const;
    // Borrowed, null before the set-up.
    CTerrainLODManager* GetLODManager() const { return m_LODManager.Get(); }
    CFogOfWarMap* GetFogOfWarMap() const { return m_FogOfWarMap.Get(); }
    // Borrowed; null before the set-up made one.
    CRoadGraphic* GetRoadGraphic() const { return m_RoadGraphic.Get(); }
    const float* GetBoundsMin() const { return m_BoundsMin; }
    const float* GetBoundsMax() const { return m_BoundsMax; }
    int32_t IsSetUpDone() const { return m_SetUpDone; }

    // The sector's geometry (TerrainGraphicGeometry.cpp). Stream 0, the
    // local positions and tiling coordinates, is shared by every sector of
    // one size and tile rate and uploaded once; stream 1 carries this
    // sector's heights, normals and level-of-detail data.
    //
    // S_OK; E_FAIL without the resource manager.
    HRESULT CreateLocalVertexBuffer();
    // Graphics thread. Fills stream 1 and the normal map and sets the
    // bounds. 0; 1 without map data or mapper; a failed fill's result (the
    // old contents stand and the task tries again).
    int32_t CreateSectionVertexBuffer();
    // Graphics thread. The lock's result; E_FAIL while the buffer is
    // missing or not yet made on the device.
    HRESULT FillSectionVertexBuffer(int32_t firstFill);
    // The coarsest level whose grid holds the vertex; 0 without levels.
    float GetVertexLevel(int32_t column, int32_t row) const;
    // The height the vertex takes once it has morphed into the next
    // coarser level: the mean of the two coarse neighbours it lies between.
    // 0 without map data or levels, or for the coarsest level.
    float GetMorphTargetHeight(int32_t column, int32_t row, int32_t vertexLevel) const;
    // Which sides are stitched to coarser neighbours (bit 0 x = N - 1,
    // bit 1 x = 0, bit 2 z = N - 1, bit 3 z = 0), after this sector's own
    // level is known. Returns the mask.
    int32_t UpdateEdgeMask(const float eye[3]);
    // The index buffers a draw sets, in order: the centre of the edge mask,
    // then the edge strips of the sides +x, -x, -z, +z. Borrowed from the
    // LOD manager; empty when its level is missing.
    void GetGeometryBuffers(std::vector<const STerrainLODIndexBuffer*>& out) const;
    // Draws those buffers once per pass of the technique, which the caller
    // has begun; buffers not made on the device yet are skipped, and so are
    // the passes marked in skip (one entry a pass; passes past its end are
    // drawn). The last draw's result, S_OK without one; E_FAIL without the
    // three streams or the layout.
    HRESULT DrawGeometry(IGFXEffectTechnique* technique);
    HRESULT DrawGeometry(IGFXEffectTechnique* technique, const std::vector<uint8_t>& skip);
    int32_t GetLevelOfDetail() const { return m_CurrentLOD; }
    float GetMorphValue() const { return m_MorphValue; }
    int32_t GetEdgeMask() const { return m_EdgeMask; }
    int32_t IsSectionReady() const { return m_SectionReady.load(); }
    float GetMinHeight() const { return m_MinHeight; }
    float GetMaxHeight() const { return m_MaxHeight; }
    // Borrowed, null in basic mode or before the set-up.
    CTerrainNormalmap* GetNormalmap() const { return m_Normalmap.Get(); }
    CVertexBufferWrapper* GetLocalVertexBuffer() const { return m_LocalVertexBuffer.Get(); }
    CVertexBufferWrapper* GetSectionVertexBuffer() const { return m_SectionVertexBuffer.Get(); }
    // With a reference for the caller, or null.
    CTextureWrapper* GetNormalTexture() const;
    CTextureWrapper* GetNextNormalTexture() const;
    int32_t IsSwapPending() const;
    // --- Ground textures (TerrainGraphicTextures.cpp) ---
    // Main thread: appends the newly used terrain texture indices of the
    // sector (and its one-vertex rim) to the sector texture list. Nothing
    // in basic mode or without vertex records or texture names.
    void CollectSectorTextures();
    // Graphics thread: the blend maps (one texel a sector vertex) and the
    // next texture set, current at once when there is none. 0 (also in
    // basic mode), 1 without vertex records, else S_OK or the failure of a
    // lock or unlock: that blend map is left out of the set, and the task
    // tries the whole calculation again.
    int32_t CalcTextures();
    // The next normal-map texture and the next texture set become current.
    void SwapPendingTextures();
    // The ground texture that weighs most at the middle of the tile (column,
    // row of the sector), with a reference for the caller; null in basic
    // mode, outside the map or before its texture is loaded.
    CTextureWrapper* GetTileGroundTexture(int32_t column, int32_t row) const override;
    // With a reference for the caller, or null.
    CTerrainTextureSet* GetTextureSet() const;
    CTerrainTextureSet* GetNextTextureSet() const;
    // Entries of the sector texture list.
    int32_t GetSectorTextureCount() const;
    float GetBlendCoordScale() const { return m_BlendCoordScale; }
    float GetBlendCoordOffset() const { return m_BlendCoordOffset; }

    // --- Fog of war and fog morph (TerrainGraphicFog.cpp) ---
    // 1 with the sector's fog-of-war map made (or, with "NOFOG", none made
    // and the sector shown as seen); 0 without map data or mapper.
    int32_t CreateFogOfWarMap();
    // Graphics thread. Makes the fog-morph stream (one float a vertex) when
    // there is none and zeroes it: the lock's result, E_FAIL without it.
    int32_t CreateFogMorphVertexBuffer();
    // Graphics thread. Each vertex's weight from the fog-of-war map's tile
    // states: 1 on or near explored ground, falling to 0 between 1.5 and
    // 2.5 tiles from it. The lock's result; 0 without a fog-of-war map or
    // map data (nothing changed: a sector that let go of its map data never
    // has it back); E_FAIL while the stream is missing or not made on the
    // device. The second form reads a copy of the states (grid width x
    // height bytes) taken on the game thread.
    int32_t UpdateFogMorph();
    int32_t UpdateFogMorph(const std::vector<uint8_t>& tileStates);
    // 0 at the start of a fade, 1 at its end.
    float GetFogFadeValue() const;
    // The fade between two fog-of-war textures as the sector draws it: true
    // while one runs with both textures, current and next then holding
    // them (a reference each, the holders'), value its GetFogFadeValue.
    // False otherwise, the three untouched.
    bool GetFogFade(SmartPtr<CTextureWrapper>& current, SmartPtr<CTextureWrapper>& next, float& value) const;
    void GetFogLayerOffsets(float first[2], float second[2], float third[2]) const;
    CVertexBufferWrapper* GetFogMorphVertexBuffer() const { return m_FogMorphVertexBuffer.Get(); }
    // Borrowed, null before the set-up and in basic mode.
    const STerrainFogDistanceTable* GetFogDistanceTable() const { return m_FogDistances.get(); }
    // The next set-up builds the distance table again.
    static void ResetTerrainFogDistanceTable();

    // --- Passable and environment maps (TerrainGraphicMaps.cpp) ---
    // Graphics thread, all four. The passable map marks on 128 x 128 texels
    // over the sector where units can go (every byte 255, else 0); the
    // environment map holds the tint of every tile of the sector and of a
    // one-tile rim. Create: the fill's result, or 1 when no texture could
    // be had (the sector draws without the map). Fill: the lock, unlock or
    // filter result; E_FAIL without a texture made on the device (or, for
    // the environment map, without the mapper).
    int32_t CreatePassableMap();
    HRESULT FillPassableMap();
    int32_t CreateEnvironmentMap();
    HRESULT FillEnvironmentMap();
    // Borrowed, null when absent.
    CTextureWrapper* GetPassableMap() const { return m_PassableMap.Get(); }
    CTextureWrapper* GetEnvironmentMap() const { return m_EnvironmentMap.Get(); }
    int32_t GetPassableBytesPerTexel() const { return m_PassableBytesPerTexel; }
    const float* GetEnvironmentMapScale() const { return m_EnvironmentMapScale; }
    const float* GetEnvironmentMapOffset() const { return m_EnvironmentMapOffset; }

    // --- Effect set-up (TerrainGraphicEffect.cpp) and rendering
    // (TerrainGraphicRender.cpp) ---
    // The effect file by the device's shader versions, when none is held:
    // 1 with an effect held, 0 without the resource manager.
    int32_t LoadEffect();
    // The fixed textures (the height maps not in basic mode, the mount
    // normal only with normal mapping): 1; a missing file leaves its
    // texture null.
    int32_t LoadTextures();
    // Rendering thread. The 14 techniques and every parameter: 1, or 0
    // while the effect does not exist on the device.
    int32_t BindEffect();
    // The record's pass kinds from its technique's pass names, in pass
    // order; empty for a null technique.
    static void ClassifyTechniquePasses(STerrainTechniqueRecord& record);
    // Rendering thread. 1 without map data, mapper or scene; 0 when the
    // pass draws nothing (basic mode outside the cloth-map layers); E_FAIL
    // while the effect is missing or not made on the device; else the
    // last effect or draw call's result.
    HRESULT Render(IRenderContext* scene) override;
    // What the last draw of the normal ground (pass selector 0) did: the
    // technique record (-1 before one), the technique's passes, those not
    // skipped, and the draw calls made.
    void GetLastGroundDraw(int32_t* technique, int32_t* passes, int32_t* passesDrawn, int32_t* draws) const;
    // Borrowed, null before LoadEffect or LoadTextures.
    const STerrainEffectResources* GetEffectResources() const { return m_EffectResources.get(); }

    // --- Picking (TerrainGraphicPick.cpp) ---
    int32_t IntersectRay(const float origin[3], const float direction[3], float out[3]) const override;
    int32_t IsPointOnRoad(const float position[3]) const override;
    // 1 when the scene's camera sees the cell A B C D (A B along x, A C
    // along z) from below its plane; 0 without a camera.
    int32_t IsCellBackFacing(const float a[3], const float b[3], const float c[3], const float d[3]) const;
    // The directions towards a tile's eight neighbours, which every sector
    // shares, for a tile of this size (world units).
    static void FillNeighbourDirections(int32_t tileWidth, int32_t tileDepth);

    // Marks the sector's other graphics read and clear.
    int32_t m_CliffRebuildMark = 0;
    int32_t m_ChasmEdgeRebuildMark = 0;
    int32_t m_CliffFogChangedMark = 0;
    int32_t m_ChasmEdgeFogChangedMark = 0;
    int32_t m_WaterRefreshMark = 1;

    // Draw tasks queued since the graphic was made (developer reports).
    uint32_t GetTasksQueued() const { return m_TasksQueued.Get(); }

private:
    int32_t RebuildSector(int32_t flag);
    void TakeFogTexture(CTextureWrapper* texture);
    void TakeNormalTexture(CTextureWrapper* texture);
    void QueueCreateSectionVertexBuffer();
    // Queue the draw tasks of the textures, the fog morph and the maps.
    void QueueCalcTextures();
    void QueueCreateFogMorphVertexBuffer();
    void QueueUpdateFogMorph();
    void QueueCreatePassableMap();
    void QueueCreateEnvironmentMap();
    // Makes the distance table of this map's vertices per tile current.
    void TakeFogDistanceTable();
    // The process-wide switch "NOFOG" clears.
    static void SetFogOfWarEnabled(int32_t enabled);
    // Every sector's shared local buffer is uploaded again from now on.
    static void ForgetFilledLocalBuffers();
    void SetSectorBoundingBox();
    // The drawn height of sector vertex (column, row), clamped to the sector.
    float GetSectorVertexHeight(int32_t column, int32_t row) const;

    // Ground textures (TerrainGraphicTextures.cpp).
    // One ground texture the sector uses; entries are only appended.
    struct SSectorTextureEntry
    {
        uint8_t terrainTextureIndex = 0;   // 0..29, into the map's texture names
        uint8_t channel = 0;               // of its blend map: 0 red, 1 green, 2 blue
        uint8_t blendMap = 0;
        std::string fileName;
        SmartPtr<CTextureWrapper> texture;   // the one the last calculation loaded
    };
    // Every layer the map can name (a byte, 255 meaning none): the map's
    // list holds the ground textures of all the definitions, far more than
    // the 30 one sector's texture set draws, and a sector takes whichever
    // of them its ground uses.
    static constexpr int32_t MAX_TERRAIN_TEXTURES = 255;
    mutable std::mutex m_TextureLock;
    // At most CTerrainTextureSet::MAX_GROUND_TEXTURES; guarded by m_TextureLock.
    std::vector<SSectorTextureEntry> m_SectorTextures;
    // Terrain texture index to entry, -1 without one; guarded by m_TextureLock.
    int32_t m_TerrainIndexMap[MAX_TERRAIN_TEXTURES];
    SmartPtr<CTerrainTextureSet> m_TextureSet;       // guarded by m_NormalTextureLock
    SmartPtr<CTerrainTextureSet> m_NextTextureSet;   // guarded by m_NormalTextureLock
    float m_BlendCoordScale = 0.0f;
    float m_BlendCoordOffset = 0.0f;

    // Fog of war and fog morph (TerrainGraphicFog.cpp).
    SmartPtr<CVertexBufferWrapper> m_FogMorphVertexBuffer;
    std::shared_ptr<const STerrainFogDistanceTable> m_FogDistances;
    int32_t m_FogGridWidth = 0;   // of the fog-of-war map, in tiles
    int32_t m_FogGridHeight = 0;
    int32_t m_FogMarginX = 0;
    int32_t m_FogMarginY = 0;

    // Passable and environment maps (TerrainGraphicMaps.cpp).
    SmartPtr<CTextureWrapper> m_PassableMap;
    SmartPtr<CTextureWrapper> m_EnvironmentMap;
    int32_t m_PassableBytesPerTexel = 1;
    float m_EnvironmentMapScale[2] = {};
    float m_EnvironmentMapOffset[2] = {};

    // Effect and rendering (TerrainGraphicEffect.cpp, TerrainGraphicRender.cpp).
    int32_t m_TechniqueBindingNeeded = 1;
    // Written where the sector is drawn, read by developer reports.
    std::atomic<int32_t> m_LastGroundTechnique{-1};
    std::atomic<int32_t> m_LastGroundPasses{0};
    std::atomic<int32_t> m_LastGroundPassesDrawn{0};
    std::atomic<int32_t> m_LastGroundDraws{0};
    int32_t m_DrawCallsCounted = 0;   // DrawGeometry's draw calls since the render began
    std::shared_ptr<STerrainEffectResources> m_EffectResources;
    // The pass set-up's helpers; each answers the technique record to draw
    // with, or -1 for none.
    int32_t SetUpClothMapPass(int32_t selector, int32_t fogState, int32_t& gridOn);
    int32_t SetUpGroundPass(int32_t fogState, float spell, int32_t& gridOn, int32_t& oneTexturePass,
                            uint8_t allowed[2][5]);

    int32_t m_TilesPerSectorX = 0;
    int32_t m_TilesPerSectorZ = 0;
    int32_t m_TileWidth = 0;
    int32_t m_TileDepth = 0;
    float m_BoundsMin[3] = {};
    float m_BoundsMax[3] = {};
    int32_t m_VertexCount = 0;
    int32_t m_TriangleCount = 0;
    int32_t m_IndexCount = 0;
    float m_VertexSpacingX = 0.0f;
    float m_VertexSpacingZ = 0.0f;
    int32_t m_SectorX = 0;
    int32_t m_SectorZ = 0;
    int32_t m_FirstVertexColumn = 0;
    int32_t m_FirstVertexRow = 0;
    int32_t m_VerticesX = 0;
    int32_t m_VerticesZ = 0;
    int32_t m_MapVertexColumns = 0;
    int32_t m_MapVertexRows = 0;
    float m_HalfExtents[3] = {};
    float m_Centre[3] = {};

    SmartPtr<CMapData> m_MapData;
    CSectorMapper* m_Mapper = nullptr;      // borrowed; the fog-of-war map reads this slot
    ITerrainGraphic* m_Neighbours[8] = {};  // one reference each
    CSceneNode* m_CliffGraphic = nullptr;   // one reference
    SmartPtr<CTerrainLODManager> m_LODManager;
    SmartPtr<CRoadGraphic> m_RoadGraphic;
    SmartPtr<CFogOfWarMap> m_FogOfWarMap;
    IRenderContext* m_Scene = nullptr;      // borrowed
    // Guards the fog texture pair and its fade (the fields from
    // m_FogTexture to m_NextFogTextureWaiting): the game thread's update
    // takes new textures and advances the fade, the render starts the fade
    // and binds the pair, on the graphics thread when one runs.
    mutable std::mutex m_FogTextureLock;
    SmartPtr<CTextureWrapper> m_FogTexture;
    SmartPtr<CTextureWrapper> m_NextFogTexture;
    SmartPtr<CTerrainNormalmap> m_Normalmap;
    mutable std::mutex m_NormalTextureLock;
    SmartPtr<CTextureWrapper> m_NormalTexture;       // guarded by m_NormalTextureLock
    SmartPtr<CTextureWrapper> m_NextNormalTexture;   // guarded by m_NormalTextureLock
    SmartPtr<CInputLayoutWrapper> m_InputLayout;
    SmartPtr<CVertexBufferWrapper> m_LocalVertexBuffer;
    SmartPtr<CVertexBufferWrapper> m_SectionVertexBuffer;
    std::vector<float> m_PreviousHeights;   // one a vertex, the heights of the last fill

    uint32_t m_InstanceNumber;
    CQueuedTaskCount m_TasksQueued;
    int32_t m_SetUpDone = 0;
    int32_t m_FogOfWarDisabled = 0;
    int32_t m_RebuiltThisFrame = 0;
    int32_t m_SectionFirstFill = 0;   // set until the new section buffer was filled once
    std::atomic<int32_t> m_SectionReady{0};
    int32_t m_SwapPending = 0;   // guarded by m_NormalTextureLock
    std::atomic<int32_t> m_LODComputed{0};
    int32_t m_CurrentLOD = 0;
    float m_MorphValue = 0.0f;
    int32_t m_EdgeMask = 0;
    int32_t m_EdgeDifference[4] = {};   // by side, as the mask's bits: levels coarser
    float m_MinHeight = 0.0f;
    float m_MaxHeight = 0.0f;
    int32_t m_FogState = 0;
    int32_t m_FogFadeActive = 0;
    float m_FogFadeTime = 0.0f;
    float m_FogFadeLength = 0.4f;
    int32_t m_NextFogTextureWaiting = 0;
    int32_t m_AnimationActive = 0;
    int32_t m_HeightFade = 0;
    int32_t m_TextureFade = 0;
    float m_RimLightColor0[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_RimLightColor1[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_FogTextureStart[2] = {};
    float m_FogTextureScale[2] = {};
    float m_FogLayerOffsets[3][2] = {};
    float m_FogLayerScales[3] = {};
    mutable std::mutex m_WaterTextureLock;
    SmartPtr<CTextureWrapper> m_WaterTexture;   // guarded by m_WaterTextureLock
};

// The process-wide values the other world graphics read.
float GetTerrainTileRateX();
float GetTerrainTileRateZ();
float GetTerrainWaterLevel();
int32_t IsTerrainNormalMappingEnabled();
// The fog texture fade's ease in and out (seconds): 0 at its start, 1 from
// its end on.
float GetTerrainFogFadeValue(float fadeTime, float fadeLength);
// 0 the normal ground, 1 cloth-map land, 2 cloth-map diffuse, 4 normals,
// 5 depth, 6 outline.
int32_t GetTerrainRenderPass();
// Each selects its pass when the value is nonzero, else pass 0.
void SelectTerrainRenderPass1(int32_t value);
void SelectTerrainRenderPass2(int32_t value);
void SelectTerrainRenderPass4(int32_t flag);
void SelectTerrainRenderPass5(int32_t flag);
void SelectTerrainRenderPass6(int32_t flag);
