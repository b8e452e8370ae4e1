// The zone-of-control graphic's set-up, its per-frame look at the map's
// border marks and its drawing; the border lists are built in
// ZOCGraphicGeometry.cpp.
#include "game/SceneNodes/ZOCGraphic.h"

#include "engine/BoundingBox.h"
#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/IScene.h"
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
#include "engine/SceneNodeRegistry.h"
#include "game/DrawNodeRenderModes.h"
#include "game/GameInterfaceIds.h"
#include "game/Player/Player.h"
#include "game/SceneNodes/TerrainGraphic.h"
#include "game/SceneNodes/ZOCUpdateZOCGeometryTask.h"
#include "game/World/World.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

// The effect's techniques and parameters, looked up again whenever the
// effect object changes (a reload after a device reset makes a new one).
struct SZOCEffectHandles
{
    // Compared only: the parameters held keep the effect object alive, so
    // no new one can take its address.
    IGFXEffect* lookedUpIn = nullptr;
    SmartPtr<IGFXEffectTechnique> defaultTechnique;
    SmartPtr<IGFXEffectTechnique> clothMapTechnique;
    // Any parameter may be null: the helpers below skip a null one, so the others are still set
    // and the borders still drawn.
    SmartPtr<IGFXEffectParameter> scale;
    SmartPtr<IGFXEffectParameter> viewProjection;
    SmartPtr<IGFXEffectParameter> colourPlayer;
    SmartPtr<IGFXEffectParameter> sectorStart;
    SmartPtr<IGFXEffectParameter> sectorSize;
    SmartPtr<IGFXEffectParameter> fogTileRate;
    SmartPtr<IGFXEffectParameter> fogTileOffset;
    SmartPtr<IGFXEffectParameter> fogTexture;
    // Off where the terrain has no fog-of-war map ("NOFOG"): the borders
    // then show everywhere instead of reading an unbound texture.
    SmartPtr<IGFXEffectParameter> fogTextureOn;
    SmartPtr<IGFXEffectParameter> waterLevel;
    SmartPtr<IGFXEffectParameter> diffuseTexture;
    SmartPtr<IGFXEffectParameter> hazeTexture;
    SmartPtr<IGFXEffectParameter> elapsedTime;
    SmartPtr<IGFXEffectParameter> centre;
};

