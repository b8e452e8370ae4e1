/*
 * Holds shared drawing settings for characters (a distance-to-scale curve, a held-item batch, a
 * zoom flag and outline sizes) and looks up material values and animation event kinds. One mutex
 * guards the curve and the batch, the zoom flag is atomic, and the remembered outline pair has no
 * lock because it belongs to the game thread. Outline sizes live in the character effect:
 * SetCharacterOutlineSize saves the effect's present values before writing new ones, and
 * ApplyCharacterOutlineSize writes the saved pair back.
 */
#include "game/SceneNodes/CharacterGraphicSettings.h"

#include "engine/Batching/ISceneNodeBatch.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/ResourceManager.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/SceneNodes/SceneNodeUtil.h"
#include "game/Shell/WorldLighting.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <mutex>
#include <utility>

namespace
{
constexpr float CHARACTER_DEFAULT_OUTLINE_SIZE = 0.5f;
constexpr float CHARACTER_DEFAULT_OUTLINE_DISTANCE_MODIFIER = 1.5f;
constexpr const char* CHARACTER_OUTLINE_PARAMETER_NAMES[2] = {"OutlineSize", "OutlineSizeDistanceModifier"};

constexpr uint32_t HELD_ITEM_BATCH_ID = 16;
constexpr uint32_t HELD_ITEM_BATCH_SORT_KEY = 4;
constexpr const char* HELD_ITEM_BATCH_EFFECT = "gfx/fx/fxo/OrvaneBatchLighting.fxo";

// The curve and the held-item batch, under s_CharacterSettingsLock.
struct SCharacterSharedState
{
    // X is a distance and Y the scale there. ScaleByDistance tests X1, X2 and X3 in turn, so the X
    // values must not decrease.
    std::array<float, 10> curve{};   // X0, Y0, ..., X4, Y4
    SmartPtr<ISceneNodeBatch> heldItemBatch;
};

std::mutex s_CharacterSettingsLock;
SCharacterSharedState s_CharacterShared;
std::atomic<bool> s_ScaleOnZoom{false};
// The game thread's.
float s_RememberedOutline[2] = {CHARACTER_DEFAULT_OUTLINE_SIZE, CHARACTER_DEFAULT_OUTLINE_DISTANCE_MODIFIER};

// A point of the curve on a line from (x0, y0) to (x1, y1); two points at
// one distance give the first scale, the later one taking over at that
// distance.
float InterpolateScaleSegment(float x, float x0, float y0, float x1, float y1)
{
    if (x1 == x0) {
        return y0;
    }
    // From (10, 1) to (20, 2), x = 15 gives 1 + 5 * 1 / 10 = 1.5. Nothing is clamped: x = 0 gives
    // 0.
    return y0 + (x - x0) * (y1 - y0) / (x1 - x0);
}

// Calls visit(parameter, index) for each outline parameter the character
// effect has, index into CHARACTER_OUTLINE_PARAMETER_NAMES.
template <class TVisit>
void VisitCharacterOutlineParameters(TVisit visit)
{
    CResourceManagerRef resources;
    if (resources.Get() == nullptr) {
        return;
    }
    SmartPtr<CEffectWrapper> effect;
    effect.Attach(resources.Get()->GetEffect(CHARACTER_OUTLINE_EFFECT_FILE, true, true));
    if (!effect) {
        return;
    }
    SmartPtr<IGFXEffect> object;
    object.Attach(effect->GetEffectObject());
    if (!object) {
        return;
    }
    // The index ties three arrays together: the names, the values to write and s_RememberedOutline
    // must keep the same order. An effect lacking one parameter still gets the other.
    for (int32_t index = 0; index < 2; ++index) {
        SmartPtr<IGFXEffectParameter> parameter;
        parameter.Attach(object->GetParameterByName(CHARACTER_OUTLINE_PARAMETER_NAMES[index]));
        if (parameter) {
            visit(*parameter, index);
        }
    }
}

void CopyHeldItemLight(const SDefColor& colour, float (&out)[4])
{
    out[0] = colour.r;
    out[1] = colour.g;
    out[2] = colour.b;
    out[3] = colour.a;
}
} // namespace

