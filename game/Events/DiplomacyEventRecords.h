#pragma once

#include "game/Events/WorldIntRecords.h"

#include <cstdint>

// The records of the players' diplomacy that travel between machines.

// "Event_PlayerDeclareWarOnPlayer": the declaring player, the target and the
// mutual option of the declaration.
class CEventData_OnDeclareWarOnPlayer : public CWorldIntRecord
{
public:
    static constexpr const char* EVENT_NAME = "Event_PlayerDeclareWarOnPlayer";

    CEventData_OnDeclareWarOnPlayer(int32_t declaring = -1, int32_t target = -1, int32_t option = 0);

    int32_t GetDeclaringPlayer() const { return GetValue(0); }
    int32_t GetTargetPlayer() const { return GetValue(1); }
    int32_t GetOption() const { return GetValue(2); }
};

// Gives the diplomacy records their factories in the registration table.
void RegisterDiplomacyEventRecordFactories();
