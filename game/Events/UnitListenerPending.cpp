#include "game/Events/UnitListener.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefObject.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Events/UnitItemEventRecords.h"
#include "game/Objects/Unit.h"
#include "game/Triggers/TriggerManager.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <algorithm>

// The named unit commands, the quest notices and the trigger notices of the
// unit listener.

// The named commands whose unit operations exist are carried out: the
// experience increment, a perk taken, a build and a group upgrade
// (UnitListenerActions.cpp), entering, exploring and leaving a dungeon, the
// immobilization report; the item commands go to OnItemCommand
// (UnitListenerItems.cpp).
void CUnitListener::OnGenericUnitMsg(CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_GenericUnitMsg*>(event.GetPayload());
    if (record == nullptr || event.GetResult() == OUTCOME_REFUSED) {
        return;
    }
    if (OnItemCommand(event, *record)) {
        return;
    }
    const char* command = record->GetCommand().c_str();
    if (platform::EqualsNoCase(command, "IncrementExpPoints")) {
        // Experience comes from the host's own rules, never from a peer.
        if (!RefuseHostOnlyFromPeer(event, "IncrementExpPoints")) {
            m_Unit->GainExperience(record->GetValue(), 0, nullptr);
        }
    } else if (record->GetCommand() == "BuildImprovement") {
        OnBuildImprovementCommand(event, *record);
    } else if (record->GetCommand() == "UpgradeGroup") {
        OnUpgradeGroupCommand(event, *record);
    } else if (record->GetCommand() == "SetStandingOrder") {
        // The sender owns the unit (refused before otherwise); an army
        // member stands as its leader does and takes no order of its own.
        if (record->GetValue() == CUnit::ACTION_FORTIFY && !m_Unit->IsInArmy()) {
            m_Unit->SetFortified(record->GetOptionA(), 1);
        } else if (record->GetValue() == CUnit::ACTION_GUARD && !m_Unit->IsInArmy()) {
            m_Unit->SetGuarding(record->GetOptionA());
        } else if (IsDecidingMachine()) {
            EchoDebugMessage("WARNING: CUnitListener: standing order %d for unit %d refused",
                             int(record->GetValue()), int(m_Unit->GetObjectID()));
        }
    } else if (record->GetCommand() == "EnterDungeon") {
        m_Unit->EnterDungeonByName(record->GetText().c_str());
    } else if (record->GetCommand() == "ExploreDungeon") {
        m_Unit->ExploreDungeon(record->GetText().c_str(), record->GetValue());
    } else if (record->GetCommand() == "CreateReport_ImmobilizationExpired") {
        m_Unit->ReportImmobilizationExpired();
    } else if (record->GetCommand() == "LeaveDungeon") {
        m_Unit->LeaveDungeon(record->GetText().c_str(), record->GetPosition());
    } else if (platform::EqualsNoCase(command, "ApplyUnitPerk")) {
        OnApplyUnitPerk(event, *record);
    } else if (record->GetCommand() == "RegainHitPoints") {
        // Healing is the host's decision; a negative amount would be a blow.
        if (!RefuseHostOnlyFromPeer(event, "RegainHitPoints") && record->GetValue() > 0 && !m_Unit->IsDestroyed() &&
            m_Unit->GetHitPoints() < m_Unit->GetMaxHitPoints()) {
            m_Unit->ChangeHitPoints(record->GetValue());
        }
    } else if (record->GetCommand() == "SetRoamRadius") {
        // The creatures' leash is the host's decision; a radius below 0
        // would never let the monster stray.
        if (!RefuseHostOnlyFromPeer(event, "SetRoamRadius")) {
            const CGridPoint centre = m_Unit->GetRoamCentre();
            m_Unit->SetRoamAreaFields(centre.m_X, centre.m_Y, std::max(record->GetValue(), 0));
        }
    }
}

// An item received, a city entered, a level gained: quest events 3, 4, 6.
void CUnitListener::OnQuestNotice(CEvent& event, int32_t which)
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    const int32_t type = which == EVENT_UNIT_ADD_PERSONAL_ITEM ? 3 : which == EVENT_UNIT_ENTER_CITY ? 4 : 6;
    world->SendQuestEvent(type, event.GetPayload());
}


void CUnitListener::NotifyTriggers(int32_t kind, CEvent& event)
{
    // The listener's unit is the founder (kind 7) or the recruited champion
    // (kind 6); the manager hands it on only to those kinds.
    if (CTriggerManager* triggers = GetTriggerManager()) {
        triggers->FireTriggers(kind, event.GetPayload(), m_Unit);
    }
}