namespace
{
const char* const ZOC_EFFECT_FILE = "gfx/fx/fxo/ZOC_shaders.fxo";
const char* const ZOC_LINE_TEXTURE = "gfx/terrain/ZocLine.png";
const char* const ZOC_HAZE_TEXTURE = "gfx/terrain/ZocHaze.png";
// Equals sizeof(SZOCVertex): x, y and z take bytes 0 to 11, w 12 to 15, u and v 16 to 23.
// DrawZOCList passes it with each vertex buffer.
constexpr uint32_t ZOC_VERTEX_STRIDE = 24;
// The bounds' vertical range, in world units.
constexpr float ZOC_BOUNDS_LOW = -500.0f;
constexpr float ZOC_BOUNDS_HIGH = 500.0f;

// The offsets 0, 12 and 16 mirror the members of SZOCVertex. If that struct changes, this table
// and the stride must change with it, or the shader reads the wrong bytes.
const GFXInputElement ZOC_INPUT_ELEMENTS[] = {
    {GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0, 0, GFXDECLMETHOD_DEFAULT, 1, 0},
    {GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT1, 0, 12, GFXDECLMETHOD_DEFAULT, 1, 0},
    {GFXDECLUSAGE_TEXCOORD, 1, GFXDECLTYPE_FLOAT2, 0, 16, GFXDECLMETHOD_DEFAULT, 1, 0},
    GFXInputElementEnd(),
};

// Fills out from the given effect, which must not be null; Render tests it before calling.
void LookUpZOCEffectHandles(IGFXEffect* effect, SZOCEffectHandles& out)
{
    // Starting from an empty record drops the references into the previous effect, so handles of
    // two effects are never mixed.
    out = SZOCEffectHandles();
    out.lookedUpIn = effect;
    out.defaultTechnique.Attach(effect->GetTechniqueByName("Draw_ZOCLine_Default"));
    out.clothMapTechnique.Attach(effect->GetTechniqueByName("Draw_ZOCLine_ClothMap"));
    out.scale.Attach(effect->GetParameterByName("mScale"));
    out.viewProjection.Attach(effect->GetParameterByName("mViewProjection"));
    out.colourPlayer.Attach(effect->GetParameterByName("colorPlayer"));
    out.sectorStart.Attach(effect->GetParameterByName("vSectorStart"));
    out.sectorSize.Attach(effect->GetParameterByName("vSectorSize"));
    out.fogTileRate.Attach(effect->GetParameterByName("fFogOfWarTileRate"));
    out.fogTileOffset.Attach(effect->GetParameterByName("fFogOfWarTileOffset"));
    out.fogTexture.Attach(effect->GetParameterByName("fogOfWarMapTexture"));
    out.fogTextureOn.Attach(effect->GetParameterByName("bFogOfWarMap"));
    out.waterLevel.Attach(effect->GetParameterByName("fWaterLevel"));
    out.diffuseTexture.Attach(effect->GetParameterByName("DiffuseTexture"));
    out.hazeTexture.Attach(effect->GetParameterByName("HazeTexture"));
    out.elapsedTime.Attach(effect->GetParameterByName("fElapsedTime"));
    out.centre.Attach(effect->GetParameterByName("vCenter"));
}

void SetZOCFloat(const SmartPtr<IGFXEffectParameter>& parameter, float value)
{
    if (parameter) {
        parameter->SetFloat(value);
    }
}

void SetZOCFloats(const SmartPtr<IGFXEffectParameter>& parameter, const float* values, uint32_t count)
{
    if (parameter) {
        parameter->SetFloatArray(values, count);
    }
}

void SetZOCMatrix(const SmartPtr<IGFXEffectParameter>& parameter, const GFXMatrix& matrix)
{
    if (parameter) {
        parameter->SetMatrix(&matrix);
    }
}

// With a null wrapper the parameter keeps the texture it had. A wrapper without a device texture
// sets null instead.
void BindZOCTexture(const SmartPtr<IGFXEffectParameter>& parameter, CTextureWrapper* texture)
{
    if (!parameter || texture == nullptr) {
        return;
    }
    SmartPtr<IGFXTexture> device;
    device.Attach(texture->GetTexture());
    parameter->SetTexture(device.Get());
}

// Both wrappers must exist and be loaded. DrawZOCList relies on this test, because it uses the
// list's two wrappers without checking them for null.
bool IsZOCBufferReady(const SmartPtr<CVertexBufferWrapper>& vertices, const SmartPtr<CIndexBufferWrapper>& indices)
{
    return vertices && vertices->IsLoaded() && indices && indices->IsLoaded();
}

// Draws the list's chunks with the technique's pass.
HRESULT DrawZOCList(IRenderer* renderer, IGFXEffectTechnique* technique, uint32_t pass,
                    const SZOCListBuffers& list)
{
    // The local references hold the device buffers until the draws are issued, even if the
    // wrappers were to let go of theirs.
    SmartPtr<IGFXBuffer> vertices;
    vertices.Attach(list.vertexBuffer->GetBuffer());
    SmartPtr<IGFXBuffer> indices;
    indices.Attach(list.indexBuffer->GetBuffer());
    if (!vertices || !indices) {
        return E_FAIL;
    }
    IGFXEffectPass* effectPass = technique->GetPass(pass, false);
    if (effectPass == nullptr || FAILED(effectPass->BeginPass())) {
        return E_FAIL;
    }
    renderer->SetVertexBuffer(0, vertices.Get(), 0, ZOC_VERTEX_STRIDE);
    renderer->SetIndexBuffer(indices.Get());
    HRESULT result = S_OK;
    // Each chunk passes its firstVertex as the base added to its 16-bit indices: in a chunk that
    // starts at vertex 65,536, index 5 reads vertex 65,541.
    for (const SZOCDrawChunk& chunk : list.chunks) {
        if (chunk.triangleCount == 0) {
            continue;
        }
        result = renderer->DrawIndexed(int32_t(chunk.firstVertex), chunk.firstIndex, chunk.vertexCount,
                                       chunk.triangleCount);
    }
    // Runs whatever the draws returned, so a pass that was begun is closed on every path.
    effectPass->EndPass();
    return result;
}
} // namespace

