// Which cliff piece stands on each cliff tile of the sector, and the side,
// transition and top geometry built from them.
#include "game/SceneNodes/CliffGraphic.h"

#include "engine/Animation/AnimationHKBFileData.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/Core/StringUtils.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/ResourceManager.h"
#include "engine/UpdateIndexBufferTask.h"
#include "engine/UpdateVertexBufferTask.h"
#include "game/Defs/Terrain/EnvironmentType.h"
#include "game/Map/MapData.h"
#include "game/SceneNodes/TerrainGraphic.h"
#include "game/SceneNodes/TerrainPieceChoice.h"
#include "game/Terrain/TerrainElementHKBMesh.h"
#include "platform/os/CrtRandom.h"

#include <cstring>
#include <new>

namespace
{
// The category code that marks a tile as cliff. It both selects the tiles that get a piece and
// tells ChooseTerrainPiece which neighbours count as cliff, so the two tests cannot drift apart.
constexpr int32_t CLIFF_CATEGORY = 5;
// Cliff pieces stand this high over the sector's origin, in world units.
constexpr float CLIFF_PIECE_HEIGHT = 55.5f;

struct SCliffPieceMeshes
{
    // Both tables are indexed by piece kind, in the order of GetCliffPieceFiles. A kind whose file
    // was null keeps an empty mesh, which adds nothing to the counts.
    std::vector<TerrainElementMeshData> tops;
    std::vector<TerrainElementMeshData> sides;
    // While this is 0, UpdateCliffGeometry runs the extraction before placing pieces.
    int32_t extracted = 0;
};

SCliffPieceMeshes& CliffPieceMeshes()
{
    // One set for the whole process, built at the first call. Resetting assigns new contents to
    // the same object, so references returned earlier still refer to the live set.
    static SCliffPieceMeshes meshes;
    return meshes;
}

const TerrainElementMeshData* FindCliffMesh(const std::vector<TerrainElementMeshData>& table, size_t kind)
{
    // A table may be shorter than the graphic's kind count, for instance after SetCliffPieceMeshes
    // with 6 meshes on a graphic of 24 kinds. Callers skip a kind that yields null.
    return kind < table.size() ? &table[kind] : nullptr;
}

// M = S R T with S the unit scale.
void BuildCliffPieceMatrix(float rotation, float x, float y, float z, float out[16])
{
    float turn[16];
    SetRotationYMatrix(turn, rotation);
    float move[16];
    SetTranslationMatrix(move, x, y, z);
    // With row vectors the left factor acts first: the piece turns about its own origin and is
    // then moved to the tile. Swapped, the rotation would swing the tile position around the
    // world's origin.
    MultiplyMatrices(out, turn, move);
}

// The piece kind of a choice for the tile's variant; -1 for none.
int32_t GetCliffPieceKind(const STerrainPieceChoice& choice, int32_t variant, int32_t river, int32_t basic)
{
    // The numbers are positions in GetCliffPieceFiles and must change together with it. Normal
    // mode holds sides at 0..6, outside corners at 7..13, inside corners at 14..20, ends at 21 and
    // 22 and the river side at 23. An outside corner with variant 3 gives 7 + 3 = 10, which is
    // outside_corner_d.
    switch (choice.group) {
    case TERRAIN_PIECE_SIDE:
        // There is one river side per mode, so the variant plays no part here.
        if (river != 0) {
            return basic != 0 ? 5 : 23;
        }
        return basic != 0 ? 0 : variant;
    case TERRAIN_PIECE_OUTSIDE_CORNER:
        return basic != 0 ? 1 : 7 + variant;
    case TERRAIN_PIECE_INSIDE_CORNER:
        return basic != 0 ? 2 : 14 + variant;
    case TERRAIN_PIECE_END_LEFT:
        return basic != 0 ? 3 : 21;
    case TERRAIN_PIECE_END_RIGHT:
        return basic != 0 ? 4 : 22;
    default:
        // A tile whose neighbours call for no piece. PlaceCliffPieces drops it, so it gets neither
        // a side nor a top.
        return -1;
    }
}
} // namespace

