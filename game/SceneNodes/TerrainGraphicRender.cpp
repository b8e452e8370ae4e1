// The terrain's frame: the effect's parameters, the technique the render
// pass selector and the fog state choose, and the sector drawn pass by pass.
#include "game/SceneNodes/TerrainGraphic.h"

#include "engine/Core/PrefsOptionTable.h"
#include "engine/DrawManager.h"
#include "engine/ICamera.h"
#include "engine/IScene.h"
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
#include "engine/SectorMapper.h"
#include "game/Map/MapData.h"
#include "game/OrvaneShell.h"
#include "game/SceneNodes/CliffGraphic.h"
#include "game/SceneNodes/FogOfWarMap.h"
#include "game/SceneNodes/RoadGraphic.h"
#include "game/SceneNodes/TerrainEffectBindings.h"
#include "game/SceneNodes/TerrainLODIndices.h"
#include "game/SceneNodes/TerrainNormalmap.h"
#include "game/SceneNodes/TerrainTextureSet.h"
#include "game/Shell/DistanceFog.h"
#include "game/Shell/SpellWorldPulse.h"
#include "game/Shell/WorldLighting.h"
#include "game/Shell/WorldTint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr int32_t TERRAIN_OPTION_DRAW_GRID = 1;
constexpr int32_t TERRAIN_OPTION_CLOTH_FOG_BRIGHTNESS = 21;
// A percentage, used when there is no option table: 20 reaches the effect as 0.2.
constexpr int32_t TERRAIN_DEFAULT_CLOTH_FOG_BRIGHTNESS = 20;
// The time an animation-free sector reports, in seconds: long past any fade.
constexpr float TERRAIN_IDLE_ANIMATION_TIME = 10000.0f;
// At or below this intensity a spell counts as absent and the light colours are sent unmixed.
constexpr float TERRAIN_SPELL_THRESHOLD = 0.001f;
constexpr float TERRAIN_PI = 3.14159265358979f;

// One pair of values the effect holds for every sector at once: written
// again only when it changes. The pair is compared, not its product: with
// an offset of 0 every scale has the product 0 and none would be written.
struct STerrainPairCache
{
    // Makes the first pair count as new even when it is 0 and 0, which would otherwise equal the
    // starting values.
    bool valid = false;
    float first = 0.0f;
    float second = 0.0f;

    // True means the caller has to write the pair now. It is recorded at once, so a caller that
    // took true and did not write would leave the effect with the old values until the pair
    // changes.
    bool Take(float a, float b)
    {
        if (valid && a == first && b == second) {
            return false;
        }
        valid = true;
        first = a;
        second = b;
        return true;
    }
};

// The rendering thread's caches of the shared effect; forgotten when an
// effect is bound, whose parameters hold nothing written by us yet.
struct STerrainRenderCaches
{
    // Each cache stands for one pair of parameters across all sectors, so neighbours that share a
    // tile rate cause a single write.
    STerrainPairCache tileRate;
    STerrainPairCache fogCoords;
    STerrainPairCache blendCoords;
};

// One instance without a lock, returned by reference so that assigning to the result resets every
// cache together.
STerrainRenderCaches& TerrainRenderCaches()
{
    static STerrainRenderCaches caches;
    return caches;
}

// The setters skip a null parameter, so callers need not check whether the effect has it.
void SetTerrainFloat(const SmartPtr<IGFXEffectParameter>& parameter, float value)
{
    if (parameter) {
        parameter->SetFloat(value);
    }
}

void SetTerrainFloats(const SmartPtr<IGFXEffectParameter>& parameter, const float* values, uint32_t count)
{
    if (parameter) {
        parameter->SetFloatArray(values, count);
    }
}

void SetTerrainBool(const SmartPtr<IGFXEffectParameter>& parameter, bool value)
{
    if (parameter) {
        parameter->SetBool(value ? 1 : 0);
    }
}

// Binds the texture, or none for a null or unloaded one: the effect is
// shared, and a slot must not keep another sector's texture.
void BindTerrainTexture(const SmartPtr<IGFXEffectParameter>& parameter, CTextureWrapper* texture)
{
    if (!parameter) {
        return;
    }
    // Stays null when no texture is given, and setting that null is what empties the slot.
    SmartPtr<IGFXTexture> device;
    if (texture != nullptr) {
        device.Attach(texture->GetTexture());
    }
    parameter->SetTexture(device.Get());
}

