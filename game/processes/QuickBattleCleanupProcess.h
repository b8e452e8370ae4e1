#pragma once

#include "engine/Core/Process.h"
#include "game/processes/QuickBattleUnits.h"

class CBattleResults;

// The last link of an acted-out quick battle, in its one update: both
// units put back (the attacker to where it stood in its tile, a defender
// from a city back inside it), the local player's resolution window, the
// results applied, the world's battle-animation flag given back, and the
// battle's end announced (after the local player saw its consequences when
// it took part).
class CQuickBattleCleanupProcess : public CProcess
{
public:
    CQuickBattleCleanupProcess(CUnit* attacker, CBasicGameObject* defender, CBattleResults* results);
    ~CQuickBattleCleanupProcess() override;
    CQuickBattleCleanupProcess(const CQuickBattleCleanupProcess&) = delete;
    CQuickBattleCleanupProcess& operator=(const CQuickBattleCleanupProcess&) = delete;

    void OnInitialize() override;

    // Clean-ups built for the running world and not yet run: battles
    // decided whose results are not applied yet. Any thread may ask.
    static int32_t GetWaitingCount();
    // The world ended (EndWorldProcesses): no clean-up built before waits
    // any more, and one that still runs applies nothing.
    static void ForgetWaitingCleanups();

private:
    // Once per process: the clean-up ran, or went without running.
    void StopWaiting();
    bool IsForEndedWorld() const;

    SQuickBattleUnits m_Units;
    SmartPtr<CBattleResults> m_Results;
    bool m_AttackerWasOnScreen = false;
    // Where the attacker stood within its tile when the chain was built,
    // before its lunge.
    float m_SavedOffsetX = 0.0f;
    float m_SavedOffsetY = 0.0f;
    bool m_Waiting = true;
    // The ended-world count when it was built.
    uint32_t m_World = 0;
};
