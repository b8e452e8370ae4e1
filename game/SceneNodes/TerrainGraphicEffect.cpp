// The terrain's effect and fixed textures: which effect file the device
// takes, and the techniques, pass kinds and parameters bound when the device has made it.
#include "game/SceneNodes/TerrainGraphic.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXCaps.h"
#include "engine/Renderer/GFXEffectTypes.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/ResourceManager.h"
#include "game/OrvaneShell.h"
#include "game/SceneNodes/TerrainEffectBindings.h"
#include "game/Shell/WorldLighting.h"
#include "game/Shell/WorldTint.h"

#include <atomic>
#include <memory>

namespace
{
const char* const TERRAIN_EFFECT_SM2 = "gfx/fx/fxo/terrain_shaders.fxo";
const char* const TERRAIN_EFFECT_SM3 = "gfx/fx/fxo/terrain_shaders_3_0.fxo";
// The major and minor version in the low 16 bits of a shader version word.
constexpr uint32_t TERRAIN_SHADER_MODEL_3 = 0x0300;

// Which fixed textures or techniques have been reported missing: every
// sector asks for the same ones, and one line a name is enough.
std::atomic<uint32_t> g_TerrainMissingTextures{0};
// One bit for each technique record, set by its index, so a record index must stay below 32:
// shifting 1u by 32 or more is undefined.
std::atomic<uint32_t> g_TerrainMissingTechniques{0};

// The old mask comes back from the same atomic step that sets the bit, so when several threads
// report one name at once, a single caller gets true. Bit 3 gives the mask 8: the first call sees
// 0 and returns true, the next sees 8 and returns false.
bool FirstTerrainReport(std::atomic<uint32_t>& reported, uint32_t bit)
{
    return (reported.fetch_or(1u << bit) & (1u << bit)) == 0;
}

// A file texture through the cache, made in its reload task; null (logged
// once a name) when the index knows no such file.
void LoadTerrainFixedTexture(CResourceManager* resources, const char* name, uint32_t bit,
                             SmartPtr<CTextureWrapper>& out)
{
    // A texture already held is kept, so calling LoadTextures again only asks for the ones still
    // missing.
    if (out) {
        return;
    }
    out.Attach(resources->GetTexture(name, true, true, true));
    if (!out && FirstTerrainReport(g_TerrainMissingTextures, bit)) {
        EchoDebugMessage("WARNING: CTerrainGraphic::LoadTextures - no texture '%s'; the terrain draws without it",
                         name);
    }
}

// Makes the shared record on first use and returns the caller's own pointer. LoadEffect and
// LoadTextures both go through here, so either may run first.
std::shared_ptr<STerrainEffectResources>& TakeTerrainEffectResources(
    std::shared_ptr<STerrainEffectResources>& resources)
{
    if (!resources) {
        resources = std::make_shared<STerrainEffectResources>();
    }
    return resources;
}
} // namespace

// Returns 1 when an effect is held and 0 when none could be had. BindEffect depends on this having
// succeeded, as it reads both the effect and the shader model flag stored here.
int32_t CTerrainGraphic::LoadEffect()
{
    STerrainEffectResources& held = *TakeTerrainEffectResources(m_EffectResources);
    // Leaving here also keeps shaderModel3 as it was when the held effect was chosen, so the flag
    // and the file go on matching.
    if (held.effect) {
        return 1;
    }
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        EchoDebugMessage("ERROR: CTerrainGraphic::LoadEffect - no resource manager, sector %ld-%ld draws nothing",
                         long(m_SectorX), long(m_SectorZ));
        return 0;
    }
    // With no draw manager both stay 0, which falls through to the shader model 2 file.
    uint32_t vertexShader = 0;
    uint32_t pixelShader = 0;
    if (CDrawManager* drawManager = GetDrawManager()) {
        // The high half of the word is dropped before comparing: 0xFFFE0300 becomes 0x0300.
        // Unmasked, the high bits would make any such word pass the test below.
        vertexShader = drawManager->GetDeviceCaps().vertexShaderVersion & 0xFFFFu;
        pixelShader = drawManager->GetDeviceCaps().pixelShaderVersion & 0xFFFFu;
    }
    // Both stages must reach 3.0. A vertex version of 0x0300 with a pixel version of 0x0200 still
    // takes the shader model 2 file.
    const bool shaderModel3 = vertexShader >= TERRAIN_SHADER_MODEL_3 && pixelShader >= TERRAIN_SHADER_MODEL_3;
    held.shaderModel3 = shaderModel3 ? 1 : 0;
    held.effect.Attach(resources->GetEffect(shaderModel3 ? TERRAIN_EFFECT_SM3 : TERRAIN_EFFECT_SM2, true, true));
    // The resource manager has said why; the render answers E_FAIL until
    // a later set-up finds the file.
    return held.effect ? 1 : 0;
}

