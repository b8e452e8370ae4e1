/*
 * Tests a ray against the faces of a mesh one by one, so the cost grows with the face count. Both
 * mesh entry points go through one shared loop and differ only in whether it filters by attribute
 * id. The loop collects the hits of IntersectTriangle, sorts them by distance and hands out the
 * first, the whole list or both.
 */
#include "engine/Renderer/Mesh/MeshIntersect.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/Mesh/Mesh.h"

#include <algorithm>
#include <cmath>

namespace
{
SVector3 Subtract(const SVector3& a, const SVector3& b)
{
    return SVector3{a.x - b.x, a.y - b.y, a.z - b.z};
}

SVector3 Cross(const SVector3& a, const SVector3& b)
{
    return SVector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const SVector3& a, const SVector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

HRESULT Intersect(const CMesh& mesh, bool subsetOnly, uint32_t attribId, const SVector3& origin,
                  const SVector3& direction, bool& hit, SMeshHit* nearest, std::vector<SMeshHit>* allHits)
{
    // The results are reset before the first check, so a refused call reports no hit and an empty
    // list; nearest is left as it was unless something is met.
    hit = false;
    if (allHits != nullptr) {
        allHits->clear();
    }
    if (Dot(direction, direction) == 0.0f) {
        return E_INVALIDARG;
    }
    // The loop below uses the corner indices on positions without a range check, so this has to
    // come first.
    HRESULT hr = mesh.CheckUsable("Intersect");
    if (FAILED(hr)) {
        return hr;
    }
    std::vector<SVector3> positions;
    hr = mesh.GetPositions(positions, "Intersect");
    if (FAILED(hr)) {
        return hr;
    }
    std::vector<SMeshHit> hits;
    const uint32_t* attributes = mesh.GetAttributes();
    uint32_t corners[3];
    for (uint32_t face = 0; face < mesh.GetNumFaces(); ++face) {
        if (subsetOnly && attributes[face] != attribId) {
            continue;
        }
        mesh.GetFaceIndices(face, corners);
        SMeshHit found;
        found.face = face;
        if (IntersectTriangle(positions[corners[0]], positions[corners[1]], positions[corners[2]], origin, direction,
                              false, found.u, found.v, found.distance)) {
            hits.push_back(found);
        }
    }
    // Faces were added in ascending order and the sort is stable, so equal distances stay in face
    // order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const SMeshHit& a, const SMeshHit& b) { return a.distance < b.distance; });
    hit = !hits.empty();
    if (hit && nearest != nullptr) {
        *nearest = hits.front();
    }
    if (allHits != nullptr) {
        allHits->swap(hits);
    }
    return S_OK;
}
} // namespace

bool IntersectTriangle(const SVector3& a, const SVector3& b, const SVector3& c, const SVector3& origin,
                       const SVector3& direction, bool cullBackFacing, float& u, float& v, float& distance)
{
    // Solves origin + t * direction = a + u * e1 + v * e2 by Cramer's rule. For a (0,0,0), b
    // (0,1,0), c (1,0,0), origin (0.25,0.25,-1) and direction (0,0,1), p is (0,1,0), the
    // determinant 1, q (1,0,0.25), and u, v and distance come out as 0.25, 0.25 and 1.
    const SVector3 e1 = Subtract(b, a);
    const SVector3 e2 = Subtract(c, a);
    const SVector3 p = Cross(direction, e2);
    // Zero means the ray is parallel to the plane or the triangle has no area, and there is no
    // single meeting point to solve for.
    const float determinant = Dot(e1, p);
    // determinant > 0: the corners run clockwise seen along the ray.
    if (cullBackFacing ? !(determinant > 0.0f) : determinant == 0.0f || !std::isfinite(determinant)) {
        return false;
    }
    const float inverse = 1.0f / determinant;
    const SVector3 s = Subtract(origin, a);
    const float hitU = Dot(s, p) * inverse;
    if (hitU < 0.0f || hitU > 1.0f) {
        return false;
    }
    const SVector3 q = Cross(s, e1);
    const float hitV = Dot(direction, q) * inverse;
    if (hitV < 0.0f || hitU + hitV > 1.0f) {
        return false;
    }
    const float t = Dot(e2, q) * inverse;
    // Written with a negation so that a NaN distance counts as a miss too.
    if (!(t >= 0.0f)) {
        return false;
    }
    u = hitU;
    v = hitV;
    distance = t;
    return true;
}

HRESULT IntersectMesh(const CMesh& mesh, const SVector3& origin, const SVector3& direction, bool& hit,
                      SMeshHit* nearest, std::vector<SMeshHit>* allHits)
{
    return Intersect(mesh, false, 0, origin, direction, hit, nearest, allHits);
}

HRESULT IntersectMeshSubset(const CMesh& mesh, uint32_t attribId, const SVector3& origin,
                            const SVector3& direction, bool& hit, SMeshHit* nearest, std::vector<SMeshHit>* allHits)
{
    return Intersect(mesh, true, attribId, origin, direction, hit, nearest, allHits);
}