const std::vector<const char*>& CCliffGraphic::GetCliffPieceFiles(int32_t basic)
{
    // The position in the list is the piece kind. The corners have four shapes but seven slots, so
    // that one variant of 0..6 serves sides and corners alike; shapes a, b and c fill two slots
    // and come up twice as often as d.
    static const std::vector<const char*> normal = {
        "gfx/hkb/cliffs/side_a.hkb",           "gfx/hkb/cliffs/side_b.hkb",
        "gfx/hkb/cliffs/side_c.hkb",           "gfx/hkb/cliffs/side_d.hkb",
        "gfx/hkb/cliffs/side_e.hkb",           "gfx/hkb/cliffs/side_f.hkb",
        "gfx/hkb/cliffs/side_g.hkb",           "gfx/hkb/cliffs/outside_corner_a.hkb",
        "gfx/hkb/cliffs/outside_corner_b.hkb", "gfx/hkb/cliffs/outside_corner_c.hkb",
        "gfx/hkb/cliffs/outside_corner_d.hkb", "gfx/hkb/cliffs/outside_corner_a.hkb",
        "gfx/hkb/cliffs/outside_corner_b.hkb", "gfx/hkb/cliffs/outside_corner_c.hkb",
        "gfx/hkb/cliffs/inside_corner_a.hkb",  "gfx/hkb/cliffs/inside_corner_b.hkb",
        "gfx/hkb/cliffs/inside_corner_c.hkb",  "gfx/hkb/cliffs/inside_corner_d.hkb",
        "gfx/hkb/cliffs/inside_corner_a.hkb",  "gfx/hkb/cliffs/inside_corner_b.hkb",
        "gfx/hkb/cliffs/inside_corner_c.hkb",  "gfx/hkb/cliffs/end_piece_left.hkb",
        "gfx/hkb/cliffs/end_piece_right.hkb",  "gfx/hkb/cliffs/side_river_a.hkb",
    };
    // One file per group, matching the basic-mode numbers 0..5 of GetCliffPieceKind, where the
    // variant is ignored.
    static const std::vector<const char*> reduced = {
        "gfx/hkb/cliffs/side_a.hkb",          "gfx/hkb/cliffs/outside_corner_a.hkb",
        "gfx/hkb/cliffs/inside_corner_a.hkb", "gfx/hkb/cliffs/end_piece_left.hkb",
        "gfx/hkb/cliffs/end_piece_right.hkb", "gfx/hkb/cliffs/side_river_a.hkb",
    };
    return basic != 0 ? reduced : normal;
}

const char* CCliffGraphic::GetCliffTransitionTextureName(int32_t kind)
{
    // Indexed by the transitionKind that ChooseTerrainPiece gives and the placement carries along,
    // so reordering the names would put the wrong mask on a face.
    static const char* const names[12] = {
        "gfx/terrain/cliff_transition_EastWest.png",   "gfx/terrain/cliff_transition_SouthNorth.png",
        "gfx/terrain/cliff_transition_WestEast.png",   "gfx/terrain/cliff_transition_NorthSouth.png",
        "gfx/terrain/cliff_transition_EastSouth.png",  "gfx/terrain/cliff_transition_SouthWest.png",
        "gfx/terrain/cliff_transition_WestNorth.png",  "gfx/terrain/cliff_transition_NorthEast.png",
        "gfx/terrain/cliff_transition_SouthEast.png",  "gfx/terrain/cliff_transition_WestSouth.png",
        "gfx/terrain/cliff_transition_NorthWest.png",  "gfx/terrain/cliff_transition_EastNorth.png",
    };
    return kind >= 0 && kind < 12 ? names[kind] : nullptr;
}

void CCliffGraphic::SetCliffPieceMeshes(const std::vector<TerrainElementMeshData>& tops,
                                        const std::vector<TerrainElementMeshData>& sides)
{
    // The tables are copied and marked as extracted, which makes UpdateCliffGeometry skip the
    // piece files. Geometry already built stays as it is until the next rebuild.
    SCliffPieceMeshes& meshes = CliffPieceMeshes();
    meshes.tops = tops;
    meshes.sides = sides;
    meshes.extracted = 1;
}

void CCliffGraphic::ResetCliffPieceMeshes()
{
    // This clears the flag along with the meshes, so the next rebuild extracts again from the
    // files its own graphic still holds. A graphic that has already extracted has none left.
    CliffPieceMeshes() = SCliffPieceMeshes();
}

