/*
 * Draws a coloured, textured overlay on the tiles round a centre, draped over the ground. The
 * setters mostly store a value and mark the tile list or the geometry as out of date;
 * RefreshHighlight then runs RebuildTiles, which asks the validator, and RebuildGeometry, which
 * makes new buffers and queues their uploads. Buffers, counts and texture are shared with Render
 * under m_BuildLock, and Render copies them before it draws. An overlay that has just been shown
 * sits out one frame if a rebuild is pending.
 */
#include "game/SceneNodes/TileHighlightGraphic.h"

#include "engine/BoundingBox.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/SectorMapper.h"
#include "engine/UpdateIndexBufferTask.h"
#include "engine/UpdateVertexBufferTask.h"
#include "game/Map/TileValidator.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/SceneNodes/TerrainGraphic.h"
#include "game/Shell/GameGlobals.h"
#include "game/World/World.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <new>

namespace
{
const char* const HIGHLIGHT_EFFECT_FILE = "gfx/fx/fxo/editor_tilegraphic.fxo";
const char* const HIGHLIGHT_TECHNIQUE = "EditorTileGraphic20";
const char* const HIGHLIGHT_INPUT_LAYOUT = "TileHighlightGraphic_VertexInputLayout";
constexpr uint32_t HIGHLIGHT_VERTEX_BYTES = sizeof(STileHighlightVertex);
// A tile is a grid of 5 x 5 vertices, thus 4 x 4 cells with 6 indices and 2 triangles each: 25, 96
// and 32. The loops in RebuildGeometry have the 5 and the 4 written out and must change with
// these.
constexpr uint32_t HIGHLIGHT_VERTICES_PER_TILE = 25;
constexpr uint32_t HIGHLIGHT_INDICES_PER_TILE = 96;
constexpr uint32_t HIGHLIGHT_TRIANGLES_PER_TILE = 32;
// The overlay lies this far over the ground, and never lower than the
// lowest ground plus that (the cloth map is drawn at 30).
constexpr float HIGHLIGHT_LIFT = 2.0f;
constexpr float HIGHLIGHT_LOWEST_GROUND = 30.0f;
constexpr float HIGHLIGHT_CLOTH_MAP_HEIGHT = 30.0f;

// Position, texture coordinates, colour: the offsets 12 and 20 come after three and five floats
// and must follow STileHighlightVertex.
const GFXInputElement HIGHLIGHT_INPUT_ELEMENTS[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 12),
    MakeInputElement(GFXDECLUSAGE_COLOR, 0, GFXDECLTYPE_FLOAT4, 20),
    GFXInputElementEnd(),
};

void DeleteHighlightVertices(const void* bytes)
{
    delete[] static_cast<const STileHighlightVertex*>(bytes);
}

void DeleteHighlightIndices(const void* bytes)
{
    delete[] static_cast<const uint16_t*>(bytes);
}

// Compares bits, not values: 0.0 and -0.0 count as different, which costs SetColor no more than a
// needless rebuild.
bool SameHighlightColour(const float* a, const float* b)
{
    return std::memcmp(a, b, 4 * sizeof(float)) == 0;
}
} // namespace

// A null mapper is accepted here, but RebuildTiles then returns at once and the list stays empty.
CTileHighlightGraphic::CTileHighlightGraphic(CSectorMapper* mapper)
    : m_Mapper(mapper), m_Validator(new CDefaultTileValidator(mapper))
{
}

CTileHighlightGraphic::~CTileHighlightGraphic()
{
    ReleaseAll();
}

bool CTileHighlightGraphic::QueryInterface(uint32_t interfaceId, void** out)
{
    if (interfaceId == IID_TILE_HIGHLIGHT_GRAPHIC && out != nullptr) {
        AddRef();
        *out = static_cast<ITileHighlightGraphic*>(this);
        return true;
    }
    return CSceneNode::QueryInterface(interfaceId, out);
}

// Fetches the layout and the effect only while they are missing. No geometry is made here; that
// waits for RefreshHighlight.
HRESULT CTileHighlightGraphic::Initialize(IRenderContext* context)
{
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        return E_FAIL;
    }
    if (!m_InputLayout) {
        m_InputLayout.Attach(
            resources->GetInputLayout(HIGHLIGHT_INPUT_LAYOUT, HIGHLIGHT_INPUT_ELEMENTS, -1, true, true));
    }
    if (!m_Effect) {
        m_Effect.Attach(resources->GetEffect(HIGHLIGHT_EFFECT_FILE, true, true));
    }
    return CSceneNode::Initialize(context);
}

