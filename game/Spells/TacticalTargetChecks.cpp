/*
 * Answers whether a tactical spell may be cast at a tile through a chain of small checks.
 * ValidateTacticalTarget runs them in a fixed order and stops at the first refusal. The checks
 * share nothing but the reason string, handed on from one to the next, and some steps look at
 * whether it is empty before writing a more general text, so leaving it alone or clearing it is
 * part of a check's result. The area checks walk their tiles through one visitor helper, which the
 * callback can stop early.
 */
#include "game/Spells/TacticalTargetChecks.h"

#include "engine/Core/CheckedFormat.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/TacticalSpellCodes.h"
#include "game/World/GameText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace
{
using Codes = STacticalSpellCodes;

// The terrain categories' keys in string table "TerrainCategoryNames".
constexpr const char* TACTICAL_CHECK_CATEGORY_KEYS[] = {"Land",  "Water", "Mountain", "Forest",  "Beach",
                                                        "Cliff", "City",  "Coastal",  "Chasm", "ChasmEdge"};

void SetTacticalCheckReason(std::string& reason, const char* key)
{
    reason = GetGameText("Spellcasting", key);
}

// The tiles of the spell's area around (x, y) on the map: within the whole
// part of Radius + 0.5 on both axes and within that distance, in 32-bit
// floats, rows first.
template <class Visit>
void ForEachTacticalCheckAreaTile(const CSpellDef& spell, const CTacticalBattle& battle, int32_t x, int32_t y,
                                  Visit&& visit)
{
    // A radius beyond the map reaches no further than the whole map (and a
    // radius that is not a number only the centre): a hostile "Radius" must
    // not overflow the tile numbers.
    const float cap = float(battle.GetWidth() + battle.GetHeight());
    // The extra half tile rounds the area outward. Radius 1 gives reach 1.5 and a square of 2.25,
    // so a diagonal neighbour at 1 + 1 = 2 is inside: nine tiles away from the map's edges. Radius
    // 0 gives the centre alone.
    float reach = spell.GetRadius() + 0.5f;
    // The negated form matters: a comparison with NaN is false, so NaN enters this branch too.
    // Written as reach > cap it would slip past to the integer conversion below.
    if (!(reach <= cap)) {
        reach = std::isnan(reach) ? 0.5f : cap;
    }
    const int32_t whole = int32_t(reach);
    const float reachSquared = reach * reach;
    // The loop bounds are cut to the map, so the visitor gets only existing tiles; what lies past
    // an edge is left out of the area and does not count against it.
    for (int32_t ty = std::max(0, y - whole); ty <= std::min(battle.GetHeight() - 1, y + whole); ++ty) {
        for (int32_t tx = std::max(0, x - whole); tx <= std::min(battle.GetWidth() - 1, x + whole); ++tx) {
            const float dx = float(tx - x);
            const float dy = float(ty - y);
            if (dx * dx + dy * dy <= reachSquared) {
                // A false from the visitor ends the whole walk, not just the current row.
                if (!visit(tx, ty)) {
                    return;
                }
            }
        }
    }
}

bool IsTacticalCheckCreatureMismatch(const CSpellDef& spell, const CTacticalUnit& unit)
{
    // -1 stands for a spell without a creature restriction, which every unit meets.
    return spell.GetSpellTargetCreatureType() != -1 && spell.GetSpellTargetCreatureType() != unit.GetMonsterClass();
}

bool IsTacticalCheckFriendlyType(int32_t type)
{
    // The two "all friendly" types are not in this list, so ValidateTacticalTargetType takes its
    // last branch for them and judges no units.
    return type == Codes::TARGET_FRIENDLY_UNIT || type == Codes::TARGET_FRIENDLY_CHAMPION ||
           type == Codes::TARGET_FRIENDLY_CHAMPION_OR_SOV || type == Codes::TARGET_FRIENDLY_TRAINED_UNIT;
}

bool IsTacticalCheckEnemyType(int32_t type)
{
    // TARGET_RANDOM_ENEMY_UNIT and TARGET_ENEMY_UNIT_IGNORE_FRIENDLY are not in this list either
    // and are accepted without a look at the units.
    return type == Codes::TARGET_ENEMY_UNIT || type == Codes::TARGET_ALL_ENEMY_UNITS || type == Codes::TARGET_MONSTER ||
           type == Codes::TARGET_ENEMY_CASTER || type == Codes::TARGET_ENEMY_TRAINED_UNIT;
}

// Types 11-13 and 17-19: spells on ground rather than on units.
bool IsTacticalCheckGroundType(int32_t type)
{
    return (type >= 11 && type <= 13) || (type >= 17 && type <= 19);
}

// One friendly unit of the area judged: 1, or 0 with the reason.
int32_t JudgeTacticalCheckFriend(const CSpellDef& spell, const CTacticalUnit& unit, int32_t type, std::string& reason)
{
    // The order of these tests picks the text: a unit that already has the spell and is also of
    // the wrong creature type reports "CantStack".
    if (!spell.CanStack() && unit.HasSpell(spell)) {
        SetTacticalCheckReason(reason, "CantStack");
        return 0;
    }
    if (IsTacticalCheckCreatureMismatch(spell, unit)) {
        SetTacticalCheckReason(reason, "InvalidSpellCreatureTypeTarget");
        return 0;
    }
    // A sovereign meets the champion-or-sovereign type, but the plain champion type below asks for
    // IsChampion alone.
    const bool championOrSov = unit.IsChampion() || unit.IsSovereign();
    if (type == Codes::TARGET_FRIENDLY_CHAMPION_OR_SOV && !championOrSov) {
        SetTacticalCheckReason(reason, "InvalidTargetTypeFriendlyChampionOrSov");
        return 0;
    }
    if (type == Codes::TARGET_FRIENDLY_TRAINED_UNIT && championOrSov) {
        SetTacticalCheckReason(reason, "InvalidTargetTypeFriendlyTrainedUnit");
        return 0;
    }
    if (type == Codes::TARGET_FRIENDLY_CHAMPION && !unit.IsChampion()) {
        SetTacticalCheckReason(reason, "InvalidTargetTypeFriendlyChampion");
        return 0;
    }
    // Wipes what an earlier unit of the same area left, so that the text belongs to the unit
    // judged last, as the answer does.
    reason.clear();
    return 1;
}

// One unit of the area of an enemy spell judged: 1, or 0 with the reason.
int32_t JudgeTacticalCheckEnemy(const CSpellDef& spell, const CTacticalUnit& unit, int32_t type, std::string& reason)
{
    // The owner is not looked at here. The caller hands over each unit it finds, the caster's own
    // side included, and counts the sides itself.
    if (!spell.CanStack() && unit.HasSpell(spell)) {
        SetTacticalCheckReason(reason, "CantStack");
        return 0;
    }
    if (IsTacticalCheckCreatureMismatch(spell, unit)) {
        SetTacticalCheckReason(reason, "InvalidSpellCreatureTypeTarget");
        return 0;
    }
    if (type == Codes::TARGET_ENEMY_CASTER && !unit.IsChanneling()) {
        SetTacticalCheckReason(reason, "InvalidTargetTypeEnemyCaster");
        return 0;
    }
    if (type == Codes::TARGET_ENEMY_TRAINED_UNIT && (unit.IsChampion() || unit.IsSovereign())) {
        SetTacticalCheckReason(reason, "InvalidTargetTypeEnemyTrainedUnit");
        return 0;
    }
    reason.clear();
    return 1;
}
} // namespace

