/*
 * Holds a game's triggers and restrictions and runs the triggers when something happens. Triggers
 * live in one id map per kind, and a separate tile index lists (id, kind) pairs for map tiles; the
 * maps own one reference per object, the tile index owns none. The map size must be set before
 * triggers with tiles are added, FinishLoading follows once all are in, and OnGameStarted opens
 * play. After that FireTriggers and OnUnitEnteredTile offer events to triggers, whose results may
 * change these same containers, so the firing code works on copies and looks objects up again.
 */
#include "game/Triggers/TriggerManager.h"

#include "engine/Core/DebugLog.h"
#include "engine/Data/DataDefObject.h"
#include "game/Events/UnitCityEventRecords.h"
#include "game/Events/UnitItemEventRecords.h"
#include "game/Events/UnitMoveEventRecords.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/IGameStartScreens.h"
#include "game/Triggers/GameRestriction.h"
#include "game/Triggers/GameTrigger.h"
#include "game/Triggers/GameTriggerKinds.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <strings.h>

#include <algorithm>
#include <climits>

namespace
{
// Holds the one reference taken in CreateTriggerManager; GetTriggerManager hands the pointer out
// without adding another.
CTriggerManager* g_TriggerManager = nullptr;

// The kind is used directly as an index into m_Triggers, so values from outside are checked here
// before they get that far.
bool IsValidTriggerKind(int32_t kind)
{
    return kind >= 0 && kind < CTriggerManager::KIND_COUNT;
}

// The unit behind a borrowed game object pointer, with a reference.
CUnit* HoldTriggerUnit(CBasicGameObject* object)
{
    // A null object or one that is not a unit gives null and takes no reference, so callers
    // release only a non-null result.
    CUnit* unit = dynamic_cast<CUnit*>(object);
    if (unit != nullptr) {
        unit->AddRef();
    }
    return unit;
}
} // namespace

CTriggerManager::CTriggerManager() = default;

// Only these two containers hold counted references; the other members need no release of their
// own.
CTriggerManager::~CTriggerManager()
{
    ClearTriggers();
    ClearRestrictions();
}

// Also restarts both id counters, through the two calls below. The map size and the two observers
// are kept, so the same manager can be filled again for a map of the same size.
void CTriggerManager::Clear()
{
    ClearTriggers();
    ClearRestrictions();
    m_TileIndex.clear();
    m_SecondTileIndex.clear();
    m_PendingNPCSpawns.clear();
    m_PendingQuestLocations.clear();
    m_PendingUnitSpawns.clear();
    m_PendingGoodieHuts.clear();
    m_CampaignLog.clear();
    m_TriggerCounters.clear();
}

// Tile keys depend on the width, so set this before any tile is indexed: with width 10 tile (3, 2)
// has key 23, with width 20 it has key 43. Entries already in the index are not given new keys.
void CTriggerManager::SetMapSize(int32_t width, int32_t height)
{
    m_MapWidth = width;
    m_MapHeight = height;
}

bool CTriggerManager::IsOnMap(int32_t x, int32_t y) const
{
    return HasMapSize() && x >= 0 && y >= 0 && x < m_MapWidth && y < m_MapHeight;
}

// A non-zero assignID takes the next free id. With 0 the trigger keeps the id it was built with,
// and the caller sets one before AddTrigger, which refuses negative ids. Creating does not
// register the trigger.
CGameTrigger* CTriggerManager::CreateTrigger(int32_t kind, int assignID)
{
    CGameTrigger* trigger = CreateGameTriggerOfKind(kind);
    if (assignID != 0) {
        trigger->SetTriggerID(TakeNextTriggerID());
    }
    return trigger;
}

CGameRestriction* CTriggerManager::CreateRestriction(int32_t kind, int assignID)
{
    CGameRestriction* restriction = nullptr;
    switch (kind) {
    case CGameRestriction::KIND_DISABLE_MOVEMENT:
        restriction = new CGameRestriction_DisableMovement();
        break;
    case CGameRestriction::KIND_DISABLE_UI_ELEMENT:
        restriction = new CGameRestriction_DisableUIElement();
        break;
    case CGameRestriction::KIND_BLOCK_TILES:
        restriction = new CGameRestriction_BlockTiles();
        break;
    default:
        return nullptr;
    }
    // The caller owns this reference and releases it; AddRestriction takes a separate one for the
    // map.
    restriction->AddRef();
    if (assignID != 0) {
        restriction->SetRestrictionID(TakeNextRestrictionID());
    }
    return restriction;
}

