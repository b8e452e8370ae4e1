/*
 * Prepares a sector's fog-of-war map, writes one fog weight per terrain vertex into a dynamic
 * vertex buffer, and works out the fade between two fog textures. The map comes first, since its
 * grid size and margins turn a vertex into an index into the tile states. The weight buffer must
 * then exist before it can be updated, and an update maps it afresh and rewrites it whole.
 * Creation and update of the buffer belong to the graphics thread and are queued as tasks, while
 * the fade state is read under a lock.
 */
#include "game/SceneNodes/TerrainGraphic.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/ResourceManager.h"
#include "engine/SectorMapper.h"
#include "game/Map/MapData.h"
#include "game/OrvaneShell.h"
#include "game/SceneNodes/FogOfWarMap.h"
#include "game/SceneNodes/TerrainCreateFogMorphVBTask.h"
#include "game/SceneNodes/TerrainFogDistanceTable.h"
#include "game/SceneNodes/TerrainUpdateFogMorphTask.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <string>

namespace
{
// Within the near distance (tiles) of an explored tile's centre a vertex
// takes its full weight; it fades out towards the far one.
constexpr float TERRAIN_FOG_MORPH_NEAR = 1.5f;
constexpr float TERRAIN_FOG_MORPH_FAR = 2.5f;
// One float per vertex. The fills below write floats through the mapped pointer, so this must stay
// equal to the size of a float.
constexpr uint32_t TERRAIN_FOG_MORPH_VERTEX_BYTES = 4;
} // namespace

// Returns 0 only when the map data or the mapper is missing. A map that could not be allocated or
// initialised still gives 1 and leaves m_FogOfWarMap null, which UpdateFogMorph checks for.
int32_t CTerrainGraphic::CreateFogOfWarMap()
{
    if (!m_MapData || m_Mapper == nullptr) {
        return 0;
    }
    // Let go before anything can fail, so no path below leaves an earlier map in place.
    m_FogOfWarMap = SmartPtr<CFogOfWarMap>();
    // "NOFOG": the sector shows as seen, and no map is made.
    if (IsFogDisabled()) {
        SetFogOfWarEnabled(0);
        m_FogState = 2;
        return 1;
    }
    SmartPtr<CFogOfWarMap> map(new (std::nothrow) CFogOfWarMap());
    if (!map) {
        EchoDebugMessage("ERROR: CTerrainGraphic::CreateFogOfWarMap - no memory for the fog-of-war map of sector "
                         "%ld-%ld",
                         long(m_SectorX), long(m_SectorZ));
        return 1;
    }
    // The map's size in tiles: the fog grid's cells past it keep 0.
    if (FAILED(map->Initialize(&m_Mapper, m_SectorX, m_SectorZ, int32_t(m_MapData->GetTileVertsX()),
                               int32_t(m_MapData->GetTileVertsY()), m_Mapper->GetMapWidth(),
                               m_Mapper->GetMapHeight(), m_TilesPerSectorX, m_TilesPerSectorZ, m_TileWidth,
                               m_TileDepth, GetTerrainTileRateX(), 0))) {
        return 1;
    }
    // Kept only after Initialize has succeeded, together with the grid size and margins read from
    // it. UpdateFogMorph indexes the tile states with these numbers, so they must come from the
    // same map.
    m_FogOfWarMap = map;
    m_FogGridWidth = map->GetGridWidth();
    m_FogGridHeight = map->GetGridHeight();
    m_FogMarginX = map->GetMarginX();
    m_FogMarginY = map->GetMarginY();
    return 1;
}

void CTerrainGraphic::TakeFogDistanceTable()
{
    if (!m_MapData) {
        return;
    }
    // The table depends on the vertices per tile in both directions. UpdateFogMorph compares those
    // counts again before it trusts a position in the table.
    m_FogDistances =
        GetTerrainFogDistanceTable(int32_t(m_MapData->GetTileVertsX()), int32_t(m_MapData->GetTileVertsY()));
}

