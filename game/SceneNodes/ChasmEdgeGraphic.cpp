// The chasm-edge graphic: its set-up and drawing, which rim piece stands on
// each chasm-edge tile, and the rim geometry built from them.
#include "game/SceneNodes/ChasmEdgeGraphic.h"

#include "engine/Animation/AnimationHKBFileData.h"
#include "engine/Animation/IAnimationCore.h"
#include "engine/BoundingBox.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXCaps.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXInputLayout.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/SectorMapper.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Defs/Terrain/EnvironmentType.h"
#include "game/GameInterfaceIds.h"
#include "game/Map/MapData.h"
#include "game/OrvaneShell.h"
#include "game/SceneNodes/TerrainGraphic.h"
#include "game/SceneNodes/TerrainPieceChoice.h"
#include "game/Shell/AlwaysRefresh.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/SpellWorldPulse.h"
#include "game/Shell/WorldLighting.h"
#include "game/Shell/WorldTint.h"
#include "game/Terrain/TerrainElementHKBMesh.h"
#include "platform/os/CrtRandom.h"

#include <atomic>
#include <cstring>
#include <new>

namespace
{
// Source of m_InstanceNumber, which goes into the names of the vertex and index buffers. Each
// graphic draws its own number, so the buffers of two sectors with the same environment are named
// apart.
std::atomic<uint32_t> g_ChasmEdgeInstanceCounter{0};
// The graphics alive: the last one to go lets go of the shared effect handles.
std::atomic<int32_t> g_ChasmEdgeLiveGraphics{0};
// Used as a flag: 0 until one graphic has gone through the list of piece files, then 1 for the
// whole process, so later graphics don't load the files again.
std::atomic<int32_t> g_ChasmEdgePieceFilesRequested{0};
// The terrain category that marks a tile as chasm edge. It picks the tiles that get a piece, and
// it is also what the neighbours are compared with when the piece is chosen.
constexpr int32_t CHASM_EDGE_CATEGORY = 9;
// Rim pieces stand this high over the sector's origin, in world units.
constexpr float CHASM_EDGE_PIECE_HEIGHT = 55.0f;
constexpr int32_t CHASM_OPTION_DRAW_GRID = 1;
// The comparison is strict, so a pulse of exactly 0.001 or weaker leaves the world's light as it
// is and skips the four blends.
constexpr float CHASM_SPELL_THRESHOLD = 0.001f;

// The rim pieces' shapes, shared by all chasm graphics. Entry i is the mesh of piece kind i, in
// the order of GetChasmEdgePieceFiles. While extracted is 0, the next geometry update fills the
// table from its graphic's piece files; after that the table is used as it stands.
struct SChasmEdgePieceMeshes
{
    std::vector<TerrainElementMeshData> meshes;
    int32_t extracted = 0;
};

SChasmEdgePieceMeshes& ChasmEdgePieceMeshes()
{
    // A local static is built at the first call, so the table doesn't depend on the order in which
    // globals of other files are constructed.
    static SChasmEdgePieceMeshes meshes;
    return meshes;
}

// The values index SChasmEffectHandles::techniques, and the first seven also index the name list
// in GetChasmTechniqueName. A new technique with one fixed name belongs before CHASM_TECH_MAIN,
// with its name at the same place in that list.
enum EChasmTechnique : int32_t
{
    CHASM_TECH_NORMAL_RENDER,
    CHASM_TECH_DEPTH_RENDER,
    CHASM_TECH_OUTLINE_RENDER,
    CHASM_TECH_TACTICAL,
    CHASM_TECH_TACTICAL_NO_FOG,
    CHASM_TECH_CLOTH_DIFFUSE,
    CHASM_TECH_CLOTH_DIFFUSE_NO_FOG,
    CHASM_TECH_MAIN,
    CHASM_TECH_MAIN_NO_FOG,
    CHASM_TECH_COUNT,
};

// Entry i is the effect's name for parameter i of EChasmParameter. The assertion below compares
// only the lengths: two names swapped here would still compile and send each value to the other's
// parameter.
const char* const CHASM_PARAMETER_NAMES[] = {
    "bEnableGrid", "vGridTextureScales", "GridTexture", "mWorldViewProjection", "ChasmEdgeDiffuseTexture",
    "GroundTexture1", "GroundTexture2", "FogOfWarTexture1", "FogOfWarMap1", "FogOfWarMap2", "bFogOfWarFading",
    "fFogOfWarFadeValue", "vFOWTexStart", "vFOWTexScale", "vSectorStart", "vSectorSize", "vFogLayerOffset1",
    "vFogLayerOffset2", "vFogLayerOffset3", "vFogScroll1", "vFogScroll2", "vFogScroll3", "EnvironmentColorsTexture",
    "vEnvironmentMapScale", "vEnvironmentMapOffset", "vTileStart", "fTileWidth", "vRimLightDir0", "vRimLightDir1",
    "RimLightDiffuse0", "RimLightDiffuse1", "lightDirection", "lightDiffuse", "lightAmbient",
};

enum EChasmParameter : int32_t
{
    CHASM_P_ENABLE_GRID,
    CHASM_P_GRID_SCALES,
    CHASM_P_GRID_TEXTURE,
    CHASM_P_WVP,
    CHASM_P_DIFFUSE,
    CHASM_P_GROUND1,
    CHASM_P_GROUND2,
    CHASM_P_FOW_TEXTURE1,
    CHASM_P_FOW_MAP1,
    CHASM_P_FOW_MAP2,
    CHASM_P_FOW_FADING,
    CHASM_P_FOW_FADE_VALUE,
    CHASM_P_FOW_START,
    CHASM_P_FOW_SCALE,
    CHASM_P_SECTOR_START,
    CHASM_P_SECTOR_SIZE,
    CHASM_P_FOG_OFFSET1,
    CHASM_P_FOG_OFFSET2,
    CHASM_P_FOG_OFFSET3,
    CHASM_P_FOG_SCROLL1,
    CHASM_P_FOG_SCROLL2,
    CHASM_P_FOG_SCROLL3,
    CHASM_P_ENVIRONMENT,
    CHASM_P_ENVIRONMENT_SCALE,
    CHASM_P_ENVIRONMENT_OFFSET,
    CHASM_P_TILE_START,
    CHASM_P_TILE_WIDTH,
    CHASM_P_RIM_DIR0,
    CHASM_P_RIM_DIR1,
    CHASM_P_RIM_DIFFUSE0,
    CHASM_P_RIM_DIFFUSE1,
    CHASM_P_LIGHT_DIRECTION,
    CHASM_P_LIGHT_DIFFUSE,
    CHASM_P_LIGHT_AMBIENT,
    CHASM_P_COUNT,
};
static_assert(sizeof(CHASM_PARAMETER_NAMES) / sizeof(CHASM_PARAMETER_NAMES[0]) == CHASM_P_COUNT,
              "one name a parameter");

// Technique and parameter handles of the terrain effect, shared by all chasm graphics so that the
// lookup by name happens once and not per sector. needLookup is 1 until LookUpEffectHandles has
// run with an effect object, and again after ReleaseEffectHandles. A handle is null when the
// effect has no such name, which is why the setters below test it first.
struct SChasmEffectHandles
{
    int32_t needLookup = 1;
    SmartPtr<IGFXEffectTechnique> techniques[CHASM_TECH_COUNT];
    SmartPtr<IGFXEffectParameter> parameters[CHASM_P_COUNT];
};

SChasmEffectHandles& ChasmHandles()
{
    static SChasmEffectHandles handles;
    return handles;
}

// The two main techniques are the only ones whose name depends on normal mapping. They must be
// answered before the list is indexed, since it holds just the seven names in front of them.
const char* GetChasmTechniqueName(int32_t technique, bool normalMapping)
{
    static const char* const names[] = {"DrawChasmEdge_NormalRender",
                                        "DrawChasmEdge_DepthRender",
                                        "DrawChasmEdge_OutlineRender",
                                        "DrawChasmEdge_Tactical",
                                        "DrawChasmEdge_Tactical_NoFog",
                                        "DrawChasmEdge_ClothMap_DiffuseLayer",
                                        "DrawChasmEdge_ClothMap_DiffuseLayer_NoFog"};
    if (technique == CHASM_TECH_MAIN) {
        return normalMapping ? "DrawChasmEdge_Normal" : "DrawChasmEdge";
    }
    if (technique == CHASM_TECH_MAIN_NO_FOG) {
        return normalMapping ? "DrawChasmEdge_Normal_NoFOW" : "DrawChasmEdge_NoFOW";
    }
    return names[technique];
}

// Does nothing when the effect lacks the parameter, so one drawing routine can serve both the
// shader model 3 effect and the lesser one. count is the number of floats, not of vectors: 2 for a
// scale, 3 for a direction, 4 for a colour.
void SetChasmFloats(int32_t parameter, const float* values, uint32_t count)
{
    const SmartPtr<IGFXEffectParameter>& handle = ChasmHandles().parameters[parameter];
    if (handle) {
        handle->SetFloatArray(values, count);
    }
}

void SetChasmBool(int32_t parameter, bool value)
{
    const SmartPtr<IGFXEffectParameter>& handle = ChasmHandles().parameters[parameter];
    if (handle) {
        handle->SetBool(value ? 1 : 0);
    }
}

// A null wrapper unbinds: the parameter is then set to a null texture. Render relies on this to
// take the fog maps off the effect after drawing.
void BindChasmTexture(int32_t parameter, CTextureWrapper* texture)
{
    const SmartPtr<IGFXEffectParameter>& handle = ChasmHandles().parameters[parameter];
    if (!handle) {
        return;
    }
    // Attach takes over the reference GetTexture hands out, so it is let go when this function
    // ends.
    SmartPtr<IGFXTexture> device;
    if (texture != nullptr) {
        device.Attach(texture->GetTexture());
    }
    handle->SetTexture(device.Get());
}

void SetChasmColour(int32_t parameter, const SDefColor& colour)
{
    const float values[4] = {colour.r, colour.g, colour.b, colour.a};
    SetChasmFloats(parameter, values, 4);
}

// colour moved by amount towards target, on all four components.
SDefColor MoveChasmColour(const SDefColor& colour, const SDefColor& target, float amount)
{
    // Moving a red of 0.2 towards 1.0 by 0.25 gives 0.2 + 0.25 * 0.8 = 0.4. An amount of 0 keeps
    // the colour and 1 gives the target; nothing is clamped, so amounts beyond that range
    // overshoot.
    SDefColor out;
    out.r = colour.r + amount * (target.r - colour.r);
    out.g = colour.g + amount * (target.g - colour.g);
    out.b = colour.b + amount * (target.b - colour.b);
    out.a = colour.a + amount * (target.a - colour.a);
    return out;
}

// Turns the chosen piece group into an index of GetChasmEdgePieceFiles, so the numbers must follow
// the order of those lists. In the normal list 0 to 3 are the four sides, picked by variant, and 4
// to 7 the corners and ends. The reduced list has one side, which moves the others down to 1 to 4:
// an inside corner is kind 5 normally and kind 2 in basic mode. Groups without a rim piece give
// -1, and the tile stays empty.
int32_t GetChasmPieceKind(const STerrainPieceChoice& choice, int32_t variant, int32_t basic)
{
    switch (choice.group) {
    case TERRAIN_PIECE_SIDE:
        return basic != 0 ? 0 : variant;
    case TERRAIN_PIECE_OUTSIDE_CORNER:
        return basic != 0 ? 1 : 4;
    case TERRAIN_PIECE_INSIDE_CORNER:
        return basic != 0 ? 2 : 5;
    case TERRAIN_PIECE_END_LEFT:
        return basic != 0 ? 3 : 6;
    case TERRAIN_PIECE_END_RIGHT:
        return basic != 0 ? 4 : 7;
    default:
        return -1;
    }
}
} // namespace

