/*
 * Finds which vertices of a mesh stand for one point and which faces meet at an edge, and turns
 * either answer into the other. Positions are sorted into grid cells, close vertices are merged in
 * a union-find, and the merged numbers then serve to match the half-edges of the faces. Generating
 * adjacency runs both stages in turn, while the way back merges vertices along the edges an
 * adjacency list names. CheckUsable passes before corners are read, so the results of
 * GetFaceIndices are not tested here.
 */
#include "engine/Renderer/Mesh/MeshAdjacency.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/Mesh/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Union-find whose root is always the lowest index of its set, so a root is
// the point representative directly.
class CLowestUnion
{
public:
    explicit CLowestUnion(uint32_t count) : m_Parent(count)
    {
        for (uint32_t i = 0; i < count; ++i) {
            m_Parent[i] = i;
        }
    }

    // Walks up to the root, then walks the path again and hangs each node straight under it, so
    // later calls are short. With 5 under 3 under 1, Find(5) returns 1 and leaves 5 directly under
    // 1.
    uint32_t Find(uint32_t i)
    {
        uint32_t root = i;
        while (m_Parent[root] != root) {
            root = m_Parent[root];
        }
        while (m_Parent[i] != root) {
            const uint32_t next = m_Parent[i];
            m_Parent[i] = root;
            i = next;
        }
        return root;
    }

    // Only roots are linked, the higher under the lower; linking a or b themselves would tear them
    // off their sets. After Join(4, 2), Join(4, 1) puts 2 under 1, so 4, 2 and 1 all answer 1.
    // Equal roots are left alone.
    void Join(uint32_t a, uint32_t b)
    {
        a = Find(a);
        b = Find(b);
        if (a < b) {
            m_Parent[b] = a;
        } else if (b < a) {
            m_Parent[a] = b;
        }
    }

private:
    std::vector<uint32_t> m_Parent;
};

struct SCellEntry
{
    int64_t cell[3];
    uint32_t vertex;
};

// The neighbour search depends on z being compared last: cells of one x and y are then
// consecutive, with z rising. The vertex is ignored, so a search key needs only a cell.
bool CellLess(const SCellEntry& a, const SCellEntry& b)
{
    if (a.cell[0] != b.cell[0]) {
        return a.cell[0] < b.cell[0];
    }
    if (a.cell[1] != b.cell[1]) {
        return a.cell[1] < b.cell[1];
    }
    return a.cell[2] < b.cell[2];
}

bool SameCell(const SCellEntry& a, const SCellEntry& b)
{
    return a.cell[0] == b.cell[0] && a.cell[1] == b.cell[1] && a.cell[2] == b.cell[2];
}

// The grid cell of a coordinate, cells epsilon wide; with epsilon 0 the
// coordinate's own value, so only equal positions share a cell.
int64_t CellOf(float coordinate, float epsilon)
{
    if (epsilon == 0.0f) {
        const float positive = coordinate + 0.0f;   // -0 and +0 are one position
        int32_t bits;
        std::memcpy(&bits, &positive, 4);
        return bits;
    }
    // Rounds down, not towards zero: with epsilon 1, -0.5 goes to cell -1 and 0.5 to cell 0.
    // Truncation would put both in cell 0, which would then be two epsilons wide and could not
    // join as a whole.
    const double cell = std::floor(double(coordinate) / double(epsilon));
    // Converting a double outside the range of int64_t is undefined, so the cell is clamped first.
    // The bound stays well under 2^63 (about 9.2e18), which leaves room for the + 1 and - 1 of the
    // neighbour search.
    constexpr double LIMIT = 4.0e18;
    if (!(cell > -LIMIT)) {
        return int64_t(-LIMIT);   // also NaN: all such vertices share one far cell
    }
    return cell < LIMIT ? int64_t(cell) : int64_t(LIMIT);
}

bool Within(const SVector3& a, const SVector3& b, float epsilon)
{
    return std::fabs(a.x - b.x) <= epsilon && std::fabs(a.y - b.y) <= epsilon && std::fabs(a.z - b.z) <= epsilon;
}
} // namespace