// Returns 1 on every path: a missing texture is logged and left null, and does not count as a
// failure.
int32_t CTerrainGraphic::LoadTextures()
{
    STerrainEffectResources& held = *TakeTerrainEffectResources(m_EffectResources);
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        return 1;
    }
    // The number passed with each name is its bit in the missing-texture mask. Two names sharing a
    // number would silence each other's warning, so a new texture needs a number of its own below
    // 32.
    if (IsTerrainNormalMappingEnabled() != 0) {
        LoadTerrainFixedTexture(resources, "gfx/terrain/MountNormalTest.png", 0, held.mountNormal);
    }
    if (!IsBasicMode()) {
        LoadTerrainFixedTexture(resources, "gfx/terrain/heightmap0001.png", 1, held.heightMap1);
        LoadTerrainFixedTexture(resources, "gfx/terrain/heightmap0002.png", 2, held.heightMap2);
    }
    LoadTerrainFixedTexture(resources, "gfx/Map_Parchment_Tile.png", 3, held.parchmentTile);
    LoadTerrainFixedTexture(resources, "gfx/Map_Parchment_Tile_Fog.png", 4, held.parchmentFogTile);
    LoadTerrainFixedTexture(resources, "gfx/Map_Parchment_Tile_Water.png", 5, held.parchmentWaterTile);
    LoadTerrainFixedTexture(resources, "gfx/terrain/Grid0001.png", 6, held.grid);
    return 1;
}

// Fills the technique and parameter tables from the loaded effect, then sets the light values. On
// either early return m_TechniqueBindingNeeded is left untouched, so a binding that was due stays
// due.
int32_t CTerrainGraphic::BindEffect()
{
    GFX_THREAD_ONLY();
    if (!m_EffectResources || !m_EffectResources->effect) {
        return 0;
    }
    STerrainEffectResources& held = *m_EffectResources;
    SmartPtr<IGFXEffect> effect;
    effect.Attach(held.effect->GetEffectObject());
    if (!effect) {
        return 0;
    }
    // A technique the file lacks does not stop the binding: its record keeps a null technique and
    // an empty pass list, and the others are still bound.
    for (int32_t record = 0; record < TERRAIN_TECHNIQUE_COUNT; ++record) {
        STerrainTechniqueRecord& technique = held.techniques[record];
        technique.technique.Attach(effect->GetTechniqueByName(GetTerrainTechniqueName(record)));
        ClassifyTechniquePasses(technique);
        if (!technique.technique && FirstTerrainReport(g_TerrainMissingTechniques, uint32_t(record))) {
            EchoDebugMessage("WARNING: CTerrainGraphic::BindEffect - the terrain effect has no technique '%s'; "
                             "the terrain draws nothing with it",
                             GetTerrainTechniqueName(record));
        }
    }
    // Starts from a fresh set, so no parameter found in an earlier effect object outlives this
    // look-up.
    held.parameters = STerrainEffectParameters();
    held.parameters.LookUp(effect.Get(), held.shaderModel3 != 0);

    STerrainEffectParameters& p = held.parameters;
    SDefVector3 direction;
    GetDefaultWorldTerrainLightDir(direction);
    const float lightDirection[3] = {direction.x, direction.y, direction.z};
    // Each light parameter may be absent from the effect file, so each is tested before it is set.
    if (p.lightDirection) {
        p.lightDirection->SetFloatArray(lightDirection, 3);
    }
    if (p.lightDiffuse) {
        p.lightDiffuse->SetFloatArray(GetLightDiffuse(), 4);
    }
    if (p.lightAmbient) {
        // Only the ambient colour is blended with the world tint here; the diffuse colour above
        // goes in as it is.
        const float* ambient = GetLightAmbient();
        const SDefColor tinted = BlendWithWorldTintKeepAlpha(ambient[0], ambient[1], ambient[2], ambient[3]);
        const float values[4] = {tinted.r, tinted.g, tinted.b, tinted.a};
        p.lightAmbient->SetFloatArray(values, 4);
    }
    // Cleared last, once the techniques, parameters and light values are all in place.
    m_TechniqueBindingNeeded = 0;
    return 1;
}

// Fills passKinds so that entry n describes pass n of the technique.
void CTerrainGraphic::ClassifyTechniquePasses(STerrainTechniqueRecord& record)
{
    // Emptied before the null test, so a technique that is no longer found does not keep the kinds
    // of an earlier one.
    record.passKinds.clear();
    IGFXEffectTechnique* technique = record.technique.Get();
    if (technique == nullptr) {
        return;
    }
    const uint32_t passes = technique->GetPassCount();
    record.passKinds.reserve(passes);
    for (uint32_t index = 0; index < passes; ++index) {
        // The component's own name is made up ("technique - Pass #n"): the
        // file's pass name is in its description.
        IGFXEffectPass* pass = technique->GetPass(index, false);
        GFXPassDesc desc;
        // A pass that cannot be described still gets an entry, made from a null name. Skipping it
        // would shift the kinds of the passes after it.
        const bool described = pass != nullptr && SUCCEEDED(pass->GetDesc(&desc));
        record.passKinds.push_back(GetTerrainPassKind(described ? desc.name.c_str() : nullptr));
    }
}
