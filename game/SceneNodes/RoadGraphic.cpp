/*
 * Lays road pieces over one map sector and draws them, one vertex and index buffer pair for each
 * road level. The piece meshes are shared by every graphic in the process: models are loaded, a
 * queued task extracts their vertices, and an atomic flag then lets any graphic lay its tiles.
 * GenerateRoads starts a rebuild, UpdateRoadPieces turns tiles into placement lists,
 * CreateRoadGeometry fills the buffers on the graphics thread and DrawRoads draws what was filled.
 * SetMapData has to come before Initialize, which derives the sector's origin from it, and
 * Initialize before any of the rebuild steps. Work that cannot run yet is reported as a failure
 * and tried again later, not waited for.
 */
#include "game/SceneNodes/RoadGraphic.h"

#include "engine/Animation/AnimationHKBFileData.h"
#include "engine/Animation/IAnimationCore.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXInputLayout.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Defs/RoadLevelDef.h"
#include "game/Map/MapData.h"
#include "game/OrvaneShell.h"
#include "game/SceneNodes/ExtractRoadMeshDataTask.h"
#include "game/SceneNodes/RoadUpdateRoadGeometryTask.h"
#include "game/Terrain/TerrainElementHKBMesh.h"
#include "game/processes/FinishGenerateRoadsProcess.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

namespace
{
// A name's position here is its kind number. Models, meshes and placement lists are indexed by the
// same number, so moving an entry changes which mesh a placed piece gets.
const char* const ROAD_PIECE_NAMES[ROAD_PIECE_KIND_COUNT] = {
    "Build_E_00",          "Build_N_00",           "Build_NE_00",          "Build_NW_00",
    "Build_S_00",          "Build_SE_00",          "Build_SW_00",          "Build_W_00",
    "Corner_NE_00",        "Corner_NW_00",         "Corner_SE_00",         "Corner_SW_00",
    "Cross-E-NW-SW_00",    "Cross-NE-NW-SW_00",    "Cross-NE-SW-SE_00",    "Cross-N-S-E_00",
    "Cross-N-S-E-W_00",    "Cross-N-SW-SE_00",     "Cross-N-W-E_00",       "Cross-NW-NE-SE_00",
    "Cross-N-W-S_00",      "Cross-NW-SW-NE_00",    "Cross-NW-SW-NE-SE_00", "Cross-NW-SW-SE_00",
    "Cross-S-NW-NE_00",    "Cross-W-NE-SE_00",     "Cross-W-S-E_00",       "Round-Center_00",
    "Round-S_00",          "Round-SW_00",          "Round-W_00",           "Round-NW_00",
    "Round-N_00",          "Round-NE_00",          "Round-E_00",           "Round-SE_00",
    "Straight-N-S_00",     "Straight-N-S_01",      "Straight-N-S_02",      "Straight-N-S_03",
    "Straight-N-S_04",     "Straight-NW-SE_00",    "Straight-SW-NE_00",    "Straight-W-E_00",
    "Straight-W-E_01",     "Straight-W-E_02",      "Straight-W-E_03",      "Straight-W-E_04",
    "Turn-E-N_00",         "Turn-E-N_01",          "Turn-E-SW_00",         "Turn-NE-S_00",
    "Turn-N-SE_00",        "Turn-N-W_00",          "Turn-N-W_01",          "Turn-NW-E_00",
    "Turn-NW-S_00",        "Turn-S-E_00",          "Turn-S-E_01",          "Turn-S-NW_00",
    "Turn-SW-N_00",        "Turn-W-NE_00",         "Turn-W-S_00",          "Turn-W-S_01",
    "Turn-W-SE_00",
};

// Position 12, normal 12 and texture coordinate 8 bytes make 32. The buffer sizes and the stride
// given to the renderer both use it, so it has to change together with ROAD_INPUT_ELEMENTS and
// SMeshVertex.
constexpr uint32_t ROAD_VERTEX_BYTES = 32;
// Road pieces lie this far over the ground, clear of its triangles.
constexpr float ROAD_LIFT = 0.5f;
// A 16-bit index reaches vertices 0 to 65535 counted from a draw's base vertex, so one draw holds
// at most this many.
constexpr uint32_t ROAD_DRAW_VERTICES = 65536;
const char* const ROAD_EFFECT_SM3 = "gfx/fx/fxo/terrain_shaders_3_0.fxo";
const char* const ROAD_EFFECT_SM2 = "gfx/fx/fxo/terrain_shaders.fxo";
// Major version in the high byte, minor in the low one: 0x0300 is 3.0, and a device reporting
// 0x0200 for either shader kind gets the SM2 effect file.
constexpr uint32_t ROAD_SHADER_MODEL_3 = 0x0300;
// The cloth map tints its roads a dark ink.
constexpr float ROAD_CLOTH_MAP_COLOUR[4] = {0.36f, 0.26f, 0.16f, 1.0f};

// The byte offsets 0, 12 and 24 follow the fields of the vertices FillLevelBuffers writes. The end
// element closes the list, as no count is passed with it.
const GFXInputElement ROAD_INPUT_ELEMENTS[] = {
    {GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0, 0, GFXDECLMETHOD_DEFAULT, 1, 0},
    {GFXDECLUSAGE_NORMAL, 0, GFXDECLTYPE_FLOAT3, 0, 12, GFXDECLMETHOD_DEFAULT, 1, 0},
    {GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 0, 24, GFXDECLMETHOD_DEFAULT, 1, 0},
    GFXInputElementEnd(),
};

// What every road graphic of the process shares.
struct SRoadSharedPieces
{
    // One reference each until extracted. Raw, not held by a static holder:
    // the animation core may be gone by the time statics are destroyed.
    std::array<CAnimationHKBFileData*, ROAD_PIECE_KIND_COUNT> models{};
    // Set once a loading pass has run with an animation core, even if single pieces failed, so
    // their warnings are not repeated at each rebuild.
    bool modelsLoaded = false;
    // One mesh for each kind once extracted; a kind whose model failed to load keeps an empty mesh
    // and is skipped when buffers are filled.
    std::vector<TerrainElementMeshData> meshes;
    // Goes up only after meshes is filled. It is atomic because the extraction may run on another
    // thread than the one laying pieces.
    std::atomic<bool> meshesExtracted{false};
    // Keeps a second graphic, or a second rebuild, from queueing the extraction while one is
    // already under way.
    std::atomic<bool> extractionQueued{false};
};

// A function-local static is built at the first call, so no other static's construction order
// matters to it.
SRoadSharedPieces& RoadSharedPieces()
{
    static SRoadSharedPieces shared;
    return shared;
}

// Source of the instance numbers that go into buffer names; it only counts up, so a number is not
// reused when a graphic is destroyed.
std::atomic<uint32_t> g_RoadGraphicInstances{0};
std::atomic<bool> g_RoadsHidden{false};
} // namespace

