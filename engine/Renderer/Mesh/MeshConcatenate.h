#pragma once

#include "engine/Core/SmartPtr.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <vector>

class CMesh;

// One mesh made of several, in order: mesh i's vertices follow those of the
// meshes before it and its indices are raised by as much; faces and their
// attribute ids (raised by attributeOffsets[i] when given) follow in the same
// order. Each mesh's vertices are taken into the declaration as CloneMesh
// takes them (null declaration: the first mesh's). vertexOffsets (may be
// null) receives where each mesh's vertices start.
// Fails with an "ERROR: " line (out null) for no meshes, a null entry, a
// mesh CloneMesh refuses (a bad index among them), or totals the options'
// index size cannot reach.
HRESULT ConcatenateMeshes(const std::vector<const CMesh*>& meshes, uint32_t options,
                          const platform::D3DVERTEXELEMENT9* declaration, const uint32_t* attributeOffsets,
                          SmartPtr<CMesh>& out, std::vector<uint32_t>* vertexOffsets);
