/*
 * Runs a city's queue of units in training, from order and payment through production to the
 * finished unit. QueueUnit appends an entry, charges for it and tells the building manager, whose
 * production order refers to units by their position in m_Queue, so both must change together.
 * AdvanceTraining feeds the front entry, and CompleteTraining posts the result to the world and
 * removes the entry; DeliverTrainedUnit puts a trained unit into the city with the bonuses
 * gathered here. The queue holds a reference to each entry, and m_Lock guards the queue alone.
 */
#include "game/City/CityTrainingManager.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/City/CityBuildingManager.h"
#include "game/City/UnitInTraining.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/SpawnEventRecords.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Triggers/TutorialPages.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace
{
constexpr int32_t TRAINING_KIND_UNIT_ENTRY = 1;
constexpr int32_t TRAINING_PANEL_SECTION = 7;
constexpr int32_t TRAINING_OPTION_AUTO_STATION = 38;
constexpr int32_t SPAWN_CLASS_CARAVAN = 1;
constexpr int32_t SPAWN_CLASS_CHAMPION = 3;
// Multiplies production in the tutorial campaign: a city making 5 adds 20 to its front entry on
// each advance.
constexpr float TRAINING_TUTORIAL_FACTOR = 4.0f;
// Bounds of a sane record: more entries or names than any city holds is a
// corrupt record.
constexpr uint32_t MAX_TRAINING_ENTRIES = 1024;
constexpr uint32_t MAX_TRAINING_NAMES = 4096;

// GetGameObject hands over a reference, which is released once the refresh has been requested. A
// city without a hub is skipped.
void RefreshTrainingHubPanel(const CCity* city)
{
    CImprovement* hub = city != nullptr ? city->GetCityHub() : nullptr;
    if (hub == nullptr) {
        return;
    }
    CBasicGameObject* hubObject = hub->GetGameObject();
    GetGamePresentation().RequestObjectPanelRefresh(hubObject, TRAINING_PANEL_SECTION);
    if (hubObject != nullptr) {
        hubObject->Release();
    }
}

// What the city may train next can change with its queue (a limited
// design's allowance, a caravan's place, the stores paid).
void RefreshTrainUnitWindow()
{
    GetGamePresentation().RequestTrainUnitWindowRefresh();
}

// Looks up the city's owner as it is now. After a city changes hands this can differ from the
// player an entry was queued for, which is entry.GetOwnerIndex().
CPlayer* TrainingCityOwner(const CCity* city)
{
    CWorld* world = GetWorld();
    return world != nullptr && city != nullptr ? world->GetPlayer(city->GetOwnerPlayerId()) : nullptr;
}

bool IsTrainingCityLocal(const CCity* city)
{
    CWorld* world = GetWorld();
    return world != nullptr && city != nullptr && city->GetOwnerPlayerId() == world->LocalPlayerIndex;
}

// Logs the reason, marks the archive as failed and returns 0, so that Load can leave with a single
// return statement.
int RefuseTrainingRecord(CSaveArchive* archive, const char* what)
{
    DebugError("ERROR: a city's training queue record is cut or broken (%s); the save is refused", what);
    archive->SetError(what);
    return 0;
}

// Writes a count, then name and value pairs in the map's sorted order. Float maps write floats and
// the others 32-bit integers; ReadTrainingMap makes the same choice from the same type, so both
// must change together.
template <typename TValue>
void WriteTrainingMap(CSaveArchive* archive, const std::map<std::string, TValue>& values)
{
    archive->WriteInt32(int32_t(values.size()));
    for (const auto& [name, value] : values) {
        archive->WriteString(name);
        if constexpr (std::is_same_v<TValue, float>) {
            archive->WriteFloat(value);
        } else {
            archive->WriteInt32(value);
        }
    }
}

// Stores pairs as they are read, so a failure midway leaves the earlier ones in the map and the
// caller has to refuse the record. A name that occurs twice keeps its last value.
template <typename TValue>
bool ReadTrainingMap(CSaveArchive* archive, std::map<std::string, TValue>& values)
{
    const uint32_t count = archive->ReadCount(8);
    if (archive->HasError() || count > MAX_TRAINING_NAMES) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        archive->ReadString(name);
        TValue value{};
        if constexpr (std::is_same_v<TValue, float>) {
            value = archive->ReadFloat();
        } else {
            value = archive->ReadInt32();
        }
        if (archive->HasError()) {
            return false;
        }
        values[name] = value;
    }
    return true;
}
} // namespace