// Binds only when there is a texture to bind.
void BindTerrainTextureIfAny(const SmartPtr<IGFXEffectParameter>& parameter, CTextureWrapper* texture)
{
    // With a null texture the slot keeps what it held, unlike the function above, which would
    // clear it.
    if (texture != nullptr) {
        BindTerrainTexture(parameter, texture);
    }
}

// colour + amount x (target - colour), per component.
void MoveTerrainColour(const float colour[4], const SDefColor& target, float amount, float out[4])
{
    // Alpha moves along with the colour. From 0.8 towards 0.4 by an amount of 0.25 gives 0.7; the
    // amount is not limited here.
    const float to[4] = {target.r, target.g, target.b, target.a};
    for (int32_t i = 0; i < 4; ++i) {
        out[i] = colour[i] + amount * (to[i] - colour[i]);
    }
}

ICamera* GetTerrainRenderCamera(IRenderContext* scene)
{
    auto* view = dynamic_cast<IScene*>(scene);
    if (view == nullptr) {
        return nullptr;
    }
    // With the graphics thread only the render copy holds this frame's view.
    ICamera* camera = view->GetRenderCamera();
    // Falls back to the scene's ordinary camera when there is no render copy.
    return camera != nullptr ? camera : view->GetCamera();
}
} // namespace

