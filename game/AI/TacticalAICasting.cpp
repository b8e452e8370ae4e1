// Casts the battle makes for a computer's unit without a hand-picked
// target: automatic spells at a random target, and a finished charge
// released on the first unit it may strike.
#include "game/AI/TacticalAI.h"

#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/TacticalSpellCodes.h"

namespace
{
// Self and mass spells need no target: they are cast at the caster.
bool IsCastAtCaster(const CSpellDef& spell)
{
    // TARGET_RANDOM_ENEMY_UNIT counts here too, so both cast functions below hand such a spell to
    // the caster instead of picking an enemy themselves.
    switch (spell.GetSpellTargetType()) {
    case STacticalSpellCodes::TARGET_ALL_FRIENDLY_UNITS:
    case STacticalSpellCodes::TARGET_ALL_FRIENDLY_SUMMONED_UNITS:
    case STacticalSpellCodes::TARGET_ALL_ENEMY_UNITS:
    case STacticalSpellCodes::TARGET_RANDOM_ENEMY_UNIT:
    case STacticalSpellCodes::TARGET_SELF:
        return true;
    default:
        return false;
    }
}

// Keeps the candidates within maxDistance of the unit, where -1 means no limit, then draws one
// with a single roll. When nothing is kept it gives null and makes no roll.
CTacticalUnit* PickRandomWithin(const CTacticalUnit& unit, std::vector<CTacticalUnit*>& candidates,
                                int32_t maxDistance)
{
    std::vector<CTacticalUnit*> kept;
    for (CTacticalUnit* candidate : candidates) {
        if (maxDistance == -1 || GetTacticalDistance(unit, *candidate) <= maxDistance) {
            kept.push_back(candidate);
        }
    }
    if (kept.empty()) {
        return nullptr;
    }
    // The roll is the index itself, so TacticalRoll(n) has to give 0 to n - 1: three kept units
    // use 0, 1 or 2.
    return kept[size_t(TacticalRoll(int32_t(kept.size())))];
}
} // namespace

CTacticalUnit* PickRandomEnemyInRange(const CTacticalUnit& unit, int32_t maxDistance)
{
    std::vector<CTacticalUnit*> enemies;
    CollectEnemyTacticalUnits(enemies, unit.CBasicGameObject::GetOwner());
    return PickRandomWithin(unit, enemies, maxDistance);
}

CTacticalUnit* PickRandomFriendInRange(const CTacticalUnit& unit, int32_t maxDistance)
{
    std::vector<CTacticalUnit*> friends;
    CollectOwnTacticalUnits(friends, unit.CBasicGameObject::GetOwner());
    return PickRandomWithin(unit, friends, maxDistance);
}

// A spell class that is neither offensive nor defensive, or a side with nobody to pick, leaves the
// target null, and 0 comes back without a cast.
int32_t CastSpellAtRandomTarget(CSpellDef& spell, CTacticalUnit& caster)
{
    CTacticalUnit* target = nullptr;
    if (IsCastAtCaster(spell)) {
        target = &caster;
    } else if (spell.GetSpellClass() == STacticalSpellCodes::CLASS_OFFENSIVE) {
        target = PickRandomEnemyInRange(caster, -1);
    } else if (spell.GetSpellClass() == STacticalSpellCodes::CLASS_DEFENSIVE) {
        target = PickRandomFriendInRange(caster, -1);
    }
    return target != nullptr ? caster.CastTacticalSpellAtObject(target, &spell, 0, 0) : 0;
}

int32_t AutoCastTacticalSpell(CSpellDef& spell, CTacticalUnit& caster)
{
    if (IsCastAtCaster(spell)) {
        return caster.CastTacticalSpellAtObject(&caster, &spell, 1, 0);
    }
    CTacticalBattle* battle = GetTacticalBattle();
    if (battle == nullptr) {
        return 0;
    }
    // A copy: the cast may change the battle's list.
    const std::vector<CTacticalUnit*> units = battle->GetUnits();
    // Unlike CastSpellAtRandomTarget, nothing is drawn here: the first living unit in battle order
    // that passes ValidatesTacticalTarget takes the spell, and the search ends there.
    for (CTacticalUnit* unit : units) {
        if (unit != nullptr && !unit->CBasicGameObject::IsDestroyed() && unit->GetWorldUnit() != nullptr &&
            ValidatesTacticalTarget(spell, caster, *unit)) {
            return caster.CastTacticalSpellAtObject(unit, &spell, 1, 0);
        }
    }
    // Reached when no unit passed: the charge is cancelled, as there is nobody to release it on.
    // Without a battle the early return above comes first.
    battle->CancelChargingSpell(&caster);
    return 0;
}
