/*
 * Receives one city's game events and turns each into work on that city. The constructor turns the
 * name table into type ids; OnEvent matches an incoming event against them, lets the host checks
 * turn it down, and then picks a handler by the matched index. A generic city message goes through
 * a second switch on its command. That index ties the name table, the id array and the
 * EHandledEvent enum together, so all three must keep the same order.
 */
#include "game/City/CityListener.h"

#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/City/CityResourceData.h"
#include "game/City/CityTrophyBonuses.h"
#include "game/Events/BuildRoadEventRecord.h"
#include "game/Events/CityEventRecords.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"

namespace
{
// Indexed by CCityListener::EHandledEvent.
constexpr const char* CITY_HANDLED_EVENT_NAMES[] = {
    CEventData_GenericCityMsg::EVENT_NAME,
    CEventData_BuildImprovement::EVENT_NAME,
    CEventData_QueueImprovement::EVENT_NAME,
    CEventData_DestroyImprovement::EVENT_NAME,
    CEventData_DestroyMultipleImprovements::EVENT_NAME,
    CEventData_UpgradeImprovement::EVENT_NAME,
    CEventData_TrainUnitMsg::EVENT_NAME,
    CEventData_CityLevelUp::EVENT_NAME,
    CEventData_ApplyCityLevelBonus::EVENT_NAME,
    CEventData_CityPopulationMsg::EVENT_NAME,
    CEventData_CityEjectAllStationedUnits::EVENT_NAME,
    CEventData_CityAddImprovement::EVENT_NAME,
    CEventData_RushProduction::EVENT_NAME,
    CEventData_CityUpdateFOW::EVENT_NAME,
    CEventData_BuildRoad::EVENT_NAME,
};

// The quest kinds the world's quest states hear these events under.
constexpr int32_t QUEST_KIND_POPULATION_CHANGE = 2;
constexpr int32_t QUEST_KIND_BUILD_IMPROVEMENT = 7;
} // namespace

CCityListener::CCityListener(const char* name, CCity* city) : CEventListener(name), m_City(city)
{
    // Stops the build when the enum and the name table differ in length. Only the counts are
    // compared: two names in swapped places would still compile, and their events would reach each
    // other's handlers.
    static_assert(sizeof(CITY_HANDLED_EVENT_NAMES) / sizeof(CITY_HANDLED_EVENT_NAMES[0]) == HANDLED_EVENT_COUNT);
    for (int32_t i = 0; i < HANDLED_EVENT_COUNT; ++i) {
        m_TypeIDs[i] = MakeEventTypeID(CITY_HANDLED_EVENT_NAMES[i]);
    }
}

// The bounds check lets a caller pass whatever index it has: -1 or HANDLED_EVENT_COUNT gives "",
// which a "%s" in a log line can still print.
const char* CCityListener::GetHandledEventName(int32_t which)
{
    return which >= 0 && which < HANDLED_EVENT_COUNT ? CITY_HANDLED_EVENT_NAMES[which] : "";
}

void CCityListener::OnEvent(CEvent& event)
{
    if (m_City == nullptr) {
        return;
    }
    const int32_t which = FindHandledIndex(m_TypeIDs, HANDLED_EVENT_COUNT, event.GetTypeID());
    // The index is tested first because the refusal uses it to choose a check and to name the
    // event in its log line. The refusal must run before the switch, since it may also edit the
    // record that the handler then reads.
    if (which < 0 || RefuseFromSender(event, which)) {
        return;
    }
    // Razing takes the city out of the world, which may hold its last
    // reference; the handlers keep it alive until they return.
    SmartPtr<CCity> hold(m_City);

    switch (which) {
    case EVENT_GENERIC_CITY_MSG: OnGenericCityMsg(event); break;
    // Building and population events share one handler; the quest kind passed along tells them
    // apart.
    case EVENT_BUILD_IMPROVEMENT: NotifyPlayerQuests(event, which, QUEST_KIND_BUILD_IMPROVEMENT); break;
    case EVENT_QUEUE_IMPROVEMENT: OnQueueImprovement(event); break;
    case EVENT_DESTROY_IMPROVEMENT: OnDestroyImprovement(event); break;
    case EVENT_MULTIPLE_IMPROVEMENTS: OnMultipleImprovements(event); break;
    case EVENT_UPGRADE_IMPROVEMENT: OnUpgradeImprovement(event); break;
    case EVENT_TRAIN_UNIT: OnTrainUnit(event, which); break;
    case EVENT_CITY_LEVEL_UP: OnCityLevelUp(event); break;
    case EVENT_APPLY_LEVEL_UP_BONUSES: OnApplyLevelUpBonuses(event); break;
    case EVENT_POPULATION_CHANGE: NotifyPlayerQuests(event, which, QUEST_KIND_POPULATION_CHANGE); break;
    case EVENT_EJECT_STATIONED_UNITS: OnEjectStationedUnits(event); break;
    case EVENT_ADD_IMPROVEMENT: OnAddImprovement(event); break;
    case EVENT_RUSH_PRODUCTION: OnRushProduction(event); break;
    case EVENT_CITY_UPDATE_FOW: OnUpdateFOW(event); break;
    case EVENT_BUILD_ROAD: OnBuildRoad(event); break;
    default: break;
    }
    // Reached after a handler ran, even one that marked its event failed. Ignored and refused
    // events returned earlier and refresh nothing.
    GetGamePresentation().RefreshBuildListIfShown();
}

