/*
 * Works out a new face order and a new vertex numbering in local arrays, checks the result, and
 * only then writes to the mesh and the caller's arrays. Two maps carry the work: faceOrder gives
 * the old face for each new one, sources the old vertex for each new one, and the adjacency and
 * vertex bytes are rearranged through them. OptimizeMesh runs the same steps on a clone, while
 * BuildAttributeTable computes the ranges for the faces as they stand.
 */
#include "engine/Renderer/Mesh/MeshOptimize.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/Mesh/Mesh.h"
#include "engine/Renderer/Mesh/MeshAdjacency.h"
#include "engine/Renderer/Mesh/MeshClone.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace
{
constexpr uint32_t ALL_OPTIMIZE_FLAGS = D3DXMESHOPT_COMPACT | D3DXMESHOPT_ATTRSORT | D3DXMESHOPT_VERTEXCACHE |
                                        D3DXMESHOPT_STRIPREORDER | D3DXMESHOPT_IGNOREVERTS |
                                        D3DXMESHOPT_DONOTSPLIT | D3DXMESHOPT_DEVICEINDEPENDENT;

// Cuts the faces into runs of equal neighbouring ids; it does not sort, so ids 0, 1, 0 give three
// ranges. For ids 0, 0, 1 and faces (0,1,2), (2,1,3), (4,5,6) the result is id 0 with faces from
// 0, count 2, vertices from 0, count 4, and id 1 with faces from 2, count 1, vertices from 4,
// count 3.
std::vector<SAttributeRange> MakeRanges(const std::vector<uint32_t>& indices, const std::vector<uint32_t>& attributes)
{
    std::vector<SAttributeRange> ranges;
    const uint32_t faceCount = uint32_t(attributes.size());
    uint32_t start = 0;
    while (start < faceCount) {
        uint32_t end = start + 1;
        while (end < faceCount && attributes[end] == attributes[start]) {
            ++end;
        }
        // A run holds at least one face, so both start values give way to real indices. The count
        // spans low to high and includes vertices in between that the run does not use.
        uint32_t low = UNUSED32;
        uint32_t high = 0;
        for (size_t i = size_t(start) * 3; i < size_t(end) * 3; ++i) {
            low = std::min(low, indices[i]);
            high = std::max(high, indices[i]);
        }
        ranges.push_back(SAttributeRange{attributes[start], start, end - start, low, high - low + 1});
        start = end;
    }
    return ranges;
}
} // namespace

