// The computer opponent's army groups: armies that meet on a rally point
// band together, march as one strength and part when too few are left.
#include "game/AI/AIOpponent.h"

#include "engine/Core/SmartPtr.h"
#include "game/AI/AIOrderMeasures.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Objects/RallyPoint.h"
#include "game/Objects/Unit.h"
#include "game/World/World.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace
{
// A group forms where more than this many units stand on a rally point.
constexpr size_t GROUP_GATHERING = 3;
// A group of fewer members parts away from rally points.
constexpr int32_t GROUP_SMALLEST = 3;
} // namespace


// Refreshes the groups in two steps: it drops lost members from the stored lists, then visits the
// rally points and draws the units gathered at each into one group.
void CAIOpponent::OrganizeArmyGroups()
{
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    // Members gone from the world (or lost to another player) leave their
    // groups first, so a group's size is what still marches.
    std::vector<std::vector<int32_t>> groups;
    for (int32_t group = 0; group < ARMY_GROUP_COUNT; ++group) {
        std::vector<int32_t> kept;
        for (int32_t id : GetArmyGroupMembers(group)) {
            SmartPtr<CUnit> member;
            member.Attach(world->GetUnitByID(id));
            if (member && !member->IsDestroyed() && member->GetOwner() == GetPlayerIndex()) {
                kept.push_back(id);
            }
        }
        groups.push_back(std::move(kept));
    }
    // Stored before any point is visited, because ChooseArmyGroup reads the member lists back and
    // should see only the remaining members.
    SetArmyGroups(groups);
    std::vector<CRallyPoint*> points;
    GetRallyPoints(points);
    // The group carries over from one rally point to the next.
    int32_t group = -1;
    for (CRallyPoint* point : points) {
        std::vector<CUnit*> units;
        world->CollectUnitsAtTile(point->GetTileX(), point->GetTileY(), units, true);
        // Only this player's own living units gather into its groups.
        std::vector<CUnit*> own;
        for (CUnit* unit : units) {
            if (unit->GetOwner() == GetPlayerIndex() && !unit->IsDestroyed()) {
                own.push_back(unit);
            } else {
                unit->Release();
            }
        }
        // Takes four units or more. All own units on the tile count here, champions and non-armies
        // too, though the loop below newly admits only armies that are not champions.
        if (own.size() > GROUP_GATHERING) {
            for (CUnit* unit : own) {
                // The first grouped unit in the list decides, replacing a group carried over from
                // an earlier point. With units of groups 2 and 5 here in that order, all grouped
                // ones are moved to 2.
                if (unit->IsInArmyGroup()) {
                    group = unit->GetArmyGroupIndex();
                    break;
                }
            }
            for (CUnit* unit : own) {
                if (unit->IsArmy() && !unit->IsInArmyGroup() && !unit->IsChampion()) {
                    if (group < 0) {
                        group = ChooseArmyGroup(unit->GetTileX(), unit->GetTileY());
                    }
                    if (group >= 0) {
                        JoinArmyGroup(unit, group);
                    }
                } else if (unit->IsInArmyGroup() && group >= 0 && unit->GetArmyGroupIndex() != group) {
                    JoinArmyGroup(unit, group);
                }
            }
        }
        // The collected units and points come with references. Units of others were released while
        // sorting, the own ones are released here, after their last use.
        for (CUnit* unit : own) {
            unit->Release();
        }
        point->Release();
    }
}

// Picks a group for a unit at this tile by the distance to the nearest single living member, not
// to a group's centre. Gives -1 without a world, or when no group has a living member and none is
// empty.
int32_t CAIOpponent::ChooseArmyGroup(int32_t x, int32_t y) const
{
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return -1;
    }
    int32_t nearestGroup = -1;
    int32_t nearest = std::numeric_limits<int32_t>::max();
    int32_t lastEmpty = -1;
    for (int32_t group = 0; group < ARMY_GROUP_COUNT; ++group) {
        const std::vector<int32_t> members = GetArmyGroupMembers(group);
        if (members.empty()) {
            // Overwritten at each empty group, so the highest empty index remains.
            lastEmpty = group;
            continue;
        }
        for (int32_t id : members) {
            SmartPtr<CUnit> member;
            member.Attach(world->GetUnitByID(id));
            if (!member || member->IsDestroyed()) {
                continue;
            }
            const int32_t distance = AIOrderMeasures::TileDistance(x, y, member->GetTileX(), member->GetTileY());
            // Strictly less, so at equal distance the lower group index wins.
            if (distance < nearest) {
                nearest = distance;
                nearestGroup = group;
            }
        }
    }
    const COrvaneDefs* defs = GetGlobalDefs();
    // With a limit of 4, a member 4 tiles away draws the unit into its group, while one 6 away
    // opens an empty group if there is one. When all groups are empty, nearest is still the
    // largest int32_t, so an empty one is taken. Without definitions the limit is 0.
    const int32_t limit = defs != nullptr ? defs->GetMinDistanceBetweenCities() : 0;
    // No group near: a fresh one (the last empty) gathers here instead.
    if (nearest > limit && lastEmpty >= 0) {
        return lastEmpty;
    }
    return nearestGroup;
}

