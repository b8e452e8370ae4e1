#pragma once

#include "engine/Core/ICoreUnknown.h"

class IAnimationHKBFileReader;
class ISkeletalAnimation;

namespace platform::anim
{
class CAnimBinding;
}

// Which bones an animation's tracks drive on a skeleton.
class IAnimationBinding : public ICoreUnknown
{
public:
    // Without a file reader the binding forgets its kit binding (the kit
    // data go with the reader); it still answers GetSkeletalAnimation.
    // Answers true.
    virtual bool Initialize() = 0;
    // With a reference; null without one.
    virtual ISkeletalAnimation* GetSkeletalAnimation() = 0;
    virtual void SetFileReader(IAnimationHKBFileReader* reader) = 0;
};

class IHavokAnimationBinding : public ICoreUnknown
{
public:
    // With a kit reference for the caller; null without a kit binding.
    virtual platform::anim::CAnimBinding* GetHavokObject() = 0;
};
