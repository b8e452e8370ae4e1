/*
 * Starts the on-kill modifiers of the spell behind a modifier instance once its target's battle
 * unit is down. The spell is found again by the instance's source name, then each modifier becomes
 * a new instance that is either placed on the tile or applied there at once.
 */
#include "game/World/SpellKillFollowUps.h"

#include "engine/Core/SmartPtr.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/Unit.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/Spells/TacticalSpellCasting.h"

void RunSpellKillFollowUps(COrvaneGameModifierInstance& instance, CUnit& target, bool tileEntriesStay)
{
    auto* dead = dynamic_cast<CTacticalUnit*>(target.GetTacticalUnit());
    auto* caster = dynamic_cast<CTacticalUnit*>(instance.GetActingTacticalUnit());
    CSpellRepository* repository = GetSpellRepository();
    // The source type is checked because the source name is looked up among the spells below,
    // which makes sense only for an instance that came from a spell.
    if (dead == nullptr || caster == nullptr || repository == nullptr || dead->GetHitPoints() > 0 ||
        instance.GetSourceType() != CSpellDef::TYPE_ID) {
        return;
    }
    CTacticalBattle* battle = dead->GetBattle();
    SmartPtr<CSpellDef> spell;
    spell.Attach(repository->FindSpell(instance.GetSourceName().c_str()));
    if (battle == nullptr || spell.Get() == nullptr) {
        return;
    }
    // Held: a follow-up may end the battle unit's part in the battle.
    SmartPtr<CTacticalUnit> held(dead);
    // Read before the loop, so every follow-up lands where the unit fell even if an earlier one
    // changes its position.
    const int32_t x = dead->CBasicGameObject::GetTileX();
    const int32_t y = dead->CBasicGameObject::GetTileY();
    for (const CDataDefObject* definition : spell->GetOnKillModifiers()) {
        const auto* modifier = dynamic_cast<const COrvaneGameModifier*>(definition);
        // A definition of another kind is passed over without stopping the ones after it.
        if (modifier == nullptr) {
            continue;
        }
        SmartPtr<COrvaneGameModifierInstance> followUp;
        followUp.Attach(CreateTacticalSpellModifierInstance(modifier, *spell.Get(), *caster, dead));
        if (followUp.Get() == nullptr) {
            continue;
        }
        // Both conditions are needed: without tileEntriesStay, even a modifier flagged for the
        // tile is applied at once.
        if (tileEntriesStay && modifier->ApplyToTile != 0) {
            battle->PlaceGameModifierOnTile(*followUp.Get(), x, y);
        } else {
            battle->ApplyGameModifierAtTile(*followUp.Get(), x, y);
        }
    }
}