int32_t CAIOpponent::GroupPower(int32_t group) const
{
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return 0;
    }
    int64_t total = 0;
    for (int32_t id : GetArmyGroupMembers(group)) {
        SmartPtr<CUnit> member;
        member.Attach(world->GetUnitByID(id));
        if (member && !member->IsDestroyed()) {
            total += member->GetPowerRatingUpdated(member->IsArmy() ? 1 : 0);
        }
    }
    // Summed in 64 bits and capped here, so a very strong group cannot wrap to a negative power.
    return int32_t(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
}

// The unit's index is set only after the list accepted its id; on a 0 from AddToArmyGroup the unit
// keeps the index it had.
void CAIOpponent::JoinArmyGroup(CUnit* unit, int32_t group)
{
    if (unit == nullptr || AddToArmyGroup(group, unit->GetObjectID()) == 0) {
        return;
    }
    unit->SetArmyGroupIndex(group);
}

// Membership is kept twice, in the group lists and in the unit's own index, so both are cleared
// together.
void CAIOpponent::LeaveArmyGroup(CUnit* unit)
{
    if (unit == nullptr) {
        return;
    }
    RemoveFromArmyGroups(unit->GetObjectID());
    unit->SetArmyGroupIndex(-1);
}

// Returns 1 when the unit needs no further order in this call and 0 when it was given none.
int32_t CAIOpponent::OrderGroupedUnit(CUnit* unit)
{
    if (unit == nullptr) {
        return 0;
    }
    // Two members away from a rally point part one after the other: the first to be asked leaves,
    // and the second is then alone and leaves on its own turn. On a rally point a small group
    // holds, since others may still join it there.
    if (GetArmyGroupSize(unit->GetArmyGroupIndex()) < GROUP_SMALLEST && !IsUnitAtRallyPoint(unit)) {
        LeaveArmyGroup(unit);
        return 0;
    }
    if (unit->HasDestination()) {
        // A cancelled march still returns 1, so a new order has to wait for a later call.
        if (IsDestinationAcceptable(unit) == 0) {
            unit->RequestCancelDestination(1, 1, 0, 0);
        }
        return 1;
    }
    return OrderGroupMember(unit);
}

// Tries orders in a fixed sequence and stops at the first one that takes. The sequence is the
// priority: moving a step changes which order wins when several are possible.
int32_t CAIOpponent::OrderGroupMember(CUnit* unit)
{
    const CWorld* world = GetWorld();
    if (unit == nullptr || world == nullptr) {
        return 0;
    }
    // Worked out once, as each call walks the whole group; the attacks below are given the group's
    // power, not just this unit's.
    const int32_t g = GroupPower(unit->GetArmyGroupIndex());
    // A militaryShare of 0.5 makes x 0.25, so the attacks below pass 1.15 or 1.25.
    const float x = GetEconomyStatus().militaryShare * 0.5f;
    const bool strong = IsStrongEnough(unit, 1.0f) != 0 || unit->GetArmyMemberCount() > 1;
    const bool atWar = IsAtWarWithAnyMajorFaction();
    const bool canFound = unit->CanPerformActionByItself(AIOrderMeasures::ACTION_FOUND);
    const bool inCity = unit->IsInCity();
    // The only attack that needs neither a war with a major faction nor a strong unit.
    if (AttackNearby(unit, 1, x + 0.9f, 5) != 0) {
        return 1;
    }
    if (canFound && BuildOutpostOrMove(unit, 12) != 0) {
        return 1;
    }
    if (!inCity && atWar && strong && AttackNearbyWithStrength(unit, g, 1, x + 1.0f, 24, 1) != 0) {
        return 1;
    }
    if (canFound && MoveToCitySite(unit, 12, 12) != 0) {
        return 1;
    }
    // Unlike the attack before it, this one is open to a unit inside a city.
    if (atWar && strong && AttackNearbyWithStrength(unit, g, 1, x + 1.0f, 24, 0) != 0) {
        return 1;
    }
    if (canFound && MoveToCitySite(unit, 16, 16) != 0) {
        return 1;
    }
    // A unit in a city ends here without an order, so it neither joins the last attack nor falls
    // back to a rally point.
    if (inCity) {
        return 0;
    }
    if (atWar && strong && AttackNearbyWithStrength(unit, g, 1, x + 1.0f, 32, 1) != 0) {
        return 1;
    }
    // Doubling the hit points avoids the rounding of a halved maximum: 2 of 5 gives 4 < 5 and
    // retreats, while 5 / 2 would round to 2 and keep it. Exactly half, 50 of 100, does not
    // retreat for its wounds.
    if ((!strong || unit->GetHitPoints() * 2 < unit->GetMaxHitPoints()) && !IsUnitAtRallyPoint(unit)) {
        return GoToRallyPoint(unit);
    }
    return 0;
}
