#include "game/Game/ApplyModifiersProcess.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/EventData.h"
#include "engine/Data/DataDefObject.h"
#include "game/Objects/Unit.h"

#include <atomic>

namespace
{
constexpr float APPLY_MODIFIERS_DUE_SECONDS = 0.0001f;

std::atomic<SpellApplicationFn> g_SpellApplication{nullptr};
} // namespace

void SetSpellApplication(SpellApplicationFn apply)
{
    g_SpellApplication.store(apply);
}

CApplyModifiersProcess::CApplyModifiersProcess(CDataDefObject* spell, CUnit* caster, int32_t x, int32_t y,
                                               std::unique_ptr<CEventData> event, int32_t mode, float delaySeconds)
    : CProcess(TYPE), m_Spell(spell), m_Caster(caster), m_X(x), m_Y(y), m_Event(std::move(event)), m_Mode(mode),
      m_Delay(delaySeconds)
{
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
        SpellApplicationFn apply = g_SpellApplication.load();
        if (apply != nullptr) {
            apply(m_Spell.Get(), m_Caster.Get(), m_X, m_Y, m_Event.get(), m_Mode);
        } else {
            EchoDebugMessage("WARNING: CApplyModifiersProcess: no spell application installed, spell %s at %d, %d "
                             "not applied",
                             m_Spell ? m_Spell->GetInternalName() : "(none)", m_X, m_Y);
        }
    }
    Kill();
}
