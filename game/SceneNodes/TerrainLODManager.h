#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/SmartPtr.h"
#include "game/SceneNodes/QueuedTaskCount.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class CIndexBufferWrapper;

// One index buffer of a level: null while it holds no triangle, else the
// resource manager's buffer of that name.
struct STerrainLODIndexBuffer
{
    SmartPtr<CIndexBufferWrapper> buffer;
    std::string name;
    int32_t indexCount = 0;
    int32_t triangleCount = 0;
};

// One level of detail, finest first (TerrainLODIndices.h draws them).
struct STerrainLODLevel
{
    // By side mask (bit 0 side 0 stitched ... bit 3 side 3); one entry for
    // the coarsest level, which is never stitched.
    std::vector<STerrainLODIndexBuffer> centreBuffers;
    // Per side, entry k - 1 stitches to a neighbour k levels coarser; empty
    // for the coarsest level.
    std::vector<STerrainLODIndexBuffer> edgeBuffers[4];
    int32_t sampledColumns = 0;
    int32_t sampledRows = 0;
    int32_t blockWidth = 0;
    int32_t blockHeight = 0;
};

// The index buffers a terrain sector is drawn with at each level of
// detail: levels of blocks 2, 3, 5, 9, ... vertices and a last one of the
// whole grid; per level a centre buffer for every combination of stitched
// sides and an edge buffer per side and coarser neighbour level. The
// buffers depend only on the name and the grid, so every manager of one
// name shares them through the resource manager's cache, and only the
// first of that name (in the process-wide list of names built) uploads
// their contents.
//
// Counted from 0; the terrain graphic holds it. Threads: made, initialised
// and read on the thread that builds the terrain; the uploads run as draw
// tasks. m_Lock serialises Initialize and the destructor; the list of names
// built has a lock of its own.
class CTerrainLODManager : public CCoreRefCount
{
public:
    CTerrainLODManager();
    // Releases every buffer and takes the name out of the names built.
    ~CTerrainLODManager() override;
    CTerrainLODManager(const CTerrainLODManager&) = delete;
    CTerrainLODManager& operator=(const CTerrainLODManager&) = delete;

    // S_OK, also when already initialised (nothing done then). A grid past
    // 16-bit indices, or under 2 vertices a side, is refused with an
    // "ERROR: " line and E_INVALIDARG: no level is built. Without a
    // resource manager the levels are counted but hold no buffer
    // ("WARNING: ").
    HRESULT Initialize(const char* name, uint32_t width, uint32_t height);

    // Null outside the levels.
    const STerrainLODLevel* GetLevel(uint32_t index) const;
    uint32_t GetLevelCount() const { return uint32_t(m_Levels.size()); }
    // 0 outside the levels.
    int32_t GetLevelBlockWidth(uint32_t index) const;
    int32_t GetLevelBlockHeight(uint32_t index) const;
    uint32_t GetInstanceNumber() const { return m_InstanceNumber; }

    // Draw tasks queued since it was made (developer reports).
    uint32_t GetTasksQueued() const { return m_TasksQueued.Get(); }

private:
    void BuildLevels();
    void FillBuffer(STerrainLODIndexBuffer& entry, std::string name, const std::vector<uint16_t>& indices,
                    uint32_t triangles);

    uint32_t m_InstanceNumber;
    CQueuedTaskCount m_TasksQueued;
    // Set before building when another manager of the name uploaded them.
    int32_t m_Initialized = 0;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    std::string m_Name;
    std::vector<STerrainLODLevel> m_Levels;
    bool m_NoResourcesLogged = false;
    std::mutex m_Lock;
};
