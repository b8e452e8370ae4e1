/*
 * Decides whether a spell may be cast from the world map at a tile or a unit, by running a chain
 * of checks that each answer 1 or 0. ValidateTargetTile is the widest entry: it tests zone of
 * control, exploration and range, then the target type, then occupancy and terrain, and stops at
 * the first refusal. For unit spells the target-type step collects the units on the tile and
 * passes them to ValidateTarget until one is accepted. The checks share one optional reason
 * object, which later steps may overwrite, keep or clear, so the order of the calls decides which
 * message survives. Nothing is cached between calls.
 */
#include "game/Spells/SpellWorldTargetRules.h"

#include "engine/Core/SmartPtr.h"
#include "game/Objects/Unit.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/Spells/SpellTargetFacts.h"
#include "game/Spells/SpellTargetReason.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// "SpellTargetType" values.
enum ESpellWorldTarget : int32_t
{
    // The numbers matter as well as the names, because some tests below compare ranges: 1-10 and
    // 20-23 are unit targets, 11-13 and 17-19 are territory targets. A value added or moved inside
    // one of these ranges changes how it is checked.
    SWT_ANY = 0,
    SWT_FRIENDLY_UNIT = 1,
    SWT_ALL_FRIENDLY = 2,
    SWT_ALL_FRIENDLY_SUMMONED = 3,
    SWT_FRIENDLY_CHAMPION = 4,
    SWT_ENEMY_UNIT = 5,
    SWT_ALL_ENEMY = 6,
    SWT_RANDOM_ENEMY = 7,
    SWT_ENEMY_IGNORE_FRIENDLY = 8,
    SWT_MONSTER = 9,
    SWT_SELF = 10,
    SWT_EMPTY_TILE = 11,
    SWT_FRIENDLY_TERRITORY = 12,
    SWT_NEUTRAL_GROUND = 13,
    SWT_FRIENDLY_CITY = 14,
    SWT_ENEMY_CITY = 15,
    SWT_REGULAR_SHARD = 16,
    SWT_ENEMY_TERRITORY = 17,
    SWT_FOW_TERRITORY = 18,
    SWT_ANY_KNOWN_TERRITORY = 19,
    SWT_FRIENDLY_CHAMPION_OR_SOV = 20,
    SWT_ENEMY_CASTER = 21,
    SWT_ENEMY_TRAINED = 22,
    SWT_FRIENDLY_TRAINED = 23,
};

// "SpellTargetZOCType" and "SpellTargetTileOccupied" values.
constexpr int32_t SWT_ZOC_NEUTRAL = 1;
// A zone value of 0 has no constant and means no restriction; see PassesZoneOfControl.
constexpr int32_t SWT_ZOC_FRIENDLY = 2;
constexpr int32_t SWT_ZOC_ENEMY = 3;
constexpr int32_t SWT_OCC_ANY = 0;
constexpr int32_t SWT_OCC_EMPTY = 1;
constexpr int32_t SWT_OCC_FRIENDLY_OR_EMPTY = 2;
constexpr int32_t SWT_OCC_ENEMY_OR_EMPTY = 3;
constexpr int32_t SWT_OCC_FRIENDLY = 4;
constexpr int32_t SWT_OCC_ENEMY = 5;

// The tiles of the radius area, rows first: within the integer part of
// Radius + 0.5 on each axis and within Radius + 0.5 by squared distance,
// in 32-bit floats.
template <class Visit>
bool VisitSpellWorldArea(float radius, int32_t x, int32_t y, Visit visit)
{
    // Radius 0 gives r = 0.5 and reach 0, so just the centre tile. Radius 1 gives r = 1.5 and
    // reach 1; a diagonal neighbour has 1 + 1 = 2 against 2.25, so all nine tiles count. Radius 2
    // gives 6.25, which takes offset (2,1) at 5 but leaves out the corner (2,2) at 8.
    const float r = radius + 0.5f;
    const int32_t reach = int32_t(r);
    for (int32_t ty = y - reach; ty <= y + reach; ++ty) {
        for (int32_t tx = x - reach; tx <= x + reach; ++tx) {
            const float dx = float(tx - x);
            const float dy = float(ty - y);
            // The distance test comes first, so visit never sees a tile outside the circle. A
            // false from visit ends the whole walk, and the function returns true only when no
            // visited tile objected.
            if (dx * dx + dy * dy <= r * r && !visit(tx, ty)) {
                return false;
            }
        }
    }
    return true;
}

