/*
 * Runs one city's production queue, which mixes improvements under construction with units in
 * training. The mixed sequence is a list of kind and index pairs, where an index is a position
 * within that kind's own queue: the improvement vector held here, or the queue held by the
 * training manager. Every insertion, removal or move must therefore keep the pairs and the two
 * queues in step. Each turn only the front entry advances, and a finished improvement leaves the
 * queue for the city's built list or for its owner player. The lock covers the improvement vector
 * and comes after the city's own locks, so calls that notify or change the city are made once it
 * is dropped.
 */
#include "game/City/CityBuildingManager.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/ContainerUtils.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/City/CityTrainingManager.h"
#include "game/City/UnitInTraining.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <algorithm>

namespace
{
constexpr int32_t QUEUE_PANEL_SECTION = 7;
// Both kind values are written to saves as they stand and checked again on load, so changing them
// would break existing records.
constexpr int32_t KIND_IMPROVEMENT = 0;
constexpr int32_t KIND_UNIT = 1;
// The first save version whose queued improvements carry their object id.
constexpr int32_t QUEUED_ID_VERSION = 191;
// The first save version whose queue record begins with the training
// queue's record; older records hold no units in training.
constexpr int32_t TRAINING_RECORD_VERSION = 231;
// More entries than any city can queue: a larger count is a corrupt record.
constexpr uint32_t MAX_QUEUE_ENTRIES = 4096;
// In the tutorial campaign a city producing 10 adds 40 to its current improvement each turn.
constexpr float TUTORIAL_PRODUCTION_FACTOR = 4.0f;

// Asks the presentation to redraw the queue section of the city hub's panel. Without a city or a
// hub there is no panel to redraw and nothing happens. The hub's game object is held by a
// reference that is given back after the request.
void RefreshQueuePanel(const CCity* city)
{
    if (city == nullptr) {
        return;
    }
    if (CImprovement* hub = city->GetCityHub()) {
        CBasicGameObject* hubObject = hub->GetGameObject();
        GetGamePresentation().RequestObjectPanelRefresh(hubObject, QUEUE_PANEL_SECTION);
        if (hubObject != nullptr) {
            hubObject->Release();
        }
    }
}

// Yields null when the improvement has no type, so callers must pass the name on only to code that
// accepts null.
const char* QueueTypeName(const CImprovement* improvement)
{
    CImprovementType* type = improvement->GetImprovementType(false);
    return type != nullptr ? type->GetInternalName() : nullptr;
}

// The wild improvement's owner player files it as finished; nothing without
// a player.
void HandWildToOwner(CImprovement* improvement)
{
    CWorld* world = GetWorld();
    CPlayer* owner = world != nullptr ? world->GetPlayer(improvement->GetOwner()) : nullptr;
    if (owner != nullptr) {
        owner->MarkImprovementFinished(improvement);
    }
}
} // namespace

CCityBuildingManager::CCityBuildingManager(CCity* city)
{
    // Borrowed: the city owns the manager and detaches it (ReleaseAll)
    // before it goes, so no reference cycle keeps either alive.
    m_City = city;
    // The training manager gets a pointer back to this object, so it has to be detached before
    // this object goes; ReleaseAll does that. The AddRef below is the reference ReleaseAll gives
    // back.
    m_TrainingManager = new CCityTrainingManager(city, this);
    m_TrainingManager->AddRef();
}

CCityBuildingManager::~CCityBuildingManager()
{
    ReleaseAll();
}

// Drops what the manager holds without destroying queued improvements in the world or offering
// wild ones elsewhere, which is ClearQueue's work. It leaves every member empty or null, so the
// destructor's call after an earlier detach finds nothing left to release.
void CCityBuildingManager::ReleaseAll()
{
    m_City = nullptr;
    if (m_TrainingManager != nullptr) {
        m_TrainingManager->ReleaseAll();
        m_TrainingManager->Release();
        m_TrainingManager = nullptr;
    }
    {
        CRecursiveLockGuard hold(&m_Lock);
        ReleaseAllRefs(m_QueuedImprovements.begin(), m_QueuedImprovements.end());
        m_QueuedImprovements.clear();
    }
    m_QueuedCountByType.clear();
    m_QueueOrder.clear();
    m_RushCostDiscount = 0.0f;
}

// The queue is cleared while the city is still attached, because ClearQueue needs it to destroy
// the improvements and to name the city that wild ones are leaving. The training manager stays in
// place until ReleaseAll.
void CCityBuildingManager::Shutdown()
{
    ClearQueue();
    m_City = nullptr;
}

// A position out of range gives 0, the same value as an improvement entry. Only
// GetQueueEntryIndex, with its -1, tells the two apart.
int32_t CCityBuildingManager::GetQueueEntryKind(int32_t position) const
{
    if (position < 0 || size_t(position) >= m_QueueOrder.size()) {
        return 0;
    }
    return std::next(m_QueueOrder.begin(), position)->Kind;
}