// Settles the fog fade and the level of detail, writes the shared parameters, lets one set-up
// method pick the technique, and then draws the ground, cliff tops and roads. Returns 1 when map
// data, mapper or scene is missing and E_FAIL when the effect is not usable.
HRESULT CTerrainGraphic::Render(IRenderContext* scene)
{
    if (!m_MapData || m_Mapper == nullptr || scene == nullptr) {
        return 1;
    }
    // The selector is kept beside the pass derived from it: the pass steers the set-up, while
    // cliffs, roads and the draw statistics go by the selector. A basic sector asked for 0 is thus
    // set up as 2 but still reports as 0.
    const int32_t selector = GetTerrainRenderPass();
    // A basic sector is a flat quad without ground textures or blend maps:
    // its ground is the cloth map's diffuse layer, which the ground pass
    // draws too (else the basic world map would show nothing but in the
    // cloth map). Its normals, depth and outline draw nothing.
    const int32_t pass = IsBasicMode() && selector == 0 ? 2 : selector;
    if (IsBasicMode() && pass != 1 && pass != 2) {
        return 0;
    }
    CPrefsOptionTable* options = GetPrefsOptionTable();
    // The set-up methods take this by reference and may clear it, which is why the grid parameters
    // are written only after them.
    int32_t gridOn = options != nullptr ? options->GetBoolOption(TERRAIN_OPTION_DRAW_GRID) : 0;
    // The fog pair as the update left it. The fade is started once:
    // restarted every frame it would never end.
    SmartPtr<CTextureWrapper> fogTexture;
    SmartPtr<CTextureWrapper> nextFogTexture;
    bool fogFading = false;
    float fogFadeValue = 0.0f;
    {
        // Under the lock the flags, the fade time and both textures are taken as one consistent
        // set. The local references keep the textures alive once the lock is released, even if the
        // members are replaced meanwhile.
        std::lock_guard<std::mutex> hold(m_FogTextureLock);
        if (m_NextFogTextureWaiting != 0 && m_FogFadeActive == 0) {
            m_FogFadeActive = 1;
            m_FogFadeTime = 0.0f;
        }
        fogTexture = m_FogTexture;
        nextFogTexture = m_NextFogTexture;
        // A fade also needs a second texture; with the flag alone the current fog map is shown
        // unblended.
        fogFading = m_FogFadeActive != 0 && m_NextFogTexture;
        fogFadeValue = GetTerrainFogFadeValue(m_FogFadeTime, m_FogFadeLength);
    }

    ICamera* camera = GetTerrainRenderCamera(scene);
    GFXVector3 eye = {0.0f, 0.0f, 0.0f};
    GFXVector3 target = {0.0f, 0.0f, 0.0f};
    if (camera != nullptr) {
        camera->GetEye(&eye);
        camera->GetTarget(&target);
    }
    const float eyePosition[3] = {eye.x, eye.y, eye.z};
    // Both updates come before the level and morph values are sent to the effect. Without a camera
    // they get null rather than the origin, which would look like a real eye position.
    UpdateLevelOfDetail(camera != nullptr ? eyePosition : nullptr);
    UpdateEdgeMask(camera != nullptr ? eyePosition : nullptr);

    CRenderStateManager* states = GetRenderStateManager();
    GFXMatrix worldViewProjection;
    if (states != nullptr) {
        worldViewProjection = *states->GetWorldViewProjection();
    }

    // Checked only now, so the fog fade and the level of detail are kept up to date in frames
    // where the effect is not loaded yet.
    if (!m_EffectResources || !m_EffectResources->effect || !m_EffectResources->effect->IsLoaded()) {
        return E_FAIL;
    }
    STerrainEffectResources& held = *m_EffectResources;
    SmartPtr<IGFXEffect> effect;
    effect.Attach(held.effect->GetEffectObject());
    if (!effect) {
        return E_FAIL;
    }
    // Binding has to precede the first parameter write. A failed binding gives up the frame before
    // anything is drawn.
    if (m_TechniqueBindingNeeded != 0) {
        if (BindEffect() == 0) {
            return E_FAIL;
        }
        TerrainRenderCaches() = STerrainRenderCaches();
    }
    STerrainEffectParameters& p = held.parameters;
    STerrainRenderCaches& caches = TerrainRenderCaches();

    const int32_t lastX = m_Mapper->GetSectorsAcross() - 1;
    const int32_t lastZ = m_Mapper->GetSectorsDown() - 1;
    // The first sector of an axis gives -1, the last 1 and those between 0: with four across, -1,
    // 0, 0, 1. On an axis with one sector the first test wins and gives -1.
    const float edgeScales[2] = {m_SectorX == 0 ? -1.0f : (m_SectorX == lastX ? 1.0f : 0.0f),
                                 m_SectorZ == 0 ? -1.0f : (m_SectorZ == lastZ ? 1.0f : 0.0f)};
    SetTerrainFloats(p.edgeScales, edgeScales, 2);
    SetTerrainBool(p.isEdgeSector, edgeScales[0] != 0.0f || edgeScales[1] != 0.0f);

    const int32_t brightness = options != nullptr ? options->GetIntOption(TERRAIN_OPTION_CLOTH_FOG_BRIGHTNESS)
                                                  : TERRAIN_DEFAULT_CLOTH_FOG_BRIGHTNESS;
    SetTerrainFloat(p.clothMapFogBrightness, float(brightness) / 100.0f);
    SetTerrainFloat(p.nearPlane, camera != nullptr ? camera->GetNearPlane() : 0.0f);
    SetTerrainFloat(p.farPlane, camera != nullptr ? camera->GetFarPlane() : 0.0f);
    SetTerrainFloats(p.eyePosition, eyePosition, 3);
    const float toTarget[3] = {target.x - eye.x, target.y - eye.y, target.z - eye.z};
    const float distance = std::sqrt(toTarget[0] * toTarget[0] + toTarget[1] * toTarget[1] + toTarget[2] * toTarget[2]);
    // The fog planes are multiples of the distance from the eye to its target, so the fog moves
    // out as the camera does: at distance 200 a near value of 1.5 starts it at 300.
    SetTerrainFloat(p.fogNearPlane, distance * GetDistanceFogFrame().nearPlane);
    SetTerrainFloat(p.fogFarPlane, distance * GetDistanceFogFrame().farPlane);
    SetTerrainFloat(p.fogMaxInterpolation, GetDistanceFogFrame().maxInterpolation);
    const SDefColor fog = GetDistanceFogFrame().color;
    const float fogColour[4] = {fog.r, fog.g, fog.b, fog.a};
    SetTerrainFloats(p.fogColour, fogColour, 4);

    // The terrain-change animation: the map model has no switch to turn it
    // off, so an active section timer is the animation.
    float animationTime = TERRAIN_IDLE_ANIMATION_TIME;
    float animationValue = 1.0f;
    const uint32_t sx = uint32_t(m_SectorX);
    const uint32_t sz = uint32_t(m_SectorZ);
    if (m_AnimationActive != 0) {
        animationTime = m_MapData->GetSectionTimerElapsed(sx, sz);
        const float duration = m_MapData->GetSectionTimerDuration(sx, sz);
        // A duration of 0 counts as finished and avoids the division.
        const float phase = duration > 0.0f ? animationTime / duration : 1.0f;
        // Turns the phase into a curve that is slow at both ends: 0 gives 0, a quarter about 0.15,
        // a half 0.5 and 1 gives 1.
        animationValue = (std::sin(phase * TERRAIN_PI - TERRAIN_PI / 2.0f) + 1.0f) / 2.0f;
    }
    // Waiting textures are swapped in only when no animation runs, since a running one still
    // blends old with new. It happens before the set-up below asks for texture sets and normals,
    // so this frame already uses the result.
    if (IsSwapPending() != 0 && m_AnimationActive == 0) {
        SwapPendingTextures();
    }
    SetTerrainFloat(p.currentTime, animationTime);
    // Heights and textures fade under separate flags; for the one that is not fading, 1 stands for
    // the finished state.
    SetTerrainFloat(p.terrainAnimValue, m_AnimationActive != 0 && m_HeightFade != 0 ? animationValue : 1.0f);
    SetTerrainFloat(p.fadeValue, m_AnimationActive != 0 && m_TextureFade != 0 ? animationValue : 1.0f);

    const float tileRate[2] = {GetTerrainTileRateX(), GetTerrainTileRateZ()};
    // The parameter is tested first: otherwise the cache would record a pair that was never sent.
    if (p.terrainTileRate && caches.tileRate.Take(tileRate[0], tileRate[1])) {
        SetTerrainFloats(p.terrainTileRate, tileRate, 2);
    }

    if (IsFogDisabled() == 0) {
        // A sector with a fog map always writes this slot, even with null, so that no other
        // sector's fog shows through.
        if (m_FogOfWarMap) {
            BindTerrainTexture(p.fogOfWarMap1, fogTexture.Get());
        }
        BindTerrainTextureIfAny(p.fogOfWarTexture1, held.heightMap1.Get());
        BindTerrainTextureIfAny(p.fogOfWarTexture2, held.heightMap2.Get());
        // The second map and the fade value are written only during a fade. The flag is written
        // either way, because the shared effect would otherwise keep the last sector's.
        if (fogFading) {
            BindTerrainTexture(p.fogOfWarMap2, nextFogTexture.Get());
            SetTerrainFloat(p.fogOfWarFadeValue, fogFadeValue);
            SetTerrainBool(p.fogOfWarFading, true);
        } else {
            SetTerrainBool(p.fogOfWarFading, false);
        }
        if (m_FogOfWarMap && caches.fogCoords.Take(GetFogCoordScalar(), GetFogCoordOffset())) {
            SetTerrainFloat(p.fogCoordScalar, GetFogCoordScalar());
            SetTerrainFloat(p.fogCoordOffset, GetFogCoordOffset());
        }
    }
    // The map model animates the scroll of the three fog layers.
    for (int32_t layer = 0; layer < 3; ++layer) {
        // Each layer owns two neighbouring values, so layer 1 reads offsets 2 and 3.
        const float scroll[2] = {m_MapData->GetScrollOffset(2 * layer), m_MapData->GetScrollOffset(2 * layer + 1)};
        SetTerrainFloats(p.fogScroll[layer], scroll, 2);
        SetTerrainFloats(p.fogLayerOffset[layer], m_FogLayerOffsets[layer], 2);
    }
    SetTerrainFloats(p.fogLayerScales, m_FogLayerScales, 3);
    SetTerrainFloats(p.fowTextureStart, m_FogTextureStart, 2);
    SetTerrainFloats(p.fowTextureScale, m_FogTextureScale, 2);

    const float spell = GetSpellWorldEffectIntensity();
    SetTerrainFloats(p.lightDirection, GetLightDirection(), 3);
    if (p.lightDiffuse) {
        float diffuse[4] = {GetLightDiffuse()[0], GetLightDiffuse()[1], GetLightDiffuse()[2], GetLightDiffuse()[3]};
        // The diffuse light follows a spell only if it has a source, while the ambient light below
        // asks for a kind other than 0; one may change without the other.
        if (spell > TERRAIN_SPELL_THRESHOLD && GetSpellWorldEffectSource() != nullptr) {
            MoveTerrainColour(GetLightDiffuse(), GetSpellWorldEffectColor1(), spell, diffuse);
        }
        SetTerrainFloats(p.lightDiffuse, diffuse, 4);
    }
    if (p.lightAmbient) {
        const float* ambient = GetLightAmbient();
        // The world tint comes first, and a spell then moves the already tinted colour, so at full
        // intensity the spell's colour replaces the tint.
        const SDefColor tinted = BlendWithWorldTintKeepAlpha(ambient[0], ambient[1], ambient[2], ambient[3]);
        float values[4] = {tinted.r, tinted.g, tinted.b, tinted.a};
        if (spell > TERRAIN_SPELL_THRESHOLD && GetSpellWorldEffectKind() != 0) {
            const float base[4] = {values[0], values[1], values[2], values[3]};
            MoveTerrainColour(base, GetSpellWorldEffectColor0(), spell, values);
        }
        SetTerrainFloats(p.lightAmbient, values, 4);
    }

    const int32_t fogState = GetFogState();
    // Only the ground pass fills this and the table below; the other passes hand their zeros on to
    // the skip list.
    int32_t oneTexturePass = 0;
    uint8_t allowed[2][TERRAIN_TEXTURE_PASSES] = {};
    // Stays negative unless a set-up picks a technique, and a negative record draws no ground.
    int32_t record = -1;
    if (pass == 1 || pass == 2) {
        record = SetUpClothMapPass(pass, fogState, gridOn);
    } else if (selector == 4 || selector == 5 || selector == 6) {
        // Normals, depth and outline are drawn without the grid, whatever the option says.
        gridOn = 0;
        const float level = float(m_CurrentLOD);
        if (selector == 4) {
            if (m_Normalmap) {
                SetTerrainFloat(p.normalCoordScalar, m_Normalmap->GetCoordScale());
                SetTerrainFloat(p.normalCoordOffset, m_Normalmap->GetCoordOffset());
                SmartPtr<CTextureWrapper> normals;
                normals.Attach(GetNormalTexture());
                BindTerrainTextureIfAny(p.terrainNormalmap, normals.Get());
            }
            record = TERRAIN_TECHNIQUE_RENDER_NORMALS;
        } else {
            // Depth and outline need the sector's position and the view matrix; the normals pass
            // needs the normal map's coordinates instead.
            SetTerrainFloats(p.sectionPosition, m_BoundsMin, 3);
            if (states != nullptr && p.viewMatrix) {
                p.viewMatrix->SetMatrix(states->GetView());
            }
            record = selector == 5 ? TERRAIN_TECHNIQUE_DEPTH_RENDER : TERRAIN_TECHNIQUE_OUTLINE_RENDER;
        }
        SetTerrainFloat(p.currentLOD, level);
        SetTerrainFloat(p.morphValue, m_MorphValue);
    } else {
        record = SetUpGroundPass(fogState, spell, gridOn, oneTexturePass, allowed);
        // The parameter receives the unit direction from the eye to its target, not a position.
        // The test avoids a division by 0 when the two coincide.
        if (camera != nullptr && distance > 0.0f) {
            const float direction[3] = {toTarget[0] / distance, toTarget[1] / distance, toTarget[2] / distance};
            SetTerrainFloats(p.cameraPosition, direction, 3);
        }
    }

    SetTerrainBool(p.enableGrid, gridOn != 0);
    if (gridOn != 0) {
        // The number of tiles along a side divided by the tile rate: 16 tiles at a rate of 4 give
        // 4.
        const float gridScales[2] = {float(m_TilesPerSectorX) / tileRate[0], float(m_TilesPerSectorZ) / tileRate[1]};
        SetTerrainFloats(p.gridTextureScales, gridScales, 2);
        BindTerrainTextureIfAny(p.gridTexture, held.grid.Get());
        BindTerrainTextureIfAny(p.passableTexture, GetPassableMap());
    }
    SetTerrainFloats(p.sectorStart, m_BoundsMin, 3);
    const float sectorSize[2] = {m_BoundsMax[0] - m_BoundsMin[0], m_BoundsMax[2] - m_BoundsMin[2]};
    SetTerrainFloats(p.sectorSize, sectorSize, 2);
    if (p.worldViewProjection) {
        p.worldViewProjection->SetMatrix(&worldViewProjection);
    }
    SetTerrainFloat(p.waterLevel, GetTerrainWaterLevel());

    // The cliff tops are drawn with the ground, in the ground's streams.
    CCliffGraphic* cliffs = dynamic_cast<CCliffGraphic*>(m_CliffGraphic);
    // The scene's own render pass is a different number from the selector, and both decide below
    // how the cliffs are drawn.
    IScene* sceneGraph = dynamic_cast<IScene*>(scene);
    const int32_t renderPass = sceneGraph != nullptr ? sceneGraph->GetRenderPass() : 0;
    HRESULT result = S_OK;
    // The range check guards the array access; a record outside it means no technique.
    IGFXEffectTechnique* technique =
        record >= 0 && record < TERRAIN_TECHNIQUE_COUNT ? held.techniques[record].technique.Get() : nullptr;
    // The layout and all three vertex buffers must be loaded. If one is not, the ground is left
    // out and the result stays S_OK, while the separate cliff calls and the roads below still run.
    const bool streamsReady = m_InputLayout && m_InputLayout->IsLoaded() && m_LocalVertexBuffer &&
                              m_LocalVertexBuffer->IsLoaded() && m_SectionVertexBuffer &&
                              m_SectionVertexBuffer->IsLoaded() && m_FogMorphVertexBuffer &&
                              m_FogMorphVertexBuffer->IsLoaded();
    if (technique != nullptr && streamsReady) {
        // One entry per pass, built after the set-up because it depends on the grid, the
        // single-pass flag and the layer table settled there.
        const std::vector<uint8_t> skip =
            MakeTerrainSkipList(held.techniques[record].passKinds, fogState, gridOn, oneTexturePass, allowed);
        result = technique->Begin(0);
        if (SUCCEEDED(result)) {
            m_DrawCallsCounted = 0;
            result = DrawGeometry(technique, skip);
            // Statistics describe the ground only, and are stored before the cliff tops are drawn.
            // A pass beyond the end of the list counts as drawn: five passes with a list of 0, 1,
            // 0 give four.
            if (selector == 0) {
                int32_t drawn = 0;
                for (uint32_t pass = 0; pass < technique->GetPassCount(); ++pass) {
                    drawn += pass < skip.size() && skip[pass] != 0 ? 0 : 1;
                }
                m_LastGroundTechnique = record;
                m_LastGroundPasses = int32_t(technique->GetPassCount());
                m_LastGroundPassesDrawn = drawn;
                m_LastGroundDraws = m_DrawCallsCounted;
            }
            // Has to stay between Begin and End, because the cliff tops use the same open
            // technique and skip list. The two excluded cases have calls of their own further
            // down.
            if (selector != 2 && renderPass != 2 && cliffs != nullptr) {
                cliffs->DrawCliffTops(technique, skip);
            }
            technique->End();
        }
    }
    // When both conditions hold, the outline wins and the cloth version is not drawn.
    if (renderPass == 2 && cliffs != nullptr) {
        cliffs->DrawCliffTopsOutline();
    } else if (selector == 2 && cliffs != nullptr) {
        cliffs->DrawCliffTopsClothDiffuse();
    }
    // Roads are left out of selectors 1, 4 and 5, and also where the fog state is 0, as an
    // unexplored sector must not show them.
    if (selector != 1 && selector != 4 && selector != 5 && fogState != 0) {
        if (m_RoadGraphic) {
            m_RoadGraphic->DrawRoads(m_Scene, selector, fogState);
        }
    }
    // Reports only how the ground's technique began and drew; cliffs and roads do not affect it.
    return result;
}