// The basic mode is read once, here, because the number of piece kinds, the list of files and the
// numbering in GetChasmPieceKind all depend on it and have to agree.
CChasmEdgeGraphic::CChasmEdgeGraphic() : m_InstanceNumber(g_ChasmEdgeInstanceCounter.fetch_add(1))
{
    g_ChasmEdgeLiveGraphics.fetch_add(1);
    SetName("ChasmEdge");
    m_Basic = IsBasicMode() ? 1 : 0;
    m_PieceKindCount = m_Basic != 0 ? 5 : 8;
    m_PieceFiles.resize(size_t(m_PieceKindCount));
    // The position is the environment code: UpdateChasmEdgeGeometry fills record e with the pieces
    // whose environment is e, and looks up the environment type by the same number.
    const char* const names[3] = {"Env_Barren", "Env_Dead", "Env_Grassland"};
    for (int32_t e = 0; e < 3; ++e) {
        m_Geometry[size_t(e)].environmentName = names[e];
    }
    SetDeferredRender(true);
}

// fetch_sub returns the count before the subtraction, so 1 means this was the last graphic alive.
// The body runs before the members are destroyed, so the shared technique and parameter handles go
// while m_Effect is still held.
CChasmEdgeGraphic::~CChasmEdgeGraphic()
{
    if (g_ChasmEdgeLiveGraphics.fetch_sub(1) == 1) {
        ReleaseEffectHandles();
    }
}

