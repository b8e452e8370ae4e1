#pragma once

#include "game/City/UnitTrainingCosts.h"

#include "engine/Core/CoreRefCount.h"

#include <cstdint>
#include <string>
#include <vector>

class CCity;
class CResourceType;
class CSaveArchive;
class CUnit;
class CUnitGroupingType;
class CUnitType;

// One entry of a city's training queue: a placeholder unit (a real CUnit
// named "UnitInTraining", never placed on the map) that carries the design,
// grouping and owner; the resource costs paid for it and where they came
// from; the troops drawn from the city's reserve; and the production put in
// so far.
//
// Ownership: the entry holds a reference on its placeholder unit and on each
// cost's resource type. The city is borrowed: the training queue that holds
// the entry belongs to the city and lets its entries go (ReleaseAll) before
// the city goes.
//
// Threads: game thread; the computer players' thread reads the queries.
class CUnitInTraining : public CCoreRefCount
{
public:
    // An empty entry of the city, filled by Load.
    explicit CUnitInTraining(CCity* city);
    // The placeholder unit of the type for the city's owner; its troops are
    // drawn from the city's reserve first. Nothing but the city for a null
    // type.
    CUnitInTraining(CUnitType* unitType, CCity* city, CUnitGroupingType* grouping);
    ~CUnitInTraining() override;

    // A display-only entry for the training screens' rows: its placeholder
    // unit is made outside the world's object lists (never saved, never on
    // the map), owned by the city's owner, and nothing is drawn from the
    // city's troop reserve, so making and dropping previews leaves the
    // city and the world as they were. One reference for the caller; null
    // for a null type or when no unit can be made.
    static CUnitInTraining* CreatePreview(CUnitType* unitType, CCity* city, CUnitGroupingType* grouping);
    bool IsPreview() const { return m_IsPreview; }

    // destroyUnit: the placeholder unit is destroyed before it is released.
    void ReleaseAll(int32_t destroyUnit);

    // ---- Queries; the stated fallback without a unit or type ----
    // With a reference for the caller; null.
    CUnitType* GetUnitType() const;
    int32_t IsCaravan() const;
    int32_t IsLimitedType() const;
    // "".
    std::string GetUnitTypeInternalName() const;
    int32_t IsPioneer() const;
    // "".
    std::string GetUnitName() const;
    // -1.
    int32_t GetOwnerIndex() const;
    uint32_t GetCaravanTroopCount() const;
    int32_t CanQueueCaravan(const CCity* city) const;
    // Borrowed; null for an empty entry.
    CUnit* GetUnit() const { return m_Unit; }
    CCity* GetCity() const { return m_City; }
    float GetCostOf(const CResourceType* resourceType) const;
    float GetCostOfResourceNamed(const char* name) const;
    // What the unit takes of the resource each turn it trains: its cost.
    // The owner charges it only for resources that are not stored (a stored
    // cost is paid once when the entry is queued); 0 for a null name or one
    // that names no resource.
    float GetResourceUse(const char* name) const { return GetCostOfResourceNamed(name); }
    int32_t CanAffordCost(CResourceType* resourceType, const CCity* city) const;
    // Appends each cost's type, a reference each.
    void GetCostResourceTypes(std::vector<CResourceType*>& out) const;
    const TTrainingCosts& GetCosts() const { return m_Costs; }
    // The production the unit needs in this city; 1 without a unit.
    float GetTotalCost() const;
    // The production is in and "MinTurnsToConstructOrTrain" turns are spent.
    int32_t IsTrainingDone() const;
    // -1 for a null city.
    int32_t GetTurnsUntilTrained(CCity* city) const;
    int32_t GetOwnTurnsToTrain(CCity* city) const;
    int32_t GetTurnsSpent() const { return m_TurnsSpent; }
    float GetProgress() const { return m_Progress; }
    int32_t GetTroopsFromReserve() const { return m_TroopsFromReserve; }

    // One more turn of training with that much production.
    void AddProgress(float amount);
    void SetProgress(float value) { m_Progress = value; }

    // ---- Paid costs: what the queue took and from where, so that a
    // cancel gives back exactly that ----
    // fromCity 0: the owner paid; 1: the city's stores.
    void RecordPaid(CResourceType* resourceType, float amount, int32_t fromCity);
    struct SPaidCost
    {
        CResourceType* type = nullptr;   // borrowed from m_Costs' keys
        float amount = 0.0f;
        int32_t fromCity = 0;
    };
    const std::vector<SPaidCost>& GetPaidCosts() const { return m_Paid; }
    bool HasPaidRecord() const { return m_HasPaidRecord; }

    // 1 when the city may train the unit now; else 0 with the refusal text.
    int32_t CanTrainInCity(const CCity* city, std::string* messageOut) const;

    // ---- Saved record ----
    // Nothing for a null archive.
    void Save(CSaveArchive* archive) const;
    // 1 when read whole; 0 with the archive's error set.
    int Load(CSaveArchive* archive);

private:
    void FillCosts();
    void ReleaseCosts();

    CUnit* m_Unit = nullptr;
    CCity* m_City = nullptr;
    TTrainingCosts m_Costs;
    int32_t m_TroopsFromReserve = 0;
    int32_t m_TurnsSpent = 0;
    float m_Progress = 0.0f;
    std::vector<SPaidCost> m_Paid;
    bool m_HasPaidRecord = false;
    bool m_IsPreview = false;
};
