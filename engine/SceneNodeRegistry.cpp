#include "engine/SceneNodeRegistry.h"

#include "engine/SceneNode.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace
{
struct SRegistry
{
    std::mutex lock;
    std::vector<CSceneNode*> nodes;   // one reference each
};

SRegistry& GetRegistry()
{
    static SRegistry registry;
    return registry;
}

// A copy with a reference on each node, so the walk calls the nodes with
// the lock free (a node's Restore may register new nodes).
std::vector<CSceneNode*> HoldAll()
{
    SRegistry& registry = GetRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    for (CSceneNode* node : registry.nodes) {
        node->AddRef();
    }
    return registry.nodes;
}

void ReleaseAll(std::vector<CSceneNode*>& nodes)
{
    for (CSceneNode* node : nodes) {
        node->Release();
    }
    nodes.clear();
}
} // namespace

void RegisterSceneNode(CSceneNode* node)
{
    if (node == nullptr) {
        return;
    }
    SRegistry& registry = GetRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    if (std::find(registry.nodes.begin(), registry.nodes.end(), node) != registry.nodes.end()) {
        return;
    }
    node->AddRef();
    registry.nodes.push_back(node);
}

size_t CollectUnusedSceneNodes(int force)
{
    std::vector<CSceneNode*> unused;
    {
        SRegistry& registry = GetRegistry();
        std::lock_guard<std::mutex> hold(registry.lock);
        const auto kept = std::stable_partition(registry.nodes.begin(), registry.nodes.end(),
            [force](const CSceneNode* node) { return force == 0 && node->GetRefCount() > 1; });
        unused.assign(kept, registry.nodes.end());
        registry.nodes.erase(kept, registry.nodes.end());
    }
    // Released outside the lock: a node's destructor releases its children,
    // which may be registered too.
    for (CSceneNode* node : unused) {
        node->ReleaseResources();
    }
    const size_t count = unused.size();
    ReleaseAll(unused);
    return count;
}

size_t ReleaseSceneNodeRegistry()
{
    std::vector<CSceneNode*> nodes;
    {
        SRegistry& registry = GetRegistry();
        std::lock_guard<std::mutex> hold(registry.lock);
        nodes.swap(registry.nodes);
    }
    // Every node off its parent first: a parent released before its child
    // would otherwise take the child down while the walk still holds it.
    for (CSceneNode* node : nodes) {
        if (CSceneNode* parent = node->GetParent()) {
            parent->RemoveChild(node);
        }
        node->ReleaseResources();
    }
    const size_t count = nodes.size();
    ReleaseAll(nodes);
    return count;
}

void InvalidateSceneNodes()
{
    std::vector<CSceneNode*> nodes = HoldAll();
    for (CSceneNode* node : nodes) {
        node->Invalidate();
    }
    ReleaseAll(nodes);
}

void RestoreSceneNodes()
{
    std::vector<CSceneNode*> nodes = HoldAll();
    for (CSceneNode* node : nodes) {
        node->Restore();
    }
    ReleaseAll(nodes);
}

size_t GetRegisteredSceneNodeCount()
{
    SRegistry& registry = GetRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    return registry.nodes.size();
}