int32_t CCityBuildingManager::GetQueueEntryIndex(int32_t position) const
{
    if (position < 0 || size_t(position) >= m_QueueOrder.size()) {
        return -1;
    }
    return std::next(m_QueueOrder.begin(), position)->Index;
}

bool CCityBuildingManager::IsUnitFirst() const
{
    return !m_QueueOrder.empty() && m_QueueOrder.front().Kind == KIND_UNIT;
}

// The index must be the improvement's position in the improvement vector. A size of 1 after the
// push means the queue was empty before, which is the only time an append changes the city's
// emptiness value.
void CCityBuildingManager::AppendImprovementEntry(int32_t index)
{
    m_QueueOrder.push_back({KIND_IMPROVEMENT, index});
    if (m_QueueOrder.size() == 1) {
        NotifyQueueEmptyChanged();
    }
}

void CCityBuildingManager::AppendUnitEntry(int32_t index)
{
    m_QueueOrder.push_back({KIND_UNIT, index});
    if (m_QueueOrder.size() == 1) {
        NotifyQueueEmptyChanged();
    }
}

void CCityBuildingManager::RemoveImprovementEntry(int32_t index)
{
    RemoveEntry(KIND_IMPROVEMENT, index);
}

void CCityBuildingManager::RemoveUnitEntry(int32_t index)
{
    RemoveEntry(KIND_UNIT, index);
}

void CCityBuildingManager::RemoveEntry(int32_t kind, int32_t index)
{
    auto found = std::find_if(m_QueueOrder.begin(), m_QueueOrder.end(), [&](const SProductionQueueEntry& entry) {
        return entry.Kind == kind && entry.Index == index;
    });
    if (found == m_QueueOrder.end()) {
        return;
    }
    // Erasing returns the pair that followed, so the walk starts exactly where the numbering may
    // need lowering; pairs of the other kind keep their index.
    for (auto later = m_QueueOrder.erase(found); later != m_QueueOrder.end(); ++later) {
        if (later->Kind == kind) {
            later->Index = std::max(0, later->Index - 1);
        }
    }
    if (m_QueueOrder.empty()) {
        NotifyQueueEmptyChanged();
    }
}

// Moves a pair without renumbering, so indices still name the old positions in each queue until
// ReorderQueueEntry has rearranged those queues too. The target counts positions after the pair is
// taken out: in A, B, C, D, moving 0 to 2 gives B, C, A, D. A target outside the shortened list
// puts the pair last.
void CCityBuildingManager::MoveQueueEntry(int32_t from, int32_t to)
{
    if (from == to || from < 0 || size_t(from) >= m_QueueOrder.size()) {
        return;
    }
    // Taken as a copy, since the list node is erased before the pair is inserted again.
    const SProductionQueueEntry moved = *std::next(m_QueueOrder.begin(), from);
    m_QueueOrder.remove_if([&](const SProductionQueueEntry& entry) {
        return entry.Kind == moved.Kind && entry.Index == moved.Index;
    });
    auto before = m_QueueOrder.end();
    if (to >= 0 && size_t(to) < m_QueueOrder.size()) {
        before = std::next(m_QueueOrder.begin(), to);
    }
    m_QueueOrder.insert(before, moved);
}

// Gives each kind its own count from 0 in the present order, so I1, U0, I0 becomes I0, U0, I1.
// This is correct only once both queues have been put in that same order, as the old indices are
// lost here.
void CCityBuildingManager::RenumberQueueEntries()
{
    int32_t counts[2] = {0, 0};
    for (SProductionQueueEntry& entry : m_QueueOrder) {
        int32_t& count = counts[entry.Kind == KIND_UNIT ? 1 : 0];
        entry.Index = count++;
    }
}

// Moves an entry in three steps: the pairs first, then both queues rebuilt by reading the pairs'
// old indices, then the renumbering. Take improvements a, b and order I0, U0, I1: moving 2 to 0
// gives I1, I0, U0, the vector becomes b, a, and the pairs end as I0, I1, U0. A target equal to
// the count is allowed and means the end.
int32_t CCityBuildingManager::ReorderQueueEntry(int32_t from, int32_t to)
{
    const int32_t count = GetQueueEntryCount();
    if (from < 0 || from >= count || to < 0 || to > count) {
        return 0;
    }
    MoveQueueEntry(from, to);
    // Both sequences in the order's new order; the references stay where
    // they are, only their places change.
    std::vector<CImprovement*> improvements;
    std::vector<CUnitInTraining*> trainings;
    {
        CRecursiveLockGuard hold(&m_Lock);
        for (const SProductionQueueEntry& entry : m_QueueOrder) {
            if (entry.Kind == KIND_UNIT) {
                continue;
            }
            if (entry.Index >= 0 && size_t(entry.Index) < m_QueuedImprovements.size()) {
                improvements.push_back(m_QueuedImprovements[size_t(entry.Index)]);
            }
        }
        // An improvement the order does not name (none should be) keeps
        // its reference at the end.
        for (CImprovement* improvement : m_QueuedImprovements) {
            if (std::find(improvements.begin(), improvements.end(), improvement) == improvements.end()) {
                improvements.push_back(improvement);
            }
        }
        m_QueuedImprovements = improvements;
    }
    if (m_TrainingManager != nullptr) {
        const int32_t trainingCount = m_TrainingManager->GetQueueLength();
        std::vector<int32_t> positions;
        for (const SProductionQueueEntry& entry : m_QueueOrder) {
            if (entry.Kind == KIND_UNIT && entry.Index >= 0 && entry.Index < trainingCount) {
                positions.push_back(entry.Index);
            }
        }
        // Units that no pair names go to the end in their old sequence, so the replacement queue
        // still holds each original entry once and no reference is lost.
        for (int32_t position = 0; position < trainingCount; ++position) {
            if (std::find(positions.begin(), positions.end(), position) == positions.end()) {
                positions.push_back(position);
            }
        }
        for (int32_t position : positions) {
            // The queue's own reference moves with the entry; the one
            // GetUnitInTraining adds is given back.
            CUnitInTraining* training = m_TrainingManager->GetUnitInTraining(position);
            trainings.push_back(training);
            if (training != nullptr) {
                training->Release();
            }
        }
        m_TrainingManager->ReplaceTrainingQueue(trainings);
    }
    RenumberQueueEntries();
    if (m_City != nullptr) {
        m_City->SetProductionQueueDirty(1);
    }
    RefreshQueuePanel(m_City);
    return 1;
}

