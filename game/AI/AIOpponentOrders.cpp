// The unit orders every kind of the computer opponent's units shares: attack
// what is weaker nearby, walk to a rally point, judge a destination, and the
// strength and threat tests behind them. Every order is a posted unit request.
#include "game/AI/AIOpponent.h"

#include "engine/Core/GridPoint.h"
#include "engine/Core/SmartPtr.h"
#include "game/AI/AIOrderMeasures.h"
#include "game/City/City.h"
#include "game/Objects/RallyPoint.h"
#include "game/Objects/Unit.h"
#include "game/Player/PlayerRelationsType.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <limits>

namespace
{
// Talk topics the orders raise towards the local player.
constexpr int32_t TALK_TOPIC_CITY_TARGETED = 3;
// A rally point this near a foreign city is given up.
constexpr int32_t RALLY_FOREIGN_CITY_REACH = 8;
// Beyond this a rally point is a long walk that an enemy city may cut short.
constexpr int32_t RALLY_LONG_WALK = 8;
// A city on another continent counts this much farther.
constexpr int32_t OTHER_CONTINENT_DISTANCE = 1000;
// The strength an enemy sovereign stands for when there is none to measure.
constexpr int32_t DEFAULT_ENEMY_SOVEREIGN_POWER = 100;

// Gives the decision notes a printable name: a null or empty display name becomes "Unit", so a %s
// argument built from it is not null.
const char* UnitName(const CUnit& unit)
{
    const char* name = unit.GetDisplayName();
    return name != nullptr && name[0] != '\0' ? name : "Unit";
}
} // namespace


// Judges by the unit's own measured strength; AttackNearbyWithStrength does the work and takes any
// other figure a caller wants used instead.
int32_t CAIOpponent::AttackNearby(CUnit* unit, int32_t extra, float ratio, int32_t radius, int32_t mode, float ratio2)
{
    if (unit == nullptr) {
        return 0;
    }
    return AttackNearbyWithStrength(unit, AIOrderMeasures::UnitStrength(*unit), extra, ratio, radius, mode, ratio2);
}

