/*
 * Writes a trigger manager's state to a saved-game archive and builds it again from one. The block
 * carries no field names or tags, so Save and LoadContent must handle the same values in the same
 * order, and a change to one needs its twin in the other. Load wraps LoadContent and clears the
 * manager when the read fails, so a caller sees a full set or an empty one. Counts pass a bound
 * before their entries are read. SwapContent then lets a manager filled from a block trade places
 * with the live one.
 */
#include "game/Triggers/TriggerManager.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Triggers/GameRestriction.h"
#include "game/Triggers/GameTrigger.h"

#include <utility>

namespace
{
// Bounds on what a saved block may claim: far above any map's content, far
// below what would exhaust memory.
constexpr uint32_t MAX_SAVED_TILE_ENTRIES = 192 * 128;
// A count above its bound fails the whole load; it is not cut down to the bound.
constexpr uint32_t MAX_SAVED_PAIRS_PER_TILE = 4096;
// Applies to each kind's map separately, so 15 kinds could together claim up to 983040 triggers.
constexpr uint32_t MAX_SAVED_TRIGGERS_PER_KIND = 65536;
constexpr uint32_t MAX_SAVED_RESTRICTIONS = 65536;
// Shared by the four queues, and tested against each queue's own count.
constexpr uint32_t MAX_SAVED_QUEUE_ENTRIES = 65536;
constexpr uint32_t MAX_SAVED_LOG_ENTRIES = 65536;
constexpr uint32_t MAX_SAVED_COUNTERS = 65536;

// The map key is not written, because the loader derives it again from x, y and the saved width.
// Pairs go out in the order they were added, which keeps that order across a save.
void SaveTileIndex(CSaveArchive* archive, const std::map<int32_t, CTriggerManager::STileEntry>& index)
{
    archive->WriteInt32(int32_t(index.size()));
    for (const auto& entry : index) {
        archive->WriteInt32(entry.second.x);
        archive->WriteInt32(entry.second.y);
        archive->WriteInt32(int32_t(entry.second.triggers.size()));
        for (const CTriggerManager::TriggerRef& pair : entry.second.triggers) {
            archive->WriteInt32(pair.first);
            archive->WriteInt32(pair.second);
        }
    }
}

// 0 for a hostile count or a cut block. Keys are y * width + x; an entry off
// the map would alias another tile and is dropped.
int LoadTileIndex(CSaveArchive* archive, int32_t width, int32_t height,
                  std::map<int32_t, CTriggerManager::STileEntry>& index)
{
    // 12 bytes is the least an entry takes: x, y and its pair count, with no pairs. The 8 below is
    // one pair, id and kind.
    const uint32_t count = archive->ReadCount(12);
    if (count > MAX_SAVED_TILE_ENTRIES) {
        return 0;
    }
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        CTriggerManager::STileEntry entry;
        entry.x = archive->ReadInt32();
        entry.y = archive->ReadInt32();
        const uint32_t pairs = archive->ReadCount(8);
        if (pairs > MAX_SAVED_PAIRS_PER_TILE) {
            return 0;
        }
        for (uint32_t j = 0; j < pairs; ++j) {
            const int32_t id = archive->ReadInt32();
            const int32_t kind = archive->ReadInt32();
            entry.triggers.emplace_back(id, kind);
        }
        // With a width of 10, the tile (12, 0) would get key 12, which belongs to (2, 1). The test
        // comes after the pairs are read, so a dropped entry still leaves the archive at the start
        // of the next one. With an unset size of -1 every entry is dropped.
        if (entry.x < 0 || entry.y < 0 || entry.x >= width || entry.y >= height) {
            EchoDebugMessage("WARNING: CTriggerManager: a saved trigger tile (%d, %d) lies outside the %d x %d "
                             "map; dropped",
                             entry.x, entry.y, width, height);
            continue;
        }
        // A second entry for the same tile replaces the first; their pairs are not merged.
        index[entry.y * width + entry.x] = std::move(entry);
    }
    return archive->HasError() ? 0 : 1;
}