int32_t IsTacticalTileInRange(const CSpellDef& spell, const CTacticalUnit* caster, int32_t casterX, int32_t casterY,
                              int32_t x, int32_t y)
{
    if (caster == nullptr) {
        return 0;
    }
    float range = spell.UsesWeaponRange() ? caster->GetWeaponRange() : spell.GetRange();
    // This comes before the ranged-attack override, so a spell with a negative range stays
    // unlimited even if it is a ranged attack.
    if (range < 0.0f) {
        return 1;
    }
    if (spell.IsRangedAttack()) {
        range = caster->GetWeaponRange();
    }
    // The larger of the two axis distances counts, so a diagonal step costs one tile. From (2, 2)
    // to (5, 4) is max(3, 2) = 3. Range 2.5 reaches it, as 3.0 is not below 3; range 2 does not,
    // as 2.5 is.
    const int32_t distance = std::max(std::abs(x - casterX), std::abs(y - casterY));
    return range + 0.5f < float(distance) ? 0 : 1;
}

int32_t IsTacticalAreaAlreadyEnchanted(const CSpellDef& spell, const CTacticalBattle& battle, int32_t x, int32_t y)
{
    int32_t tiles = 0;
    int32_t enchanted = 0;
    ForEachTacticalCheckAreaTile(spell, battle, x, y, [&](int32_t tx, int32_t ty) {
        ++tiles;
        // One bare tile settles the matter. It is already counted in tiles but not in enchanted,
        // so the two differ and the answer is 0.
        if (!battle.HasTileModifierOfSpell(tx, ty, spell.GetInternalName(), -1)) {
            return false;
        }
        ++enchanted;
        return true;
    });
    // Without the test for tiles > 0, an area that holds no map tile would count as fully
    // enchanted, since 0 equals 0.
    return tiles > 0 && enchanted == tiles ? 1 : 0;
}

