// A computer unit's turn on the tactical map: retreat, attack, cast, help a
// friend, close in or defend, in one pass, through the unit's own orders.
#include "game/AI/TacticalAI.h"

#include "game/AI/AITurnProfile.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/UnitType.h"
#include "game/Map/MapData.h"
#include "game/Objects/Unit.h"
#include "game/Spells/SpellDef.h"
#include "game/World/World.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

namespace
{
// The unit itself when it leads grouped units, else the army holding it,
// else the unit.
const CUnit* ArmyOf(const CUnit& unit)
{
    // Asked first, so a leader stands for its own group even if GetArmy would return something.
    if (unit.GetArmyMemberCount() > 0) {
        return &unit;
    }
    return unit.GetArmy() != nullptr ? unit.GetArmy() : &unit;
}

float ArmyPower(const CUnit& unit)
{
    return float(ArmyOf(unit)->CalculatePowerRating(1));
}

// A settler: its type builds towns. A sovereign's right to found its kingdom
// does not make it one: it would leave every battle it stands in.
bool IsFounder(const CUnit& unit)
{
    // A unit without a type is not a settler.
    const CUnitType* type = unit.GetUnitType();
    return type != nullptr && type->CanBuildTown();
}

// A melee strike is only ever made on another player's unit, within reach.
bool CanStrike(CTacticalUnit& unit, CTacticalUnit* target)
{
    return target != nullptr && unit.CanMeleeAttack(target, 0, 0) != 0;
}

// One step directly away from the enemy: toward own tile + (own - enemy).
// At the map's edge that tile lies off the map, where no path leads: the
// unit stands, without asking the path finder (which would log each time).
void StepAwayFrom(CTacticalUnit& unit, const CTacticalUnit& enemy)
{
    const int32_t x = unit.CBasicGameObject::GetTileX();
    const int32_t y = unit.CBasicGameObject::GetTileY();
    // Mirrors the enemy through the unit: at (5,5) with the enemy at (4,5) this is (6,5), with the
    // enemy at (2,5) it is (8,5). MoveTacticalUnitToward shortens the walk to the moves left.
    const int32_t awayX = x + (x - enemy.CBasicGameObject::GetTileX());
    const int32_t awayY = y + (y - enemy.CBasicGameObject::GetTileY());
    const CWorld* world = GetWorld();
    const CMapData* map = world != nullptr ? world->TacticalMapData : nullptr;
    // The signs are tested before the casts, since -1 as unsigned would become a huge coordinate.
    if (map == nullptr || awayX < 0 || awayY < 0 || map->IsValidTile(uint32_t(awayX), uint32_t(awayY)) == 0) {
        return;
    }
    MoveTacticalUnitToward(unit, awayX, awayY, 0);
}

// Walk toward an enemy's tile: the walk may end beside it and strike.
void CloseInOn(CTacticalUnit& unit, CTacticalUnit& enemy)
{
    // Both targets are set before the walk is planned: MoveTacticalUnitToward reads the chosen
    // target to decide how far to go.
    unit.SetApproachTarget(&enemy);
    if (unit.GetChosenTarget() != &enemy) {
        unit.SetChosenTarget(&enemy);
    }
    if (MoveTacticalUnitToward(unit, enemy.CBasicGameObject::GetTileX(), enemy.CBasicGameObject::GetTileY(), 1) ==
        0) {
        // No walk was ordered, so the approach target must not linger. The 1 passed above has
        // already used up the moves if no path was found.
        unit.SetApproachTarget(nullptr);
    }
}

void CastAtTile(CTacticalUnit& unit, const CTacticalUnit& target, const CSpellDef* spell)
{
    // An action can come without a spell, and then nothing is cast.
    if (spell == nullptr) {
        return;
    }
    const int32_t x = target.CBasicGameObject::GetTileX();
    const int32_t y = target.CBasicGameObject::GetTileY();
    // A cast the unit cannot make is refused here, as the screen would.
    if (unit.CanCastSpellAt(x, y, spell, nullptr, 0) != 0) {
        unit.CastTacticalSpell(x, y, const_cast<CSpellDef*>(spell), 0, 0);
    }
}

// Prefers the rated target and falls back on the nearest enemy. done tells the caller whether an
// attack was ordered, not how it went.
void MeleeTargetOrNearest(CTacticalUnit& unit, CTacticalUnit* target, CTacticalUnit* nearest, bool& done)
{
    done = true;
    if (CanStrike(unit, target)) {
        unit.PerformMeleeAttack(target);
    } else if (CanStrike(unit, nearest)) {
        unit.PerformMeleeAttack(nearest);
    } else {
        done = false;
    }
}

const char* ActionName(int32_t action)
{
    switch (action) {
    case TACTICAL_ACTION_DAMAGE_SPELL: return "damage spell";
    case TACTICAL_ACTION_ABILITY: return "ability";
    case TACTICAL_ACTION_WEAPON: return "weapon";
    case TACTICAL_ACTION_BUFF: return "buff";
    case TACTICAL_ACTION_DEBUFF: return "debuff";
    case TACTICAL_ACTION_HEAL: return "heal";
    case TACTICAL_ACTION_PROTECT: return "protect";
    default: return "none";
    }
}

std::string UnitLabel(const CTacticalUnit* unit)
{
    if (unit == nullptr) {
        return "none";
    }
    const CUnit* world = unit->GetWorldUnit();
    // The object ID tells units of the same name apart, and "?" stands in when there is no world
    // unit.
    return (world != nullptr ? world->GetName() : std::string("?")) + " #" +
           std::to_string(unit->CBasicGameObject::GetObjectID());
}
} // namespace

