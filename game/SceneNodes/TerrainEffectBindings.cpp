/*
 * Ties terrain drawing to its effect by name: technique records become names, pass names become
 * kinds, and parameter names become handles. LookUp has to fill the handles first, because the
 * writing helpers pass over a null handle silently. WriteTerrainTextureLayers then spreads a
 * texture set over the effect's numbered texture passes, writes the share of each pass that has
 * work and marks it in the allowed flags. MakeTerrainSkipList joins those flags, for the plain and
 * the fade layers, with the pass kinds and the fog, grid and one-pass settings into the list of
 * passes to leave out.
 */
#include "game/SceneNodes/TerrainEffectBindings.h"

#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXTexture.h"
#include "game/SceneNodes/TerrainTextureSet.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

namespace
{
// Indexed by record, so the order is fixed. In the first eight, adding 1 picks NoFog, 2 picks
// NoWater and 4 picks DiffuseLayer over LandLayer: record 6 = 4 + 2 is DiffuseLayer_NoWater.
const char* const TERRAIN_TECHNIQUE_NAMES[TERRAIN_TECHNIQUE_COUNT] = {
    "DrawTerrain_ClothMap_LandLayer",
    "DrawTerrain_ClothMap_LandLayer_NoFog",
    "DrawTerrain_ClothMap_LandLayer_NoWater",
    "DrawTerrain_ClothMap_LandLayer_NoWater_NoFog",
    "DrawTerrain_ClothMap_DiffuseLayer",
    "DrawTerrain_ClothMap_DiffuseLayer_NoFog",
    "DrawTerrain_ClothMap_DiffuseLayer_NoWater",
    "DrawTerrain_ClothMap_DiffuseLayer_NoWater_NoFog",
    "DrawTerrain_RenderNormals",
    "DrawTerrain_DepthRender",
    "HWBatching20_OutlineRender",
    "DrawTerrain_TextureNormal",
    "DrawTerrain_TextureNormalAnimationFade",
    "DrawTerrain_FogOfWar",
};

struct STerrainPassName
{
    const char* name;
    int32_t kind;
};

// Kinds of the numbered passes run without gaps, because MakeTerrainSkipList subtracts the first
// kind of a group to index its allowed flags. FadeTexturePass03 is kind 7, two past
// FadeTexturePass01, and so reads flag 2 of the fade row.
const STerrainPassName TERRAIN_PASS_NAMES[] = {
    {"TexturePass01", 0},     {"TexturePass02", 1},     {"TexturePass03", 2},
    {"TexturePass04", 3},     {"TexturePass05", 4},     {"FadeTexturePass01", 5},
    {"FadeTexturePass02", 6}, {"FadeTexturePass03", 7}, {"FadeTexturePass04", 8},
    {"FadeTexturePass05", 9}, {"FogOfWarPass", TERRAIN_PASS_FOG_OF_WAR}, {"GridPass", TERRAIN_PASS_GRID},
    {"DistanceFogPass", TERRAIN_PASS_DISTANCE_FOG},
};

// Attach takes over the reference that came with the returned pointer instead of adding a second
// one.
void LookUpTerrainParameter(IGFXEffect* effect, const char* name, SmartPtr<IGFXEffectParameter>& out)
{
    out.Attach(effect->GetParameterByName(name));
}

void SetTerrainPassCount(const SmartPtr<IGFXEffectParameter>& parameter, int32_t value)
{
    if (parameter) {
        parameter->SetInt(value);
    }
}

// An empty slot binds none: the effect is shared, and a slot must not keep
// another sector's texture.
void BindTerrainLayerTexture(const SmartPtr<IGFXEffectParameter>& parameter, CTextureWrapper* texture)
{
    if (!parameter) {
        return;
    }
    // Held in a local so that the device texture stays referenced until the parameter has been
    // set.
    SmartPtr<IGFXTexture> device;
    if (texture != nullptr) {
        device.Attach(texture->GetTexture());
    }
    parameter->SetTexture(device.Get());
}
} // namespace

// Null for a record outside the table, so the caller has to check before using the name.
const char* GetTerrainTechniqueName(int32_t record)
{
    return record >= 0 && record < TERRAIN_TECHNIQUE_COUNT ? TERRAIN_TECHNIQUE_NAMES[record] : nullptr;
}