// Makes the weight stream if it is not there yet and sets every weight to 0. A sector without
// vertices counts as done; a buffer that is missing, not loaded or too small is a failure.
int32_t CTerrainGraphic::CreateFogMorphVertexBuffer()
{
    GFX_THREAD_ONLY();
    if (m_VertexCount <= 0) {
        return S_OK;
    }
    const uint32_t bytes = uint32_t(m_VertexCount) * TERRAIN_FOG_MORPH_VERTEX_BYTES;
    if (!m_FogMorphVertexBuffer) {
        CResourceManagerRef resources;
        if (resources.Get() != nullptr) {
            std::string name;
            FormatString(name, "%s_%lu", "TerrainFogMorphVertBuffer", static_cast<unsigned long>(m_InstanceNumber));
            AppendUniqueSuffix(name);
            m_FogMorphVertexBuffer.Attach(resources.Get()->GetVertexBuffer(
                name.c_str(), bytes, GFXBUFFERACCESS_DYNAMIC_WRITEONLY, 0, true, false));
        }
        if (!m_FogMorphVertexBuffer) {
            return E_FAIL;
        }
        m_FogMorphVertexBuffer->SetUsedCount(uint32_t(m_VertexCount));
    }
    // The wrapper stays held on this failure, so a later call carries on from here and does not
    // make a second buffer.
    if (!m_FogMorphVertexBuffer->IsLoaded()) {
        return E_FAIL;
    }
    SmartPtr<IGFXBuffer> buffer;
    buffer.Attach(m_FogMorphVertexBuffer->GetBuffer());
    // The fill below writes exactly this many bytes, so a smaller buffer must be refused before it
    // is mapped.
    if (!buffer || buffer->GetSize() < bytes) {
        return E_FAIL;
    }
    void* data = nullptr;
    const HRESULT hr = buffer->Map(GFXLOCK_WRITE_DISCARD, &data);
    if (FAILED(hr) || data == nullptr) {
        return FAILED(hr) ? hr : E_FAIL;
    }
    std::fill_n(static_cast<float*>(data), size_t(m_VertexCount), 0.0f);
    return buffer->Unmap();
}

int32_t CTerrainGraphic::UpdateFogMorph()
{
    // Stands in when there is no fog map. It is static so that the reference passed on has
    // something lasting to refer to.
    static const std::vector<uint8_t> noStates;
    return UpdateFogMorph(m_FogOfWarMap ? m_FogOfWarMap->GetTileStates() : noStates);
}

// Gives a vertex weight 1 when its own tile is explored. Otherwise it takes the largest weight
// that an explored neighbour tile earns by its distance, or 0 when none is near enough.
int32_t CTerrainGraphic::UpdateFogMorph(const std::vector<uint8_t>& tileStates)
{
    GFX_THREAD_ONLY();
    if (!m_FogMorphVertexBuffer || !m_FogMorphVertexBuffer->IsLoaded()) {
        return E_FAIL;
    }
    // The stream is made only for a sector with map data: without it now,
    // the sector let go of its resources and draws nothing any more. A
    // failure here would keep the task queued for ever.
    if (!m_MapData || !m_FogOfWarMap) {
        return 0;
    }
    SmartPtr<IGFXBuffer> buffer;
    buffer.Attach(m_FogMorphVertexBuffer->GetBuffer());
    // A negative count becomes 0 here; cast directly to size_t it would turn into a huge number.
    const size_t count = size_t(std::max(m_VertexCount, 0));
    if (!buffer || buffer->GetSize() < count * TERRAIN_FOG_MORPH_VERTEX_BYTES) {
        return E_FAIL;
    }
    void* data = nullptr;
    const HRESULT hr = buffer->Map(GFXLOCK_WRITE_DISCARD, &data);
    if (FAILED(hr) || data == nullptr) {
        return FAILED(hr) ? hr : E_FAIL;
    }
    auto* weights = static_cast<float*>(data);
    // A discarding map does not hand back the old contents, so the buffer is cleared first. Basic
    // mode then unmaps it with all weights at 0.
    std::fill_n(weights, count, 0.0f);
    if (IsBasicMode()) {
        return buffer->Unmap();
    }
    const int32_t vertsX = int32_t(m_MapData->GetTileVertsX());
    const int32_t vertsZ = int32_t(m_MapData->GetTileVertsY());
    const STerrainFogDistanceTable* table = m_FogDistances.get();
    // Positions in the table are counted with its own row length, so a table made for other tile
    // sizes would give wrong distances. Without a fitting table, only vertices on explored tiles
    // get a weight.
    const bool tableFits = table != nullptr && table->verticesX == std::max(vertsX, 1) &&
                           table->verticesZ == std::max(vertsZ, 1);
    // Cells outside the fog grid, or past the end of a short state list, count as unexplored. The
    // neighbour search relies on this at the edges of the grid.
    auto explored = [&](int32_t column, int32_t row) {
        if (column < 0 || row < 0 || column >= m_FogGridWidth || row >= m_FogGridHeight) {
            return false;
        }
        const size_t at = size_t(row) * size_t(m_FogGridWidth) + size_t(column);
        return at < tileStates.size() && tileStates[at] != 0;
    };
    // The tile of a vertex from the sector's own span: equal to the vertex
    // over (vertices per tile - 1), and sound when a tile has one vertex.
    const int32_t spanX = std::max(m_VerticesX - 1, 1);
    const int32_t spanZ = std::max(m_VerticesZ - 1, 1);
    size_t i = 0;
    for (int32_t r = 0; r < m_VerticesZ; ++r) {
        // With 4 tiles and 17 vertices the span is 16: row 5 gives 5 * 4 / 16 = 1, and the last
        // row, 16, gives 4, the first tile past the sector. The margin is added because the fog
        // grid begins before the sector's own tiles.
        const int32_t tileRow = m_FogMarginY + r * m_TilesPerSectorZ / spanZ;
        // The vertex's place inside its tile. With 5 vertices per tile, row 5 gives 1 and row 16
        // gives 0, since a shared border row counts as the start of the next tile.
        const int32_t subRow = vertsZ > 1 ? r % (vertsZ - 1) : 0;
        for (int32_t c = 0; c < m_VerticesX && i < count; ++c, ++i) {
            const int32_t tileColumn = m_FogMarginX + c * m_TilesPerSectorX / spanX;
            if (explored(tileColumn, tileRow)) {
                weights[i] = 1.0f;
                continue;
            }
            if (!tableFits) {
                continue;
            }
            const int32_t subColumn = vertsX > 1 ? c % (vertsX - 1) : 0;
            const int32_t position = subRow * table->verticesX + subColumn;
            float weight = 0.0f;
            // Starts at 1 because the vertex's own tile was tested above, and stops at weight 1,
            // which no other neighbour can raise.
            for (int32_t k = 1; k < TERRAIN_FOG_NEIGHBOURS && weight < 1.0f; ++k) {
                if (!explored(tileColumn + TERRAIN_FOG_NEIGHBOUR_OFFSETS[k][0],
                              tileRow + TERRAIN_FOG_NEIGHBOUR_OFFSETS[k][1])) {
                    continue;
                }
                const float d = table->GetDistance(position, k);
                if (d < TERRAIN_FOG_MORPH_NEAR) {
                    weight = 1.0f;
                } else if (d < TERRAIN_FOG_MORPH_FAR) {
                    // Falls in a straight line across the band: a distance of 1.75 gives 0.75 and
                    // 2.25 gives 0.25. Taking the maximum makes the order of the neighbours
                    // irrelevant.
                    const float w =
                        1.0f - (d - TERRAIN_FOG_MORPH_NEAR) / (TERRAIN_FOG_MORPH_FAR - TERRAIN_FOG_MORPH_NEAR);
                    weight = std::max(weight, w);
                }
            }
            weights[i] = weight;
        }
    }
    return buffer->Unmap();
}

