#pragma once

#include "engine/Renderer/GFXMath.h"

#include <cstddef>
#include <cstdint>

class IScene;
class IEffect;

// The record of one segment of a bolt, built by a beam and handed to the
// effect renderer, which draws it for its own lifetime. The fields up to
// stripFps are the 84-byte segment record the renderer copies as one block
// (offsets asserted below); the rest say where and how it is drawn.
//
// The names are borrowed for the length of the submit call (from the
// blueprint and the beam): the renderer copies them.
struct SEffectBeamSegmentData
{
    GFXVector3 startPoint;
    GFXVector3 endPoint;
    GFXVector3 boltDirection;         // target - origin of the whole bolt, not normalised
    float spawnTime = 0.0f;         // clock seconds of the bolt
    float lifetime = 0.0f;          // seconds this segment lives; always above 0
    float startWidth = 0.0f;        // width at birth
    float endWidth = 0.0f;          // width at death
    float pulseRate = 0.0f;         // radians per second
    float minPulseScale = 0.0f;
    float maxPulseScale = 0.0f;
    float textureScale = 1.0f;      // texture repeats along the segment
    float scrollRate = 0.0f;
    uint32_t stripFrame = 0;
    uint32_t texturesInStrip = 1;
    int32_t stripFps = 1;

    const char* textureName = "";
    const char* colorInterpTextureName = "";
    int32_t animatedStrip = 0;
    const char* technique = "";
    int32_t visibility = 0;         // 0 Always, 1 MapOverlay, 2 ExceptMapOverlay
    int32_t renderOrder = 0;        // 0 Back .. 4 Front
    GFXVector3 target;                // the beam's target field: places the record in the renderer's tree
    int32_t handle = -1;
    IEffect* owner = nullptr;       // the beam for local beams, else null
    IScene* scene = nullptr;
};

// The bytes of the block the renderer copies.
constexpr size_t EFFECT_BEAM_SEGMENT_RECORD_BYTES = 84;

static_assert(offsetof(SEffectBeamSegmentData, startPoint) == 0);
static_assert(offsetof(SEffectBeamSegmentData, endPoint) == 12);
static_assert(offsetof(SEffectBeamSegmentData, boltDirection) == 24);
static_assert(offsetof(SEffectBeamSegmentData, spawnTime) == 36);
static_assert(offsetof(SEffectBeamSegmentData, lifetime) == 40);
static_assert(offsetof(SEffectBeamSegmentData, startWidth) == 44);
static_assert(offsetof(SEffectBeamSegmentData, endWidth) == 48);
static_assert(offsetof(SEffectBeamSegmentData, pulseRate) == 52);
static_assert(offsetof(SEffectBeamSegmentData, textureScale) == 64);
static_assert(offsetof(SEffectBeamSegmentData, scrollRate) == 68);
static_assert(offsetof(SEffectBeamSegmentData, stripFrame) == 72);
static_assert(offsetof(SEffectBeamSegmentData, texturesInStrip) == 76);
static_assert(offsetof(SEffectBeamSegmentData, stripFps) == 80);
static_assert(offsetof(SEffectBeamSegmentData, textureName) >= EFFECT_BEAM_SEGMENT_RECORD_BYTES);
