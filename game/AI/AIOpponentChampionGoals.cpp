// A champion's goals for the turn (one outside armies and groups): city
// sites, huts and quests early, its city's defence, raids and attacks, and
// rally points. The first step that gives an order ends the turn's choice.
#include "game/AI/AIOpponent.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/World/World.h"

// Walks a fixed list of attempts and stops at the first one that answers nonzero, so the sequence
// of the steps is their priority and moving one changes which order wins. The situation is
// measured once at the top: threat against power, the nearest city and its danger, standing in a
// city or at a rally point. The later branches all rest on those readings. A result of 0 means
// that no order was given, either because every attempt failed or because the champion has to stay
// as a defender.
int32_t CAIOpponent::OrderChampionGoals(CUnit* unit)
{
    const CWorld* world = GetWorld();
    if (unit == nullptr || world == nullptr) {
        return 0;
    }
    const int32_t turn = int32_t(world->TurnNumber);
    const int32_t ux = unit->GetTileX();
    const int32_t uy = unit->GetTileY();
    // Without a destination whatever the champion was bound for is done.
    unit->SetAIGoal(0);
    const int32_t power = unit->GetPowerRating();
    const int32_t t2 = AssessThreat(ux, uy, 2, 0);
    // Weak means the threat within 2 tiles exceeds one and a half times the power: with power 10,
    // a threat of 16 is weak and 15 is not.
    const bool weak = 1.5f * float(power) < float(t2);
    // Before turn 100 this is true for every champion, so the steps that need !strong can only run
    // from turn 100 on.
    const bool strong = IsStrongEnough(unit, 0.9f) != 0 || unit->GetArmyMemberCount() > 1 || turn < 100;
    const bool inCity = unit->IsInCity();
    const bool atRally = IsUnitAtRallyPoint(unit);
    const bool army = unit->IsArmy();
    uint32_t travel = 0;
    SmartPtr<CCity> near;
    near.Attach(unit->FindNearestCity(travel, true, nullptr));
    int32_t d = 0;
    bool nearThreat = false;
    // With no city found, d stays 0 and nearThreat false, which keeps the defence steps below from
    // running.
    if (near) {
        d = int32_t(CWorld::GetTileDistance(ux, uy, near->GetHubTileX(), near->GetHubTileY()));
        nearThreat = near->GetDefenseStrength() < AssessThreat(near->GetHubTileX(), near->GetHubTileY(), 4, 0);
    }
    const bool early = turn < 25;
    const int32_t g = GetIntelligenceLevel();
    // Roll(g) gives 0 to g - 1, so levels below 10 never pass and level 10 passes only on a 9. It
    // is drawn once, so all the steps that test it agree within a turn.
    const bool smart = g > 0 && Roll(g) > 8;
    const bool canFound = unit->CanPerformAction(CUnit::ACTION_BUILD_TOWN, 0, 0);
    const float share = GetEconomyStatus().militaryShare;

    auto moveIntoNear = [&]() {
        return near && unit->RequestSetDestinationToCity(near.Get()) != 0 ? 1 : 0;
    };
    auto raid = [&](int32_t n) { return RaidNearestWarImprovement(unit, n); };

    if (canFound && MoveToCitySite(unit, 32, 24) != 0) {
        return 1;
    }
    if (early && smart && VisitGoodieHut(unit, 10) != 0) {
        return 1;
    }
    if (VisitGoodieHut(unit, 5) != 0) {
        return 1;
    }
    if (smart && (VisitGoodieHut(unit, 8) != 0 || VisitQuestLocation(unit, 6) != 0)) {
        return 1;
    }
    if (early && !inCity) {
        int32_t homeDistance = -1;
        SmartPtr<CCity> home;
        home.Attach(FindNearestOwnCity(ux, uy, homeDistance));
        if (home && homeDistance <= 11 && unit->RequestSetDestinationToCity(home.Get()) != 0) {
            return 1;
        }
    }
    // A defender leaves its city only when the city can spare it.
    if (!early && inCity) {
        SmartPtr<CCity> city;
        city = unit->GetCity();
        if (CanSpareDefender(city.Get(), unit, t2) == 0) {
            return 0;
        }
    }
    if (early && smart && VisitGoodieHut(unit, 32) != 0) {
        return 1;
    }
    bool defendNear = nearThreat;
    if (!inCity) {
        if (AttackNearby(unit, 0, 0.8f, 4) != 0) {
            return 1;
        }
        // A milder test than weak: power 10 against threat 12 already falls back. When the near
        // city is in danger the champion stays for the defence steps instead.
        if (!atRally && power < t2) {
            if (!nearThreat && GoToRallyPoint(unit) != 0) {
                return 1;
            }
        }
    }
    if (defendNear) {
        // From 3 to 7 tiles away it heads into the city first. At exactly 3, a refused move still
        // leads to the attack below; beyond 7 the city gets no help here.
        if (d >= 3 && d <= 7 && moveIntoNear() != 0) {
            return 1;
        }
        if (d < 4 && (AttackNearby(unit, 0, 0.9f, 4) != 0 || moveIntoNear() != 0)) {
            return 1;
        }
    }
    if (atRally && strong && AttackNearby(unit, 1, 0.5f, 30) != 0) {
        return 1;
    }
    if (!atRally && !inCity && smart && VisitGoodieHut(unit, 8) != 0) {
        return 1;
    }
    if (raid(8) != 0) {
        return 1;
    }
    if (!atRally) {
        if (inCity && !weak && !nearThreat && GoToRallyPoint(unit) != 0) {
            return 1;
        }
        if (!inCity && (AttackNearby(unit, 0, 0.75f, 4) != 0 ||
                        (strong && army && AttackNearby(unit, 1, 0.75f, 30) != 0))) {
            return 1;
        }
    }
    if (!inCity && army && AttackNearby(unit, 1, 0.75f, 12, 1) != 0) {
        return 1;
    }
    if (atRally) {
        if (!inCity && strong && (AttackNearby(unit, 1, 1.2f, 6) != 0 || AttackNearby(unit, 0, 0.9f, 6) != 0)) {
            return 1;
        }
        // A strong army whose attack fails does not try the hut, since that branch is only for a
        // champion without an army.
        if (strong && army) {
            if (AttackNearby(unit, 1, 1.0f, 16) != 0) {
                return 1;
            }
        } else if (!inCity && strong && smart && VisitGoodieHut(unit, 16) != 0) {
            return 1;
        }
    } else if (!inCity) {
        if (strong && AttackNearby(unit, 0, 0.75f, 12) != 0) {
            return 1;
        }
        if (!strong && !weak && GoToRallyPoint(unit) != 0) {
            return 1;
        }
        if (!army && near && d < 8 && moveIntoNear() != 0) {
            return 1;
        }
        int32_t tx = -1;
        int32_t ty = -1;
        // PickLandTileNear fills tx and ty, so it has to come before the move request in this
        // chain.
        if (weak && PickLandTileNear(ux, uy, 6, tx, ty) != 0 && unit->RequestSetDestination(tx, ty, nullptr, 0) != 0) {
            return 1;
        }
        if (army && (AttackNearby(unit, 0, 0.66f, 12) != 0 ||
                     (strong && smart && VisitGoodieHut(unit, 16) != 0))) {
            return 1;
        }
    }
    // The raid's limit is exclusive: 12 reaches targets up to 11 tiles away, the earlier 8 only up
    // to 7.
    if (raid(12) != 0) {
        return 1;
    }
    if (atRally && strong) {
        // A larger military share raises both ratios: a share of 0.4 gives 0.95 for the first
        // attack and 1.3 for the second.
        return AttackNearby(unit, 1, share * 0.5f + 0.75f, 50) != 0 || AttackNearby(unit, 0, share + 0.9f, 16) != 0
                   ? 1
                   : 0;
    }
    if (!atRally && !inCity) {
        return GoToRallyPoint(unit);
    }
    return 0;
}
