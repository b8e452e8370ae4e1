#include "game/SceneNodes/TerrainGraphic.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/SectorMapper.h"
#include "engine/TileVisibilityGrid.h"
#include "game/GameInterfaceIds.h"
#include "game/Map/MapData.h"
#include "game/OrvaneShell.h"
#include "game/SceneNodes/FogOfWarMap.h"
#include "game/SceneNodes/RoadGraphic.h"
#include "game/SceneNodes/TerrainLODIndices.h"
#include "game/SceneNodes/TerrainLODManager.h"
#include "game/SceneNodes/TerrainNormalmap.h"
#include "game/SceneNodes/TerrainTextureSet.h"
#include "game/SceneNodes/WaterGraphic.h"
#include "game/Shell/WorldLighting.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>

namespace
{
// Shared by every sector, as the map's ground repeats alike everywhere.
struct STerrainSharedValues
{
    float tileRateX = 8.0f;
    float tileRateZ = 8.0f;
    float waterLevel = 30.0f;
    int32_t fogOfWarEnabled = 1;
    int32_t normalMappingEnabled = 1;
    float fogTextureSectorScale[2] = {0.5f, 0.5f};
    float fogLayerFactors[3] = {0.464f, 0.319f, 0.1528f};
    float lightDirection[3] = {0.5f, -0.5f, 0.0f};
    float lightDiffuse[4] = {0.75f, 0.75f, 0.75f, 1.0f};
    float lightAmbient[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    std::atomic<int32_t> renderPass{0};
};

STerrainSharedValues& TerrainShared()
{
    static STerrainSharedValues values;
    return values;
}

std::atomic<uint32_t> g_TerrainGraphicInstances{0};

float FractionOf(float value)
{
    return value - std::floor(value);
}

void UnpackTerrainColour(uint32_t argb, float out[4])
{
    out[0] = float((argb >> 16) & 0xFFu) / 255.0f;
    out[1] = float((argb >> 8) & 0xFFu) / 255.0f;
    out[2] = float(argb & 0xFFu) / 255.0f;
    out[3] = float((argb >> 24) & 0xFFu) / 255.0f;
}
} // namespace

CTerrainGraphic::CTerrainGraphic() : m_InstanceNumber(g_TerrainGraphicInstances++)
{
    SetName("Terrain");
    std::fill(m_TerrainIndexMap, m_TerrainIndexMap + MAX_TERRAIN_TEXTURES, -1);
}

CTerrainGraphic::~CTerrainGraphic()
{
    m_FogOfWarMap = SmartPtr<CFogOfWarMap>();
    m_FogTexture = SmartPtr<CTextureWrapper>();
    m_NextFogTexture = SmartPtr<CTextureWrapper>();
    m_LODManager = SmartPtr<CTerrainLODManager>();
    m_Normalmap = SmartPtr<CTerrainNormalmap>();
    m_NextNormalTexture = SmartPtr<CTextureWrapper>();
    m_NormalTexture = SmartPtr<CTextureWrapper>();
    m_TextureSet = SmartPtr<CTerrainTextureSet>();
    m_NextTextureSet = SmartPtr<CTerrainTextureSet>();
    {
        std::lock_guard<std::mutex> hold(m_TextureLock);
        m_SectorTextures.clear();
    }
    m_PassableMap = SmartPtr<CTextureWrapper>();
    m_EnvironmentMap = SmartPtr<CTextureWrapper>();
    m_FogMorphVertexBuffer = SmartPtr<CVertexBufferWrapper>();
    m_SectionVertexBuffer = SmartPtr<CVertexBufferWrapper>();
    m_InputLayout = SmartPtr<CInputLayoutWrapper>();
    m_LocalVertexBuffer = SmartPtr<CVertexBufferWrapper>();
    ForgetFilledLocalBuffers();
    SetWaterTexture(nullptr);
    ReleaseResources();
}

bool CTerrainGraphic::QueryInterface(uint32_t interfaceId, void** out)
{
    if (interfaceId == IID_TERRAIN_GRAPHIC && out != nullptr) {
        AddRef();
        *out = static_cast<ITerrainGraphic*>(this);
        return true;
    }
    return CSceneNode::QueryInterface(interfaceId, out);
}

int32_t CTerrainGraphic::SetMapData(CMapData* mapData, CSectorMapper* mapper, int32_t sectorX, int32_t sectorZ,
                                    float waterLevel, float tileRateX, float tileRateZ)
{
    m_MapData = SmartPtr<CMapData>();
    if (mapper == nullptr) {
        return 1;
    }
    m_Mapper = mapper;
    if (mapData == nullptr) {
        return 1;
    }
    const int64_t sideX = int64_t(mapper->GetSectorWidth()) * (int64_t(mapData->GetTileVertsX()) - 1) + 1;
    const int64_t sideZ = int64_t(mapper->GetSectorHeight()) * (int64_t(mapData->GetTileVertsY()) - 1) + 1;
    if (!IsBasicMode() && sideX * sideZ > int64_t(MAX_TERRAIN_LOD_GRID_VERTICES)) {
        EchoDebugMessage("ERROR: CTerrainGraphic::SetMapData - sector %ld-%ld of %lld x %lld vertices cannot be "
                         "drawn with 16-bit indices",
                         long(sectorX), long(sectorZ), static_cast<long long>(sideX), static_cast<long long>(sideZ));
        return 1;
    }
    m_MapData = SmartPtr<CMapData>(mapData);
    m_TilesPerSectorX = mapper->GetSectorWidth();
    m_TilesPerSectorZ = mapper->GetSectorHeight();
    m_TileWidth = mapper->GetTileWidth();
    m_TileDepth = mapper->GetTileHeight();
    const int32_t vertsX = int32_t(mapData->GetTileVertsX());
    const int32_t vertsZ = int32_t(mapData->GetTileVertsY());
    if (IsBasicMode() || vertsX < 2 || vertsZ < 2) {
        // One flat quad a sector.
        m_VerticesX = 2;
        m_VerticesZ = 2;
        m_VertexSpacingX = float(m_TileWidth) * float(m_TilesPerSectorX);
        m_VertexSpacingZ = float(m_TileDepth) * float(m_TilesPerSectorZ);
    } else {
        m_VerticesX = m_TilesPerSectorX * (vertsX - 1) + 1;
        m_VerticesZ = m_TilesPerSectorZ * (vertsZ - 1) + 1;
        m_VertexSpacingX = float(m_TileWidth) / float(vertsX - 1);
        m_VertexSpacingZ = float(m_TileDepth) / float(vertsZ - 1);
    }
    m_VertexCount = m_VerticesX * m_VerticesZ;
    m_TriangleCount = (m_VerticesX - 1) * (m_VerticesZ - 1) * 2;
    m_IndexCount = (m_VerticesX - 1) * (m_VerticesZ - 1) * 6;
    m_SectorX = sectorX;
    m_SectorZ = sectorZ;
    m_FirstVertexColumn = (m_VerticesX - 1) * sectorX;
    m_FirstVertexRow = (m_VerticesZ - 1) * sectorZ;
    STerrainSharedValues& shared = TerrainShared();
    shared.waterLevel = waterLevel;
    shared.tileRateX = tileRateX;
    shared.tileRateZ = tileRateZ;
    return 0;
}

HRESULT CTerrainGraphic::Initialize(IRenderContext* scene)
{
    if (IsInitialized()) {
        return S_OK;
    }
    if (GetDrawManager() == nullptr) {
        return E_FAIL;
    }
    m_Scene = scene;
    if (IsBasicMode()) {
        TerrainShared().normalMappingEnabled = 0;
    }
    return HRESULT(SetUpSector(scene));
}

int32_t CTerrainGraphic::SetUpSector(IRenderContext* scene)
{
    if (!m_MapData || m_Mapper == nullptr) {
        return 1;
    }
    STerrainSharedValues& shared = TerrainShared();
    m_MapData->RefreshSection(uint32_t(m_SectorX), uint32_t(m_SectorZ), 0);
    m_MapVertexColumns = int32_t(m_MapData->GetVertexColumns());
    m_MapVertexRows = int32_t(m_MapData->GetVertexRows());

    const float sizeX = float(m_TilesPerSectorX) * float(m_TileWidth);
    const float sizeZ = float(m_TilesPerSectorZ) * float(m_TileDepth);
    m_BoundsMin[0] = sizeX * float(m_SectorX);
    m_BoundsMin[2] = sizeZ * float(m_SectorZ);
    m_BoundsMax[0] = m_BoundsMin[0] + sizeX;
    m_BoundsMax[2] = m_BoundsMin[2] + sizeZ;
    m_HalfExtents[0] = sizeX / 2.0f;
    m_HalfExtents[2] = sizeZ / 2.0f;
    m_Centre[0] = m_BoundsMin[0] + m_HalfExtents[0];
    m_Centre[2] = m_BoundsMin[2] + m_HalfExtents[2];
    LoadTextures();

    if (!IsBasicMode()) {
        TakeFogDistanceTable();
    }
    m_LODManager = SmartPtr<CTerrainLODManager>(new (std::nothrow) CTerrainLODManager());
    if (m_LODManager) {
        m_LODManager->Initialize("TerrainGraphicSector", uint32_t(m_VerticesX), uint32_t(m_VerticesZ));
    }

    LoadEffect();
    CreateLocalVertexBuffer();
    CreateFogOfWarMap();
    m_RoadGraphic = SmartPtr<CRoadGraphic>(new (std::nothrow) CRoadGraphic());
    if (m_RoadGraphic) {
        m_RoadGraphic->SetMapData(m_MapData.Get(), m_TilesPerSectorX, m_TilesPerSectorZ, int32_t(m_TileWidth),
                                  int32_t(m_TileDepth), m_SectorX, m_SectorZ);
        m_RoadGraphic->Initialize(scene);
        m_RoadGraphic->GenerateRoads();
    }
    m_Normalmap = SmartPtr<CTerrainNormalmap>();
    if (!IsBasicMode()) {
        m_Normalmap = SmartPtr<CTerrainNormalmap>(new (std::nothrow) CTerrainNormalmap());
        if (m_Normalmap) {
            m_Normalmap->Initialize(m_SectorX, m_SectorZ, m_FirstVertexColumn, m_FirstVertexRow, m_MapVertexColumns,
                                    m_MapVertexRows, m_VerticesX, m_VerticesZ, 0, shared.tileRateX, 1);
        }
    }
    CollectSectorTextures();
    if (!IsBasicMode()) {
        QueueCalcTextures();
    }
    if (!m_SectionVertexBuffer) {
        QueueCreateSectionVertexBuffer();
    }
    if (!m_FogMorphVertexBuffer) {
        QueueCreateFogMorphVertexBuffer();
    }
    if (!m_PassableMap) {
        QueueCreatePassableMap();
    }
    if (!m_EnvironmentMap) {
        QueueCreateEnvironmentMap();
    }
    FillNeighbourDirections(m_TileWidth, m_TileDepth);

    m_FogTextureStart[0] = FractionOf(shared.fogTextureSectorScale[0] * float(m_SectorX));
    m_FogTextureStart[1] = FractionOf(shared.fogTextureSectorScale[1] * float(m_SectorZ));
    m_FogTextureScale[0] = 0.5f / shared.tileRateX;
    m_FogTextureScale[1] = 0.5f / shared.tileRateZ;
    for (int32_t layer = 0; layer < 3; ++layer) {
        m_FogLayerOffsets[layer][0] = float(m_SectorX) * shared.fogLayerFactors[layer];
        m_FogLayerOffsets[layer][1] = float(m_SectorZ) * shared.fogLayerFactors[layer];
        m_FogLayerScales[layer] = shared.fogLayerFactors[layer] / shared.tileRateX;
    }

    const SDefColor rim0 = GetDefaultWorldTerrainRimLightColor0();
    const SDefColor rim1 = GetDefaultWorldTerrainRimLightColor1();
    SetRimLightColor0(rim0.r, rim0.g, rim0.b, rim0.a);
    SetRimLightColor1(rim1.r, rim1.g, rim1.b, rim1.a);

    m_MapData->ClearTerrainSectionChanged(uint32_t(m_SectorX), uint32_t(m_SectorZ));
    // The textures were just collected from fresh weights: a terrain-type
    // mark left standing would make the first update build them twice.
    m_MapData->ClearEnvironmentSectionChanged(uint32_t(m_SectorX), uint32_t(m_SectorZ));
    CSceneNode::Initialize(scene);
    m_SetUpDone = 1;
    Update(0.0f);
    return 0;
}

HRESULT CTerrainGraphic::Update(float seconds)
{
    if (!m_MapData) {
        return S_OK;
    }
    m_RebuiltThisFrame = 0;
    m_LODComputed = 0;
    {
        std::lock_guard<std::mutex> hold(m_FogTextureLock);
        if (!m_FogTexture && m_FogOfWarMap) {
            m_FogTexture.Attach(m_FogOfWarMap->GetTexture(1));
        }
        if (m_FogFadeActive != 0) {
            m_FogFadeTime += std::min(seconds, 0.1f);
            if (m_FogFadeTime > m_FogFadeLength) {
                m_FogFadeActive = 0;
                if (m_NextFogTextureWaiting != 0) {
                    m_FogTexture = m_NextFogTexture;
                    m_NextFogTextureWaiting = 0;
                }
            }
        }
    }
    if (m_SetUpDone == 0) {
        return S_OK;
    }
    const uint32_t sx = uint32_t(m_SectorX);
    const uint32_t sz = uint32_t(m_SectorZ);
    const int32_t wasAnimating = m_AnimationActive;
    m_AnimationActive = m_MapData->IsSectionTimerActive(sx, sz);
    if (m_AnimationActive == 0) {
        m_HeightFade = 0;
        m_TextureFade = 0;
    }

    const int32_t sectorChanged = m_MapData->IsTerrainSectionChanged(sx, sz);
    const int32_t changed = sectorChanged != 0 || (m_AnimationActive != 0 && wasAnimating == 0) ? 1 : 0;
    CTileVisibilityGrid* grid = m_Mapper != nullptr ? m_Mapper->GetVisibilityGrid() : nullptr;
    if (TerrainShared().fogOfWarEnabled != 0 && grid != nullptr && m_FogOfWarMap &&
        (grid->IsSectorFogDirty(m_SectorX, m_SectorZ) || changed != 0 || m_FogOfWarMap->IsRefreshWanted())) {
        int32_t textureChanged = 0;
        m_FogOfWarMap->UpdateVisibility(&m_FogState, &textureChanged, changed);
        grid->ClearSectorFogDirty(m_SectorX, m_SectorZ);
        if (m_FogOfWarDisabled != 0) {
            m_FogState = 2;
        } else {
            grid->MarkSectorsViewDirtyAround(m_SectorX, m_SectorZ);
        }
        if (textureChanged != 0) {
            m_CliffFogChangedMark = 1;
            m_ChasmEdgeFogChangedMark = 1;
            if (!IsBasicMode()) {
                QueueUpdateFogMorph();
            }
        }
    }
    // The new picture is shown once the queued refresh has drawn it: with
    // the graphics thread that is a frame or more after the scan, and the
    // map's current texture before then is the older picture.
    int32_t redrawnAfterReset = 0;
    if (m_FogOfWarMap && m_FogOfWarMap->TakeFinishedRefresh(&redrawnAfterReset) != 0) {
        TakeFogTexture(m_FogOfWarMap->GetTexture(1));
        if (redrawnAfterReset != 0) {
            // The picture a fade would start from was left blank by the
            // reset: the redrawn one is shown at once, not faded in.
            std::lock_guard<std::mutex> hold(m_FogTextureLock);
            m_FogTexture = m_NextFogTexture;
            m_NextFogTextureWaiting = 0;
        }
    }

    if (sectorChanged != 0) {
        m_HeightFade = 1;
        m_TextureFade = 1;
        m_MapData->RefreshSection(sx, sz, 0);
        const int32_t result = RebuildSector(0);
        m_MapData->ClearTerrainSectionChanged(sx, sz);
        m_MapData->ClearRoadSectionChanged(sx, sz);
        m_MapData->ClearThirdSectionChanged(sx, sz);
        m_MapData->ClearEnvironmentSectionChanged(sx, sz);
        m_WaterRefreshMark = 1;
        return HRESULT(result);
    }
    int32_t result = 0;
    if (m_MapData->IsRoadSectionChanged(sx, sz) != 0) {
        result = RebuildRoads(0);
        m_MapData->ClearRoadSectionChanged(sx, sz);
    }
    if (m_MapData->IsThirdSectionChanged(sx, sz) != 0) {
        result = UpdateRivers(0);
        m_MapData->ClearThirdSectionChanged(sx, sz);
    }
    if (m_MapData->IsEnvironmentSectionChanged(sx, sz) != 0) {
        m_TextureFade = 1;
        // Only the weights: the heights stand.
        m_MapData->RefreshSection(sx, sz, 1);
        CollectSectorTextures();
        if (!IsBasicMode()) {
            QueueCalcTextures();
        }
        QueueCreateEnvironmentMap();
        {
            // The normal fade starts from the current map.
            std::lock_guard<std::mutex> hold(m_NormalTextureLock);
            m_NextNormalTexture = m_NormalTexture;
        }
        m_CliffRebuildMark = 1;
        m_ChasmEdgeRebuildMark = 1;
        m_MapData->ClearEnvironmentSectionChanged(sx, sz);
    }
    return HRESULT(result);
}

int32_t CTerrainGraphic::RebuildSector(int32_t flag)
{
    CollectSectorTextures();
    if (!IsBasicMode()) {
        QueueCalcTextures();
    }
    QueueCreateSectionVertexBuffer();
    QueueCreatePassableMap();
    QueueCreateEnvironmentMap();
    m_CliffRebuildMark = 1;
    m_ChasmEdgeRebuildMark = 1;
    RebuildRoads(flag);
    const int32_t result = UpdateRivers(flag);
    m_RebuiltThisFrame = 1;
    return result;
}

void CTerrainGraphic::TakeFogTexture(CTextureWrapper* texture)
{
    // The render fades from the current picture to the next one.
    std::lock_guard<std::mutex> hold(m_FogTextureLock);
    m_NextFogTexture.Attach(texture);
    if (!m_FogTexture) {
        m_FogTexture = m_NextFogTexture;
        return;
    }
    m_NextFogTextureWaiting = 1;
}

HRESULT CTerrainGraphic::Restore()
{
    m_SectionReady = 0;
    // A buffer that cannot be refilled now is refilled at the next rebuild;
    // the other nodes' restore goes on.
    CreateSectionVertexBuffer();
    UpdateFogMorph();
    FillEnvironmentMap();
    FillPassableMap();
    // The roads' buffers are dynamic: the reset made them again empty.
    if (m_RoadGraphic) {
        m_RoadGraphic->RestoreGeometry();
    }
    // The reset left the fog-of-war textures blank, which draws the sector
    // unexplored: the next update draws its tile states again.
    if (m_FogOfWarMap) {
        m_FogOfWarMap->RequestRefresh();
    }
    return S_OK;
}

void CTerrainGraphic::ReleaseResources()
{
    SetCliffGraphic(nullptr);
    m_RoadGraphic = SmartPtr<CRoadGraphic>();
    ReleaseNeighbours();
    m_MapData = SmartPtr<CMapData>();
    std::vector<float>().swap(m_PreviousHeights);
}

int32_t CTerrainGraphic::UpdateRivers(int32_t /*flag*/)
{
    // The terrain draws no rivers.
    return 0;
}

void CTerrainGraphic::SetNeighbour(uint32_t index, ITerrainGraphic* terrain)
{
    if (index > 7) {
        return;
    }
    if (terrain != nullptr) {
        terrain->AddRef();
    }
    if (m_Neighbours[index] != nullptr) {
        m_Neighbours[index]->Release();
    }
    m_Neighbours[index] = terrain;
}

ITerrainGraphic* CTerrainGraphic::GetNeighbour(uint32_t index) const
{
    if (index > 7 || m_Neighbours[index] == nullptr) {
        return nullptr;
    }
    m_Neighbours[index]->AddRef();
    return m_Neighbours[index];
}

void CTerrainGraphic::ReleaseNeighbours()
{
    for (ITerrainGraphic*& neighbour : m_Neighbours) {
        ITerrainGraphic* old = neighbour;
        neighbour = nullptr;
        if (old != nullptr) {
            old->Release();
        }
    }
}

void CTerrainGraphic::SetLightDirection(const float direction[3])
{
    if (direction == nullptr) {
        return;
    }
    float* stored = TerrainShared().lightDirection;
    for (int32_t i = 0; i < 3; ++i) {
        stored[i] = -direction[i];
    }
}

void CTerrainGraphic::SetLightDiffuse(const float colour[4])
{
    if (colour != nullptr) {
        std::copy(colour, colour + 4, TerrainShared().lightDiffuse);
    }
}

void CTerrainGraphic::SetLightAmbient(const float colour[4])
{
    if (colour != nullptr) {
        std::copy(colour, colour + 4, TerrainShared().lightAmbient);
    }
}

const float* CTerrainGraphic::GetLightDirection()
{
    return TerrainShared().lightDirection;
}

const float* CTerrainGraphic::GetLightDiffuse()
{
    return TerrainShared().lightDiffuse;
}

const float* CTerrainGraphic::GetLightAmbient()
{
    return TerrainShared().lightAmbient;
}

void CTerrainGraphic::SetRimLightColor0(const float colour[4])
{
    if (colour != nullptr) {
        std::copy(colour, colour + 4, m_RimLightColor0);
    }
}

void CTerrainGraphic::SetRimLightColor0(uint32_t argb)
{
    float colour[4];
    UnpackTerrainColour(argb, colour);
    SetRimLightColor0(colour);
}

void CTerrainGraphic::SetRimLightColor0(float r, float g, float b, float a)
{
    const float colour[4] = {r, g, b, a};
    SetRimLightColor0(colour);
}

void CTerrainGraphic::SetRimLightColor1(const float colour[4])
{
    if (colour != nullptr) {
        std::copy(colour, colour + 4, m_RimLightColor1);
    }
}

void CTerrainGraphic::SetRimLightColor1(uint32_t argb)
{
    float colour[4];
    UnpackTerrainColour(argb, colour);
    SetRimLightColor1(colour);
}

void CTerrainGraphic::SetRimLightColor1(float r, float g, float b, float a)
{
    const float colour[4] = {r, g, b, a};
    SetRimLightColor1(colour);
}

void CTerrainGraphic::GetPosition(float out[3]) const
{
    GFXMatrix world;
    GetWorldMatrix(&world);
    // Row vectors: the translation is the last row.
    out[0] = world.m[12];
    out[1] = world.m[13];
    out[2] = world.m[14];
}

void CTerrainGraphic::GetFogTextureSectorScale(float out[2]) const
{
    out[0] = TerrainShared().fogTextureSectorScale[0];
    out[1] = TerrainShared().fogTextureSectorScale[1];
}

void CTerrainGraphic::GetFogTextureStart(float out[2]) const
{
    out[0] = m_FogTextureStart[0];
    out[1] = m_FogTextureStart[1];
}

void CTerrainGraphic::GetFogTextureScale(float out[2]) const
{
    out[0] = m_FogTextureScale[0];
    out[1] = m_FogTextureScale[1];
}

void CTerrainGraphic::SetWaterTexture(CTextureWrapper* texture)
{
    SmartPtr<CTextureWrapper> replaced;
    {
        std::lock_guard<std::mutex> hold(m_WaterTextureLock);
        replaced = m_WaterTexture;
        m_WaterTexture.Attach(texture);
    }
}

SmartPtr<CTextureWrapper> CTerrainGraphic::GetWaterTexture() const
{
    std::lock_guard<std::mutex> hold(m_WaterTextureLock);
    return m_WaterTexture;
}

int32_t CTerrainGraphic::RebuildRoads(int32_t /*flag*/)
{
    if (m_RoadGraphic) {
        m_RoadGraphic->GenerateRoads();
    }
    return 0;
}

void CTerrainGraphic::SetCliffGraphic(CSceneNode* cliff)
{
    if (cliff != nullptr) {
        cliff->AddRef();
    }
    CSceneNode* old = m_CliffGraphic;
    m_CliffGraphic = cliff;
    if (old != nullptr) {
        old->Release();
    }
}

CSceneNode* CTerrainGraphic::GetCliffGraphic() const
{
    if (m_CliffGraphic != nullptr) {
        m_CliffGraphic->AddRef();
    }
    return m_CliffGraphic;
}

CTextureWrapper* CTerrainGraphic::GetFogOfWarTexture() const
{
    return m_FogOfWarMap ? m_FogOfWarMap->GetTexture(1) : nullptr;
}

int32_t CTerrainGraphic::GetFogState() const
{
    return m_FogOfWarMap ? m_FogOfWarMap->GetSectorFogState() : m_FogState;
}

float CTerrainGraphic::GetFogCoordScalar() const
{
    return m_FogOfWarMap ? m_FogOfWarMap->GetTileRate() : 0.0f;
}

float CTerrainGraphic::GetFogCoordOffset() const
{
    return m_FogOfWarMap ? m_FogOfWarMap->GetTileOffset() : 0.0f;
}

float GetTerrainTileRateX()
{
    return TerrainShared().tileRateX;
}

float GetTerrainTileRateZ()
{
    return TerrainShared().tileRateZ;
}

float GetTerrainWaterLevel()
{
    return TerrainShared().waterLevel;
}

int32_t IsTerrainNormalMappingEnabled()
{
    return TerrainShared().normalMappingEnabled;
}

void CTerrainGraphic::SetFogOfWarEnabled(int32_t enabled)
{
    TerrainShared().fogOfWarEnabled = enabled;
}

int32_t GetTerrainRenderPass()
{
    return TerrainShared().renderPass.load();
}

void SelectTerrainRenderPass1(int32_t value)
{
    TerrainShared().renderPass = value != 0 ? 1 : 0;
    SetClothMapWaterMode(value);
}

void SelectTerrainRenderPass2(int32_t value)
{
    TerrainShared().renderPass = value != 0 ? 2 : 0;
    SetHiddenWaterMode(value);
}

void SelectTerrainRenderPass4(int32_t flag)
{
    TerrainShared().renderPass = flag != 0 ? 4 : 0;
}

void SelectTerrainRenderPass5(int32_t flag)
{
    TerrainShared().renderPass = flag != 0 ? 5 : 0;
}

void SelectTerrainRenderPass6(int32_t flag)
{
    TerrainShared().renderPass = flag != 0 ? 6 : 0;
}
