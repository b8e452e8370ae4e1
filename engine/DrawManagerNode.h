#pragma once

#include "engine/Core/CoreRefCount.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <string>
#include <vector>

class CDrawManagerNodePool;
class CSceneNode;
class IRenderContext;

// What a pooled object does as it leaves and re-enters its pool.
class IPoolObject
{
public:
    // Lets go of what the object holds (attached objects, children).
    virtual void OnReleaseToPool() = 0;
    // Forgets what a previous use left behind, without releasing it.
    virtual void OnTakeFromPool() = 0;

protected:
    ~IPoolObject() = default;
};

// One node of the tree the draw manager draws each frame: it usually
// carries one scene node (a window's, a view's scene) and the nodes of its
// children, and drawing it draws its subtree depth first. Trees are rebuilt
// whenever the windows change, so nodes come from the pool of fixed-size
// chunks (CDrawManagerNodePool) and go back to it: Release never deletes a
// pooled node, it returns it with one reference left, the pool's own.
// Views that draw more than a plain walk derive their own node classes.
//
// A node taken from the pool has that one reference; whoever takes it keeps
// it (AddChild, SetNextRootNode add theirs). The parent's release of a child
// is its return to the pool.
//
// Threads: taken and returned on any thread (the pool locks); a tree is
// built on one thread and drawn on the graphics thread only.
class CDrawManagerNode : public IPoolObject, public CCoreRefCount
{
public:
    // A node outside any pool (derived views): deleted by its last release.
    CDrawManagerNode();
    // With a scene node attached at once (one reference, name copied).
    explicit CDrawManagerNode(CSceneNode* sceneNode);
    ~CDrawManagerNode() override;
    CDrawManagerNode(const CDrawManagerNode&) = delete;
    CDrawManagerNode& operator=(const CDrawManagerNode&) = delete;

    // Pooled nodes go back to their chunk when this release leaves one
    // reference (the pool's) or none; the decision is taken on the result
    // of the atomic decrement, so releases racing on one node return it once.
    int32_t Release() override;

    void OnReleaseToPool() override;
    void OnTakeFromPool() override;

    // The node's own name when set, else the scene node's, else null.
    virtual const char* GetName() const;
    // Draws the scene node, the children and the extra nodes; S_OK. A
    // deferred scene node gets only its pre- and post-render here: it is
    // drawn once, by whoever collected it (the extra-node pass).
    virtual HRESULT Render(IRenderContext* context);
    // Borrowed.
    virtual CDrawManagerNode* GetParent() const { return m_Parent; }

    // Borrowed; the context's owner keeps it alive while it is set.
    void SetRenderContext(IRenderContext* context) { m_RenderContext = context; }
    IRenderContext* GetRenderContext() const { return m_RenderContext; }
    // Null clears.
    void SetName(const char* name);
    // Releases the old scene node, references the new one, copies its name.
    void SetAttachedObject(CSceneNode* sceneNode);
    // Borrowed.
    CSceneNode* GetAttachedObject() const { return m_SceneNode; }
    // Scene nodes drawn after the children, last first, blended without
    // depth writes; one reference each.
    void AddExtraNode(CSceneNode* sceneNode);
    void ClearExtraNodes() { ReleaseExtraNodes(); }
    uint32_t GetExtraNodeCount() const { return uint32_t(m_ExtraNodes.size()); }

    // A child of another node moves here; one reference added. S_OK.
    HRESULT AddChild(CDrawManagerNode* child);
    // E_FAIL when not a child; else the child is released (returned).
    HRESULT RemoveChild(CDrawManagerNode* child);
    // Borrowed; null outside 0 .. count - 1.
    CDrawManagerNode* GetChild(uint32_t index) const;
    uint32_t GetChildCount() const { return uint32_t(m_Children.size()); }

    // Calls OnDrawTreeHandedOver, or OnDrawTreeSwappedIn, of every scene
    // node attached in the subtree, this node's first.
    void HandOverTree();
    void SwapInTree();

    // The pool, chunk and place the node was made in (no pool: not pooled).
    uint32_t GetChunkNumber() const { return m_ChunkNumber; }
    uint32_t GetPoolIndex() const { return m_PoolIndex; }
    void SetPoolPlace(CDrawManagerNodePool* pool, uint32_t chunkNumber, uint32_t poolIndex);

protected:
    // Borrowed, in the order added (drawn from the last).
    const std::vector<CSceneNode*>& GetExtraNodes() const { return m_ExtraNodes; }

private:
    void ReleaseChildren();
    void ReleaseExtraNodes();

    CDrawManagerNodePool* m_Pool = nullptr;      // borrowed; outlives its chunks' nodes
    uint32_t m_PoolIndex = 0;
    uint32_t m_ChunkNumber = 0;
    std::vector<CDrawManagerNode*> m_Children;   // one reference each
    CDrawManagerNode* m_Parent = nullptr;        // no reference
    std::string m_Name;
    CSceneNode* m_SceneNode = nullptr;           // one reference
    IRenderContext* m_RenderContext = nullptr;   // borrowed
    std::vector<CSceneNode*> m_ExtraNodes;       // one reference each
};

// A node from the process's pool, with the pool's one reference; null only
// when a new chunk cannot be had.
CDrawManagerNode* TakeNode();
// A node from the pool carrying the scene node (one reference, name
// copied); null when none can be had.
CDrawManagerNode* CreateForMWinNode(CSceneNode* sceneNode);
