#pragma once

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/IEffect.h"

#include <string>

// The state every live effect shares (see IEffect): handle, life, pause,
// shown/hidden state with its fade, culling, placement, scale, rotation and
// an optional matrix. The emitter and the beam add their blueprint and
// what they spawn.
//
// Reference counted; made with new by the effect manager.
// Threads: the effect manager's thread only.
class CEffectBase : public CCoreUnknownImpl<IEffect>
{
public:
    CEffectBase() = default;
    CEffectBase(const CEffectBase&) = delete;
    CEffectBase& operator=(const CEffectBase&) = delete;

    bool QueryInterface(uint32_t interfaceId, void** out) override;

    int32_t GetHandle() const override { return m_Handle; }
    const char* GetName() const override { return m_Name.c_str(); }
    int32_t IsAlive() const override { return m_Alive; }
    int32_t IsPaused() const override { return m_Paused; }
    void SetPaused(int32_t paused) override { m_Paused = paused; }
    // The fade starts at the current time, which a new effect holds as its
    // start time until its first update.
    void SetState(int32_t state, int32_t restartFade) override;
    int32_t GetState() const override { return m_State; }
    void SetCulled(int32_t culled) override { m_Culled = culled; }
    int32_t IsCulled() const override { return m_Culled; }
    float GetStartTime() const override { return m_StartTime; }
    // The first move after the path's start was reset to the coordinate
    // origin keeps the old position as the start of the path.
    void SetPosition(const GFXVector3& position) override;
    const GFXVector3& GetPosition() const override { return m_Position; }
    void SetTarget(const GFXVector3& target) override { m_Target = target; }
    const GFXVector3& GetTarget() const override { return m_Target; }
    void SetTargetPoint(const GFXVector3& target) override;
    const GFXVector3& GetTargetPoint() const override { return m_Target; }
    void SetScale(float scale) override { m_Scale = scale; }
    float GetScale() const override { return m_Scale; }
    void SetRotation(const GFXVector3& rotation) override { m_Rotation = rotation; }
    const GFXVector3& GetRotation() const override { return m_Rotation; }
    float GetAlpha() const override { return m_Alpha; }
    void SetMatrix(const GFXMatrix* matrix) override;
    const GFXMatrix* GetMatrix() const override { return m_HasMatrix ? &m_Matrix : nullptr; }
    const GFXVector3& GetOrigin() const override { return m_Origin; }
    // The identity when all three angles are 0.
    void GetRotationMatrix(GFXMatrix* matrix) const override;

    // Where the particles of one frame start their path: the position at
    // the end of the last update that moved.
    const GFXVector3& GetPreviousPosition() const { return m_PreviousPosition; }
    // 1 when SetTargetPoint has made the target an explicit end point.
    int32_t HasTargetPoint() const { return m_TargetPointSet; }

protected:
    // The blueprint's technique, then "_DepthBias" and "_Local" as they apply.
    static std::string MakeTechniqueName(const std::string& technique, int32_t depthBias, int32_t local);
    // A strip's frame count as a divisor: 1 for a count of 0 or below.
    static uint32_t CountStripFrames(int32_t texturesInStrip);
    // The first frame and frame rate of a new particle or segment: an
    // animated strip plays at its rate from frame 0 or a random frame; a
    // still strip shows one random frame (rate 0).
    static void ChooseStripFrame(int32_t animated, int32_t startRandom, int32_t fps, uint32_t frames,
                                 uint32_t& frame, int32_t& stripFps);

    // Runs the fade of the current time t: the alpha falls from 1 to 0
    // over the fade duration for a non-zero state and rises for state 0.
    void UpdateFade(float time);

    int32_t m_Handle = -1;
    std::string m_Name;
    int32_t m_Alive = 0;
    int32_t m_Paused = 0;
    int32_t m_State = 0;
    int32_t m_Fading = 0;
    int32_t m_Culled = 0;
    int32_t m_Indefinite = 0;       // the blueprint's flag, copied by Init
    int32_t m_TargetPointSet = 0;
    float m_StartTime = 0.0f;       // clock seconds
    float m_PausedTime = 0.0f;      // seconds spent paused
    float m_Scale = 1.0f;
    float m_CurrentTime = 0.0f;     // clock seconds of the last update; the start time before it
    float m_Alpha = 1.0f;
    float m_FadeDuration = 0.75f;   // seconds
    float m_FadeStart = 0.0f;       // clock seconds
    GFXVector3 m_Position;
    GFXVector3 m_Target;
    GFXVector3 m_Rotation;
    GFXVector3 m_Origin;              // the position at Init
    GFXVector3 m_PreviousPosition;
    int32_t m_HasMatrix = 0;
    GFXMatrix m_Matrix;
};