// Kind 8, for example, gives "gfx/hkb/roads/R1_Corner_NE_00.hkb". A kind outside the table gives
// an empty string.
std::string GetRoadPieceFileName(int32_t kind)
{
    if (kind < 0 || kind >= ROAD_PIECE_KIND_COUNT) {
        return std::string();
    }
    return std::string("gfx/hkb/roads/R1_") + ROAD_PIECE_NAMES[kind] + ".hkb";
}

// Only pass 2 looks at fogDisabled. With fogDisabled true and fogState 0, pass 2 gives
// "DrawRoad_Tactical_NoFog" while pass 0 still gives "DrawRoad". DrawRoads matches these exact
// strings to its cached handles, so a new name needs a handle there too.
const char* GetRoadTechniqueName(int32_t pass, int32_t fogState, bool fogDisabled)
{
    if (pass == 2) {
        return fogDisabled || fogState == 2 ? "DrawRoad_Tactical_NoFog" : "DrawRoad_Tactical";
    }
    return fogState == 2 ? "DrawRoad_NoFOW" : "DrawRoad";
}

// fetch_add returns the value before the addition, so the first graphic is number 0 and two made
// at the same time still differ.
CRoadGraphic::CRoadGraphic() : m_InstanceNumber(g_RoadGraphicInstances.fetch_add(1)) {}

CRoadGraphic::~CRoadGraphic() = default;

// No interface id is answered here. The out pointer is cleared first, so a caller that ignores the
// result does not go on with a stale pointer.
bool CRoadGraphic::QueryInterface(uint32_t, void** out)
{
    if (out != nullptr) {
        *out = nullptr;
    }
    return false;
}

// Only stores the layout. The origin and bounds are worked out from these values in Initialize, so
// a change made afterwards does not reach them until Initialize runs again.
int32_t CRoadGraphic::SetMapData(CMapData* mapData, int32_t tilesX, int32_t tilesZ, int32_t tileSizeX,
                                 int32_t tileSizeZ, int32_t sectorX, int32_t sectorY)
{
    m_MapData = SmartPtr<CMapData>(mapData);
    m_TilesX = tilesX;
    m_TilesZ = tilesZ;
    m_TileSizeX = tileSizeX;
    m_TileSizeZ = tileSizeZ;
    m_SectorX = sectorX;
    m_SectorY = sectorY;
    m_SectorWidth = float(tilesX * tileSizeX);
    m_SectorDepth = float(tilesZ * tileSizeZ);
    return 0;
}