// Walks the sector's tiles row by row and puts each cliff tile that gets a piece into exactly one
// list: a plain placement, or a transition where the face meets another environment. The lists are
// grouped by piece kind, so the geometry steps can look up one mesh per list.
int32_t CCliffGraphic::PlaceCliffPieces()
{
    if (!m_MapData) {
        return 1;
    }
    // The old lists are replaced, not extended. Both get the same length, and
    // BuildCliffTopGeometry relies on that when it indexes the two with one bound.
    m_Placements.assign(size_t(m_PieceKindCount), {});
    m_TransitionPlacements.assign(size_t(m_PieceKindCount), {});
    CMapData& map = *m_MapData;
    // Map coordinates of the sector's first tile: sector 2 with 16 tiles across starts at x = 32.
    const int32_t firstX = m_SectorX * m_TilesAcross;
    const int32_t firstY = m_SectorY * m_TilesDown;
    // A generator of the graphic's own, seeded by the sector's first tile:
    // the pieces stay the same at every rebuild, and the game's own random
    // sequence is left as it was.
    platform::CCrtRandomStream random(uint32_t(int32_t(map.GetWidth()) * firstY + firstX));
    // The map takes unsigned coordinates, so a negative one would turn into a huge index. It is
    // answered here with -1, which differs from the environments 0..2 that have side geometry.
    auto environmentAt = [&map](int32_t x, int32_t y) {
        return x < 0 || y < 0 ? -1 : map.GetTileEnvironment(uint32_t(x), uint32_t(y));
    };

    // Held until return. UpdateCliffGeometry takes the same mutex only after this method is done.
    std::lock_guard<std::mutex> hold(m_Lock);
    for (int32_t r = 0; r < m_TilesDown; ++r) {
        for (int32_t c = 0; c < m_TilesAcross; ++c) {
            const int32_t x = firstX + c;
            const int32_t y = firstY + r;
            // Drawn before the category test, so a tile uses up one number whether it is a cliff
            // or not. Turning one tile into a cliff therefore leaves the variants of the tiles
            // after it unchanged.
            const int32_t variant = m_Basic != 0 ? 0 : random.Next() % 7;
            // The centre of the tile in world units: column 2 with tiles 16 wide and an origin at
            // 100 gives 32 + 8 + 100 = 140.
            const float px = float(c) * float(m_TileWidth) + 0.5f * float(m_TileWidth) + m_Origin[0];
            const float py = m_Origin[1] + CLIFF_PIECE_HEIGHT;
            const float pz = float(r) * float(m_TileDepth) + 0.5f * float(m_TileDepth) + m_Origin[2];
            if (map.GetTileTerrainCategory(x, y) != CLIFF_CATEGORY) {
                continue;
            }
            const int32_t own = environmentAt(x, y);
            // The neighbours are read from the map and not from the sector, so a tile at the
            // sector's border sees the cliffs across it. The order of the eight entries is that of
            // GetTerrainPieceNeighbourOffset, which also decodes choice.neighbour below.
            int32_t categories[8];
            for (int32_t k = 0; k < 8; ++k) {
                int32_t dx = 0;
                int32_t dy = 0;
                GetTerrainPieceNeighbourOffset(k, dx, dy);
                categories[k] = map.GetTileTerrainCategory(x + dx, y + dy);
            }
            const STerrainPieceChoice choice = ChooseTerrainPiece(categories, CLIFF_CATEGORY);
            // The river matters for straight sides alone, so the other groups do not ask the map.
            const int32_t river = choice.group == TERRAIN_PIECE_SIDE ? map.TileHasRiver(uint32_t(x), uint32_t(y)) : 0;
            const int32_t kind = GetCliffPieceKind(choice, variant, river, m_Basic);
            // Besides the -1 for no piece, this keeps the index into the per-kind lists within
            // bounds.
            if (kind < 0 || kind >= m_PieceKindCount) {
                continue;
            }
            int32_t dx = 0;
            int32_t dy = 0;
            GetTerrainPieceNeighbourOffset(choice.neighbour, dx, dy);
            // The environment of the one neighbour the choice points at; it decides between a
            // plain and a transition piece.
            const int32_t neighbourEnvironment = environmentAt(x + dx, y + dy);
            float matrix[16];
            BuildCliffPieceMatrix(GetTerrainPieceRotation(choice), px, py, pz, matrix);
            // Three outcomes. For rows up to 12, the same environment on both sides gives a plain
            // piece of that environment, and a different one gives a transition. For later rows
            // the piece is plain and takes the neighbour's environment. With own 2 and neighbour
            // 1, row 5 becomes a transition and row 14 a plain piece of environment 1.
            if (choice.row <= 12 && neighbourEnvironment != own) {
                SCliffTransitionPlacement t;
                t.tileX = x;
                t.tileY = y;
                t.x = px;
                t.y = py;
                t.z = pz;
                std::memcpy(t.matrix, matrix, sizeof(matrix));
                t.transitionKind = choice.transitionKind;
                t.environmentA = own;
                t.environmentB = own;
                t.neighbourEnvironment = neighbourEnvironment;
                m_TransitionPlacements[size_t(kind)].push_back(t);
                // Without this the tile would land in both lists and its top would be merged
                // twice.
                continue;
            }
            SCliffPiecePlacement p;
            p.x = px;
            p.y = py;
            p.z = pz;
            std::memcpy(p.matrix, matrix, sizeof(matrix));
            // Side geometry is gathered for environments 0..2, so a piece with another value here
            // adds no side, though its top is still merged.
            p.environment = choice.row <= 12 ? own : neighbourEnvironment;
            m_Placements[size_t(kind)].push_back(p);
        }
    }
    return 0;
}

