/*
 * Ties a kit binding to its engine animation and to the file reader its data depend on. The order
 * of calls matters: SetFileReader has to come before Initialize, which otherwise gives up the kit
 * binding.
 */
#include "engine/Animation/HavokAnimationBinding.h"

#include "engine/Animation/AnimationInterfaceIds.h"
#include "engine/Animation/IAnimationHKBFileReader.h"
#include "engine/Animation/ISkeletalAnimation.h"
#include "platform/anim/AnimBindings.h"

CHavokAnimationBinding::CHavokAnimationBinding(platform::anim::CAnimBinding* binding, ISkeletalAnimation* animation)
    : m_Animation(animation), m_Binding(platform::anim::AddAnimReference(binding))
{
}

CHavokAnimationBinding::~CHavokAnimationBinding()
{
    platform::anim::RemoveAnimReference(m_Binding);
}

// A successful query adds a reference that the caller must release; an unknown id nulls the
// output.
bool CHavokAnimationBinding::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId != ANIMIID_HAVOK_ANIMATION_BINDING) {
        *out = nullptr;
        return false;
    }
    *out = static_cast<IHavokAnimationBinding*>(this);
    AddRef();
    return true;
}

bool CHavokAnimationBinding::Initialize()
{
    if (m_FileReader.Get() == nullptr) {
        // The kit data go with the file's reader; without it none are kept.
        platform::anim::RemoveAnimReference(m_Binding);
    }
    return true;
}

// Returned with a reference for the caller, or null when no animation was given.
ISkeletalAnimation* CHavokAnimationBinding::GetSkeletalAnimation()
{
    if (m_Animation.Get() != nullptr) {
        m_Animation->AddRef();
    }
    return m_Animation.Get();
}

void CHavokAnimationBinding::SetFileReader(IAnimationHKBFileReader* reader)
{
    m_FileReader = reader;
}

// The caller receives its own kit reference and must remove it.
platform::anim::CAnimBinding* CHavokAnimationBinding::GetHavokObject()
{
    return platform::anim::AddAnimReference(m_Binding);
}
