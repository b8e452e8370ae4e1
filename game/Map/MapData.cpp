/*
 * Sizes, fills, empties, saves and loads the storage behind the tile grid. Initialize and LoadGrid
 * are the two ways in: both check the requested sizes, set the size members and then call
 * Allocate, which derives the length of each store from those members alone. Clear gives back what
 * the grid holds and runs before either way in, after a failure and on destruction. Save and
 * LoadGrid mirror each other field by field without tags in the stream, so a change to one needs
 * the same change to the other, guarded by the archive version. The tiles and tile modifiers are
 * raw pointers that carry one reference each, dropped in Clear.
 */
#include "game/Map/MapData.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Map/MapRiverData.h"
#include "game/Map/MapTileGroup.h"
#include "game/Map/MapTileInfo.h"

#include <cmath>
#include <new>

// The codes come in opposite pairs that differ by 4 (0 and 4, 2 and 6, 1 and 5, 3 and 7), so a
// scan in this order meets the four edge neighbours before the first corner one.
const int32_t CMapData::ORTHOGONAL_FIRST[NUM_DIRECTIONS] = {0, 4, 2, 6, 1, 5, 3, 7};

namespace
{
// Fills the terrain slots of a layer record that have no texture layer yet. Layer 0 is a real
// layer, so zero could not serve as the mark.
constexpr uint8_t NO_LAYER = 255;
// The reference points of the eight neighbour tiles and the tile's own
// centre, in tile units where a tile spans -1..1.
constexpr float REFERENCE_POINTS[9][2] = {
    {0.0f, -2.0f}, {-2.0f, -2.0f}, {-2.0f, 0.0f}, {-2.0f, 2.0f}, {0.0f, 2.0f},
    {2.0f, 2.0f},  {2.0f, 0.0f},   {2.0f, -2.0f}, {0.0f, 0.0f},
};

// Size checks need this beside their comparisons: a NaN compares false with everything, so a test
// such as width <= 0 would let it through.
bool AreFinite(std::initializer_list<float> values)
{
    for (float value : values) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    return true;
}

// Appends to the list, so the caller must have emptied it. When a read fails halfway, the last
// point may hold junk; LoadGrid then reports the archive's error and Load clears the lists.
void ReadPointList(CSaveArchive* archive, std::vector<CGridPoint>& points)
{
    const uint32_t count = archive->ReadCount(2 * sizeof(int32_t));
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        const int32_t x = archive->ReadInt32();
        const int32_t y = archive->ReadInt32();
        points.emplace_back(x, y);
    }
}

// A count, then x and y for each point, which is the layout ReadPointList expects.
void WritePointList(CSaveArchive* archive, const std::vector<CGridPoint>& points)
{
    archive->WriteInt32(int32_t(points.size()));
    for (const CGridPoint& point : points) {
        archive->WriteInt32(point.m_X);
        archive->WriteInt32(point.m_Y);
    }
}
} // namespace

CMapData::CMapData() = default;

// The tile and modifier containers hold raw pointers, so their own destructors would not drop the
// references; Clear does.
CMapData::~CMapData()
{
    Clear();
}

bool CMapData::AreSizesAcceptable(uint32_t width, uint32_t height, uint32_t vertsX, uint32_t vertsY,
                                  uint32_t tilesPerSectionX, uint32_t tilesPerSectionY)
{
    // Both limits matter: 192 x 128 and 128 x 192 pass, while 192 x 192 has acceptable sides but
    // 36864 tiles, above the 24576 allowed.
    if (width == 0 || height == 0 || width > MAX_SIDE_TILES || height > MAX_SIDE_TILES ||
        uint64_t(width) * height > MAX_TILES) {
        return false;
    }
    // An odd count puts a vertex exactly on the middle of the tile: 5 vertices lie at -1, -0.5, 0,
    // 0.5 and 1. The minimum of 3 also keeps the divisions by (count - 1) away from zero.
    for (uint32_t verts : {vertsX, vertsY}) {
        if (verts < MIN_TILE_VERTICES || verts > MAX_TILE_VERTICES || verts % 2 == 0) {
            return false;
        }
    }
    // At least one tile per section keeps the later divisions valid, and no more than the map's
    // own side guarantees at least one section each way.
    return tilesPerSectionX >= 1 && tilesPerSectionY >= 1 && tilesPerSectionX <= width &&
           tilesPerSectionY <= height;
}

