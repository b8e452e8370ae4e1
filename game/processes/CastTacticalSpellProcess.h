#pragma once

#include "engine/Core/Process.h"
#include "engine/Core/SmartPtr.h"
#include "game/processes/ProcessTypes.h"

#include <cstdint>

class CSpellDef;
class CTacticalUnit;

// Holds back a tactical spell order until the caster and its target have
// stopped moving, then has the caster carry out the cast.
//
// Threads: game thread only, as the process manager runs it.
class CCastTacticalSpellProcess : public CProcess
{
public:
    static constexpr uint32_t TYPE = ProcessType::TACTICAL_CAST;

    // The spell, the caster and the target (may be null) are referenced
    // until Kill. option: the cast's quiet word, passed through.
    CCastTacticalSpellProcess(CSpellDef* spell, CTacticalUnit* caster, CTacticalUnit* target, int32_t option,
                              int32_t x, int32_t y);
    ~CCastTacticalSpellProcess() override;

    void OnUpdate(uint32_t elapsedMs) override;
    // Lets go of the spell, the caster and the target at once.
    void Kill() override;

    // Whether the unit's path or step is still to be carried out.
    static bool IsMovePending(const CTacticalUnit* unit);

private:
    SmartPtr<CSpellDef> m_Spell;
    SmartPtr<CTacticalUnit> m_Caster;
    SmartPtr<CTacticalUnit> m_Target;
    int32_t m_Option;
    int32_t m_X;
    int32_t m_Y;
};
