#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <vector>

class IGFXMesh;
class IGFXMeshContainer;
class IGFXSkinInfo;
class IGFXTransformFrame;
struct GFXMeshMaterial;

// The bone-matrix palette that skinned drawing fills each frame, shared by
// every skinned container of a model: the allocator grows it to the largest
// palette a container needs.
class IGFXWorkingPalette : public ICoreUnknown
{
public:
    // Matrices.
    virtual uint32_t GetSize() const = 0;
    // Keeps the first matrices; E_OUTOFMEMORY when it cannot grow.
    virtual HRESULT Resize(uint32_t size) = 0;
};

// Makes and destroys the frames and mesh containers of a hierarchy as the
// .x reader asks for them; a skinned container gets its bone offsets, its
// palette (at most 64 bones) and its mesh converted for indexed blending.
class IGFXAllocateHierarchy : public ICoreUnknown
{
public:
    // E_INVALIDARG for a null out; the frame carries one reference for the caller.
    virtual HRESULT CreateFrame(const char* name, IGFXTransformFrame** frame) = 0;
    // adjacency: three entries a face of the mesh, copied. E_FAIL without a
    // working palette. The container carries one reference for the caller.
    virtual HRESULT CreateMeshContainer(const char* name, IGFXMesh* mesh,
                                        const std::vector<GFXMeshMaterial>* materials, const uint32_t* adjacency,
                                        IGFXSkinInfo* skinInfo, IGFXMeshContainer** container) = 0;
    // Release the caller's reference; a frame still held elsewhere is logged.
    virtual HRESULT DestroyFrame(IGFXTransformFrame* frame) = 0;
    virtual HRESULT DestroyMeshContainer(IGFXMeshContainer* container) = 0;
    // The allocator keeps a reference.
    virtual void SetWorkingPalette(IGFXWorkingPalette* palette) = 0;
};