HRESULT CRoadGraphic::Initialize(IRenderContext* scene)
{
    if (scene == nullptr) {
        return E_FAIL;
    }
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        return E_FAIL;
    }
    for (std::vector<SRoadPiecePlacement>& list : m_PieceLists) {
        list.clear();
    }
    // Kept over repeated Initialize calls; a layout that could not be had is asked for again on
    // the next one.
    if (!m_InputLayout) {
        m_InputLayout.Attach(
            resources->GetInputLayout("TerrainElementVertexInputLayout", ROAD_INPUT_ELEMENTS, -1, true, true));
    }
    LoadPieceModels();
    LoadEffectAndTextures();

    // Comes after LoadEffectAndTextures, because the number of texture slots decides the number of
    // levels. Clearing first drops the old buffers, and with them the textureSlot pointers into
    // the texture list that was just refilled.
    m_LevelGeometry.clear();
    m_LevelGeometry.resize(m_LevelTextures.size());

    // Sector (2, 1) with 16 x 16 tiles of 64 units has size 1024 x 1024, origin (2048, 0, 1024),
    // maximum (3072, 0, 2048) and centre (2560, 0, 1536). The box is flat: its height is 0 at both
    // ends, and terrain height is added for each placement.
    const float size[3] = {float(m_TilesX * m_TileSizeX), 0.0f, float(m_TilesZ * m_TileSizeZ)};
    m_Origin[0] = float(m_SectorX) * size[0];
    m_Origin[1] = 0.0f;
    m_Origin[2] = float(m_SectorY) * size[2];
    for (int i = 0; i < 3; ++i) {
        m_BoundsMax[i] = m_Origin[i] + size[i];
        m_HalfExtents[i] = size[i] / 2.0f;
        m_Centre[i] = m_Origin[i] + m_HalfExtents[i];
        m_BoundsMin[i] = m_Centre[i] - m_HalfExtents[i];
    }
    return S_OK;
}

// The first graphic to find an animation core loads the models for all of them; later calls return
// at once.
void CRoadGraphic::LoadPieceModels()
{
    SRoadSharedPieces& shared = RoadSharedPieces();
    if (shared.modelsLoaded) {
        return;
    }
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<IAnimationCore> core;
    if (drawManager != nullptr) {
        core.Attach(drawManager->GetAnimationCore());
    }
    // Without a core nothing was tried: a later rebuild tries again, rather
    // than the roads staying empty for the rest of the process.
    if (!core) {
        return;
    }
    for (int32_t kind = 0; kind < ROAD_PIECE_KIND_COUNT; ++kind) {
        CAnimationHKBFileData* file = nullptr;
        const std::string name = GetRoadPieceFileName(kind);
        // A failed piece is not fatal: its slot stays null, it later yields an empty mesh, and the
        // loop goes on with the other kinds.
        if (FAILED(core->LoadHKB(name.c_str(), &file, nullptr, false, nullptr, true, true)) || file == nullptr) {
            EchoDebugMessage("WARNING: CRoadGraphic: road piece '%s' could not be loaded, it draws nothing",
                             name.c_str());
        }
        // The slot now owns the file's reference, which ExtractRoadMeshData gives back after
        // reading the mesh, or ResetSharedPieces if no extraction happened.
        shared.models[size_t(kind)] = file;
    }
    shared.modelsLoaded = true;
}

// The effect is picked once and then kept, while the texture list is rebuilt on every call.
// Anything pointing into that list is therefore out of date after this.
void CRoadGraphic::LoadEffectAndTextures()
{
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        return;
    }
    if (!m_Effect) {
        uint32_t vertexShader = 0;
        uint32_t pixelShader = 0;
        if (CDrawManager* drawManager = GetDrawManager()) {
            // The low 16 bits hold major and minor version; the upper half of a Direct3D shader
            // version word marks the shader type and would upset the comparison. Without a draw
            // manager both stay 0 and the SM2 file is chosen.
            vertexShader = drawManager->GetDeviceCaps().vertexShaderVersion & 0xFFFFu;
            pixelShader = drawManager->GetDeviceCaps().pixelShaderVersion & 0xFFFFu;
        }
        const bool shaderModel3 = vertexShader >= ROAD_SHADER_MODEL_3 && pixelShader >= ROAD_SHADER_MODEL_3;
        m_Effect.Attach(resources->GetEffect(shaderModel3 ? ROAD_EFFECT_SM3 : ROAD_EFFECT_SM2, true, true));
    }
    m_LevelTextures.clear();
    const uint32_t maxLevel = GetMaxRoadLevel();
    // The highest level is included, so a maximum of 4 gives 5 slots.
    for (uint32_t level = 0; level <= maxLevel; ++level) {
        SmartPtr<CTextureWrapper> texture;
        CRoadLevelDef* def = FindRoadLevelDef(level);
        if (def != nullptr) {
            if (!def->GetTexture().empty()) {
                texture.Attach(resources->GetTexture(def->GetTexture().c_str(), true, true, true, -1));
                if (!texture) {
                    EchoDebugMessage("WARNING: CRoadGraphic: road level %u texture '%s' not found, drawn white",
                                     unsigned(level), def->GetTexture().c_str());
                }
            }
            def->Release();
        }
        // Pushed even when the level has no definition or no texture, so that a slot's index stays
        // equal to its road level.
        m_LevelTextures.push_back(texture);
    }
}

