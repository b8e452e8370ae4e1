#pragma once

#include "engine/Core/Process.h"
#include "engine/Core/SmartPtr.h"

#include <cstdint>

class CTacticalUnit;

// What the four links of an exchange of blows between two tactical units
// share (TacticalExchange.h builds the chain): the attacker and the
// defender, each held with a reference from the link's construction until
// it is killed or destroyed. A unit destroyed during the exchange thus stays
// valid, flagged destroyed, until the last link lets it go; the battle's end
// kills every link at once (type 211), which lets both go there and then.
//
// Threads: the game thread, as the shell's process manager runs it.
class CTacticalBattleExchangeProcess : public CProcess
{
public:
    ~CTacticalBattleExchangeProcess() override;
    CTacticalBattleExchangeProcess(const CTacticalBattleExchangeProcess&) = delete;
    CTacticalBattleExchangeProcess& operator=(const CTacticalBattleExchangeProcess&) = delete;

    // Sets the dead flag and lets both units go at once.
    void Kill() override;

    // Borrowed; null once the process has been killed.
    CTacticalUnit* GetAttacker() const { return m_Attacker.Get(); }
    CTacticalUnit* GetDefender() const { return m_Defender.Get(); }

protected:
    // Either may be null; the links test what they use.
    CTacticalBattleExchangeProcess(CTacticalUnit* attacker, CTacticalUnit* defender);

    SmartPtr<CTacticalUnit> m_Attacker;
    SmartPtr<CTacticalUnit> m_Defender;
};