// Tries targets in a fixed order and returns 1 at the first order posted: an enemy unit no other
// hunter claims, then a city, then a unit on this player's own land. A non-zero mode looks at the
// city alone. Returns 0 when nothing qualifies.
int32_t CAIOpponent::AttackNearbyWithStrength(CUnit* unit, int32_t strength, int32_t extra, float ratio,
                                              int32_t radius, int32_t mode, float ratio2)
{
    CWorld* world = GetWorld();
    if (unit == nullptr || world == nullptr) {
        return 0;
    }
    // Power is the strength plus one, with negatives counted as 0, so -5 and 0 both give 1.
    // FindAttackableCity would take a negative power as a request to measure the unit itself. The
    // largest int32 value passes unchanged because adding one would overflow.
    const int32_t power = strength < std::numeric_limits<int32_t>::max() ? std::max(strength, 0) + 1 : strength;
    SmartPtr<CCity> city;
    // Cities are allowed half as much again as units: with ratio 1.0 and power 100, a defence of
    // 150 still qualifies. The look-up returns a held reference, which Attach takes over.
    city.Attach(FindAttackableCity(unit, 1.5f * ratio, radius, power));
    const int32_t x = unit->GetTileX();
    const int32_t y = unit->GetTileY();
    // Marks the pursuit on both sides. The target's mark is what the hunter test further down
    // reads when another unit later considers the same target.
    const auto attackUnit = [&](CUnit* target) {
        unit->SetAIGoal(ORDER_ATTACK_UNIT);
        unit->SetAITargetUnitId(target->GetObjectID());
        target->SetAITargetedById(unit->GetObjectID());
        unit->RequestSetDestination(target->GetTileX(), target->GetTileY(), target, 0);
        NoteDecision("Sends %s to attack %s at (%d, %d)", UnitName(*unit), UnitName(*target),
                     int(target->GetTileX()), int(target->GetTileY()));
        return 1;
    };
    // Needs a non-null city; both uses below test it first. The talk flag is false for the
    // city-only mode, which therefore raises no topic.
    const auto attackCity = [&](bool talk) {
        unit->SetAIGoal(ORDER_ATTACK_CITY);
        unit->SetAITargetCityId(city->GetCityID());
        unit->RequestSetDestinationToCity(city.Get());
        if (unit->IsArmy()) {
            NoteDecision("Army of %d attacks %s", int(unit->GetArmyMemberCount()), city->GetCityName().c_str());
        } else {
            NoteDecision("%s attacks %s", UnitName(*unit), city->GetCityName().c_str());
        }
        // The index is tested for being non-negative first, so a missing local player cannot match
        // a city whose owner id is negative.
        if (talk && world->LocalPlayerIndex >= 0 && city->GetOwnerPlayerId() == world->LocalPlayerIndex) {
            SetTalkTopic(TALK_TOPIC_CITY_TARGETED, city->GetCityName().c_str());
        }
        return 1;
    };
    if (mode != 0) {
        return city ? attackCity(false) : 0;
    }
    int32_t distance = 0;
    SmartPtr<CUnit> first;
    first.Attach(FindEnemyTargetUnit(x, y, strength, ratio, radius, distance, extra, ANY_TERRITORY_OWNER, 0));
    // Kept as the orders always had it: a second ratio is the first one
    // whenever it is given, so the second look-up only widens with 0.
    const float secondRatio = ratio2 != 0.0f ? ratio : ratio2;
    SmartPtr<CUnit> second;
    second.Attach(FindEnemyTargetUnit(x, y, strength, secondRatio, radius, distance, extra, ANY_TERRITORY_OWNER, 0));
    if (first) {
        // A target another living unit already goes for is left to it.
        const int32_t hunterId = first->GetAITargetedById();
        // A negative id means nobody has claimed the target, and the unit's own id means it is
        // carrying on with its earlier attack.
        bool free = hunterId < 0 || hunterId == unit->GetObjectID();
        if (!free) {
            SmartPtr<CUnit> hunter;
            hunter.Attach(world->GetUnitByID(hunterId));
            // The mark on the target may be stale, so the hunter itself is asked. If hunter 7 is
            // gone, destroyed or now after something else, its claim no longer counts.
            free = !hunter || hunter->IsDestroyed() || hunter->GetAITargetUnitId() != first->GetObjectID();
        }
        if (free) {
            return attackUnit(first.Get());
        }
    }
    // Reached when no first target was found or when a living hunter still goes for it.
    if (city) {
        return attackCity(true);
    }
    // The last resort is limited to intruders: the target must stand on a tile this player owns.
    // The hunter test is not repeated for it.
    if (second && world->GetTileOwner(second->GetTileX(), second->GetTileY()) == GetPlayerIndex()) {
        return attackUnit(second.Get());
    }
    return 0;
}

// Returns the best war enemy's city within maxDistance whose defence is at most maxRatio times the
// power, or null. The returned city carries a reference that the caller must release. A negative
// power means the unit's own strength is measured.
CCity* CAIOpponent::FindAttackableCity(CUnit* unit, float maxRatio, int32_t maxDistance, int32_t power)
{
    const CWorld* world = GetWorld();
    if (unit == nullptr || world == nullptr) {
        return nullptr;
    }
    // Same plus-one as in AttackNearbyWithStrength; capping the strength one below the maximum
    // first keeps the sum from overflowing.
    if (power < 0) {
        power = std::min(AIOrderMeasures::UnitStrength(*unit), std::numeric_limits<int32_t>::max() - 1) + 1;
    }
    // A powerless attacker divides by 1, never by 0.
    const double divisor = double(std::max(power, 1));
    CCity* best = nullptr;
    // Real scores are above zero, so -1 lets the first defended city in.
    double bestScore = -1.0;
    int32_t bestUndefended = std::numeric_limits<int32_t>::max();
    for (CCity* city : world->HoldCities()) {
        const int32_t distance =
            AIOrderMeasures::TileDistance(unit->GetTileX(), unit->GetTileY(), city->GetHubTileX(), city->GetHubTileY());
        // A negative defence is raised to 0 and so counts as undefended.
        const int32_t defence = std::max(GetDefenceThisTurn(city), 0);
        bool take = false;
        if (!city->IsBeingRemoved() && IsAtWarWith(city->GetOwnerPlayerId()) && distance <= maxDistance &&
            double(defence) / divisor <= double(maxRatio)) {
            if (defence == 0) {
                // An undefended city beats every defended one (its score would
                // be a division by 0); the nearest of them wins.
                take = distance < bestUndefended;
                // Once this leaves its starting maximum, the branch for defended cities is closed.
                // A defended city already chosen is replaced, because any distance is below that
                // maximum.
                bestUndefended = take ? distance : bestUndefended;
            } else if (bestUndefended == std::numeric_limits<int32_t>::max()) {
                // Nearness weighs more than weakness, but not absolutely. Distance 4 with defence
                // 10 scores 1/(8*10) = 1/80, while distance 9 with defence 2 scores 1/(27*2) =
                // 1/54 and wins. A distance of 0 is raised to 1 to avoid dividing by 0.
                const double score = 1.0 / (std::pow(double(std::max(distance, 1)), 1.5) * double(defence));
                take = score > bestScore;
                bestScore = take ? score : bestScore;
            }
        }
        // Each city from HoldCities comes with a reference. It is either kept in best, after the
        // former best is released, or released here, so the loop must run to its end without an
        // early exit.
        if (take) {
            if (best != nullptr) {
                best->Release();
            }
            best = city;
        } else {
            city->Release();
        }
    }
    return best;
}

