#pragma once

#include "engine/Core/Process.h"
#include "game/processes/QuickBattleUnits.h"

// Brings the two units of an acted-out quick battle together: a defender
// in a city is put on the map at the attacker's destination for the fight,
// then the attacker lunges within its tile towards the defender, the
// further the closer the world map camera is zoomed in (not at all at a
// zoom fraction of 0.2 or less), and the process ends once it stopped. A
// unit off screen ends it at once with both units' animations stopped.
class CQuickBattleMoveUnitsProcess : public CProcess
{
public:
    CQuickBattleMoveUnitsProcess(CUnit* attacker, CBasicGameObject* defender);

    void OnUpdate(uint32_t elapsedMs) override;

    int32_t GetState() const { return m_State; }
    bool DefenderWasInCity() const { return m_DefenderWasInCity != 0; }

    // The world map's claim on the object's tile is given up: the fight, and
    // the clean-up after it, place the units within their tiles themselves.
    static void ClearTileClaim(const CBasicGameObject& object);

private:

    SQuickBattleUnits m_Units;
    int32_t m_State = 0;
    int32_t m_DefenderWasInCity = 0;
    // The attacker's destination when the chain was built.
    int32_t m_DestinationX = -1;
    int32_t m_DestinationY = -1;
};