// One discount map per kind is created up front, so a kind that passes the range checks below can
// index m_CostDiscounts directly.
CCityTrainingManager::CCityTrainingManager(CCity* city, CCityBuildingManager* buildingManager)
    : m_City(city)
    , m_BuildingManager(buildingManager)
    , m_CostDiscounts(DISCOUNT_KIND_COUNT)
{
}

CCityTrainingManager::~CCityTrainingManager()
{
    ReleaseAll();
}

// Clearing m_City first turns later calls such as QueueUnit and CancelTraining into no-ops.
// Nothing is refunded here, unlike in ClearTrainingQueue.
void CCityTrainingManager::ReleaseAll()
{
    m_City = nullptr;
    m_BuildingManager = nullptr;
    std::list<CUnitInTraining*> entries;
    {
        // The entries are swapped out under the lock and released after it, so that no entry's
        // destruction runs while the queue is locked.
        CRecursiveLockGuard hold(&m_Lock);
        entries.swap(m_Queue);
    }
    for (CUnitInTraining* entry : entries) {
        if (entry != nullptr) {
            entry->Release();
        }
    }
    m_TrainingCostMultiplier = 1.0f;
    // The vector keeps its full size with empty maps, because the other methods index it by kind
    // without checking its length.
    m_CostDiscounts.assign(DISCOUNT_KIND_COUNT, {});
}

// Forbidding training also empties the queue and refunds what was paid. Allowing it again brings
// no entry back.
void CCityTrainingManager::SetTrainingAllowed(int32_t allowed)
{
    m_TrainingAllowed = allowed;
    if (allowed == 0) {
        ClearTrainingQueue();
    }
}

void CCityTrainingManager::AddTrainingCostDiscount(float value, int32_t kind, const char* name)
{
    if (kind < 0 || kind >= DISCOUNT_KIND_COUNT) {
        return;
    }
    // Discounts are kept as negative sums: adding 0.25 stores -0.25, and adding -0.25 later takes
    // it back to 0. A null name shares the entry of the empty name.
    m_CostDiscounts[size_t(kind)][name != nullptr ? name : ""] -= value;
}

float CCityTrainingManager::GetTrainingCostMultiplier(int32_t kind, const char* name) const
{
    if (kind < 0 || kind >= DISCOUNT_KIND_COUNT) {
        return 1.0f;
    }
    const std::string key = name != nullptr ? name : "";
    float result = 1.0f;
    if (kind >= 1 && kind <= 3) {
        const auto& map = m_CostDiscounts[size_t(kind)];
        const auto found = map.find(key);
        if (found != map.end()) {
            result = 1.0f + found->second;
        }
    }
    if (!key.empty()) {
        const auto found = m_CostDiscounts[0].find(key);
        if (found != m_CostDiscounts[0].end()) {
            result += found->second;
        }
    }
    for (const auto& entry : m_CostDiscounts[4]) {
        result += entry.second;
    }
    return result;
}

// Returns a reference to the live map, so later discounts show through it. An unknown kind gets a
// shared empty map, which is static so that the reference stays valid.
const std::map<std::string, float>& CCityTrainingManager::GetTrainingCostDiscounts(int32_t kind) const
{
    static const std::map<std::string, float> NONE;
    return kind >= 0 && kind < DISCOUNT_KIND_COUNT ? m_CostDiscounts[size_t(kind)] : NONE;
}

void CCityTrainingManager::UnlockUnitType(const char* name)
{
    if (name != nullptr) {
        m_UnlockedUnitTypes.emplace_back(name);
    }
}

// Removes just the first match, ignoring case. UnlockUnitType keeps duplicates, so a type unlocked
// twice stays unlocked until it has been removed twice.
void CCityTrainingManager::RemoveUnlockedUnitType(const char* name)
{
    if (name == nullptr) {
        return;
    }
    const auto found = std::find_if(m_UnlockedUnitTypes.begin(), m_UnlockedUnitTypes.end(),
                                    [name](const std::string& held) { return platform::EqualsNoCase(held.c_str(), name); });
    if (found != m_UnlockedUnitTypes.end()) {
        m_UnlockedUnitTypes.erase(found);
    }
}

bool CCityTrainingManager::IsUnitTypeUnlocked(const char* name) const
{
    return name != nullptr &&
           std::any_of(m_UnlockedUnitTypes.begin(), m_UnlockedUnitTypes.end(),
                       [name](const std::string& held) { return platform::EqualsNoCase(held.c_str(), name); });
}

void CCityTrainingManager::AddTrainingLevelBonus(int32_t delta)
{
    // The clamp forgets any excess: with a bonus of 1, a delta of -3 gives 0, and a following +3
    // gives 3, not 1.
    m_LevelBonus = std::max(0, m_LevelBonus + delta);
}

