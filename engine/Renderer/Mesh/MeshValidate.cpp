/*
 * Checks a mesh for bad indices, inconsistent adjacency, bowties and back-facing face pairs, and
 * builds a repaired copy by giving the corners concerned vertices of their own. NumberFans and
 * FindBackFacingPairs find the defects for both jobs: ValidateMesh turns their results into lines
 * of text, CleanMesh into copied vertices. CleanMesh splits back-facing pairs first and bowties
 * after that in rounds, carrying indices, sources and adjacency from one step to the next. Faces
 * are neither dropped nor reordered.
 */
#include "engine/Renderer/Mesh/MeshValidate.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/Mesh/Mesh.h"
#include "engine/Renderer/Mesh/MeshAdjacency.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
void AddLine(std::string* text, const char* format, ...) __attribute__((format(printf, 2, 3)));

void AddLine(std::string* text, const char* format, ...)
{
    // Callers pass their errors pointer straight through, so null means no text is wanted.
    if (text == nullptr) {
        return;
    }
    char line[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    *text += line;
    *text += '\n';
}

// The faces around each vertex, in face order: a compressed list of
// (face, corner) by vertex.
struct SIncidence
{
    std::vector<uint32_t> start;    // vertex count + 1
    std::vector<uint32_t> corners;  // face * 3 + corner
};

// A counting sort of the corners by vertex; the corners of v lie from start[v] up to, not
// including, start[v + 1]. Indices 0,1,2, 2,1,3 over four vertices give start 0,1,3,5,6 and
// corners 0,1,4,2,3,5. Each index must be below vertexCount, or the counting writes past the end
// of start.
SIncidence BuildIncidence(const std::vector<uint32_t>& indices, uint32_t vertexCount)
{
    SIncidence incidence;
    incidence.start.assign(size_t(vertexCount) + 1, 0);
    for (uint32_t index : indices) {
        ++incidence.start[index + 1];
    }
    for (uint32_t v = 0; v < vertexCount; ++v) {
        incidence.start[v + 1] += incidence.start[v];
    }
    incidence.corners.resize(indices.size());
    std::vector<uint32_t> next(incidence.start.begin(), incidence.start.end() - 1);
    // Walking i upwards leaves each vertex's corners in ascending order, which the binary search
    // in NumberFans needs.
    for (uint32_t i = 0; i < indices.size(); ++i) {
        incidence.corners[next[indices[i]]++] = i;
    }
    return incidence;
}

// For each corner (face * 3 + corner) the fan number of that corner among
// the corners of its vertex: 0 for the fan holding the vertex's lowest face,
// 1, 2 ... for the others. Faces are in one fan when they meet across an
// edge through the vertex and both use it.
std::vector<uint32_t> NumberFans(const std::vector<uint32_t>& indices, const std::vector<uint32_t>& adjacency,
                                 uint32_t vertexCount, uint32_t& maxFans, uint32_t& worstVertex)
{
    // Each vertex gets a small union-find over its own corners: all begin apart, those that meet
    // through an edge are joined, and the sets left are the fans. If two triangles touch only at
    // one vertex, that vertex has two sets, and its corner gets 0 in the lower face and 1 in the
    // other.
    const SIncidence incidence = BuildIncidence(indices, vertexCount);
    std::vector<uint32_t> fan(indices.size(), 0);
    maxFans = 0;
    worstVertex = 0;
    std::vector<uint32_t> parent;
    for (uint32_t v = 0; v < vertexCount; ++v) {
        const uint32_t first = incidence.start[v];
        const uint32_t count = incidence.start[v + 1] - first;
        if (count == 0) {
            continue;
        }
        parent.resize(count);
        for (uint32_t i = 0; i < count; ++i) {
            parent[i] = i;
        }
        auto find = [&](uint32_t i) {
            while (parent[i] != i) {
                parent[i] = parent[parent[i]];
                i = parent[i];
            }
            return i;
        };
        const uint32_t* begin = incidence.corners.data() + first;
        // A face using the vertex twice (a degenerate one) is one fan with itself.
        for (uint32_t i = 1; i < count; ++i) {
            // Corners of one face are neighbours in the sorted list, so looking one back is
            // enough.
            if (begin[i] / 3 == begin[i - 1] / 3) {
                parent[find(i)] = find(i - 1);
            }
        }
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t face = begin[i] / 3;
            // Edge k runs from corner k to the next one, so corner 1 touches edges 1 and 0.
            const uint32_t corner = begin[i] % 3;
            // The two edges through the vertex: from it, and into it.
            const uint32_t edges[2] = {corner, (corner + 2) % 3};
            for (uint32_t edge : edges) {
                const uint32_t other = adjacency[face * 3 + edge];
                if (other == UNUSED32) {
                    continue;
                }
                // The first corner at or after other * 3 is the neighbour's first at this vertex.
                // If the neighbour does not use the vertex, the loop runs zero times and nothing
                // is joined.
                const uint32_t* found = std::lower_bound(begin, begin + count, other * 3);
                for (; found != begin + count && *found / 3 == other; ++found) {
                    const uint32_t a = find(i);
                    const uint32_t b = find(uint32_t(found - begin));
                    // The lower root wins, so a fan's root is its earliest corner.
                    parent[std::max(a, b)] = std::min(a, b);
                }
            }
        }
        // Roots in first-met order get fan numbers 0, 1, 2 ...
        uint32_t fans = 0;
        std::vector<uint32_t> numberOfRoot(count, UNUSED32);
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t root = find(i);
            if (numberOfRoot[root] == UNUSED32) {
                numberOfRoot[root] = fans++;
            }
            fan[begin[i]] = numberOfRoot[root];
        }
        if (fans > maxFans) {
            maxFans = fans;
            worstVertex = v;
        }
    }
    return fan;
}

