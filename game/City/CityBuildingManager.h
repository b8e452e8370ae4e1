#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/RecursiveLock.h"

class CCity;
class CCityTrainingManager;
class CImprovement;
class CSaveArchive;
class CUnit;
class CUnitGroupingType;
class CUnitInTraining;

// One entry of a city's production order: Kind 0 is a queued improvement,
// 1 a unit in training; Index is its position in that kind's sequence.
struct SProductionQueueEntry
{
    int32_t Kind = 0;
    int32_t Index = 0;
};

// A city's production queue: the improvements under construction and the
// one order list that interleaves them with the units in training. Only the
// first entry of the order advances each turn and can be rushed.
//
// Invariant: read front to back, the kind-0 entries carry 0, 1, 2, ... (the
// positions in the improvement sequence) and the kind-1 entries likewise
// for the training queue.
//
// Ownership: the manager holds a reference on each queued improvement and
// on its training queue (made with it, for a city or none); the
// city holds one on the manager, which borrows the city back: the city
// calls ReleaseAll (or Shutdown) before it lets go, so no cycle of
// references keeps a city alive.
//
// Threads: game thread. m_Lock guards m_QueuedImprovements; the order list
// and the counts are changed by the game thread only.
class CCityBuildingManager : public CCoreRefCount
{
public:
    // A null city makes a manager that completes and saves nothing.
    explicit CCityBuildingManager(CCity* city);
    ~CCityBuildingManager() override;

    // Drops every queued improvement and forgets the city.
    void ReleaseAll();
    // Clears the queue, then forgets the city (the city leaves the game).
    void Shutdown();

    // ---- Order list ----
    // 0 out of range.
    int32_t GetQueueEntryKind(int32_t position) const;
    // -1 out of range.
    int32_t GetQueueEntryIndex(int32_t position) const;
    int32_t GetQueueEntryCount() const { return int32_t(m_QueueOrder.size()); }
    // Whether the entry production (and a rush) works on now is a unit.
    bool IsUnitFirst() const;
    void AppendImprovementEntry(int32_t index);
    void AppendUnitEntry(int32_t index);
    // The first entry of that kind and index goes; later entries of the same
    // kind move down one. Nothing when none matches.
    void RemoveImprovementEntry(int32_t index);
    void RemoveUnitEntry(int32_t index);
    // Moves the entry at from before the entry now at to (at the end when to
    // is past the end). Indexes are kept; RenumberQueueEntries follows once
    // both sequences are rebuilt in the new order.
    void MoveQueueEntry(int32_t from, int32_t to);
    void RenumberQueueEntries();
    // The player's reorder: the entry at from goes to position to (the
    // order's length: the end), the improvements and the units in training
    // follow the new order and every entry is renumbered; the city's queue
    // panel refreshes. 0, changing nothing, for positions outside the order.
    int32_t ReorderQueueEntry(int32_t from, int32_t to);
    // The references move in with the improvements; none is released.
    void ReplaceQueuedImprovements(const std::vector<CImprovement*>& improvements);

    // ---- Improvements ----
    // The caller's reference moves into the queue. withoutEntry leaves the
    // order list alone (it is read separately from a saved game).
    void AddQueuedImprovement(CImprovement* improvement, int32_t withoutEntry);
    int32_t GetQueuedImprovementCount() const;
    // Null out of range; addRef adds a reference for the caller.
    CImprovement* GetQueuedImprovement(int32_t index, int32_t addRef) const;
    // Appends the non-null queued improvements, a reference each.
    void CollectQueuedImprovements(std::vector<CImprovement*>& out) const;
    // The element and its order entry go; the queue's reference passes to
    // the caller. Null out of range.
    CImprovement* EraseQueuedImprovementAt(int32_t position);
    // Erases the improvement and releases the queue's reference.
    void RemoveQueuedImprovement(CImprovement* improvement);
    // Every improvement marked destroyed leaves, with its order entry; the
    // order that stays is renumbered.
    void RemoveDestroyedImprovements();
    void SetQueuedImprovementsOwner(int32_t player);
    int32_t GetQueuedCountOfType(const char* typeName) const;
    // Never below 0; an entry that reaches 0 stays.
    void AdjustQueuedCountOfType(const char* typeName, int32_t delta);