void CCityTrainingManager::AddTrainingUnitModifier(float value, const char* statName)
{
    m_UnitModifiers[statName != nullptr ? statName : ""] += value;
}

// Counts how many sources grant the bonus, so one of two can go without ending it. A removal that
// comes before its grant is kept as -1, and the later grant brings it to 0 and erases it.
void CCityTrainingManager::AddTrainingAbilityBonus(const char* name, int32_t applied)
{
    if (name == nullptr) {
        return;
    }
    int32_t& count = m_AbilityBonuses[name];
    count += applied != 0 ? 1 : -1;
    if (count == 0) {
        m_AbilityBonuses.erase(name);
    }
}

int32_t CCityTrainingManager::GetQueueLength() const
{
    CRecursiveLockGuard hold(&m_Lock);
    return int32_t(m_Queue.size());
}

// Adds a reference under the lock, so the entry outlives a removal that happens right after. The
// caller must release it, usually by attaching it to a SmartPtr.
CUnitInTraining* CCityTrainingManager::GetUnitInTraining(int32_t position) const
{
    CRecursiveLockGuard hold(&m_Lock);
    if (position < 0 || size_t(position) >= m_Queue.size()) {
        return nullptr;
    }
    CUnitInTraining* entry = *std::next(m_Queue.begin(), position);
    if (entry != nullptr) {
        entry->AddRef();
    }
    return entry;
}

// Compares pointers, not contents, and returns the first position, or -1 when the entry is not
// queued.
int32_t CCityTrainingManager::FindPosition(const CUnitInTraining* entry) const
{
    CRecursiveLockGuard hold(&m_Lock);
    const auto found = std::find(m_Queue.begin(), m_Queue.end(), entry);
    return found != m_Queue.end() ? int32_t(std::distance(m_Queue.begin(), found)) : -1;
}

int32_t CCityTrainingManager::IsUnitTypeInTraining(const CDataDefObject* unitType) const
{
    if (unitType == nullptr) {
        return 0;
    }
    CRecursiveLockGuard hold(&m_Lock);
    for (const CUnitInTraining* entry : m_Queue) {
        if (entry != nullptr && entry->GetUnit() != nullptr && entry->GetUnit()->GetUnitType() == unitType) {
            return 1;
        }
    }
    return 0;
}

// Returns the turns left, or -1 when the entry has no city or that city has no production, since
// no estimate can then be made.
int32_t CCityTrainingManager::GetTurnsToTrain(CUnitInTraining* entry, int32_t includeAhead) const
{
    if (entry == nullptr || m_City == nullptr) {
        return 0;
    }
    CCity* city = entry->GetCity();
    const float production = city != nullptr ? city->GetResourceValue("Production", nullptr) : 0.0f;
    if (city == nullptr || production == 0.0f) {
        return -1;
    }
    const COrvaneDefs* defs = GetGlobalDefs();
    const int32_t minimum =
        defs != nullptr ? defs->MinTurnsToConstructOrTrain : SOrvaneRuleValues{}.MinTurnsToConstructOrTrain;
    // Rounds up, because a part of a turn still takes a whole one: cost 100, progress 30 and
    // production 20 give 3.5, so 4 turns.
    int32_t turns = int32_t(std::ceil((entry->GetTotalCost() - entry->GetProgress()) / production));
    // The rule minimum counts from the first turn spent. With a minimum of 3 and 1 turn spent, at
    // least 2 remain even if the cost is already covered.
    turns = std::max(turns, std::max(0, minimum - entry->GetTurnsSpent()));
    if (includeAhead != 0 && m_BuildingManager != nullptr) {
        // Buildings and units share one production order, so the wait ahead is asked of the
        // building manager, which needs this entry's place among the units.
        turns += m_BuildingManager->GetTurnsBeforeEntry(TRAINING_KIND_UNIT_ENTRY, FindPosition(entry));
    }
    return turns;
}

int32_t CCityTrainingManager::GetTurnsToTrainAt(int32_t position) const
{
    SmartPtr<CUnitInTraining> entry;
    entry.Attach(GetUnitInTraining(position));
    return entry.Get() != nullptr ? GetTurnsToTrain(entry.Get(), 0) : 0;
}

