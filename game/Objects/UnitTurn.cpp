// The unit's step at the start of its owner's turn.
#include "game/Objects/Unit.h"

void CUnit::UpdateTurn()
{
    // A timed cast ends (or is called off) before the turn's cooldowns
    // count down.
    UpdateChanneling();
    RefreshHitPointsFromStats();
    CalculateMaxMoves();
    CountDownSpellCooldowns();
    UpdateTemporaryModifiers();
    ResetMovesForTurn();
}
