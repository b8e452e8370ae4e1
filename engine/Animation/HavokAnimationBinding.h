#pragma once

#include "engine/Animation/IAnimationBinding.h"
#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Core/SmartPtr.h"

// The wrapper of one kit animation binding and of the animation it binds.
//
// Threads: the thread that animates the node.
class CHavokAnimationBinding : public CCoreUnknownImpl<IAnimationBinding, IHavokAnimationBinding>
{
public:
    // Adds a kit reference to the binding and holds the animation (either
    // may be null).
    CHavokAnimationBinding(platform::anim::CAnimBinding* binding, ISkeletalAnimation* animation);

    // Id 115 only.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    bool Initialize() override;
    ISkeletalAnimation* GetSkeletalAnimation() override;
    void SetFileReader(IAnimationHKBFileReader* reader) override;
    platform::anim::CAnimBinding* GetHavokObject() override;

protected:
    ~CHavokAnimationBinding() override;

private:
    SmartPtr<ISkeletalAnimation> m_Animation;
    platform::anim::CAnimBinding* m_Binding;   // one kit reference; null once forgotten
    SmartPtr<IAnimationHKBFileReader> m_FileReader;
};
