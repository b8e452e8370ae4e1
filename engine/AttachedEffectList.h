#pragma once

#include "engine/IEffectManager.h"

#include <cstdint>
#include <vector>

class CDrawContext;

// The effects attached to one game object, with the draw context they were
// last given (set before each build of the object's graphic).
//
// Threads: game thread only.
class CAttachedEffectList
{
public:
    CAttachedEffectList() = default;
    // Removes every attached effect from the effect manager.
    ~CAttachedEffectList();
    CAttachedEffectList(const CAttachedEffectList&) = delete;
    CAttachedEffectList& operator=(const CAttachedEffectList&) = delete;

    // Handle 0 is ignored.
    void Add(EffectHandle effect);
    // Hands the value to every attached effect through the effect manager
    // and remembers it.
    void SetAllEffectsState(int32_t state);
    // Forgets the entries without telling the effect manager.
    void Clear();

    // Borrowed; the draw manager keeps the context alive.
    void SetDrawContext(CDrawContext* drawContext) { m_DrawContext = drawContext; }
    CDrawContext* GetDrawContext() const { return m_DrawContext; }
    // The last value given to SetAllEffectsState, 0 before any.
    int32_t GetState() const { return m_State; }
    const std::vector<EffectHandle>& GetEffects() const { return m_Effects; }
    bool IsEmpty() const { return m_Effects.empty(); }

private:
    std::vector<EffectHandle> m_Effects;
    CDrawContext* m_DrawContext = nullptr;
    int32_t m_State = 0;
};
