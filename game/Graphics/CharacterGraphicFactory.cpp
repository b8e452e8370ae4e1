/*
 * Builds a character node from plain values: it picks the still or the turning kind, sets
 * textures, colours, lights and flags, queues the animations of a pack, then initialises,
 * registers and names the node. All settings are made before Initialize; effect attachments,
 * registration and the loading of the queued animations follow only when it succeeds. A missing
 * pack, sub pack or animation is skipped and the character is still built, while a null scene, a
 * failed allocation or a failed Initialize gives null.
 */
#include "game/Graphics/CharacterGraphicFactory.h"

#include "engine/Core/DebugLog.h"
#include "engine/IScene.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/ResourceManager.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/Animation/AnimationMotionData.h"
#include "game/Defs/AnimationTypeNames.h"
#include "game/Defs/DefValueTypes.h"
#include "game/Defs/OrvaneAnimation.h"
#include "game/Defs/OrvaneAnimationPack.h"
#include "game/Defs/OrvaneAnimationSubPack.h"
#include "game/Graphics/CharacterGraphic.h"
#include "game/Graphics/RotatingCharacterGraphic.h"
#include "game/Shell/WorldLighting.h"

#include <cmath>
#include <new>
#include <string>

namespace
{
// A rotation this small in each of the first three values is none.
constexpr float CHARACTER_FACTORY_NO_SPIN = 0.001f;

// The world's four default light colours, read together so that one set of values serves both the
// node's lighting and its own light colours.
struct SCharacterWorldLights
{
    SDefColor ambient;
    SDefColor diffuse;
    SDefColor rim0;
    SDefColor rim1;
};

SCharacterWorldLights GetCharacterWorldLights()
{
    SCharacterWorldLights lights;
    GetDefaultWorldLightAmbient(lights.ambient);
    GetDefaultWorldLightDiffuse(lights.diffuse);
    lights.rim0 = GetDefaultWorldRimLightColor0();
    lights.rim1 = GetDefaultWorldRimLightColor1();
    return lights;
}
} // namespace

// Walks pack, sub packs and animations, looking each up by name, and queues every animation found
// on the node. Nothing is loaded here; the factory calls LoadQueuedAnimationFiles later. A null
// node does nothing, and an empty or null pack name returns without a warning, since a character
// may have no animations.
void QueueCharacterAnimationPack(CCharacterGraphic* node, const char* animationPack)
{
    if (node == nullptr) {
        return;
    }
    const std::string packName = animationPack != nullptr ? animationPack : "";
    SmartPtr<COrvaneAnimationPack> pack;
    pack.Attach(FindAnimationPack(packName.c_str()));
    if (!pack) {
        if (!packName.empty()) {
            EchoDebugMessage("WARNING: Could not find animation pack: %s", packName.c_str());
        }
        return;
    }
    // The first sub pack of each type, by name.
    std::vector<bool> seen(ANIMATION_TYPE_COUNT, false);
    // Remembered only so that the warning about a duplicate can name the sub pack that came first.
    std::vector<std::string> firstNames(ANIMATION_TYPE_COUNT);
    for (int32_t i = 0; i < pack->GetNumSubPacks(); ++i) {
        const char* subPackName = pack->GetSubPackName(i);
        SmartPtr<COrvaneAnimationSubPack> subPack;
        subPack.Attach(FindAnimationSubPack(subPackName));
        if (!subPack) {
            EchoDebugMessage("WARNING: Could not find animation sub pack '%s' for animation pack '%s'", subPackName,
                             packName.c_str());
            continue;
        }
        const int32_t type = subPack->GetType();
        if (type >= 0 && type < ANIMATION_TYPE_COUNT) {
            // A second sub pack of the same type is only reported. Its animations are still queued
            // below, under the same type as the first one's.
            if (seen[size_t(type)]) {
                const std::string typeName = GetAnimationTypeName(type);
                EchoDebugMessage("WARNING: Animation Pack: %s has more than one sub pack of type: %s   First "
                                 "occurrence was %s  Duplicate: %s",
                                 packName.c_str(), typeName.c_str(), firstNames[size_t(type)].c_str(), subPackName);
            } else {
                seen[size_t(type)] = true;
                firstNames[size_t(type)] = subPackName;
            }
        }
        for (int32_t j = 0; j < subPack->GetNumAnimations(); ++j) {
            const char* animationName = subPack->GetAnimationName(j);
            SmartPtr<COrvaneAnimation> animation;
            animation.Attach(FindAnimation(animationName));
            if (!animation) {
                EchoDebugMessage("WARNING: Could not find animation '%s' in animation sub pack '%s' for animation "
                                 "pack '%s'",
                                 animationName != nullptr ? animationName : "", subPackName, packName.c_str());
                // Skips just this entry. The index j is not closed up, so the later animations
                // keep their own position in the sub pack.
                continue;
            }
            SmartPtr<CAnimationMotionData> motion;
            motion.Attach(animation->GetMotionData());
            // The type and the position j identify the animation to the node; the likelihood is
            // read from the sub pack at that same j, while file name and crop frames come from the
            // animation.
            node->QueueAnimationFile(type, j, animation->GetFileName().c_str(), uint32_t(animation->GetCropFrames()),
                                     uint32_t(subPack->GetAnimationLikelihood(j)), motion.Get());
        }
    }
}

