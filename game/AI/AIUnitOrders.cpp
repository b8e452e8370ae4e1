// The computer opponent's order for each of its units by kind: the lone
// military unit, the army and the difficulty's gifts to every unit. The
// sovereign, champions and the civilian roles have orders of their own.
#include "game/AI/AIOpponent.h"

#include "engine/Core/GridPoint.h"
#include "engine/Core/SmartPtr.h"
#include "game/AI/AIOrderMeasures.h"
#include "game/AI/AITurnProfile.h"
#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/RallyPoint.h"
#include "game/Objects/Unit.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <limits>

namespace
{
// Talk topic of an improvement of the local player's that an army goes for.
constexpr int32_t TALK_TOPIC_IMPROVEMENT_RAIDED = 9;
// Equipment slots a seasoned unit asks to have upgraded, in order.
constexpr int32_t UPGRADE_SLOTS[] = {24, 23, 25};
// Hidden experience is granted only before this turn.
constexpr int32_t HIDDEN_EXPERIENCE_LAST_TURN = 600;
// Recruits are sought this near every unit.
constexpr int32_t RECRUIT_RADIUS = 2;
// The scouts scout before this turn.
constexpr int32_t SCOUTING_LAST_TURN = 200;
// A wounded sovereign gets this many hit points back each turn it is ordered.
constexpr int32_t SOVEREIGN_REGAIN = 2;

bool IsBelowHalfHealth(const CUnit& unit)
{
    return unit.GetHitPoints() * 2 < unit.GetMaxHitPoints();
}

// The nearest city of a player at war with the owner, with a reference.
CCity* FindNearestWarCity(const CWorld& world, const CAIOpponent& self, int32_t x, int32_t y, int32_t& outDistance)
{
    outDistance = std::numeric_limits<int32_t>::max();
    CCity* best = nullptr;
    for (CCity* city : world.HoldCities()) {
        const int32_t distance = AIOrderMeasures::TileDistance(x, y, city->GetHubTileX(), city->GetHubTileY());
        if (!city->IsBeingRemoved() && self.IsAtWarWith(city->GetOwnerPlayerId()) && distance < outDistance) {
            outDistance = distance;
            std::swap(best, city);
        }
        if (city != nullptr) {
            city->Release();
        }
    }
    return best;
}
} // namespace


std::vector<const char*> CAIOpponent::ChooseDifficultyAbilities(int32_t g, bool champion, bool hasBloodthirsty,
                                                                bool hasMuscle)
{
    std::vector<const char*> abilities;
    if (g >= 51) {
        if (!hasBloodthirsty) {
            abilities = {"Bloodthirsty_Level", "Muscle", "Ironskin", "Rage_Level", "ShadowStrike1"};
            if (champion) {
                abilities.push_back("Strength");
                abilities.push_back("Tough");
            }
        }
    } else if (g >= 16) {
        if (!hasBloodthirsty) {
            abilities = {"Bloodthirsty_Level", "Muscle", "Ironskin"};
        }
    } else if (g >= 11 && !hasMuscle) {
        abilities = {"Muscle"};
    }
    return abilities;
}

int32_t CAIOpponent::DrawHiddenExperience(int32_t g, int32_t turn, bool sovereign, bool champion)
{
    const int32_t r = Roll(std::max(g, 0) + 1);
    const double elapsed = double(std::max(turn, 0)) + 1.0;
    if (sovereign) {
        return r >= 9 ? Roll(int32_t(std::pow(elapsed, 0.3))) + 1 : 0;
    }
    if (champion) {
        return r >= 9 ? Roll(int32_t(std::pow(elapsed, 0.3))) : 0;
    }
    return r >= 7 ? Roll(int32_t(std::sqrt(elapsed))) : 0;
}

