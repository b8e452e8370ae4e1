// The cliff graphic's node: its set-up, its updates and its drawing; the
// placement and the geometry are in CliffGraphicGeometry.cpp.
#include "game/SceneNodes/CliffGraphic.h"

#include "engine/Animation/AnimationHKBFileData.h"
#include "engine/Animation/IAnimationCore.h"
#include "engine/BoundingBox.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXCaps.h"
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
#include "engine/SceneNodeRegistry.h"
#include "engine/SectorMapper.h"
#include "game/GameInterfaceIds.h"
#include "game/Map/MapData.h"
#include "game/OrvaneShell.h"
#include "game/SceneNodes/TerrainGraphic.h"
#include "game/Shell/AlwaysRefresh.h"

#include <atomic>
#include <new>

namespace
{
// Gives each graphic its instance number. fetch_add hands back the value before the addition, so
// the first graphic of the process gets 0 and no two get the same number short of the 32-bit
// counter wrapping.
std::atomic<uint32_t> g_CliffInstanceCounter{0};
// The graphics alive: the last one to go lets go of the shared effect handles.
std::atomic<int32_t> g_CliffLiveGraphics{0};
// Process-wide mark that the piece files have been asked for. It is set after one round of loading
// whether or not every file was found, so a missing file is not looked for again until
// ResetCliffPieceFilesRequested clears it.
std::atomic<int32_t> g_CliffPieceFilesRequested{0};
constexpr int32_t CLIFF_OPTION_DRAW_GRID = 1;

// The techniques and parameters every cliff graphic reads, looked up once.
enum ECliffTechnique : int32_t
{
    // The order matters: values below CLIFF_TECH_MAIN index the fixed name table in
    // GetCliffTechniqueName, and the four from CLIFF_TECH_MAIN on index its two variant tables. A
    // new technique with a single name belongs before CLIFF_TECH_MAIN, with its name added at the
    // same place in the fixed table.
    CLIFF_TECH_NORMAL_RENDER,
    CLIFF_TECH_DEPTH_RENDER,
    CLIFF_TECH_OUTLINE_RENDER,
    CLIFF_TECH_TACTICAL,
    CLIFF_TECH_TACTICAL_NO_FOG,
    CLIFF_TECH_CLOTH_DIFFUSE,
    CLIFF_TECH_CLOTH_DIFFUSE_NO_FOG,
    CLIFF_TECH_TOPS_OUTLINE,
    CLIFF_TECH_TOPS_CLOTH_DIFFUSE,
    CLIFF_TECH_MAIN,
    CLIFF_TECH_MAIN_NO_FOG,
    CLIFF_TECH_TRANSITION,
    CLIFF_TECH_TRANSITION_NO_FOG,
    CLIFF_TECH_COUNT,
};

// Indexed by ECliffParameter, so both lists must keep the same order. An entry out of place would
// still compile and send one parameter's values to another.
const char* const CLIFF_PARAMETER_NAMES[] = {
    "bEnableGrid", "vGridTextureScales", "GridTexture", "mWorldViewProjection", "CliffDiffuseTexture",
    "GroundTexture1", "GroundTexture2", "FogOfWarTexture1", "FogOfWarMap1", "FogOfWarMap2", "bFogOfWarFading",
    "fFogOfWarFadeValue", "vFOWTexStart", "vFOWTexScale", "vSectorStart", "vSectorSize", "vFogLayerOffset1",
    "vFogLayerOffset2", "vFogLayerOffset3", "vFogScroll1", "vFogScroll2", "vFogScroll3", "GroundTexture3",
    "BlendTexture1", "EnvironmentColorsTexture", "vEnvironmentMapScale", "vEnvironmentMapOffset", "vTileStart",
    "fTileWidth",
};

enum ECliffParameter : int32_t
{
    CLIFF_P_ENABLE_GRID,
    CLIFF_P_GRID_SCALES,
    CLIFF_P_GRID_TEXTURE,
    CLIFF_P_WVP,
    CLIFF_P_DIFFUSE,
    CLIFF_P_GROUND1,
    CLIFF_P_GROUND2,
    CLIFF_P_FOW_TEXTURE1,
    CLIFF_P_FOW_MAP1,
    CLIFF_P_FOW_MAP2,
    CLIFF_P_FOW_FADING,
    CLIFF_P_FOW_FADE_VALUE,
    CLIFF_P_FOW_START,
    CLIFF_P_FOW_SCALE,
    CLIFF_P_SECTOR_START,
    CLIFF_P_SECTOR_SIZE,
    CLIFF_P_FOG_OFFSET1,
    CLIFF_P_FOG_OFFSET2,
    CLIFF_P_FOG_OFFSET3,
    CLIFF_P_FOG_SCROLL1,
    CLIFF_P_FOG_SCROLL2,
    CLIFF_P_FOG_SCROLL3,
    CLIFF_P_GROUND3,
    CLIFF_P_BLEND1,
    CLIFF_P_ENVIRONMENT,
    CLIFF_P_ENVIRONMENT_SCALE,
    CLIFF_P_ENVIRONMENT_OFFSET,
    CLIFF_P_TILE_START,
    CLIFF_P_TILE_WIDTH,
    CLIFF_P_COUNT,
};
// Catches a name added or dropped on one side, since both lists must hold 29 entries. It cannot
// catch two entries that have changed places.
static_assert(sizeof(CLIFF_PARAMETER_NAMES) / sizeof(CLIFF_PARAMETER_NAMES[0]) == CLIFF_P_COUNT,
              "one name a parameter");

// One set of handles serves all cliff graphics. needLookup starts at 1, so the first graphic that
// gets as far as drawing fills the set, and it returns to 1 whenever the handles are let go.
struct SCliffEffectHandles
{
    int32_t needLookup = 1;
    SmartPtr<IGFXEffectTechnique> techniques[CLIFF_TECH_COUNT];
    SmartPtr<IGFXEffectParameter> parameters[CLIFF_P_COUNT];
};

// The set is a function-local static, built at the first call. The handles inside it outlive any
// single graphic, which is why the destructor counts the graphics alive before clearing them.
SCliffEffectHandles& CliffHandles()
{
    static SCliffEffectHandles handles;
    return handles;
}

// Turns a technique number into its name in the effect file. The normal-mapping choice affects
// just the last four. For example, CLIFF_TECH_TRANSITION is 11 and CLIFF_TECH_MAIN is 9, so index
// 2 gives "DrawCliff_TransitionNormal" with normal mapping and "DrawCliff_Transition" without it.
// The caller must pass a value from 0 to CLIFF_TECH_COUNT - 1, as there is no range check.
const char* GetCliffTechniqueName(int32_t technique, bool normalMapping)
{
    static const char* const fixed[] = {"DrawCliff_NormalRender", "DrawCliff_DepthRender", "DrawCliff_OutlineRender",
                                        "DrawCliff_Tactical", "DrawCliff_Tactical_NoFog",
                                        "DrawCliff_ClothMap_DiffuseLayer", "DrawCliff_ClothMap_DiffuseLayer_NoFog",
                                        "DrawCliffTops_Outline", "DrawCliffTops_Cloth_Diffuse"};
    static const char* const mapped[] = {"DrawCliff_Normal", "DrawCliff_Normal_NoFOW", "DrawCliff_TransitionNormal",
                                         "DrawCliff_TransitionNormal_NoFOW"};
    static const char* const plain[] = {"DrawCliff", "DrawCliff_NoFOW", "DrawCliff_Transition",
                                        "DrawCliff_Transition_NoFOW"};
    if (technique < CLIFF_TECH_MAIN) {
        return fixed[technique];
    }
    return normalMapping ? mapped[technique - CLIFF_TECH_MAIN] : plain[technique - CLIFF_TECH_MAIN];
}

// A parameter the effect does not have leaves a null handle, and the value is then dropped without
// a word. Render code can therefore set everything without asking which effect file was loaded.
// count is the number of floats, not of vectors.
void SetCliffFloats(int32_t parameter, const float* values, uint32_t count)
{
    const SmartPtr<IGFXEffectParameter>& handle = CliffHandles().parameters[parameter];
    if (handle) {
        handle->SetFloatArray(values, count);
    }
}

void SetCliffBool(int32_t parameter, bool value)
{
    const SmartPtr<IGFXEffectParameter>& handle = CliffHandles().parameters[parameter];
    if (handle) {
        handle->SetBool(value ? 1 : 0);
    }
}

// A null wrapper, or one with no device texture to give, sets the parameter to null instead of
// leaving the previous texture in place. Since the parameters are shared, a skipped call would let
// one graphic draw with another's texture.
void BindCliffTexture(int32_t parameter, CTextureWrapper* texture)
{
    const SmartPtr<IGFXEffectParameter>& handle = CliffHandles().parameters[parameter];
    if (!handle) {
        return;
    }
    SmartPtr<IGFXTexture> device;
    if (texture != nullptr) {
        device.Attach(texture->GetTexture());
    }
    handle->SetTexture(device.Get());
}

} // namespace

