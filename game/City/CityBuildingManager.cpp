#include "game/City/CityBuildingManager.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/ContainerUtils.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/City/City.h"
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
constexpr int32_t KIND_IMPROVEMENT = 0;
constexpr int32_t KIND_UNIT = 1;
// The first save version whose queued improvements carry their object id.
constexpr int32_t QUEUED_ID_VERSION = 191;
// More entries than any city can queue: a larger count is a corrupt record.
constexpr uint32_t MAX_QUEUE_ENTRIES = 4096;
constexpr float TUTORIAL_PRODUCTION_FACTOR = 4.0f;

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
}

CCityBuildingManager::~CCityBuildingManager()
{
    ReleaseAll();
}

void CCityBuildingManager::ReleaseAll()
{
    m_City = nullptr;
    {
        CRecursiveLockGuard hold(&m_Lock);
        ReleaseAllRefs(m_QueuedImprovements.begin(), m_QueuedImprovements.end());
        m_QueuedImprovements.clear();
    }
    m_QueuedCountByType.clear();
    m_QueueOrder.clear();
    m_RushCostDiscount = 0.0f;
}

void CCityBuildingManager::Shutdown()
{
    ClearQueue();
    m_City = nullptr;
}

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
    for (auto later = m_QueueOrder.erase(found); later != m_QueueOrder.end(); ++later) {
        if (later->Kind == kind) {
            later->Index = std::max(0, later->Index - 1);
        }
    }
    if (m_QueueOrder.empty()) {
        NotifyQueueEmptyChanged();
    }
}