// Returns 1 when the unit was sent off or a new rally point was made where it stands, and 0 when
// there is nothing to do or the chosen point had to be removed.
int32_t CAIOpponent::GoToRallyPoint(CUnit* unit)
{
    CWorld* world = GetWorld();
    if (unit == nullptr || world == nullptr) {
        return 0;
    }
    const int32_t x = unit->GetTileX();
    const int32_t y = unit->GetTileY();
    int32_t distance = NO_DISTANCE;
    SmartPtr<CRallyPoint> point;
    point.Attach(ChooseRallyPoint(this, x, y, distance, 2.0f, 2.0f));
    if (!point) {
        return 0;
    }
    const int32_t rx = point->GetTileX();
    const int32_t ry = point->GetTileY();
    // A point that the enemy has come to hold is given up.
    bool lost = false;
    SmartPtr<CCity> nearest;
    nearest.Attach(world->FindNearestCity(rx, ry));
    if (nearest && nearest->GetOwnerPlayerId() != GetPlayerIndex()) {
        int32_t cityDistance = AIOrderMeasures::TileDistance(rx, ry, nearest->GetHubTileX(), nearest->GetHubTileY());
        if (world->GetTileContinentID(rx, ry) != world->GetTileContinentID(nearest->GetHubTileX(),
                                                                           nearest->GetHubTileY())) {
            // A city 5 tiles away on another continent counts as 1005 and so does not threaten the
            // point.
            cityDistance += OTHER_CONTINENT_DISTANCE;
        }
        // The limit itself is still acceptable: a foreign city at 7 tiles loses the point, one at
        // 8 does not.
        lost = cityDistance < RALLY_FOREIGN_CITY_REACH;
    }
    const int32_t tileOwner = world->GetTileOwner(rx, ry);
    // Land of another player counts as lost unless the two are at war. Enemy land stays usable as
    // long as no foreign city is near, and a negative owner passes.
    if (tileOwner >= 0 && tileOwner != GetPlayerIndex() &&
        GetRelationLevelTowards(tileOwner) != CPlayerRelationsType::LEVEL_WAR) {
        lost = true;
    }
    SmartPtr<CCity> onTile;
    onTile.Attach(world->GetCityAtTile(rx, ry));
    // Any city on the tile ends the point, this player's own included. Removing it keeps a later
    // choice from returning to the same place.
    if (lost || onTile) {
        RemoveRallyPoint(rx, ry);
        return 0;
    }
    const int32_t walk = AIOrderMeasures::TileDistance(x, y, rx, ry);
    if (walk == 0) {
        return 0;   // already there
    }
    // Units inside a city skip this check, since the new point would be created on the tile where
    // the unit is now.
    if (walk > RALLY_LONG_WALK && !unit->IsInCity()) {
        // An enemy city on the way, nearer than half the walk: gather here.
        int32_t warDistance = std::numeric_limits<int32_t>::max();
        for (CCity* city : world->HoldCities()) {
            if (!city->IsBeingRemoved() && IsAtWarWith(city->GetOwnerPlayerId())) {
                warDistance = std::min(warDistance, AIOrderMeasures::TileDistance(x, y, city->GetHubTileX(), city->GetHubTileY()));
            }
            // The release stands outside the filter so that cities passed over also give back
            // their reference.
            city->Release();
        }
        // With a walk of 20, an enemy city 9 tiles away stops the unit and one at 10 does not.
        // Without any enemy city the distance stays at its maximum and the test fails.
        if (warDistance < walk / 2) {
            SmartPtr<CRallyPoint> added;
            added.Attach(GetOrCreateRallyPoint(x, y, GetPlayerIndex(), RALLY_POINT_KIND));
            if (added) {
                NoteDecision("Adds a rally point at (%d, %d)", int(x), int(y));
            }
            // Success here means a point was made; the unit gets no movement order and keeps its
            // goal.
            return added ? 1 : 0;
        }
    }
    // From a city the destination request leaves the city first.
    unit->SetAIGoal(ORDER_RALLY);
    unit->RequestSetDestination(rx, ry, nullptr, 0);
    return 1;
}