// Joins carry over from vertex to vertex: with epsilon 1 and equal y and z, x values 0, 0.8 and
// 1.6 become one point. The first two share cell 0, and 1.6, in cell 1, is 0.8 from the second.
HRESULT GenerateMeshPointReps(const CMesh& mesh, float epsilon, std::vector<uint32_t>& pointReps)
{
    if (!(epsilon >= 0.0f) || !std::isfinite(epsilon)) {
        EchoDebugMessage("ERROR: (GenerateAdjacency) Epsilon %g is not a distance.", double(epsilon));
        return E_INVALIDARG;
    }
    HRESULT hr = mesh.CheckUsable("GenerateAdjacency");
    if (FAILED(hr)) {
        return hr;
    }
    std::vector<SVector3> positions;
    hr = mesh.GetPositions(positions, "GenerateAdjacency");
    if (FAILED(hr)) {
        return hr;
    }
    const uint32_t count = mesh.GetNumVertices();
    std::vector<SCellEntry> cells(count);
    for (uint32_t i = 0; i < count; ++i) {
        cells[i] = SCellEntry{{CellOf(positions[i].x, epsilon), CellOf(positions[i].y, epsilon),
                               CellOf(positions[i].z, epsilon)},
                              i};
    }
    std::stable_sort(cells.begin(), cells.end(), CellLess);
    CLowestUnion points(count);
    // Everything in one cell is within epsilon on every axis (cells are
    // epsilon wide), so a cell joins as a whole.
    for (size_t i = 1; i < cells.size(); ++i) {
        if (SameCell(cells[i - 1], cells[i])) {
            points.Join(cells[i - 1].vertex, cells[i].vertex);
        }
    }
    if (epsilon > 0.0f) {
        // Points within epsilon lie in the same or a touching cell. Of the
        // 26 touching cells the 13 that sort after a cell are compared with
        // it, so each pair of cells is compared once; sorted by x, y, z, the
        // cells of one x and y with z - 1 .. z + 1 lie together, so four
        // searches (and the cells right after it) find all 13.
        auto compareCells = [&](size_t start, size_t end, std::vector<SCellEntry>::const_iterator found,
                                int64_t x, int64_t y, int64_t zLow, int64_t zHigh) {
            for (; found != cells.end() && found->cell[0] == x && found->cell[1] == y && found->cell[2] <= zHigh;
                 ++found) {
                if (found->cell[2] < zLow) {
                    continue;
                }
                // The vertices from start to end are one set already, so the first one close
                // enough joins the found vertex to all of them and the rest can be skipped.
                for (size_t i = start; i < end; ++i) {
                    if (Within(positions[cells[i].vertex], positions[found->vertex], epsilon)) {
                        points.Join(cells[i].vertex, found->vertex);
                        break;
                    }
                }
            }
        };
        size_t start = 0;
        while (start < cells.size()) {
            size_t end = start + 1;
            while (end < cells.size() && SameCell(cells[start], cells[end])) {
                ++end;
            }
            const int64_t x = cells[start].cell[0];
            const int64_t y = cells[start].cell[1];
            const int64_t z = cells[start].cell[2];
            compareCells(start, end, cells.begin() + ptrdiff_t(end), x, y, z + 1, z + 1);
            const int64_t rows[4][2] = {{x, y + 1}, {x + 1, y - 1}, {x + 1, y}, {x + 1, y + 1}};
            for (const auto& row : rows) {
                // The search lands on the first entry at or after z - 1 in this row. If the row
                // has no cell from z - 1 to z + 1, the loop in compareCells ends at once.
                const SCellEntry key{{row[0], row[1], z - 1}, 0};
                compareCells(start, end, std::lower_bound(cells.begin(), cells.end(), key, CellLess), row[0],
                             row[1], z - 1, z + 1);
            }
            start = end;
        }
    }
    pointReps.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        pointReps[i] = points.Find(i);
    }
    return S_OK;
}

HRESULT GenerateMeshAdjacency(const CMesh& mesh, float epsilon, uint32_t* adjacency)
{
    if (adjacency == nullptr) {
        return E_INVALIDARG;
    }
    std::vector<uint32_t> pointReps;
    const HRESULT hr = GenerateMeshPointReps(mesh, epsilon, pointReps);
    if (FAILED(hr)) {
        return hr;
    }
    return ConvertPointRepsToAdjacency(mesh, pointReps.data(), adjacency);
}

