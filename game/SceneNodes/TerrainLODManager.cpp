/*
 * Builds the index buffers a terrain sector is drawn with at several levels of detail. Initialize
 * checks the grid, enters the name in a process-wide list and runs BuildLevels, which picks the
 * block sizes, fills one reused index array per buffer and passes it to FillBuffer. FillBuffer
 * fetches the buffer by name and queues an upload unless m_Initialized is already set. That flag
 * carries the list's answer down to FillBuffer, so the moment Initialize sets it matters.
 */
#include "game/SceneNodes/TerrainLODManager.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/ResourceManager.h"
#include "engine/UpdateIndexBufferTask.h"
#include "game/SceneNodes/TerrainLODIndices.h"

#include <algorithm>
#include <atomic>
#include <new>

namespace
{
std::atomic<uint32_t> g_LODManagerInstances{0};

struct SLODNamesBuilt
{
    std::mutex lock;
    std::vector<std::string> names;
};

SLODNamesBuilt& GetLODNamesBuilt()
{
    static SLODNamesBuilt built;
    return built;
}

// True when another manager built the name's buffers; the name is listed
// from now on either way.
bool ListLODNameBuilt(const std::string& name)
{
    // Search and insertion share one hold of the lock, so of two managers arriving together with a
    // new name exactly one gets false and uploads.
    SLODNamesBuilt& built = GetLODNamesBuilt();
    std::lock_guard<std::mutex> hold(built.lock);
    if (std::find(built.names.begin(), built.names.end(), name) != built.names.end()) {
        return true;
    }
    built.names.push_back(name);
    return false;
}

void UnlistLODName(const std::string& name)
{
    SLODNamesBuilt& built = GetLODNamesBuilt();
    std::lock_guard<std::mutex> hold(built.lock);
    // The name goes whichever manager listed it; the next one to initialise with it uploads the
    // contents again.
    built.names.erase(std::remove(built.names.begin(), built.names.end(), name), built.names.end());
}

// Vertices sampled along a side: the span over the step, rounded up, plus one. 17 vertices in
// blocks of 5 give (16 + 3) / 4 + 1 = 5; 18 give (17 + 3) / 4 + 1 = 6, the last block being cut
// short. A block under 2 would divide by zero.
int32_t SampledCount(uint32_t vertices, int32_t block)
{
    const int32_t span = int32_t(vertices) - 1;
    const int32_t step = block - 1;
    return (span + step - 1) / step + 1;
}
} // namespace

CTerrainLODManager::CTerrainLODManager() : m_InstanceNumber(g_LODManagerInstances++) {}

CTerrainLODManager::~CTerrainLODManager()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Initialized = 0;
    m_Levels.clear();
    if (!m_Name.empty()) {
        UnlistLODName(m_Name);
    }
}

HRESULT CTerrainLODManager::Initialize(const char* name, uint32_t width, uint32_t height)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    if (m_Initialized != 0) {
        return S_OK;
    }
    // The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass.
    if (width < 2 || height < 2 || uint64_t(width) * height > MAX_TERRAIN_LOD_GRID_VERTICES) {
        EchoDebugMessage("ERROR: CTerrainLODManager::Initialize - a grid of %u x %u vertices cannot be drawn with "
                         "16-bit indices, no level built",
                         width, height);
        return E_INVALIDARG;
    }
    m_Width = width;
    m_Height = height;
    AssignCString(m_Name, name);
    // Another manager of the name filled the shared buffers: look them up only.
    if (ListLODNameBuilt(m_Name)) {
        m_Initialized = 1;
    }
    BuildLevels();
    // For the first manager of a name this must come after BuildLevels, because FillBuffer uploads
    // only while the flag is 0.
    m_Initialized = 1;
    return S_OK;
}

// The pointer goes into m_Levels, which does not change again once Initialize has succeeded, so it
// lasts as long as the manager.
const STerrainLODLevel* CTerrainLODManager::GetLevel(uint32_t index) const
{
    return index < m_Levels.size() ? &m_Levels[index] : nullptr;
}

int32_t CTerrainLODManager::GetLevelBlockWidth(uint32_t index) const
{
    return index < m_Levels.size() ? m_Levels[index].blockWidth : 0;
}

int32_t CTerrainLODManager::GetLevelBlockHeight(uint32_t index) const
{
    return index < m_Levels.size() ? m_Levels[index].blockHeight : 0;
}

