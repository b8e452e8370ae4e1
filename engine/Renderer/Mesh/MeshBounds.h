#pragma once

#include "engine/Core/Vector3.h"
#include "platform/os/HResult.h"

#include <cstdint>

class CMesh;

// Bounds of points given as three floats every stride bytes (the position
// of a vertex buffer). The sphere is centred on the points' mean, its
// radius the distance to the farthest point. E_INVALIDARG for no points, a
// null pointer or a stride below 12 bytes.
HRESULT ComputeBoundingSphere(const void* firstPosition, uint32_t count, uint32_t stride, SVector3& center,
                              float& radius);
HRESULT ComputeBoundingBox(const void* firstPosition, uint32_t count, uint32_t stride, SVector3& low,
                           SVector3& high);
// Over a mesh's positions; E_FAIL with an "ERROR: " line without a float
// position.
HRESULT ComputeMeshBoundingSphere(const CMesh& mesh, SVector3& center, float& radius);
HRESULT ComputeMeshBoundingBox(const CMesh& mesh, SVector3& low, SVector3& high);
