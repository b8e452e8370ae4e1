/*
 * Collects decals by texture and draws them batch by batch through one effect. A decal gets its
 * batch index from ResolveBatch or FindOrAddBatch, AddDecal queues it with a reference, and
 * RenderDecalBatches sets the effect-wide values, then those of each batch, then those of each
 * decal. Drawing ends by releasing the queue unless the consume switch is off. The batches
 * themselves outlive the frame, so indices stay usable until ClearDecalBatches. The free functions
 * at the end forward to a single manager held in an atomic pointer.
 */
#include "game/SceneNodes/DecalGraphicBatchManager.h"

#include "engine/Core/DebugLog.h"
#include "engine/ICamera.h"
#include "engine/IScene.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"
#include "engine/SectorMapper.h"
#include "game/Objects/SelectionCursorNode.h"
#include "game/OrvaneShell.h"
#include "game/SceneNodes/DecalGraphic.h"
#include "game/SceneNodes/FOWMaskCells.h"
#include "game/Shell/DistanceFog.h"
#include "game/Shell/SpellWorldPulse.h"
#include "game/World/IGameContext.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>

// The decal effect's techniques and parameters, looked up again whenever the
// effect object changes (a reload after a device reset makes a new one).
struct SDecalEffectHandles
{
    // Compared only: the parameters held keep the effect object alive, so
    // no new one can take its address.
    IGFXEffect* lookedUpIn = nullptr;
    // Both techniques must be found or nothing is drawn. The parameters below may each be null,
    // and then their values are not sent.
    SmartPtr<IGFXEffectTechnique> diffuse;
    SmartPtr<IGFXEffectTechnique> clothMap;
    SmartPtr<IGFXEffectParameter> textureDiffuse;
    SmartPtr<IGFXEffectParameter> transparencyMap;
    SmartPtr<IGFXEffectParameter> worldViewProjection;
    SmartPtr<IGFXEffectParameter> world;
    SmartPtr<IGFXEffectParameter> cameraPosition;
    SmartPtr<IGFXEffectParameter> colourModulation;
    SmartPtr<IGFXEffectParameter> alpha;
    SmartPtr<IGFXEffectParameter> clothMapLevel;
    SmartPtr<IGFXEffectParameter> fogNearPlane;
    SmartPtr<IGFXEffectParameter> fogFarPlane;
    SmartPtr<IGFXEffectParameter> fogColour;
    SmartPtr<IGFXEffectParameter> fogMaxInterpolation;
    // Also decides whether maskIndex is set: without this parameter the draw loop computes neither
    // value.
    SmartPtr<IGFXEffectParameter> tileCentre;
    SmartPtr<IGFXEffectParameter> maskIndex;
    SmartPtr<IGFXEffectParameter> brightness;
};

