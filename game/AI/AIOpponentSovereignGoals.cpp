// The sovereign's goals for the turn: found the capital, visit huts and
// quest locations, defend a city, found cities, raid and attack, gather at
// rally points. A long ordered list of steps, each either giving an order
// (r) or handing on to a later step; the step numbers below keep the order
// readable.
#include "game/AI/AIOpponent.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/World/World.h"


namespace
{
// A sovereign without a capital looks this far for a site to found it on,
// with the weights of the turn's site survey; no own city bounds the search,
// and its own tile, just refused, is left out.
constexpr int32_t KINGDOM_SITE_RADIUS = 12;
constexpr int32_t KINGDOM_SITE_INNER = 1;
constexpr float KINGDOM_SITE_GRAIN_WEIGHT = 1.0f;
constexpr float KINGDOM_SITE_OTHER_WEIGHT = 1.1f;
constexpr uint32_t NO_OWN_CITY_BOUND = 0xFFFFFFFFu;

// What the steps look at, worked out once.
struct SSovereignView
{
    bool threatened = false;
    bool strong = false;
    bool inCity = false;
    bool atRally = false;
    bool army = false;
    SmartPtr<CCity> near;     // the own city nearest by travel
    // Set only when near is found; otherwise it stays 0, which would read as standing on the city.
    // Test it through the D helpers, which check near first.
    int32_t d = 0;            // tile distance to near; meaningless without near
    bool nearThreat = false;
    bool far = false;
    bool early = false;
    bool canFound = false;
    bool atWar = false;
    SmartPtr<CUnit> npc;      // the nearest wanderer the sovereign may recruit
    // Written by the search that fills npc, so it means something only while npc is set; DnBelow
    // checks that first.
    int32_t dn = 0;
    // Half the military share, added to the third argument of most attacks made in wartime. A
    // share of 0.3 gives 0.15, so step 5 passes 0.90 and step 7 passes 1.15.
    float s = 0.0f;
    bool smart = false;

    // Every test on d fails without a city to measure from.
    bool DBelow(int32_t n) const { return near && d < n; }
    bool DAtLeast(int32_t n) const { return near && d >= n; }
    // Both ends count, so step 7's ranges 3 to 7 and 0 to 2 meet without a gap or an overlap.
    bool DWithin(int32_t low, int32_t high) const { return near && d >= low && d <= high; }
    bool DnBelow(int32_t n) const { return npc && dn < n; }
};
} // namespace