void CCliffGraphic::ExtractCliffPieceMeshes()
{
    SCliffPieceMeshes& meshes = CliffPieceMeshes();
    // Starts from empty meshes for every kind, so nothing of an earlier set survives. The loop
    // below uses the file's position as the index, so m_PieceFiles must not be longer than the
    // kind count.
    meshes.tops.assign(size_t(m_PieceKindCount), {});
    meshes.sides.assign(size_t(m_PieceKindCount), {});
    int32_t visited = 0;
    for (size_t i = 0; i < m_PieceFiles.size(); ++i) {
        CAnimationHKBFileData* file = m_PieceFiles[i].Get();
        if (file != nullptr) {
            // Section 16 fills the top and 17 the side. The side is read only if the top was
            // found, and a failure is logged without ending the loop.
            if (ExtractTerrainElementMeshData(file, &meshes.tops[i], 16) == 0 ||
                ExtractTerrainElementMeshData(file, &meshes.sides[i], 17) == 0) {
                EchoDebugMessage("WARNING: CCliffGraphic - cliff piece %lu lacks a CLIFFTOP or CLIFFSIDE section",
                                 static_cast<unsigned long>(i));
            }
        }
        // Null entries count too: a list whose files are all missing still marks the set as
        // extracted, and the attempt is not repeated at each rebuild.
        ++visited;
    }
    // The files are needed for this one pass, so the graphic drops its references to them.
    m_PieceFiles.clear();
    // A graphic with an empty file list leaves the flag at 0, so that another graphic which does
    // hold the files can still extract them.
    if (visited > 0) {
        meshes.extracted = 1;
    }
}

CTextureWrapper* CCliffGraphic::LoadEnvironmentCliffTexture(int32_t environment)
{
    // Attach takes over the reference the lookup returns. The texture is in turn handed back for
    // the caller to attach. Null when no type has this code.
    SmartPtr<CEnvironmentType> type;
    type.Attach(FindEnvironmentTypeByCode(environment));
    if (!type) {
        return nullptr;
    }
    return LoadCliffTexture(type->GetCliffModelTexture().c_str());
}

