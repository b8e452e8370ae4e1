// The tactical AI's lists: the battle's units by side, the nearest enemy,
// a unit's spells by class and subclass, and the small terms its scores
// are built from.
#include "game/AI/TacticalAI.h"

#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/TacticalSpellCodes.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <string>

namespace
{
// Rejects null entries, units that are no longer registered and destroyed ones, so the list
// builders below hand out only pointers that can be used without another null test.
bool IsLivingTacticalUnit(const CTacticalUnit* unit)
{
    return unit != nullptr && unit->IsRegistered() && !unit->CBasicGameObject::IsDestroyed();
}

// The battle's living units on one side of the owner test, battle order.
void CollectTacticalUnitsBySide(std::vector<CTacticalUnit*>& out, int32_t player, bool own)
{
    // Emptied before the battle is looked up, so with no battle the caller gets an empty list and
    // not last turn's pointers.
    out.clear();
    const CTacticalBattle* battle = GetTacticalBattle();
    if (battle == nullptr) {
        return;
    }
    for (CTacticalUnit* unit : battle->GetUnits()) {
        // Comparing the owner test with own serves both sides: true keeps the player's units,
        // false keeps everybody else's. With owners 1, 2 and 3 and player 1, the other side holds
        // the units of both 2 and 3; alliances play no part.
        if (IsLivingTacticalUnit(unit) && (unit->CBasicGameObject::GetOwner() == player) == own) {
            out.push_back(unit);
        }
    }
}

bool IsTacticalSpellType(const CSpellDef& spell)
{
    // "SpellType" 0 is Strategic; Tactical and Universal both serve in battle.
    return spell.GetSpellType() != 0;
}
} // namespace

// Yields 0 to n - 1: a draw of 20 with n = 6 gives 2. A zero or negative n returns 0 before the
// modulus could divide by zero, and takes no number from the random stream.
int32_t TacticalRoll(int32_t n)
{
    if (n <= 0) {
        return 0;
    }
    return int32_t(uint32_t(platform::CrtRand()) % uint32_t(n));
}

// Drops the fraction, so 3.9 becomes 3. Negative values, NaN and both infinities become 0.
int32_t TacticalWholePart(float value)
{
    if (!std::isfinite(value) || value <= 0.0f) {
        return 0;
    }
    // float(INT_MAX) rounds up to 2147483648, so the test must be >= to catch each value whose
    // conversion to int32_t would be undefined.
    return value >= float(INT_MAX) ? INT_MAX : int32_t(value);
}

int32_t GetTacticalDistance(const CTacticalUnit& a, const CTacticalUnit& b)
{
    return a.GetDistanceTo(&b, CBasicGameObject::METRIC_CHEBYSHEV);
}

// Rounds down, so a unit with 1 of 300 hit points reports 0 while still alive. A maximum of zero
// or less counts as full health and avoids the division.
int32_t GetTacticalHealthPercent(const CTacticalUnit& unit)
{
    const int32_t maximum = unit.GetMaxHitPoints();
    if (maximum <= 0) {
        return 100;
    }
    // The product is taken in 64 bits because hit points times 100 could overflow 32.
    return int32_t(int64_t(unit.GetHitPoints()) * 100 / maximum);
}

bool IsTacticalWildSide(int32_t owner)
{
    const CWorld* world = GetWorld();
    return world != nullptr && owner >= 0 &&
           (world->IsWildCreaturesPlayer(owner) != 0 || owner == world->WildlandsPlayerIndex);
}

// One is added before the fraction is dropped: 7.4 mana gives 8, and an empty store gives 1. Only
// a missing world or player, or an amount of -1 or less, can end at 0.
int32_t GetTacticalManaBudget(int32_t owner)
{
    const CWorld* world = GetWorld();
    const CPlayer* player = world != nullptr ? world->GetPlayer(owner) : nullptr;
    return player != nullptr ? TacticalWholePart(player->GetResourceAmount("Mana") + 1.0f) : 0;
}

void CollectEnemyTacticalUnits(std::vector<CTacticalUnit*>& out, int32_t player)
{
    CollectTacticalUnitsBySide(out, player, false);
}

void CollectOwnTacticalUnits(std::vector<CTacticalUnit*>& out, int32_t player)
{
    CollectTacticalUnitsBySide(out, player, true);
}

int32_t CountRangedTacticalUnits(int32_t player)
{
    std::vector<CTacticalUnit*> own;
    CollectOwnTacticalUnits(own, player);
    return int32_t(std::count_if(own.begin(), own.end(),
                                 [](const CTacticalUnit* unit) { return unit->HasRangedWeapon() != 0; }));
}

// Returns null when there is no battle or no living unit of another owner, so callers must test
// the result.
CTacticalUnit* FindNearestEnemyTacticalUnit(const CTacticalUnit& unit)
{
    std::vector<CTacticalUnit*> enemies;
    CollectEnemyTacticalUnits(enemies, unit.CBasicGameObject::GetOwner());
    CTacticalUnit* nearest = nullptr;
    int32_t best = INT_MAX;
    for (CTacticalUnit* enemy : enemies) {
        if (CWorld::IsCloserThan(unit.CBasicGameObject::GetTileX(), unit.CBasicGameObject::GetTileY(),
                                 enemy->CBasicGameObject::GetTileX(), enemy->CBasicGameObject::GetTileY(),
                                 best) != 0) {
            nearest = enemy;
        }
    }
    return nearest;
}

