#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/SmartPtr.h"
#include "game/SceneNodes/QueuedTaskCount.h"
#include "platform/os/HResult.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CSectorMapper;
class CTextureWrapper;
struct SFogOfWarSampleTable;

// What the local player knows of one terrain sector and a margin of tiles
// around it, as a texture the terrain and water shaders darken the ground
// by: unexplored black, seen before but out of sight dim, in sight full
// brightness, with soft edges between. The map keeps one state byte a tile
// (0 unexplored, 1 explored, 2 visible), rescans them when the terrain asks
// (UpdateVisibility) and rebuilds the texture from a copy of them in a draw
// task. It keeps two textures and swaps them at every rebuild, so the
// terrain can fade from the earlier picture to the new one.
//
// Counted from 0; the terrain graphic holds it, each queued task holds a
// reference. Threads: Initialize and UpdateVisibility on the thread that
// updates the scene; CreateTextures and RefreshTexture in draw tasks (the
// graphics thread when one runs). m_TextureLock guards the two textures,
// the texture size, rate and offset; the tile states belong to the
// updating thread (the refresh reads the task's copy). A refresh that has
// drawn its picture says so through an atomic word the updating thread
// takes (TakeFinishedRefresh).
class CFogOfWarMap : public CCoreRefCount
{
public:
    // Tiles of margin on every side of the sector.
    static constexpr int32_t MARGIN = 2;
    // The texel bytes of the three states.
    static constexpr float LEVEL_UNEXPLORED = 0.0f;
    static constexpr float LEVEL_EXPLORED = 0.4f;
    static constexpr float LEVEL_VISIBLE = 1.0f;
    // Box filter, mirrored in u and v.
    static constexpr uint32_t FILTER_FLAGS = 0x70;

    CFogOfWarMap();
    ~CFogOfWarMap() override;
    CFogOfWarMap(const CFogOfWarMap&) = delete;
    CFogOfWarMap& operator=(const CFogOfWarMap&) = delete;

    // mapper is the slot holding the world's sector mapper (borrowed; null,
    // or an empty slot, leaves every scan out). samples per tile are the
    // terrain's vertices per tile side; the texture has one texel fewer a
    // tile. Sizes and tile sizes in tiles and world units. Queues the
    // texture creation. S_OK; E_INVALIDARG with an "ERROR: " line for a
    // sector side, sample count or map side below 1 (nothing changed).
    HRESULT Initialize(CSectorMapper* const* mapper, int32_t sectorX, int32_t sectorY, int32_t samplesX,
                       int32_t samplesY, int32_t mapWidth, int32_t mapHeight, int32_t sectorWidth,
                       int32_t sectorHeight, int32_t tileSizeX, int32_t tileSizeZ, float rateDivisor,
                       int32_t blackBorder);
    // Graphics thread. Makes both textures blank (unexplored) and works out
    // the shaders' rate and offset. Negative only when the texture's
    // description cannot be read; no texture (or one sample a tile) is S_OK.
    HRESULT CreateTextures();
    // Rescans the tile states for the local player (all of them when
    // forced) and queues a texture refresh when any changed. Either out may
    // be null: the sector's fog state (0 all unexplored, 1 mixed, 2 all
    // visible) and whether a refresh was queued.
    int32_t UpdateVisibility(int32_t* fogState, int32_t* refreshQueued, int32_t force);
    // Graphics thread. Swaps the textures first when asked (once a queued
    // refresh, however often it is tried), then writes the picture of
    // states (grid width x height bytes) into the current one. S_OK when
    // there is no texture or it is not loaded; a failed lock's result.
    HRESULT RefreshTexture(const std::vector<uint8_t>& states, bool swapTextures);
    // Any thread. A device reset leaves the textures blank: the next
    // UpdateVisibility queues a refresh of the tile states even when none
    // changed.
    void RequestRefresh() { m_RefreshWanted = 1; }
    bool IsRefreshWanted() const { return m_RefreshWanted.load() != 0; }
    // The thread that updates the scene: 1 once a queued refresh has drawn
    // its picture into the current texture since the last call, else 0.
    // The current texture is the one to show only then: with the graphics
    // thread, a texture taken when the refresh was queued is the one before
    // its swap, which still holds the older picture (or, after a device
    // reset, none). afterReset (may be null) is set to 1 when that refresh
    // was asked for by RequestRefresh, whose picture is shown at once.
    int32_t TakeFinishedRefresh(int32_t* afterReset);

