#pragma once

#include <cstddef>
#include <cstdint>

class CSceneNode;
class ISceneNodeBatch;

// The live scene nodes and the shared batches of the whole program, so that
// the graphics side can reach every graphic without knowing its owner:
// InvalidateSceneNodes before a device reset and RestoreSceneNodes after it,
// CollectUnusedSceneNodes to let go of what nobody but the registry holds,
// the release-alls when a world is unloaded or the draw manager shuts down.
// A registered node or batch is held with one reference and kept alive
// (SetKeepAlive 1) until the registry lets go of it. Batches are entered
// under a key naming what they draw (the find-or-create functions build
// it), so that graphics drawing alike share one batch. The module calls
// itself "CSceneNodeUtil" in its messages.
//
// Threads: registration and the look-ups on any thread; the walks marked
// below on the graphics thread (another thread gets the warning line and
// goes on). Between InitializeSceneNodeRegistry and ShutdownSceneNodeRegistry
// a re-entrant node lock guards the node list and a re-entrant batch lock
// the batch map; before and after, only one thread is about and nothing
// locks. The two are never held together. A walk takes a counted copy of
// its container under the lock and calls the nodes and batches with the
// lock free: a node's restore or release may register or release others.

// Makes the two locks; the game draw manager calls it once it is built.
void InitializeSceneNodeRegistry();
// ReleaseAllSceneNodes, ReleaseAllSceneNodeBatches, then the locks go: one
// of the draw manager's shutdown callbacks.
void ShutdownSceneNodeRegistry();

// Keep-alive set, named after its kind (GetSceneNodeTypeName), a reference
// for the registry, then appended. A node registered twice is in the list
// twice with two references. Null is ignored.
void RegisterSceneNode(CSceneNode* node);
// Where the registrations stand now: a walk given this mark reaches only
// the nodes and batches registered before it. A walk queued for another
// thread takes the mark when it is asked for, so that the graphics a next
// game registers before the walk runs are not taken for the old game's.
// Any thread.
uint64_t GetSceneNodeRegistrationMark();
// Keep-alive set and a reference for the map, then entered under key: an
// earlier batch under that key is replaced without being released. Null
// key or batch: nothing.
void RegisterSceneNodeBatch(const char* key, ISceneNodeBatch* batch);
// The batch under key with a reference for the caller, or null.
ISceneNodeBatch* FindSceneNodeBatch(const char* key);
// The find-or-create functions' entry, the look-up done again under the
// lock: when another thread entered a batch under key since the caller
// looked, that batch wins and batch is left to the caller to drop; else
// batch is registered as by RegisterSceneNodeBatch. Either way the batch
// now under key, with a reference for the caller; null for a null key or
// batch.
ISceneNodeBatch* EnterSceneNodeBatch(const char* key, ISceneNodeBatch* batch);

// Graphics thread. Each node's Invalidate in registration order, stopping
// at the first failure with "InvalidateSceneNodes FAILED to finish because
// at least one scene node failed to invalidate".
void InvalidateSceneNodes();
// Graphics thread. Each node's Restore in registration order, then each
// batch's in key order; either walk stops at its first failure with its
// line, a failed node walk does not keep the batches from theirs.
void RestoreSceneNodes();
// Graphics thread. Lets go of the nodes only the registry still holds
// (every node when forced, whoever else holds it: those live on,
// unregistered) after their ReleaseResources, and of the batches only the
// map still holds (force does not reach batches). Returns the nodes let go.
// Only what was registered before mark (by default everything).
size_t CollectUnusedSceneNodes(int force, uint64_t mark = UINT64_MAX);
// Every node off its parent and its resources released, then the
// registry's references dropped and the list emptied; nodes held elsewhere
// live on, detached. Returns the entries let go. Those registered at or
// after mark stay registered.
size_t ReleaseAllSceneNodes(uint64_t mark = UINT64_MAX);
// Every batch's map reference dropped and the map emptied, but for the
// batches entered at or after mark.
void ReleaseAllSceneNodeBatches(uint64_t mark = UINT64_MAX);
// ReleaseAllSceneNodes then ReleaseAllSceneNodeBatches; the world's unload
// calls it. Returns the node entries let go.
size_t ReleaseSceneNodeRegistry(uint64_t mark = UINT64_MAX);
// Graphics thread. One log line a node, then one a batch.
void DumpSceneNodes();

size_t GetRegisteredSceneNodeCount();
size_t GetRegisteredSceneNodeBatchCount();

// Calls visit for every registered node in registration order (a node
// registered twice comes twice), then visitBatch for every batch in key
// order, on a counted copy taken under the lock: the calls run with the
// lock free. Either callback may be null. Any thread.
using SceneNodeVisitor = void (*)(CSceneNode* node, void* context);
using SceneNodeBatchVisitor = void (*)(const char* key, ISceneNodeBatch* batch, void* context);
void VisitRegisteredSceneNodes(SceneNodeVisitor visit, SceneNodeBatchVisitor visitBatch, void* context);
