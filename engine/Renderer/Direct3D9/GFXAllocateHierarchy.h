#pragma once

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/IGFXAllocateHierarchy.h"

// Makes the frames and mesh containers of a hierarchy for the .x builder.
// A skinned container gets its bone offsets, a palette of its bone count
// (at most 64) and its mesh converted for indexed blending, and the working
// palette grows to the largest palette. Frames and containers are made
// directly, as the renderer's CreateTransformFrame and CreateMeshContainer
// make them, so an allocator works without a device.
class CGFXAllocateHierarchy9 : public CCoreUnknownImpl<IGFXAllocateHierarchy>
{
public:
    CGFXAllocateHierarchy9() = default;
    ~CGFXAllocateHierarchy9() override;
    CGFXAllocateHierarchy9(const CGFXAllocateHierarchy9&) = delete;
    CGFXAllocateHierarchy9& operator=(const CGFXAllocateHierarchy9&) = delete;

    // GFXIID_ALLOCATE_HIERARCHY gives the allocator itself.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    HRESULT CreateFrame(const char* name, IGFXTransformFrame** frame) override;
    HRESULT CreateMeshContainer(const char* name, IGFXMesh* mesh, const std::vector<GFXMeshMaterial>* materials,
                                const uint32_t* adjacency, IGFXSkinInfo* skinInfo,
                                IGFXMeshContainer** container) override;
    HRESULT DestroyFrame(IGFXTransformFrame* frame) override;
    HRESULT DestroyMeshContainer(IGFXMeshContainer* container) override;
    void SetWorkingPalette(IGFXWorkingPalette* palette) override { m_Palette = palette; }

private:
    SmartPtr<IGFXWorkingPalette> m_Palette;
};