// Tests a tile for the unit, returning 0 at the first objection: a foreign city, another
// continent, a foreign unit or foreign land. A yes is not a pure answer, because a unit inside a
// city is ordered out to the tile.
int32_t CAIOpponent::IsDestinationAcceptable(CUnit* unit, int32_t x, int32_t y)
{
    CWorld* world = GetWorld();
    if (unit == nullptr || world == nullptr) {
        return 0;
    }
    // An x of -1 stands for the unit's current destination, whatever y holds; a unit without one
    // is refused.
    if (x == -1) {
        if (!unit->HasDestination()) {
            return 0;
        }
        const CGridPoint destination = unit->GetDestination();
        x = destination.m_X;
        y = destination.m_Y;
    }
    const int32_t power = AIOrderMeasures::UnitStrength(*unit);
    SmartPtr<CCity> city;
    city.Attach(world->GetCityAtTile(x, y));
    // A foreign city passes only at war and with a defence no higher than the unit's strength, so
    // 100 against 100 is accepted.
    if (city && city->GetOwnerPlayerId() != GetPlayerIndex() &&
        (GetDefenceThisTurn(city.Get()) > power || !IsAtWarWith(city->GetOwnerPlayerId()))) {
        return 0;
    }
    if (world->GetTileContinentID(x, y) != world->GetTileContinentID(unit->GetTileX(), unit->GetTileY())) {
        return 0;
    }
    SmartPtr<CWorldUnit> standing;
    standing.Attach(world->FindUnitAtTile(x, y));
    // The cast gives null both for an empty tile and for a world unit of another kind, and neither
    // blocks the destination.
    const auto* other = dynamic_cast<const CUnit*>(standing.Get());
    if (other != nullptr && other->GetOwner() != GetPlayerIndex()) {
        // Measured against the sovereign; a player without one measures
        // against the unit that would go.
        SmartPtr<CUnit> sovereign;
        sovereign.Attach(GetSovereign());
        // With a sovereign of strength 80, a standing unit of 80 is accepted and one of 81
        // refused, even if the unit being sent has 200.
        const int32_t bar = sovereign ? AIOrderMeasures::UnitStrength(*sovereign) : power;
        if (AIOrderMeasures::UnitStrength(*other) > bar || !IsAtWarWith(other->GetOwner())) {
            return 0;
        }
    }
    const int32_t tileOwner = world->GetTileOwner(x, y);
    if (tileOwner >= 0 && tileOwner != GetPlayerIndex() && !IsAtWarWith(tileOwner)) {
        return 0;
    }
    // Comes after all the refusals so that a rejected tile never moves a unit out of its city.
    if (unit->IsInCity()) {
        unit->RequestLeaveCitySetDestination(x, y, nullptr, 0, std::deque<CGridPoint>());
    }
    return 1;
}

// Compares the unit with a bar that rises with the nearest war enemy's sovereign and with the turn
// number. Returns 1 only for an army of sufficient size above that bar.
int32_t CAIOpponent::IsStrongEnough(CUnit* unit, float factor)
{
    const CWorld* world = GetWorld();
    if (unit == nullptr || world == nullptr) {
        return 0;
    }
    // A negative value means not measured yet. The default is stored first, so it remains when
    // there is no enemy, no player or no sovereign, and later calls skip the look-up while the
    // value stays non-negative.
    if (m_WarSovereignPower < 0) {
        m_WarSovereignPower = DEFAULT_ENEMY_SOVEREIGN_POWER;
        const int32_t enemy = GetNearestWarEnemy();
        if (const CPlayer* player = enemy >= 0 ? world->GetPlayer(enemy) : nullptr) {
            SmartPtr<CUnit> sovereign;
            sovereign.Attach(player->GetSovereign());
            if (sovereign) {
                m_WarSovereignPower = AIOrderMeasures::UnitStrength(*sovereign);
            }
        }
    }
    // Both divisions drop their remainder: a sovereign power of 101 on turn 23 gives 50 + 4 = 54,
    // and a factor of 1.5 makes the bar 81.
    const double bar = double(factor) * double(m_WarSovereignPower / 2 + world->TurnNumber / 5);
    // The unit must be strictly above the bar, 82 in that example, and have at least four army
    // members; a lone unit fails however strong it is.
    return double(int64_t(bar)) < double(AIOrderMeasures::UnitStrength(*unit)) && unit->GetArmyMemberCount() > 3 ? 1 : 0;
}