    // ---- Turn, rush and completion ----
    // The city's per-turn step: the first entry of the order advances.
    void ProcessTurn();
    void AdvanceCurrentImprovement(int32_t finishNow);
    // Finishes the first entry at once; 0 with an empty order.
    int32_t RushCurrent();
    // -1 with an empty order; else the first entry's cost still to pay,
    // truncated, 0 when negative or missing.
    int32_t GetCurrentRemainingCost() const;
    // 0 with validFlag cleared for an empty order; else the remaining cost
    // at the rush rate, discounted, never below the minimum.
    float GetRushCost(int32_t* validFlag) const;
    // The turns of the entries ahead of (kind, index); of all when none
    // matches.
    int32_t GetTurnsBeforeEntry(int32_t kind, int32_t index) const;
    void CompleteAllImprovements();
    // Wild improvements go to another city of their owner where one takes
    // them; the rest are destroyed; the order is emptied.
    void ClearQueue();
    void AddRushCostDiscount(float value) { m_RushCostDiscount += value; }
    float GetRushCostDiscount() const { return m_RushCostDiscount; }

    // ---- Training: forwarded to the training queue (CityTrainingManager.h)
    // for the city's modifiers and screens ----
    // Borrowed; null only after ReleaseAll.
    CCityTrainingManager* GetTrainingManager() const { return m_TrainingManager; }
    void SetTrainingAllowed(int32_t allowed);
    int32_t IsTrainingAllowed() const;
    void UnlockUnitType(const char* unitTypeName);
    void RemoveUnlockedUnitType(const char* unitTypeName);
    bool IsUnitTypeUnlocked(const char* unitTypeName) const;
    void AddTrainingDiscount(float amount);
    // The sum of the "TrainingDiscount" values applied (1 - multiplier).
    float GetTrainingDiscount() const;
    // kind: 0 resource, 1 weapon, 2 armour, 3 accessory, 4 every resource
    // (name "AllResources").
    void AddTrainingCostDiscount(float amount, int32_t kind, const char* name);
    // The sum of the discounts applied for (kind, name).
    float GetTrainingCostDiscount(int32_t kind, const char* name) const;
    float GetTrainingCostMultiplier(int32_t kind, const char* name) const;
    void AddTrainingLevelBonus(int32_t levels);
    int32_t GetTrainingLevelBonusSum() const;
    void AddTrainingUnitModifier(float amount, const char* modifierName);
    float GetTrainingUnitModifier(const char* modifierName) const;
    // granted 0 takes one grant of the ability away again.
    void AddTrainingAbilityBonus(const char* abilityName, int32_t granted);
    bool HasTrainingAbilityBonus(const char* abilityName) const;
    int32_t GetTrainingQueueLength() const;
    // 1 when the unit was queued (and paid for).
    int32_t QueueUnitTraining(const char* unitTypeName, CUnitGroupingType* grouping);
    void CancelTraining(CUnitInTraining* entry);
    // With a reference for the caller; null out of range.
    CUnitInTraining* GetUnitInTraining(int32_t position) const;
    int32_t GetTurnsToTrain(CUnitInTraining* entry, int32_t includeAhead) const;
    void DeliverTrainedUnit(CUnit* unit);
    void CompleteAllTraining();
    void ReplaceTrainingQueue(const std::vector<CUnitInTraining*>& entries);

    // ---- Saved record ----
    // Nothing for a null archive.
    void Save(CSaveArchive* archive) const;
    // 1 when read whole; 0 with the archive's error set for a cut or
    // oversized record.
    int Load(CSaveArchive* archive);

    // While set, improvements the city queues come without an order entry
    // (the saved order list follows them).
    bool IsLoadingQueue() const { return m_LoadingQueue; }

private:
    void RemoveEntry(int32_t kind, int32_t index);
    void NotifyQueueEmptyChanged();
    // A done improvement leaves the queue and its order entry and joins the
    // city (or its owner, when wild); the queue's reference is released.
    // Nothing when the queue does not hold it.
    void FinishQueuedImprovement(CImprovement* improvement, int32_t quiet);

    mutable CRecursiveLock m_Lock;
    CCity* m_City = nullptr;
    std::vector<CImprovement*> m_QueuedImprovements;   // may hold nulls after a load
    std::map<std::string, int32_t> m_QueuedCountByType;
    std::list<SProductionQueueEntry> m_QueueOrder;
    float m_RushCostDiscount = 0.0f;
    bool m_LoadingQueue = false;
    CCityTrainingManager* m_TrainingManager = nullptr;   // one reference, held from construction
};
