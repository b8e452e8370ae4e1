#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Core/SmartPtr.h"

class CAnimationController;
class CKeyFramedAnimationSet;

// An animation controller object's native face, answered for
// GFXIID_ANIMATION_CONTROLLER9.
class IGFXAnimationController9 : public ICoreUnknown
{
public:
    virtual SmartPtr<CAnimationController> GetNativeController() = 0;
};
