// A free monster's order for the turn: rest, thin out near young cities,
// grow, then roam, hunt or raid by the ground it stands on.
#include "game/AI/AICreature.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace
{
constexpr const char* STEALTH_ITEM_NAME = "Stealthy";
constexpr const char* MASTER_SCOUT_ITEM = "MasterScout";
// Early thinning: before this turn, hidden monsters this near a city and
// this strong go.
constexpr int32_t THINNING_TURNS = 5;
constexpr int32_t THINNING_REACH = 12;
constexpr int32_t THINNING_POWER = 20;
constexpr int32_t EASY_THINNING_REACH = 18;
constexpr int32_t EASY_THINNING_POWER = 30;
constexpr int32_t EASY_THINNING_HIT_POINTS = 100;
// Relation levels at which monsters raid a major faction's cities.
constexpr int32_t RAID_RELATION_LOW = 1;
constexpr int32_t RAID_RELATION_HIGH = 2;

int32_t MonsterTileDistance(int32_t ax, int32_t ay, int32_t bx, int32_t by)
{
    // The larger of the two offsets, so a square of tiles is equally near: (2, 7) away is 7.
    return std::max(std::abs(ax - bx), std::abs(ay - by));
}

// The city nearest to (x, y) among those that fit, the first of equals; a
// reference, and its distance (NO_DISTANCE without one).
CCity* NearestCityWhere(const CWorld& world, int32_t x, int32_t y, const std::function<bool(const CCity&)>& fits,
                        int32_t& outDistance)
{
    CCity* nearest = nullptr;
    outDistance = CAISkeleton::NO_DISTANCE;
    for (CCity* city : world.HoldCities()) {
        const int32_t distance = MonsterTileDistance(x, y, city->GetHubTileX(), city->GetHubTileY());
        // outDistance doubles as the best distance so far. The strict comparison keeps the earlier
        // of two equally near cities, and a city that replaces another takes over its place only
        // after the old reference is released.
        if (fits(*city) && distance < outDistance) {
            if (nearest != nullptr) {
                nearest->Release();
            }
            nearest = city;
            outDistance = distance;
            continue;
        }
        city->Release();
    }
    return nearest;
}

const char* MonsterName(const CUnit& unit)
{
    const char* name = unit.GetDisplayName();
    return name != nullptr ? name : "a unit";
}
} // namespace

// What one monster's order reads, taken once at its start.
struct CAICreature::SMonsterTurn
{
    int32_t difficulty = 4;     // D
    bool easy = false;          // D < 4
    int32_t squared = 16;       // S = D x D
    int32_t intelligence = 1;   // I, at least 1
    int32_t power = 0;          // P
    bool hidden = true;         // H: the local player does not see the monster's tile
    int32_t turn = 0;
    int32_t local = -1;
    EGround ground = EGround::Free;
};