// Builds an entry for the named type and tries to queue it. The local SmartPtr drops its own
// reference on return; a queued entry lives on through the reference that QueueUnit adds.
int32_t CCityTrainingManager::QueueUnitTrainingByName(const char* unitTypeName, CUnitGroupingType* grouping)
{
    if (m_City == nullptr || unitTypeName == nullptr) {
        return 0;
    }
    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByName(unitTypeName));
    if (type.Get() == nullptr) {
        return 0;
    }
    SmartPtr<CUnitInTraining> entry(new CUnitInTraining(type.Get(), m_City, grouping));
    const int32_t queued = QueueUnit(entry.Get());
    if (queued == 0 && entry->GetTroopsFromReserve() > 0) {
        // A refused entry gives its troops straight back.
        m_City->AddToTroopReserve(uint32_t(entry->GetTroopsFromReserve()));
    }
    return queued;
}

// Returns 1 once the entry is queued and 0 if it is refused. Beyond storing the entry, it pays the
// cost, takes a place in the limited allowance and counts a caravan, so whatever takes an entry
// out must settle these as well.
int32_t CCityTrainingManager::QueueUnit(CUnitInTraining* entry)
{
    if (entry == nullptr || m_City == nullptr || entry->GetUnit() == nullptr) {
        return 0;
    }
    CPlayer* owner = TrainingCityOwner(m_City);
    std::string message;
    // A failed check refuses the entry for players who are not computer controlled. A computer
    // player's entry is queued regardless, as is one for a city whose owner cannot be found.
    if (entry->CanTrainInCity(m_City, &message) == 0 && owner != nullptr &&
        owner->GetControllerKind() != CPlayer::CONTROLLER_AI) {
        return 0;
    }
    // This is the queue's own reference, which RemoveAt or ReleaseAll later drops.
    entry->AddRef();
    {
        CRecursiveLockGuard hold(&m_Lock);
        m_Queue.push_back(entry);
    }
    if (m_BuildingManager != nullptr) {
        // The new entry was pushed at the back, so its position is the length minus one.
        m_BuildingManager->AppendUnitEntry(GetQueueLength() - 1);
    }
    PayEntry(*entry);
    if (entry->IsLimitedType() != 0) {
        // The unit in training holds a place of the owner's allowance; its
        // unit's record carries the mark, so a reload counts it again.
        entry->GetUnit()->SetCountedInOwnerTally(1);
        AdjustLimitedCount(*entry, 1);
    }
    if (entry->IsCaravan() != 0) {
        m_City->AddCaravan(1);
    }
    RefreshTrainingHubPanel(m_City);
    RefreshTrainUnitWindow();
    m_City->SetProductionQueueDirty(1);
    CWorld* world = GetWorld();
    if (GetGameContext().IsTutorialCampaign() && world != nullptr && entry->IsPioneer() != 0 &&
        world->LocalPlayerIndex == m_City->GetOwnerPlayerId()) {
        world->OnTutorialPhase("TutorialPhase_QueuedPioneer", 1);
    }
    return 1;
}

// Charges each cost to the owner or to the city and records who paid how much, so that RefundEntry
// can reverse exactly that. It runs once the entry is queued and cannot refuse it.
void CCityTrainingManager::PayEntry(CUnitInTraining& entry)
{
    CPlayer* owner = TrainingCityOwner(m_City);
    const bool siege = m_City->IsUnderSiege();
    bool ownerTotalsChanged = false;
    bool paidSomething = false;
    std::vector<CResourceType*> types;
    entry.GetCostResourceTypes(types);
    for (CResourceType* type : types) {
        const float amount = entry.GetCostOf(type);
        // A global resource is paid by the owner unless the city is under siege, when the city's
        // own stores must supply it.
        if (type->IsGlobal() != 0 && !siege) {
            if (owner != nullptr && type->IsStored() != 0) {
                owner->AdjustResourceOfType(type, -amount, 0, 0.0f, 1);
                entry.RecordPaid(type, amount, 0);
                paidSomething = true;
            } else {
                // Nothing is deducted in this case. The zero record keeps the cost known, and the
                // flag marks the owner's resources dirty at the end.
                ownerTotalsChanged = true;
                entry.RecordPaid(type, 0.0f, 0);
            }
        } else if (type->IsStored() != 0) {
            // The amount recorded is what was actually taken: if 40 is due and the call returns
            // 25, a later refund gives back 25.
            const float taken = m_City->TakeStoredResource(type->GetType().c_str(), amount);
            entry.RecordPaid(type, taken, 1);
            paidSomething = paidSomething || siege;
        } else {
            entry.RecordPaid(type, 0.0f, 1);
        }
        type->Release();
    }
    if (owner != nullptr && (ownerTotalsChanged || (paidSomething && IsTrainingCityLocal(m_City)))) {
        owner->MarkResourcesDirty(IsTrainingCityLocal(m_City) ? 1 : 0);
    }
}