bool IsSpellWorldChampionOrSov(const CUnit& unit)
{
    return unit.IsChampion() || unit.IsSovereign();
}

// The name of the spell "PreventStackingWith" names; empty for none.
std::string FindSpellWorldStackingPartner(const CSpellDef& spell)
{
    // A partner hash of -1 means the spell names none. An unresolved hash also gives the empty
    // string, which ValidateTarget reads as no partner to test for.
    CSpellRepository* repository = GetSpellRepository();
    if (spell.GetPreventStackingWith() == -1 || repository == nullptr) {
        return std::string();
    }
    SmartPtr<CSpellDef> other;
    other.Attach(repository->FindSpellByNameHash(spell.GetPreventStackingWith()));
    // The name is copied into a string of its own before the smart pointer goes out of scope, so
    // the result does not depend on the spell staying loaded.
    return other ? std::string(other->GetInternalName()) : std::string();
}

// Gives back the references that come with a collected unit list, skipping null entries. The list
// is emptied as well, so no pointer is left to be used or released a second time.
void ReleaseSpellWorldUnits(std::vector<CUnit*>& units)
{
    for (CUnit* unit : units) {
        if (unit != nullptr) {
            unit->Release();
        }
    }
    units.clear();
}
} // namespace

CSpellWorldTargetRules::CSpellWorldTargetRules(const CSpellDef& spell, const CWorld& world)
    : m_Spell(spell), m_World(world)
{
}

bool CSpellWorldTargetRules::IsUnitTargetType(int32_t targetType)
{
    return (targetType >= SWT_FRIENDLY_UNIT && targetType <= SWT_SELF) ||
           (targetType >= SWT_FRIENDLY_CHAMPION_OR_SOV && targetType <= SWT_FRIENDLY_TRAINED);
}

// Each type listed here is also a unit target type, so ValidateTileTargetType has to ask this
// question before it falls into its scan of the units on the tile.
bool CSpellWorldTargetRules::NeedsNoTarget(int32_t targetType)
{
    return targetType == SWT_ALL_FRIENDLY || targetType == SWT_ALL_FRIENDLY_SUMMONED || targetType == SWT_ALL_ENEMY ||
           targetType == SWT_RANDOM_ENEMY || targetType == SWT_SELF;
}

// Without a caster there is no weapon to ask, so even a spell that uses weapon range falls back to
// its own range.
float CSpellWorldTargetRules::GetRange(const CUnit* caster) const
{
    if (m_Spell.UsesWeaponRange() && caster != nullptr) {
        // The reach of the caster's ranged weapon (the ranged attack its
        // equipment grants); a unit without one reaches the next tile.
        SmartPtr<CSpellDef> weapon;
        weapon.Attach(caster->GetRangedAttackSpell());
        return weapon ? weapon->GetRange() : 1.0f;
    }
    return m_Spell.GetRange();
}

int32_t CSpellWorldTargetRules::IsTileInRange(const CUnit& caster, int32_t casterX, int32_t casterY, int32_t x,
                                              int32_t y) const
{
    float range = GetRange(&caster);
    // A negative range means no limit. This must be tested before the sovereign's bonus is added:
    // a range of -1 with a bonus of 3 would otherwise become a limit of 2.
    if (range < 0.0f) {
        return 1;
    }
    if (caster.IsSovereign()) {
        range += m_World.GetPlayerAbility(caster.GetOwner(), "A_SpellRange");
    }
    // The larger of the two axis distances counts, so a diagonal step costs the same as a straight
    // one: from (0,0), the tile (3,2) is 3 away.
    const int32_t distance = std::max(std::abs(x - casterX), std::abs(y - casterY));
    // The half tile rounds the range to the nearest whole step. Range 1 gives 1.5, which reaches
    // distance 1 but not 2; range 2.6 gives 3.1, which reaches distance 3. No reason is recorded
    // for a refusal.
    return range + 0.5f < float(distance) ? 0 : 1;
}