int CMapData::Initialize(uint32_t width, uint32_t height, uint32_t vertsX, uint32_t vertsY, float tileWidth,
                         float tileDepth, uint32_t tilesPerSectionX, uint32_t tilesPerSectionY, float sectionWidth,
                         float sectionDepth)
{
    // Runs ahead of the checks, so a refused request also leaves the grid without tiles. The old
    // modifier keys must go in any case, because they are computed from the old width.
    Clear();
    if (!AreSizesAcceptable(width, height, vertsX, vertsY, tilesPerSectionX, tilesPerSectionY) ||
        !AreFinite({tileWidth, tileDepth, sectionWidth, sectionDepth}) || tileWidth <= 0.0f ||
        tileDepth <= 0.0f) {
        EchoDebugMessage("ERROR: CMapData::Initialize: refused map size %u x %u (vertices %u x %u, sections of "
                         "%u x %u tiles)",
                         width, height, vertsX, vertsY, tilesPerSectionX, tilesPerSectionY);
        return 0;
    }
    m_Width = m_SavedWidth = width;
    m_Height = m_SavedHeight = height;
    m_TileVertsX = vertsX;
    m_TileVertsY = vertsY;
    m_TilesPerSectionX = m_SavedTilesPerSectionX = tilesPerSectionX;
    m_TilesPerSectionY = m_SavedTilesPerSectionY = tilesPerSectionY;
    // Neighbouring tiles share the vertices on their common edge. With 5 vertices per tile and 10
    // tiles, that makes 4 * 10 + 1 = 41 columns, not 50.
    m_VertexColumns = (vertsX - 1) * width + 1;
    m_VertexRows = (vertsY - 1) * height + 1;
    // Integer division counts whole sections only: 10 tiles at 4 per section give 2. The world
    // bounds below are built from this count, not from the tile count.
    m_SectionsX = width / tilesPerSectionX;
    m_SectionsY = height / tilesPerSectionY;
    m_TileWidth = tileWidth;
    m_TileDepth = tileDepth;
    m_SectionWidth = sectionWidth;
    m_SectionDepth = sectionDepth;
    // A row of 5 vertices has 4 gaps, so a tile 8 units wide gets a spacing of 2.
    m_VertexSpacingX = tileWidth / float(vertsX - 1);
    m_VertexSpacingZ = tileDepth / float(vertsY - 1);
    m_WorldMinX = 0.0f;
    m_WorldMinZ = 0.0f;
    m_WorldMaxX = sectionWidth * float(m_SectionsX);
    m_WorldMaxZ = sectionDepth * float(m_SectionsY);
    return Allocate();
}

