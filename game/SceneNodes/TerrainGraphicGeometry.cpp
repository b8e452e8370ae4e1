/*
 * Builds a terrain sector's vertex streams, picks its level of detail and draws it. Stream 0 holds
 * flat positions and tiling and is shared by sectors through its name, stream 1 holds the sector's
 * heights, normals and morph data, and stream 2 holds the fog weights. For a frame the sector's
 * own level must be settled before its edges are compared with the neighbours, and both results
 * then choose the index buffers that DrawGeometry submits. Heights from the last fill are kept in
 * memory so the next one can supply both old and new. The normal textures are guarded by their own
 * lock.
 */
#include "game/SceneNodes/TerrainGraphic.h"

#include "engine/BoundingBox.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXInputLayout.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/ResourceManager.h"
#include "engine/SectorMapper.h"
#include "engine/UpdateVertexBufferTask.h"
#include "game/Map/MapData.h"
#include "game/Map/MapDataRecords.h"
#include "game/OrvaneShell.h"
#include "game/SceneNodes/TerrainCreateSectionVBTask.h"
#include "game/SceneNodes/TerrainLODIndices.h"
#include "game/SceneNodes/TerrainLODManager.h"
#include "game/SceneNodes/TerrainNormalmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <set>
#include <string>

namespace
{
// Four floats: x, z, u and v, in the order CreateLocalVertexBuffer writes them. The three sizes
// here are also the strides given to SetVertexBuffer, so they must agree with the input layout.
constexpr uint32_t TERRAIN_LOCAL_VERTEX_BYTES = 16;
constexpr uint32_t TERRAIN_SECTION_VERTEX_BYTES = 28;
constexpr uint32_t TERRAIN_FOG_MORPH_STREAM_BYTES = 4;
// The distance over which every level but the coarsest is used, in world units.
constexpr float TERRAIN_LOD_DISTANCE = 40000.0f;

// One vertex of stream 1.
struct STerrainSectionVertex
{
    float height;
    // The coarsest level whose grid still contains the vertex, stored as a float.
    float vertexLevel;
    // The height the vertex moves towards as the next coarser level takes over.
    float morphTargetHeight;
    float normal[3];
    // The height from the fill before this one; on a first fill it equals height.
    float previousHeight;
};
// Seven floats with no padding. A field added or moved here needs the stride and the offsets in
// the layout below changed with it.
static_assert(sizeof(STerrainSectionVertex) == TERRAIN_SECTION_VERTEX_BYTES);

// The fifth number in each entry is the byte offset within its stream. The two floats at offset 4
// of stream 1 are vertexLevel and morphTargetHeight read as one pair, so those fields must stay
// next to each other.
const GFXInputElement TERRAIN_INPUT_ELEMENTS[] = {
    {GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT2, 0, 0, GFXDECLMETHOD_DEFAULT, 1, 0},
    {GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 0, 8, GFXDECLMETHOD_DEFAULT, 1, 0},
    {GFXDECLUSAGE_POSITION, 1, GFXDECLTYPE_FLOAT1, 1, 0, GFXDECLMETHOD_DEFAULT, 1, 0},
    {GFXDECLUSAGE_TEXCOORD, 1, GFXDECLTYPE_FLOAT2, 1, 4, GFXDECLMETHOD_DEFAULT, 1, 0},
    {GFXDECLUSAGE_NORMAL, 0, GFXDECLTYPE_FLOAT3, 1, 12, GFXDECLMETHOD_DEFAULT, 1, 0},
    {GFXDECLUSAGE_TEXCOORD, 2, GFXDECLTYPE_FLOAT1, 1, 24, GFXDECLMETHOD_DEFAULT, 1, 0},
    {GFXDECLUSAGE_TEXCOORD, 3, GFXDECLTYPE_FLOAT1, 2, 0, GFXDECLMETHOD_DEFAULT, 1, 0},
    GFXInputElementEnd(),
};

// Which shared local buffers have been uploaded, by buffer name: the name
// says everything the contents depend on, and a key made of anything else
// could let two different buffers pass for one.
struct STerrainLocalBuffersFilled
{
    std::mutex lock;
    std::set<std::string> names;
};

STerrainLocalBuffersFilled& TerrainLocalBuffersFilled()
{
    static STerrainLocalBuffersFilled filled;
    return filled;
}

// True when the name was marked before; marked from now on either way.
bool MarkTerrainLocalBufferFilled(const std::string& name)
{
    STerrainLocalBuffersFilled& filled = TerrainLocalBuffersFilled();
    std::lock_guard<std::mutex> hold(filled.lock);
    // The insert reports whether the name was new. Testing and marking happen under one lock, so
    // of two sectors arriving together just one is told to fill the buffer.
    return !filled.names.insert(name).second;
}

// The whole part of a tile rate for a buffer name; a rate from a bad map
// (negative, not a number, huge) must not be converted unchecked.
unsigned long WholeTerrainTileRate(float rate)
{
    // Written as a negated comparison so that a rate that is not a number also ends up here.
    if (!(rate >= 0.0f)) {
        return 0;
    }
    // Converting a float too large for the target type is undefined, hence the cap. A rate of 4.75
    // gives 4.
    return rate < 1.0e9f ? static_cast<unsigned long>(rate) : 1000000000ul;
}

// The sides in the order their edge strips are drawn: +x, -x, -z, +z.
constexpr int32_t TERRAIN_EDGE_DRAW_ORDER[4] = {0, 1, 3, 2};
// The neighbour across each side: +x, -x, +z, -z.
constexpr uint32_t TERRAIN_SIDE_NEIGHBOURS[4] = {4, 3, 6, 1};
} // namespace

