// The quest manager's lists, queries, removal queue and saved block. Offers,
// answers and events are in QuestManagerOffers.cpp.
#include "game/Quests/QuestManager.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/ContainerUtils.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Objects/QuestLocation.h"
#include "game/Player/Player.h"
#include "game/Quests/QuestData.h"
#include "game/Quests/QuestDef.h"
#include "game/Quests/QuestDefRegistry.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

// Without global defs the limit keeps its default of 3. The quest defs must be loaded before this
// runs, since a def that is not yet in the registry gets no appearance roll.
CQuestManager::CQuestManager(int32_t playerIndex) : m_PlayerIndex(playerIndex)
{
    if (const COrvaneDefs* defs = GetGlobalDefs()) {
        m_QuestLimit = defs->MaxActiveQuests;
    }
    std::vector<CQuestDef*> defs;
    CollectAllQuestDefs(defs);
    for (CQuestDef* def : defs) {
        // The roll is 1 to 100, so a chance of 100 never bars a def, 0 always does, and 30 bars it
        // on rolls 31 to 100. One number is drawn per def whatever its chance.
        const int32_t roll = platform::CrtRand() % 100 + 1;
        if (def->GetAppearanceChance() < roll) {
            // Only a barred def gets an entry here; IsQuestDefAvailable reads a missing entry as
            // available.
            m_Availability[def->GetQuestDefID()].mayAppear = false;
        }
    }
    // Gives back the references CollectAllQuestDefs added.
    ReleaseAllAndClear(defs);
}

CQuestManager::~CQuestManager()
{
    Clear();
}

// This reaches beyond the lists: the flush destroys the queued map objects instead of just
// forgetting them. The next instance number and the quest limit are kept. Load calls it both
// before reading and after a failed read.
void CQuestManager::Clear()
{
    ReleaseAllAndClear(m_Offered);
    ReleaseAllAndClear(m_Active);
    ReleaseAllAndClear(m_Completed);
    ReleaseAllAndClear(m_Failed);
    FlushPendingRemovals();
    m_Availability.clear();
}

CPlayer* CQuestManager::GetPlayer() const
{
    CWorld* world = GetWorld();
    return world != nullptr ? world->GetPlayer(m_PlayerIndex) : nullptr;
}

// Compares instance numbers, not defs, because a repeatable def can have several quests. The
// pointer is borrowed from the list and gets no reference of its own.
CQuestData* CQuestManager::FindIn(const QuestList& list, int32_t instance)
{
    for (CQuestData* quest : list) {
        if (quest->GetInstance() == instance) {
            return quest;
        }
    }
    return nullptr;
}

bool CQuestManager::IsQuestActive(const char* name) const
{
    for (const CQuestData* quest : m_Active) {
        if (quest->IsQuestDef(name)) {
            return true;
        }
    }
    return false;
}

bool CQuestManager::IsQuestCompleted(const char* name) const
{
    for (const CQuestData* quest : m_Completed) {
        if (quest->IsQuestDef(name)) {
            return true;
        }
    }
    return false;
}

bool CQuestManager::IsInstanceCompleted(int32_t instance) const
{
    return FindIn(m_Completed, instance) != nullptr;
}

bool CQuestManager::IsInstanceFailed(int32_t instance) const
{
    return FindIn(m_Failed, instance) != nullptr;
}

// A filed quest answers by the list it sits in, not by its own state. A declined offer, which
// RespondToOffer puts in the failed list, therefore reads as failed although it never started.
int32_t CQuestManager::GetQuestState(int32_t instance) const
{
    if (IsInstanceFailed(instance)) {
        return CQuestData::STATE_FAILED;
    }
    if (IsInstanceCompleted(instance)) {
        return CQuestData::STATE_COMPLETED;
    }
    const CQuestData* active = FindIn(m_Active, instance);
    return active != nullptr ? active->GetState() : 0;
}

const char* CQuestManager::GetCurrentObjectiveText(int32_t instance) const
{
    const CQuestData* active = FindIn(m_Active, instance);
    return active != nullptr ? active->GetCurrentObjectiveDescription() : nullptr;
}

// When several active quests share the def, the one earliest in the list answers. The result -1
// means no such quest is active, as 0 can be a real index.
int32_t CQuestManager::GetCurrentObjectiveIndex(const char* name) const
{
    for (const CQuestData* quest : m_Active) {
        if (quest->IsQuestDef(name)) {
            return quest->GetCurrentObjective();
        }
    }
    return -1;
}