// Swaps the vector as given, with no AddRef or Release and no change to the order. The caller must
// account for the references and keep the pairs matching.
void CCityBuildingManager::ReplaceQueuedImprovements(const std::vector<CImprovement*>& improvements)
{
    CRecursiveLockGuard hold(&m_Lock);
    m_QueuedImprovements = improvements;
}

// Takes over the caller's reference: nothing is added here, and the queue later releases it or
// hands it on. With withoutEntry set, no pair is appended, and the caller must see that the order
// gets one by other means. A null improvement only marks the city's queue dirty.
void CCityBuildingManager::AddQueuedImprovement(CImprovement* improvement, int32_t withoutEntry)
{
    if (improvement != nullptr) {
        int32_t index = 0;
        {
            CRecursiveLockGuard hold(&m_Lock);
            // The size before the push is the position the new improvement will have, read under
            // the same lock so no other insertion can come between.
            index = int32_t(m_QueuedImprovements.size());
            m_QueuedImprovements.push_back(improvement);
        }
        // The order entry tells the city when the queue stops being empty:
        // outside the queue's lock, which a city's save takes after its own.
        if (withoutEntry == 0) {
            AppendImprovementEntry(index);
        }
    }
    if (m_City != nullptr) {
        m_City->SetProductionQueueDirty(1);
    }
}

int32_t CCityBuildingManager::GetQueuedImprovementCount() const
{
    CRecursiveLockGuard hold(&m_Lock);
    return int32_t(m_QueuedImprovements.size());
}

// With addRef set the caller must release the result. Without it the pointer is borrowed and lasts
// only as long as something else, such as the queue, holds a reference.
CImprovement* CCityBuildingManager::GetQueuedImprovement(int32_t index, int32_t addRef) const
{
    CRecursiveLockGuard hold(&m_Lock);
    if (index < 0 || size_t(index) >= m_QueuedImprovements.size()) {
        return nullptr;
    }
    CImprovement* improvement = m_QueuedImprovements[size_t(index)];
    if (improvement != nullptr && addRef != 0) {
        improvement->AddRef();
    }
    return improvement;
}

// Appends to the caller's vector without clearing it, and adds a reference to each improvement
// that the caller must release. Null slots are skipped, so places in the result need not match
// queue indices.
void CCityBuildingManager::CollectQueuedImprovements(std::vector<CImprovement*>& out) const
{
    CRecursiveLockGuard hold(&m_Lock);
    for (CImprovement* improvement : m_QueuedImprovements) {
        if (improvement != nullptr) {
            improvement->AddRef();
            out.push_back(improvement);
        }
    }
}

// Hands the queue's reference to the caller, who must release it, as RemoveQueuedImprovement does.
// An index out of range returns null and changes nothing.
CImprovement* CCityBuildingManager::EraseQueuedImprovementAt(int32_t position)
{
    CImprovement* erased = nullptr;
    {
        CRecursiveLockGuard hold(&m_Lock);
        if (position < 0 || size_t(position) >= m_QueuedImprovements.size()) {
            return nullptr;
        }
        erased = m_QueuedImprovements[size_t(position)];
        m_QueuedImprovements.erase(m_QueuedImprovements.begin() + position);
    }
    // Outside the lock: an emptied order tells the city, whose resource pass
    // takes this lock inside its own.
    RemoveImprovementEntry(position);
    if (m_City != nullptr) {
        m_City->SetProductionQueueDirty(1);
    }
    return erased;
}