namespace
{
const char* const DECAL_BATCH_EFFECT_FILE = ".\\Gfx\\fx\\fxo\\decal.fxo";
const char* const DECAL_MASK_TEXTURE = "gfx/Tile_Trans_Mask.png";
const char* const DECAL_DIFFUSE_TECHNIQUE = "DecalGraphicDiffuse2_0";
const char* const DECAL_CLOTH_MAP_TECHNIQUE = "DecalGraphicDiffuseClothMap2_0";
// The cloth map's plane, in world units; basic mode draws it at 0.
constexpr float DECAL_CLOTH_MAP_LEVEL = 30.0f;
// The editors' game type, which draws decals as on the ground always.
constexpr int32_t DECAL_BATCH_EDITOR_GAME_TYPE = 4;

// One reference; made by the game thread, read where the scene is drawn.
std::atomic<CDecalGraphicBatchManager*> g_DecalBatchManager{nullptr};
// Read by ConsumeQueuedDecals only; ClearDecalBatches empties the queues whatever its value.
std::atomic<bool> g_DecalBatchConsume{true};

void LookUpDecalEffectHandles(IGFXEffect* effect, SDecalEffectHandles& out)
{
    // Drops everything held from the previous effect object first, so no handle of the old effect
    // survives beside those of the new one.
    out = SDecalEffectHandles();
    out.lookedUpIn = effect;
    out.diffuse.Attach(effect->GetTechniqueByName(DECAL_DIFFUSE_TECHNIQUE));
    out.clothMap.Attach(effect->GetTechniqueByName(DECAL_CLOTH_MAP_TECHNIQUE));
    out.textureDiffuse.Attach(effect->GetParameterByName("textureDiffuse"));
    out.transparencyMap.Attach(effect->GetParameterByName("texTransparencyMap"));
    out.worldViewProjection.Attach(effect->GetParameterByName("matWorldViewProj"));
    out.world.Attach(effect->GetParameterByName("matWorld"));
    out.cameraPosition.Attach(effect->GetParameterByName("vCamPos"));
    out.colourModulation.Attach(effect->GetParameterByName("vColorMod"));
    out.alpha.Attach(effect->GetParameterByName("fAlpha"));
    out.clothMapLevel.Attach(effect->GetParameterByName("fClothMapLevel"));
    out.fogNearPlane.Attach(effect->GetParameterByName("fFogNearPlane"));
    out.fogFarPlane.Attach(effect->GetParameterByName("fFogFarPlane"));
    out.fogColour.Attach(effect->GetParameterByName("vFogColor"));
    out.fogMaxInterpolation.Attach(effect->GetParameterByName("fFogMaxInterpolation"));
    out.tileCentre.Attach(effect->GetParameterByName("vTileCenterPos"));
    out.maskIndex.Attach(effect->GetParameterByName("fMaskIndex"));
    out.brightness.Attach(effect->GetParameterByName("fBrightness"));
}

void SetDecalFloat(const SmartPtr<IGFXEffectParameter>& parameter, float value)
{
    if (parameter) {
        parameter->SetFloat(value);
    }
}

void SetDecalFloats(const SmartPtr<IGFXEffectParameter>& parameter, const float* values, uint32_t count)
{
    if (parameter) {
        parameter->SetFloatArray(values, count);
    }
}

void SetDecalMatrix(const SmartPtr<IGFXEffectParameter>& parameter, const GFXMatrix& matrix)
{
    if (parameter) {
        parameter->SetMatrix(&matrix);
    }
}

// A missing parameter or texture counts as success and leaves the earlier binding as it was.
HRESULT BindDecalTexture(const SmartPtr<IGFXEffectParameter>& parameter, CTextureWrapper* texture)
{
    if (!parameter || texture == nullptr) {
        return S_OK;
    }
    SmartPtr<IGFXTexture> device;
    device.Attach(texture->GetTexture());
    return parameter->SetTexture(device.Get());
}

// Prefers the scene's render camera and falls back to its ordinary one. Null when the context is
// not a scene, in which case the caller leaves the camera and fog plane values unchanged.
ICamera* GetDecalBatchCamera(IRenderContext* context)
{
    auto* scene = dynamic_cast<IScene*>(context);
    if (scene == nullptr) {
        return nullptr;
    }
    ICamera* camera = scene->GetRenderCamera();
    return camera != nullptr ? camera : scene->GetCamera();
}

// Callers attach the result, so the reference it carries becomes theirs. Null without a resource
// manager.
CTextureWrapper* GetDecalTexture(const char* name)
{
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    return resources != nullptr ? resources->GetTexture(name, true, true) : nullptr;
}
} // namespace

// The mask is only fetched here; RenderDecalBatches binds it once the effect's parameters have
// been looked up.
CDecalGraphicBatchManager::CDecalGraphicBatchManager()
{
    m_MaskTexture.Attach(GetDecalTexture(DECAL_MASK_TEXTURE));
}

CDecalGraphicBatchManager::~CDecalGraphicBatchManager()
{
    // The queues hold raw pointers with references counted by hand, which destroying the vectors
    // would not release.
    ClearDecalBatches();
    m_Handles.reset();
    m_Effect = SmartPtr<CEffectWrapper>();
    m_MaskTexture = SmartPtr<CTextureWrapper>();
}

HRESULT CDecalGraphicBatchManager::LoadDecalEffect()
{
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        return E_FAIL;
    }
    // S_OK means only that the effect was asked for. The wrapper may be null or not loaded yet,
    // which RenderDecalBatches checks on each call.
    m_Effect.Attach(resources->GetEffect(DECAL_BATCH_EFFECT_FILE, true, true));
    return S_OK;
}

int32_t CDecalGraphicBatchManager::FindOrAddBatch(const char* textureName)
{
    if (textureName == nullptr || textureName[0] == '\0') {
        return -1;
    }
    // Batches are only ever appended between clears, so an index returned here keeps naming the
    // same texture until ClearDecalBatches.
    for (size_t index = 0; index < m_Batches.size(); ++index) {
        if (m_Batches[index].textureName == textureName) {
            return int32_t(index);
        }
    }
    SmartPtr<CTextureWrapper> texture;
    texture.Attach(GetDecalTexture(textureName));
    // No batch is made without a wrapper. One that exists but is not loaded still gets a batch,
    // which drawing skips until IsLoaded is true.
    if (!texture) {
        return -1;
    }
    SDecalBatch batch;
    batch.textureName = textureName;
    batch.texture = texture;
    m_Batches.push_back(std::move(batch));
    return int32_t(m_Batches.size() - 1);
}