// Once the names are cleared, the next CreateLocalVertexBuffer call for each one uploads again.
// Without this, a buffer made anew under a known name would be taken for filled and stay empty.
void CTerrainGraphic::ForgetFilledLocalBuffers()
{
    STerrainLocalBuffersFilled& filled = TerrainLocalBuffersFilled();
    std::lock_guard<std::mutex> hold(filled.lock);
    filled.names.clear();
}

// Gets the input layout and stream 0, and queues the upload if this sector is the first to use the
// buffer's name. An S_OK does not promise a buffer: DrawGeometry tests for one itself.
HRESULT CTerrainGraphic::CreateLocalVertexBuffer()
{
    CResourceManagerRef resources;
    if (resources.Get() == nullptr) {
        EchoDebugMessage("ERROR: CTerrainGraphic::CreateLocalVertexBuffer - no resource manager, sector %ld-%ld has "
                         "no geometry",
                         long(m_SectorX), long(m_SectorZ));
        return E_FAIL;
    }
    if (!m_InputLayout) {
        m_InputLayout.Attach(resources.Get()->GetInputLayout("TerrainInputLayout", TERRAIN_INPUT_ELEMENTS, -1, true,
                                                             true));
    }
    // Two vertices a side are the least that form a cell, and the steps below divide by the count
    // less one.
    if (m_VertexCount <= 0 || m_VerticesX < 2 || m_VerticesZ < 2) {
        return S_OK;
    }
    if (uint32_t(m_VertexCount) > MAX_TERRAIN_LOD_GRID_VERTICES) {
        EchoDebugMessage("ERROR: CTerrainGraphic::CreateLocalVertexBuffer - %ld x %ld vertices cannot be drawn with "
                         "16-bit indices, sector %ld-%ld has no geometry",
                         long(m_VerticesX), long(m_VerticesZ), long(m_SectorX), long(m_SectorZ));
        return E_INVALIDARG;
    }
    const float rateX = GetTerrainTileRateX();
    const float rateZ = GetTerrainTileRateZ();
    std::string name;
    // Sectors that arrive at the same name share one buffer. 289 vertices at a rate of 4 both ways
    // give TerrainLocalVertBuffer_289_4_4.
    FormatString(name, "%s_%lu_%lu_%lu", "TerrainLocalVertBuffer", static_cast<unsigned long>(m_VertexCount),
                 WholeTerrainTileRate(rateX), WholeTerrainTileRate(rateZ));
    const uint32_t bytes = uint32_t(m_VertexCount) * TERRAIN_LOCAL_VERTEX_BYTES;
    if (!m_LocalVertexBuffer) {
        m_LocalVertexBuffer.Attach(resources.Get()->GetVertexBuffer(name.c_str(), bytes, GFXBUFFERACCESS_STATIC, 0,
                                                                    true, true));
    }
    if (!m_LocalVertexBuffer) {
        return S_OK;
    }
    m_LocalVertexBuffer->SetUsedCount(uint32_t(m_VertexCount));
    // The contents are on their way already, so a later sector only needs its reference to the
    // shared buffer.
    if (MarkTerrainLocalBufferFilled(name)) {
        return S_OK;
    }
    std::vector<float> vertices(size_t(m_VertexCount) * 4);
    // A row of n vertices has n - 1 steps: 17 vertices at a rate of 4 advance by 0.25, and the
    // last one lands on 4.
    const float stepU = rateX / float(m_VerticesX - 1);
    const float stepV = rateZ / float(m_VerticesZ - 1);
    // Summed step by step along the row and down the columns, not
    // multiplied: the ground tiling was laid out with these sums.
    float v = 0.0f;
    size_t at = 0;
    for (int32_t r = 0; r < m_VerticesZ; ++r, v += stepV) {
        float u = 0.0f;
        for (int32_t c = 0; c < m_VerticesX; ++c, u += stepU) {
            // Positions are relative to the sector's corner. The height is left out because it
            // comes from stream 1, which is what lets sectors share this buffer.
            vertices[at++] = m_VertexSpacingX * float(c);
            vertices[at++] = m_VertexSpacingZ * float(r);
            vertices[at++] = u;
            vertices[at++] = v;
        }
    }
    if (CDrawManager* drawManager = GetDrawManager()) {
        SmartPtr<CUpdateVertexBufferTask> upload(new (std::nothrow) CUpdateVertexBufferTask(
            vertices.data(), bytes, nullptr, uint32_t(m_VertexCount), m_LocalVertexBuffer.Get(), 0, 0));
        if (upload) {
            m_TasksQueued.Queue(drawManager, upload.Get());
        }
    }
    return S_OK;
}