// On success the caller owns one more reference. Other ids, and a null out, are left to the base
// class.
bool CChasmEdgeGraphic::QueryInterface(uint32_t interfaceId, void** out)
{
    if (interfaceId == IID_CHASM_EDGE_GRAPHIC && out != nullptr) {
        *out = static_cast<IChasmEdgeGraphic*>(this);
        AddRef();
        return true;
    }
    return CSceneNode::QueryInterface(interfaceId, out);
}

// Has to run before Initialize, which works out the bounds and the origin from these values. A
// null mapper leaves everything as it was. Tile sizes are in world units and sector sizes in
// tiles, so 15 tiles of 200 units make a sector width of 3000.
void CChasmEdgeGraphic::SetSector(CMapData* mapData, CSectorMapper* mapper, int32_t sectorX, int32_t sectorY)
{
    if (mapper == nullptr) {
        return;
    }
    m_Mapper = mapper;
    m_MapData.Reset(mapData);
    m_TileWidth = mapper->GetTileWidth();
    m_TileDepth = mapper->GetTileHeight();
    m_TilesAcross = mapper->GetSectorWidth();
    m_TilesDown = mapper->GetSectorHeight();
    m_SectorsAcross = mapper->GetSectorsAcross();
    m_SectorsDown = mapper->GetSectorsDown();
    m_SectorWidth = float(m_TileWidth) * float(m_TilesAcross);
    m_SectorDepth = float(m_TilesDown) * float(m_TileDepth);
    m_SectorX = sectorX;
    m_SectorY = sectorY;
}

void CChasmEdgeGraphic::SetTerrainGraphic(CTerrainGraphic* terrain)
{
    m_Terrain.Reset(terrain);
}

// Returns null for a missing manager, an empty name or a texture that can't be had; only the last
// is logged. Callers attach the result to a smart pointer, which then owns it.
CTextureWrapper* CChasmEdgeGraphic::LoadChasmTexture(const char* name)
{
    CResourceManagerRef resources;
    if (resources.Get() == nullptr || name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    CTextureWrapper* texture = resources.Get()->GetTexture(name, true, true, true);
    if (texture == nullptr) {
        EchoDebugMessage("WARNING: CChasmEdgeGraphic - no texture '%s'; drawn without it", name);
    }
    return texture;
}

// Works out the sector's bounds, gets hold of files, effect and textures, then queues the first
// geometry build. Most resources are fetched only while their pointer is still null, so a repeated
// call picks up what was missing before and keeps the rest.
HRESULT CChasmEdgeGraphic::Initialize(IRenderContext* scene)
{
    if (scene == nullptr) {
        return E_FAIL;
    }
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        return E_FAIL;
    }
    // The editors' game type (3) is not told apart: the techniques follow the
    // terrain's fog texture in every game type.
    CBoundingBox box;
    box.InitFromMinMax(GFXVector3{0.0f, 0.0f, 0.0f}, GFXVector3{m_SectorWidth, 0.0f, m_SectorDepth});
    SetLocalBoundingBox(&box);
    // For sector (2, 1) with 15 x 15 tiles of 200 units, the origin is x 6000 and z 3000. The loop
    // below then gives x a maximum of 9000, a half extent of 1500 and a centre of 7500. These
    // members are in world coordinates, unlike the local box above, which starts at zero.
    m_Origin[0] = float(m_SectorX * m_TilesAcross * m_TileWidth);
    m_Origin[1] = 0.0f;
    m_Origin[2] = float(m_SectorY * m_TilesDown * m_TileDepth);
    const float size[3] = {m_SectorWidth, 0.0f, m_SectorDepth};
    for (int32_t i = 0; i < 3; ++i) {
        m_BoundsMax[i] = m_Origin[i] + size[i];
        m_HalfExtent[i] = size[i] / 2.0f;
        m_Centre[i] = m_Origin[i] + m_HalfExtent[i];
        m_BoundsMin[i] = m_Centre[i] - m_HalfExtent[i];
    }
    CSceneNode::Initialize(scene);
    // One graphic loads the piece files on behalf of all. The meshes read from them end up in the
    // shared table, so the others need no files of their own.
    if (g_ChasmEdgePieceFilesRequested.load() == 0) {
        SmartPtr<IAnimationCore> core;
        if (CDrawManager* drawManager = GetDrawManager()) {
            core.Attach(drawManager->GetAnimationCore());
        }
        // Without a core nothing was tried: the next graphic tries again.
        if (core) {
            const std::vector<const char*>& files = GetChasmEdgePieceFiles(m_Basic);
            for (size_t i = 0; i < files.size() && i < m_PieceFiles.size(); ++i) {
                CAnimationHKBFileData* file = nullptr;
                // A file that fails leaves its slot null instead of being dropped from the list,
                // because the slot number is the piece kind and the later pieces must not move up.
                if (FAILED(core->LoadHKB(files[i], &file, nullptr, true, nullptr, false, false))) {
                    EchoDebugMessage("WARNING: CChasmEdgeGraphic - no rim piece '%s'; that piece is left out",
                                     files[i]);
                }
                m_PieceFiles[i].Attach(file);
            }
            g_ChasmEdgePieceFilesRequested.store(1);
        }
    }
    if (!m_InputLayout) {
        m_InputLayout.Attach(resources->GetInputLayout("TerrainElementFogMorphVertexInputLayout",
                                                       GetTerrainElementFogMorphInputElements(), -1, true, true));
    }
    if (!m_Effect) {
        uint32_t vertexShader = 0;
        uint32_t pixelShader = 0;
        if (CDrawManager* drawManager = GetDrawManager()) {
            // The version sits in the low 16 bits below a marker for the shader type: Direct3D 9
            // reports vertex shader 3.0 as 0xFFFE0300, and the mask leaves 0x0300. Without a draw
            // manager both stay 0 and the lesser effect is chosen.
            vertexShader = drawManager->GetDeviceCaps().vertexShaderVersion & 0xFFFFu;
            pixelShader = drawManager->GetDeviceCaps().pixelShaderVersion & 0xFFFFu;
        }
        const bool model3 = vertexShader >= 0x0300 && pixelShader >= 0x0300;
        m_Effect.Attach(resources->GetEffect(
            model3 ? "gfx/fx/fxo/terrain_shaders_3_0.fxo" : "gfx/fx/fxo/terrain_shaders.fxo", true, true));
    }
    if (!m_ParchmentTexture) {
        m_ParchmentTexture.Attach(LoadChasmTexture("gfx/Map_Parchment_Tile.png"));
    }
    if (!m_ParchmentFogTexture) {
        m_ParchmentFogTexture.Attach(LoadChasmTexture("gfx/Map_Parchment_Tile_Fog.png"));
    }
    if (!m_OuterRimTexture) {
        m_OuterRimTexture.Attach(LoadChasmTexture("gfx/TacticalIcons/WorldMap_ChasmEdgeTiles_Outer.png"));
    }
    if (!m_GridTexture) {
        m_GridTexture.Attach(LoadChasmTexture("gfx/terrain/Grid0001.png"));
    }
    QueueGeometryTask(0);
    // The rims take the world's light: the terrain type definitions hold no
    // light colours of their own.
    Update(0.0f);
    return S_OK;
}

