/*
 * Turns the explored and visible tiles of one map sector, plus a margin around it, into a texture
 * of fog levels. Initialize fixes the geometry and queues the task that creates the textures. From
 * then on UpdateVisibility scans the tiles into m_TileStates and, when something changed, queues a
 * redraw with a copy of them. RefreshTexture draws that copy on the graphics thread, and
 * TakeFinishedRefresh tells the scanning side that a redraw has ended. The textures, their size
 * and the tile rate and offset are shared between the two sides under m_TextureLock, while the
 * request and finish flags are exchanged atomically.
 */
#include "game/SceneNodes/FogOfWarMap.h"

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
#include "engine/SectorMapper.h"
#include "engine/TileVisibilityGrid.h"
#include "game/SceneNodes/FogOfWarSampleTable.h"
#include "game/SceneNodes/TerrainCreateFOWMapTask.h"
#include "game/SceneNodes/TerrainUpdateFOWMapTask.h"
#include "game/Shell/GameGlobals.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace
{
// Goes up with each map constructed and is never lowered, so a number is not handed out again when
// a map dies. MakeTexture puts it into the texture names.
std::atomic<uint32_t> g_FogOfWarMapInstances{0};
std::atomic<int32_t> g_FogNoL8Option{1};
// Starts at 1 and drops to 0 the first time ChooseFormat falls back to the wide format. Nothing
// here raises it again.
std::atomic<int32_t> g_FogL8Available{1};

// The sector and its eight neighbours, as the shortcut asks them.
constexpr int32_t FOG_SECTOR_OFFSETS[9][2] = {
    {0, 0}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1},
};

// Any state other than 1 or 2 counts as unexplored.
float FogLevelOfState(uint8_t state)
{
    switch (state) {
    case 2:
        return CFogOfWarMap::LEVEL_VISIBLE;
    case 1:
        return CFogOfWarMap::LEVEL_EXPLORED;
    default:
        return CFogOfWarMap::LEVEL_UNEXPLORED;
    }
}

// The clamp keeps the conversion within a byte, since casting an out-of-range float is undefined.
// The fraction is cut off, not rounded: 0.5 gives 127.5 and so 127.
uint8_t FogTexelByte(float level)
{
    return static_cast<uint8_t>(std::clamp(level, 0.0f, 1.0f) * 255.0f);
}

// Queues the task with the draw manager, which performs it at once when no
// graphics thread runs; without a draw manager the work waits for none.
void QueueFogTask(CDrawManagerTask* task, CQueuedTaskCount& count)
{
    SmartPtr<CDrawManagerTask> held(task);
    CDrawManager* drawManager = GetDrawManager();
    // A null task means the nothrow allocation at the caller failed. The work is then dropped
    // without an error.
    if (!held || drawManager == nullptr) {
        return;
    }
    count.Queue(drawManager, held.Get());
}

void FilterFogTexture(CTextureWrapper* texture)
{
    if (CDrawManager* drawManager = GetDrawManager()) {
        drawManager->FilterTexture(texture, 0, CFogOfWarMap::FILTER_FLAGS);
    }
}

// Tallies one scan of the grid. Tiles beyond the map's far edges are counted in none of the three.
struct SFogCounts
{
    int32_t unexplored = 0;
    int32_t explored = 0;
    int32_t visible = 0;
};

// Reduces the tallies to one sector state: 2 when no tile is less than visible, 0 when none was
// ever seen, 1 for every mixture. For example 300 unexplored and 1 visible give 1, and 0
// unexplored, 0 explored and 324 visible give 2.
int32_t FogStateFromCounts(const SFogCounts& counts)
{
    if (counts.explored > 0) {
        return 1;
    }
    if (counts.unexplored == 0) {
        return 2;
    }
    return counts.visible > 0 ? 1 : 0;
}
} // namespace

CFogOfWarMap::CFogOfWarMap() : m_InstanceNumber(g_FogOfWarMapInstances++) {}

CFogOfWarMap::~CFogOfWarMap() = default;