// Returns 0 when the stream was filled, 1 when there is nothing to build, and the failing HRESULT
// when the fill did not work. The steps after the fill need its results, so their order matters.
int32_t CTerrainGraphic::CreateSectionVertexBuffer()
{
    if (!m_MapData || m_Mapper == nullptr) {
        return 1;
    }
    // Refused (and logged) with the local buffer: nothing to draw it with.
    if (m_VertexCount <= 0 || uint32_t(m_VertexCount) > MAX_TERRAIN_LOD_GRID_VERTICES) {
        return 1;
    }
    m_MinHeight = GetTerrainWaterLevel();
    m_MaxHeight = 0.0f;
    if (!m_SectionVertexBuffer) {
        CResourceManagerRef resources;
        if (resources.Get() != nullptr) {
            std::string name;
            FormatString(name, "%s_%lu", "TerrainSectorVertBuffer", static_cast<unsigned long>(m_InstanceNumber));
            AppendUniqueSuffix(name);
            m_SectionVertexBuffer.Attach(resources.Get()->GetVertexBuffer(
                name.c_str(), uint32_t(m_VertexCount) * TERRAIN_SECTION_VERTEX_BYTES,
                GFXBUFFERACCESS_DYNAMIC_WRITEONLY, 0, true, false));
        }
        // Sized together with the new buffer, because FillSectionVertexBuffer refuses to run with
        // fewer old heights than vertices.
        m_PreviousHeights.assign(size_t(m_VertexCount), 0.0f);
        m_SectionFirstFill = 1;
    }
    const HRESULT hr = FillSectionVertexBuffer(m_SectionFirstFill);
    if (FAILED(hr)) {
        return int32_t(hr);
    }
    // Cleared only after a fill has succeeded, so a retry after a failure still counts as the
    // first fill.
    m_SectionFirstFill = 0;
    if (m_Normalmap && SUCCEEDED(m_Normalmap->Fill(m_MapData.Get()))) {
        TakeNormalTexture(m_Normalmap->GetTexture());
    }
    // Has to follow the fill, which is what finds the lowest and highest point of the sector.
    SetSectorBoundingBox();
    // Makes the next UpdateLevelOfDetail work the level out again instead of returning the stored
    // one.
    m_LODComputed = 0;
    m_SectionReady = 1;
    return 0;
}