// Returns the technique for a cloth map pass, chosen by the selector, by the presence of water and
// by whether the fog state is 2. It clears the grid only for selector 1.
int32_t CTerrainGraphic::SetUpClothMapPass(int32_t selector, int32_t fogState, int32_t& gridOn)
{
    STerrainEffectResources& held = *m_EffectResources;
    STerrainEffectParameters& p = held.parameters;
    // The water graphic's transparency map tells the flat cloth plane where
    // the water lies (red, first row on the far side).
    const SmartPtr<CTextureWrapper> waterTexture = GetWaterTexture();
    // The same flag decides the binding and the technique, so a water technique is picked only
    // when this sector's own water map has just been bound.
    const bool water = waterTexture && waterTexture->IsLoaded();
    if (water) {
        BindTerrainTexture(p.blendTextures[0], waterTexture.Get());
    }
    // The shared effect keeps the level and morph the last sector wrote:
    // the cloth map's own (the coarsest, fully morphed) lay it flat at the
    // water level.
    SetTerrainFloat(p.currentLOD, float(m_CurrentLOD));
    SetTerrainFloat(p.morphValue, m_MorphValue);
    if (selector == 1) {
        // Selector 1 needs only the water map, level and morph, so it returns before the parchment
        // textures are bound.
        gridOn = 0;
        if (water) {
            return fogState == 2 ? TERRAIN_TECHNIQUE_CLOTH_LAND_NO_FOG : TERRAIN_TECHNIQUE_CLOTH_LAND;
        }
        return fogState == 2 ? TERRAIN_TECHNIQUE_CLOTH_LAND_NO_WATER_NO_FOG : TERRAIN_TECHNIQUE_CLOTH_LAND_NO_WATER;
    }
    // These slots do double duty: the parchment replaces the height map that Render bound just
    // before, and the water tile takes the first ground texture's place. Later passes must bind
    // their own again.
    BindTerrainTextureIfAny(p.fogOfWarTexture1, held.parchmentTile.Get());
    BindTerrainTextureIfAny(p.fogOfWarClothTexture, held.parchmentFogTile.Get());
    BindTerrainTextureIfAny(p.groundTextures[0], held.parchmentWaterTile.Get());
    if (p.environmentTexture) {
        BindTerrainTextureIfAny(p.environmentTexture, GetEnvironmentMap());
    }
    SetTerrainFloats(p.environmentMapScale, GetEnvironmentMapScale(), 2);
    SetTerrainFloats(p.environmentMapOffset, GetEnvironmentMapOffset(), 2);
    SetTerrainFloats(p.fowTextureStart, m_FogTextureStart, 2);
    SetTerrainFloats(p.fowTextureScale, m_FogTextureScale, 2);
    if (water) {
        return fogState == 2 ? TERRAIN_TECHNIQUE_CLOTH_DIFFUSE_NO_FOG : TERRAIN_TECHNIQUE_CLOTH_DIFFUSE;
    }
    return fogState == 2 ? TERRAIN_TECHNIQUE_CLOTH_DIFFUSE_NO_WATER_NO_FOG : TERRAIN_TECHNIQUE_CLOTH_DIFFUSE_NO_WATER;
}