int32_t IsValidTacticalTerrain(const CSpellDef& spell, const CTacticalBattle& battle, int32_t x, int32_t y,
                               std::string* reason)
{
    const std::vector<int32_t>& categories = spell.GetValidTerrainCategories();
    const std::vector<std::string>& types = spell.GetValidTerrainTypes();
    // A spell that lists neither categories nor types may go on any terrain; the reason is then
    // left as it was.
    if (categories.empty() && types.empty()) {
        return 1;
    }
    // Stands in for a null reason, so that the code below can write its text unconditionally.
    std::string scratch;
    std::string& text = reason != nullptr ? *reason : scratch;
    const int32_t category = battle.GetTerrainCategory(x, y);
    // The two lists are alternatives: a matching category is enough, even if the type list does
    // not name the tile's type.
    if (std::find(categories.begin(), categories.end(), category) != categories.end()) {
        text.clear();
        return 1;
    }
    const char* typeName = battle.GetTerrainTypeName(x, y);
    const char* format = GetGameText("Spellcasting", "InvalidTerrainType");
    // With no type name there is nothing to compare with the type list, so the refusal names the
    // category instead. The bounds test keeps an unknown category number from indexing past the
    // key table; it gives an empty name.
    if (typeName == nullptr) {
        const bool known = category >= 0 && category < int32_t(std::size(TACTICAL_CHECK_CATEGORY_KEYS));
        const char* categoryName = known ? GetGameText("TerrainCategoryNames", TACTICAL_CHECK_CATEGORY_KEYS[category])
                                         : "";
        text = FormatCheckedText("spell reason InvalidTerrainType", format, "Invalid terrain: %s",
                                 {SFormatArg::Text(categoryName)});
        return 0;
    }
    for (const std::string& name : types) {
        if (name == typeName) {
            text.clear();
            return 1;
        }
    }
    // Matching uses the internal type name, while the player is shown the display name.
    text = FormatCheckedText("spell reason InvalidTerrainType", format, "Invalid terrain: %s",
                             {SFormatArg::Text(battle.GetTerrainTypeDisplayName(x, y))});
    return 0;
}

int32_t CheckTacticalTileOccupancy(const CSpellDef& spell, const CTacticalBattle* battle, int32_t x, int32_t y,
                                   int32_t casterOwner, std::string* reason)
{
    const int32_t rule = spell.GetSpellTargetTileOccupied();
    if (rule == Codes::OCCUPIED_ANY) {
        return 1;
    }
    std::string scratch;
    std::string& text = reason != nullptr ? *reason : scratch;
    std::vector<CTacticalUnit*> units;
    // Without a battle the list stays empty and the tile is judged as an empty one: OCCUPIED_EMPTY
    // passes, while OCCUPIED_FRIENDLY and OCCUPIED_ENEMY refuse.
    if (battle != nullptr) {
        battle->CollectTacticalUnitsAtTile(x, y, units);
    }
    if (rule == Codes::OCCUPIED_EMPTY) {
        if (!units.empty()) {
            SetTacticalCheckReason(text, "InvalidOccupiedNeedEmpty");
            return 0;
        }
        return 1;
    }
    if (units.empty()) {
        if (rule == Codes::OCCUPIED_FRIENDLY) {
            SetTacticalCheckReason(text, "InvalidEmptyNeedFriendly");
            return 0;
        }
        if (rule == Codes::OCCUPIED_ENEMY) {
            SetTacticalCheckReason(text, "InvalidEmptyNeedEnemy");
            return 0;
        }
        // What is left are the rules that also accept an empty tile.
        return 1;
    }
    const bool needEnemy = rule == Codes::OCCUPIED_ENEMY_OR_EMPTY || rule == Codes::OCCUPIED_ENEMY;
    const bool needFriend = rule == Codes::OCCUPIED_FRIENDLY_OR_EMPTY || rule == Codes::OCCUPIED_FRIENDLY;
    int32_t answer = 1;
    int32_t enemies = 0;
    for (const CTacticalUnit* unit : units) {
        // Only the same owner counts as friendly; a unit of any other owner is an enemy here,
        // whatever else may link the two sides.
        const bool own = unit->GetOwner() == casterOwner;
        if (!own) {
            ++enemies;
        }
        // One unit of the wrong side refuses the tile, however many of the right side share it.
        if (own && needEnemy) {
            SetTacticalCheckReason(text, "InvalidFriendlyNeedEnemyOrEmpty");
            answer = 0;
            break;
        }
        if (!own && needFriend) {
            SetTacticalCheckReason(text, "InvalidEnemyNeedFriendlyOrEmpty");
            answer = 0;
            break;
        }
    }
    if (rule == Codes::OCCUPIED_ENEMY && enemies == 0) {
        if (text.empty()) {
            SetTacticalCheckReason(text, "InvalidEmptyNeedEnemy");
        }
        answer = 0;
    }
    return answer;
}

