/*
 * Builds two small textures for one terrain sector: a grid of passable and impassable points, and
 * a tint per map tile taken from the terrain's colours. Each create method drops the old texture,
 * asks the resource manager for a new one and goes straight on to its fill method. A fill locks
 * the texture, writes it row by row, unlocks it and then has the draw manager filter it. Creating
 * and filling belong on the graphics thread, so the queue methods wrap this object in a task and
 * hand that to the draw manager instead.
 */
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
#include "engine/Renderer/IRenderer.h"
#include "engine/ResourceManager.h"
#include "game/Defs/Terrain/TerrainSubTypeData.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeEnvironmentData.h"
#include "game/Map/MapData.h"
#include "game/SceneNodes/CreatePassableTerrainMapTask.h"
#include "game/SceneNodes/FogOfWarMap.h"
#include "game/SceneNodes/TerrainEnvironmentMapTask.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace
{
// Texels along each side, whatever the sector's size or tile count, so a larger sector is sampled
// more coarsely.
constexpr int32_t TERRAIN_PASSABLE_MAP_SIZE = 128;
// Box filter, mirrored in u and v; the source level "default", the top one.
constexpr uint32_t TERRAIN_MAP_FILTER = 0x70;
constexpr uint32_t TERRAIN_MAP_FILTER_SOURCE = 0xFFFFFFFFu;

// A colour a little past 1 (a strength or colour out of range) stays white
// rather than wrap round to black.
uint8_t TerrainEnvironmentChannelByte(float channel)
{
    // Written as a negated test so that NaN also ends as 0 and never reaches the integer cast.
    if (!(channel > 0.0f)) {
        return 0;
    }
    // The cast cuts off the fraction: 0.5 gives 127.5 and is stored as 127, and only a channel of
    // 1 or more reaches 255.
    return static_cast<uint8_t>(static_cast<int32_t>(std::min(channel, 1.0f) * 255.0f));
}

// The tint of one map tile: white without a terrain type or colour data,
// else white moved towards the sub-type's colour, or the environment's.
void GetTerrainEnvironmentTint(const CMapData& map, uint32_t x, uint32_t z, float strength, float out[3])
{
    // White goes in first, so each early return below leaves a neutral tint behind.
    out[0] = out[1] = out[2] = 1.0f;
    SmartPtr<CTerrainType> type;
    type.Attach(map.GetTileTerrainType(x, z));
    if (!type) {
        return;
    }
    const float* colour = nullptr;
    SmartPtr<CTerrainSubTypeData> subType;
    const int32_t subTypeIndex = map.GetTileTerrainSubTypeIndex(x, z);
    // A negative index means the tile has no sub-type, and the environment is asked for its colour
    // instead.
    if (subTypeIndex >= 0) {
        subType.Attach(type->GetSubTerrainEntry(subTypeIndex));
    }
    // Held outside the branch because the colour pointer refers to data obtained from this object
    // and is still read in the loop at the end.
    SmartPtr<CTerrainTypeEnvironmentData> environment;
    // A sub-type that exists decides alone: if its colour is null the tile stays white and the
    // environment is not consulted.
    if (subType) {
        colour = subType->GetClothMapColor();
    } else {
        environment.Attach(type->GetEnvironmentData(map.GetTileEnvironment(x, z)));
        if (environment) {
            colour = environment->GetClothMapColor();
        }
    }
    if (colour == nullptr) {
        return;
    }
    for (int32_t channel = 0; channel < 3; ++channel) {
        // With strength 0.25 and a channel of 0.2 this gives 0.75 + 0.05 = 0.8; strength 0 leaves
        // white and strength 1 gives the colour itself.
        out[channel] = (1.0f - strength) + strength * colour[channel];
    }
}
} // namespace

