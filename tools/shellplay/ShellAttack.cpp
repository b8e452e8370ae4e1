#include "ShellScriptRunner.h"
#include "ShellBattles.h"
#include "engine/Core/SmartPtr.h"
#include "game/Battle/BattleEntry.h"
#include "game/Battle/PendingBattles.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/GoodieHutTypeList.h"
#include "game/Defs/TreasureDef.h"
#include "game/Objects/Unit.h"

#include <cstring>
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

namespace
{
// The treasure of that internal name among the goodie huts' treasures,
// with a reference; null when none has it.
CTreasureDef* FindShellTreasure(const std::string& name)
{
    for (int32_t hut = 0; hut < GetGoodieHutTypeCount(); ++hut) {
        const CGoodieHutType* type = GetGoodieHutTypeByIndex(hut);
        for (int32_t index = 0; type != nullptr && index < type->GetTreasureCount(); ++index) {
            SmartPtr<CTreasureDef> treasure;
            treasure.Attach(type->GetTreasure(index));
            if (treasure && std::strcmp(treasure->GetInternalName(), name.c_str()) == 0) {
                treasure->AddRef();
                return treasure.Get();
            }
        }
    }
    return nullptr;
}
} // namespace

// "treasure UNIT NAME": the unit carries the treasure, which the battle
// that kills it yields as loot, as a unit of a quest's encounter does.
bool CShellScriptRunner::GiveUnitTreasure(const SScriptCommand& command)
{
    SmartPtr<CUnit> unit = FindScriptUnit(command.words[0]);
    SmartPtr<CTreasureDef> treasure;
    treasure.Attach(FindShellTreasure(command.words[1]));
    if (!unit || !treasure) {
        Fail("line %d: treasure %s %s: %s", command.line, command.words[0].c_str(), command.words[1].c_str(),
             !unit ? "no such unit" : "no such treasure");
        return false;
    }
    unit->AddTreasure(treasure.Get());
    PrintLine("treasure: %s (unit %d) carries %s", unit->GetName().c_str(), int(unit->GetObjectID()),
              treasure->GetInternalName());
    return true;
}

// "joinarmy A B": the unit A joins B's army as a unit sent onto B's tile does
// once it arrives (both on one tile, one owner).
bool CShellScriptRunner::JoinUnitArmy(const SScriptCommand& command)
{
    SmartPtr<CUnit> unit = FindScriptUnit(command.words[0]);
    SmartPtr<CUnit> army = FindScriptUnit(command.words[1]);
    if (!unit || !army || unit == army || unit->GetOwner() != army->GetOwner()) {
        Fail("line %d: joinarmy %s %s: %s", command.line, command.words[0].c_str(), command.words[1].c_str(),
             !unit || !army ? "no such unit" : unit == army ? "one unit" : "two owners");
        return false;
    }
    // As on arrival: this machine joins at once, the event tells the others.
    if (unit->JoinArmyWith(army.Get()) != 1 || unit->RequestJoinArmy(army.Get(), 1) == 0) {
        Fail("line %d: unit %d could not join unit %d", command.line, int(unit->GetObjectID()),
             int(army->GetObjectID()));
        return false;
    }
    PrintLine("joinarmy: unit %d joins the army of unit %d", int(unit->GetObjectID()), int(army->GetObjectID()));
    return true;
}
