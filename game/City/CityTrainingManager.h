#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/RecursiveLock.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

class CCity;
class CCityBuildingManager;
class CDataDefObject;
class CSaveArchive;
class CUnit;
class CUnitGroupingType;
class CUnitInTraining;

// A city's queue of units in training and its training state: whether
// training is allowed, the cost multiplier and the per-kind cost discounts,
// the unit types unlocked for the city, and the bonuses every unit trained
// here receives. The building manager (the production queue) owns it, puts
// a unit entry into its production order for each queued unit, and advances
// or rushes the first unit when the first production entry is a unit.
//
// A unit's costs are paid when it is queued and given back, to whoever paid
// them, when it is cancelled; finishing it posts the event that spawns the
// real unit, which the city then receives (DeliverTrainedUnit).
//
// Ownership: the queue holds a reference on each entry. The city and the
// building manager are borrowed: the city detaches its production queue
// (ReleaseAll) before it goes.
//
// Threads: game thread. m_Lock guards taking the first entry and removing a
// completed one; the computer players' thread reads under it.
class CCityTrainingManager : public CCoreRefCount
{
public:
    // Item kinds of the cost discounts.
    static constexpr int32_t DISCOUNT_KIND_COUNT = 5;

    CCityTrainingManager(CCity* city, CCityBuildingManager* buildingManager);
    ~CCityTrainingManager() override;

    // Lets every entry go and forgets the city and the building manager.
    void ReleaseAll();

    // ---- Training state the city's modifiers change ----
    // 0 also clears the queue (with refunds).
    void SetTrainingAllowed(int32_t allowed);
    int32_t IsTrainingAllowed() const { return m_TrainingAllowed; }
    // Lowers the multiplier on every unit's whole training cost.
    void AddTrainingDiscount(float value) { m_TrainingCostMultiplier -= value; }
    float GetTrainingCostMultiplier() const { return m_TrainingCostMultiplier; }
    // kind: 0 resource, 1 weapon, 2 armour, 3 accessory, 4 all (name
    // "AllResources"); nothing for kind 5 or more.
    void AddTrainingCostDiscount(float value, int32_t kind, const char* name);
    // 1.0 for kind 5 or more; the factor on an item cost of that kind and
    // resource name.
    float GetTrainingCostMultiplier(int32_t kind, const char* name) const;
    // Minus the sums of the discounts by name; empty for kind 5 or more.
    const std::map<std::string, float>& GetTrainingCostDiscounts(int32_t kind) const;
    void UnlockUnitType(const char* name);
    // The first entry equal to the name, ignoring case, goes.
    void RemoveUnlockedUnitType(const char* name);
    bool IsUnitTypeUnlocked(const char* name) const;
    // Never below 0.
    void AddTrainingLevelBonus(int32_t delta);
    int32_t GetTrainingLevelBonus() const { return m_LevelBonus; }
    void AddTrainingUnitModifier(float value, const char* statName);
    // Counts the modifiers granting the bonus; an entry that reaches 0 goes.
    void AddTrainingAbilityBonus(const char* name, int32_t applied);
    const std::map<std::string, float>& GetTrainingUnitModifiers() const { return m_UnitModifiers; }
    const std::map<std::string, int32_t>& GetTrainingAbilityBonuses() const { return m_AbilityBonuses; }

    // ---- The queue ----
    int32_t GetQueueLength() const;
    // With a reference for the caller; null out of range.
    CUnitInTraining* GetUnitInTraining(int32_t position) const;
    // -1 when the entry is not queued here.
    int32_t FindPosition(const CUnitInTraining* entry) const;
    int32_t IsUnitTypeInTraining(const CDataDefObject* unitType) const;
    // 0 for a null entry or without a city; -1 with no production.
    int32_t GetTurnsToTrain(CUnitInTraining* entry, int32_t includeAhead) const;
    // The entry's own turns; 0 out of range.
    int32_t GetTurnsToTrainAt(int32_t position) const;
    // A human owner's unit is queued only when the city may train it now; a
    // computer player's always. The costs are paid on queueing. 1 when
    // queued.
    int32_t QueueUnit(CUnitInTraining* entry);
    int32_t QueueUnitTrainingByName(const char* unitTypeName, CUnitGroupingType* grouping);
    // The entry leaves; its troops and costs go back to whoever gave them.
    void CancelTraining(CUnitInTraining* entry);
    void ClearTrainingQueue();
    // The first entry advances by the city's production (or finishes now).
    void AdvanceTraining(int32_t finishNow);
    // Posts the spawn of the real unit and drops the entry.
    void CompleteTraining(CUnitInTraining* entry);
    void CompleteAllTraining();
    // The references move in with the entries; none is released.
    void ReplaceTrainingQueue(const std::vector<CUnitInTraining*>& entries);

    // ---- The trained unit arrives ----
    void ApplyTrainingBonuses(CUnit* unit) const;
    // The unit gets the city's bonuses and enters the city, or is sent out
    // when the garrison is full or the local owner does not station new
    // units.
    void DeliverTrainedUnit(CUnit* unit);

    // ---- Saved record ----
    // Nothing for a null archive.
    void Save(CSaveArchive* archive) const;
    // 1 when read whole; 0 with the archive's error set.
    int Load(CSaveArchive* archive);

private:
    // Gives back the entry's troops to the city and each cost it paid to
    // the purse it came from (the owner it was queued for, or the city).
    void RefundEntry(CUnitInTraining& entry);
    void PayEntry(CUnitInTraining& entry);
    // Drops the node at position with its production order entry.
    void RemoveAt(int32_t position);
    // The owner's tally of a limited type (the allowance) moves by delta.
    void AdjustLimitedCount(const CUnitInTraining& entry, int32_t delta) const;
    void PostTrainingCompleted(CUnitInTraining& entry, int32_t allAtOnce);

    CCity* m_City = nullptr;
    CCityBuildingManager* m_BuildingManager = nullptr;
    mutable CRecursiveLock m_Lock;
    int32_t m_TrainingAllowed = 1;
    float m_TrainingCostMultiplier = 1.0f;
    std::vector<std::map<std::string, float>> m_CostDiscounts;
    std::map<std::string, float> m_UnitModifiers;
    std::map<std::string, int32_t> m_NamedValues;
    std::map<std::string, int32_t> m_AbilityBonuses;
    std::list<CUnitInTraining*> m_Queue;
    std::list<std::string> m_UnlockedUnitTypes;
    int32_t m_LevelBonus = 0;
};