void CTerrainLODManager::BuildLevels()
{
    std::vector<int32_t> blocks = {2};
    // A block spans two of the previous size sharing their middle vertex, so the step, block - 1,
    // doubles each time. A 17 x 17 grid gets blocks 2, 3, 5 and 9, then the whole grid of 17: five
    // levels.
    for (uint32_t block = 3; block < m_Width && block < m_Height; block = 2 * block - 1) {
        blocks.push_back(int32_t(block));
    }
    m_Levels.assign(blocks.size() + 1, STerrainLODLevel());
    for (size_t j = 0; j < blocks.size(); ++j) {
        m_Levels[j].blockWidth = blocks[j];
        m_Levels[j].blockHeight = blocks[j];
    }
    m_Levels.back().blockWidth = int32_t(m_Width);
    m_Levels.back().blockHeight = int32_t(m_Height);

    std::vector<uint16_t> indices;
    std::string name;
    for (size_t j = 0; j < m_Levels.size(); ++j) {
        STerrainLODLevel& level = m_Levels[j];
        const size_t coarser = m_Levels.size() - j - 1;
        level.sampledColumns = SampledCount(m_Width, level.blockWidth);
        level.sampledRows = SampledCount(m_Height, level.blockHeight);
        level.centreBuffers.resize(coarser == 0 ? 1 : 16);
        for (uint32_t mask = 0; mask < level.centreBuffers.size(); ++mask) {
            indices.clear();
            const uint32_t triangles = BuildTerrainLODCentreIndices(m_Width, m_Height, uint32_t(level.blockWidth),
                                                                    uint32_t(level.blockHeight), mask, indices);
            // Bit 3 goes into the name before bit 2: at block 5, mask 4 ends in 5_5_0_0_0_1 and
            // mask 8 in 5_5_0_0_1_0.
            FormatString(name, "%s_CenterIndexBuffer_%d_%d_%d_%d_%d_%d", m_Name.c_str(), level.blockWidth,
                         level.blockHeight, int(mask & 1u), int((mask >> 1) & 1u), int((mask >> 3) & 1u),
                         int((mask >> 2) & 1u));
            FillBuffer(level.centreBuffers[mask], name, indices, triangles);
        }
        for (uint32_t side = 0; side < 4; ++side) {
            level.edgeBuffers[side].resize(coarser);
            for (size_t k = 1; k <= coarser; ++k) {
                // Doubling the step k times gives the vertex spacing k levels coarser: block 3 has
                // step 2, and k = 2 gives 8, the step of block 9.
                const uint32_t step = uint32_t(level.blockWidth - 1) << k;
                indices.clear();
                const uint32_t triangles = BuildTerrainLODEdgeIndices(m_Width, m_Height,
                                                                      uint32_t(level.blockWidth), step, side,
                                                                      indices);
                FormatString(name, "%s_EdgeIndexBuffer_%d_%d_%d_%d_%d", m_Name.c_str(), level.blockWidth,
                             level.blockHeight, int(step), int(step), int(side));
                FillBuffer(level.edgeBuffers[side][k - 1], name, indices, triangles);
            }
        }
    }
}

void CTerrainLODManager::FillBuffer(STerrainLODIndexBuffer& entry, std::string name,
                                    const std::vector<uint16_t>& indices, uint32_t triangles)
{
    entry.name = std::move(name);
    entry.indexCount = int32_t(indices.size());
    entry.triangleCount = int32_t(triangles);
    // An empty list is a normal result: at block 9 a 17 x 17 grid has four blocks, all corners,
    // and mask 15 drops both halves of each.
    if (indices.empty()) {
        return;
    }
    const uint32_t bytes = uint32_t(indices.size() * sizeof(uint16_t));
    CResourceManagerRef resources;
    if (resources.Get() != nullptr) {
        entry.buffer.Attach(resources.Get()->GetIndexBuffer(entry.name.c_str(), bytes, false, 0, 0, true, true));
    }
    if (!entry.buffer) {
        if (!m_NoResourcesLogged) {
            EchoDebugMessage("WARNING: CTerrainLODManager::Initialize - no index buffer '%s', the level draws "
                             "nothing",
                             entry.name.c_str());
            m_NoResourcesLogged = true;
        }
        return;
    }
    // Set this early, the flag means the name was already listed: the entry keeps the shared
    // buffer and queues no upload.
    if (m_Initialized != 0) {
        return;
    }
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        return;
    }
    // The task keeps a copy of its own: the indices here are reused.
    SmartPtr<CUpdateIndexBufferTask> upload(new (std::nothrow) CUpdateIndexBufferTask(
        indices.data(), bytes, nullptr, uint32_t(indices.size()), entry.buffer.Get(), 0, 0));
    if (upload) {
        m_TasksQueued.Queue(drawManager, upload.Get());
    }
}