int32_t ValidateTacticalTargetType(const CSpellDef& spell, const CTacticalUnit* caster, int32_t x, int32_t y,
                                   std::string* reason)
{
    // No text is written on this path. ValidateTacticalTarget rules both cases out before it
    // calls.
    if (caster == nullptr || caster->GetBattle() == nullptr) {
        return 0;
    }
    const CTacticalBattle& battle = *caster->GetBattle();
    std::string scratch;
    std::string& text = reason != nullptr ? *reason : scratch;
    const int32_t type = spell.GetSpellTargetType();
    const int32_t side = caster->GetOwner();
    // Stays 0 with the text untouched if a friendly or enemy type finds no unit in the area.
    // ValidateTacticalTarget relies on that to recognise "nothing there" and choose its own
    // wording.
    int32_t result = 0;
    if (IsTacticalCheckFriendlyType(type)) {
        bool enemyFound = false;
        ForEachTacticalCheckAreaTile(spell, battle, x, y, [&](int32_t tx, int32_t ty) {
            const CTacticalUnit* unit = battle.FindTacticalUnitAt(tx, ty);
            if (unit == nullptr) {
                return true;
            }
            // A single unit of another owner anywhere in the area refuses a friendly spell, so the
            // walk can stop. The reason is set after the walk and replaces whatever the friends
            // before it left.
            if (unit->GetOwner() != side) {
                enemyFound = true;
                return false;
            }
            result = JudgeTacticalCheckFriend(spell, *unit, type, text);
            return true;
        });
        if (enemyFound) {
            SetTacticalCheckReason(text, "InvalidEmptyNeedFriendly");
            return 0;
        }
    } else if (IsTacticalCheckEnemyType(type)) {
        int32_t friends = 0;
        int32_t enemies = 0;
        ForEachTacticalCheckAreaTile(spell, battle, x, y, [&](int32_t tx, int32_t ty) {
            const CTacticalUnit* unit = battle.FindTacticalUnitAt(tx, ty);
            if (unit != nullptr) {
                ++(unit->GetOwner() == side ? friends : enemies);
                result = JudgeTacticalCheckEnemy(spell, *unit, type, text);
            }
            return true;
        });
        if (result == 1) {
            const bool radius = spell.GetRadius() > 0.0f;
            // Friends in the area are accepted only if the spell has a radius and allows friendly
            // fire. Two enemies and one friend pass with radius 1 and friendly fire, and fail
            // without it; friends alone fail either way, because enemies is 0.
            if (enemies == 0 || (friends > 0 && (!radius || !spell.AllowsFriendlyFireInRadius()))) {
                SetTacticalCheckReason(text, "InvalidEmptyNeedEnemy");
                return 0;
            }
            text.clear();
            return 1;
        }
    } else if (type == Codes::TARGET_EMPTY_TILE) {
        // Only the target tile has to be empty; units elsewhere in the spell's area do not matter.
        if (battle.FindTacticalUnitAt(x, y) != nullptr) {
            SetTacticalCheckReason(text, "InvalidOccupiedNeedEmpty");
            return 0;
        }
        return 1;
    } else {
        result = 1;
    }
    // A spell that does not stack is refused only when the whole area has it already. With eight
    // of nine tiles enchanted the cast is still allowed, as it would cover the ninth.
    if (IsTacticalCheckGroundType(type) && !spell.CanStack() && IsTacticalAreaAlreadyEnchanted(spell, battle, x, y)) {
        SetTacticalCheckReason(text, "CantStackTile");
        return 0;
    }
    return result;
}