// Starts a rebuild and returns S_OK whether the pieces were laid now or are left to the process.
// Both helper objects are allocated before anything is queued, so running out of memory returns
// with no task queued and no process added.
HRESULT CRoadGraphic::GenerateRoads()
{
    SRoadSharedPieces& shared = RoadSharedPieces();
    m_PiecesLaid = false;
    ++m_GenerationCount;
    LoadPieceModels();
    SmartPtr<CExtractRoadMeshDataTask> extraction;
    // Needed only while the shared meshes are missing and no graphic has asked for them yet. If
    // the models could not be loaded for want of a core, this is skipped and UpdateRoadPieces
    // tries again.
    if (shared.modelsLoaded && !shared.meshesExtracted && !shared.extractionQueued) {
        extraction = SmartPtr<CExtractRoadMeshDataTask>(new (std::nothrow) CExtractRoadMeshDataTask(this));
        if (!extraction) {
            EchoDebugMessage("ERROR: CRoadGraphic::GenerateRoads FAILED to allocate extract road tasks - out of "
                             "memory");
            return E_OUTOFMEMORY;
        }
    }
    SmartPtr<CFinishGenerateRoadsProcess> process(new (std::nothrow) CFinishGenerateRoadsProcess(this));
    if (!process) {
        EchoDebugMessage("ERROR: CRoadGraphic::GenerateRoads FAILED to allocate finish roads process - out of "
                         "memory");
        return E_OUTOFMEMORY;
    }
    CDrawManager* drawManager = GetDrawManager();
    if (extraction && drawManager != nullptr) {
        // Raised before queueing, because the task may run inside Queue when there is no graphics
        // thread, and ExtractRoadMeshData lowers the flag at its end. Raised afterwards, it would
        // stay up with nothing queued.
        shared.extractionQueued = true;
        m_TasksQueued.Queue(drawManager, extraction.Get());
    }
    // Meshes already there (every rebuild after the first, and the first
    // too without a graphics thread) lay the pieces now; else the process
    // lays them in the first frame after the extraction.
    if (SUCCEEDED(UpdateRoadPieces())) {
        return S_OK;
    }
    if (CBasicGameShell* shell = GetBasicGameShell()) {
        shell->AddProcess(process.Get());
    }
    return S_OK;
}

// Lays every tile of the sector and queues the buffer build. E_FAIL means the meshes are not ready
// and the old placements are untouched, so the caller can simply call again; S_OK with no map data
// means there is nothing to lay.
HRESULT CRoadGraphic::UpdateRoadPieces()
{
    SRoadSharedPieces& shared = RoadSharedPieces();
    if (!shared.meshesExtracted) {
        // The models may have waited for an animation core.
        if (!shared.extractionQueued) {
            LoadPieceModels();
            if (shared.modelsLoaded) {
                shared.extractionQueued = true;
                SmartPtr<CExtractRoadMeshDataTask> extraction(new (std::nothrow) CExtractRoadMeshDataTask(this));
                CDrawManager* drawManager = GetDrawManager();
                if (extraction && drawManager != nullptr) {
                    m_TasksQueued.Queue(drawManager, extraction.Get());
                } else {
                    // Taken back when nothing was queued; otherwise every later call would wait
                    // for an extraction that never runs.
                    shared.extractionQueued = false;
                }
            }
        }
        // Asked a second time because Queue may have run the extraction at once, in which case the
        // pieces can be laid in this same call.
        if (!shared.meshesExtracted) {
            return E_FAIL;
        }
    }
    for (std::vector<SRoadPiecePlacement>& list : m_PieceLists) {
        list.clear();
    }
    m_PlacementCount = 0;
    m_PiecesLaid = true;
    if (!m_MapData) {
        return S_OK;
    }
    for (int32_t r = 0; r < m_TilesZ; ++r) {
        for (int32_t c = 0; c < m_TilesX; ++c) {
            // The tile's centre measured from the sector's corner: column 3 with tiles 64 wide
            // gives 3 * 64 + 32 = 224. The sector's minimum is added below, since the height is
            // asked in world units.
            const float x = float(c * m_TileSizeX) + 0.5f * float(m_TileSizeX);
            const float z = float(r * m_TileSizeZ) + 0.5f * float(m_TileSizeZ);
            const float height = m_MapData->GetTerrainHeightAt(m_BoundsMin[0] + x, m_BoundsMin[2] + z, 0);
            const float position[3] = {m_BoundsMin[0] + x, m_BoundsMin[1] + height, m_BoundsMin[2] + z};
            // Tile numbers count over the whole map, not the sector: column 3 of sector 2 with 16
            // tiles to a sector is 2 * 16 + 3 = 35.
            const int32_t tileX = m_SectorX * m_TilesX + c;
            const int32_t tileY = m_SectorY * m_TilesZ + r;
            AddTilePieces(tileX, tileY, position);
            AddCornerPieces(tileX, tileY, position);
        }
    }
    // With no placements no build is queued and the old buffers keep their contents, but DrawRoads
    // stops at a placement count of 0 and so does not show them.
    if (m_PlacementCount != 0) {
        SmartPtr<CRoadUpdateRoadGeometryTask> task(new (std::nothrow)
                                                       CRoadUpdateRoadGeometryTask(this, m_PieceLists));
        CDrawManager* drawManager = GetDrawManager();
        if (task && drawManager != nullptr) {
            m_TasksQueued.Queue(drawManager, task.Get());
        }
    }
    return S_OK;
}

