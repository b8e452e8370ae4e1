#pragma once

#include <cstdint>

class CBasicGameObject;

// The selection-panel changes that units, cities and world events ask for
// while the world runs: rather than rebuild a panel at every change, the
// changes are recorded and the main game window applies them once per
// frame (ApplyDeferredPanelUpdates), not while the world ends a turn. One
// object is pending at a time; a change to another object applies the
// kinds so far to the first at once, and the kinds stay recorded for the
// new one as well. The application goes through the game presentation
// (ApplyObjectPanelChanges, RefreshSelectionPanels, FinishNoticesList).
//
// Change kinds (the main game window interprets them): 0 a mobile object
// moved (marks the object, adds no kind), 1 and 4 unit changes, 2 champion
// changes, 5 a unit state change, 7 city changes, 11 world events.
//
// Threads: any thread records (the computer players' turn steps change
// units); the pending set is guarded by its own lock, and the presentation
// is called outside it, on the calling thread. Applying is game thread only.

constexpr int32_t PANEL_CHANGE_MOVED = 0;
constexpr int32_t PANEL_CHANGE_UNIT = 1;
constexpr int32_t PANEL_CHANGE_CHAMPION = 2;
constexpr int32_t PANEL_CHANGE_UNIT_OTHER = 4;
constexpr int32_t PANEL_CHANGE_UNIT_STATE = 5;
constexpr int32_t PANEL_CHANGE_CITY = 7;
constexpr int32_t PANEL_CHANGE_WORLD = 11;

// deferred 0: the main game window applies the change at once; otherwise
// it is recorded. Nothing for a null object.
void NotifyObjectChanged(CBasicGameObject* object, int32_t kind, int32_t deferred);
void NotifyCityChanged(CBasicGameObject* object, int32_t deferred);
void NotifyWorldObjectChanged(CBasicGameObject* object, int32_t deferred);
void NotifyUnitChanged4(CBasicGameObject* object, int32_t deferred);
void NotifyUnitChanged1(CBasicGameObject* object, int32_t deferred);
void NotifyUnitStateChanged(CBasicGameObject* object, int32_t deferred);
void NotifyChampionChanged(CBasicGameObject* object, int32_t deferred);
// Always recorded, with kind 0.
void NotifyObjectMoved(CBasicGameObject* object);

// Only while the world runs (its game is set up and running); the pending
// object is referenced until applied or replaced.
void RecordObjectChange(CBasicGameObject* object, int32_t kind);
// A full refresh of the main game window's selection and panels at the
// next application.
void RequestDeferredPanelRefresh();

// Once per frame from the main game window. Game thread only.
void ApplyDeferredPanelUpdates();
// Forgets everything pending and releases the object (the end of a game).
void ClearDeferredPanelUpdates();