int32_t CSpellWorldTargetRules::IsAreaAlreadyEnchanted(int32_t x, int32_t y) const
{
    const std::string name = m_Spell.GetInternalName();
    // The walk stops at the first tile that lacks the spell, so a single bare tile makes the
    // answer 0 and leaves room to cast over a partly enchanted area.
    return VisitSpellWorldArea(m_Spell.GetRadius(), x, y,
                               [&](int32_t tx, int32_t ty) { return m_World.TileCarriesSpell(tx, ty, name); })
               ? 1
               : 0;
}

int32_t CSpellWorldTargetRules::IsAreaProtected(int32_t x, int32_t y) const
{
    const int32_t type = m_Spell.GetSpellTargetType();
    // Protection is looked up only for the kinds of target the spell can hit: an enemy city spell
    // asks about cities, an enemy unit or caster spell about units, and SWT_ANY about both. Other
    // target types are never blocked here.
    const bool cities = type == SWT_ANY || type == SWT_ENEMY_CITY;
    const bool units = type == SWT_ANY || type == SWT_ENEMY_UNIT || type == SWT_ENEMY_CASTER;
    if (!cities && !units) {
        return 0;
    }
    // The visitor answers true while a tile is unprotected, so the walk breaks off at the first
    // protected one. One such tile anywhere in the radius is enough to refuse the cast.
    const bool clear = VisitSpellWorldArea(m_Spell.GetRadius(), x, y, [&](int32_t tx, int32_t ty) {
        return !m_World.IsProtectedFromSpells(tx, ty, units, cities);
    });
    return clear ? 0 : 1;
}

int32_t CSpellWorldTargetRules::IsValidTerrain(int32_t x, int32_t y, CSpellTargetReason* reason) const
{
    const std::vector<int32_t>& categories = m_Spell.GetValidTerrainCategories();
    const std::vector<std::string>& types = m_Spell.GetValidTerrainTypes();
    // A spell that lists neither categories nor types may go on any terrain, and the reason is
    // left as it was. Otherwise the lists are alternatives: a match in either one is enough.
    if (categories.empty() && types.empty()) {
        return 1;
    }
    const int32_t category = m_World.GetTerrainCategory(x, y);
    if (std::find(categories.begin(), categories.end(), category) != categories.end()) {
        // A match wipes a reason left by an earlier step, for example by a unit that was rejected
        // before another one on the same tile was accepted.
        ClearSpellTargetReason(reason);
        return 1;
    }
    std::string internalName;
    std::string displayName;
    // Without a terrain type there is nothing to compare with the type list, so the tile is
    // refused and the message falls back to the category's name.
    if (!m_World.GetTerrainType(x, y, internalName, displayName)) {
        if (reason != nullptr) {
            const std::string categoryName = m_World.GetTerrainCategoryName(category);
            reason->SetFromTable("Spellcasting", "InvalidTerrainType", "Not on %s.",
                                 {SFormatArg::Text(categoryName.c_str())});
        }
        return 0;
    }
    if (std::find(types.begin(), types.end(), internalName) != types.end()) {
        ClearSpellTargetReason(reason);
        return 1;
    }
    if (reason != nullptr) {
        reason->SetFromTable("Spellcasting", "InvalidTerrainType", "Not on %s.",
                             {SFormatArg::Text(displayName.c_str())});
    }
    return 0;
}