// The tile list does not depend on the device, so only the geometry is made again, at the next
// RefreshHighlight.
HRESULT CTileHighlightGraphic::Restore()
{
    m_GeometryDirty = true;
    return S_OK;
}

// Takes the validator over. Null is allowed and makes the next rebuild give an empty list, since
// nothing can then accept a tile.
void CTileHighlightGraphic::SetTileValidator(std::unique_ptr<CTileValidator> validator)
{
    m_Validator = std::move(validator);
    m_TilesDirty = true;
}

void CTileHighlightGraphic::SetCenter(int32_t column, int32_t row)
{
    if (column != m_CenterColumn || row != m_CenterRow) {
        m_TilesDirty = true;
    }
    m_CenterColumn = column;
    m_CenterRow = row;
}

// The stored radius is half a tile larger for the disc test: radius 2 becomes 2.5 and its square
// 6.25, so a tile 2 across and 1 down (4 + 1 = 5) is in and one 2 and 2 away (8) is out. With a
// plain 2 the square would be 4 and the first tile would be lost too. RebuildTiles cuts the half
// off again for its box.
void CTileHighlightGraphic::SetRadius(int32_t radius, int32_t disc)
{
    if (float(radius) != m_Radius - 0.5f || disc != m_Disc) {
        m_Disc = disc;
        m_Radius = float(radius) + 0.5f;
        m_TilesDirty = true;
    }
}

void CTileHighlightGraphic::GetCenter(int32_t* column, int32_t* row) const
{
    if (column != nullptr) {
        *column = m_CenterColumn;
    }
    if (row != nullptr) {
        *row = m_CenterRow;
    }
}

// An empty list returns 0 and leaves the caller's vector as it was, so check the return value
// before reading the vector. Otherwise the positions in it are the indices SetTileColor takes,
// until the list is rebuilt.
int32_t CTileHighlightGraphic::GetTiles(std::vector<GFXVector2>& tiles) const
{
    if (m_Tiles.empty()) {
        return 0;
    }
    tiles.resize(m_Tiles.size());
    for (size_t i = 0; i < m_Tiles.size(); ++i) {
        tiles[i] = GFXVector2{float(m_Tiles[i].column), float(m_Tiles[i].row)};
    }
    return 1;
}

int32_t CTileHighlightGraphic::SetTileColor(int32_t index, const float* colour)
{
    if (index < 0 || size_t(index) >= m_Tiles.size() || colour == nullptr) {
        return 0;
    }
    // Only the vertices carry the colour: rebuilding the list would give
    // every tile the default colour again.
    STileHighlightTile& tile = m_Tiles[size_t(index)];
    std::memcpy(tile.colour, colour, sizeof(tile.colour));
    // Lets RebuildTiles carry this colour over to the new list for as long as the tile stays in
    // it.
    tile.ownColour = true;
    m_GeometryDirty = true;
    return 1;
}

// The default colour is copied into the tiles when the list is rebuilt, so a new one marks the
// list and not just the geometry. Tiles with a colour of their own keep it.
void CTileHighlightGraphic::SetColor(const float* colour)
{
    if (colour == nullptr) {
        return;
    }
    if (!SameHighlightColour(colour, m_DefaultColour)) {
        m_TilesDirty = true;
    }
    std::memcpy(m_DefaultColour, colour, sizeof(m_DefaultColour));
}

void CTileHighlightGraphic::SetTexture(const char* textureName)
{
    SmartPtr<CTextureWrapper> texture;
    CResourceManager* resources = CResourceManager::GetGlobal();
    if (resources != nullptr && textureName != nullptr && textureName[0] != '\0') {
        texture.Attach(resources->GetTexture(textureName, true, true));
        if (!texture) {
            // Drawn without it the overlay would be a dark patch over the tiles.
            EchoDebugMessage("WARNING: CTileHighlightGraphic - no texture %s: the highlight is left out", textureName);
        }
    }
    // The texture is fetched before the lock is taken, so Render does not wait for that; the lock
    // covers only the swap.
    std::lock_guard<std::mutex> hold(m_BuildLock);
    m_Texture = texture;
}