void CCityBuildingManager::RemoveQueuedImprovement(CImprovement* improvement)
{
    if (improvement == nullptr) {
        return;
    }
    // The position is found under the lock but erased by a second call that locks again, so this
    // relies on the queue not being changed in between.
    int32_t position = -1;
    {
        CRecursiveLockGuard hold(&m_Lock);
        auto found = std::find(m_QueuedImprovements.begin(), m_QueuedImprovements.end(), improvement);
        if (found == m_QueuedImprovements.end()) {
            return;
        }
        position = int32_t(found - m_QueuedImprovements.begin());
    }
    if (CImprovement* erased = EraseQueuedImprovementAt(position)) {
        erased->Release();
    }
}

void CCityBuildingManager::RemoveDestroyedImprovements()
{
    std::vector<int32_t> removed;
    {
        CRecursiveLockGuard hold(&m_Lock);
        // Back to front, so each removal's renumbering leaves the entries
        // still to visit where they are.
        for (size_t i = m_QueuedImprovements.size(); i-- > 0;) {
            CImprovement* improvement = m_QueuedImprovements[i];
            if (improvement != nullptr && improvement->IsDestroyed()) {
                removed.push_back(int32_t(i));
                m_QueuedImprovements.erase(m_QueuedImprovements.begin() + std::ptrdiff_t(i));
                improvement->Release();
            }
        }
    }
    // Outside the lock, in the same back-to-front order: an emptied order
    // tells the city.
    for (const int32_t position : removed) {
        RemoveImprovementEntry(position);
    }
    if (m_City != nullptr) {
        m_City->SetProductionQueueDirty(1);
    }
}

void CCityBuildingManager::SetQueuedImprovementsOwner(int32_t player)
{
    CRecursiveLockGuard hold(&m_Lock);
    for (CImprovement* improvement : m_QueuedImprovements) {
        if (improvement != nullptr) {
            improvement->SetOwner(player);
        }
    }
}

// Reads a tally kept apart from the queue itself: adding or erasing an improvement here does not
// touch it directly, only AdjustQueuedCountOfType does. An unknown type counts as 0 and is not
// added to the map.
int32_t CCityBuildingManager::GetQueuedCountOfType(const char* typeName) const
{
    if (typeName == nullptr) {
        return 0;
    }
    auto found = m_QueuedCountByType.find(typeName);
    return found != m_QueuedCountByType.end() ? found->second : 0;
}

void CCityBuildingManager::AdjustQueuedCountOfType(const char* typeName, int32_t delta)
{
    if (typeName == nullptr) {
        return;
    }
    int32_t& count = m_QueuedCountByType[typeName];
    // The count stops at 0, so a delta of -3 on a count of 1 gives 0. A type seen for the first
    // time starts at 0 in the map.
    count = std::max(0, count + delta);
}

// One kind works per turn: while a unit is in front, improvements behind it gain nothing, and the
// reverse holds too.
void CCityBuildingManager::ProcessTurn()
{
    if (m_QueueOrder.empty()) {
        return;
    }
    if (m_QueueOrder.front().Kind == KIND_UNIT) {
        if (m_TrainingManager != nullptr) {
            m_TrainingManager->AdvanceTraining(0);
        }
        return;
    }
    AdvanceCurrentImprovement(0);
}

// Advances the first improvement that is not null, or completes it at once when finishNow is set,
// whatever its progress. At most one improvement is worked on per call, so the next one waits for
// a later turn.
void CCityBuildingManager::AdvanceCurrentImprovement(int32_t finishNow)
{
    // The queue's lock is held only to find the head: the steps after it
    // read and change the city, whose locks come before the queue's.
    SmartPtr<CImprovement> improvement;
    {
        CRecursiveLockGuard hold(&m_Lock);
        auto first = std::find_if(m_QueuedImprovements.begin(), m_QueuedImprovements.end(),
                                  [](const CImprovement* entry) { return entry != nullptr; });
        if (first == m_QueuedImprovements.end()) {
            return;
        }
        improvement = SmartPtr<CImprovement>(*first);
    }
    // The cost has to be set before progress is added or completion is tested, and an improvement
    // reaching the head for the first time may not have one yet.
    if (!improvement->IsConstructionCostSet()) {
        improvement->BeginConstruction();
    }
    if (finishNow == 0 && m_City != nullptr) {
        float amount = m_City->GetResourceValue("Production", nullptr);
        if (GetGameContext().IsTutorialCampaign()) {
            amount *= TUTORIAL_PRODUCTION_FACTOR;
        }
        improvement->AddConstructionProgress(amount, 0);
    }
    // FinishQueuedImprovement uses the city without checking it, so this test must stay in front
    // of the call.
    if (m_City != nullptr && (finishNow != 0 || improvement->IsReadyToComplete())) {
        FinishQueuedImprovement(improvement.Get(), 0);
    }
    if (m_City != nullptr) {
        m_City->SetProductionQueueDirty(1);
    }
}