int32_t CSpellWorldTargetRules::CheckTileOccupancy(int32_t x, int32_t y, int32_t casterOwner,
                                                   CSpellTargetReason* reason) const
{
    const int32_t rule = m_Spell.GetSpellTargetTileOccupied();
    if (rule == SWT_OCC_ANY) {
        return 1;
    }
    std::vector<SSpellTileOccupant> occupants;
    m_World.CollectTileOccupants(x, y, occupants);
    // For this rule every collected occupant counts, a city included, whereas the loop further
    // down skips cities.
    if (rule == SWT_OCC_EMPTY && !occupants.empty()) {
        SetSpellTargetReason(reason, "InvalidOccupiedNeedEmpty");
        return 0;
    }
    // On an empty tile the "or empty" rules pass and the strict friendly and enemy rules fail.
    // SWT_OCC_EMPTY takes neither branch: it runs through the loop with nothing to visit and keeps
    // the answer 1.
    if (occupants.empty()) {
        if (rule == SWT_OCC_FRIENDLY_OR_EMPTY || rule == SWT_OCC_ENEMY_OR_EMPTY) {
            return 1;
        }
        if (rule == SWT_OCC_FRIENDLY || rule == SWT_OCC_ENEMY) {
            SetSpellTargetReason(reason, rule == SWT_OCC_FRIENDLY ? "InvalidEmptyNeedFriendly"
                                                                  : "InvalidEmptyNeedEnemy");
            return 0;
        }
    }
    const bool needEnemy = rule == SWT_OCC_ENEMY_OR_EMPTY || rule == SWT_OCC_ENEMY;
    const bool needFriend = rule == SWT_OCC_FRIENDLY_OR_EMPTY || rule == SWT_OCC_FRIENDLY;
    int32_t answer = 1;
    int32_t enemies = 0;
    // An occupant on the wrong side settles the matter and ends the scan. An unowned obstacle also
    // refuses the tile, but the scan goes on, so a later occupant on the wrong side can still
    // replace the reason with its own.
    for (const SSpellTileOccupant& occupant : occupants) {
        if (occupant.isCity) {
            continue;
        }
        if (occupant.isUnit && occupant.owner != casterOwner) {
            ++enemies;
        }
        if (occupant.owner == casterOwner && needEnemy) {
            SetSpellTargetReason(reason, "InvalidFriendlyNeedEnemyOrEmpty");
            answer = 0;
            break;
        }
        if (occupant.owner == -1 && occupant.isObstacle) {
            SetSpellTargetReason(reason, "InvalidOccupiedObjectNeedEmpty");
            answer = 0;
            continue;
        }
        if (occupant.owner != -1 && occupant.owner != casterOwner && needFriend) {
            SetSpellTargetReason(reason, "InvalidEnemyNeedFriendlyOrEmpty");
            answer = 0;
            break;
        }
    }
    // The strict enemy rule needs at least one unit of another owner. A tile holding only a city
    // gets past the empty test above, yet the loop skips the city, enemies stays 0 and the tile is
    // refused. A more exact reason that is already set is kept.
    if (rule == SWT_OCC_ENEMY && enemies == 0) {
        if (!HasSpellTargetReason(reason)) {
            SetSpellTargetReason(reason, "InvalidEmptyNeedEnemy");
        }
        answer = 0;
    }
    return answer;
}

int32_t CSpellWorldTargetRules::PassesZoneOfControl(int32_t casterOwner, int32_t x, int32_t y,
                                                    CSpellTargetReason* reason) const
{
    const int32_t zoc = m_Spell.GetSpellTargetZOCType();
    // A world without territory cannot satisfy or break a zone rule, so the restriction is dropped
    // rather than failed.
    if (zoc == 0 || !m_World.HasTerritory()) {
        return 1;
    }
    const int32_t tileOwner = m_World.GetTileOwner(x, y);
    if (zoc == SWT_ZOC_NEUTRAL && tileOwner != -1) {
        SetSpellTargetReason(reason, "InvalidZOCType_Neutral");
        return 0;
    }
    if (zoc == SWT_ZOC_FRIENDLY && tileOwner != casterOwner) {
        SetSpellTargetReason(reason, "InvalidZOCType_Friendly");
        return 0;
    }
    // An unowned tile (-1) is not enemy ground. Both tests are needed, because -1 also differs
    // from the caster's owner.
    if (zoc == SWT_ZOC_ENEMY && (tileOwner == -1 || tileOwner == casterOwner)) {
        SetSpellTargetReason(reason, "InvalidZOCType_Enemy");
        return 0;
    }
    return 1;
}