// Showing marks the list, because the validator's answers may have changed in the meantime. Render
// uses the mark to skip the first frame, so that the old overlay does not flash up.
void CTileHighlightGraphic::SetShown(int32_t shown)
{
    m_Shown = shown;
    if (shown != 0) {
        m_TilesDirty = true;
    }
}

// Takes m_BuildLock itself, and one thread must not lock a std::mutex twice, so callers must not
// hold it. A Render under way has references of its own and can finish with the old buffers.
void CTileHighlightGraphic::ReleaseBuffers()
{
    std::lock_guard<std::mutex> hold(m_BuildLock);
    m_VertexBuffer.Reset();
    m_IndexBuffer.Reset();
    m_VertexCount = 0;
    m_IndexCount = 0;
    m_TriangleCount = 0;
}

void CTileHighlightGraphic::ReleaseAll()
{
    ReleaseBuffers();
    m_InputLayout.Reset();
    // The handles before the effect that made them.
    m_WorldViewProjMatrix.Reset();
    m_DiffuseTexture.Reset();
    m_ClothMapActive.Reset();
    m_ClothMapHeight.Reset();
    m_SelectionColour.Reset();
    m_Technique.Reset();
    // Forgotten along with the handles; otherwise a new effect object at the same address would
    // pass for the old one and its handles would not be looked up.
    m_HandlesFrom = nullptr;
    m_Effect.Reset();
    {
        std::lock_guard<std::mutex> hold(m_BuildLock);
        m_Texture.Reset();
    }
    m_CenterColumn = 0;
    m_CenterRow = 0;
    m_Radius = 0.0f;
    m_Tiles.clear();
    m_Vertices.clear();
}

// The lock gives each of these getters a finished value, but two calls in a row may see different
// builds.
uint32_t CTileHighlightGraphic::GetVertexCount() const
{
    std::lock_guard<std::mutex> hold(m_BuildLock);
    return m_VertexCount;
}

uint32_t CTileHighlightGraphic::GetIndexCount() const
{
    std::lock_guard<std::mutex> hold(m_BuildLock);
    return m_IndexCount;
}

uint32_t CTileHighlightGraphic::GetTriangleCount() const
{
    std::lock_guard<std::mutex> hold(m_BuildLock);
    return m_TriangleCount;
}

// Answers from the last rebuilt list; a tile that RebuildGeometry left out as not free still
// counts.
bool CTileHighlightGraphic::IsTileHighlighted(int32_t column, int32_t row) const
{
    return std::any_of(m_Tiles.begin(), m_Tiles.end(), [column, row](const STileHighlightTile& tile) {
        return tile.column == column && tile.row == row;
    });
}

// The tiles come first because their rebuild marks the geometry, so one call brings both up to
// date. Without a mapper the list stays marked and is tried again at the next call.
HRESULT CTileHighlightGraphic::RefreshHighlight(float /*elapsedSeconds*/, int32_t acceptAll)
{
    if (m_TilesDirty) {
        RebuildTiles(acceptAll);
    }
    if (m_GeometryDirty) {
        RebuildGeometry();
    }
    return S_OK;
}