int32_t CDecalGraphicBatchManager::ResolveBatch(int32_t index, const char* textureName)
{
    if (index == -1) {
        return index;
    }
    // The name is compared as well as the range, because after a clear the same index can belong
    // to another texture. For example, a decal that kept index 3 when only one batch has been made
    // again fails 3 < 1 and is looked up by name. The sign test comes before the cast, which would
    // turn a negative index into a huge one.
    if (index >= 0 && size_t(index) < m_Batches.size() && textureName != nullptr &&
        m_Batches[size_t(index)].textureName == textureName) {
        return index;
    }
    return FindOrAddBatch(textureName);
}

HRESULT CDecalGraphicBatchManager::AddDecal(CDecalGraphic* decal, int32_t batchIndex, int32_t reload,
                                            const char* textureName)
{
    if (decal == nullptr) {
        return E_FAIL;
    }
    // An index outside the list queues nothing and takes no reference, yet is no error, so decals
    // without a texture pass through quietly.
    if (batchIndex < 0 || size_t(batchIndex) >= m_Batches.size()) {
        return S_OK;
    }
    SDecalBatch& batch = m_Batches[size_t(batchIndex)];
    // Paired with the Release in ConsumeQueuedDecals or ClearDecalBatches. A decal added twice
    // holds two references and is drawn twice.
    decal->AddRef();
    batch.decals.push_back(decal);
    if (reload != 0) {
        // The batch gives up its old wrapper before the name is looked up again. If the fetch
        // yields null, the batch stays but is skipped when drawing, and its decals are still
        // consumed.
        batch.texture = SmartPtr<CTextureWrapper>();
        batch.texture.Attach(GetDecalTexture(textureName));
    }
    return S_OK;
}

void CDecalGraphicBatchManager::ConsumeQueuedDecals()
{
    if (!GetDecalBatchConsume()) {
        return;
    }
    for (SDecalBatch& batch : m_Batches) {
        for (CDecalGraphic* decal : batch.decals) {
            decal->Release();
        }
        // Only the list is emptied; the batch and its texture stay, so indices kept by decals
        // remain valid for the next frame.
        batch.decals.clear();
    }
}

// Moves each channel from 1 towards the pulse colour by the intensity and takes the smallest.
// Colour (0.5, 0.8, 1) at intensity 0.5 gives 0.75, 0.9 and 1, so the result is 0.75. Nothing is
// clamped.
float CDecalGraphicBatchManager::ChoosePulseBrightness()
{
    const float i = GetSpellWorldEffectIntensity();
    const SDefColor c = GetSpellWorldEffectColor1();
    return std::min({(c.r - 1.0f) * i + 1.0f, (c.g - 1.0f) * i + 1.0f, (c.b - 1.0f) * i + 1.0f});
}

