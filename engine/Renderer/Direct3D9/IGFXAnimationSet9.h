#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Core/SmartPtr.h"

class CKeyFramedAnimationSet;

// An animation set object's native face, answered for GFXIID_ANIMATION_SET9:
// the set a controller plays.
class IGFXAnimationSet9 : public ICoreUnknown
{
public:
    virtual SmartPtr<CKeyFramedAnimationSet> GetNativeSet() = 0;
};
