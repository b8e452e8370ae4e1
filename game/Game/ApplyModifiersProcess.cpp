#include "game/Game/ApplyModifiersProcess.h"

#include "engine/Core/DebugLog.h"
#include "game/Events/SpellEventRecords.h"
#include "game/Objects/Unit.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"

namespace
{
constexpr float APPLY_MODIFIERS_DUE_SECONDS = 0.0001f;
} // namespace

CApplyModifiersProcess::CApplyModifiersProcess(CSpellDef* spell, CUnit* caster, int32_t x, int32_t y,
                                               std::unique_ptr<CEventData_UnitCastSpell> event, int32_t mode,
                                               float delaySeconds)
    : CProcess(TYPE), m_Spell(spell), m_Caster(caster), m_X(x), m_Y(y), m_Event(std::move(event)), m_Mode(mode),
      m_Delay(delaySeconds)
{
    SetName("CApplyModifiersProcess");
}

CApplyModifiersProcess::~CApplyModifiersProcess() = default;

void CApplyModifiersProcess::OnInitialize()
{
    m_RemainingDelay = m_Delay;
}

void CApplyModifiersProcess::OnUpdate(uint32_t elapsedMs)
{
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    m_RemainingDelay -= float(elapsedMs) * 0.001f;
    if (m_RemainingDelay >= APPLY_MODIFIERS_DUE_SECONDS) {
        return;
    }
    if (m_Mode == MODE_TILE || m_Mode == MODE_RADIUS) {
        CSpellRepository* repository = GetSpellRepository();
        if (repository != nullptr && m_Spell && m_Event != nullptr) {
            repository->ApplyDelayedCast(*m_Spell, m_Caster.Get(), m_X, m_Y, *m_Event, m_Mode == MODE_RADIUS ? 1 : 0);
        } else {
            EchoDebugMessage("WARNING: CApplyModifiersProcess: spell %s at %d, %d not applied: no spell repository, "
                             "spell or cast",
                             m_Spell ? m_Spell->GetInternalName() : "(none)", m_X, m_Y);
        }
    }
    Kill();
}
