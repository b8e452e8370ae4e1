/*
 * Ties each effect component to its effect by one counted reference, taken in the constructor and
 * given back once in DetachEffect. The effect's pointer also leads to the runtime, so a detached
 * component has neither.
 */
#include "engine/Renderer/Direct3D9/D3D9GFXEffectComponent.h"

#include "engine/Renderer/Direct3D9/D3D9GFXEffect.h"
#include "engine/Renderer/IGFXEffect.h"

template <class TEngine, class T9>
CGFXEffectComponentImpl<TEngine, T9>::CGFXEffectComponentImpl(uint32_t kind, uint32_t interfaceId,
                                                              CGFXEffect9* effect, GFXEffectHandle handle)
    : m_Kind(kind), m_InterfaceId(interfaceId), m_Effect(effect), m_Handle(handle)
{
    if (m_Effect != nullptr) {
        m_Effect->AddRef();
    }
}

template <class TEngine, class T9>
void CGFXEffectComponentImpl<TEngine, T9>::DetachEffect()
{
    // Kept in a local because the member is cleared before the effect is last used. A second call
    // finds null and does nothing, so the destructor may follow an explicit detach.
    CGFXEffect9* effect = m_Effect;
    if (effect == nullptr) {
        return;
    }
    // Forgotten before the release, which may destroy the effect and with it
    // the tables that lead back here.
    m_Effect = nullptr;
    // The effect must hear of this before the Release below, which may destroy it. Clearing the
    // flag lets the table reference be reported only once.
    if (m_InTable) {
        m_InTable = false;
        effect->OnComponentDetached();
    }
    effect->Release();
}

template <class TEngine, class T9>
CGFXEffectRuntime* CGFXEffectComponentImpl<TEngine, T9>::GetRuntime() const
{
    return m_Effect != nullptr ? m_Effect->GetRuntime() : nullptr;
}

// The member bodies above are visible in this .cpp only, so another component kind needs its own
// instantiation here to link.
template class CGFXEffectComponentImpl<IGFXEffectParameter, IGFXEffectParameter9>;
template class CGFXEffectComponentImpl<IGFXEffectTechnique, IGFXEffectTechnique9>;
template class CGFXEffectComponentImpl<IGFXEffectPass, IGFXEffectPass9>;