void SetGFXScaleCurve(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                      float y4)
{
    std::lock_guard<std::mutex> hold(s_CharacterSettingsLock);
    s_CharacterShared.curve = {x0, y0, x1, y1, x2, y2, x3, y3, x4, y4};
}

// Picks the first segment whose far end lies beyond the distance, so a distance equal to X1
// already belongs to the second. On the last segment, (30, 2) to (40, 1) at distance 50 would
// reach 0, and the lower limit holds it at 1.
float ScaleByDistance(float distance)
{
    std::array<float, 10> c;
    {
        // Copying under the lock gives all ten numbers from one SetGFXScaleCurve call, and the
        // arithmetic then runs unlocked.
        std::lock_guard<std::mutex> hold(s_CharacterSettingsLock);
        c = s_CharacterShared.curve;
    }
    // Before the definitions are read every segment has no length: draw
    // the graphics at their own size rather than at 0/0.
    if (std::all_of(c.begin(), c.end(), [](float value) { return value == 0.0f; }) ||
        !std::isfinite(distance)) {
        // A NaN distance would fail each comparison below and land in the last segment, so it
        // leaves here too.
        return 1.0f;
    }
    float scale = 0.0f;
    if (distance < c[2]) {
        scale = InterpolateScaleSegment(distance, c[0], c[1], c[2], c[3]);
    } else if (distance < c[4]) {
        scale = InterpolateScaleSegment(distance, c[2], c[3], c[4], c[5]);
    } else if (distance < c[6]) {
        scale = InterpolateScaleSegment(distance, c[4], c[5], c[6], c[7]);
    } else if (c[8] == c[6]) {
        // InterpolateScaleSegment would answer Y3 for two points at one distance, but past the end
        // the last scale, Y4, applies.
        scale = c[9];
    } else {
        // Far out the line may keep rising, but never falls below the last
        // scale.
        scale = std::max(c[9], InterpolateScaleSegment(distance, c[6], c[7], c[8], c[9]));
    }
    return std::isfinite(scale) ? scale : 1.0f;
}

bool SetScaleOnZoom(bool scaleOnZoom)
{
    // Sets the flag and returns the former value in one atomic step, so a caller can put it back
    // later.
    return s_ScaleOnZoom.exchange(scaleOnZoom);
}

bool IsScaleOnZoom()
{
    return s_ScaleOnZoom.load();
}

int32_t IsUnitScalingEnabled()
{
    return 1;
}

float GetFixedUnitScale()
{
    return 0.16f;
}

// Leaves the remembered pair alone, which lets ApplyCharacterOutlineSize restore through it.
void SetCharacterOutlineSizeValues(float size, float distanceModifier)
{
    const float values[2] = {size, distanceModifier};
    VisitCharacterOutlineParameters(
        [&](IGFXEffectParameter& parameter, int32_t index) { parameter.SetFloat(values[index]); });
}

// Reading must come before writing, or the new values would be remembered. Only one level is kept:
// after setting (1, 2) and then (3, 4), the remembered pair is (1, 2).
void SetCharacterOutlineSize(float size, float distanceModifier)
{
    VisitCharacterOutlineParameters([](IGFXEffectParameter& parameter, int32_t index) {
        float value = 0.0f;
        // A failed read keeps the number remembered earlier for that parameter.
        if (SUCCEEDED(parameter.GetFloat(&value))) {
            s_RememberedOutline[index] = value;
        }
    });
    SetCharacterOutlineSizeValues(size, distanceModifier);
}

void ApplyCharacterOutlineSize()
{
    SetCharacterOutlineSizeValues(s_RememberedOutline[0], s_RememberedOutline[1]);
}