// Matches edges by point numbers alone, so positions are not read. The numbers need not be the
// lowest of their sets: two vertices count as one point when their entries are equal.
HRESULT ConvertPointRepsToAdjacency(const CMesh& mesh, const uint32_t* pointReps, uint32_t* adjacency)
{
    if (pointReps == nullptr || adjacency == nullptr) {
        return E_INVALIDARG;
    }
    HRESULT hr = mesh.CheckUsable("ConvertPointRepsToAdjacency");
    if (FAILED(hr)) {
        return hr;
    }
    const uint32_t vertexCount = mesh.GetNumVertices();
    for (uint32_t i = 0; i < vertexCount; ++i) {
        if (pointReps[i] >= vertexCount) {
            EchoDebugMessage("ERROR: (ConvertPointRepsToAdjacency) Vertex %u names point %u; the mesh has %u "
                             "vertices.",
                             i, pointReps[i], vertexCount);
            return E_INVALIDARG;
        }
    }
    // Half-edges keyed by their two points, lower first; sorting brings the
    // sides of each edge together in O(F log F).
    struct SHalfEdge
    {
        // The edge from point 5 to point 2 gets the key (2 << 32) | 5 and forward false; a
        // neighbour walking it from 2 to 5 gets the same key and forward true.
        uint64_t key;
        uint32_t faceCorner;   // face * 3 + corner
        bool forward;          // walked from the lower point to the higher
    };
    const uint32_t faceCount = mesh.GetNumFaces();
    std::vector<SHalfEdge> edges;
    edges.reserve(size_t(faceCount) * 3);
    uint32_t corners[3];
    for (uint32_t face = 0; face < faceCount; ++face) {
        mesh.GetFaceIndices(face, corners);
        for (uint32_t corner = 0; corner < 3; ++corner) {
            const uint32_t a = pointReps[corners[corner]];
            const uint32_t b = pointReps[corners[(corner + 1) % 3]];
            if (a == b) {
                continue;   // a collapsed edge borders nothing
            }
            const uint64_t low = std::min(a, b);
            const uint64_t high = std::max(a, b);
            edges.push_back(SHalfEdge{(low << 32) | high, face * 3 + corner, a < b});
        }
    }
    std::sort(edges.begin(), edges.end(), [](const SHalfEdge& x, const SHalfEdge& y) {
        return x.key != y.key ? x.key < y.key : x.faceCorner < y.faceCorner;
    });
    std::vector<uint32_t> result(size_t(faceCount) * 3, UNUSED32);
    size_t start = 0;
    while (start < edges.size()) {
        size_t end = start + 1;
        while (end < edges.size() && edges[end].key == edges[start].key) {
            ++end;
        }
        for (size_t i = start; i < end; ++i) {
            if (result[edges[i].faceCorner] != UNUSED32) {
                continue;
            }
            const uint32_t face = edges[i].faceCorner / 3;
            // Takes the first free side walked the other way. If faces 0 and 2 walk an edge
            // forward and face 1 backward, 0 pairs with 1, and 2 is left with none. The test on
            // the face keeps one that walks an edge both ways from becoming its own neighbour.
            for (size_t j = i + 1; j < end; ++j) {
                const uint32_t other = edges[j].faceCorner / 3;
                if (result[edges[j].faceCorner] == UNUSED32 && edges[j].forward != edges[i].forward &&
                    other != face) {
                    result[edges[i].faceCorner] = other;
                    result[edges[j].faceCorner] = face;
                    break;
                }
            }
        }
        start = end;
    }
    std::copy(result.begin(), result.end(), adjacency);
    return S_OK;
}

// Vertices are joined only through shared edges. Faces touching at a single corner keep separate
// points there unless other faces link them around it, and a vertex joined to no other is its own
// representative.
HRESULT ConvertAdjacencyToPointReps(const CMesh& mesh, const uint32_t* adjacency, uint32_t* pointReps)
{
    if (adjacency == nullptr || pointReps == nullptr) {
        return E_INVALIDARG;
    }
    std::vector<uint32_t> checked;
    HRESULT hr = GetCheckedAdjacency(mesh, adjacency, "ConvertAdjacencyToPointReps", checked);
    if (FAILED(hr)) {
        return hr;
    }
    CLowestUnion points(mesh.GetNumVertices());
    uint32_t mine[3];
    uint32_t theirs[3];
    for (uint32_t face = 0; face < mesh.GetNumFaces(); ++face) {
        mesh.GetFaceIndices(face, mine);
        for (uint32_t corner = 0; corner < 3; ++corner) {
            const uint32_t other = checked[face * 3 + corner];
            if (other == UNUSED32 || other <= face) {
                continue;   // each pair once, from its lower face
            }
            mesh.GetFaceIndices(other, theirs);
            // Looks for the neighbour's side that names this face back. With corner 0 and back 2,
            // mine[0] joins theirs[0] and mine[1] joins theirs[2].
            for (uint32_t back = 0; back < 3; ++back) {
                if (checked[other * 3 + back] == face) {
                    // Opposite walks: my start is their end and the reverse.
                    points.Join(mine[corner], theirs[(back + 1) % 3]);
                    points.Join(mine[(corner + 1) % 3], theirs[back]);
                    break;
                }
            }
        }
    }
    for (uint32_t i = 0; i < mesh.GetNumVertices(); ++i) {
        pointReps[i] = points.Find(i);
    }
    return S_OK;
}

// Entries are tested for range only, not for two faces naming each other. The list is built aside
// and swapped in at the end, so a failure leaves out as it was. A mesh without a float position
// passes only with a given adjacency, since generating one reads positions.
HRESULT GetCheckedAdjacency(const CMesh& mesh, const uint32_t* given, const char* caller,
                            std::vector<uint32_t>& out)
{
    HRESULT hr = mesh.CheckUsable(caller);
    if (FAILED(hr)) {
        return hr;
    }
    const uint32_t faceCount = mesh.GetNumFaces();
    std::vector<uint32_t> adjacency(size_t(faceCount) * 3);
    if (given == nullptr) {
        hr = GenerateMeshAdjacency(mesh, 0.0f, adjacency.data());
        if (FAILED(hr)) {
            return hr;
        }
    } else {
        for (size_t i = 0; i < adjacency.size(); ++i) {
            if (given[i] != UNUSED32 && given[i] >= faceCount) {
                EchoDebugMessage("ERROR: (%s) Face %u's neighbour %u is not a face of the mesh's %u.", caller,
                                 uint32_t(i / 3), given[i], faceCount);
                return E_INVALIDARG;
            }
            adjacency[i] = given[i];
        }
    }
    out.swap(adjacency);
    return S_OK;
}