// The first texture becomes the current one at once. A later one waits as the next texture with
// the swap marked pending, and replaces any that was already waiting. Attach takes over the
// caller's reference, so the caller must not release it.
void CTerrainGraphic::TakeNormalTexture(CTextureWrapper* texture)
{
    // The render fades from the current normals to the next ones.
    std::lock_guard<std::mutex> hold(m_NormalTextureLock);
    if (!m_NormalTexture) {
        m_NormalTexture.Attach(texture);
        return;
    }
    m_NextNormalTexture.Attach(texture);
    m_SwapPending = 1;
}

// The box is in the sector's own space, from 0 to its size, with the height range of the last
// fill. It needs m_Mapper, which CreateSectionVertexBuffer has checked.
void CTerrainGraphic::SetSectorBoundingBox()
{
    const float sizeX = float(m_TilesPerSectorX) * float(m_TileWidth);
    const float sizeZ = float(m_TilesPerSectorZ) * float(m_TileDepth);
    GFXVector3 minimum = {0.0f, m_MinHeight, 0.0f};
    GFXVector3 maximum = {sizeX, m_MaxHeight, sizeZ};
    // The ground past the map's edge is drawn by the edge sectors' skirts,
    // which the box must hold or the camera culls them.
    const int32_t lastX = m_Mapper->GetSectorsAcross() - 1;
    const int32_t lastZ = m_Mapper->GetSectorsDown() - 1;
    // The four sides are tested separately, since a sector can lie on several edges. On a map one
    // sector wide the box runs from -10 to 11 sector widths, 21 in all.
    if (m_SectorX == 0) {
        minimum.x = -10.0f * sizeX;
    }
    if (m_SectorX == lastX) {
        maximum.x += 10.0f * sizeX;
    }
    if (m_SectorZ == 0) {
        minimum.z = -10.0f * sizeZ;
    }
    if (m_SectorZ == lastZ) {
        maximum.z += 10.0f * sizeZ;
    }
    CBoundingBox box;
    box.InitFromMinMax(minimum, maximum);
    SetLocalBoundingBox(&box);
}