CQuestDef* CQuestManager::FindQuestDefByInstance(int32_t instance) const
{
    for (const QuestList* list : {&m_Offered, &m_Active, &m_Completed, &m_Failed}) {
        if (const CQuestData* quest = FindIn(*list, instance)) {
            // GetQuestDef supplies the caller's reference; PeekQuestDef, used for checks inside
            // the manager, only borrows.
            return quest->GetQuestDef();
        }
    }
    return nullptr;
}

CQuestData* CQuestManager::FindActiveQuest(int32_t instance) const
{
    return FindIn(m_Active, instance);
}

CQuestData* CQuestManager::FindOfferedQuest(int32_t instance) const
{
    return FindIn(m_Offered, instance);
}

CQuestData* CQuestManager::GetActiveQuest(int32_t index) const
{
    // The sign is tested first, so the cast to size_t never sees a negative index.
    return index >= 0 && index < int32_t(m_Active.size()) ? m_Active[size_t(index)] : nullptr;
}

CQuestData* CQuestManager::GetCompletedQuest(int32_t index) const
{
    return index >= 0 && index < int32_t(m_Completed.size()) ? m_Completed[size_t(index)] : nullptr;
}

CQuestData* CQuestManager::GetFailedQuest(int32_t index) const
{
    return index >= 0 && index < int32_t(m_Failed.size()) ? m_Failed[size_t(index)] : nullptr;
}

bool CQuestManager::IsQuestDefAvailable(int32_t defId) const
{
    auto found = m_Availability.find(defId);
    // Entries exist only for defs that were taken or barred, so an unknown id counts as available.
    // Either flag alone is enough to rule a def out.
    return found == m_Availability.end() || (!found->second.taken && found->second.mayAppear);
}

// Counts active quests and held-back triggers. A quest that is still only offered does not make
// its def in use.
bool CQuestManager::IsQuestDefInUse(int32_t defId) const
{
    for (const CQuestData* quest : m_Active) {
        if (quest->PeekQuestDef() != nullptr && quest->PeekQuestDef()->GetQuestDefID() == defId) {
            return true;
        }
    }
    return HasPendingTrigger(defId);
}

bool CQuestManager::HasPendingTrigger(int32_t defId) const
{
    for (const SPendingTrigger& pending : m_PendingTriggers) {
        if (pending.questDefID == defId) {
            return true;
        }
    }
    return false;
}

bool CQuestManager::IsAtQuestLimit() const
{
    // Unanswered offers fill places too: with a limit of 3, one offered and two active quests are
    // already at the limit.
    return int32_t(m_Offered.size() + m_Active.size()) >= m_QuestLimit;
}

void CQuestManager::QueueObjectRemoval(CBasicGameObject* object)
{
    if (object != nullptr) {
        // The queue's own reference keeps the object alive until the flush, even if its other
        // holders let go first.
        object->AddRef();
        m_PendingRemovals.push_back(object);
    }
}

void CQuestManager::FlushPendingRemovals()
{
    std::vector<CBasicGameObject*> removals;
    // The member list is emptied before any object is touched. A removal queued while one is being
    // destroyed lands in the fresh list for the next flush and cannot disturb this loop.
    removals.swap(m_PendingRemovals);
    for (CBasicGameObject* object : removals) {
        object->SetDestroyed(true, true);
        object->SetRegistered(false);
        // Released last, because this may be the final reference and the object must survive the
        // two calls before it.
        object->Release();
    }
}

void CQuestManager::RemoveDuplicateQuestLocations(CQuestLocation* location)
{
    CWorld* world = GetWorld();
    if (world == nullptr || location == nullptr || location->GetQuestName() == nullptr) {
        return;
    }
    // A copy of the name, so the comparisons do not depend on the location's own text while others
    // are destroyed.
    const std::string questName = location->GetQuestName();
    // Back to front: destroying takes a location out of the list.
    for (int32_t i = world->GetNumQuestLocations() - 1; i >= 0; --i) {
        SmartPtr<CQuestLocation> other;
        other.Attach(world->GetQuestLocation(i));
        // Skips the given location itself, told apart by object id, and those the player does not
        // know. Names match in any letter case.
        if (!other || other->GetObjectID() == location->GetObjectID() || !other->IsKnownToPlayer(m_PlayerIndex) ||
            other->GetQuestName() == nullptr || !platform::EqualsNoCase(other->GetQuestName(), questName)) {
            continue;
        }
        // Destroying index 3 of 0 to 4 moves the old 4 down to 3, which was already visited, and 2
        // is still the right next index.
        world->PostDestroyQuestLocation(i);
    }
}