// Moves an improvement out of the queue and into its finished state. The caller must have a city
// attached and hold its own reference. An improvement that is not queued returns early, so a
// repeated call does not count or file it twice.
void CCityBuildingManager::FinishQueuedImprovement(CImprovement* improvement, int32_t quiet)
{
    int32_t position = 0;
    {
        CRecursiveLockGuard hold(&m_Lock);
        const auto found = std::find(m_QueuedImprovements.begin(), m_QueuedImprovements.end(), improvement);
        if (found == m_QueuedImprovements.end()) {
            return;
        }
        position = int32_t(found - m_QueuedImprovements.begin());
        m_QueuedImprovements.erase(found);
    }
    // Outside the lock: an emptied order tells the city.
    RemoveImprovementEntry(position);
    // A wild improvement belongs to a player and not to the city, so it skips the city's counts,
    // built list and influence update.
    const bool wild = improvement->IsOutpost();
    if (wild) {
        HandWildToOwner(improvement);
    } else {
        m_City->AdjustQueuedImprovementCount(improvement->GetImprovementType(false), -1);
        m_City->AdjustBuiltImprovementCount(QueueTypeName(improvement), 1);
        // The city's built list gets a reference of its own, because the queue's is released at
        // the end of this method.
        improvement->AddRef();
        CRecursiveLockGuard built(m_City->m_ImprovementLock);
        m_City->m_Improvements.push_back(improvement);
    }
    // Runs after the improvement has left the queue and been filed, so code reached from
    // completion finds it in its new place.
    improvement->OnConstructionComplete(quiet, 0);
    if (!wild) {
        // Built now: its influence and sight count for the city.
        m_City->MarkInfluenceChangedBy(improvement);
    }
    // The queue's reference.
    improvement->Release();
}

// Finishes the front entry through the same two paths ProcessTurn uses, with the finish flag set.
// It takes no payment; the caller handles the price from GetRushCost, and a result of 0 tells it
// that nothing was finished.
int32_t CCityBuildingManager::RushCurrent()
{
    if (m_QueueOrder.empty()) {
        return 0;
    }
    if (m_QueueOrder.front().Kind == KIND_UNIT) {
        // A unit entry without its unit finishes nothing, and is charged
        // nothing.
        if (m_TrainingManager == nullptr || m_TrainingManager->GetQueueLength() == 0) {
            return 0;
        }
        m_TrainingManager->AdvanceTraining(1);
    } else {
        AdvanceCurrentImprovement(1);
    }
    RefreshQueuePanel(m_City);
    if (m_City != nullptr) {
        m_City->SetProductionQueueDirty(1);
    }
    return 1;
}

// Three results must be kept apart: -1 means an empty queue, 0 means the entry is paid up or its
// object is missing, and a positive number is the cost left. Overshoot is held at 0 so it can
// never look like the -1. Fractions are dropped, so 59.5 left counts as 59.
int32_t CCityBuildingManager::GetCurrentRemainingCost() const
{
    if (m_QueueOrder.empty()) {
        return -1;
    }
    const SProductionQueueEntry& first = m_QueueOrder.front();
    if (first.Kind == KIND_UNIT) {
        SmartPtr<CUnitInTraining> entry;
        if (m_TrainingManager != nullptr) {
            // Attach takes over the reference GetUnitInTraining adds, where the improvement path
            // below releases its reference by hand.
            entry.Attach(m_TrainingManager->GetUnitInTraining(first.Index));
        }
        if (entry.Get() == nullptr) {
            return 0;
        }
        return std::max(0, int32_t(entry->GetTotalCost() - entry->GetProgress()));
    }
    CImprovement* improvement = GetQueuedImprovement(first.Index, 1);
    if (improvement == nullptr) {
        return 0;
    }
    const int32_t remaining = int32_t(improvement->GetConstructionCost() - improvement->GetConstructionProgress());
    improvement->Release();
    return std::max(0, remaining);
}

// The price is the remaining cost times the rate, less the discount, but not below the minimum.
// With 40 left, a rate of 2.5 and a discount of 0.25 it is 0.75 * 100 = 75. The flag is written
// only for an empty queue, so the caller must set it beforehand.
float CCityBuildingManager::GetRushCost(int32_t* validFlag) const
{
    const int32_t remaining = GetCurrentRemainingCost();
    if (remaining == -1) {
        if (validFlag != nullptr) {
            *validFlag = 0;
        }
        return 0.0f;
    }
    const COrvaneDefs* defs = GetGlobalDefs();
    const float rate = defs != nullptr ? defs->CostPerLaborToRushProduction : 2.5f;
    const float minimum = defs != nullptr ? defs->MinCostToRushProduction : 0.0f;
    // A discount above 1 is cut to 1, so stacked discounts can bring the price down to the minimum
    // but not turn it negative.
    const float discount = std::min(m_RushCostDiscount, 1.0f);
    const float cost = (1.0f - discount) * (float(remaining) * rate);
    return std::max(cost, minimum);
}

// Adds up the turns of everything ahead of the entry, since entries are worked one after another.
// With I0 taking 3 turns and U0 taking 2, an I1 behind them gets 5 and I0 itself gets 0. An entry
// not in the order gets the total of the whole queue.
int32_t CCityBuildingManager::GetTurnsBeforeEntry(int32_t kind, int32_t index) const
{
    int32_t turns = 0;
    for (const SProductionQueueEntry& entry : m_QueueOrder) {
        if (entry.Kind == kind && entry.Index == index) {
            break;
        }
        if (entry.Kind == KIND_IMPROVEMENT) {
            if (CImprovement* improvement = GetQueuedImprovement(entry.Index, 1)) {
                turns += improvement->GetTurnsToComplete();
                improvement->Release();
            }
        }
        if (entry.Kind == KIND_UNIT && m_TrainingManager != nullptr) {
            turns += m_TrainingManager->GetTurnsToTrainAt(entry.Index);
        }
    }
    return turns;
}