HRESULT CDecalGraphicBatchManager::RenderDecalBatches(IRenderContext* context, int32_t clothMapPass)
{
    SmartPtr<IGFXEffect> effect;
    // Fetched on each call, since a reload can put a new effect object behind the same wrapper.
    if (m_Effect && m_Effect->IsLoaded()) {
        effect.Attach(m_Effect->GetEffectObject());
    }
    if (!m_Handles) {
        m_Handles.reset(new (std::nothrow) SDecalEffectHandles());
    }
    if (!effect || !m_Handles) {
        // Nothing can draw this frame; the decals come back with the next.
        ConsumeQueuedDecals();
        return E_FAIL;
    }
    SDecalEffectHandles& handles = *m_Handles;
    // Values set in this block are sent once per effect object, not per frame. A new object starts
    // without them, so they must follow each lookup.
    if (!m_ParametersFetched || handles.lookedUpIn != effect.Get()) {
        LookUpDecalEffectHandles(effect.Get(), handles);
        BindDecalTexture(handles.transparencyMap, m_MaskTexture.Get());
        SetDecalFloat(handles.clothMapLevel, IsBasicMode() ? 0.0f : DECAL_CLOTH_MAP_LEVEL);
        m_ParametersFetched = true;
    }
    // Either technique missing stops the draw, even if this call would have chosen the other.
    if (!handles.diffuse || !handles.clothMap) {
        ConsumeQueuedDecals();
        return E_FAIL;
    }

    if (const ICamera* camera = GetDecalBatchCamera(context)) {
        GFXVector3 eye;
        GFXVector3 target;
        camera->GetEye(&eye);
        camera->GetTarget(&target);
        const float eyePosition[3] = {eye.x, eye.y, eye.z};
        SetDecalFloats(handles.cameraPosition, eyePosition, 3);
        const float dx = target.x - eye.x;
        const float dy = target.y - eye.y;
        const float dz = target.z - eye.z;
        // The fog planes are multiples of the distance from eye to target, so fog scales with the
        // zoom. With the eye at (0, 30, 40) and the target at the origin the distance is 50, and a
        // nearPlane of 1.5 sends 75.
        const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        SetDecalFloat(handles.fogNearPlane, distance * GetDistanceFogFrame().nearPlane);
        SetDecalFloat(handles.fogFarPlane, distance * GetDistanceFogFrame().farPlane);
    }
    const SDefColor fog = GetDistanceFogFrame().color;
    const float fogColour[4] = {fog.r, fog.g, fog.b, fog.a};
    SetDecalFloats(handles.fogColour, fogColour, 4);
    SetDecalFloat(handles.fogMaxInterpolation, GetDistanceFogFrame().maxInterpolation);

    CRenderStateManager* states = GetRenderStateManager();
    // The push and the pop of each decal's world matrix must get the same flag, so it is settled
    // once before the loop.
    const bool apply = states != nullptr && states->GetRenderer() != nullptr;
    const CSectorMapper* mapper = CSectorMapper::GetCurrentSectorMapper();
    const bool editor = GetGameContext().GetGameType() == DECAL_BATCH_EDITOR_GAME_TYPE;
    // Chosen once for all decals of the call. The pointer is borrowed; m_Handles keeps the
    // technique alive.
    IGFXEffectTechnique* technique =
        !editor && IsClothMapShown() ? handles.clothMap.Get() : handles.diffuse.Get();

    for (SDecalBatch& batch : m_Batches) {
        // Reset before the texture test, so a skipped batch reports 0 rather than the count of an
        // earlier draw.
        batch.drawn = 0;
        if (!batch.texture || !batch.texture->IsLoaded()) {
            continue;
        }
        BindDecalTexture(handles.textureDiffuse, batch.texture.Get());
        if (handles.brightness) {
            SetDecalFloat(handles.brightness, ChoosePulseBrightness());
        }
        if (IRenderer* renderer = states != nullptr ? states->GetRenderer() : nullptr) {
            renderer->SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLELIST);
        }
        for (CDecalGraphic* decal : batch.decals) {
            GFXMatrix world;
            decal->GetWorldMatrix(&world);
            // Bound as the scene binds a deferred node: its whole placement.
            if (states != nullptr) {
                // Pushed before the pass test, so skipped decals push too; the pop therefore
                // stands outside that test to keep the stack balanced.
                states->PushWorldMatrix(&world, apply);
                SetDecalMatrix(handles.worldViewProjection, GFXMatrixMultiply(world, *states->GetViewProjection()));
            }
            SetDecalMatrix(handles.world, world);
            const int32_t level = decal->GetDecalLODLevel();
            // Level -1 draws in both passes. Otherwise the decal's kind must match the pass: with
            // clothMapPass 0 an ordinary decal gives false == false and is drawn, while a
            // cloth-map decal gives true == false and is skipped.
            if (level == -1 || decal->IsClothMapDecal() == (clothMapPass != 0)) {
                const SDefColor colour = decal->GetDecalColor();
                const float colourModulation[4] = {colour.r, colour.g, colour.b, colour.a};
                SetDecalFloats(handles.colourModulation, colourModulation, 4);
                if (handles.tileCentre) {
                    float centre[3] = {0.0f, 0.0f, 0.0f};
                    if (mapper != nullptr) {
                        // Elements 12 and 14 are the matrix's x and z translation, so the tile's Y
                        // comes from world z. Going to a tile and back gives decals on the same
                        // tile the same centre and mask index. Without a mapper the centre stays
                        // at the origin.
                        const int32_t tileX = mapper->PositionToTileX(world.m[12]);
                        const int32_t tileY = mapper->PositionToTileY(world.m[14]);
                        centre[0] = float(mapper->TileXToWorld(tileX, true));
                        centre[2] = float(mapper->TileYToWorld(tileY, true));
                    }
                    SetDecalFloats(handles.tileCentre, centre, 3);
                    SetDecalFloat(handles.maskIndex, GetFOWMaskIndexAt(centre));
                }
                // The effect takes opacity, so the transparency is inverted: 0.25 becomes an alpha
                // of 0.75.
                SetDecalFloat(handles.alpha, 1.0f - decal->GetFOWTransparency());
                decal->SetDecalTechnique(technique);
                decal->RenderDecal(context);
                ++batch.drawn;
            }
            if (states != nullptr) {
                states->PopWorldMatrix(apply);
            }
        }
    }
    // Also releases decals this pass skipped. A second pass over the same queue therefore needs
    // the consume switch off during the first.
    ConsumeQueuedDecals();
    return S_OK;
}

