#pragma once

#include "engine/Core/CoreRefCount.h"

#include <cstdint>

// The scene-graph node a game object's graphic is, and the sector nodes it
// hangs under: only what the objects ask of a node. The scene graph
// implements it; a node is reference counted like every engine object.
//
// Threads: game thread only.
class CSceneNode : public CCoreRefCount
{
public:
    virtual const char* GetName() const = 0;
    // Null is taken as empty.
    virtual void SetName(const char* name) = 0;
    // A hidden node and its children are skipped by the render walk.
    virtual void SetHidden(bool hidden) = 0;
    virtual bool IsHidden() const = 0;
    // Borrowed: the caller adds a reference while it keeps the parent.
    virtual CSceneNode* GetParent() const = 0;
    // The parent holds a reference on each child.
    virtual void AddChild(CSceneNode* child) = 0;
    virtual void RemoveChild(CSceneNode* child) = 0;
    // The node's children, borrowed; a node that keeps none answers 0.
    virtual int32_t GetChildCount() const { return 0; }
    // Null outside 0 .. count - 1.
    virtual CSceneNode* GetChild(int32_t /*index*/) const { return nullptr; }
    virtual bool HasSameName(const CSceneNode* other) const = 0;
    // 16 floats, row-major, for row vectors (v' = v M).
    virtual void SetWorldMatrix(const float* matrix) = 0;
};
