// Where a ray meets the map's ground, and whether a point of the sector
// lies on its roads.

#include "game/SceneNodes/TerrainGraphic.h"

#include "engine/BoundingBox.h"
#include "engine/ICamera.h"
#include "engine/IScene.h"
#include "engine/Renderer/GFXViewMath.h"
#include "engine/SectorMapper.h"
#include "game/Map/MapData.h"
#include "game/Map/MapDataRecords.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// From a tile's centre towards its neighbours' centres, unit length, with
// the neighbours' (column, row) offsets. Every sector shares them; each
// set-up fills them again from its tile size.
struct STerrainPickNeighbour
{
    int32_t columnOffset;
    int32_t rowOffset;
    GFXVector3 direction;
};
STerrainPickNeighbour g_TerrainPickNeighbours[8] = {
    {0, -1, {}}, {-1, -1, {}}, {-1, 0, {}}, {-1, 1, {}}, {0, 1, {}}, {1, 1, {}}, {1, 0, {}}, {1, -1, {}},
};

// A ray below this slope in x and z is taken as straight up or down.
constexpr float PICK_VERTICAL_SLOPE = 0.001f;
// How far (in cells) a plane's hit may lie outside its own half of a cell
// and still count: rounding on a shared edge must not let the ray through.
constexpr float PICK_CELL_TOLERANCE = 0.001f;

bool IsFinitePickVector(const float v[3])
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// The ray parameter at which p + t v reaches the boundary value, infinite
// when the ray runs along it.
float PickSlabParameter(float boundary, float start, float step)
{
    return step != 0.0f ? (boundary - start) / step : std::numeric_limits<float>::infinity();
}
} // namespace

void CTerrainGraphic::FillNeighbourDirections(int32_t tileWidth, int32_t tileDepth)
{
    for (STerrainPickNeighbour& neighbour : g_TerrainPickNeighbours) {
        const GFXVector3 towards{float(neighbour.columnOffset * tileWidth), 0.0f,
                                 float(neighbour.rowOffset * tileDepth)};
        neighbour.direction = GFXVec3Normalize(towards);
    }
}

