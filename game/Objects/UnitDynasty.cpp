/*
 * Works out how many children a unit may have: a base from the game's constants, or 4 without
 * them, plus what its type's and abilities' modifiers add.
 */
#include "game/Objects/Unit.h"

#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "platform/os/AsciiText.h"

#include <vector>

int32_t CUnit::GetMaxChildren() const
{
    const COrvaneDefs* defs = GetGlobalDefs();
    int32_t count = defs != nullptr ? defs->Dynasty_MaxNumChildren : 4;
    std::vector<COrvaneGameModifier*> modifiers;
    GetTypeAndAbilityModifiers(modifiers);
    for (COrvaneGameModifier* modifier : modifiers) {
        if (modifier->IsUnitModifier() && platform::EqualsNoCase(modifier->Attribute, "NumberOfChildren")) {
            // Fractions are cut off before adding: 1.9 adds 1.
            count += int32_t(modifier->Value);
        }
        modifier->Release();
    }
    return count;
}
