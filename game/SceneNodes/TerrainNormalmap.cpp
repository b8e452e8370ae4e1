/*
 * Turns the vertex normals of a terrain sector into a texture and works out the scale and offset
 * for its coordinates. Initialize stores the sector's place in the map grid and derives the
 * texture size, so it has to run before Fill. Fill makes a new texture through CreateTexture,
 * locks it, encodes one normal per texel and unlocks it. CreateTexture leaves its choice of 24 or
 * 32 bits in a process-wide flag, from which Fill takes the texel size.
 */
#include "game/SceneNodes/TerrainNormalmap.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/ResourceManager.h"
#include "game/Map/MapData.h"
#include "game/Map/MapDataRecords.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace
{
std::atomic<uint32_t> g_TerrainNormalmapInstances{0};
// Must match the format of the texture just created, since Fill steps through the locked rows by
// it. Each CreateTexture call sets it anew.
std::atomic<int32_t> g_TerrainNormalmap24Bit{1};

uint8_t EncodeNormalmapChannel(float component)
{
    // Cut towards zero as the shaders expect (0 gives 127), but a normal a
    // little longer than 1 must not wrap round to black.
    const float scaled = (component * 0.5f + 0.5f) * 255.0f;
    // The clamp works on the integer before it is narrowed: a component of 1.01 scales to about
    // 256.3, and 256 cast straight to a byte would be 0.
    return static_cast<uint8_t>(std::clamp(static_cast<int32_t>(scaled), 0, 255));
}
} // namespace

// Bytes are stored z, y, x, which puts x in red and z in blue for these formats; straight up (0,
// 1, 0) becomes 127, 255, 127. With 3 bytes per texel the fourth must stay untouched, as it
// belongs to the next texel or lies past the row.
void EncodeTerrainNormalTexel(const float normal[3], int32_t bytesPerTexel, uint8_t* texel)
{
    texel[0] = EncodeNormalmapChannel(normal[2]);
    texel[1] = EncodeNormalmapChannel(normal[1]);
    texel[2] = EncodeNormalmapChannel(normal[0]);
    if (bytesPerTexel == 4) {
        texel[3] = 255;
    }
}

CTerrainNormalmap::CTerrainNormalmap() : m_InstanceNumber(g_TerrainNormalmapInstances++) {}

CTerrainNormalmap::~CTerrainNormalmap() = default;

int32_t CTerrainNormalmap::Initialize(int32_t sectorX, int32_t sectorZ, int32_t firstColumn, int32_t firstRow,
                                      int32_t gridWidth, int32_t gridHeight, int32_t verticesX, int32_t verticesZ,
                                      int32_t upsampling, float tileRate, int32_t sampleStep)
{
    m_SectorX = sectorX;
    m_SectorZ = sectorZ;
    m_FirstColumn = firstColumn;
    m_FirstRow = firstRow;
    m_GridWidth = gridWidth;
    m_GridHeight = gridHeight;
    m_VerticesX = verticesX;
    m_VerticesZ = verticesZ;
    m_Upsampling = upsampling;
    m_SampleStep = std::max(sampleStep, 1);
    m_TileRate = tileRate;
    // Written as a negated comparison so that a NaN rate is replaced too, not just zero and
    // negative ones.
    if (!(tileRate > 0.0f)) {
        EchoDebugMessage("WARNING: CTerrainNormalmap::Initialize - tile rate %f, 1 used", double(tileRate));
        m_TileRate = 1.0f;
    }
    m_TextureWidth = verticesX;
    m_TextureHeight = verticesZ;
    // Each pass puts one texel between every two neighbours and keeps both ends: 17 vertices
    // become 33, then 65.
    for (int32_t i = 0; i < upsampling; ++i) {
        m_TextureWidth = 2 * m_TextureWidth - 1;
        m_TextureHeight = 2 * m_TextureHeight - 1;
    }
    return 0;
}