void CCityBuildingManager::MoveQueueEntry(int32_t from, int32_t to)
{
    if (from == to || from < 0 || size_t(from) >= m_QueueOrder.size()) {
        return;
    }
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

void CCityBuildingManager::RenumberQueueEntries()
{
    int32_t counts[2] = {0, 0};
    for (SProductionQueueEntry& entry : m_QueueOrder) {
        int32_t& count = counts[entry.Kind == KIND_UNIT ? 1 : 0];
        entry.Index = count++;
    }
}

void CCityBuildingManager::ReplaceQueuedImprovements(const std::vector<CImprovement*>& improvements)
{
    CRecursiveLockGuard hold(&m_Lock);
    m_QueuedImprovements = improvements;
}

void CCityBuildingManager::AddQueuedImprovement(CImprovement* improvement, int32_t withoutEntry)
{
    if (improvement != nullptr) {
        CRecursiveLockGuard hold(&m_Lock);
        if (withoutEntry == 0) {
            AppendImprovementEntry(int32_t(m_QueuedImprovements.size()));
        }
        m_QueuedImprovements.push_back(improvement);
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

CImprovement* CCityBuildingManager::EraseQueuedImprovementAt(int32_t position)
{
    CImprovement* erased = nullptr;
    {
        CRecursiveLockGuard hold(&m_Lock);
        if (position < 0 || size_t(position) >= m_QueuedImprovements.size()) {
            return nullptr;
        }
        RemoveImprovementEntry(position);
        erased = m_QueuedImprovements[size_t(position)];
        m_QueuedImprovements.erase(m_QueuedImprovements.begin() + position);
    }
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
    {
        CRecursiveLockGuard hold(&m_Lock);
        // Back to front, so each removal's renumbering leaves the entries
        // still to visit where they are.
        for (size_t i = m_QueuedImprovements.size(); i-- > 0;) {
            CImprovement* improvement = m_QueuedImprovements[i];
            if (improvement != nullptr && improvement->IsDestroyed()) {
                RemoveImprovementEntry(int32_t(i));
                m_QueuedImprovements.erase(m_QueuedImprovements.begin() + std::ptrdiff_t(i));
                improvement->Release();
            }
        }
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
    count = std::max(0, count + delta);
}

void CCityBuildingManager::ProcessTurn()
{
    if (m_QueueOrder.empty()) {
        return;
    }
    if (m_QueueOrder.front().Kind == KIND_UNIT) {
        // Units in training advance through the training queue, which this
        // build does not have yet: the entry waits.
        return;
    }
    AdvanceCurrentImprovement(0);
}

void CCityBuildingManager::AdvanceCurrentImprovement(int32_t finishNow)
{
    CRecursiveLockGuard hold(&m_Lock);
    auto first = std::find_if(m_QueuedImprovements.begin(), m_QueuedImprovements.end(),
                              [](const CImprovement* improvement) { return improvement != nullptr; });
    if (first == m_QueuedImprovements.end()) {
        return;
    }
    const size_t position = size_t(first - m_QueuedImprovements.begin());
    CImprovement* improvement = *first;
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
    if (m_City != nullptr && (finishNow != 0 || improvement->IsReadyToComplete())) {
        FinishQueuedImprovement(position, 0);
    }
    if (m_City != nullptr) {
        m_City->SetProductionQueueDirty(1);
    }
}

void CCityBuildingManager::FinishQueuedImprovement(size_t position, int32_t quiet)
{
    CImprovement* improvement = m_QueuedImprovements[position];
    const bool wild = improvement->IsOutpost();
    if (wild) {
        HandWildToOwner(improvement);
    } else {
        m_City->AdjustQueuedImprovementCount(improvement->GetImprovementType(false), -1);
        m_City->AdjustBuiltImprovementCount(QueueTypeName(improvement), 1);
        improvement->AddRef();
        CRecursiveLockGuard built(m_City->m_ImprovementLock);
        m_City->m_Improvements.push_back(improvement);
    }
    RemoveImprovementEntry(int32_t(position));
    m_QueuedImprovements.erase(m_QueuedImprovements.begin() + std::ptrdiff_t(position));
    improvement->OnConstructionComplete(quiet, 0);
    if (!wild) {
        // Built now: its influence and sight count for the city.
        m_City->MarkInfluenceChangedBy(improvement);
    }
    if (!wild && quiet == 0) {
        m_City->m_SmallLotsDirty = 1;
        m_City->m_LargeLotsDirty = 1;
        m_City->RebuildBuildTiles(0);
        m_City->m_TerritoryDirty = 1;
    }
    improvement->Release();
}

int32_t CCityBuildingManager::RushCurrent()
{
    if (m_QueueOrder.empty()) {
        return 0;
    }
    if (m_QueueOrder.front().Kind == KIND_UNIT) {
        // Without a training queue a unit entry cannot be finished.
        return 0;
    }
    AdvanceCurrentImprovement(1);
    RefreshQueuePanel(m_City);
    if (m_City != nullptr) {
        m_City->SetProductionQueueDirty(1);
    }
    return 1;
}

int32_t CCityBuildingManager::GetCurrentRemainingCost() const
{
    if (m_QueueOrder.empty()) {
        return -1;
    }
    const SProductionQueueEntry& first = m_QueueOrder.front();
    if (first.Kind == KIND_UNIT) {
        return 0;
    }
    CImprovement* improvement = GetQueuedImprovement(first.Index, 1);
    if (improvement == nullptr) {
        return 0;
    }
    const int32_t remaining = int32_t(improvement->GetConstructionCost() - improvement->GetConstructionProgress());
    improvement->Release();
    return std::max(0, remaining);
}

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
    const float discount = std::min(m_RushCostDiscount, 1.0f);
    const float cost = (1.0f - discount) * (float(remaining) * rate);
    return std::max(cost, minimum);
}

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
        // Unit entries add their training turns once the training queue
        // exists.
    }
    return turns;
}

void CCityBuildingManager::CompleteAllImprovements()
{
    if (m_City == nullptr) {
        return;
    }
    {
        CRecursiveLockGuard hold(&m_Lock);
        while (!m_QueuedImprovements.empty()) {
            CImprovement* improvement = m_QueuedImprovements.front();
            if (improvement == nullptr) {
                m_QueuedImprovements.erase(m_QueuedImprovements.begin());
                continue;
            }
            FinishQueuedImprovement(0, 1);
        }
    }
    m_City->RebuildBuildTiles(0);
    RefreshQueuePanel(m_City);
    m_City->SetProductionQueueDirty(1);
}

void CCityBuildingManager::ClearQueue()
{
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
                if (owner != nullptr && owner->AddWildImprovementToBestCityQueue(improvement) != 0) {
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
        ReleaseAllRefs(m_QueuedImprovements.begin(), m_QueuedImprovements.end());
        m_QueuedImprovements.clear();
    }
    m_QueueOrder.clear();
}

void CCityBuildingManager::Save(CSaveArchive* archive) const
{
    if (archive == nullptr) {
        return;
    }
    CRecursiveLockGuard hold(&m_Lock);
    std::vector<CImprovement*> saved;
    if (m_City != nullptr) {
        for (CImprovement* improvement : m_QueuedImprovements) {
            if (improvement != nullptr && !improvement->IsDestroyed()) {
                saved.push_back(improvement);
            }
        }
    }
    archive->WriteInt32(int32_t(saved.size()));
    for (CImprovement* improvement : saved) {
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

int CCityBuildingManager::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 1;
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
        const int32_t id = archive->GetVersion() >= QUEUED_ID_VERSION ? archive->ReadInt32() : -1;
        if (archive->HasError()) {
            break;
        }
        if (id == -1) {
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
        if (archive->HasError() || (entry.Kind != KIND_IMPROVEMENT && entry.Kind != KIND_UNIT) || entry.Index < 0) {
            DebugError("ERROR: a city's production order holds a broken entry; the save is refused");
            archive->SetError("production order entry");
            return 0;
        }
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

void CCityBuildingManager::UnlockUnitType(const char* unitTypeName)
{
    if (unitTypeName != nullptr && unitTypeName[0] != '\0') {
        CRecursiveLockGuard hold(&m_Lock);
        m_UnlockedUnitTypes.insert(unitTypeName);
    }
}

void CCityBuildingManager::RemoveUnlockedUnitType(const char* unitTypeName)
{
    if (unitTypeName != nullptr) {
        CRecursiveLockGuard hold(&m_Lock);
        m_UnlockedUnitTypes.erase(unitTypeName);
    }
}

bool CCityBuildingManager::IsUnitTypeUnlocked(const char* unitTypeName) const
{
    CRecursiveLockGuard hold(&m_Lock);
    return unitTypeName != nullptr && m_UnlockedUnitTypes.count(unitTypeName) != 0;
}

void CCityBuildingManager::AddTrainingCostDiscount(float amount, int32_t kind, const char* name)
{
    CRecursiveLockGuard hold(&m_Lock);
    m_TrainingCostDiscounts[{kind, name != nullptr ? name : ""}] += amount;
}

float CCityBuildingManager::GetTrainingCostDiscount(int32_t kind, const char* name) const
{
    CRecursiveLockGuard hold(&m_Lock);
    const auto found = m_TrainingCostDiscounts.find({kind, name != nullptr ? name : ""});
    return found != m_TrainingCostDiscounts.end() ? found->second : 0.0f;
}

void CCityBuildingManager::AddTrainingUnitModifier(float amount, const char* modifierName)
{
    CRecursiveLockGuard hold(&m_Lock);
    m_TrainingUnitModifiers[modifierName != nullptr ? modifierName : ""] += amount;
}

float CCityBuildingManager::GetTrainingUnitModifier(const char* modifierName) const
{
    CRecursiveLockGuard hold(&m_Lock);
    const auto found = m_TrainingUnitModifiers.find(modifierName != nullptr ? modifierName : "");
    return found != m_TrainingUnitModifiers.end() ? found->second : 0.0f;
}

void CCityBuildingManager::AddTrainingAbilityBonus(const char* abilityName, int32_t granted)
{
    if (abilityName == nullptr) {
        return;
    }
    CRecursiveLockGuard hold(&m_Lock);
    if (granted != 0) {
        m_TrainingAbilityBonuses.insert(abilityName);
    } else {
        m_TrainingAbilityBonuses.erase(abilityName);
    }
}

bool CCityBuildingManager::HasTrainingAbilityBonus(const char* abilityName) const
{
    CRecursiveLockGuard hold(&m_Lock);
    return abilityName != nullptr && m_TrainingAbilityBonuses.count(abilityName) != 0;
}