// Returns the node with the reference taken here, which the caller has to release. The colours are
// read as colourCount rows of four floats, and the texture records as materialTextureCount
// entries; a null pointer for either skips it whatever its count.
CCharacterGraphic* CreateCharacterGraphic(IScene* scene, const char* modelFile, const char* secondFile,
                                          const char* eyesTexture, const char* crestTexture,
                                          const char* lightMapName, float modelScale, const char* animationPack,
                                          const char* effectFile, int32_t /*unused*/, const float (*colours)[4],
                                          int32_t colourCount, int32_t shadowHeightMapKind, float bobAmplitude,
                                          int32_t scaleOnZoom, int32_t shadowsEnabled, int32_t materialTextureCount,
                                          const SCharacterMaterialTexture* materialTextures, int32_t blinkEnabled,
                                          const char* shadowTexture, int32_t userValue,
                                          const std::vector<CEffectAttachment*>* attachments, float rotation0,
                                          float rotation1, float rotation2, float rotation3, float rotation4,
                                          float rotation5, float rotation6, int32_t ignoreUnitScale)
{
    if (scene == nullptr) {
        EchoDebugMessage("WARNING: CreateCharacterGraphic - invalid parameters");
        return nullptr;
    }
    const bool noPack = animationPack == nullptr || animationPack[0] == '\0';
    // One of the first three values reaching the threshold is enough. With 0, 0.5, 0 the character
    // turns; with 0.0005 in all three it is a plain node, and the other four rotation values go
    // unused.
    const bool spins = std::fabs(rotation0) >= CHARACTER_FACTORY_NO_SPIN ||
                       std::fabs(rotation1) >= CHARACTER_FACTORY_NO_SPIN ||
                       std::fabs(rotation2) >= CHARACTER_FACTORY_NO_SPIN;
    // A display model that turns in place: speeds, start angles and scale.
    CCharacterGraphic* node =
        spins ? new (std::nothrow) CRotatingCharacterGraphic(modelFile, secondFile, effectFile, noPack ? 1 : 0,
                                                             rotation0, rotation1, rotation2, rotation3, rotation4,
                                                             rotation5, rotation6)
              : new (std::nothrow) CCharacterGraphic(modelFile, secondFile, effectFile, noPack ? 1 : 0);
    if (node == nullptr) {
        EchoDebugMessage("WARNING: CreateCharacterGraphic - could not create character - out of memory");
        return nullptr;
    }
    // Taken before any further call, so the node is held while it is set up and the Release on
    // failure has a reference to give back.
    node->AddRef();
    node->SetShadowsEnabled(shadowsEnabled);
    node->SetShadowTextureName(shadowTexture);
    if (lightMapName != nullptr && lightMapName[0] != '\0') {
        node->SetLightMapName(lightMapName);
    }
    // The eyes come first, so a record below with the same id makes a later call for that slot.
    node->SetMaterialTextureSet(MATERIAL_EYES, eyesTexture);
    for (int32_t i = 0; materialTextures != nullptr && i < materialTextureCount; ++i) {
        const SCharacterMaterialTexture& record = materialTextures[i];
        if (record.textureName != nullptr && record.textureName[0] != '\0') {
            node->SetMaterialTextureSet(record.materialId, record.textureName);
        }
    }
    // An amplitude of exactly zero means no bobbing, and the amplitude is then not set at all.
    if (bobAmplitude == 0.0f) {
        node->SetBobEnabled(0);
    } else {
        node->SetBobEnabled(1);
        node->SetBobAmplitude(bobAmplitude);
    }
    node->SetScaleFlags(scaleOnZoom, 0);
    node->SetUserValue(userValue);
    node->SetShadowHeightMapKind(shadowHeightMapKind);

    const SCharacterWorldLights lights = GetCharacterWorldLights();
    node->SetLightAmbient(lights.ambient.r, lights.ambient.g, lights.ambient.b, lights.ambient.a);
    node->SetLightDiffuse(lights.diffuse.r, lights.diffuse.g, lights.diffuse.b, lights.diffuse.a);
    node->SetRimLightDiffuse0(lights.rim0.r, lights.rim0.g, lights.rim0.b, lights.rim0.a);
    node->SetRimLightDiffuse1(lights.rim1.r, lights.rim1.g, lights.rim1.b, lights.rim1.a);

    // The position in the array is the material id, so row 3 becomes the colour of material 3.
    for (int32_t i = 0; colours != nullptr && i < colourCount; ++i) {
        node->SetMaterialColor(i, colours[i]);
    }
    if (crestTexture != nullptr) {
        // Without a resource manager the crest is left out and the character is still built.
        CResourceManagerRef resources;
        if (resources.Get() != nullptr) {
            SmartPtr<CTextureWrapper> crest;
            crest.Attach(resources.Get()->GetTexture(crestTexture, true, true));
            node->SetCrestTexture(crest.Get());
        }
    }
    // Has to run before LoadQueuedAnimationFiles below, which works on what is queued here.
    QueueCharacterAnimationPack(node, animationPack);

    node->SetOwnLightColors(lights.ambient, lights.diffuse, lights.rim0, lights.rim1);
    node->SetBlinkEnabled(blinkEnabled);
    node->SetModelScale(modelScale);
    node->SetIgnoreUnitScaleOption(ignoreUnitScale);

    // On failure the only reference taken here is given back, and the node has not yet been
    // registered or given any attachments.
    if (FAILED(node->Initialize(scene))) {
        node->Release();
        return nullptr;
    }
    if (attachments != nullptr) {
        node->AttachEffects(scene, *attachments);
    }
    RegisterSceneNode(node);
    node->LoadQueuedAnimationFiles();
    // The name is built from the model file, so two characters with the same model get the same
    // name; a null model file leaves just the prefix.
    const std::string name = std::string("CharacterGraphic_") + (modelFile != nullptr ? modelFile : "");
    node->SetName(name.c_str());
    return node;
}
