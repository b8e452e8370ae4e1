// How strong the enemies around a tile are, as the computer opponent's
// cities and units weigh them.
#include "game/AI/AIOpponent.h"

#include "engine/Core/WorkCounts.h"
#include "game/City/City.h"
#include "game/Objects/Unit.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace
{
// A monster counts this much less while monsters are not asked for.
constexpr int64_t MONSTER_DIVISOR = 25;
// Each city at war within reach adds its defence over this.
constexpr int64_t CITY_DEFENCE_DIVISOR = 5;
// A local-player unit this near makes a talk topic.
constexpr int32_t TALK_REACH = 5;
// Talk topics written through outTalkTopic, where 0 stands for none.
constexpr int32_t TALK_TOPIC_SOVEREIGN_CLOSE = 1;
constexpr int32_t TALK_TOPIC_ARMY_CLOSE = 2;

int32_t TileDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return std::max(std::abs(x1 - x2), std::abs(y1 - y2));
}

// Only the upper end is clamped, since the sums passed in are built from terms that are never
// negative.
int32_t ClampToInt(int64_t value)
{
    return value > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : int32_t(value);
}
} // namespace

// The order of the sightings matters, because each one rescales the sum so far. With two foreign
// units of power 100, neither local, outside multiplayer, the sum goes (0 + 100) / 2 = 50, then
// (50 + 100) / 2 = 75.
int32_t CAIOpponent::FoldThreat(const std::vector<SThreatSighting>& sightings, int32_t includeMonsters,
                                bool multiplayer, int32_t* outTalkTopic)
{
    if (outTalkTopic != nullptr) {
        *outTalkTopic = 0;
    }
    // Held in 64 bits because multiplying a sum near the 32-bit limit by 11 would overflow.
    int64_t total = 0;
    for (const SThreatSighting& seen : sightings) {
        if (seen.counts) {
            const int64_t power = std::max<int64_t>(seen.power, 0);
            // With monsters not asked for, one of power 100 adds 4, in a city or not. Any other
            // unit inside a city adds nothing here.
            if (seen.monster && includeMonsters == 0) {
                total += power / MONSTER_DIVISOR;
            } else if (!seen.inCity) {
                total += power;
            }
        }
        if (!multiplayer) {
            // Each foreign unit seen reshapes the sum, counted or not: the
            // local player's raise it, everyone else's halve it.
            total = seen.local ? total * 11 / 10 : total / 2;
            // A later sighting overwrites an earlier one, so the last local unit in reach decides
            // the topic.
            if (seen.local && !seen.inCity && outTalkTopic != nullptr && seen.distance <= TALK_REACH) {
                *outTalkTopic = seen.sovereign ? TALK_TOPIC_SOVEREIGN_CLOSE : TALK_TOPIC_ARMY_CLOSE;
            }
        }
        total = std::min<int64_t>(total, std::numeric_limits<int32_t>::max());
    }
    return ClampToInt(total);
}

// The defence must reach five quarters of the threat: against a threat of 100, 124 is outmatched
// and 125 is not.
bool CAIOpponent::IsOutmatched(int32_t defence, int32_t threat)
{
    return double(defence) < 1.25 * double(threat);
}

int32_t CAIOpponent::AssessThreat(int32_t x, int32_t y, int32_t radius, int32_t includeMonsters,
                                  int32_t* outTalkTopic) const
{
    if (outTalkTopic != nullptr) {
        *outTalkTopic = 0;
    }
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return 0;
    }
    const int32_t local = world->LocalPlayerIndex;
    std::vector<SThreatSighting> sightings;
    // Every unit in the list comes with a reference, released at the end of its loop step whether
    // or not it was recorded.
    const std::vector<CUnit*> units = world->HoldUnitsWithin(x, y, radius);
    AddWorkCount(EWorkCount::ThreatAssessments);
    AddWorkCount(EWorkCount::ThreatUnitsRead, units.size());
    for (CUnit* unit : units) {
        const int32_t owner = unit->GetOwner();
        const int32_t distance = TileDistance(unit->GetTileX(), unit->GetTileY(), x, y);
        // A unit in an army passes only if it is the army's own object, so the other members are
        // not recorded one by one.
        if (!unit->IsDestroyed() && owner != GetPlayerIndex() && unit->GetUnitClass() != UNIT_CLASS_NPC_CHAMP &&
            (unit->GetArmy() == nullptr || unit->GetArmy() == unit) && !unit->IsHidden() && distance <= radius) {
            SThreatSighting seen;
            seen.local = local >= 0 && owner == local;
            // The local player's units count even without a war. An immobilized unit does not
            // count, yet it is still recorded and so still rescales the sum.
            seen.counts = (IsAtWarWith(owner) || seen.local) && unit->IsImmobilized() == 0;
            seen.power = seen.counts ? unit->GetPowerRating() : 0;
            seen.monster = world->IsWildCreaturesPlayer(owner) != 0 || world->IsWildlandsPlayer(owner) != 0;
            seen.inCity = unit->IsInCity();
            seen.sovereign = unit->IsSovereign();
            seen.distance = distance;
            sightings.push_back(seen);
        }
        unit->Release();
    }
    int64_t total = FoldThreat(sightings, includeMonsters, GetGameContext().IsMultiplayer(), outTalkTopic);
    // Cities are added after the fold, so their share is never halved or raised: a defence of 25
    // adds 5.
    for (CCity* city : world->HoldCities()) {
        if (!city->IsBeingRemoved() && IsAtWarWith(city->GetOwnerPlayerId()) &&
            TileDistance(city->GetHubTileX(), city->GetHubTileY(), x, y) <= radius) {
            total += std::max<int64_t>(city->GetDefenseStrength(), 0) / CITY_DEFENCE_DIVISOR;
        }
        city->Release();
    }
    return ClampToInt(total);
}

int32_t CAIOpponent::IsCityDefendedEnough(CCity* city, int32_t /*detail*/)
{
    if (city == nullptr) {
        return 0;
    }
    // Looks 8 tiles around the hub, with monsters at their reduced weight.
    const int32_t threat = AssessThreat(city->GetHubTileX(), city->GetHubTileY(), 8, 0);
    return IsOutmatched(city->GetDefenseStrength(), threat) ? 0 : 1;
}