// Works out the view once, tries the opening goals in order, then walks the numbered steps until
// one returns. The result is nonzero when the sovereign counts as ordered, which in a few places
// includes staying put or a request whose own answer is ignored. A null unit or a missing world
// gives 0.
int32_t CAIOpponent::OrderSovereignGoals(CUnit* unit)
{
    const CWorld* world = GetWorld();
    if (unit == nullptr || world == nullptr) {
        return 0;
    }
    const int32_t turn = int32_t(world->TurnNumber);
    const int32_t ux = unit->GetTileX();
    const int32_t uy = unit->GetTileY();
    // Without a destination whatever the sovereign was bound for is done.
    unit->SetAIGoal(0);
    SSovereignView v;
    v.threatened = unit->GetPowerRating() < AssessThreat(ux, uy, 3, 0);
    // Any one of the three is enough, so before turn 100 even a lone, weak sovereign counts as
    // strong. Strong and threatened can therefore both hold, and the order in which the steps test
    // them matters.
    v.strong = IsStrongEnough(unit, 1.0f) != 0 || unit->GetArmyMemberCount() > 2 || turn < 100;
    v.inCity = unit->IsInCity();
    v.atRally = IsUnitAtRallyPoint(unit);
    v.army = unit->IsArmy();
    uint32_t travel = 0;
    v.near.Attach(unit->FindNearestCity(travel, true, nullptr));
    if (v.near) {
        v.d = int32_t(CWorld::GetTileDistance(ux, uy, v.near->GetHubTileX(), v.near->GetHubTileY()));
        // Worked out only with a city at hand, so nearThreat, like far, implies near and needs no
        // further check of it.
        v.nearThreat = v.near->GetDefenseStrength() < AssessThreat(v.near->GetHubTileX(), v.near->GetHubTileY(), 4, 0);
        v.far = v.d > 20;
    }
    // Early turns lie below 100, so an early sovereign is also strong.
    v.early = turn < 20;
    v.canFound = unit->CanPerformAction(CUnit::ACTION_BUILD_TOWN, 0, 0);
    v.atWar = IsAtWarWithAnyMajorFaction();
    v.npc.Attach(FindNearestRecruitableNPCChampion(ux, uy, v.dn));
    v.s = GetEconomyStatus().militaryShare * 0.5f;
    const int32_t g = GetIntelligenceLevel();
    // Drawn once per call, so all steps see the same answer. A second draw further down could make
    // the steps contradict each other.
    v.smart = g > 0 && Roll(g) > 8;

    // Gives 0 both without a city and when the request is refused, so callers need not test near
    // themselves.
    auto moveIntoNear = [&]() {
        return v.near && unit->RequestSetDestinationToCity(v.near.Get()) != 0 ? 1 : 0;
    };
    // Heads for a land tile picked near the wanderer. The -1 coordinates are never used, since a
    // failed pick returns first.
    auto joinNpc = [&]() {
        int32_t tx = -1;
        int32_t ty = -1;
        if (!v.npc || PickLandTileNear(v.npc->GetTileX(), v.npc->GetTileY(), 3, tx, ty) == 0) {
            return 0;
        }
        return unit->RequestSetDestination(tx, ty, nullptr, 0) != 0 ? 1 : 0;
    };
    // Hands back the raid's own result without touching r. Callers set r to 1 on success, so a
    // failed raid leaves an earlier order's result standing.
    auto raid = [&](int32_t n) { return RaidNearestWarImprovement(unit, n); };

    // Nonzero once an order stands. The steps up to 5 try something only while it is 0; later ones
    // may overwrite it.
    int32_t r = 0;
    // Step 1: a player without a city founds its capital where the
    // sovereign stands. Where that is refused (no grain, too near a city)
    // it sets out for a site that may be founded on: a sovereign cannot
    // build a town, so the city-site searches of the later steps never
    // take it anywhere.
    if (GetNumCities() == 0) {
        r = FoundKingdom();
        if (r != 0) {
            NoteDecision("Founds %s capital at (%d, %d)", GetFactionShortName().c_str(), ux, uy);
        } else {
            r = MoveToKingdomSite(unit, KINGDOM_SITE_RADIUS);
            if (r == 0) {
                r = VisitGoodieHut(unit, 5);
            }
        }
    }
    if (v.early && r == 0) {
        r = VisitQuestLocation(unit, 4);
    }
    if (r == 0 && v.smart) {
        r = VisitGoodieHut(unit, 8);
        if (r == 0) {
            r = VisitQuestLocation(unit, 7);
        }
    }
    if (r == 0 && !v.atWar) {
        r = VisitQuestLocation(unit, 6);
    }
    // Step 5.
    if (r == 0) {
        SmartPtr<CCity> needy;
        needy.Attach(FindCityNeedingDefence(unit));
        if (needy && v.strong) {
            const int32_t dc = int32_t(CWorld::GetTileDistance(ux, uy, needy->GetHubTileX(), needy->GetHubTileY()));
            int32_t tx = -1;
            int32_t ty = -1;
            // Only a city 6 to 19 tiles away is answered: at 5 or at 20 no order is given here and
            // the tries below follow. The sovereign goes to land near the hub, not into the city
            // itself.
            if (dc >= 6 && dc <= 19 && PickLandTileNear(needy->GetHubTileX(), needy->GetHubTileY(), 3, tx, ty) != 0) {
                r = unit->RequestSetDestination(tx, ty, nullptr, 0) != 0 ? 1 : 0;
            }
        }
        if (r == 0 && v.canFound) {
            r = MoveToCitySite(unit, 12, 12);
        }
        // This attack and the next exclude each other through atWar: in peace the nearest city may
        // be up to 11 tiles away, in war up to 7. Without a city neither is tried.
        if (r == 0 && v.DBelow(12) && !v.atWar) {
            r = AttackNearby(unit, 0, 0.9f, 5);
        }
        if (r == 0 && v.DBelow(8) && v.atWar) {
            r = AttackNearby(unit, 1, v.s + 0.75f, 5);
        }
    }

    // Each case names the step that follows, and that number is higher than its own, so the loop
    // must reach the default case and return. Keep this when adding a step: a jump backwards could
    // loop forever. A break leaves only the switch, not the loop. Steps 6 to 11 do not test r on
    // entry, so an order given there replaces an earlier one.
    int32_t step = 6;
    for (;;) {
        switch (step) {
        case 6:
            // A founding sovereign looks for a city site whatever it was
            // ordered above (here and at step 8): its later order wins.
            if (v.canFound) {
                r = MoveToCitySite(unit, 16, 16);
                if (r != 0) {
                    step = 8;
                    break;
                }
            }
            step = 7;
            break;
        case 7:
            if (v.DBelow(5) && v.atWar && v.strong) {
                r = AttackNearby(unit, 1, v.s + 1.0f, 5);
                if (r != 0) {
                    step = 8;
                    break;
                }
            }
            if (v.threatened && v.inCity) {
                r = 1;   // the sovereign stays in its city
                step = 8;
                break;
            }
            if (raid(4) != 0) {
                r = 1;
                step = 8;
                break;
            }
            // A threatened sovereign in its city has already left this step, so this one is not
            // threatened. The defence below is for a sovereign outside.
            if (v.inCity) {
                step = 8;
                break;
            }
            if (v.nearThreat && v.DWithin(3, 7)) {
                r = moveIntoNear();
                step = 8;
                break;
            }
            // This close to the endangered city it attacks first and goes inside only if no attack
            // was ordered; from 3 to 7 tiles it goes straight in.
            if (v.nearThreat && v.DWithin(0, 2)) {
                r = AttackNearby(unit, 0, 0.9f, 5);
                if (r == 0) {
                    r = moveIntoNear();
                }
                step = 8;
                break;
            }
            if (v.atWar && v.strong) {
                r = AttackNearby(unit, 1, v.s + 1.0f, 12, 1);
            }
            step = 8;
            break;
        case 8:
            if (v.canFound) {
                r = MoveToCitySite(unit, 24, 16);
                if (r != 0) {
                    step = 12;
                    break;
                }
            }
            step = 9;
            break;
        case 9:
            // Set ahead so that every break below hands on to step 12. Only a run through all the
            // tests reaches the end, where step 10 takes its place.
            step = 12;
            if (v.smart && (r = VisitGoodieHut(unit, 12)) != 0) {
                break;
            }
            // near is tested here so that a sovereign without a city goes on to the tests below
            // instead of ending the step with no order.
            if (v.atRally && v.threatened && !v.strong && v.near) {
                r = moveIntoNear();
                break;
            }
            if (v.smart && (r = VisitQuestLocation(unit, 12)) != 0) {
                break;
            }
            if (v.strong && raid(12) != 0) {
                r = 1;
                break;
            }
            if (!v.inCity && v.atWar) {
                r = AttackNearby(unit, 1, v.s + 0.8f, 5, 1);
                // The same attack is tried close by first; only a strong sovereign then widens the
                // reach from 5 to 24.
                if (r == 0 && v.strong) {
                    r = AttackNearby(unit, 1, v.s + 0.8f, 24, 1);
                }
                if (r != 0) {
                    break;
                }
            }
            // Ends the step even if the move is refused. It comes after the huts, quests, raids
            // and war attacks, so any of those that succeeds is preferred to going home.
            if (!v.inCity && v.nearThreat && v.DBelow(8)) {
                r = moveIntoNear();
                break;
            }
            if (!v.inCity) {
                if ((r = AttackNearby(unit, 0, 0.8f, 4)) != 0) {
                    break;
                }
                if (!v.strong && v.atWar && !v.atRally) {
                    r = GoToRallyPoint(unit);
                    break;
                }
            }
            // From turn 20 on, a sovereign 21 or more tiles from its nearest city turns back
            // before it looks at wanderers or quests.
            if (v.far && !v.early) {
                r = moveIntoNear();
                break;
            }
            if (v.DnBelow(8)) {
                r = joinNpc();
                break;
            }
            step = 10;
            break;
        case 10:
            if (v.early) {
                r = VisitQuestLocation(unit, 3);
                if (r == 0 && v.smart) {
                    r = VisitGoodieHut(unit, 8);
                    if (r == 0) {
                        r = VisitQuestLocation(unit, 12);
                    }
                }
                if (r != 0) {
                    step = 12;
                    break;
                }
            }
            step = 11;
            break;
        case 11:
            if (v.atRally) {
                r = AttackNearby(unit, 0, 1.0f, 10);
                step = 12;
                break;
            }
            r = AttackNearby(unit, 0, 1.0f, 6);
            if (r != 0) {
                step = 12;
            } else if (v.inCity) {
                step = 13;
            } else if (v.strong || v.DAtLeast(8) || !v.threatened) {
                step = 14;
            } else {
                // Left here is a weak, threatened sovereign in the open with its city less than 8
                // tiles away, say 5, or with no city at all. The first goes home; the second gets
                // 0, because DAtLeast fails without a city.
                return moveIntoNear();
            }
            break;
        case 12:
            // Orders from steps 8 to 11 come together here. In the open, step 14 returns a
            // standing order at once; in a city or at a rally point the later steps carry it on.
            step = v.inCity || v.atRally ? 13 : 14;
            break;
        case 13:
            // Step 13 is entered only in a city or at a rally point, so this attack is for a
            // strong sovereign in its city that has no order yet.
            if (r == 0 && !v.atRally && v.strong) {
                r = AttackNearby(unit, 0, 0.67f, 8);
            }
            step = 15;
            break;
        case 14:
            // Only a sovereign in the open gets here. With an order it is done; without one, a
            // strong one attacks, a weak threatened one tries the remaining steps, and a weak
            // unthreatened one goes to gather.
            if (r != 0) {
                return r;
            }
            if (v.strong) {
                r = AttackNearby(unit, 0, 0.67f, 8);
                step = 15;
            } else if (v.threatened) {
                step = 16;
            } else {
                return GoToRallyPoint(unit);
            }
            break;
        case 15:
            if (v.inCity || v.atRally) {
                step = 17;
            } else if (r != 0) {
                return r;
            } else {
                step = 16;
            }
            break;
        case 16:
            // r is 0 on entry, since steps 14 and 15 return a standing order first. Step 17 then
            // judges the result of the hut visit.
            if (v.smart) {
                r = VisitGoodieHut(unit, 8);
                step = 17;
            } else {
                step = 18;
            }
            break;
        case 17:
            if (r != 0) {
                step = 22;
            } else if (v.atRally) {
                step = 19;
            } else if (v.smart && (r = VisitQuestLocation(unit, 16)) != 0) {
                step = 22;
            } else if (!v.inCity) {
                step = 18;
            } else if (v.threatened || v.strong) {
                step = 20;
            } else {
                // A weak, unthreatened sovereign leaves its city to gather. r becomes 1 whatever
                // the request answers, so this counts as the turn's order.
                GoToRallyPoint(unit);
                r = 1;
                step = 22;
            }
            break;
        case 18:
            if (v.strong && (r = AttackNearby(unit, 1, 0.67f, 12)) != 0) {
                step = 22;
            } else {
                step = 20;
            }
            break;
        case 19:
            if (v.strong && v.army && (r = AttackNearby(unit, 0, 0.75f, 12)) != 0) {
                step = 22;
            } else {
                step = 21;
            }
            break;
        case 20:
            // Coming from step 18 the sovereign is in the open, and a weak one gathers. From step
            // 17 it is in its city and goes on.
            if (!v.inCity && !v.strong) {
                return GoToRallyPoint(unit);
            }
            step = 21;
            break;
        case 21:
            step = 22;
            // A sovereign without an army, in the open and 6 or more tiles from its city, goes
            // home before any of the last tries; at 5 tiles it carries on.
            if (v.near && !v.atRally && !v.inCity && !v.army && v.d > 5) {
                return moveIntoNear();
            }
            if (v.atRally && v.strong && (r = AttackNearby(unit, 1, 0.66f, 10)) != 0) {
                break;
            }
            if ((r = VisitQuestLocation(unit, 5)) != 0) {
                break;
            }
            // At a rally point the reach grows from 10 to 28 and then to 50, with quests and
            // wanderers tried in between, so nearer targets come first.
            if (v.atRally && v.strong && (r = AttackNearby(unit, 1, 0.75f, 28)) != 0) {
                break;
            }
            if (v.early && (r = AttackNearby(unit, 1, 0.9f, 4)) != 0) {
                break;
            }
            if (v.DnBelow(10)) {
                joinNpc();
                // Unlike in step 9, the result of the move is ignored: r is 1 even if no tile was
                // found, which keeps the last step from sending the sovereign to a rally point.
                r = 1;
                break;
            }
            if (v.atRally) {
                if (!v.atWar && v.smart && (r = VisitGoodieHut(unit, 12)) != 0) {
                    break;
                }
                if ((r = VisitQuestLocation(unit, 20)) != 0) {
                    break;
                }
                if (v.strong && (r = AttackNearby(unit, 1, v.s + 0.75f, 50)) != 0) {
                    break;
                }
            }
            r = AttackNearby(unit, 1, v.s + 0.9f, 36, 1);
            break;
        default:
            // Step 22: a sovereign left idle in the open gathers with its army.
            if (!v.inCity && !v.atRally && r == 0) {
                return GoToRallyPoint(unit);
            }
            return r;
        }
    }
}