CZOCGraphic::CZOCGraphic()
{
    SetName("ZOC");
    ResetBounds();
    // Drawn after the opaque pass: the lines and haze blend over the ground.
    SetDeferredRender(true);
}

CZOCGraphic::~CZOCGraphic()
{
    m_Players.clear();
    m_Effect = SmartPtr<CEffectWrapper>();
    m_InputLayout = SmartPtr<CInputLayoutWrapper>();
    // Inside a destructor this virtual call resolves to this class's version, which drops the
    // terrain, the textures and the effect handles, then runs the scene node's own release.
    ReleaseResources();
}

bool CZOCGraphic::QueryInterface(uint32_t interfaceId, void** out)
{
    if (interfaceId == IID_ZOC_GRAPHIC && out != nullptr) {
        // The caller gets a reference of its own and has to release it. The cast below matters
        // because the class has two bases, and the IZOCGraphic part need not lie at the object's
        // own address.
        AddRef();
        *out = static_cast<IZOCGraphic*>(this);
        return true;
    }
    return CSceneNode::QueryInterface(interfaceId, out);
}

// Fetches only what is missing, so a call after ReleaseResources brings back the two textures and
// keeps the layout and effect already held. The terrain is not restored here; that takes
// SetTerrainGraphic. A resource that comes back null does not fail the set-up by itself: Render
// tests the layout and effect on every draw, and a null texture is not bound.
HRESULT CZOCGraphic::Initialize(IRenderContext* context)
{
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        EchoDebugMessage("ERROR: CZOCGraphic::Initialize - no resource manager, sector %ld-%ld draws no borders",
                         long(m_SectorX), long(m_SectorY));
        return E_FAIL;
    }
    if (!m_InputLayout) {
        m_InputLayout.Attach(
            resources->GetInputLayout("ZOCGraphicVertexInputLayout", ZOC_INPUT_ELEMENTS, -1, true, true));
    }
    if (!m_LineTexture) {
        m_LineTexture.Attach(resources->GetTexture(ZOC_LINE_TEXTURE, true, true, true, 3));
    }
    if (!m_HazeTexture) {
        m_HazeTexture.Attach(resources->GetTexture(ZOC_HAZE_TEXTURE, true, true, true, 3));
    }
    if (!m_Effect) {
        m_Effect.Attach(resources->GetEffect(ZOC_EFFECT_FILE, true, true));
    }
    return CSceneNode::Initialize(context);
}

HRESULT CZOCGraphic::Update(float seconds)
{
    // Comes before the world test, so the level follows the terrain even while there is no world.
    // Without a terrain the last value stays, 50 at the start.
    if (m_Terrain) {
        m_WaterLevel = GetTerrainWaterLevel();
    }
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return 1;
    }
    // Advances only while there is a world; Render passes it to the effect as fElapsedTime.
    m_ElapsedTime += seconds;
    // Either mark is enough to rebuild. With neither set, the frame ends here and nothing is
    // copied.
    if (world->IsSectorZOCChanged(m_SectorX, m_SectorY) == 0 && world->IsZOCChangedEverywhere() == 0) {
        return 0;
    }
    // The borders are copied now and moved into the task, so the rebuild never reads the world's
    // lists while the game thread may be changing them.
    SZOCBorderSnapshot borders;
    TakeBorderSnapshot(borders);
    if (CDrawManager* drawManager = GetDrawManager()) {
        SmartPtr<CZOCUpdateZOCGeometryTask> task(new (std::nothrow)
                                                     CZOCUpdateZOCGeometryTask(this, std::move(borders)));
        if (task) {
            m_TasksQueued.Queue(drawManager, task.Get());
        }
    }
    // Only this sector's mark is cleared by index. The map-wide mark concerns the other sectors'
    // graphics as well, so it is not cleared on behalf of one; the world is just told that a
    // rebuild was picked up.
    world->ClearSectorZOCChanged(m_SectorX, m_SectorY);
    world->SetZOCRebuildPickedUp(1);
    return 0;
}