void CTileHighlightGraphic::RebuildTiles(int32_t acceptAll)
{
    if (m_Mapper == nullptr) {
        return;
    }
    const size_t oldCount = m_Tiles.size();
    // A tile that stays in the list keeps a colour of its own.
    std::vector<STileHighlightTile> previous;
    previous.swap(m_Tiles);

    const int32_t radius = int32_t(m_Radius);
    // The box is cut to the map, and its end is one past the last tile: centre column 1 with
    // radius 2 gives columns 0 to 3, not -1 to 3.
    int32_t firstColumn = std::max(m_CenterColumn - radius, 0);
    int32_t firstRow = std::max(m_CenterRow - radius, 0);
    int32_t endColumn = std::min(m_CenterColumn + radius + 1, m_Mapper->GetMapWidth());
    int32_t endRow = std::min(m_CenterRow + radius + 1, m_Mapper->GetMapHeight());
    // A centre off the map can put the first column after the end: column 105 with radius 2 on a
    // map 100 wide gives 103 and 100. The swap keeps the size below from going negative, which as
    // a size_t would be huge.
    if (firstColumn > endColumn) {
        std::swap(firstColumn, endColumn);
    }
    if (firstRow > endRow) {
        std::swap(firstRow, endRow);
    }
    const int32_t boxRows = endRow - firstRow;
    // Column-major: a validator that answers for a group of tiles at once
    // is asked once for the group.
    std::vector<uint8_t> accepted(size_t(endColumn - firstColumn) * size_t(boxRows), 0);
    // In a box that starts at column 10 and row 20 and has 5 rows, column 12 and row 21 is cell 2
    // * 5 + 1 = 11. Only tiles inside the box may be passed.
    const auto cellOf = [&](int32_t column, int32_t row) {
        return size_t(column - firstColumn) * size_t(boxRows) + size_t(row - firstRow);
    };

    // A null validator or a failed start skips the loop and leaves the list empty; EndValidation
    // is then not called either.
    const bool validating = m_Validator && SUCCEEDED(m_Validator->BeginValidation(firstColumn, firstRow,
                                                                                  endColumn, endRow));
    std::deque<CGridPoint> group;
    const float reach = m_Radius * m_Radius;
    for (int32_t row = firstRow; validating && row < endRow; ++row) {
        for (int32_t column = firstColumn; column < endColumn; ++column) {
            if (accepted[cellOf(column, row)] == 0) {
                group.clear();
                if (m_Validator->IsTileValid(column, row, group, acceptAll) == 0) {
                    continue;
                }
                // The group's entries from the second on are marked, so that they are taken
                // without asking again. A group may reach beyond the box, where cellOf would give
                // a wrong cell.
                for (size_t k = 1; k < group.size(); ++k) {
                    const CGridPoint& point = group[k];
                    if (point.m_X >= firstColumn && point.m_X < endColumn && point.m_Y >= firstRow &&
                        point.m_Y < endRow) {
                        accepted[cellOf(point.m_X, point.m_Y)] = 1;
                    }
                }
            }
            // Comes after the validator, so that a tile in a corner of the box, though outside the
            // disc, can still vouch for others in its group. Without the disc flag the whole box
            // is taken.
            if (m_Disc != 0 && (column != m_CenterColumn || row != m_CenterRow)) {
                const float dx = float(column - m_CenterColumn);
                const float dy = float(row - m_CenterRow);
                if (dx * dx + dy * dy > reach) {
                    continue;
                }
            }
            STileHighlightTile tile;
            tile.column = column;
            tile.row = row;
            std::memcpy(tile.colour, m_DefaultColour, sizeof(tile.colour));
            for (const STileHighlightTile& old : previous) {
                if (old.ownColour && old.column == column && old.row == row) {
                    std::memcpy(tile.colour, old.colour, sizeof(tile.colour));
                    tile.ownColour = true;
                    break;
                }
            }
            m_Tiles.push_back(tile);
        }
    }
    // With another number of tiles the old buffers go at once, so Render cannot pick them up while
    // the new geometry is being made.
    if (m_Tiles.size() != oldCount) {
        ReleaseBuffers();
    }
    if (validating) {
        m_Validator->EndValidation();
    }
    m_TilesDirty = false;
    m_GeometryDirty = true;
}