// The geometry isn't built here but in CChasmEdgeUpdateGeometryTask, which calls back into
// UpdateChasmEdgeGeometry. When there is no draw manager or the task can't be allocated, nothing
// is queued and no error is reported.
void CChasmEdgeGraphic::QueueGeometryTask(int32_t fullRebuild)
{
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<CChasmEdgeUpdateGeometryTask> task(new (std::nothrow) CChasmEdgeUpdateGeometryTask(this, fullRebuild));
    if (drawManager != nullptr && task) {
        m_TasksQueued.Queue(drawManager, task.Get());
    }
}

// Queues a rebuild when the terrain graphic has marked its chasm edges or their fog as changed, or
// on every call while the always-refresh flag is set. The marks belong to the terrain and are
// cleared here, so that one change leads to one task and not to one per frame. The elapsed time
// isn't used.
HRESULT CChasmEdgeGraphic::Update(float)
{
    if (!m_Terrain) {
        return S_OK;
    }
    if (GetAlwaysRefreshFlag() == 0 && m_Terrain->m_ChasmEdgeRebuildMark == 0 &&
        m_Terrain->m_ChasmEdgeFogChangedMark == 0) {
        return S_OK;
    }
    QueueGeometryTask(1);
    m_Terrain->m_ChasmEdgeRebuildMark = 0;
    m_Terrain->m_ChasmEdgeFogChangedMark = 0;
    return S_OK;
}

// Lets go of the terrain only. From then on Update does nothing and Render answers E_FAIL, as both
// need it.
void CChasmEdgeGraphic::ReleaseResources()
{
    m_Terrain.Reset();
}

// Empties the shared handles and asks for a new lookup, so a graphic that renders later fills them
// from its own effect.
void CChasmEdgeGraphic::ReleaseEffectHandles()
{
    SChasmEffectHandles& handles = ChasmHandles();
    for (SmartPtr<IGFXEffectTechnique>& technique : handles.techniques) {
        technique.Reset();
    }
    for (SmartPtr<IGFXEffectParameter>& parameter : handles.parameters) {
        parameter.Reset();
    }
    handles.needLookup = 1;
}

// Without an effect object needLookup stays 1, and the next Render tries again. The normal mapping
// setting is read only here: a change of it reaches the main techniques after the handles have
// been released and looked up anew.
void CChasmEdgeGraphic::LookUpEffectHandles()
{
    if (!m_Effect) {
        return;
    }
    SmartPtr<IGFXEffect> effect;
    effect.Attach(m_Effect->GetEffectObject());
    if (!effect) {
        return;
    }
    SChasmEffectHandles& handles = ChasmHandles();
    const bool normalMapping = IsTerrainNormalMappingEnabled() != 0;
    for (int32_t t = 0; t < CHASM_TECH_COUNT; ++t) {
        handles.techniques[t].Attach(effect->GetTechniqueByName(GetChasmTechniqueName(t, normalMapping)));
    }
    for (int32_t p = 0; p < CHASM_P_COUNT; ++p) {
        handles.parameters[p].Attach(effect->GetParameterByName(CHASM_PARAMETER_NAMES[p]));
    }
    handles.needLookup = 0;
}

