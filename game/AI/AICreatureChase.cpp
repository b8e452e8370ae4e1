// What the creatures' player answers its monsters' movement steps on the
// game thread: whether a chase goes on, and whether a roamer takes prey.
#include "game/AI/AICreature.h"

#include "game/Objects/Unit.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// Counts a diagonal step as one tile: offsets of 3 and -5 give a distance of 5.
int32_t ChaseTileDistance(int32_t ax, int32_t ay, int32_t bx, int32_t by)
{
    return std::max(std::abs(ax - bx), std::abs(ay - by));
}

int32_t ChaserIntelligence(const CUnit& unit)
{
    const float intelligence = unit.GetCachedIntelligence();
    // The clamp comes before the cast because converting a float outside the int range is
    // undefined. NaN and infinity count as 0.
    return std::isfinite(intelligence) ? int32_t(std::clamp(intelligence, -1e6f, 1e6f)) : 0;
}
} // namespace

// Returns 1 to let the chase go on and 0 to end it. outSentHome may be null; it turns true only
// when the order to walk home was accepted.
int32_t CAICreature::KeepMonsterInRange(CUnit* unit, CUnit* target, bool* outSentHome)
{
    if (outSentHome != nullptr) {
        *outSentHome = false;
    }
    if (unit == nullptr) {
        return 0;
    }
    if (target != nullptr) {
        if (target->GetOwner() == unit->GetOwner()) {
            return 0;
        }
        if (target->IsDestroyed() || !unit->CanEnterTile(target->GetTileX(), target->GetTileY(), 0)) {
            unit->ClearFollowTarget();
            return 0;
        }
        // A monster above this intelligence skips the home range below; one exactly at it is still
        // held to the range.
        if (ChaserIntelligence(*unit) > RELENTLESS_INTELLIGENCE) {
            return 1;
        }
    }
    const CGridPoint home = unit->GetRoamCentre();
    // A negative x means the unit has no roam centre, so there is no range to leave.
    if (home.m_X < 0) {
        return 1;
    }
    // The edge belongs to the range: with home (10, 10) and radius 4, a unit at (14, 7) goes on
    // and one at (15, 10) turns back.
    if (ChaseTileDistance(unit->GetTileX(), unit->GetTileY(), home.m_X, home.m_Y) <= unit->GetRoamRadius()) {
        return 1;
    }
    if (unit->RequestSetDestination(home.m_X, home.m_Y, nullptr, 0) != 0 && outSentHome != nullptr) {
        *outSentHome = true;
    }
    return 0;
}

// Returns 0 when prey was taken and 1 when the unit is left to roam.
int32_t CAICreature::FindMonsterPrey(CUnit* unit)
{
    const CWorld* world = GetWorld();
    if (unit == nullptr || world == nullptr || unit->GetAIUnitBehavior() != nullptr) {
        return 1;
    }
    const int32_t power = unit->GetPowerRating();
    const CGridPoint home = unit->GetRoamCentre();
    if (power <= 0 || home.m_X < 0) {
        return 1;
    }
    const IGameContext& context = GetGameContext();
    const bool campaign = context.IsCampaign();
    const float multiplier = campaign ? context.GetCreatureAttackDecisionMultiplier() : 1.0f;
    const CGridPoint destination = unit->GetDestination();
    const int32_t radius = std::max(unit->GetRoamRadius(), 0);
    CUnit* prey = nullptr;
    float preyRating = 0.0f;
    int32_t preyDistance = NO_DISTANCE;
    // Each unit comes with a reference, so every pass must either release it or keep it as the
    // prey.
    for (CUnit* other : world->HoldUnits()) {
        const int32_t owner = other->GetOwner();
        const CPlayer* ownerPlayer = world->GetPlayer(owner);
        const int32_t distance = ChaseTileDistance(unit->GetTileX(), unit->GetTileY(), other->GetTileX(),
                                                   other->GetTileY());
        bool fits = owner != GetPlayerIndex() && owner >= 0 && !other->IsDestroyed() && IsAtWarWith(owner) &&
                    other->GetUnitType() != unit->GetUnitType() &&
                    ChaseTileDistance(home.m_X, home.m_Y, other->GetTileX(), other->GetTileY()) <= radius;
        // Outside campaigns a roamer only falls on what stands where it goes.
        fits = fits && (campaign || (destination.m_X == other->GetTileX() && destination.m_Y == other->GetTileY()));
        float rating = float(other->GetPowerRating()) * multiplier;
        if (fits && campaign) {
            fits = (ownerPlayer == nullptr || ownerPlayer->IsMinorFaction() == 0) &&
                   unit->CanReach(other->GetTileX(), other->GetTileY());
        }
        const bool better = rating < preyRating || (rating == preyRating && distance < preyDistance);
        // The weakest prey wins, then the nearest, then the first found. The null test lets the
        // first candidate in, since no positive rating is below the starting 0. With a campaign
        // multiplier of 1.5, prey of power 10 rates 15 and needs a monster of at least 16.
        if (fits && rating < float(power) && (prey == nullptr || better)) {
            if (prey != nullptr) {
                prey->Release();
            }
            prey = other;
            preyRating = rating;
            preyDistance = distance;
            continue;
        }
        other->Release();
    }
    if (prey == nullptr) {
        return 1;
    }
    unit->RequestSetDestination(prey->GetTileX(), prey->GetTileY(), prey, 0);
    prey->Release();
    return 0;
}
