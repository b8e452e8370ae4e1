/*
 * Keeps one process-wide list of scene nodes and one map of batches by key, holding a reference on
 * each entry with keep-alive switched on. Walks that call into nodes or batches first copy or move
 * the entries out under the matching lock, then work with the lock free. Each registration gets a
 * rising mark, and the releasing functions touch only entries older than the mark they are given.
 * InitializeSceneNodeRegistry creates the two locks and has to run first;
 * ShutdownSceneNodeRegistry empties both collections and deletes the locks.
 */
#include "engine/SceneNodeRegistry.h"

#include "engine/Batching/ISceneNodeBatch.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/RecursiveLock.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/SceneNode.h"
#include "engine/SceneNodeKindNames.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The file the graphics-thread warning names.
constexpr const char* SCENE_NODE_REGISTRY_FILE = "SceneNodes\\SceneNodeUtil";

// The nodes and nodeMarks vectors run in parallel and must change together under nodeLock; the
// batches and batchMarks maps share their keys and change together under batchLock. Both kinds of
// entry draw from nextMark under different locks, which is why it is atomic.
struct SSceneNodeRegistryState
{
    std::atomic<CRecursiveLock*> nodeLock{nullptr};    // owned; null outside Initialize .. Shutdown
    std::atomic<CRecursiveLock*> batchLock{nullptr};   // owned; likewise
    std::vector<CSceneNode*> nodes;                    // one reference each, in registration order
    std::vector<uint64_t> nodeMarks;                   // beside nodes: each entry's registration mark
    // Byte-wise key order, as the walks visit them; one reference each.
    std::map<std::string, ISceneNodeBatch*> batches;
    std::map<std::string, uint64_t> batchMarks;        // beside batches: each entry's mark
    // The mark the next registration gets; counts up from 0, never reused.
    std::atomic<uint64_t> nextMark{0};
};

SSceneNodeRegistryState& GetRegistryState()
{
    // Built on first use, which the language makes safe against two threads arriving at once.
    static SSceneNodeRegistryState state;
    return state;
}

// Takes the caller's __LINE__, so the check is given the place of the walk and not of this helper.
void CheckRegistryThread(long line)
{
    CheckGraphicsThread(SCENE_NODE_REGISTRY_FILE, line);
}

// A copy of the list with a reference on each node.
std::vector<CSceneNode*> HoldRegisteredNodes()
{
    SSceneNodeRegistryState& state = GetRegistryState();
    CRecursiveLockGuard hold(state.nodeLock.load());
    for (CSceneNode* node : state.nodes) {
        node->AddRef();
    }
    // The returned copy is made before the guard is destroyed, so it is still taken under the
    // lock.
    return state.nodes;
}

// A copy of the map's batches, in key order, with a reference on each.
std::vector<std::pair<std::string, ISceneNodeBatch*>> HoldRegisteredBatches()
{
    SSceneNodeRegistryState& state = GetRegistryState();
    CRecursiveLockGuard hold(state.batchLock.load());
    std::vector<std::pair<std::string, ISceneNodeBatch*>> held;
    held.reserve(state.batches.size());
    for (const auto& [key, batch] : state.batches) {
        // Null entries are left out, so the walks and ReleaseHeldBatches can use each held pointer
        // untested.
        if (batch != nullptr) {
            batch->AddRef();
            held.emplace_back(key, batch);
        }
    }
    return held;
}

void ReleaseHeldNodes(std::vector<CSceneNode*>& nodes)
{
    // This release may be the last one for a node that left the registry during the walk, so the
    // pointers are dead afterwards and the list is cleared.
    for (CSceneNode* node : nodes) {
        node->Release();
    }
    nodes.clear();
}

void ReleaseHeldBatches(std::vector<std::pair<std::string, ISceneNodeBatch*>>& batches)
{
    for (auto& entry : batches) {
        entry.second->Release();
    }
    batches.clear();
}

// The registry's reference goes with keep-alive off, so the last one deletes.
void DropRegistryReference(ICoreUnknown* object)
{
    object->SetKeepAlive(0);
    object->Release();
}

// The caller holds batchLock. Entry and mark are written together, since the collecting walks look
// up a mark for each entry.
void StoreBatchLocked(SSceneNodeRegistryState& state, const std::string& key, ISceneNodeBatch* batch)
{
    batch->SetKeepAlive(1);
    batch->AddRef();
    state.batches[key] = batch;
    state.batchMarks[key] = state.nextMark++;
}

