#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Core/SmartPtr.h"

class CMesh;

// A mesh object's device-side face, answered for GFXIID_MESH9: the CPU mesh
// the renderer uploads when it draws.
class IGFXMesh9 : public ICoreUnknown
{
public:
    // Null when the object holds none.
    virtual SmartPtr<CMesh> GetNativeMesh() = 0;
};