// Builds the batch before taking the lock, so the mutex covers just the pointer swap. The result
// is 0 whether or not a batch was obtained.
int32_t CreateHeldItemBatch(IScene* scene)
{
    SDefColor ambient;
    SDefColor diffuse;
    GetDefaultWorldLightAmbient(ambient);
    GetDefaultWorldLightDiffuse(diffuse);
    float lights[4][4];
    CopyHeldItemLight(ambient, lights[0]);
    CopyHeldItemLight(diffuse, lights[1]);
    CopyHeldItemLight(GetDefaultWorldRimLightColor0(), lights[2]);
    CopyHeldItemLight(GetDefaultWorldRimLightColor1(), lights[3]);
    // The item takes no material colours of its own.
    const float colours[MAX_MODEL_BATCH_COLOURS][4] = {};
    SmartPtr<ISceneNodeBatch> batch;
    batch.Attach(FindOrCreateModelBatch(scene, HELD_ITEM_BATCH_ID, HELD_ITEM_BATCH_SORT_KEY,
                                        HELD_ITEM_MODEL_FILE, HELD_ITEM_BATCH_EFFECT, nullptr, &colours[0][0],
                                        MAX_MODEL_BATCH_COLOURS, lights[0], lights[1], lights[2], lights[3], 1));
    {
        std::lock_guard<std::mutex> hold(s_CharacterSettingsLock);
        std::swap(s_CharacterShared.heldItemBatch, batch);
    }
    // The earlier batch, if any, is released here, outside the lock.
    return 0;
}

int32_t ReleaseHeldItemBatch()
{
    // Declared outside the locked block so that the batch is released after the mutex is free;
    // std::mutex is not recursive. With no batch held, nothing happens.
    SmartPtr<ISceneNodeBatch> released;
    {
        std::lock_guard<std::mutex> hold(s_CharacterSettingsLock);
        std::swap(s_CharacterShared.heldItemBatch, released);
    }
    return 0;
}

ISceneNodeBatch* GetHeldItemBatch()
{
    std::lock_guard<std::mutex> hold(s_CharacterSettingsLock);
    // The copy takes a reference of its own under the lock and Detach hands it to the caller, who
    // must release it. The batch thus survives a ReleaseHeldItemBatch call made meanwhile.
    SmartPtr<ISceneNodeBatch> batch = s_CharacterShared.heldItemBatch;
    return batch.Detach();
}

// With pewter set, materialId is ignored. The same holds for the two lookups that follow.
float GetMaterialSpecularIntensity(int32_t materialId, bool pewter)
{
    const COrvaneDefs* defs = GetGlobalDefs();
    if (defs == nullptr) {
        return 0.0f;
    }
    return pewter ? defs->GetMaterialSpecularIntensityPewter() : defs->GetMaterialSpecularIntensity(materialId);
}

float GetMaterialSpecularExponent(int32_t materialId, bool pewter)
{
    const COrvaneDefs* defs = GetGlobalDefs();
    if (defs == nullptr) {
        return 0.0f;
    }
    return pewter ? defs->GetMaterialSpecularExponentPewter() : defs->GetMaterialSpecularExponent(materialId);
}

const char* GetMaterialEnvironmentMapName(int32_t materialId, bool pewter)
{
    const COrvaneDefs* defs = GetGlobalDefs();
    if (defs == nullptr) {
        // Callers must accept a null name while there are no definitions.
        return nullptr;
    }
    return pewter ? defs->GetMaterialEnvironmentMapPewter() : defs->GetMaterialEnvironmentMap(materialId);
}

int32_t GetAnimationEventKind(const char* name)
{
    if (name == nullptr) {
        return ANIMATION_EVENT_NONE;
    }
    const char* const names[] = {"AttackHit", "EffectAttach", "Swing", "CameraShake"};
    // The position in names is the result, so "swing" in any case gives 2. Reordering the names
    // changes the kinds, and the bound must match their number.
    for (int32_t kind = 0; kind < 4; ++kind) {
        if (platform::EqualsNoCase(name, names[kind])) {
            return kind;
        }
    }
    return ANIMATION_EVENT_NONE;
}

void ResetCharacterGraphicSettings()
{
    SmartPtr<ISceneNodeBatch> released;
    {
        std::lock_guard<std::mutex> hold(s_CharacterSettingsLock);
        // An all-zero curve makes ScaleByDistance answer 1.
        s_CharacterShared.curve = {};
        std::swap(s_CharacterShared.heldItemBatch, released);
    }
    s_ScaleOnZoom.store(false);
    // Resets just the remembered pair; the effect keeps its present sizes until
    // ApplyCharacterOutlineSize or a setter writes to it.
    s_RememberedOutline[0] = CHARACTER_DEFAULT_OUTLINE_SIZE;
    s_RememberedOutline[1] = CHARACTER_DEFAULT_OUTLINE_DISTANCE_MODIFIER;
}