// Copies each loaded model's mesh into the shared list and lets the model go, as only the meshes
// are used from then on. A repeated call finds the flag up and changes nothing.
HRESULT CRoadGraphic::ExtractRoadMeshData()
{
    SRoadSharedPieces& shared = RoadSharedPieces();
    if (shared.meshesExtracted) {
        return S_OK;
    }
    shared.meshes.assign(ROAD_PIECE_KIND_COUNT, TerrainElementMeshData());
    for (int32_t kind = 0; kind < ROAD_PIECE_KIND_COUNT; ++kind) {
        CAnimationHKBFileData*& model = shared.models[size_t(kind)];
        if (model != nullptr) {
            ExtractTerrainElementMeshData(model, &shared.meshes[size_t(kind)], -1);
            model->Release();
            model = nullptr;
        }
    }
    // The flag goes up only once the list is complete, as other threads read the meshes as soon as
    // they see it. The queued flag is lowered after it, so there is no moment between the two when
    // both are down and a second extraction would seem to be needed.
    shared.meshesExtracted = true;
    shared.extractionQueued = false;
    return S_OK;
}

// Makes only the buffers marked as needing it, with sizes from the capacities CreateRoadGeometry
// has set. A mark is cleared only after its buffer was made, so a failed attempt is repeated at
// the next build.
HRESULT CRoadGraphic::CreateLevelBuffers(SRoadLevelGeometry& level)
{
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        return E_FAIL;
    }
    if (level.vertexBufferNeedsCreation != 0) {
        level.vertexBuffer.Reset();
        std::string name;
        // Level name and instance number go into the name so that two levels, or two graphics with
        // the same level, do not ask the resource manager for the same buffer.
        FormatString(name, "TerrainRoadVertexBuffer_%s_RoadGfx_%lu", level.levelName.c_str(),
                     static_cast<unsigned long>(m_InstanceNumber));
        AppendUniqueSuffix(name);
        level.vertexBuffer.Attach(resources->GetVertexBuffer(name.c_str(), level.vertexCapacity * ROAD_VERTEX_BYTES,
                                                             GFXBUFFERACCESS_DYNAMIC_WRITEONLY, 0, true, false));
        if (!level.vertexBuffer) {
            return E_FAIL;
        }
        level.vertexBuffer->SetUsedCount(level.vertexCapacity);
        level.vertexBufferNeedsCreation = 0;
    }
    if (level.indexBufferNeedsCreation != 0) {
        level.indexBuffer.Reset();
        std::string name;
        FormatString(name, "TerrainRoadIndexBuffer_%s_RoadGfx_%lu", level.levelName.c_str(),
                     static_cast<unsigned long>(m_InstanceNumber));
        AppendUniqueSuffix(name);
        // Two bytes an index, matching the uint16_t values FillLevelBuffers writes.
        level.indexBuffer.Attach(resources->GetIndexBuffer(name.c_str(), level.indexCapacity * 2, false,
                                                           GFXBUFFERACCESS_DYNAMIC_WRITEONLY, 0, true, false));
        if (!level.indexBuffer) {
            return E_FAIL;
        }
        level.indexBufferNeedsCreation = 0;
    }
    return S_OK;
}

