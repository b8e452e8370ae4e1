/*
 * Delays a spell cast until neither the caster nor the target has a move pending. Each update
 * tests this again, and the first one that finds both at rest ends the process and starts the
 * cast, so it happens at most once.
 */
#include "game/processes/CastTacticalSpellProcess.h"

#include "engine/Core/DebugLog.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Spells/SpellDef.h"

CCastTacticalSpellProcess::CCastTacticalSpellProcess(CSpellDef* spell, CTacticalUnit* caster, CTacticalUnit* target,
                                                     int32_t option, int32_t x, int32_t y)
    : CProcess(TYPE), m_Spell(spell), m_Caster(caster), m_Target(target), m_Option(option), m_X(x), m_Y(y)
{
    SetName("CCastTacticalSpellProcess");
}

CCastTacticalSpellProcess::~CCastTacticalSpellProcess() = default;

bool CCastTacticalSpellProcess::IsMovePending(const CTacticalUnit* unit)
{
    // Null counts as at rest, so a spell without a target waits for the caster alone.
    return unit != nullptr && (unit->IsMovingAlongPath() || unit->HasDestination());
}

void CCastTacticalSpellProcess::OnUpdate(uint32_t elapsedMs)
{
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    if (!m_Caster || !m_Spell || m_Caster->IsDestroyed() != 0) {
        if (m_Caster && m_Caster->IsDestroyed() != 0) {
            EchoDebugMessage("WARNING: CCastTacticalSpellProcess: the caster %d died before its cast",
                             m_Caster->GetObjectID());
        }
        Kill();
        return;
    }
    if (IsMovePending(m_Caster.Get()) || IsMovePending(m_Target.Get())) {
        return;
    }
    // Held for the call: Kill lets go of everything.
    SmartPtr<CTacticalUnit> caster = m_Caster;
    SmartPtr<CSpellDef> spell = m_Spell;
    SmartPtr<CTacticalUnit> target = m_Target;
    // Comes before the cast, so the process is already dead and holds no references while the
    // caster acts.
    Kill();
    caster->BeginTacticalSpellCast(spell.Get(), target.Get(), m_Option, m_X, m_Y);
}

void CCastTacticalSpellProcess::Kill()
{
    // The option and the coordinates are left in place, because OnUpdate still reads them after
    // this call.
    CProcess::Kill();
    m_Spell.Reset();
    m_Caster.Reset();
    m_Target.Reset();
}
