#pragma once

#include "engine/Core/Process.h"
#include "engine/Core/ProcessTimeout.h"
#include "engine/Core/SmartPtr.h"
#include "game/processes/ProcessTypes.h"

#include <cstdint>

class CApplyTacticalModifierProcess;

// Guards a tactical spell's effect process: while the caster still holds
// it pending and it has not applied (or its effects outlast the time-out),
// the guard counts toward its time-out, and reaching it forces the effect
// process to run. It ends once the effect process is no longer the
// caster's, or the caster is gone.
//
// The guarded process is held by reference, so it outlives the guard's
// last look at it even when the caster and the list have let it go.
//
// Threads: game thread only, as the process manager runs it.
class CTimeoutTestProcess : public CProcess, public CProcessTimeout
{
public:
    static constexpr uint32_t TYPE = ProcessType::TACTICAL_BATTLE;

    CTimeoutTestProcess(uint32_t timeoutMs, SmartPtr<CApplyTacticalModifierProcess> guarded, int32_t casterID);
    ~CTimeoutTestProcess() override;

    void OnUpdate(uint32_t elapsedMs) override;

    CApplyTacticalModifierProcess* GetGuarded() const { return m_Guarded.Get(); }

private:
    SmartPtr<CApplyTacticalModifierProcess> m_Guarded;
    int32_t m_CasterID;
};
