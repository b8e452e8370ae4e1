/*
 * Gathers the objects on one tile and turns its units into what the player sees there: one unit
 * shown, the rest hidden, and a stack marker from two units up. Changed tiles wait in m_StackQueue
 * under m_QueueLock until ProcessQueuedTiles takes the whole queue and updates the tiles in order.
 * Collected objects come with a reference, so a vector filled here is either released before the
 * method returns or passes its references to the caller.
 */
#include "game/Objects/OrvaneSectorMapper.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/ContainerUtils.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/SelectableObject.h"
#include "game/Objects/Unit.h"
#include "game/World/World.h"

#include <algorithm>

namespace
{
// Keeps the objects that pass, appending them to out with their
// reference; releases the others.
template <class Keep>
void MoveKept(std::vector<CBasicGameObject*>& objects, std::vector<CBasicGameObject*>& out, Keep keep)
{
    for (CBasicGameObject* object : objects) {
        if (keep(object)) {
            out.push_back(object);
        } else {
            object->Release();
        }
    }
    objects.clear();
}
}

int32_t COrvaneSectorMapper::CollectUnitsAtTile(int32_t x, int32_t y, std::vector<CBasicGameObject*>& out,
                                                int32_t owner, bool registeredOnly)
{
    std::vector<CBasicGameObject*> found;
    CollectObjectsAtTile(x, y, GAME_OBJECT_KIND_UNIT, found, owner, registeredOnly);
    // The kind is tested once more on the objects themselves, so whatever else the collector
    // returned loses its reference here and never reaches out.
    MoveKept(found, out, [](CBasicGameObject* object) { return object->GetKind() == GAME_OBJECT_KIND_UNIT; });
    // This is the size of out, not the number added: if the caller's vector held 3 objects and 2
    // units were found, the result is 5.
    return int32_t(out.size());
}

int32_t COrvaneSectorMapper::CollectImprovementsAtTile(int32_t x, int32_t y, std::vector<CBasicGameObject*>& out)
{
    std::vector<CBasicGameObject*> found;
    CollectObjectsAtTile(x, y, GAME_OBJECT_KIND_IMPROVEMENT, found, -1, true);
    MoveKept(found, out, [](CBasicGameObject* object) { return object->GetKind() == GAME_OBJECT_KIND_IMPROVEMENT; });
    return int32_t(out.size());
}

// The first army leader with room wins at once; failing that, the first unit outside an army, else
// null. The result carries a reference of its own, which the caller has to release.
CBasicGameObject* COrvaneSectorMapper::FindUnitToJoinAtTile(int32_t x, int32_t y, int32_t player)
{
    std::vector<CBasicGameObject*> units;
    CollectObjectsAtTile(x, y, GAME_OBJECT_KIND_UNIT, units, player, true);
    const CWorld* world = GetWorld();
    // 0 switches the size test off, so without a world a leader matches however large its army is.
    const int32_t maxArmySize = world != nullptr ? world->GetPlayerMaxArmySize(player) : 0;
    CBasicGameObject* firstFree = nullptr;
    CBasicGameObject* leader = nullptr;
    for (CBasicGameObject* unit : units) {
        const CSelectableObject* selectable = dynamic_cast<const CSelectableObject*>(unit);
        const bool leads = selectable != nullptr && selectable->IsGroupEmpty() == 0;
        // A member, or the leader of an army with members.
        const CUnit* asUnit = dynamic_cast<const CUnit*>(unit);
        const bool inArmy = asUnit != nullptr && (asUnit->IsInArmy() || asUnit->IsArmy());
        // Army members that do not lead are passed over, so a join goes through the leader.
        if (inArmy && !leads) {
            continue;
        }
        if (!inArmy && firstFree == nullptr) {
            firstFree = unit;
        }
        // The leader counts as one of the army: with a maximum of 4, a leader of 2 gives 3 and has
        // room, a leader of 3 gives 4 and is full.
        if (leads && (maxArmySize == 0 || int64_t(selectable->GetGroupedObjectCount()) + 1 < maxArmySize)) {
            leader = unit;
            break;
        }
    }
    CBasicGameObject* result = leader != nullptr ? leader : firstFree;
    if (result != nullptr) {
        // Taken before the list is released, as the list's reference may be the last one.
        result->AddRef();
    }
    ReleaseAllAndClear(units);
    return result;
}