    // With a reference for the caller when addRef is set, else borrowed.
    CTextureWrapper* GetTexture(int32_t addRef) const;
    CTextureWrapper* GetPreviousTexture(int32_t addRef) const;
    int32_t GetMarginX() const { return MARGIN; }
    int32_t GetMarginY() const { return MARGIN; }
    int32_t GetGridWidth() const { return m_GridWidth; }
    int32_t GetGridHeight() const { return m_GridHeight; }
    int32_t GetTextureWidth() const;
    int32_t GetTextureHeight() const;
    float GetTileRate() const;
    float GetTileOffset() const;
    int32_t GetSectorFogState() const { return m_SectorFogState.load(); }
    const std::vector<uint8_t>& GetTileStates() const { return m_TileStates; }
    // On by default: soft edges between the states.
    void SetSmoothing(int32_t smoothing) { m_Smoothing = smoothing; }

    // The process-wide switch that keeps the textures A8R8G8B8, set by
    // default (the "NOL8WATER" option sets it too); clear, the device is
    // asked whether it takes L8.
    static void SetNoL8Option(int32_t noL8);
    static int32_t GetNoL8Option();
    // 1 until a texture had to be made A8R8G8B8.
    static int32_t GetL8Available();

    // Draw tasks queued since it was made (developer reports).
    uint32_t GetTasksQueued() const { return m_TasksQueued.Get(); }

private:
    SmartPtr<CTextureWrapper> MakeTexture(uint32_t format) const;
    uint32_t ChooseFormat() const;
    void QueueRefresh();

    int32_t m_SectorWidth = 0;
    int32_t m_SectorHeight = 0;
    int32_t m_TileSizeX = 0;
    int32_t m_TileSizeZ = 0;
    float m_BoundsMin[3] = {};
    float m_BoundsMax[3] = {};
    int32_t m_SectorX = 0;
    int32_t m_SectorY = 0;
    int32_t m_MapWidth = 0;
    int32_t m_MapHeight = 0;
    float m_RateDivisor = 8.0f;
    uint32_t m_InstanceNumber;
    CQueuedTaskCount m_TasksQueued;
    std::atomic<int32_t> m_SectorFogState{0};
    std::atomic<int32_t> m_RefreshWanted{0};
    // Set by a refresh that wrote its picture, cleared by TakeFinishedRefresh.
    std::atomic<int32_t> m_RefreshFinished{0};
    int32_t m_ResetRedrawQueued = 0;   // a refresh RequestRefresh asked for is queued and not taken
    std::vector<uint8_t> m_TileStates;   // grid width x height, row by row
    int32_t m_Changed = 1;
    int32_t m_GridWidth = 0;
    int32_t m_GridHeight = 0;
    int32_t m_RefreshQueued = 0;
    int32_t m_Smoothing = 1;
    CSectorMapper* const* m_Mapper = nullptr;   // borrowed slot
    int32_t m_BlackBorder = 1;
    int32_t m_SamplesX = 0;
    int32_t m_SamplesY = 0;
    std::shared_ptr<const SFogOfWarSampleTable> m_Samples;

    mutable std::mutex m_TextureLock;
    SmartPtr<CTextureWrapper> m_Texture;           // guarded by m_TextureLock
    SmartPtr<CTextureWrapper> m_PreviousTexture;   // guarded by m_TextureLock
    int32_t m_TextureWidth = 0;                    // guarded by m_TextureLock
    int32_t m_TextureHeight = 0;                   // guarded by m_TextureLock
    float m_TileRate = 0.0f;                       // guarded by m_TextureLock
    float m_TileOffset = 0.0f;                     // guarded by m_TextureLock
    std::atomic<int32_t> m_TexturesCreated{0};
};
