/*
 * Turns spawn requests into world events: each method passes an event name and a small maker
 * function to PostWorldEvent, whose result it returns. Some methods first ask an owner or host
 * guard and return 0 without posting when it refuses. The city guardian and summon paths also
 * adjust a copy of the spawn fields before the event is made.
 */
#include "game/World/World.h"

#include "engine/Core/Event.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/SpawnEventRecords.h"
#include "game/World/WorldEventPost.h"

#include <new>

// Asks no owner guard here, unlike the training, guardian, grow-up and summon posts; the fields go
// into the event as given.
int CWorld::PostSpawnUnit(const SSpawnUnitFields& fields)
{
    return PostWorldEvent(*this, CEventData_SpawnUnit::EVENT_NAME,
                          [&] { return new (std::nothrow) CEventData_SpawnUnit(fields); });
}

int CWorld::PostTrainingCompleted(const SSpawnUnitFields& fields, int32_t cityId,
                                  const std::map<std::string, float>& trainingValues,
                                  const std::vector<std::string>& itemTypeNames)
{
    // The guard comes before any event is made, so a refused owner costs no allocation and the
    // caller just sees 0.
    if (PassesOwnerGuard(fields.owner) == 0) {
        return 0;
    }
    return PostWorldEvent(*this, CEventData_SpawnUnit_TrainingCompleted::EVENT_NAME, [&] {
        // A failed nothrow allocation makes the maker return null instead of throwing. The maker
        // captures by reference, so it may only be used while this call's arguments are alive.
        return new (std::nothrow) CEventData_SpawnUnit_TrainingCompleted(cityId, trainingValues, itemTypeNames, fields);
    });
}

int CWorld::PostSpawnCityGuardian(const SSpawnUnitFields& fields, int32_t cityId, const std::string& modifierName,
                                  int32_t cityBound)
{
    if (PassesOwnerGuard(fields.owner) == 0) {
        return 0;
    }
    // The caller's fields are const and stay as they were; only this copy gets creation mode 1 and
    // the recomputed level. The maker must capture the copy, since passing fields instead would
    // lose both changes.
    SSpawnUnitFields guardian = fields;
    guardian.creationMode = 1;
    guardian.level = GetGuardianLevelCount(fields.level);
    return PostWorldEvent(*this, CEventData_SpawnUnit_CityGuardian::EVENT_NAME, [&] {
        return new (std::nothrow) CEventData_SpawnUnit_CityGuardian(cityId, modifierName, guardian, cityBound);
    });
}

int CWorld::PostGrowUpDynastyMemberChild(const SSpawnUnitFields& fields, int32_t memberId)
{
    if (PassesOwnerGuard(fields.owner) == 0) {
        return 0;
    }
    return PostWorldEvent(*this, CEventData_SpawnUnit_GrowUpDynastyMemberChild::EVENT_NAME, [&] {
        return new (std::nothrow) CEventData_SpawnUnit_GrowUpDynastyMemberChild(memberId, fields);
    });
}

// Takes loose values instead of a fields record, and asks no guard of its own before posting.
int CWorld::PostRespawnCaravan(int32_t tradeCityId, int32_t owner, const std::string& name, int32_t column,
                               int32_t row, const std::string& unitTypeName)
{
    return PostWorldEvent(*this, CEventData_SpawnUnit_RespawnCaravan::EVENT_NAME, [&] {
        return new (std::nothrow) CEventData_SpawnUnit_RespawnCaravan(tradeCityId, owner, name, column, row,
                                                                      unitTypeName);
    });
}

int CWorld::PostSummonUnit(const SSpawnUnitFields& fields, int32_t summonerId, const std::string& modifierName)
{
    if (PassesOwnerGuard(fields.owner) == 0) {
        return 0;
    }
    SSpawnUnitFields summoned = fields;
    summoned.creationMode = 1;
    // Unlike the guardian's level, this one depends on the owner as well as the requested level.
    // It is read from the untouched fields, so the order of the two assignments does not matter.
    summoned.level = GetSummonedLevelCount(fields.owner, fields.level);
    return PostWorldEvent(*this, CEventData_SpawnUnit_SummonUnit::EVENT_NAME, [&] {
        return new (std::nothrow) CEventData_SpawnUnit_SummonUnit(summonerId, modifierName, summoned);
    });
}

int CWorld::PostSpawnNPC(int32_t playerIndex, const std::string& unitTypeName, int32_t column, int32_t row,
                         int32_t firstValue, int32_t secondValue)
{
    return PostWorldEvent(*this, CEventData_SpawnNPC::EVENT_NAME, [&] {
        return new (std::nothrow)
            CEventData_SpawnNPC(playerIndex, unitTypeName, column, row, firstValue, secondValue);
    });
}

int CWorld::PostGoodieHutEncounter(int32_t kind, int32_t hutId, int32_t index, int32_t value, int32_t unitId)
{
    return PostWorldEvent(*this, CEventData_SpawnUnit_GoodieHutEncounter::EVENT_NAME, [&] {
        return new (std::nothrow) CEventData_SpawnUnit_GoodieHutEncounter(kind, hutId, index, value, unitId);
    });
}

int CWorld::PostSpawnFreeNPCAdvisor(int32_t playerIndex)
{
    // The host guard takes no player, so playerIndex plays no part in whether the event is posted;
    // it only travels in the event.
    if (PassesHostGuard() == 0) {
        return 0;
    }
    return PostWorldEvent(*this, CEventData_SpawnFreeNPCAdvisor::EVENT_NAME,
                          [&] { return new (std::nothrow) CEventData_SpawnFreeNPCAdvisor(playerIndex); });
}