// Gives back reserve troops and recorded payments but leaves the entry queued. The caller removes
// it afterwards, and a second call for the same entry would pay twice.
void CCityTrainingManager::RefundEntry(CUnitInTraining& entry)
{
    if (entry.GetTroopsFromReserve() > 0) {
        m_City->AddToTroopReserve(uint32_t(entry.GetTroopsFromReserve()));
    }
    CPlayer* owner = TrainingCityOwner(m_City);
    // The player who paid: the owner the unit was queued for.
    CWorld* world = GetWorld();
    CPlayer* payer = world != nullptr ? world->GetPlayer(entry.GetOwnerIndex()) : nullptr;
    bool ownerTotalsChanged = false;
    if (entry.HasPaidRecord()) {
        // Each cost goes back to whoever paid it, whatever the siege state
        // is now: a siege that began or ended meanwhile moves nothing.
        for (const CUnitInTraining::SPaidCost& paid : entry.GetPaidCosts()) {
            // Payments by a player return to that player, even if the city has since changed
            // hands; payments from the stores return to this city.
            if (paid.fromCity == 0) {
                if (payer != nullptr && paid.type->IsStored() != 0) {
                    payer->AdjustResourceOfType(paid.type, paid.amount, 0, 0.0f, 1);
                } else {
                    ownerTotalsChanged = true;
                }
            } else if (paid.type->IsStored() != 0 && paid.amount > 0.0f) {
                m_City->AdjustStoredResource(paid.type->GetType().c_str(), paid.amount);
            }
        }
    }
    if (owner != nullptr && (ownerTotalsChanged || IsTrainingCityLocal(m_City))) {
        owner->MarkResourcesDirty(IsTrainingCityLocal(m_City) ? 1 : 0);
    }
}

// Books against the player the entry was queued for, not the city's present owner, so that a +1
// and its later -1 reach the same tally. Types without a limit are ignored.
void CCityTrainingManager::AdjustLimitedCount(const CUnitInTraining& entry, int32_t delta) const
{
    if (entry.IsLimitedType() == 0) {
        return;
    }
    CWorld* world = GetWorld();
    CPlayer* owner = world != nullptr ? world->GetPlayer(entry.GetOwnerIndex()) : nullptr;
    if (owner != nullptr) {
        owner->AdjustUnitTypeCount(entry.GetUnitTypeInternalName().c_str(), delta);
    }
}

// Takes the entry off the queue and the production order and drops the queue's reference. It
// neither refunds nor touches the owner's count, so callers do that first, while the entry is sure
// to exist. A position out of range is ignored.
void CCityTrainingManager::RemoveAt(int32_t position)
{
    CUnitInTraining* entry = nullptr;
    {
        CRecursiveLockGuard hold(&m_Lock);
        if (position < 0 || size_t(position) >= m_Queue.size()) {
            return;
        }
        auto node = std::next(m_Queue.begin(), position);
        entry = *node;
        m_Queue.erase(node);
    }
    // The production order is told outside the queue's lock: its change
    // may tell the city that the queue emptied, and the city's locks come
    // before the queue's (a save holds them while it writes the queue).
    if (m_BuildingManager != nullptr) {
        // The position is the one the entry had before the erase, which is still how the
        // production order knows it.
        m_BuildingManager->RemoveUnitEntry(position);
    }
    if (entry != nullptr) {
        if (CUnit* unit = entry->GetUnit()) {
            unit->SetCountedInOwnerTally(0);
        }
        entry->Release();
    }
}

void CCityTrainingManager::CancelTraining(CUnitInTraining* entry)
{
    if (entry == nullptr || m_City == nullptr) {
        return;
    }
    // RemoveAt drops the queue's reference, and the loop reads the entry again afterwards, so it
    // must be kept alive here.
    SmartPtr<CUnitInTraining> held(entry);
    // The position is looked up anew on each pass because every removal shifts the entries behind
    // it. The loop ends when the entry is no longer found, and an entry that was never queued gets
    // no refund.
    for (int32_t position = FindPosition(entry); position != -1; position = FindPosition(entry)) {
        RefundEntry(*entry);
        AdjustLimitedCount(*entry, -1);
        if (entry->IsCaravan() != 0) {
            m_City->RemoveCaravan(1);
        }
        RemoveAt(position);
    }
    m_City->SetProductionQueueDirty(1);
    RefreshTrainUnitWindow();
}