// The order matters: the meshes must exist and the pieces be placed before anything is counted.
// Then come the side buffers for each environment, the transition tiles and the tops, all built
// from the same placement lists.
HRESULT CCliffGraphic::UpdateCliffGeometry(int32_t fullRebuild)
{
    SCliffPieceMeshes& meshes = CliffPieceMeshes();
    if (meshes.extracted == 0) {
        ExtractCliffPieceMeshes();
    }
    PlaceCliffPieces();
    // Taken after PlaceCliffPieces, which locks m_Lock itself; a std::mutex must not be locked
    // twice by one thread. The two builders called at the end take no lock and rely on this one.
    std::lock_guard<std::mutex> hold(m_Lock);
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        return E_FAIL;
    }
    for (int32_t e = 0; e < 3; ++e) {
        STerrainPieceGeometry& record = m_SideGeometry[size_t(e)];
        // Kept for the comparison below, since the counts are set to zero and summed afresh.
        const uint32_t oldVertices = record.vertexCount;
        const uint32_t oldIndices = record.indexCount;
        const uint32_t oldTriangles = record.triangleCount;
        record.vertexCount = record.indexCount = record.triangleCount = 0;
        // Basic mode loads no cliff textures.
        if (m_Basic == 0) {
            record.diffuseTexture.Attach(LoadEnvironmentCliffTexture(e));
        }
        if (!record.indexBuffer) {
            record.indexBufferNeedsCreation = 1;
        }
        if (!record.vertexBuffer) {
            record.vertexBufferNeedsCreation = 1;
        }
        // First pass, counting. It must filter the pieces as the append loop below does, or the
        // capacities would not match the data.
        for (size_t k = 0; k < m_Placements.size(); ++k) {
            const TerrainElementMeshData* side = FindCliffMesh(meshes.sides, k);
            if (side == nullptr) {
                continue;
            }
            for (const SCliffPiecePlacement& p : m_Placements[k]) {
                if (p.environment == e) {
                    record.vertexCount += uint32_t(side->vertices.size());
                    record.indexCount += uint32_t(side->indices.size());
                    record.triangleCount += uint32_t(side->triangleCount);
                }
            }
        }
        // Without a full rebuild, vertex data is written only if a count changed. Pieces that
        // changed place while the totals stayed equal are not noticed here, so such a change needs
        // fullRebuild.
        const bool rewrite = fullRebuild != 0 || record.vertexCount != oldVertices ||
                             record.indexCount != oldIndices || record.triangleCount != oldTriangles;
        // Beyond a missing buffer, a new one is requested only when the capacity changes. A count
        // that still maps to the held capacity reuses the buffer.
        const uint32_t vertexCapacity = GetTerrainPieceCapacity(record.vertexCount, record.vertexCapacity);
        if (vertexCapacity != record.vertexCapacity) {
            record.vertexCapacity = vertexCapacity;
            record.vertexBufferNeedsCreation = 1;
        }
        const uint32_t indexCapacity = GetTerrainPieceCapacity(record.indexCount, record.indexCapacity);
        if (indexCapacity != record.indexCapacity) {
            record.indexCapacity = indexCapacity;
            record.indexBufferNeedsCreation = 1;
        }
        STerrainPieceArrays arrays;
        for (size_t k = 0; k < m_Placements.size(); ++k) {
            const TerrainElementMeshData* side = FindCliffMesh(meshes.sides, k);
            if (side == nullptr) {
                continue;
            }
            for (const SCliffPiecePlacement& p : m_Placements[k]) {
                if (p.environment == e) {
                    // The matrix holds a world position; m_Origin is passed along because side
                    // vertices are stored in the sector's coordinates.
                    AppendTerrainPiece(arrays, *side, p.matrix, 1.0f, rewrite, m_Origin);
                }
            }
        }
        // Without a rewrite the buffers keep their contents, so the draw ranges that describe them
        // are kept as well.
        if (rewrite) {
            record.draws = arrays.draws;
        }
        UploadTerrainPieceGeometry(record, arrays, rewrite, resources, "TerrainCliffSideVertexBuffer_%s_CliffGfx_%lu",
                                   "TerrainCliffSideFogMorphVertexBuffer_%s_CliffGfx_%lu",
                                   "TerrainCliffSideIndexBuffer_%s_CliffGfx_%lu",
                                   static_cast<unsigned long>(m_InstanceNumber), m_TasksQueued);
    }
    const HRESULT transitions = BuildCliffTransitionTiles();
    // The result is dropped on purpose: a sector without cliffs has no tops and gives E_FAIL, and
    // returning that would make the task try again at every pass.
    BuildCliffTopGeometry();
    return transitions;
}