// Reads a count with its bound; false (the archive's error set by the read
// or here) for a count beyond it.
bool ReadBoundedCount(CSaveArchive* archive, size_t minBytes, uint32_t bound, uint32_t& count)
{
    // The count is set even when the result is false, so callers must return before they use it.
    count = archive->ReadCount(minBytes);
    return count <= bound && !archive->HasError();
}
} // namespace

int CTriggerManager::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // The sizes come first because the loader needs the widths to key the tile indexes that
    // follow.
    for (int32_t value : {m_MapWidth, m_MapHeight, m_SecondWidth, m_SecondHeight, m_NextTriggerID,
                          m_NextRestrictionID}) {
        archive->WriteInt32(value);
    }
    SaveTileIndex(archive, m_TileIndex);
    SaveTileIndex(archive, m_SecondTileIndex);
    // The kind is not written: it is the position of the list in the block. An empty kind must
    // therefore still write its count of 0, and changing KIND_COUNT or the order of kinds changes
    // the layout.
    for (const TriggerMap& triggers : m_Triggers) {
        archive->WriteInt32(int32_t(triggers.size()));
        for (const auto& entry : triggers) {
            entry.second->Save(archive);
        }
    }
    archive->WriteInt32(int32_t(m_Restrictions.size()));
    for (const auto& entry : m_Restrictions) {
        // Restrictions of all kinds share one map, so the kind goes ahead of the body: the loader
        // has to create the right object before it can call Load on it.
        archive->WriteInt32(entry.second->GetRestrictionType());
        entry.second->Save(archive);
    }
    archive->WriteInt32(int32_t(m_PendingNPCSpawns.size()));
    for (const SPendingNPCSpawn& entry : m_PendingNPCSpawns) {
        archive->WriteString(entry.name);
        // The values follow this list's order, not the parameter order of QueueNPCSpawn, where
        // value comes before threshold. The list in LoadContent must match it.
        for (int32_t value : {entry.x, entry.y, entry.threshold, entry.value, entry.player, entry.flag}) {
            archive->WriteInt32(value);
        }
    }
    archive->WriteInt32(int32_t(m_PendingQuestLocations.size()));
    for (const SPendingQuestLocation& entry : m_PendingQuestLocations) {
        archive->WriteString(entry.name);
        for (int32_t value : {entry.x, entry.y, entry.threshold}) {
            archive->WriteInt32(value);
        }
    }
    // The unit spawns' text is not part of the block.
    archive->WriteInt32(int32_t(m_PendingUnitSpawns.size()));
    for (const SPendingUnitSpawn& entry : m_PendingUnitSpawns) {
        archive->WriteString(entry.name);
        for (int32_t value :
             {entry.x, entry.y, entry.threshold, entry.first, entry.player, entry.second, entry.third}) {
            archive->WriteInt32(value);
        }
    }
    archive->WriteInt32(int32_t(m_PendingGoodieHuts.size()));
    for (const SPendingGoodieHut& entry : m_PendingGoodieHuts) {
        archive->WriteString(entry.name);
        for (int32_t value : {entry.x, entry.y, entry.threshold}) {
            archive->WriteInt32(value);
        }
    }
    archive->WriteInt32(int32_t(m_CampaignLog.size()));
    for (const std::string& text : m_CampaignLog) {
        archive->WriteString(text);
    }
    archive->WriteInt32(int32_t(m_TriggerCounters.size()));
    for (const auto& counter : m_TriggerCounters) {
        archive->WriteString(counter.first);
        archive->WriteInt32(counter.second);
    }
    return 1;
}

int CTriggerManager::Load(CSaveArchive* archive)
{
    // Comes before the null test, so a null archive also leaves the manager empty.
    Clear();
    if (archive == nullptr) {
        return 0;
    }
    // LoadContent may fail after filing some triggers and restrictions. The second Clear releases
    // those, so no half-read set stays behind.
    if (LoadContent(archive) == 0 || archive->HasError()) {
        EchoDebugMessage("ERROR: CTriggerManager: the saved trigger block is cut short or broken; no trigger of "
                         "it is kept");
        Clear();
        return 0;
    }
    return 1;
}

