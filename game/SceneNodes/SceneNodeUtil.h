#pragma once

#include <cstdint>
#include <string>

class CTextureWrapper;
class IScene;
class ISceneNodeBatch;

// The shared batches of the game's graphics, found by a key naming what
// they draw and made on a miss: every graphic asking with equal arguments
// in one run draws through one batch. A batch made here is held three
// times: by the caller, by the batch map (engine/SceneNodeRegistry.h) and
// by the scene; the registry's collection drops it once only the map
// holds it.
//
// Each FindOrCreate returns the batch with one reference for the caller
// (released when the caller no longer draws through it), or null for a
// null scene or when the batch could not be made ("WARNING: <function> -
// out of memory"; nothing is entered, so a later call tries again). When
// two threads miss the same key at once, both get the batch entered first.
//
// Threads: any thread that initialises graphics; see the registry.

// The unmanaged-texture flag is part of the key: a batch drawing a texture
// the program renders is never shared with one loading a file of that name.
ISceneNodeBatch* FindOrCreateBillboardBatch(IScene* scene, uint32_t batchId, uint32_t sortKey,
                                            const char* textureName, const char* effectName,
                                            int32_t unmanagedTexture);
// A path-line batch (PathLineBatch.h) under the billboard's key: the
// movement path lines ask with id 20, sort key 2, "Gfx//Path_Dot.png" and
// "Gfx//fx//fxo//pathline_batch.fxo".
ISceneNodeBatch* FindOrCreatePathLineBatch(IScene* scene, uint32_t batchId, uint32_t sortKey,
                                           const char* textureName, const char* effectName,
                                           int32_t unmanagedTexture);
// An animated-leaf batch (AnimatedLeafBatch.h) keyed by the scene, ids,
// texture, effect, offset and speed; a batch made here takes the level of
// detail (truncated toward zero) and fogs toward the world's fog-of-war
// fade colour. The leaf nodes ask with id 7, sort key 13 and level 5.
ISceneNodeBatch* FindOrCreateAnimatedLeafBatch(IScene* scene, uint32_t batchId, uint32_t sortKey,
                                               const char* textureName, const char* effectName,
                                               float animationOffset, float animationSpeed, float lodIndex);
// A batch found is handed to the scene again: the scene ignores one it
// holds and takes back one it had dropped.
ISceneNodeBatch* FindOrCreateQuadBatch(IScene* scene, uint32_t batchId, uint32_t sortKey, const char* textureName,
                                       const char* effectName, int32_t quadFlag);
// A forest-icon batch (ForestIconBatch.h) under the quad's key: the
// cloth-map icons ask with id 0 and the icon set's draw order as sort key.
ISceneNodeBatch* FindOrCreateForestIconBatch(IScene* scene, uint32_t batchId, uint32_t sortKey,
                                             const char* textureName, const char* effectName);
// colours holds colourCount RGBA quadruples (at most 18 are used); null
// stands for that many opaque whites. texture may be null. Each light
// colour is RGBA. With addToScene the batch, found or made, is handed to
// the scene. A batch made here is a game model batch (OrvaneModelBatch.h)
// fogging toward the world's fog-of-war fade colour.
ISceneNodeBatch* FindOrCreateModelBatch(IScene* scene, uint32_t batchId, uint32_t sortKey, const char* modelName,
                                        const char* effectName, CTextureWrapper* texture, const float* colours,
                                        uint32_t colourCount, const float ambient[4], const float diffuse[4],
                                        const float rimLight0[4], const float rimLight1[4], int32_t addToScene);

// The keys. Null strings are taken as empty; "%p" makes them equal only
// for equal scenes within one run.
std::string FormatBillboardBatchKey(const IScene* scene, uint32_t batchId, uint32_t sortKey, const char* textureName,
                                    const char* effectName, int32_t unmanagedTexture);
std::string FormatQuadBatchKey(const IScene* scene, uint32_t batchId, uint32_t sortKey, const char* textureName,
                               const char* effectName);
// Ends with one term a colour: its ARGB packing as a signed number, so
// opaque white gives "-1".
std::string FormatModelBatchKey(const IScene* scene, uint32_t batchId, uint32_t sortKey, const char* modelName,
                                const char* effectName, const char* textureName, const float* colours,
                                uint32_t colourCount, const float ambient[4], const float diffuse[4],
                                const float rimLight0[4], const float rimLight1[4]);
// The level of detail is no part of it: it only gates the batch's sway,
// and the leaves show and hide by their own levels.
std::string FormatAnimatedLeafBatchKey(const IScene* scene, uint32_t batchId, uint32_t sortKey,
                                       const char* textureName, const char* effectName, float animationOffset,
                                       float animationSpeed);

// A colour channel as a byte: 255 from 1 up, 0 from 0 down, else rounded.
uint32_t PackColourChannel(float channel);
// The most colours a model batch takes.
constexpr uint32_t MAX_MODEL_BATCH_COLOURS = 18;
