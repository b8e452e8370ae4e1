/*
 * Keeps the pair of units for a link and drops both in Kill, so a link must finish its work on
 * them first.
 */
#include "game/processes/TacticalBattleExchangeProcess.h"

#include "game/Battle/TacticalUnit.h"
#include "game/processes/ProcessTypes.h"

CTacticalBattleExchangeProcess::CTacticalBattleExchangeProcess(CTacticalUnit* attacker, CTacticalUnit* defender)
    : CProcess(ProcessType::TACTICAL_BATTLE), m_Attacker(attacker), m_Defender(defender)
{
}

CTacticalBattleExchangeProcess::~CTacticalBattleExchangeProcess() = default;

void CTacticalBattleExchangeProcess::Kill()
{
    CProcess::Kill();
    m_Attacker.Reset();
    m_Defender.Reset();
}
