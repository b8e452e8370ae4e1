#pragma once

#include <cstdint>
#include <vector>

class CCharacterGraphic;
class CEffectAttachment;
class IScene;

// A texture for one material of a character: ids 18 and above are ignored
// by the graphic; an empty or null name is skipped.
struct SCharacterMaterialTexture
{
    int32_t materialId = 0;
    const char* textureName = nullptr;
};

// Builds the animated model of a unit, a champion, a tile-design creature
// or a preview model: the character graphic with its textures, material
// colours, world lighting and the animation files of its animation pack
// (resolved through the animation definitions), initialised in the scene,
// registered and named "CharacterGraphic_" and the model's file name. One
// reference for the caller, one for the registry; null without a scene
// (logged) or when memory runs out (logged) or Initialize fails (silent).
//
// The arguments keep the order of the game's callers:
//  scene; modelFile and secondFile (the separate skeleton, null or empty:
//  none); eyesTexture (material 13); crestTexture (may be null);
//  lightMapName (may be null or empty); modelScale; animationPack (null or
//  empty: no pack, and the engine node loads no animation of its own);
//  effectFile; unused; colours and colourCount (four floats each, may be
//  null); shadowHeightMapKind; bobAmplitude (0: no bob); scaleOnZoom;
//  shadowsEnabled; materialTextureCount and materialTextures; blinkEnabled;
//  shadowTexture; userValue (stored for the caller); attachments (effects on
//  bones, may be null); the seven values of a turning preview: spin
//  speeds x, y, z (radians per second), start angles x, y, z (radians) and
//  scale, making a CRotatingCharacterGraphic when one of the speeds is
//  0.001 or more in magnitude, else a plain character; ignoreUnitScale.
//
// Threads: the thread that owns the scene.
CCharacterGraphic* CreateCharacterGraphic(IScene* scene, const char* modelFile, const char* secondFile,
                                          const char* eyesTexture, const char* crestTexture,
                                          const char* lightMapName, float modelScale, const char* animationPack,
                                          const char* effectFile, int32_t unused, const float (*colours)[4],
                                          int32_t colourCount, int32_t shadowHeightMapKind, float bobAmplitude,
                                          int32_t scaleOnZoom, int32_t shadowsEnabled, int32_t materialTextureCount,
                                          const SCharacterMaterialTexture* materialTextures, int32_t blinkEnabled,
                                          const char* shadowTexture, int32_t userValue,
                                          const std::vector<CEffectAttachment*>* attachments, float rotation0,
                                          float rotation1, float rotation2, float rotation3, float rotation4,
                                          float rotation5, float rotation6, int32_t ignoreUnitScale);

// Queues the animation files of the pack on the node, logging missing
// packs, sub packs and animations and duplicate sub-pack types (the
// factory's step; open for tests). Only types 0 .. 160 are checked for
// duplicates; a sub pack of no known type is queued unchecked.
void QueueCharacterAnimationPack(CCharacterGraphic* node, const char* animationPack);
