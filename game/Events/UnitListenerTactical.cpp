#include "game/Events/UnitListener.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Events/SpellEventRecords.h"
#include "game/Spells/SpellRepository.h"
#include "game/Spells/TacticalSpellCasting.h"
#include "game/World/World.h"

namespace
{
STacticalCastRecord MakeListenerTacticalCast(const CEventData_UnitCastTacticalSpell& record)
{
    STacticalCastRecord cast;
    cast.spellName = record.GetSpellName();
    cast.casterID = record.GetCasterID();
    cast.x = record.GetTileX();
    cast.y = record.GetTileY();
    // A client keeps the id the host chose; the host takes a new one.
    cast.castID = record.GetCastId();
    cast.cooldownFlag = record.GetOption() != 0 ? 1 : 0;
    cast.outcomes = record.GetOutcomes();
    return cast;
}
} // namespace

void CUnitListener::OnTacticalSpellCast(CEvent& event)
{
    auto* record = dynamic_cast<CEventData_UnitCastTacticalSpell*>(event.GetPayload());
    if (record == nullptr) {
        return;
    }
    CTacticalBattle* battle = GetTacticalBattle();
    if (battle != nullptr && battle->IsSetUp() == 0) {
        battle = nullptr;
    }
    if (GetSpellRepository() == nullptr || battle == nullptr) {
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    // The record names its caster by tactical id, which need not be this
    // listener's unit: a received cast must come from the caster's owner.
    if (IsFromPeer(event) && IsDecidingMachine()) {
        const CTacticalUnit* caster = battle->GetTacticalUnitByID(record->GetCasterID());
        if (caster == nullptr || caster->GetOwner() != record->GetSenderPlayer()) {
            EchoDebugMessage("ERROR: Tactical spell cast from player %d for tactical unit %d it does not own; refused",
                             record->GetSenderPlayer(), record->GetCasterID());
            SetOutcome(event, OUTCOME_REFUSED);
            return;
        }
        // The sender's rolls are not taken on trust: rolled again here.
        record->ComputeOutcomes();
    }
    STacticalCastRecord cast = MakeListenerTacticalCast(*record);
    const int32_t done = PerformTacticalCast(*battle, cast);
    if (done != 0) {
        // Passed on with the event, the id tells every machine the cast's
        // instances apart the same way.
        record->SetCastId(cast.castID);
    }
    SetOutcome(event, done != 0 ? OUTCOME_APPLIED : OUTCOME_REFUSED);
}