void CCityTrainingManager::ClearTrainingQueue()
{
    if (m_City == nullptr) {
        return;
    }
    while (GetQueueLength() > 0) {
        SmartPtr<CUnitInTraining> entry;
        entry.Attach(GetUnitInTraining(0));
        if (entry.Get() != nullptr) {
            RefundEntry(*entry);
            AdjustLimitedCount(*entry, -1);
        }
        // Runs even for a null entry, so the queue shrinks on each pass and the loop ends.
        RemoveAt(0);
        m_City->SetProductionQueueDirty(1);
    }
}

// Works on the front entry alone. With finishNow set it completes the unit without adding
// production; otherwise it adds one helping and completes the unit if that was enough. Production
// beyond the need is not passed to the next entry.
void CCityTrainingManager::AdvanceTraining(int32_t finishNow)
{
    SmartPtr<CUnitInTraining> entry;
    {
        CRecursiveLockGuard hold(&m_Lock);
        if (m_Queue.empty()) {
            return;
        }
        // Holding the entry lets the lock go before progress and completion, which call into the
        // city and the world.
        entry = m_Queue.front();
    }
    if (entry.Get() == nullptr || m_City == nullptr) {
        return;
    }
    if (finishNow == 0) {
        float amount = m_City->GetResourceValue("Production", nullptr);
        if (GetGameContext().IsTutorialCampaign()) {
            amount *= TRAINING_TUTORIAL_FACTOR;
        }
        entry->AddProgress(amount);
    }
    if (finishNow != 0 || entry->IsTrainingDone() != 0) {
        CompleteTraining(entry.Get());
    }
    m_City->SetProductionQueueDirty(1);
}

// Collects what the world needs to spawn the unit and posts it, leaving the queue untouched. The
// entry must still have its unit, as name, type, grouping and equipment are read from it.
void CCityTrainingManager::PostTrainingCompleted(CUnitInTraining& entry, int32_t allAtOnce)
{
    CWorld* world = GetWorld();
    CUnit* unit = entry.GetUnit();
    if (world == nullptr || unit == nullptr || unit->GetUnitType() == nullptr || m_City == nullptr) {
        return;
    }
    const CUnitType* unitType = unit->GetUnitType();
    CPlayer* owner = TrainingCityOwner(m_City);
    SSpawnUnitFields fields;
    fields.owner = m_City->GetOwnerPlayerId();
    const bool computerOwner = owner != nullptr && owner->GetControllerKind() == CPlayer::CONTROLLER_AI;
    // Units finished all at once and those of computer players carry the type's internal name;
    // others keep the name of the unit in training.
    fields.name = allAtOnce != 0 || computerOwner ? std::string(unitType->GetInternalName()) : unit->GetName();
    fields.unitClass = unitType->IsChampion() != 0 ? SPAWN_CLASS_CHAMPION : 0;
    // A caravan type becomes a caravan however it was trained: as an
    // ordinary unit it could never take up a trade route.
    if (unitType->IsCaravan() != 0) {
        fields.unitClass = SPAWN_CLASS_CARAVAN;
    }
    fields.column = m_City->GetHubTileX();
    fields.row = m_City->GetHubTileY();
    fields.unitTypeName = unitType->GetInternalName();
    if (unit->GetGroupingType() != nullptr) {
        fields.groupingName = unit->GetGroupingType()->GetInternalName();
    }
    int32_t level = 1;
    // Finishing all at once leaves the level at 1. Otherwise a rating below 1 counts as 1 and the
    // bonus loses its fraction: rating 0 with a bonus of 2.5 gives 1 + 2 = 3. A sum of 0 becomes
    // 1.
    if (allAtOnce == 0) {
        const float bonus = owner != nullptr ? owner->GetAbilityValue("A_TrainedUnitBonusLevels") : 0.0f;
        level = std::max(unitType->GetSpawnRating(), 1) + int32_t(bonus);
        if (level == 0) {
            level = 1;
        }
    }
    fields.level = level;
    // The costs that are not stored anywhere travel with the unit (its
    // upkeep is reckoned from them).
    std::map<std::string, float> untracked;
    for (const auto& [type, amount] : entry.GetCosts()) {
        if (type->IsStored() == 0 && !type->GetType().empty()) {
            untracked[type->GetType()] = amount;
        }
    }
    std::vector<std::string> items;
    std::vector<CGameItemType*> equipment;
    unit->GetEquippedItemTypes(equipment);
    for (CGameItemType* item : equipment) {
        items.emplace_back(item->GetInternalName());
    }
    // The names have been copied by now, so the references to the item types can go.
    ReleaseTrainingEquipment(equipment);
    world->PostTrainingCompleted(fields, m_City->GetCityID(), untracked, items);
}