int CTriggerManager::AddTrigger(CGameTrigger* trigger)
{
    if (trigger == nullptr || trigger->GetTriggerID() < 0) {
        return 0;
    }
    // A negative type is filed under kind 0, so the map index stays valid at the lower end.
    const int32_t kind = std::max(trigger->GetTriggerType(), 0);
    const int32_t id = trigger->GetTriggerID();
    // Taken before the removal below. If this same trigger is already stored under the id,
    // RemoveTrigger drops the map's reference, which could otherwise be the last one and destroy
    // the object being added.
    trigger->AddRef();
    RemoveTrigger(id, kind);
    m_Triggers[size_t(kind)][id] = trigger;
    // Tiles that are off the map, or that come before the map size is known, are refused by
    // AddTriggerTile; the trigger itself is still added.
    for (const CGameTrigger::Tile& tile : trigger->GetWorldTiles()) {
        AddTriggerTile(tile.first, tile.second, id, kind);
    }
    // Keeps the counter above every id added, so generated ids do not collide with loaded ones:
    // adding id 7 while the counter is 3 moves it to 8. The INT32_MAX test keeps id + 1 from
    // overflowing.
    if (m_NextTriggerID <= id && id < INT32_MAX) {
        m_NextTriggerID = id + 1;
    }
    return 1;
}

int CTriggerManager::AddRestriction(CGameRestriction* restriction)
{
    if (restriction == nullptr || restriction->GetRestrictionID() < 0) {
        return 0;
    }
    const int32_t id = restriction->GetRestrictionID();
    // Same order as in AddTrigger: the new reference comes before the removal, so adding a stored
    // restriction again does not destroy it.
    restriction->AddRef();
    RemoveRestriction(id);
    m_Restrictions[id] = restriction;
    if (m_NextRestrictionID <= id && id < INT32_MAX) {
        m_NextRestrictionID = id + 1;
    }
    return 1;
}

// Leaves the tile index alone. Pairs naming the removed trigger stay there until FireTileTriggers
// next visits the tile and drops them because the lookup fails. Returns 0 for a bad kind or
// unknown id.
int CTriggerManager::RemoveTrigger(int32_t id, int32_t kind)
{
    if (!IsValidTriggerKind(kind)) {
        return 0;
    }
    TriggerMap& triggers = m_Triggers[size_t(kind)];
    const auto found = triggers.find(id);
    if (found == triggers.end()) {
        return 0;
    }
    // The entry leaves the map before the release, so code that runs as the trigger is destroyed
    // no longer finds it here.
    CGameTrigger* trigger = found->second;
    triggers.erase(found);
    if (trigger != nullptr) {
        trigger->Release();
    }
    return 1;
}

int CTriggerManager::RemoveRestriction(int32_t id)
{
    const auto found = m_Restrictions.find(id);
    if (found == m_Restrictions.end()) {
        return 0;
    }
    CGameRestriction* restriction = found->second;
    m_Restrictions.erase(found);
    if (restriction != nullptr) {
        restriction->Release();
    }
    return 1;
}

void CTriggerManager::ClearTriggers()
{
    for (TriggerMap& triggers : m_Triggers) {
        // The map is emptied by the swap before anything is released, so a destructor that calls
        // back into the manager cannot disturb the loop over the held entries.
        TriggerMap held;
        held.swap(triggers);
        for (const auto& entry : held) {
            if (entry.second != nullptr) {
                entry.second->Release();
            }
        }
    }
    // With no triggers left, ids can start from 0 again without clashing.
    m_NextTriggerID = 0;
}

void CTriggerManager::ClearRestrictions()
{
    std::map<int32_t, CGameRestriction*> held;
    held.swap(m_Restrictions);
    for (const auto& entry : held) {
        if (entry.second != nullptr) {
            entry.second->Release();
        }
    }
    m_NextRestrictionID = 0;
}