// Fixes the mode for the graphic's life: m_Basic decides here how many piece slots exist, later
// which files are loaded, whether transition textures are loaded and in which passes anything is
// drawn. The live count goes up here and must come down exactly once, in the destructor.
CCliffGraphic::CCliffGraphic() : m_InstanceNumber(g_CliffInstanceCounter.fetch_add(1))
{
    g_CliffLiveGraphics.fetch_add(1);
    SetName("Cliff");
    m_Basic = IsBasicMode() ? 1 : 0;
    m_PieceKindCount = m_Basic != 0 ? 6 : 24;
    m_PieceFiles.resize(size_t(m_PieceKindCount));
    // The position in this list is the environment index of the side records: 0 barren, 1 dead, 2
    // grassland.
    const char* const names[3] = {"Env_Barren", "Env_Dead", "Env_Grassland"};
    for (int32_t e = 0; e < 3; ++e) {
        m_SideGeometry[size_t(e)].environmentName = names[e];
    }
    SetDeferredRender(true);
}

CCliffGraphic::~CCliffGraphic()
{
    m_InputLayout.Reset();
    m_Effect.Reset();
    for (SmartPtr<CTextureWrapper>& texture : m_TransitionTextures) {
        texture.Reset();
    }
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        for (STerrainPieceGeometry& record : m_SideGeometry) {
            record.ReleaseBuffers();
        }
        m_TransitionTiles.clear();
        m_ParchmentTexture.Reset();
        m_ParchmentFogTexture.Reset();
        m_GridTexture.Reset();
    }
    m_MapData.Reset();
    m_PieceFiles.clear();
    ReleaseTopBuffers();
    m_Terrain.Reset();
    // fetch_sub returns the count before the subtraction, so 1 means no other graphic is left.
    // Clearing the shared handles any earlier would take them from graphics that still draw.
    if (g_CliffLiveGraphics.fetch_sub(1) == 1) {
        ReleaseEffectHandles();
    }
}

