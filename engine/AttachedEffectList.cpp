/*
 * Keeps a record of an object's effects and passes starts, state changes and removals to the
 * effect manager. The manager is fetched anew for each operation that needs it and may be null, in
 * which case the list's own record still changes. Trigger entries go to the front, loose handles
 * to the back. An entry whose handle is EFFECT_HANDLE_NONE stays in the list but is skipped where
 * handles are used.
 */
#include "engine/AttachedEffectList.h"

#include "engine/EffectTriggerDef.h"

#include <cmath>

CAttachedEffectList::~CAttachedEffectList()
{
    RemoveStartedEffects();
}

void CAttachedEffectList::Add(EffectHandle effect)
{
    if (effect != EFFECT_HANDLE_NONE) {
        m_Effects.push_back(SAttachedEffect{std::string(), std::string(), effect});
    }
}

int CAttachedEffectList::AttachTrigger(const CEffectTriggerDef* trigger, const float position[3], float angle,
                                       float scale)
{
    if (trigger == nullptr) {
        return 0;
    }
    const SEffectTriggerData& data = trigger->GetData();
    // The entry goes in before the manager is asked for, so the trigger stays recorded when
    // nothing can be started.
    m_Effects.insert(m_Effects.begin(), SAttachedEffect{data.effectName, data.name, EFFECT_HANDLE_NONE});
    IEffectManager* manager = GetEffectManager();
    if (manager == nullptr) {
        return 1;
    }
    float start[3];
    float target[3];
    PlaceTrigger(data, position, angle, scale, start, target);
    const float rotation[3] = {0.0f, angle, 0.0f};
    // Object scale 1.5 and trigger scale 2 start the effect at 3; the offsets in start and target
    // carry the object's scale alone.
    m_Effects.front().handle = manager->StartEffect(start, target, rotation, data.effectName.c_str(), m_Scene,
                                                    data.scale * scale, 0.0f, data.indefiniteRepeat, 0,
                                                    EFFECT_HANDLE_NONE, 0);
    return 1;
}

int CAttachedEffectList::AttachTriggers(const std::vector<CEffectTriggerDef*>* triggers, const float position[3],
                                        float angle, float scale)
{
    if (triggers == nullptr) {
        return 0;
    }
    int attached = 0;
    // Each trigger is put at the front, so triggers A, B, C end up as C, B, A.
    for (const CEffectTriggerDef* trigger : *triggers) {
        attached += AttachTrigger(trigger, position, angle, scale);
    }
    return attached;
}

int CAttachedEffectList::AttachSpawnOnCreationTriggers(const std::vector<CEffectTriggerDef*>* triggers,
                                                       const float position[3], float angle, float scale)
{
    if (triggers == nullptr) {
        return 0;
    }
    int attached = 0;
    for (const CEffectTriggerDef* trigger : *triggers) {
        if (trigger != nullptr && trigger->GetSpawnOnCreation() != 0) {
            attached += AttachTrigger(trigger, position, angle, scale);
        }
    }
    return attached;
}

void CAttachedEffectList::SetAllEffectsState(int32_t state)
{
    // Stored even without a manager. The manager receives just the low byte, so 256 would be
    // remembered as 256 but sent as 0.
    m_State = state;
    IEffectManager* manager = GetEffectManager();
    if (manager == nullptr) {
        return;
    }
    for (const SAttachedEffect& effect : m_Effects) {
        if (effect.handle != EFFECT_HANDLE_NONE) {
            manager->SetEffectState(effect.handle, uint8_t(state), 1);
        }
    }
}

void CAttachedEffectList::Clear()
{
    RemoveStartedEffects();
    m_Effects.clear();
    // Told last, so a listener that attaches effects again fills an empty list and its new entries
    // are not wiped.
    if (m_Listener != nullptr) {
        m_Listener->OnAttachedEffectsCleared();
    }
}

std::vector<EffectHandle> CAttachedEffectList::GetEffects() const
{
    std::vector<EffectHandle> handles;
    handles.reserve(m_Effects.size());
    for (const SAttachedEffect& effect : m_Effects) {
        if (effect.handle != EFFECT_HANDLE_NONE) {
            handles.push_back(effect.handle);
        }
    }
    return handles;
}

void CAttachedEffectList::RemoveStartedEffects()
{
    IEffectManager* manager = GetEffectManager();
    if (manager == nullptr) {
        return;
    }
    // The handles stay in the entries, so a caller has to drop the entries afterwards; a second
    // call would remove the same handles again.
    for (const SAttachedEffect& effect : m_Effects) {
        if (effect.handle != EFFECT_HANDLE_NONE) {
            manager->RemoveEffect(effect.handle);
        }
    }
}

void CAttachedEffectList::PlaceTrigger(const SEffectTriggerData& data, const float position[3], float angle,
                                       float scale, float start[3], float target[3])
{
    // The same turn about the vertical axis as a row-vector rotation about
    // y, so that an effect stays where the object's model puts its parts.
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float* offsets[2] = {data.localPosition, data.localTarget};
    float* outputs[2] = {start, target};
    for (int i = 0; i < 2; ++i) {
        const float x = offsets[i][0] * scale;
        const float y = offsets[i][1] * scale;
        const float z = offsets[i][2] * scale;
        // Scale 2, angle pi/2, offset (1, 0.5, 0) and position (10, 0, 20) give x = 2, y = 1, z =
        // 0, c = 0, s = 1, so the result is (10, 1, 18). The target is a point, not a direction,
        // so the position is added to it as well.
        outputs[i][0] = x * c + z * s + position[0];
        outputs[i][1] = y + position[1];
        outputs[i][2] = -x * s + z * c + position[2];
    }
}
