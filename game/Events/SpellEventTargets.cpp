/*
 * Applies a spell cast to its targets and gives lasting enchantments to the owners of the casting
 * units. ApplyEnchantments leads: it runs ApplyTargets once, then resolves the units by index and
 * passes them to GiveEnchantmentToOwner. The enchantments are built from the same target list that
 * was just applied.
 */
#include "game/Events/SpellEventRecords.h"

#include "engine/Core/SmartPtr.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Spells/ActiveEnchantment.h"
#include "game/Spells/EnchantmentTarget.h"
#include "game/Spells/SpellDef.h"
#include "game/World/World.h"

int32_t CEventData_SpellEvent::ApplyTargets()
{
    if (m_Targets.empty()) {
        return 0;
    }
    for (const auto& target : m_Targets) {
        target->Apply();
    }
    return 1;
}

void CEventData_SpellEvent::GiveEnchantmentToOwner(CSpellDef& spell, const CUnit& unit) const
{
    CWorld* world = GetWorld();
    if (world == nullptr || spell.HasLastingEffect() == 0) {
        return;
    }
    CActiveEnchantment* enchantment = CActiveEnchantment::CreateFromCast(m_Targets, &spell, unit.GetObjectID());
    if (enchantment != nullptr) {
        // The player takes its own reference when it keeps it.
        if (CPlayer* player = world->GetPlayer(unit.GetOwner())) {
            player->AddEnchantment(enchantment);
        }
        // Runs with or without a player, so the reference held here is dropped either way.
        enchantment->Release();
    }
}

CUnit* CEventData_UnitCastSpell::GetAffectedUnit(uint32_t index) const
{
    const CWorld* world = GetWorld();
    if (world == nullptr || index >= GetAffectedUnitCount()) {
        return nullptr;
    }
    // With no caster list the index just has to pass the bound; the single caster id answers.
    return world->GetUnitByID(m_Casters.empty() ? GetCasterID() : m_Casters[index]);
}

int32_t CEventData_UnitCastSpell::ApplyEnchantments(CSpellDef& spell)
{
    const int32_t applied = ApplyTargets();
    for (uint32_t index = 0; index < GetAffectedUnitCount(); ++index) {
        SmartPtr<CUnit> unit;
        unit.Attach(GetAffectedUnit(index));
        if (unit) {
            GiveEnchantmentToOwner(spell, *unit);
        }
    }
    // Tells whether there were targets, not whether a unit got an enchantment.
    return applied;
}