// Whether the entry of mark was registered before the walk's mark.
bool IsRegisteredBeforeMark(uint64_t entryMark, uint64_t walkMark)
{
    // Strictly less, because a mark is the number the next registration will get: mark 5 covers
    // entries 0 to 4, and the entry numbered 5 came later.
    return entryMark < walkMark;
}
} // namespace

// Locks that exist are kept, so a second call changes nothing. The test and the store are separate
// steps, so it should run on one thread before others use the registry.
void InitializeSceneNodeRegistry()
{
    SSceneNodeRegistryState& state = GetRegistryState();
    if (state.nodeLock.load() == nullptr) {
        state.nodeLock = new CRecursiveLock();
    }
    if (state.batchLock.load() == nullptr) {
        state.batchLock = new CRecursiveLock();
    }
}

void ShutdownSceneNodeRegistry()
{
    // Both collections are emptied while their locks still exist. No other thread may be using the
    // registry by the time the locks are deleted below.
    ReleaseAllSceneNodes();
    ReleaseAllSceneNodeBatches();
    SSceneNodeRegistryState& state = GetRegistryState();
    // Exchanged for null, so a second shutdown deletes nothing and a later Initialize makes new
    // locks.
    delete state.nodeLock.exchange(nullptr);
    delete state.batchLock.exchange(nullptr);
}

// Replaces the node's name with the name of its kind. Duplicates are not looked for: a node
// registered twice has two entries and two references.
void RegisterSceneNode(CSceneNode* node)
{
    if (node == nullptr) {
        return;
    }
    // Must come before the naming. A new node may still have a count of 0, and the interface
    // queries behind GetSceneNodeTypeName add and release a reference, which could otherwise
    // delete it.
    node->SetKeepAlive(1);
    node->SetName(GetSceneNodeTypeName(node));
    node->AddRef();
    SSceneNodeRegistryState& state = GetRegistryState();
    CRecursiveLockGuard hold(state.nodeLock.load());
    state.nodes.push_back(node);
    // Taken under the lock, so marks rise along the list in the same order as the nodes.
    state.nodeMarks.push_back(state.nextMark++);
}

// Taken before a load and passed to a release later, it spares what was registered in between, as
// those entries have this mark or a higher one.
uint64_t GetSceneNodeRegistrationMark()
{
    return GetRegistryState().nextMark.load();
}

// The key is copied into the map, so the caller's string need not outlive the call.
void RegisterSceneNodeBatch(const char* key, ISceneNodeBatch* batch)
{
    if (key == nullptr || batch == nullptr) {
        return;
    }
    SSceneNodeRegistryState& state = GetRegistryState();
    CRecursiveLockGuard hold(state.batchLock.load());
    StoreBatchLocked(state, key, batch);
}

ISceneNodeBatch* FindSceneNodeBatch(const char* key)
{
    if (key == nullptr) {
        return nullptr;
    }
    SSceneNodeRegistryState& state = GetRegistryState();
    CRecursiveLockGuard hold(state.batchLock.load());
    const auto found = state.batches.find(key);
    if (found == state.batches.end() || found->second == nullptr) {
        return nullptr;
    }
    // Under the lock: a collection on another thread cannot drop it between
    // the look-up and this reference.
    found->second->AddRef();
    return found->second;
}

// Look-up and insertion happen under one hold of the lock, so two threads cannot both enter a
// batch for one key. A caller whose batch loses gets the earlier one back and still owns its own.
ISceneNodeBatch* EnterSceneNodeBatch(const char* key, ISceneNodeBatch* batch)
{
    if (key == nullptr || batch == nullptr) {
        return nullptr;
    }
    SSceneNodeRegistryState& state = GetRegistryState();
    CRecursiveLockGuard hold(state.batchLock.load());
    const auto found = state.batches.find(key);
    // Two threads that missed the same key both made a batch: the first one
    // entered is the one every caller shares.
    ISceneNodeBatch* winner = batch;
    if (found != state.batches.end() && found->second != nullptr) {
        winner = found->second;
    } else {
        StoreBatchLocked(state, key, batch);
    }
    // This reference is the caller's to release, on top of the one the registry holds.
    winner->AddRef();
    return winner;
}

void InvalidateSceneNodes()
{
    CheckRegistryThread(__LINE__);
    // The walk uses a held copy with the lock free, so a node may register or release others from
    // its Invalidate.
    std::vector<CSceneNode*> nodes = HoldRegisteredNodes();
    for (CSceneNode* node : nodes) {
        if (FAILED(node->Invalidate())) {
            EchoDebugMessage("InvalidateSceneNodes FAILED to finish because at least one scene node failed to "
                             "invalidate");
            // Leaves the loop rather than the function, so the references on the nodes not reached
            // are still given back.
            break;
        }
    }
    ReleaseHeldNodes(nodes);
}