void CZOCGraphic::TakeBorderSnapshot(SZOCBorderSnapshot& out) const
{
    out.players.clear();
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    const int32_t count = world->GetNumPlayers();
    // A negative count gives an empty list, and the loop below then does not run either.
    out.players.resize(size_t(count > 0 ? count : 0));
    for (int32_t index = 0; index < count; ++index) {
        SZOCBorderSnapshot::SPlayer& player = out.players[size_t(index)];
        // A player the world does not return still takes its slot, with known false and the
        // default white, so that an entry's index remains the player's index.
        if (const CPlayer* owner = world->GetPlayer(index)) {
            const uint32_t argb = owner->GetDisplayColor(1);
            player.known = true;
            // The colour is packed as ARGB and unpacked to RGBA. 0xFF8040C0 gives red 128/255
            // (about 0.50), green 64/255 (0.25), blue 192/255 (0.75) and alpha 1.
            player.colour[0] = float((argb >> 16) & 0xFF) / 255.0f;
            player.colour[1] = float((argb >> 8) & 0xFF) / 255.0f;
            player.colour[2] = float(argb & 0xFF) / 255.0f;
            player.colour[3] = float((argb >> 24) & 0xFF) / 255.0f;
        }
        const std::vector<STerritoryOutline>* borders = world->GetZOCBorders(index);
        if (borders == nullptr) {
            continue;
        }
        for (const STerritoryOutline& border : *borders) {
            // A rectangle overlap test in which the outline's y is world z. The comparisons are
            // strict, so a border that only touches the edge is left out: in a sector spanning x 0
            // to 100, one with minX 100 fails 100 > 100. A border that passes is copied whole;
            // clipping it to the sector is left to the rebuild.
            if (m_MinX < border.maxX && m_MinZ < border.maxY && m_MaxX > border.minX && m_MaxZ > border.minY) {
                player.borders.push_back(border);
            }
        }
    }
}