// Compares without regard to case. A null or unlisted name gives TERRAIN_PASS_OTHER rather than an
// error, so an effect may contain passes this table does not know.
int32_t GetTerrainPassKind(const char* passName)
{
    if (passName == nullptr) {
        return TERRAIN_PASS_OTHER;
    }
    for (const STerrainPassName& entry : TERRAIN_PASS_NAMES) {
        if (strcasecmp(entry.name, passName) == 0) {
            return entry.kind;
        }
    }
    return TERRAIN_PASS_OTHER;
}

// Pass is counted from 1 and takes what the earlier passes left, up to its own limit. With 7 blend
// maps and 20 textures at 3 and 9 per pass, pass 1 gets 3 and 9, pass 2 gets 3 and 9, and pass 3
// gets 1 and 2.
STerrainPassCounts GetTerrainPassCounts(int32_t pass, int32_t blendMapCount, int32_t textureCount,
                                        int32_t blendMapsPerPass, int32_t texturesPerPass)
{
    STerrainPassCounts counts;
    if (pass < 1) {
        return counts;
    }
    // 64-bit products: a count from a bad set must not wrap into a share.
    const int64_t blendLeft = int64_t(blendMapCount) - int64_t(pass - 1) * blendMapsPerPass;
    const int64_t texturesLeft = int64_t(textureCount) - int64_t(pass - 1) * texturesPerPass;
    // The lower bound turns an overdrawn remainder into 0. The inner max keeps the upper bound
    // from falling below the lower one, for which std::clamp is undefined.
    counts.blendMaps = int32_t(std::clamp<int64_t>(blendLeft, 0, std::max(blendMapsPerPass, 0)));
    counts.textures = int32_t(std::clamp<int64_t>(texturesLeft, 0, std::max(texturesPerPass, 0)));
    return counts;
}

// Works without a set too: both counts are then 0, pass 1 is still written with zero shares and
// allowed, and the texture loops never touch the null pointer.
void WriteTerrainTextureLayers(STerrainEffectParameters& p, const CTerrainTextureSet* set, bool fade,
                               bool shaderModel3, uint8_t allowed[TERRAIN_TEXTURE_PASSES])
{
    // The limits per pass and the number of passes go together: shader model 3 reaches 4 x 9 = 36
    // textures, the other path 5 x 6 = 30.
    const int32_t blendPerPass = shaderModel3 ? 3 : 2;
    const int32_t texturesPerPass = shaderModel3 ? 9 : 6;
    const int32_t passes = shaderModel3 ? 4 : 5;
    const int32_t blendCount = set != nullptr ? set->GetBlendTextureCount() : 0;
    const int32_t textureCount = set != nullptr ? set->GetGroundTextureCount() : 0;
    auto& counts = fade ? p.fadePassCounts : p.texturePassCounts;
    // Cleared first, since the loop sets flags but never resets them; under shader model 3 the
    // fifth flag is not visited at all and stays 0.
    std::fill(allowed, allowed + TERRAIN_TEXTURE_PASSES, uint8_t(0));
    for (int32_t pass = 1; pass <= passes; ++pass) {
        // Pass 1 always; a later one only with textures left for it, else
        // it keeps its earlier values and is not drawn.
        if (pass > 1 && textureCount <= (pass - 1) * texturesPerPass) {
            continue;
        }
        // Textures alone decide whether a later pass runs. With 20 textures at 9 per pass, pass 3
        // runs as 20 > 18 and pass 4 is passed over as 20 <= 27, even if blend maps were left.
        const STerrainPassCounts share =
            GetTerrainPassCounts(pass, blendCount, textureCount, blendPerPass, texturesPerPass);
        SetTerrainPassCount(counts[pass - 1][0], share.blendMaps);
        SetTerrainPassCount(counts[pass - 1][1], share.textures);
        allowed[pass - 1] = 1;
    }
    // The fade set's slots follow the plain set's in the same handle arrays, so both sets can be
    // bound at once.
    const int32_t blendBase = fade ? CTerrainTextureSet::MAX_BLEND_TEXTURES : 0;
    const int32_t groundBase = fade ? CTerrainTextureSet::MAX_GROUND_TEXTURES : 0;
    // The cap keeps a larger count from running out of the plain slots into the fade slots, or
    // past the fade slots.
    for (int32_t i = 0; i < std::min(blendCount, int32_t(CTerrainTextureSet::MAX_BLEND_TEXTURES)); ++i) {
        BindTerrainLayerTexture(p.blendTextures[blendBase + i], set->GetBlendTexture(i, 0));
    }
    for (int32_t i = 0; i < std::min(textureCount, int32_t(CTerrainTextureSet::MAX_GROUND_TEXTURES)); ++i) {
        BindTerrainLayerTexture(p.groundTextures[groundBase + i], set->GetGroundTexture(i, 0));
    }
}