std::vector<uint32_t> ReadIndices(const CMesh& mesh)
{
    std::vector<uint32_t> indices(size_t(mesh.GetNumFaces()) * 3);
    for (size_t i = 0; i < indices.size(); ++i) {
        indices[i] = mesh.GetIndex(i);
    }
    return indices;
}

// Pairs of faces on the same three vertices walked in opposite directions,
// found by sorting the faces' vertex sets: (first face, second face).
std::vector<std::pair<uint32_t, uint32_t>> FindBackFacingPairs(const std::vector<uint32_t>& indices)
{
    const uint32_t faceCount = uint32_t(indices.size() / 3);
    struct SSorted
    {
        std::array<uint32_t, 3> vertices;
        uint32_t face;
    };
    std::vector<SSorted> sorted(faceCount);
    for (uint32_t face = 0; face < faceCount; ++face) {
        sorted[face] = SSorted{{indices[face * 3], indices[face * 3 + 1], indices[face * 3 + 2]}, face};
        std::sort(sorted[face].vertices.begin(), sorted[face].vertices.end());
    }
    // Ties go by face number, so the first of each pair is the group's lowest face.
    std::sort(sorted.begin(), sorted.end(), [](const SSorted& a, const SSorted& b) {
        return a.vertices != b.vertices ? a.vertices < b.vertices : a.face < b.face;
    });
    // Same winding: one face is a rotation of the other.
    auto sameWinding = [&](uint32_t a, uint32_t b) {
        // Three distinct vertices have just two cyclic orders, so a face in the group that matches
        // no rotation is turned the other way: (1,2,0) matches (0,1,2), (0,2,1) does not.
        for (uint32_t shift = 0; shift < 3; ++shift) {
            if (indices[a * 3] == indices[b * 3 + shift] && indices[a * 3 + 1] == indices[b * 3 + (shift + 1) % 3] &&
                indices[a * 3 + 2] == indices[b * 3 + (shift + 2) % 3]) {
                return true;
            }
        }
        return false;
    };
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    size_t start = 0;
    while (start < sorted.size()) {
        size_t end = start + 1;
        while (end < sorted.size() && sorted[end].vertices == sorted[start].vertices) {
            ++end;
        }
        const auto& v = sorted[start].vertices;
        // The vertices are sorted, so equal ones are neighbours. A face with a repeated vertex has
        // no facing to compare.
        const bool degenerate = v[0] == v[1] || v[1] == v[2];
        // Every face turned against the group's first is paired with it, so
        // giving each second face vertices of its own leaves no pair behind
        // (faces turned the same way may share vertices).
        for (size_t j = start + 1; j < end && !degenerate; ++j) {
            if (!sameWinding(sorted[start].face, sorted[j].face)) {
                pairs.emplace_back(sorted[start].face, sorted[j].face);
            }
        }
        start = end;
    }
    return pairs;
}

