#pragma once

#include <cstdint>
#include <vector>

class CCity;
class CImprovement;
class CSaveArchive;

// What a city asks of its production queue (which also owns the training
// queue). The production queue implements it; a city without one answers
// every queue query with its fallback.
//
// Threads: the queue guards itself with its own lock.
class ICityBuildingManager
{
public:
    virtual ~ICityBuildingManager() = default;

    // Reference counting of the queue object; the city holds one reference.
    virtual int32_t AddRef() = 0;
    virtual int32_t Release() = 0;

    // Number of improvements waiting in the production queue.
    virtual int32_t GetWaitingImprovementCount() const = 0;
    // Number of entries of the training queue; 0 without a training queue.
    virtual int32_t GetTrainingQueueLength() const = 0;
    // The production order list (improvements and trainings) is empty.
    virtual bool IsProductionListEmpty() const = 0;
    virtual bool HasTrainingManager() const = 0;
    // The training manager's cost multiplier; 1 without a training queue.
    virtual float GetTrainingCostMultiplier() const = 0;
    // Levels each newly trained unit gains; 0 without a training queue.
    virtual int32_t GetTrainingLevelBonus() const = 0;
    // Whether the city can build an improvement meeting the building
    // requirement; outCouldBeQueued is 1 when such an improvement is refused
    // only for lack of space, level or resources (it could be queued later).
    virtual bool CanProvideBuilding(const char* buildingRequirement, int32_t& outCouldBeQueued) const = 0;

    // ---- Improvements waiting in the queue; what a queue without them
    // answers by default ----
    // The improvement joins the waiting list with an order entry (a
    // reference). 1 when it did; 0 by default (nothing queued).
    virtual int32_t AddQueuedImprovement(CImprovement* /*improvement*/) { return 0; }
    // Appends the waiting improvements, a reference each.
    virtual void CollectWaitingImprovements(std::vector<CImprovement*>& /*out*/) const {}
    // The queue's count of waiting improvements of the type (internal name).
    virtual int32_t GetQueuedImprovementCount(const char* /*typeName*/) const { return 0; }
    virtual void AdjustQueuedImprovementCount(const char* /*typeName*/, int32_t /*delta*/) {}
    // The improvement leaves the waiting list and its order entries go, the
    // remaining order renumbered; destroyed ones likewise with
    // DropDestroyedImprovements.
    virtual void RemoveQueuedImprovement(CImprovement* /*improvement*/) {}
    virtual void DropDestroyedImprovements() {}

    // ---- What the city's game modifiers change in the queues; a queue
    // without training ignores them ----
    virtual void SetTrainingAllowed(int32_t /*allowed*/) {}
    virtual void UnlockUnitType(const char* /*unitTypeName*/) {}
    virtual void RemoveUnlockedUnitType(const char* /*unitTypeName*/) {}
    virtual void AddTrainingDiscount(float /*amount*/) {}
    virtual void AddRushCostDiscount(float /*amount*/) {}
    // kind: 0 resource, 1 weapon, 2 armour, 3 accessory, 4 all resources.
    virtual void AddTrainingCostDiscount(float /*amount*/, int32_t /*kind*/, const char* /*name*/) {}
    virtual void AddTrainingLevelBonus(int32_t /*levels*/) {}
    virtual void AddTrainingUnitModifier(float /*amount*/, const char* /*modifierName*/) {}
    virtual void AddTrainingAbilityBonus(const char* /*abilityName*/, int32_t /*granted*/) {}

    // Stops the queue of a city that leaves the game.
    virtual void Stop() = 0;

    // The queue's own saved record (1 when written or read whole).
    virtual int Save(CSaveArchive* archive) = 0;
    virtual int Load(CSaveArchive* archive) = 0;
};

// Makes the production queue of a new city, with no reference taken yet
// (count 0), or null. Installed by the production queue's module; without
// one, cities are made without a queue.
using CityBuildingManagerFactory = ICityBuildingManager* (*)(CCity* city);

// Null removes the factory.
void SetCityBuildingManagerFactory(CityBuildingManagerFactory factory);
CityBuildingManagerFactory GetCityBuildingManagerFactory();
