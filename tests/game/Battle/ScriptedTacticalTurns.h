#pragma once

#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Battle/InitiativeEvent.h"

#include <functional>

// A test's script of the computer's decisions on the tactical map. Called
// before each frame of the battle: a unit's turn that is due starts here
// (as the turn loop would start it), and the idle current unit (no walk,
// target or destination, nobody busy) is handed to the script, which gives
// its order through the unit as the tactical AI would; the turn loop then
// finds the order given and asks the AI nothing. A unit the script leaves
// alone passes its turn. Without a script the tactical AI decides.
class CScriptedTacticalTurns
{
public:
    // The order for the unit; false: the unit passes.
    std::function<bool(CTacticalUnit&)> onTurn;

    void BeforeFrame(CTacticalBattle& battle) const
    {
        if (!onTurn) {
            return;
        }
        InitiativeEvent* current = battle.GetTurnOrder().GetCurrentEntry();
        CTacticalUnit* unit = current != nullptr && current->GetKind() == InitiativeEvent::KIND_UNIT_TURN
                                  ? current->GetUnit()
                                  : nullptr;
        if (unit == nullptr || unit->CBasicGameObject::IsDestroyed()) {
            return;
        }
        if (current->IsStarted() == 0) {
            current->SetStarted(1);
            unit->OnUnitTurnStart();
        }
        if (unit->IsMovingAlongPath() ||
            unit->GetAttackTarget() != nullptr || unit->HasDestination() || battle.IsAnyUnitBusy() != 0 ||
            (unit->CanAct() == 0 && unit->CanMoveThisTurn() == 0)) {
            return;
        }
        if (!onTurn(*unit)) {
            unit->SetMovesLeft(0);
            unit->SetCanMove(0);
            unit->SetCanAttack(0);
        }
    }
};