// Gives one byte per entry of kinds, in the same order, with 1 meaning skip. The first index of
// allowed is 0 for the plain layers and 1 for the fade layers, as filled by two runs of
// WriteTerrainTextureLayers.
std::vector<uint8_t> MakeTerrainSkipList(const std::vector<int32_t>& kinds, int32_t fogState, int32_t gridOn,
                                         int32_t oneTexturePass, const uint8_t allowed[2][TERRAIN_TEXTURE_PASSES])
{
    std::vector<uint8_t> skip;
    skip.reserve(kinds.size());
    for (const int32_t kind : kinds) {
        bool draw = true;
        // The comparison is strict, so the first texture pass is drawn whatever its flag says; the
        // fade branch treats its first pass alike.
        if (kind > TERRAIN_PASS_TEXTURE1 && kind < TERRAIN_PASS_FADE_TEXTURE1) {
            draw = allowed[0][kind - TERRAIN_PASS_TEXTURE1] != 0;
        } else if (kind > TERRAIN_PASS_FADE_TEXTURE1 && kind < TERRAIN_PASS_FOG_OF_WAR) {
            draw = allowed[1][kind - TERRAIN_PASS_FADE_TEXTURE1] != 0;
        } else if (kind == TERRAIN_PASS_FOG_OF_WAR) {
            draw = fogState != 2;
        } else if (kind == TERRAIN_PASS_GRID) {
            // The opposite fog condition to the branch above: the grid pass and the fog-of-war
            // pass are never both drawn.
            draw = fogState == 2 && gridOn != 0;
        } else if (kind == TERRAIN_PASS_DISTANCE_FOG) {
            draw = oneTexturePass == 0;
        }
        skip.push_back(draw ? 0 : 1);
    }
    return skip;
}