// Plans a path to the tile and cuts it to what the unit can walk now. Returns 1 when a path is set
// and 0 when none was planned; endMoves decides whether failing to find a path costs the unit its
// remaining moves.
int32_t MoveTacticalUnitToward(CTacticalUnit& unit, int32_t x, int32_t y, int32_t endMoves)
{
    // A unit already under way keeps its path and is not redirected.
    if (unit.HasDestination()) {
        return 0;
    }
    if (unit.SetPathToTile(x, y) == 0 || unit.GetPath().empty()) {
        if (endMoves != 0) {
            unit.SetMovesLeft(0);
        }
        return 0;
    }
    int32_t m = unit.GetMovesLeft();
    // A copy, because CancelMove and SetPathToTile below change the unit's own path while these
    // steps are still needed.
    const std::deque<CGridPoint> path = unit.GetPath();
    // One step more than the moves left is let through, so the last step can be the enemy's tile.
    // With 3 moves, a path of up to 4 steps stays whole.
    if (int32_t(path.size()) <= m + 1) {
        return 1;
    }
    // A destroyed target is dropped, so it cannot influence the length of the walk.
    CTacticalUnit* target = unit.GetChosenTarget();
    if (target != nullptr && target->CBasicGameObject::IsDestroyed()) {
        unit.SetChosenTarget(nullptr);
        target = nullptr;
    }
    // Close to a melee enemy: one step, and let it come.
    if (target != nullptr && target->HasRangedWeapon() == 0 && int32_t(path.size()) < 2 * m + 2) {
        // With 3 moves left, paths of 5 to 7 steps end up here; from 8 steps on the unit walks its
        // full 3.
        m = 1;
    }
    if (m > 0) {
        // The path has more than m + 1 steps at this point, so index m - 1 is within it.
        const CGridPoint last = path[size_t(m - 1)];
        unit.CancelMove();
        // The shorter path is planned afresh to the tile of the last affordable step. If that
        // fails, the first m steps of the old path are set directly.
        if (unit.SetPathToTile(last.m_X, last.m_Y) == 0) {
            std::deque<CGridPoint> kept(path.begin(), path.begin() + m);
            unit.SetPathSteps(kept);
        }
    }
    return 1;
}

