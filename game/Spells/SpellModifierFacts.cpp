/*
 * Copies the few modifier fields that callers ask about into a plain struct, so they can work
 * without the modifier class itself.
 */
#include "game/Spells/SpellModifierFacts.h"

#include "game/Defs/OrvaneGameModifier.h"
#include "platform/os/AsciiText.h"

SSpellModifierFacts ReadSpellModifierFacts(const CDataDefObject* child)
{
    SSpellModifierFacts facts;
    const auto* modifier = dynamic_cast<const COrvaneGameModifier*>(child);
    if (modifier == nullptr) {
        // The cast gives null for a null child as well as for another class, so both end here.
        return facts;
    }
    facts.modType = modifier->ModType;
    facts.attribute = modifier->Attribute;
    facts.duration = modifier->Duration;
    // Any non-zero value becomes 1, so a PerTurn of 3 reads as 1.
    facts.perTurn = modifier->PerTurn != 0 ? 1 : 0;
    facts.isForSpellResist = modifier->IsForSpellResist;
    facts.applyIfSpellTargetKilled = modifier->ApplyIfSpellTargetKilled;
    facts.targetsUnitsOrCities = platform::EqualsNoCase(facts.modType, "unit") ||
                                 platform::EqualsNoCase(facts.modType, "city") ||
                                 platform::EqualsNoCase(facts.modType, "CityDefenseSummon");
    return facts;
}
