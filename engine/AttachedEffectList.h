#pragma once

#include "engine/IEffectManager.h"

#include <cstdint>
#include <string>
#include <vector>

class CDrawContext;
class CEffectTriggerDef;
class CScene;
struct SEffectTriggerData;

// One effect an object started: the handle the effect manager gave
// (EFFECT_HANDLE_NONE when none was started) and, for an effect started from a trigger, the effect's
// and the trigger's names.
struct SAttachedEffect
{
    std::string effectName;
    std::string triggerName;
    EffectHandle handle = EFFECT_HANDLE_NONE;
};

// Told when a list's Clear has emptied it (its effects ended), so that an
// owner that made them can make them again.
class IAttachedEffectListListener
{
public:
    virtual void OnAttachedEffectsCleared() = 0;

protected:
    ~IAttachedEffectListListener() = default;
};

// The effects attached to one game object, with the draw context they were
// last given (set before each build of the object's graphic) and the scene
// handed to the effects its triggers start (set by the list's owner). The
// list owns its effects: whatever empties it (Clear, the destructor) ends
// every one through the effect manager, so an object dropped, destroyed or
// rebuilt leaves nothing running.
//
// Threads: game thread only.
class CAttachedEffectList
{
public:
    CAttachedEffectList() = default;
    // Removes every attached effect from the effect manager; the listener
    // is not told.
    ~CAttachedEffectList();
    CAttachedEffectList(const CAttachedEffectList&) = delete;
    CAttachedEffectList& operator=(const CAttachedEffectList&) = delete;

    // EFFECT_HANDLE_NONE is ignored.
    void Add(EffectHandle effect);
    // Starts the trigger's effect for an object at position (scene order:
    // x, height, y) turned by angle radians about the vertical axis and
    // scaled, and puts it at the front of the list. The entry stays (handle
    // EFFECT_HANDLE_NONE) when no effect manager exists or the effect is unknown. 1, or 0
    // for a null trigger.
    int AttachTrigger(const CEffectTriggerDef* trigger, const float position[3], float angle, float scale);
    // AttachTrigger for each non-null trigger in order; the number attached.
    int AttachTriggers(const std::vector<CEffectTriggerDef*>* triggers, const float position[3], float angle,
                       float scale);
    // The same for the triggers marked to start with their object.
    int AttachSpawnOnCreationTriggers(const std::vector<CEffectTriggerDef*>* triggers, const float position[3],
                                      float angle, float scale);
    // Shows (0) or hides (1) every attached effect through the effect
    // manager and remembers the state; entries attached later do not get it.
    void SetAllEffectsState(int32_t state);
    // Removes every started effect from the effect manager, empties the
    // list, then tells the listener (also when the list was empty).
    void Clear();

    // Borrowed; the draw manager keeps the context alive.
    void SetDrawContext(CDrawContext* drawContext) { m_DrawContext = drawContext; }
    CDrawContext* GetDrawContext() const { return m_DrawContext; }
    // Borrowed; the owner keeps the scene alive while its effects play.
    void SetScene(CScene* scene) { m_Scene = scene; }
    CScene* GetScene() const { return m_Scene; }
    // Borrowed; the owner resets it before it goes. Null: nobody is told.
    void SetListener(IAttachedEffectListListener* listener) { m_Listener = listener; }
    // The last value given to SetAllEffectsState, 0 before any.
    int32_t GetState() const { return m_State; }
    // The handles of the started effects, front first.
    std::vector<EffectHandle> GetEffects() const;
    const std::vector<SAttachedEffect>& GetEntries() const { return m_Effects; }
    bool IsEmpty() const { return m_Effects.empty(); }

    // Where a trigger's effect starts and aims for an object at position
    // turned by angle about the vertical axis (scene order: x, height, y):
    // the trigger's offsets scaled, turned, then moved to the object.
    static void PlaceTrigger(const SEffectTriggerData& data, const float position[3], float angle, float scale,
                             float start[3], float target[3]);

private:
    void RemoveStartedEffects();

    std::vector<SAttachedEffect> m_Effects;   // front first
    IAttachedEffectListListener* m_Listener = nullptr;
    CDrawContext* m_DrawContext = nullptr;
    CScene* m_Scene = nullptr;
    int32_t m_State = 0;
};