HRESULT CTerrainNormalmap::CreateTexture()
{
    GFX_THREAD_ONLY();
    std::string name;
    FormatString(name, "TerrainNormalmap_0_%lu_w%lu_h%lu", static_cast<unsigned long>(m_InstanceNumber),
                 static_cast<unsigned long>(m_TextureWidth), static_cast<unsigned long>(m_TextureHeight));
    AppendUniqueSuffix(name);

    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<IRenderer> renderer;
    if (drawManager != nullptr) {
        renderer.Attach(drawManager->GetRenderer());
    }
    uint32_t format = GFXFMT_A8R8G8B8;
    if (renderer && SUCCEEDED(renderer->CheckDeviceFormat(GFXUSAGE_DYNAMIC, GFXRTYPE_TEXTURE, GFXFMT_R8G8B8))) {
        format = GFXFMT_R8G8B8;
        g_TerrainNormalmap24Bit = 1;
    } else {
        g_TerrainNormalmap24Bit = 0;
    }

    m_Texture = SmartPtr<CTextureWrapper>();
    CResourceManagerRef resources;
    // The sizes are cast to unsigned below, where a negative one would turn into a huge request.
    if (resources.Get() != nullptr && m_TextureWidth > 0 && m_TextureHeight > 0) {
        m_Texture.Attach(resources.Get()->GetUnmanagedTexture(name.c_str(), uint32_t(m_TextureWidth),
                                                              uint32_t(m_TextureHeight), 1, format,
                                                              GFXACCESS_DYNAMIC, true, false));
    }
    if (!m_Texture) {
        EchoDebugMessage("ERROR: CTerrainNormalmap::CreateTexture - no texture '%s' of %ld x %ld, the sector keeps "
                         "its earlier normals",
                         name.c_str(), long(m_TextureWidth), long(m_TextureHeight));
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CTerrainNormalmap::Fill(const CMapData* mapData)
{
    GFX_THREAD_ONLY();
    m_Texture = SmartPtr<CTextureWrapper>();
    if (FAILED(CreateTexture())) {
        return E_FAIL;
    }
    const int32_t bytesPerTexel = g_TerrainNormalmap24Bit.load() != 0 ? 3 : 4;
    SmartPtr<IGFXTexture> device;
    device.Attach(m_Texture->GetTexture());
    if (!device) {
        return E_FAIL;
    }
    GFXLockedRect locked;
    HRESULT hr = device->LockRect(GFXLOCK_WRITE, 0, &locked, nullptr);
    if (FAILED(hr)) {
        return hr;
    }
    // Rows are stepped by the pitch, which may exceed the texels' own bytes: 33 texels of 3 bytes
    // need 99, and a pitch of 100 is fine. A smaller pitch would let a row run into the next.
    if (locked.bits != nullptr && locked.pitch >= bytesPerTexel * m_TextureWidth) {
        static const float UP[3] = {0.0f, 1.0f, 0.0f};
        auto* bits = static_cast<uint8_t*>(locked.bits);
        for (int32_t r = 0; r < m_TextureHeight; ++r) {
            uint8_t* texel = bits + size_t(r) * size_t(locked.pitch);
            const int32_t row = m_FirstRow + r * m_SampleStep;
            for (int32_t c = 0; c < m_TextureWidth; ++c, texel += bytesPerTexel) {
                const int32_t column = m_FirstColumn + c * m_SampleStep;
                const SMapVertex* vertex = nullptr;
                // Texels off the map grid, or without a vertex, get the straight-up normal. The
                // test for negatives has to precede the unsigned casts.
                if (mapData != nullptr && column >= 0 && row >= 0 && column < m_GridWidth && row < m_GridHeight) {
                    vertex = mapData->GetVertex(uint32_t(column), uint32_t(row));
                }
                EncodeTerrainNormalTexel(vertex != nullptr ? vertex->m_Normal : UP, bytesPerTexel, texel);
            }
        }
    }
    // Reached even when no texel was written, because a successful lock has to be paired with an
    // unlock.
    hr = device->UnlockRect(0);
    if (FAILED(hr)) {
        return hr;
    }
    // No mip filter: the texture has its one level only, so there is no
    // level to filter from level 1 or to make below it (asking for it
    // logs an error for every sector each time its normals are filled).
    GFXSurfaceDesc desc;
    // Divides by the width the device reports, which may differ from the one asked for. With 33
    // texels in a width of 64, tile rate 2 and sample step 1, the scale is (32 / 64) / 2 = 0.25
    // and the offset 1 / 128. If the query fails, both keep their earlier values.
    if (SUCCEEDED(device->GetLevelDesc(0, &desc)) && desc.width > 0) {
        const float width = float(desc.width);
        m_CoordScale = (float(m_TextureWidth - 1) / width) / m_TileRate;
        m_CoordOffset = float(m_SampleStep) / (m_TileRate * width);
    }
    return S_OK;
}

// Adds a reference for the caller, who has to release it; null when there is no texture.
CTextureWrapper* CTerrainNormalmap::GetTexture() const
{
    if (m_Texture) {
        m_Texture->AddRef();
    }
    return m_Texture.Get();
}

// Reads 1 until the first CreateTexture has asked the device.
int32_t CTerrainNormalmap::Is24BitAvailable()
{
    return g_TerrainNormalmap24Bit.load();
}
