/*
 * Collects panel changes under a lock and hands them to the game presentation in one go. The
 * Notify functions either apply a change at once or pass it to RecordObjectChange, which fills a
 * single shared record; ApplyDeferredPanelUpdates empties that record and draws from its own copy.
 * The presentation is called with the lock free in each case.
 */
#include "game/Shell/DeferredPanelUpdates.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/SmartPtr.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"

#include <mutex>
#include <set>
#include <vector>

namespace
{
// The lock guards all the other fields. The object and its kinds belong together, while
// refreshPending stands alone and needs no object.
struct SPendingPanelChanges
{
    std::mutex lock;
    SmartPtr<CBasicGameObject> object;
    std::set<int32_t> kinds;   // ordered: the window gets them in one order
    bool objectPending = false;
    bool refreshPending = false;
};

// A function-local static is built on first use, and the language makes that safe when several
// threads arrive together.
SPendingPanelChanges& PendingPanelChanges()
{
    static SPendingPanelChanges pending;
    return pending;
}

std::vector<int32_t> PanelKindList(const std::set<int32_t>& kinds)
{
    return std::vector<int32_t>(kinds.begin(), kinds.end());
}

bool IsPanelWorldRunning()
{
    const CWorld* world = GetWorld();
    return world != nullptr && world->IsWorldInitialized != 0 && world->IsGameRunning != 0;
}
} // namespace

void NotifyObjectChanged(CBasicGameObject* object, int32_t kind, int32_t deferred)
{
    if (object == nullptr) {
        return;
    }
    // An immediate change skips the pending record and the running-world test, and leaves whatever
    // is recorded in place.
    if (deferred == 0) {
        GetGamePresentation().ApplyObjectPanelChanges(object, {kind});
        return;
    }
    RecordObjectChange(object, kind);
}

void NotifyCityChanged(CBasicGameObject* object, int32_t deferred)
{
    NotifyObjectChanged(object, PANEL_CHANGE_CITY, deferred);
}

void NotifyWorldObjectChanged(CBasicGameObject* object, int32_t deferred)
{
    NotifyObjectChanged(object, PANEL_CHANGE_WORLD, deferred);
}

void NotifyUnitChanged4(CBasicGameObject* object, int32_t deferred)
{
    NotifyObjectChanged(object, PANEL_CHANGE_UNIT_OTHER, deferred);
}

void NotifyUnitChanged1(CBasicGameObject* object, int32_t deferred)
{
    NotifyObjectChanged(object, PANEL_CHANGE_UNIT, deferred);
}

void NotifyUnitStateChanged(CBasicGameObject* object, int32_t deferred)
{
    NotifyObjectChanged(object, PANEL_CHANGE_UNIT_STATE, deferred);
}

void NotifyChampionChanged(CBasicGameObject* object, int32_t deferred)
{
    NotifyObjectChanged(object, PANEL_CHANGE_CHAMPION, deferred);
}

void NotifyObjectMoved(CBasicGameObject* object)
{
    RecordObjectChange(object, PANEL_CHANGE_MOVED);
}

// Example: unit A is pending with kind 1 when city B reports kind 7. A is shown at once with {1},
// and B becomes pending with {1, 7}. A repeated kind on the same object is stored once, since the
// kinds are a set.
void RecordObjectChange(CBasicGameObject* object, int32_t kind)
{
    if (object == nullptr || !IsPanelWorldRunning()) {
        return;
    }
    SPendingPanelChanges& pending = PendingPanelChanges();
    // Declared outside the locked block so that the displaced object is used and released after
    // unlocking. The mutex is not recursive: a presentation that recorded another change while it
    // was held would hang.
    SmartPtr<CBasicGameObject> displaced;
    std::vector<int32_t> displacedKinds;
    {
        std::lock_guard<std::mutex> hold(pending.lock);
        if (pending.object && pending.object.Get() != object) {
            displaced = pending.object;
            displacedKinds = PanelKindList(pending.kinds);
        }
        pending.object = SmartPtr<CBasicGameObject>(object);
        // A move still makes the object pending, so it may be applied with an empty list of kinds.
        if (kind != PANEL_CHANGE_MOVED) {
            pending.kinds.insert(kind);
        }
        pending.objectPending = true;
    }
    // The first object's panel must not miss its changes; the kinds stay
    // recorded and go to the new object as well.
    if (displaced) {
        GetGamePresentation().ApplyObjectPanelChanges(displaced.Get(), displacedKinds);
    }
}

void RequestDeferredPanelRefresh()
{
    // Unlike a recorded change this needs no running world, and several requests before the next
    // application merge into one refresh.
    SPendingPanelChanges& pending = PendingPanelChanges();
    std::lock_guard<std::mutex> hold(pending.lock);
    pending.refreshPending = true;
}

void ApplyDeferredPanelUpdates()
{
    CWorld* world = GetWorld();
    // The end of a turn changes many objects at once: they are shown when
    // the next turn has started.
    if (world != nullptr && world->EndTurnPosted.load() != 0) {
        // Nothing has been taken from the record yet, so the changes wait for a later call.
        return;
    }
    SPendingPanelChanges& pending = PendingPanelChanges();
    SmartPtr<CBasicGameObject> object;
    std::vector<int32_t> kinds;
    bool refresh = false;
    {
        // The record is emptied in the same locked step that copies it, so a change arriving while
        // the panels are drawn goes into the next application and is neither lost nor shown twice.
        std::lock_guard<std::mutex> hold(pending.lock);
        if (pending.objectPending) {
            object = pending.object;
            kinds = PanelKindList(pending.kinds);
            pending.object = SmartPtr<CBasicGameObject>();
            pending.kinds.clear();
            pending.objectPending = false;
        }
        refresh = pending.refreshPending;
        pending.refreshPending = false;
    }
    IGamePresentation& presentation = GetGamePresentation();
    if (object) {
        presentation.ApplyObjectPanelChanges(object.Get(), kinds);
    }
    if (refresh) {
        presentation.RefreshSelectionPanels();
    }
    if (world != nullptr && world->NoticesPending != 0) {
        presentation.FinishNoticesList();
    }
}

void ClearDeferredPanelUpdates()
{
    SPendingPanelChanges& pending = PendingPanelChanges();
    // Outlives the locked block, so a last reference is dropped, and any destructor run, only
    // after the lock is free.
    SmartPtr<CBasicGameObject> object;
    {
        std::lock_guard<std::mutex> hold(pending.lock);
        object = pending.object;
        pending.object = SmartPtr<CBasicGameObject>();
        pending.kinds.clear();
        pending.objectPending = false;
        pending.refreshPending = false;
    }
}