// Returns 0 at the first failure and leaves what it has read so far in place; Load does the
// clean-up, so this should not be called without it.
int CTriggerManager::LoadContent(CSaveArchive* archive)
{
    m_MapWidth = archive->ReadInt32();
    m_MapHeight = archive->ReadInt32();
    m_SecondWidth = archive->ReadInt32();
    m_SecondHeight = archive->ReadInt32();
    // Kept in locals until the triggers and restrictions are filed, when they are compared with
    // the ids really found.
    const int32_t nextTriggerID = archive->ReadInt32();
    const int32_t nextRestrictionID = archive->ReadInt32();
    if (LoadTileIndex(archive, m_MapWidth, m_MapHeight, m_TileIndex) == 0 ||
        LoadTileIndex(archive, m_SecondWidth, m_SecondHeight, m_SecondTileIndex) == 0) {
        return 0;
    }
    uint32_t count = 0;
    for (int32_t kind = 0; kind < KIND_COUNT; ++kind) {
        if (!ReadBoundedCount(archive, 4, MAX_SAVED_TRIGGERS_PER_KIND, count)) {
            return 0;
        }
        for (uint32_t i = 0; i < count; ++i) {
            SmartPtr<CGameTrigger> trigger;
            // CreateTrigger hands over one reference, which the smart pointer releases at the end
            // of the pass. The id argument is 0 because the trigger's own Load supplies the saved
            // id.
            trigger.Attach(CreateTrigger(kind, 0));
            if (trigger->Load(archive) == 0) {
                return 0;
            }
            // The stored tiles are indexed already: filed without them.
            if (trigger->GetTriggerID() != -1) {
                m_Triggers[size_t(kind)][trigger->GetTriggerID()] = trigger.Get();
                // This is the map's own reference. Without it the trigger would lose its last
                // known owner when the smart pointer goes out of scope.
                trigger->AddRef();
            }
        }
    }
    if (!ReadBoundedCount(archive, 8, MAX_SAVED_RESTRICTIONS, count)) {
        return 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t kind = archive->ReadInt32();
        SmartPtr<CGameRestriction> restriction;
        restriction.Attach(CreateRestriction(kind, 0));
        // Unlike CreateTrigger, which falls back to the base class, CreateRestriction gives null
        // for an unknown kind. The size of such a body is unknown, so the rest of the block cannot
        // be read.
        if (restriction == nullptr) {
            EchoDebugMessage("ERROR: CTriggerManager: a saved restriction has the unknown kind %d", kind);
            return 0;
        }
        if (restriction->Load(archive) == 0) {
            return 0;
        }
        if (restriction->GetRestrictionID() != -1) {
            // Releases an earlier restriction of the same id, so the last one in the block wins
            // and the map holds one reference per entry.
            RemoveRestriction(restriction->GetRestrictionID());
            m_Restrictions[restriction->GetRestrictionID()] = restriction.Get();
            restriction->AddRef();
        }
    }
    m_NextTriggerID = std::max(m_NextTriggerID, nextTriggerID);
    m_NextRestrictionID = std::max(m_NextRestrictionID, nextRestrictionID);
    for (TriggerMap& triggers : m_Triggers) {
        // The last key of the ordered map is its highest id. With a saved next id of 5 and a
        // trigger of id 9, the next id becomes 10, so a new trigger cannot take an id in use.
        if (!triggers.empty() && triggers.rbegin()->first >= m_NextTriggerID) {
            m_NextTriggerID = triggers.rbegin()->first + 1;
        }
    }
    if (!m_Restrictions.empty() && m_Restrictions.rbegin()->first >= m_NextRestrictionID) {
        m_NextRestrictionID = m_Restrictions.rbegin()->first + 1;
    }
    FinishLoading();

    // The least size of an entry: six int32 values make 24 bytes, and 4 are left for the name. The
    // other queues follow suit: 16 is 4 + 3 * 4, and 32 is 4 + 7 * 4.
    if (!ReadBoundedCount(archive, 28, MAX_SAVED_QUEUE_ENTRIES, count)) {
        return 0;
    }
    // The loop does not test for errors: the count is already bounded, and a failed read is caught
    // by the HasError test at the end.
    for (uint32_t i = 0; i < count; ++i) {
        SPendingNPCSpawn entry;
        archive->ReadString(entry.name);
        for (int32_t* value : {&entry.x, &entry.y, &entry.threshold, &entry.value, &entry.player, &entry.flag}) {
            *value = archive->ReadInt32();
        }
        m_PendingNPCSpawns.push_back(std::move(entry));
    }
    if (!ReadBoundedCount(archive, 16, MAX_SAVED_QUEUE_ENTRIES, count)) {
        return 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        SPendingQuestLocation entry;
        archive->ReadString(entry.name);
        for (int32_t* value : {&entry.x, &entry.y, &entry.threshold}) {
            *value = archive->ReadInt32();
        }
        m_PendingQuestLocations.push_back(std::move(entry));
    }
    if (!ReadBoundedCount(archive, 32, MAX_SAVED_QUEUE_ENTRIES, count)) {
        return 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        SPendingUnitSpawn entry;
        archive->ReadString(entry.name);
        for (int32_t* value : {&entry.x, &entry.y, &entry.threshold, &entry.first, &entry.player, &entry.second,
                               &entry.third}) {
            *value = archive->ReadInt32();
        }
        // The text member stays empty, as the block does not hold it.
        m_PendingUnitSpawns.push_back(std::move(entry));
    }
    if (!ReadBoundedCount(archive, 16, MAX_SAVED_QUEUE_ENTRIES, count)) {
        return 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        SPendingGoodieHut entry;
        archive->ReadString(entry.name);
        for (int32_t* value : {&entry.x, &entry.y, &entry.threshold}) {
            *value = archive->ReadInt32();
        }
        m_PendingGoodieHuts.push_back(std::move(entry));
    }
    if (!ReadBoundedCount(archive, 4, MAX_SAVED_LOG_ENTRIES, count)) {
        return 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        std::string text;
        archive->ReadString(text);
        // Saved newest first, so appending restores the same order.
        m_CampaignLog.push_back(std::move(text));
    }
    if (!ReadBoundedCount(archive, 8, MAX_SAVED_COUNTERS, count)) {
        return 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        archive->ReadString(name);
        // A name that occurs twice keeps the later value; the two are not added up.
        m_TriggerCounters[name] = archive->ReadInt32();
    }
    return archive->HasError() ? 0 : 1;
}