// Sets the effect's values for this sector, picks the technique for the current terrain pass and
// draws one record per environment. The parameters are shared with the other sectors' chasm
// graphics, so whatever differs between sectors must be set again on each call.
HRESULT CChasmEdgeGraphic::Render(IRenderContext*)
{
    // Cleared before the first early return, so a call that draws nothing doesn't report the
    // previous call's count.
    m_LastDrawCount = 0;
    if (!m_InputLayout || !m_InputLayout->IsLoaded() || !m_Effect || !m_Effect->IsLoaded() || !m_Terrain) {
        return E_FAIL;
    }
    SChasmEffectHandles& handles = ChasmHandles();
    if (handles.needLookup != 0) {
        LookUpEffectHandles();
    }
    const int32_t pass = GetTerrainRenderPass();
    // In basic mode the rims appear in passes 1 and 2 only. In either mode pass 3 draws none, and
    // passes 1 and 2 draw them only while the terrain's fog state is not 0.
    if (m_Basic != 0 && pass != 1 && pass != 2) {
        return S_OK;
    }
    if (pass == 3 || ((pass == 1 || pass == 2) && m_Terrain->GetFogState() == 0)) {
        return S_OK;
    }
    SmartPtr<CTextureWrapper> fog;
    fog.Attach(m_Terrain->GetFogOfWarTexture());
    if (!fog) {
        // A terrain without a fog texture gets the techniques without fog, since the others would
        // read a map that was never bound.
        m_NoFog = 1;
    } else {
        m_NoFog = m_EditorNoFog;
        SetChasmBool(CHASM_P_FOW_FADING, false);
        BindChasmTexture(CHASM_P_FOW_MAP1, fog.Get());
        float offsets[3][2] = {};
        m_Terrain->GetFogLayerOffsets(offsets[0], offsets[1], offsets[2]);
        SetChasmFloats(CHASM_P_FOG_OFFSET1, offsets[0], 2);
        SetChasmFloats(CHASM_P_FOG_OFFSET2, offsets[1], 2);
        SetChasmFloats(CHASM_P_FOG_OFFSET3, offsets[2], 2);
        const float noScroll[2] = {0.0f, 0.0f};
        SetChasmFloats(CHASM_P_FOG_SCROLL1, noScroll, 2);
        SetChasmFloats(CHASM_P_FOG_SCROLL2, noScroll, 2);
        SetChasmFloats(CHASM_P_FOG_SCROLL3, noScroll, 2);
    }
    float scale[2] = {};
    m_Terrain->GetFogTextureSectorScale(scale);
    // A tile rate of 0 counts as 1 to keep the division below finite. With a sector scale of 0.5
    // and a rate of 2 the effect receives 0.25.
    const float rate = GetTerrainTileRateX() != 0.0f ? GetTerrainTileRateX() : 1.0f;
    const float fowScale[2] = {scale[0] / rate, scale[1] / rate};
    SetChasmFloats(CHASM_P_FOW_SCALE, fowScale, 2);
    float start[2] = {};
    m_Terrain->GetFogTextureStart(start);
    SetChasmFloats(CHASM_P_FOW_START, start, 2);
    SetChasmFloats(CHASM_P_SECTOR_START, m_Origin, 3);
    const float sectorSize[2] = {m_BoundsMax[0] - m_Origin[0], m_BoundsMax[2] - m_Origin[2]};
    SetChasmFloats(CHASM_P_SECTOR_SIZE, sectorSize, 2);

    // The world's light, moved towards a running spell's pulse colours.
    SDefColor ambient;
    GetDefaultWorldLightAmbient(ambient);
    SDefColor diffuse;
    GetDefaultWorldLightDiffuse(diffuse);
    SDefColor rim0 = GetDefaultWorldRimLightColor0();
    SDefColor rim1 = GetDefaultWorldRimLightColor1();
    // Each of the four colours has its own switch, so a pulse may change the ambient light alone
    // and leave the diffuse and rim lights as the world has them. The blends come before the world
    // tint, which is applied to the already moved ambient colour further down.
    const float spell = GetSpellWorldEffectIntensity();
    if (spell > CHASM_SPELL_THRESHOLD) {
        if (GetSpellWorldEffectKind() != 0) {
            ambient = MoveChasmColour(ambient, GetSpellWorldEffectColor0(), spell);
        }
        if (GetSpellWorldEffectSource() != nullptr) {
            diffuse = MoveChasmColour(diffuse, GetSpellWorldEffectColor1(), spell);
        }
        if (GetSpellWorldEffectValue() != 0) {
            rim0 = MoveChasmColour(rim0, GetSpellWorldEffectColor2(), spell);
        }
        if (GetSpellWorldEffectExtra() != 0) {
            rim1 = MoveChasmColour(rim1, GetSpellWorldEffectColor3(), spell);
        }
    }
    const SDefVector3 rimDirection0 = GetDefaultWorldRimLightDirection0();
    const SDefVector3 rimDirection1 = GetDefaultWorldRimLightDirection1();
    const float rimDirections[2][3] = {{rimDirection0.x, rimDirection0.y, rimDirection0.z},
                                       {rimDirection1.x, rimDirection1.y, rimDirection1.z}};
    SetChasmFloats(CHASM_P_RIM_DIR0, rimDirections[0], 3);
    SetChasmFloats(CHASM_P_RIM_DIR1, rimDirections[1], 3);
    SetChasmColour(CHASM_P_RIM_DIFFUSE0, rim0);
    SetChasmColour(CHASM_P_RIM_DIFFUSE1, rim1);
    SDefVector3 direction;
    GetDefaultWorldLightDir(direction);
    // The world keeps the direction in which the light travels, while the effect is given the
    // opposite vector, from the surface towards the light.
    const float towards[3] = {-direction.x, -direction.y, -direction.z};
    SetChasmFloats(CHASM_P_LIGHT_DIRECTION, towards, 3);
    SetChasmColour(CHASM_P_LIGHT_DIFFUSE, diffuse);
    SetChasmColour(CHASM_P_LIGHT_AMBIENT, BlendWithWorldTintKeepAlpha(ambient.r, ambient.g, ambient.b, ambient.a));

    int32_t technique = CHASM_TECH_MAIN;
    // Passes 4, 5 and 6 have a single technique each, whatever the fog; the others come in a pair
    // with and without it.
    switch (pass) {
    case 1:
        technique = m_NoFog != 0 ? CHASM_TECH_TACTICAL_NO_FOG : CHASM_TECH_TACTICAL;
        break;
    case 2:
        technique = m_NoFog != 0 ? CHASM_TECH_CLOTH_DIFFUSE_NO_FOG : CHASM_TECH_CLOTH_DIFFUSE;
        break;
    case 4:
        technique = CHASM_TECH_NORMAL_RENDER;
        break;
    case 5:
        technique = CHASM_TECH_DEPTH_RENDER;
        break;
    case 6:
        technique = CHASM_TECH_OUTLINE_RENDER;
        break;
    default:
        technique = m_NoFog != 0 ? CHASM_TECH_MAIN_NO_FOG : CHASM_TECH_MAIN;
        break;
    }
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<IRenderer> renderer;
    if (drawManager != nullptr) {
        renderer.Attach(drawManager->GetRenderer());
    }
    SmartPtr<IGFXInputLayout> layout;
    layout.Attach(m_InputLayout->GetLayout());
    if (renderer && layout) {
        renderer->SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLELIST);
        renderer->SetInputLayout(layout.Get());
    }
    if (handles.parameters[CHASM_P_WVP]) {
        if (CRenderStateManager* states = GetRenderStateManager()) {
            handles.parameters[CHASM_P_WVP]->SetMatrix(states->GetWorldViewProjection());
        }
    }
    // Only pass 2 uses the parchment, and only when both of its textures are there, so the pair is
    // never bound by halves.
    if (pass == 2 && m_ParchmentTexture && m_ParchmentFogTexture) {
        BindChasmTexture(CHASM_P_GROUND1, m_ParchmentTexture.Get());
        BindChasmTexture(CHASM_P_GROUND2, m_ParchmentFogTexture.Get());
        if (CTextureWrapper* environment = m_Terrain->GetEnvironmentMap()) {
            BindChasmTexture(CHASM_P_ENVIRONMENT, environment);
        }
        SetChasmFloats(CHASM_P_ENVIRONMENT_SCALE, m_Terrain->GetEnvironmentMapScale(), 2);
        SetChasmFloats(CHASM_P_ENVIRONMENT_OFFSET, m_Terrain->GetEnvironmentMapOffset(), 2);
    }
    bool gridOn = false;
    if (pass == 2) {
        CPrefsOptionTable* options = GetPrefsOptionTable();
        gridOn = options != nullptr && options->GetBoolOption(CHASM_OPTION_DRAW_GRID) != 0;
    }
    // Set in each pass that gets this far, also to false: the parameter keeps its value between
    // draws, and a grid switched on in pass 2 would otherwise show up in the next pass.
    SetChasmBool(CHASM_P_ENABLE_GRID, gridOn);
    if (gridOn) {
        const float gridScales[2] = {float(m_TilesAcross), float(m_TilesDown)};
        SetChasmFloats(CHASM_P_GRID_SCALES, gridScales, 2);
        BindChasmTexture(CHASM_P_GRID_TEXTURE, m_GridTexture.Get());
    }
    HRESULT result = S_OK;
    // Null when the effect lacks this technique. The loop then skips every record and the call
    // still answers S_OK.
    IGFXEffectTechnique* chosen = handles.techniques[technique].Get();
    for (const STerrainPieceGeometry& record : m_Geometry) {
        if (chosen == nullptr || IsTerrainPieceGeometryDrawable(record) == 0) {
            continue;
        }
        // Pass 2 uses the outer rim texture for every environment. Elsewhere it only stands in for
        // a record without a texture of its own, as in basic mode, where none is loaded.
        CTextureWrapper* texture = pass != 2 && record.diffuseTexture ? record.diffuseTexture.Get()
                                                                      : m_OuterRimTexture.Get();
        BindChasmTexture(CHASM_P_DIFFUSE, texture);
        // End must be paired with a Begin that succeeded, so a failed one goes on to the next
        // record without drawing or ending.
        result = chosen->Begin(0);
        if (FAILED(result)) {
            continue;
        }
        result = DrawTerrainPieceGeometry(record, chosen);
        m_LastDrawCount += int32_t(record.draws.size());
        chosen->End();
    }
    // The handles outlive this call, so without this the effect would stay bound to this sector's
    // fog texture.
    BindChasmTexture(CHASM_P_FOW_MAP1, nullptr);
    BindChasmTexture(CHASM_P_FOW_MAP2, nullptr);
    return result;
}