// Returns 1 only when a chase or a raid was accepted; resting, disbanding, wandering and walking
// home all return 0. Conditions that draw stop at the first test that settles them, so reordering
// them changes which draws are made and with that every later result from the same seed.
int32_t CAICreature::OrderMonster(CUnit* unit)
{
    CWorld* world = GetWorld();
    if (unit == nullptr || world == nullptr) {
        return 0;
    }
    SMonsterTurn turn;
    turn.difficulty = GetMonsterDifficulty();
    turn.easy = turn.difficulty < 4;
    turn.squared = turn.difficulty * turn.difficulty;
    const float intelligence = unit->GetCachedIntelligence();
    // The cap comes before the cast so that a huge value still fits an int. The floor of 1 comes
    // after it: 0.4 truncates to 0 and is raised to 1, and a value that is not finite also becomes
    // 1.
    turn.intelligence = std::isfinite(intelligence) ? std::max(int32_t(std::min(intelligence, 1e6f)), 1) : 1;
    turn.power = unit->GetPowerRating();
    turn.hidden = !world->IsVisibleToLocalPlayer(unit->GetTileX(), unit->GetTileY());
    turn.turn = int32_t(world->TurnNumber);
    turn.local = world->LocalPlayerIndex;
    const int32_t tileOwner = world->GetTileOwner(unit->GetTileX(), unit->GetTileY());
    // A tile with no owner is free and a tile of the wildlands player is wild; a tile of anyone
    // else counts as owned, whether or not that player is at war with the creatures.
    turn.ground = tileOwner < 0                             ? EGround::Free
                  : tileOwner == world->WildlandsPlayerIndex ? EGround::Wild
                                                             : EGround::Owned;
    // Every draw comes from the player's own stream: nothing reseeds it,
    // so the same seed plays the same monsters.
    if (Roll(turn.squared + 1) < 7 && Roll(turn.intelligence + 1) < 5) {
        // Roll(n) gives 0 to n - 1. At difficulty 2 the first draw is at most 4 and at
        // intelligence 4 the second is at most 4, so such a monster rests every turn. At
        // difficulty 4 and intelligence 9 the chance is 7/17 times 5/10, about one in five.
        return 0;
    }
    if (turn.hidden && turn.turn < THINNING_TURNS) {
        int32_t distance = NO_DISTANCE;
        SmartPtr<CCity> city;
        city.Attach(NearestCityWhere(*world, unit->GetTileX(), unit->GetTileY(), [](const CCity&) { return true; },
                                     distance));
        // Only the owner is tested here, not the city's age: the nearest city must not be the
        // local player's. If it is, the first rule below fails even when another player's city
        // stands just behind it.
        const bool young = city && city->GetOwnerPlayerId() != turn.local;
        // All limits are strict. Power 25 at 11 tiles from another player's city goes, at 12 tiles
        // it stays. The easy rule reaches to 17 tiles and takes any owner's city, but asks for
        // more than 30 power and more than 100 hit points.
        if ((young && distance < THINNING_REACH && turn.power > THINNING_POWER) ||
            (turn.easy && city && distance < EASY_THINNING_REACH && turn.power > EASY_THINNING_POWER &&
             unit->GetHitPoints() > EASY_THINNING_HIT_POINTS)) {
            unit->RequestDisband(0, 0);
            return 0;
        }
    }
    if (unit->HasGroupedObjects() || unit->GetArmyMemberCount() == 0) {
        // This comes on top of the experience that the wild, owned and free orders add themselves:
        // at difficulty 4 a monster asks for 4 here and for 1 to 5 more there.
        unit->RequestIncrementExperience(turn.difficulty);
    }
    // Nine times in ten an unseen monster on free ground stops here, after it has grown. One that
    // the local player sees makes no draw and always goes on.
    if (turn.hidden && turn.ground == EGround::Free && Roll(10) > 0) {
        return 0;
    }
    switch (turn.ground) {
    case EGround::Wild: return OrderWildMonster(*unit, turn);
    case EGround::Owned: return OrderOwnedMonster(*unit, turn);
    case EGround::Free:
        // A roam radius of 0 marks a monster that stays at its post; it gets the home order
        // instead of the roaming one.
        return unit->GetRoamRadius() != 0 ? OrderFreeMonster(*unit, turn) : OrderHomeMonster(*unit, turn);
    }
    return 0;
}

// Looks for a city first, then for a unit in the wildlands. With neither to go for, the monster
// walks back to its roam centre.
int32_t CAICreature::OrderWildMonster(CUnit& unit, const SMonsterTurn& turn)
{
    const CWorld* world = GetWorld();
    unit.RequestIncrementExperience(Roll(turn.difficulty + 1) + 1);
    SmartPtr<CCity> city;
    city.Attach(FindAttackableCity(&unit, 1.2f, 5));
    // A nearby attackable city whose owner has this ability holds the monster for the turn, before
    // any unit is looked for.
    if (city && world->GetPlayerAbility(city->GetOwnerPlayerId(), MONSTER_AGGRESSION) != 0.0f) {
        return 0;
    }
    // The last draw can only pass from difficulty 7 up, since Roll(6) ends at 5; at difficulty 10
    // it passes four times in ten. The one in twenty is drawn only for cities that are not the
    // local player's.
    if (city && !city->IsCapital() && (city->GetOwnerPlayerId() == turn.local || Roll(20) == 1) &&
        Roll(turn.difficulty) > 5) {
        // The -1 leaves the roam radius as it is.
        return AttackCity(unit, *city, -1);
    }
    int32_t distance = NO_DISTANCE;
    SmartPtr<CUnit> target;
    target.Attach(FindEnemyTargetUnit(unit.GetTileX(), unit.GetTileY(), turn.power, 3.0f, 12, distance, 1,
                                      world->WildlandsPlayerIndex, 0));
    if (!target) {
        ReturnMonsterHome(&unit);
        return 0;
    }
    // One time in five the monster ignores the ability of the target's owner. The draw stands
    // first, so it is made for every target.
    if (Roll(5) > 0 && world->GetPlayerAbility(target->GetOwner(), MONSTER_AGGRESSION) != 0.0f) {
        return 0;
    }
    // Prey that stands outside the wildlands is not followed.
    if (world->GetTileOwner(target->GetTileX(), target->GetTileY()) != world->WildlandsPlayerIndex) {
        ReturnMonsterHome(&unit);
        return 0;
    }
    if (CarriesItemNamed(*target, STEALTH_ITEM_NAME) && Roll(10) != 1) {
        return 0;
    }
    return Chase(unit, *target, 4);
}

