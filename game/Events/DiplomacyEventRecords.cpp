#include "game/Events/DiplomacyEventRecords.h"

#include "engine/Core/DebugLog.h"
#include "game/Events/EventRegistrationTable.h"

#include <initializer_list>
#include <new>

CEventData_OnDeclareWarOnPlayer::CEventData_OnDeclareWarOnPlayer(int32_t declaring, int32_t target, int32_t option)
    : CWorldIntRecord(EVENT_NAME, 3, std::initializer_list<int32_t>{declaring, target, option}.begin())
{
}

namespace
{
CEventData* MakeBlankDeclareWar(const char* /*eventName*/)
{
    return new (std::nothrow) CEventData_OnDeclareWarOnPlayer();
}
}

void RegisterDiplomacyEventRecordFactories()
{
    if (!SetEventDataFactory(FindEventIndexByName(CEventData_OnDeclareWarOnPlayer::EVENT_NAME),
                             &MakeBlankDeclareWar)) {
        DebugError("ERROR: No event row takes the record factory of \"%s\".",
                   CEventData_OnDeclareWarOnPlayer::EVENT_NAME);
    }
}