// Sends a unit of a player without cities to the best site within the radius. It returns 1 only if
// the destination was accepted, and 0 as soon as the player has a city.
int32_t CAIOpponent::MoveToKingdomSite(CUnit* unit, int32_t searchRadius)
{
    if (unit == nullptr || GetNumCities() != 0) {
        return 0;
    }
    int32_t siteX = -1;
    int32_t siteY = -1;
    if (unit->FindBestCitySite(siteX, siteY, KINGDOM_SITE_INNER, searchRadius, KINGDOM_SITE_GRAIN_WEIGHT,
                               KINGDOM_SITE_OTHER_WEIGHT, NO_OWN_CITY_BOUND) == 0) {
        return 0;
    }
    // Only the single best site is examined. If there is any threat around it or the unit cannot
    // enter the tile, the method gives up, and the caller turns to a hut instead.
    if (AssessThreat(siteX, siteY, 1, 0) != 0 || !unit->CanEnterTile(siteX, siteY, 1)) {
        return 0;
    }
    if (unit->RequestSetDestination(siteX, siteY, nullptr, 0) == 0) {
        return 0;
    }
    // Set only after the destination is accepted, so a refused request leaves the goal cleared, as
    // the caller had set it.
    unit->SetAIGoal(GOAL_FOUND_CITY);
    NoteDecision("Seeks a site for %s capital at (%d, %d)", GetFactionShortName().c_str(), siteX, siteY);
    return 1;
}