int CTriggerManager::AddTriggerTile(int32_t x, int32_t y, int32_t id, int32_t kind)
{
    if (!HasMapSize()) {
        return 0;
    }
    // Keys are y * width + x: a tile off the map would alias another tile.
    if (!IsOnMap(x, y)) {
        EchoDebugMessage("WARNING: CTriggerManager: trigger %d names the tile (%d, %d) outside the %d x %d map; "
                         "the tile is ignored",
                         id, x, y, m_MapWidth, m_MapHeight);
        return 0;
    }
    // -1 means the caller knows only the id. The kind is then the lowest one that holds this id,
    // and an id that no kind holds adds nothing.
    if (kind == -1) {
        kind = GetTriggerKind(id);
        if (kind == -1) {
            return 0;
        }
    }
    // Creates the entry on first use; several triggers may share one tile, and they are offered in
    // the order they were added.
    STileEntry& entry = m_TileIndex[TileKey(x, y)];
    entry.x = x;
    entry.y = y;
    entry.triggers.emplace_back(id, kind);
    return 1;
}

// Adds the pair when the tile lacks it and removes it when present, so two calls in a row restore
// the tile. Both directions return 1; 0 means only that the tile is off the map. Whether a trigger
// with this id exists is not checked.
int CTriggerManager::ToggleTriggerTile(int32_t x, int32_t y, int32_t id, int32_t kind)
{
    if (!IsOnMap(x, y)) {
        return 0;
    }
    const int32_t key = TileKey(x, y);
    STileEntry& entry = m_TileIndex[key];
    entry.x = x;
    entry.y = y;
    const TriggerRef pair(id, kind);
    const auto found = std::find(entry.triggers.begin(), entry.triggers.end(), pair);
    if (found == entry.triggers.end()) {
        entry.triggers.push_back(pair);
        return 1;
    }
    entry.triggers.erase(found);
    // An entry with no pairs is erased, so the tile no longer counts as a trigger tile in
    // SplitTilesByTrigger.
    if (entry.triggers.empty()) {
        m_TileIndex.erase(key);
    }
    return 1;
}

// Removes the triggers themselves, not just their tiles, whatever their kind. A trigger on several
// tiles is removed at its first pair, and later pairs find nothing and do no harm. The index is
// cleared last because the loop reads it.
void CTriggerManager::ClearTileTriggers()
{
    for (const auto& entry : m_TileIndex) {
        for (const TriggerRef& pair : entry.second.triggers) {
            RemoveTrigger(pair.first, pair.second);
        }
    }
    m_TileIndex.clear();
}

void CTriggerManager::FinishLoading()
{
    std::vector<CGameTrigger*> triggers;
    // The list holds references of its own, so a trigger stays alive through its EndLoading even
    // if the maps change meanwhile.
    GetAllTriggers(triggers);
    for (CGameTrigger* trigger : triggers) {
        trigger->EndLoading(*this);
        trigger->Release();
    }
    std::vector<CGameRestriction*> restrictions;
    // Collected only after the triggers have finished, so a restriction added while they did so is
    // included.
    GetAllRestrictions(restrictions);
    for (CGameRestriction* restriction : restrictions) {
        restriction->OnEndLoadData();
        restriction->Release();
    }
}

// Ids are unique only within a kind. When two kinds hold the same id, the lower kind is the
// answer.
int32_t CTriggerManager::GetTriggerKind(int32_t id) const
{
    for (int32_t kind = 0; kind < KIND_COUNT; ++kind) {
        if (m_Triggers[size_t(kind)].count(id) != 0) {
            return kind;
        }
    }
    return -1;
}

CGameTrigger* CTriggerManager::GetTrigger(int32_t id, int32_t kind) const
{
    if (kind < 0) {
        return nullptr;
    }
    // A kind of KIND_COUNT or above means any kind: the maps are searched from kind 0 up and the
    // first hit wins. A valid kind searches just its own map, and a negative one was refused
    // above.
    const int32_t first = kind >= KIND_COUNT ? 0 : kind;
    const int32_t last = kind >= KIND_COUNT ? KIND_COUNT - 1 : kind;
    for (int32_t k = first; k <= last; ++k) {
        const TriggerMap& triggers = m_Triggers[size_t(k)];
        const auto found = triggers.find(id);
        if (found != triggers.end() && found->second != nullptr) {
            // The caller gets its own reference and must release it, which is what lets firing
            // code keep using a trigger after it has left the map.
            found->second->AddRef();
            return found->second;
        }
    }
    return nullptr;
}