// The adjacency of faces over new vertices: the points the old adjacency
// joined stay joined; each copied vertex is a point of its own.
HRESULT RebuildAdjacency(const CMesh& mesh, const std::vector<uint32_t>& oldPoints, uint32_t oldVertexCount,
                         std::vector<uint32_t>& adjacency)
{
    // Copies sit at the end, from oldVertexCount on, and their separate points are what cuts them
    // off from the faces they were joined to. With 8 old vertices, vertex 8 gets point 8, while 0
    // to 7 keep theirs.
    std::vector<uint32_t> points(mesh.GetNumVertices());
    for (uint32_t v = 0; v < points.size(); ++v) {
        points[v] = v < oldVertexCount ? oldPoints[v] : v;
    }
    adjacency.resize(size_t(mesh.GetNumFaces()) * 3);
    return ConvertPointRepsToAdjacency(mesh, points.data(), adjacency.data());
}
} // namespace

// Notes problems in valid and carries on, so one call can list several; it returns early only for
// a lock or an index out of range.
HRESULT ValidateMesh(const CMesh& mesh, const uint32_t* adjacency, std::string* errors)
{
    const uint32_t faceCount = mesh.GetNumFaces();
    const uint32_t vertexCount = mesh.GetNumVertices();
    bool valid = true;
    if (mesh.IsLocked()) {
        AddLine(errors, "The mesh is locked.");
        return E_FAIL;
    }
    const std::vector<uint32_t> indices = ReadIndices(mesh);
    for (uint32_t face = 0; face < faceCount; ++face) {
        for (uint32_t corner = 0; corner < 3; ++corner) {
            if (indices[face * 3 + corner] >= vertexCount) {
                AddLine(errors, "Face %u: vertex index %u is not below the vertex count %u.", face,
                        indices[face * 3 + corner], vertexCount);
                valid = false;
            }
        }
    }
    // The steps below use the indices as array positions, so a bad one must end the check here.
    if (!valid) {
        return E_FAIL;
    }
    for (uint32_t face = 0; face < faceCount; ++face) {
        const uint32_t* f = &indices[face * 3];
        // Only a warning: valid stays as it is.
        if (f[0] == f[1] || f[1] == f[2] || f[0] == f[2]) {
            AddLine(errors, "Warning: face %u uses a vertex twice (%u, %u, %u).", face, f[0], f[1], f[2]);
        }
    }
    std::vector<uint32_t> links(size_t(faceCount) * 3);
    if (adjacency == nullptr) {
        GenerateMeshAdjacency(mesh, 0.0f, links.data());
    } else {
        for (uint32_t face = 0; face < faceCount; ++face) {
            for (uint32_t edge = 0; edge < 3; ++edge) {
                uint32_t other = adjacency[face * 3 + edge];
                // A bad neighbour is reported and then treated as none, since the entries of links
                // are themselves used as face numbers further down.
                if (other != UNUSED32 && (other >= faceCount || other == face)) {
                    AddLine(errors, "Face %u: neighbour %u across edge %u is not another face of the mesh.", face,
                            other, edge);
                    valid = false;
                    other = UNUSED32;
                }
                links[face * 3 + edge] = other;
            }
        }
        // A second pass, because it looks up the neighbour's entries and needs the face numbers
        // range-checked first. If face 3 names face 5, one of face 5's three entries has to be 3.
        for (uint32_t face = 0; face < faceCount; ++face) {
            for (uint32_t edge = 0; edge < 3; ++edge) {
                const uint32_t other = links[face * 3 + edge];
                if (other != UNUSED32 && links[other * 3] != face && links[other * 3 + 1] != face &&
                    links[other * 3 + 2] != face) {
                    AddLine(errors, "Face %u names face %u as its neighbour across edge %u, which does not name it "
                                    "back.",
                            face, other, edge);
                    valid = false;
                }
            }
        }
    }
    uint32_t maxFans = 0;
    uint32_t worstVertex = 0;
    const std::vector<uint32_t> fans = NumberFans(indices, links, vertexCount, maxFans, worstVertex);
    if (maxFans > 1) {
        // A vertex with several corners outside fan 0 is still reported once.
        std::vector<bool> reported(vertexCount, false);
        for (size_t i = 0; i < fans.size(); ++i) {
            if (fans[i] > 0 && !reported[indices[i]]) {
                reported[indices[i]] = true;
                AddLine(errors, "Vertex %u is the tip of faces that do not meet across an edge through it (a "
                                "bowtie).",
                        indices[i]);
                valid = false;
            }
        }
    }
    for (const auto& pair : FindBackFacingPairs(indices)) {
        AddLine(errors, "Faces %u and %u use the same vertices facing opposite ways.", pair.first, pair.second);
        valid = false;
    }
    return valid ? S_OK : E_FAIL;
}