HRESULT OptimizeMeshInplace(CMesh& mesh, uint32_t flags, const uint32_t* adjacencyIn, uint32_t* adjacencyOut,
                            uint32_t* faceRemap, std::vector<uint32_t>* vertexRemap)
{
    if ((flags & ~ALL_OPTIMIZE_FLAGS) != 0 ||
        ((flags & D3DXMESHOPT_VERTEXCACHE) != 0 && (flags & D3DXMESHOPT_STRIPREORDER) != 0)) {
        EchoDebugMessage("ERROR: (OptimizeInplace) Optimisation flags 0x%x are not a valid set.", flags);
        return E_INVALIDARG;
    }
    std::vector<uint32_t> adjacency;
    HRESULT hr = S_OK;
    // Adjacency is fetched only when it is given or wanted; an adjacencyIn is checked even if no
    // output is asked for.
    if (adjacencyIn != nullptr || adjacencyOut != nullptr) {
        hr = GetCheckedAdjacency(mesh, adjacencyIn, "OptimizeInplace", adjacency);
    } else {
        hr = mesh.CheckUsable("OptimizeInplace");
    }
    if (FAILED(hr)) {
        return hr;
    }
    // The flags widen step by step: VERTEXCACHE alone turns on sort, compact, moveVertices and
    // split. With IGNOREVERTS added moveVertices is off, and split then has no effect.
    const bool sort = (flags & (D3DXMESHOPT_ATTRSORT | D3DXMESHOPT_VERTEXCACHE | D3DXMESHOPT_STRIPREORDER)) != 0;
    const bool compact = sort || (flags & D3DXMESHOPT_COMPACT) != 0;
    const bool moveVertices = compact && (flags & D3DXMESHOPT_IGNOREVERTS) == 0;
    const bool split = sort && (flags & D3DXMESHOPT_DONOTSPLIT) == 0;
    const uint32_t faceCount = mesh.GetNumFaces();
    const uint32_t oldVertexCount = mesh.GetNumVertices();
    const uint32_t* oldAttributes = mesh.GetAttributes();

    std::vector<uint32_t> faceOrder(faceCount);
    std::iota(faceOrder.begin(), faceOrder.end(), 0u);
    if (sort) {
        // Ids 2, 0, 2, 1 give the order 1, 3, 0, 2; stability keeps face 0 ahead of face 2.
        std::stable_sort(faceOrder.begin(), faceOrder.end(),
                         [&](uint32_t a, uint32_t b) { return oldAttributes[a] < oldAttributes[b]; });
    }
    std::vector<uint32_t> attributes(faceCount);
    // Faces are in their new order here, but still name old vertices.
    std::vector<uint32_t> oldIndices(size_t(faceCount) * 3);
    for (uint32_t face = 0; face < faceCount; ++face) {
        attributes[face] = oldAttributes[faceOrder[face]];
        for (uint32_t corner = 0; corner < 3; ++corner) {
            oldIndices[size_t(face) * 3 + corner] = mesh.GetIndex(size_t(faceOrder[face]) * 3 + corner);
        }
    }

    // sources[new vertex] = old vertex.
    std::vector<uint32_t> sources;
    std::vector<uint32_t> indices(oldIndices.size());
    if (!moveVertices) {
        sources.resize(oldVertexCount);
        std::iota(sources.begin(), sources.end(), 0u);
        indices = oldIndices;
    } else if (!sort) {
        // Marking first and numbering second keeps the old vertex order: with 0, 2 and 4 of five
        // vertices used, sources becomes 0, 2, 4 and old vertex 4 becomes 2.
        std::vector<bool> used(oldVertexCount, false);
        for (uint32_t index : oldIndices) {
            used[index] = true;
        }
        std::vector<uint32_t> newOf(oldVertexCount, UNUSED32);
        for (uint32_t v = 0; v < oldVertexCount; ++v) {
            if (used[v]) {
                newOf[v] = uint32_t(sources.size());
                sources.push_back(v);
            }
        }
        for (size_t i = 0; i < indices.size(); ++i) {
            indices[i] = newOf[oldIndices[i]];
        }
    } else {
        // First use in sorted face order; with splitting the numbering
        // starts afresh for each attribute id.
        std::vector<uint32_t> newOf(oldVertexCount, UNUSED32);
        // Holds the range in which a vertex was last numbered. Overwriting newOf loses nothing
        // because the faces are sorted and an earlier range does not come back; with splitting, a
        // vertex used in ranges 0 and 1 ends up twice in sources.
        std::vector<uint32_t> rangeOf(oldVertexCount, UNUSED32);
        uint32_t range = 0;
        for (uint32_t face = 0; face < faceCount; ++face) {
            if (face > 0 && attributes[face] != attributes[face - 1]) {
                ++range;
            }
            for (uint32_t corner = 0; corner < 3; ++corner) {
                const uint32_t old = oldIndices[size_t(face) * 3 + corner];
                if (newOf[old] == UNUSED32 || (split && rangeOf[old] != range)) {
                    newOf[old] = uint32_t(sources.size());
                    rangeOf[old] = range;
                    sources.push_back(old);
                }
                indices[size_t(face) * 3 + corner] = newOf[old];
            }
        }
    }
    const uint32_t vertexCount = uint32_t(sources.size());
    if (!mesh.Uses32BitIndices() && vertexCount > 65535) {
        EchoDebugMessage("ERROR: (OptimizeInplace) Splitting the vertices by attribute needs %u vertices; 16-bit "
                         "indices reach 65535.",
                         vertexCount);
        return E_FAIL;
    }
    // Reached for a mesh without faces when vertices are compacted, since no corner puts a vertex
    // into sources.
    if (vertexCount == 0) {
        EchoDebugMessage("ERROR: (OptimizeInplace) No vertex would be left.");
        return E_FAIL;
    }

    // Commit: nothing fails from here on.
    std::vector<uint32_t> oldToNewFace(faceCount);
    for (uint32_t face = 0; face < faceCount; ++face) {
        // The inverse of faceOrder: order 1, 3, 0, 2 gives 2, 0, 3, 1.
        oldToNewFace[faceOrder[face]] = face;
    }
    if (adjacencyOut != nullptr) {
        std::vector<uint32_t> renumbered(size_t(faceCount) * 3);
        for (uint32_t face = 0; face < faceCount; ++face) {
            for (uint32_t edge = 0; edge < 3; ++edge) {
                // Both the place and the value change: the entry moves with its face, and the
                // neighbour it names is translated. Corners keep their order within a face, so
                // edge numbers still hold.
                const uint32_t other = adjacency[size_t(faceOrder[face]) * 3 + edge];
                renumbered[size_t(face) * 3 + edge] = other == UNUSED32 ? UNUSED32 : oldToNewFace[other];
            }
        }
        std::copy(renumbered.begin(), renumbered.end(), adjacencyOut);
    }
    if (faceRemap != nullptr) {
        std::copy(faceOrder.begin(), faceOrder.end(), faceRemap);
    }
    const uint32_t stride = mesh.GetNumBytesPerVertex();
    std::vector<uint8_t> bytes(size_t(vertexCount) * stride);
    for (uint32_t v = 0; v < vertexCount; ++v) {
        // Gathered into a fresh buffer because one old vertex may be needed in several places.
        std::memcpy(&bytes[size_t(v) * stride], mesh.GetVertexBytes() + size_t(sources[v]) * stride, stride);
    }
    std::vector<SAttributeRange> ranges;
    if (sort) {
        // Has to be done before attributes is moved away in the ReplaceContents call.
        ranges = MakeRanges(indices, attributes);
    }
    mesh.ReplaceContents(faceCount, vertexCount, std::move(bytes), indices, std::move(attributes));
    if (sort) {
        mesh.SetAttributeTable(ranges.data(), uint32_t(ranges.size()));
    } else if (moveVertices) {
        mesh.ClearAttributeTable();   // its vertex ranges no longer hold
    }
    if (vertexRemap != nullptr) {
        vertexRemap->swap(sources);
    }
    return S_OK;
}