// ---- Saved block ------------------------------------------------------------

void CQuestManager::Save(CSaveArchive& archive) const
{
    // Load reads in exactly this order: four quest lists, two id lists, three ints. Change both
    // together. Pending triggers and queued removals are not part of the block.
    for (const QuestList* list : {&m_Offered, &m_Active, &m_Completed, &m_Failed}) {
        archive.WriteInt32(int32_t(list->size()));
        for (const CQuestData* quest : *list) {
            quest->Save(archive);
        }
    }
    std::vector<int32_t> taken;
    std::vector<int32_t> barred;
    // One map becomes two id lists. An id that is both taken and barred is written in both, and
    // Load merges them again.
    for (const auto& [id, entry] : m_Availability) {
        if (entry.taken) {
            taken.push_back(id);
        }
        if (!entry.mayAppear) {
            barred.push_back(id);
        }
    }
    for (const std::vector<int32_t>* keys : {&taken, &barred}) {
        archive.WriteInt32(int32_t(keys->size()));
        for (int32_t id : *keys) {
            archive.WriteInt32(id);
        }
    }
    archive.WriteInt32(m_NextInstance);
    archive.WriteInt32(m_QuestLimit);
    archive.WriteInt32(m_SpareValue);
}

int CQuestManager::LoadList(CSaveArchive& archive, QuestList& list, const char* what)
{
    // A quest block is at least its fixed ints, a name and three lists.
    const uint32_t count = archive.ReadCount(16);
    // The limit itself is still accepted: a count of 4096 passes and 4097 fails.
    if (archive.HasError() || count > MAX_SAVED_QUESTS) {
        EchoDebugMessage("ERROR: CQuestManager::Load: the %s quest list is cut short or too long (%u)", what, count);
        archive.SetError("quest list count");
        return 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        auto* held = new CQuestData();
        held->AddRef();   // the list's reference
        // Filed before it is read, so that a quest whose Load fails already belongs to the list
        // and is released by the Clear in the caller.
        list.push_back(held);
        if (held->Load(archive) == 0) {
            EchoDebugMessage("ERROR: CQuestManager::Load: %s quest %u of player %d cannot be read", what, i,
                             m_PlayerIndex);
            return 0;
        }
    }
    return 1;
}

int CQuestManager::Load(CSaveArchive& archive)
{
    // Also discards the appearance rolls made by the constructor; the saved ids replace them.
    Clear();
    // The first list that fails stops the chain, so nothing further is read from a misaligned
    // archive.
    if (LoadList(archive, m_Offered, "offered") == 0 || LoadList(archive, m_Active, "active") == 0 ||
        LoadList(archive, m_Completed, "completed") == 0 || LoadList(archive, m_Failed, "failed") == 0) {
        Clear();
        return 0;
    }
    // Pass 0 reads the taken ids, pass 1 the barred ones.
    for (int pass = 0; pass < 2; ++pass) {
        const uint32_t count = archive.ReadCount(4);
        if (archive.HasError() || count > MAX_SAVED_KEYS) {
            EchoDebugMessage("ERROR: CQuestManager::Load: the quest availability list is cut short or too long (%u)",
                             count);
            archive.SetError("quest availability count");
            Clear();
            return 0;
        }
        for (uint32_t i = 0; i < count; ++i) {
            // The index operator finds or creates the entry, so an id in both lists ends with both
            // flags set and a repeated id changes nothing more.
            SAvailability& entry = m_Availability[archive.ReadInt32()];
            if (pass == 0) {
                entry.taken = true;
            } else {
                entry.mayAppear = false;
            }
        }
    }
    m_NextInstance = archive.ReadInt32();
    m_QuestLimit = archive.ReadInt32();
    m_SpareValue = archive.ReadInt32();
    // One check covers the ids and the three ints read since the last count was tested.
    if (archive.HasError()) {
        EchoDebugMessage("ERROR: CQuestManager::Load: the quest block of player %d is cut short", m_PlayerIndex);
        Clear();
        return 0;
    }
    return 1;
}