// S_OK says the arguments were accepted, not that a texture exists: that is made later by the
// queued task and may still fail. One sample a tile passes the check here but leaves
// CreateTextures no texel to make.
HRESULT CFogOfWarMap::Initialize(CSectorMapper* const* mapper, int32_t sectorX, int32_t sectorY, int32_t samplesX,
                                 int32_t samplesY, int32_t mapWidth, int32_t mapHeight, int32_t sectorWidth,
                                 int32_t sectorHeight, int32_t tileSizeX, int32_t tileSizeZ, float rateDivisor,
                                 int32_t blackBorder)
{
    if (sectorWidth < 1 || sectorHeight < 1 || samplesX < 1 || samplesY < 1 || mapWidth < 1 || mapHeight < 1) {
        EchoDebugMessage("ERROR: CFogOfWarMap::Initialize - sector %ld x %ld, %ld x %ld samples a tile, map %ld x "
                         "%ld: nothing to cover",
                         long(sectorWidth), long(sectorHeight), long(samplesX), long(samplesY), long(mapWidth),
                         long(mapHeight));
        return E_INVALIDARG;
    }
    m_RateDivisor = rateDivisor;
    // The address of the mapper pointer is kept, not the mapper itself, and UpdateVisibility reads
    // through it on each scan. The pointer variable must therefore outlive this map, while the
    // mapper behind it may be null or replaced.
    m_Mapper = mapper;
    m_SectorX = sectorX;
    m_SectorY = sectorY;
    m_MapWidth = mapWidth;
    m_MapHeight = mapHeight;
    m_SectorWidth = sectorWidth;
    m_SectorHeight = sectorHeight;
    m_TileSizeX = tileSizeX;
    m_TileSizeZ = tileSizeZ;
    m_BlackBorder = blackBorder;
    m_SamplesX = samplesX;
    m_SamplesY = samplesY;
    // Each map keeps the table of its own sample counts: a battle map of
    // other vertices per tile never changes the world map's.
    m_Samples = GetFogOfWarSampleTable(samplesX, samplesY);

    // The grid is wider than the sector by MARGIN tiles on each side, so texels at the sector's
    // edge can take levels from tiles of the next sector.
    m_GridWidth = sectorWidth + 2 * MARGIN;
    m_GridHeight = sectorHeight + 2 * MARGIN;
    m_TileStates.assign(size_t(m_GridWidth) * size_t(m_GridHeight), 0);
    m_Changed = 0;

    // The factors become floats before they are multiplied, so a large map cannot overflow an int.
    // Sector 2 with 16 tiles of size 10 spans 320 to 480.
    m_BoundsMin[0] = float(sectorX) * float(tileSizeX) * float(sectorWidth);
    m_BoundsMin[2] = float(sectorY) * float(tileSizeZ) * float(sectorHeight);
    m_BoundsMax[0] = m_BoundsMin[0] + float(tileSizeX) * float(sectorWidth);
    m_BoundsMax[2] = m_BoundsMin[2] + float(tileSizeZ) * float(sectorHeight);

    // This has to stay last: the task may run at once inside the call, and it reads the grid size
    // and sample counts set above.
    QueueFogTask(new (std::nothrow) CTerrainCreateFOWMapTask(this), m_TasksQueued);
    return S_OK;
}

// L8 needs both the option at 0 and a renderer that accepts it as a dynamic texture. Every other
// case, a missing draw manager included, ends in the four-byte format.
uint32_t CFogOfWarMap::ChooseFormat() const
{
    if (g_FogNoL8Option.load() == 0) {
        CDrawManager* drawManager = GetDrawManager();
        SmartPtr<IRenderer> renderer;
        if (drawManager != nullptr) {
            renderer.Attach(drawManager->GetRenderer());
        }
        if (renderer && SUCCEEDED(renderer->CheckDeviceFormat(GFXUSAGE_DYNAMIC, GFXRTYPE_TEXTURE, GFXFMT_L8))) {
            return GFXFMT_L8;
        }
    }
    g_FogL8Available = 0;
    return GFXFMT_A8R8G8B8;
}

