#pragma once

#include "engine/Core/Process.h"
#include "engine/Core/SmartPtr.h"

#include <cstdint>
#include <memory>

class CEventData_UnitCastSpell;
class CSpellDef;
class CUnit;

// Applies a spell cast on the world map after the spell's modifier delay,
// so that the spell's effects start before its modifiers land: through the
// spell repository, at the tile (mode 0) or at every tile within the
// spell's radius (mode 1), then leaving the caster's enchantment. It runs in
// the shell's process manager and ends itself once it has applied.
//
// Threads: game thread only, as the process manager runs it.
class CApplyModifiersProcess : public CProcess
{
public:
    static constexpr uint32_t TYPE = 9;
    static constexpr int32_t MODE_TILE = 0;
    static constexpr int32_t MODE_RADIUS = 1;

    // Holds a reference on the spell and the caster (either may be null)
    // and owns the copy of the cast event (null for none). delaySeconds is
    // the spell's modifier delay.
    CApplyModifiersProcess(CSpellDef* spell, CUnit* caster, int32_t x, int32_t y,
                           std::unique_ptr<CEventData_UnitCastSpell> event, int32_t mode, float delaySeconds);
    ~CApplyModifiersProcess() override;

    void OnInitialize() override;
    // Counts the delay down by the elapsed time; once less than 0.0001 s is
    // left, applies by the mode (any other mode applies nothing) and dies.
    // Without a spell repository, spell or event it applies nothing and
    // ends with a "WARNING: " line.
    void OnUpdate(uint32_t elapsedMs) override;

    float GetRemainingDelay() const { return m_RemainingDelay; }

private:
    SmartPtr<CSpellDef> m_Spell;
    SmartPtr<CUnit> m_Caster;
    int32_t m_X;
    int32_t m_Y;
    std::unique_ptr<CEventData_UnitCastSpell> m_Event;
    int32_t m_Mode;
    float m_Delay;                  // seconds, as given
    float m_RemainingDelay = 0.0f;  // seconds, set when the process starts
};