void CCityBuildingManager::CompleteAllImprovements()
{
    if (m_City == nullptr) {
        return;
    }
    // The head is looked up afresh on each pass, because finishing an improvement removes it and
    // may change the queue. That removal is also what brings the loop to its end.
    for (;;) {
        SmartPtr<CImprovement> improvement;
        {
            CRecursiveLockGuard hold(&m_Lock);
            while (!m_QueuedImprovements.empty() && m_QueuedImprovements.front() == nullptr) {
                m_QueuedImprovements.erase(m_QueuedImprovements.begin());
            }
            if (m_QueuedImprovements.empty()) {
                break;
            }
            improvement = SmartPtr<CImprovement>(m_QueuedImprovements.front());
        }
        FinishQueuedImprovement(improvement.Get(), 1);
    }
    // Done once after the loop, so the tiles are rebuilt from the final set of improvements and
    // not after each one.
    m_City->RebuildBuildTiles(0);
    RefreshQueuePanel(m_City);
    m_City->SetProductionQueueDirty(1);
}

// Empties both queues. A wild improvement is first offered to another city of its owner; those not
// taken, and all ordinary ones, are destroyed through the city. The ids are gathered under the
// lock and the destruction runs outside it.
void CCityBuildingManager::ClearQueue()
{
    if (m_TrainingManager != nullptr) {
        m_TrainingManager->ClearTrainingQueue();
    }
    std::vector<int32_t> doomedIds;
    {
        CRecursiveLockGuard hold(&m_Lock);
        CWorld* world = GetWorld();
        for (CImprovement* improvement : m_QueuedImprovements) {
            if (improvement == nullptr) {
                continue;
            }
            if (improvement->IsOutpost() && world != nullptr) {
                CPlayer* owner = world->GetPlayer(improvement->GetOwner());
                // This city is passed along as the one being left. A nonzero result means the
                // improvement was placed, so it must not go on the list to destroy.
                if (owner != nullptr && owner->AddWildImprovementToBestCityQueue(improvement, m_City) != 0) {
                    continue;
                }
            }
            doomedIds.push_back(improvement->GetObjectID());
        }
    }
    if (m_City != nullptr && !doomedIds.empty()) {
        m_City->DestroyImprovements({}, doomedIds, 1, 0);
    }
    {
        CRecursiveLockGuard hold(&m_Lock);
        // The queue's references are released for whatever is still in the vector, including wild
        // improvements that found another city.
        ReleaseAllRefs(m_QueuedImprovements.begin(), m_QueuedImprovements.end());
        m_QueuedImprovements.clear();
    }
    m_QueueOrder.clear();
}

// Writes the training record, the improvements and then the order; Load must read them in the same
// sequence and with the same version test.
void CCityBuildingManager::Save(CSaveArchive* archive) const
{
    if (archive == nullptr) {
        return;
    }
    if (archive->GetVersion() >= TRAINING_RECORD_VERSION) {
        if (m_TrainingManager != nullptr) {
            m_TrainingManager->Save(archive);
        } else {
            // A detached manager writes an empty training record, so the
            // record keeps its shape.
            CCityTrainingManager(nullptr, nullptr).Save(archive);
        }
    }
    CRecursiveLockGuard hold(&m_Lock);
    std::vector<CImprovement*> saved;
    // Without a city the list stays empty and a count of 0 is written, which is why the loop below
    // can use the city unchecked.
    if (m_City != nullptr) {
        for (CImprovement* improvement : m_QueuedImprovements) {
            if (improvement != nullptr && !improvement->IsDestroyed()) {
                saved.push_back(improvement);
            }
        }
    }
    archive->WriteInt32(int32_t(saved.size()));
    for (CImprovement* improvement : saved) {
        // A wild improvement is stored by id alone, as Load finds it through the owning player.
        // Any other is marked by -1 and followed by its full record.
        const int32_t id = improvement->IsOutpost() ? improvement->GetObjectID() : -1;
        archive->WriteInt32(id);
        if (id == -1) {
            m_City->WriteImprovementRecord(archive, improvement);
        }
    }
    archive->WriteInt32(int32_t(m_QueueOrder.size()));
    for (const SProductionQueueEntry& entry : m_QueueOrder) {
        archive->WriteInt32(entry.Kind);
        archive->WriteInt32(entry.Index);
    }
}

