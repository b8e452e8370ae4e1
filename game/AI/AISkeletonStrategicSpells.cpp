// The sovereign's strategic spells, cast by the computer player on its own.
#include "game/AI/AISkeleton.h"

#include "engine/Core/SmartPtr.h"
#include "game/AI/AITurnProfile.h"
#include "game/City/City.h"
#include "game/Objects/Unit.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/Spells/SpellWorldTargetRules.h"
#include "game/World/World.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{
constexpr int32_t SPELL_TYPE_STRATEGIC = 0;
// "SpellTargetType" values the casts look at.
constexpr int32_t TARGET_NONE = 0;
constexpr int32_t TARGET_FRIENDLY_UNIT = 1;
constexpr int32_t TARGET_FRIENDLY_CHAMPION = 4;
constexpr int32_t TARGET_ENEMY_UNIT = 5;
constexpr int32_t TARGET_SELF = 10;
constexpr int32_t TARGET_FRIENDLY_CITY = 14;
constexpr int32_t TARGET_ENEMY_CITY = 15;
constexpr int32_t TARGET_ENEMY_TERRITORY = 17;
// An enemy nearer than this (tiles) and stronger sends the sovereign home.
constexpr int32_t ESCAPE_DISTANCE = 4;

// A diagonal step counts as one tile, so the distance is the larger of the two axis gaps: from (2,
// 3) to (5, 1) the gaps are 3 and 2, which gives 3.
int32_t SpellTileDistance(int32_t ax, int32_t ay, int32_t bx, int32_t by)
{
    return std::max(std::abs(ax - bx), std::abs(ay - by));
}

// The city nearest to (x, y) among the owner's (enemies: those of players
// at war with the player); the first found keeps a tie. A reference.
CCity* NearestCityOfSide(const CWorld& world, const CPlayer& player, int32_t x, int32_t y, bool enemies)
{
    CCity* nearest = nullptr;
    int32_t best = 0;
    // Each city in the held list carries a reference that this loop must settle, either by keeping
    // it in nearest or by releasing it. Leaving the loop early would leak the rest.
    for (CCity* city : world.HoldCities()) {
        const int32_t owner = city->GetOwnerPlayerId();
        // The player's own cities are ruled out before the war test, and a foreign city not at war
        // fits neither side.
        const bool fits = enemies ? owner != player.GetPlayerIndex() && player.IsAtWarWith(owner)
                                  : owner == player.GetPlayerIndex();
        const int32_t distance = SpellTileDistance(city->GetHubTileX(), city->GetHubTileY(), x, y);
        // The null test lets the first fitting city in whatever best holds. After that only a
        // strictly smaller distance wins: of distances 6, 4, 4 the second city is kept.
        if (fits && (nearest == nullptr || distance < best)) {
            if (nearest != nullptr) {
                nearest->Release();
            }
            nearest = city;
            best = distance;
            // The city's reference now belongs to nearest, so the release below must be skipped.
            continue;
        }
        city->Release();
    }
    return nearest;
}
} // namespace

// Runs the casting pass on the first call of a turn and returns its result; later calls in the
// same turn return 0.
int32_t CAISkeleton::UpdateAI()
{
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return 0;
    }
    // The frame step calls this every frame: casting on each would tie the
    // casts to the frame rate.
    if (m_StrategicSpellTurn == int32_t(world->TurnNumber)) {
        return 0;
    }
    // The turn is marked before the pass runs, so a pass that finds no sovereign or spell
    // repository is not tried again until the turn number changes.
    m_StrategicSpellTurn = int32_t(world->TurnNumber);
    return CastStrategicSpells();
}

// Offers every spell to the sovereign, so one pass can request several casts. The result is 1 when
// at least one of them counts; 0 can still mean that attacks or an escape were requested.
int32_t CAISkeleton::CastStrategicSpells()
{
    CAITurnPhaseTimer phaseTimer(EAITurnPhase::Spells);
    CWorld* world = GetWorld();
    CSpellRepository* spells = GetSpellRepository();
    SmartPtr<CUnit> sovereign;
    // The smart pointer takes over the returned reference, so the early return below releases it
    // too.
    sovereign.Attach(GetSovereign());
    if (world == nullptr || spells == nullptr || !sovereign) {
        return 0;
    }
    const std::vector<int32_t> casters{sovereign->GetObjectID()};
    int32_t result = 0;
    std::vector<CSpellDef*> list;
    spells->CollectAllSpells(list);
    for (CSpellDef* spell : list) {
        SStrategicCastTarget cast;
        // The choice comes last because it rolls the dice and fills in the target. No test after
        // it can refuse, so a roll that succeeds becomes a request.
        if (spell->GetSpellType() == SPELL_TYPE_STRATEGIC && spell->HasShardsToCast(this, nullptr) != 0 &&
            sovereign->GetActionAvailability(spell, 0, 0, nullptr, nullptr) != 0 &&
            ChooseStrategicCast(*world, *spell, *sovereign, cast)) {
            sovereign->RequestCastSpell(spell->GetInternalName(), cast.x, cast.y, {}, cast.strength, casters, 1, 0);
            // A cast that does not count keeps the earlier result instead of clearing it.
            result = cast.counts ? 1 : result;
        }
        spell->Release();
    }
    return result;
}

