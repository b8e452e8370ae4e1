// A perk, trait or injury taken by a unit.
#include "game/Events/UnitListener.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/AbilityBonus.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Events/UnitItemEventRecords.h"
#include "game/Objects/Unit.h"

void CUnitListener::OnApplyUnitPerk(CEvent& event, const CEventData_GenericUnitMsg& record)
{
    const char* name = record.GetText().c_str();
    SmartPtr<CAbilityBonusOption> perk;
    perk.Attach(FindAbilityBonusOption(name));
    if (!perk) {
        EchoDebugMessage("WARNING: CUnitListener: unit %d asked for the unknown perk \"%s\"", m_Unit->GetObjectID(),
                         name);
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    // A player chooses among what this machine drew for the unit's
    // level-up; anything else would let a client pick any option there is.
    if (IsFromPeer(event) && IsDecidingMachine() && !m_Unit->IsPerkOffered(name)) {
        EchoDebugMessage("ERROR: CUnitListener: player %d asked for perk \"%s\" for unit %d, which was not offered; "
                         "refused",
                         record.GetSenderPlayer(), name, m_Unit->GetObjectID());
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    if (m_Unit->AddAbilityBonusOptionByName(name) == 0) {
        EchoDebugMessage("WARNING: CUnitListener: unit %d cannot take perk \"%s\"", m_Unit->GetObjectID(), name);
        SetOutcome(event, OUTCOME_REFUSED);
        return;
    }
    if (perk->IsOfAbilityBonusType(CAbilityBonus::KIND_UNIT_LEVEL) && m_Unit->GetPendingLevelUps() > 0) {
        m_Unit->ConsumePerkOffer();
    }
}
