#pragma once

#include "engine/Core/ICoreUnknown.h"

#include <cstdint>

class CScene;
struct GFXMatrix;
struct GFXVector3;

// A handle of a running effect (a started sequence, or an emitter or beam a
// sequence fired), as the effect manager hands it out: the first is 0, and
// EFFECT_HANDLE_NONE means none. Game objects keep handles, never pointers.
using EffectHandle = int32_t;
constexpr EffectHandle EFFECT_HANDLE_NONE = -1;

// The interface id the effect manager (and the effect renderer) answer
// besides the common base's.
constexpr uint32_t EFFECT_MANAGER_INTERFACE_ID = 101;   // 'e'
constexpr uint32_t CORE_UNKNOWN_INTERFACE_ID = 58;      // ':'

// A free-standing effect object the manager keeps and updates each frame
// besides its sequences (nothing in the game adds one today; the manager
// keeps the operations for tools). Reference counted: the manager holds one
// reference from AddEffectObject until it drops the object.
class IEffectObject
{
public:
    virtual int32_t AddRef() = 0;
    virtual int32_t Release() = 0;
    virtual void SetHandle(EffectHandle handle) = 0;
    // Called just before the manager releases an object it removes.
    virtual void OnRemove() = 0;
    virtual void Update(float seconds) = 0;
    // 0 = dead: the manager drops the object in its next Update.
    virtual int32_t IsAlive() = 0;
    virtual EffectHandle GetHandle() = 0;

protected:
    virtual ~IEffectObject() = default;
};

