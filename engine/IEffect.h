#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Renderer/GFXMath.h"

#include <cstdint>

class CScene;

// The ids a live effect answers in QueryInterface: the common base and the
// live-effect interface itself.
constexpr uint32_t EFFECT_IID_UNKNOWN = 58;   // ':'
constexpr uint32_t EFFECT_IID_EFFECT = 103;   // 'g'

// One live effect: a running particle emitter or beam made from a blueprint
// by the effect manager, which owns it by handle, moves, hides and culls it
// and calls Update once a frame with its clock. What the effect produces
// (particles, beam segments) goes to the effect renderer and lives on there
// after the effect is gone.
//
// Vectors are in world units; rotations are angles in radians (x pitch,
// y yaw, z roll). Flags and states are 0/1 words.
//
// Threads: the thread that runs the effect manager's update (the main
// thread) only; no locks.
class IEffect : public ICoreUnknown
{
public:
    // time: the manager's clock in seconds; elapsed: seconds since the
    // last update (0 while the manager is paused).
    virtual void Update(float time, float elapsed) = 0;
    // Called by the manager just before it releases the effect.
    virtual void OnRemove() = 0;
    // -1 until Init.
    virtual int32_t GetHandle() const = 0;
    // Never null; empty unless set.
    virtual const char* GetName() const = 0;
    // 1 from Init until the effect has finished emitting.
    virtual int32_t IsAlive() const = 0;
    virtual int32_t IsPaused() const = 0;
    virtual void SetPaused(int32_t paused) = 0;
    // 0 shown, non-zero hidden; for an emitter also the direction of the
    // fade (non-zero fades out). A non-zero restartFade starts the fade now.
    virtual void SetState(int32_t state, int32_t restartFade) = 0;
    virtual int32_t GetState() const = 0;
    // While culled nothing is spawned.
    virtual void SetCulled(int32_t culled) = 0;
    virtual int32_t IsCulled() const = 0;
    // Clock seconds at which the effect began.
    virtual float GetStartTime() const = 0;
    // Seconds the effect keeps emitting; 0 for a single burst.
    virtual float GetDuration() const = 0;
    virtual void SetPosition(const GFXVector3& position) = 0;
    virtual const GFXVector3& GetPosition() const = 0;
    virtual void SetTarget(const GFXVector3& target) = 0;
    virtual const GFXVector3& GetTarget() const = 0;
    // Sets the target and marks it as an explicit end point (beams).
    virtual void SetTargetPoint(const GFXVector3& target) = 0;
    // The same field as GetTarget.
    virtual const GFXVector3& GetTargetPoint() const = 0;
    // Multiplies every length of the blueprint.
    virtual void SetScale(float scale) = 0;
    virtual float GetScale() const = 0;
    virtual void SetRotation(const GFXVector3& rotation) = 0;
    virtual const GFXVector3& GetRotation() const = 0;
    // The fade factor, 0..1.
    virtual float GetAlpha() const = 0;
    // 1 and the world box the effect's particles can reach; 0 (outs
    // untouched) when the effect has no box, and then it is never culled.
    virtual int32_t GetBounds(GFXVector3* minimum, GFXVector3* maximum) = 0;
    // Copies the matrix; null removes it.
    virtual void SetMatrix(const GFXMatrix* matrix) = 0;
    // Null when the effect has no matrix; else the copy it keeps.
    virtual const GFXMatrix* GetMatrix() const = 0;
    // Borrowed: the scene outlives the effects placed in it.
    virtual void SetScene(CScene* scene) = 0;
    virtual CScene* GetScene() const = 0;

    // What the renderer needs of the owner of local particles or beams to
    // place them: the position the effect was started at, and the matrix
    // of its rotation (roll about z, then pitch about x, then yaw about y).
    virtual const GFXVector3& GetOrigin() const = 0;
    virtual void GetRotationMatrix(GFXMatrix* matrix) const = 0;
};
