#pragma once

#include "engine/Renderer/GFXMath.h"

#include <cstddef>
#include <cstdint>

class IScene;
class IEffect;

// The record of one new particle, built by an emitter and handed to the
// effect renderer, which copies what it keeps; from then on the renderer
// animates the particle on its own. The fields up to stripFps are the
// 72-byte particle record the renderer copies as one block (offsets
// asserted below); the rest say where and how the particle is drawn.
//
// The names are borrowed for the length of the submit call (from the
// blueprint and the emitter): the renderer copies them.
struct SEffectParticleData
{
    GFXVector3 position;              // world, or relative to the emitter for local particles
    GFXVector3 velocity;              // units per second
    GFXVector3 acceleration;          // units per second squared
    float spawnTime = 0.0f;         // clock seconds of birth
    float lifetime = 0.0f;          // seconds
    float startScale = 0.0f;        // size at birth
    float endScale = 0.0f;          // size at death
    float initialRotation = 0.0f;   // radians
    float rotationRate = 0.0f;      // radians per second
    uint32_t stripFrame = 0;        // first frame of the texture strip
    uint32_t texturesInStrip = 1;   // frames in the strip
    int32_t stripFps = 1;           // frames per second of an animated strip; 0 a still frame

    GFXVector3 origin;                // the effect's origin: places the record in the renderer's tree
    const char* textureName = "";
    const char* colorInterpTextureName = "";
    int32_t animatedStrip = 0;
    IEffect* owner = nullptr;       // the emitter of local particles, else null
    const char* technique = "";
    int32_t visibility = 0;         // 0 Always, 1 MapOverlay, 2 ExceptMapOverlay
    int32_t renderOrder = 0;        // 0 Back .. 4 Front
    int32_t handle = -1;            // the effect's handle
    IScene* scene = nullptr;         // the effect's scene
};

// The bytes of the block the renderer copies.
constexpr size_t EFFECT_PARTICLE_RECORD_BYTES = 72;

static_assert(offsetof(SEffectParticleData, position) == 0);
static_assert(offsetof(SEffectParticleData, velocity) == 12);
static_assert(offsetof(SEffectParticleData, acceleration) == 24);
static_assert(offsetof(SEffectParticleData, spawnTime) == 36);
static_assert(offsetof(SEffectParticleData, lifetime) == 40);
static_assert(offsetof(SEffectParticleData, startScale) == 44);
static_assert(offsetof(SEffectParticleData, endScale) == 48);
static_assert(offsetof(SEffectParticleData, initialRotation) == 52);
static_assert(offsetof(SEffectParticleData, rotationRate) == 56);
static_assert(offsetof(SEffectParticleData, stripFrame) == 60);
static_assert(offsetof(SEffectParticleData, texturesInStrip) == 64);
static_assert(offsetof(SEffectParticleData, stripFps) == 68);
static_assert(offsetof(SEffectParticleData, origin) == EFFECT_PARTICLE_RECORD_BYTES);
