#include "engine/AttachedEffectList.h"

CAttachedEffectList::~CAttachedEffectList()
{
    IEffectManager* manager = GetEffectManager();
    if (manager == nullptr) {
        return;
    }
    for (EffectHandle effect : m_Effects) {
        manager->RemoveEffect(effect);
    }
}

void CAttachedEffectList::Add(EffectHandle effect)
{
    if (effect != 0) {
        m_Effects.push_back(effect);
    }
}

void CAttachedEffectList::SetAllEffectsState(int32_t state)
{
    m_State = state;
    IEffectManager* manager = GetEffectManager();
    if (manager == nullptr) {
        return;
    }
    for (EffectHandle effect : m_Effects) {
        manager->SetEffectState(effect, state);
    }
}

void CAttachedEffectList::Clear()
{
    m_Effects.clear();
}
