// The computer player's choice of a city for a strategic spell.
#include "game/AI/AISkeleton.h"

#include "game/City/City.h"
#include "game/Spells/SpellDef.h"

CCity* CAISkeleton::ChooseStrategicSpellCity(const CSpellDef* spell) const
{
    if (spell == nullptr) {
        return nullptr;
    }
    const uint32_t count = GetNumCities();
    for (uint32_t i = 0; i < count; ++i) {
        CCity* city = GetCityByIndex(i);   // a reference
        if (city == nullptr) {
            continue;
        }
        // A city carries as many of its owner's enchantments as it yields
        // essence, unless the spell stacks.
        const double essence = city->GetFloatValue("TileYieldEssence", 0.0);
        const bool room = double(CountEnchantmentsOnCity(city)) < essence || spell->CanStack() != 0;
        if (room && !city->HasSpellModifier(spell)) {
            return city;
        }
        city->Release();
    }
    return nullptr;
}