// Returns 1 when the unit flees and has been given its walk. RunTacticalUnitAI then bars it from
// attacking or advancing, though it may still support a friend.
int32_t TryTacticalRetreat(CTacticalUnit& unit, const CTacticalUnit* enemy)
{
    const CWorld* world = GetWorld();
    const int32_t owner = unit.CBasicGameObject::GetOwner();
    // Wild creatures do not retreat.
    if (world != nullptr && world->IsWildCreaturesPlayer(owner) != 0) {
        return 0;
    }
    const CUnit* own = unit.GetWorldUnit();
    if (enemy == nullptr || own == nullptr || enemy->GetWorldUnit() == nullptr) {
        return 0;
    }
    const int32_t p = GetTacticalHealthPercent(unit);
    const bool settler = IsFounder(*own);
    const float c0 = own->GetCombatRating();
    // The added 1 keeps the share ownPower / a from dividing by zero. A unit of power 20 in an
    // army of 99 has a share of 0.2, below the 0.33 asked for.
    const float a = ArmyPower(*own) + 1.0f;
    const int32_t n = ArmyOf(*own)->GetArmyCount();
    const float ownPower = float(own->CalculatePowerRating(0));
    const float enemyPower = ArmyPower(*enemy->GetWorldUnit());
    const bool outmatched = enemyPower < 1.1f * a && p < 40 && unit.HasRangedWeapon() == 0 && ownPower / a < 0.33f &&
                            n >= 2;
    // Settlers and units with a combat rating below 1 flee without meeting the conditions above.
    if (!outmatched && !settler && !(c0 < 1.0f)) {
        return 0;
    }
    int32_t dx = unit.CBasicGameObject::GetTileX() - enemy->CBasicGameObject::GetTileX();
    int32_t dy = unit.CBasicGameObject::GetTileY() - enemy->CBasicGameObject::GetTileY();
    const int32_t m = unit.GetMovesLeft();
    // If the mirrored offset costs more than the moves left, each nonzero axis becomes m long.
    // Offset (2,1) with 2 moves turns into (2,2), and the walk is then cut to the moves.
    if (std::abs(dx) + std::abs(dy) > m) {
        dx = dx > 0 ? m : (dx < 0 ? -m : 0);
        dy = dy > 0 ? m : (dy < 0 ? -m : 0);
    }
    const int32_t x = unit.CBasicGameObject::GetTileX() + dx;
    const int32_t y = unit.CBasicGameObject::GetTileY() + dy;
    // An enemy at least three turns of movement away is no reason to run. The target tile must
    // also be one the unit can enter, or it stays and fights.
    if (unit.CanEnterTile(x, y) == 0 || GetTacticalDistance(*enemy, unit) >= 3 * enemy->GetMovesPerTurn()) {
        return 0;
    }
    MoveTacticalUnitToward(unit, x, y, 0);
    return 1;
}

// Says whether a melee unit may walk toward the enemy. Shooters and units without attack do not
// advance, and an enemy within the moves left settles it with 1 before the holding rules are
// reached.
int32_t ShouldTacticalUnitAdvance(const CTacticalUnit& unit)
{
    const CUnit* own = unit.GetWorldUnit();
    if (unit.HasRangedWeapon() != 0 || own == nullptr || own->GetUnitStat("UnitStat_CombinedAttack") == 0.0f) {
        return 0;
    }
    const CTacticalUnit* enemy = FindNearestEnemyTacticalUnit(unit);
    if (enemy == nullptr || enemy->GetWorldUnit() == nullptr) {
        return 0;
    }
    const int32_t d = GetTacticalDistance(*enemy, unit);
    if (unit.GetMovesLeft() >= d) {
        return 1;
    }
    // The archers work first.
    const int32_t ownRanged = CountRangedTacticalUnits(unit.CBasicGameObject::GetOwner());
    // With at least 2 shooters and more than the enemy side has, the melee units wait through turn
    // 3. Three against one holds; three against three does not.
    if (ownRanged >= 2 && CountRangedTacticalUnits(enemy->CBasicGameObject::GetOwner()) < ownRanged &&
        unit.GetTurnCounter() <= 3) {
        return 0;
    }
    // A weak champion in a strong army holds back.
    const float b = float(enemy->GetWorldUnit()->CalculatePowerRating(1));
    const float c = float(own->CalculatePowerRating(1));
    const float l = ArmyPower(*own);
    const float m = ArmyPower(*enemy->GetWorldUnit());
    // The test l > 0 guards the division. A champion of power 10 in an army of 100, facing a unit
    // of 25 in an army of 40, holds back once it is below half its hit points: 80 < 100, 10 < 25
    // and 0.1 < 0.2.
    if (l > 0.0f && m * 2.0f < l && c < b && c / l < 0.2f && own->IsChampion() &&
        unit.GetHitPoints() * 2 < unit.GetMaxHitPoints()) {
        return 0;
    }
    return 1;
}