// Works in three steps: it checks that everything needed is there, picks a technique from the
// terrain's render pass, then sets the shared parameters once and draws each player's line and
// haze with that player's colour.
HRESULT CZOCGraphic::Render(IRenderContext* context)
{
    // Asked anew on every draw, so the borders can appear as soon as the layout and effect report
    // that they are loaded.
    if (!m_InputLayout || !m_InputLayout->IsLoaded() || !m_Effect || !m_Effect->IsLoaded() || !m_Terrain) {
        return E_FAIL;
    }
    SmartPtr<IGFXEffect> effect;
    // Held until Render returns, so the effect object stays alive while its technique is in use.
    effect.Attach(m_Effect->GetEffectObject());
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<IRenderer> renderer;
    if (drawManager != nullptr) {
        renderer.Attach(drawManager->GetRenderer());
    }
    SmartPtr<IGFXInputLayout> layout;
    layout.Attach(m_InputLayout->GetLayout());
    if (!effect || !renderer || !layout) {
        return E_FAIL;
    }
    // Made by the first draw, and again by the first one after ReleaseResources has dropped it.
    if (!m_Handles) {
        m_Handles.reset(new (std::nothrow) SZOCEffectHandles());
        if (!m_Handles) {
            return E_OUTOFMEMORY;
        }
    }
    SZOCEffectHandles& handles = *m_Handles;
    // The names are looked up only when the effect object has changed; on other frames the stored
    // handles serve.
    if (handles.lookedUpIn != effect.Get()) {
        LookUpZOCEffectHandles(effect.Get(), handles);
    }
    const GFXMatrix lineScale;
    // The haze's scale follows the camera's zoom between two pairs of
    // factors that are all 1: it is the identity at every zoom.
    const GFXMatrix hazeScale;

    IGFXEffectTechnique* technique = nullptr;
    const int32_t pass = GetTerrainRenderPass();
    // Terrain pass 0 uses the default technique and pass 2 the cloth-map one. In any other pass
    // the borders are not drawn, and that counts as success.
    if (pass == 0) {
        technique = handles.defaultTechnique.Get();
    } else if (pass == 2) {
        technique = handles.clothMapTechnique.Get();
        // The cloth map lies flat at the water level: the lines just above it.
        SetZOCFloat(handles.waterLevel, m_WaterLevel.load() + 1.0f);
    } else {
        return 0;
    }
    // An effect without the chosen technique draws nothing, which is not reported as an error
    // either.
    if (technique == nullptr) {
        return 0;
    }
    // A sector without borders leaves the device as it found it.
    const bool anyLine = std::any_of(m_Players.begin(), m_Players.end(),
                                     [](const SZOCPlayerBuffers& player) { return player.line.triangleCount > 0; });
    // Looking at the line lists is enough, because the loop below skips a player without line
    // triangles, haze included.
    if (!anyLine) {
        return S_OK;
    }

    BindZOCTexture(handles.diffuseTexture, m_LineTexture.Get());
    BindZOCTexture(handles.hazeTexture, m_HazeTexture.Get());
    SetZOCFloat(handles.elapsedTime, m_ElapsedTime);
    SetZOCFloats(handles.centre, m_Centre, 3);
    // Without a render state manager the effect keeps the view-projection it was last given.
    if (CRenderStateManager* states = GetRenderStateManager()) {
        SetZOCMatrix(handles.viewProjection, *states->GetViewProjection());
    }
    renderer->SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLELIST);
    renderer->SetInputLayout(layout.Get());
    // The sector's corner and extent in world x and z: a sector from (100, 200) to (150, 260)
    // gives start (100, 200) and size (50, 60).
    const float start[2] = {m_MinX, m_MinZ};
    const float size[2] = {m_MaxX - m_MinX, m_MaxZ - m_MinZ};
    SetZOCFloats(handles.sectorStart, start, 2);
    SetZOCFloats(handles.sectorSize, size, 2);
    // Rate and offset come from the terrain graphic, as does the fog texture bound below, so the
    // three belong together.
    SetZOCFloat(handles.fogTileRate, m_Terrain->GetFogCoordScalar() * GetTerrainTileRateX());
    SetZOCFloat(handles.fogTileOffset, m_Terrain->GetFogCoordOffset());
    SmartPtr<CTextureWrapper> fog;
    fog.Attach(m_Terrain->GetFogOfWarTexture());
    BindZOCTexture(handles.fogTexture, fog.Get());
    // BindZOCTexture does nothing for a null wrapper, so this switch is what tells the effect that
    // there is no fog map.
    if (handles.fogTextureOn) {
        handles.fogTextureOn->SetBool(fog ? 1 : 0);
    }

    // From here on, each path reaches End below. A failed Begin returns at once, before any pass
    // is started.
    HRESULT result = technique->Begin(0);
    if (FAILED(result)) {
        return result;
    }
    // The cloth-map line replaces the line where the draw node renders its
    // text-and-units layer.
    const bool clothLines = GetRenderPass() == RENDER_MODE_RENDER_TEXT_AND_UNITS;
    for (const SZOCPlayerBuffers& player : m_Players) {
        // The colour, like the scale further down, is set before DrawZOCList begins its pass, so
        // that the pass starts with this player's values.
        SetZOCFloats(handles.colourPlayer, player.colour, 4);
        // Both line lists must be ready although only one is drawn. A player who fails the test is
        // skipped entirely, haze as well, and the loop goes on to the next.
        if (player.line.vertexCount == 0 || player.line.triangleCount == 0 || player.line.indexCount == 0 ||
            !IsZOCBufferReady(player.line.vertexBuffer, player.line.indexBuffer) ||
            !IsZOCBufferReady(player.clothLine.vertexBuffer, player.clothLine.indexBuffer)) {
            continue;
        }
        SetZOCMatrix(handles.scale, lineScale);
        // Pass 0 draws the line and pass 1 the haze, with the same technique and colour.
        result = DrawZOCList(renderer.Get(), technique, 0, clothLines ? player.clothLine : player.line);
        // The haze is optional: a player whose haze buffers are not ready still gets the line.
        if (IsZOCBufferReady(player.haze.vertexBuffer, player.haze.indexBuffer)) {
            SetZOCMatrix(handles.scale, hazeScale);
            result = DrawZOCList(renderer.Get(), technique, 1, player.haze);
        }
    }
    technique->End();
    // The fog texture is the terrain's: the shared effect must not keep it.
    if (handles.fogTexture) {
        handles.fogTexture->SetTexture(nullptr);
    }
    (void)context;
    return result;
}