int32_t CTerrainGraphic::IntersectRay(const float origin[3], const float direction[3], float out[3]) const
{
    if (!m_MapData || m_Mapper == nullptr || origin == nullptr || direction == nullptr ||
        m_MapData->GetVertex(0, 0) == nullptr || !IsFinitePickVector(origin) || !IsFinitePickVector(direction)) {
        return 0;
    }
    const int32_t columns = int32_t(m_MapData->GetVertexColumns());
    const int32_t rows = int32_t(m_MapData->GetVertexRows());
    const float spacingX = m_MapData->GetVertexSpacingX();
    const float spacingZ = m_MapData->GetVertexSpacingZ();
    if (columns < 2 || rows < 2 || !(spacingX > 0.0f) || !(spacingZ > 0.0f)) {
        return 0;
    }
    float lowest = 0.0f;
    float highest = 0.0f;
    CBoundingBox box;
    if (GetLocalBoundingBox(&box) != nullptr && !box.IsEmpty()) {
        lowest = box.GetMin().y;
        highest = box.GetMax().y;
    }
    const float sizeX = float(m_Mapper->GetSectorsAcross()) * float(m_Mapper->GetSectorWorldWidth());
    const float sizeZ = float(m_Mapper->GetSectorsDown()) * float(m_Mapper->GetSectorWorldHeight());

    const GFXVector3 o{origin[0], origin[1], origin[2]};
    const GFXVector3 v{direction[0], direction[1], direction[2]};
    if ((v.y < 0.0f && o.y < lowest) || (v.y > 0.0f && o.y > highest)) {
        return 0;
    }
    // Where the ray enters the map's rectangle: the later of the two
    // entries, as it is inside only once it is past both edges.
    float start = 0.0f;
    bool clipped = false;
    if (o.x < 0.0f || o.x > sizeX) {
        if ((o.x < 0.0f && v.x <= 0.0f) || (o.x > sizeX && v.x >= 0.0f)) {
            return 0;
        }
        start = std::max(start, PickSlabParameter(o.x < 0.0f ? 0.0f : sizeX, o.x, v.x));
        clipped = true;
    }
    if (o.z < 0.0f || o.z > sizeZ) {
        if ((o.z < 0.0f && v.z <= 0.0f) || (o.z > sizeZ && v.z >= 0.0f)) {
            return 0;
        }
        start = std::max(start, PickSlabParameter(o.z < 0.0f ? 0.0f : sizeZ, o.z, v.z));
        clipped = true;
    }

    if (std::fabs(v.x) <= PICK_VERTICAL_SLOPE && std::fabs(v.z) <= PICK_VERTICAL_SLOPE) {
        if (clipped) {
            return 0;
        }
        // Only ground the ray points at: from above it looking up, none.
        const float ground = m_MapData->GetTerrainHeightAt(o.x, o.z, 0);
        if ((ground - o.y) * v.y < 0.0f) {
            return 0;
        }
        if (out != nullptr) {
            out[0] = o.x;
            out[1] = ground;
            out[2] = o.z;
        }
        return 1;
    }

    // The planes are met by the line through the ray's own origin and a
    // point past the whole map.
    const float reach = 2.0f * std::sqrt(sizeX * sizeX + (highest - lowest) * (highest - lowest) + sizeZ * sizeZ);
    const GFXVector3 lineEnd = GFXVec3Add(o, GFXVec3Scale(v, reach));
    const float speed = GFXVec3Length(v);
    if (!(speed > 0.0f) || !(reach > 0.0f)) {
        return 0;
    }
    // A hit this far behind the origin (world units, times the ray's speed)
    // still counts: a ray starting on the ground meets it where it starts.
    const float behindSlack = PICK_CELL_TOLERANCE * std::min(spacingX, spacingZ) * speed;

    // Every cell under the ray in turn, from where it enters the map; a ray
    // past one edge by the time it crosses the other never enters.
    const float entryX = o.x + v.x * start;
    const float entryZ = o.z + v.z * start;
    const float edgeSlack = PICK_CELL_TOLERANCE * std::min(spacingX, spacingZ);
    if (entryX < -edgeSlack || entryX > sizeX + edgeSlack || entryZ < -edgeSlack || entryZ > sizeZ + edgeSlack) {
        return 0;
    }
    int32_t m = std::clamp(int32_t(std::floor(entryX / spacingX)), 0, columns - 2);
    int32_t n = std::clamp(int32_t(std::floor(entryZ / spacingZ)), 0, rows - 2);
    const int32_t stepM = v.x > 0.0f ? 1 : -1;
    const int32_t stepN = v.z > 0.0f ? 1 : -1;
    float cellEnter = start;
    for (int32_t visited = 0; visited < columns + rows; ++visited) {
        if (m < 0 || m >= columns - 1 || n < 0 || n >= rows - 1) {
            return 0;
        }
        const float minX = float(m) * spacingX;
        const float minZ = float(n) * spacingZ;
        const float leaveX = PickSlabParameter(v.x > 0.0f ? minX + spacingX : minX, o.x, v.x);
        const float leaveZ = PickSlabParameter(v.z > 0.0f ? minZ + spacingZ : minZ, o.z, v.z);
        const float cellLeave = std::max(cellEnter, std::min(leaveX, leaveZ));

        const GFXVector3 a{minX, m_MapData->GetVertex(uint32_t(m), uint32_t(n))->m_FinalHeight, minZ};
        const GFXVector3 b{minX + spacingX, m_MapData->GetVertex(uint32_t(m + 1), uint32_t(n))->m_FinalHeight, minZ};
        const GFXVector3 c{minX, m_MapData->GetVertex(uint32_t(m), uint32_t(n + 1))->m_FinalHeight, minZ + spacingZ};
        const GFXVector3 d{minX + spacingX, m_MapData->GetVertex(uint32_t(m + 1), uint32_t(n + 1))->m_FinalHeight,
                           minZ + spacingZ};
        // The ray's lowest point over the cell against the cell's highest
        // corner: a ray above every corner cannot meet it.
        const float rayLowest = o.y + v.y * (v.y < 0.0f ? cellLeave : cellEnter);
        const float cellHighest = std::max(std::max(a.y, b.y), std::max(c.y, d.y));
        const float pa[3] = {a.x, a.y, a.z};
        const float pb[3] = {b.x, b.y, b.z};
        const float pc[3] = {c.x, c.y, c.z};
        const float pd[3] = {d.x, d.y, d.z};
        if (rayLowest <= cellHighest && !IsCellBackFacing(pa, pb, pc, pd)) {
            // The triangle A B C covers u + v <= 1 of the cell, B C D the rest.
            const GFXVector3 triangles[2][3] = {{a, b, c}, {b, c, d}};
            for (int32_t half = 0; half < 2; ++half) {
                GFXVector3 hit;
                const GFXVector4 plane = PlaneFromPoints(triangles[half][0], triangles[half][1], triangles[half][2]);
                if (!GFXPlaneIntersectLine(&hit, plane, o, lineEnd)) {
                    continue;
                }
                // A hit of the plane away from its own triangle, or behind
                // the ray's origin, is not the ground: the walk goes on.
                const float u = (hit.x - minX) / spacingX;
                const float w = (hit.z - minZ) / spacingZ;
                const float along = GFXVec3Dot(GFXVec3Subtract(hit, o), v);
                const bool insideCell = u >= -PICK_CELL_TOLERANCE && u <= 1.0f + PICK_CELL_TOLERANCE &&
                                        w >= -PICK_CELL_TOLERANCE && w <= 1.0f + PICK_CELL_TOLERANCE;
                const bool insideHalf = half == 0 ? u + w <= 1.0f + PICK_CELL_TOLERANCE
                                                  : u + w >= 1.0f - PICK_CELL_TOLERANCE;
                if (insideCell && insideHalf && along >= -behindSlack) {
                    if (out != nullptr) {
                        out[0] = hit.x;
                        out[1] = hit.y;
                        out[2] = hit.z;
                    }
                    return 1;
                }
            }
        }
        // On to the cell the ray crosses into next.
        if (leaveX < leaveZ) {
            m += stepM;
        } else {
            n += stepN;
        }
        cellEnter = cellLeave;
    }
    return 0;
}