int32_t CAIOpponent::CountDefendersNeeded(const SSpareDefenderInputs& in)
{
    int32_t f = 0;
    if (in.turn > 500) {
        f = 2;
    } else if (in.turn > 100) {
        f = 1;
    } else if (in.turn < 50 && in.level > 0) {
        f = -1;
    }
    const double byLevel = 0.5 * std::pow(double(std::max(in.level, 0)), 1.5) + double(f);
    int32_t need = std::min(6, int32_t(byLevel));
    need += in.atWarWithMajor ? 1 : 0;
    need += in.wideThreat > 0 ? 2 : 0;
    // Each calm sign lowers the count once. (Repeating them while the count
    // stayed above 0 never ended when a sign was missing.)
    if (need > 0 && in.wideThreat == 0) {
        --need;
    }
    if (need > 0 && in.threatWithin16 == 0) {
        --need;
    }
    if (need > 0 && in.threatWithin32 == 0) {
        --need;
    }
    return need;
}

bool CAIOpponent::MaySpareDefender(const SSpareDefenderInputs& in)
{
    if (in.stationed < CountDefendersNeeded(in)) {
        return false;
    }
    const double keep = std::pow(double(std::max(in.population, 0.0f)) + 25.0, 0.9) + double(in.wideThreat);
    return double(in.defence) - double(in.unitPower) > keep;
}

int32_t CAIOpponent::GetDefenceThisTurn(const CCity* city) const
{
    if (city == nullptr) {
        return 0;
    }
    const auto it = m_DefenceLeft.find(city->GetCityID());
    const int64_t left = it != m_DefenceLeft.end() ? it->second : 0;
    return int32_t(std::max<int64_t>(int64_t(city->GetDefenseStrength()) - left, 0));
}

void CAIOpponent::OrderOwnUnit(CUnit* unit, std::array<int32_t, ROLE_COUNT>& roleCounts)
{
    const CWorld* world = GetWorld();
    if (unit == nullptr || world == nullptr) {
        return;
    }
    const int32_t role = GetUnitTypeRole(unit->GetUnitType());
    if (role > ROLE_NONE && role < ROLE_COUNT) {
        ++roleCounts[size_t(role)];
    }
    const int32_t g = GetIntelligenceLevel();
    const int32_t turn = world->TurnNumber;
    // Posted, so the abilities change on the game thread in the order of
    // the turn's events, never under a reader rating this unit.
    const int32_t giftLevel = g >= 51 ? 3 : g >= 16 ? 2 : g >= 11 ? 1 : 0;
    int32_t& posted = m_GiftLevels[unit->GetObjectID()];
    if (giftLevel > posted && !m_StartBonusesThisTurn) {
        posted = giftLevel;
        for (const char* ability : ChooseDifficultyAbilities(g, unit->IsChampion(),
                                                             unit->HasAbilityBonusOption("Bloodthirsty_Level"),
                                                             unit->HasAbilityBonusOption("Muscle"))) {
            // A gift the unit holds already (a sovereign's start bonus)
            // counts as given: asked for again, its listener would refuse it.
            // One its type carries is still taken, so it is still asked for.
            if (!unit->HoldsOwnAbilityBonusOption(ability)) {
                unit->RequestApplyUnitPerk(ability);
            }
        }
    }
    if (Roll(200) < g && unit->GetLevel() >= 3 && g >= 9) {
        // Only what the unit may do here and now is asked for: a refused
        // request would only be an error line on the game thread. The group
        // upgrade has its own request.
        for (int32_t slot : UPGRADE_SLOTS) {
            if (unit->ValidateActionAtOwnTile(slot, 0, 1, nullptr, -1, 0, nullptr) == 0) {
                continue;
            }
            if (slot == CUnit::ACTION_UPGRADE_GROUP) {
                unit->RequestUpgradeGroup();
            } else {
                unit->RequestUpgradeEquipment(slot);
            }
        }
    }
    const int32_t x = unit->GetTileX();
    const int32_t y = unit->GetTileY();
    if (!unit->IsInArmy() && !(unit->IsInCity() && IsBelowHalfHealth(*unit)) &&
        turn < HIDDEN_EXPERIENCE_LAST_TURN && !world->IsVisibleToLocalPlayer(x, y)) {
        const int32_t gained = DrawHiddenExperience(g, turn, unit->IsSovereign(), unit->IsChampion());
        if (gained > 0) {
            unit->RequestIncrementExperience(gained);
        }
    }
    RecruitNearby(x, y, RECRUIT_RADIUS);

    // The orders run without holding the unit's lock: every change they make
    // is posted, and holding one unit's lock while the searches rate other
    // players' units (under their locks) could deadlock two turn threads.
    const bool grouped = unit->IsInArmyGroup();
    if (unit->IsSovereign()) {
        CAITurnPhaseTimer phaseTimer(EAITurnPhase::OrdersSovereign);
        OrderSovereign();
        if (unit->GetHitPoints() < unit->GetMaxHitPoints()) {
            unit->RequestRegainHitPoints(SOVEREIGN_REGAIN);
        }
    } else if (unit->IsChampion() && !unit->IsInArmy() && !grouped) {
        CAITurnPhaseTimer phaseTimer(EAITurnPhase::OrdersChampions);
        OrderChampion(unit);
    } else if (role == ROLE_SCOUT && turn < SCOUTING_LAST_TURN && !grouped && unit->GetArmyMemberCount() == 0) {
        CAITurnPhaseTimer phaseTimer(EAITurnPhase::OrdersScouts);
        OrderScout(unit);
    } else if (role == ROLE_FOUNDER && !grouped) {
        CAITurnPhaseTimer phaseTimer(EAITurnPhase::OrdersFounders);
        OrderFounder(unit);
    } else if (role == ROLE_TRADER) {
        CAITurnPhaseTimer phaseTimer(EAITurnPhase::OrdersTraders);
        OrderTrader(unit);
    } else if (!unit->IsArmy() && !unit->IsInArmy() && !grouped) {
        CAITurnPhaseTimer phaseTimer(EAITurnPhase::OrdersSingleUnits);
        OrderSingleUnit(unit);
    } else if (grouped) {
        CAITurnPhaseTimer phaseTimer(EAITurnPhase::OrdersArmyGroups);
        OrderGroupedUnit(unit);
    } else if (unit->IsArmy()) {
        CAITurnPhaseTimer phaseTimer(EAITurnPhase::OrdersArmies);
        OrderArmy(unit);
    }
}

