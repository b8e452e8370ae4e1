#pragma once

#include "engine/Core/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

class CSceneNode;

// A particle graphic a troop member holds while it channels a spell, and
// the effect it was made of (the effect that flies on when it is released).
struct STroopChannelGraphic
{
    CSceneNode* node = nullptr;   // one reference, held by the unit
    std::string effectName;
};

// One soldier model of a tactical unit: where it stands and walks in the
// unit's frame, its own turn against the unit's facing, and whether it is
// shown dead. The troop list's index is the model's index in the unit's
// graphic.
struct STacticalTroop
{
    int32_t shownDead = 0;
    int32_t walking = 0;
    SVector3 position;
    // Only y is used: the troop's own turn in radians against the unit's
    // facing.
    SVector3 facingOffsets;
    SVector3 targetPosition;
    // An effect node on the model; the unit holds one reference on it.
    CSceneNode* attachedEffect = nullptr;
    // The troop member of the attack target this model strikes in the
    // exchange being played; -1 none.
    int32_t targetTroop = -1;
    // The troop member channels a spell; its channel graphics are released
    // first to last, the first being the current one.
    int32_t charging = 0;
    std::vector<STroopChannelGraphic> channelGraphics;
};
