#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/IGFXEffect.h"

#include <cstdint>
#include <vector>

class CEffectWrapper;
class CTerrainTextureSet;
class CTextureWrapper;

// What the terrain draws with when the device has made its effect: the 14
// techniques with the kind of each of their passes, and a handle for every
// parameter the render writes. The effect is shared by every sector, so the
// handles of each sector name the same parameters.
//
// Threads: bound and used on the rendering thread only.

// The kind of a pass, by its name (compared without regard to case).
enum ETerrainPassKind : int32_t
{
    TERRAIN_PASS_TEXTURE1 = 0,   // ... TERRAIN_PASS_TEXTURE1 + 4 for "TexturePass05"
    TERRAIN_PASS_FADE_TEXTURE1 = 5,   // ... + 4 for "FadeTexturePass05"
    TERRAIN_PASS_FOG_OF_WAR = 10,
    TERRAIN_PASS_GRID = 11,
    TERRAIN_PASS_DISTANCE_FOG = 12,
    TERRAIN_PASS_OTHER = 13,
};

// The records in their fixed order.
enum ETerrainTechnique : int32_t
{
    TERRAIN_TECHNIQUE_CLOTH_LAND,
    TERRAIN_TECHNIQUE_CLOTH_LAND_NO_FOG,
    TERRAIN_TECHNIQUE_CLOTH_LAND_NO_WATER,
    TERRAIN_TECHNIQUE_CLOTH_LAND_NO_WATER_NO_FOG,
    TERRAIN_TECHNIQUE_CLOTH_DIFFUSE,
    TERRAIN_TECHNIQUE_CLOTH_DIFFUSE_NO_FOG,
    TERRAIN_TECHNIQUE_CLOTH_DIFFUSE_NO_WATER,
    TERRAIN_TECHNIQUE_CLOTH_DIFFUSE_NO_WATER_NO_FOG,
    TERRAIN_TECHNIQUE_RENDER_NORMALS,
    TERRAIN_TECHNIQUE_DEPTH_RENDER,
    TERRAIN_TECHNIQUE_OUTLINE_RENDER,
    TERRAIN_TECHNIQUE_TEXTURE_NORMAL,
    TERRAIN_TECHNIQUE_TEXTURE_NORMAL_ANIMATION_FADE,
    TERRAIN_TECHNIQUE_FOG_OF_WAR,
    TERRAIN_TECHNIQUE_COUNT,
};

constexpr int32_t TERRAIN_TEXTURE_PASSES = 5;
constexpr int32_t TERRAIN_BLEND_PARAMETERS = 20;    // 1..10 the current set, 11..20 the next
constexpr int32_t TERRAIN_GROUND_PARAMETERS = 60;   // 1..30 the current set, 31..60 the next

// The technique's name in the effect file; null outside the records.
const char* GetTerrainTechniqueName(int32_t record);
// A null name is an other pass.
int32_t GetTerrainPassKind(const char* passName);

// How much of a texture set one texture pass draws.
struct STerrainPassCounts
{
    int32_t blendMaps = 0;
    int32_t textures = 0;
};

// Pass p (from 1) of a set of blendMapCount blend maps and textureCount
// ground textures, when a pass takes up to blendMapsPerPass and
// texturesPerPass: each count what is left for the pass, at most its share.
STerrainPassCounts GetTerrainPassCounts(int32_t pass, int32_t blendMapCount, int32_t textureCount,
                                        int32_t blendMapsPerPass, int32_t texturesPerPass);

struct STerrainEffectParameters;

// Writes a texture set into the effect: the current set (fade false) into
// the texture passes' counts, blend textures 1..10 and ground textures
// 1..30, the next one into the fade passes' and 11..20, 31..60. Shader
// model 3 takes 3 blend maps and 9 textures a pass over 4 passes, model 2
// 2 and 6 over 5. Pass 1 is always written; a later pass only when
// textures are left for it, else it keeps its earlier values. allowed[p]
// is 1 for each pass p + 1 written (to be drawn). A null set counts
// nothing.
void WriteTerrainTextureLayers(STerrainEffectParameters& p, const CTerrainTextureSet* set, bool fade,
                               bool shaderModel3, uint8_t allowed[TERRAIN_TEXTURE_PASSES]);

// The skip list of a technique's passes (1: not drawn), from their kinds:
// texture pass 1, fade pass 1 and other passes always drawn; the later
// texture and fade passes when allowed ([0] the texture passes, [1] the
// fade passes, by pass - 1); the fog-of-war pass unless the fog state is 2;
// the grid pass only in fog state 2 with the grid on; the distance-fog
// pass unless one texture pass drew it.
std::vector<uint8_t> MakeTerrainSkipList(const std::vector<int32_t>& kinds, int32_t fogState, int32_t gridOn,
                                         int32_t oneTexturePass, const uint8_t allowed[2][TERRAIN_TEXTURE_PASSES]);

// One technique and the kind of each of its passes, in pass order.
struct STerrainTechniqueRecord
{
    SmartPtr<IGFXEffectTechnique> technique;
    std::vector<int32_t> passKinds;
};

