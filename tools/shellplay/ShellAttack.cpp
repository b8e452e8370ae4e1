#include "ShellScriptRunner.h"
#include "ShellBattles.h"
#include "engine/Core/SmartPtr.h"
#include "game/Battle/BattleEntry.h"
#include "game/Battle/PendingBattles.h"
#include "game/Objects/Unit.h"

#include <string>

// "attack A D": the unit A meets D as a unit walking into an enemy does,
// whoever orders it there (a right click or a computer player): the battle
// waits in the pending battles, and the windows that decide it open as the
// battle asks the players.
bool CShellScriptRunner::OrderAttack(const SScriptCommand& command)
{
    SmartPtr<CUnit> attacker = FindScriptUnit(command.words[0]);
    SmartPtr<CUnit> defender = FindScriptUnit(command.words[1]);
    if (!attacker || !defender || attacker == defender) {
        Fail("line %d: no attack of %s on %s: %s", command.line, command.words[0].c_str(), command.words[1].c_str(),
             !attacker || !defender ? "no such unit" : "one unit");
        return false;
    }
    if (attacker->RequestInitiateBattle(defender.Get(), nullptr, -1, -1, 0, "", 0) == 0) {
        Fail("line %d: the attack of unit %d on unit %d was refused", command.line, int(attacker->GetObjectID()),
             int(defender->GetObjectID()));
        return false;
    }
    PrintLine("attack: %s (unit %d of player %d) attacks %s (unit %d of player %d)", attacker->GetName().c_str(),
              int(attacker->GetObjectID()), int(attacker->GetOwner()), defender->GetName().c_str(),
              int(defender->GetObjectID()), int(defender->GetOwner()));
    return true;
}

// "print battles": a line per battle of the pending list, in its order.
bool CShellScriptRunner::PrintPendingBattles()
{
    const int32_t count = GetPendingBattleCount();
    if (count == 0) {
        PrintLine("pending battles: none");
    }
    for (int32_t index = 0; index < count; ++index) {
        SmartPtr<CBattleEntry> entry;
        entry.Attach(GetPendingBattleAt(index));
        if (!entry) {
            continue;
        }
        PrintLine("pending battle %d: unit %d of player %d against unit %d of player %d%s%s", int(entry->GetBattleId()),
                  int(entry->GetAttackerId()), int(entry->GetAttackerPlayer()),
                  entry->GetDefender() != nullptr ? int(entry->GetDefender()->GetObjectID()) : -1,
                  int(entry->GetDefenderPlayer()), entry->GetCity() != nullptr ? ", a city" : "",
                  entry->IsFinished() != 0 ? ", finished" : "");
    }
    return true;
}