// Works in two passes: the first creates a tile with textures and counts for each transition
// placement, the second builds and uploads the geometry. The caller must hold m_Lock.
HRESULT CCliffGraphic::BuildCliffTransitionTiles()
{
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        return E_FAIL;
    }
    const std::vector<TerrainElementMeshData>& sides = CliffPieceMeshes().sides;
    // Tiles are made anew at each call, so their buffers and textures are not carried over from
    // the previous rebuild.
    m_TransitionTiles.clear();
    for (size_t m = 0; m < m_TransitionPlacements.size(); ++m) {
        for (const SCliffTransitionPlacement& t : m_TransitionPlacements[m]) {
            // Built in place in the list; a std::list does not move its elements, so the reference
            // stays valid while more are added.
            m_TransitionTiles.emplace_back();
            SCliffTransitionTile& tile = m_TransitionTiles.back();
            tile.geometry.environmentName = "CliffTransitionTile";
            tile.transitionKind = t.transitionKind;
            tile.placement = t;
            // Remembered because the second pass walks the tiles without their per-kind grouping
            // and needs the kind to find the side mesh.
            tile.pieceKind = int32_t(m);
            if (m_Basic == 0) {
                const int32_t environments[3] = {t.environmentA, t.environmentB, t.neighbourEnvironment};
                for (int32_t i = 0; i < 3; ++i) {
                    tile.groundTextures[i].Attach(LoadEnvironmentCliffTexture(environments[i]));
                }
            }
            // Without a mesh the counts stay 0, and the second pass leaves the tile without
            // buffers.
            if (const TerrainElementMeshData* side = FindCliffMesh(sides, m)) {
                tile.geometry.vertexCount = uint32_t(side->vertices.size());
                tile.geometry.indexCount = uint32_t(side->indices.size());
                tile.geometry.triangleCount = uint32_t(side->triangleCount);
            }
        }
    }
    for (SCliffTransitionTile& tile : m_TransitionTiles) {
        const TerrainElementMeshData* side = FindCliffMesh(sides, size_t(tile.pieceKind));
        if (side == nullptr || tile.geometry.vertexCount == 0 || tile.geometry.indexCount == 0) {
            continue;
        }
        // From the centre back to the corner: a centre at 140 with a tile width of 16 gives 132.
        // The height is taken over unchanged.
        tile.tileStart[0] = tile.placement.x - float(m_TileWidth) * 0.5f;
        tile.tileStart[1] = tile.placement.y;
        tile.tileStart[2] = tile.placement.z - float(m_TileDepth) * 0.5f;
        // The capacity is exactly the count, as a tile holds one piece and is replaced rather than
        // grown.
        tile.geometry.vertexCapacity = tile.geometry.vertexCount;
        tile.geometry.indexCapacity = tile.geometry.indexCount;
        STerrainPieceArrays arrays;
        AppendTerrainPiece(arrays, *side, tile.placement.matrix, 1.0f, tile.vertexDataNeedsWriting != 0,
                           m_Origin);
        tile.geometry.draws = arrays.draws;
        UploadTerrainPieceGeometry(tile.geometry, arrays, tile.vertexDataNeedsWriting != 0, resources,
                                   "TerrainCliffSideVertexBuffer_%s_CliffGfx_%lu",
                                   "TerrainCliffSideFogMorphVertexBuffer_%s_CliffGfx_%lu",
                                   "TerrainCliffSideIndexBuffer_%s_CliffGfx_%lu",
                                   static_cast<unsigned long>(m_InstanceNumber), m_TasksQueued);
        // The flag starts at 1 for a new tile, so the data is written once.
        tile.vertexDataNeedsWriting = 0;
    }
    return S_OK;
}

// The four buffers are let go together, so a partial set never remains. The next build sees the
// null pointers and requests them again.
void CCliffGraphic::ReleaseTopBuffers()
{
    m_TopLocalBuffer.Reset();
    m_TopSectorBuffer.Reset();
    m_TopFogMorphBuffer.Reset();
    m_TopIndexBuffer.Reset();
}