// The lock keeps time and length from being read halfway through a change made under it.
float CTerrainGraphic::GetFogFadeValue() const
{
    std::lock_guard<std::mutex> hold(m_FogTextureLock);
    return GetTerrainFogFadeValue(m_FogFadeTime, m_FogFadeLength);
}

// Hands out both textures and the fade value from one hold of the lock, so they belong to the same
// moment. When it returns false the output arguments are left unchanged.
bool CTerrainGraphic::GetFogFade(SmartPtr<CTextureWrapper>& current, SmartPtr<CTextureWrapper>& next,
                                 float& value) const
{
    std::lock_guard<std::mutex> hold(m_FogTextureLock);
    if (m_FogFadeActive == 0 || !m_FogTexture || !m_NextFogTexture) {
        return false;
    }
    current = m_FogTexture;
    next = m_NextFogTexture;
    value = GetTerrainFogFadeValue(m_FogFadeTime, m_FogFadeLength);
    return true;
}

// Any of the three pointers may be null, and that layer is then left out.
void CTerrainGraphic::GetFogLayerOffsets(float first[2], float second[2], float third[2]) const
{
    float* out[3] = {first, second, third};
    for (int32_t layer = 0; layer < 3; ++layer) {
        if (out[layer] != nullptr) {
            out[layer][0] = m_FogLayerOffsets[layer][0];
            out[layer][1] = m_FogLayerOffsets[layer][1];
        }
    }
}

// The leading :: picks the free function; without it the method would call itself.
void CTerrainGraphic::ResetTerrainFogDistanceTable()
{
    ::ResetTerrainFogDistanceTable();
}

void CTerrainGraphic::QueueCreateFogMorphVertexBuffer()
{
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<CTerrainCreateFogMorphVBTask> task(new (std::nothrow) CTerrainCreateFogMorphVBTask(this));
    if (drawManager != nullptr && task) {
        m_TasksQueued.Queue(drawManager, task.Get());
    }
}

// Does nothing when there is no draw manager or no memory for the task. The update fails while the
// weight buffer is missing or not loaded, so the buffer's creation has to come first.
void CTerrainGraphic::QueueUpdateFogMorph()
{
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<CTerrainUpdateFogMorphTask> task(new (std::nothrow) CTerrainUpdateFogMorphTask(this));
    if (drawManager != nullptr && task) {
        m_TasksQueued.Queue(drawManager, task.Get());
    }
}

// Eases in and out along half a sine wave. A quarter of the way through gives about 0.15, halfway
// gives 0.5, and the end gives 1.
float GetTerrainFogFadeValue(float fadeTime, float fadeLength)
{
    // A fade of no length is over at once.
    if (!(fadeLength > 0.0f)) {
        // The negated test also brings a length that is not a number here, and keeps the division
        // below from dividing by zero.
        return 1.0f;
    }
    const float pi = std::numbers::pi_v<float>;
    // Held at its end past the length: the curve falls again beyond it.
    const float time = std::clamp(fadeTime, 0.0f, fadeLength);
    return (std::sin(time / fadeLength * pi - pi / 2.0f) + 1.0f) / 2.0f;
}