void CDecalGraphicBatchManager::ClearDecalBatches()
{
    for (SDecalBatch& batch : m_Batches) {
        for (CDecalGraphic* decal : batch.decals) {
            decal->Release();
        }
        batch.decals.clear();
        batch.texture = SmartPtr<CTextureWrapper>();
    }
    // Indices held by decals are stale from here on; ResolveBatch finds or makes their batches
    // again.
    m_Batches.clear();
}

HRESULT CDecalGraphicBatchManager::RebindDecalTransparencyMask()
{
    // Works on the handles already looked up. Before the first lookup there is nothing to bind to,
    // and RenderDecalBatches binds the mask itself when it makes one.
    if (!m_Handles || !m_Handles->transparencyMap || !m_MaskTexture) {
        return S_OK;
    }
    return BindDecalTexture(m_Handles->transparencyMap, m_MaskTexture.Get());
}

const SDecalBatch* CDecalGraphicBatchManager::GetBatch(int32_t index) const
{
    // The pointer leads into the vector, so it must not be kept across a FindOrAddBatch that
    // appends or a ClearDecalBatches.
    return index >= 0 && size_t(index) < m_Batches.size() ? &m_Batches[size_t(index)] : nullptr;
}

HRESULT InitializeDecalGraphicBatchManager()
{
    // The test and the later store are separate steps, so creation relies on a single thread
    // calling this.
    if (g_DecalBatchManager.load() != nullptr) {
        return E_FAIL;
    }
    CDecalGraphicBatchManager* manager = new (std::nothrow) CDecalGraphicBatchManager();
    if (manager == nullptr) {
        return E_OUTOFMEMORY;
    }
    // The reference owned by the global pointer, given back in ReleaseDecalGraphicBatchManager.
    manager->AddRef();
    // Published before the effect is asked for, so the manager exists even when the load result is
    // a failure. Draws made until the effect is loaded return E_FAIL and consume their queue.
    g_DecalBatchManager = manager;
    return manager->LoadDecalEffect();
}

CDecalGraphicBatchManager* GetDecalGraphicBatchManager()
{
    return g_DecalBatchManager.load();
}

HRESULT ClearDecalBatches()
{
    CDecalGraphicBatchManager* manager = g_DecalBatchManager.load();
    if (manager == nullptr) {
        return E_FAIL;
    }
    manager->ClearDecalBatches();
    return S_OK;
}

HRESULT RebindDecalTransparencyMask()
{
    CDecalGraphicBatchManager* manager = g_DecalBatchManager.load();
    return manager != nullptr ? manager->RebindDecalTransparencyMask() : S_OK;
}

HRESULT RenderDecalBatches(IRenderContext* context, int32_t clothMapPass)
{
    CDecalGraphicBatchManager* manager = g_DecalBatchManager.load();
    if (manager == nullptr) {
        return E_FAIL;
    }
    return manager->RenderDecalBatches(context, clothMapPass);
}

// While off, draws leave the queues in place and newly added decals join them, so it has to be
// turned on again for the lists to shrink.
void SetDecalBatchConsume(bool consume)
{
    g_DecalBatchConsume = consume;
}

bool GetDecalBatchConsume()
{
    return g_DecalBatchConsume.load();
}

void ReleaseDecalGraphicBatchManager()
{
    // The pointer is taken out in one step before the release, so later callers see null and a
    // second call does nothing. Pointers borrowed earlier hold no reference and must no longer be
    // used.
    CDecalGraphicBatchManager* manager = g_DecalBatchManager.exchange(nullptr);
    if (manager != nullptr) {
        manager->Release();
    }
}
