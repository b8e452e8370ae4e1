/*
 * Plays out one placed room from its definition: the constructor copies links and rolls the level,
 * the two Roll methods stock treasures and encounters, and Explore spends points against that
 * stock. RollEncounters must run before Load, because Load cuts the saved encounter count to the
 * list already drawn. Explore records progress per player, IsExploredBy compares it with the cost,
 * and FindCurrentDungeonRoomIndex uses that answer to walk from room to room. The stock is shared
 * by all players, while progress is kept for each one.
 */
#include "game/Defs/DungeonRoom.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/DataLinker.h"
#include "game/Defs/DungeonRoomDef.h"
#include "game/Defs/DungeonType.h"
#include "game/Defs/EncounterDef.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <new>

namespace
{
// One progress entry in the saved record: int32 player, int16 points.
constexpr size_t DUNGEON_PROGRESS_ENTRY_BYTES = sizeof(int32_t) + sizeof(int16_t);

// r mod (cost / divisor + 1), and when that is 0 a second draw giving 1 one
// time in three. A negative cost finds nothing: its range would be empty.
int32_t RollDungeonRoomCount(int32_t explorationCost, int32_t divisor)
{
    if (explorationCost < 0) {
        return 0;
    }
    // With divisor 15 a cost of 40 gives 40 / 15 + 1 = 3, so the draw is 0 to 2. A cost of 10
    // gives a range of 1: this draw is then always 0 and only the second one can yield an
    // encounter.
    int32_t count = platform::CrtRand() % (explorationCost / divisor + 1);
    if (count == 0 && platform::CrtRand() % 3 == 1) {
        count = 1;
    }
    return count;
}
} // namespace

CDungeonRoom::CDungeonRoom(CDungeonType* dungeonType, CDungeonRoomDef* roomDef)
{
    Reset();
    if (dungeonType != nullptr) {
        dungeonType->AddRef();
        m_DungeonType = dungeonType;
    }
    if (roomDef != nullptr) {
        roomDef->AddRef();
        m_RoomDef = roomDef;
        // CopyLinks reads m_RoomDef without a null check, so the member has to be set first.
        CopyLinks();
        m_Level = roomDef->RollLevel();
    }
}

CDungeonRoom::~CDungeonRoom()
{
    // Reset keeps the dungeon type, so its reference is given back separately below.
    Reset();
    if (m_DungeonType != nullptr) {
        m_DungeonType->Release();
        m_DungeonType = nullptr;
    }
}

int CDungeonRoom::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // The record is read into locals and committed only after the error check, which is what
    // leaves the room unchanged on a bad record.
    const int32_t level = archive->ReadInt32();
    const int32_t treasureCount = archive->ReadInt32();
    const int32_t encounterCount = archive->ReadInt32();
    std::map<int32_t, int16_t> progress;
    const uint32_t count = archive->ReadCount(DUNGEON_PROGRESS_ENTRY_BYTES);
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        const int32_t player = archive->ReadInt32();
        progress[player] = archive->ReadInt16();
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CDungeonRoom::Load: the room record is cut short or holds a hostile count");
        return 0;
    }
    m_Level = level;
    m_TreasureCount = treasureCount;
    // Only the encounters drawn when the room was made can be handed out.
    // A room without a definition is the check pass's scratch room, which
    // draws nothing: it reads the record and has nothing to warn about.
    const int32_t drawn = int32_t(m_Encounters.size());
    // Explore indexes m_Encounters with this count, so it must never exceed the list. With 2
    // drawn, a saved 3 becomes 2 and a saved -1 becomes 0.
    m_EncounterCount = std::clamp(encounterCount, 0, drawn);
    if (encounterCount != m_EncounterCount && m_RoomDef != nullptr) {
        EchoDebugMessage("WARNING: CDungeonRoom::Load: %d encounters left, but the room drew %d; %d kept",
                         encounterCount, drawn, m_EncounterCount);
    }
    // Entries are merged by player: points held for a player the record does not name stay as they
    // are.
    for (const auto& [player, points] : progress) {
        m_ExplorationProgress[player] = points;
    }
    return 1;
}

