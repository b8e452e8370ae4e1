#pragma once

#include "engine/Core/Vector3.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <vector>

class CMesh;

// One place a ray meets a face: the point is A + u (B - A) + v (C - A) for
// the face's corners A, B, C, and origin + distance * direction (distance in
// lengths of the direction given).
struct SMeshHit
{
    uint32_t face = 0;
    float u = 0.0f;
    float v = 0.0f;
    float distance = 0.0f;
};

// Whether the ray from origin along direction meets the triangle at a
// distance of 0 or more. Both sides count unless cullBackFacing: then only a
// triangle whose corners run clockwise as seen from the origin (the side a
// left-handed view draws) is met.
bool IntersectTriangle(const SVector3& a, const SVector3& b, const SVector3& c, const SVector3& origin,
                       const SVector3& direction, bool cullBackFacing, float& u, float& v, float& distance);

// Every face, both sides. hit tells whether any face was met; nearest (may
// be null) receives the nearest hit; allHits (may be null) every hit, nearest
// first (equal distances by face). E_INVALIDARG for a zero direction;
// E_FAIL with an "ERROR: " line for a mesh without a float position, with
// an index out of range, or locked; hit is then false.
HRESULT IntersectMesh(const CMesh& mesh, const SVector3& origin, const SVector3& direction, bool& hit,
                      SMeshHit* nearest, std::vector<SMeshHit>* allHits);
// Only the faces whose attribute id is attribId.
HRESULT IntersectMeshSubset(const CMesh& mesh, uint32_t attribId, const SVector3& origin,
                            const SVector3& direction, bool& hit, SMeshHit* nearest, std::vector<SMeshHit>* allHits);
