#pragma once

#include "platform/os/HResult.h"

#include <cstdint>
#include <vector>

class CMeshMaterial;
class IAnimationCore;
class IMesh;
class IMeshSection;

// Merging the sections of several meshes that share a material into one
// section a material, so a model of many parts draws with one call a
// material. Every merged vertex carries, as its range value (vertex format
// 5), the index of the mesh it came from, which lets a shader tell the
// parts apart.

// One section of one source mesh. Borrowed: the caller keeps both alive
// for the call.
struct SMeshMergePart
{
    int32_t meshIndex = 0;
    IMeshSection* section = nullptr;   // null parts are passed over
};

struct SMeshMaterialGroup
{
    const CMeshMaterial* material = nullptr;   // borrowed; the merged section keeps a copy
    std::vector<SMeshMergePart> parts;
};

// For each group in order: a new section from the core with a copy of
// the group's material, every part's section appended (range value the
// part's mesh index, range start the vertices appended before it), device
// buffers made without a triangle list, and the section added to mesh. A
// group whose section cannot be made is skipped with a warning. E_FAIL
// (logged) without a core or mesh, or when an append or the merged
// section's initialisation fails; the sections merged until then stay in
// mesh. Else S_OK.
HRESULT MergeMeshMaterials(IAnimationCore* core, IMesh* mesh, const std::vector<SMeshMaterialGroup>& groups);