// Works from the surest choice down: a unit close by, then a city at war with the creatures, then
// a walk around the present tile.
int32_t CAICreature::OrderOwnedMonster(CUnit& unit, const SMonsterTurn& turn)
{
    const CWorld* world = GetWorld();
    const bool onScreen = !turn.hidden;
    unit.RequestIncrementExperience(Roll(turn.difficulty + 1) + 1);
    int32_t distance = NO_DISTANCE;
    SmartPtr<CUnit> target;
    target.Attach(FindEnemyTargetUnit(unit.GetTileX(), unit.GetTileY(), turn.power, 1.0f, 3, distance, 1,
                                      ANY_TERRITORY_OWNER, 0));
    int32_t cityDistance = NO_DISTANCE;
    SmartPtr<CCity> city;
    // Easy monsters never look for a city. Without a chase they fall through to the wandering at
    // the end, where a difficulty below 5 is enough.
    if (!turn.easy) {
        city.Attach(NearestCityWhere(
            *world, unit.GetTileX(), unit.GetTileY(),
            [this](const CCity& c) { return c.GetOwnerPlayerId() >= 0 && IsAtWarWith(c.GetOwnerPlayerId()); },
            cityDistance));
    }
    if (target) {
        // A spared unit ends the whole order: the monster does not turn to a city or wander
        // instead.
        if (IsSpared(*target)) {
            return 0;
        }
        const bool targetOnScreen = world->IsVisibleToLocalPlayer(target->GetTileX(), target->GetTileY());
        const CUnitType* type = target->GetUnitType();
        // The draw is made only when the first group fails. At difficulty 4 it is one in 48, and
        // it lets the monster go for units the first group leaves out, such as caravans, as long
        // as they are not in a city.
        if ((distance < 4 && !target->IsCaravan() && (target->GetOwner() == turn.local || targetOnScreen)) ||
            (Roll(3 * turn.squared) == 0 && !target->IsInCity()) ||
            (targetOnScreen && type != nullptr && type->CanBuildTown())) {
            return Chase(unit, *target, 3);
        }
    }
    const auto ownerIsComputer = [&](const CCity& c) { return world->IsPlayerAI(c.GetOwnerPlayerId()) != 0; };
    if (city) {
        // True means the city is left alone. The two draws come last and are made only when the
        // sure tests have failed. After turn 100 they no longer hold the monster back, so one
        // within two tiles of a city that is no capital goes on to the raid test, unless a
        // computer owns it and the monster is unseen.
        const bool roam = (ownerIsComputer(*city) && !onScreen) || cityDistance >= 3 || city->IsCapital() ||
                          (Roll(200) != 1 && turn.turn <= 100 && Roll(turn.difficulty) <= 3);
        if (!roam) {
            // The monster needs more than three times the city's defence: a defence of 10 asks for
            // a power of at least 31.
            if ((city->GetOwnerPlayerId() == turn.local || Roll(10) == 1 || onScreen) &&
                3 * city->GetDefenseStrength() < turn.power && turn.difficulty > 1) {
                return AttackCity(unit, *city, 4);
            }
            // A monster already on its way keeps its destination.
            if (!unit.HasDestination()) {
                unit.RequestSetRoamRadius(3);
                WanderNear(unit, 4, turn.difficulty < 4 && Roll(turn.intelligence + 1) < 6);
            }
            return 0;
        }
        // Only an unseen monster near a computer's city gets this closer walk; the others go on to
        // the general wandering below.
        if (ownerIsComputer(*city) && !onScreen && cityDistance < 20) {
            unit.RequestSetRoamRadius(3);
            WanderNear(unit, 3, turn.difficulty < 5);
            return 0;
        }
    }
    if (Roll(10) == 1 || turn.difficulty < 5) {
        unit.RequestSetRoamRadius(4);
        WanderNear(unit, 4, true);
        return 0;
    }
    // From difficulty 5 up, three in four of these monsters stay where they are if their
    // intelligence is 6 or less, because the second draw then cannot exceed 6. Cleverer ones may
    // still set out.
    if (Roll(4) != 1 && Roll(turn.intelligence + 1) <= 6) {
        return 0;
    }
    unit.RequestSetRoamRadius(4);
    WanderNear(unit, 4, false);
    return 0;
}

