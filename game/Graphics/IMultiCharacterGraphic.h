#pragma once

#include "engine/Core/ICoreUnknown.h"

#include <cstdint>

// The interface of a group of character models (a unit's figures on the
// tactical map), answered for this id.
constexpr uint32_t IID_MULTI_CHARACTER_GRAPHIC = 45;

// What the HUD quads read of a group of character models: where its
// figures stand, so a badge attached to the group follows its first one.
class IMultiCharacterGraphic : public ICoreUnknown
{
public:
    // Copies the three floats of the character's position (the group's
    // space) and returns 1; 0 with out untouched when index is not below the
    // character count or out is null.
    virtual int32_t GetCharacterPosition(uint32_t index, float* out) const = 0;

protected:
    ~IMultiCharacterGraphic() override = default;
};