// Writes the vertices and indices of one level's placements, splitting them into draws. Both
// buffers have to exist and their capacities have to cover the counts CreateRoadGeometry summed
// from these same lists, since the writes below rely on that.
HRESULT CRoadGraphic::FillLevelBuffers(SRoadLevelGeometry& level, int32_t levelIndex, const PieceLists& lists)
{
    const std::vector<TerrainElementMeshData>& meshes = RoadSharedPieces().meshes;
    SmartPtr<IGFXBuffer> vertexBuffer;
    vertexBuffer.Attach(level.vertexBuffer->GetBuffer());
    SmartPtr<IGFXBuffer> indexBuffer;
    indexBuffer.Attach(level.indexBuffer->GetBuffer());
    if (!vertexBuffer || !indexBuffer) {
        return E_FAIL;
    }
    void* vertexData = nullptr;
    // Discarding drops the former contents, so the level is always written again from its first
    // vertex and not patched.
    HRESULT hr = vertexBuffer->Map(GFXLOCK_WRITE_DISCARD, &vertexData);
    if (FAILED(hr) || vertexData == nullptr) {
        return FAILED(hr) ? hr : E_FAIL;
    }
    void* indexData = nullptr;
    hr = indexBuffer->Map(GFXLOCK_WRITE_DISCARD, &indexData);
    if (FAILED(hr) || indexData == nullptr) {
        // The vertex buffer is already mapped here and has to be released before leaving, or it
        // would stay locked for the next try.
        vertexBuffer->Unmap();
        return FAILED(hr) ? hr : E_FAIL;
    }
    auto* vertices = static_cast<SMeshVertex*>(vertexData);
    auto* indices = static_cast<uint16_t*>(indexData);
    uint32_t vertex = 0;
    uint32_t index = 0;
    // Starts with one empty draw so that back() below is valid for the first piece.
    level.draws.assign(1, SRoadLevelDraw());
    for (int32_t kind = 0; kind < ROAD_PIECE_KIND_COUNT; ++kind) {
        const TerrainElementMeshData& mesh = meshes[size_t(kind)];
        for (const SRoadPiecePlacement& placement : lists[size_t(kind)]) {
            // The lists are sorted by kind, not by level, so each level goes through all of them
            // and takes only its own placements.
            if (placement.level != levelIndex || mesh.vertices.empty()) {
                continue;
            }
            // A piece that would take the draw past what 16-bit indices
            // reach starts the next draw at its first vertex.
            SRoadLevelDraw* draw = &level.draws.back();
            // With 65000 vertices in the draw, a piece of 600 would make 65600, over 65536. A new
            // draw then starts at the next free vertex and index, and its own indices count from 0
            // again. A total of exactly 65536 still fits.
            if (draw->vertexCount + mesh.vertices.size() > ROAD_DRAW_VERTICES) {
                level.draws.push_back(SRoadLevelDraw{int32_t(vertex), index, 0, 0});
                draw = &level.draws.back();
            }
            // Indices are relative to the draw's first vertex, not to the buffer's; DrawIndexed
            // gets baseVertex to make up the difference.
            const uint32_t base = draw->vertexCount;
            for (const SMeshVertex& source : mesh.vertices) {
                // Heights are asked in world units; the buffer holds the
                // sector's own coordinates, as the terrain's node is placed
                // at the sector's origin by its world matrix.
                const float worldX = placement.x + source.x;
                const float worldZ = placement.z + source.z;
                SMeshVertex out = source;
                out.x = worldX - m_Origin[0];
                out.z = worldZ - m_Origin[2];
                // The height is asked for each vertex, so a piece follows the ground under it. The
                // mesh's own y is replaced, while its normal and texture coordinate are kept from
                // the copy.
                out.y = m_MapData->GetTerrainHeightAt(worldX, worldZ, 0) + ROAD_LIFT;
                vertices[vertex++] = out;
            }
            for (uint16_t i : mesh.indices) {
                indices[index++] = uint16_t(base + i);
            }
            draw->vertexCount += uint32_t(mesh.vertices.size());
            draw->triangleCount += uint32_t(mesh.triangleCount);
        }
    }
    // Both buffers are unmapped before either result is looked at, so a failure of the first does
    // not leave the second mapped.
    const HRESULT unlockVertices = vertexBuffer->Unmap();
    const HRESULT unlockIndices = indexBuffer->Unmap();
    return FAILED(unlockVertices) ? unlockVertices : unlockIndices;
}

// Rebuilds every level from the given lists. One level's failure does not stop the others, and the
// last failure is what is returned. The 1 returned when meshes or map data are missing counts as
// success to SUCCEEDED, so it does not ask for another try.
HRESULT CRoadGraphic::CreateRoadGeometry(const PieceLists& lists)
{
    GFX_THREAD_ONLY();
    const std::vector<TerrainElementMeshData>& meshes = RoadSharedPieces().meshes;
    if (meshes.empty()) {
        EchoDebugMessage("CreateRoadGeometry: road mesh data not found.");
        return 1;
    }
    if (!m_MapData) {
        return 1;
    }
    // Kept so that RestoreGeometry can build the same roads again. It passes this very member, and
    // the address check then avoids copying it onto itself.
    if (&lists != &m_BuiltPieceLists) {
        m_BuiltPieceLists = lists;
    }
    HRESULT result = S_OK;
    for (size_t l = 0; l < m_LevelGeometry.size(); ++l) {
        SRoadLevelGeometry& level = m_LevelGeometry[l];
        level.vertexCount = 0;
        level.indexCount = 0;
        level.triangleCount = 0;
        const char* name = GetRoadLevelDefName(uint32_t(l));
        level.levelName = name != nullptr ? name : "";
        // Taken anew at each build, as it points into a list that LoadEffectAndTextures refills.
        level.textureSlot = &m_LevelTextures[l];
        // A missing buffer sets the mark, and the OR keeps one still set from a creation that
        // failed earlier.
        level.vertexBufferNeedsCreation |= level.vertexBuffer ? 0 : 1;
        level.indexBufferNeedsCreation |= level.indexBuffer ? 0 : 1;
        for (int32_t kind = 0; kind < ROAD_PIECE_KIND_COUNT; ++kind) {
            uint32_t n = 0;
            for (const SRoadPiecePlacement& placement : lists[size_t(kind)]) {
                n += placement.level == int32_t(l) ? 1 : 0;
            }
            // Three placements of a piece with 24 vertices add 72. FillLevelBuffers skips
            // placements by the same level test, so the sums match what it writes.
            level.vertexCount += n * uint32_t(meshes[size_t(kind)].vertices.size());
            level.indexCount += n * uint32_t(meshes[size_t(kind)].indices.size());
            level.triangleCount += n * uint32_t(meshes[size_t(kind)].triangleCount);
        }
        if (level.vertexCount == 0 || level.indexCount == 0) {
            level.draws.clear();
            continue;
        }
        if (level.vertexCount > level.vertexCapacity) {
            // Rounds up to a whole step with room to spare: with a step of 1000, 2300 vertices
            // give 3000, and so do exactly 2000. Capacity never shrinks here, so small changes to
            // the roads reuse the buffer.
            level.vertexCapacity = (level.vertexCount / ROAD_CAPACITY_STEP + 1) * ROAD_CAPACITY_STEP;
            level.vertexBufferNeedsCreation = 1;
        }
        if (level.indexCount > level.indexCapacity) {
            level.indexCapacity = (level.indexCount / ROAD_CAPACITY_STEP + 1) * ROAD_CAPACITY_STEP;
            level.indexBufferNeedsCreation = 1;
        }
        HRESULT hr = CreateLevelBuffers(level);
        if (SUCCEEDED(hr)) {
            hr = FillLevelBuffers(level, int32_t(l), lists);
        }
        if (FAILED(hr)) {
            // Not drawn until the task's next try has filled it.
            level.vertexCount = 0;
            level.indexCount = 0;
            result = hr;
        }
    }
    return result;
}