int CDungeonRoom::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteInt32(m_Level);
    archive->WriteInt32(m_TreasureCount);
    archive->WriteInt32(m_EncounterCount);
    // The count goes first because Load needs it to know how many pairs follow. Entries of 0
    // points are written too.
    archive->WriteInt32(int32_t(m_ExplorationProgress.size()));
    for (const auto& [player, points] : m_ExplorationProgress) {
        archive->WriteInt32(player);
        archive->WriteInt16(points);
    }
    return archive->HasError() ? 0 : 1;
}

void CDungeonRoom::Reset()
{
    std::vector<CDataLinker*> links;
    // The list is emptied before the releases, so the member never holds a link that has already
    // been released. The definition's pointer is cleared ahead of its release for the same reason.
    links.swap(m_Links);
    for (CDataLinker* link : links) {
        link->Release();
    }
    ReleaseEncounters();
    if (m_RoomDef != nullptr) {
        CDungeonRoomDef* roomDef = m_RoomDef;
        m_RoomDef = nullptr;
        roomDef->Release();
    }
    m_TreasureCount = 0;
    m_EncounterCount = 0;
    m_ExplorationProgress.clear();
}

int32_t CDungeonRoom::RollTreasureCount()
{
    m_TreasureCount = m_RoomDef != nullptr ? RollDungeonRoomCount(m_RoomDef->GetExplorationCost(), 5) : 0;
    return m_TreasureCount;
}

int32_t CDungeonRoom::RollEncounters()
{
    ReleaseEncounters();
    m_EncounterCount = 0;
    if (m_RoomDef == nullptr || m_DungeonType == nullptr) {
        return 0;
    }
    m_EncounterCount = RollDungeonRoomCount(m_RoomDef->GetExplorationCost(), 15);
    if (m_EncounterCount == 0) {
        return 0;
    }
    // One slot for each encounter counted, null until drawn; this sets up the rule that the count
    // never exceeds the list.
    m_Encounters.assign(size_t(m_EncounterCount), nullptr);
    const int32_t roomEncounters = m_RoomDef->GetEncounterCount();
    const int32_t typeEncounters = m_DungeonType->GetEncounterCount();
    for (CEncounterDef*& entry : m_Encounters) {
        // The dungeon type's encounters are used only when the room has none of its own. Each slot
        // is drawn independently, so the same encounter can appear twice.
        if (roomEncounters > 0) {
            entry = m_RoomDef->GetEncounter(platform::CrtRand() % roomEncounters);
        } else if (typeEncounters > 0) {
            entry = m_DungeonType->GetEncounter(platform::CrtRand() % typeEncounters);
        }
    }
    return m_EncounterCount;
}

int32_t CDungeonRoom::Explore(int32_t player, int32_t points, int32_t& treasureCounter,
                              CEncounterDef** encounterOut)
{
    if (m_RoomDef == nullptr || IsValidPlayerIndex(player) == 0) {
        return 0;
    }
    const int32_t cost = m_RoomDef->GetExplorationCost();
    int32_t progress = GetExplorationProgress(player);
    // Nothing is spent in a room whose cost is met, and a negative cost leaves here as well. The
    // difference is taken in 64 bits so that it cannot overflow.
    if (int64_t(cost) - int64_t(progress) <= 0) {
        return points;
    }
    int32_t remaining = points;
    bool met = false;
    while (remaining > 0 && progress < cost) {
        // The point is paid before the encounter check, so meeting one still advances progress.
        // With 3 points, progress 0 and one encounter left, the call stores progress 1 and answers
        // 0; the other 2 points are not returned.
        ++progress;
        --remaining;
        if (m_EncounterCount > 0) {
            // Lowered first, the count is the index of the last remaining entry: 2 left means
            // entry 1. Treasures are not drawn until the encounters are used up.
            --m_EncounterCount;
            CEncounterDef*& entry = m_Encounters[size_t(m_EncounterCount)];
            if (encounterOut != nullptr) {
                // The list's reference passes to the caller.
                *encounterOut = entry;
                // Cleared so that ReleaseEncounters does not release the reference the caller now
                // owns. Without encounterOut the entry stays and the list releases it later.
                entry = nullptr;
            }
            met = true;
            break;
        }
        if (m_TreasureCount > 0 && platform::CrtRand() % 3 == 1) {
            ++treasureCounter;
            --m_TreasureCount;
        }
    }
    // The map holds int16, and a larger value would not survive the cast.
    m_ExplorationProgress[player] = int16_t(std::min(progress, MAX_EXPLORATION_PROGRESS));
    // Progress 8 of cost 10 with 5 points and no encounter stores 10 and answers 3.
    return met ? 0 : remaining;
}