// Returns 1 when there is no texture, which does not count as a failure when read as an HRESULT;
// otherwise the result of the fill is passed on, negative if it failed.
int32_t CTerrainGraphic::CreatePassableMap()
{
    GFX_THREAD_ONLY();
    std::string name;
    FormatString(name, "PassableTerrainMap_TerrainGfx_%lu_w%lu_h%lu", static_cast<unsigned long>(m_InstanceNumber),
                 static_cast<unsigned long>(TERRAIN_PASSABLE_MAP_SIZE),
                 static_cast<unsigned long>(TERRAIN_PASSABLE_MAP_SIZE));
    // Cleared first so that without a resource manager the member is null, and the check below
    // does not take an old texture for a new one.
    m_PassableMap = SmartPtr<CTextureWrapper>();
    m_PassableBytesPerTexel = 1;
    // The four-byte format is the fallback. One byte per texel is used only when the option is 0
    // and the renderer confirms that the device takes such a texture.
    uint32_t format = GFXFMT_A8R8G8B8;
    if (CFogOfWarMap::GetNoL8Option() == 0) {
        CDrawManager* drawManager = GetDrawManager();
        SmartPtr<IRenderer> renderer;
        if (drawManager != nullptr) {
            renderer.Attach(drawManager->GetRenderer());
        }
        if (renderer && SUCCEEDED(renderer->CheckDeviceFormat(GFXUSAGE_DYNAMIC, GFXRTYPE_TEXTURE, GFXFMT_L8))) {
            format = GFXFMT_L8;
        }
    }
    // This must agree with the chosen format, as the fill uses it both to step along a row and to
    // check the row's length.
    if (format == GFXFMT_A8R8G8B8) {
        m_PassableBytesPerTexel = 4;
    }
    CResourceManagerRef resources;
    if (resources.Get() != nullptr) {
        m_PassableMap.Attach(resources.Get()->GetUnmanagedTexture(name.c_str(), TERRAIN_PASSABLE_MAP_SIZE,
                                                                  TERRAIN_PASSABLE_MAP_SIZE, 1, format,
                                                                  GFXACCESS_MANAGED, true, false));
    }
    // Drawn without the overlay; trying again would not make a texture.
    if (!m_PassableMap) {
        return 1;
    }
    return int32_t(FillPassableMap());
}

HRESULT CTerrainGraphic::FillPassableMap()
{
    GFX_THREAD_ONLY();
    if (!m_PassableMap || !m_PassableMap->IsLoaded()) {
        return E_FAIL;
    }
    SmartPtr<IGFXTexture> device;
    device.Attach(m_PassableMap->GetTexture());
    if (!device) {
        return E_FAIL;
    }
    GFXLockedRect locked;
    HRESULT hr = device->LockRect(GFXLOCK_WRITE, 0, &locked, nullptr);
    if (FAILED(hr)) {
        return hr;
    }
    const int32_t bytes = m_PassableBytesPerTexel;
    // A full row needs 128 bytes at one byte per texel or 512 at four. With a shorter pitch
    // nothing is written, but the texture is still unlocked and filtered.
    if (locked.bits != nullptr && locked.pitch >= bytes * TERRAIN_PASSABLE_MAP_SIZE) {
        // A sector 256 units wide gives steps of 2. Samples start on the lower bound, so they fall
        // at 0, 2 and so on up to 254, and the upper bound itself is not sampled.
        const float stepX = (m_BoundsMax[0] - m_BoundsMin[0]) / float(TERRAIN_PASSABLE_MAP_SIZE);
        const float stepZ = (m_BoundsMax[2] - m_BoundsMin[2]) / float(TERRAIN_PASSABLE_MAP_SIZE);
        float z = m_BoundsMin[2];
        for (int32_t r = 0; r < TERRAIN_PASSABLE_MAP_SIZE; ++r, z += stepZ) {
            // Each row is found from the pitch, since a locked row may be longer than its texels.
            uint8_t* texel = static_cast<uint8_t*>(locked.bits) + size_t(r) * size_t(locked.pitch);
            float x = m_BoundsMin[0];
            for (int32_t c = 0; c < TERRAIN_PASSABLE_MAP_SIZE; ++c, x += stepX, texel += bytes) {
                // Without map data every point counts as impassable.
                const bool passable = m_MapData && m_MapData->IsPointPassable(x, z) != 0;
                // Setting all bytes alike serves both formats: in the four-byte one, alpha is 255
                // or 0 together with the colours.
                std::memset(texel, passable ? 255 : 0, size_t(bytes));
            }
        }
    }
    hr = device->UnlockRect(0);
    if (FAILED(hr)) {
        return hr;
    }
    CDrawManager* drawManager = GetDrawManager();
    return drawManager != nullptr
               ? drawManager->FilterTexture(m_PassableMap.Get(), TERRAIN_MAP_FILTER_SOURCE, TERRAIN_MAP_FILTER)
               : S_OK;
}

// Without map data or a mapper it returns before touching the current texture; past that check the
// old one is given up even if no new one can be made.
int32_t CTerrainGraphic::CreateEnvironmentMap()
{
    GFX_THREAD_ONLY();
    if (!m_MapData || m_Mapper == nullptr) {
        return 1;
    }
    // One extra tile on each side lets filtering at the sector's edge blend with the neighbouring
    // sector's tile.
    const int32_t width = m_TilesPerSectorX + 2;
    const int32_t height = m_TilesPerSectorZ + 2;
    std::string name;
    FormatString(name, "TerrainEnvironmentMap_TerrainGfx_%lu_w%lu_h%lu", static_cast<unsigned long>(m_InstanceNumber),
                 static_cast<unsigned long>(width), static_cast<unsigned long>(height));
    m_EnvironmentMap = SmartPtr<CTextureWrapper>();
    CResourceManagerRef resources;
    if (resources.Get() != nullptr) {
        m_EnvironmentMap.Attach(resources.Get()->GetUnmanagedTexture(
            name.c_str(), uint32_t(width), uint32_t(height), 1, GFXFMT_X8R8G8B8, GFXACCESS_MANAGED, true, false));
    }
    // Drawn without the tint; trying again would not make a texture.
    if (!m_EnvironmentMap) {
        return 1;
    }
    return int32_t(FillEnvironmentMap());
}