// Gives the unit one order and returns what was weighed. Retreat is tried first, then attack and
// support are both rated and the higher score acts; failing both, the unit advances or defends.
STacticalDecision RunTacticalUnitAI(CTacticalUnit& unit)
{
    CAITurnPhaseTimer phaseTimer(EAITurnPhase::Tactical);
    STacticalDecision decision;
    // Read before the retreat, so the tests below use the moves the unit had at the start.
    const int32_t m = unit.GetMovesLeft();
    CTacticalUnit* nearest = FindNearestEnemyTacticalUnit(unit);
    // 0 stands for no enemy, which the test dN > 1 below does not mistake for a distant one.
    const int32_t dN = nearest != nullptr ? GetTacticalDistance(*nearest, unit) : 0;
    decision.fled = TryTacticalRetreat(unit, nearest);

    const CSpellDef* attackSpell = nullptr;
    decision.target = FindBestTacticalTarget(unit, decision.attackAction, decision.attackScore, attackSpell);
    const CSpellDef* supportSpell = nullptr;
    decision.friendUnit =
        ChooseTacticalSupportAction(unit, decision.supportAction, decision.supportScore, supportSpell);

    decision.advance = decision.fled != 0 ? 0 : ShouldTacticalUnitAdvance(unit);
    // A melee attack that would need a walk is struck out when the unit flees or may not advance.
    // With the enemy one tile away no walk is needed, and the score stands.
    if ((decision.fled != 0 || decision.advance == 0) && decision.attackAction == TACTICAL_ACTION_WEAPON && dN > 1 &&
        unit.HasRangedWeapon() == 0) {
        // At 0 the attack loses to a support score above 0; otherwise the unit goes on to retreat,
        // advance or defend.
        decision.attackScore = 0.0f;
    }

    CTacticalUnit* target = decision.target;
    if (target != nullptr && decision.supportScore < decision.attackScore && m > 0 && decision.fled == 0) {
        decision.order = "attack";
        // Set before the orders below, because the walk in CloseInOn depends on the chosen target.
        unit.SetChosenTarget(target);
        switch (decision.attackAction) {
        case TACTICAL_ACTION_DAMAGE_SPELL:
        case TACTICAL_ACTION_ABILITY:
        case TACTICAL_ACTION_DEBUFF:
            CastAtTile(unit, *target, attackSpell);
            break;
        case TACTICAL_ACTION_WEAPON:
            if (unit.HasRangedWeapon() != 0) {
                if (nearest != nullptr) {
                    // A shooter gives ground first and shoots after. Whether it can fire is
                    // therefore asked after the step, not before.
                    StepAwayFrom(unit, *nearest);
                }
                if (unit.CanCastSelectedSpellOn(target, nullptr, 0) != 0) {
                    unit.CastSelectedSpellAt(target);
                }
            } else {
                bool struck = false;
                MeleeTargetOrNearest(unit, target, nearest, struck);
                // Closing in is left for a target beyond the next tile when no strike was made,
                // and needs leave to advance.
                if (!struck && GetTacticalDistance(unit, *target) > 1 && decision.advance != 0) {
                    CloseInOn(unit, *target);
                }
            }
            break;
        default:
            break;
        }
        // Ends the turn here even if the cast or shot was refused; support is not tried as a
        // second choice.
        return decision;
    }
    // Reached after a retreat too, since fleeing does not bar support. Equal scores satisfy
    // neither this test nor the attack's and fall through to the orders below.
    if (decision.friendUnit != nullptr && decision.supportScore > decision.attackScore && m > 0) {
        decision.order = "support";
        // A healer steps back first when the nearest enemy could reach it within one turn's
        // movement.
        if (decision.supportAction == TACTICAL_ACTION_HEAL && nearest != nullptr &&
            nearest->GetMovesPerTurn() >= GetTacticalDistance(*nearest, unit)) {
            StepAwayFrom(unit, *nearest);
        }
        CastAtTile(unit, *decision.friendUnit, supportSpell);
        return decision;
    }
    if (decision.fled != 0) {
        decision.order = "retreat";
        return decision;
    }
    if (m > 0) {
        if (decision.advance != 0) {
            decision.order = "advance";
            CTacticalUnit* again = FindNearestEnemyTacticalUnit(unit);
            // Strikes at once if the nearest enemy is in reach, otherwise walks toward it.
            if (CanStrike(unit, again)) {
                unit.PerformMeleeAttack(again);
            } else if (again != nullptr) {
                CloseInOn(unit, *again);
            }
        } else {
            decision.order = "defend";
            unit.AutoDefend();
        }
        return decision;
    }
    // No moves are left at this point, yet a strike on an enemy in reach is still tried before the
    // unit settles for defending.
    bool struck = false;
    MeleeTargetOrNearest(unit, target, nearest, struck);
    decision.order = struck ? "attack" : "defend";
    if (!struck) {
        unit.AutoDefend();
    }
    return decision;
}

std::string DescribeTacticalDecision(const CTacticalUnit& unit, const STacticalDecision& decision)
{
    char scores[160];
    // snprintf cuts the text at 159 characters, so long unit names shorten the line instead of
    // overrunning the buffer. The flags come last and are the first to be lost.
    std::snprintf(scores, sizeof(scores), "target %s %s %.3f, support %s %s %.3f%s%s",
                  UnitLabel(decision.target).c_str(), ActionName(decision.attackAction),
                  double(decision.attackScore), UnitLabel(decision.friendUnit).c_str(),
                  ActionName(decision.supportAction), double(decision.supportScore),
                  decision.fled != 0 ? ", fled" : "", decision.advance != 0 ? ", may advance" : "");
    return UnitLabel(&unit) + ": " + decision.order + " (" + scores + ")";
}