void RestoreSceneNodes()
{
    CheckRegistryThread(__LINE__);
    std::vector<CSceneNode*> nodes = HoldRegisteredNodes();
    for (CSceneNode* node : nodes) {
        if (FAILED(node->Restore())) {
            EchoDebugMessage("RestoreSceneNodes FAILED to finish because at least one scene node failed to restore");
            break;
        }
    }
    ReleaseHeldNodes(nodes);
    // Reached even if a node failed above: that failure ends only the node walk, and the batches
    // are restored regardless.
    std::vector<std::pair<std::string, ISceneNodeBatch*>> batches = HoldRegisteredBatches();
    for (auto& entry : batches) {
        if (FAILED(entry.second->Restore())) {
            EchoDebugMessage("RestoreSceneNodes FAILED to finish because at least one scene node batch failed to "
                             "restore");
            break;
        }
    }
    ReleaseHeldBatches(batches);
}

// Drops entries older than mark that nobody but the registry holds. A non-zero force takes nodes
// still in use as well, but has no effect on batches. The result counts node entries only.
size_t CollectUnusedSceneNodes(int force, uint64_t mark)
{
    CheckRegistryThread(__LINE__);
    SSceneNodeRegistryState& state = GetRegistryState();
    std::vector<CSceneNode*> unusedNodes;
    {
        CRecursiveLockGuard hold(state.nodeLock.load());
        std::vector<CSceneNode*> kept;
        std::vector<uint64_t> keptMarks;
        kept.reserve(state.nodes.size());
        keptMarks.reserve(state.nodes.size());
        for (size_t i = 0; i < state.nodes.size(); ++i) {
            CSceneNode* node = state.nodes[i];
            const bool reached = IsRegisteredBeforeMark(state.nodeMarks[i], mark);
            // A count of 1 is the registry's own reference. A registered child of a registered
            // parent has 2 and is kept; once the parent is destroyed the child falls to 1 and goes
            // in a later collection.
            if (!reached || (force == 0 && node->GetRefCount() > 1)) {
                kept.push_back(node);
                keptMarks.push_back(state.nodeMarks[i]);
            } else {
                unusedNodes.push_back(node);
            }
        }
        // Nodes and marks are swapped together, and the kept entries stay in registration order.
        state.nodes.swap(kept);
        state.nodeMarks.swap(keptMarks);
    }
    // Released with the lock free: a node's destructor releases its
    // children, which may be registered too. A node listed twice drops both
    // references here.
    for (CSceneNode* node : unusedNodes) {
        node->ReleaseResources();
    }
    for (CSceneNode* node : unusedNodes) {
        DropRegistryReference(node);
    }

    // Batches come after the nodes: one whose last outside holder was a node destroyed above is
    // down to 1 by now and goes in the same call.
    std::vector<ISceneNodeBatch*> unusedBatches;
    {
        CRecursiveLockGuard hold(state.batchLock.load());
        for (auto entry = state.batches.begin(); entry != state.batches.end();) {
            ISceneNodeBatch* batch = entry->second;
            if (batch != nullptr && batch->GetRefCount() <= 1 &&
                IsRegisteredBeforeMark(state.batchMarks[entry->first], mark)) {
                unusedBatches.push_back(batch);
                // The mark goes first, because its key is read from the entry that the next line
                // destroys.
                state.batchMarks.erase(entry->first);
                entry = state.batches.erase(entry);
            } else {
                ++entry;
            }
        }
    }
    for (ISceneNodeBatch* batch : unusedBatches) {
        DropRegistryReference(batch);
    }
    return unusedNodes.size();
}