// Fills the buffers again from the lists last built. If that fails, a task is queued to try again,
// and S_OK is returned all the same; with no piece in any list there is nothing to do.
HRESULT CRoadGraphic::RestoreGeometry()
{
    GFX_THREAD_ONLY();
    bool anyPiece = false;
    for (const std::vector<SRoadPiecePlacement>& list : m_BuiltPieceLists) {
        anyPiece = anyPiece || !list.empty();
    }
    if (!anyPiece || SUCCEEDED(CreateRoadGeometry(m_BuiltPieceLists))) {
        return S_OK;
    }
    SmartPtr<CRoadUpdateRoadGeometryTask> task(new (std::nothrow) CRoadUpdateRoadGeometryTask(this, m_BuiltPieceLists));
    CDrawManager* drawManager = GetDrawManager();
    if (task && drawManager != nullptr) {
        m_TasksQueued.Queue(drawManager, task.Get());
    }
    return S_OK;
}

// Draws each filled level with the technique chosen for the pass and fog state. E_FAIL means
// something needed is not loaded yet; hidden roads or an empty sector are a normal S_OK without
// drawing.
HRESULT CRoadGraphic::DrawRoads(IRenderContext*, int32_t pass, int32_t fogState)
{
    if (!m_InputLayout || !m_Effect || !m_MapData || !m_InputLayout->IsLoaded() || !m_Effect->IsLoaded()) {
        return E_FAIL;
    }
    if (m_PlacementCount == 0 || g_RoadsHidden) {
        return S_OK;
    }
    SmartPtr<IGFXEffect> effect;
    effect.Attach(m_Effect->GetEffectObject());
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<IRenderer> renderer;
    if (drawManager != nullptr) {
        renderer.Attach(drawManager->GetRenderer());
    }
    if (!effect || !renderer) {
        return E_FAIL;
    }
    LookUpEffectHandles(effect.Get());
    const char* const techniqueName = GetRoadTechniqueName(pass, fogState, IsFogDisabled());
    // Held as a string so that the comparisons below look at the text and not at pointer values.
    // The last branch stands for "DrawRoad_Tactical_NoFog", the only name left.
    const std::string name = techniqueName;
    IGFXEffectTechnique* technique = name == "DrawRoad"              ? m_DrawRoad.Get()
                                     : name == "DrawRoad_NoFOW"      ? m_DrawRoadNoFOW.Get()
                                     : name == "DrawRoad_Tactical"   ? m_DrawRoadTactical.Get()
                                                                     : m_DrawRoadTacticalNoFog.Get();
    if (technique == nullptr) {
        return E_FAIL;
    }
    SmartPtr<IGFXInputLayout> layout;
    layout.Attach(m_InputLayout->GetLayout());
    HRESULT result = S_OK;
    int32_t draws = 0;
    for (const SRoadLevelGeometry& level : m_LevelGeometry) {
        // A level whose last fill failed, or which has no pieces, has counts of 0 and is passed
        // over while the others are still drawn.
        if (!level.vertexBuffer || !level.indexBuffer || !level.vertexBuffer->IsLoaded() ||
            !level.indexBuffer->IsLoaded() || level.vertexCount == 0 || level.indexCount == 0) {
            continue;
        }
        SmartPtr<IGFXBuffer> vertices;
        vertices.Attach(level.vertexBuffer->GetBuffer());
        SmartPtr<IGFXBuffer> indices;
        indices.Attach(level.indexBuffer->GetBuffer());
        if (!vertices || !indices) {
            continue;
        }
        GFXMatrix worldViewProjection;
        if (CRenderStateManager* states = GetRenderStateManager()) {
            worldViewProjection = *states->GetWorldViewProjection();
        }
        renderer->SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLELIST);
        renderer->SetInputLayout(layout.Get());
        renderer->SetVertexBuffer(0, vertices.Get(), 0, ROAD_VERTEX_BYTES);
        renderer->SetIndexBuffer(indices.Get());
        // Parameter handles are null when the effect has no parameter of that name, so each is
        // tested before use.
        if (pass == 2 && m_ClothMapRoadColour) {
            m_ClothMapRoadColour->SetFloatArray(ROAD_CLOTH_MAP_COLOUR, 4);
        }
        if (m_WorldViewProjection) {
            m_WorldViewProjection->SetMatrix(&worldViewProjection);
        }
        if (m_GroundTexture1) {
            CTextureWrapper* texture = level.textureSlot != nullptr ? level.textureSlot->Get() : nullptr;
            // A texture that is missing or still loading falls back to the white one, so the
            // road's shape is drawn without waiting for it.
            if (texture == nullptr || !texture->IsLoaded()) {
                texture = GetWhiteTexture();
            }
            SmartPtr<IGFXTexture> device;
            if (texture != nullptr) {
                device.Attach(texture->GetTexture());
            }
            m_GroundTexture1->SetTexture(device.Get());
        }
        if (FAILED(technique->Begin(0))) {
            continue;
        }
        for (uint32_t p = 0; p < technique->GetPassCount(); ++p) {
            IGFXEffectPass* effectPass = technique->GetPass(p, false);
            if (effectPass == nullptr || FAILED(effectPass->BeginPass())) {
                continue;
            }
            // Usually one entry; more only where FillLevelBuffers had to split the level to stay
            // within 16-bit indices.
            for (const SRoadLevelDraw& draw : level.draws) {
                result = renderer->DrawIndexed(draw.baseVertex, draw.firstIndex, draw.vertexCount,
                                               draw.triangleCount);
                ++draws;
            }
            effectPass->EndPass();
        }
        technique->End();
    }
    m_LastTechnique = techniqueName;
    // Counts DrawIndexed calls, so a split level or a technique with several passes adds more than
    // one.
    m_LastDrawCount = draws;
    return result;
}