// The trigger and restriction pointers move with their maps, so no reference count changes. The
// two observers are not exchanged: they stay with the manager they were set on and go on hearing
// of its new content.
void CTriggerManager::SwapContent(CTriggerManager& other)
{
    // An index and its width must move together, since the keys are computed from that width.
    std::swap(m_TileIndex, other.m_TileIndex);
    std::swap(m_MapWidth, other.m_MapWidth);
    std::swap(m_MapHeight, other.m_MapHeight);
    std::swap(m_SecondTileIndex, other.m_SecondTileIndex);
    std::swap(m_SecondWidth, other.m_SecondWidth);
    std::swap(m_SecondHeight, other.m_SecondHeight);
    std::swap(m_Triggers, other.m_Triggers);
    std::swap(m_NextTriggerID, other.m_NextTriggerID);
    std::swap(m_Restrictions, other.m_Restrictions);
    std::swap(m_NextRestrictionID, other.m_NextRestrictionID);
    std::swap(m_PendingNPCSpawns, other.m_PendingNPCSpawns);
    std::swap(m_PendingQuestLocations, other.m_PendingQuestLocations);
    std::swap(m_PendingUnitSpawns, other.m_PendingUnitSpawns);
    std::swap(m_PendingGoodieHuts, other.m_PendingGoodieHuts);
    std::swap(m_CampaignLog, other.m_CampaignLog);
    std::swap(m_TriggerCounters, other.m_TriggerCounters);
}
