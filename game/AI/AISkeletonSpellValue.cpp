// What a strategic spell is worth to a computer player at this moment.
#include "game/AI/AISkeleton.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Objects/Unit.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellWorldTargetRules.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
// "SpellTargetType" values the worth depends on.
constexpr int32_t VALUE_TARGET_FRIENDLY_UNIT = 1;
constexpr int32_t VALUE_TARGET_FRIENDLY_CHAMPION = 4;
constexpr int32_t VALUE_TARGET_ENEMY_UNIT = 5;
constexpr int32_t VALUE_TARGET_SELF = 10;
constexpr int32_t VALUE_TARGET_FRIENDLY_CITY = 14;
constexpr int32_t VALUE_TARGET_ENEMY_CITY = 15;
constexpr int32_t VALUE_TARGET_FRIENDLY_CHAMPION_OR_SOV = 20;

// On the scale of the values below, where a single usable target gives 1.
constexpr float WORTH_THREAT_BY_LOCAL_PLAYER = 100.0f;
constexpr float WORTH_CITY_IN_RANGE = 5.0f;

// A diagonal step counts as one tile: from (2, 3) to (6, 4) the distance is max(4, 1) = 4.
int32_t SpellValueTileDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return std::max(std::abs(x1 - x2), std::abs(y1 - y2));
}

bool IsLivingSpellTarget(const CUnit& unit)
{
    return !unit.IsDestroyed() && unit.GetHitPoints() > 0;
}

// A unit the spell would still help: a valid target without the spell, or
// with it when it stacks.
bool WouldTake(const CSpellWorldTargetRules& rules, const CSpellDef& spell, const CUnit& caster, const CUnit& unit)
{
    // The living test comes first, so the rules are asked only about living units. A unit already
    // under the spell passes only if the spell stacks.
    return IsLivingSpellTarget(unit) && rules.ValidateTarget(caster, &unit, nullptr) != 0 &&
           (unit.HasSpell(&spell) == 0 || spell.CanStack() != 0);
}
} // namespace

// Gives 0 when the spell, caster or world is null, and for target types without a case. The
// caster's reference stays with the caller.
float CAISkeleton::GetStrategicSpellValue(const CSpellDef* spell, CUnit* caster) const
{
    const CWorld* world = GetWorld();
    if (spell == nullptr || caster == nullptr || world == nullptr) {
        return 0.0f;
    }
    const CSpellWorldTargetRules rules(*spell, *world);
    switch (spell->GetSpellTargetType()) {
    case VALUE_TARGET_FRIENDLY_UNIT:
    case VALUE_TARGET_FRIENDLY_CHAMPION_OR_SOV: {
        SmartPtr<CUnit> sovereign;
        sovereign.Attach(GetSovereign());
        // The sovereign is tried before the other units, and here a spell already on it rules it
        // out even if the spell stacks.
        if (sovereign && sovereign->HasSpell(spell) == 0 && rules.ValidateTarget(*caster, sovereign.Get(), nullptr)) {
            return 1.0f;
        }
        // The result is only compared with null: one unit that would take the spell is enough, and
        // more add nothing.
        const CUnit* helped =
            FindUnit([&](CUnit* unit) { return unit != nullptr && WouldTake(rules, *spell, *caster, *unit); });
        return helped != nullptr ? 1.0f : 0.0f;
    }
    case VALUE_TARGET_FRIENDLY_CHAMPION: {
        double sum = 0.0;
        FindUnit([&](CUnit* unit) {
            if (unit != nullptr && WouldTake(rules, *spell, *caster, *unit)) {
                // Each champion adds the root of its level, so levels 4 and 9 give 2 + 3 = 5.
                // Clamping at 0 keeps a negative level from turning the sum into NaN.
                sum += std::sqrt(double(std::max(unit->GetLevel(), 0)));
            }
            // Never accepting a unit keeps the search going, so the sum covers them all.
            return false;
        });
        return float(sum);
    }
    case VALUE_TARGET_ENEMY_UNIT: {
        std::vector<CUnit*> threats;
        world->FindThreatsToPlayer(threats, GetPlayerIndex());
        const int32_t local = world->LocalPlayerIndex;
        const CPlayer* localPlayer = world->GetPlayer(local);
        // Neither the spell nor the caster counts here: the worth depends on whether a human local
        // player owns one of the threats.
        const bool byLocalHuman =
            localPlayer != nullptr && localPlayer->IsHuman() != 0 &&
            std::any_of(threats.begin(), threats.end(), [local](const CUnit* unit) { return unit->GetOwner() == local; });
        // The owners must be read before this, since the list's references to the units end here.
        ReleaseAndClearRefVector(threats, 1);
        return byLocalHuman ? WORTH_THREAT_BY_LOCAL_PLAYER : 0.0f;
    }
    case VALUE_TARGET_SELF: return rules.ValidateTarget(*caster, caster, nullptr) != 0 ? 1.0f : 0.0f;
    case VALUE_TARGET_FRIENDLY_CITY: {
        SmartPtr<CCity> city;
        city.Attach(ChooseStrategicSpellCity(spell));
        if (!city) {
            return 0.0f;
        }
        const float range = rules.GetRange(caster);
        const int32_t distance =
            SpellValueTileDistance(caster->GetTileX(), caster->GetTileY(), city->GetHubTileX(), city->GetHubTileY());
        // A negative range means no limit. Otherwise the range must exceed the distance: at
        // distance 4, a range of 4 gives 0 and a range of 4.5 gives 5.
        return range < 0.0f || range > float(distance) ? WORTH_CITY_IN_RANGE : 0.0f;
    }
    case VALUE_TARGET_ENEMY_CITY: {
        SmartPtr<CCity> nearest;
        int32_t best = NO_DISTANCE;
        for (CCity* city : world->HoldCities()) {
            const int32_t distance =
                SpellValueTileDistance(caster->GetTileX(), caster->GetTileY(), city->GetHubTileX(), city->GetHubTileY());
            const int32_t owner = city->GetOwnerPlayerId();
            // Unowned and own cities are passed over, and on equal distances the first one stays.
            // War is not asked about yet, so a city at peace 3 tiles away is chosen over an
            // enemy's at 5, and the worth is then 0.
            if (owner >= 0 && owner != GetPlayerIndex() && distance < best) {
                best = distance;
                nearest = city;
            }
            // Every held city is given back, chosen or not; nearest took its own reference when
            // assigned. Leaving the loop early would leak the rest.
            city->Release();
        }
        // The test of nearest comes first because it is null when no other player's city was
        // found.
        const bool curse = nearest && IsAtWarWith(nearest->GetOwnerPlayerId()) &&
                           rules.ValidateTargetTile(caster, nearest->GetHubTileX(), nearest->GetHubTileY(), nullptr);
        return curse ? 1.0f : 0.0f;
    }
    default: return 0.0f;
    }
}
