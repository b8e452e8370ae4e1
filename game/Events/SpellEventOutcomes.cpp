/*
 * Decides by rolling what a spell cast does to each unit it reaches, and answers whether a unit
 * escaped it. ComputeOutcomes looks the spell up, takes the caster from the running battle or from
 * the world, gathers the reached units into one list and rolls each living one as often as the
 * caster has troops. The combined results land in the record's outcome map, keyed by unit id,
 * which IsSpellTargetAvoided reads. The map is emptied first, so an early return leaves no
 * outcomes behind.
 */
#include "game/Events/SpellEventRecords.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Battle/AttackRolls.h"
#include "game/Battle/DamageResult.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Objects/Unit.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/Spells/TacticalSpellCodes.h"
#include "game/World/World.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
using Codes = STacticalSpellCodes;

// One unit the spell reaches: the id its outcome is kept under and the
// world unit whose stats the rolls read.
struct SReachedUnit
{
    // In a tactical cast this is the tactical unit's id, not one asked of the world unit beside
    // it; in a world cast both come from the same unit.
    int32_t id;
    CUnit* unit;   // borrowed from the battle or the collecting list
};

// The square of tiles within the spell's radius of the tile, the radius cut
// to a whole number and kept within the map's size.
int32_t OutcomeReach(const CSpellDef& spell, int32_t mapSize)
{
    const float radius = spell.GetRadius();
    // Written as a negated comparison so that a NaN radius also ends here; 0 leaves the target
    // tile alone.
    if (!(radius > 0.0f)) {
        return 0;
    }
    // The cap comes before the conversion, so a huge radius cannot overflow the integer. With a
    // map size of 40, radius 2.7 gives 2, a square of 5 by 5 tiles, and radius 500 gives 40.
    return int32_t(std::min(radius, float(std::max(mapSize, 0))));
}

bool IsWholeArmyTarget(int32_t type)
{
    return type == Codes::TARGET_ALL_ENEMY_UNITS || type == Codes::TARGET_ALL_FRIENDLY_UNITS ||
           type == Codes::TARGET_ALL_FRIENDLY_SUMMONED_UNITS;
}

// The live tactical units the spell reaches on the battle map.
void CollectTacticalReach(const CTacticalBattle& battle, const CTacticalUnit& caster, const CSpellDef& spell,
                          int32_t x, int32_t y, std::vector<SReachedUnit>& out)
{
    const int32_t type = spell.GetSpellTargetType();
    if (IsWholeArmyTarget(type)) {
        for (CTacticalUnit* unit : battle.GetUnits()) {
            if (unit == nullptr || unit->IsDestroyed() != 0 || !unit->IsRegistered()) {
                continue;
            }
            const bool own = unit->GetOwner() == caster.GetOwner();
            // For the enemy type ownership alone decides; for the summoned-only type an own unit
            // that was not summoned stays out. The target tile plays no part in either.
            const bool reached = type == Codes::TARGET_ALL_ENEMY_UNITS
                                     ? !own
                                     : own && (type != Codes::TARGET_ALL_FRIENDLY_SUMMONED_UNITS ||
                                               unit->IsSummoned() != 0);
            if (reached) {
                out.push_back({unit->GetObjectID(), unit->GetWorldUnit()});
            }
        }
        return;
    }
    const int32_t reach = OutcomeReach(spell, battle.GetWidth() + battle.GetHeight());
    std::vector<CTacticalUnit*> onTile;
    for (int32_t ty = y - reach; ty <= y + reach; ++ty) {
        for (int32_t tx = x - reach; tx <= x + reach; ++tx) {
            onTile.clear();
            battle.CollectTacticalUnitsAtTile(tx, ty, onTile);
            for (CTacticalUnit* unit : onTile) {
                out.push_back({unit->GetObjectID(), unit->GetWorldUnit()});
            }
        }
    }
}

// The result type in the log's words.
const char* OutcomeName(int32_t outcome)
{
    static const char* const NAMES[] = {"Normal", "Effective", "Resist", "Dodge", "Miss",
                                        "Absorb", "Immune",    "Heal",   "Ping"};
    // The bounds check keeps -1 and values past 8 from indexing the table; both print as None.
    return outcome >= 0 && outcome < int32_t(sizeof(NAMES) / sizeof(NAMES[0])) ? NAMES[outcome] : "None";
}