// Afterwards Render returns E_FAIL until SetTerrainGraphic supplies a terrain again, since it
// needs one for the fog values. The layout and the effect wrapper stay held; only the destructor
// drops those.
void CZOCGraphic::ReleaseResources()
{
    m_Terrain = SmartPtr<CTerrainGraphic>();
    m_LineTexture = SmartPtr<CTextureWrapper>();
    m_HazeTexture = SmartPtr<CTextureWrapper>();
    // The handles hold references to the effect's techniques and parameters, so they are dropped
    // here and looked up again by a later draw.
    m_Handles.reset();
    CSceneNode::ReleaseResources();
}

int32_t CZOCGraphic::SetSectorInfo(int32_t sectorX, int32_t sectorY, const float minimum[2],
                                   const float maximum[2], float unused)
{
    m_SectorX = sectorX;
    m_SectorY = sectorY;
    // Element 0 of each corner is world x and element 1 world z. Neither pointer is tested here;
    // CreateZOCGraphic rejects null ones before calling. TakeBorderSnapshot picks borders by this
    // rectangle, so it has to be set before the first Update.
    m_MinX = minimum[0];
    m_MinZ = minimum[1];
    m_MaxX = maximum[0];
    m_MaxZ = maximum[1];
    m_Unused = unused;
    return 0;
}

void CZOCGraphic::SetTerrainGraphic(CSceneNode* terrain)
{
    // The cast gives null for a null node and for one of another type, and Render then fails until
    // a real terrain graphic is set.
    m_Terrain = SmartPtr<CTerrainGraphic>(dynamic_cast<CTerrainGraphic*>(terrain));
}

void CZOCGraphic::ResetBounds()
{
    for (int32_t axis = 0; axis < 3; ++axis) {
        m_BoundsMax[axis] = 0.0f;
        // Starts at the largest float, so that the first ordinary coordinate compared with it is
        // smaller and replaces it.
        m_BoundsMin[axis] = std::numeric_limits<float>::max();
    }
}

CZOCGraphic* CreateZOCGraphic(IScene* scene, int32_t column, int32_t row, const float lower[2],
                              const float upper[2], float height, CSceneNode* terrain)
{
    if (scene == nullptr || lower == nullptr || upper == nullptr) {
        EchoDebugMessage("WARNING: CreateZOCGraphic - invalid parameters");
        return nullptr;
    }
    CZOCGraphic* graphic = new (std::nothrow) CZOCGraphic();
    if (graphic == nullptr) {
        EchoDebugMessage("WARNING: CreateZOCGraphic - failed to create zone of control graphic");
        return nullptr;
    }
    // The count starts at 0, so the caller's reference is taken before any other call; a passing
    // AddRef and Release during the set-up then cannot bring it back to 0 and destroy the graphic.
    graphic->AddRef();
    // Set ahead of Initialize, whose error line names the sector.
    graphic->SetSectorInfo(column, row, lower, upper, height);
    graphic->SetTerrainGraphic(terrain);
    // The borders stand between the map's lowest and highest ground: the
    // box keeps the draw walk from culling a sector whose borders it sees.
    CBoundingBox box;
    // The box is local, so it starts at 0 and spans the sector's size, not its place in the world:
    // x from 1000 to 1100 becomes 0 to 100.
    box.InitFromMinMax({0.0f, ZOC_BOUNDS_LOW, 0.0f}, {upper[0] - lower[0], ZOC_BOUNDS_HIGH, upper[1] - lower[1]});
    graphic->SetLocalBoundingBox(&box);
    // Kept even when its set-up failed: it draws no borders but is
    // collected like the sector's other graphics.
    if (FAILED(graphic->Initialize(scene))) {
        EchoDebugMessage("WARNING: CreateZOCGraphic - the zone of control graphic failed to initialize (sector "
                         "%ld-%ld)",
                         static_cast<long>(column), static_cast<long>(row));
    }
    RegisterSceneNode(graphic);
    return graphic;
}