// The cast is needed because the interface face may lie at another address than the node, and out
// carries no type to correct it later. The caller receives a reference to release. A null out
// falls through to the scene node's answer.
bool CCliffGraphic::QueryInterface(uint32_t interfaceId, void** out)
{
    if (interfaceId == IID_CLIFF_GRAPHIC && out != nullptr) {
        *out = static_cast<ICliffGraphic*>(this);
        AddRef();
        return true;
    }
    return CSceneNode::QueryInterface(interfaceId, out);
}

// Copies the tile counts and sizes out of the mapper and derives the sector's extent from them. It
// must run before Initialize, which builds the bounds from these fields. With 16 tiles of width 8,
// m_SectorWidth becomes 128. A null mapper leaves all fields as they were, the map data included.
void CCliffGraphic::SetSector(CMapData* mapData, CSectorMapper* mapper, int32_t sectorX, int32_t sectorY)
{
    if (mapper == nullptr) {
        return;
    }
    m_Mapper = mapper;
    m_MapData.Reset(mapData);
    m_TilesAcross = mapper->GetSectorWidth();
    m_TilesDown = mapper->GetSectorHeight();
    m_TileWidth = mapper->GetTileWidth();
    m_TileDepth = mapper->GetTileHeight();
    m_SectorWidth = float(m_TileWidth) * float(m_TilesAcross);
    m_SectorDepth = float(m_TilesDown) * float(m_TileDepth);
    m_SectorX = sectorX;
    m_SectorY = sectorY;
}

// Links both ways: this graphic keeps the terrain, and the terrain is told of this graphic.
// Passing null clears this side alone. Without a terrain Update does nothing and RenderInPass
// returns E_FAIL.
void CCliffGraphic::SetTerrainGraphic(CTerrainGraphic* terrain)
{
    m_Terrain.Reset(terrain);
    if (terrain != nullptr) {
        terrain->SetCliffGraphic(this);
    }
}

