#include "game/SceneNodes/TerrainGraphic.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/ResourceManager.h"
#include "game/Map/MapData.h"
#include "game/Map/MapDataRecords.h"
#include "game/OrvaneShell.h"
#include "game/SceneNodes/TerrainCalcTexturesTask.h"
#include "game/SceneNodes/TerrainTextureSet.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace
{
constexpr uint8_t TERRAIN_BLEND_ALPHA = 220;
// Box filter, mirrored in u and v; the source level "default", the top one.
constexpr uint32_t TERRAIN_BLEND_FILTER = 0x70;
constexpr uint32_t TERRAIN_BLEND_FILTER_SOURCE = 0xFFFFFFFFu;

// Summed weights above 1 (overlapping layers of a bad map) stay white
// rather than wrap round to a faint colour.
uint8_t TerrainBlendChannelByte(float sum)
{
    if (!(sum > 0.0f)) {
        return 0;
    }
    return static_cast<uint8_t>(static_cast<int32_t>(std::min(sum, 1.0f) * 255.0f));
}

// The (index, weight) pairs a vertex really carries.
size_t TerrainBlendPairCount(const SMapVertex& vertex)
{
    return std::min<size_t>(vertex.m_BlendCount, vertex.m_Blend.size() / 2);
}

// What the calculation needs of one entry, copied under the texture lock.
struct STerrainBlendEntry
{
    uint8_t channel = 0;
    uint8_t blendMap = 0;
    std::string fileName;
};
} // namespace

void CTerrainGraphic::CollectSectorTextures()
{
    if (IsBasicMode() || !m_MapData || m_MapData->GetVertex(0, 0) == nullptr) {
        return;
    }
    const int32_t names = m_MapData->GetNumTextureLayers();
    if (names <= 0) {
        return;
    }
    const int32_t columns = int32_t(m_MapData->GetVertexColumns());
    const int32_t rows = int32_t(m_MapData->GetVertexRows());
    // The sector's vertices and one more on each side the map has, as the
    // blend of an edge vertex takes its neighbours' textures.
    const int32_t firstColumn = std::max(m_FirstVertexColumn - 1, 0);
    const int32_t lastColumn = std::min(m_FirstVertexColumn + m_VerticesX, columns - 1);
    const int32_t firstRow = std::max(m_FirstVertexRow - 1, 0);
    const int32_t lastRow = std::min(m_FirstVertexRow + m_VerticesZ, rows - 1);

    int32_t uses[MAX_TERRAIN_TEXTURES] = {};
    int32_t badIndex = -1;
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        for (int32_t column = firstColumn; column <= lastColumn; ++column) {
            const SMapVertex* vertex = m_MapData->GetVertex(uint32_t(column), uint32_t(row));
            if (vertex == nullptr) {
                break;
            }
            for (size_t k = 0; k < TerrainBlendPairCount(*vertex); ++k) {
                const uint8_t index = vertex->m_Blend[2 * k];
                if (index < MAX_TERRAIN_TEXTURES) {
                    ++uses[index];
                } else {
                    badIndex = index;
                }
            }
        }
    }
    if (badIndex >= 0) {
        EchoDebugMessage("WARNING: CTerrainGraphic::CollectSectorTextures - sector %ld-%ld: terrain texture index "
                         "%ld is not below %ld, its weights are ignored",
                         long(m_SectorX), long(m_SectorZ), long(badIndex), long(MAX_TERRAIN_TEXTURES));
    }

    std::lock_guard<std::mutex> hold(m_TextureLock);
    for (int32_t t = 0; t < MAX_TERRAIN_TEXTURES; ++t) {
        if (uses[t] == 0 || m_TerrainIndexMap[t] >= 0) {
            continue;
        }
        if (t >= names) {
            EchoDebugMessage("WARNING: CTerrainGraphic::CollectSectorTextures - sector %ld-%ld: terrain texture "
                             "index %ld has no name (the map lists %ld), its weights are ignored",
                             long(m_SectorX), long(m_SectorZ), long(t), long(names));
            continue;
        }
        const size_t n = m_SectorTextures.size();
        // The set draws 30 ground textures: a sector's ground meeting more
        // draws the first 30 and leaves the weights of the others out.
        if (n >= size_t(CTerrainTextureSet::MAX_GROUND_TEXTURES)) {
            const char* skipped = m_MapData->GetTextureLayerName(t);
            EchoDebugMessage("WARNING: CTerrainGraphic::CollectSectorTextures - sector %ld-%ld: more than %ld "
                             "ground textures, '%s' (terrain texture index %ld) is left out",
                             long(m_SectorX), long(m_SectorZ), long(CTerrainTextureSet::MAX_GROUND_TEXTURES),
                             skipped != nullptr ? skipped : "", long(t));
            continue;
        }
        SSectorTextureEntry entry;
        entry.terrainTextureIndex = uint8_t(t);
        entry.channel = uint8_t(n % 3);
        entry.blendMap = uint8_t(n / 3);
        const char* name = m_MapData->GetTextureLayerName(t);
        entry.fileName = name != nullptr ? name : "";
        m_SectorTextures.push_back(std::move(entry));
        m_TerrainIndexMap[t] = int32_t(n);
    }
}