CGameTrigger* CTriggerManager::FindTriggerByName(const char* name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    // Names are matched by hash, not by text. If several triggers share a name, the one in the
    // lowest kind is returned, with a reference for the caller.
    const int32_t hash = HashDefName(name);
    for (const TriggerMap& triggers : m_Triggers) {
        for (const auto& entry : triggers) {
            if (entry.second != nullptr && entry.second->GetNameHash() == hash) {
                entry.second->AddRef();
                return entry.second;
            }
        }
    }
    return nullptr;
}

CGameRestriction* CTriggerManager::GetRestriction(int32_t id) const
{
    const auto found = m_Restrictions.find(id);
    if (found == m_Restrictions.end() || found->second == nullptr) {
        return nullptr;
    }
    found->second->AddRef();
    return found->second;
}

CGameRestriction* CTriggerManager::FindRestrictionByName(const char* name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    const int32_t hash = HashDefName(name);
    for (const auto& entry : m_Restrictions) {
        if (entry.second != nullptr && entry.second->GetNameHash() == hash) {
            entry.second->AddRef();
            return entry.second;
        }
    }
    return nullptr;
}

int32_t CTriggerManager::GetRestrictionKind(int32_t id) const
{
    const auto found = m_Restrictions.find(id);
    return found != m_Restrictions.end() && found->second != nullptr ? found->second->GetRestrictionType() : -1;
}

// Changes only the first trigger found, going from kind 0 up, so an id present in two kinds
// affects the lower one. Returns 0 when no kind has the id.
int CTriggerManager::SetTriggerActive(int32_t id, int32_t value)
{
    for (TriggerMap& triggers : m_Triggers) {
        const auto found = triggers.find(id);
        if (found != triggers.end()) {
            if (found->second != nullptr) {
                found->second->SetActive(value);
            }
            return 1;
        }
    }
    return 0;
}

int CTriggerManager::SetRestrictionActive(int32_t id, int32_t value)
{
    CGameRestriction* restriction = GetRestriction(id);
    if (restriction == nullptr) {
        return 0;
    }
    restriction->SetActive(value);
    restriction->Release();
    return 1;
}

// Appends to the list without clearing it, and each pointer added carries a reference that the
// caller releases. The count covers only what this call added.
int32_t CTriggerManager::GetAllTriggers(std::vector<CGameTrigger*>& out) const
{
    int32_t count = 0;
    for (const TriggerMap& triggers : m_Triggers) {
        for (const auto& entry : triggers) {
            if (entry.second != nullptr) {
                entry.second->AddRef();
                out.push_back(entry.second);
                ++count;
            }
        }
    }
    return count;
}

int32_t CTriggerManager::GetAllRestrictions(std::vector<CGameRestriction*>& out) const
{
    int32_t count = 0;
    for (const auto& entry : m_Restrictions) {
        if (entry.second != nullptr) {
            entry.second->AddRef();
            out.push_back(entry.second);
            ++count;
        }
    }
    return count;
}

int32_t CTriggerManager::GetTriggersByName(std::map<std::string, CGameTrigger*>& out) const
{
    std::vector<CGameTrigger*> triggers;
    GetAllTriggers(triggers);
    for (CGameTrigger* trigger : triggers) {
        // Triggers with equal names share one slot: the later one replaces the earlier, whose
        // reference is released here. Entries the caller left in the map are replaced the same
        // way, so they must own a reference too.
        CGameTrigger*& slot = out[trigger->GetName()];
        if (slot != nullptr) {
            slot->Release();
        }
        slot = trigger;
    }
    return int32_t(out.size());
}

// Sorts every indexed tile into those that carry the exact (id, kind) pair and those that do not.
// The result is the number of indexed tiles, whatever the two lists held before.
int32_t CTriggerManager::SplitTilesByTrigger(int32_t id, int32_t kind, std::vector<Tile>& with,
                                             std::vector<Tile>& without) const
{
    const TriggerRef pair(id, kind);
    for (const auto& entry : m_TileIndex) {
        const std::vector<TriggerRef>& pairs = entry.second.triggers;
        const bool holds = std::find(pairs.begin(), pairs.end(), pair) != pairs.end();
        (holds ? with : without).emplace_back(entry.second.x, entry.second.y);
    }
    return int32_t(m_TileIndex.size());
}

