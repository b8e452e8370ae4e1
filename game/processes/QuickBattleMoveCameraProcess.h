#pragma once

#include "engine/Core/Process.h"
#include "game/processes/QuickBattleUnits.h"

// The first link of an acted-out quick battle: waits until no other quick
// battle is acted out, claims the world's battle-animation flag, and for a
// battle of the local player centres the world map on it and lets the view
// settle for a frame. A battle of others ends it in the claiming update, so
// the chain goes on one frame later, without a camera move.
class CQuickBattleMoveCameraProcess : public CProcess
{
public:
    CQuickBattleMoveCameraProcess(CUnit* attacker, CBasicGameObject* defender);

    void OnUpdate(uint32_t elapsedMs) override;

    int32_t GetState() const { return m_State; }

private:
    SQuickBattleUnits m_Units;
    int32_t m_State = 0;
};