// Reads the size members and takes no arguments, so they must be set and checked first. Running
// out of memory at any step ends in the one handler below, which empties the grid and answers 0.
int CMapData::Allocate()
{
    try {
        // The slots start as null so that, if creating a tile fails partway, Clear can tell the
        // finished tiles from the places not yet reached.
        m_Tiles.assign(m_Width, std::vector<CMapTileInfo*>(m_Height, nullptr));
        for (uint32_t x = 0; x < m_Width; ++x) {
            for (uint32_t y = 0; y < m_Height; ++y) {
                CMapTileInfo* tile = new CMapTileInfo();
                // This is the grid's own reference, matched by the Release in Clear.
                tile->AddRef();
                tile->SetLocalX(int32_t(x));
                tile->SetLocalY(int32_t(y));
                m_Tiles[x][y] = tile;
            }
        }
        const size_t tileCount = size_t(m_Width) * m_Height;
        const size_t sectionCount = size_t(m_SectionsX) * m_SectionsY;
        m_ChangedTiles.assign(tileCount, 0);
        for (std::vector<uint8_t>* map :
             {&m_TerrainSections, &m_RoadSections, &m_ThirdSections, &m_WaterSections, &m_EnvironmentSections}) {
            map->assign(sectionCount, 0);
        }
        m_Vertices.assign(size_t(m_VertexColumns) * m_VertexRows, SMapVertex());
        // White until a tint is applied. A loaded tile whose environment code lies outside 0 to 2
        // keeps this value.
        m_TileTints.assign(tileCount, std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f});
        m_TileWaterColors.assign(tileCount, std::array<float, 4>{});
        m_HillsTerrainIndex = GetTerrainTypeIndexByName("HillsTerrain");

        // The layer records get one slot per terrain type known at this moment, so the terrain
        // type list has to be filled before a grid is allocated.
        const size_t terrainCount = size_t(GetTerrainTypeCount());
        STerrainLayerRecord emptyRecord;
        emptyRecord.m_LayerByTerrain.assign(terrainCount, NO_LAYER);
        emptyRecord.m_WeightByTerrain.assign(terrainCount, 0.0f);
        m_EnvironmentLayers.assign(NUM_ENVIRONMENTS, emptyRecord);
        m_SubTerrainLayers.assign(terrainCount, emptyRecord);

        // Holds, for each vertex of a tile, its distance to the nine reference points; it depends
        // only on the vertex resolution, so one table serves all tiles. With 3 x 3 vertices,
        // vertex (0, 0) lies at (-1, -1): it is 1.41 from the tile's centre and from the
        // north-west neighbour's, and 4.24 from the south-east one's.
        m_VertexDistances.assign(size_t(m_TileVertsX) * m_TileVertsY, std::array<float, 9>{});
        for (uint32_t j = 0; j < m_TileVertsY; ++j) {
            for (uint32_t i = 0; i < m_TileVertsX; ++i) {
                const float px = (2.0f / float(m_TileVertsX - 1)) * float(i) - 1.0f;
                const float py = (2.0f / float(m_TileVertsY - 1)) * float(j) - 1.0f;
                std::array<float, 9>& distances = m_VertexDistances[size_t(j) * m_TileVertsX + i];
                for (int k = 0; k < 9; ++k) {
                    distances[k] = std::hypot(px - REFERENCE_POINTS[k][0], py - REFERENCE_POINTS[k][1]);
                }
            }
        }

        m_BorderSections.assign(sectionCount, 0);
        m_SectionTimers.assign(sectionCount, SSectionTimer());
        m_SectionBytes.assign(sectionCount, 0);
        // Every section is built once.
        m_EnvironmentSections.assign(sectionCount, 1);
    } catch (const std::bad_alloc&) {
        EchoDebugMessage("ERROR: CMapData: out of memory for a map of %u x %u tiles", m_Width, m_Height);
        Clear();
        return 0;
    }
    return 1;
}

// Also works on a grid that is empty or only partly allocated, which the failure paths of Allocate
// and Load rely on. The width and height survive, so a caller that wants an empty map of size zero
// must reset them itself, as Load does.
void CMapData::Clear()
{
    m_TextureLayerNames.clear();
    m_EnvironmentLayers.clear();
    m_SubTerrainLayers.clear();
    m_TileTints.clear();
    m_TileWaterColors.clear();
    // Decals and peak effects belong to the map they were placed on: a map
    // generated after a clear must not inherit the last one's.
    m_Decals.clear();
    m_PeakEffects.clear();
    ForgetTerritoryBorders();
    m_VertexDataReady = 0;
    for (std::vector<uint8_t>* map : {&m_TerrainSections, &m_RoadSections, &m_ThirdSections, &m_WaterSections,
                                      &m_EnvironmentSections, &m_ChangedTiles, &m_BorderSections, &m_SectionBytes}) {
        // Swapping with an empty temporary hands the memory back; clear() alone may keep the
        // capacity.
        std::vector<uint8_t>().swap(*map);
    }
    std::vector<SMapVertex>().swap(m_Vertices);
    m_ChangePending = 0;
    for (std::vector<CMapTileInfo*>& column : m_Tiles) {
        for (CMapTileInfo* tile : column) {
            // Slots are null where Allocate stopped before creating their tile.
            if (tile != nullptr) {
                tile->Release();
            }
        }
    }
    m_Tiles.clear();
    // Each category's tiles, shuffled order and cursor belong together: an order or cursor left
    // behind would refer to entries that are gone.
    for (int32_t category = 0; category < NUM_CATEGORIES; ++category) {
        m_CategoryTiles[category].clear();
        m_CategoryOrders[category].clear();
        m_CategoryCursors[category] = 0;
    }
    m_ShoreTiles.clear();
    m_ShoreOrder.clear();
    m_ShoreCursor = 0;
    // Emptied lists must be built again before anyone takes from them.
    m_RandomTilesPrepared = 0;
    m_ContinentTiles.clear();
    m_ContinentIDs.clear();
    m_ContinentCounts.clear();
    m_WaterBodyTiles.clear();
    m_WaterBodyIDs.clear();
    m_WaterBodyCounts.clear();
    m_NumContinents = 0;
    m_StartLocations.clear();
    m_AttackerStartPoints.clear();
    m_DefenderStartPoints.clear();
    // Loading appends to the escape list and the group list: left in place
    // they would be doubled by the next load.
    m_EscapeTiles.clear();
    m_TileGroups.clear();
    m_VertexDistances.clear();
    m_SectionTimers.clear();
    ReleaseAllRivers();
    ReleaseTileModifiers();
}