// Tests only the relation between caster and target for the spell's type. Some refusals write no
// reason, such as an enemy spell aimed at a unit of the caster's owner; ValidateTileTargetType
// then supplies a general one for the types it has a key for.
int32_t CSpellWorldTargetRules::ValidateUnitTargetType(const CUnit& caster, const CUnit& target,
                                                       CSpellTargetReason* reason) const
{
    const bool sameOwner = target.GetOwner() == caster.GetOwner();
    const bool champion = target.IsChampion();
    switch (m_Spell.GetSpellTargetType()) {
    case SWT_FRIENDLY_UNIT:
    case SWT_ALL_FRIENDLY:
        if (sameOwner) {
            return 1;
        }
        SetSpellTargetReason(reason, "InvalidTargetTypeFriendly");
        return 0;
    case SWT_ALL_FRIENDLY_SUMMONED:
        // A summon source of -1 marks a unit that was not summoned.
        return sameOwner && target.GetSummonSourceId() != -1 ? 1 : 0;
    case SWT_FRIENDLY_CHAMPION:
        // A sovereign is turned down here even if it also counts as a champion;
        // SWT_FRIENDLY_CHAMPION_OR_SOV is the type that accepts one.
        if (sameOwner && champion && !target.IsSovereign()) {
            return 1;
        }
        SetSpellTargetReason(reason, "InvalidTargetTypeFriendlyChampion");
        return 0;
    case SWT_ENEMY_UNIT:
    case SWT_ALL_ENEMY:
    case SWT_RANDOM_ENEMY:
    case SWT_ENEMY_IGNORE_FRIENDLY:
    case SWT_ENEMY_CASTER: {
        if (sameOwner) {
            return 0;
        }
        int32_t result = m_World.IsFairTarget(caster.GetOwner(), target.GetOwner()) ? 1 : 0;
        // A caster of any relation may be interrupted.
        if (m_Spell.GetSpellTargetType() == SWT_ENEMY_CASTER) {
            // This replaces the fair-target answer instead of adding to it: a channelling unit
            // passes even where IsFairTarget said no, and an idle one fails even where it said
            // yes. Units of the caster's own owner were already refused above.
            result = m_World.IsChannelling(target) ? 1 : 0;
        }
        return result;
    }
    case SWT_MONSTER:
        // Only the faction of the target's owner counts here; the caster's owner is not compared.
        if (m_World.HasCreatureFaction(target.GetOwner())) {
            return 1;
        }
        SetSpellTargetReason(reason, "InvalidTargetTypeMonster");
        return 0;
    case SWT_SELF:
        // Compares addresses, so the target has to be the very same object as the caster. Another
        // unit of the same owner fails.
        if (&target == &caster) {
            return 1;
        }
        SetSpellTargetReason(reason, "InvalidTargetSelf");
        return 0;
    case SWT_FRIENDLY_CHAMPION_OR_SOV:
        if (sameOwner && IsSpellWorldChampionOrSov(target)) {
            return 1;
        }
        SetSpellTargetReason(reason, "InvalidTargetTypeFriendlyChampionOrSov");
        return 0;
    case SWT_ENEMY_TRAINED:
        if (!sameOwner && !IsSpellWorldChampionOrSov(target)) {
            return 1;
        }
        SetSpellTargetReason(reason, "InvalidTargetTypeEnemyTrainedUnit");
        return 0;
    case SWT_FRIENDLY_TRAINED:
        if (sameOwner && !IsSpellWorldChampionOrSov(target)) {
            return 1;
        }
        SetSpellTargetReason(reason, "InvalidTargetTypeFriendlyTrainedUnit");
        return 0;
    default:
        return 0;
    }
}

int32_t CSpellWorldTargetRules::ValidateTarget(const CUnit& caster, const CUnit* target,
                                               CSpellTargetReason* reason) const
{
    if (target == nullptr || target->IsDestroyed()) {
        return 0;
    }
    const int32_t creatureType = m_Spell.GetSpellTargetCreatureType();
    // A creature type of -1 means the spell accepts any creature.
    if (creatureType != -1 && creatureType != m_World.GetCreatureType(*target)) {
        SetSpellTargetReason(reason, "InvalidSpellCreatureTypeTarget");
        return 0;
    }
    // The zone rule is applied to the tile the target stands on, taken from the unit itself, so it
    // also holds for callers that pass no tile.
    if (!PassesZoneOfControl(caster.GetOwner(), target->GetTileX(), target->GetTileY(), reason)) {
        return 0;
    }
    if (!IsUnitTargetType(m_Spell.GetSpellTargetType())) {
        return 0;
    }
    // The result is kept rather than returned at once. The cooldown and stacking tests below can
    // only lower it to 0, never raise it, but they run even after a refusal, so "CantStack" may
    // replace the earlier reason.
    int32_t result = ValidateUnitTargetType(caster, *target, reason);
    const std::string name = m_Spell.GetInternalName();
    // Any cooldown other than 0 refuses the target, and does so without recording a reason.
    if (m_World.GetSpellCooldown(caster, name) != 0) {
        result = 0;
    }
    if (!m_Spell.CanStack()) {
        // A spell that cannot stack is blocked by its own presence on the target and also by the
        // partner spell it names. The partner is looked up only in this case.
        const std::string partner = FindSpellWorldStackingPartner(m_Spell);
        if (m_World.CarriesSpell(*target, name) || (!partner.empty() && m_World.CarriesSpell(*target, partner))) {
            SetSpellTargetReason(reason, "CantStack");
            result = 0;
        }
    }
    if (!m_Spell.HasRequiredTerrainType()) {
        return result;
    }
    std::string terrainName;
    const int32_t distance =
        m_World.GetDistanceToTerrain(target->GetTileX(), target->GetTileY(), m_Spell.GetRequiredTerrainType(),
                                     terrainName);
    // The limit is inclusive: with a maximum of 3, distance 3 passes and 4 fails. A negative
    // distance fails too. Passing here returns the result gathered so far, which may already be 0.
    if (distance >= 0 && distance <= m_Spell.GetRequiredTerrainTypeMaxDist()) {
        return result;
    }
    if (reason != nullptr) {
        reason->SetFromTable("MainImageScrollSubWnd", "SpellTooFarFromRequiredTerrain",
                             "Must be within %d tiles of %s.",
                             {SFormatArg::Int(m_Spell.GetRequiredTerrainTypeMaxDist()),
                              SFormatArg::Text(terrainName.c_str())});
    }
    return 0;
}