// Answers from a cached flag. A negative flag causes one assessment of the threat within 5 tiles,
// and its 0 or 1 is then reused until the flag is set negative again.
int32_t CAIOpponent::IsSovereignThreatened()
{
    if (m_SovereignThreatened < 0) {
        SmartPtr<CUnit> sovereign;
        sovereign.Attach(GetSovereign());
        // A missing or destroyed sovereign counts as not threatened. Strength equal to the threat
        // is enough to be unthreatened.
        m_SovereignThreatened =
            sovereign && !sovereign->IsDestroyed() &&
                    AIOrderMeasures::UnitStrength(*sovereign) < AssessThreat(sovereign->GetTileX(), sovereign->GetTileY(), 5, 0)
                ? 1
                : 0;
    }
    return m_SovereignThreatened;
}

// Reports the threat through outThreat even when the answer is 0, so callers can use the figure in
// either case.
int32_t CAIOpponent::IsCityUnderThreat(CCity* city, int32_t radius, int32_t& outThreat)
{
    // Set before the null test so that a null city still leaves a defined value.
    outThreat = 0;
    if (city == nullptr) {
        return 0;
    }
    outThreat = AssessThreat(city->GetHubTileX(), city->GetHubTileY(), radius, 1);
    // A defence equal to the threat holds: 50 against 50 gives 0.
    return GetDefenceThisTurn(city) < outThreat ? 1 : 0;
}

// Picks the nearest threatened city, the earlier one on a tie, or null if none is in need. The
// result carries a reference for the caller to release.
CCity* CAIOpponent::FindCityNeedingDefence(CUnit* unit)
{
    CCity* best = nullptr;
    int32_t bestDistance = std::numeric_limits<int32_t>::max();
    for (CCity* city : HoldCities()) {
        bool take = false;
        // Without a unit the first city in need will do.
        if (!city->IsBeingRemoved() && (unit != nullptr || best == nullptr)) {
            const int32_t distance = unit == nullptr ? 0
                                                     : AIOrderMeasures::TileDistance(unit->GetTileX(), unit->GetTileY(),
                                                                    city->GetHubTileX(), city->GetHubTileY());
            int32_t threat = 0;
            // Distance is compared first, so the threat is assessed only for cities that would
            // beat the current best.
            take = distance < bestDistance && IsCityUnderThreat(city, 5, threat) != 0;
            bestDistance = take ? distance : bestDistance;
        }
        if (take) {
            if (best != nullptr) {
                best->Release();
            }
            // Takes over the reference from HoldCities; the branch below gives back the others.
            best = city;
        } else {
            city->Release();
        }
    }
    return best;
}

// Collects the facts about the city and the unit into one record and leaves the judgement to
// MaySpareDefender.
int32_t CAIOpponent::CanSpareDefender(CCity* city, CUnit* unit, int32_t wideThreat)
{
    const CWorld* world = GetWorld();
    // The roll comes last, so a call with a missing city, unit or world ends without drawing one.
    if (city == nullptr || unit == nullptr || world == nullptr || Roll(3) != 1) {
        return 0;
    }
    SSpareDefenderInputs in;
    in.level = city->GetLevel();
    in.turn = world->TurnNumber;
    in.atWarWithMajor = IsAtWarWithAnyMajorFaction();
    in.wideThreat = wideThreat;
    in.threatWithin16 = AssessThreat(city->GetHubTileX(), city->GetHubTileY(), 16, 1);
    in.threatWithin32 = AssessThreat(city->GetHubTileX(), city->GetHubTileY(), 32, 0);
    in.stationed = city->CountStationedObjects(CCity::ANY_OWNER, true);
    in.defence = GetDefenceThisTurn(city);
    in.unitPower = AIOrderMeasures::UnitStrength(*unit);
    in.population = city->GetPopulation();
    return MaySpareDefender(in) ? 1 : 0;
}
