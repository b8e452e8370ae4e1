#pragma once

#include "game/Objects/Unit.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

class CSaveArchive;

// A unit that serves one trade route of its home city, walking between the
// home city and the partner city. The route itself belongs to the home
// city; the caravan keeps the ids of the cities and the resources of the
// current trip.
//
// Threads: the game thread only.
class CCaravan : public CUnit
{
public:
    static constexpr int32_t NO_CITY = -1;

    // The three city ids start at NO_CITY and the tables empty.
    CCaravan(CUnitType* unitType, CUnitGroupingType* groupingType, CUnitFormation* formation);
    ~CCaravan() override;

    EUnitClass GetUnitClass() const override { return UNIT_CLASS_CARAVAN; }
    bool IsCaravan() const override { return true; }

    // ---- Saving ----
    // The caravan's fields after the unit record. Load: 1 when read whole,
    // then the route actions are added; 0 ("ERROR: " logged) when the stream
    // ends early or a count exceeds what remains, the caravan's own fields
    // unchanged.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;

    // ---- Cities ----
    // Set by the world's caravan creation.
    void SetHomeCityId(int32_t id) { m_HomeCityId = id; }
    int32_t GetHomeCityId() const { return m_HomeCityId; }
    int32_t GetTradeCityId() const { return m_TradeCityId; }
    int32_t GetTargetCityId() const { return m_TargetCityId; }

    // ---- Traded resources ----
    // 0 for a resource not traded on this trip.
    float GetTradedAmount(const char* resourceName) const;
    void CollectTradedResourceNames(std::set<std::string>& names) const;
    void SetTradedAmount(const char* resourceName, float amount);

private:
    using ResourceTable = std::map<std::string, float>;
    static void WriteTable(CSaveArchive& archive, const ResourceTable& table);
    static int ReadTable(CSaveArchive& archive, ResourceTable& table);

    int32_t m_HomeCityId = NO_CITY;
    int32_t m_TradeCityId = NO_CITY;
    int32_t m_TargetCityId = NO_CITY;
    ResourceTable m_ResourceTableA;
    ResourceTable m_ResourceTableB;
    ResourceTable m_TradedResources;
};