int32_t CSpellWorldTargetRules::ValidateCityTarget(int32_t casterOwner, int32_t x, int32_t y, bool friendly,
                                                   CSpellTargetReason* reason) const
{
    SSpellTargetCity city;
    int32_t result = 0;
    const bool found = m_World.GetCityAtTile(x, y, m_Spell, city);
    // With friendly set the city must belong to the caster's owner; without it the city must
    // belong to anyone else, and an unowned city then qualifies as well. The tests inside form one
    // else-if chain, so the first that applies decides the reason.
    if (found && (city.owner == casterOwner) == friendly) {
        result = 1;
        if (friendly && m_Spell.HasLastingEffect() && city.owner != -1 &&
            (float(city.ownerEnchantmentsOnCity) >= city.essence || m_Spell.CanStack())) {
            SetSpellTargetReason(reason, "InvalidCityNotEnoughEssence");
            result = 0;
        } else if (friendly && city.prereqKnown && city.prereqHarvest <= 0.0f) {
            if (reason != nullptr) {
                reason->SetFromTable("Spellcasting", "InvalidCityMustProduceResource", "The city must produce %s.",
                                     {SFormatArg::Text(city.prereqDisplayName.c_str())});
            }
            result = 0;
        } else if (!m_Spell.CanStack() && city.carriesSpell) {
            SetSpellTargetReason(reason, "CantStackCity");
            result = 0;
        } else if (m_Spell.RequiresNegativeEnchantmentOnTarget() && !city.hasHostileEnchantment) {
            SetSpellTargetReason(reason, "InvalidNoEnchantments");
            result = 0;
        }
    }
    if (result == 0) {
        // The friendly case overwrites an older reason when there is no city or it has another
        // owner, since a message from an earlier step would not explain that. The enemy case keeps
        // whatever reason is already there.
        if (friendly) {
            // Without a city, of another owner, or refused without a reason.
            if (!found || city.owner != casterOwner || !HasSpellTargetReason(reason)) {
                SetSpellTargetReason(reason, "InvalidCityFriendly");
            }
        } else if (!HasSpellTargetReason(reason)) {
            SetSpellTargetReason(reason, "InvalidCityEnemy");
        }
    }
    return result;
}