// Only block-tiles restrictions contribute, active or not. A tile blocked by two other
// restrictions appears twice in others, and the returned sum includes anything the lists held on
// entry.
int32_t CTriggerManager::SplitBlockedTiles(int32_t id, std::vector<Tile>& mine, std::vector<Tile>& others) const
{
    for (const auto& entry : m_Restrictions) {
        const auto* block = dynamic_cast<const CGameRestriction_BlockTiles*>(entry.second);
        if (block != nullptr) {
            std::vector<Tile>& out = entry.first == id ? mine : others;
            out.insert(out.end(), block->GetTiles().begin(), block->GetTiles().end());
        }
    }
    return int32_t(mine.size() + others.size());
}

int32_t CTriggerManager::GetTriggersAtTile(int32_t x, int32_t y, std::vector<TriggerRef>& out) const
{
    // Cleared first, so a tile off the map or without triggers leaves an empty list and not old
    // pairs.
    out.clear();
    if (!IsOnMap(x, y)) {
        return 0;
    }
    const auto found = m_TileIndex.find(TileKey(x, y));
    if (found == m_TileIndex.end()) {
        return 0;
    }
    out = found->second.triggers;
    return int32_t(out.size());
}

int32_t CTriggerManager::GetTilesOfTrigger(int32_t id, int32_t kind, std::vector<Tile>& out) const
{
    const TriggerRef pair(id, kind);
    // The index is keyed by tile, so finding a trigger's tiles means scanning all entries. Results
    // are appended to the list.
    for (const auto& entry : m_TileIndex) {
        const std::vector<TriggerRef>& pairs = entry.second.triggers;
        if (std::find(pairs.begin(), pairs.end(), pair) != pairs.end()) {
            out.emplace_back(entry.second.x, entry.second.y);
        }
    }
    return int32_t(out.size());
}

// Gives (restriction id, restriction type) pairs and reads the restrictions' own tile lists, since
// the tile index holds only triggers. Inactive restrictions are reported as well.
int32_t CTriggerManager::GetRestrictionsAtTile(int32_t x, int32_t y, std::vector<TriggerRef>& out) const
{
    for (const auto& entry : m_Restrictions) {
        const auto* block = dynamic_cast<const CGameRestriction_BlockTiles*>(entry.second);
        if (block == nullptr) {
            continue;
        }
        for (const CGameRestriction_BlockTiles::Tile& tile : block->GetTiles()) {
            if (tile.first == x && tile.second == y) {
                out.emplace_back(entry.first, block->GetRestrictionType());
            }
        }
    }
    return int32_t(out.size());
}

int32_t CTriggerManager::GetBlockedTiles(int32_t id, std::vector<Tile>& out) const
{
    const auto found = m_Restrictions.find(id);
    const auto* block =
        found != m_Restrictions.end() ? dynamic_cast<const CGameRestriction_BlockTiles*>(found->second) : nullptr;
    if (block == nullptr || block->GetTiles().empty()) {
        return 0;
    }
    out.insert(out.end(), block->GetTiles().begin(), block->GetTiles().end());
    return int32_t(out.size());
}

// Ids are copied, not pointers, because firing one trigger may add or remove others and would
// break a loop over the live map. The kind must already be valid.
std::vector<int32_t> CTriggerManager::SnapshotIDs(int32_t kind) const
{
    std::vector<int32_t> ids;
    for (const auto& entry : m_Triggers[size_t(kind)]) {
        ids.push_back(entry.first);
    }
    return ids;
}

void CTriggerManager::OfferToTrigger(int32_t id, int32_t kind, const CEventData* event, CPlayer* player,
                                     CUnit* unit)
{
    // Looked up again: an earlier trigger's results may have removed it.
    CGameTrigger* trigger = GetTrigger(id, kind);
    if (trigger == nullptr) {
        return;
    }
    if (trigger->IsActive() != 0) {
        trigger->Fire(kind, event, player, unit);
        // A trigger that fired and does not repeat is used up and leaves the map; one that did not
        // fire stays for the next event.
        if (trigger->HasTriggerFired() != 0 && trigger->IsRepeatable() == 0) {
            // Only the trigger offered: results may have replaced it under
            // the same id meanwhile.
            const TriggerMap& triggers = m_Triggers[size_t(kind)];
            const auto found = triggers.find(id);
            if (found != triggers.end() && found->second == trigger) {
                RemoveTrigger(id, kind);
            }
        }
    }
    // Drops the reference from GetTrigger. Until here it kept the trigger alive even if its own
    // results removed it from the map.
    trigger->Release();
}

