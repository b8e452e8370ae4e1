// How strong the enemies around a tile are, as the computer opponent's
// cities and units weigh them.
#include "game/AI/AIOpponent.h"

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
constexpr int32_t TALK_TOPIC_SOVEREIGN_CLOSE = 1;
constexpr int32_t TALK_TOPIC_ARMY_CLOSE = 2;

int32_t TileDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return std::max(std::abs(x1 - x2), std::abs(y1 - y2));
}

int32_t ClampToInt(int64_t value)
{
    return value > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : int32_t(value);
}
} // namespace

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
    const bool multiplayer = GetGameContext().IsMultiplayer();
    const int32_t local = world->LocalPlayerIndex;
    int64_t total = 0;
    for (CUnit* unit : world->HoldUnits()) {
        const int32_t owner = unit->GetOwner();
        const bool considered = !unit->IsDestroyed() && owner != GetPlayerIndex() &&
                                unit->GetUnitClass() != UNIT_CLASS_NPC_CHAMP &&
                                (unit->GetArmy() == nullptr || unit->GetArmy() == unit) && !unit->IsHidden() &&
                                TileDistance(unit->GetTileX(), unit->GetTileY(), x, y) <= radius;
        if (considered) {
            const bool localUnit = local >= 0 && owner == local;
            if ((IsAtWarWith(owner) || localUnit) && unit->IsImmobilized() == 0) {
                const int64_t power = std::max<int64_t>(unit->GetPowerRating(), 0);
                const bool monster = world->IsWildCreaturesPlayer(owner) != 0 || world->IsWildlandsPlayer(owner) != 0;
                if (monster && includeMonsters == 0) {
                    total += power / MONSTER_DIVISOR;
                } else if (!unit->IsInCity()) {
                    total += power;
                }
            }
            if (!multiplayer) {
                // Each foreign unit seen reshapes the sum: the local
                // player's raise it, everyone else's halve it.
                total = localUnit ? total * 11 / 10 : total / 2;
                if (localUnit && !unit->IsInCity() && outTalkTopic != nullptr &&
                    TileDistance(unit->GetTileX(), unit->GetTileY(), x, y) <= TALK_REACH) {
                    *outTalkTopic = unit->IsSovereign() ? TALK_TOPIC_SOVEREIGN_CLOSE : TALK_TOPIC_ARMY_CLOSE;
                }
            }
            total = std::min<int64_t>(total, std::numeric_limits<int32_t>::max());
        }
        unit->Release();
    }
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
    const int32_t threat = AssessThreat(city->GetHubTileX(), city->GetHubTileY(), 8, 0);
    return double(city->GetDefenseStrength()) < 1.25 * double(threat) ? 0 : 1;
}