int32_t CAIOpponent::OrderSingleUnit(CUnit* unit)
{
    const CWorld* world = GetWorld();
    if (unit == nullptr || world == nullptr) {
        return 0;
    }
    m_SovereignThreatened = -1;
    if (unit->HasDestination()) {
        if (IsDestinationAcceptable(unit) == 0) {
            unit->RequestCancelDestination(1, 1, 0, 0);
        }
        AttackNearby(unit, 0, 0.75f, 4);
        return 1;
    }
    CCity* city = unit->GetCity();   // borrowed: the unit keeps its city
    if (city != nullptr) {
        if (unit->GetHitPoints() * 3 <= unit->GetMaxHitPoints() * 2) {
            return 0;
        }
        const int32_t wide = AssessThreat(city->GetHubTileX(), city->GetHubTileY(), 12, 1);
        const int32_t near = AssessThreat(city->GetHubTileX(), city->GetHubTileY(), 8, 1);
        const int32_t power = AIOrderMeasures::UnitStrength(*unit);
        const int32_t defence = GetDefenceThisTurn(city);
        const int32_t own = city->CountStationedObjects(GetPlayerIndex(), true);
        if (int64_t(near) < int64_t(defence) - power / (std::max(own, 0) + 1) &&
            CanSpareDefender(city, unit, wide) != 0) {
            m_DefenceLeft[city->GetCityID()] += power;
            if (GoToRallyPoint(unit) == 0) {
                unit->RequestLeaveCitySetDestination(-1, -1, nullptr, 0, std::deque<CGridPoint>());
            }
            return 1;
        }
        return 0;
    }
    if (AttackNearby(unit, 0, 0.75f, 5) != 0) {
        return 1;
    }
    if (IsSovereignThreatened() != 0) {
        SmartPtr<CUnit> sovereign;
        sovereign.Attach(GetSovereign());
        if (sovereign && AIOrderMeasures::TileDistance(unit->GetTileX(), unit->GetTileY(), sovereign->GetTileX(),
                                      sovereign->GetTileY()) < 10) {
            unit->RequestSetDestination(sovereign->GetTileX(), sovereign->GetTileY(), nullptr, 0);
            return 1;
        }
    }
    SmartPtr<CCity> needy;
    needy.Attach(FindCityNeedingDefence(unit));
    if (needy && AIOrderMeasures::TileDistance(unit->GetTileX(), unit->GetTileY(), needy->GetHubTileX(), needy->GetHubTileY()) < 16) {
        unit->RequestSetDestinationToCity(needy.Get());
        return 1;
    }
    if (!IsUnitAtRallyPoint(unit)) {
        return GoToRallyPoint(unit);
    }
    return 0;
}

