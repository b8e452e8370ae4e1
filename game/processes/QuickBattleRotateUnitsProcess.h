#pragma once

#include "engine/Core/Process.h"
#include "game/processes/QuickBattleUnits.h"

// Turns the two units of an acted-out quick battle to face each other, in
// its one update. The attacker's characters stay where the turn put them
// (their offsets held) until the clean-up.
class CQuickBattleRotateUnitsProcess : public CProcess
{
public:
    CQuickBattleRotateUnitsProcess(CUnit* attacker, CBasicGameObject* defender);

    void OnInitialize() override;

private:
    SQuickBattleUnits m_Units;
};