// Expects m_TextureLock to be held by the caller. It reads the size members directly because
// GetTextureWidth and GetTextureHeight would take the same non-recursive mutex again. The result
// is null without a resource manager.
SmartPtr<CTextureWrapper> CFogOfWarMap::MakeTexture(uint32_t format) const
{
    SmartPtr<CTextureWrapper> texture;
    CResourceManagerRef resources;
    if (resources.Get() == nullptr) {
        return texture;
    }
    std::string name;
    FormatString(name, "FOWMapTex_%lu_w%lu_h%lu", static_cast<unsigned long>(m_InstanceNumber),
                 static_cast<unsigned long>(m_TextureWidth), static_cast<unsigned long>(m_TextureHeight));
    AppendUniqueSuffix(name);
    texture.Attach(resources.Get()->GetUnmanagedTexture(name.c_str(), uint32_t(m_TextureWidth),
                                                        uint32_t(m_TextureHeight), 1, format, GFXACCESS_DYNAMIC,
                                                        true, false));
    return texture;
}

HRESULT CFogOfWarMap::CreateTextures()
{
    GFX_THREAD_ONLY();
    std::lock_guard<std::mutex> hold(m_TextureLock);
    m_Texture = SmartPtr<CTextureWrapper>();
    m_PreviousTexture = SmartPtr<CTextureWrapper>();
    // A tile's last sample is the first of its neighbour, so n samples give n - 1 texels. A
    // 20-tile grid with 5 samples a tile is 80 texels wide.
    m_TextureWidth = m_GridWidth * (m_SamplesX - 1);
    m_TextureHeight = m_GridHeight * (m_SamplesY - 1);
    m_TexturesCreated = 1;
    if (m_TextureWidth <= 0 || m_TextureHeight <= 0) {
        EchoDebugMessage("ERROR: CFogOfWarMap::CreateTextures - %ld x %ld samples a tile give no texel, the sector "
                         "has no fog-of-war texture",
                         long(m_SamplesX), long(m_SamplesY));
        return S_OK;
    }
    const uint32_t format = ChooseFormat();
    m_Texture = MakeTexture(format);
    m_PreviousTexture = MakeTexture(format);
    if (!m_Texture) {
        return S_OK;
    }
    SmartPtr<IGFXTexture> device;
    device.Attach(m_Texture->GetTexture());
    if (!device) {
        return S_OK;
    }
    GFXLockedRect locked;
    if (SUCCEEDED(device->LockRect(GFXLOCK_WRITE, 0, &locked, nullptr))) {
        if (locked.bits != nullptr && locked.pitch > 0) {
            // The fill covers whole rows, pitch padding included. In the four-byte format it sets
            // all four channels to the same byte.
            std::memset(locked.bits, FogTexelByte(LEVEL_UNEXPLORED), size_t(locked.pitch) * size_t(m_TextureHeight));
        }
        // The sector's fog state stays what the last scan found (0 before
        // any): with the graphics thread this task runs after the terrain's
        // set-up has scanned, and the refresh that scan queued, run after
        // this task, draws its states into the new texture. Set back to 0
        // here, the sector drew unexplored until its tiles changed again.
        if (SUCCEEDED(device->UnlockRect(0))) {
            FilterFogTexture(m_Texture.Get());
        }
    }
    GFXSurfaceDesc desc;
    const HRESULT hr = device->GetLevelDesc(0, &desc);
    if (SUCCEEDED(hr) && desc.width > 0) {
        // The rate is the share of the texture that the sector itself takes, over the divisor, and
        // the offset is where the sector starts past the margin. With a margin of 2, a 16-tile
        // sector and 5 samples, the width is 80: the rate is (1 - 16/80) = 0.8 over the divisor,
        // the offset 2/20 = 0.1.
        m_TileRate = (1.0f - float(2 * MARGIN * (m_SamplesX - 1)) / float(desc.width)) / m_RateDivisor;
        m_TileOffset = float(MARGIN) / float(m_GridWidth);
    }
    return hr;
}