// Works out the player and unit the event concerns, then offers the event to the triggers of that
// kind. For kinds without a branch below, both stay null. The result is 1 for any valid kind,
// whether or not a trigger fired.
int CTriggerManager::FireTriggers(int32_t kind, const CEventData* event, CUnit* unit)
{
    if (!IsValidTriggerKind(kind)) {
        return 0;
    }
    CWorld* world = GetWorld();
    CPlayer* player = nullptr;
    CUnit* heldUnit = nullptr;
    if (event != nullptr && world != nullptr) {
        if (kind == CGameTrigger::KIND_WORLD_TILE || kind == CGameTrigger::KIND_ADJACENT_TO_UNIT) {
            const auto* move = dynamic_cast<const CEventData_MoveUnit*>(event);
            if (move != nullptr) {
                player = world->GetPlayer(move->GetIssuingPlayer());
                // The event carries a position, so the unit is looked up there. HoldTriggerUnit
                // adds a reference of its own, and the one from the lookup is released straight
                // after.
                CWorldUnit* found = world->FindUnitAtPosition(move->GetPosition());
                heldUnit = HoldTriggerUnit(found);
                if (found != nullptr) {
                    found->Release();
                }
            }
        } else if (kind == CGameTrigger::KIND_RECRUIT_NPC) {
            const auto* recruit = dynamic_cast<const CEventData_UnitRecruit*>(event);
            if (recruit != nullptr) {
                player = world->GetPlayer(recruit->GetRecruiterIndex());
                heldUnit = HoldTriggerUnit(unit);
            }
        } else if (kind == CGameTrigger::KIND_NEW_CITY) {
            // Both ways of founding hand on the founder and its owner, so a
            // trigger tests the player who actually founded the city.
            if (dynamic_cast<const CEventData_UnitBuildTownHall*>(event) != nullptr ||
                dynamic_cast<const CEventData_UnitFoundKingdom*>(event) != nullptr) {
                heldUnit = HoldTriggerUnit(unit);
                player = heldUnit != nullptr ? world->GetPlayer(heldUnit->GetOwner()) : nullptr;
            }
        }
    }
    if (kind == CGameTrigger::KIND_WORLD_TILE) {
        // World-tile triggers fire only for the tile the unit stands on,
        // never for every move anywhere on the map.
        if (heldUnit != nullptr && !heldUnit->IsInArmy() && IsOnMap(heldUnit->GetTileX(), heldUnit->GetTileY())) {
            const int32_t key = TileKey(heldUnit->GetTileX(), heldUnit->GetTileY());
            // FireTileTriggers returns how many pairs are left; at 0 the tile's entry is erased.
            // The count test comes first because FireTileTriggers would create an entry for a tile
            // that has none.
            if (m_TileIndex.count(key) != 0 && FireTileTriggers(player, heldUnit, key) == 0) {
                m_TileIndex.erase(key);
            }
        }
    } else {
        // Ids in this snapshot may be gone by their turn, which OfferToTrigger checks; triggers
        // added during the loop wait for the next event.
        for (const int32_t id : SnapshotIDs(kind)) {
            OfferToTrigger(id, kind, event, player, heldUnit);
        }
    }
    if (heldUnit != nullptr) {
        heldUnit->Release();
    }
    return 1;
}