// Drops the old buffers first, so each early return below leaves nothing to draw. The mark is
// cleared before the checks: a build that stops early is not repeated until something marks the
// geometry again.
void CTileHighlightGraphic::RebuildGeometry()
{
    ReleaseBuffers();
    m_Vertices.clear();
    m_GeometryDirty = false;
    const CWorld* world = GetWorld();
    CResourceManager* resources = CResourceManager::GetGlobal();
    if (world == nullptr || m_Mapper == nullptr || m_Tiles.empty() || resources == nullptr) {
        return;
    }

    const float quarterWidth = float(m_Mapper->GetTileWidth()) / 4.0f;
    const float quarterHeight = float(m_Mapper->GetTileHeight()) / 4.0f;
    m_Vertices.reserve(m_Tiles.size() * HIGHLIGHT_VERTICES_PER_TILE);
    uint32_t tileCount = 0;
    GFXVector3 lowest{0.0f, 0.0f, 0.0f};
    GFXVector3 highest{0.0f, 0.0f, 0.0f};
    for (const STileHighlightTile& tile : m_Tiles) {
        // A tile that is not free stays in m_Tiles but gets no vertices, so the buffer sizes come
        // from tileCount and not from the length of the list.
        if (!world->IsTacticalTileFreeForPlacement(tile.column, tile.row, m_Mapper, 0)) {
            continue;
        }
        const float cornerX = float(m_Mapper->TileXToWorld(tile.column, false));
        const float cornerZ = float(m_Mapper->TileYToWorld(tile.row, false));
        for (int32_t r = 0; r < 5; ++r) {
            for (int32_t c = 0; c < 5; ++c) {
                STileHighlightVertex vertex;
                vertex.x = cornerX + float(c) * quarterWidth;
                vertex.z = cornerZ + float(r) * quarterHeight;
                // Each of the 25 points takes its own ground height, so the overlay bends with the
                // terrain. Ground at 12 gives 30 + 2 = 32, ground at 50 gives 52.
                vertex.y = std::max(GetMapHeightAtPosition(vertex.x, vertex.z, m_HeightSource),
                                    HIGHLIGHT_LOWEST_GROUND) +
                           HIGHLIGHT_LIFT;
                vertex.u = float(c) * 0.25f;
                vertex.v = float(r) * 0.25f;
                std::memcpy(vertex.colour, tile.colour, sizeof(vertex.colour));
                const GFXVector3 point{vertex.x, vertex.y, vertex.z};
                // The first vertex starts both corners; from the zeros above, the box would
                // stretch to the world's origin.
                if (m_Vertices.empty()) {
                    lowest = point;
                    highest = point;
                }
                lowest = GFXVector3{std::min(lowest.x, point.x), std::min(lowest.y, point.y),
                                    std::min(lowest.z, point.z)};
                highest = GFXVector3{std::max(highest.x, point.x), std::max(highest.y, point.y),
                                     std::max(highest.z, point.z)};
                m_Vertices.push_back(vertex);
            }
        }
        ++tileCount;
    }
    const uint32_t vertexCount = HIGHLIGHT_VERTICES_PER_TILE * tileCount;
    const uint32_t indexCount = HIGHLIGHT_INDICES_PER_TILE * tileCount;
    if (vertexCount == 0) {
        return;
    }
    // 16-bit indices reach 2,621 tiles: a radius of 28 as a disc.
    if (vertexCount > 0x10000u) {
        EchoDebugMessage("WARNING: CTileHighlightGraphic - %u tiles are more than one draw holds; none drawn",
                         unsigned(tileCount));
        m_Vertices.clear();
        return;
    }

    // Each build asks for buffers under a new name, so the uploads do not write into ones that
    // Render may still be drawing from.
    std::string vertexName = "TerrainHighlightGraphic_VertexBuffer";
    AppendUniqueSuffix(vertexName);
    SmartPtr<CVertexBufferWrapper> vertexBuffer;
    vertexBuffer.Attach(resources->GetVertexBuffer(vertexName.c_str(), vertexCount * HIGHLIGHT_VERTEX_BYTES,
                                                   GFXBUFFERACCESS_DYNAMIC_WRITEONLY, 0, true, true));
    if (!vertexBuffer) {
        m_Vertices.clear();
        return;
    }
    vertexBuffer->SetUsedCount(vertexCount);
    std::string indexName = "TerrainHighlightGraphic_IndexBuffer";
    AppendUniqueSuffix(indexName);
    SmartPtr<CIndexBufferWrapper> indexBuffer;
    indexBuffer.Attach(resources->GetIndexBuffer(indexName.c_str(), indexCount * uint32_t(sizeof(uint16_t)), false,
                                                 GFXBUFFERACCESS_DYNAMIC_WRITEONLY, 0, true, true));

    // Both arrays and the index buffer must be there before anything is queued, so a failure here
    // leaves no half-made overlay.
    std::unique_ptr<STileHighlightVertex[]> vertices(new (std::nothrow) STileHighlightVertex[vertexCount]);
    std::unique_ptr<uint16_t[]> indices(new (std::nothrow) uint16_t[indexCount]);
    if (!vertices || !indices || !indexBuffer) {
        EchoDebugMessage("ERROR: CTileHighlightGraphic - out of memory for %u tiles", unsigned(tileCount));
        m_Vertices.clear();
        return;
    }
    std::copy(m_Vertices.begin(), m_Vertices.end(), vertices.get());
    uint32_t next = 0;
    for (uint32_t k = 0; k < tileCount; ++k) {
        for (uint32_t cellRow = 0; cellRow < 4; ++cellRow) {
            for (uint32_t cellColumn = 0; cellColumn < 4; ++cellColumn) {
                // A row has 5 vertices, so t + 5 is the point in the next row and t + 6 its
                // neighbour. Tile 1, cell row 2, cell column 3 gives t = 25 + 10 + 3 = 38 and the
                // triangles 38, 43, 44 and 44, 39, 38.
                const uint16_t t = uint16_t(HIGHLIGHT_VERTICES_PER_TILE * k + 5 * cellRow + cellColumn);
                const uint16_t cell[6] = {t, uint16_t(t + 5), uint16_t(t + 6), uint16_t(t + 6), uint16_t(t + 1), t};
                std::memcpy(indices.get() + next, cell, sizeof(cell));
                next += 6;
            }
        }
    }

    if (CDrawManager* drawManager = GetDrawManager()) {
        SmartPtr<CUpdateVertexBufferTask> vertexUpload(new (std::nothrow) CUpdateVertexBufferTask(
            vertices.get(), vertexCount * HIGHLIGHT_VERTEX_BYTES, DeleteHighlightVertices, vertexCount,
            vertexBuffer.Get(), 0, 0));
        // From here on the task owns the array. Without a task it stays with the unique_ptr, which
        // frees it on return.
        if (vertexUpload) {
            vertices.release();
            drawManager->AddTask(vertexUpload.Get());
        }
        SmartPtr<CUpdateIndexBufferTask> indexUpload(
            new (std::nothrow) CUpdateIndexBufferTask(indices.get(), indexCount * uint32_t(sizeof(uint16_t)),
                                                      DeleteHighlightIndices, indexCount, indexBuffer.Get(), 0, 0));
        if (indexUpload) {
            indices.release();
            drawManager->AddTask(indexUpload.Get());
        }
    }

    {
        // Buffers and counts are published in one step, so Render cannot pair a new buffer with an
        // old count.
        std::lock_guard<std::mutex> hold(m_BuildLock);
        m_VertexBuffer = vertexBuffer;
        m_IndexBuffer = indexBuffer;
        m_VertexCount = vertexCount;
        m_IndexCount = indexCount;
        m_TriangleCount = HIGHLIGHT_TRIANGLES_PER_TILE * tileCount;
    }
    // The box lets the scene cull the overlay with the ground under it.
    CBoundingBox box;
    box.InitFromMinMax(lowest, highest);
    SetLocalBoundingBox(&box);
    RecalculateBoundingBox();
}