// Scans the sector for the local player and queues a redraw when a tile changed, when forced or
// when one was requested through m_RefreshWanted. Both out parameters may be null, and the return
// value is always 0.
int32_t CFogOfWarMap::UpdateVisibility(int32_t* fogState, int32_t* refreshQueued, int32_t force)
{
    // The exchange reads and clears the request in one step, so a request that arrives during the
    // scan is kept for the next call.
    const bool resetRedraw = m_RefreshWanted.exchange(0) != 0;
    // Once set, the mark survives later scans until TakeFinishedRefresh reports it.
    m_ResetRedrawQueued = resetRedraw ? 1 : m_ResetRedrawQueued;
    m_Changed = force != 0 || resetRedraw ? 1 : 0;
    m_RefreshQueued = 0;
    if (refreshQueued != nullptr) {
        *refreshQueued = 0;
    }
    const int32_t player = GetLocalPlayerIndex();
    CSectorMapper* mapper = m_Mapper != nullptr ? *m_Mapper : nullptr;
    CTileVisibilityGrid* grid = mapper != nullptr ? mapper->GetVisibilityGrid() : nullptr;
    SFogCounts counts;
    if (grid != nullptr) {
        bool scan = true;
        // State 0 means the last scan left every tile state at 0, so skipping the scan leaves
        // m_TileStates correct.
        if (m_SectorFogState.load() == 0) {
            // An unexplored sector whose neighbourhood nobody has seen
            // cannot have changed: the scan, a few hundred tiles, is left out.
            scan = false;
            for (const auto& offset : FOG_SECTOR_OFFSETS) {
                const int32_t sx = m_SectorX + offset[0];
                const int32_t sy = m_SectorY + offset[1];
                if (sx < 0 || sy < 0 || sx >= mapper->GetSectorsAcross() || sy >= mapper->GetSectorsDown()) {
                    continue;
                }
                if (grid->HasExploredInSector(sx, sy, player)) {
                    scan = true;
                    break;
                }
            }
            if (!scan) {
                // Needed when a redraw is forced although the scan was skipped: with all tallies
                // at zero, FogStateFromCounts would answer 2, fully visible.
                counts.unexplored = m_GridWidth * m_GridHeight;
            }
        }
        if (scan) {
            size_t index = 0;
            for (int32_t i = -MARGIN; i < m_GridHeight - MARGIN; ++i) {
                // The index advances in the loop header so that it keeps step with the tile even
                // when the body skips one with continue.
                for (int32_t k = -MARGIN; k < m_GridWidth - MARGIN; ++k, ++index) {
                    const int32_t x = m_SectorX * m_SectorWidth + k;
                    const int32_t y = m_SectorY * m_SectorHeight + i;
                    // Tiles past the far edges keep the 0 that Initialize gave them.
                    if (x >= m_MapWidth || y >= m_MapHeight) {
                        continue;
                    }
                    // The black border is two tiles deep. On a map 128 tiles wide it takes columns
                    // 0, 1, 126 and 127, which stay unexplored whatever the player has seen.
                    const bool border = m_BlackBorder != 0 && (x <= 1 || y <= 1 || x >= mapper->GetMapWidth() - 2 ||
                                                               y >= mapper->GetMapHeight() - 2);
                    uint8_t state = 1;
                    if (border || !grid->IsTileExplored(x, y, player)) {
                        state = 0;
                        ++counts.unexplored;
                    } else if (grid->IsTileVisible(x, y, player)) {
                        state = 2;
                        ++counts.visible;
                    } else {
                        ++counts.explored;
                    }
                    if (m_TileStates[index] != state) {
                        m_TileStates[index] = state;
                        m_Changed = 1;
                    }
                }
            }
        }
    }
    if (m_Changed != 0) {
        m_SectorFogState = FogStateFromCounts(counts);
        QueueRefresh();
        m_Changed = 0;
        m_RefreshQueued = 1;
        if (refreshQueued != nullptr) {
            *refreshQueued = 1;
        }
    }
    if (fogState != nullptr) {
        *fogState = m_SectorFogState.load();
    }
    return 0;
}

void CFogOfWarMap::QueueRefresh()
{
    // A copy: the next scan writes the states while the task may still wait.
    QueueFogTask(new (std::nothrow) CTerrainUpdateFOWMapTask(this, m_TileStates), m_TasksQueued);
}