// Fires the tile's triggers in order and rebuilds its pair list, returning the new length. Take
// pairs A and B, where A is a one-shot whose result adds C: the live list becomes A, B, C, kept
// holds B, and the tile ends with B, C.
size_t CTriggerManager::FireTileTriggers(CPlayer* player, CUnit* unit, int32_t key)
{
    // A copy of the pairs: results may toggle this very tile.
    const std::vector<TriggerRef> pairs = m_TileIndex[key].triggers;
    std::vector<TriggerRef> kept;
    for (const TriggerRef& pair : pairs) {
        CGameTrigger* trigger = GetTrigger(pair.first, pair.second);
        if (trigger == nullptr) {
            // The trigger was removed elsewhere, so its leftover pair is dropped by not being
            // kept.
            continue;
        }
        bool keep = true;
        if (trigger->IsActive() != 0) {
            trigger->Fire(CGameTrigger::KIND_WORLD_TILE, nullptr, player, unit);
            if (trigger->HasTriggerFired() != 0 && trigger->IsRepeatable() == 0 &&
                RemoveTrigger(pair.first, pair.second) != 0) {
                keep = false;
            }
        }
        if (keep) {
            kept.push_back(pair);
        }
        trigger->Release();
    }
    // Looked up again after the firing, because results may have toggled the tile's last pair off
    // and erased the entry.
    const auto found = m_TileIndex.find(key);
    if (found == m_TileIndex.end()) {
        return 0;
    }
    // Pairs that results added to the tile meanwhile stay after the kept ones.
    std::vector<TriggerRef>& current = found->second.triggers;
    for (size_t i = pairs.size(); i < current.size(); ++i) {
        kept.push_back(current[i]);
    }
    current.swap(kept);
    return current.size();
}

// Offers adjacent-to-unit triggers first, then those of the entered tile. It uses the coordinates
// passed in, not the unit's own, and units inside an army set nothing off.
void CTriggerManager::OnUnitEnteredTile(int32_t unitID, int32_t x, int32_t y)
{
    CWorld* world = GetWorld();
    if (world == nullptr || !IsOnMap(x, y)) {
        return;
    }
    CUnit* unit = world->GetUnitByID(unitID);
    if (unit == nullptr) {
        return;
    }
    if (!unit->IsInArmy()) {
        CPlayer* player = world->GetPlayer(unit->GetOwner());
        for (const int32_t id : SnapshotIDs(CGameTrigger::KIND_ADJACENT_TO_UNIT)) {
            OfferToTrigger(id, CGameTrigger::KIND_ADJACENT_TO_UNIT, nullptr, player, unit);
        }
        const int32_t key = TileKey(x, y);
        if (m_TileIndex.count(key) != 0 && FireTileTriggers(player, unit, key) == 0) {
            m_TileIndex.erase(key);
        }
    }
    unit->Release();
}

void CTriggerManager::OnGameStarted()
{
    // Restrictions are reapplied before the start-of-game triggers run, so results of those
    // triggers act on a game where the restrictions already hold.
    std::vector<CGameRestriction*> restrictions;
    GetAllRestrictions(restrictions);
    for (CGameRestriction* restriction : restrictions) {
        restriction->Reapply();
        restriction->Release();
    }
    for (const int32_t id : SnapshotIDs(CGameTrigger::KIND_START_OF_GAME)) {
        OfferToTrigger(id, CGameTrigger::KIND_START_OF_GAME, nullptr, nullptr, nullptr);
    }
}

int32_t CTriggerManager::IsRestrictionActive(int32_t kind, int32_t player) const
{
    for (const auto& entry : m_Restrictions) {
        const CGameRestriction* restriction = entry.second;
        if (restriction == nullptr || restriction->GetRestrictionType() != kind) {
            continue;
        }
        // -1 is a wildcard on both sides: asking for player -1 matches any restriction, and a
        // restriction for player -1 matches any player. Asking for player 2 matches restrictions
        // for 2 or -1, but not for 3.
        const bool playerMatches =
            player == -1 || restriction->GetPlayerID() == -1 || restriction->GetPlayerID() == player;
        if (playerMatches && restriction->IsActive() != 0) {
            return 1;
        }
    }
    return 0;
}

int32_t CTriggerManager::IsUIElementDisabled(const char* screen, const char* element) const
{
    const CWorld* world = GetWorld();
    if (world == nullptr || screen == nullptr || element == nullptr) {
        return 0;
    }
    // The player must equal the local player exactly, without the -1 wildcard of
    // IsRestrictionActive. Screen and element names match in any letter case.
    for (const auto& entry : m_Restrictions) {
        const auto* ui = dynamic_cast<const CGameRestriction_DisableUIElement*>(entry.second);
        if (ui != nullptr && ui->IsActive() != 0 && ui->GetPlayerID() == world->LocalPlayerIndex &&
            ::strcasecmp(ui->GetScreenName().c_str(), screen) == 0 &&
            ::strcasecmp(ui->GetElementName().c_str(), element) == 0) {
            return 1;
        }
    }
    return 0;
}