// A null effect leaves the handles as they were. Names count from 1 while the arrays count from 0,
// so pass 0 looks up iTexturePass01_NumBlendmaps.
void STerrainEffectParameters::LookUp(IGFXEffect* effect, bool shaderModel3)
{
    if (effect == nullptr) {
        return;
    }
    // The longest name built here, iFadeTexturePass05_NumBlendmaps, takes 31 characters and the
    // terminator.
    char name[48];
    for (int32_t pass = 0; pass < TERRAIN_TEXTURE_PASSES; ++pass) {
        std::snprintf(name, sizeof(name), "iTexturePass%02d_NumBlendmaps", int(pass + 1));
        // Slot 0 of a pass holds the blend map count and slot 1 the texture count, the order in
        // which WriteTerrainTextureLayers writes them.
        LookUpTerrainParameter(effect, name, texturePassCounts[pass][0]);
        std::snprintf(name, sizeof(name), "iTexturePass%02d_NumTextures", int(pass + 1));
        LookUpTerrainParameter(effect, name, texturePassCounts[pass][1]);
        std::snprintf(name, sizeof(name), "iFadeTexturePass%02d_NumBlendmaps", int(pass + 1));
        LookUpTerrainParameter(effect, name, fadePassCounts[pass][0]);
        std::snprintf(name, sizeof(name), "iFadeTexturePass%02d_NumTextures", int(pass + 1));
        LookUpTerrainParameter(effect, name, fadePassCounts[pass][1]);
    }
    // Covers the plain and the fade slots in one run of numbers; the effect has to number its fade
    // textures straight after the plain ones. These names carry no leading zero, unlike the pass
    // names.
    for (int32_t i = 0; i < TERRAIN_BLEND_PARAMETERS; ++i) {
        std::snprintf(name, sizeof(name), "BlendTexture%d", int(i + 1));
        LookUpTerrainParameter(effect, name, blendTextures[i]);
    }
    for (int32_t i = 0; i < TERRAIN_GROUND_PARAMETERS; ++i) {
        std::snprintf(name, sizeof(name), "GroundTexture%d", int(i + 1));
        LookUpTerrainParameter(effect, name, groundTextures[i]);
    }
    for (int32_t i = 0; i < 3; ++i) {
        std::snprintf(name, sizeof(name), "vFogScroll%d", int(i + 1));
        LookUpTerrainParameter(effect, name, fogScroll[i]);
        std::snprintf(name, sizeof(name), "vFogLayerOffset%d", int(i + 1));
        LookUpTerrainParameter(effect, name, fogLayerOffset[i]);
    }
    struct SNamedHandle
    {
        const char* name;
        SmartPtr<IGFXEffectParameter>* handle;
    };
    // Pairs a name in the effect with the member of this object that receives its handle. The
    // table holds addresses of members, so it is built anew on each call and not kept.
    const SNamedHandle named[] = {
        {"bOneTexturePass", &oneTexturePass},
        {"fFadeValue", &fadeValue},
        {"fTerrainAnimValue", &terrainAnimValue},
        {"fCurrentTime", &currentTime},
        {"mWorldViewProjection", &worldViewProjection},
        {"mViewMatrix", &viewMatrix},
        {"fNearPlane", &nearPlane},
        {"fFarPlane", &farPlane},
        {"vEyePos", &eyePosition},
        {"cameraPosition", &cameraPosition},
        {"vFogColor", &fogColour},
        {"fFogNearPlane", &fogNearPlane},
        {"fFogFarPlane", &fogFarPlane},
        {"fFogMaxInterpolation", &fogMaxInterpolation},
        {"blendCoordScalar", &blendCoordScalar},
        {"fBlendCoordOffset", &blendCoordOffset},
        {"GroundNormal1", &groundNormal},
        {"fogCoordScalar", &fogCoordScalar},
        {"fogCoordOffset", &fogCoordOffset},
        {"vFOWTexStart", &fowTextureStart},
        {"vFOWTexScale", &fowTextureScale},
        {"FogOfWarTexture1", &fogOfWarTexture1},
        {"FogOfWarTexture2", &fogOfWarTexture2},
        {"FogOfWarClothTexture", &fogOfWarClothTexture},
        {"FogOfWarMap1", &fogOfWarMap1},
        {"FogOfWarMap2", &fogOfWarMap2},
        {"bFogOfWarFading", &fogOfWarFading},
        {"fFogOfWarFadeValue", &fogOfWarFadeValue},
        {"vFogLayerScales", &fogLayerScales},
        {"fClothMapFogOfWarBrightness", &clothMapFogBrightness},
        {"bEnableGrid", &enableGrid},
        {"vGridTextureScales", &gridTextureScales},
        {"GridTexture", &gridTexture},
        {"PassableTerrainTexture", &passableTexture},
        {"EnvironmentColorsTexture", &environmentTexture},
        {"vEnvironmentMapScale", &environmentMapScale},
        {"vEnvironmentMapOffset", &environmentMapOffset},
        {"bEnableNormalmapping", &enableNormalMapping},
        {"lightDirection", &lightDirection},
        {"lightDiffuse", &lightDiffuse},
        {"lightAmbient", &lightAmbient},
        {"sectionPosition", &sectionPosition},
        {"currentLOD", &currentLOD},
        {"morphValue", &morphValue},
        {"waterLevel", &waterLevel},
        {"vTerrainTileRate", &terrainTileRate},
        {"fTerrainNormalCoordScalar", &normalCoordScalar},
        {"fTerrainNormalCoordOffset", &normalCoordOffset},
        {"TerrainNormalmap", &terrainNormalmap},
        {"TerrainNormalmap2", &terrainNormalmap2},
        {"vSectorStart", &sectorStart},
        {"vSectorSize", &sectorSize},
        {"bIsEdgeSector", &isEdgeSector},
        {"vEdgeScales", &edgeScales},
    };
    for (const SNamedHandle& entry : named) {
        LookUpTerrainParameter(effect, entry.name, *entry.handle);
    }
    // A shader model 2 effect has no rim lights: these stay null.
    if (shaderModel3) {
        LookUpTerrainParameter(effect, "vRimLightDir0", rimLightDirection0);
        LookUpTerrainParameter(effect, "vRimLightDir1", rimLightDirection1);
        LookUpTerrainParameter(effect, "RimLightDiffuse0", rimLightDiffuse0);
        LookUpTerrainParameter(effect, "RimLightDiffuse1", rimLightDiffuse1);
    }
}