// Writes the whole of stream 1 from the map data and records the height range on the way. With
// firstFill set, the old height is made equal to the new one, so there is no difference to blend
// across.
HRESULT CTerrainGraphic::FillSectionVertexBuffer(int32_t firstFill)
{
    GFX_THREAD_ONLY();
    if (!m_SectionVertexBuffer || !m_SectionVertexBuffer->IsLoaded()) {
        return E_FAIL;
    }
    SmartPtr<IGFXBuffer> buffer;
    buffer.Attach(m_SectionVertexBuffer->GetBuffer());
    const size_t count = size_t(std::max(m_VertexCount, 0));
    // The loops below write count vertices and read as many old heights, so both sizes are checked
    // before the buffer is mapped.
    if (!buffer || buffer->GetSize() < count * TERRAIN_SECTION_VERTEX_BYTES || m_PreviousHeights.size() < count) {
        return E_FAIL;
    }
    void* data = nullptr;
    HRESULT hr = buffer->Map(GFXLOCK_WRITE_DISCARD, &data);
    if (FAILED(hr) || data == nullptr) {
        return FAILED(hr) ? hr : E_FAIL;
    }
    const float waterLevel = GetTerrainWaterLevel();
    auto* vertices = static_cast<STerrainSectionVertex*>(data);
    // Basic mode needs no map vertices: the sector becomes a flat sheet at water level with its
    // normals pointing up.
    if (IsBasicMode()) {
        for (size_t i = 0; i < count; ++i) {
            vertices[i] = STerrainSectionVertex{waterLevel, 0.0f, waterLevel, {0.0f, 1.0f, 0.0f}, 0.0f};
        }
        m_MinHeight = waterLevel;
        m_MaxHeight = waterLevel;
        hr = buffer->Unmap();
        return hr;
    }
    m_MinHeight = m_PreviousHeights.empty() ? 0.0f : m_PreviousHeights[0];
    m_MaxHeight = m_MinHeight;
    size_t i = 0;
    for (int32_t r = 0; r < m_VerticesZ; ++r) {
        for (int32_t c = 0; c < m_VerticesX; ++c, ++i) {
            // Grid positions are offset by the sector's first column and row in the map. A vertex
            // the map does not have gets height 0 and an upward normal.
            const SMapVertex* mapVertex =
                m_MapData->GetVertex(uint32_t(m_FirstVertexColumn + c), uint32_t(m_FirstVertexRow + r));
            STerrainSectionVertex vertex{};
            vertex.height = mapVertex != nullptr ? mapVertex->m_FinalHeight : 0.0f;
            if (mapVertex != nullptr) {
                std::copy(mapVertex->m_Normal, mapVertex->m_Normal + 3, vertex.normal);
            } else {
                vertex.normal[1] = 1.0f;
            }
            // Must be read before m_PreviousHeights[i] is overwritten further down, or the old
            // height would be lost.
            vertex.previousHeight = firstFill != 0 ? vertex.height : m_PreviousHeights[i];
            const int32_t level = int32_t(GetVertexLevel(c, r));
            vertex.vertexLevel = float(level);
            // Border vertices are treated apart from the inner ones because the neighbouring
            // sector draws the same edge and the two must meet without a gap.
            const bool borderX = c == 0 || c == m_VerticesX - 1;
            const bool borderZ = r == 0 || r == m_VerticesZ - 1;
            if (borderX && borderZ) {
                vertex.morphTargetHeight = waterLevel;
            } else if (!borderX && !borderZ) {
                vertex.morphTargetHeight = GetMorphTargetHeight(c, r, level);
            } else {
                // An edge vertex keeps its height, so it meets the neighbour's.
                vertex.morphTargetHeight = vertex.height;
            }
            m_MinHeight = std::min(m_MinHeight, vertex.height);
            m_MaxHeight = std::max(m_MaxHeight, vertex.height);
            // Kept in ordinary memory because the vertex buffer is created write-only and cannot
            // serve as the source of the old heights.
            m_PreviousHeights[i] = vertex.height;
            vertices[i] = vertex;
        }
    }
    return buffer->Unmap();
}

// Tries the coarsest level first and returns the first whose grid steps divide both column and
// row. With steps of 1, 2 and 4, vertex (2, 4) fails at step 4, passes at step 2 and gets level 1,
// while (1, 4) gets level 0.
float CTerrainGraphic::GetVertexLevel(int32_t column, int32_t row) const
{
    if (!m_LODManager) {
        return 0.0f;
    }
    for (int32_t n = int32_t(m_LODManager->GetLevelCount()) - 1; n >= 0; --n) {
        const int32_t stepX = m_LODManager->GetLevelBlockWidth(uint32_t(n)) - 1;
        const int32_t stepZ = m_LODManager->GetLevelBlockHeight(uint32_t(n)) - 1;
        if (stepX > 0 && stepZ > 0 && column % stepX == 0 && row % stepZ == 0) {
            return float(n);
        }
    }
    return 0.0f;
}

// Reads a map height by sector position. Positions outside the sector are pulled back to its
// border, so a morph target never takes heights from beyond it. Requires m_MapData, which
// GetMorphTargetHeight has checked.
float CTerrainGraphic::GetSectorVertexHeight(int32_t column, int32_t row) const
{
    // Only grids whose side is not 2^k + 1 reach past the sector here.
    column = std::clamp(column, 0, std::max(m_VerticesX - 1, 0));
    row = std::clamp(row, 0, std::max(m_VerticesZ - 1, 0));
    const SMapVertex* vertex =
        m_MapData->GetVertex(uint32_t(m_FirstVertexColumn + column), uint32_t(m_FirstVertexRow + row));
    return vertex != nullptr ? vertex->m_FinalHeight : 0.0f;
}