// True for a highlight on the world's own mapper while the cloth map is shown. The null test is
// needed because a missing m_Mapper would otherwise equal a missing world mapper.
bool CTileHighlightGraphic::IsOnClothMap() const
{
    // The world-map view shows the cloth map through the terrain's passes 1
    // (land) and 2 (the rest).
    const int32_t pass = GetTerrainRenderPass();
    return m_Mapper != nullptr && m_Mapper == static_cast<const CSectorMapper*>(GetWorldSectorMapper()) &&
           (pass == 1 || pass == 2);
}

void CTileHighlightGraphic::LookUpEffectHandles(IGFXEffect* effect)
{
    m_HandlesFrom = effect;
    m_Technique.Attach(effect->GetTechniqueByName(HIGHLIGHT_TECHNIQUE));
    m_WorldViewProjMatrix.Attach(effect->GetParameterByName("WorldViewProjMatrix"));
    m_DiffuseTexture.Attach(effect->GetParameterByName("textureTileGraphicDiffuse"));
    m_ClothMapActive.Attach(effect->GetParameterByName("bClothMapActive"));
    m_ClothMapHeight.Attach(effect->GetParameterByName("fClothMapHeight"));
    m_SelectionColour.Attach(effect->GetParameterByName("fTileGraphicSelectionColor"));
}