// Draws the given states into the current texture. With swapTextures the two textures change
// places first, so the drawing goes into the older one and the last picture stays available as the
// previous texture.
HRESULT CFogOfWarMap::RefreshTexture(const std::vector<uint8_t>& states, bool swapTextures)
{
    GFX_THREAD_ONLY();
    SmartPtr<CTextureWrapper> texture;
    int32_t width = 0;
    int32_t height = 0;
    {
        // The lock covers only the swap and the copying of pointer and size. The local reference
        // keeps the texture alive while the slower drawing runs unlocked, so the getters are not
        // held up.
        std::lock_guard<std::mutex> hold(m_TextureLock);
        if (swapTextures) {
            std::swap(m_Texture, m_PreviousTexture);
        }
        texture = m_Texture;
        width = m_TextureWidth;
        height = m_TextureHeight;
    }
    if (!texture || !texture->IsLoaded()) {
        return S_OK;
    }
    SmartPtr<IGFXTexture> device;
    device.Attach(texture->GetTexture());
    if (!device) {
        return S_OK;
    }
    GFXLockedRect locked;
    HRESULT hr = device->LockRect(GFXLOCK_WRITE, 0, &locked, nullptr);
    if (FAILED(hr)) {
        return hr;
    }
    const int32_t texelsX = m_SamplesX - 1;
    const int32_t texelsY = m_SamplesY - 1;
    if (locked.bits != nullptr && texelsX > 0 && texelsY > 0 &&
        states.size() >= size_t(m_GridWidth) * size_t(m_GridHeight)) {
        const SFogOfWarSampleTable& table = *m_Samples;
        std::vector<float> values(size_t(width) * size_t(height), LEVEL_UNEXPLORED);
        bool allVisible = true;
        for (int32_t y = 0; y < height; ++y) {
            const int32_t row = y / texelsY;
            const int32_t sampleRow = y % texelsY;
            for (int32_t x = 0; x < width; ++x) {
                const int32_t column = x / texelsX;
                // The sample table has m_SamplesX entries a row, one more than the texels of a
                // tile, so the row stride is not texelsX. With 5 samples, texel x = 10 in sample
                // row 1 lies in column 2 at position 2 + 1 * 5 = 7.
                const int32_t position = x % texelsX + sampleRow * m_SamplesX;
                float& value = values[size_t(y) * size_t(width) + size_t(x)];
                if (states[size_t(row) * size_t(m_GridWidth) + size_t(column)] == 2) {
                    value = LEVEL_VISIBLE;
                    continue;
                }
                allVisible = false;
                // A texel of a tile that is not visible takes the highest level offered by the
                // neighbours within the table's reach. The loop ends early once LEVEL_VISIBLE is
                // found.
                for (int32_t n = 0; n < FOG_OF_WAR_NEIGHBOURS && value != LEVEL_VISIBLE; ++n) {
                    const int32_t c = column + FOG_OF_WAR_NEIGHBOUR_OFFSETS[n][0];
                    const int32_t r = row + FOG_OF_WAR_NEIGHBOUR_OFFSETS[n][1];
                    if (c < 0 || r < 0 || c >= m_GridWidth || r >= m_GridHeight) {
                        continue;
                    }
                    const float offered = table.GetDistance(position, n) <= table.reach
                                              ? FogLevelOfState(states[size_t(r) * size_t(m_GridWidth) + size_t(c)])
                                              : LEVEL_UNEXPLORED;
                    value = std::max(value, offered);
                }
            }
        }
        // When every tile is visible all values are equal and averaging would change nothing, so
        // the extra reads are saved.
        const bool smooth = !allVisible && m_Smoothing != 0;
        // Coordinates are clamped to the edge, so border texels average with copies of themselves
        // instead of reading outside the array.
        auto at = [&values, width, height](int32_t x, int32_t y) {
            return values[size_t(std::clamp(y, 0, height - 1)) * size_t(width) + size_t(std::clamp(x, 0, width - 1))];
        };
        const bool wide = texture->GetDescription().format != GFXFMT_L8;
        auto* bits = static_cast<uint8_t*>(locked.bits);
        // Writes are checked against the locked size. A negative pitch makes the limit 0, and then
        // no texel is written.
        const size_t limit = size_t(height) * size_t(std::max(locked.pitch, 0));
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                // The average reads from values, not from the locked texture, so texels already
                // written do not feed into later ones. A 1 among four zeros becomes 0.2.
                const float value =
                    smooth ? (at(x, y) + at(x - 1, y) + at(x + 1, y) + at(x, y - 1) + at(x, y + 1)) / 5.0f : at(x, y);
                const size_t row = size_t(y) * size_t(locked.pitch);
                if (wide) {
                    // Red carries the level; blue, green and alpha stay 0.
                    if (row + 4 * size_t(x) + 3 < limit) {
                        uint8_t* texel = bits + row + 4 * size_t(x);
                        texel[0] = 0;
                        texel[1] = 0;
                        texel[2] = FogTexelByte(value);
                        texel[3] = 0;
                    }
                } else if (row + size_t(x) < limit) {
                    bits[row + size_t(x)] = FogTexelByte(value);
                }
            }
        }
    }
    hr = device->UnlockRect(0);
    if (SUCCEEDED(hr)) {
        FilterFogTexture(texture.Get());
        // Set only after a successful unlock. The release order pairs with the acquire in
        // TakeFinishedRefresh, so whoever sees the flag also sees the work done before it.
        m_RefreshFinished.store(1, std::memory_order_release);
    }
    return hr;
}

