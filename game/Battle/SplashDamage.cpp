/*
 * Spreads a melee hit in a tactical battle to the units around the one struck. It needs a running
 * battle, a hit, an attacker with splash damage and a tactical unit on both ends; otherwise it
 * does nothing. Each neighbour gets a melee roll of its own, loses the hit points, and is entered
 * as a further target in the result of the first blow.
 */
#include "game/Battle/AttackRolls.h"
#include "game/Battle/BattleReportText.h"
#include "game/Battle/DamageApplication.h"
#include "game/Battle/DamageResult.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Objects/Unit.h"

#include <vector>

void ApplySplashDamage(CUnit* attacker, CUnit* defender, SDamageResult& result)
{
    CTacticalBattle* battle = GetTacticalBattle();
    if (battle == nullptr || attacker == nullptr || defender == nullptr || !result.IsHit() ||
        attacker->GetUnitStat("UnitStat_SplashDamage") <= 0.0f) {
        return;
    }
    CTacticalUnit* striker = dynamic_cast<CTacticalUnit*>(attacker->GetTacticalUnit());
    CTacticalUnit* struck = dynamic_cast<CTacticalUnit*>(defender->GetTacticalUnit());
    if (striker == nullptr || struck == nullptr) {
        return;
    }
    std::vector<CTacticalUnit*> neighbours;
    // A radius of 1 takes in the struck unit's tile and the eight around it. Each unit comes back
    // with a reference added, which the loop at the end gives up. Owners are not compared, so the
    // attacker's own side can be hit as well.
    battle->GetUnitsNear(neighbours, struck->CBasicGameObject::GetTileX(), struck->CBasicGameObject::GetTileY(), 1);
    for (CTacticalUnit* neighbour : neighbours) {
        if (neighbour == striker || neighbour == struck || neighbour->GetWorldUnit() == nullptr) {
            continue;
        }
        SDamageResult splash;
        splash.Init(ATTACK_TYPE_MELEE, 0);
        splash.splash = 1;
        RollMeleeAttack(attacker, neighbour->GetWorldUnit(), splash, 0);
        const int32_t damage = splash.GetTotalDamage();
        if (damage > 0) {
            const int32_t before = neighbour->GetHitPoints();
            neighbour->SetHitPoints(before - damage);
            // The line states the hit points really lost, read back after the change, and not the
            // damage rolled.
            striker->AppendCombatLog(FormatBattleReportLine(
                "BattleReport", "SplashDamageLine", "Beside %s, the blow of %s deals %d damage to %s.",
                {SFormatArg::Text(GetBattleReportName(struck)), SFormatArg::Text(GetBattleReportName(striker)),
                 SFormatArg::Int(before - neighbour->GetHitPoints()),
                 SFormatArg::Text(GetBattleReportName(neighbour))}));
            if (neighbour->GetHitPoints() <= 0) {
                striker->OnKill(neighbour);
            }
        }
        // Entered even when the damage is 0, so the result names every neighbour that was rolled
        // against.
        result.AddTarget(neighbour->GetObjectID(), damage);
    }
    for (CTacticalUnit* neighbour : neighbours) {
        neighbour->Release();
    }
}
