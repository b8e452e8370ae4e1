#pragma once

#include "engine/Core/Process.h"
#include "game/processes/QuickBattleUnits.h"

class CBattleResults;

// Plays the blows of an acted-out quick battle: the loser strikes
// (animation status 9) unless it dealt nothing, 25 ms after its animation
// and half a second the winner strikes back (10 for a strong winner, else
// 9), and the process ends half a second after the loser's animation
// finished. The loser is marked to die, so the winner's blow plays its
// death. Either participant off screen ends it at once with both units'
// animations stopped. Building it makes the two units each other's combat
// opponents.
class CQuickBattleAnimateUnitsProcess : public CProcess
{
public:
    static constexpr int32_t STATUS_STRIKE = 9;
    static constexpr int32_t STATUS_STRONG_STRIKE = 10;

    CQuickBattleAnimateUnitsProcess(CUnit* attacker, CBasicGameObject* defender, CBattleResults* results);
    ~CQuickBattleAnimateUnitsProcess() override;
    CQuickBattleAnimateUnitsProcess(const CQuickBattleAnimateUnitsProcess&) = delete;
    CQuickBattleAnimateUnitsProcess& operator=(const CQuickBattleAnimateUnitsProcess&) = delete;

    void OnInitialize() override;
    void OnUpdate(uint32_t elapsedMs) override;

    int32_t GetState() const { return m_State; }
    float GetTimer() const { return m_TimerMs; }
    // 10 unless the winner's power rating exceeds the loser's by 0 to 9,
    // the difference taken unsigned: a winner weaker than the loser is strong too.
    static int32_t WinnerStrikeStatus(uint32_t winnerRating, uint32_t loserRating);

private:
    CUnit* Loser() const;
    CUnit* Winner() const;

    SQuickBattleUnits m_Units;
    SmartPtr<CBattleResults> m_Results;
    int32_t m_State = 0;
    float m_TimerMs = 0.0f;
};
