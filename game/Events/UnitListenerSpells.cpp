#include "game/Events/UnitListener.h"

#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/Events/SpellEventRecords.h"
#include "game/Events/UnitItemEventRecords.h"
#include "game/Objects/Unit.h"
#include "game/Spells/SpellRepository.h"
#include "game/World/World.h"

void CUnitListener::OnSpellEvent(CEvent& event, int32_t which)
{
    CSpellRepository* repository = GetSpellRepository();
    if (which == EVENT_UNIT_CANCEL_CHANNELING_SPELL) {
        const auto* record = dynamic_cast<const CEventData_UnitCancelSpellChanneling*>(event.GetPayload());
        if (record == nullptr) {
            return;
        }
        if (record->GetUnitID() == m_Unit->GetObjectID()) {
            m_Unit->CancelChanneling();
        } else if (const CWorld* world = GetWorld()) {
            SmartPtr<CUnit> unit;
            unit.Attach(world->GetUnitByID(record->GetUnitID()));
            // Only the unit's own owner may stop its channelling.
            if (unit && unit->GetOwner() == m_Unit->GetOwner()) {
                unit->CancelChanneling();
            }
        }
        return;
    }
    if (which == EVENT_UNIT_CAST_TACTICAL_SPELL) {
        OnTacticalSpellCast(event);
        return;
    }
    if (which != EVENT_UNIT_CAST_SPELL && which != EVENT_UNIT_CAST_SPELL_WITH_CAST_TIME) {
        return;
    }
    auto* record = dynamic_cast<CEventData_UnitCastSpell*>(event.GetPayload());
    if (repository == nullptr || record == nullptr) {
        return;
    }
    // A client carries out only what the host carried out.
    if (IsMultiplayerClient() && event.GetResult() != CEvent::RESULT_SUCCEEDED) {
        return;
    }
    // A cast received from another machine is checked here again: its
    // sender could name any caster, target or spell.
    if (IsFromPeer(event) && IsDecidingMachine() &&
        repository->ValidateReceivedCast(*record) == 0) {
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    // Nor are the outcomes its sender rolled taken on trust: they are
    // rolled here, and this record carries them on to the other machines.
    if (IsFromPeer(event) && IsDecidingMachine()) {
        record->ComputeOutcomes();
    }
    const int32_t done = which == EVENT_UNIT_CAST_SPELL ? repository->PerformCast(*record)
                                                        : repository->BeginChannelling(*record);
    SetOutcome(event, done != 0 ? OUTCOME_APPLIED : OUTCOME_REFUSED);
    if (which == EVENT_UNIT_CAST_SPELL) {
        NotifyTriggers(13, event);
    }
}
