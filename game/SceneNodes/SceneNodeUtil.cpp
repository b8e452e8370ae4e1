/*
 * Lets scene nodes share batches: a request is turned into a text key, the registry is searched
 * for it, and a batch is made only when none is found. A new batch gets its order and settings, is
 * initialised, and only then enters the registry, where another thread may have been quicker. The
 * scene's address is part of each key, which keeps the batches of different live scenes apart. The
 * finders return the batch with a reference for the caller, or null without a scene or memory.
 */
#include "game/SceneNodes/SceneNodeUtil.h"

#include "engine/Batching/BillboardBatch.h"
#include "engine/Batching/QuadBatch.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/IScene.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/SceneNodeRegistry.h"
#include "game/Defs/DefValueTypes.h"
#include "game/SceneNodes/AnimatedLeafBatch.h"
#include "game/SceneNodes/ForestIconBatch.h"
#include "game/SceneNodes/OrvaneModelBatch.h"
#include "game/SceneNodes/PathLineBatch.h"
#include "game/Shell/WorldLighting.h"

#include <algorithm>
#include <vector>

namespace
{
// Passing null for %s is undefined, so a missing name is written as empty text. A null name and an
// empty one therefore lead to the same key.
const char* BatchKeyText(const char* text)
{
    return text != nullptr ? text : "";
}

// Opaque white, used for missing colours both in the keys and in the lights of the batches.
const float BATCH_KEY_WHITE[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// The key and the batch must both go through this default. If only one did, a batch could be found
// under a key that describes other lights. The result points to the caller's array or to the
// constant and is not to be freed.
const float* BatchColourOrWhite(const float* colour)
{
    return colour != nullptr ? colour : BATCH_KEY_WHITE;
}

// The head every key starts with: scene, ids, texture and effect.
std::string FormatBatchKeyHead(const IScene* scene, uint32_t batchId, uint32_t sortKey, const char* textureName,
                               const char* effectName)
{
    // With batch id 7, sort key 3, texture "a" and effect "b" the head is the scene's address
    // followed by "_7_3_a_b".
    std::string key;
    FormatString(key, "%p_%lu_%lu_%s_%s", static_cast<const void*>(scene), static_cast<unsigned long>(batchId),
                 static_cast<unsigned long>(sortKey), BatchKeyText(textureName), BatchKeyText(effectName));
    return key;
}

// A batch made on a miss goes into the map, unless another thread entered
// one under the key meanwhile: then that one is shared and the one made
// here leaves the scene it joined while initialising. Returns the batch
// under the key with a reference for the caller.
ISceneNodeBatch* EnterMadeSharedBatch(IScene* scene, const std::string& key, ISceneNodeBatch* made)
{
    // The batch is entered after its Initialize, so a thread that finds it gets one already set
    // up. The caller's smart pointer still holds the batch made here and lets it go if it lost.
    ISceneNodeBatch* winner = EnterSceneNodeBatch(key.c_str(), made);
    if (winner != made) {
        scene->RemoveModelBatch(made);
    }
    return winner;
}

// Both values are also in the key, so requests that share a batch agree on them. The casts only
// change the sign: a sort key of 0xFFFFFFFF appears as 4294967295 in the key and becomes priority
// -1.
void SetSharedBatchOrder(ISceneNodeBatch& batch, uint32_t batchId, uint32_t sortKey)
{
    batch.SetID(static_cast<int32_t>(batchId));
    batch.SetRenderPriority(static_cast<int32_t>(sortKey));
}

// The billboard batches and the batches built on them (path lines) are
// found and made alike; make is the kind's creation function, function the
// name the out-of-memory line gives.
template <typename TBatch>
ISceneNodeBatch* FindOrCreateBillboardKindBatch(IScene* scene, uint32_t batchId, uint32_t sortKey,
                                                const char* textureName, const char* effectName,
                                                int32_t unmanagedTexture, TBatch* (*make)(const char*),
                                                const char* function)
{
    // Tested before anything is made, because the scene is called through this pointer after a
    // miss.
    if (scene == nullptr) {
        return nullptr;
    }
    const std::string key =
        FormatBillboardBatchKey(scene, batchId, sortKey, textureName, effectName, unmanagedTexture);
    // A hit needs no further call on the scene here, as the batch was added when it was made.
    if (ISceneNodeBatch* found = FindSceneNodeBatch(key.c_str())) {
        return found;
    }
    SmartPtr<TBatch> made;
    // The smart pointer holds the new batch from here on, so the early return and the lost race
    // need no Release of their own.
    made.Attach(make(effectName));
    if (!made) {
        EchoDebugMessage("WARNING: %s - out of memory", function);
        return nullptr;
    }
    SetSharedBatchOrder(*made, batchId, sortKey);
    // The texture's name and source must be set before Initialize, so that it works with the
    // values the key promises.
    made->SetTextureName(textureName);
    made->SetUseUnmanagedTexture(unmanagedTexture);
    made->Initialize(scene);
    ISceneNodeBatch* batch = EnterMadeSharedBatch(scene, key, made.Get());
    // It is the batch from the registry that is added, which after a lost race is the other
    // thread's. A batch that won has already joined the scene in Initialize, so AddModelBatch must
    // accept one the scene holds.
    scene->AddModelBatch(batch);
    return batch;
}
} // namespace

uint32_t PackColourChannel(float channel)
{
    if (channel >= 1.0f) {
        return 255u;
    }
    if (channel <= 0.0f) {
        return 0u;
    }
    return static_cast<uint32_t>(channel * 255.0f + 0.5f);
}

std::string FormatBillboardBatchKey(const IScene* scene, uint32_t batchId, uint32_t sortKey, const char* textureName,
                                    const char* effectName, int32_t unmanagedTexture)
{
    // The flag chooses where the texture comes from: a batch drawing a
    // rendered texture must not be shared with one loading a file of that
    // name.
    std::string key = FormatBatchKeyHead(scene, batchId, sortKey, textureName, effectName);
    // The flag is written even when it is 0, so such a key ends in "_0" and one with flag 1 in
    // "_1".
    std::string flag;
    FormatString(flag, "_%ld", static_cast<long>(unmanagedTexture));
    return key + flag;
}

// The quad flag is not part of the key: requests alike in all else share one batch, which keeps
// the flag it was made with.
std::string FormatQuadBatchKey(const IScene* scene, uint32_t batchId, uint32_t sortKey, const char* textureName,
                               const char* effectName)
{
    return FormatBatchKeyHead(scene, batchId, sortKey, textureName, effectName);
}

// Lights are written as decimal numbers and material colours as packed bytes. Material colours
// that round to the same bytes give the same key, such as 0.5 and 0.501, which both become 128.
// The first request's exact colours are then the ones in the shared batch.
std::string FormatModelBatchKey(const IScene* scene, uint32_t batchId, uint32_t sortKey, const char* modelName,
                                const char* effectName, const char* textureName, const float* colours,
                                uint32_t colourCount, const float ambient[4], const float diffuse[4],
                                const float rimLight0[4], const float rimLight1[4])
{
    // A null light and an explicit opaque white give the same text, matching the lights
    // FindOrCreateModelBatch sets.
    const float* a = BatchColourOrWhite(ambient);
    const float* d = BatchColourOrWhite(diffuse);
    const float* r0 = BatchColourOrWhite(rimLight0);
    const float* r1 = BatchColourOrWhite(rimLight1);
    std::string key;
    FormatString(key, "%p_%lu_%lu_%s_%s_%s_%f_%f_%f_%f_%f_%f_%f_%f_%f_%f_%f_%f_%f_%f_%f_%f",
                 static_cast<const void*>(scene), static_cast<unsigned long>(batchId),
                 static_cast<unsigned long>(sortKey), BatchKeyText(modelName), BatchKeyText(effectName),
                 BatchKeyText(textureName), double(a[0]), double(a[1]), double(a[2]), double(a[3]), double(d[0]),
                 double(d[1]), double(d[2]), double(d[3]), double(r0[0]), double(r0[1]), double(r0[2]),
                 double(r0[3]), double(r1[0]), double(r1[1]), double(r1[2]), double(r1[3]));
    // The same limit is applied when the batch is made, so the key describes just the colours the
    // batch receives.
    const uint32_t count = std::min(colourCount, MAX_MODEL_BATCH_COLOURS);
    std::string term;
    for (uint32_t index = 0; index < count; ++index) {
        // Colours lie four floats apart, so index 2 starts at float 8.
        const float* colour = colours != nullptr ? colours + 4 * index : BATCH_KEY_WHITE;
        // Packed as alpha, red, green, blue from the top byte down. Opaque red becomes 0xFFFF0000
        // and is written as -65536, opaque white as -1.
        const uint32_t argb = PackColourChannel(colour[3]) << 24 | PackColourChannel(colour[0]) << 16 |
                              PackColourChannel(colour[1]) << 8 | PackColourChannel(colour[2]);
        // The step through int32_t gives the same signed number whether long has 32 or 64 bits.
        FormatString(term, "%ld", static_cast<long>(static_cast<int32_t>(argb)));
        key += term;
    }
    return key;
}

std::string FormatAnimatedLeafBatchKey(const IScene* scene, uint32_t batchId, uint32_t sortKey,
                                       const char* textureName, const char* effectName, float animationOffset,
                                       float animationSpeed)
{
    std::string tail;
    // An offset of 0.5 and a speed of 2 add "_O(0.500000)S(2.000000)". Both belong in the key
    // because they are fixed when the batch is created.
    FormatString(tail, "_O(%f)S(%f)", double(animationOffset), double(animationSpeed));
    return FormatBatchKeyHead(scene, batchId, sortKey, textureName, effectName) + tail;
}

ISceneNodeBatch* FindOrCreateBillboardBatch(IScene* scene, uint32_t batchId, uint32_t sortKey,
                                            const char* textureName, const char* effectName,
                                            int32_t unmanagedTexture)
{
    // The type of the creation function settles the template's batch type; the name is used just
    // for the out-of-memory message.
    return FindOrCreateBillboardKindBatch(scene, batchId, sortKey, textureName, effectName, unmanagedTexture,
                                          &CreateBillboardBatch, "FindOrCreateBillboardBatch");
}

ISceneNodeBatch* FindOrCreatePathLineBatch(IScene* scene, uint32_t batchId, uint32_t sortKey,
                                           const char* textureName, const char* effectName,
                                           int32_t unmanagedTexture)
{
    return FindOrCreateBillboardKindBatch(scene, batchId, sortKey, textureName, effectName, unmanagedTexture,
                                          &CreatePathLineBatch, "FindOrCreatePathLineBatch");
}

// The level-of-detail index is not in the key, so a found batch keeps the one it was created with.
ISceneNodeBatch* FindOrCreateAnimatedLeafBatch(IScene* scene, uint32_t batchId, uint32_t sortKey,
                                               const char* textureName, const char* effectName,
                                               float animationOffset, float animationSpeed, float lodIndex)
{
    if (scene == nullptr) {
        return nullptr;
    }
    const std::string key = FormatAnimatedLeafBatchKey(scene, batchId, sortKey, textureName, effectName,
                                                       animationOffset, animationSpeed);
    if (ISceneNodeBatch* found = FindSceneNodeBatch(key.c_str())) {
        return found;
    }
    SmartPtr<CAnimatedLeafBatch> made;
    // The cast drops the fraction: an index of 2.9 becomes 2.
    made.Attach(CreateAnimatedLeafBatch(effectName, animationOffset, animationSpeed, static_cast<int32_t>(lodIndex)));
    if (!made) {
        EchoDebugMessage("WARNING: FindOrCreateAnimatedLeafBatch - out of memory");
        return nullptr;
    }
    SetSharedBatchOrder(*made, batchId, sortKey);
    made->SetTextureName(textureName);
    SDefColor fog;
    GetDefaultWorldFOWFadeColor(fog);
    made->SetFOWColor(GFXColorValue{fog.r, fog.g, fog.b, fog.a});
    made->Initialize(scene);
    ISceneNodeBatch* batch = EnterMadeSharedBatch(scene, key, made.Get());
    scene->AddModelBatch(batch);
    return batch;
}

// The texture is given at creation rather than through a setter, so the steps after it are shorter
// than for billboards.
ISceneNodeBatch* FindOrCreateQuadBatch(IScene* scene, uint32_t batchId, uint32_t sortKey, const char* textureName,
                                       const char* effectName, int32_t quadFlag)
{
    if (scene == nullptr) {
        return nullptr;
    }
    const std::string key = FormatQuadBatchKey(scene, batchId, sortKey, textureName, effectName);
    if (ISceneNodeBatch* found = FindSceneNodeBatch(key.c_str())) {
        // The billboard, leaf and forest icon finders return a hit as it is; here it is also added
        // to the scene, so a batch that had left the scene's list returns to it.
        scene->AddModelBatch(found);
        return found;
    }
    SmartPtr<CQuadBatch> made;
    made.Attach(CreateQuadBatch(effectName, textureName, quadFlag));
    if (!made) {
        EchoDebugMessage("WARNING: FindOrCreateQuadBatch - out of memory");
        return nullptr;
    }
    SetSharedBatchOrder(*made, batchId, sortKey);
    made->Initialize(scene);
    ISceneNodeBatch* batch = EnterMadeSharedBatch(scene, key, made.Get());
    scene->AddModelBatch(batch);
    return batch;
}

ISceneNodeBatch* FindOrCreateForestIconBatch(IScene* scene, uint32_t batchId, uint32_t sortKey,
                                             const char* textureName, const char* effectName)
{
    if (scene == nullptr) {
        return nullptr;
    }
    // The bare head is enough, since ids, texture and effect are all that this kind is made from.
    const std::string key = FormatBatchKeyHead(scene, batchId, sortKey, textureName, effectName);
    if (ISceneNodeBatch* found = FindSceneNodeBatch(key.c_str())) {
        return found;
    }
    SmartPtr<CForestIconBatch> made;
    made.Attach(CreateForestIconBatch(effectName, textureName));
    if (!made) {
        EchoDebugMessage("WARNING: FindOrCreateForestIconBatch - out of memory");
        return nullptr;
    }
    SetSharedBatchOrder(*made, batchId, sortKey);
    made->Initialize(scene);
    ISceneNodeBatch* batch = EnterMadeSharedBatch(scene, key, made.Get());
    scene->AddModelBatch(batch);
    return batch;
}

// With addToScene 0 the function makes no AddModelBatch call of its own, on a hit or on a miss;
// the batch is entered in the registry either way.
ISceneNodeBatch* FindOrCreateModelBatch(IScene* scene, uint32_t batchId, uint32_t sortKey, const char* modelName,
                                        const char* effectName, CTextureWrapper* texture, const float* colours,
                                        uint32_t colourCount, const float ambient[4], const float diffuse[4],
                                        const float rimLight0[4], const float rimLight1[4], int32_t addToScene)
{
    if (scene == nullptr) {
        return nullptr;
    }
    // The name is kept in a local string so that the pointer given to the key formatter stays
    // valid. Without a texture it is empty. Textures are told apart by name here, not by address.
    const std::string textureName = texture != nullptr ? texture->GetName() : std::string();
    const std::string key = FormatModelBatchKey(scene, batchId, sortKey, modelName, effectName, textureName.c_str(),
                                                colours, colourCount, ambient, diffuse, rimLight0, rimLight1);
    if (ISceneNodeBatch* found = FindSceneNodeBatch(key.c_str())) {
        if (addToScene != 0) {
            scene->AddModelBatch(found);
        }
        return found;
    }
    // A missing array stands for that many opaque whites, as in the key.
    const uint32_t count = std::min(colourCount, MAX_MODEL_BATCH_COLOURS);
    std::vector<GFXColorValue> materialColours(count, GFXColorValue{1.0f, 1.0f, 1.0f, 1.0f});
    // The null test stands in the loop's condition, so a missing array skips the loop and the
    // whites stay: a count of 3 leaves three of them.
    for (uint32_t index = 0; colours != nullptr && index < count; ++index) {
        const float* colour = colours + 4 * index;
        materialColours[index] = GFXColorValue{colour[0], colour[1], colour[2], colour[3]};
    }
    SDefColor fog;
    GetDefaultWorldFOWFadeColor(fog);
    SmartPtr<COrvaneModelBatch> made;
    // The colour array is local and ends with this function, so the batch can't rely on the
    // pointer after that.
    made.Attach(CreateOrvaneModelBatch(effectName, texture, materialColours.data(), count,
                                       GFXColorValue{fog.r, fog.g, fog.b, fog.a}));
    if (!made) {
        EchoDebugMessage("WARNING: FindOrCreateModelBatch - out of memory");
        return nullptr;
    }
    SetSharedBatchOrder(*made, batchId, sortKey);
    // The lights take the same null-to-white step as the key, so that what the batch draws with
    // agrees with the key it is found by.
    made->SetLightAmbient(BatchColourOrWhite(ambient));
    made->SetLightDiffuse(BatchColourOrWhite(diffuse));
    made->SetRimLightDiffuse0(BatchColourOrWhite(rimLight0));
    made->SetRimLightDiffuse1(BatchColourOrWhite(rimLight1));
    made->SetHKBFileName(modelName);
    made->Initialize(scene);
    ISceneNodeBatch* batch = EnterMadeSharedBatch(scene, key, made.Get());
    if (addToScene != 0) {
        scene->AddModelBatch(batch);
    }
    return batch;
}
