#pragma once

#include "engine/Core/SmartPtr.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/os/HResult.h"

#include <cstdint>

class CMesh;

// A copy of a mesh under other options or another vertex declaration.
// Faces, indices (widened or narrowed to the new index size), attribute ids
// and the attribute table are copied. Each element of the new declaration
// takes the source's element of the same usage and usage index: the same
// type is copied byte for byte, float types of another width copy the
// components both have (a position widened to four floats gets w = 1, other
// new components 0); an element the source lacks, or one of a type that
// does not convert, is zero-filled ("WARNING: " for the latter).
//
// The clone shares nothing with its source, except under D3DXMESH_VB_SHARE:
// then it keeps the source's vertex bytes (a change through either shows in
// both) and the declaration must be the source's (else E_INVALIDARG).
// Failures (also a locked source, an index out of range, or a clone
// CMesh::Create refuses, such as one of more than 65,535 vertices without
// D3DXMESH_32BIT) log an "ERROR: " line and leave out null.
HRESULT CloneMesh(const CMesh& source, uint32_t options, const platform::D3DVERTEXELEMENT9* declaration,
                  SmartPtr<CMesh>& out);
HRESULT CloneMeshFVF(const CMesh& source, uint32_t options, uint32_t fvf, SmartPtr<CMesh>& out);
