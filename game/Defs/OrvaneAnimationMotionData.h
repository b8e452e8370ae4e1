#pragma once

#include "engine/Animation/AnimationMotionData.h"

// The game's root motion of an animation: what an animation definition's
// "DeltaX", "DeltaY", "DeltaZ" and "PlaybackSpeedModifier" say, and what the
// unit animation driver asks an animated model for to pace a unit's walk.
// Adds nothing to the engine's record; the type says whose it is.
class COrvaneAnimationMotionData : public CAnimationMotionData
{
};
