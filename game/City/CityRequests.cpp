// The city's requests: each builds the record of one city event and posts
// it to the city's own listener through the game event centre, so that the
// change is applied where the centre delivers it (on every machine of a
// multiplayer game alike). A city without a listener, a missing centre or a
// record that could not be made posts nothing: an empty event would reach
// every machine and do nothing there.
#include "game/City/City.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "game/City/CityBuildingManager.h"
#include "game/Events/BuildRoadEventRecord.h"
#include "game/Events/CityEventRecords.h"
#include "game/Events/GameEventCenter.h"
#include "game/Objects/Improvement.h"
#include "game/World/ImprovementBuildInfo.h"

#include <memory>
#include <new>

namespace
{
// Takes the record (null allowed); 1 when posted.
int32_t PostCityRecord(uint32_t listenerId, const char* eventName, COrvaneEventData* record)
{
    // Ownership is taken before the checks, so a record that cannot be posted is freed on the
    // early return and callers never delete one.
    std::unique_ptr<COrvaneEventData> owned(record);
    CGameEventCenter* centre = GetGameEventCenter();
    if (owned == nullptr || centre == nullptr || listenerId == 0) {
        return 0;
    }
    // release() hands the record over to the event; from here on neither this function nor its
    // caller may touch it.
    centre->PostTo(listenerId, CEvent(eventName, owned.release()));
    return 1;
}
} // namespace

// Returns 1 when the request was posted, which does not say that the improvement was accepted or
// queued.
int32_t CCity::RequestQueueImprovement(CImprovementType* type, const CImprovementBuildInfo& details, int32_t first,
                                       int32_t second)
{
    if (type == nullptr) {
        return 0;   // nothing to build
    }
    // The caller's placement, flags and object id for the hub's owner and
    // the type.
    CImprovementBuildInfo request(details);
    // Owner and type are overwritten in the copy, so the caller's details stay as they were and an
    // owner set there has no effect.
    request.Owner = GetOwnerPlayerId();
    request.SetType(type);
    // A failed nothrow allocation gives null, which PostCityRecord turns into a return of 0. The
    // other requests rely on the same path instead of checking for themselves.
    return PostCityRecord(GetListenerId(), CEventData_QueueImprovement::EVENT_NAME,
                          new (std::nothrow) CEventData_QueueImprovement(request, first, second));
}

int32_t CCity::RequestBuildImprovement(CImprovement* improvement)
{
    return PostCityRecord(GetListenerId(), CEventData_BuildImprovement::EVENT_NAME,
                          new (std::nothrow) CEventData_BuildImprovement(this, improvement));
}

int32_t CCity::RequestAddImprovement(CImprovement* improvement, int32_t queued, int32_t updateWalls,
                                     int32_t applyModifiers)
{
    // The 0 returned here is the same as for a city without a listener, so the caller cannot tell
    // the two cases apart.
    if (improvement == nullptr) {
        return 0;
    }
    return PostCityRecord(GetListenerId(), CEventData_CityAddImprovement::EVENT_NAME,
                          new (std::nothrow) CEventData_CityAddImprovement(this, improvement, queued, updateWalls,
                                                                           applyModifiers));
}

int32_t CCity::RequestDestroyImprovement(int32_t improvementId, int32_t queued, int32_t notify, int32_t keepConnected,
                                         int32_t fee)
{
    return PostCityRecord(GetListenerId(), CEventData_DestroyImprovement::EVENT_NAME,
                          new (std::nothrow)
                              CEventData_DestroyImprovement(improvementId, queued, notify, keepConnected, fee));
}

int32_t CCity::RequestMultipleImprovements(const std::vector<int32_t>& queuedIds,
                                           const std::vector<int32_t>& improvementIds, int32_t refreshOwner,
                                           int32_t chargeFee, int32_t third)
{
    return PostCityRecord(GetListenerId(), CEventData_DestroyMultipleImprovements::EVENT_NAME,
                          new (std::nothrow) CEventData_DestroyMultipleImprovements(queuedIds, improvementIds,
                                                                                    refreshOwner, chargeFee, third));
}

int32_t CCity::RequestCityUpdateFOW(CImprovement* improvement)
{
    if (improvement == nullptr) {
        return 0;
    }
    return PostCityRecord(GetListenerId(), CEventData_CityUpdateFOW::EVENT_NAME,
                          new (std::nothrow) CEventData_CityUpdateFOW(improvement));
}