void CMapData::ClearAndUnprepare()
{
    Clear();
    m_RandomTilesPrepared = 0;
}

// The references go first, since clearing the map would discard the only pointers to them.
void CMapData::ReleaseTileModifiers()
{
    for (auto& entry : m_TileModifiers) {
        for (CDataDefObject* modifier : entry.second.m_Modifiers) {
            modifier->Release();
        }
    }
    m_TileModifiers.clear();
}

int CMapData::AddTileModifier(CDataDefObject* modifier, uint32_t x, uint32_t y)
{
    // A key outside the grid would name another tile.
    if (modifier == nullptr || x >= m_Width || y >= m_Height) {
        return 0;
    }
    modifier->AddRef();
    // The key is y * width + x: on a map 10 tiles wide, (2, 1) gives 12. An unchecked (12, 0)
    // would give 12 as well, hence the range test above. The limit of 24576 tiles keeps the key
    // well within 32 signed bits.
    m_TileModifiers[int32_t(TileKey(x, y))].m_Modifiers.push_back(modifier);
    return 1;
}

// The pointer leads into the map entry. It survives modifiers being added to other tiles, because
// std::map does not move its entries, but not a Clear, Initialize or Load.
const std::vector<CDataDefObject*>* CMapData::GetTileModifiers(uint32_t x, uint32_t y) const
{
    if (x >= m_Width || y >= m_Height) {
        return nullptr;
    }
    const auto found = m_TileModifiers.find(int32_t(TileKey(x, y)));
    return found != m_TileModifiers.end() ? &found->second.m_Modifiers : nullptr;
}

