#pragma once

#include "engine/Core/ICoreUnknown.h"

#include <cstdint>

// The plain record of a mesh container. The container fills the name, the
// adjacency and the link to the next container's record; the other fields
// stay empty (the container's interface gives them).
struct SGFXMeshContainerRecord
{
    const char* name = "";
    void* meshData = nullptr;
    void* materials = nullptr;
    void* effects = nullptr;
    uint32_t materialCount = 0;
    const uint32_t* adjacency = nullptr;
    void* skinInfo = nullptr;
    SGFXMeshContainerRecord* next = nullptr;
};

// A mesh container object's native face, answered for GFXIID_MESH_CONTAINER9.
class IGFXMeshContainer9 : public ICoreUnknown
{
public:
    virtual SGFXMeshContainerRecord* GetContainerRecord() = 0;
};