int32_t ValidateTacticalTarget(const CSpellDef& spell, const CTacticalUnit* caster, int32_t x, int32_t y,
                               std::string* reason, int32_t ignoreRange)
{
    // The caller's string is not cleared on entry. Pass an empty one: old text in it would
    // suppress the fallback reasons below and send the occupancy reason to a local string.
    std::string scratch;
    std::string& text = reason != nullptr ? *reason : scratch;
    // A tactical unit outside a battle has no map to be checked against.
    if (caster == nullptr || caster->IsDestroyed() || caster->GetBattle() == nullptr) {
        SetTacticalCheckReason(text, "InvalidSpellTarget");
        return 0;
    }
    const CTacticalBattle& battle = *caster->GetBattle();
    // The bounds are tested first, so IsTileReserved and the tile lookups further down only get
    // coordinates on the map.
    if (x < 0 || y < 0 || x >= battle.GetWidth() || y >= battle.GetHeight() || battle.IsTileReserved(x, y)) {
        SetTacticalCheckReason(text, "InvalidTile");
        return 0;
    }
    const int32_t inRange =
        ignoreRange ? 1 : IsTacticalTileInRange(spell, caster, caster->GetTileX(), caster->GetTileY(), x, y);
    // The terrain check writes and clears its own string, so the caller's text is not touched by
    // it; the player gets the general "InvalidTileType" instead.
    std::string terrainReason;
    const int32_t terrainValid = IsValidTacticalTerrain(spell, battle, x, y, &terrainReason);
    // Does not refuse anything by itself; it only selects the wording for an offensive spell that
    // found no target.
    const int32_t activeNear = battle.HasActiveObjectNear(x, y, 1);
    if (!inRange) {
        SetTacticalCheckReason(text, "InvalidRange");
        return 0;
    }
    if (!terrainValid) {
        SetTacticalCheckReason(text, "InvalidTileType");
        return 0;
    }
    const int32_t type = spell.GetSpellTargetType();
    switch (spell.GetSpellClass()) {
    case Codes::CLASS_OFFENSIVE:
        if (!ValidateTacticalTargetType(spell, caster, x, y, &text)) {
            // Text already set by the type check is more exact and is kept.
            if (text.empty()) {
                SetTacticalCheckReason(text, activeNear                               ? "InvalidTooClose"
                                             : type == Codes::TARGET_ENEMY_UNIT   ? "InvalidNoValidEnemies"
                                             : type == Codes::TARGET_ENEMY_CASTER ? "InvalidNoValidEnemiesCasting"
                                                                                  : "InvalidTargetType");
            }
            return 0;
        }
        break;
    case Codes::CLASS_DEFENSIVE:
    case Codes::CLASS_MOVEMENT:
        if (!ValidateTacticalTargetType(spell, caster, x, y, &text)) {
            if (text.empty()) {
                SetTacticalCheckReason(
                    text, type == Codes::TARGET_FRIENDLY_UNIT ? "InvalidTargetFriendly" : "InvalidTargetType");
            }
            return 0;
        }
        break;
    case Codes::CLASS_TERRAFORM:
        // Unlike the classes above, a refusal here gets no fallback text, so the reason can stay
        // empty.
        if (!ValidateTacticalTargetType(spell, caster, x, y, &text)) {
            return 0;
        }
        if (battle.IsTileBlocked(x, y)) {
            SetTacticalCheckReason(text, "InvalidTerraform");
            return 0;
        }
        break;
    // Other classes skip the target-type check and are decided by occupancy alone.
    default:
        break;
    }
    // An earlier reason is the one the player sees; the occupancy check then
    // only answers.
    std::string occupancyReason;
    return CheckTacticalTileOccupancy(spell, &battle, x, y, caster->GetOwner(),
                                      text.empty() ? &text : &occupancyReason);
}