// Names are looked up only when the effect object differs from the last one seen, not on every
// draw. Handles belong to one effect object, so a replaced effect needs all of them fetched again.
void CRoadGraphic::LookUpEffectHandles(IGFXEffect* effect)
{
    if (m_HandlesEffect == effect) {
        return;
    }
    m_HandlesEffect = effect;
    m_DrawRoad.Attach(effect->GetTechniqueByName("DrawRoad"));
    m_DrawRoadTactical.Attach(effect->GetTechniqueByName("DrawRoad_Tactical"));
    m_DrawRoadTacticalNoFog.Attach(effect->GetTechniqueByName("DrawRoad_Tactical_NoFog"));
    m_DrawRoadNoFOW.Attach(effect->GetTechniqueByName("DrawRoad_NoFOW"));
    m_WorldViewProjection.Attach(effect->GetParameterByName("mWorldViewProjection"));
    m_GroundTexture1.Attach(effect->GetParameterByName("GroundTexture1"));
    m_ClothMapRoadColour.Attach(effect->GetParameterByName("colorClothMapRoad"));
}

CTextureWrapper* CRoadGraphic::GetWhiteTexture()
{
    return m_WhiteTexture.Get();
}

bool CRoadGraphic::AreMeshesExtracted()
{
    return RoadSharedPieces().meshesExtracted;
}

bool CRoadGraphic::IsExtractionQueued()
{
    return RoadSharedPieces().extractionQueued;
}

bool CRoadGraphic::ArePieceModelsLoaded()
{
    return RoadSharedPieces().modelsLoaded;
}

// Puts the shared state back to its start, so the next LoadPieceModels loads everything again.
// Slots already emptied by the extraction are null and are not released twice.
void CRoadGraphic::ResetSharedPieces()
{
    SRoadSharedPieces& shared = RoadSharedPieces();
    for (CAnimationHKBFileData*& model : shared.models) {
        if (model != nullptr) {
            model->Release();
            model = nullptr;
        }
    }
    shared.modelsLoaded = false;
    shared.meshes.clear();
    shared.meshesExtracted = false;
    shared.extractionQueued = false;
}

// Applies to every road graphic of the process and is read at each draw; the buffers stay as they
// are, so showing the roads again needs no rebuild.
void CRoadGraphic::SetRoadsHidden(bool hidden)
{
    g_RoadsHidden = hidden;
}

// Puts ready meshes in place of extracted ones, so UpdateRoadPieces can lay pieces without any
// model loaded. The list is brought to one entry for each kind, since it is indexed by kind
// without a check: a short one is filled up with empty meshes that draw nothing, a long one is
// cut.
void CRoadGraphic::SetSharedMeshes(std::vector<TerrainElementMeshData> meshes)
{
    SRoadSharedPieces& shared = RoadSharedPieces();
    meshes.resize(ROAD_PIECE_KIND_COUNT);
    shared.meshes = std::move(meshes);
    shared.meshesExtracted = true;
    shared.extractionQueued = false;
}