// Binary form, every value 32 bits:
//  1. width, height, VX, VY
//  2. vertex columns and rows, tiles per section across and down, sections
//     across and down
//  3. the second copies of width, height and the tiles per section
//  4. the highest tile group index (0 without groups)
//  5. tile width and depth; 6. section width and depth, vertex spacings,
//     world bounds min x, min z, max x, max z; 7. the two vectors (8 floats)
//  8. every tile, x outer and y inner, in the tile's own form
//  9. the river segment count (0)
// 10. the tint count (3), then three values of each environment's tint
// 11. the attacker start points, defender start points and escape tiles:
//     each a count and (x, y) pairs
// 12. the per-tile modifier map: the number of tiles, then per tile its key,
//     its modifier count and each modifier's definition form
int CMapData::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // A grid without tiles is written as an empty one, never as sizes its
    // tiles do not follow.
    const bool hasTiles = HasTiles();
    // LoadGrid reads these fourteen values back by position, so their order is part of the format.
    const uint32_t sizes[] = {
        m_Width,           m_Height,           m_TileVertsX,       m_TileVertsY,
        m_VertexColumns,   m_VertexRows,       m_TilesPerSectionX, m_TilesPerSectionY,
        m_SectionsX,       m_SectionsY,        m_SavedWidth,       m_SavedHeight,
        m_SavedTilesPerSectionX, m_SavedTilesPerSectionY,
    };
    for (uint32_t size : sizes) {
        archive->WriteUInt32(hasTiles ? size : 0);
    }
    // An older stream is written as its reader reads it.
    if (archive->GetVersion() >= VERSION_TILE_GROUPS) {
        // The list is kept in ascending index order, so the last group has the highest index. A
        // grid without groups writes 0, the same value as a grid whose single group is group 0;
        // the loader tells them apart by the flags on the tiles.
        archive->WriteInt32(m_TileGroups.empty() ? 0 : m_TileGroups.back()->GetIndex());
    }
    const float floats[] = {
        m_TileWidth,      m_TileDepth,      m_SectionWidth, m_SectionDepth, m_VertexSpacingX, m_VertexSpacingZ,
        m_WorldMinX,      m_WorldMinZ,      m_WorldMaxX,    m_WorldMaxZ,
    };
    for (float value : floats) {
        archive->WriteFloat(value);
    }
    for (float value : m_VectorA) {
        archive->WriteFloat(value);
    }
    for (float value : m_VectorB) {
        archive->WriteFloat(value);
    }
    // No tile count is written. The loader takes it from width and height and must walk the grid
    // in this same order.
    if (hasTiles) {
        for (uint32_t x = 0; x < m_Width; ++x) {
            for (uint32_t y = 0; y < m_Height; ++y) {
                m_Tiles[x][y]->Save(archive);
            }
        }
    }
    // The loader still expects a river segment count here, so an empty one holds its place.
    archive->WriteInt32(0);
    archive->WriteInt32(NUM_ENVIRONMENTS);
    for (const float* tint : m_EnvironmentTints) {
        // Three of the four floats of each tint are written; the loader reads just as many.
        for (int i = 0; i < 3; ++i) {
            archive->WriteFloat(tint[i]);
        }
    }
    WritePointList(archive, m_AttackerStartPoints);
    WritePointList(archive, m_DefenderStartPoints);
    WritePointList(archive, m_EscapeTiles);
    // The map is ordered by key, so the entries come out in ascending tile order, row by row.
    archive->WriteInt32(int32_t(m_TileModifiers.size()));
    for (const auto& entry : m_TileModifiers) {
        archive->WriteInt32(entry.first);
        archive->WriteInt32(int32_t(entry.second.m_Modifiers.size()));
        for (CDataDefObject* modifier : entry.second.m_Modifiers) {
            modifier->Save(archive);
        }
    }
    return 1;
}

int CMapData::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    Clear();
    if (LoadGrid(archive) != 0 && !archive->HasError()) {
        // Has to wait until the tiles are read, as the lists are built from their contents. The 0
        // keeps shore tiles in their category lists too.
        PrepareRandomTileLists(0);
        return 1;
    }
    // An error already set is kept, since it was raised closer to the cause. Otherwise one is set
    // here, so that code checking only the archive also learns of the failure.
    if (!archive->HasError()) {
        archive->SetError("CMapData::Load: the map grid could not be read");
    }
    EchoDebugMessage("ERROR: CMapData::Load: the map grid could not be read; the map is left empty");
    Clear();
    // Clear keeps the sizes, and range checks such as the one in AddTileModifier compare against
    // them. At zero they turn down all coordinates.
    m_Width = m_Height = 0;
    m_VertexColumns = m_VertexRows = 0;
    m_SectionsX = m_SectionsY = 0;
    return 0;
}