// The target is the height the coarser surface has at this vertex: the average of the two coarse
// vertices at the ends of the edge it lies on. The cases below find out whether that edge runs
// along a row, a column or a diagonal.
float CTerrainGraphic::GetMorphTargetHeight(int32_t column, int32_t row, int32_t vertexLevel) const
{
    if (!m_MapData || !m_LODManager || m_MapData->GetVertex(0, 0) == nullptr) {
        return 0.0f;
    }
    const int32_t levels = int32_t(m_LODManager->GetLevelCount());
    // A vertex of the coarsest level has no coarser surface to move towards.
    if (levels == 0 || vertexLevel < 0 || vertexLevel >= levels - 1) {
        return 0.0f;
    }
    const uint32_t coarse = uint32_t(vertexLevel >= levels - 2 ? levels - 1 : vertexLevel + 1);
    const int32_t dx = m_LODManager->GetLevelBlockWidth(coarse) - 1;
    const int32_t dz = m_LODManager->GetLevelBlockHeight(coarse) - 1;
    // The distance to the coarse vertices on either side is the coarse step less the fine one.
    // Block widths of 3 and 5 mean steps of 2 and 4, so hx is 4 - 3 + 1 = 2.
    const int32_t hx = dx - m_LODManager->GetLevelBlockWidth(uint32_t(vertexLevel)) + 1;
    const int32_t hz = dz - m_LODManager->GetLevelBlockHeight(uint32_t(vertexLevel)) + 1;
    if (dx <= 0 || dz <= 0) {
        return 0.0f;
    }
    // The vertex lies on a coarse row. With a coarse step of 2 and a fine step of 1, vertex (3, 4)
    // takes the average of columns 2 and 4 in row 4.
    if (row % dz == 0) {
        return 0.5f * (GetSectorVertexHeight(column - hx, row) + GetSectorVertexHeight(column + hx, row));
    }
    if (column % dx == 0) {
        return 0.5f * (GetSectorVertexHeight(column, row - hz) + GetSectorVertexHeight(column, row + hz));
    }
    // The blocks' diagonals form a diamond round the centre: the vertex
    // morphs along the diagonal of the coarse cell it lies in.
    const int32_t halfX = m_VerticesX / 2;
    const int32_t halfZ = m_VerticesZ / 2;
    // Two opposite quarters of the sector use the other diagonal. In a 17 by 17 grid with hx and
    // hz of 1, vertex (11, 3) averages (12, 2) and (10, 4), while (3, 3) averages (4, 4) and (2,
    // 2). The change to the coarsest level uses the second diagonal throughout.
    if (((column > halfX && row < halfZ) || (column < halfX && row > halfZ)) && vertexLevel < levels - 2) {
        return 0.5f * (GetSectorVertexHeight(column + hx, row - hz) + GetSectorVertexHeight(column - hx, row + hz));
    }
    return 0.5f * (GetSectorVertexHeight(column + hx, row + hz) + GetSectorVertexHeight(column - hx, row - hz));
}

// Works out the level and the morph value once and then returns the stored level until
// m_LODComputed is cleared. Neighbours call this too, through UpdateEdgeMask, so it may run before
// the sector's own turn.
int32_t CTerrainGraphic::UpdateLevelOfDetail(const float eye[3])
{
    if (m_LODComputed.load() != 0) {
        return m_CurrentLOD;
    }
    const int32_t levels = m_LODManager ? int32_t(m_LODManager->GetLevelCount()) : 0;
    const int32_t coarsest = std::max(levels - 1, 0);
    m_MorphValue = 0.0f;
    const int32_t pass = GetTerrainRenderPass();
    // In these two passes the distance plays no part: the level is the coarsest and the morph
    // value is full.
    if (pass == 1 || pass == 2) {
        m_MorphValue = 1.0f;
        m_CurrentLOD = coarsest;
    } else if (GetFogState() == 0) {
        // Nothing of it is drawn but black: the fewest triangles will do.
        m_CurrentLOD = coarsest;
    } else if (levels < 3 || eye == nullptr) {
        // No band to travel: the distance rule needs a level between the
        // finest and the coarsest.
        m_CurrentLOD = coarsest;
    } else {
        const float dx = eye[0] - m_Centre[0];
        const float dy = eye[1] - m_Centre[1];
        const float dz = eye[2] - m_Centre[2];
        const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        // The distance is split evenly among all levels but the last two. With 5 levels a band is
        // 40000 / 3, about 13333 units, so an eye 20000 away is 1.5 bands out: level 1 with a
        // morph value of 0.5.
        const float band = TERRAIN_LOD_DISTANCE / float(levels - 2);
        const float bands = distance / band;
        // An eye at no real distance (not a number) takes the last band.
        const int32_t level = bands < float(levels - 2) ? int32_t(std::floor(bands)) : levels - 2;
        m_CurrentLOD = level;
        // From the last band on, the level stays at levels - 2 and the morph value stays 0, so
        // distance alone does not select the coarsest level.
        if (level < levels - 2) {
            m_MorphValue = (distance - band * float(level)) / (band * float(level + 1) - band * float(level));
        }
    }
    // Set after level and morph value are both stored, as the flag lets later calls return the
    // level without recomputing it.
    m_LODComputed = 1;
    return m_CurrentLOD;
}

