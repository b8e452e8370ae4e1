// The zone-of-control graphic's border lists: each border polyline becomes
// a thin line band just inside it, a wider band for the cloth map and a
// haze curtain rising from it, clipped to the sector where it crosses the
// sector's edge, and written into the player records' buffers.
#include "game/SceneNodes/ZOCGraphic.h"

#include "engine/Core/StringUtils.h"
#include "engine/Polyline.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/ResourceManager.h"
#include "game/Shell/GameGlobals.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace
{
// Heights in world units: a border vertex floats this far above the
// ground; on water, beaches, cliffs and chasms, whose ground the line
// would cut or hang over, it keeps one fixed height instead.
constexpr float ZOC_BORDER_LIFT = 1.0f;
constexpr float ZOC_FLAT_BORDER_HEIGHT = 60.0f;
constexpr float ZOC_HAZE_RISE = 30.0f;
// Offsets from the border, in world units (negative: inwards).
constexpr float ZOC_LINE_INNER_OFFSET = -10.0f;
constexpr float ZOC_LINE_WIDTH = -1.25f;
constexpr float ZOC_CLOTH_LINE_WIDTH = 10.0f;
// The look-ahead of the offsets: a closed border repeats its first point
// last, and that point's direction is taken from the next distinct one.
constexpr float ZOC_OFFSET_MINIMUM = 2.0f;
// One repeat of the textures along the border, in world units.
constexpr float ZOC_TEXTURE_LENGTH = 200.0f;
constexpr float ZOC_CLAMP_BOUNDS_LOW = -500.0f;
constexpr float ZOC_CLAMP_BOUNDS_HIGH = 500.0f;
// The vertices 16-bit indices reach from a chunk's first one.
constexpr uint32_t ZOC_CHUNK_VERTICES = 65536;
constexpr float ZOC_SAME_TEXTURE_COORD = 0.001f;

SZOCDrawChunk& OpenZOCChunk(SZOCListGeometry& list)
{
    SZOCDrawChunk chunk;
    chunk.firstVertex = uint32_t(list.vertices.size());
    chunk.firstIndex = uint32_t(list.indices.size());
    list.chunks.push_back(chunk);
    return list.chunks.back();
}

// The chunk that has room for count more vertices.
SZOCDrawChunk& ZOCChunkWithRoom(SZOCListGeometry& list, uint32_t count)
{
    if (list.chunks.empty() || list.chunks.back().vertexCount + count > ZOC_CHUNK_VERTICES) {
        return OpenZOCChunk(list);
    }
    return list.chunks.back();
}

void AddZOCTriangle(SZOCListGeometry& list, SZOCDrawChunk& chunk, uint32_t a, uint32_t b, uint32_t c)
{
    list.indices.push_back(uint16_t(a));
    list.indices.push_back(uint16_t(b));
    list.indices.push_back(uint16_t(c));
    ++chunk.triangleCount;
    ++list.triangleCount;
}

// A point's two vertices of a strip; from the second point on, the quad to
// the previous point's two. A strip that outgrows its chunk goes on in a
// new one, which repeats the previous point's two vertices.
void AppendZOCStripPair(SZOCListGeometry& list, const SZOCVertex& first, const SZOCVertex& second, bool join)
{
    SZOCDrawChunk* chunk = list.chunks.empty() ? nullptr : &list.chunks.back();
    if (chunk == nullptr || chunk->vertexCount + 2 > ZOC_CHUNK_VERTICES) {
        const bool carry = join && chunk != nullptr && chunk->vertexCount >= 2;
        SZOCVertex previous[2];
        if (carry) {
            previous[0] = list.vertices[list.vertices.size() - 2];
            previous[1] = list.vertices[list.vertices.size() - 1];
        }
        chunk = &OpenZOCChunk(list);
        if (carry) {
            list.vertices.push_back(previous[0]);
            list.vertices.push_back(previous[1]);
            chunk->vertexCount += 2;
        }
    }
    const uint32_t at = chunk->vertexCount;
    list.vertices.push_back(first);
    list.vertices.push_back(second);
    chunk->vertexCount += 2;
    if (join && at >= 2) {
        const uint32_t b = at - 2;
        AddZOCTriangle(list, *chunk, b, b + 2, b + 1);
        AddZOCTriangle(list, *chunk, b + 1, b + 2, b + 3);
    }
}

// A quad of the pairs (a0, b0) and (a1, b1), on its own vertices.
void AppendZOCQuad(SZOCListGeometry& list, const SZOCVertex quad[4])
{
    SZOCDrawChunk& chunk = ZOCChunkWithRoom(list, 4);
    const uint32_t b = chunk.vertexCount;
    list.vertices.insert(list.vertices.end(), quad, quad + 4);
    chunk.vertexCount += 4;
    AddZOCTriangle(list, chunk, b, b + 2, b + 1);
    AddZOCTriangle(list, chunk, b + 1, b + 2, b + 3);
}

// A convex polygon as a fan from its first vertex.
void AppendZOCFan(SZOCListGeometry& list, const std::vector<SZOCVertex>& polygon)
{
    if (polygon.size() < 3) {
        return;
    }
    SZOCDrawChunk& chunk = ZOCChunkWithRoom(list, uint32_t(polygon.size()));
    const uint32_t b = chunk.vertexCount;
    list.vertices.insert(list.vertices.end(), polygon.begin(), polygon.end());
    chunk.vertexCount += uint32_t(polygon.size());
    for (uint32_t i = 1; i + 1 < uint32_t(polygon.size()); ++i) {
        AddZOCTriangle(list, chunk, b, b + i, b + i + 1);
    }
}

float ZOCSegmentLength(const SPolylinePoint& a, const SPolylinePoint& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

float ZOCPolylineLength(const CPolyline& points)
{
    float length = 0.0f;
    for (size_t k = 1; k < points.size(); ++k) {
        length += ZOCSegmentLength(points[k - 1], points[k]);
    }
    return length;
}

// The three offset lines of a border and each point's u: the inner edge
// of the line (A), its outer edge (B) and the cloth-map line's far edge (C).
struct SZOCBorderLines
{
    CPolyline inner;
    CPolyline line;
    CPolyline cloth;
    std::vector<float> u;
};

bool MakeZOCBorderLines(const CPolyline& border, SZOCBorderLines& out)
{
    OffsetPolyline(border, out.inner, ZOC_LINE_INNER_OFFSET, false, ZOC_OFFSET_MINIMUM);
    OffsetPolyline(out.inner, out.line, ZOC_LINE_WIDTH, false, ZOC_OFFSET_MINIMUM);
    OffsetPolyline(out.inner, out.cloth, ZOC_CLOTH_LINE_WIDTH, false, ZOC_OFFSET_MINIMUM);
    const size_t n = border.size();
    if (n < 2 || out.inner.size() != n || out.line.size() != n || out.cloth.size() != n) {
        return false;
    }
    // The textures repeat once every 200 units of the line, a shorter
    // border showing only its share of one repeat. u runs along the inner
    // edge over that edge's own length, so it ends on the repeat's share
    // exactly, whatever the two edges' lengths.
    const float repeat = std::min(ZOCPolylineLength(out.line) / ZOC_TEXTURE_LENGTH, 1.0f);
    const float innerLength = ZOCPolylineLength(out.inner);
    out.u.assign(n, 0.0f);
    float along = 0.0f;
    for (size_t k = 1; k < n; ++k) {
        along += ZOCSegmentLength(out.inner[k - 1], out.inner[k]);
        out.u[k] = innerLength > 0.0f ? along / innerLength * repeat : 0.0f;
    }
    return true;
}

SZOCVertex MakeZOCVertex(float x, float y, float z, float u, float v)
{
    SZOCVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.z = z;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

// The point where the edge from a to b meets the side: x (or z) on the
// side, the rest interpolated by the distance along the edge.
SZOCVertex CutZOCEdge(const SZOCVertex& a, const SZOCVertex& b, bool alongX, float side)
{
    const float from = alongX ? a.x : a.z;
    const float to = alongX ? b.x : b.z;
    const float t = to != from ? (side - from) / (to - from) : 0.0f;
    SZOCVertex cut = a;
    cut.x = alongX ? side : a.x + (b.x - a.x) * t;
    cut.z = alongX ? a.z + (b.z - a.z) * t : side;
    cut.y = a.y + (b.y - a.y) * t;
    cut.w = a.w + (b.w - a.w) * t;
    if (std::fabs(b.u - a.u) >= ZOC_SAME_TEXTURE_COORD) {
        cut.u = a.u + (b.u - a.u) * t;
    }
    if (std::fabs(b.v - a.v) >= ZOC_SAME_TEXTURE_COORD) {
        cut.v = a.v + (b.v - a.v) * t;
    }
    return cut;
}

// Keeps the part of the polygon on the inner side of one side of the
// rectangle (keepAbove: at or above side).
void ClipZOCPolygonToSide(const std::vector<SZOCVertex>& in, std::vector<SZOCVertex>& out, bool alongX,
                          float side, bool keepAbove)
{
    out.clear();
    auto inside = [&](const SZOCVertex& v) {
        const float value = alongX ? v.x : v.z;
        return keepAbove ? value >= side : value <= side;
    };
    for (size_t i = 0; i < in.size(); ++i) {
        const SZOCVertex& current = in[i];
        const SZOCVertex& next = in[(i + 1) % in.size()];
        const bool currentIn = inside(current);
        const bool nextIn = inside(next);
        if (currentIn) {
            out.push_back(current);
        }
        if (currentIn != nextIn) {
            out.push_back(CutZOCEdge(current, next, alongX, side));
        }
    }
}
} // namespace

int32_t CZOCGraphic::RebuildGeometry(const SZOCBorderSnapshot& borders)
{
    std::vector<SZOCPlayerGeometry> geometries(borders.players.size());
    ResetBounds();
    for (size_t i = 0; i < borders.players.size(); ++i) {
        for (const STerritoryOutline& border : borders.players[i].borders) {
            if (!(m_MinX < border.maxX && m_MinZ < border.maxY && m_MaxX > border.minX && m_MaxZ > border.minY)) {
                continue;
            }
            const bool within = border.minX >= m_MinX && border.maxX <= m_MaxX && border.minY >= m_MinZ &&
                                border.maxY <= m_MaxZ;
            if (within) {
                BuildBorderStrips(border.points, geometries[i]);
            } else {
                BuildClippedBorderStrips(border.points, geometries[i]);
            }
        }
    }
    m_BoundsMax[0] = std::max(std::min(m_BoundsMax[0], m_MaxX), m_MinX);
    m_BoundsMax[1] = std::max(std::min(m_BoundsMax[1], ZOC_CLAMP_BOUNDS_HIGH), ZOC_CLAMP_BOUNDS_LOW);
    m_BoundsMax[2] = std::max(std::min(m_BoundsMax[2], m_MaxZ), m_MinZ);
    m_BoundsMin[0] = std::min(std::max(m_BoundsMin[0], m_MinX), m_MaxX);
    m_BoundsMin[1] = std::min(std::max(m_BoundsMin[1], ZOC_CLAMP_BOUNDS_LOW), ZOC_CLAMP_BOUNDS_HIGH);
    m_BoundsMin[2] = std::min(std::max(m_BoundsMin[2], m_MinZ), m_MaxZ);
    m_Centre[0] = (m_BoundsMin[0] + m_BoundsMax[0]) / 2.0f;
    m_Centre[1] = m_BoundsMin[1];
    m_Centre[2] = (m_BoundsMin[2] + m_BoundsMax[2]) / 2.0f;
    // A failed fill leaves the old buffers drawing; the next border change
    // fills them again.
    FillPlayerBuffers(geometries, borders);
    return 0;
}

void CZOCGraphic::BuildBorderStrips(const CPolyline& border, SZOCPlayerGeometry& geometry)
{
    SZOCBorderLines lines;
    if (!MakeZOCBorderLines(border, lines)) {
        return;
    }
    for (size_t k = 0; k < border.size(); ++k) {
        const float u = lines.u[k];
        const SPolylinePoint& a = lines.inner[k];
        const SPolylinePoint& b = lines.line[k];
        const SPolylinePoint& c = lines.cloth[k];
        const float heightA = GetBorderHeight(a.x, a.y);
        const SZOCVertex lineA = MakeZOCVertex(a.x, heightA, a.y, u, 0.0f);
        const SZOCVertex lineB = MakeZOCVertex(b.x, GetBorderHeight(b.x, b.y), b.y, u, 1.0f);
        const SZOCVertex hazeA = MakeZOCVertex(a.x, heightA, a.y, u, 1.0f);
        const SZOCVertex hazeTop =
            MakeZOCVertex(border[k].x, GetBorderHeight(border[k].x, border[k].y) + ZOC_HAZE_RISE, border[k].y, u, 0.0f);
        const SZOCVertex clothA = MakeZOCVertex(a.x, heightA, a.y, u, 0.0f);
        const SZOCVertex clothC = MakeZOCVertex(c.x, GetBorderHeight(c.x, c.y), c.y, u, 1.0f);
        const bool join = k > 0;
        AppendZOCStripPair(geometry.line, lineA, lineB, join);
        AppendZOCStripPair(geometry.haze, hazeA, hazeTop, join);
        AppendZOCStripPair(geometry.clothLine, clothA, clothC, join);
        for (const SZOCVertex* vertex : {&lineA, &lineB, &hazeA, &hazeTop}) {
            WidenBounds(*vertex);
        }
    }
}

void CZOCGraphic::BuildClippedBorderStrips(const CPolyline& border, SZOCPlayerGeometry& geometry)
{
    SZOCBorderLines lines;
    if (!MakeZOCBorderLines(border, lines)) {
        return;
    }
    // Each list's vertices of a point, in the order (inner, outer).
    auto pairs = [&](size_t k, SZOCVertex line[2], SZOCVertex haze[2], SZOCVertex cloth[2]) {
        const float u = lines.u[k];
        const SPolylinePoint& a = lines.inner[k];
        const SPolylinePoint& b = lines.line[k];
        const SPolylinePoint& c = lines.cloth[k];
        const float heightA = GetBorderHeight(a.x, a.y);
        line[0] = MakeZOCVertex(a.x, heightA, a.y, u, 0.0f);
        line[1] = MakeZOCVertex(b.x, GetBorderHeight(b.x, b.y), b.y, u, 1.0f);
        haze[0] = MakeZOCVertex(a.x, heightA, a.y, u, 1.0f);
        haze[1] = MakeZOCVertex(border[k].x, GetBorderHeight(border[k].x, border[k].y) + ZOC_HAZE_RISE,
                                border[k].y, u, 0.0f);
        cloth[0] = MakeZOCVertex(a.x, heightA, a.y, u, 0.0f);
        cloth[1] = MakeZOCVertex(c.x, GetBorderHeight(c.x, c.y), c.y, u, 1.0f);
    };
    SZOCVertex line[2][2];
    SZOCVertex haze[2][2];
    SZOCVertex cloth[2][2];
    pairs(0, line[0], haze[0], cloth[0]);
    std::vector<SZOCVertex> clipped;
    for (size_t k = 1; k < border.size(); ++k) {
        const size_t now = k % 2;
        const size_t before = 1 - now;
        pairs(k, line[now], haze[now], cloth[now]);
        // Quads as the strips order them: (a0, b0, a1, b1).
        const SZOCVertex lineQuad[4] = {line[before][0], line[before][1], line[now][0], line[now][1]};
        const SZOCVertex hazeQuad[4] = {haze[before][0], haze[before][1], haze[now][0], haze[now][1]};
        const SZOCVertex clothQuad[4] = {cloth[before][0], cloth[before][1], cloth[now][0], cloth[now][1]};
        const int32_t kind = ClassifyQuad(lineQuad);
        if (kind == 1) {
            AppendZOCQuad(geometry.line, lineQuad);
            AppendZOCQuad(geometry.haze, hazeQuad);
            AppendZOCQuad(geometry.clothLine, clothQuad);
        } else if (kind == 2) {
            ClipQuadToSector(lineQuad, clipped, true);
            AppendZOCFan(geometry.line, clipped);
            for (const SZOCVertex& vertex : clipped) {
                WidenBounds(vertex);
            }
            ClipQuadToSector(hazeQuad, clipped, false);
            AppendZOCFan(geometry.haze, clipped);
            for (const SZOCVertex& vertex : clipped) {
                WidenBounds(vertex);
            }
            ClipQuadToSector(clothQuad, clipped, true);
            AppendZOCFan(geometry.clothLine, clipped);
            continue;
        } else {
            continue;
        }
        for (const SZOCVertex* quad : {lineQuad, hazeQuad}) {
            for (int32_t corner = 0; corner < 4; ++corner) {
                WidenBounds(quad[corner]);
            }
        }
    }
}

int32_t CZOCGraphic::ClassifyQuad(const SZOCVertex quad[4]) const
{
    int32_t inside = 0;
    for (int32_t corner = 0; corner < 4; ++corner) {
        const SZOCVertex& v = quad[corner];
        if (v.x >= m_MinX && v.x <= m_MaxX && v.z >= m_MinZ && v.z <= m_MaxZ) {
            ++inside;
        }
    }
    return inside == 0 ? 0 : (inside == 4 ? 1 : 2);
}

int32_t CZOCGraphic::ClipQuadToSector(const SZOCVertex quad[4], std::vector<SZOCVertex>& out,
                                      bool recomputeHeights) const
{
    // The strip order (a0, b0, a1, b1) walked round: a0, a1, b1, b0.
    std::vector<SZOCVertex> ring = {quad[0], quad[2], quad[3], quad[1]};
    std::vector<SZOCVertex> next;
    ClipZOCPolygonToSide(ring, next, true, m_MinX, true);
    ClipZOCPolygonToSide(next, ring, true, m_MaxX, false);
    ClipZOCPolygonToSide(ring, next, false, m_MinZ, true);
    ClipZOCPolygonToSide(next, out, false, m_MaxZ, false);
    if (recomputeHeights) {
        for (SZOCVertex& vertex : out) {
            vertex.y = GetBorderHeight(vertex.x, vertex.z);
        }
    }
    return int32_t(out.size());
}

float CZOCGraphic::GetBorderHeight(float x, float z) const
{
    CWorld* world = GetWorld();
    const float water = m_WaterLevel.load();
    if (world == nullptr) {
        return water;
    }
    const float height = GetMapHeightAtPosition(x, z, 0) + ZOC_BORDER_LIFT;
    const bool flat = world->IsPositionOnTerrainCategoryFive(x, z) || world->IsPositionOnTerrainCategoryFour(x, z) ||
                      world->IsPositionOnTerrainCategoryEightOrNine(x, z);
    return water <= height && !flat ? height : ZOC_FLAT_BORDER_HEIGHT;
}

HRESULT CZOCGraphic::FillPlayerBuffers(const std::vector<SZOCPlayerGeometry>& geometries,
                                       const SZOCBorderSnapshot& borders)
{
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        return E_FAIL;
    }
    // One record a player of the world: a player gone takes its buffers.
    m_Players.resize(geometries.size());
    HRESULT result = S_OK;
    for (size_t i = 0; i < geometries.size(); ++i) {
        const SZOCPlayerGeometry& geometry = geometries[i];
        SZOCPlayerBuffers& player = m_Players[i];
        if (geometry.line.vertices.empty() || geometry.line.indices.empty() || geometry.line.triangleCount == 0) {
            for (SZOCListBuffers* list : {&player.line, &player.clothLine, &player.haze}) {
                list->vertexCount = 0;
                list->triangleCount = 0;
                list->indexCount = 0;
                list->chunks.clear();
            }
            player.clothLine.vertexBuffer = SmartPtr<CVertexBufferWrapper>();
            player.clothLine.indexBuffer = SmartPtr<CIndexBufferWrapper>();
            player.clothLine.vertexCapacity = 0;
            player.clothLine.indexCapacity = 0;
            continue;
        }
        if (i < borders.players.size() && borders.players[i].known) {
            std::copy(borders.players[i].colour, borders.players[i].colour + 4, player.colour);
        }
        struct SListFill
        {
            const SZOCListGeometry* from;
            SZOCListBuffers* to;
            const char* vertexName;
            const char* indexName;
        };
        const SListFill fills[] = {
            {&geometry.line, &player.line, "TerrainZOCLineVertexBuffer_ZOCGfx_%lu_%lu_%lu",
             "TerrainZOCLineIndexBuffer_ZOCGfx_%lu_%lu_%lu"},
            {&geometry.clothLine, &player.clothLine, "TerrainZOCLineClothVertexBuffer_ZOCGfx_%lu_%lu_%lu",
             "TerrainZOCLineClothIndexBuffer_ZOCGfx_%lu_%lu_%lu"},
            {&geometry.haze, &player.haze, "TerrainZOCHazeVertexBuffer_ZOCGfx_%lu_%lu_%lu",
             "TerrainZOCHazeIndexBuffer_ZOCGfx_%lu_%lu_%lu"},
        };
        for (const SListFill& fill : fills) {
            const uint32_t vertexCount = uint32_t(fill.from->vertices.size());
            const uint32_t indexCount = uint32_t(fill.from->indices.size());
            SZOCListBuffers& list = *fill.to;
            std::string name;
            if (list.vertexCapacity < vertexCount || !list.vertexBuffer) {
                list.vertexCapacity = vertexCount;
                FormatString(name, fill.vertexName, static_cast<unsigned long>(m_SectorX),
                             static_cast<unsigned long>(m_SectorY), static_cast<unsigned long>(i));
                AppendUniqueSuffix(name);
                list.vertexBuffer.Attach(resources->GetVertexBuffer(name.c_str(), vertexCount * sizeof(SZOCVertex),
                                                                    GFXBUFFERACCESS_DYNAMIC_WRITEONLY, 0, true,
                                                                    false));
            }
            if (list.indexCapacity < indexCount || !list.indexBuffer) {
                list.indexCapacity = indexCount;
                FormatString(name, fill.indexName, static_cast<unsigned long>(m_SectorX),
                             static_cast<unsigned long>(m_SectorY), static_cast<unsigned long>(i));
                AppendUniqueSuffix(name);
                list.indexBuffer.Attach(resources->GetIndexBuffer(name.c_str(), indexCount * sizeof(uint16_t), false,
                                                                  GFXBUFFERACCESS_DYNAMIC_WRITEONLY, 0, true, false));
            }
            list.vertexCount = vertexCount;
            list.triangleCount = fill.from->triangleCount;
            list.indexCount = indexCount;
            list.chunks = fill.from->chunks;
            if (!list.vertexBuffer || !list.indexBuffer) {
                continue;
            }
            list.vertexBuffer->SetUsedCount(vertexCount);
            list.indexBuffer->SetUsedCount(indexCount);
            SmartPtr<IGFXBuffer> vertices;
            vertices.Attach(list.vertexBuffer->GetBuffer());
            SmartPtr<IGFXBuffer> indices;
            indices.Attach(list.indexBuffer->GetBuffer());
            if (!vertices || !indices) {
                result = E_FAIL;
                continue;
            }
            void* data = nullptr;
            HRESULT hr = vertices->Map(GFXLOCK_WRITE_DISCARD, &data);
            if (SUCCEEDED(hr) && data != nullptr) {
                std::memcpy(data, fill.from->vertices.data(), size_t(vertexCount) * sizeof(SZOCVertex));
                hr = vertices->Unmap();
            }
            if (FAILED(hr)) {
                result = hr;
                continue;
            }
            data = nullptr;
            hr = indices->Map(GFXLOCK_WRITE_DISCARD, &data);
            if (SUCCEEDED(hr) && data != nullptr) {
                std::memcpy(data, fill.from->indices.data(), size_t(indexCount) * sizeof(uint16_t));
                hr = indices->Unmap();
            }
            if (FAILED(hr)) {
                result = hr;
            }
        }
    }
    return result;
}

void CZOCGraphic::WidenBounds(const SZOCVertex& vertex)
{
    m_BoundsMax[0] = std::max(m_BoundsMax[0], vertex.x);
    m_BoundsMax[1] = std::max(m_BoundsMax[1], vertex.y);
    m_BoundsMax[2] = std::max(m_BoundsMax[2], vertex.z);
    m_BoundsMin[0] = std::min(m_BoundsMin[0], vertex.x);
    m_BoundsMin[1] = std::min(m_BoundsMin[1], vertex.y);
    m_BoundsMin[2] = std::min(m_BoundsMin[2], vertex.z);
}