HRESULT CTileHighlightGraphic::Render(IRenderContext* /*context*/)
{
    // A frame is skipped when the overlay is hidden, or when it was hidden in the last frame and a
    // rebuild is pending. While it stays shown, pending changes do not stop it: it draws whatever
    // buffers it has.
    if (m_Shown == 0 || (m_WasShown == 0 && (m_TilesDirty || m_GeometryDirty))) {
        m_WasShown = m_Shown;
        return S_OK;
    }
    SmartPtr<CVertexBufferWrapper> vertexBuffer;
    SmartPtr<CIndexBufferWrapper> indexBuffer;
    SmartPtr<CTextureWrapper> texture;
    uint32_t vertexCount = 0;
    uint32_t triangleCount = 0;
    {
        // The copies hold references, so a rebuild during the draw cannot free the buffers, and
        // the lock need not be kept for the draw itself.
        std::lock_guard<std::mutex> hold(m_BuildLock);
        vertexBuffer = m_VertexBuffer;
        indexBuffer = m_IndexBuffer;
        texture = m_Texture;
        vertexCount = m_VertexCount;
        triangleCount = m_TriangleCount;
    }
    m_WasShown = m_Shown;
    if (!m_InputLayout || !m_InputLayout->IsLoaded() || !vertexBuffer || !indexBuffer || !texture) {
        return E_FAIL;
    }
    SmartPtr<IGFXEffect> effect;
    if (m_Effect && m_Effect->IsLoaded()) {
        effect.Attach(m_Effect->GetEffectObject());
    }
    // A reload after a device reset makes a new effect object: the handles
    // of the old one would set nothing.
    if (effect && effect.Get() != m_HandlesFrom) {
        LookUpEffectHandles(effect.Get());
    }
    if (!m_Technique) {
        return E_FAIL;
    }
    if (vertexCount < 1) {
        return S_OK;
    }
    CRenderStateManager* states = GetRenderStateManager();
    CDrawManager* drawManager = GetDrawManager();
    if (states == nullptr || drawManager == nullptr) {
        return E_FAIL;
    }
    if (m_WorldViewProjMatrix) {
        m_WorldViewProjMatrix->SetMatrix(states->GetWorldViewProjection());
    }
    if (m_DiffuseTexture && texture) {
        SmartPtr<IGFXTexture> device;
        device.Attach(texture->GetTexture());
        m_DiffuseTexture->SetTexture(device.Get());
    }
    // The effect is shared with the editor's marks, which tint it: the
    // highlight's colour is in its vertices alone.
    if (m_SelectionColour) {
        const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        m_SelectionColour->SetFloatArray(white, 4);
    }
    const bool clothMap = IsOnClothMap();
    // Set to 0 as well as to 1, because the effect is shared and would otherwise keep the value of
    // an earlier draw.
    if (m_ClothMapActive) {
        m_ClothMapActive->SetBool(clothMap ? 1 : 0);
    }
    if (clothMap && m_ClothMapHeight) {
        m_ClothMapHeight->SetFloat(HIGHLIGHT_CLOTH_MAP_HEIGHT);
    }
    drawManager->SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLELIST);
    drawManager->SetInputLayout(m_InputLayout.Get());
    drawManager->SetVertexBuffer(0, vertexBuffer.Get(), 0, HIGHLIGHT_VERTEX_BYTES);
    drawManager->SetIndexBuffer(indexBuffer.Get());
    HRESULT result = m_Technique->Begin(0);
    if (SUCCEEDED(result)) {
        for (uint32_t pass = 0; pass < m_Technique->GetPassCount(); ++pass) {
            IGFXEffectPass* effectPass = m_Technique->GetPass(pass, false);
            if (effectPass == nullptr || FAILED(effectPass->BeginPass())) {
                continue;
            }
            result = drawManager->DrawIndexed(0, 0, vertexCount, triangleCount);
            effectPass->EndPass();
        }
        m_Technique->End();
    }
    return result;
}

CTileHighlightGraphic* CreateTileHighlightGraphic(IRenderContext* context, const char* textureName,
                                                  int32_t heightSource, CSectorMapper* mapper)
{
    if (context == nullptr) {
        EchoDebugMessage("WARNING: CreateTileHighlightGraphic - invalid parameters");
        return nullptr;
    }
    CTileHighlightGraphic* highlight = new (std::nothrow) CTileHighlightGraphic(mapper);
    if (highlight == nullptr) {
        EchoDebugMessage("WARNING: CreateTileHighlightGraphic - failed. out of memory");
        return nullptr;
    }
    // The caller receives this reference. If Initialize fails, Release gives it back, and the node
    // has not been registered by then.
    highlight->AddRef();
    highlight->SetTexture(textureName);
    highlight->SetHeightSource(heightSource);
    if (FAILED(highlight->Initialize(context))) {
        EchoDebugMessage("WARNING: CreateTileHighlightGraphic - failed to initialize");
        highlight->Release();
        return nullptr;
    }
    RegisterSceneNode(highlight);
    return highlight;
}