// Returns null for an empty name or a missing resource manager without logging, and null with a
// warning when the texture is not found. Callers put the result straight into a smart pointer with
// Attach, so they own what is returned.
CTextureWrapper* CCliffGraphic::LoadCliffTexture(const char* name)
{
    CResourceManagerRef resources;
    if (resources.Get() == nullptr || name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    CTextureWrapper* texture = resources.Get()->GetTexture(name, true, true, true);
    if (texture == nullptr) {
        EchoDebugMessage("WARNING: CCliffGraphic - no texture '%s'; drawn without it", name);
    }
    return texture;
}

// Asked again at each draw, so a texture that is not loaded yet shows white and switches to its
// own image once IsLoaded turns true. The returned pointer is borrowed and must not be released.
CTextureWrapper* CCliffGraphic::TextureOrWhite(CTextureWrapper* texture)
{
    return texture != nullptr && texture->IsLoaded() ? texture : m_WhiteTexture.Get();
}

// Needs SetSector first. The resources below are fetched just where their pointer is still null,
// so a second call retries what failed before and keeps the rest. A missing texture, layout or
// effect does not fail the call; RenderInPass checks for the layout and effect itself.
HRESULT CCliffGraphic::Initialize(IRenderContext* scene)
{
    if (scene == nullptr) {
        return E_FAIL;
    }
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        return E_FAIL;
    }
    CBoundingBox box;
    // The local box starts at zero because it is in the sector's own coordinates, while m_Origin
    // and the bounds below are in world units. Its height is zero, so it is a flat rectangle.
    box.InitFromMinMax(GFXVector3{0.0f, 0.0f, 0.0f}, GFXVector3{m_SectorWidth, 0.0f, m_SectorDepth});
    SetLocalBoundingBox(&box);
    // Worked example: sector 2 with 16 tiles of width 8 starts at 2 * 16 * 8 = 256. With a size of
    // 128 the loop below gives a maximum of 384, a half extent of 64, a centre of 320 and a
    // minimum of 256. Map rows run along the world's z axis, so m_SectorY feeds m_Origin[2].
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

    // Runs for the first graphic that finds an animation core; later ones skip the loading here. A
    // file that fails to load leaves its slot null, so the other pieces keep their index, which is
    // their piece kind.
    if (g_CliffPieceFilesRequested.load() == 0) {
        SmartPtr<IAnimationCore> core;
        if (CDrawManager* drawManager = GetDrawManager()) {
            core.Attach(drawManager->GetAnimationCore());
        }
        // Without a core nothing was tried: the next graphic tries again.
        if (core) {
            const std::vector<const char*>& files = GetCliffPieceFiles(m_Basic);
            // Bounded by both lists, because the slots were sized in the constructor and the names
            // come from GetCliffPieceFiles.
            for (size_t i = 0; i < files.size() && i < m_PieceFiles.size(); ++i) {
                CAnimationHKBFileData* file = nullptr;
                if (FAILED(core->LoadHKB(files[i], &file, nullptr, true, nullptr, false, false))) {
                    EchoDebugMessage("WARNING: CCliffGraphic - no cliff piece '%s'; that piece is left out", files[i]);
                }
                m_PieceFiles[i].Attach(file);
            }
            g_CliffPieceFilesRequested.store(1);
        }
    }
    if (!m_InputLayout) {
        m_InputLayout.Attach(resources->GetInputLayout("TerrainElementFogMorphVertexInputLayout",
                                                       GetTerrainElementFogMorphInputElements(), -1, true, true));
    }
    if (!m_Effect) {
        // Both versions stay 0 without a draw manager, which selects the plain effect file.
        uint32_t vertexShader = 0;
        uint32_t pixelShader = 0;
        if (CDrawManager* drawManager = GetDrawManager()) {
            // The low 16 bits hold major and minor version, and the high half marks the shader
            // type. A vertex shader version of 0xFFFE0300 becomes 0x0300, which is model 3.0.
            // Without the mask the marker bits would make any version pass the comparison below.
            vertexShader = drawManager->GetDeviceCaps().vertexShaderVersion & 0xFFFFu;
            pixelShader = drawManager->GetDeviceCaps().pixelShaderVersion & 0xFFFFu;
        }
        const bool model3 = vertexShader >= 0x0300 && pixelShader >= 0x0300;
        m_Effect.Attach(resources->GetEffect(
            model3 ? "gfx/fx/fxo/terrain_shaders_3_0.fxo" : "gfx/fx/fxo/terrain_shaders.fxo", true, true));
    }
    if (!m_ParchmentTexture) {
        m_ParchmentTexture.Attach(LoadCliffTexture("gfx/Map_Parchment_Tile.png"));
    }
    if (!m_ParchmentFogTexture) {
        m_ParchmentFogTexture.Attach(LoadCliffTexture("gfx/Map_Parchment_Tile_Fog.png"));
    }
    if (!m_GridTexture) {
        m_GridTexture.Attach(LoadCliffTexture("gfx/terrain/Grid0001.png"));
    }
    // Basic mode goes without the blend textures: RenderInPass draws in passes 1 and 2 alone
    // there, and neither of them binds one.
    if (m_Basic == 0) {
        for (int32_t kind = 0; kind < 12; ++kind) {
            if (!m_TransitionTextures[kind]) {
                m_TransitionTextures[kind].Attach(LoadCliffTexture(GetCliffTransitionTextureName(kind)));
            }
        }
    }
    // The first build is queued without the full-rebuild flag, apart from the one Update may add
    // when the terrain already carries a mark. Nothing is built inside this call, so the geometry
    // records can still be empty when it returns.
    QueueGeometryTask(0);
    Update(0.0f);
    return S_OK;
}

// The task is held by a smart pointer from the start, so it is freed again if there is no draw
// manager to take it. A failed allocation simply queues nothing.
void CCliffGraphic::QueueGeometryTask(int32_t fullRebuild)
{
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<CCliffUpdateCliffGeometryTask> task(new (std::nothrow) CCliffUpdateCliffGeometryTask(this, fullRebuild));
    if (drawManager != nullptr && task) {
        m_TasksQueued.Queue(drawManager, task.Get());
    }
}

HRESULT CCliffGraphic::Update(float)
{
    if (!m_Terrain) {
        return S_OK;
    }
    // The marks are set on the terrain and consumed here, so any number of changes between two
    // updates costs one task. With the always-refresh flag on, a full rebuild is queued at every
    // update, marks or not.
    if (GetAlwaysRefreshFlag() == 0 && m_Terrain->m_CliffRebuildMark == 0 && m_Terrain->m_CliffFogChangedMark == 0) {
        return S_OK;
    }
    QueueGeometryTask(1);
    m_Terrain->m_CliffRebuildMark = 0;
    m_Terrain->m_CliffFogChangedMark = 0;
    return S_OK;
}

// Drops the terrain, which stops both updates and drawing for this graphic. Buffers, textures and
// map data stay until the destructor.
void CCliffGraphic::ReleaseResources()
{
    m_Terrain.Reset();
}