// Finishes a queued entry whatever its progress. An entry that is not in the queue is ignored, so
// a second call for the same one posts nothing.
void CCityTrainingManager::CompleteTraining(CUnitInTraining* entry)
{
    const int32_t position = FindPosition(entry);
    if (position == -1 || entry == nullptr) {
        return;
    }
    // Keeps the entry alive past RemoveAt, since the tutorial checks below still read it.
    SmartPtr<CUnitInTraining> held(entry);
    PostTrainingCompleted(*entry, 0);
    // The spawned unit takes the entry's place in the owner's allowance.
    AdjustLimitedCount(*entry, -1);
    RemoveAt(position);
    CWorld* world = GetWorld();
    if (world != nullptr && entry->GetOwnerIndex() == world->LocalPlayerIndex) {
        if (entry->IsPioneer() != 0) {
            OpenTutorialPage("TRAIN_FIRST_PIONEER", entry->GetOwnerIndex(), nullptr);
            world->OnTutorialPhase("TutorialPhase_BuiltPioneer", 1);
        } else if (entry->IsCaravan() != 0) {
            OpenTutorialPage("TRAIN_FIRST_CARAVAN", entry->GetOwnerIndex(), nullptr);
        }
    }
}

// Posts units front to back in queue order, at level 1 and without the tutorial steps of
// CompleteTraining.
void CCityTrainingManager::CompleteAllTraining()
{
    while (GetQueueLength() > 0) {
        SmartPtr<CUnitInTraining> entry;
        entry.Attach(GetUnitInTraining(0));
        if (entry.Get() != nullptr) {
            PostTrainingCompleted(*entry, 1);
            AdjustLimitedCount(*entry, -1);
        }
        RemoveAt(0);
    }
}

// Swaps in a new order without adding or releasing references, so the counts stay balanced when
// the vector holds the same entries rearranged. The production order is not told.
void CCityTrainingManager::ReplaceTrainingQueue(const std::vector<CUnitInTraining*>& entries)
{
    CRecursiveLockGuard hold(&m_Lock);
    m_Queue.assign(entries.begin(), entries.end());
}

// Applies level-ups first, then stat changes, then ability options. A bonus held by several
// sources is added once, and counts below 1 are skipped, as is a name with no matching option.
void CCityTrainingManager::ApplyTrainingBonuses(CUnit* unit) const
{
    if (unit == nullptr) {
        return;
    }
    for (int32_t i = 0; i < m_LevelBonus; ++i) {
        unit->LevelUp();
    }
    for (const auto& [statName, value] : m_UnitModifiers) {
        unit->AdjustUnitStat(statName.c_str(), value);
    }
    for (const auto& [name, count] : m_AbilityBonuses) {
        if (count <= 0) {
            continue;
        }
        SmartPtr<CAbilityBonusOption> option;
        option.Attach(FindAbilityBonusOption(name.c_str()));
        if (option.Get() != nullptr) {
            unit->AddAbilityBonusOption(option.Get());
        }
    }
}

void CCityTrainingManager::DeliverTrainedUnit(CUnit* unit)
{
    if (unit == nullptr || m_City == nullptr) {
        return;
    }
    ApplyTrainingBonuses(unit);
    unit->EnterCity(m_City);
    const COrvaneDefs* defs = GetGlobalDefs();
    const int32_t limit = defs != nullptr ? defs->MaxStationedUnitCount : SOrvaneRuleValues{}.MaxStationedUnitCount;
    CWorld* world = GetWorld();
    const bool localOwner = world != nullptr && unit->GetOwner() == world->LocalPlayerIndex;
    const CPrefsOptionTable* options = GetPrefsOptionTable();
    // Without an options table, units are stationed automatically. The option matters just for
    // units of the local player.
    const bool autoStation = options == nullptr || options->GetBoolOption(TRAINING_OPTION_AUTO_STATION) != 0;
    // Counted after the unit has entered. With a limit of 4, a count of 4 lets it stay and a count
    // of 5 sends it out.
    if (limit < m_City->CountStationedObjects(-1, true) || (localOwner && !autoStation)) {
        unit->RequestLeaveCitySetDestination(-1, -1, nullptr, 0, std::deque<CGridPoint>());
    }
    // The city's owner hears of it when it plays here. A computer owner is
    // told nothing: none of the computer players acts on a trained unit at
    // once (their handler of new units is empty); their turn's unit orders
    // take the unit up.
    if (world != nullptr && m_City->GetOwnerPlayerId() == world->LocalPlayerIndex) {
        unit->ReportTraining(m_City);
    }
    RefreshTrainingHubPanel(m_City);
    RefreshTrainUnitWindow();
}