// Appends to the queue and the order as it reads, so it expects a manager that holds neither yet.
// A result of 0 refuses the save, and entries read before the failure stay in place.
int CCityBuildingManager::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 1;
    }
    if (archive->GetVersion() >= TRAINING_RECORD_VERSION) {
        SmartPtr<CCityTrainingManager> training(m_TrainingManager);
        // A manager without a training queue still has to read past that record, or the
        // improvement count would be taken from the wrong place in the archive. The temporary
        // object reads it and is dropped.
        if (training.Get() == nullptr) {
            training = new CCityTrainingManager(nullptr, nullptr);
        }
        if (training->Load(archive) == 0) {
            return 0;
        }
    }
    CWorld* world = GetWorld();
    CPlayer* owner = world != nullptr && m_City != nullptr ? world->GetPlayer(m_City->GetOwnerPlayerId()) : nullptr;
    // An id-less improvement record is at least its two names and nine words.
    const uint32_t improvementCount = archive->ReadCount(4);
    if (archive->HasError() || improvementCount > MAX_QUEUE_ENTRIES) {
        DebugError("ERROR: a city's production queue record is cut or holds %u improvements; the save is refused",
                 improvementCount);
        archive->SetError("production queue improvement count");
        return 0;
    }
    for (uint32_t i = 0; i < improvementCount && m_City != nullptr; ++i) {
        // Older saves hold no id, so -1 sends each of their improvements through the full record
        // path.
        const int32_t id = archive->GetVersion() >= QUEUED_ID_VERSION ? archive->ReadInt32() : -1;
        if (archive->HasError()) {
            break;
        }
        if (id == -1) {
            // The flag is up only during the city's read and is lowered before the result is
            // tested, so a refused record does not leave it set.
            m_LoadingQueue = true;
            const int read = m_City->LoadImprovementRecord(archive, 1);
            m_LoadingQueue = false;
            if (read == 0) {
                DebugError("ERROR: a queued improvement of city %d could not be read; the save is refused",
                         m_City->GetCityID());
                archive->SetError("queued improvement record");
                return 0;
            }
        } else {
            CImprovement* found = owner != nullptr ? owner->FindImprovementById(id, 1) : nullptr;
            CRecursiveLockGuard hold(&m_Lock);
            // An id that is not found still takes a slot, as null. Leaving it out would shift the
            // improvements behind it, and the order's saved indices would name the wrong ones.
            m_QueuedImprovements.push_back(found);
        }
    }
    const uint32_t entryCount = archive->ReadCount(8);
    if (archive->HasError() || entryCount > MAX_QUEUE_ENTRIES) {
        DebugError("ERROR: a city's production order is cut or holds %u entries; the save is refused", entryCount);
        archive->SetError("production order count");
        return 0;
    }
    for (uint32_t i = 0; i < entryCount; ++i) {
        SProductionQueueEntry entry;
        entry.Kind = archive->ReadInt32();
        entry.Index = archive->ReadInt32();
        // From the version that saves the training queue on, a unit entry
        // must name one of its units.
        const bool unitMissing = entry.Kind == KIND_UNIT && archive->GetVersion() >= TRAINING_RECORD_VERSION &&
                                 m_TrainingManager != nullptr && entry.Index >= m_TrainingManager->GetQueueLength();
        if (archive->HasError() || (entry.Kind != KIND_IMPROVEMENT && entry.Kind != KIND_UNIT) || entry.Index < 0 ||
            unitMissing) {
            DebugError("ERROR: a city's production order holds a broken entry; the save is refused");
            archive->SetError("production order entry");
            return 0;
        }
        // Pushed directly and not through the append methods, so loading sends no emptiness
        // notification.
        m_QueueOrder.push_back(entry);
    }
    return archive->HasError() ? 0 : 1;
}

void CCityBuildingManager::NotifyQueueEmptyChanged()
{
    if (m_City != nullptr) {
        m_City->NotifyValueChanged("IsProductionQueueEmpty");
    }
}

// From here on each method passes its call to the training manager. After ReleaseAll there is
// none: changes are then ignored, and queries give a neutral answer such as 0, false, null or a
// cost multiplier of 1.
void CCityBuildingManager::SetTrainingAllowed(int32_t allowed)
{
    if (m_TrainingManager != nullptr) {
        m_TrainingManager->SetTrainingAllowed(allowed);
    }
}

int32_t CCityBuildingManager::IsTrainingAllowed() const
{
    return m_TrainingManager != nullptr ? m_TrainingManager->IsTrainingAllowed() : 0;
}

void CCityBuildingManager::UnlockUnitType(const char* unitTypeName)
{
    if (m_TrainingManager != nullptr) {
        m_TrainingManager->UnlockUnitType(unitTypeName);
    }
}

void CCityBuildingManager::RemoveUnlockedUnitType(const char* unitTypeName)
{
    if (m_TrainingManager != nullptr) {
        m_TrainingManager->RemoveUnlockedUnitType(unitTypeName);
    }
}

bool CCityBuildingManager::IsUnitTypeUnlocked(const char* unitTypeName) const
{
    return m_TrainingManager != nullptr && m_TrainingManager->IsUnitTypeUnlocked(unitTypeName);
}

void CCityBuildingManager::AddTrainingDiscount(float amount)
{
    if (m_TrainingManager != nullptr) {
        m_TrainingManager->AddTrainingDiscount(amount);
    }
}