int32_t CTerrainGraphic::IsPointOnRoad(const float position[3]) const
{
    if (!m_MapData || position == nullptr || m_TileWidth <= 0 || m_TileDepth <= 0 ||
        !IsFinitePickVector(position)) {
        return 0;
    }
    // Rounded down, so that a point just before the sector's edge is not
    // taken for one in its first tile.
    const float columnAt = std::floor(position[0] / float(m_TileWidth));
    const float rowAt = std::floor(position[2] / float(m_TileDepth));
    if (columnAt < 0.0f || rowAt < 0.0f || columnAt >= float(m_TilesPerSectorX) ||
        rowAt >= float(m_TilesPerSectorZ)) {
        return 0;
    }
    const int32_t column = int32_t(columnAt);
    const int32_t row = int32_t(rowAt);
    const int32_t mapColumn = column + m_TilesPerSectorX * m_SectorX;
    const int32_t mapRow = row + m_TilesPerSectorZ * m_SectorZ;
    if (m_MapData->TileHasRoad(uint32_t(mapColumn), uint32_t(mapRow)) == 0) {
        return 0;
    }
    const float offsetX = position[0] - (float(column) + 0.5f) * float(m_TileWidth);
    const float offsetZ = position[2] - (float(row) + 0.5f) * float(m_TileDepth);
    const float distance = std::sqrt(offsetX * offsetX + offsetZ * offsetZ);
    const int32_t radius = m_TileWidth / 8;
    if (distance < float(radius)) {
        return 1;
    }
    // Out along the road to a neighbour: as near the point at the same
    // distance in that neighbour's direction as the road is wide.
    const float radiusSquared = float(radius * radius);
    for (const STerrainPickNeighbour& neighbour : g_TerrainPickNeighbours) {
        const int32_t neighbourColumn = mapColumn + neighbour.columnOffset;
        const int32_t neighbourRow = mapRow + neighbour.rowOffset;
        if (neighbourColumn < 0 || neighbourRow < 0 ||
            m_MapData->TileHasRoad(uint32_t(neighbourColumn), uint32_t(neighbourRow)) == 0) {
            continue;
        }
        const float awayX = distance * neighbour.direction.x - offsetX;
        const float awayZ = distance * neighbour.direction.z - offsetZ;
        if (awayX * awayX + awayZ * awayZ <= radiusSquared) {
            return 1;
        }
    }
    return 0;
}

int32_t CTerrainGraphic::IsCellBackFacing(const float a[3], const float b[3], const float c[3],
                                          const float d[3]) const
{
    const IScene* scene = dynamic_cast<const IScene*>(m_Scene);
    ICamera* camera = scene != nullptr ? scene->GetCamera() : nullptr;
    if (camera == nullptr || a == nullptr || b == nullptr || c == nullptr || d == nullptr) {
        return 0;
    }
    GFXVector3 eye;
    camera->GetEye(&eye);
    const GFXVector3 pa{a[0], a[1], a[2]};
    const GFXVector3 pb{b[0], b[1], b[2]};
    const GFXVector3 pc{c[0], c[1], c[2]};
    const GFXVector3 pd{d[0], d[1], d[2]};
    // (B - A) x (C - A) points down from level ground, so the cell faces
    // away exactly when the eye is below its plane.
    const GFXVector3 normal = GFXVec3Normalize(GFXVec3Cross(GFXVec3Subtract(pb, pa), GFXVec3Subtract(pc, pa)));
    const GFXVector3 centre = GFXVec3Scale(GFXVec3Add(pa, pd), 0.5f);
    return GFXVec3Dot(normal, GFXVec3Subtract(centre, eye)) < 0.0f ? 1 : 0;
}