// Reference counts are not looked at. A node held elsewhere leaves the registry with keep-alive
// off and is deleted when its last holder lets go.
size_t ReleaseAllSceneNodes(uint64_t mark)
{
    std::vector<CSceneNode*> nodes;
    {
        SSceneNodeRegistryState& state = GetRegistryState();
        CRecursiveLockGuard hold(state.nodeLock.load());
        std::vector<CSceneNode*> kept;
        std::vector<uint64_t> keptMarks;
        for (size_t i = 0; i < state.nodes.size(); ++i) {
            if (IsRegisteredBeforeMark(state.nodeMarks[i], mark)) {
                nodes.push_back(state.nodes[i]);
            } else {
                kept.push_back(state.nodes[i]);
                keptMarks.push_back(state.nodeMarks[i]);
            }
        }
        state.nodes.swap(kept);
        state.nodeMarks.swap(keptMarks);
    }
    // Every node off its parent first: a parent released before its child
    // would otherwise take the child down while the walk still holds it.
    for (CSceneNode* node : nodes) {
        if (CSceneNode* parent = node->GetParent()) {
            // The parent's reference goes here, but the registry's is still in place, so the node
            // survives until the second loop.
            parent->RemoveChild(node);
        }
        node->ReleaseResources();
    }
    for (CSceneNode* node : nodes) {
        DropRegistryReference(node);
    }
    return nodes.size();
}

void ReleaseAllSceneNodeBatches(uint64_t mark)
{
    // Filled under the lock and released after it, so a batch's destructor does not run while
    // batchLock is held by this function.
    std::map<std::string, ISceneNodeBatch*> batches;
    {
        SSceneNodeRegistryState& state = GetRegistryState();
        CRecursiveLockGuard hold(state.batchLock.load());
        for (auto entry = state.batches.begin(); entry != state.batches.end();) {
            if (IsRegisteredBeforeMark(state.batchMarks[entry->first], mark)) {
                batches.insert(*entry);
                state.batchMarks.erase(entry->first);
                entry = state.batches.erase(entry);
            } else {
                ++entry;
            }
        }
    }
    for (auto& entry : batches) {
        if (entry.second != nullptr) {
            DropRegistryReference(entry.second);
        }
    }
}

size_t ReleaseSceneNodeRegistry(uint64_t mark)
{
    // Nodes first, so references they hold on batches are gone before the registry drops its own.
    // The result counts nodes, not batches.
    const size_t released = ReleaseAllSceneNodes(mark);
    ReleaseAllSceneNodeBatches(mark);
    return released;
}

void DumpSceneNodes()
{
    CheckRegistryThread(__LINE__);
    std::vector<CSceneNode*> nodes = HoldRegisteredNodes();
    // A node held by the registry alone has a count of 2 during this walk and is printed with 1.
    for (CSceneNode* node : nodes) {
        // Less the walk's own reference.
        EchoDebugMessage("SceneNode: %s   Type: %s    Refs: %ld", node->GetName(), GetSceneNodeTypeName(node),
                         long(node->GetRefCount() - 1));
    }
    ReleaseHeldNodes(nodes);
    std::vector<std::pair<std::string, ISceneNodeBatch*>> batches = HoldRegisteredBatches();
    for (auto& [key, batch] : batches) {
        EchoDebugMessage("Batch ID: %ld  Name: %s Type: %s    Refs: %ld   Next Batch Count: %ld", long(batch->GetID()),
                         key.c_str(), GetSceneNodeBatchTypeName(batch), long(batch->GetRefCount() - 1),
                         long(batch->GetOverflowCount()));
    }
    ReleaseHeldBatches(batches);
}

// Counts entries, so a node registered twice counts twice. The number may be out of date once the
// lock is freed.
size_t GetRegisteredSceneNodeCount()
{
    SSceneNodeRegistryState& state = GetRegistryState();
    CRecursiveLockGuard hold(state.nodeLock.load());
    return state.nodes.size();
}

size_t GetRegisteredSceneNodeBatchCount()
{
    SSceneNodeRegistryState& state = GetRegistryState();
    CRecursiveLockGuard hold(state.batchLock.load());
    return state.batches.size();
}

// The visitors run with the lock free and may call back into the registry. A node registered
// during the walk is not visited, but a batch entered by the node visitor is, since the batches
// are copied afterwards. Either visitor may be null.
void VisitRegisteredSceneNodes(SceneNodeVisitor visit, SceneNodeBatchVisitor visitBatch, void* context)
{
    std::vector<CSceneNode*> nodes = HoldRegisteredNodes();
    for (CSceneNode* node : nodes) {
        if (visit != nullptr) {
            visit(node, context);
        }
    }
    ReleaseHeldNodes(nodes);
    std::vector<std::pair<std::string, ISceneNodeBatch*>> batches = HoldRegisteredBatches();
    for (auto& [key, batch] : batches) {
        if (visitBatch != nullptr) {
            // The key points into the held copy, so a visitor that wants it after the call has to
            // copy it; the batch likewise needs a reference of its own.
            visitBatch(key.c_str(), batch, context);
        }
    }
    ReleaseHeldBatches(batches);
}