// Picks a tile from the spell's class and target type. It returns true only when out has been
// filled; on false, out is unchanged.
bool CAISkeleton::ChooseStrategicCast(const CWorld& world, const CSpellDef& spell, const CUnit& sovereign,
                                      SStrategicCastTarget& out) const
{
    const CSpellWorldTargetRules rules(spell, world);
    const int32_t sx = sovereign.GetTileX();
    const int32_t sy = sovereign.GetTileY();
    const int32_t target = spell.GetSpellTargetType();
    const auto validAt = [&](int32_t x, int32_t y) { return rules.ValidateTargetTile(&sovereign, x, y, nullptr) != 0; };
    // Returns true so that it can end a chain of && tests: out is written only after every test
    // before it has passed.
    const auto castAt = [&](int32_t x, int32_t y, bool counts, float strength) {
        out.x = x;
        out.y = y;
        out.counts = counts;
        out.strength = strength;
        return true;
    };
    switch (spell.GetSpellClass()) {
    case CSpellWorldTargetRules::CLASS_OFFENSIVE: {
        if (target == TARGET_NONE || target == TARGET_ENEMY_TERRITORY || target == TARGET_ENEMY_CITY) {
            SmartPtr<CCity> city;
            city.Attach(NearestCityOfSide(world, *this, sx, sy, true));
            // Only a roll of exactly 1 passes, so a larger argument makes the cast rarer: 100 here
            // against 25 for an enemy unit. The roll follows the target checks, so no roll is
            // spent on a tile that cannot be hit.
            return city && validAt(city->GetHubTileX(), city->GetHubTileY()) && Roll(100) == 1 &&
                   castAt(city->GetHubTileX(), city->GetHubTileY(), false, 0.0f);
        }
        if (target == TARGET_ENEMY_UNIT) {
            int32_t distance = 0;
            SmartPtr<CUnit> enemy;
            enemy.Attach(FindNearestEnemyUnit(sx, sy, distance));
            return enemy && validAt(enemy->GetTileX(), enemy->GetTileY()) && Roll(25) == 1 &&
                   castAt(enemy->GetTileX(), enemy->GetTileY(), false, 0.0f);
        }
        return false;
    }
    case CSpellWorldTargetRules::CLASS_DEFENSIVE:
        return ChooseDefensiveCast(world, spell, sovereign, out);
    case CSpellWorldTargetRules::CLASS_IMP_RESOURCE_BOOSTER: {
        // The roll comes first here, so a failed one saves the walk over all cities.
        if (target != TARGET_FRIENDLY_CITY || Roll(10) != 1) {
            return false;
        }
        SmartPtr<CCity> city;
        city.Attach(NearestCityOfSide(world, *this, sx, sy, false));
        // Only the nearest own city is considered: if it already has the modifier, no other is
        // tried. The strength is half the mana cost, so a spell costing 30 asks for 15.
        return city && validAt(city->GetHubTileX(), city->GetHubTileY()) && !city->HasSpellModifier(&spell) &&
               castAt(city->GetHubTileX(), city->GetHubTileY(), true, spell.GetManaCost() * 0.5f);
    }
    default:
        return false;
    }
}

// Aims at the sovereign's tile, the strongest champion or the capital. The escape home is the one
// cast here that does not count.
bool CAISkeleton::ChooseDefensiveCast(const CWorld& world, const CSpellDef& spell, const CUnit& sovereign,
                                      SStrategicCastTarget& out) const
{
    const CSpellWorldTargetRules rules(spell, world);
    const int32_t sx = sovereign.GetTileX();
    const int32_t sy = sovereign.GetTileY();
    const auto validAt = [&](int32_t x, int32_t y) { return rules.ValidateTargetTile(&sovereign, x, y, nullptr) != 0; };
    const auto castAt = [&](int32_t x, int32_t y, bool counts) {
        out.x = x;
        out.y = y;
        out.counts = counts;
        out.strength = 0.0f;
        return true;
    };
    // Fetched once for the two cases that use it. It may be null, so each of them tests it.
    SmartPtr<CCity> capital;
    capital.Attach(GetCapitalCity());
    switch (spell.GetSpellTargetType()) {
    case TARGET_SELF: {
        if (!validAt(sx, sy)) {
            return false;
        }
        // A transport spell never takes the roll below; it goes on to the escape test. Any other
        // self spell that fails its tests here ends at the next return.
        const bool transport = spell.HasModifierWithAttribute("TransportUnit") != 0;
        if (sovereign.HasSpell(&spell) == 0 && !transport && Roll(20) == 1) {
            return castAt(sx, sy, true);
        }
        if (!transport || !capital) {
            return false;
        }
        // The escape home: a stronger enemy close by, off the player's land.
        int32_t distance = 0;
        SmartPtr<CUnit> enemy;
        enemy.Attach(FindNearestEnemyUnit(sx, sy, distance));
        // Both comparisons are strict: an enemy 3 tiles away qualifies and one 4 away does not,
        // nor does one of equal power.
        return enemy && distance < ESCAPE_DISTANCE && enemy->GetPowerRating() > sovereign.GetPowerRating() &&
               world.GetTileOwner(sx, sy) != GetPlayerIndex() &&
               castAt(capital->GetHubTileX(), capital->GetHubTileY(), false);
    }
    case TARGET_FRIENDLY_UNIT:
        return validAt(sx, sy) && sovereign.HasSpell(&spell) == 0 && Roll(10) == 1 && castAt(sx, sy, true);
    case TARGET_FRIENDLY_CHAMPION: {
        SmartPtr<CUnit> champion;
        champion.Attach(GetStrongestChampion());
        return champion && validAt(champion->GetTileX(), champion->GetTileY()) && champion->HasSpell(&spell) == 0 &&
               Roll(100) == 1 && castAt(champion->GetTileX(), champion->GetTileY(), true);
    }
    // There is no roll here: the cast is requested in the first pass that finds the capital valid
    // and without this modifier.
    case TARGET_FRIENDLY_CITY:
        return capital && validAt(capital->GetHubTileX(), capital->GetHubTileY()) &&
               !capital->HasSpellModifier(&spell) && castAt(capital->GetHubTileX(), capital->GetHubTileY(), true);
    default:
        return false;
    }
}