HRESULT OptimizeMesh(const CMesh& source, uint32_t flags, const uint32_t* adjacencyIn, uint32_t* adjacencyOut,
                     uint32_t* faceRemap, std::vector<uint32_t>* vertexRemap, SmartPtr<CMesh>& out)
{
    out.Reset();
    SmartPtr<CMesh> copy;
    // Without VB_SHARE the copy has vertex bytes of its own, so the reordering cannot reach the
    // source.
    HRESULT hr = CloneMesh(source, source.GetOptions() & ~D3DXMESH_VB_SHARE, source.GetDeclaration().data(), copy);
    if (FAILED(hr)) {
        return hr;
    }
    hr = OptimizeMeshInplace(*copy, flags, adjacencyIn, adjacencyOut, faceRemap, vertexRemap);
    if (FAILED(hr)) {
        return hr;
    }
    out = copy;
    return S_OK;
}

// Neither faces nor vertices move here; only the table is replaced.
HRESULT BuildAttributeTable(CMesh& mesh)
{
    HRESULT hr = mesh.CheckUsable("BuildAttributeTable");
    if (FAILED(hr)) {
        return hr;
    }
    std::vector<uint32_t> indices(size_t(mesh.GetNumFaces()) * 3);
    for (size_t i = 0; i < indices.size(); ++i) {
        indices[i] = mesh.GetIndex(i);
    }
    std::vector<uint32_t> attributes(mesh.GetAttributes(), mesh.GetAttributes() + mesh.GetNumFaces());
    const std::vector<SAttributeRange> ranges = MakeRanges(indices, attributes);
    return mesh.SetAttributeTable(ranges.data(), uint32_t(ranges.size()));
}