int32_t CTerrainGraphic::CalcTextures()
{
    GFX_THREAD_ONLY();
    if (IsBasicMode()) {
        return 0;
    }
    if (!m_MapData || m_MapData->GetVertex(0, 0) == nullptr) {
        return 1;
    }
    std::vector<STerrainBlendEntry> entries;
    int32_t indexMap[MAX_TERRAIN_TEXTURES];
    {
        std::lock_guard<std::mutex> hold(m_TextureLock);
        for (const SSectorTextureEntry& entry : m_SectorTextures) {
            entries.push_back({entry.channel, entry.blendMap, entry.fileName});
        }
        std::copy(m_TerrainIndexMap, m_TerrainIndexMap + MAX_TERRAIN_TEXTURES, indexMap);
    }
    const int32_t blendMaps =
        std::min(int32_t(entries.size() + 2) / 3, int32_t(CTerrainTextureSet::MAX_BLEND_TEXTURES));
    const size_t texels = size_t(std::max(m_VerticesX, 0)) * size_t(std::max(m_VerticesZ, 0));
    // Red, green and blue sums of every texel of every blend map.
    std::vector<float> sums(size_t(blendMaps) * texels * 3, 0.0f);
    size_t texel = 0;
    for (int32_t r = 0; r < m_VerticesZ; ++r) {
        for (int32_t c = 0; c < m_VerticesX; ++c, ++texel) {
            const SMapVertex* vertex =
                m_MapData->GetVertex(uint32_t(m_FirstVertexColumn + c), uint32_t(m_FirstVertexRow + r));
            if (vertex == nullptr) {
                continue;
            }
            for (size_t k = 0; k < TerrainBlendPairCount(*vertex); ++k) {
                const uint8_t index = vertex->m_Blend[2 * k];
                if (index >= MAX_TERRAIN_TEXTURES) {
                    continue;
                }
                // A texture without an entry has no channel: its weight
                // belongs to no other texture.
                const int32_t e = indexMap[index];
                if (e < 0 || size_t(e) >= entries.size() || entries[size_t(e)].blendMap >= blendMaps) {
                    continue;
                }
                const STerrainBlendEntry& entry = entries[size_t(e)];
                sums[(size_t(entry.blendMap) * texels + texel) * 3 + entry.channel] +=
                    float(vertex->m_Blend[2 * k + 1]) / 255.0f;
            }
        }
    }

    SmartPtr<CTerrainTextureSet> next(new (std::nothrow) CTerrainTextureSet());
    if (!next) {
        EchoDebugMessage("ERROR: CTerrainGraphic::CalcTextures - no memory for the texture set of sector %ld-%ld",
                         long(m_SectorX), long(m_SectorZ));
        return E_OUTOFMEMORY;
    }
    for (size_t j = 0; j < entries.size() && j < size_t(CTerrainTextureSet::MAX_GROUND_TEXTURES); ++j) {
        next->LoadGroundTexture(entries[j].fileName.c_str(), int32_t(j));
    }
    {
        // The entries answer the tile queries with the textures just loaded.
        std::lock_guard<std::mutex> hold(m_TextureLock);
        for (size_t j = 0; j < entries.size() && j < m_SectorTextures.size(); ++j) {
            m_SectorTextures[j].texture.Reset(next->GetGroundTexture(int32_t(j), 0));
        }
    }

    // Any failed lock keeps the task queued, so that no layer stays missing.
    HRESULT result = S_OK;
    CResourceManagerRef resources;
    CDrawManager* drawManager = GetDrawManager();
    for (int32_t b = 0; b < blendMaps && resources.Get() != nullptr; ++b) {
        std::string name;
        FormatString(name, "BlendTex_%lu_TerrainGfx_%lu_w%lu_h%lu", static_cast<unsigned long>(b),
                     static_cast<unsigned long>(m_InstanceNumber), static_cast<unsigned long>(m_VerticesX),
                     static_cast<unsigned long>(m_VerticesZ));
        AppendUniqueSuffix(name);
        SmartPtr<CTextureWrapper> texture;
        texture.Attach(resources.Get()->GetUnmanagedTexture(name.c_str(), uint32_t(m_VerticesX),
                                                            uint32_t(m_VerticesZ), 1, GFXFMT_A8R8G8B8,
                                                            GFXACCESS_MANAGED, true, false));
        SmartPtr<IGFXTexture> device;
        if (texture) {
            device.Attach(texture->GetTexture());
        }
        if (!device) {
            continue;
        }
        GFXLockedRect locked;
        HRESULT hr = device->LockRect(GFXLOCK_WRITE, 0, &locked, nullptr);
        if (FAILED(hr)) {
            result = hr;
            continue;
        }
        if (locked.bits != nullptr && locked.pitch >= 4 * m_VerticesX) {
            const float* sum = sums.data() + size_t(b) * texels * 3;
            for (int32_t r = 0; r < m_VerticesZ; ++r) {
                uint8_t* out = static_cast<uint8_t*>(locked.bits) + size_t(r) * size_t(locked.pitch);
                for (int32_t c = 0; c < m_VerticesX; ++c, sum += 3, out += 4) {
                    out[0] = TerrainBlendChannelByte(sum[2]);
                    out[1] = TerrainBlendChannelByte(sum[1]);
                    out[2] = TerrainBlendChannelByte(sum[0]);
                    out[3] = TERRAIN_BLEND_ALPHA;
                }
            }
        }
        hr = device->UnlockRect(0);
        if (FAILED(hr)) {
            result = hr;
            continue;
        }
        if (drawManager != nullptr) {
            drawManager->FilterTexture(texture.Get(), TERRAIN_BLEND_FILTER_SOURCE, TERRAIN_BLEND_FILTER);
        }
        next->SetBlendTexture(texture.Get(), b);
        GFXSurfaceDesc desc;
        const float rateX = GetTerrainTileRateX();
        if (b == 0 && SUCCEEDED(device->GetLevelDesc(0, &desc)) && desc.width > 0 && rateX != 0.0f) {
            const float width = float(desc.width);
            m_BlendCoordScale = (float(m_VerticesX) - 0.5f) / (width * rateX);
            m_BlendCoordOffset = 0.5f / (rateX * width);
        }
    }

    std::lock_guard<std::mutex> hold(m_NormalTextureLock);
    if (!m_TextureSet) {
        m_TextureSet = next;
        m_NextTextureSet = SmartPtr<CTerrainTextureSet>();
    } else {
        // The render fades to it once the terrain change allows.
        m_NextTextureSet = next;
        m_SwapPending = 1;
    }
    return int32_t(result);
}