// A parameter the effect lacks keeps a null handle.
struct STerrainEffectParameters
{
    // [pass][0] the blend-map count, [pass][1] the texture count.
    SmartPtr<IGFXEffectParameter> texturePassCounts[TERRAIN_TEXTURE_PASSES][2];
    SmartPtr<IGFXEffectParameter> fadePassCounts[TERRAIN_TEXTURE_PASSES][2];
    SmartPtr<IGFXEffectParameter> oneTexturePass;
    SmartPtr<IGFXEffectParameter> fadeValue;
    SmartPtr<IGFXEffectParameter> terrainAnimValue;
    SmartPtr<IGFXEffectParameter> currentTime;
    SmartPtr<IGFXEffectParameter> worldViewProjection;
    SmartPtr<IGFXEffectParameter> viewMatrix;
    SmartPtr<IGFXEffectParameter> nearPlane;
    SmartPtr<IGFXEffectParameter> farPlane;
    SmartPtr<IGFXEffectParameter> eyePosition;
    SmartPtr<IGFXEffectParameter> cameraPosition;
    SmartPtr<IGFXEffectParameter> fogColour;
    SmartPtr<IGFXEffectParameter> fogNearPlane;
    SmartPtr<IGFXEffectParameter> fogFarPlane;
    SmartPtr<IGFXEffectParameter> fogMaxInterpolation;
    SmartPtr<IGFXEffectParameter> blendCoordScalar;
    SmartPtr<IGFXEffectParameter> blendCoordOffset;
    SmartPtr<IGFXEffectParameter> blendTextures[TERRAIN_BLEND_PARAMETERS];
    SmartPtr<IGFXEffectParameter> groundTextures[TERRAIN_GROUND_PARAMETERS];
    SmartPtr<IGFXEffectParameter> groundNormal;
    SmartPtr<IGFXEffectParameter> fogCoordScalar;
    SmartPtr<IGFXEffectParameter> fogCoordOffset;
    SmartPtr<IGFXEffectParameter> fowTextureStart;
    SmartPtr<IGFXEffectParameter> fowTextureScale;
    SmartPtr<IGFXEffectParameter> fogOfWarTexture1;
    SmartPtr<IGFXEffectParameter> fogOfWarTexture2;
    SmartPtr<IGFXEffectParameter> fogOfWarClothTexture;
    SmartPtr<IGFXEffectParameter> fogOfWarMap1;
    SmartPtr<IGFXEffectParameter> fogOfWarMap2;
    SmartPtr<IGFXEffectParameter> fogOfWarFading;
    SmartPtr<IGFXEffectParameter> fogOfWarFadeValue;
    SmartPtr<IGFXEffectParameter> fogScroll[3];
    SmartPtr<IGFXEffectParameter> fogLayerOffset[3];
    SmartPtr<IGFXEffectParameter> fogLayerScales;
    SmartPtr<IGFXEffectParameter> clothMapFogBrightness;
    SmartPtr<IGFXEffectParameter> enableGrid;
    SmartPtr<IGFXEffectParameter> gridTextureScales;
    SmartPtr<IGFXEffectParameter> gridTexture;
    SmartPtr<IGFXEffectParameter> passableTexture;
    SmartPtr<IGFXEffectParameter> environmentTexture;
    SmartPtr<IGFXEffectParameter> environmentMapScale;
    SmartPtr<IGFXEffectParameter> environmentMapOffset;
    SmartPtr<IGFXEffectParameter> enableNormalMapping;
    SmartPtr<IGFXEffectParameter> lightDirection;
    SmartPtr<IGFXEffectParameter> lightDiffuse;
    SmartPtr<IGFXEffectParameter> lightAmbient;
    SmartPtr<IGFXEffectParameter> rimLightDirection0;
    SmartPtr<IGFXEffectParameter> rimLightDirection1;
    SmartPtr<IGFXEffectParameter> rimLightDiffuse0;
    SmartPtr<IGFXEffectParameter> rimLightDiffuse1;
    SmartPtr<IGFXEffectParameter> sectionPosition;
    SmartPtr<IGFXEffectParameter> currentLOD;
    SmartPtr<IGFXEffectParameter> morphValue;
    SmartPtr<IGFXEffectParameter> waterLevel;
    SmartPtr<IGFXEffectParameter> terrainTileRate;
    SmartPtr<IGFXEffectParameter> normalCoordScalar;
    SmartPtr<IGFXEffectParameter> normalCoordOffset;
    SmartPtr<IGFXEffectParameter> terrainNormalmap;
    SmartPtr<IGFXEffectParameter> terrainNormalmap2;
    SmartPtr<IGFXEffectParameter> sectorStart;
    SmartPtr<IGFXEffectParameter> sectorSize;
    SmartPtr<IGFXEffectParameter> isEdgeSector;
    SmartPtr<IGFXEffectParameter> edgeScales;

    // Every handle by its name; the rim-light four only with shaderModel3.
    void LookUp(IGFXEffect* effect, bool shaderModel3);
};

// A sector's effect and the fixed textures it draws with, each held with one
// reference; made by LoadEffect or LoadTextures, whichever runs first.
struct STerrainEffectResources
{
    SmartPtr<CEffectWrapper> effect;
    int32_t shaderModel3 = 0;   // which of the two effect files the effect is
    STerrainTechniqueRecord techniques[TERRAIN_TECHNIQUE_COUNT];
    STerrainEffectParameters parameters;
    SmartPtr<CTextureWrapper> mountNormal;
    SmartPtr<CTextureWrapper> heightMap1;
    SmartPtr<CTextureWrapper> heightMap2;
    SmartPtr<CTextureWrapper> parchmentTile;
    SmartPtr<CTextureWrapper> parchmentFogTile;
    SmartPtr<CTextureWrapper> parchmentWaterTile;
    SmartPtr<CTextureWrapper> grid;
};