// Reads the sizes into locals and checks them before any size member is set or any store
// allocated. On a 0 the grid may be half filled; Load, the caller, cleans up.
int CMapData::LoadGrid(CSaveArchive* archive)
{
    const int32_t version = archive->GetVersion();
    uint32_t sizes[14];
    for (uint32_t& size : sizes) {
        size = archive->ReadUInt32();
    }
    // Stays -1 for a stream too old to carry the index; the range check below lets that value
    // pass.
    int32_t highestGroup = -1;
    if (version >= VERSION_TILE_GROUPS) {
        highestGroup = archive->ReadInt32();
    }
    float floats[10];
    for (float& value : floats) {
        value = archive->ReadFloat();
    }
    for (float& value : m_VectorA) {
        value = archive->ReadFloat();
    }
    for (float& value : m_VectorB) {
        value = archive->ReadFloat();
    }
    if (archive->HasError()) {
        return 0;
    }

    const uint32_t width = sizes[0];
    const uint32_t height = sizes[1];
    // Only 0 x 0 counts as an empty map, the form Save writes without tiles. A size such as 0 x 5
    // goes on to AreSizesAcceptable, which refuses it.
    const bool empty = width == 0 && height == 0;
    if (!empty) {
        // Derived sizes are checked against the stored ones, so that no
        // index computed from one runs past storage sized by the other.
        const uint32_t vertsX = sizes[2];
        const uint32_t vertsY = sizes[3];
        const uint32_t perSectionX = sizes[6];
        const uint32_t perSectionY = sizes[7];
        // For example, width 20 with 5 vertices per tile and 4 tiles per section must come with 81
        // vertex columns and 5 sections across.
        const bool consistent = AreSizesAcceptable(width, height, vertsX, vertsY, perSectionX, perSectionY) &&
                                sizes[4] == (vertsX - 1) * width + 1 && sizes[5] == (vertsY - 1) * height + 1 &&
                                sizes[8] == width / perSectionX && sizes[9] == height / perSectionY;
        const bool spacingOk = AreFinite({floats[0], floats[1], floats[2], floats[3], floats[4], floats[5],
                                          floats[6], floats[7], floats[8], floats[9]}) &&
                               floats[4] > 0.0f && floats[5] > 0.0f;
        if (!consistent || !spacingOk) {
            EchoDebugMessage("ERROR: CMapData::Load: refused map size %u x %u (vertices %u x %u, vertex grid "
                             "%u x %u, sections of %u x %u tiles, %u x %u sections)",
                             width, height, vertsX, vertsY, sizes[4], sizes[5], perSectionX, perSectionY,
                             sizes[8], sizes[9]);
            return 0;
        }
    }
    // This index sizes the group table below, so it is held under the tile count: a 10 x 10 map
    // allows up to 99. An empty map has no tiles to stay under, yet Save writes 0 for it, hence
    // the exception.
    if (highestGroup < -1 || (highestGroup >= 0 && uint64_t(highestGroup) >= uint64_t(width) * height &&
                              !(empty && highestGroup == 0))) {
        EchoDebugMessage("ERROR: CMapData::Load: refused tile group index %d for a map of %u x %u tiles",
                         highestGroup, width, height);
        return 0;
    }

    m_Width = width;
    m_Height = height;
    m_TileVertsX = sizes[2];
    m_TileVertsY = sizes[3];
    m_VertexColumns = sizes[4];
    m_VertexRows = sizes[5];
    m_TilesPerSectionX = sizes[6];
    m_TilesPerSectionY = sizes[7];
    m_SectionsX = sizes[8];
    m_SectionsY = sizes[9];
    m_SavedWidth = sizes[10];
    m_SavedHeight = sizes[11];
    m_SavedTilesPerSectionX = sizes[12];
    m_SavedTilesPerSectionY = sizes[13];
    m_TileWidth = floats[0];
    m_TileDepth = floats[1];
    m_SectionWidth = floats[2];
    m_SectionDepth = floats[3];
    m_VertexSpacingX = floats[4];
    m_VertexSpacingZ = floats[5];
    m_WorldMinX = floats[6];
    m_WorldMinZ = floats[7];
    m_WorldMaxX = floats[8];
    m_WorldMaxZ = floats[9];

    if (!empty) {
        if (Allocate() == 0) {
            return 0;
        }
        const bool readGroups = version >= VERSION_TILE_GROUPS;
        // One slot per possible index; a highest index of -1 gives no slots. The owning pointers
        // free the groups if a tile fails to load and the method returns early.
        std::vector<std::unique_ptr<CMapTileGroup>> groups(readGroups ? size_t(highestGroup) + 1 : 0);
        for (uint32_t x = 0; x < m_Width; ++x) {
            for (uint32_t y = 0; y < m_Height; ++y) {
                CMapTileInfo* tile = m_Tiles[x][y];
                if (tile->Load(archive) == 0) {
                    return 0;
                }
                // The tile's place in the grid is its coordinates, whatever
                // the stream says.
                tile->SetLocalX(int32_t(x));
                tile->SetLocalY(int32_t(y));
                const int32_t group = tile->GetGroupFlag();
                // A tile with a flag outside the table joins no group.
                if (readGroups && group >= 0 && group <= highestGroup) {
                    // A group is created when its first tile turns up, so indices that no tile
                    // carries stay null and are left out of the final list.
                    if (groups[group] == nullptr) {
                        groups[group] = std::make_unique<CMapTileGroup>(group);
                    }
                    groups[group]->AddTile(int32_t(x), int32_t(y));
                }
            }
        }
        if (readGroups) {
            for (std::unique_ptr<CMapTileGroup>& group : groups) {
                if (group != nullptr) {
                    // The bounds can be worked out only now that the group has all its tiles.
                    // Walking the slots upwards also gives the ascending order that Save depends
                    // on when it takes the last group's index.
                    group->UpdateBounds();
                    m_TileGroups.push_back(std::move(group));
                }
            }
        } else {
            // Older data carries no groups: they are computed afresh.
            ComputeChokePointStatus(0);
            ResetTileGroupFlags();
            CalculateTileGroupFlags();
        }
    }

    // River segments of older saves: three words each, not kept.
    const uint32_t segmentCount = archive->ReadCount(3 * sizeof(int32_t));
    for (uint32_t i = 0; i < segmentCount && !archive->HasError(); ++i) {
        for (int word = 0; word < 3; ++word) {
            archive->ReadInt32();
        }
    }

    // The grid has room for three tints; further records are read past.
    const uint32_t tintCount = archive->ReadCount(3 * sizeof(float));
    for (uint32_t i = 0; i < tintCount && !archive->HasError(); ++i) {
        for (int component = 0; component < 3; ++component) {
            const float value = archive->ReadFloat();
            // Values of surplus records are still consumed, which keeps the stream in position for
            // the point lists that follow.
            if (i < uint32_t(NUM_ENVIRONMENTS)) {
                m_EnvironmentTints[i][component] = value;
            }
        }
    }
    if (archive->HasError()) {
        return 0;
    }
    // Comes after both the tiles and the tints are read, because each tile's tint is looked up by
    // its environment code.
    for (uint32_t x = 0; x < m_Width && !m_Tiles.empty(); ++x) {
        for (uint32_t y = 0; y < m_Height; ++y) {
            const int32_t environment = m_Tiles[x][y]->GetEnvironment();
            if (environment >= 0 && environment < NUM_ENVIRONMENTS) {
                std::array<float, 4>& tint = m_TileTints[TileKey(x, y)];
                // Copies four floats although the stream supplies three; the fourth is whatever
                // the grid already holds for that environment.
                std::copy(m_EnvironmentTints[environment], m_EnvironmentTints[environment] + 4, tint.begin());
            }
        }
    }

    ReadPointList(archive, m_AttackerStartPoints);
    ReadPointList(archive, m_DefenderStartPoints);
    ReadPointList(archive, m_EscapeTiles);

    const uint32_t modifierTiles = archive->ReadCount(2 * sizeof(int32_t));
    for (uint32_t i = 0; i < modifierTiles && !archive->HasError(); ++i) {
        const int32_t key = archive->ReadInt32();
        // On a 10 x 10 map the keys run from 0 to 99. On an empty map the product is 0, so any
        // modifier entry is refused.
        if (key < 0 || uint64_t(key) >= uint64_t(m_Width) * m_Height) {
            archive->SetError("CMapData::Load: a tile game modifier lies outside the map");
            return 0;
        }
        // A modifier's definition form starts with its base: four texts and
        // three integers at least.
        const uint32_t count = archive->ReadCount(7 * sizeof(int32_t));
        // Creates the entry when it is new; a key that appears twice in the stream adds to the
        // same list.
        STileModifierEntry& entry = m_TileModifiers[key];
        for (uint32_t j = 0; j < count && !archive->HasError(); ++j) {
            CDataDefObject* modifier = new COrvaneGameModifier();
            modifier->AddRef();
            // Stored before it is read, so that if reading fails the Clear in Load finds it and
            // drops its reference.
            entry.m_Modifiers.push_back(modifier);
            if (modifier->Load(archive) == 0 && !archive->HasError()) {
                archive->SetError("CMapData::Load: a tile game modifier could not be read");
            }
        }
    }
    // Catches a read that failed in the last loop, which ends quietly on an error.
    return archive->HasError() ? 0 : 1;
}