// The order is the piece kind that GetChasmPieceKind returns, and it must have as many entries as
// m_PieceKindCount: 8 normally, 5 in basic mode. The last two entries are the left and right ends,
// which reuse the first and fourth side pieces.
const std::vector<const char*>& CChasmEdgeGraphic::GetChasmEdgePieceFiles(int32_t basic)
{
    static const std::vector<const char*> normal = {
        "gfx/hkb/Chasm/Chasm_side_01.hkb",           "gfx/hkb/Chasm/Chasm_side_02.hkb",
        "gfx/hkb/Chasm/Chasm_side_03.hkb",           "gfx/hkb/Chasm/Chasm_side_04.hkb",
        "gfx/hkb/Chasm/Chasm_outside_corner_01.hkb", "gfx/hkb/Chasm/Chasm_inside_corner_01.hkb",
        "gfx/hkb/Chasm/Chasm_side_01.hkb",           "gfx/hkb/Chasm/Chasm_side_04.hkb",
    };
    static const std::vector<const char*> reduced = {
        "gfx/hkb/Chasm/Chasm_side_01.hkb", "gfx/hkb/Chasm/Chasm_outside_corner_01.hkb",
        "gfx/hkb/Chasm/Chasm_inside_corner_01.hkb", "gfx/hkb/Chasm/Chasm_side_01.hkb",
        "gfx/hkb/Chasm/Chasm_side_04.hkb",
    };
    return basic != 0 ? reduced : normal;
}

// Puts ready meshes in place of those read from files. Since extracted becomes 1, the next
// geometry update uses them without touching the piece files. Entry i has to be the mesh of piece
// kind i.
void CChasmEdgeGraphic::SetChasmEdgePieceMeshes(const std::vector<TerrainElementMeshData>& meshes)
{
    ChasmEdgePieceMeshes().meshes = meshes;
    ChasmEdgePieceMeshes().extracted = 1;
}

void CChasmEdgeGraphic::ResetChasmEdgePieceMeshes()
{
    ChasmEdgePieceMeshes() = SChasmEdgePieceMeshes();
}

void CChasmEdgeGraphic::ResetChasmEdgePieceFilesRequested()
{
    g_ChasmEdgePieceFilesRequested.store(0);
}