// The one owner of every playing visual effect. Game code starts an effect
// sequence by name and gets a handle; through the handle it moves, turns,
// scales, re-targets, hides, shows and removes it. Once a frame Update
// advances the effect clock, fires the sequences' due frames into emitters
// and beams, updates and culls them and drops the dead ones.
//
// Effects live in named sets; only the current set is updated, the others
// stand still until they become current again. A handle lookup works in the
// current set: first among its sequences, then among its instances; an
// operation on a sequence passes on to the instances it fired that still
// exist. A handle that is none, unknown or of the wrong kind does nothing
// and answers 0 (0.0 for the float queries, 1.0 for GetEffectAlpha).
//
// Threads: main thread, except GetEffectAlpha and GetTime, which the effect
// renderer's render sets may call from the graphics thread while they draw.
class IEffectManager : public ICoreUnknown
{
public:
    // Nothing when the name equals the current set's name without regard to
    // case; otherwise the set of exactly that name becomes current, created
    // empty when missing.
    virtual void SetCurrentEffectSet(const char* name) = 0;
    virtual const char* GetCurrentEffectSetName() const = 0;
    // Empties the set of exactly that name; the set itself stays.
    virtual void ClearEffectSet(const char* name) = 0;
    virtual int32_t SetPaused(int32_t paused) = 0;
    virtual int32_t IsPaused() const = 0;
    // Starts the effect sequence of that name at position, aiming at target
    // (the end of its beams), turned by rotation (pitch, yaw, roll in
    // radians), in scene (borrowed; null for none), scaled, after delay
    // seconds; with loop non-zero it plays again when it ends; state 0 shows
    // it, 1 hides it. The three vectors are copied. handle EFFECT_HANDLE_NONE
    // takes a new handle, any other replaces the sequence kept under it. The
    // handle, or the handle argument unchanged when no sequence has that
    // name (logged once per name as a "WARNING: ").
    virtual EffectHandle StartEffect(const float position[3], const float target[3], const float rotation[3],
                                     const char* name, CScene* scene, float scale, float delay, int32_t loop,
                                     uint8_t state, EffectHandle handle, int32_t targetPointFlag) = 0;
    // EFFECT_HANDLE_NONE for null; else the object's own handle (a counter of
    // its own, so it may equal an effect handle).
    virtual EffectHandle AddEffectObject(IEffectObject* object) = 0;
    // A sequence (with every instance it fired) or a single instance, looked
    // for in every set; 1 when one was removed.
    virtual int32_t RemoveEffect(EffectHandle handle) = 0;
    virtual void ClearCurrentEffectSet() = 0;
    // 1 when an effect object of the current set had that handle.
    virtual int32_t RemoveEffectObject(EffectHandle handle) = 0;
    virtual void RemoveAllEffectObjects() = 0;
    // The frame step: at most 0.15 s a call, none while paused.
    virtual void Update(float seconds) = 0;
    virtual int32_t IsSequence(EffectHandle handle) const = 0;
    // Shows (0) or hides (1) a sequence and the instances it fired, in every
    // set; a sequence already in that state and an instance's own handle are
    // left alone. fade is not used: instances always fade.
    virtual void SetEffectState(EffectHandle handle, uint8_t state, int32_t fade) = 0;
    virtual void ClearAllEffectSets() = 0;
    // The effect folders of the install's data folder and the user's folder.
    virtual void SetCoreEffectsPath(const char* path) = 0;
    virtual void SetUserEffectsPath(const char* path) = 0;
    virtual const char* GetCoreEffectsPath() const = 0;
    virtual const char* GetUserEffectsPath() const = 0;
    // Seconds since the start; a sequence still in its delay answers its
    // duration less the time left to wait.
    virtual float GetEffectElapsedTime(EffectHandle handle) const = 0;
    // A sequence's length; 0.0 for an instance.
    virtual float GetEffectDuration(EffectHandle handle) const = 0;
    // How long ago the effect's end passed (a value below 0), else 0.0.
    virtual float GetEffectEndOffset(EffectHandle handle) const = 0;
    // The matrix is copied; 0 for a null one.
    virtual int32_t SetEffectMatrix(EffectHandle handle, const GFXMatrix* matrix) = 0;
    // An instance's matrix into out (1 when it has one); a sequence answers 1
    // with out untouched; 0 for a null out.
    virtual int32_t GetEffectMatrix(EffectHandle handle, GFXMatrix* out) const = 0;
    virtual int32_t SetEffectPosition(EffectHandle handle, const GFXVector3* position) = 0;
    virtual int32_t GetEffectPosition(EffectHandle handle, GFXVector3* out) const = 0;
    virtual int32_t SetEffectTarget(EffectHandle handle, const GFXVector3* target) = 0;
    virtual int32_t GetEffectTarget(EffectHandle handle, GFXVector3* out) const = 0;
    // A point a beam bends toward; beams a sequence fires later get it too.
    virtual int32_t SetEffectTargetPoint(EffectHandle handle, const GFXVector3* point) = 0;
    virtual int32_t GetEffectTargetPoint(EffectHandle handle, GFXVector3* out) const = 0;
    virtual void SetEffectScale(EffectHandle handle, float scale) = 0;
    virtual float GetEffectScale(EffectHandle handle) const = 0;
    virtual void SetEffectRotation(EffectHandle handle, const GFXVector3* rotation) = 0;
    // Borrowed, valid until the effect changes; a zero vector when not found.
    virtual const GFXVector3* GetEffectRotation(EffectHandle handle) const = 0;
    // An instance's fade factor 0..1; 1.0 for anything else. Off the main
    // thread it reads the snapshot taken at the end of the last Update.
    virtual float GetEffectAlpha(EffectHandle handle) const = 0;
    virtual int32_t EffectExists(EffectHandle handle) const = 0;
    virtual int32_t HasEffectObject(EffectHandle handle) const = 0;
    // The effect clock in seconds.
    virtual float GetTime() const = 0;
};

// The one way to reach the effect manager: null when none exists, and then
// callers start no effect. CreateEffectManager and DestroyEffectManager
// (engine/EffectManager.h) install and remove the real one, which the
// global owns; SetEffectManager installs a borrowed one (a recording double
// of a tool or test, kept alive by its installer until it installs null).
// The pointer is atomic: the graphics thread reads it while it draws.
void SetEffectManager(IEffectManager* manager);
IEffectManager* GetEffectManager();
