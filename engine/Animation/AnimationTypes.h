#pragma once

#include "platform/anim/AnimTransform.h"

#include <cstdint>
#include <string>

// A bone transform: twelve floats, translation (x, y, z, w), rotation as a
// unit quaternion (x, y, z, w), scale (x, y, z, w); arrays of them are
// indexed by bone. The kit's record is the same layout, so arrays pass
// between the two without conversion.
using SBoneTransform = platform::anim::SQsTransform;

// An annotation an animation crosses: its local time in the animation, its
// text and the bone its track drives (-1 for none or without a binding).
struct SAnimationAnnotation
{
    float time = 0.0f;
    std::string text;
    int16_t boneIndex = -1;
};