// Chooses a piece for each chasm-edge tile of the sector from its eight neighbours, and sorts the
// placements by piece kind. Returns 1 without map data, leaving the earlier placements alone,
// otherwise 0. The lists start empty on each run, so repeated runs don't pile up pieces.
int32_t CChasmEdgeGraphic::PlaceChasmEdgePieces()
{
    if (!m_MapData) {
        return 1;
    }
    m_Placements.assign(size_t(m_PieceKindCount), {});
    CMapData& map = *m_MapData;
    // On a map 100 tiles wide, sector (2, 1) of 15 x 15 tiles starts at tile (30, 15), which makes
    // the seed below 100 * 15 + 30 = 1530.
    const int32_t firstX = m_SectorX * m_TilesAcross;
    const int32_t firstY = m_SectorY * m_TilesDown;
    // The graphic's own generator, seeded by the sector's first tile: the
    // rims stay the same at every rebuild and the game's sequence is untouched.
    platform::CCrtRandomStream random(uint32_t(int32_t(map.GetWidth()) * firstY + firstX));
    for (int32_t r = 0; r < m_TilesDown; ++r) {
        for (int32_t c = 0; c < m_TilesAcross; ++c) {
            const int32_t x = firstX + c;
            const int32_t y = firstY + r;
            // Drawn for every tile, before the category test. That way a tile's variant depends
            // only on its place in the sector, and turning one tile into chasm edge doesn't
            // reshuffle the sides of all tiles after it.
            const int32_t variant = m_Basic != 0 ? 0 : random.Next() % 4;
            // The centre of the tile: column 2 with 200 units a tile lies 500 units from the
            // sector's origin. GetChasmPieceFogMorph counts on this half-tile offset when it turns
            // the position back into a tile.
            const float px = float(c) * float(m_TileWidth) + 0.5f * float(m_TileWidth) + m_Origin[0];
            const float py = m_Origin[1] + CHASM_EDGE_PIECE_HEIGHT;
            const float pz = float(r) * float(m_TileDepth) + 0.5f * float(m_TileDepth) + m_Origin[2];
            if (map.GetTileTerrainCategory(x, y) != CHASM_EDGE_CATEGORY) {
                continue;
            }
            int32_t categories[8];
            for (int32_t k = 0; k < 8; ++k) {
                int32_t dx = 0;
                int32_t dy = 0;
                GetTerrainPieceNeighbourOffset(k, dx, dy);
                categories[k] = map.GetTileTerrainCategory(x + dx, y + dy);
            }
            const STerrainPieceChoice choice = ChooseTerrainPiece(categories, CHASM_EDGE_CATEGORY);
            const int32_t kind = GetChasmPieceKind(choice, variant, m_Basic);
            if (kind < 0 || kind >= m_PieceKindCount) {
                continue;
            }
            int32_t dx = 0;
            int32_t dy = 0;
            // For choices above row 12 the environment is read from the neighbour that the choice
            // names, otherwise from the tile itself. Only the environment comes from there; the
            // piece still stands on its own tile.
            if (choice.row > 12) {
                GetTerrainPieceNeighbourOffset(choice.neighbour, dx, dy);
            }
            SChasmEdgePiecePlacement p;
            p.x = px;
            p.y = py;
            p.z = pz;
            float turn[16];
            // The turn goes first so that the piece rotates in place; moved first, it would swing
            // around the world's origin.
            SetRotationYMatrix(turn, GetTerrainPieceRotation(choice));
            float move[16];
            SetTranslationMatrix(move, px, py, pz);
            MultiplyMatrices(p.matrix, turn, move);
            const int32_t ex = x + dx;
            const int32_t ey = y + dy;
            // The lookup takes unsigned coordinates, in which -1 would become 4294967295. A
            // neighbour left of or above the map therefore gives environment -1, which matches
            // none of the three records, so the piece adds no geometry.
            p.environment = ex < 0 || ey < 0 ? -1 : map.GetTileEnvironment(uint32_t(ex), uint32_t(ey));
            m_Placements[size_t(kind)].push_back(p);
        }
    }
    return 0;
}

// Reads the mesh of each loaded piece file into the shared table. Slot i takes file i, so a kind
// whose file is null keeps an empty mesh and adds nothing to the buffers. The files are let go
// afterwards, as only their meshes are needed from then on.
void CChasmEdgeGraphic::ExtractChasmEdgePieceMeshes()
{
    SChasmEdgePieceMeshes& table = ChasmEdgePieceMeshes();
    table.meshes.assign(size_t(m_PieceKindCount), {});
    int32_t visited = 0;
    for (size_t i = 0; i < m_PieceFiles.size(); ++i) {
        if (m_PieceFiles[i] && ExtractTerrainElementMeshData(m_PieceFiles[i].Get(), &table.meshes[i], -1) == 0) {
            EchoDebugMessage("WARNING: CChasmEdgeGraphic - rim piece %lu has no section with a material",
                             static_cast<unsigned long>(i));
        }
        ++visited;
    }
    m_PieceFiles.clear();
    if (visited > 0) {
        table.extracted = 1;
    }
}

