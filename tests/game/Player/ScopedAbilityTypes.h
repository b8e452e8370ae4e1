#pragma once

#include "game/Defs/PlayerAbilityType.h"

#include <initializer_list>

// Declares player ability types for one test (a player adjusts only
// declared abilities) and empties the list again afterwards.
class CScopedAbilityTypes
{
public:
    CScopedAbilityTypes(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            if (CPlayerAbilityType* type = FindOrCreatePlayerAbilityType(name)) {
                type->Release();
            }
        }
    }
    ~CScopedAbilityTypes() { DeletePlayerAbilityTypes(); }
    CScopedAbilityTypes(const CScopedAbilityTypes&) = delete;
    CScopedAbilityTypes& operator=(const CScopedAbilityTypes&) = delete;
};