void CCityListener::OnGenericCityMsg(CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_GenericCityMsg*>(event.GetPayload());
    if (record == nullptr) {
        return;
    }
    switch (record->GetCommand()) {
    // Training can arrive as its own event or as this command; the second argument tells the
    // handler which of the two carried it.
    case CEventData_GenericCityMsg::TRAIN_UNIT: OnTrainUnit(event, EVENT_GENERIC_CITY_MSG); break;
    case CEventData_GenericCityMsg::CANCEL_TRAINING: OnCancelTraining(event); break;
    case CEventData_GenericCityMsg::COMPLETE_ALL_PRODUCTION: OnCompleteAllProduction(event); break;
    case CEventData_GenericCityMsg::RAZE: m_City->Raze(); break;
    case CEventData_GenericCityMsg::RECOUNT_STATIONED_POWER: m_City->UpdateDefenseStrength(); break;
    case CEventData_GenericCityMsg::SET_QUEUE_ITEMS_FLAG: SetQueueItemsFlag(record->GetArgument()); break;
    case CEventData_GenericCityMsg::UPDATE_CITY_WALLS: OnUpdateCityWalls(event); break;
    case CEventData_GenericCityMsg::CLEAR_PRODUCTION_QUEUE: OnClearProductionQueue(event); break;
    case CEventData_GenericCityMsg::HURRY_FIRST_TRAINING: OnHurryFirstTraining(event, record->GetArgument()); break;
    case CEventData_GenericCityMsg::GROW_POPULATION: OnGrowPopulation(event, record->GetArgument()); break;
    case CEventData_GenericCityMsg::MOVE_QUEUE_ENTRY: OnMoveQueueEntry(event); break;
    default: break;   // no such command: nothing to do
    }
}

void CCityListener::SetQueueItemsFlag(int32_t unlimited)
{
    for (int32_t i = 0; i < m_City->GetResourceDataCount(); ++i) {
        CityResourceData* data = m_City->GetResourceDataAt(i);
        if (data != nullptr) {
            data->SetUnlimited(unlimited);
        }
    }
    // Unlimited stocks can make improvements buildable that were not.
    CPlayer* owner = m_City->GetOwnerPlayer();
    // Runs after the loop, so the owner's list is rebuilt once, with every stock already switched,
    // and not once for each resource.
    if (unlimited != 0 && owner != nullptr) {
        owner->RebuildAvailableImprovements();
    }
}

void CCityListener::OnApplyLevelUpBonuses(CEvent& event)
{
    // For a choice sent by another machine, the host reads here the bonuses that
    // RefuseLevelUpBonuses rebuilt in the record, not those that were sent.
    const auto* record = dynamic_cast<const CEventData_ApplyCityLevelBonus*>(event.GetPayload());
    if (record == nullptr) {
        return;
    }
    // Trophies travel in the same record type, so they must branch off before the lines below,
    // which would otherwise clear a level-up choice the player has not made yet.
    if (IsTrophyBonusRecord(*record)) {
        OnApplyTrophyBonuses(*record);
        return;
    }
    // The bonuses go on before the owner is told, so that OnCityChanged works on a city that
    // already has them.
    record->ApplyTo(m_City);
    // The level-up is answered: its choice is gone on every machine, and
    // the owner is not asked again (the pending flag outlived any save
    // made before the choice).
    m_City->ConsumeLevelUpBonusOffer();
    m_City->SetPendingLevelUp(0);
    m_City->SetLevelUpShown(0);
    if (CPlayer* owner = m_City->GetOwnerPlayer()) {
        owner->OnCityChanged(m_City);
    }
    m_City->SetProductionQueueDirty(1);
}

void CCityListener::OnUpdateFOW(CEvent& event)
{
    const auto* record = dynamic_cast<const CEventData_CityUpdateFOW*>(event.GetPayload());
    if (record != nullptr) {
        // The record carries out the update itself; this handler only makes sure that the payload
        // is of the right type.
        record->Apply();
    }
}
