#pragma once

#include "engine/Core/CoreRefCount.h"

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
    virtual bool HasSameName(const CSceneNode* other) const = 0;
    // 16 floats, row-major, for row vectors (v' = v M).
    virtual void SetWorldMatrix(const float* matrix) = 0;
};