void CCliffGraphic::ReleaseEffectHandles()
{
    SCliffEffectHandles& handles = CliffHandles();
    for (SmartPtr<IGFXEffectTechnique>& technique : handles.techniques) {
        technique.Reset();
    }
    for (SmartPtr<IGFXEffectParameter>& parameter : handles.parameters) {
        parameter.Reset();
    }
    // Without this the next RenderInPass would take the emptied set for a filled one, and every
    // technique would be skipped as null.
    handles.needLookup = 1;
}

// Fills the shared set from this graphic's effect. If the effect is not there, needLookup stays 1
// and the next draw tries again. Names the effect does not know leave null handles, which the
// setters and draw code skip.
void CCliffGraphic::LookUpEffectHandles()
{
    if (!m_Effect) {
        return;
    }
    SmartPtr<IGFXEffect> effect;
    effect.Attach(m_Effect->GetEffectObject());
    if (!effect) {
        return;
    }
    SCliffEffectHandles& handles = CliffHandles();
    // Read at lookup time and then fixed in the handles: a change of the setting shows up once the
    // handles are looked up again.
    const bool normalMapping = IsTerrainNormalMappingEnabled() != 0;
    for (int32_t t = 0; t < CLIFF_TECH_COUNT; ++t) {
        handles.techniques[t].Attach(effect->GetTechniqueByName(GetCliffTechniqueName(t, normalMapping)));
    }
    for (int32_t p = 0; p < CLIFF_P_COUNT; ++p) {
        handles.parameters[p].Attach(effect->GetParameterByName(CLIFF_PARAMETER_NAMES[p]));
    }
    handles.needLookup = 0;
}

HRESULT CCliffGraphic::Render(IRenderContext* scene)
{
    return RenderInPass(scene, GetTerrainRenderPass());
}