// A champion of level 4 scores 5 + 4 + 2 = 11, or 9 when not free to act. Sovereign is tested
// first, so a unit that is both gets 10 and not 15. Without a world unit the answer is -1.
int32_t GetTacticalUnitImportance(const CTacticalUnit& unit)
{
    const CUnit* world = unit.GetWorldUnit();
    if (world == nullptr) {
        return -1;
    }
    int32_t importance = world->IsSovereign() ? 10 : (world->IsChampion() ? 5 : 0);
    importance += world->GetLevel() + 2;
    if (!CPlayer::IsUnitFreeToAct(*world)) {
        importance -= 2;
    }
    return importance;
}

// Each spell returned carries a reference the caller must give back, for instance through
// ReleaseTacticalSpells. The list is cleared without releasing, so it must not arrive still
// holding references.
void CollectTacticalSpells(std::vector<CSpellDef*>& out, const CTacticalUnit& unit, int32_t subClass)
{
    out.clear();
    const CUnit* world = unit.GetWorldUnit();
    if (world == nullptr || !CPlayer::IsUnitFreeToAct(*world)) {
        return;
    }
    std::vector<CSpellDef*> spells;
    world->GetCastableSpells(spells);
    for (CSpellDef* spell : spells) {
        if (spell != nullptr && IsTacticalSpellType(*spell) &&
            (subClass == TACTICAL_SUBCLASS_ANY || spell->GetSpellSubClass() == subClass)) {
            out.push_back(spell);
        } else if (spell != nullptr) {
            // GetCastableSpells hands over a reference with each spell; those filtered out are
            // given back here or they would leak.
            spell->Release();
        }
    }
}

// The class is tested only when any subclass will do. Given a specific subclass, that alone
// decides, unlike in CollectDefensiveSpells, where both must match.
void CollectOffensiveSpells(std::vector<CSpellDef*>& out, const CTacticalUnit& unit, int32_t subClass)
{
    CollectTacticalSpells(out, unit, TACTICAL_SUBCLASS_ANY);
    std::vector<CSpellDef*> kept;
    for (CSpellDef* spell : out) {
        const bool keep = subClass == TACTICAL_SUBCLASS_ANY
                              ? spell->GetSpellClass() == STacticalSpellCodes::CLASS_OFFENSIVE
                              : spell->GetSpellSubClass() == subClass;
        if (keep) {
            kept.push_back(spell);
        } else {
            spell->Release();
        }
    }
    // By now every old entry has either moved to kept or been released, so the swapped-out
    // pointers can be dropped without another Release.
    out.swap(kept);
}

void CollectDefensiveSpells(std::vector<CSpellDef*>& out, const CTacticalUnit& unit, int32_t subClass)
{
    CollectTacticalSpells(out, unit, TACTICAL_SUBCLASS_ANY);
    std::vector<CSpellDef*> kept;
    for (CSpellDef* spell : out) {
        if (spell->GetSpellClass() == STacticalSpellCodes::CLASS_DEFENSIVE &&
            (subClass == TACTICAL_SUBCLASS_ANY || spell->GetSpellSubClass() == subClass)) {
            kept.push_back(spell);
        } else {
            spell->Release();
        }
    }
    out.swap(kept);
}

// Unlike CollectTacticalSpells, this applies no free-to-act test and no filter by type or
// subclass.
void CollectTacticalAbilitySpells(std::vector<CSpellDef*>& out, const CTacticalUnit& unit)
{
    out.clear();
    const CUnit* world = unit.GetWorldUnit();
    if (world == nullptr) {
        return;
    }
    std::set<CSpellDef*> abilities;
    world->CollectCombatAbilitySpells(abilities);
    out.assign(abilities.begin(), abilities.end());
    // The set is ordered by address, which differs from run to run.
    std::sort(out.begin(), out.end(), [](const CSpellDef* a, const CSpellDef* b) {
        return std::string(a->GetInternalName()) < std::string(b->GetInternalName());
    });
}

// Passing -1, -1 asks whether the spell can be cast at all, without a tile. Rejected spells are
// released, so the list must own a reference to each entry and hold no nulls.
void RemoveUncastableSpells(std::vector<CSpellDef*>& spells, const CTacticalUnit& unit, int32_t x, int32_t y)
{
    std::vector<CSpellDef*> kept;
    for (CSpellDef* spell : spells) {
        int32_t tx = x;
        int32_t ty = y;
        // A self spell is tested at the caster's tile whatever was passed: for a caster at 4,7
        // even -1, -1 becomes 4,7 and takes the CanCastSpellAt path.
        if (spell->GetSpellTargetType() == STacticalSpellCodes::TARGET_SELF) {
            tx = unit.CBasicGameObject::GetTileX();
            ty = unit.CBasicGameObject::GetTileY();
        }
        const int32_t castable = tx == -1 && ty == -1 ? unit.CanCastTacticalSpell(spell, nullptr)
                                                      : unit.CanCastSpellAt(tx, ty, spell, nullptr, 0);
        if (castable != 0) {
            kept.push_back(spell);
        } else {
            spell->Release();
        }
    }
    spells.swap(kept);
}

void ReleaseTacticalSpells(std::vector<CSpellDef*>& spells)
{
    for (CSpellDef* spell : spells) {
        if (spell != nullptr) {
            spell->Release();
        }
    }
    // Clearing makes a second call harmless, as no pointer is left to be released twice.
    spells.clear();
}
