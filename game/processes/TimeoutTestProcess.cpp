/*
 * Watches over a spell's effect process for one caster. Each update looks the caster up again by
 * its ID, compares the cast process it holds with the guarded one, and then either advances the
 * time-out or ends the guard.
 */
#include "game/processes/TimeoutTestProcess.h"

#include "game/Battle/ApplyTacticalModifierProcess.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalUnit.h"
#include "game/World/World.h"

#include <algorithm>

CTimeoutTestProcess::CTimeoutTestProcess(uint32_t timeoutMs, SmartPtr<CApplyTacticalModifierProcess> guarded,
                                         int32_t casterID)
    : CProcess(TYPE), CProcessTimeout(timeoutMs, guarded.Get()), m_Guarded(guarded), m_CasterID(casterID)
{
    SetName("CTimeoutTestProcess");
}

CTimeoutTestProcess::~CTimeoutTestProcess() = default;

void CTimeoutTestProcess::OnUpdate(uint32_t elapsedMs)
{
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    if (GetWorld() == nullptr || !m_Guarded) {
        Kill();
        return;
    }
    CTacticalBattle* battle = GetTacticalBattle();
    const CTacticalUnit* caster = battle != nullptr ? battle->GetTacticalUnitByID(m_CasterID) : nullptr;
    // The pointer comparison matters: a caster that has since begun another cast no longer counts
    // as holding this one.
    const bool pending =
        caster != nullptr && caster->IsDestroyed() == 0 && caster->PeekCastProcess() == m_Guarded.Get();
    // Matters once the effect has applied: 3000 ms of effect with 1000 elapsed leaves 2000, so the
    // guard goes on with 1500 ms of time-out left and ends with 2500.
    const int32_t effectLeft = std::max(0, m_Guarded->GetEffectTimeMs() - m_Guarded->GetElapsedMs());
    const int64_t timeoutLeft = std::max<int64_t>(0, int64_t(GetTimeout()) - int64_t(GetTimeoutElapsed()));
    if (pending && (m_Guarded->IsApplied() == 0 || effectLeft > timeoutLeft)) {
        UpdateTimeout(elapsedMs);
        return;
    }
    Kill();
}
