#pragma once

#include "engine/Core/ICoreUnknown.h"

#include <cstdint>

class CSceneNode;

// The interface of a group of character models (a unit's figures on the
// tactical map), answered for this id.
constexpr uint32_t IID_MULTI_CHARACTER_GRAPHIC = 45;

// A group of character models: where its figures stand (a badge attached
// to the group follows its first one) and, for a troop thrown back, moving
// one of them.
class IMultiCharacterGraphic : public ICoreUnknown
{
public:
    // Copies the three floats of the character's position (the group's
    // space) and returns 1; 0 with out untouched when index is not below the
    // character count or out is null.
    virtual int32_t GetCharacterPosition(uint32_t index, float* out) const = 0;
    // Moves the character (three floats, the group's space); 1 when moved.
    // 0 by default: a group that cannot move its figures leaves them.
    virtual int32_t SetCharacterPosition(uint32_t /*index*/, const float* /*position*/) { return 0; }
    // Borrowed; the character's own node, null by default and outside the
    // count.
    virtual CSceneNode* GetCharacter(uint32_t /*index*/) const { return nullptr; }

protected:
    ~IMultiCharacterGraphic() override = default;
};
