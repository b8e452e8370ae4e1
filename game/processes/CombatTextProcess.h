#pragma once

#include "engine/Core/Process.h"
#include "engine/Core/SmartPtr.h"

#include <cstdint>
#include <string>

class CDrawManagerTask;
class CHUDGraphic;
struct SCombatTextRecord;

// One combat text floating over a tactical unit: the HUD renders the text
// once into a texture of its own (a draw task); once that task has
// completed, the text is shown as a HUD quad 100 units above the unit and
// moved, scaled, recoloured and faded for one to two seconds along its
// motion kind, then it kills itself. Its time counts from the update in
// which the quad was made (or found impossible to make: a unit gone, no
// texture, no tactical map view; the text then runs its time line unseen).
//
// Motion kinds (times in ms: fade-in end / fade-out start / life end):
//   0  750/1500/2000 rises 100 px evenly      6  100/950/1000 from -80 px, drifts +80, falls 50
//   1  750/1500/2000 sinks 100 px evenly      7  450/1350/1450 from +100 px, drifts -100
//   2  10/900/1500 two small bounces, shrinks 8  500/501/1500 shrinks from 2.5 to 0
//   3  500/1250/1750 two bounces, drifts      9  100/901/1500 grows from 0.9 to 1.3
//   4  450/1350/1450 drifts +100, falls 100   10 500/1250/1750 bounces, drifts, grows
//   5  100/1350/1450 drifts -200              11 100/1250/1750 small bounces, drifts
// Any other kind has no motion and no fade: it ends in its first counted
// update. Bounces are displacements per update, so their height depends on
// the frame rate; the random drift's side comes from a stream of its own,
// outside the game's seeded one.
//
// The texture task and the quad are held with a reference each until the
// text is killed.
//
// Threads: the game thread (the combat text manager's list).
class CCombatTextProcess final : public CProcess
{
public:
    // Copies the record and asks the HUD for the text's texture and task.
    explicit CCombatTextProcess(const SCombatTextRecord& record);
    ~CCombatTextProcess() override;

    void OnUpdate(uint32_t elapsedMs) override;
    // Sets the dead flag; the quad leaves its parent node, and the quad and
    // the texture task are released.
    void Kill() override;

    // false while the texture task has not completed; then makes the quad
    // where it can and answers true, also when none could be made.
    bool CreateGraphic();

    // ---- Read-outs for the tests and the developer programs ----
    int32_t GetTargetId() const { return m_TargetId; }
    const std::string& GetText() const { return m_Text; }
    int32_t GetMotionKind() const { return m_MotionKind; }
    // Milliseconds counted since the quad was made.
    int32_t GetElapsed() const { return m_Elapsed; }
    bool IsQuadMade() const { return m_QuadMade != 0; }
    // Borrowed; null until made, and after the kill.
    CHUDGraphic* GetQuad() const { return m_Quad.Get(); }
    // Borrowed; null when none was queued, and after the kill.
    CDrawManagerTask* GetTextureTask() const { return m_TextureTask.Get(); }
    // The values of the last counted update.
    float GetAlpha() const { return m_Alpha; }
    float GetScale() const { return m_Scale; }
    const float* GetColor() const { return m_CurrentColor; }
    float GetDisplacementX() const { return m_DisplacementX; }
    float GetDisplacementY() const { return m_DisplacementY; }

private:
    // The kind's step for an update of elapsedMs (m_Elapsed counted
    // already); the first run sets the kind's constants.
    void RunMotion(int32_t kind, float elapsedMs);
    void SetUpKind(int32_t kind);
    // The building blocks; each sets the displacement it owns.
    float EvenMove(float distance, float duration, float elapsedMs) const;
    void Bounce(float decay);
    void Drift(float elapsedMs);
    void Fall(float elapsedMs);
    void ScaleRamp();
    float ComputeAlpha() const;
    // The quad's screen offset, where it answers the HUD interface.
    void PlaceQuadAt(float x, float y);
    void ApplyToQuad();

    int32_t m_TargetId;
    SmartPtr<CHUDGraphic> m_Quad;
    int32_t m_Elapsed = 0;
    std::string m_Text;
    SmartPtr<CDrawManagerTask> m_TextureTask;
    float m_StartColor[4];
    float m_EndColor[4];
    float m_CurrentColor[4];
    uint8_t m_QuadMade = 0;
    float m_DisplacementX = 0.0f;
    float m_DisplacementY = 0.0f;
    float m_Scale = 1.0f;
    int32_t m_MotionKind;
    float m_FadeInEnd = 0.0f;
    float m_FadeOutStart = 0.0f;
    float m_LifeEnd = 0.0f;
    uint8_t m_KindSetUpPending = 1;
    float m_BounceDuration = 0.0f;
    float m_BounceFactor = 0.0f;
    int32_t m_BounceCount = 0;
    int32_t m_BounceIndex = 0;
    float m_DriftDuration = 0.0f;
    float m_DriftDistance = 0.0f;
    float m_FallDuration = 0.0f;
    float m_FallDistance = 0.0f;
    float m_ScaleDuration = 0.0f;
    float m_ScaleStart = 1.0f;
    float m_ScaleEnd = 1.0f;
    float m_Alpha = 0.0f;
};