// One roll of the spell at the target, the result type it came to.
int32_t RollOutcomeOnce(const CSpellDef& spell, CUnit* caster, CUnit* target)
{
    // A fresh result per roll, so nothing carries over from one troop's roll to the next.
    SDamageResult result;
    InitDamageResultForAttack(result, 0, &spell);
    if (spell.IsRangedAttack() != 0) {
        RollHit(caster, target, result, 1);
    } else {
        RollSpellHit(&spell, caster, target, result);
    }
    return result.resultType;
}
} // namespace

void CEventData_SpellEvent::ComputeOutcomes()
{
    m_Outcomes.clear();
    CSpellRepository* repository = GetSpellRepository();
    SmartPtr<CSpellDef> spell;
    if (repository != nullptr && !m_SpellName.empty()) {
        spell.Attach(repository->FindSpell(m_SpellName.c_str()));
    }
    if (!spell) {
        return;
    }
    std::vector<SReachedUnit> reached;
    // The world units collected below, each held until the rolls are done.
    std::vector<CUnit*> held;
    SmartPtr<CUnit> worldCaster;
    CUnit* casterUnit = nullptr;
    int32_t rolls = 1;
    if (IsTacticalCast()) {
        CTacticalBattle* battle = GetTacticalBattle();
        const CTacticalUnit* caster =
            battle != nullptr && battle->IsSetUp() != 0 ? battle->GetTacticalUnitByID(m_CasterID) : nullptr;
        if (caster == nullptr || caster->GetWorldUnit() == nullptr) {
            return;
        }
        casterUnit = caster->GetWorldUnit();
        rolls = caster->GetTroopCount();
        CollectTacticalReach(*battle, *caster, *spell, m_X, m_Y, reached);
    } else {
        CWorld* world = GetWorld();
        if (world == nullptr) {
            return;
        }
        worldCaster.Attach(world->GetUnitByID(m_CasterID));
        if (!worldCaster) {
            return;
        }
        casterUnit = worldCaster.Get();
        rolls = casterUnit->GetTroopCount();
        const int32_t reach = OutcomeReach(*spell, std::max(world->GetMapWidth(), world->GetMapHeight()));
        for (int32_t ty = m_Y - reach; ty <= m_Y + reach; ++ty) {
            for (int32_t tx = m_X - reach; tx <= m_X + reach; ++tx) {
                // Each unit collected here is released by the loop at the end, so no return may be
                // placed between these two points.
                world->CollectUnitsAtTile(tx, ty, held, false);
            }
        }
        for (CUnit* unit : held) {
            reached.push_back({unit->GetObjectID(), unit});
        }
    }
    // A caster with a troop count of 0 or less still rolls once, so that no living target is left
    // without a result to combine.
    rolls = std::max(rolls, 1);
    for (const SReachedUnit& target : reached) {
        if (target.unit == nullptr || target.unit->IsDestroyed()) {
            continue;
        }
        CResultTypeFlags marked;
        for (int32_t roll = 0; roll < rolls; ++roll) {
            marked.Set(RollOutcomeOnce(*spell, casterUnit, target.unit));
        }
        // Keyed by id, so a unit listed twice keeps its last result.
        m_Outcomes[target.id] = marked.Combine();
        EchoDebugMessage("Spell %s of unit %d rolled %s (%d) for unit %d", m_SpellName.c_str(), m_CasterID,
                         OutcomeName(m_Outcomes[target.id]), m_Outcomes[target.id], target.id);
    }
    for (CUnit* unit : held) {
        unit->Release();
    }
}

bool CEventData_SpellEvent::IsSpellTargetAvoided(int32_t unitId) const
{
    const auto found = m_Outcomes.find(unitId);
    if (found == m_Outcomes.end()) {
        // A unit the spell has no outcome for has not avoided it.
        return false;
    }
    const int32_t outcome = found->second;
    // In the order of the names above, 3 to 6 are dodge, miss, absorb and immune. A resist, 2,
    // gives false here because IsSpellTargetResisted tests for it.
    return outcome == DAMAGE_RESULT_NONE || (outcome >= DAMAGE_RESULT_DODGE && outcome <= DAMAGE_RESULT_IMMUNE);
}