int32_t CSpellWorldTargetRules::ValidateTileTargetType(const CUnit* caster, int32_t x, int32_t y,
                                                       CSpellTargetReason* reason) const
{
    if (caster == nullptr) {
        return 0;
    }
    const int32_t type = m_Spell.GetSpellTargetType();
    const int32_t owner = caster->GetOwner();
    int32_t result = 0;
    // The units on the caster's tile are not the targets of such a spell:
    // it finds its own (an army's, the enemies within its radius).
    const bool ownTile = caster->GetTileX() == x && caster->GetTileY() == y;
    // SWT_ENEMY_IGNORE_FRIENDLY passes on every tile. A spell that picks its own targets passes
    // only where the caster stands; elsewhere it goes through the unit scan, so a SWT_SELF spell
    // aimed at another tile finds no match and reports "InvalidTargetSelf".
    if (type == SWT_ENEMY_IGNORE_FRIENDLY || (NeedsNoTarget(type) && ownTile)) {
        result = 1;
    } else if (IsUnitTargetType(type)) {
        std::vector<CUnit*> units;
        m_World.CollectUnitsAtTile(x, y, units);
        for (CUnit* unit : units) {
            // Units stationed in a city are passed over unless the spell may target them, so a
            // tile with only such units behaves as if no unit were there.
            if (unit == nullptr || (unit->GetCity() != nullptr && !m_Spell.CanTargetStationedUnits())) {
                continue;
            }
            // One acceptable unit is enough. The loop is left with break, not return, so that the
            // collected units are still released below. A reason from a unit rejected earlier may
            // remain, so callers should go by the return value.
            if (ValidateTarget(*caster, unit, reason)) {
                result = 1;
                break;
            }
        }
        ReleaseSpellWorldUnits(units);
        // Covers tiles with no unit to test and refusals that gave no reason. Types without a key
        // here, such as SWT_ALL_ENEMY, leave the reason unset.
        if (result == 0 && !HasSpellTargetReason(reason)) {
            const char* key = nullptr;
            switch (type) {
            case SWT_FRIENDLY_UNIT: key = "InvalidTargetTypeFriendly"; break;
            case SWT_FRIENDLY_CHAMPION: key = "InvalidTargetTypeFriendlyChampion"; break;
            case SWT_ENEMY_UNIT: key = "InvalidTargetTypeEnemy"; break;
            case SWT_MONSTER: key = "InvalidTargetTypeMonster"; break;
            case SWT_SELF: key = "InvalidTargetSelf"; break;
            case SWT_FRIENDLY_CHAMPION_OR_SOV: key = "InvalidTargetTypeFriendlyChampionOrSov"; break;
            case SWT_ENEMY_CASTER: key = "InvalidTargetTypeEnemyCaster"; break;
            case SWT_ENEMY_TRAINED: key = "InvalidTargetTypeEnemyTrainedUnit"; break;
            case SWT_FRIENDLY_TRAINED: key = "InvalidTargetTypeFriendlyTrainedUnit"; break;
            default: break;
            }
            if (key != nullptr) {
                SetSpellTargetReason(reason, key);
            }
        }
    } else {
        switch (type) {
        case SWT_EMPTY_TILE:
            // An empty tile needs no stacking test.
            if (m_World.IsTileEmpty(x, y)) {
                return 1;
            }
            SetSpellTargetReason(reason, "InvalidOccupiedNeedEmpty");
            return 0;
        case SWT_FRIENDLY_TERRITORY:
            // The caster's own tile is refused before ownership is looked at, even if it lies in
            // friendly territory.
            if (caster->GetTileX() == x && caster->GetTileY() == y) {
                SetSpellTargetReason(reason, "InvalidFriendlyTerritoryOnCaster");
            } else if (m_World.HasTerritory() && m_World.GetTileOwner(x, y) == owner) {
                result = 1;
            } else if (!HasSpellTargetReason(reason)) {
                SetSpellTargetReason(reason, "InvalidFriendlyTerritory");
            }
            break;
        case SWT_NEUTRAL_GROUND: {
            // Here -1 would mean unowned ground and pass. The stand-by value -2 makes a world
            // without territory fail instead.
            const int32_t tileOwner = m_World.HasTerritory() ? m_World.GetTileOwner(x, y) : -2;
            if (tileOwner == -1 || tileOwner == owner) {
                result = 1;
            } else {
                SetSpellTargetReason(reason, "InvalidNeutralTerritory");
            }
            break;
        }
        case SWT_FRIENDLY_CITY: result = ValidateCityTarget(owner, x, y, true, reason); break;
        case SWT_ENEMY_CITY: result = ValidateCityTarget(owner, x, y, false, reason); break;
        case SWT_REGULAR_SHARD:
            if (m_World.HasRegularShardAt(x, y)) {
                result = 1;
            } else if (!HasSpellTargetReason(reason)) {
                SetSpellTargetReason(reason, "InvalidShardRegular");
            }
            break;
        case SWT_ENEMY_TERRITORY: {
            // For enemy territory -1 is already a refusal, so it can serve for a world without
            // territory.
            const int32_t tileOwner = m_World.HasTerritory() ? m_World.GetTileOwner(x, y) : -1;
            if (tileOwner != -1 && tileOwner != owner) {
                result = 1;
            } else {
                SetSpellTargetReason(reason, "InvalidEnemyTerritory");
            }
            break;
        }
        case SWT_FOW_TERRITORY:
            if (!m_World.IsExploredByLocalPlayer(x, y)) {
                result = 1;
            } else {
                SetSpellTargetReason(reason, "InvalidFOWHidden");
            }
            break;
        case SWT_ANY_KNOWN_TERRITORY:
            if (m_World.IsVisibleToLocalPlayer(x, y) || m_World.IsExploredByLocalPlayer(x, y)) {
                result = 1;
            } else {
                SetSpellTargetReason(reason, "InvalidFOW");
            }
            break;
        case SWT_ANY: result = 1; break;
        default: break;
        }
    }
    // Covers types 11-13 and 17-19. City, shard, unit and SWT_ANY spells skip the area test. It
    // does not look at result, so on a fully enchanted area "CantStackTile" replaces any earlier
    // reason.
    const bool territoryType = (type >= SWT_EMPTY_TILE && type <= SWT_NEUTRAL_GROUND) ||
                               (type >= SWT_ENEMY_TERRITORY && type <= SWT_ANY_KNOWN_TERRITORY);
    if (territoryType && !m_Spell.CanStack() && IsAreaAlreadyEnchanted(x, y)) {
        SetSpellTargetReason(reason, "CantStackTile");
        return 0;
    }
    return result;
}