// Draws the sector's cliff sides and then its transition tiles with the technique that belongs to
// the pass. Shared parameters keep their values between graphics, so whatever a technique reads
// has to be set on the way. E_FAIL means the layout, effect or terrain is not ready; S_OK with a
// draw count of 0 means the pass has nothing to show.
HRESULT CCliffGraphic::RenderInPass(IRenderContext*, int32_t pass)
{
    m_LastDrawCount = 0;
    if (!m_InputLayout || !m_InputLayout->IsLoaded() || !m_Effect || !m_Effect->IsLoaded() || !m_Terrain) {
        return E_FAIL;
    }
    SCliffEffectHandles& handles = CliffHandles();
    if (handles.needLookup != 0) {
        LookUpEffectHandles();
    }
    if (m_Basic != 0 && pass != 1 && pass != 2) {
        return S_OK;
    }
    // Passes 1 and 2 depend on the terrain's fog state, and pass 3 draws no cliffs at all. This
    // must stay after the count is reset, so a skipped pass reports 0 draws.
    if (pass == 3 || ((pass == 1 || pass == 2) && m_Terrain->GetFogState() == 0)) {
        return S_OK;
    }

    // Fog of war: the fade pair when the terrain fades, else its texture.
    SmartPtr<CTextureWrapper> fog;
    fog.Attach(m_Terrain->GetFogOfWarTexture());
    if (!fog) {
        // The flag chooses the no-fog techniques further down, so it has to be settled before the
        // switch on the pass.
        m_NoFog = 1;
    } else {
        m_NoFog = 0;
        SetCliffBool(CLIFF_P_FOW_FADING, false);
        BindCliffTexture(CLIFF_P_FOW_MAP1, fog.Get());
        float offsets[3][2] = {};
        m_Terrain->GetFogLayerOffsets(offsets[0], offsets[1], offsets[2]);
        SetCliffFloats(CLIFF_P_FOG_OFFSET1, offsets[0], 2);
        SetCliffFloats(CLIFF_P_FOG_OFFSET2, offsets[1], 2);
        SetCliffFloats(CLIFF_P_FOG_OFFSET3, offsets[2], 2);
        // The fog layers drift as the terrain's do, by the map's scroll offsets.
        const int32_t scrolls[3] = {CLIFF_P_FOG_SCROLL1, CLIFF_P_FOG_SCROLL2, CLIFF_P_FOG_SCROLL3};
        for (int32_t layer = 0; layer < 3; ++layer) {
            float scroll[2] = {0.0f, 0.0f};
            if (m_MapData) {
                // Each layer owns two consecutive scroll offsets: layer 0 reads 0 and 1, layer 2
                // reads 4 and 5. Without map data the layers stand still at zero.
                scroll[0] = m_MapData->GetScrollOffset(2 * layer);
                scroll[1] = m_MapData->GetScrollOffset(2 * layer + 1);
            }
            SetCliffFloats(scrolls[layer], scroll, 2);
        }
    }
    float scale[2] = {};
    m_Terrain->GetFogTextureSectorScale(scale);
    // Guards the division below: a rate of 0 counts as 1 and leaves the scale unchanged. With a
    // scale of 0.5 and a rate of 0.25 the shader receives 2.
    const float rate = GetTerrainTileRateX() != 0.0f ? GetTerrainTileRateX() : 1.0f;
    const float fowScale[2] = {scale[0] / rate, scale[1] / rate};
    SetCliffFloats(CLIFF_P_FOW_SCALE, fowScale, 2);
    float start[2] = {};
    m_Terrain->GetFogTextureStart(start);
    SetCliffFloats(CLIFF_P_FOW_START, start, 2);
    SetCliffFloats(CLIFF_P_SECTOR_START, m_Origin, 3);
    // Takes x and z and leaves out height, as the sector is measured on the ground plane.
    const float sectorSize[2] = {m_BoundsMax[0] - m_Origin[0], m_BoundsMax[2] - m_Origin[2]};
    SetCliffFloats(CLIFF_P_SECTOR_SIZE, sectorSize, 2);

    int32_t sides = CLIFF_TECH_MAIN;
    int32_t transitions = CLIFF_TECH_TRANSITION;
    // Passes 1, 2, 4, 5 and 6 draw sides and transition tiles with the same technique. The default
    // case alone tells them apart, because there the tiles blend several ground textures.
    switch (pass) {
    case 1:
        sides = transitions = m_NoFog != 0 ? CLIFF_TECH_TACTICAL_NO_FOG : CLIFF_TECH_TACTICAL;
        break;
    case 2:
        sides = transitions = m_NoFog != 0 ? CLIFF_TECH_CLOTH_DIFFUSE_NO_FOG : CLIFF_TECH_CLOTH_DIFFUSE;
        break;
    case 4:
        sides = transitions = CLIFF_TECH_NORMAL_RENDER;
        break;
    case 5:
        sides = transitions = CLIFF_TECH_DEPTH_RENDER;
        break;
    case 6:
        sides = transitions = CLIFF_TECH_OUTLINE_RENDER;
        break;
    default:
        sides = m_NoFog != 0 ? CLIFF_TECH_MAIN_NO_FOG : CLIFF_TECH_MAIN;
        transitions = m_NoFog != 0 ? CLIFF_TECH_TRANSITION_NO_FOG : CLIFF_TECH_TRANSITION;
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
    if (handles.parameters[CLIFF_P_WVP]) {
        if (CRenderStateManager* states = GetRenderStateManager()) {
            handles.parameters[CLIFF_P_WVP]->SetMatrix(states->GetWorldViewProjection());
        }
    }
    // The parchment pair takes the two ground slots in this pass. The tile loop below therefore
    // leaves those slots alone in pass 2.
    if (pass == 2 && m_ParchmentTexture && m_ParchmentFogTexture) {
        BindCliffTexture(CLIFF_P_GROUND1, m_ParchmentTexture.Get());
        BindCliffTexture(CLIFF_P_GROUND2, m_ParchmentFogTexture.Get());
        if (CTextureWrapper* environment = m_Terrain->GetEnvironmentMap()) {
            BindCliffTexture(CLIFF_P_ENVIRONMENT, environment);
        }
        SetCliffFloats(CLIFF_P_ENVIRONMENT_SCALE, m_Terrain->GetEnvironmentMapScale(), 2);
        SetCliffFloats(CLIFF_P_ENVIRONMENT_OFFSET, m_Terrain->GetEnvironmentMapOffset(), 2);
    }
    bool gridOn = false;
    if (pass == 2) {
        CPrefsOptionTable* options = GetPrefsOptionTable();
        gridOn = options != nullptr && options->GetBoolOption(CLIFF_OPTION_DRAW_GRID) != 0;
    }
    // Written in every pass that draws, also when off, because the shared parameter would
    // otherwise keep the value from an earlier cloth-map draw.
    SetCliffBool(CLIFF_P_ENABLE_GRID, gridOn);
    if (gridOn) {
        const float gridScales[2] = {float(m_TilesAcross), float(m_TilesDown)};
        SetCliffFloats(CLIFF_P_GRID_SCALES, gridScales, 2);
        BindCliffTexture(CLIFF_P_GRID_TEXTURE, m_GridTexture.Get());
    }

    HRESULT result = S_OK;
    // Draws one record between Begin and End. A null technique is passed over, so an effect
    // lacking one technique still draws the rest. Textures and tile values must be set before the
    // call, as the passes that read them start inside it.
    auto drawWith = [&](IGFXEffectTechnique* technique, const STerrainPieceGeometry& record) {
        if (technique == nullptr) {
            return;
        }
        result = technique->Begin(0);
        if (FAILED(result)) {
            return;
        }
        result = DrawTerrainPieceGeometry(record, technique);
        m_LastDrawCount += int32_t(record.draws.size());
        technique->End();
    };
    for (const STerrainPieceGeometry& record : m_SideGeometry) {
        if (IsTerrainPieceGeometryDrawable(record) == 0) {
            continue;
        }
        // A texture that could not be loaded draws white, never with the last one bound.
        BindCliffTexture(CLIFF_P_DIFFUSE, TextureOrWhite(record.diffuseTexture.Get()));
        drawWith(handles.techniques[sides].Get(), record);
    }
    for (const SCliffTransitionTile& tile : m_TransitionTiles) {
        if (IsTerrainPieceGeometryDrawable(tile.geometry) == 0) {
            continue;
        }
        SetCliffFloats(CLIFF_P_TILE_START, tile.tileStart, 3);
        const float tileWidth = float(m_TileWidth);
        SetCliffFloats(CLIFF_P_TILE_WIDTH, &tileWidth, 1);
        // In pass 2 binding the tile's own ground textures would overwrite the parchment bound
        // above. The other passes need the three ground textures and the blend texture of the
        // tile's kind.
        if (pass != 1 && pass != 2) {
            // A kind outside 0 to 11 falls back to 0, which keeps the index inside the 12
            // textures.
            const int32_t kind = tile.transitionKind >= 0 && tile.transitionKind < 12 ? tile.transitionKind : 0;
            BindCliffTexture(CLIFF_P_BLEND1, TextureOrWhite(m_TransitionTextures[kind].Get()));
            BindCliffTexture(CLIFF_P_GROUND1, tile.groundTextures[0].Get());
            BindCliffTexture(CLIFF_P_GROUND2, tile.groundTextures[1].Get());
            BindCliffTexture(CLIFF_P_GROUND3, tile.groundTextures[2].Get());
        }
        drawWith(handles.techniques[transitions].Get(), tile.geometry);
    }
    // Lets go of the fog textures so the shared parameters do not hold them after the draw. No
    // path returns between the binding of the first map and this point; a new early return there
    // would have to clear them too.
    BindCliffTexture(CLIFF_P_FOW_MAP1, nullptr);
    BindCliffTexture(CLIFF_P_FOW_MAP2, nullptr);
    return result;
}

// Checks that all four buffers are loaded and have a device buffer before setting the first, so
// missing data never leaves half the streams changed. The strides 16, 28 and 4 must equal the
// record sizes written into the buffers, 48 bytes a vertex in all. Input layout and topology are
// not set here, so those in force at the call apply.
HRESULT CCliffGraphic::SetTopStreams()
{
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<IRenderer> renderer;
    if (drawManager != nullptr) {
        renderer.Attach(drawManager->GetRenderer());
    }
    if (!renderer || !m_TopLocalBuffer || !m_TopSectorBuffer || !m_TopFogMorphBuffer || !m_TopIndexBuffer ||
        !m_TopLocalBuffer->IsLoaded() || !m_TopSectorBuffer->IsLoaded() || !m_TopFogMorphBuffer->IsLoaded() ||
        !m_TopIndexBuffer->IsLoaded()) {
        return E_FAIL;
    }
    SmartPtr<IGFXBuffer> local;
    local.Attach(m_TopLocalBuffer->GetBuffer());
    SmartPtr<IGFXBuffer> sector;
    sector.Attach(m_TopSectorBuffer->GetBuffer());
    SmartPtr<IGFXBuffer> fogMorph;
    fogMorph.Attach(m_TopFogMorphBuffer->GetBuffer());
    SmartPtr<IGFXBuffer> indices;
    indices.Attach(m_TopIndexBuffer->GetBuffer());
    if (!local || !sector || !fogMorph || !indices) {
        return E_FAIL;
    }
    HRESULT hr = renderer->SetVertexBuffer(0, local.Get(), 0, 16);
    if (SUCCEEDED(hr)) {
        hr = renderer->SetVertexBuffer(1, sector.Get(), 0, 28);
    }
    if (SUCCEEDED(hr)) {
        hr = renderer->SetVertexBuffer(2, fogMorph.Get(), 0, 4);
    }
    if (SUCCEEDED(hr)) {
        hr = renderer->SetIndexBuffer(indices.Get());
    }
    return hr;
}

// Expects a technique that is not null and has been begun, and streams already set by
// SetTopStreams. The mask names passes to leave out: with three passes and a mask of {1, 0}, pass
// 0 is skipped, while 1 and 2 are drawn, since passes beyond the mask's end count as wanted. A
// null mask draws them all.
HRESULT CCliffGraphic::DrawTopPasses(IGFXEffectTechnique* technique, const std::vector<uint8_t>* passMask)
{
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<IRenderer> renderer;
    if (drawManager != nullptr) {
        renderer.Attach(drawManager->GetRenderer());
    }
    if (!renderer) {
        return E_FAIL;
    }
    HRESULT result = S_OK;
    for (uint32_t pass = 0; pass < technique->GetPassCount(); ++pass) {
        if (passMask != nullptr && pass < passMask->size() && (*passMask)[pass] != 0) {
            continue;
        }
        IGFXEffectPass* effectPass = technique->GetPass(pass, false);
        if (effectPass == nullptr || FAILED(effectPass->BeginPass())) {
            continue;
        }
        for (const STerrainPieceDraw& draw : m_TopDraws) {
            result = renderer->DrawIndexed(draw.baseVertex, draw.firstIndex, draw.vertexCount, draw.triangleCount);
            if (FAILED(result)) {
                break;
            }
        }
        // Reached after a failed draw as well, because the inner break leaves just the draw loop.
        // Each pass that was begun is thus ended before the outer loop stops.
        effectPass->EndPass();
        if (FAILED(result)) {
            break;
        }
    }
    return result;
}

// Unlike the two methods below, this calls neither Begin nor End: the technique is the caller's
// and has to be begun already. No tops, or no technique, counts as success.
HRESULT CCliffGraphic::DrawCliffTops(IGFXEffectTechnique* technique, const std::vector<uint8_t>& passMask)
{
    if (technique == nullptr || m_TopVertexCount == 0) {
        return S_OK;
    }
    const HRESULT hr = SetTopStreams();
    if (FAILED(hr)) {
        return hr;
    }
    return DrawTopPasses(technique, &passMask);
}

// Uses the handle that RenderInPass or LookUpEffectHandles filled in and does no lookup of its
// own, so it returns E_FAIL before that has happened. Tops that are absent or not loaded yet give
// S_OK and draw nothing.
HRESULT CCliffGraphic::DrawCliffTopsOutline()
{
    IGFXEffectTechnique* technique = CliffHandles().techniques[CLIFF_TECH_TOPS_OUTLINE].Get();
    if (technique == nullptr) {
        return E_FAIL;
    }
    if (m_TopVertexCount == 0 || FAILED(SetTopStreams())) {
        return S_OK;
    }
    HRESULT result = technique->Begin(0);
    if (SUCCEEDED(result)) {
        result = DrawTopPasses(technique, nullptr);
        technique->End();
    }
    return result;
}

HRESULT CCliffGraphic::DrawCliffTopsClothDiffuse()
{
    IGFXEffectTechnique* technique = CliffHandles().techniques[CLIFF_TECH_TOPS_CLOTH_DIFFUSE].Get();
    if (technique == nullptr) {
        return E_FAIL;
    }
    if (m_TopVertexCount == 0 || FAILED(SetTopStreams())) {
        return S_OK;
    }
    // DrawTopPasses works inside this Begin, and End is called whatever it returned. If Begin
    // fails there is nothing to end, and its error is the result.
    HRESULT result = technique->Begin(0);
    if (SUCCEEDED(result)) {
        result = DrawTopPasses(technique, nullptr);
        technique->End();
    }
    return result;
}

void CCliffGraphic::ResetCliffPieceFilesRequested()
{
    g_CliffPieceFilesRequested.store(0);
}

CCliffUpdateCliffGeometryTask::CCliffUpdateCliffGeometryTask(CCliffGraphic* graphic, int32_t fullRebuild)
    : m_Graphic(graphic), m_FullRebuild(fullRebuild)
{
}

CCliffUpdateCliffGeometryTask::~CCliffUpdateCliffGeometryTask() = default;

// True tells the draw manager the task is done; false has it tried again. A negative result from
// UpdateCliffGeometry asks for that retry, while a task without a graphic has nothing left to do
// and finishes at once.
bool CCliffUpdateCliffGeometryTask::PerformTask()
{
    if (!m_Graphic) {
        return true;
    }
    return m_Graphic->UpdateCliffGeometry(m_FullRebuild) >= 0;
}

CCliffGraphic* CreateCliffGraphic(IRenderContext* scene, CMapData* mapData, CSectorMapper* mapper, int32_t column,
                                  int32_t row, CTerrainGraphic* terrain)
{
    // A mapper that divides no map gives the sector no tiles to lay out.
    if (scene == nullptr || mapData == nullptr || mapper == nullptr || !mapper->IsInitialized()) {
        EchoDebugMessage("WARNING: CreateCliffGraphic - invalid parameters");
        return nullptr;
    }
    CCliffGraphic* cliff = new (std::nothrow) CCliffGraphic();
    if (cliff == nullptr) {
        EchoDebugMessage("WARNING: CreateCliffGraphic - failed to create cliff graphic");
        return nullptr;
    }
    // Taken before the graphic is handed to the terrain and to its first task. Were the caller's
    // reference added later, a holder releasing its own in between could bring the count to zero
    // and destroy the graphic.
    cliff->AddRef();
    // The sector must be set before Initialize, which turns it into bounds, and the terrain before
    // it too, so that the Update at its end can see the terrain's marks.
    cliff->SetSector(mapData, mapper, column, row);
    cliff->SetTerrainGraphic(terrain);
    // Kept even when its set-up failed: the sector's other graphics link to
    // it, and it draws nothing until a refresh finds what it needs.
    if (FAILED(cliff->Initialize(scene))) {
        EchoDebugMessage("WARNING: CreateCliffGraphic - the cliff graphic failed to initialize (sector %ld-%ld)",
                         static_cast<long>(column), static_cast<long>(row));
    }
    // Also reached after a failed Initialize, so a non-null result is a registered node. The
    // caller still owns the reference taken above.
    RegisterSceneNode(cliff);
    return cliff;
}