float CCityBuildingManager::GetTrainingDiscount() const
{
    // Turns the multiplier back into a discount, so 0.8 reads as 0.2.
    return m_TrainingManager != nullptr ? 1.0f - m_TrainingManager->GetTrainingCostMultiplier() : 0.0f;
}

void CCityBuildingManager::AddTrainingCostDiscount(float amount, int32_t kind, const char* name)
{
    if (m_TrainingManager != nullptr) {
        m_TrainingManager->AddTrainingCostDiscount(amount, kind, name);
    }
}

float CCityBuildingManager::GetTrainingCostDiscount(int32_t kind, const char* name) const
{
    if (m_TrainingManager == nullptr) {
        return 0.0f;
    }
    const std::map<std::string, float>& discounts = m_TrainingManager->GetTrainingCostDiscounts(kind);
    const auto found = discounts.find(name != nullptr ? name : "");
    // Held as minus the sum.
    return found != discounts.end() ? -found->second : 0.0f;
}

float CCityBuildingManager::GetTrainingCostMultiplier(int32_t kind, const char* name) const
{
    return m_TrainingManager != nullptr ? m_TrainingManager->GetTrainingCostMultiplier(kind, name) : 1.0f;
}

void CCityBuildingManager::AddTrainingLevelBonus(int32_t levels)
{
    if (m_TrainingManager != nullptr) {
        m_TrainingManager->AddTrainingLevelBonus(levels);
    }
}

int32_t CCityBuildingManager::GetTrainingLevelBonusSum() const
{
    return m_TrainingManager != nullptr ? m_TrainingManager->GetTrainingLevelBonus() : 0;
}

void CCityBuildingManager::AddTrainingUnitModifier(float amount, const char* modifierName)
{
    if (m_TrainingManager != nullptr) {
        m_TrainingManager->AddTrainingUnitModifier(amount, modifierName);
    }
}

float CCityBuildingManager::GetTrainingUnitModifier(const char* modifierName) const
{
    if (m_TrainingManager == nullptr) {
        return 0.0f;
    }
    const std::map<std::string, float>& modifiers = m_TrainingManager->GetTrainingUnitModifiers();
    const auto found = modifiers.find(modifierName != nullptr ? modifierName : "");
    return found != modifiers.end() ? found->second : 0.0f;
}

void CCityBuildingManager::AddTrainingAbilityBonus(const char* abilityName, int32_t granted)
{
    if (m_TrainingManager != nullptr) {
        m_TrainingManager->AddTrainingAbilityBonus(abilityName, granted);
    }
}

bool CCityBuildingManager::HasTrainingAbilityBonus(const char* abilityName) const
{
    if (m_TrainingManager == nullptr || abilityName == nullptr) {
        return false;
    }
    const std::map<std::string, int32_t>& bonuses = m_TrainingManager->GetTrainingAbilityBonuses();
    const auto found = bonuses.find(abilityName);
    // The stored value is a count and not a flag, so an ability whose count has come back to 0 is
    // still in the map but no longer granted.
    return found != bonuses.end() && found->second > 0;
}

int32_t CCityBuildingManager::GetTrainingQueueLength() const
{
    return m_TrainingManager != nullptr ? m_TrainingManager->GetQueueLength() : 0;
}

int32_t CCityBuildingManager::QueueUnitTraining(const char* unitTypeName, CUnitGroupingType* grouping)
{
    return m_TrainingManager != nullptr ? m_TrainingManager->QueueUnitTrainingByName(unitTypeName, grouping) : 0;
}

void CCityBuildingManager::CancelTraining(CUnitInTraining* entry)
{
    if (m_TrainingManager != nullptr) {
        m_TrainingManager->CancelTraining(entry);
    }
}

// The entry comes with an added reference that the caller must release.
CUnitInTraining* CCityBuildingManager::GetUnitInTraining(int32_t position) const
{
    return m_TrainingManager != nullptr ? m_TrainingManager->GetUnitInTraining(position) : nullptr;
}

int32_t CCityBuildingManager::GetTurnsToTrain(CUnitInTraining* entry, int32_t includeAhead) const
{
    return m_TrainingManager != nullptr ? m_TrainingManager->GetTurnsToTrain(entry, includeAhead) : 0;
}

void CCityBuildingManager::DeliverTrainedUnit(CUnit* unit)
{
    if (m_TrainingManager != nullptr) {
        m_TrainingManager->DeliverTrainedUnit(unit);
    }
}

void CCityBuildingManager::CompleteAllTraining()
{
    if (m_TrainingManager != nullptr) {
        m_TrainingManager->CompleteAllTraining();
    }
}

// The order's unit pairs are not changed here, so a caller that alters the sequence or length must
// bring them into line, as ReorderQueueEntry does by renumbering.
void CCityBuildingManager::ReplaceTrainingQueue(const std::vector<CUnitInTraining*>& entries)
{
    if (m_TrainingManager != nullptr) {
        m_TrainingManager->ReplaceTrainingQueue(entries);
    }
}