int32_t CAIOpponent::OrderArmy(CUnit* army)
{
    CWorld* world = GetWorld();
    if (army == nullptr || world == nullptr) {
        return 0;
    }
    m_SovereignThreatened = -1;
    const float x = std::max(GetEconomyStatus().militaryShare - 0.25f, 0.0f);
    const bool strong = IsStrongEnough(army, 0.67f) != 0 || army->GetArmyMemberCount() > 2;
    const int32_t ax = army->GetTileX();
    const int32_t ay = army->GetTileY();
    int32_t rallyDistance = NO_DISTANCE;
    SmartPtr<CRallyPoint> rally;
    rally.Attach(FindNearestRallyPoint(ax, ay, rallyDistance));
    const bool atRally = IsUnitAtRallyPoint(army);

    // 1. On its way: keep going where it still makes sense.
    if (army->HasDestination()) {
        if (IsDestinationAcceptable(army) == 0) {
            army->RequestCancelDestination(1, 1, 0, 0);
        }
        if (AttackNearby(army, 0, 0.75f, 2) == 0) {
            SmartPtr<CCity> needy;
            needy.Attach(FindCityNeedingDefence(army));
            SmartPtr<CUnit> target;
            target.Attach(army->GetAITargetUnitId() >= 0 ? world->GetUnitByID(army->GetAITargetUnitId()) : nullptr);
            if (needy && AIOrderMeasures::TileDistance(ax, ay, needy->GetHubTileX(), needy->GetHubTileY()) < 5) {
                army->RequestSetDestinationToCity(needy.Get());
            } else if (target && !target->IsDestroyed()) {
                army->RequestSetDestination(target->GetTileX(), target->GetTileY(), target.Get(), 0);
            }
        }
        return 1;
    }

    // 2. A weaker city or unit near, else home when its city is in danger.
    int32_t acted = AttackNearby(army, 1, x + 0.9f, 6, 1);
    if (acted == 0) {
        acted = AttackNearby(army, 1, x + 0.9f, 8);
    }
    if (acted == 0 && !army->IsInCity()) {
        int32_t cityDistance = NO_DISTANCE;
        SmartPtr<CCity> home;
        home.Attach(FindNearestOwnCity(ax, ay, cityDistance));
        if (home && cityDistance < 6 &&
            GetDefenceThisTurn(home.Get()) < AssessThreat(home->GetHubTileX(), home->GetHubTileY(), 8, 1)) {
            army->RequestSetDestinationToCity(home.Get());
            acted = 1;
        }
    }
    // 3. An army that can found a town looks for a site.
    if (acted == 0 && army->CanPerformActionByItself(AIOrderMeasures::ACTION_FOUND)) {
        acted = MoveToCitySite(army, 16, 20);
        if (acted == 0 && world->TurnNumber >= 50) {
            acted = BuildOutpostOrMove(army, 20);
        }
    }
    // 4. Defend, join a stronger army, raid, or attack farther.
    if (acted == 0) {
        SmartPtr<CCity> needy;
        needy.Attach(FindCityNeedingDefence(army));
        if (needy && AIOrderMeasures::TileDistance(ax, ay, needy->GetHubTileX(), needy->GetHubTileY()) < 12) {
            army->RequestSetDestinationToCity(needy.Get());
            acted = 1;
        }
    }
    if (acted == 0 && rally && rallyDistance >= 1 && rallyDistance <= 11) {
        SmartPtr<CWorldUnit> standing;
        standing.Attach(world->FindUnitAtTile(rally->GetTileX(), rally->GetTileY()));
        auto* host = dynamic_cast<CUnit*>(standing.Get());
        if (host != nullptr && host != army && host->GetOwner() == GetPlayerIndex() &&
            AIOrderMeasures::UnitStrength(*host) > AIOrderMeasures::UnitStrength(*army) && host->GetArmyMemberCount() < 10 &&
            army->GetArmyMemberCount() < 10) {
            army->RequestSetDestination(rally->GetTileX(), rally->GetTileY(), host, 0);
            acted = 1;
        }
    }
    if (acted == 0) {
        int32_t distance = NO_DISTANCE;
        SmartPtr<CImprovement> raid;
        raid.Attach(FindNearestWarEnemyOutpost(ax, ay, distance));
        if (!raid || distance < 0 || distance >= 8) {
            raid.Attach(FindNearestWarEnemyImprovement(ax, ay, distance));
            if (raid && (distance < 0 || distance >= 4)) {
                raid.Attach(nullptr);
            }
        }
        if (raid) {
            army->RequestSetDestination(raid->GetTileX(), raid->GetTileY(), nullptr, 0);
            NoteDecision("Raids the outpost at (%d, %d)", int(raid->GetTileX()), int(raid->GetTileY()));
            if (world->LocalPlayerIndex >= 0 && raid->GetOwner() == world->LocalPlayerIndex) {
                SetTalkTopic(TALK_TOPIC_IMPROVEMENT_RAIDED, nullptr);
            }
            acted = 1;
        }
    }
    if (acted == 0 && strong) {
        acted = AttackNearby(army, 1, x + 0.85f, 32);
    }
    // 5. A worn-out army goes back whatever it was told.
    if (army->GetHitPoints() < 10) {
        GoToRallyPoint(army);
        return 1;
    }
    if (acted != 0) {
        return 1;
    }
    // 7. Strong armies strike nearby; weak ones gather.
    if (strong) {
        if (AttackNearby(army, 1, 0.95f, 6) != 0) {
            return 1;
        }
    } else if (!atRally) {
        return GoToRallyPoint(army);
    }
    // 8. From the rally point, a city within a long march.
    if (atRally && AttackNearby(army, 1, x + 0.75f, 18, 1) != 0) {
        return 1;
    }
    // 9. A staging point 10 to 15 tiles short of the nearest enemy city.
    int32_t warDistance = 0;
    SmartPtr<CCity> war;
    war.Attach(FindNearestWarCity(*world, *this, ax, ay, warDistance));
    if (war && warDistance > 5) {
        int32_t stagingDistance = NO_DISTANCE;
        SmartPtr<CRallyPoint> staging;
        staging.Attach(FindNearestRallyPoint(war->GetHubTileX(), war->GetHubTileY(), stagingDistance));
        int32_t sx = -1;
        int32_t sy = -1;
        if (stagingDistance > 15 &&
            world->PickRandomTileInRing(war->GetHubTileX(), war->GetHubTileY(), 10, 15, sx, sy, 1, nullptr, 0) != 0) {
            SmartPtr<CRallyPoint> added;
            added.Attach(GetOrCreateRallyPoint(sx, sy, GetPlayerIndex(), RALLY_POINT_KIND));
            if (added) {
                NoteDecision("Adds a rally point at (%d, %d) towards %s", int(sx), int(sy), war->GetCityName().c_str());
                army->SetAIGoal(ORDER_RALLY);
                army->RequestSetDestination(sx, sy, nullptr, 0);
                return 1;
            }
        }
    }
    // 10-12. A city far off, then anything in reach, then an outpost.
    if (AttackNearby(army, 1, x + 0.8f, 48, 1) != 0) {
        return 1;
    }
    if (strong && (AttackNearby(army, 1, x + 1.0f, 48) != 0 || AttackNearby(army, 0, x, 16) != 0)) {
        return 1;
    }
    int32_t outpostDistance = NO_DISTANCE;
    SmartPtr<CImprovement> outpost;
    outpost.Attach(FindNearestWarEnemyOutpost(ax, ay, outpostDistance));
    if (outpost && outpostDistance >= 0 && outpostDistance < 16) {
        army->RequestSetDestination(outpost->GetTileX(), outpost->GetTileY(), nullptr, 0);
        NoteDecision("Raids the outpost at (%d, %d)", int(outpost->GetTileX()), int(outpost->GetTileY()));
        if (world->LocalPlayerIndex >= 0 && outpost->GetOwner() == world->LocalPlayerIndex) {
            SetTalkTopic(TALK_TOPIC_IMPROVEMENT_RAIDED, nullptr);
        }
        return 1;
    }
    return 0;
}
