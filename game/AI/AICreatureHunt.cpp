// A campaign's hunters: the monsters of an encounter marked "Hunter" go
// after the units of the players at war with the creatures within the
// campaign's hunter range, or raid a city when no unit is left to them.
#include "game/AI/AICreature.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Objects/Unit.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <cmath>

namespace
{
// The city search's limit against the unit search's: a city is taken on
// at half as much again.
constexpr float HUNTER_CITY_LIMIT_FACTOR = 1.5f;

const char* HunterName(const CUnit& unit)
{
    const char* name = unit.GetDisplayName();
    return name != nullptr ? name : "a unit";
}

// Whether another monster still goes for the target: its hunted-by link
// names a living unit other than the hunter whose target it still is. A
// link left by a hunter that died or turned elsewhere frees the target.
bool IsHuntedByAnother(const CWorld& world, const CUnit& target, const CUnit& hunter)
{
    const int32_t hunterId = target.GetAITargetedById();
    if (hunterId < 0 || hunterId == hunter.GetObjectID()) {
        return false;
    }
    SmartPtr<CUnit> other;
    other.Attach(world.GetUnitByID(hunterId));
    return other && !other->IsDestroyed() && other->GetAITargetUnitId() == target.GetObjectID();
}
} // namespace

int32_t CAICreature::OrderHunter(CUnit* unit, int32_t onlyMajorFactions, float strengthLimit, int32_t maxDistance,
                                 int32_t cityOnly)
{
    const CWorld* world = GetWorld();
    if (unit == nullptr || world == nullptr) {
        return 0;
    }
    if (strengthLimit == NO_STRENGTH_LIMIT) {
        strengthLimit = HUNTER_STRENGTH_LIMIT;
    }
    const IGameContext& context = GetGameContext();
    if (context.IsCampaign()) {
        // A larger multiplier makes the hunters warier. One of 0 or less
        // would lift every limit or turn it round: such a campaign keeps it.
        const float multiplier = context.GetCreatureAttackDecisionMultiplier();
        if (std::isfinite(multiplier) && multiplier > 0.0f) {
            strengthLimit /= multiplier;
        }
    }
    if (maxDistance == -1) {
        maxDistance = DEFAULT_HUNTER_RANGE;
    }
    // Both are looked for whatever follows: the unit search may draw (for
    // caravans), and the draws must not hang on the city found.
    SmartPtr<CCity> city;
    city.Attach(FindAttackableCity(unit, HUNTER_CITY_LIMIT_FACTOR * strengthLimit, maxDistance));
    int32_t distance = NO_DISTANCE;
    SmartPtr<CUnit> target;
    target.Attach(FindEnemyTargetUnit(unit->GetTileX(), unit->GetTileY(), unit->GetPowerRating(), strengthLimit,
                                      maxDistance, distance, 1, ANY_TERRITORY_OWNER, onlyMajorFactions));
    const auto raid = [&]() {
        unit->SetAITargetCityId(city->GetCityID());
        unit->RequestSetDestinationToCity(city.Get());
        NoteDecision("Raids %s with %s", city->GetCityName().c_str(), HunterName(*unit));
        return 1;
    };
    if (cityOnly != 0) {
        return city ? raid() : 0;
    }
    if (target && !IsHuntedByAnother(*world, *target, *unit)) {
        unit->SetAITargetUnitId(target->GetObjectID());
        unit->SetAIGoal(GOAL_HUNT_UNIT);
        target->SetAITargetedById(unit->GetObjectID());
        // To the tile, not after the unit: a chase would be called back
        // within the roam radius of the hunter's home, a hunt is not.
        unit->RequestSetDestination(target->GetTileX(), target->GetTileY(), nullptr, 0);
        const CPlayer* owner = world->GetPlayer(target->GetOwner());
        NoteDecision("Hunts %s's %s with %s", NotedPlayerName(owner), HunterName(*target),
                     HunterName(*unit));
        return 1;
    }
    return city ? raid() : 0;
}