// Reports a finished redraw once and clears it; several that ended between two calls count as one.
// afterReset, which may be null, tells whether a requested redraw was queued since the last
// report.
int32_t CFogOfWarMap::TakeFinishedRefresh(int32_t* afterReset)
{
    if (afterReset != nullptr) {
        *afterReset = 0;
    }
    if (m_RefreshFinished.exchange(0, std::memory_order_acq_rel) == 0) {
        return 0;
    }
    if (afterReset != nullptr) {
        *afterReset = m_ResetRedrawQueued;
    }
    m_ResetRedrawQueued = 0;
    return 1;
}

// With addRef non-zero the caller gets a reference of its own to release. It is added under the
// lock, so CreateTextures cannot drop the texture between the read and the AddRef. With 0 the
// pointer is only borrowed.
CTextureWrapper* CFogOfWarMap::GetTexture(int32_t addRef) const
{
    std::lock_guard<std::mutex> hold(m_TextureLock);
    if (addRef != 0 && m_Texture) {
        m_Texture->AddRef();
    }
    return m_Texture.Get();
}

CTextureWrapper* CFogOfWarMap::GetPreviousTexture(int32_t addRef) const
{
    std::lock_guard<std::mutex> hold(m_TextureLock);
    if (addRef != 0 && m_PreviousTexture) {
        m_PreviousTexture->AddRef();
    }
    return m_PreviousTexture.Get();
}

int32_t CFogOfWarMap::GetTextureWidth() const
{
    std::lock_guard<std::mutex> hold(m_TextureLock);
    return m_TextureWidth;
}

int32_t CFogOfWarMap::GetTextureHeight() const
{
    std::lock_guard<std::mutex> hold(m_TextureLock);
    return m_TextureHeight;
}

// Locked because CreateTextures writes the rate on the graphics thread. The value is meaningful
// only after that task has run.
float CFogOfWarMap::GetTileRate() const
{
    std::lock_guard<std::mutex> hold(m_TextureLock);
    return m_TileRate;
}

float CFogOfWarMap::GetTileOffset() const
{
    std::lock_guard<std::mutex> hold(m_TextureLock);
    return m_TileOffset;
}

// Takes effect when textures are next created, as ChooseFormat reads it there. Existing textures
// keep their format, and RefreshTexture goes by the texture's own description.
void CFogOfWarMap::SetNoL8Option(int32_t noL8)
{
    g_FogNoL8Option = noL8;
}

int32_t CFogOfWarMap::GetNoL8Option()
{
    return g_FogNoL8Option.load();
}

int32_t CFogOfWarMap::GetL8Available()
{
    return g_FogL8Available.load();
}