// The order and types of these writes are the record's format, and Load must read them back in the
// same sequence.
void CCityTrainingManager::Save(CSaveArchive* archive) const
{
    if (archive == nullptr) {
        return;
    }
    {
        CRecursiveLockGuard hold(&m_Lock);
        // Null entries are not written, so they are left out of the count too; otherwise Load
        // would expect more entries than follow.
        int32_t saved = 0;
        for (const CUnitInTraining* entry : m_Queue) {
            saved += entry != nullptr ? 1 : 0;
        }
        archive->WriteInt32(saved);
        for (const CUnitInTraining* entry : m_Queue) {
            if (entry != nullptr) {
                entry->Save(archive);
            }
        }
    }
    archive->WriteInt32(int32_t(m_UnlockedUnitTypes.size()));
    for (const std::string& name : m_UnlockedUnitTypes) {
        archive->WriteString(name);
    }
    archive->WriteInt32(m_TrainingAllowed);
    archive->WriteFloat(m_TrainingCostMultiplier);
    archive->WriteInt32(int32_t(m_CostDiscounts.size()));
    for (const auto& discounts : m_CostDiscounts) {
        WriteTrainingMap(archive, discounts);
    }
    archive->WriteInt32(m_LevelBonus);
    WriteTrainingMap(archive, m_UnitModifiers);
    WriteTrainingMap(archive, m_NamedValues);
    WriteTrainingMap(archive, m_AbilityBonuses);
}

// Reads what Save wrote and returns 1 on success or 0 on a refused record; a null archive counts
// as success. Entries go straight into the queue without payment, allowance or caravan
// bookkeeping, and the building manager is not told. On failure, whatever was read so far stays in
// place.
int CCityTrainingManager::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 1;
    }
    const uint32_t entryCount = archive->ReadCount(16);
    if (archive->HasError() || entryCount > MAX_TRAINING_ENTRIES) {
        return RefuseTrainingRecord(archive, "training queue length");
    }
    for (uint32_t i = 0; i < entryCount; ++i) {
        SmartPtr<CUnitInTraining> entry(new CUnitInTraining(m_City));
        if (entry->Load(archive) == 0 || archive->HasError()) {
            return RefuseTrainingRecord(archive, "unit in training");
        }
        // The local SmartPtr drops its reference at the end of each pass, so the queue needs one
        // of its own.
        entry->AddRef();
        CRecursiveLockGuard hold(&m_Lock);
        m_Queue.push_back(entry.Get());
    }
    const uint32_t unlockedCount = archive->ReadCount(4);
    if (archive->HasError() || unlockedCount > MAX_TRAINING_NAMES) {
        return RefuseTrainingRecord(archive, "unlocked unit types");
    }
    for (uint32_t i = 0; i < unlockedCount; ++i) {
        std::string name;
        if (archive->ReadString(name) == 0 || archive->HasError()) {
            return RefuseTrainingRecord(archive, "unlocked unit type");
        }
        m_UnlockedUnitTypes.push_back(std::move(name));
    }
    m_TrainingAllowed = archive->ReadInt32();
    m_TrainingCostMultiplier = archive->ReadFloat();
    const uint32_t mapCount = archive->ReadCount(4);
    // A multiplier that is infinite or not a number is refused along with a bad count, before it
    // can reach any cost.
    if (archive->HasError() || mapCount > MAX_TRAINING_NAMES || !std::isfinite(m_TrainingCostMultiplier)) {
        return RefuseTrainingRecord(archive, "training cost discounts");
    }
    for (uint32_t i = 0; i < mapCount; ++i) {
        // Maps past the kinds this build knows are read and dropped.
        std::map<std::string, float> discounts;
        if (!ReadTrainingMap(archive, discounts)) {
            return RefuseTrainingRecord(archive, "training cost discount");
        }
        // The map is read in full even when it is dropped, to keep the archive in step. A record
        // with fewer maps leaves the remaining kinds as they are.
        if (i < m_CostDiscounts.size()) {
            m_CostDiscounts[i] = std::move(discounts);
        }
    }
    // Keeps the bonus from going below 0, the same rule as in AddTrainingLevelBonus.
    m_LevelBonus = std::max(0, archive->ReadInt32());
    if (!ReadTrainingMap(archive, m_UnitModifiers) || !ReadTrainingMap(archive, m_NamedValues) ||
        !ReadTrainingMap(archive, m_AbilityBonuses)) {
        return RefuseTrainingRecord(archive, "training bonuses");
    }
    return archive->HasError() ? 0 : 1;
}
