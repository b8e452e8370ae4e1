#include "game/Events/PlayerEventRecords.h"

#include "engine/Core/DebugLog.h"
#include "game/Events/EventRegistrationTable.h"

#include <initializer_list>
#include <new>

CEventData_PlayerKilled::CEventData_PlayerKilled(int32_t player)
    : CWorldIntRecord(EVENT_NAME, 1, &player)
{
}

CEventData_PlayerFirstContact::CEventData_PlayerFirstContact(int32_t sender, int32_t otherPlayer, int32_t value)
    : CWorldIntRecord(EVENT_NAME, 3, std::initializer_list<int32_t>{sender, otherPlayer, value}.begin())
{
}

namespace
{
template <typename TRecord>
CEventData* MakeBlank(const char* /*eventName*/)
{
    return new (std::nothrow) TRecord();
}
}

void RegisterPlayerEventRecordFactories()
{
    const struct
    {
        const char* eventName;
        GameEventDataFactory factory;
    } rows[] = {
        {CEventData_PlayerKilled::EVENT_NAME, MakeBlank<CEventData_PlayerKilled>},
        {CEventData_PlayerFirstContact::EVENT_NAME, MakeBlank<CEventData_PlayerFirstContact>},
    };
    for (const auto& row : rows) {
        if (!SetEventDataFactory(FindEventIndexByName(row.eventName), row.factory)) {
            DebugError("ERROR: No event row takes the record factory of \"%s\".", row.eventName);
        }
    }
}
