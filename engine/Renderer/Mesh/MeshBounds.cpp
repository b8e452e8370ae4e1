/*
 * Computes a bounding sphere and a bounding box over points read at a fixed stride from raw
 * memory. The mesh versions first have GetPositions extract the positions into a packed array and
 * pass that on, so the layout of the vertices does not matter to them. A failed check returns
 * before the outputs are written.
 */
#include "engine/Renderer/Mesh/MeshBounds.h"

#include "engine/Renderer/Mesh/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// Copies the bytes out instead of casting the pointer, so a position may lie at any alignment.
SVector3 ReadPoint(const void* first, uint32_t i, uint32_t stride)
{
    SVector3 p;
    std::memcpy(&p, static_cast<const uint8_t*>(first) + size_t(i) * stride, sizeof(SVector3));
    return p;
}
} // namespace

HRESULT ComputeBoundingSphere(const void* firstPosition, uint32_t count, uint32_t stride, SVector3& center,
                              float& radius)
{
    if (firstPosition == nullptr || count == 0 || stride < sizeof(SVector3)) {
        return E_INVALIDARG;
    }
    double sum[3] = {0, 0, 0};
    for (uint32_t i = 0; i < count; ++i) {
        const SVector3 p = ReadPoint(firstPosition, i, stride);
        sum[0] += p.x;
        sum[1] += p.y;
        sum[2] += p.z;
    }
    center = SVector3{float(sum[0] / count), float(sum[1] / count), float(sum[2] / count)};
    float farthest = 0.0f;
    // A second pass is needed because the centre must be known first. Squared distances are
    // compared and the root is taken once: points at x 0, 0 and 3 give centre 1 and radius 2.
    for (uint32_t i = 0; i < count; ++i) {
        const SVector3 p = ReadPoint(firstPosition, i, stride);
        const float dx = p.x - center.x, dy = p.y - center.y, dz = p.z - center.z;
        farthest = std::max(farthest, dx * dx + dy * dy + dz * dz);
    }
    radius = std::sqrt(farthest);
    return S_OK;
}

HRESULT ComputeBoundingBox(const void* firstPosition, uint32_t count, uint32_t stride, SVector3& low,
                           SVector3& high)
{
    if (firstPosition == nullptr || count == 0 || stride < sizeof(SVector3)) {
        return E_INVALIDARG;
    }
    // Starting from the first point instead of zero keeps the origin from stretching the box; a
    // single point gives a box of no size.
    low = high = ReadPoint(firstPosition, 0, stride);
    for (uint32_t i = 1; i < count; ++i) {
        const SVector3 p = ReadPoint(firstPosition, i, stride);
        low = SVector3{std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = SVector3{std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    return S_OK;
}

HRESULT ComputeMeshBoundingSphere(const CMesh& mesh, SVector3& center, float& radius)
{
    std::vector<SVector3> positions;
    const HRESULT hr = mesh.GetPositions(positions, "ComputeBoundingSphere");
    if (FAILED(hr)) {
        return hr;
    }
    return ComputeBoundingSphere(positions.data(), uint32_t(positions.size()), sizeof(SVector3), center, radius);
}

HRESULT ComputeMeshBoundingBox(const CMesh& mesh, SVector3& low, SVector3& high)
{
    std::vector<SVector3> positions;
    const HRESULT hr = mesh.GetPositions(positions, "ComputeBoundingBox");
    if (FAILED(hr)) {
        return hr;
    }
    return ComputeBoundingBox(positions.data(), uint32_t(positions.size()), sizeof(SVector3), low, high);
}