void COrvaneSectorMapper::RebuildObjectsAtTile(int32_t x, int32_t y)
{
    std::vector<CBasicGameObject*> objects;
    CollectObjectsAtTile(x, y, 0, objects, -1, true);
    for (CBasicGameObject* object : objects) {
        object->RequestRebuild(true);
    }
    ReleaseAllAndClear(objects);
}

void COrvaneSectorMapper::QueueTileForStackUpdate(int32_t x, int32_t y)
{
    if (!IsTileInBounds(x, y)) {
        return;
    }
    // The lock has to be recursive: ProcessQueuedTiles holds it while it shows and hides units,
    // which may lead back here on the same thread.
    CRecursiveLockGuard hold(m_QueueLock);
    const std::pair<int32_t, int32_t> tile(x, y);
    if (std::find(m_StackQueue.begin(), m_StackQueue.end(), tile) == m_StackQueue.end()) {
        m_StackQueue.push_back(tile);
    }
    // Row by row: on a map 10 tiles wide, tile (3, 2) is 3 + 2 * 10 = 23. The count is reset even
    // when the tile was queued already.
    const size_t index = size_t(x) + size_t(y) * size_t(GetMapWidth());
    if (index < m_UnitCounts.size()) {
        m_UnitCounts[index] = -1;
    }
}

void COrvaneSectorMapper::ProcessQueuedTiles(CSceneNode* parentNode)
{
    CRecursiveLockGuard hold(m_QueueLock);
    // Taken out first: showing and hiding units may queue tiles again on
    // this thread, and those wait for the next frame.
    std::deque<std::pair<int32_t, int32_t>> tiles;
    tiles.swap(m_StackQueue);
    for (const std::pair<int32_t, int32_t>& tile : tiles) {
        UpdateTileStack(tile.first, tile.second, parentNode);
    }
}

int32_t COrvaneSectorMapper::GetQueuedTileCount() const
{
    CRecursiveLockGuard hold(m_QueueLock);
    return int32_t(m_StackQueue.size());
}

void COrvaneSectorMapper::UpdateTileStack(int32_t x, int32_t y, CSceneNode* parentNode)
{
    CWorld* world = GetWorld();
    std::vector<CBasicGameObject*> units;
    CollectUnitsAtTile(x, y, units, -1, true);
    // Selected units come to the front, and the front unit is the one shown. The partition is
    // stable, so the other units keep their order.
    std::stable_partition(units.begin(), units.end(), [](const CBasicGameObject* unit) { return unit->IsSelected(); });

    std::vector<CBasicGameObject*> stack;
    for (CBasicGameObject* unit : units) {
        const CMobileGameObject* mobile = dynamic_cast<const CMobileGameObject*>(unit);
        const bool moving = mobile != nullptr && mobile->IsMovingAlongPath();
        const CUnit* asUnit = dynamic_cast<const CUnit*>(unit);
        const bool carried = asUnit != nullptr && asUnit->IsInTransit();
        if (moving || carried || unit->IsDestroyed()) {
            // A unit on its way is drawn by its walk, not by the stack.
            if (!unit->IsDestroyed() && !unit->IsHiddenFromLocalPlayer()) {
                unit->RequestShow(true);
            }
            unit->Release();
        } else {
            stack.push_back(unit);
        }
    }
    if (stack.empty()) {
        if (world != nullptr) {
            world->RemoveStackMarker(x, y);
        }
        return;
    }
    int32_t owner = -1;
    CBasicGameObject* shown = stack.front();
    // A front unit hidden from the local player is not shown, and the marker then gets -1 instead
    // of its owner. The units behind it are hidden either way.
    if (!shown->IsHiddenFromLocalPlayer() && !shown->IsDestroyed()) {
        shown->RequestShow(true);
        owner = shown->GetOwner();
    }
    for (size_t i = 1; i < stack.size(); ++i) {
        stack[i]->RequestHide(true);
    }
    if (world != nullptr && stack.size() < 2) {
        world->RemoveStackMarker(x, y);
    } else if (world != nullptr) {
        world->SetStackMarker(x, y, int32_t(stack.size()), owner, parentNode);
    }
    ReleaseAllAndClear(stack);
}