// A quick test for the whole sector, made once per update: when it answers 0, all pieces get a fog
// value of 0 without a look at single tiles. The four sectors sharing a side count too, because a
// piece at the border also looks at tiles across it. Without a visibility grid the sector counts
// as unexplored.
int32_t CChasmEdgeGraphic::IsChasmSectorExplored() const
{
    const CTileVisibilityGrid* grid = m_Mapper != nullptr ? m_Mapper->GetVisibilityGrid() : nullptr;
    if (grid == nullptr) {
        return 0;
    }
    const int32_t player = GetLocalPlayerIndex();
    if (grid->HasExploredInSector(m_SectorX, m_SectorY, player)) {
        return 1;
    }
    const int32_t around[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
    for (const auto& offset : around) {
        const int32_t sx = m_SectorX + offset[0];
        const int32_t sy = m_SectorY + offset[1];
        if (sx >= 0 && sx < m_SectorsAcross && sy >= 0 && sy < m_SectorsDown &&
            grid->HasExploredInSector(sx, sy, player)) {
            return 1;
        }
    }
    return 0;
}

// Answers 1 as soon as one of the tiles around the piece has been explored by the local player,
// else 0; there are no values in between. Without a grid or with tile sizes not above zero it is
// 0, which also avoids a division by zero.
float CChasmEdgeGraphic::GetChasmPieceFogMorph(const SChasmEdgePiecePlacement& placement) const
{
    const CTileVisibilityGrid* grid = m_Mapper != nullptr ? m_Mapper->GetVisibilityGrid() : nullptr;
    if (grid == nullptr || m_TileWidth <= 0 || m_TileDepth <= 0) {
        return 0.0f;
    }
    // The position is a tile centre, so cutting off the fraction gives back its tile: 500 / 200 =
    // 2.5 becomes 2. Half a tile of room on either side absorbs rounding.
    const int32_t tx = int32_t(placement.x / float(m_TileWidth));
    const int32_t ty = int32_t(placement.z / float(m_TileDepth));
    const int32_t player = GetLocalPlayerIndex();
    for (const auto& offset : TERRAIN_PIECE_FOG_OFFSETS) {
        if (grid->IsTileExplored(tx + offset[0], ty + offset[1], player)) {
            return 1.0f;
        }
    }
    return 0.0f;
}

// Run by the queued task. Places the pieces again, then handles each environment in two passes
// over them: the first adds up the sizes, which decide about new buffers and a rewrite, and the
// second fills the arrays for the upload. Returns E_FAIL without a resource manager, by which time
// the placements have already been renewed.
HRESULT CChasmEdgeGraphic::UpdateChasmEdgeGeometry(int32_t fullRebuild)
{
    SChasmEdgePieceMeshes& table = ChasmEdgePieceMeshes();
    if (table.extracted == 0) {
        ExtractChasmEdgePieceMeshes();
    }
    PlaceChasmEdgePieces();
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        return E_FAIL;
    }
    const int32_t explored = IsChasmSectorExplored();
    for (int32_t e = 0; e < 3; ++e) {
        STerrainPieceGeometry& record = m_Geometry[size_t(e)];
        // Kept for the comparison below, as the record's counts are recounted from zero.
        const uint32_t oldVertices = record.vertexCount;
        const uint32_t oldIndices = record.indexCount;
        const uint32_t oldTriangles = record.triangleCount;
        record.vertexCount = record.indexCount = record.triangleCount = 0;
        if (m_Basic == 0) {
            SmartPtr<CEnvironmentType> type;
            type.Attach(FindEnvironmentTypeByCode(e));
            record.diffuseTexture.Attach(type ? LoadChasmTexture(type->GetChasmEdgeModelTexture().c_str()) : nullptr);
        }
        if (!record.indexBuffer) {
            record.indexBufferNeedsCreation = 1;
        }
        if (!record.vertexBuffer) {
            record.vertexBufferNeedsCreation = 1;
        }
        // Bounded by both sizes, since SetChasmEdgePieceMeshes accepts any number of meshes. Two
        // sides of 100 vertices and a corner of 150, all of one environment, give that record 350
        // vertices.
        for (size_t k = 0; k < table.meshes.size() && k < m_Placements.size(); ++k) {
            for (const SChasmEdgePiecePlacement& p : m_Placements[k]) {
                if (p.environment == e) {
                    record.vertexCount += uint32_t(table.meshes[k].vertices.size());
                    record.indexCount += uint32_t(table.meshes[k].indices.size());
                    record.triangleCount += uint32_t(table.meshes[k].triangleCount);
                }
            }
        }
        // An environment with no pieces in this sector ends here with its counts at 0. When it
        // gains pieces later, the counts differ from 0 and force a rewrite.
        if (record.vertexCount == 0 || record.indexCount == 0) {
            continue;
        }
        // Equal counts don't prove equal geometry: a piece may have turned or moved while the
        // totals stayed the same. Callers that know of a terrain change therefore pass
        // fullRebuild. Without a rewrite the record keeps its list of draws.
        const bool rewrite = fullRebuild != 0 || record.vertexCount != oldVertices ||
                             record.indexCount != oldIndices || record.triangleCount != oldTriangles;
        // The capacity is chosen from the needed count and the present capacity. A buffer is
        // marked for creation only when that answer changes or when there is none yet, so small
        // changes within the capacity reuse the old one.
        const uint32_t vertexCapacity = GetTerrainPieceCapacity(record.vertexCount, record.vertexCapacity);
        if (vertexCapacity != record.vertexCapacity) {
            record.vertexCapacity = vertexCapacity;
            record.vertexBufferNeedsCreation = 1;
        }
        const uint32_t indexCapacity = GetTerrainPieceCapacity(record.indexCount, record.indexCapacity);
        if (indexCapacity != record.indexCapacity) {
            record.indexCapacity = indexCapacity;
            record.indexBufferNeedsCreation = 1;
        }
        STerrainPieceArrays arrays;
        for (size_t k = 0; k < table.meshes.size() && k < m_Placements.size(); ++k) {
            for (const SChasmEdgePiecePlacement& p : m_Placements[k]) {
                if (p.environment == e) {
                    const float fog = explored != 0 ? GetChasmPieceFogMorph(p) : 0.0f;
                    AppendTerrainPiece(arrays, table.meshes[k], p.matrix, fog, rewrite, m_Origin);
                }
            }
        }
        if (rewrite) {
            record.draws = arrays.draws;
        }
        UploadTerrainPieceGeometry(record, arrays, rewrite, resources,
                                   "TerrainChasmEdgeVertexBuffer_%s_ChasmEdgeGfx_%lu",
                                   "TerrainChasmEdgeFogMorphVertexBuffer_%s_ChasmEdgeGfx_%lu",
                                   "TerrainChasmEdgeIndexBuffer_%s_ChasmEdgeGfx_%lu",
                                   static_cast<unsigned long>(m_InstanceNumber), m_TasksQueued);
    }
    return S_OK;
}

CChasmEdgeUpdateGeometryTask::CChasmEdgeUpdateGeometryTask(CChasmEdgeGraphic* graphic, int32_t fullRebuild)
    : m_Graphic(graphic), m_FullRebuild(fullRebuild)
{
}

CChasmEdgeUpdateGeometryTask::~CChasmEdgeUpdateGeometryTask() = default;

// Success is any non-negative HRESULT. A task without a graphic has nothing to do and counts as
// done.
bool CChasmEdgeUpdateGeometryTask::PerformTask()
{
    if (!m_Graphic) {
        return true;
    }
    return m_Graphic->UpdateChasmEdgeGeometry(m_FullRebuild) >= 0;
}

// Builds the graphic for the sector at column and row, and registers it as a scene node. Returns
// null only for invalid parameters or when memory runs out. The sector and terrain are handed over
// before Initialize, which sizes the bounds from the one and runs an Update that reads the other.
CChasmEdgeGraphic* CreateChasmEdgeGraphic(IRenderContext* scene, CMapData* mapData, CSectorMapper* mapper,
                                          int32_t column, int32_t row, CTerrainGraphic* terrain)
{
    // A mapper that divides no map gives the sector no tiles to lay out.
    if (scene == nullptr || mapData == nullptr || mapper == nullptr || !mapper->IsInitialized()) {
        EchoDebugMessage("WARNING: CreateChasmEdgeGraphic - invalid parameters");
        return nullptr;
    }
    CChasmEdgeGraphic* chasm = new (std::nothrow) CChasmEdgeGraphic();
    if (chasm == nullptr) {
        EchoDebugMessage("WARNING: CreateChasmEdgeGraphic - failed to create chasm edge graphic");
        return nullptr;
    }
    // This reference passes to the caller with the returned pointer.
    chasm->AddRef();
    chasm->SetSector(mapData, mapper, column, row);
    chasm->SetTerrainGraphic(terrain);
    // Kept even when its set-up failed: the sector's other graphics link to
    // it, and it draws nothing until a refresh finds what it needs.
    if (FAILED(chasm->Initialize(scene))) {
        EchoDebugMessage("WARNING: CreateChasmEdgeGraphic - the chasm edge graphic failed to initialize (sector %ld-%ld)",
                         static_cast<long>(column), static_cast<long>(row));
    }
    RegisterSceneNode(chasm);
    return chasm;
}