HRESULT CTerrainGraphic::FillEnvironmentMap()
{
    GFX_THREAD_ONLY();
    if (m_Mapper == nullptr) {
        return E_FAIL;
    }
    const int32_t width = m_TilesPerSectorX + 2;
    const int32_t height = m_TilesPerSectorZ + 2;
    // Set before the texture is checked, so they are right even if the fill fails. For 16 tiles
    // the width is 18, the scale 16/18 and the offset 1/18: sector coordinate 0 lands at 1/18 and
    // 1 at 17/18, just inside the rim.
    m_EnvironmentMapScale[0] = float(m_TilesPerSectorX) / float(width);
    m_EnvironmentMapScale[1] = float(m_TilesPerSectorZ) / float(height);
    m_EnvironmentMapOffset[0] = 1.0f / float(width);
    m_EnvironmentMapOffset[1] = 1.0f / float(height);
    if (!m_EnvironmentMap || !m_EnvironmentMap->IsLoaded()) {
        return E_FAIL;
    }
    SmartPtr<IGFXTexture> device;
    device.Attach(m_EnvironmentMap->GetTexture());
    if (!device) {
        return E_FAIL;
    }
    GFXLockedRect locked;
    HRESULT hr = device->LockRect(GFXLOCK_WRITE, 0, &locked, nullptr);
    if (FAILED(hr)) {
        return hr;
    }
    if (locked.bits != nullptr && locked.pitch >= 4 * width) {
        // Past 1 the colour would overshoot; below 0 it would invert.
        const float raw = m_MapData ? m_MapData->GetEnvironmentColorStrength() : 0.0f;
        const float strength = raw > 0.0f ? std::min(raw, 1.0f) : 0.0f;
        // A map of width 0 gives -1; the clamps below raise that to 0, because a clamp needs an
        // upper bound no smaller than its lower one.
        const int32_t lastX = m_MapData ? int32_t(m_MapData->GetWidth()) - 1 : 0;
        const int32_t lastZ = m_MapData ? int32_t(m_MapData->GetHeight()) - 1 : 0;
        for (int32_t r = 0; r < height; ++r) {
            uint8_t* texel = static_cast<uint8_t*>(locked.bits) + size_t(r) * size_t(locked.pitch);
            // The rim repeats the map's edge tiles.
            const int32_t z = std::clamp(m_SectorZ * m_TilesPerSectorZ - 1 + r, 0, std::max(lastZ, 0));
            for (int32_t c = 0; c < width; ++c, texel += 4) {
                // With 16 tiles per sector, sector 1 covers tiles 15 to 32. The first column of
                // sector 0 would be tile -1 and takes tile 0.
                const int32_t x = std::clamp(m_SectorX * m_TilesPerSectorX - 1 + c, 0, std::max(lastX, 0));
                float colour[3] = {1.0f, 1.0f, 1.0f};
                if (m_MapData) {
                    GetTerrainEnvironmentTint(*m_MapData, uint32_t(x), uint32_t(z), strength, colour);
                }
                // In memory the format runs blue, green, red and then an unused byte, so the
                // colour is written backwards.
                texel[0] = TerrainEnvironmentChannelByte(colour[2]);
                texel[1] = TerrainEnvironmentChannelByte(colour[1]);
                texel[2] = TerrainEnvironmentChannelByte(colour[0]);
                texel[3] = 255;
            }
        }
    }
    // Filtering reads the finished texture, so it has to wait for the unlock.
    hr = device->UnlockRect(0);
    if (FAILED(hr)) {
        return hr;
    }
    CDrawManager* drawManager = GetDrawManager();
    return drawManager != nullptr
               ? drawManager->FilterTexture(m_EnvironmentMap.Get(), TERRAIN_MAP_FILTER_SOURCE, TERRAIN_MAP_FILTER)
               : S_OK;
}

// If the allocation fails or there is no draw manager, nothing is queued and the caller is not
// told.
void CTerrainGraphic::QueueCreatePassableMap()
{
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<CCreatePassableTerrainMapTask> task(new (std::nothrow) CCreatePassableTerrainMapTask(this));
    if (drawManager != nullptr && task) {
        m_TasksQueued.Queue(drawManager, task.Get());
    }
}

void CTerrainGraphic::QueueCreateEnvironmentMap()
{
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<CTerrainEnvironmentMapTask> task(new (std::nothrow) CTerrainEnvironmentMapTask(this));
    if (drawManager != nullptr && task) {
        m_TasksQueued.Queue(drawManager, task.Get());
    }
}
