#include "game/Events/UnitListener.h"

#include "engine/Core/Event.h"
#include "game/Events/UnitItemEventRecords.h"
#include "game/Objects/Unit.h"
#include "platform/os/AsciiText.h"

// The handlers below act through subsystems that do not exist yet (generic
// unit commands, founding, items, quests, desertion, recruiting, caravans,
// the trigger manager, the conversation and message screens). Each receives its events already matched and checked so
// that filling it in needs no change to the dispatch; until then the order
// is left as delivered.

// Of the named commands the experience increment and entering and leaving a
// dungeon are carried out yet.
void CUnitListener::OnGenericUnitMsg(CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_GenericUnitMsg*>(event.GetPayload());
    if (record == nullptr) {
        return;
    }
    if (platform::EqualsNoCase(record->GetCommand(), "IncrementExpPoints")) {
        m_Unit->GainExperience(record->GetValue(), 0, nullptr);
    } else if (record->GetCommand() == "EnterDungeon") {
        m_Unit->EnterDungeonByName(record->GetText().c_str());
    } else if (record->GetCommand() == "LeaveDungeon") {
        m_Unit->LeaveDungeon(record->GetText().c_str(), record->GetPosition());
    }
}

void CUnitListener::OnFounding(CEvent& /*event*/, int32_t /*which*/) {}

void CUnitListener::OnLeaveCitySetDestination(CEvent& /*event*/) {}

void CUnitListener::OnItemEvent(CEvent& /*event*/, int32_t /*which*/) {}

void CUnitListener::OnQuestNotice(CEvent& /*event*/, int32_t /*which*/) {}

void CUnitListener::OnStatsOrLevel(CEvent& /*event*/, int32_t /*which*/) {}

void CUnitListener::OnRecruit(CEvent& /*event*/) {}

void CUnitListener::OnCaravanEvent(CEvent& /*event*/, int32_t /*which*/) {}

void CUnitListener::OnCrossForeignTerritory(CEvent& /*event*/) {}

void CUnitListener::OnCollisionDetection(CEvent& /*event*/) {}

void CUnitListener::OnBuildRoad(CEvent& /*event*/) {}

void CUnitListener::NotifyTriggers(int32_t /*kind*/, CEvent& /*event*/) {}