int32_t CAICreature::OrderFreeMonster(CUnit& unit, const SMonsterTurn& turn)
{
    CWorld* world = GetWorld();
    const bool onScreen = !turn.hidden;
    unit.RequestIncrementExperience(Roll(turn.difficulty + 1) + 1);
    int32_t distance = NO_DISTANCE;
    SmartPtr<CUnit> target;
    // The search reaches as far as the squared difficulty, 25 tiles at difficulty 5, while the
    // chase below asks for less than 4. A unit found far off therefore still ends the order at the
    // return below, without a raid or a walk.
    target.Attach(FindEnemyTargetUnit(unit.GetTileX(), unit.GetTileY(), turn.power, 2.0f, turn.squared, distance, 1,
                                      ANY_TERRITORY_OWNER, 1));
    SmartPtr<CCity> city;
    city.Attach(FindAttackableCity(&unit, 0.5f, turn.squared));
    if (target) {
        if (IsSpared(*target)) {
            return 0;
        }
        const int32_t owner = target->GetOwner();
        const bool targetOnScreen = world->IsVisibleToLocalPlayer(target->GetTileX(), target->GetTileY());
        // The prey must stand in the open on free ground. A unit of the local player is chased one
        // time in three unless it carries the stealth item, another player's one time in twelve,
        // and a unit in the local player's sight in any case.
        if (!target->IsInCity() && world->IsChampNPCPlayer(owner) == 0 && distance < 4 &&
            world->GetTileOwner(target->GetTileX(), target->GetTileY()) < 0 &&
            ((owner == turn.local && Roll(3) == 1 && !CarriesItemNamed(*target, STEALTH_ITEM_NAME)) ||
             (owner != turn.local && Roll(12) == 0) || targetOnScreen)) {
            return Chase(unit, *target, -1);
        }
        return 0;
    }
    if (city) {
        const int32_t cityDistance = MonsterTileDistance(unit.GetTileX(), unit.GetTileY(), city->GetHubTileX(),
                                                         city->GetHubTileY());
        if (!city->IsCapital() && Roll(100) == 1 && cityDistance < 20 &&
            (city->GetOwnerPlayerId() == turn.local || Roll(20) == 1 || onScreen) && Roll(turn.difficulty) > 5) {
            // The roam radius is set one above the distance to the city: a city 7 tiles away gives
            // a radius of 8.
            return AttackCity(unit, *city, cityDistance + 1);
        }
    }
    int32_t x = -1;
    int32_t y = -1;
    if (GetPlayerIndex() == world->WildlandsPlayerIndex) {
        if (world->PickRandomWildlandsTile(x, y) != 0) {
            unit.RequestSetDestination(x, y, nullptr, 0);
        }
    } else if (onScreen) {
        WanderNear(unit, 3, turn.difficulty < 8 && Roll(turn.intelligence + 1) < 6);
    } else {
        ReturnMonsterHome(&unit);
    }
    return 0;
}

int32_t CAICreature::OrderHomeMonster(CUnit& unit, const SMonsterTurn& turn)
{
    const CWorld* world = GetWorld();
    // Acts one turn in five. For an unseen monster this comes after the one in ten of
    // OrderMonster, so about one turn in fifty gets past here.
    if (Roll(5) != 1) {
        return 0;
    }
    int32_t distance = NO_DISTANCE;
    SmartPtr<CUnit> target;
    target.Attach(FindEnemyTargetUnit(unit.GetTileX(), unit.GetTileY(), turn.power, 1.0f, 1, distance, 1,
                                      ANY_TERRITORY_OWNER, 0));
    if (!target || target->IsInCity()) {
        ReturnMonsterHome(&unit);
        return 0;
    }
    if (IsSpared(*target)) {
        return 0;
    }
    // A local player's unit without the stealth item is chased without a draw. For the others the
    // chance is one in twice the squared difficulty, 1 in 32 at difficulty 4, unless the local
    // player sees the target's tile.
    if ((!CarriesItemNamed(*target, STEALTH_ITEM_NAME) && target->GetOwner() == turn.local) ||
        Roll(2 * turn.squared) == 0 || world->IsVisibleToLocalPlayer(target->GetTileX(), target->GetTileY())) {
        // This asks for a radius of 1 in place of 0. As long as it stays above 0, OrderMonster
        // sends the monster to the roaming order on free ground.
        return Chase(unit, *target, 1);
    }
    ReturnMonsterHome(&unit);
    return 0;
}

bool CAICreature::IsSpared(const CUnit& target) const
{
    const CWorld* world = GetWorld();
    // Either is enough: the owner's ability, whatever its sign, or the scout item on the unit
    // itself.
    return (world != nullptr && world->GetPlayerAbility(target.GetOwner(), MONSTER_AGGRESSION) != 0.0f) ||
           CarriesItemNamed(target, MASTER_SCOUT_ITEM);
}