int32_t CDungeonRoom::GetRoomID() const
{
    return m_RoomDef != nullptr ? m_RoomDef->GetID() : -1;
}

int32_t CDungeonRoom::GetLinkedRoomID(int32_t index) const
{
    if (m_RoomDef == nullptr || m_Links.empty()) {
        return -1;
    }
    if (index == -1) {
        // Only -1 asks for a random link; other negative values fail the range check below.
        index = int32_t(uint32_t(platform::CrtRand()) % uint32_t(m_Links.size()));
    }
    if (index < 0 || size_t(index) >= m_Links.size() || m_Links[size_t(index)] == nullptr) {
        return -1;
    }
    return m_Links[size_t(index)]->GetLinkedID();
}

int32_t CDungeonRoom::GetExplorationProgress(int32_t player)
{
    if (IsValidPlayerIndex(player) == 0) {
        return -1;
    }
    // Indexing the map inserts a 0 entry for a new player, which is why this method and
    // IsExploredBy are not const.
    return m_ExplorationProgress[player];
}

bool CDungeonRoom::IsExploredBy(int32_t player)
{
    if (m_RoomDef == nullptr || IsValidPlayerIndex(player) == 0) {
        return false;
    }
    // Cast to unsigned, a cost of -1 becomes 4294967295, beyond any points the map can hold. A
    // cost of 0 is met at once.
    return uint32_t(GetExplorationProgress(player)) >= uint32_t(m_RoomDef->GetExplorationCost());
}

void CDungeonRoom::CopyLinks()
{
    for (int32_t i = 0; i < m_RoomDef->GetLinkCount(); ++i) {
        const CDataLinker* source = m_RoomDef->GetLink(i);
        if (source == nullptr) {
            // Skipped links leave no gap, so an index here can differ from the definition's.
            continue;
        }
        auto* copy = new (std::nothrow) CDataLinker(source);
        if (copy == nullptr) {
            continue;
        }
        copy->SetKeepAlive(0);
        copy->AddRef();
        m_Links.push_back(copy);
    }
}

void CDungeonRoom::ReleaseEncounters()
{
    std::vector<CEncounterDef*> encounters;
    encounters.swap(m_Encounters);
    for (CEncounterDef* encounter : encounters) {
        // Null slots are encounters handed out by Explore or never filled by a draw.
        if (encounter != nullptr) {
            encounter->Release();
        }
    }
}

int32_t FindCurrentDungeonRoomIndex(const std::vector<CDungeonRoom*>& rooms, int32_t entranceID, int32_t player)
{
    // Linear search; when two rooms share an ID, the first one wins.
    const auto findByID = [&rooms](int32_t id) -> int32_t {
        for (size_t i = 0; i < rooms.size(); ++i) {
            if (rooms[i] != nullptr && rooms[i]->GetRoomID() == id) {
                return int32_t(i);
            }
        }
        return -1;
    };
    int32_t current = findByID(entranceID);
    for (size_t step = 0; step < rooms.size() && current != -1; ++step) {
        if (!rooms[size_t(current)]->IsExploredBy(player)) {
            break;
        }
        // The link is drawn anew on each step, so two calls with the same state can end in
        // different rooms. When the step limit ends the walk, the room returned may already be
        // explored.
        current = findByID(rooms[size_t(current)]->GetLinkedRoomID(-1));
    }
    return current;
}