// Finds the sides where the neighbour is coarser and by how many levels. It compares against
// m_CurrentLOD, so this sector's own UpdateLevelOfDetail has to run first.
int32_t CTerrainGraphic::UpdateEdgeMask(const float eye[3])
{
    m_EdgeMask = 0;
    for (int32_t side = 0; side < 4; ++side) {
        m_EdgeDifference[side] = 0;
        ITerrainGraphic* neighbour = m_Neighbours[TERRAIN_SIDE_NEIGHBOURS[side]];
        if (neighbour == nullptr) {
            continue;
        }
        // The neighbour settles its level now if it has not yet done so, with the same eye, so the
        // result does not depend on which sector is handled first.
        const int32_t level = neighbour->UpdateLevelOfDetail(eye);
        // Only the finer side adapts its edge. A neighbour that is equal or finer leaves the bit
        // clear and makes any adjustment itself.
        if (level > m_CurrentLOD) {
            m_EdgeDifference[side] = level - m_CurrentLOD;
            // Bit n stands for side n: coarser neighbours on sides 0 and 2 give 1 | 4 = 5.
            m_EdgeMask |= 1 << side;
        }
    }
    return m_EdgeMask;
}

// Lists the centre buffer first and then a strip for each adapted side. The pointers refer to
// entries owned by the level, so they must not be kept beyond its lifetime.
void CTerrainGraphic::GetGeometryBuffers(std::vector<const STerrainLODIndexBuffer*>& out) const
{
    out.clear();
    const STerrainLODLevel* level = m_LODManager ? m_LODManager->GetLevel(uint32_t(m_CurrentLOD)) : nullptr;
    if (level == nullptr || level->centreBuffers.empty()) {
        return;
    }
    // The edge mask is itself the index of the centre variant. A mask the level has no variant for
    // falls back to variant 0.
    const size_t mask = size_t(m_EdgeMask) < level->centreBuffers.size() ? size_t(m_EdgeMask) : 0;
    out.push_back(&level->centreBuffers[mask]);
    for (int32_t side : TERRAIN_EDGE_DRAW_ORDER) {
        // The strips of a side are stored by level difference, starting at 1, so a difference of 2
        // uses entry 1. A side with no strip for its difference is left out.
        const int32_t k = m_EdgeDifference[side];
        if ((m_EdgeMask & (1 << side)) == 0 || k < 1 || size_t(k) > level->edgeBuffers[side].size()) {
            continue;
        }
        out.push_back(&level->edgeBuffers[side][size_t(k - 1)]);
    }
}

// An empty skip list means that no pass is left out.
HRESULT CTerrainGraphic::DrawGeometry(IGFXEffectTechnique* technique)
{
    return DrawGeometry(technique, {});
}