// Follows the unit, not just its tile, by passing the target along. A negative roamRadius keeps
// the present radius; any other is requested first and is not taken back if the move is refused.
int32_t CAICreature::Chase(CUnit& unit, CUnit& target, int32_t roamRadius)
{
    if (roamRadius >= 0) {
        unit.RequestSetRoamRadius(roamRadius);
    }
    if (unit.RequestSetDestination(target.GetTileX(), target.GetTileY(), &target, 0) == 0) {
        return 0;
    }
    const CWorld* world = GetWorld();
    const CPlayer* owner = world != nullptr ? world->GetPlayer(target.GetOwner()) : nullptr;
    NoteDecision("Hunts %s's %s with %s", NotedPlayerName(owner), MonsterName(target),
                 MonsterName(unit));
    return 1;
}

int32_t CAICreature::AttackCity(CUnit& unit, CCity& city, int32_t roamRadius)
{
    if (roamRadius >= 0) {
        unit.RequestSetRoamRadius(roamRadius);
    }
    // A refused move returns 0 and leaves no note, so the notes list only raids that were ordered.
    if (unit.RequestSetDestinationToCity(&city) == 0) {
        return 0;
    }
    NoteDecision("Raids %s with %s", city.GetCityName().c_str(), MonsterName(unit));
    return 1;
}

int32_t CAICreature::WanderNear(CUnit& unit, int32_t radius, bool freeOnly)
{
    const CWorld* world = GetWorld();
    int32_t x = -1;
    int32_t y = -1;
    // The picked tile lies around the monster's present position, not its roam centre. When no
    // tile is found, x and y must not be used, so no order is given.
    if (world == nullptr || world->PickRandomTileNear(unit.GetTileX(), unit.GetTileY(), radius, x, y,
                                                      freeOnly ? 1 : 0, nullptr) == 0) {
        return 0;
    }
    return unit.RequestSetDestination(x, y, nullptr, 0);
}

int32_t CAICreature::ReturnMonsterHome(CUnit* unit)
{
    if (unit == nullptr) {
        return 0;
    }
    const CGridPoint home = unit->GetRoamCentre();
    // Without a home, or already on it, there is nothing to order and the result is 0.
    if (home.m_X < 0 || (home.m_X == unit->GetTileX() && home.m_Y == unit->GetTileY())) {
        return 0;
    }
    return unit->RequestSetDestination(home.m_X, home.m_Y, nullptr, 0) != 0 ? 1 : 0;
}

// The city returned carries a reference that the caller must release; the callers attach it to a
// SmartPtr. Null means that no city fits.
CCity* CAICreature::FindAttackableCity(const CUnit* unit, float strengthLimit, int32_t maxDistance) const
{
    const CWorld* world = GetWorld();
    if (unit == nullptr || world == nullptr) {
        return nullptr;
    }
    // The added 1 keeps the division valid at power 0. At power 9 and a limit of 0.5, a city with
    // a defence of 5 still fits and one with 6 does not.
    const float divisor = float(unit->GetPowerRating()) + 1.0f;
    CCity* best = nullptr;
    double bestWorth = -1.0;
    for (CCity* city : world->HoldCities()) {
        const int32_t owner = city->GetOwnerPlayerId();
        // A city without an owner gets level 0, which is neither of the raid levels.
        const int32_t level = owner >= 0 ? GetRelationLevelTowards(owner) : 0;
        const int32_t distance =
            MonsterTileDistance(unit->GetTileX(), unit->GetTileY(), city->GetHubTileX(), city->GetHubTileY());
        const int32_t defence = city->GetDefenseStrength();
        const bool fits = CWorld::IsMajorFactionPlayer(world->GetPlayer(owner)) &&
                          (level == RAID_RELATION_LOW || level == RAID_RELATION_HIGH) && distance <= maxDistance &&
                          float(defence) / divisor <= strengthLimit;
        // An undefended city, or one the monster stands on, is the best at once.
        const double worth = !fits                           ? -1.0
                             : defence <= 0 || distance <= 0 ? 1e30
                                                             : 1.0 / (double(defence) * double(distance));
        // Cities that do not fit are worth -1, the starting value, so the strict test never takes
        // one, and equals leave the earlier city in place. Defence 10 at 3 tiles is worth 1/30 and
        // beats defence 8 at 5 tiles, worth 1/40.
        if (worth > bestWorth) {
            if (best != nullptr) {
                best->Release();
            }
            best = city;
            bestWorth = worth;
            continue;
        }
        city->Release();
    }
    return best;
}
