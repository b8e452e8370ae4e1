#pragma once

#include "engine/Core/IProcessTimeoutListener.h"
#include "engine/Core/Process.h"
#include "game/Spells/TacticalCastRecord.h"
#include "game/processes/ProcessTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// The visible side of a spell cast in a tactical battle. The cast leaves it
// pending in the caster; the caster's hit puts it in the shell's process
// list (or its time-out guard forces it). Its first update plays the
// spell's effects at the targets and shakes the camera; once the spell's
// "ModifierDelay" has passed it applies the spell, places its terrain
// stamp, plays one hit or miss sound and refreshes the battle displays,
// then dies. The spell and the caster are found again by name and id when
// due, so a caster that has died by then applies nothing.
//
// Threads: game thread only, as the process manager runs it.
class CApplyTacticalModifierProcess : public CProcess, public IProcessTimeoutListener
{
public:
    static constexpr uint32_t TYPE = ProcessType::TACTICAL_BATTLE;

    // delaySeconds: the spell's "ModifierDelay" at the time of the cast.
    CApplyTacticalModifierProcess(const STacticalCastRecord& cast, float delaySeconds);

    void OnUpdate(uint32_t elapsedMs) override;
    // Frees the caster's pending cast; a camera-shake word set by the hit
    // gives the tactical view a short shake of strength 1.
    void Kill() override;
    // The caster's hit did not come in time: runs the first update now (the
    // effects, and the application when no delay is left) and ends, unless
    // the hit has already put the process in a list, where it finishes its
    // delay by itself.
    void OnProcessTimeout(CProcessTimeout* timeout) override;

    // The spell's "ShakeCamOnModifier", copied by the caster's hit.
    void SetCameraShakeWord(int32_t word) { m_CameraShake = word; }
    int32_t GetCameraShakeWord() const { return m_CameraShake; }

    const STacticalCastRecord& GetCast() const { return m_Cast; }
    int32_t IsApplied() const { return m_Applied; }
    int32_t HaveEffectsStarted() const { return m_EffectsStarted; }
    // The longest effect started, in ms; the time counted since the delay
    // ended, in ms.
    int32_t GetEffectTimeMs() const { return m_EffectTimeMs; }
    int32_t GetElapsedMs() const { return m_ElapsedMs; }
    float GetRemainingDelay() const { return m_Delay; }
    // The targets the effects were played for (object id -1 for a tile).
    const std::vector<STacticalApplyEntry>& GetEffectTargets() const { return m_EffectTargets; }
    // The tiles the application reached, once it ran.
    const std::vector<STacticalApplyEntry>& GetAppliedTargets() const { return m_AppliedTargets; }

private:
    void StartEffects();
    void Apply();

    STacticalCastRecord m_Cast;       // the process's own copy
    std::vector<STacticalApplyEntry> m_EffectTargets;
    std::vector<STacticalApplyEntry> m_AppliedTargets;
    int32_t m_ElapsedMs = 0;
    int32_t m_EffectTimeMs = 0;
    int32_t m_Applied = 0;
    float m_Delay;                    // seconds left
    int32_t m_CameraShake = 0;
    int32_t m_EffectsStarted = 0;
};

// The turn of a spell's terrain stamp placed at (x, y) of a map of the
// given column count: three quarters of a turn (4.712389 radians) on every
// other tile when the spell allows it, else 0.
float GetTacticalStampRotation(int32_t allowRotation, int32_t x, int32_t y, int32_t columns);

// A copy of the process's name (a tactical modifier process is named after
// its class, its spell in its cast); empty for none.
std::string GetTacticalModifierProcessName(const CProcess* process);
