/*
 * Gathers unit face normals into one sum per point in a first pass over the faces, then normalizes
 * each vertex's sum and writes it into the vertex bytes in a second pass. A table from vertex to
 * point links the two: vertices with the same point read the same sum. The steps that can fail
 * come before the first write.
 */
#include "engine/Renderer/Mesh/MeshNormals.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/Mesh/Mesh.h"
#include "engine/Renderer/Mesh/MeshAdjacency.h"
#include "engine/Renderer/Mesh/VertexDeclaration.h"

#include <cmath>
#include <cstring>
#include <vector>

using namespace platform;

HRESULT ComputeMeshNormals(CMesh& mesh, const uint32_t* adjacency)
{
    const D3DVERTEXELEMENT9* normal = FindDeclarationElement(mesh.GetDeclaration(), D3DDECLUSAGE_NORMAL, 0);
    if (normal == nullptr || normal->Type != D3DDECLTYPE_FLOAT3) {
        EchoDebugMessage("ERROR: (ComputeNormals) The mesh has no normal of three floats.");
        return E_FAIL;
    }
    HRESULT hr = mesh.CheckUsable("ComputeNormals");
    if (FAILED(hr)) {
        return hr;
    }
    std::vector<SVector3> positions;
    hr = mesh.GetPositions(positions, "ComputeNormals");
    if (FAILED(hr)) {
        return hr;
    }
    const uint32_t vertexCount = mesh.GetNumVertices();
    std::vector<uint32_t> points(vertexCount);
    if (adjacency != nullptr) {
        hr = ConvertAdjacencyToPointReps(mesh, adjacency, points.data());
        if (FAILED(hr)) {
            return hr;
        }
    } else {
        // Without adjacency each vertex is its own point, so split vertices keep separate normals.
        for (uint32_t v = 0; v < vertexCount; ++v) {
            points[v] = v;
        }
    }
    std::vector<SVector3> sums(vertexCount);
    uint32_t corners[3];
    for (uint32_t face = 0; face < mesh.GetNumFaces(); ++face) {
        mesh.GetFaceIndices(face, corners);
        const SVector3& a = positions[corners[0]];
        const SVector3& b = positions[corners[1]];
        const SVector3& c = positions[corners[2]];
        const SVector3 e1{b.x - a.x, b.y - a.y, b.z - a.z};
        const SVector3 e2{c.x - a.x, c.y - a.y, c.z - a.z};
        // Corners (0,0,0), (1,0,0), (0,1,0) give n = (0,0,1); swapping the last two corners flips
        // it.
        SVector3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
        const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // The negated test also catches NaN, which would otherwise spread into the sums of all
        // three corners.
        if (!(length > 0.0f) || !std::isfinite(length)) {
            continue;
        }
        for (uint32_t corner = 0; corner < 3; ++corner) {
            SVector3& sum = sums[points[corners[corner]]];
            // Dividing before adding gives each face the same weight whatever its area: one face
            // along x and one along y sum to (1,1,0), which ends as about (0.707,0.707,0).
            sum.x += n.x / length;
            sum.y += n.y / length;
            sum.z += n.z / length;
        }
    }
    uint8_t* bytes = mesh.ChangeVertexBytes();
    const uint32_t stride = mesh.GetNumBytesPerVertex();
    for (uint32_t v = 0; v < vertexCount; ++v) {
        SVector3 sum = sums[points[v]];
        const float length = std::sqrt(sum.x * sum.x + sum.y * sum.y + sum.z * sum.z);
        // The sum is zero when no face counted or when opposite normals cancel; dividing by that
        // length would give NaN.
        if (length > 0.0f) {
            sum = SVector3{sum.x / length, sum.y / length, sum.z / length};
        } else {
            sum = SVector3{};
        }
        std::memcpy(bytes + size_t(v) * stride + normal->Offset, &sum, sizeof(SVector3));
    }
    return S_OK;
}
