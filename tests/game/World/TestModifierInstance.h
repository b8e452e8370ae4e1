#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Spells/OrvaneGameModifierInstance.h"

#include <utility>
#include <vector>

class CUnit;

// An instance of a game modifier named "Mod_Test" with the given fields, as
// the world's modifier tests apply them; caster becomes its acting unit.
inline SmartPtr<COrvaneGameModifierInstance> TestInstance(const std::vector<std::pair<const char*, const char*>>& fields,
                                                          CUnit* caster = nullptr)
{
    SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
    modifier->SetInternalName("Mod_Test", 1);
    for (const auto& [tag, text] : fields) {
        modifier->SetField(tag, text);
    }
    SmartPtr<COrvaneGameModifierInstance> instance;
    instance.Attach(CreateGameModifierInstance(modifier.Get()));
    if (caster != nullptr) {
        instance->SetActingUnit(caster);
    }
    return instance;
}
