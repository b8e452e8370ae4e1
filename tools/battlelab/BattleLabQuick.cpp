// battlelab quick: two army files' units placed as real units of their
// players, the quick battle of the first army's leader against the second's
// fought from the seed and applied; its report, outcome and survivors.

#include "ArmyFile.h"
#include "BattleLab.h"

#include "engine/Core/SmartPtr.h"
#include "game/Battle/BattleResults.h"
#include "game/Battle/BattleResultsProcessing.h"
#include "game/Battle/QuickBattle.h"
#include "game/Objects/Unit.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
const char* DescribeQuickOutcome(int32_t outcome)
{
    switch (outcome) {
    case CBattleResults::OUTCOME_ATTACKER_WON:
        return "attacker won";
    case CBattleResults::OUTCOME_DEFENDER_WON:
        return "defender won";
    case CBattleResults::OUTCOME_UNDECIDED:
        return "undecided";
    default:
        return "other";
    }
}

// Works on fallen units too, since the caller still holds a reference to each one.
void PrintQuickSide(const char* side, const SArmyFile& army, const std::vector<CUnit*>& units)
{
    std::printf("%s %s (player %d):\n", side, army.name.c_str(), int(army.owner));
    for (CUnit* unit : units) {
        if (unit->IsDestroyed()) {
            std::printf("  %s: fallen\n", unit->GetName().c_str());
        } else {
            std::printf("  %s: %d hit points, level %d\n", unit->GetName().c_str(), int(unit->GetHitPoints()),
                        int(unit->GetLevel()));
        }
    }
}

int FightOnStage(const SBattleLabQuickOptions& options, const SArmyFile& attacker, const SArmyFile& defender,
                 CWorld& world)
{
    std::vector<CUnit*> attackers;
    std::vector<CUnit*> defenders;
    // Stays 1 unless both armies are placed and the battle is fought; a failed first placement
    // skips the second.
    int result = 1;
    if (PlaceArmy(world, attacker, attackers) && PlaceArmy(world, defender, defenders)) {
        std::printf("quick battle, seed %u: %s (%d units) attacks %s (%d units)\n", unsigned(options.seed),
                    attacker.name.c_str(), int(attackers.size()), defender.name.c_str(), int(defenders.size()));
        // Seeded after the units are made, so that random numbers drawn while placing them do not
        // shift the battle's own sequence.
        platform::CrtSrand(options.seed);
        // The first unit of each list is its army's leader. Both lists have one, because the
        // reader refuses an army without units.
        SmartPtr<CBattleResults> results(new CBattleResults(attackers.front(), defenders.front(), 0));
        ResolveQuickBattle(results.Get(), 0);
        std::printf("%s\n", results->GetDescription().c_str());
        std::printf("outcome: %s\n", DescribeQuickOutcome(results->GetOutcome()));
        // The results are applied inside this call, so the two sides have to be printed after it
        // to show the survivors' hit points and levels and who has fallen.
        std::printf("applied: %s\n", ProcessBattleResults(results.Get()) != 0 ? "yes" : "no");
        PrintQuickSide("attacker", attacker, attackers);
        PrintQuickSide("defender", defender, defenders);
        result = 0;
    }
    // Runs after a failed placement as well, giving back the units made before the failure.
    for (CUnit* unit : attackers) {
        unit->Release();
    }
    for (CUnit* unit : defenders) {
        unit->Release();
    }
    return result;
}
} // namespace

int RunBattleLabQuick(const SBattleLabQuickOptions& options)
{
    SArmyFile attacker;
    SArmyFile defender;
    // The files are read before the game starts, so bad input ends here with no game to close.
    if (!ReadOpposingArmies(options.attackerFile, options.defenderFile, attacker, defender)) {
        return 1;
    }
    if (!StartBattleLabGame(BATTLELAB_MAP, options.seed)) {
        return 1;
    }
    // The units are released before this returns, while their world still exists.
    const int result = FightOnStage(options, attacker, defender, *GetWorld());
    EndHeadlessGame();
    return result;
}