void CTriggerManager::QueueNPCSpawn(const std::string& name, int32_t x, int32_t y, int32_t value, int32_t threshold,
                                    int32_t player, int32_t flag)
{
    if (threshold > 0) {
        // Stored order differs from the parameter order: threshold comes before value. Requests
        // with a threshold of 0 or less are dropped.
        m_PendingNPCSpawns.push_back({name, x, y, threshold, value, player, flag});
    }
}

void CTriggerManager::QueueQuestLocation(const std::string& name, int32_t x, int32_t y, int32_t threshold)
{
    m_PendingQuestLocations.push_back({name, x, y, threshold});
}

void CTriggerManager::QueueUnitSpawn(const std::string& name, int32_t x, int32_t y, int32_t first,
                                     int32_t threshold, int32_t player, int32_t second, int32_t third,
                                     const std::string& text)
{
    // Only -1 means no spawn here; a threshold of 0 is queued, unlike for NPC spawns.
    if (threshold != -1) {
        m_PendingUnitSpawns.push_back({name, x, y, threshold, first, player, second, third, text});
    }
}

void CTriggerManager::QueueGoodieHut(const std::string& name, int32_t x, int32_t y, int32_t threshold)
{
    m_PendingGoodieHuts.push_back({name, x, y, threshold});
}

// Posts a report at the tile, adds the text to the log and tells the observer. Without a world
// there is no report and the entry is headed "Turn 0".
void CTriggerManager::AddCampaignLogEntry(const std::string& text, int32_t tileX, int32_t tileY)
{
    CWorld* world = GetWorld();
    uint32_t turn = 0;
    if (world != nullptr) {
        const int32_t lifetime = GetGameContext().IsCampaign() ? 0 : -1;
        world->PostTileReport(tileX, tileY, text.c_str(), 1, lifetime, 1, "gfx/icons/exclamation_icon.png");
        turn = uint32_t(world->TurnNumber);
    }
    // Newest entries go to the front, which is why the observer below is given front().
    m_CampaignLog.push_front("Turn " + std::to_string(turn) + "\n\n" + text);
    // No sound while the loading screen is up; the entry is still logged.
    if (!GetGameStartScreens().IsLoadingScreenVisible()) {
        GetGamePresentation().PlaySound("Campaign_LogEntryAdded", 1, 1);
    }
    if (m_LogObserver) {
        m_LogObserver(m_CampaignLog.front());
    }
}

void CTriggerManager::NotifyTriggerFired(const CGameTrigger& trigger)
{
    if (m_FiredObserver) {
        m_FiredObserver(trigger);
    }
}

void CTriggerManager::AddToTriggerCounter(const std::string& name, int32_t increment)
{
    // A counter not used before starts at 0. The sum is made in 64 bits and clamped, so adding 5
    // to 2147483647 leaves 2147483647 and does not wrap to a negative number.
    int32_t& counter = m_TriggerCounters[name];
    const int64_t sum = int64_t(counter) + int64_t(increment);
    counter = int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

int32_t CTriggerManager::GetTriggerCounter(const std::string& name) const
{
    const auto found = m_TriggerCounters.find(name);
    return found != m_TriggerCounters.end() ? found->second : 0;
}

int CreateTriggerManager()
{
    // Releases any earlier manager first, so calling this twice does not leak the old one.
    DestroyTriggerManager();
    g_TriggerManager = new CTriggerManager();
    g_TriggerManager->AddRef();
    return 1;
}

void DestroyTriggerManager()
{
    // The global is cleared before the release, so code that runs during destruction gets null
    // from GetTriggerManager and not a half-destroyed manager.
    CTriggerManager* manager = g_TriggerManager;
    g_TriggerManager = nullptr;
    if (manager != nullptr) {
        manager->Release();
    }
}

CTriggerManager* GetTriggerManager()
{
    return g_TriggerManager;
}

// False outside a campaign or without a manager; both are tested before the restrictions are
// searched.
bool IsCampaignActionsTabDisabled()
{
    return GetGameContext().IsCampaign() && g_TriggerManager != nullptr &&
           g_TriggerManager->IsUIElementDisabled("MainGameWnd", "ActionsTab") != 0;
}