void CTerrainGraphic::SwapPendingTextures()
{
    std::lock_guard<std::mutex> hold(m_NormalTextureLock);
    if (m_NextNormalTexture) {
        m_NormalTexture = std::move(m_NextNormalTexture);
    }
    if (m_NextTextureSet) {
        m_TextureSet = std::move(m_NextTextureSet);
    }
    m_SwapPending = 0;
}

CTextureWrapper* CTerrainGraphic::GetTileGroundTexture(int32_t column, int32_t row) const
{
    if (IsBasicMode() || !m_MapData || m_MapData->GetVertex(0, 0) == nullptr) {
        return nullptr;
    }
    const int64_t vertsX = m_MapData->GetTileVertsX();
    const int64_t vertsZ = m_MapData->GetTileVertsY();
    // The vertex in the middle of the tile.
    const int64_t vx = int64_t(m_FirstVertexColumn) + int64_t(column) * (vertsX - 1) + vertsX / 2;
    const int64_t vz = int64_t(m_FirstVertexRow) + int64_t(row) * (vertsZ - 1) + vertsZ / 2;
    if (vx < 0 || vz < 0 || vx >= int64_t(m_MapData->GetVertexColumns()) ||
        vz >= int64_t(m_MapData->GetVertexRows())) {
        return nullptr;
    }
    const SMapVertex* vertex = m_MapData->GetVertex(uint32_t(vx), uint32_t(vz));
    if (vertex == nullptr || TerrainBlendPairCount(*vertex) == 0) {
        return nullptr;
    }
    size_t heaviest = 0;
    for (size_t k = 1; k < TerrainBlendPairCount(*vertex); ++k) {
        if (vertex->m_Blend[2 * k + 1] > vertex->m_Blend[2 * heaviest + 1]) {
            heaviest = k;
        }
    }
    const uint8_t index = vertex->m_Blend[2 * heaviest];
    std::lock_guard<std::mutex> hold(m_TextureLock);
    if (index >= MAX_TERRAIN_TEXTURES || m_TerrainIndexMap[index] < 0 ||
        size_t(m_TerrainIndexMap[index]) >= m_SectorTextures.size()) {
        return nullptr;
    }
    CTextureWrapper* texture = m_SectorTextures[size_t(m_TerrainIndexMap[index])].texture.Get();
    if (texture != nullptr) {
        texture->AddRef();
    }
    return texture;
}

CTerrainTextureSet* CTerrainGraphic::GetTextureSet() const
{
    std::lock_guard<std::mutex> hold(m_NormalTextureLock);
    if (m_TextureSet) {
        m_TextureSet->AddRef();
    }
    return m_TextureSet.Get();
}

CTerrainTextureSet* CTerrainGraphic::GetNextTextureSet() const
{
    std::lock_guard<std::mutex> hold(m_NormalTextureLock);
    if (m_NextTextureSet) {
        m_NextTextureSet->AddRef();
    }
    return m_NextTextureSet.Get();
}

int32_t CTerrainGraphic::GetSectorTextureCount() const
{
    std::lock_guard<std::mutex> hold(m_TextureLock);
    return int32_t(m_SectorTextures.size());
}

void CTerrainGraphic::QueueCalcTextures()
{
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<CTerrainCalcTexturesTask> task(new (std::nothrow) CTerrainCalcTexturesTask(this));
    if (drawManager != nullptr && task) {
        m_TasksQueued.Queue(drawManager, task.Get());
    }
}