HRESULT CCliffGraphic::BuildCliffTopGeometry()
{
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        return E_FAIL;
    }
    const SCliffPieceMeshes& meshes = CliffPieceMeshes();
    const uint32_t oldVertices = m_TopVertexCount;
    const uint32_t oldIndices = m_TopIndexCount;
    m_TopVertexCount = m_TopIndexCount = m_TopTriangleCount = 0;
    // The count and the fill below use the same bound, so the buffers are sized for the pieces
    // that are then written.
    const size_t kinds = meshes.sides.size();
    for (size_t k = 0; k < kinds && k < m_Placements.size(); ++k) {
        const TerrainElementMeshData* top = FindCliffMesh(meshes.tops, k);
        if (top == nullptr) {
            continue;
        }
        // Transition tiles count as well, because their tops are merged here and only their sides
        // are drawn apart. Three plain pieces and one transition of a 20-vertex top make 80
        // vertices.
        const uint32_t n = uint32_t(m_Placements[k].size() + m_TransitionPlacements[k].size());
        m_TopVertexCount += n * uint32_t(top->vertices.size());
        m_TopIndexCount += n * uint32_t(top->indices.size());
        m_TopTriangleCount += n * uint32_t(top->triangleCount);
    }
    // The usual outcome for a sector without cliffs. Buffers and draw ranges from an earlier build
    // go too, so old tops do not linger.
    if (m_TopVertexCount == 0 || m_TopIndexCount == 0 || m_TopTriangleCount == 0) {
        ReleaseTopBuffers();
        m_TopDraws.clear();
        m_TopVertexCount = m_TopIndexCount = m_TopTriangleCount = 0;
        return E_FAIL;
    }
    const unsigned long instance = static_cast<unsigned long>(m_InstanceNumber);
    // Testing the local buffer is enough for all three, as they are created with one count and
    // released together.
    if (m_TopVertexCount != oldVertices || !m_TopLocalBuffer) {
        const char* const formats[3] = {"TerrainCliffTopVertexBuffer_Local_%lu", "TerrainCliffTopVertexBuffer_Sector_%lu",
                                        "TerrainCliffTopVertexBuffer_FogMorph_%lu"};
        // Bytes per vertex: 4, 7 and 1 floats, matching what addTop appends to each stream. 1000
        // vertices need 16000, 28000 and 4000 bytes.
        const uint32_t strides[3] = {16, 28, 4};
        SmartPtr<CVertexBufferWrapper>* buffers[3] = {&m_TopLocalBuffer, &m_TopSectorBuffer, &m_TopFogMorphBuffer};
        for (int32_t i = 0; i < 3; ++i) {
            std::string name;
            FormatString(name, formats[i], instance);
            AppendUniqueSuffix(name);
            buffers[i]->Attach(resources->GetVertexBuffer(name.c_str(), m_TopVertexCount * strides[i],
                                                          GFXBUFFERACCESS_DYNAMIC_WRITEONLY, 0, true, true));
            if (*buffers[i]) {
                (*buffers[i])->SetUsedCount(m_TopVertexCount);
            }
        }
    }
    if (m_TopIndexCount != oldIndices || !m_TopIndexBuffer) {
        std::string name;
        FormatString(name, "TerrainCliffTopIndexBuffer_%lu", instance);
        AppendUniqueSuffix(name);
        // Two bytes per index; the indices are 16 bits wide and count from the base vertex of
        // their draw.
        m_TopIndexBuffer.Attach(resources->GetIndexBuffer(name.c_str(), m_TopIndexCount * 2, false,
                                                          GFXBUFFERACCESS_STATIC, 0, true, true));
    }
    if (!m_TopLocalBuffer || !m_TopSectorBuffer || !m_TopFogMorphBuffer || !m_TopIndexBuffer) {
        ReleaseTopBuffers();
        return E_FAIL;
    }
    // The terrain's three streams: local position and tiling, height and
    // normal, fog morph.
    std::vector<float> local;
    std::vector<float> sector;
    std::vector<float> fogMorph;
    std::vector<uint16_t> indices;
    local.reserve(m_TopVertexCount * 4);
    sector.reserve(m_TopVertexCount * 7);
    fogMorph.reserve(m_TopVertexCount);
    indices.reserve(m_TopIndexCount);
    m_TopDraws.clear();
    const float repeatX = GetTerrainTileRateX();
    const float repeatZ = GetTerrainTileRateZ();
    // Divisor for the tiling coordinates. A sector exactly 1 wide would give 0, so 1 is used
    // instead.
    const float spanX = m_SectorWidth - 1.0f != 0.0f ? m_SectorWidth - 1.0f : 1.0f;
    const float spanZ = m_SectorDepth - 1.0f != 0.0f ? m_SectorDepth - 1.0f : 1.0f;
    // Appends one placed top to the three streams and the indices, which must stay in step: each
    // vertex adds to all three.
    auto addTop = [&](const TerrainElementMeshData& top, const float* matrix) {
        const uint32_t count = uint32_t(top.vertices.size());
        // A top is never split, so a new draw begins when the whole mesh would no longer fit. This
        // keeps the 16-bit indices in range for a large sector.
        if (m_TopDraws.empty() || m_TopDraws.back().vertexCount + count > TERRAIN_PIECE_DRAW_VERTICES) {
            STerrainPieceDraw draw;
            // The fog morph stream has one float per vertex, so its size is the number of vertices
            // written so far.
            draw.baseVertex = int32_t(fogMorph.size());
            draw.firstIndex = uint32_t(indices.size());
            m_TopDraws.push_back(draw);
        }
        STerrainPieceDraw& draw = m_TopDraws.back();
        const uint32_t base = draw.vertexCount;
        for (const SMeshVertex& v : top.vertices) {
            const SVector3 p = TransformCoord(matrix, SVector3{v.x, v.y, v.z});
            const SVector3 n = TransformNormal(matrix, SVector3{v.nx, v.ny, v.nz});
            // Only x and z become relative to the sector; the height goes out as p.y. With a rate
            // of 8, a width of 129 and lx = 64, the tiling coordinate is 64 * 8 / 128 = 4.
            const float lx = p.x - m_Origin[0];
            const float lz = p.z - m_Origin[2];
            local.insert(local.end(), {lx, lz, lx * repeatX / spanX, lz * repeatZ / spanZ});
            sector.insert(sector.end(), {p.y, 0.0f, p.y, n.x, n.y, n.z, p.y});
            fogMorph.push_back(1.0f);
        }
        for (uint16_t index : top.indices) {
            // Indices are shifted by the vertices already in this draw, not in the whole buffer:
            // index 3 of a top added after 40 vertices becomes 43.
            indices.push_back(uint16_t(base + index));
        }
        draw.vertexCount += count;
        draw.triangleCount += uint32_t(top.triangleCount);
    };
    for (size_t k = 0; k < kinds && k < m_Placements.size(); ++k) {
        const TerrainElementMeshData* top = FindCliffMesh(meshes.tops, k);
        if (top == nullptr || top->vertices.empty()) {
            continue;
        }
        for (const SCliffPiecePlacement& p : m_Placements[k]) {
            addTop(*top, p.matrix);
        }
        for (const SCliffTransitionPlacement& t : m_TransitionPlacements[k]) {
            addTop(*top, t.matrix);
        }
    }
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<CUpdateVertexBufferTask> uploads[3] = {
        SmartPtr<CUpdateVertexBufferTask>(new (std::nothrow) CUpdateVertexBufferTask(
            local.data(), uint32_t(local.size() * sizeof(float)), nullptr, m_TopVertexCount, m_TopLocalBuffer.Get(),
            0, 0)),
        SmartPtr<CUpdateVertexBufferTask>(new (std::nothrow) CUpdateVertexBufferTask(
            sector.data(), uint32_t(sector.size() * sizeof(float)), nullptr, m_TopVertexCount,
            m_TopSectorBuffer.Get(), 0, 0)),
        SmartPtr<CUpdateVertexBufferTask>(new (std::nothrow) CUpdateVertexBufferTask(
            fogMorph.data(), uint32_t(fogMorph.size() * sizeof(float)), nullptr, m_TopVertexCount,
            m_TopFogMorphBuffer.Get(), 0, 0)),
    };
    SmartPtr<CUpdateIndexBufferTask> indexUpload(new (std::nothrow) CUpdateIndexBufferTask(
        indices.data(), uint32_t(indices.size() * 2), nullptr, uint32_t(indices.size()), m_TopIndexBuffer.Get(), 0,
        0));
    // All four uploads are checked before the first is queued, so the streams and the indices are
    // replaced together or not at all.
    if (drawManager == nullptr || !uploads[0] || !uploads[1] || !uploads[2] || !indexUpload) {
        ReleaseTopBuffers();
        return E_FAIL;
    }
    for (SmartPtr<CUpdateVertexBufferTask>& upload : uploads) {
        m_TasksQueued.Queue(drawManager, upload.Get());
    }
    m_TasksQueued.Queue(drawManager, indexUpload.Get());
    return S_OK;
}