// Builds the result in locals and writes out, adjacencyOut and vertexRemap only at the end, so a
// failure leaves the last two untouched and out null.
HRESULT CleanMesh(const CMesh& mesh, uint32_t cleanType, const uint32_t* adjacencyIn, SmartPtr<CMesh>& out,
                  uint32_t* adjacencyOut, std::string* errors, std::vector<uint32_t>* vertexRemap)
{
    out.Reset();
    std::vector<uint32_t> adjacency;
    HRESULT hr = GetCheckedAdjacency(mesh, adjacencyIn, "CleanMesh", adjacency);
    if (FAILED(hr)) {
        AddLine(errors, "The mesh cannot be cleaned: a bad index, a bad neighbour or a lock.");
        return hr;
    }
    const uint32_t faceCount = mesh.GetNumFaces();
    const uint32_t oldVertexCount = mesh.GetNumVertices();
    std::vector<uint32_t> oldPoints(oldVertexCount);
    // Taken before the first split, to remember which vertices the adjacency treats as one point.
    hr = ConvertAdjacencyToPointReps(mesh, adjacency.data(), oldPoints.data());
    if (FAILED(hr)) {
        return hr;
    }
    std::vector<uint32_t> indices = ReadIndices(mesh);
    // sources[new vertex] = vertex of the input mesh. It starts as the identity and only grows, so
    // old vertices keep their numbers.
    std::vector<uint32_t> sources(oldVertexCount);
    for (uint32_t v = 0; v < oldVertexCount; ++v) {
        sources[v] = v;
    }
    auto copyVertex = [&](uint32_t vertex) {
        // Stores the input vertex, not the number of the copy: if 10 is a copy of 5 and 12 a copy
        // of 10, sources[12] is 5. Vertex bytes can thus be read from the input mesh in each
        // round.
        sources.push_back(sources[vertex]);
        return uint32_t(sources.size() - 1);
    };
    if ((cleanType & D3DXCLEAN_BACKFACING) != 0) {
        // The list is complete before the loop changes indices, and a face is second in at most
        // one pair, so it gets its three new vertices once.
        for (const auto& pair : FindBackFacingPairs(indices)) {
            uint32_t* face = &indices[pair.second * 3];
            for (uint32_t corner = 0; corner < 3; ++corner) {
                face[corner] = copyVertex(face[corner]);
            }
        }
    }
    // Adjacency over the vertices so far: the bowtie fans are found on it.
    auto makeMesh = [&](SmartPtr<CMesh>& made) {
        const uint32_t vertexCount = uint32_t(sources.size());
        if (!mesh.Uses32BitIndices() && vertexCount > 65535) {
            EchoDebugMessage("ERROR: (CleanMesh) Cleaning needs %u vertices; the mesh's 16-bit indices reach "
                             "65535.",
                             vertexCount);
            AddLine(errors, "Cleaning needs %u vertices, more than 16-bit indices reach.", vertexCount);
            return E_FAIL;
        }
        HRESULT made_hr = CMesh::Create(faceCount, vertexCount, mesh.GetOptions() & ~D3DXMESH_VB_SHARE,
                                        mesh.GetDeclaration().data(), made);
        if (FAILED(made_hr)) {
            return made_hr;
        }
        const uint32_t stride = mesh.GetNumBytesPerVertex();
        std::vector<uint8_t> bytes(size_t(vertexCount) * stride);
        for (uint32_t v = 0; v < vertexCount; ++v) {
            std::memcpy(&bytes[size_t(v) * stride], mesh.GetVertexBytes() + size_t(sources[v]) * stride, stride);
        }
        std::vector<uint32_t> attributes(mesh.GetAttributes(), mesh.GetAttributes() + faceCount);
        // indices is passed without a move because later rounds go on splitting it.
        made->ReplaceContents(faceCount, vertexCount, std::move(bytes), indices, std::move(attributes));
        return S_OK;
    };
    SmartPtr<CMesh> cleaned;
    hr = makeMesh(cleaned);
    if (FAILED(hr)) {
        return hr;
    }
    hr = RebuildAdjacency(*cleaned, oldPoints, oldVertexCount, adjacency);
    if (FAILED(hr)) {
        return hr;
    }
    // Splitting a bowtie renumbers points, which can pair the sides of an
    // edge shared by more than two faces differently and leave a new
    // bowtie: split again until none is left (each round only adds copies).
    constexpr int MAX_BOWTIE_ROUNDS = 16;
    // Each round needs adjacency to fit the current indices, which the rebuild before the loop and
    // the one at its end see to.
    for (int round = 0; (cleanType & D3DXCLEAN_BOWTIES) != 0 && round < MAX_BOWTIE_ROUNDS; ++round) {
        uint32_t maxFans = 0;
        uint32_t worstVertex = 0;
        const std::vector<uint32_t> fans =
            NumberFans(indices, adjacency, uint32_t(sources.size()), maxFans, worstVertex);
        if (maxFans <= 1) {
            break;
        }
        // One copy per (vertex, fan) beyond fan 0, shared by the fan's corners.
        std::vector<std::pair<uint64_t, uint32_t>> copies;   // (vertex << 32 | fan, corner)
        for (uint32_t i = 0; i < indices.size(); ++i) {
            // The key puts the vertex in the high half: vertex 3, fan 1 is 0x300000001. Sorting
            // then brings the corners that share a copy together.
            if (fans[i] > 0) {
                copies.emplace_back((uint64_t(indices[i]) << 32) | fans[i], i);
            }
        }
        std::sort(copies.begin(), copies.end());
        // All ones is no real key, as it would need vertex 0xFFFFFFFF, so the first entry starts a
        // copy.
        uint64_t lastKey = ~uint64_t(0);
        uint32_t copy = 0;
        for (const auto& entry : copies) {
            if (entry.first != lastKey) {
                copy = copyVertex(indices[entry.second]);
                lastKey = entry.first;
            }
            indices[entry.second] = copy;
        }
        // Count and points must be read before makeMesh puts a new mesh into cleaned. They come
        // from the current adjacency, not from oldPoints, so that the cuts of earlier rounds are
        // carried on.
        const uint32_t pointsBefore = cleaned->GetNumVertices();
        std::vector<uint32_t> points(pointsBefore);
        ConvertAdjacencyToPointReps(*cleaned, adjacency.data(), points.data());
        hr = makeMesh(cleaned);
        if (FAILED(hr)) {
            return hr;
        }
        hr = RebuildAdjacency(*cleaned, points, pointsBefore, adjacency);
        if (FAILED(hr)) {
            return hr;
        }
    }
    if (adjacencyOut != nullptr) {
        // The face order is unchanged throughout, so these entries line up with the faces of the
        // input mesh.
        std::copy(adjacency.begin(), adjacency.end(), adjacencyOut);
    }
    if (vertexRemap != nullptr) {
        *vertexRemap = sources;
    }
    out = cleaned;
    return S_OK;
}
