#pragma once

#include "engine/Core/ICoreUnknown.h"

class IGFXMeshContainer;
struct GFXMatrix;

// A frame of a loaded mesh hierarchy: a named local transform, the combined
// transform of the frame in the model, a chain of mesh containers, a first
// child and a next sibling. A frame holds a reference to its first child,
// its next sibling and its first container.
class IGFXTransformFrame : public ICoreUnknown
{
public:
    // The links, with a reference for the caller only when asked.
    virtual IGFXTransformFrame* GetFirstChild(bool addRef) = 0;
    virtual IGFXTransformFrame* GetSibling(bool addRef) = 0;
    // Replace the link (null clears it).
    virtual void SetFirstChild(IGFXTransformFrame* frame) = 0;
    virtual void SetSibling(IGFXTransformFrame* frame) = 0;
    // After the last child.
    virtual void AddChild(IGFXTransformFrame* frame) = 0;
    // At the end of the sibling chain.
    virtual void AddSibling(IGFXTransformFrame* frame) = 0;
    virtual void SetMeshContainer(IGFXMeshContainer* container) = 0;
    // With a reference for the caller; null when there is none.
    virtual IGFXMeshContainer* GetMeshContainer() = 0;
    // Stores a copy; null gives an empty name.
    virtual void SetName(const char* name) = 0;
    // Never null.
    virtual const char* GetName() const = 0;
    virtual void SetTransformationMatrix(const GFXMatrix& matrix) = 0;
    // Nothing is written to a null out.
    virtual void GetTransformationMatrix(GFXMatrix* matrix) const = 0;
    virtual void GetCombinedMatrix(GFXMatrix* matrix) const = 0;
    // Stable while the frame lives: skinned containers link their bones here.
    virtual const GFXMatrix* GetCombinedMatrixPointer() const = 0;
    virtual void GetThirdMatrix(GFXMatrix* matrix) const = 0;
    // combined = local x parent (identity for a null parent), then the
    // siblings with the same parent and the children with this combined one.
    virtual void UpdateCombinedMatrices(const GFXMatrix* parent) = 0;
    // One log line a frame, children indented two more blanks.
    virtual void DumpHierarchy(const char* indent) = 0;
    // A copy of this frame, its siblings and children (sharing the mesh
    // containers), one reference for the caller; null on failure.
    virtual IGFXTransformFrame* DeepClone() = 0;
    // This frame, then its sibling chain, then its children: the first whose
    // name equals (case counts), with a reference; null when none.
    virtual IGFXTransformFrame* FindFrame(const char* name) = 0;
    // Whether the frame is this one or lies among the siblings or below.
    virtual bool ContainsFrame(const IGFXTransformFrame* frame) const = 0;
    // Unlinks the frame wherever it is met as a sibling or a first child;
    // false when it is not found.
    virtual bool RemoveFrame(IGFXTransformFrame* frame) = 0;
};
