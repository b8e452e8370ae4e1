#pragma once

#include "engine/Core/Process.h"
#include "game/Spells/TacticalCastRecord.h"

#include <cstdint>
#include <string>

class CTacticalBattle;

// Applies a spell cast in a tactical battle once the caster's animation is
// done and the spell's modifier delay has passed, so that the hit lands
// with the cast's effect. The caster's tactical unit starts it; it finds the
// spell and the caster again when due, so a caster that has died by then
// applies nothing.
//
// The battle is borrowed: the battle kills its processes before it ends.
//
// Threads: game thread only, as the process manager runs it.
class CApplyTacticalModifierProcess : public CProcess
{
public:
    static constexpr uint32_t TYPE = 10;

    // delaySeconds: the spell's "ModifierDelay".
    CApplyTacticalModifierProcess(CTacticalBattle& battle, const STacticalCastRecord& cast, float delaySeconds);

    void OnInitialize() override;
    // Counts the delay down; once due, applies in the form the spell's
    // target type chooses and dies.
    void OnUpdate(uint32_t elapsedMs) override;

    const STacticalCastRecord& GetCast() const { return m_Cast; }
    // The tiles the application reached, once it ran.
    const std::vector<STacticalApplyEntry>& GetApplied() const { return m_Applied; }

private:
    CTacticalBattle& m_Battle;
    STacticalCastRecord m_Cast;       // the process's own copy
    std::vector<STacticalApplyEntry> m_Applied;
    float m_Delay;                    // seconds, as given
    float m_RemainingDelay = 0.0f;    // seconds, set when the process starts
};

// A copy of the process's name (a tactical modifier process is named after
// its spell); empty for none.
std::string GetTacticalModifierProcessName(const CProcess* process);
