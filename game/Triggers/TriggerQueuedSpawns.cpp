// The release of the placements a map holds back until a world rating
// reaches their threshold.
#include "game/Triggers/TriggerManager.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/QuestLocationType.h"
#include "game/Defs/QuestLocationTypeList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/SpawnEventRecords.h"
#include "game/Quests/QuestDef.h"
#include "game/Quests/QuestDefRegistry.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

namespace
{
// Only the machine that runs the game places queued units.
bool IsNetworkedClient()
{
    // False in a single-player game and on the host, so both of them place units.
    const IGameContext& context = GetGameContext();
    return context.IsMultiplayer() && !context.IsHost();
}

// Walks the queue from the front: each entry the test releases leaves it
// and is handed to place, the others stay in order. place may queue more.
template <class Entry, class Released, class Place>
void ReleaseQueue(std::list<Entry>& queue, Released released, Place place)
{
    // With thresholds 5, 20 and 10 and a rating of 12, the entries 5 and 10 are placed in that
    // order and 20 stays. The end is asked for anew on each pass, so entries that place appends
    // are tested in this same walk.
    for (auto entry = queue.begin(); entry != queue.end();) {
        if (!released(*entry)) {
            ++entry;
            continue;
        }
        // Copied because erase destroys the list node. The entry has left the queue before place
        // runs, so code reached from there no longer finds it queued.
        const Entry taken = *entry;
        entry = queue.erase(entry);
        place(taken);
    }
}
} // namespace

void CTriggerManager::ReleaseNPCSpawns(float rating)
{
    // A client returns before the walk, so its queue keeps its entries.
    if (IsNetworkedClient()) {
        return;
    }
    // The comparison is inclusive: threshold 5 is released at 5.0 but not at 4.9. Entries with a
    // threshold of 0 or less stay queued whatever the rating.
    ReleaseQueue(
        m_PendingNPCSpawns,
        [rating](const SPendingNPCSpawn& entry) { return entry.threshold > 0 && float(entry.threshold) <= rating; },
        [this](const SPendingNPCSpawn& entry) { SpawnQueuedNPC(entry); });
}

void CTriggerManager::ReleaseUnitSpawns(float count)
{
    if (IsNetworkedClient()) {
        return;
    }
    // There is no lower limit here, so a threshold of 0 or -1 is met by any count from 0 up. The
    // -1 entries are taken out of the queue by this walk and then dropped by the test in the
    // second lambda.
    ReleaseQueue(
        m_PendingUnitSpawns, [count](const SPendingUnitSpawn& entry) { return float(entry.threshold) <= count; },
        [this](const SPendingUnitSpawn& entry) {
            if (entry.threshold != -1) {
                SpawnQueuedUnit(entry);
            }
        });
}

// Has no client test: reached entries leave the queue in a networked game too, and
// SpawnQueuedQuestLocation then places nothing for them.
void CTriggerManager::ReleaseQuestLocations(float rating)
{
    ReleaseQueue(
        m_PendingQuestLocations,
        [rating](const SPendingQuestLocation& entry) { return float(entry.threshold) <= rating; },
        [this](const SPendingQuestLocation& entry) { SpawnQueuedQuestLocation(entry); });
}

void CTriggerManager::SpawnQueuedNPC(const SPendingNPCSpawn& entry)
{
    CWorld* world = GetWorld();
    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByName(entry.name.c_str()));
    // The entry has already left the queue, so a name that does not resolve is not tried again at
    // a higher rating.
    if (world == nullptr || !type) {
        return;
    }
    int32_t player = entry.player;
    // A queued player index that no longer names a player is treated like -1: the owner is then
    // looked up from the unit type's allegiance, and failing that the first champion NPC player is
    // taken.
    if (player == -1 || world->GetPlayer(player) == nullptr) {
        player = world->FindChampNPCPlayer(type->GetAllegianceIndex());
        if (player == -1) {
            player = world->GetFirstChampNPCPlayerIndex();
            EchoDebugMessage("WARNING: NPC %s has an invalid allegiance %s, they will spawn under the first valid NPC "
                             "player created",
                             type->GetInternalName(), type->GetAllegianceText().c_str());
        }
    }
    world->PostSpawnNPC(player, type->GetInternalName(), entry.x, entry.y, entry.value, 1);
}

void CTriggerManager::SpawnQueuedUnit(const SPendingUnitSpawn& entry)
{
    CWorld* world = GetWorld();
    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByName(entry.name.c_str()));
    if (world == nullptr || !type) {
        return;
    }
    SSpawnUnitFields fields;
    fields.owner = entry.player;
    // Without a valid owner the tile decides: a wildlands object on it gives the unit to the
    // wildlands player, any other tile to the wild creatures player.
    if (fields.owner == -1 || world->GetPlayer(fields.owner) == nullptr) {
        fields.owner = world->GetWildlandsTileObject(entry.x, entry.y) != nullptr ? world->WildlandsPlayerIndex
                                                                                 : world->WildCreaturesPlayerIndex;
    }
    // An empty name: the spawn names the unit after its type.
    fields.column = entry.x;
    fields.row = entry.y;
    fields.unitTypeName = type->GetInternalName();
    fields.creationMode = 1;
    // The map's creature placement: its first value the count, its second
    // the level.
    fields.count = entry.first > 0 ? entry.first : 1;
    // Zero and negative values become 1, for the count as for the level: a second value of 0 gives
    // level 1, and 3 gives level 3.
    fields.level = entry.second > 0 ? entry.second : 1;
    world->PostSpawnUnit(fields);
}

void CTriggerManager::SpawnQueuedQuestLocation(const SPendingQuestLocation& entry)
{
    CWorld* world = GetWorld();
    if (world == nullptr || GetGameContext().IsMultiplayer()) {
        return;
    }
    SmartPtr<CQuestDef> quest;
    quest.Attach(FindQuestDef(entry.name.c_str()));
    if (!quest) {
        return;
    }
    // The queued name is that of a quest, not of a location type. The quest may name the type it
    // prefers; a null or empty preference means a random one.
    const char* preferred = quest->GetPrefQuestLoc();
    SmartPtr<CQuestLocationType> type;
    type.Attach(preferred != nullptr && *preferred != '\0' ? FindQuestLocationType(preferred)
                                                           : GetRandomQuestLocationType());
    // Still null when the preferred name matches no type; there is no second try with a random
    // one.
    if (type) {
        world->CreateQuestLocation(nullptr, entry.x, entry.y, type.Get(), {world->LocalPlayerIndex}, 9,
                                   quest->GetInternalName(), nullptr);
    }
}