int32_t CCity::RequestPopulationChange(int32_t oldPopulation, int32_t newPopulation)
{
    // Both populations travel in the record, together with the city id and the owner as they are
    // at the time of the call. Nothing is changed on the city here.
    return PostCityRecord(GetListenerId(), CEventData_CityPopulationMsg::EVENT_NAME,
                          new (std::nothrow) CEventData_CityPopulationMsg(m_CityID, GetOwnerPlayerId(), oldPopulation,
                                                                          newPopulation));
}

int32_t CCity::RequestEjectStationedUnits()
{
    return PostCityRecord(GetListenerId(), CEventData_CityEjectAllStationedUnits::EVENT_NAME,
                          new (std::nothrow) CEventData_CityEjectAllStationedUnits(-1, -1));
}

int32_t CCity::RequestRushProduction(float cost)
{
    return PostCityRecord(GetListenerId(), CEventData_RushProduction::EVENT_NAME,
                          new (std::nothrow) CEventData_RushProduction(cost));
}

int32_t CCity::RequestTrainUnit(const char* designName, int32_t groupingId)
{
    // The record is built from a string in each case: a null design name is sent as an empty one.
    return PostCityRecord(GetListenerId(), CEventData_TrainUnitMsg::EVENT_NAME,
                          new (std::nothrow)
                              CEventData_TrainUnitMsg(designName != nullptr ? designName : "", groupingId));
}

// Shared path for the commands that need no record type of their own: a command code and one
// integer. RequestMoveQueueEntry builds the same record itself because it has a second number to
// send.
int32_t CCity::PostGenericCityCommand(int32_t command, int32_t argument)
{
    return PostCityRecord(GetListenerId(), CEventData_GenericCityMsg::EVENT_NAME,
                          new (std::nothrow) CEventData_GenericCityMsg(command, argument));
}

int32_t CCity::RequestCancelTraining(int32_t index)
{
    return PostGenericCityCommand(CEventData_GenericCityMsg::CANCEL_TRAINING, index);
}

int32_t CCity::RequestMoveQueueEntry(int32_t from, int32_t to)
{
    // A city without a building manager counts as having an empty queue, so each move is refused
    // by the range check below.
    const int32_t count = m_BuildingManager != nullptr ? m_BuildingManager->GetQueueEntryCount() : 0;
    // The two ranges differ by one: from must name an existing entry, while to may also be the
    // position just past the last. With 3 entries, from runs from 0 to 2 and to from 0 to 3.
    if (from < 0 || from >= count || to < 0 || to > count) {
        EchoDebugMessage("WARNING: CCity: queue entry %d of city %d moved to %d of %d entries; nothing asked", from,
                         m_CityID, to, count);
        return 0;
    }
    auto* record = new (std::nothrow) CEventData_GenericCityMsg(CEventData_GenericCityMsg::MOVE_QUEUE_ENTRY, from);
    // The target position goes into extra slot 0, since the argument already holds from. It has to
    // be set before posting, because PostCityRecord gives the record away. A null record is passed
    // on and yields 0.
    if (record != nullptr) {
        record->SetExtra(0, to);
    }
    return PostCityRecord(GetListenerId(), CEventData_GenericCityMsg::EVENT_NAME, record);
}

int32_t CCity::RequestCompleteAllProduction()
{
    return PostGenericCityCommand(CEventData_GenericCityMsg::COMPLETE_ALL_PRODUCTION, -1);
}

int32_t CCity::RequestRazeCity()
{
    // This posts the command and does not call Raze itself, so a caller must not take a return of
    // 1 to mean that the city is already gone.
    return PostGenericCityCommand(CEventData_GenericCityMsg::RAZE, -1);
}

int32_t CCity::RequestUpdateCityWalls()
{
    return PostGenericCityCommand(CEventData_GenericCityMsg::UPDATE_CITY_WALLS, -1);
}

int32_t CCity::RequestBuildRoad(int32_t endCityId)
{
    // The record names just the far end of the road; the city asking is identified by the listener
    // the event is posted to.
    return PostCityRecord(GetListenerId(), CEventData_BuildRoad::EVENT_NAME,
                          new (std::nothrow) CEventData_BuildRoad(endCityId));
}