int32_t CSpellWorldTargetRules::ValidateTargetTile(const CUnit* caster, int32_t x, int32_t y,
                                                   CSpellTargetReason* reason) const
{
    if (caster == nullptr || caster->IsDestroyed()) {
        SetSpellTargetReason(reason, "InvalidSpellTarget");
        return 0;
    }
    const int32_t owner = caster->GetOwner();
    if (!PassesZoneOfControl(owner, x, y, reason)) {
        return 0;
    }
    // Exploration is judged for the local player, whoever owns the caster. An unexplored tile is
    // just what a SWT_FOW_TERRITORY spell wants, so it passes at once, without the range,
    // occupancy and terrain checks below.
    if (!m_World.IsExploredByLocalPlayer(x, y)) {
        if (m_Spell.GetSpellTargetType() == SWT_FOW_TERRITORY) {
            return 1;
        }
        SetSpellTargetReason(reason, "InvalidFOW");
        return 0;
    }
    if (!IsTileInRange(*caster, caster->GetTileX(), caster->GetTileY(), x, y)) {
        return 0;
    }
    const int32_t spellClass = m_Spell.GetSpellClass();
    // Every class but the offensive one goes straight to the target-type check. An offensive spell
    // must first clear the protection test, except SWT_ENEMY_IGNORE_FRIENDLY, which skips both.
    bool checkType = spellClass != CLASS_OFFENSIVE;
    if (spellClass == CLASS_OFFENSIVE) {
        if (m_Spell.GetSpellTargetType() == SWT_ENEMY_IGNORE_FRIENDLY) {
            ClearSpellTargetReason(reason);
        } else if (IsAreaProtected(x, y)) {
            SetSpellTargetReason(reason, "InvalidTargetIsProtected");
            return 0;
        } else {
            checkType = true;
        }
    }
    if (checkType && !ValidateTileTargetType(caster, x, y, reason)) {
        return 0;
    }
    // Terraforming needs a tile with no occupants at all, whatever occupancy rule the spell itself
    // carries.
    if (spellClass == CLASS_TERRAFORM) {
        std::vector<SSpellTileOccupant> occupants;
        m_World.CollectTileOccupants(x, y, occupants);
        if (!occupants.empty()) {
            SetSpellTargetReason(reason, "InvalidOccupiedNeedEmpty");
            return 0;
        }
    }
    if (!CheckTileOccupancy(x, y, owner, reason)) {
        return 0;
    }
    // Terrain comes last, so its message is given only when everything else has passed, and a
    // match on a listed terrain clears any reason left on the way.
    return IsValidTerrain(x, y, reason);
}