// Returns the ground technique and reports through its arguments whether one texture pass is
// enough and which layers each pass may draw. In the early return for unexplored ground those two
// keep the caller's zeros.
int32_t CTerrainGraphic::SetUpGroundPass(int32_t fogState, float spell, int32_t& gridOn, int32_t& oneTexturePass,
                                         uint8_t allowed[2][5])
{
    STerrainEffectResources& held = *m_EffectResources;
    STerrainEffectParameters& p = held.parameters;
    STerrainRenderCaches& caches = TerrainRenderCaches();
    // Readiness is tested before the cache, so coordinates of a section that is not ready are
    // neither sent nor remembered.
    if (IsSectionReady() != 0 && caches.blendCoords.Take(m_BlendCoordScale, m_BlendCoordOffset)) {
        SetTerrainFloat(p.blendCoordScalar, m_BlendCoordScale);
        SetTerrainFloat(p.blendCoordOffset, m_BlendCoordOffset);
    }
    // Rim lights are written only for the shader model 3 version of the effect.
    if (held.shaderModel3 != 0) {
        const SDefVector3 rim0 = GetDefaultWorldTerrainRimLightDirection0();
        const SDefVector3 rim1 = GetDefaultWorldTerrainRimLightDirection1();
        const float direction0[3] = {rim0.x, rim0.y, rim0.z};
        const float direction1[3] = {rim1.x, rim1.y, rim1.z};
        SetTerrainFloats(p.rimLightDirection0, direction0, 3);
        SetTerrainFloats(p.rimLightDirection1, direction1, 3);
        float colour0[4] = {m_RimLightColor0[0], m_RimLightColor0[1], m_RimLightColor0[2], m_RimLightColor0[3]};
        float colour1[4] = {m_RimLightColor1[0], m_RimLightColor1[1], m_RimLightColor1[2], m_RimLightColor1[3]};
        // Here the intensity alone decides, without the source or kind that the main lights ask
        // for.
        if (spell > TERRAIN_SPELL_THRESHOLD) {
            MoveTerrainColour(m_RimLightColor0, GetSpellWorldEffectColor2(), spell, colour0);
            MoveTerrainColour(m_RimLightColor1, GetSpellWorldEffectColor3(), spell, colour1);
        }
        SetTerrainFloats(p.rimLightDiffuse0, colour0, 4);
        SetTerrainFloats(p.rimLightDiffuse1, colour1, 4);
    }
    SetTerrainFloats(p.sectionPosition, m_BoundsMin, 3);
    SetTerrainFloat(p.currentLOD, float(m_CurrentLOD));
    SetTerrainFloat(p.morphValue, m_MorphValue);
    if (m_Normalmap) {
        SetTerrainFloat(p.normalCoordScalar, m_Normalmap->GetCoordScale());
        SetTerrainFloat(p.normalCoordOffset, m_Normalmap->GetCoordOffset());
    }
    SmartPtr<CTextureWrapper> normals;
    normals.Attach(GetNormalTexture());
    SmartPtr<CTextureWrapper> nextNormals;
    nextNormals.Attach(GetNextNormalTexture());
    // During an animation the current normals move to the second slot and the next ones take the
    // first. If there are no next ones, both slots hold the same map, and a blend between them
    // changes nothing.
    if (m_AnimationActive != 0 && normals) {
        BindTerrainTexture(p.terrainNormalmap2, normals.Get());
        BindTerrainTexture(p.terrainNormalmap, nextNormals ? nextNormals.Get() : normals.Get());
    } else {
        BindTerrainTextureIfAny(p.terrainNormalmap, normals.Get());
    }
    const int32_t normalMapping = IsTerrainNormalMappingEnabled();
    SetTerrainBool(p.enableNormalMapping, normalMapping != 0);
    if (normalMapping != 0) {
        BindTerrainTextureIfAny(p.groundNormal, held.mountNormal.Get());
    }

    // State 0 counts only while fog is enabled. Returning here saves fetching texture sets for
    // ground that shows no texture.
    if (IsFogDisabled() == 0 && fogState == 0) {
        // Nothing of the sector is explored: it is drawn black, gridless.
        gridOn = 0;
        return TERRAIN_TECHNIQUE_FOG_OF_WAR;
    }
    const bool shaderModel3 = held.shaderModel3 != 0;
    SmartPtr<CTerrainTextureSet> current;
    current.Attach(GetTextureSet());
    // Without a set yet every pass counts nothing and the ground is drawn
    // plain until the texture task has made one.
    WriteTerrainTextureLayers(p, current.Get(), false, shaderModel3, allowed[0]);
    const int32_t textureCount = current ? current->GetGroundTextureCount() : 0;
    const int32_t texturesPerPass = shaderModel3 ? 9 : 6;
    // One pass holds 9 textures with shader model 3 and 6 without: 9 fit and 10 do not, or 6 fit
    // and 7 do not. No set counts as 0 and so as a single pass.
    oneTexturePass = textureCount < texturesPerPass + 1 ? 1 : 0;
    SetTerrainBool(p.oneTexturePass, oneTexturePass != 0);
    SmartPtr<CTerrainTextureSet> next;
    next.Attach(GetNextTextureSet());
    // The fade needs both the running animation and a next set. It then overrides the single-pass
    // choice already sent, however few textures the current set has, and fills the second row of
    // the table from the next set.
    if (m_AnimationActive != 0 && next) {
        SetTerrainBool(p.oneTexturePass, false);
        oneTexturePass = 0;
        WriteTerrainTextureLayers(p, next.Get(), true, shaderModel3, allowed[1]);
        return TERRAIN_TECHNIQUE_TEXTURE_NORMAL_ANIMATION_FADE;
    }
    return TERRAIN_TECHNIQUE_TEXTURE_NORMAL;
}

// Gives the figures of the last ground pass that was drawn with selector 0. Any pointer may be
// null, and each value is loaded by itself, not as a group.
void CTerrainGraphic::GetLastGroundDraw(int32_t* technique, int32_t* passes, int32_t* passesDrawn,
                                        int32_t* draws) const
{
    if (technique != nullptr) {
        *technique = m_LastGroundTechnique.load();
    }
    if (passes != nullptr) {
        *passes = m_LastGroundPasses.load();
    }
    // Passes marked in the skip list are left out here, so this can be lower than the number of
    // passes.
    if (passesDrawn != nullptr) {
        *passesDrawn = m_LastGroundPassesDrawn.load();
    }
    // Covers the sector's own geometry, without the cliff tops.
    if (draws != nullptr) {
        *draws = m_LastGroundDraws.load();
    }
}
