#include "game/Spells/SpellModifierFacts.h"

#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/GenericDataDef.h"
#include "platform/os/AsciiText.h"

namespace
{
// The last value of a field, or null.
const char* FindLastModifierField(const CGenericDataDef& modifier, const char* name)
{
    const char* value = nullptr;
    for (const CGenericDataDef::SEntry& entry : modifier.GetEntries()) {
        if (entry.child == nullptr && entry.name == name) {
            value = entry.value.c_str();
        }
    }
    return value;
}

// "false" 0 and "true" 1 in any letter case, else a non-zero number.
int32_t ParseModifierPerTurn(const char* text)
{
    if (text == nullptr) {
        return 0;
    }
    if (platform::EqualsNoCase(text, "false")) {
        return 0;
    }
    if (platform::EqualsNoCase(text, "true")) {
        return 1;
    }
    return ParseDefInt(text) != 0 ? 1 : 0;
}
} // namespace

SSpellModifierFacts ReadSpellModifierFacts(const CDataDefObject* modifier)
{
    SSpellModifierFacts facts;
    const auto* generic = dynamic_cast<const CGenericDataDef*>(modifier);
    if (generic == nullptr) {
        return facts;
    }
    facts.modType = DefText(FindLastModifierField(*generic, "ModType"));
    facts.attribute = DefText(FindLastModifierField(*generic, "Attribute"));
    facts.duration = ParseDefInt(FindLastModifierField(*generic, "Duration"));
    facts.perTurn = ParseModifierPerTurn(FindLastModifierField(*generic, "PerTurn"));
    facts.isForSpellResist = ParseDefInt(FindLastModifierField(*generic, "IsForSpellResist"));
    facts.applyIfSpellTargetKilled = ParseDefInt(FindLastModifierField(*generic, "ApplyIfSpellTargetKilled"));
    facts.targetsUnitsOrCities = platform::EqualsNoCase(facts.modType, "unit") ||
                                 platform::EqualsNoCase(facts.modType, "city") ||
                                 platform::EqualsNoCase(facts.modType, "CityDefenseSummon");
    return facts;
}