// Binds the three streams once and then draws each index buffer with each pass that is not
// skipped. Entry n of skip refers to pass n, and passes beyond the end of the list are drawn.
HRESULT CTerrainGraphic::DrawGeometry(IGFXEffectTechnique* technique, const std::vector<uint8_t>& skip)
{
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<IRenderer> renderer;
    if (drawManager != nullptr) {
        renderer.Attach(drawManager->GetRenderer());
    }
    if (!renderer || technique == nullptr || !m_InputLayout || !m_LocalVertexBuffer || !m_SectionVertexBuffer ||
        !m_FogMorphVertexBuffer) {
        return E_FAIL;
    }
    SmartPtr<IGFXInputLayout> layout;
    layout.Attach(m_InputLayout->GetLayout());
    SmartPtr<IGFXBuffer> local;
    local.Attach(m_LocalVertexBuffer->GetBuffer());
    SmartPtr<IGFXBuffer> section;
    section.Attach(m_SectionVertexBuffer->GetBuffer());
    SmartPtr<IGFXBuffer> fogMorph;
    fogMorph.Attach(m_FogMorphVertexBuffer->GetBuffer());
    // The layout reads all three streams: none may be left unbound.
    if (!layout || !local || !section || !fogMorph) {
        return E_FAIL;
    }
    renderer->SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLELIST);
    renderer->SetInputLayout(layout.Get());
    renderer->SetVertexBuffer(0, local.Get(), 0, TERRAIN_LOCAL_VERTEX_BYTES);
    renderer->SetVertexBuffer(1, section.Get(), 0, TERRAIN_SECTION_VERTEX_BYTES);
    renderer->SetVertexBuffer(2, fogMorph.Get(), 0, TERRAIN_FOG_MORPH_STREAM_BYTES);
    std::vector<const STerrainLODIndexBuffer*> buffers;
    GetGeometryBuffers(buffers);
    // Stays S_OK when every buffer or pass is skipped, so success does not mean that something was
    // drawn.
    HRESULT result = S_OK;
    for (const STerrainLODIndexBuffer* entry : buffers) {
        // An index buffer that is still loading is passed over, and the rest of the sector is
        // drawn without it.
        if (!entry->buffer || !entry->buffer->IsLoaded()) {
            continue;
        }
        SmartPtr<IGFXBuffer> indices;
        indices.Attach(entry->buffer->GetBuffer());
        if (!indices) {
            continue;
        }
        renderer->SetIndexBuffer(indices.Get());
        for (uint32_t pass = 0; pass < technique->GetPassCount(); ++pass) {
            if (pass < skip.size() && skip[pass] != 0) {
                continue;
            }
            IGFXEffectPass* effectPass = technique->GetPass(pass, false);
            // EndPass is reached only for a pass that has begun, so the two calls stay paired.
            if (effectPass == nullptr || FAILED(effectPass->BeginPass())) {
                continue;
            }
            result = renderer->DrawIndexed(0, 0, uint32_t(m_VertexCount), uint32_t(entry->triangleCount));
            ++m_DrawCallsCounted;
            effectPass->EndPass();
        }
    }
    return result;
}

// Adds a reference for the caller, who must release it. Doing so under the lock keeps the texture
// from being let go between the read and the AddRef.
CTextureWrapper* CTerrainGraphic::GetNormalTexture() const
{
    std::lock_guard<std::mutex> hold(m_NormalTextureLock);
    if (m_NormalTexture) {
        m_NormalTexture->AddRef();
    }
    return m_NormalTexture.Get();
}

CTextureWrapper* CTerrainGraphic::GetNextNormalTexture() const
{
    std::lock_guard<std::mutex> hold(m_NormalTextureLock);
    if (m_NextNormalTexture) {
        m_NextNormalTexture->AddRef();
    }
    return m_NextNormalTexture.Get();
}

// Read under the lock that TakeNormalTexture holds while it stores the next texture and sets the
// flag, so a pending swap is seen only with its texture in place.
int32_t CTerrainGraphic::IsSwapPending() const
{
    std::lock_guard<std::mutex> hold(m_NormalTextureLock);
    return m_SwapPending;
}

// The fill must run on the graphics thread, so this only queues it. Without a draw manager or
// memory for the task nothing is queued, and the caller is not told.
void CTerrainGraphic::QueueCreateSectionVertexBuffer()
{
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<CTerrainCreateSectionVBTask> task(new (std::nothrow) CTerrainCreateSectionVBTask(this));
    if (drawManager != nullptr && task) {
        m_TasksQueued.Queue(drawManager, task.Get());
    }
}
