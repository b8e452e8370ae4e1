#include "game/Battle/ApplyTacticalModifierProcess.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/Spells/TacticalSpellCasting.h"

namespace
{
constexpr float APPLY_TACTICAL_DUE_SECONDS = 0.0001f;
} // namespace

CApplyTacticalModifierProcess::CApplyTacticalModifierProcess(CTacticalBattle& battle, const STacticalCastRecord& cast,
                                                             float delaySeconds)
    : CProcess(TYPE), m_Battle(battle), m_Cast(cast), m_Delay(delaySeconds)
{
    SetName(cast.spellName);
}

void CApplyTacticalModifierProcess::OnInitialize()
{
    m_RemainingDelay = m_Delay;
}

void CApplyTacticalModifierProcess::OnUpdate(uint32_t elapsedMs)
{
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    m_RemainingDelay -= float(elapsedMs) * 0.001f;
    if (m_RemainingDelay >= APPLY_TACTICAL_DUE_SECONDS) {
        return;
    }
    Kill();
    CSpellRepository* repository = GetSpellRepository();
    SmartPtr<CSpellDef> spell;
    if (repository != nullptr) {
        spell.Attach(repository->FindSpell(m_Cast.spellName.c_str()));
    }
    CTacticalUnit* caster = m_Battle.GetTacticalUnitByID(m_Cast.casterID);
    if (!spell || caster == nullptr || caster->IsDestroyed()) {
        EchoDebugMessage("WARNING: CApplyTacticalModifierProcess: spell %s of caster %d not applied, spell or caster "
                         "gone",
                         m_Cast.spellName.c_str(), m_Cast.casterID);
    } else {
        ApplyTacticalSpell(*spell, *caster, m_Cast, m_Applied);
    }
    // The cast's effect is over: the caster is free again, or the battle,
    // which waits for busy units, would wait for it for good. Looked up
    // again, as the application may have changed the battle's units.
    if (CTacticalUnit* done = m_Battle.GetTacticalUnitByID(m_Cast.casterID)) {
        done->EndCast();
    }
}

std::string GetTacticalModifierProcessName(const CProcess* process)
{
    return process != nullptr ? process->GetName() : std::string();
}
